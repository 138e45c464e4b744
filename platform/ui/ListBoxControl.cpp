/*
 * Runs the list box's window procedure on a ListState kept for each window. A message is offered
 * first to ItemMessage, which works on the items, then to ViewMessage, which covers selection, top
 * row and row height, and last to a switch for painting, input and fonts. The program selects
 * through SetSelection and the user through Choose; both end in Select, but only Choose notifies
 * the parent. The index of the selected item and the top row are plain numbers, so code that adds
 * or removes items must adjust them too.
 */
#include "platform/ui/ListBoxControl.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/GdiText.h"
#include "platform/ui/ControlDrawing.h"
#include "platform/ui/ControlPaint.h"
#include "platform/ui/ControlSupport.h"
#include "platform/ui/Input.h"
#include "platform/ui/Message.h"
#include "platform/ui/Paint.h"
#include "platform/ui/WindowMessages.h"
#include "platform/ui/WindowRecord.h"
#include "platform/win/CRuntime.h"
#include "platform/win/LastError.h"
#include "platform/win/DisplayModel.h"

namespace {

constexpr UINT kDefaultItemHeight = 16;  // a 9-point font's line and its margins
constexpr UINT kMaxItemHeight = 255;

// In a list that keeps strings, `data` is extra and stays 0 until LB_SETITEMDATA; in one that does
// not, `data` is the item itself and `text` stays empty.
struct Item {
  std::string text;
  ULONG_PTR data = 0;
};

struct ListState : platform::ui::CControlState {
  std::vector<Item> items;
  // Either -1 for no selection or a valid index; inserting and deleting shift it so that it stays
  // with the same item.
  int selection = -1;
  int top = 0;
  UINT itemHeight = static_cast<UINT>(platform::ScaledToDesktop(kDefaultItemHeight));  // grows with the font
  HFONT font = nullptr;
};

ListState& State(HWND hwnd) { return platform::ui::StateOf<ListState>(hwnd); }
DWORD Style(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)); }
int Count(const ListState& state) { return static_cast<int>(state.items.size()); }

// Owner-drawn lists without LBS_HASSTRINGS keep the caller's value instead of a text.
bool KeepsStrings(HWND hwnd) {
  const DWORD style = Style(hwnd);
  return !(style & LBS_OWNERDRAWFIXED) || (style & LBS_HASSTRINGS);
}

// The cast turns a WPARAM that carries -1 into a negative number, which the range test refuses.
bool ValidIndex(const ListState& state, WPARAM index) {
  const int at = static_cast<int>(index);
  return at >= 0 && at < Count(state);
}

// Counts whole rows only: 100 pixels at 16 a row give 6. The minimum of 1 matters to
// ScrollIntoView, which with 0 would aim one row past the wanted item.
int VisibleRows(HWND hwnd) {
  RECT client{};
  GetClientRect(hwnd, &client);
  return std::max(1, static_cast<int>(client.bottom - client.top) / static_cast<int>(State(hwnd).itemHeight));
}

void SetTop(HWND hwnd, int top) {
  ListState& state = State(hwnd);
  // The last page stays full: the top never goes further than the rows allow.
  const int lastTop = std::max(0, Count(state) - VisibleRows(hwnd));
  // With 20 items and 6 visible rows the last top is 14, so a request for 18 ends there. Callers
  // pass the current top to bring it back into range after a change.
  const int clamped = std::clamp(top, 0, lastTop);
  if (clamped == state.top) return;
  state.top = clamped;
  InvalidateRect(hwnd, nullptr, FALSE);
}

// Scrolls no further than needed: an item above the view becomes its first row, one below it the
// last. With top 0 and 6 rows, item 9 gives top 4.
void ScrollIntoView(HWND hwnd, int index) {
  const ListState& state = State(hwnd);
  if (index < 0) return;
  if (index < state.top)
    SetTop(hwnd, index);
  else if (index >= state.top + VisibleRows(hwnd))
    SetTop(hwnd, index - VisibleRows(hwnd) + 1);
}

// A text is copied, so the caller may free its own; a null text becomes an empty one.
Item MakeItem(HWND hwnd, LPARAM lParam) {
  Item item;
  if (KeepsStrings(hwnd)) {
    const char* text = reinterpret_cast<const char*>(lParam);
    item.text = text ? text : "";
  } else {
    item.data = static_cast<ULONG_PTR>(lParam);
  }
  return item;
}

// Both ways of adding an item end here. Running out of memory becomes LB_ERRSPACE, so the
// exception does not leave the window procedure.
LRESULT InsertAt(HWND hwnd, std::size_t at, LPARAM lParam) {
  ListState& state = State(hwnd);
  try {
    state.items.insert(state.items.begin() + static_cast<std::ptrdiff_t>(at), MakeItem(hwnd, lParam));
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return LB_ERRSPACE;
  }
  // An item put at or above the selected one pushes it down: selection 3 becomes 4 after an insert
  // at 2. No selection (-1) never passes the test.
  if (state.selection >= static_cast<int>(at)) ++state.selection;
  InvalidateRect(hwnd, nullptr, FALSE);
  return static_cast<LRESULT>(at);
}

LRESULT AddString(HWND hwnd, LPARAM lParam) {
  const ListState& state = State(hwnd);
  std::size_t at = state.items.size();
  if ((Style(hwnd) & LBS_SORT) && KeepsStrings(hwnd)) {
    const char* text = reinterpret_cast<const char*>(lParam);
    // Equal texts are passed over as well, so a duplicate lands after those already there: "b"
    // added to "a", "B", "c" goes in at 2. The walk relies on the items being in order already,
    // which LB_INSERTSTRING does not ensure.
    at = 0;
    while (at < state.items.size() && _stricmp(state.items[at].text.c_str(), text ? text : "") <= 0) ++at;
  }
  return InsertAt(hwnd, at, lParam);
}

LRESULT InsertString(HWND hwnd, WPARAM index, LPARAM lParam) {
  const ListState& state = State(hwnd);
  const int at = static_cast<int>(index);
  if (at == -1) return InsertAt(hwnd, state.items.size(), lParam);
  // An index equal to the count is allowed and appends.
  if (at < 0 || at > Count(state)) return LB_ERR;
  return InsertAt(hwnd, static_cast<std::size_t>(at), lParam);
}

LRESULT DeleteString(HWND hwnd, WPARAM index) {
  ListState& state = State(hwnd);
  if (!ValidIndex(state, index)) return LB_ERR;
  const int removed = static_cast<int>(index);
  state.items.erase(state.items.begin() + removed);
  // Deleting the selected item clears the selection without telling the parent; deleting one above
  // it moves 5 to 4.
  if (state.selection == removed)
    state.selection = -1;
  else if (state.selection > removed)
    --state.selection;
  // Fewer items can lower the last allowed top. SetTop repaints only when the top changes, hence
  // the separate InvalidateRect.
  SetTop(hwnd, state.top);
  InvalidateRect(hwnd, nullptr, FALSE);
  return Count(state);
}

void ResetContent(HWND hwnd) {
  ListState& state = State(hwnd);
  state.items.clear();
  state.selection = -1;
  state.top = 0;
  InvalidateRect(hwnd, nullptr, FALSE);
}

// Case is ignored in both modes: "ab" finds "Abc" as a prefix but not as an exact match, and an
// empty prefix fits every text. Find has already refused a null text, which strlen could not take.
bool Matches(HWND hwnd, const Item& item, LPARAM lParam, bool exact) {
  if (!KeepsStrings(hwnd)) return item.data == static_cast<ULONG_PTR>(lParam);
  const char* wanted = reinterpret_cast<const char*>(lParam);
  if (exact) return _stricmp(item.text.c_str(), wanted) == 0;
  return _strnicmp(item.text.c_str(), wanted, std::strlen(wanted)) == 0;
}

// The search starts after `start` (at the first item for -1 or a bad index) and wraps
// around to it.
LRESULT Find(HWND hwnd, WPARAM start, LPARAM lParam, bool exact) {
  const ListState& state = State(hwnd);
  const int count = Count(state);
  // In a list without strings 0 is a value one may search for, so a zero lParam fails only where
  // texts are kept.
  if (count == 0 || (!lParam && KeepsStrings(hwnd))) return LB_ERR;
  const int from = static_cast<int>(start);
  const int first = (from < 0 || from >= count) ? 0 : from + 1;
  // With 5 items and a start of 3 the order is 4, 0, 1, 2, 3: the start item comes last, so a sole
  // match is found again.
  for (int step = 0; step < count; ++step) {
    const int index = (first + step) % count;
    if (Matches(hwnd, state.items[static_cast<std::size_t>(index)], lParam, exact)) return index;
  }
  return LB_ERR;
}

// Sends no notification. An unchanged index returns at once, so selecting the same item again does
// not scroll it back into view.
void Select(HWND hwnd, int index) {
  ListState& state = State(hwnd);
  if (index == state.selection) return;
  state.selection = index;
  ScrollIntoView(hwnd, index);
  InvalidateRect(hwnd, nullptr, FALSE);
}

// -1 takes the selection away; that too answers LB_ERR.
LRESULT SetSelection(HWND hwnd, WPARAM index) {
  ListState& state = State(hwnd);
  if (static_cast<int>(index) == -1) {
    Select(hwnd, -1);
    return LB_ERR;
  }
  if (!ValidIndex(state, index)) return LB_ERR;
  Select(hwnd, static_cast<int>(index));
  return static_cast<LRESULT>(index);
}

// The caller must provide room for the text and its terminating zero, or for one ULONG_PTR in a
// list without strings. The returned length leaves the zero out.
LRESULT GetText(HWND hwnd, WPARAM index, LPARAM buffer) {
  const ListState& state = State(hwnd);
  if (!ValidIndex(state, index) || !buffer) return LB_ERR;
  const Item& item = state.items[index];
  if (!KeepsStrings(hwnd)) {
    std::memcpy(reinterpret_cast<void*>(buffer), &item.data, sizeof item.data);
    return sizeof(ULONG_PTR);
  }
  std::memcpy(reinterpret_cast<char*>(buffer), item.text.c_str(), item.text.size() + 1);
  return static_cast<LRESULT>(item.text.size());
}

LRESULT SetItemHeight(HWND hwnd, LPARAM height) {
  // Zero must not get through, as VisibleRows and ItemAt divide by the height.
  if (height <= 0 || height > static_cast<LPARAM>(kMaxItemHeight)) return LB_ERR;
  State(hwnd).itemHeight = static_cast<UINT>(height);
  // Lower rows let more of them fit, which can reduce the last allowed top.
  SetTop(hwnd, State(hwnd).top);
  InvalidateRect(hwnd, nullptr, FALSE);
  return LB_OKAY;
}

// `handled` separates an answer of 0 from a message that does not belong to this group.
LRESULT ItemMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
  handled = true;
  ListState& state = State(hwnd);
  switch (message) {
    case LB_ADDSTRING: return AddString(hwnd, lParam);
    case LB_INSERTSTRING: return InsertString(hwnd, wParam, lParam);
    case LB_DELETESTRING: return DeleteString(hwnd, wParam);
    case LB_RESETCONTENT: ResetContent(hwnd); return LB_OKAY;
    case LB_GETCOUNT: return Count(state);
    case LB_GETTEXT: return GetText(hwnd, wParam, lParam);
    case LB_GETTEXTLEN:
      if (!ValidIndex(state, wParam)) return LB_ERR;
      // The size of the value matches the bytes that GetText copies in a list without strings.
      return KeepsStrings(hwnd) ? static_cast<LRESULT>(state.items[wParam].text.size()) : sizeof(ULONG_PTR);
    case LB_FINDSTRING: return Find(hwnd, wParam, lParam, false);
    case LB_FINDSTRINGEXACT: return Find(hwnd, wParam, lParam, true);
    case LB_GETITEMDATA: return ValidIndex(state, wParam) ? static_cast<LRESULT>(state.items[wParam].data) : LB_ERR;
    case LB_SETITEMDATA:
      if (!ValidIndex(state, wParam)) return LB_ERR;
      state.items[wParam].data = static_cast<ULONG_PTR>(lParam);
      return LB_OKAY;
    default: handled = false; return 0;
  }
}

LRESULT ViewMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
  handled = true;
  ListState& state = State(hwnd);
  switch (message) {
    case LB_GETCURSEL: return state.selection;
    case LB_SETCURSEL: return SetSelection(hwnd, wParam);
    case LB_SELECTSTRING: {
      const LRESULT found = Find(hwnd, wParam, lParam, false);
      return found == LB_ERR ? LB_ERR : SetSelection(hwnd, static_cast<WPARAM>(found));
    }
    case LB_GETTOPINDEX: return state.top;
    case LB_SETTOPINDEX:
      // An empty list has no valid index, yet 0 is its proper top and is accepted.
      if (!ValidIndex(state, wParam) && !(wParam == 0 && state.items.empty())) return LB_ERR;
      // SetTop may stop short of the wanted row near the end, and the answer is still LB_OKAY.
      SetTop(hwnd, static_cast<int>(wParam));
      return LB_OKAY;
    case LB_SETITEMHEIGHT: return SetItemHeight(hwnd, lParam);
    case LB_GETITEMHEIGHT: return state.itemHeight;
    default: handled = false; return 0;
  }
}

// The user's choice: the parent hears of a change when the list box notifies.
void Choose(HWND hwnd, int index) {
  const ListState& state = State(hwnd);
  // OnKeyDown and OnButtonDown rely on this test: steps past either end, clicks below the last
  // item and repeats of the selection change nothing and notify nobody.
  if (index < 0 || index >= Count(state) || index == state.selection) return;
  Select(hwnd, index);
  if (Style(hwnd) & LBS_NOTIFY) platform::ui::NotifyParent(hwnd, LBN_SELCHANGE);
}

// The y coordinate is signed, so a point above the client area gives -1 and not a huge row. With
// top 4 and 16-pixel rows, y = 40 is item 6.
int ItemAt(HWND hwnd, LPARAM lParam) {
  const ListState& state = State(hwnd);
  const int y = static_cast<SHORT>(HIWORD(lParam));
  if (y < 0) return -1;
  const int index = state.top + y / static_cast<int>(state.itemHeight);
  return index < Count(state) ? index : -1;
}

LRESULT OnButtonDown(HWND hwnd, LPARAM lParam, bool doubleClick) {
  SetFocus(hwnd);
  const int index = ItemAt(hwnd, lParam);
  Choose(hwnd, index);
  // Choose has run first, so a double click on a new item sends LBN_SELCHANGE before LBN_DBLCLK.
  if (doubleClick && index >= 0 && (Style(hwnd) & LBS_NOTIFY)) platform::ui::NotifyParent(hwnd, LBN_DBLCLK);
  return 0;
}

LRESULT OnKeyDown(HWND hwnd, WPARAM key) {
  const ListState& state = State(hwnd);
  const int page = VisibleRows(hwnd);
  const int current = state.selection;
  switch (key) {
    case VK_DOWN: Choose(hwnd, current < 0 ? 0 : current + 1); break;
    case VK_UP: Choose(hwnd, current - 1); break;
    // A page moves by one row less than fits: with 6 rows, item 2 goes to 7, or to the last item
    // if that comes sooner. No selection counts as item 0.
    case VK_NEXT: Choose(hwnd, std::min(Count(state) - 1, std::max(current, 0) + page - 1)); break;
    case VK_PRIOR: Choose(hwnd, std::max(0, current - page + 1)); break;
    case VK_HOME: Choose(hwnd, 0); break;
    case VK_END: Choose(hwnd, Count(state) - 1); break;
    default: break;
  }
  return 0;
}

// The WM_SETFONT font's line is the item height of a list box that draws its own items.
void MeasureFont(HWND hwnd) {
  ListState& state = State(hwnd);
  const HDC dc = GetDC(hwnd);
  if (!dc) return;
  const HGDIOBJ previous = platform::ui::SelectControlFont(hwnd, dc);
  // A failed or zero measurement keeps the old height, so it stays above zero.
  TEXTMETRICA metrics{};
  if (GetTextMetricsA(dc, &metrics) && metrics.tmHeight > 0)
    state.itemHeight = std::min<UINT>(kMaxItemHeight, static_cast<UINT>(metrics.tmHeight));
  // The DC gets its former font back before it is released.
  SelectObject(dc, previous);
  ReleaseDC(hwnd, dc);
}

LRESULT OnSetFont(HWND hwnd, WPARAM font, LPARAM redraw) {
  State(hwnd).font = reinterpret_cast<HFONT>(font);
  // Owner-drawn rows keep the height that the parent or LB_SETITEMHEIGHT gave them.
  if (!(Style(hwnd) & LBS_OWNERDRAWFIXED)) MeasureFont(hwnd);
  if (redraw) InvalidateRect(hwnd, nullptr, FALSE);
  return 0;
}

void MeasureOwnerDrawnItems(HWND hwnd) {
  ListState& state = State(hwnd);
  const UINT id = static_cast<UINT>(GetDlgCtrlID(hwnd));
  // The current height is filled in beforehand, so a parent that leaves the structure alone
  // changes nothing; an answer of 0 is ignored too.
  MEASUREITEMSTRUCT item{ODT_LISTBOX, id, 0, 0, state.itemHeight, 0};
  SendMessageA(GetParent(hwnd), WM_MEASUREITEM, id, reinterpret_cast<LPARAM>(&item));
  if (item.itemHeight > 0) state.itemHeight = std::min(item.itemHeight, kMaxItemHeight);
}

// Without LBS_NOINTEGRALHEIGHT the list box drops a partly shown last row from its height.
void FitWholeRows(HWND hwnd) {
  RECT window{};
  RECT client{};
  GetWindowRect(hwnd, &window);
  GetClientRect(hwnd, &client);
  const int itemHeight = static_cast<int>(State(hwnd).itemHeight);
  // A client height of 100 with 16-pixel rows leaves 4, which comes off the window's height; the
  // frame keeps its size. A client area lower than one row is left alone, since the whole of it
  // would be the rest.
  const int rest = static_cast<int>(client.bottom) % itemHeight;
  if (rest == 0 || client.bottom < itemHeight) return;
  SetWindowPos(hwnd, nullptr, 0, 0, window.right - window.left, window.bottom - window.top - rest,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The row height has to be settled before FitWholeRows divides by it. The fitting happens only
// here, not after later height changes.
LRESULT OnCreate(HWND hwnd) {
  if (Style(hwnd) & LBS_OWNERDRAWFIXED)
    MeasureOwnerDrawnItems(hwnd);
  else
    MeasureFont(hwnd);
  if (!(Style(hwnd) & LBS_NOINTEGRALHEIGHT)) FitWholeRows(hwnd);
  return 0;
}

}  // namespace

LRESULT ListBoxWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  bool handled = false;
  LRESULT result = ItemMessage(hwnd, message, wParam, lParam, handled);
  if (handled) return result;
  result = ViewMessage(hwnd, message, wParam, lParam, handled);
  if (handled) return result;
  switch (message) {
    case WM_CREATE: return OnCreate(hwnd);
    case WM_PAINT: return platform::ui::PaintListBox(hwnd);
    // Asks a dialog to leave the arrow keys to the list instead of moving the focus with them.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN: return OnButtonDown(hwnd, lParam, false);
    case WM_LBUTTONDBLCLK: return OnButtonDown(hwnd, lParam, true);
    case WM_KEYDOWN: return OnKeyDown(hwnd, wParam);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, FALSE); return 0;
    case WM_SETFONT: return OnSetFont(hwnd, wParam, lParam);
    case WM_GETFONT: return reinterpret_cast<LRESULT>(State(hwnd).font);
    default: break;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}
