// The circle (type 4): the ellipse inscribed in the control's rectangle.
#pragma once

#include "project/ControlBase.h"

class CControlCircle : public CControlBase {
 public:
  static constexpr int kType = 4;
  static constexpr UINT kRecordSize = 24;

  CControlCircle(CScreenBase* owner, int make);
  ~CControlCircle() override = default;

  int Compile(BYTE* out, UINT capacity) override;
  int SetBounds(int x1, int y1, int x2, int y2) override;
  void CreateAttributeGroups() override;
  void BindAttributes() override;
  void ResetDefaults() override;
  void DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) override;
  // The drawing reads the attributes alone.
  bool DescribeDrawing(std::vector<BYTE>& description) override { return DescribeAttributes(description); }

  int IsOwnTransparent();

 private:
  CAttributeBase* m_pTransparent = nullptr;
};
