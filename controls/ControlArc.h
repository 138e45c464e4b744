// The arc (type 5): one quarter of an ellipse whose centre is a corner of the control; the
// drag that placed the control chose the corner ("Arc Direction" 1 to 4).
#pragma once

#include "project/ControlBase.h"

class CControlArc : public CControlBase {
 public:
  static constexpr int kType = 5;
  static constexpr UINT kRecordSize = 24;

  CControlArc(CScreenBase* owner, int make);
  ~CControlArc() override = default;

  int Compile(BYTE* out, UINT capacity) override;
  int SetBounds(int x1, int y1, int x2, int y2) override;
  void CreateAttributeGroups() override;
  void BindAttributes() override;
  void ResetDefaults() override;
  void DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) override;
  // The drawing reads the attributes alone.
  bool DescribeDrawing(std::vector<BYTE>& description) override { return DescribeAttributes(description); }

  int GetArcDirection();

 private:
  CAttributeBase* m_pDirection = nullptr;
};
