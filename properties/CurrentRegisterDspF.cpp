/*
 * Answers the type query of CPortTypesDspF with the device's register types for the port, passing
 * the caller's arrays and limit through.
 */
#include "properties/CurrentRegisterDspF.h"

#include "devices/DeviceBase.h"

CCurrentRegisterDspF* CCurrentRegisterDspF::GetInstance() {
  static CCurrentRegisterDspF instance;
  return &instance;
}

int CCurrentRegisterDspF::GetTypes(const CDeviceBase& device, int port, int* codes, char (*names)[kNameSize],
                                   int* extraA, int* extraB, int max) const {
  return device.GetRegisterTypes(port, codes, names, extraA, extraB, max);
}
