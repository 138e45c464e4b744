// The mouse in an edit: where a click falls in the text, selecting by dragging, by Shift and
// by words, and the menu of the right button. Offsets are worked out on the ANSI text the
// painter lays out and handed to the edit's own EM_SETSEL, in UTF-16 units for a Unicode edit.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/Caret.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/EditControl.h"
#include "platform/ui/EditScrolling.h"
#include "platform/ui/EditState.h"
#include "platform/ui/Input.h"
#include "platform/ui/MenuApi.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/Message.h"
#include "platform/ui/RichEditControl.h"
#include "platform/ui/WideWindow.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowMessages.h"
#include "platform/win/CodePage.h"
#include "platform/win/Display.h"
#include "platform/win/Geometry.h"

namespace {

using platform::ui::EditHit;
using platform::ui::EditState;

EditState& State(HWND hwnd) { return platform::ui::EditStateOf(hwnd); }

POINT PointOf(LPARAM lParam) {
  return POINT{static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam))),
               static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lParam)))};
}

// The edit's own units for an offset of the ANSI text.
std::size_t Units(HWND hwnd, std::size_t ansiOffset) {
  return IsWindowUnicode(hwnd) ? platform::ui::WideOffsetOfAnsi(State(hwnd), ansiOffset) : ansiOffset;
}

// Selects from `anchor` to the caret at `hit` (ANSI offsets), keeping the caret in view.
void Select(HWND hwnd, std::size_t anchor, const EditHit& hit) {
  EditWindowProc(hwnd, EM_SETSEL, Units(hwnd, anchor), static_cast<LPARAM>(Units(hwnd, hit.offset)));
  State(hwnd).caretAtLineEnd = hit.atLineEnd;
  platform::ui::ScrollEditCaretIntoView(hwnd);
}

// Where each character of the text starts (a double-byte character is one), and the end.
std::vector<std::size_t> CharacterStarts(const std::string& text) {
  std::vector<std::size_t> starts;
  for (std::size_t at = 0; at < text.size();) {
    starts.push_back(at);
    at += (at + 1 < text.size() && IsDBCSLeadByte(static_cast<BYTE>(text[at]))) ? 2 : 1;
  }
  starts.push_back(text.size());
  return starts;
}

enum class CharacterKind { kLineBreak, kBlank, kWord, kPunctuation };

CharacterKind KindAt(const std::string& text, std::size_t at) {
  const auto c = static_cast<unsigned char>(text[at]);
  if (c == '\r' || c == '\n') return CharacterKind::kLineBreak;
  if (c == ' ' || c == '\t') return CharacterKind::kBlank;
  if (c >= 0x80 || c == '_' || (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z'))
    return CharacterKind::kWord;
  return CharacterKind::kPunctuation;
}

struct Span {
  std::size_t start = 0;
  std::size_t end = 0;
};

// The run of characters of one kind (letters and digits, blanks or punctuation) around the
// character at `at`; a double click after the last character takes the run before it. A line
// break is never part of a word.
Span WordAround(const std::string& text, std::size_t at) {
  const std::vector<std::size_t> starts = CharacterStarts(text);
  auto index = static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), at) - starts.begin()) - 1;
  if (index + 1 == starts.size() && index > 0) --index;  // at the end: the last character
  if (index + 1 == starts.size()) return Span{at, at};   // no text
  const CharacterKind kind = KindAt(text, starts[index]);
  if (kind == CharacterKind::kLineBreak) return Span{at, at};
  std::size_t first = index;
  while (first > 0 && KindAt(text, starts[first - 1]) == kind) --first;
  std::size_t last = index + 1;
  while (last + 1 < starts.size() && KindAt(text, starts[last]) == kind) ++last;
  return Span{starts[first], starts[last]};
}

LRESULT OnButtonDown(HWND hwnd, WPARAM keys, LPARAM lParam) {
  if (GetFocus() != hwnd) SetFocus(hwnd);
  if (GetFocus() != hwnd) return 0;
  EditState& state = State(hwnd);
  const EditHit hit = platform::ui::EditOffsetAt(hwnd, PointOf(lParam));
  Select(hwnd, (keys & MK_SHIFT) ? state.anchor : hit.offset, hit);
  state.selecting = true;
  SetCapture(hwnd);
  return 0;
}

LRESULT OnDoubleClick(HWND hwnd, LPARAM lParam) {
  if (GetFocus() != hwnd) SetFocus(hwnd);
  EditState& state = State(hwnd);
  const EditHit hit = platform::ui::EditOffsetAt(hwnd, PointOf(lParam));
  // A password is one word: its characters' kinds are not to be told by the mouse.
  const Span word = platform::ui::IsPasswordEdit(hwnd) ? Span{0, state.text.size()} : WordAround(state.text, hit.offset);
  Select(hwnd, word.start, EditHit{word.end, hit.line, false});
  return 0;
}

void StopSelecting(HWND hwnd) {
  EditState& state = State(hwnd);
  if (!state.selecting) return;
  state.selecting = false;
  if (GetCapture() == hwnd) ReleaseCapture();
}

// The edit's menu: the commands are the messages they send, as the edits of the desktop
// platform number them.
constexpr platform::ui::LayerMenuItem kEditMenu[] = {
    {WM_UNDO, "&Undo", "撤消(&U)"},      {0, nullptr, nullptr},
    {WM_CUT, "Cu&t", "剪切(&T)"},        {WM_COPY, "&Copy", "复制(&C)"},
    {WM_PASTE, "&Paste", "粘贴(&P)"},    {WM_CLEAR, "&Delete", "删除(&D)"},
    {0, nullptr, nullptr},               {EM_SETSEL, "Select &All", "全选(&A)"},
};

void Grey(HMENU menu, UINT command, bool greyed) {
  if (greyed) EnableMenuItem(menu, command, MF_BYCOMMAND | MF_GRAYED);
}

HMENU MakeEditMenu(HWND hwnd) {
  const EditState& state = State(hwnd);
  const bool readOnly = platform::ui::IsReadOnlyEdit(hwnd);
  const bool password = platform::ui::IsPasswordEdit(hwnd);
  const bool selected = state.anchor != state.caret;
  const bool allSelected = std::min(state.anchor, state.caret) == 0 && std::max(state.anchor, state.caret) == state.text.size();
  const HMENU menu = platform::ui::MakeLayerMenu(kEditMenu);
  Grey(menu, WM_UNDO, !SendMessageA(hwnd, EM_CANUNDO, 0, 0));
  Grey(menu, WM_CUT, !selected || readOnly || password);
  Grey(menu, WM_COPY, !selected || password);
  Grey(menu, WM_PASTE, readOnly || !IsClipboardFormatAvailable(CF_TEXT));
  Grey(menu, WM_CLEAR, !selected || readOnly);
  Grey(menu, EM_SETSEL, state.text.empty() || allSelected);
  return menu;
}

// From the keyboard (-1) the menu opens at the caret.
POINT MenuPlace(HWND hwnd, LPARAM lParam) {
  POINT place{};
  int height = 0;
  if (lParam != -1) return PointOf(lParam);
  if (platform::ui::CaretOfWindow(hwnd, place, height)) place.y += height;
  ClientToScreen(hwnd, &place);
  return place;
}

LRESULT OnContextMenu(HWND hwnd, LPARAM lParam) {
  if (GetFocus() != hwnd) SetFocus(hwnd);
  const POINT place = MenuPlace(hwnd, lParam);
  const HMENU menu = MakeEditMenu(hwnd);
  const auto command = static_cast<UINT>(
      TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, place.x, place.y, 0, hwnd, nullptr));
  DestroyMenu(menu);
  if (!command || !IsWindow(hwnd)) return 0;
  if (command == EM_SETSEL)
    SendMessageA(hwnd, EM_SETSEL, 0, -1);
  else
    SendMessageA(hwnd, command, 0, 0);
  return 0;
}

// An edit takes the point packed in lParam and answers the character in the low word and the
// line in the high word, -1 outside its client area; a rich edit takes a POINTL and answers
// the character alone.
LRESULT CharacterFromPoint(HWND hwnd, LPARAM lParam) {
  if (State(hwnd).rich) {
    const auto* point = reinterpret_cast<const POINTL*>(lParam);
    if (!point) return -1;
    const EditHit hit = platform::ui::EditOffsetAt(hwnd, POINT{point->x, point->y});
    return static_cast<LRESULT>(Units(hwnd, hit.offset));
  }
  const POINT point = PointOf(lParam);
  RECT client{};
  GetClientRect(hwnd, &client);
  if (!PtInRect(&client, point)) return -1;
  const EditHit hit = platform::ui::EditOffsetAt(hwnd, point);
  return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(std::min<std::size_t>(Units(hwnd, hit.offset), 0xFFFF)),
                                       static_cast<WORD>(std::min<std::size_t>(hit.line, 0xFFFF))));
}

// The ANSI offset of an offset in the edit's own units.
std::size_t AnsiOffset(HWND hwnd, std::size_t units) {
  return IsWindowUnicode(hwnd) ? platform::ui::AnsiOffsetOfWide(State(hwnd), units) : units;
}

std::size_t UnitLength(HWND hwnd) {
  return IsWindowUnicode(hwnd) ? State(hwnd).wideText.size() : State(hwnd).text.size();
}

LRESULT PointFromCharacter(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  if (State(hwnd).rich) {
    auto* point = reinterpret_cast<POINTL*>(wParam);
    if (!point || static_cast<std::size_t>(lParam) > UnitLength(hwnd)) return 0;
    const POINT place = platform::ui::EditPointOf(hwnd, AnsiOffset(hwnd, static_cast<std::size_t>(lParam)));
    *point = POINTL{place.x, place.y};
    return 0;
  }
  if (wParam >= UnitLength(hwnd)) return -1;
  const POINT place = platform::ui::EditPointOf(hwnd, AnsiOffset(hwnd, wParam));
  return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(place.x), static_cast<WORD>(place.y)));
}

}  // namespace

namespace platform::ui {

bool HandleEditMouseMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  result = 0;
  switch (message) {
    case WM_LBUTTONDOWN: result = OnButtonDown(hwnd, wParam, lParam); return true;
    case WM_LBUTTONDBLCLK: result = OnDoubleClick(hwnd, lParam); return true;
    case WM_MOUSEMOVE:
      if (!State(hwnd).selecting || GetCapture() != hwnd) return false;
      Select(hwnd, State(hwnd).anchor, EditOffsetAt(hwnd, PointOf(lParam)));
      return true;
    case WM_LBUTTONUP: StopSelecting(hwnd); return true;
    case WM_CAPTURECHANGED:
    case WM_CANCELMODE: State(hwnd).selecting = false; return false;
    case WM_RBUTTONDOWN:
      if (GetFocus() != hwnd) SetFocus(hwnd);
      return true;
    case WM_CONTEXTMENU: result = OnContextMenu(hwnd, lParam); return true;
    case EM_CHARFROMPOS: result = CharacterFromPoint(hwnd, lParam); return true;
    case EM_POSFROMCHAR: result = PointFromCharacter(hwnd, wParam, lParam); return true;
    default: return false;
  }
}

}  // namespace platform::ui
