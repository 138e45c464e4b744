// What an edit window keeps, shared by the edit class and the rich edit built on it; not
// for use outside platform/ui.
#pragma once

#include <string>

#include "platform/ui/WindowRecord.h"

namespace platform::ui {

struct EditState : CControlState {
  static constexpr std::size_t kDefaultLimit = 0x7FFFFFFE;

  std::string text;
  std::size_t anchor = 0;  // where the selection started
  std::size_t caret = 0;   // where it ends; the caret is here
  std::size_t limit = kDefaultLimit;
  bool modified = false;
  char passwordChar = 0;
  char pendingLead = 0;  // the first byte of a double-byte character typed in two WM_CHARs
  HFONT font = nullptr;
  // A rich edit reports changes only when its event mask asks for them and paints its own
  // background colour instead of asking its parent.
  bool rich = false;
  DWORD eventMask = 0;
  COLORREF background = 0;
  bool systemBackground = true;
};

EditState& EditStateOf(HWND hwnd);

}  // namespace platform::ui
