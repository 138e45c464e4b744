// The rectangle (type 2), square or with rounded corners.
#pragma once

#include "project/ControlBase.h"

// Declares a shape whose corners depend on a flag and a radius, reached through pointers that stay
// null until BindAttributes sets them. DescribeDrawing describes the attributes alone, so a new
// input to DrawDesign must be an attribute too, or the description will not cover it.
class CControlRectangle : public CControlBase {
 public:
  static constexpr int kType = 2;
  static constexpr UINT kRecordSize = 24;
  static constexpr int kDefaultRadius = 10;

  CControlRectangle(CScreenBase* owner, int make);
  ~CControlRectangle() override = default;

  int Compile(BYTE* out, UINT capacity) override;
  int SetBounds(int x1, int y1, int x2, int y2) override;
  void CreateAttributeGroups() override;
  void BindAttributes() override;
  void ResetDefaults() override;
  void DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) override;
  // The drawing reads the attributes alone.
  bool DescribeDrawing(std::vector<BYTE>& description) override { return DescribeAttributes(description); }

  int IsRoundedCorner();
  int GetRadius();
  void ShowRadius(int shown);

 private:
  CAttributeBase* m_pRoundedCorner = nullptr;
  CAttributeBase* m_pRadius = nullptr;
};
