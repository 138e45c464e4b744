// The line (type 1): a straight stroke between a start and an end point, kept in step with
// the control's rectangle by the point handlers.
#pragma once

#include "project/ControlBase.h"

class CControlLine : public CControlBase {
 public:
  static constexpr int kType = 1;
  static constexpr UINT kRecordSize = 20;

  CControlLine(CScreenBase* owner, int make);
  ~CControlLine() override = default;

  int Compile(BYTE* out, UINT capacity) override;
  int SetBounds(int x1, int y1, int x2, int y2) override;
  void CreateAttributeGroups() override;
  void BindAttributes() override;
  void ResetDefaults() override;
  void FixAfterLoad() override;
  void DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) override;
  void Rescale(int sourceDeviceType, int targetDeviceType) override;

  int GetStartX();
  int GetStartY();
  int GetEndX();
  int GetEndY();

 private:
  void HoldPointsToPage();

  CAttributeBase* m_pStartX = nullptr;
  CAttributeBase* m_pStartY = nullptr;
  CAttributeBase* m_pEndX = nullptr;
  CAttributeBase* m_pEndY = nullptr;
};
