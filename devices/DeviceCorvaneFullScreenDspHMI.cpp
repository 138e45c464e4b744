/*
 * Sizes the panel from the primary monitor only; a later resolution change is not followed.
 */
#include "devices/DeviceCorvaneFullScreenDspHMI.h"

#include "platform/win/Display.h"

CDeviceCorvaneFullScreenDspHMI::CDeviceCorvaneFullScreenDspHMI() {
  SetIdentity(kType, static_cast<DWORD>(GetSystemMetrics(SM_CXSCREEN)), static_cast<DWORD>(GetSystemMetrics(SM_CYSCREEN)),
              FALSE);
}
