// The buzzer (type 30): a coil address with a beep interval and a stop interval; in the
// editor only its picture.
#pragma once

#include "project/ControlBase.h"

class CControlBeep : public CControlBase {
 public:
  static constexpr int kType = 30;
  static constexpr int kBeepInterval = 1000;
  static constexpr int kStopInterval = 300;
  static constexpr int kBuzzerSkin = 23;

  CControlBeep(CScreenBase* owner, int make);
  ~CControlBeep() override = default;

  int SetBounds(int x1, int y1, int x2, int y2) override;
  int GetItemCount() override { return 0; }
  void CreateAttributeGroups() override;
  void BindAttributes() override;
  void ResetDefaults() override;
  void DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) override;

  int GetBeepInterval();
  int GetStopInterval();

 private:
  CAttributeBase* m_pBeepInterval = nullptr;
  CAttributeBase* m_pStopInterval = nullptr;
};
