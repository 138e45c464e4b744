/*
 * Sets only the identity; the 2020 default parameters and passwords are not applied here.
 */
#include "devices/DeviceTavolexFirst.h"

CDeviceTavolexFirst::CDeviceTavolexFirst() { SetIdentity(kType, 480, 272, FALSE); }
