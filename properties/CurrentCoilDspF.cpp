/*
 * Answers a query for the types on a port with the device's coil types, passing the caller's
 * arrays and limit through.
 */
#include "properties/CurrentCoilDspF.h"

#include "devices/DeviceBase.h"

CCurrentCoilDspF* CCurrentCoilDspF::GetInstance() {
  static CCurrentCoilDspF instance;
  return &instance;
}

int CCurrentCoilDspF::GetTypes(const CDeviceBase& device, int port, int* codes, char (*names)[kNameSize],
                                   int* extraA, int* extraB, int max) const {
  return device.GetCoilTypes(port, codes, names, extraA, extraB, max);
}
