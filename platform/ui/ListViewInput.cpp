// The list view's mouse, keys and wheel, and its in-place label editor.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/EditControl.h"
#include "platform/ui/Input.h"
#include "platform/ui/ListViewState.h"
#include "platform/ui/Message.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowMessages.h"

namespace platform::ui {

namespace {

// Turns mouse, key, wheel and timer messages into selection, scrolling and label edits. Scrolling
// ends in SetTopIndex, which clamps, so the handlers here pass on raw positions. A label edit
// starts from F2 or from a click whose timer runs out, puts a subclassed edit control over the
// label, and closes through EndLabelEdit on Enter, Escape, lost focus or scrolling. The parent's
// handlers run in the middle of these steps and may change the list, so items are checked again
// after a notification.
constexpr UINT_PTR kEditTimer = 0x4C56;  // a click on the focused label opens its editor
constexpr int kEditControlId = 1;
constexpr int kWheelRows = 3;
constexpr WPARAM kKeyF2 = VK_F1 + 1;  // opens the focused item's label editor

DWORD ListViewInputStyle(HWND list) { return static_cast<DWORD>(GetWindowLongA(list, GWL_STYLE)); }
// The SHORT casts keep the sign: 0xFFFF is -1, a point left of or above the client area.
POINT PointOf(LPARAM lParam) { return POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))}; }

std::string EditText(HWND edit) {
  const int length = GetWindowTextLengthA(edit);
  std::vector<char> buffer(static_cast<std::size_t>(std::max(length, 0)) + 1, '\0');
  GetWindowTextA(edit, buffer.data(), length + 1);
  return buffer.data();
}

LRESULT LabelEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND list = GetParent(edit);
  const WNDPROC original = ListViewStateOf(list).editProcedure;
  if (!original) return DefWindowProcA(edit, message, wParam, lParam);
  switch (message) {
    // Claims all keys so that in a dialog Enter and Escape reach the editor instead of pressing
    // the dialog's default or cancel button.
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN:
      if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
        EndLabelEdit(list, wParam == VK_RETURN);
        return 0;
      }
      break;
    case WM_CHAR:
      if (wParam == '\r' || wParam == 0x1B) return 0;
      break;
    case WM_KILLFOCUS: {
      // The edit control handles the message first because EndLabelEdit destroys its window.
      // EndLabelEdit's own SetFocus also lands here, and its endingEdit flag stops a second end.
      const LRESULT result = CallWindowProcA(original, edit, message, wParam, lParam);
      EndLabelEdit(list, true);
      return result;
    }
    default: break;
  }
  return CallWindowProcA(original, edit, message, wParam, lParam);
}

NMITEMACTIVATE Activation(HWND list, POINT point, WPARAM keys) {
  LVHITTESTINFO hit{point, 0, -1, -1, 0};
  // Tests with sub-items, unlike the handlers' own hit test. Without full-row selection a click in
  // column 2 selects no item, yet the parent is still told the row and sub-item 2.
  HitTest(list, &hit, true);
  NMITEMACTIVATE info{};
  info.iItem = hit.iItem;
  info.iSubItem = hit.iItem >= 0 ? hit.iSubItem : -1;
  info.ptAction = point;
  const ListViewState& state = ListViewStateOf(list);
  info.lParam = ValidItem(state, hit.iItem) ? state.items[static_cast<std::size_t>(hit.iItem)].data : 0;
  info.uKeyFlags = static_cast<UINT>(keys & (MK_CONTROL | MK_SHIFT));
  return info;
}

void ToggleCheck(HWND list, int item) {
  const ListViewState& state = ListViewStateOf(list);
  if (!ValidItem(state, item)) return;
  // A state of 0x2000 holds image 2, checked, and becomes image 1; an empty box or no image
  // becomes image 2.
  const UINT image = (state.items[static_cast<std::size_t>(item)].state & LVIS_STATEIMAGEMASK) >> 12;
  SetItemState(list, item, INDEXTOSTATEIMAGEMASK(image == 2 ? 1 : 2), LVIS_STATEIMAGEMASK);
}

LRESULT OnLeftDown(HWND list, WPARAM keys, LPARAM lParam, bool doubleClick) {
  const ListViewState& before = ListViewStateOf(list);
  const bool hadFocus = GetFocus() == list;
  const POINT point = PointOf(lParam);
  LVHITTESTINFO hit{point, 0, -1, -1, 0};
  const int item = HitTest(list, &hit, false);
  // The old state and focus are read before SetFocus and ChooseItem change them. Only a click on
  // an item that was already selected and focused, in a list that already had the focus, may open
  // the editor.
  const UINT oldState = ValidItem(before, item) ? before.items[static_cast<std::size_t>(item)].state : 0;
  KillTimer(list, kEditTimer);
  ListViewStateOf(list).pendingEditItem = -1;
  // Takes the focus from an open editor, which accepts its text before the selection changes.
  SetFocus(list);
  if ((hit.flags & LVHT_ONITEMSTATEICON) && (ListViewStateOf(list).exStyle & LVS_EX_CHECKBOXES)) ToggleCheck(list, item);
  ChooseItem(list, item, (keys & MK_CONTROL) != 0, (keys & MK_SHIFT) != 0);
  NMITEMACTIVATE info = Activation(list, point, keys);
  NotifyParent(list, &info.hdr, doubleClick ? NM_DBLCLK : NM_CLICK);
  const bool wasCurrent = (oldState & (LVIS_SELECTED | LVIS_FOCUSED)) == (LVIS_SELECTED | LVIS_FOCUSED);
  if (!doubleClick && hadFocus && wasCurrent && (hit.flags & LVHT_ONITEMLABEL) && (ListViewInputStyle(list) & LVS_EDITLABELS)) {
    // Waiting for the double-click time lets a second click cancel the edit, since each left press
    // kills the timer and clears the pending item.
    ListViewStateOf(list).pendingEditItem = item;
    SetTimer(list, kEditTimer, GetDoubleClickTime(), nullptr);
  }
  return 0;
}

LRESULT OnRightDown(HWND list, WPARAM keys, LPARAM lParam) {
  SetFocus(list);
  const POINT point = PointOf(lParam);
  LVHITTESTINFO hit{point, 0, -1, -1, 0};
  const int item = HitTest(list, &hit, false);
  const ListViewState& state = ListViewStateOf(list);
  // An item that is already selected keeps the selection as it is, so a right click on one of
  // several selected rows does not drop the others.
  if (item >= 0 && !(state.items[static_cast<std::size_t>(item)].state & LVIS_SELECTED)) ChooseItem(list, item, false, false);
  NMITEMACTIVATE info = Activation(list, point, keys);
  NotifyParent(list, &info.hdr, NM_RCLICK);
  return 0;
}

// Needs at least one item, which OnKeyDown makes sure of. With 25 items, 10 rows a page and the
// focus on 3, Page Down gives 12 and Page Up 0. The -2 marks a key that does not move the focus.
int KeyTarget(HWND list, WPARAM key) {
  const ListViewState& state = ListViewStateOf(list);
  const int count = ItemCount(state);
  const int page = std::max(1, CountPerPage(list));
  const int current = state.focused;
  switch (key) {
    case VK_DOWN: return current < 0 ? 0 : std::min(count - 1, current + 1);
    case VK_UP: return current < 0 ? 0 : std::max(0, current - 1);
    case VK_HOME: return 0;
    case VK_END: return count - 1;
    case VK_NEXT: return std::min(count - 1, std::max(current, 0) + page - 1);
    case VK_PRIOR: return std::max(0, current - page + 1);
    default: return -2;
  }
}

LRESULT OnKeyDown(HWND list, WPARAM key, LPARAM lParam) {
  NMLVKEYDOWN info{};
  info.wVKey = static_cast<WORD>(key);
  info.flags = static_cast<UINT>(HIWORD(lParam));
  NotifyParent(list, &info.hdr, LVN_KEYDOWN);
  const ListViewState& state = ListViewStateOf(list);
  if (ItemCount(state) == 0) return 0;
  if (key == kKeyF2 && (ListViewInputStyle(list) & LVS_EDITLABELS) && ValidItem(state, state.focused)) {
    EditLabel(list, state.focused);
    return 0;
  }
  if (key == VK_SPACE && (state.exStyle & LVS_EX_CHECKBOXES) && ValidItem(state, state.focused)) {
    ToggleCheck(list, state.focused);
    return 0;
  }
  const int target = KeyTarget(list, key);
  if (target < 0) return 0;
  const bool control = GetKeyState(VK_CONTROL) < 0;
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  if (control && !shift)
    SetItemState(list, target, LVIS_FOCUSED, LVIS_FOCUSED);  // Ctrl moves the focus alone
  else
    ChooseItem(list, target, false, shift);
  EnsureVisible(list, target);
  return 0;
}

LRESULT OnVerticalScroll(HWND list, WPARAM wParam) {
  const ListViewState& state = ListViewStateOf(list);
  const int page = std::max(1, CountPerPage(list));
  int top = state.top;
  switch (LOWORD(wParam)) {
    case SB_LINEUP: --top; break;
    case SB_LINEDOWN: ++top; break;
    case SB_PAGEUP: top -= page; break;
    case SB_PAGEDOWN: top += page; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: top = HIWORD(wParam); break;
    case SB_TOP: top = 0; break;
    // One past the last item; SetTopIndex brings it back to the last full page.
    case SB_BOTTOM: top = ItemCount(state); break;
    default: return 0;
  }
  SetTopIndex(list, top);
  return 0;
}

LRESULT OnWheel(HWND list, WPARAM wParam) {
  const int delta = static_cast<SHORT>(HIWORD(wParam));
  // A notch of 120 moves three rows, and a positive delta scrolls up: from a top index of 10 to 7.
  // Multiplying first lets a delta of 40 still move one row.
  SetTopIndex(list, ListViewStateOf(list).top - delta * kWheelRows / WHEEL_DELTA);
  return 0;
}

LRESULT OnTimer(HWND list, WPARAM id) {
  if (id != kEditTimer) return 0;
  // Timers repeat until killed, and this one must fire once. The item may have gone or the focus
  // moved while it ran, so both are checked before editing.
  KillTimer(list, kEditTimer);
  const int item = ListViewStateOf(list).pendingEditItem;
  ListViewStateOf(list).pendingEditItem = -1;
  if (ValidItem(ListViewStateOf(list), item) && GetFocus() == list) EditLabel(list, item);
  return 0;
}

}  // namespace

HWND EditLabel(HWND list, int item) {
  EndLabelEdit(list, true);
  ListViewState& state = ListViewStateOf(list);
  if (!ValidItem(state, item)) return nullptr;
  // Must come before the label's rectangle is taken and the editor exists: scrolling moves the
  // label, and SetTopIndex would end an open edit.
  EnsureVisible(list, item);
  std::string text = CellText(state, item, 0);
  NMLVDISPINFOA info{};
  info.item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE;
  info.item.iItem = item;
  info.item.pszText = text.data();
  info.item.cchTextMax = static_cast<int>(text.size()) + 1;
  info.item.lParam = state.items[static_cast<std::size_t>(item)].data;
  info.item.state = state.items[static_cast<std::size_t>(item)].state;
  if (NotifyParent(list, &info.hdr, LVN_BEGINLABELEDITA)) return nullptr;  // the parent refuses
  // The parent may have deleted items or changed the label while answering, so the item is checked
  // and its text read again.
  if (!ValidItem(ListViewStateOf(list), item)) return nullptr;
  RECT label{};
  ItemRect(list, item, LVIR_LABEL, &label);
  const HWND edit = CreateWindowExA(0, "Edit", CellText(ListViewStateOf(list), item, 0).c_str(),
                                    WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, label.left, label.top,
                                    label.right - label.left, label.bottom - label.top, list,
                                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kEditControlId)), nullptr, nullptr);
  if (!edit) return nullptr;
  SendMessageA(edit, WM_SETFONT, SendMessageA(list, WM_GETFONT, 0, 0), FALSE);
  ListViewState& after = ListViewStateOf(list);
  // The original procedure has to be stored before the focus moves, because LabelEditProc passes
  // messages to DefWindowProcA while it is null.
  after.edit = edit;
  after.editItem = item;
  after.editProcedure =
      reinterpret_cast<WNDPROC>(SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LabelEditProc)));
  SendMessageA(edit, EM_SETSEL, 0, -1);
  SetFocus(edit);
  return edit;
}

// Enter and a lost focus accept the text, Escape cancels; the parent decides whether the
// item takes it (LVN_ENDLABELEDIT answered TRUE).
void EndLabelEdit(HWND list, bool accept) {
  ListViewState& state = ListViewStateOf(list);
  if (!state.edit || state.endingEdit) return;
  // Set until the editor is gone, because the parent's handler and the focus change below can both
  // call back into this function.
  state.endingEdit = true;
  const HWND edit = state.edit;
  const int item = state.editItem;
  std::string text = EditText(edit);
  NMLVDISPINFOA info{};
  info.item.mask = LVIF_TEXT | LVIF_PARAM;
  info.item.iItem = item;
  info.item.pszText = accept ? text.data() : nullptr;
  info.item.cchTextMax = accept ? static_cast<int>(text.size()) + 1 : 0;
  info.item.lParam = ValidItem(state, item) ? state.items[static_cast<std::size_t>(item)].data : 0;
  const LRESULT taken = NotifyParent(list, &info.hdr, LVN_ENDLABELEDITA);
  ListViewState& after = ListViewStateOf(list);
  if (accept && taken && ValidItem(after, item)) {
    auto& texts = after.items[static_cast<std::size_t>(item)].texts;
    if (texts.empty()) texts.resize(1);
    texts[0] = text;
    InvalidateItem(list, item);
  }
  // When the edit ended because the focus went elsewhere, it is left there; only an editor that
  // still holds it hands it to the list.
  if (GetFocus() == edit) SetFocus(list);
  after.edit = nullptr;
  after.editItem = -1;
  // The editor is already forgotten here, but its original procedure is cleared only afterwards,
  // so the messages sent during destruction still reach it.
  DestroyWindow(edit);
  ListViewStateOf(list).editProcedure = nullptr;
  ListViewStateOf(list).endingEdit = false;
}

// A result of 0 is also a normal answer, so the caller must look at handled to tell whether the
// message was dealt with.
LRESULT ListViewInput(HWND list, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
  handled = true;
  switch (message) {
    case WM_LBUTTONDOWN: return OnLeftDown(list, wParam, lParam, false);
    case WM_LBUTTONDBLCLK: return OnLeftDown(list, wParam, lParam, true);
    case WM_RBUTTONDOWN: return OnRightDown(list, wParam, lParam);
    case WM_KEYDOWN: return OnKeyDown(list, wParam, lParam);
    case WM_VSCROLL: return OnVerticalScroll(list, wParam);
    case WM_MOUSEWHEEL: return OnWheel(list, wParam);
    case WM_TIMER: return OnTimer(list, wParam);
    case WM_SETFOCUS:
    case WM_KILLFOCUS: InvalidateRect(list, nullptr, FALSE); return 0;
    default: handled = false; return 0;
  }
}

}  // namespace platform::ui
