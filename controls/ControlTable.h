// The table (type 27): a static grid of rows and columns with an optional coloured head row.
#pragma once

#include "project/ControlBase.h"

class CControlTable : public CControlBase {
 public:
  static constexpr int kType = 27;

  CControlTable(CScreenBase* owner, int make);
  ~CControlTable() override = default;

  int SetBounds(int x1, int y1, int x2, int y2) override;
  void CreateAttributeGroups() override;
  void BindAttributes() override;
  void ResetDefaults() override;
  void DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) override;
  // Place, size, row height and column width follow the other panel's screen.
  void Rescale(int sourceDeviceType, int targetDeviceType) override;

  int GetRowHeight();
  int GetColWidth();

 private:
  CAttributeBase* m_pRowHeight = nullptr;
  CAttributeBase* m_pColWidth = nullptr;
  CAttributeBase* m_pShowHead = nullptr;
  CAttributeBase* m_pHeadColor = nullptr;
};
