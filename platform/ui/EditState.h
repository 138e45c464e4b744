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
  // A Unicode edit keeps its text here, counted in UTF-16 units; `text`, `anchor` and `caret`
  // then hold the same text through the code page for the painter.
  std::u16string wideText;
  std::size_t wideAnchor = 0;
  std::size_t wideCaret = 0;
  WCHAR pendingHigh = 0;  // the first half of a surrogate pair typed in two WM_CHARs
};

EditState& EditStateOf(HWND hwnd);
// The text messages of a Unicode edit window; false for the messages it shares with the
// ANSI edit.
bool HandleWideEditMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

}  // namespace platform::ui
