// The drop-down list (type 31): on the panel the operator picks an entry and its index goes
// to the register; in the editor it shows the chosen entry in a box with an arrow.
#pragma once

#include "controls/ControlTextListBase.h"

class CControlDDList : public CControlTextListBase {
 public:
  static constexpr int kType = 31;

  CControlDDList(CScreenBase* owner, int make);
  ~CControlDDList() override = default;

  void SetTextW(LPCWSTR text) override;
  void ResetDefaults() override;
  void DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) override;

  // The register's format and word count in the control's address record, by "Var Type".
  void AdjustAddressFormat(WORD& format, int& wordCount);
  // Pixels between the left edge and the text.
  int GetTextIndent() { return 8; }
};
