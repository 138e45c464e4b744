/*
 * Runs a combo box window: its items, selection, heights, edit field and open list sit in one
 * ComboState per window, on which the handlers work. ComboBoxWindowProc offers a message first to
 * ListMessage for the items, then to FieldMessage for the field and drop state, and handles the
 * rest itself. The user's choices go through ChooseByKey, which tells the parent, while
 * CB_SETCURSEL changes the selection without a notification. Drop opens and closes the popup list;
 * CloseList goes through it after accepting the highlighted row or restoring the earlier one.
 */
#include "platform/ui/ComboBoxControl.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/ui/ControlPaint.h"
#include "platform/ui/ControlSupport.h"
#include "platform/ui/EditControl.h"
#include "platform/ui/Input.h"
#include "platform/ui/Message.h"
#include "platform/ui/Paint.h"
#include "platform/ui/ScrollInfo.h"
#include "platform/ui/WindowMessages.h"
#include "platform/ui/WideWindow.h"
#include "platform/ui/WindowRecord.h"
#include "platform/win/CodePage.h"
#include "platform/win/CRuntime.h"
#include "platform/win/DisplayModel.h"

namespace {

constexpr UINT kDefaultItemHeight = 16;  // a 9-point font's line and its margins
constexpr int kWheelRows = 3;             // rows a notch of the wheel scrolls the open list

// `data` is the caller's item data; in a box that keeps no strings it is the item itself, and both
// texts stay empty.
struct Item {
  std::string text;  // of a Unicode combo box: `wide` through the code page, for the painter
  std::u16string wide;
  ULONG_PTR data = 0;
};

// `selection` is -1 or an index into `items`, so code that inserts or removes items must move it
// along with them.
struct ComboState : platform::ui::CControlState {
  std::vector<Item> items;
  int selection = -1;
  bool dropped = false;
  bool selectionAtDrop = false;
  // The selection as the list opened, which CloseList puts back when the user cancels.
  int selectionBeforeDrop = -1;
  // The heights grow with the interface's resolution, as its font does.
  UINT itemHeight = static_cast<UINT>(platform::ScaledToDesktop(kDefaultItemHeight));
  UINT fieldHeight = static_cast<UINT>(platform::ScaledToDesktop(kDefaultItemHeight + 2));
  // The least width asked for the list; 0 leaves it at the box's own width.
  UINT droppedWidth = 0;
  // A drop-down box is as tall as its field; the height it is given, at creation or later,
  // is how far the field and its open list reach.
  LONG extent = 0;
  // Null in a drop-down list box, which has no edit; the code tests this handle to decide who owns
  // the text.
  HWND edit = nullptr;
  // Null while closed, and also for CBS_SIMPLE, where `dropped` can be true without a popup.
  HWND list = nullptr;  // the open list's popup window
  int top = 0;          // the first row the open list shows
  HFONT font = nullptr;
};

ComboState& State(HWND hwnd) { return platform::ui::StateOf<ComboState>(hwnd); }
DWORD Style(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)); }
// The low two bits hold a number, not flags: CBS_SIMPLE is 1, CBS_DROPDOWN 2 and CBS_DROPDOWNLIST
// 3. They must be compared as a whole, as testing a single bit would mix the kinds up.
bool IsDropDownList(HWND hwnd) { return (Style(hwnd) & 0x3) == CBS_DROPDOWNLIST; }

// Owner-drawn lists without CBS_HASSTRINGS keep the caller's value instead of a text.
bool KeepsStrings(HWND hwnd) {
  const DWORD style = Style(hwnd);
  return !(style & CBS_OWNERDRAWFIXED) || (style & CBS_HASSTRINGS);
}

// Reads lParam as wide text, narrow text or a bare value, depending on the window. Text is copied,
// so the caller may free its buffer afterwards, and a null pointer gives an empty text.
Item MakeItem(HWND hwnd, LPARAM lParam) {
  Item item;
  if (KeepsStrings(hwnd) && IsWindowUnicode(hwnd)) {
    const WCHAR* text = reinterpret_cast<const WCHAR*>(lParam);
    item.wide = text ? text : u"";
    item.text = platform::WideToAnsi(item.wide);
  } else if (KeepsStrings(hwnd)) {
    const char* text = reinterpret_cast<const char*>(lParam);
    item.text = text ? text : "";
  } else {
    item.data = static_cast<ULONG_PTR>(lParam);
  }
  return item;
}

// The index is cut to int first so that a -1 sent as WPARAM counts as negative and not as a huge
// number.
bool ValidIndex(const ComboState& state, WPARAM index) {
  return static_cast<int>(index) >= 0 && static_cast<std::size_t>(static_cast<int>(index)) < state.items.size();
}

// Whole rows the open list shows; one while it is closed.
int VisibleRows(HWND hwnd) {
  const ComboState& state = State(hwnd);
  RECT client{};
  if (!state.list || !GetClientRect(state.list, &client)) return 1;
  // A row that is partly visible does not count: 130 pixels with rows of 16 give 8. The inner max
  // avoids a division by zero if the row height was set to 0, and the outer one keeps paging and
  // scrolling in motion.
  return std::max(1, static_cast<int>(client.bottom - client.top) / static_cast<int>(std::max(1u, state.itemHeight)));
}

// The open list's first row, kept so that its last page stays full; the list's bar follows.
void SetTop(HWND hwnd, int top) {
  ComboState& state = State(hwnd);
  const int count = static_cast<int>(state.items.size());
  const int visible = VisibleRows(hwnd);
  // With 20 items and 8 visible rows the top can be 0 to 12, so a request for 15 gives 12. When
  // everything fits, the upper limit is 0.
  const int clamped = std::clamp(top, 0, std::max(0, count - visible));
  const bool moved = clamped != state.top;
  state.top = clamped;
  if (!state.list) return;
  // The range ends at the last index and the page is the visible rows, so the scroll bar goes away
  // by itself once all the rows fit.
  SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, count - 1), static_cast<UINT>(visible),
                  state.top, 0};
  SetScrollInfo(state.list, SB_VERT, &info, TRUE);
  if (moved) InvalidateRect(state.list, nullptr, TRUE);
}

// The least scrolling of the open list that shows the row.
void ShowRowInView(HWND hwnd, int index) {
  const ComboState& state = State(hwnd);
  if (!state.list || index < 0) return;
  // With the top at 0 and 8 visible rows, row 10 moves the top to 3 and becomes the last row
  // shown; a row already in view moves nothing.
  const int visible = VisibleRows(hwnd);
  if (index < state.top)
    SetTop(hwnd, index);
  else if (index >= state.top + visible)
    SetTop(hwnd, index - visible + 1);
}

// The selection field shows the selected item (the edit of a drop-down combo too).
void ShowSelection(HWND hwnd) {
  ComboState& state = State(hwnd);
  const std::string text = state.selection >= 0 ? state.items[static_cast<std::size_t>(state.selection)].text : "";
  if (state.edit) {
    SendMessageA(state.edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    // Selects the whole text, so that typing replaces it.
    SendMessageA(state.edit, EM_SETSEL, 0, -1);
  } else if (IsWindowUnicode(hwnd)) {
    const std::u16string wide = state.selection >= 0 ? state.items[static_cast<std::size_t>(state.selection)].wide : u"";
    DefWindowProcA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()));
  } else {
    // The text goes straight to the default procedure, which stores it for WM_GETTEXT. Sending
    // WM_SETTEXT to the box itself would reach TextMessage, which selects the matching item and
    // comes back here without end.
    DefWindowProcA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  InvalidateRect(hwnd, nullptr, FALSE);
  if (state.list) {
    ShowRowInView(hwnd, state.selection);
    InvalidateRect(state.list, nullptr, TRUE);
  }
}

LRESULT AddString(HWND hwnd, LPARAM lParam) {
  ComboState& state = State(hwnd);
  Item item = MakeItem(hwnd, lParam);
  std::size_t at = state.items.size();
  // A sorted box puts the new item after its equals, ignoring case: "b" added to "a", "B", "c"
  // lands at index 2. Boxes without strings have nothing to compare and append.
  if ((Style(hwnd) & CBS_SORT) && KeepsStrings(hwnd)) {
    at = 0;
    while (at < state.items.size() && _stricmp(state.items[at].text.c_str(), item.text.c_str()) <= 0) ++at;
  }
  state.items.insert(state.items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
  // An item placed at or before the selected one pushes it down a row; the index follows so that
  // the same item stays selected.
  if (state.selection >= static_cast<int>(at)) ++state.selection;
  return static_cast<LRESULT>(at);
}

LRESULT InsertString(HWND hwnd, WPARAM index, LPARAM lParam) {
  ComboState& state = State(hwnd);
  std::size_t at = state.items.size();
  // -1 appends, and an index equal to the count is accepted as the end too. CBS_SORT plays no part
  // here.
  if (static_cast<int>(index) != -1) {
    if (static_cast<int>(index) < 0 || static_cast<std::size_t>(index) > state.items.size()) return CB_ERR;
    at = static_cast<std::size_t>(index);
  }
  state.items.insert(state.items.begin() + static_cast<std::ptrdiff_t>(at), MakeItem(hwnd, lParam));
  if (state.selection >= static_cast<int>(at)) ++state.selection;
  return static_cast<LRESULT>(at);
}

LRESULT DeleteString(HWND hwnd, WPARAM index) {
  ComboState& state = State(hwnd);
  if (!ValidIndex(state, index)) return CB_ERR;
  const int removed = static_cast<int>(index);
  state.items.erase(state.items.begin() + removed);
  // Removing the selected item leaves no selection and empties the field. Removing one above it
  // moves the index only, as the text shown stays the same.
  if (state.selection == removed) {
    state.selection = -1;
    ShowSelection(hwnd);
  } else if (state.selection > removed) {
    --state.selection;
  }
  // The answer is the number of items left, not an index.
  return static_cast<LRESULT>(state.items.size());
}

// Case is ignored for the letters of ASCII, as the list's own comparison does.
bool WideMatches(const std::u16string& text, const WCHAR* wanted, bool exact) {
  const auto fold = [](WCHAR unit) { return unit >= u'a' && unit <= u'z' ? static_cast<WCHAR>(unit - 32) : unit; };
  std::size_t i = 0;
  // Running out of item text before `wanted` ends is a mismatch. "ab" therefore matches "abc" as a
  // prefix, but an exact search also needs both to end together.
  for (; wanted[i]; ++i)
    if (i >= text.size() || fold(text[i]) != fold(wanted[i])) return false;
  return !exact || i == text.size();
}

LRESULT Find(HWND hwnd, WPARAM start, LPARAM lParam, bool exact) {
  const ComboState& state = State(hwnd);
  const char* wanted = reinterpret_cast<const char*>(lParam);
  const std::size_t count = state.items.size();
  // Null is refused as a text, but in a box without strings it is the value 0, which can be
  // searched for.
  if (count == 0 || (!wanted && KeepsStrings(hwnd))) return CB_ERR;
  const int from = static_cast<int>(start);
  // With 5 items and a start of 3 the order is 4, 0, 1, 2, 3, so the start item is tried last. A
  // start that is negative or past the end begins at 0.
  const std::size_t first = (from < 0 || static_cast<std::size_t>(from) >= count) ? 0 : static_cast<std::size_t>(from) + 1;
  // The search starts after `start` and wraps around to it.
  for (std::size_t step = 0; step < count; ++step) {
    const std::size_t index = (first + step) % count;
    const Item& item = state.items[index];
    bool match = false;
    if (!KeepsStrings(hwnd))
      match = item.data == static_cast<ULONG_PTR>(lParam);
    else if (IsWindowUnicode(hwnd))
      match = WideMatches(item.wide, reinterpret_cast<const WCHAR*>(lParam), exact);
    else if (exact)
      match = _stricmp(item.text.c_str(), wanted) == 0;
    else
      match = _strnicmp(item.text.c_str(), wanted, std::strlen(wanted)) == 0;
    if (match) return static_cast<LRESULT>(index);
  }
  return CB_ERR;
}

// An index out of range clears the selection and answers CB_ERR, also when -1 was sent on purpose.
// No notification goes out from here; callers acting for the user send it themselves.
LRESULT SetSelection(HWND hwnd, WPARAM index) {
  ComboState& state = State(hwnd);
  const bool valid = ValidIndex(state, index);
  state.selection = valid ? static_cast<int>(index) : -1;
  ShowSelection(hwnd);
  return valid ? static_cast<LRESULT>(index) : CB_ERR;
}

LRESULT GetText(HWND hwnd, WPARAM index, LPARAM buffer) {
  const ComboState& state = State(hwnd);
  if (!ValidIndex(state, index)) return CB_ERR;
  const Item& item = state.items[index];
  if (!KeepsStrings(hwnd)) {
    // Without strings the buffer receives a pointer-sized value in place of a text, and the answer
    // is its size in bytes.
    if (buffer) *reinterpret_cast<ULONG_PTR*>(buffer) = item.data;
    return sizeof(ULONG_PTR);
  }
  if (!buffer) return CB_ERR;
  if (IsWindowUnicode(hwnd)) {
    // Copies the terminator as well, so the buffer needs room for the length from CB_GETLBTEXTLEN
    // plus one.
    std::memcpy(reinterpret_cast<WCHAR*>(buffer), item.wide.c_str(), (item.wide.size() + 1) * sizeof(WCHAR));
    return static_cast<LRESULT>(item.wide.size());
  }
  std::memcpy(reinterpret_cast<char*>(buffer), item.text.c_str(), item.text.size() + 1);
  return static_cast<LRESULT>(item.text.size());
}

void Drop(HWND hwnd, bool show) {
  ComboState& state = State(hwnd);
  if (state.dropped == show) return;
  if (show) {
    // The parent hears of it before the list is built, so it can still fill the items or set the
    // selection in its handler. The selection to restore is read after that for the same reason.
    platform::ui::NotifyParent(hwnd, CBN_DROPDOWN);
    state.selectionBeforeDrop = state.selection;
  }
  state.dropped = show;
  if (show && (Style(hwnd) & 0x3) != CBS_SIMPLE) {
    state.list = platform::ui::OpenComboList(hwnd);
    // The list opens on the page that holds the chosen row, that row at its top when the
    // first page does not hold it.
    state.top = 0;
    SetTop(hwnd, state.selection >= VisibleRows(hwnd) ? state.selection : 0);
  }
  if (!show && state.list) {
    // The handle is cleared before the window is destroyed, so that messages arriving during the
    // destruction find no open list.
    const HWND list = state.list;
    state.list = nullptr;
    DestroyWindow(list);
  }
  InvalidateRect(hwnd, nullptr, FALSE);
  // CBN_CLOSEUP comes last, when the state already says closed and the popup is gone.
  if (!show) platform::ui::NotifyParent(hwnd, CBN_CLOSEUP);
}

// A choice from the keys: while the list is open it is only a highlight; closed, it counts.
void ChooseByKey(HWND hwnd, int index) {
  ComboState& state = State(hwnd);
  // An index out of range or equal to the selection is ignored, so the callers can pass selection
  // + 1 or - 1 at either end and no needless CBN_SELCHANGE is sent.
  if (index < 0 || static_cast<std::size_t>(index) >= state.items.size() || index == state.selection) return;
  SetSelection(hwnd, static_cast<WPARAM>(index));
  platform::ui::NotifyParent(hwnd, CBN_SELCHANGE);
  if (!state.dropped) platform::ui::NotifyParent(hwnd, CBN_SELENDOK);
}

void CloseList(HWND hwnd, bool accept) {
  ComboState& state = State(hwnd);
  if (!state.dropped) return;
  // Cancelling after moving from row 2 to row 5 selects row 2 again and sends CBN_SELCHANGE,
  // CBN_SELENDCANCEL and then, from Drop, CBN_CLOSEUP. The parent thus learns of the return as it
  // did of the move.
  if (!accept && state.selection != state.selectionBeforeDrop) {
    SetSelection(hwnd, static_cast<WPARAM>(state.selectionBeforeDrop));
    platform::ui::NotifyParent(hwnd, CBN_SELCHANGE);
  }
  platform::ui::NotifyParent(hwnd, accept ? CBN_SELENDOK : CBN_SELENDCANCEL);
  Drop(hwnd, false);
}

LRESULT OnKeyDown(HWND hwnd, WPARAM key) {
  ComboState& state = State(hwnd);
  const bool alt = (GetKeyState(VK_MENU) & 0x8000) != 0;
  // F4 and Alt with an arrow toggle the list; closing it this way accepts the highlighted row.
  if (key == VK_F4 || ((key == VK_DOWN || key == VK_UP) && alt)) {
    if (state.dropped)
      CloseList(hwnd, true);
    else
      Drop(hwnd, true);
    return 0;
  }
  const int count = static_cast<int>(state.items.size());
  switch (key) {
    // With nothing selected, Down takes the first row.
    case VK_DOWN: ChooseByKey(hwnd, state.selection < 0 ? 0 : state.selection + 1); break;
    case VK_UP: ChooseByKey(hwnd, state.selection - 1); break;
    case VK_HOME: ChooseByKey(hwnd, 0); break;
    case VK_END: ChooseByKey(hwnd, count - 1); break;
    // A page is one row less than is visible, so 8 rows move by 7 and one stays as a landmark.
    // While the list is closed VisibleRows gives 1, and the key moves by a single row.
    case VK_PRIOR: ChooseByKey(hwnd, std::max(0, state.selection - std::max(1, VisibleRows(hwnd) - 1))); break;
    case VK_NEXT:
      // In an empty box count - 1 is -1, which ChooseByKey ignores.
      ChooseByKey(hwnd, std::min(count - 1, std::max(0, state.selection) + std::max(1, VisibleRows(hwnd) - 1)));
      break;
    case VK_RETURN: CloseList(hwnd, true); break;
    case VK_ESCAPE: CloseList(hwnd, false); break;
    default: break;
  }
  return 0;
}

LRESULT OnChar(HWND hwnd, WPARAM character) {
  // Boxes with an edit leave typing to it. Codes below 0x20 are control characters such as Enter
  // and Escape, which OnKeyDown deals with.
  if (!IsDropDownList(hwnd) || character < 0x20) return 0;
  const char prefix[2] = {static_cast<char>(character), '\0'};
  const LRESULT found = Find(hwnd, static_cast<WPARAM>(State(hwnd).selection), reinterpret_cast<LPARAM>(prefix), false);
  if (found != CB_ERR) ChooseByKey(hwnd, static_cast<int>(found));
  return 0;
}

void MeasureItems(HWND hwnd) {
  if (!(Style(hwnd) & CBS_OWNERDRAWFIXED)) return;
  ComboState& state = State(hwnd);
  const UINT id = static_cast<UINT>(GetDlgCtrlID(hwnd));
  // An item id of -1 asks for the selection field's height, 0 for that of the rows. Both requests
  // carry the present height, so a parent that does not answer leaves it unchanged.
  MEASUREITEMSTRUCT field{ODT_COMBOBOX, id, static_cast<UINT>(-1), 0, state.fieldHeight, 0};
  SendMessageA(GetParent(hwnd), WM_MEASUREITEM, id, reinterpret_cast<LPARAM>(&field));
  MEASUREITEMSTRUCT item{ODT_COMBOBOX, id, 0, 0, state.itemHeight, 0};
  SendMessageA(GetParent(hwnd), WM_MEASUREITEM, id, reinterpret_cast<LPARAM>(&item));
  state.fieldHeight = field.itemHeight;
  state.itemHeight = item.itemHeight;
}

bool KeepsFieldHeight(HWND hwnd) { return (Style(hwnd) & 0x3) != CBS_SIMPLE; }

// The box takes its field's height and keeps the height it was given as its list's extent.
void KeepFieldHeight(HWND hwnd, WINDOWPOS& position) {
  if (!KeepsFieldHeight(hwnd) || (position.flags & SWP_NOSIZE)) return;
  ComboState& state = State(hwnd);
  const LONG field = static_cast<LONG>(state.fieldHeight);
  // A height equal to the field's is the box's own and must not replace the extent. With a field
  // of 18, a height of 200 is kept as extent and becomes 18; a later move that passes 18 back
  // leaves the 200 in place.
  if (position.cy != field) state.extent = position.cy;
  position.cy = field;
}

// The edit field spans the box's width but its frame and the drop button, at any width.
void PlaceEdit(HWND hwnd) {
  const ComboState& state = State(hwnd);
  if (!state.edit) return;
  RECT client{};
  GetClientRect(hwnd, &client);
  // One pixel on each side is the frame. The max keeps the width positive when the box is narrower
  // than its button.
  const int width = std::max(1, static_cast<int>(client.right) - platform::ui::kComboButtonWidth - 2);
  MoveWindow(state.edit, 1, 1, width, static_cast<int>(state.fieldHeight) - 2, TRUE);
}

LRESULT OnCreate(HWND hwnd) {
  ComboState& state = State(hwnd);
  if (KeepsFieldHeight(hwnd)) {
    // Scroll bars asked for in the box's style are its list's: the field shows none.
    SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(Style(hwnd) & ~(WS_VSCROLL | WS_HSCROLL)));
    RECT window{};
    GetWindowRect(hwnd, &window);
    // The size passed is the present one, but the call brings WM_WINDOWPOSCHANGING, where
    // KeepFieldHeight stores the creation height as the extent and shrinks the box.
    // SWP_FRAMECHANGED makes the removed scroll bar styles take effect.
    SetWindowPos(hwnd, nullptr, 0, 0, window.right - window.left, window.bottom - window.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_FRAMECHANGED);
  }
  if ((Style(hwnd) & 0x3) != CBS_DROPDOWNLIST) {
    RECT client{};
    GetClientRect(hwnd, &client);
    const DWORD editStyle = WS_CHILD | WS_VISIBLE | ((Style(hwnd) & CBS_AUTOHSCROLL) ? ES_AUTOHSCROLL : 0);
    // The edit leaves room for the field's frame and its drop button.
    const int width = std::max(1, static_cast<int>(client.right) - platform::ui::kComboButtonWidth - 2);
    state.edit = CreateWindowExA(0, "Edit", "", editStyle, 1, 1, width, static_cast<int>(state.fieldHeight) - 2, hwnd,
                                 reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kComboEditId)), nullptr, nullptr);
  }
  MeasureItems(hwnd);
  return 0;
}

// What the edit field reports becomes the combo box's own notification.
LRESULT OnEditCommand(HWND hwnd, WPARAM wParam) {
  switch (HIWORD(wParam)) {
    case EN_CHANGE: platform::ui::NotifyParent(hwnd, CBN_EDITCHANGE); break;
    case EN_UPDATE: platform::ui::NotifyParent(hwnd, CBN_EDITUPDATE); break;
    case EN_SETFOCUS: platform::ui::NotifyParent(hwnd, CBN_SETFOCUS); break;
    case EN_KILLFOCUS:
      // Focus that goes from the edit to the box itself has not left the control, so the list
      // stays open and the parent is not told.
      if (GetFocus() != hwnd) {
        CloseList(hwnd, true);
        platform::ui::NotifyParent(hwnd, CBN_KILLFOCUS);
      }
      break;
    default: break;
  }
  return 0;
}

LRESULT OnFocus(HWND hwnd, bool gained, WPARAM other) {
  ComboState& state = State(hwnd);
  // The edit takes the focus in the box's place, and its EN_SETFOCUS becomes CBN_SETFOCUS in
  // OnEditCommand. Notifying here as well would tell the parent twice.
  if (gained && state.edit) {
    SetFocus(state.edit);
    return 0;
  }
  // This is the other half of that handover: losing the focus to its own edit does not count as
  // losing it.
  if (!gained && reinterpret_cast<HWND>(other) == state.edit && state.edit) return 0;
  if (!gained) CloseList(hwnd, true);
  InvalidateRect(hwnd, nullptr, FALSE);
  platform::ui::NotifyParent(hwnd, gained ? CBN_SETFOCUS : CBN_KILLFOCUS);
  return 0;
}

LRESULT DialogCode(HWND hwnd) {
  LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
  if (State(hwnd).dropped) code |= DLGC_WANTMESSAGE;  // Enter and Escape close the list
  return code;
}

LRESULT TextMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ComboState& state = State(hwnd);
  if (state.edit) return SendMessageA(state.edit, message, wParam, lParam);
  if (message == WM_SETTEXT) {
    // A box without an edit can show only its items, so setting the text means selecting the item
    // that matches it fully. Without a match the selection stays and CB_ERR is returned.
    const LRESULT found = Find(hwnd, static_cast<WPARAM>(-1), lParam, true);
    if (found == CB_ERR) return CB_ERR;
    SetSelection(hwnd, static_cast<WPARAM>(found));
    return TRUE;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

LRESULT ListMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
  // Set in advance and withdrawn in the default case. The caller needs this flag because 0 is a
  // valid answer, such as the index of the first item.
  handled = true;
  ComboState& state = State(hwnd);
  switch (message) {
    case CB_ADDSTRING: return AddString(hwnd, lParam);
    case CB_INSERTSTRING: return InsertString(hwnd, wParam, lParam);
    case CB_DELETESTRING: return DeleteString(hwnd, wParam);
    case CB_RESETCONTENT:
      state.items.clear();
      // The selection has to go together with the items, since the old index would point into an
      // empty list.
      SetSelection(hwnd, static_cast<WPARAM>(-1));
      return CB_OKAY;
    case CB_GETCOUNT: return static_cast<LRESULT>(state.items.size());
    case CB_GETCURSEL: return state.selection;
    case CB_SETCURSEL: return SetSelection(hwnd, wParam);
    case CB_GETLBTEXT: return GetText(hwnd, wParam, lParam);
    case CB_GETLBTEXTLEN:
      if (!ValidIndex(state, wParam)) return CB_ERR;
      if (!KeepsStrings(hwnd)) return sizeof(ULONG_PTR);
      return static_cast<LRESULT>(IsWindowUnicode(hwnd) ? state.items[wParam].wide.size() : state.items[wParam].text.size());
    case CB_FINDSTRING: return Find(hwnd, wParam, lParam, false);
    case CB_FINDSTRINGEXACT: return Find(hwnd, wParam, lParam, true);
    case CB_SELECTSTRING: {
      const LRESULT found = Find(hwnd, wParam, lParam, false);
      return found == CB_ERR ? CB_ERR : SetSelection(hwnd, static_cast<WPARAM>(found));
    }
    case CB_GETITEMDATA: return ValidIndex(state, wParam) ? static_cast<LRESULT>(state.items[wParam].data) : CB_ERR;
    case CB_SETITEMDATA:
      if (!ValidIndex(state, wParam)) return CB_ERR;
      // In a box without strings this replaces the item itself, so later searches and CB_GETLBTEXT
      // see the new value.
      state.items[wParam].data = static_cast<ULONG_PTR>(lParam);
      return CB_OKAY;
    case CB_GETTOPINDEX: return state.top;
    case CB_SETTOPINDEX:
      if (!ValidIndex(state, wParam)) return CB_ERR;
      SetTop(hwnd, static_cast<int>(wParam));
      return CB_OKAY;
    default: handled = false; return 0;
  }
}

LRESULT FillInfo(HWND hwnd, COMBOBOXINFO* info) {
  // The caller must fill in cbSize beforehand; any other size is refused.
  if (!info || info->cbSize != sizeof(COMBOBOXINFO)) return FALSE;
  const ComboState& state = State(hwnd);
  RECT client{};
  GetClientRect(hwnd, &client);
  const LONG field = std::min(client.bottom, static_cast<LONG>(state.fieldHeight));
  info->rcButton = RECT{client.right - platform::ui::kComboButtonWidth, 0, client.right, field};
  info->rcItem = RECT{1, 1, (IsDropDownList(hwnd) || state.edit ? info->rcButton.left : client.right) - 1, field - 1};
  info->stateButton = 0;
  info->hwndCombo = hwnd;
  // Without an edit the box names itself as the item window; hwndList is null while the list is
  // closed.
  info->hwndItem = state.edit ? state.edit : hwnd;
  info->hwndList = state.list;
  return TRUE;
}

// The wheel scrolls the open list; over a closed box it goes on to the parent.
LRESULT OnWheel(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  ComboState& state = State(hwnd);
  if (!state.list) return DefWindowProcA(hwnd, WM_MOUSEWHEEL, wParam, lParam);
  // The high word is signed: rolling towards the user gives a negative value, which scrolls down.
  const int delta = static_cast<SHORT>(HIWORD(wParam));
  // One notch up, 120, moves the top from 10 to 7. Multiplying before dividing lets a third of a
  // notch still move one row: 40 * 3 / 120 is 1. SetTop keeps the result in range.
  SetTop(hwnd, state.top - delta * kWheelRows / WHEEL_DELTA);
  return 0;
}

LRESULT FieldMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
  handled = true;
  ComboState& state = State(hwnd);
  switch (message) {
    case CB_SHOWDROPDOWN:
      if (wParam)
        Drop(hwnd, true);
      else
        CloseList(hwnd, true);
      return TRUE;
    case CB_GETDROPPEDSTATE: return state.dropped ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      if (!rect) return CB_ERR;
      GetWindowRect(hwnd, rect);
      // The window is only as tall as its field, so the reach is taken from the extent: with a
      // field of 18 and an extent of 200 the rectangle is 200 high.
      if (KeepsFieldHeight(hwnd)) rect->bottom = rect->top + std::max<LONG>(state.extent, rect->bottom - rect->top);
      // An open list shows as many rows as it holds (up to its limit), whatever reach the box
      // was given: it is the list that shows.
      RECT list{};
      if (state.dropped && state.list && GetWindowRect(state.list, &list)) rect->bottom = list.bottom;
      return CB_OKAY;
    }
    case CB_SETITEMHEIGHT:
      // -1 addresses the field. The rows share one height, so the other indexes all set the same
      // value.
      if (static_cast<int>(wParam) == -1)
        state.fieldHeight = static_cast<UINT>(lParam);
      else
        state.itemHeight = static_cast<UINT>(lParam);
      return CB_OKAY;
    case CB_GETITEMHEIGHT: return static_cast<int>(wParam) == -1 ? state.fieldHeight : state.itemHeight;
    case CB_GETCOMBOBOXINFO: return FillInfo(hwnd, reinterpret_cast<COMBOBOXINFO*>(lParam));
    case CB_SETDROPPEDWIDTH: state.droppedWidth = static_cast<UINT>(wParam); return static_cast<LRESULT>(wParam);
    case CB_GETDROPPEDWIDTH: {
      RECT rect{};
      GetWindowRect(hwnd, &rect);
      // The list is never reported narrower than the box, so a smaller width that was asked for
      // has no effect.
      return std::max<LRESULT>(state.droppedWidth, rect.right - rect.left);
    }
    case CB_LIMITTEXT:
      if (!state.edit) return FALSE;
      SendMessageA(state.edit, EM_LIMITTEXT, wParam, 0);
      return TRUE;
    case CB_GETEDITSEL: return state.edit ? SendMessageA(state.edit, EM_GETSEL, wParam, lParam) : CB_ERR;
    case CB_SETEDITSEL:
      if (!state.edit) return CB_ERR;
      // The start is in the low word and the end in the high word. They are widened with their
      // sign so that 0xFFFF reaches the edit as -1, which as an end means the end of the text.
      SendMessageA(state.edit, EM_SETSEL, static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam)));
      return TRUE;
    default: handled = false; return 0;
  }
}

}  // namespace

LRESULT ComboBoxWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  bool handled = false;
  LRESULT result = ListMessage(hwnd, message, wParam, lParam, handled);
  if (handled) return result;
  result = FieldMessage(hwnd, message, wParam, lParam, handled);
  if (handled) return result;
  switch (message) {
    case WM_CREATE: return OnCreate(hwnd);
    // Size changes pass through here before they take effect, which is what holds the box to its
    // field's height.
    case WM_WINDOWPOSCHANGING: KeepFieldHeight(hwnd, *reinterpret_cast<WINDOWPOS*>(lParam)); return 0;
    case WM_CANCELMODE: CloseList(hwnd, false); return 0;
    case WM_SIZE: PlaceEdit(hwnd); return 0;
    case WM_PAINT: return platform::ui::PaintComboBox(hwnd);
    case WM_DESTROY:
      // The list is a popup of its own, closed here directly and without the notifications that
      // Drop would send to the parent.
      if (State(hwnd).list) DestroyWindow(State(hwnd).list);
      State(hwnd).list = nullptr;
      return 0;
    case platform::ui::kComboPickItem:
      // A row picked in the open list is handled as a highlight followed by an accept:
      // CBN_SELCHANGE if the row is new, then CBN_SELENDOK and CBN_CLOSEUP.
      ChooseByKey(hwnd, static_cast<int>(wParam));
      CloseList(hwnd, true);
      return 0;
    case WM_GETDLGCODE: return DialogCode(hwnd);
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: return TextMessage(hwnd, message, wParam, lParam);
    case WM_COMMAND:
      // Compares the sender's handle, so that only the box's own edit is translated into CBN_
      // codes.
      if (reinterpret_cast<HWND>(lParam) == State(hwnd).edit) return OnEditCommand(hwnd, wParam);
      return 0;
    case WM_KEYDOWN: return OnKeyDown(hwnd, wParam);
    // With Alt held the arrows come as system keys: Alt+Down and Alt+Up open and close the list.
    case WM_SYSKEYDOWN:
      // Other system keys go on to the default procedure, which needs them for menus and Alt+F4.
      if (wParam == VK_DOWN || wParam == VK_UP) return OnKeyDown(hwnd, wParam);
      break;
    case WM_CHAR: return OnChar(hwnd, wParam);
    case WM_MOUSEWHEEL: return OnWheel(hwnd, wParam, lParam);
    case WM_LBUTTONDOWN:
      SetFocus(hwnd);
      if (State(hwnd).dropped)
        CloseList(hwnd, true);
      else
        Drop(hwnd, true);
      return 0;
    case WM_SETFOCUS: return OnFocus(hwnd, true, wParam);
    case WM_KILLFOCUS: return OnFocus(hwnd, false, wParam);
    case WM_SETFONT:
      State(hwnd).font = reinterpret_cast<HFONT>(wParam);
      // The edit draws its own text, so it needs the font as well.
      if (State(hwnd).edit) SendMessageA(State(hwnd).edit, WM_SETFONT, wParam, lParam);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(State(hwnd).font);
    case WM_ENABLE:
      // Disabling the box does not by itself disable its child, so the edit is switched along with
      // it.
      if (State(hwnd).edit) EnableWindow(State(hwnd).edit, static_cast<BOOL>(wParam));
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    default: break;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}
