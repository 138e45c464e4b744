// The button of a project setting the grid cannot edit (device, PLC, serial lines, control
// registers): asks the main window to open the project settings dialog at that setting.
#pragma once

#include "properties/AttrDspFillCreatorBase.h"

class CDevicePLCChangeDspF : public CAttrDspFillCreatorBase {
 public:
  static CDevicePLCChangeDspF* GetInstance();

  // Sends the request and waits for the dialog; 0, since the dialog writes the settings
  // itself and the row has nothing to commit.
  int Fill(CAttributeBase* attribute, CWnd* window, int refill) override;
};
