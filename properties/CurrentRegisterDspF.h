// The register types of the PLC on the control's port (see CPortTypesDspF).
#pragma once

#include "properties/PortTypesDspF.h"

class CCurrentRegisterDspF : public CPortTypesDspF {
 public:
  static CCurrentRegisterDspF* GetInstance();

 protected:
  int GetTypes(const CDeviceBase& device, int port, int* codes, char (*names)[kNameSize], int* extraA, int* extraB,
               int max) const override;
};
