// The panel (type 32): a round gauge of lines with eleven labelled main ticks, minor ticks
// and a pointer, whose background may take a limit's colour.
#pragma once

#include <vector>

#include "platform/win/String.h"
#include "project/ControlBase.h"

// The live value of a dial, words 0 and 1 decoded by the value type (16-bit unsigned or
// signed, 32-bit signed, single float); 0 for any other type.
double DialValueOf(const std::vector<WORD>& words, int varType);

class CControlPanel : public CControlBase {
 public:
  static constexpr int kType = 32;

  CControlPanel(CScreenBase* owner, int make);
  ~CControlPanel() override = default;

  int SetBounds(int x1, int y1, int x2, int y2) override;
  int GetItemCount() override { return IsUseLimitedBackcolor() ? 3 : 1; }
  void CreateAttributeGroups() override;
  void BindAttributes() override;
  void ResetDefaults() override;
  void DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) override;

  // The label of main tick `position` (0..10) placed from the tick's inner end, its offsets
  // taken `scale` times (the labels' font is as much smaller).
  void DrawScaleLabel(COM_GUI_EX::CGUIEXDC* surface, LPCSTR text, double x, double y, int position, double scale);
  // How much smaller than the control's font the labels are drawn: 1 while the widest of them
  // fits between two neighbouring main ticks' inner ends (`innerRadius` from the centre), as
  // on a dial of the size the label offsets were made for; less on a smaller dial, where the
  // labels would run into each other.
  static double ScaleLabelShrink(int widestLabel, double innerRadius);
  // "%g" of Min + i × (Max − Min) / 10.
  static CString ScaleLabelText(double min, double max, int i);
  // The box a label of the position takes and its alignment; an empty box for others.
  static RECT ScaleLabelBox(double x, double y, int position, int& align, double scale = 1.0);

  int GetVarType();
  double GetMax();
  double GetMin();
  double GetUpperLimit();
  double GetDownLimit();
  int IsUseLimitedBackcolor();
  // The pointer's length, kept until a size change (or `reset`) asks for it anew.
  int GetDialRadius(int reset);
  // The live value's place between Min and Max; false when the range is empty.
  bool GetLiveRatio(double& ratio);
  // 1 at or over the upper limit, else 2 at or under the lower, else 0.
  int GetLimitStatus();
  void ShowTransparent(int shown);
  void ShowUpperLimit(int shown);
  void ShowUpLimitColor(int shown);
  void ShowDownLimit(int shown);
  void ShowDnLimitColor(int shown);
  void ShowDisplay(int shown);

 private:
  double LiveValue();

  CAttributeBase* m_pDisplay = nullptr;
  CAttributeBase* m_pVarType = nullptr;
  CAttributeBase* m_pMax = nullptr;
  CAttributeBase* m_pMin = nullptr;
  CAttributeBase* m_pUpperLimit = nullptr;
  CAttributeBase* m_pDownLimit = nullptr;
  CAttributeBase* m_pUpLimitColor = nullptr;
  CAttributeBase* m_pDnLimitColor = nullptr;
  CAttributeBase* m_pTransparent = nullptr;
  CAttributeBase* m_pMainScale = nullptr;
  CAttributeBase* m_pDetail = nullptr;
  CAttributeBase* m_pLabel = nullptr;
  CAttributeBase* m_pUseLimitedColor = nullptr;
  int m_nDialRadius = -1;
};
