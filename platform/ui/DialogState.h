// What the dialog manager keeps for each dialog window; not for use outside platform/ui.
#pragma once

#include <string>

#include "platform/ui/WindowRecord.h"

namespace platform::ui {

struct DialogState : CControlState {
  ~DialogState() override;
  SIZE baseUnits{8, 16};
  WORD defaultId = 0;
  HWND savedFocus = nullptr;
  HFONT font = nullptr;
  HFONT ownedFont = nullptr;  // the template's font, made for this dialog and freed with it
  bool modal = false;
  bool ended = false;
  INT_PTR result = 0;
  INT_PTR defaultAnswer = 2;  // IDCANCEL
};

DialogState& DialogStateOf(HWND dialog);
// Moves the focus to a control as the dialog manager does: an edit's text is selected and
// a push button becomes the default button while it has the focus.
void SetDialogFocus(HWND dialog, HWND control);

}  // namespace platform::ui
