// The text half of a Unicode edit window: the same editing as the ANSI edit, on UTF-16
// units, never splitting a surrogate pair.
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Clipboard.h"
#include "platform/ui/ControlSupport.h"
#include "platform/ui/EditControl.h"
#include "platform/ui/EditState.h"
#include "platform/ui/Input.h"
#include "platform/ui/Message.h"
#include "platform/ui/Paint.h"
#include "platform/ui/RichEditControl.h"
#include "platform/ui/WideWindow.h"
#include "platform/ui/WindowMessages.h"
#include "platform/win/CodePage.h"

namespace {

using platform::ui::EditState;

EditState& WideEditState(HWND hwnd) { return platform::ui::EditStateOf(hwnd); }
DWORD Style(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)); }

bool IsHigh(WCHAR unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLow(WCHAR unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The anchor stays where a selection began and the caret moves, so either may be the larger; Start
// and End put them in order as a half-open range.
std::size_t Start(const EditState& state) { return std::min(state.wideAnchor, state.wideCaret); }
std::size_t End(const EditState& state) { return std::max(state.wideAnchor, state.wideCaret); }

// A position inside a surrogate pair moves back to the pair's start.
std::size_t UnitBoundary(const std::u16string& text, std::size_t at) {
  // Clamping comes first, so an offset past the end becomes the end. With "a" followed by a pair
  // at units 1 and 2, offset 2 moves back to 1, while 3, the end, stays.
  at = std::min(at, text.size());
  if (at > 0 && at < text.size() && IsLow(text[at]) && IsHigh(text[at - 1])) --at;
  return at;
}

// Steps two units over a complete pair and one over anything else, a lone half included. At the
// end it stays put; before the end it advances by at least one, which is what lets the loop in
// MirrorText finish.
std::size_t Next(const std::u16string& text, std::size_t at) {
  if (at >= text.size()) return text.size();
  return at + (IsHigh(text[at]) && at + 1 < text.size() && IsLow(text[at + 1]) ? 2 : 1);
}

// Stepping back one unit may land on a low half, which UnitBoundary then moves to its high half:
// after a pair at units 1 and 2, offset 3 goes to 2 and then to 1.
std::size_t Previous(const std::u16string& text, std::size_t at) { return at == 0 ? 0 : UnitBoundary(text, at - 1); }

// The text through the code page, character by character, and where each of its bytes
// lies in the UTF-16 text.
void MirrorText(const std::u16string& wide, std::string& text, std::vector<std::size_t>& wideOfAnsi) {
  text.clear();
  wideOfAnsi.clear();
  for (std::size_t at = 0; at < wide.size();) {
    const std::size_t next = Next(wide, at);
    if (next == at + 1 && wide[at] < 0x80) {
      text.push_back(static_cast<char>(wide[at]));
    } else {
      text += platform::WideToAnsi(std::u16string_view(wide).substr(at, next - at));
    }
    // resize fills only the entries for the bytes just added, so each byte of a character gets
    // that character's first unit. If unit 0 gives one byte and unit 1 gives two, the table is 0,
    // 1, 1 so far.
    wideOfAnsi.resize(text.size(), at);
    at = next;
  }
  // One entry more than there are bytes, so that a caret at the end of the text finds an offset
  // too. The example above ends as 0, 1, 1, 2.
  wideOfAnsi.push_back(wide.size());
}

// The table never decreases, so a binary search finds the first byte at or after the wide offset:
// in 0, 1, 1, 2, offset 1 gives byte 1 and offset 2 gives byte 3. It must belong to the present
// wideText, which Mirror sees to.
std::size_t AnsiOffset(const EditState& state, std::size_t wideOffset) {
  const auto found = std::lower_bound(state.wideOfAnsi.begin(), state.wideOfAnsi.end(), wideOffset);
  return static_cast<std::size_t>(found - state.wideOfAnsi.begin());
}

// The painter reads the ANSI fields: they follow the wide text after every change.
void Mirror(EditState& state) {
  std::string text;
  std::vector<std::size_t> wideOfAnsi;
  MirrorText(state.wideText, text, wideOfAnsi);
  state.wideOfAnsi = std::move(wideOfAnsi);
  // Caret moves and selection changes come through here too; with the same bytes the revision
  // stays as it is and only the offsets below are worked out again.
  if (text != state.text) {  // a multi-line layout is made again from the new text
    state.text = std::move(text);
    ++state.revision;
    state.changedFrom = 0;
  }
  // Needs the new table already stored above, because AnsiOffset searches it.
  state.anchor = AnsiOffset(state, state.wideAnchor);
  state.caret = AnsiOffset(state, state.wideCaret);
}

// Finishes an edit already made to wideText. The ANSI fields are mirrored before the parent is
// told, so a handler that reads the edit finds both texts in step. A rich edit sends each
// notification only if its event mask asks for it.
void Changed(HWND hwnd) {
  EditState& state = WideEditState(hwnd);
  state.modified = true;
  Mirror(state);
  InvalidateRect(hwnd, nullptr, TRUE);
  if (!state.rich || (state.eventMask & ENM_UPDATE)) platform::ui::NotifyParent(hwnd, EN_UPDATE);
  if (!state.rich || (state.eventMask & ENM_CHANGE)) platform::ui::NotifyParent(hwnd, EN_CHANGE);
}

// Replaces the selection with what of `insert` the limit leaves room for (whole pairs only).
bool ReplaceSelection(HWND hwnd, std::u16string insert) {
  EditState& state = WideEditState(hwnd);
  // The undo copy is taken before anything changes and replaces the previous one, so callers must
  // not get here for an edit that does nothing.
  state.canUndo = true;
  state.wideUndoText = state.wideText;
  state.wideUndoAnchor = state.wideAnchor;
  state.wideUndoCaret = state.wideCaret;
  const std::size_t start = Start(state);
  const std::size_t end = End(state);
  // The selection makes room as it goes: with limit 10, 8 units and 3 of them selected, 10 - 5
  // leaves 5. The inner min keeps the unsigned subtraction from wrapping when the text is already
  // longer than the limit; the room is then 0.
  const std::size_t room = state.limit - std::min(state.limit, state.wideText.size() - (end - start));
  const bool cut = insert.size() > room;
  // Room for one unit cannot take a pair, so UnitBoundary moves the cut from 1 back to 0 and
  // nothing is inserted.
  if (cut) insert.resize(UnitBoundary(insert, room));
  state.wideText.replace(start, end - start, insert);
  state.wideAnchor = state.wideCaret = start + insert.size();
  if (cut) platform::ui::NotifyParent(hwnd, EN_MAXTEXT);
  // False means that the limit left nothing of the insert. The empty insert used for deleting is
  // never cut and so gives true.
  return !cut || !insert.empty();
}

// Changes ASCII letters only and never the length, so surrogates pass untouched. With both styles
// set the lower case wins, since its test runs second on the same unit.
std::u16string Converted(HWND hwnd, std::u16string text) {
  const DWORD style = Style(hwnd);
  for (WCHAR& unit : text) {
    if ((style & ES_UPPERCASE) && unit >= u'a' && unit <= u'z') unit = static_cast<WCHAR>(unit - u'a' + u'A');
    if ((style & ES_LOWERCASE) && unit >= u'A' && unit <= u'Z') unit = static_cast<WCHAR>(unit - u'A' + u'a');
  }
  return text;
}

void Type(HWND hwnd, const std::u16string& units) {
  if (ReplaceSelection(hwnd, Converted(hwnd, units))) Changed(hwnd);
}

// Without a selection, one whole character is selected first, by moving the caret forward or the
// anchor back, and then removed like any selection. Undo therefore brings the character back
// selected.
void Delete(HWND hwnd, bool forward) {
  EditState& state = WideEditState(hwnd);
  if (state.wideAnchor == state.wideCaret) {
    if (forward)
      state.wideCaret = Next(state.wideText, state.wideCaret);
    else
      state.wideAnchor = Previous(state.wideText, state.wideCaret);
  }
  // Still empty at the start or end of the text: returning here keeps the earlier undo copy and
  // sends no notification.
  if (state.wideAnchor == state.wideCaret) return;
  ReplaceSelection(hwnd, u"");
  Changed(hwnd);
}

LRESULT OnChar(HWND hwnd, WPARAM wParam) {
  EditState& state = WideEditState(hwnd);
  const auto unit = static_cast<WCHAR>(wParam & 0xFFFF);
  const DWORD style = Style(hwnd);
  if (style & ES_READONLY) return 0;
  // A character outside the basic plane arrives as two WM_CHAR messages; the first half waits here
  // and the text does not change until the second comes.
  if (IsHigh(unit)) {
    state.pendingHigh = unit;
    return 0;
  }
  const WCHAR high = state.pendingHigh;
  // Cleared whatever the unit is, so a high half followed by an ordinary character is dropped and
  // cannot join a later low half.
  state.pendingHigh = 0;
  if (IsLow(unit)) {
    if (high && !(style & ES_NUMBER)) Type(hwnd, std::u16string{high, unit});
    return 0;  // a low half without its high half is no character
  }
  if (unit == u'\b') {
    Delete(hwnd, false);
    return 0;
  }
  if (unit == 1) {  // Ctrl+A
    state.wideAnchor = 0;
    state.wideCaret = state.wideText.size();
    Mirror(state);
    return 0;
  }
  // Either character alone becomes the two-unit line end. In a single-line edit both fall through
  // to the control character test below and are ignored.
  if ((unit == u'\r' || unit == u'\n') && (style & ES_MULTILINE)) {
    Type(hwnd, u"\r\n");
    return 0;
  }
  if (unit < 0x20) return 0;
  if ((style & ES_NUMBER) && (unit < u'0' || unit > u'9')) return 0;
  Type(hwnd, std::u16string(1, unit));
  return 0;
}

// With Shift held the anchor stays and the selection grows or shrinks; without it the anchor
// follows and the selection collapses. `to` must already be a character boundary, as nothing here
// checks it.
void MoveCaret(HWND hwnd, std::size_t to) {
  EditState& state = WideEditState(hwnd);
  state.wideCaret = to;
  if (!(GetKeyState(VK_SHIFT) & 0x8000)) state.wideAnchor = to;
  Mirror(state);
  InvalidateRect(hwnd, nullptr, FALSE);
}

bool OnKeyDown(HWND hwnd, WPARAM key) {
  EditState& state = WideEditState(hwnd);
  switch (key) {
    case VK_LEFT: MoveCaret(hwnd, Previous(state.wideText, state.wideCaret)); return true;
    case VK_RIGHT: MoveCaret(hwnd, Next(state.wideText, state.wideCaret)); return true;
    case VK_HOME: MoveCaret(hwnd, 0); return true;
    case VK_END: MoveCaret(hwnd, state.wideText.size()); return true;
    case VK_DELETE:
      if (!(Style(hwnd) & ES_READONLY)) Delete(hwnd, true);
      // Counts as handled even when read-only, so the key goes no further.
      return true;
    default: return false;
  }
}

using platform::ui::IsPasswordEdit;
using platform::ui::IsReadOnlyEdit;

// The selection goes out as UTF-16, so that characters the code page cannot hold survive;
// a password is never copied out.
bool CopySelection(HWND hwnd) {
  const EditState& state = WideEditState(hwnd);
  if (IsPasswordEdit(hwnd) || state.wideAnchor == state.wideCaret) return false;
  const std::u16string selected = state.wideText.substr(Start(state), End(state) - Start(state));
  // The extra unit is the terminating null that CF_UNICODETEXT data ends with.
  return platform::ui::PutClipboardBlock(hwnd, CF_UNICODETEXT, selected.c_str(), (selected.size() + 1) * sizeof(WCHAR));
}

void CutSelection(HWND hwnd) {
  // The text is removed only after it was copied, so a password edit, an empty selection or a
  // failed copy leaves it as it was.
  if (IsReadOnlyEdit(hwnd) || !CopySelection(hwnd)) return;
  ReplaceSelection(hwnd, u"");
  Changed(hwnd);
}

std::u16string ClipboardText(HWND hwnd) {
  const std::vector<BYTE> bytes = platform::ui::ClipboardBlock(hwnd, CF_UNICODETEXT);
  std::u16string text(bytes.size() / sizeof(WCHAR), u'\0');
  if (!text.empty()) std::memcpy(text.data(), bytes.data(), text.size() * sizeof(WCHAR));
  // The block may be longer than its text, so the text ends at the first null; without one, find
  // gives npos and all of it is kept.
  return text.substr(0, text.find(u'\0'));
}

// As the ANSI edit: a single line up to the first line end, a number edit its digits, the
// limit cuts the rest.
void Paste(HWND hwnd) {
  if (IsReadOnlyEdit(hwnd)) return;
  std::u16string text = ClipboardText(hwnd);
  if (!(Style(hwnd) & ES_MULTILINE)) text = text.substr(0, text.find_first_of(u"\r\n"));
  if (Style(hwnd) & ES_NUMBER) std::erase_if(text, [](char16_t c) { return c < u'0' || c > u'9'; });
  // Tested after the filters: pasting only letters into a number edit leaves the selection alone
  // instead of deleting it.
  if (text.empty()) return;
  Type(hwnd, text);
}

// One level, as the ANSI edit: a second undo takes the first back.
BOOL Undo(HWND hwnd) {
  EditState& state = WideEditState(hwnd);
  if (IsReadOnlyEdit(hwnd) || !state.canUndo) return FALSE;
  // Text and offsets are swapped together because the offsets are valid only for their own text.
  // After typing c behind "ab", one undo gives "ab" and the next gives "abc" again.
  std::swap(state.wideText, state.wideUndoText);
  std::swap(state.wideAnchor, state.wideUndoAnchor);
  std::swap(state.wideCaret, state.wideUndoCaret);
  Changed(hwnd);
  return TRUE;
}

LRESULT OnSetSel(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  EditState& state = WideEditState(hwnd);
  platform::ui::ApplyEditSelection(wParam, lParam, state.wideText.size(), state.wideAnchor, state.wideCaret,
                                   [&](std::size_t at) { return UnitBoundary(state.wideText, at); });
  Mirror(state);
  InvalidateRect(hwnd, nullptr, FALSE);
  return 0;
}

LRESULT OnSetText(HWND hwnd, LPARAM lParam) {
  EditState& state = WideEditState(hwnd);
  const WCHAR* text = reinterpret_cast<const WCHAR*>(lParam);
  state.wideText = text ? text : u"";
  state.wideAnchor = state.wideCaret = 0;
  state.pendingHigh = 0;
  state.canUndo = false;
  Changed(hwnd);
  // Has to follow Changed, which sets the flag: text set by the program does not count as the
  // user's edit.
  state.modified = false;
  return TRUE;
}

}  // namespace

namespace platform::ui {

// True means that `result` is the answer to the message; false leaves the message to the caller,
// as for keys OnKeyDown does not know.
bool HandleWideEditMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case WM_CREATE:  // the wide name comes by WM_SETTEXT
      if (Style(hwnd) & ES_PASSWORD) WideEditState(hwnd).passwordChar = '*';
      result = 0;
      return true;
    case WM_SETTEXT: result = OnSetText(hwnd, lParam); return true;
    case WM_GETTEXT: result = CopyWideText(WideEditState(hwnd).wideText, wParam, lParam); return true;
    case WM_GETTEXTLENGTH: result = static_cast<LRESULT>(WideEditState(hwnd).wideText.size()); return true;
    case WM_CHAR: result = OnChar(hwnd, wParam); return true;
    case WM_KEYDOWN: result = 0; return OnKeyDown(hwnd, wParam);
    case EM_SETSEL: result = OnSetSel(hwnd, wParam, lParam); return true;
    case EM_GETSEL:
      result = ReportEditSelection(WideEditState(hwnd).wideAnchor, WideEditState(hwnd).wideCaret, wParam, lParam);
      return true;
    case EM_REPLACESEL: {
      const WCHAR* text = reinterpret_cast<const WCHAR*>(lParam);
      // Goes past Type, so neither the case styles nor ES_NUMBER apply, and there is no read-only
      // test; the limit still holds.
      ReplaceSelection(hwnd, text ? text : u"");
      Changed(hwnd);
      result = 0;
      return true;
    }
    case WM_CLEAR:
      // Delete would take the next character if nothing were selected, hence the test for a
      // selection first.
      if (!(Style(hwnd) & ES_READONLY) && WideEditState(hwnd).wideAnchor != WideEditState(hwnd).wideCaret) Delete(hwnd, true);
      result = 0;
      return true;
    case WM_COPY: CopySelection(hwnd); result = 0; return true;
    case WM_CUT: CutSelection(hwnd); result = 0; return true;
    case WM_PASTE: Paste(hwnd); result = 0; return true;
    case WM_UNDO:
    case EM_UNDO: result = Undo(hwnd); return true;
    default: return false;
  }
}

std::size_t WideOffsetOfAnsi(const EditState& state, std::size_t ansiOffset) {
  if (state.wideOfAnsi.empty()) return 0;
  // A byte inside a multi-byte character gives the character's first unit, and an offset past the
  // end gives the end: in 0, 1, 1, 2, byte 2 gives 1 and byte 9 gives 2.
  return state.wideOfAnsi[std::min(ansiOffset, state.wideOfAnsi.size() - 1)];
}

std::size_t AnsiOffsetOfWide(const EditState& state, std::size_t wideOffset) { return AnsiOffset(state, wideOffset); }

}  // namespace platform::ui
