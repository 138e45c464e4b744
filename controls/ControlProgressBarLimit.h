// The progress bar with limits (type 26): its fill takes the upper or the lower limit's
// colour when the value passes that limit. For the panel its 101 levels are masks.
#pragma once

#include "controls/ControlProgressBar.h"

class CControlProgressBarLimit : public CControlProgressBarBase {
 public:
  static constexpr int kType = 26;
  static constexpr int kLevelStates = 103;

  CControlProgressBarLimit(CScreenBase* owner, int make);
  ~CControlProgressBarLimit() override = default;

  int GetItemCount() override { return GetProgressDisplay() != 0 ? 0 : kLevelStates; }
  int GetImageQuality(int item, int& quality) override;
  COLORREF GetItemBackColor(int item) override;
  int HasStateImageData(int item) override { return item != 0; }
  // A 1-bit mask of the fill at level state − 1: (H − 1) rows of W − 1 pixels, rows on byte
  // boundaries, first pixel in the top bit; nothing for a control under 2 × 2.
  void GetStateImageData(int item, BYTE*& data, UINT& size) override;
  void CreateAttributeGroups() override;
  void BindAttributes() override;
  void ResetDefaults() override;
  void DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) override;

  int GetUpperLimit();
  int GetDownLimit();
  COLORREF GetUpLimitColor();
  COLORREF GetDnLimitColor();
  // Of the live value: 2 at or under the lower limit, 1 at or over the upper, else 0.
  int GetLimitStatus();

 private:
  CAttributeBase* m_pUpperLimit = nullptr;
  CAttributeBase* m_pDownLimit = nullptr;
  CAttributeBase* m_pUpLimitColor = nullptr;
  CAttributeBase* m_pDnLimitColor = nullptr;
  CAttributeBase* m_pDisplay = nullptr;
};
