// "Alarm Add" of the alarm controls: asks the main window to open the project's alarm
// settings, where the alarms are added.
#pragma once

#include "properties/AttrDspFillCreatorBase.h"

class CSystemAlarmConfigDspF : public CAttrDspFillCreatorBase {
 public:
  static CSystemAlarmConfigDspF* GetInstance();

  // Posts the request; 0, since the row has nothing to commit.
  int Fill(CAttributeBase* attribute, CWnd* window, int refill) override;
};
