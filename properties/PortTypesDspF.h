// The base of the coil and register type lists: the type names of the PLC on the control's
// port, ending with the panel's own pseudo type. A screen attribute always reads port 0.
//
// The device is the one of the screen that holds the control (or the attribute): a control
// always asks the project it belongs to, whichever project is open or was open before.
#pragma once

#include "properties/AttrDspFillCreatorBase.h"

class CDeviceBase;

class CPortTypesDspF : public CAttrDspFillCreatorBase {
 public:
  static constexpr int kNameSize = 20;

  int Fill(CAttributeBase* attribute, CWnd* window, int refill) override;

 protected:
  // The device's answer for the port; with null buffers, the number of types.
  virtual int GetTypes(const CDeviceBase& device, int port, int* codes, char (*names)[kNameSize], int* extraA,
                       int* extraB, int max) const = 0;
};
