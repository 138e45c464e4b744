// What an edit window keeps, shared by the edit class and the rich edit built on it; not
// for use outside platform/ui.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/EditLayout.h"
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

  // A multi-line edit shows its lines from `firstLine` on. The lines are laid out again only
  // when the text (its revision), the width or the font changed since `lines` was made.
  std::size_t revision = 0;
  static constexpr std::size_t kUnchanged = static_cast<std::size_t>(-1);
  std::size_t changedFrom = kUnchanged;  // the text before this offset is as laid out
  std::vector<EditLine> lines;
  bool laidOut = false;
  std::size_t laidOutRevision = 0;
  int laidOutWidth = 0;
  HFONT laidOutFont = nullptr;
  int lineHeight = 0;
  int firstLine = 0;
  // A single-line edit wider than its text area shows its text from this many pixels on, so
  // that the caret is always in view.
  int scrollX = 0;
  // End put the caret after a soft-wrapped line's last character: it is drawn there, not
  // before the first character of the next line, which has the same offset.
  bool caretAtLineEnd = false;
  bool verticalBar = false;  // made with WS_VSCROLL: the bar follows the lines
  bool updatingBar = false;  // the bar's own resizing must not start another update
  // A Unicode edit keeps its text here, counted in UTF-16 units; `text`, `anchor` and `caret`
  // then hold the same text through the code page for the painter.
  std::u16string wideText;
  // For each offset of `text`, the offset of `wideText` where the character holding it
  // starts (one more entry for the end): the painter shows the UTF-16 characters that a
  // "?" of the code page stands for.
  std::vector<std::size_t> wideOfAnsi;
  std::size_t wideAnchor = 0;
  std::size_t wideCaret = 0;
  WCHAR pendingHigh = 0;  // the first half of a surrogate pair typed in two WM_CHARs
  // One level of undo: the text and selection before the last change. Undoing swaps them,
  // so a second undo takes the change back again.
  bool canUndo = false;
  std::string undoText;
  std::size_t undoAnchor = 0;
  std::size_t undoCaret = 0;
  std::u16string wideUndoText;  // a Unicode edit's undo, in its own units
  std::size_t wideUndoAnchor = 0;
  std::size_t wideUndoCaret = 0;
  // The left button went down in the edit and is held: moving the mouse moves the caret.
  bool selecting = false;
};

// Where a point of the edit's client area falls in its text.
struct EditHit {
  std::size_t offset = 0;  // of the ANSI text, at a character's start
  std::size_t line = 0;    // of a multi-line edit's lines
  bool atLineEnd = false;  // at the end of a soft-wrapped line rather than the next's start
};

EditState& EditStateOf(HWND hwnd);
// A password edit's text is masked: never copied out, and one word to the mouse.
bool IsPasswordEdit(HWND hwnd);
bool IsReadOnlyEdit(HWND hwnd);
// EM_GETSEL's answer for the selection between `anchor` and `caret` (either first): its start
// and end into the callers' DWORDs where given, both in the result (each cut to 16 bits).
LRESULT ReportEditSelection(std::size_t anchor, std::size_t caret, WPARAM wParam, LPARAM lParam);
// EM_SETSEL's rule for a text of `length` units: a start of -1 keeps the caret and drops the
// selection; otherwise the start is clamped into the text and an end below 0 means the
// text's end. `boundary` moves an offset back to the start of its character.
template <class Boundary>
void ApplyEditSelection(WPARAM wParam, LPARAM lParam, std::size_t length, std::size_t& anchor, std::size_t& caret,
                        Boundary boundary) {
  const auto start = static_cast<int>(wParam);
  const auto end = static_cast<int>(lParam);
  if (start == -1) {
    anchor = caret;
    return;
  }
  anchor = boundary(std::min(static_cast<std::size_t>(std::max(start, 0)), length));
  caret = end < 0 ? length : boundary(std::min(static_cast<std::size_t>(end), length));
}
// The caret place nearest to `point` (client coordinates), as the painter lays the text out.
EditHit EditOffsetAt(HWND edit, POINT point);
// The top left of the character at `offset` of the ANSI text (client coordinates).
POINT EditPointOf(HWND edit, std::size_t offset);
// The mouse of an edit: a click places the caret, a drag or Shift+click selects, a double
// click selects a word, the right button opens the edit's menu; EM_CHARFROMPOS. False for
// the messages it leaves to the edit.
bool HandleEditMouseMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
// A Unicode edit's offset (UTF-16 units) for an offset of its ANSI text, and back.
std::size_t WideOffsetOfAnsi(const EditState& state, std::size_t ansiOffset);
std::size_t AnsiOffsetOfWide(const EditState& state, std::size_t wideOffset);
// The text messages of a Unicode edit window; false for the messages it shares with the
// ANSI edit.
bool HandleWideEditMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

}  // namespace platform::ui
