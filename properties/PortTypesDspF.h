// The base of the coil and register type lists: the type names of the PLC on the control's
// port, ending with the panel's own pseudo type. A screen attribute always reads port 0.
//
// The device is the open project's; until the project object carries it, the editor hands it
// over with SetDevice when it opens a project (and null when it closes it).
#pragma once

#include "properties/AttrDspFillCreatorBase.h"

class CDeviceBase;

class CPortTypesDspF : public CAttrDspFillCreatorBase {
 public:
  static constexpr int kNameSize = 20;

  static void SetDevice(CDeviceBase* device);
  static CDeviceBase* GetDevice();

  int Fill(CAttributeBase* attribute, CWnd* window, int refill) override;

 protected:
  // The device's answer for the port; with null buffers, the number of types.
  virtual int GetTypes(const CDeviceBase& device, int port, int* codes, char (*names)[kNameSize], int* extraA,
                       int* extraB, int max) const = 0;

 private:
  static CDeviceBase*& DeviceSlot();
};
