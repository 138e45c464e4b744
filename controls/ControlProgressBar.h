// The progress bars: the plain bar (type 15) fills with "Fore Color", the bar with limits
// (type 26) colours its fill by the limits, the picture bar (type 28) reveals a foreground
// picture over a background picture.
#pragma once

#include "project/ControlBase.h"

// What the three share: the range, the direction and the progress text.
class CControlProgressBarBase : public CControlBase {
 public:
  static constexpr UINT kRecordSize = 36;

  CControlProgressBarBase(CScreenBase* owner, int make) : CControlBase(owner, make) {}

  int SetBounds(int x1, int y1, int x2, int y2) override;
  void BindAttributes() override;
  void ResetDefaults() override;

  int GetMode();
  int GetMax();
  int GetMin();
  int GetProgressDisplay();
  COLORREF GetProgressDisplayColor();
  // The text in "Progress Display Color", centred on the control at (left, top).
  void DrawProgressText(COM_GUI_EX::CGUIEXDC* surface, int left, int top, LPCSTR text);

 protected:
  // The ratio a state gives: 0 for state 0, 1 for state 1, a half otherwise.
  double StateRatio();
  // The progress text at the ratio, when the editor shows no state.
  void DrawProgressTextAt(COM_GUI_EX::CGUIEXDC* surface, int left, int top, double ratio);

  CAttributeBase* m_pMode = nullptr;
  CAttributeBase* m_pReserved = nullptr;
  CAttributeBase* m_pMax = nullptr;
  CAttributeBase* m_pMin = nullptr;
  CAttributeBase* m_pCurrentVal = nullptr;
  CAttributeBase* m_pProgressDisplay = nullptr;
  CAttributeBase* m_pProgressDisplayColor = nullptr;
};

class CControlProgressBar : public CControlProgressBarBase {
 public:
  static constexpr int kType = 15;

  CControlProgressBar(CScreenBase* owner, int make);
  ~CControlProgressBar() override = default;

  int Compile(BYTE* out, UINT capacity) override;
  int GetItemCount() override { return 2; }
  void CreateAttributeGroups() override;
  void BindAttributes() override;
  void ResetDefaults() override;
  void DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) override;
};
