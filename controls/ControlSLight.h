// The simple light (type 17): a plain shape (rectangle, circle, rounded rectangle or
// diamond) with a border, a fill and a text per state of its coil.
#pragma once

#include "project/ControlBase.h"

class CControlSLight : public CControlBase {
 public:
  static constexpr int kType = 17;
  static constexpr UINT kRecordSize = 64;
  enum Style : int { kRectangle = 0, kCircle = 1, kRoundedRectangle = 2, kDiamond = 3 };

  CControlSLight(CScreenBase* owner, int make);
  ~CControlSLight() override = default;

  int Compile(BYTE* out, UINT capacity) override;
  int IsAppearanceExempt(CAttributeBase* attribute) override;
  int SetBounds(int x1, int y1, int x2, int y2) override;
  void SetText(LPCSTR text) override;
  LPCSTR GetText() override;
  void SetTextW(LPCWSTR text) override;
  LPCWSTR GetTextW() override;
  int GetItemCount() override { return 2; }
  void CreateAttributeGroups() override;
  void BindAttributes() override;
  void ResetDefaults() override;
  void DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) override;
  // The drawing reads the attributes alone.
  bool DescribeDrawing(std::vector<BYTE>& description) override { return DescribeAttributes(description); }

  int GetDisplayStatus();
  int GetLightStyle();

 private:
  // The colours of one state: text, border, fill.
  struct tagStateColors {
    CAttributeBase* text = nullptr;
    CAttributeBase* border = nullptr;
    CAttributeBase* fill = nullptr;
  };

  void DrawShape(COM_GUI_EX::CGUIEXDC* surface, const RECT& area, COLORREF border, COLORREF fill);

  tagStateColors m_off;
  tagStateColors m_on;
  CAttributeBase* m_pOffText = nullptr;
  CAttributeBase* m_pOnText = nullptr;
  CAttributeBase* m_pLightStyle = nullptr;
  CAttributeBase* m_pDisplayStatus = nullptr;
};
