/*
 * Implements the window procedure of a report-mode list view, with the rows in a ListViewState and
 * the columns in a child header window. ListViewWindowProc offers a message to ItemMessage,
 * ColumnMessage, ViewMessage and ListViewInput in turn, and then handles the general window
 * messages itself. Changes to rows are announced to the parent through NotifyItem, and
 * LVN_ITEMCHANGING lets it refuse. These notifications are sent synchronously, so the parent may
 * insert or delete rows before they return; code that goes on to use a row fetches the state and
 * checks the index again. Focus, selection mark and edited row are plain indexes, which inserting
 * and deleting must shift.
 */
#include "platform/ui/ListViewControl.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/GdiText.h"
#include "platform/ui/ControlDrawing.h"
#include "platform/ui/ControlSupport.h"
#include "platform/ui/HeaderControl.h"
#include "platform/ui/ListViewState.h"
#include "platform/ui/Message.h"
#include "platform/ui/SysColors.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowMessages.h"
#include "platform/win/LastError.h"

namespace platform::ui {

ListViewState& ListViewStateOf(HWND list) { return StateOf<ListViewState>(list); }

// The header window holds the column count, so there is no second number to keep in step. Without
// a header the list has no columns.
int ColumnCount(HWND list) {
  const HWND header = ListViewStateOf(list).header;
  return header ? static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

// Rows store only as many texts as were set, so a column past the end reads as empty. The static
// string lets that case return a reference too. A reference into a row is good only until the row
// or the item vector changes.
const std::string& CellText(const ListViewState& state, int item, int column) {
  static const std::string empty;
  if (!ValidItem(state, item) || column < 0) return empty;
  const auto& texts = state.items[static_cast<std::size_t>(item)].texts;
  return static_cast<std::size_t>(column) < texts.size() ? texts[static_cast<std::size_t>(column)] : empty;
}

// The header must be the first member of the notification struct, since its address is sent as the
// address of the whole. With no parent the answer is 0, which the asking notifications take as
// consent.
LRESULT NotifyParent(HWND list, NMHDR* header, UINT code) {
  header->hwndFrom = list;
  header->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(list));
  header->code = code;
  const HWND parent = GetParent(list);
  return parent ? SendMessageA(parent, WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header)) : 0;
}

LRESULT NotifyItem(HWND list, UINT code, int item, int subItem, UINT oldState, UINT newState, UINT changed,
                   POINT point) {
  const ListViewState& state = ListViewStateOf(list);
  NMLISTVIEW info{};
  info.iItem = item;
  info.iSubItem = subItem;
  info.uOldState = oldState;
  info.uNewState = newState;
  info.uChanged = changed;
  info.ptAction = point;
  // The row's value goes along so the parent can find its own data. Item -1, used for events of
  // the whole list, carries 0.
  info.lParam = ValidItem(state, item) ? state.items[static_cast<std::size_t>(item)].data : 0;
  return NotifyParent(list, &info.hdr, code);
}

namespace {

// One item's state to `wanted`, asking the parent first. False when refused or gone.
bool ChangeState(HWND list, int item, UINT wanted) {
  ListViewState& state = ListViewStateOf(list);
  if (!ValidItem(state, item)) return false;
  const UINT old = state.items[static_cast<std::size_t>(item)].state;
  // No change means no notification, so setting the same state twice is silent, and a parent that
  // sets state from its handler does not loop on it.
  if (old == wanted) return true;
  // A nonzero answer refuses the change.
  if (NotifyItem(list, LVN_ITEMCHANGING, item, 0, old, wanted, LVIF_STATE)) return false;
  // The parent ran in between and may have deleted rows, so the old index is checked once more
  // before writing.
  ListViewState& after = ListViewStateOf(list);
  if (!ValidItem(after, item)) return false;
  after.items[static_cast<std::size_t>(item)].state = wanted;
  // The focused index mirrors the LVIS_FOCUSED bit and has to follow it both ways. When focus goes
  // from 3 to 5, row 3 loses the bit and focused becomes -1, then row 5 gains it and focused
  // becomes 5.
  if ((wanted & LVIS_FOCUSED) && !(old & LVIS_FOCUSED)) after.focused = item;
  if (!(wanted & LVIS_FOCUSED) && after.focused == item) after.focused = -1;
  InvalidateItem(list, item);
  NotifyItem(list, LVN_ITEMCHANGED, item, 0, old, wanted, LVIF_STATE);
  return true;
}

// Replaces only the bits in mask. With old 0x3 (focused and selected), state 0 and mask 0x2, the
// result is 0x1: the focus stays and the selection goes.
UINT Merged(UINT old, UINT state, UINT mask) { return (old & ~mask) | (state & mask); }

// Selecting under LVS_SINGLESEL and focusing take the state from the other items first.
void ClearOthers(HWND list, int keep, UINT bits) {
  // The count and the state are read afresh on each pass because ChangeState runs the parent's
  // code, which may shorten the list. Rows without the bits are left alone and cause no
  // notification.
  for (int other = 0; other < ItemCount(ListViewStateOf(list)); ++other) {
    if (other == keep) continue;
    const UINT old = ListViewStateOf(list).items[static_cast<std::size_t>(other)].state;
    if (old & bits) ChangeState(list, other, old & ~bits);
  }
}

}  // namespace

// The common way to change state, used by messages and by ChooseItem. It keeps focus on one row,
// and selection too under LVS_SINGLESEL, by clearing the other rows before setting this one.
// Returns false if the index is bad or the parent refuses.
bool SetItemState(HWND list, int item, UINT stateBits, UINT mask) {
  ListViewState& state = ListViewStateOf(list);
  // -1 means all rows. Focus is masked out, since only one row can have it. The call stands before
  // "&& all", so a refusal on one row does not stop the others from being tried.
  if (item == -1) {
    bool all = true;
    for (int index = 0; index < ItemCount(state); ++index)
      all = SetItemState(list, index, stateBits, mask & ~LVIS_FOCUSED) && all;
    return all;
  }
  if (!ValidItem(state, item)) return false;
  // This first merge only decides which bits must be taken from the other rows; the value stored
  // is worked out again below.
  const UINT wanted = Merged(state.items[static_cast<std::size_t>(item)].state, stateBits, mask);
  UINT taken = 0;
  if ((wanted & LVIS_FOCUSED)) taken |= LVIS_FOCUSED;
  if ((wanted & LVIS_SELECTED) && (GetWindowLongA(list, GWL_STYLE) & LVS_SINGLESEL)) taken |= LVIS_SELECTED;
  if (taken) ClearOthers(list, item, taken);
  const ListViewState& after = ListViewStateOf(list);
  if (!ValidItem(after, item)) return false;  // the parent deleted it meanwhile
  // Merged again from the present state, because clearing the others ran the parent's code, which
  // may have changed this row.
  return ChangeState(list, item, Merged(after.items[static_cast<std::size_t>(item)].state, stateBits, mask));
}

// Applies the usual list rules for choosing a row with or without Control and Shift. The item must
// be negative, for empty space, or a valid index. Control is tested before Shift, so both together
// act as Control, and a single-selection list ignores both for a row.
void ChooseItem(HWND list, int item, bool control, bool shift) {
  const bool single = (GetWindowLongA(list, GWL_STYLE) & LVS_SINGLESEL) != 0;
  ListViewState& state = ListViewStateOf(list);
  if (item < 0) {
    // Choosing empty space clears the selection but leaves focus and mark; with a modifier held
    // nothing changes.
    if (!control && !shift) SetItemState(list, -1, 0, LVIS_SELECTED);
    return;
  }
  if (single || (!control && !shift)) {
    ClearOthers(list, item, LVIS_SELECTED);
    SetItemState(list, item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ListViewStateOf(list).selectionMark = item;
    return;
  }
  if (control) {
    const UINT old = state.items[static_cast<std::size_t>(item)].state;
    // The exclusive-or flips the selection: a selected row, 0x2, becomes 0x1, focused only. Other
    // bits in old do no harm, because the mask admits just these two.
    SetItemState(list, item, (old ^ LVIS_SELECTED) | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ListViewStateOf(list).selectionMark = item;
    return;
  }
  // Shift: the range from the selection mark to the item.
  const int mark = ValidItem(state, state.selectionMark) ? state.selectionMark : item;
  // The mark may lie on either side: mark 5 and item 2 give rows 2 to 5. The mark is not moved
  // here, so a second Shift choice stretches or shrinks the range from the same row. Rows outside
  // it are deselected by the same loop.
  const int low = std::min(mark, item);
  const int high = std::max(mark, item);
  for (int index = 0; index < ItemCount(ListViewStateOf(list)); ++index)
    SetItemState(list, index, (index >= low && index <= high) ? LVIS_SELECTED : 0, LVIS_SELECTED);
  // Focus is set apart from the loop, whose mask covers selection only.
  SetItemState(list, item, LVIS_FOCUSED, LVIS_FOCUSED);
}

}  // namespace platform::ui

namespace {

using namespace platform::ui;

DWORD Style(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)); }

// Grows the row's texts up to the column, leaving empty strings in between; a null text is stored
// as empty. The column must not be negative.
void StoreText(ListViewItem& item, int column, const char* text) {
  if (item.texts.size() <= static_cast<std::size_t>(column)) item.texts.resize(static_cast<std::size_t>(column) + 1);
  item.texts[static_cast<std::size_t>(column)] = text ? text : "";
}

// Only whole rows are inserted, so a sub-item is refused. An index past the end appends: 99 in a
// list of three rows gives 3, which is also the value returned.
LRESULT InsertItem(HWND hwnd, const LVITEMA* given) {
  ListViewState& state = ListViewStateOf(hwnd);
  if (!given || given->iSubItem != 0 || given->iItem < 0) return -1;
  const int at = std::min(given->iItem, ItemCount(state));
  ListViewItem item;
  if (given->mask & LVIF_TEXT) StoreText(item, 0, given->pszText);
  if (given->mask & LVIF_IMAGE) item.image = given->iImage;
  if (given->mask & LVIF_PARAM) item.data = given->lParam;
  if (given->mask & LVIF_INDENT) item.indent = given->iIndent;
  // The starting state is held back and set through SetItemState once the row exists, so the
  // parent is asked and the focus and single-selection rules apply to it.
  const UINT initial = (given->mask & LVIF_STATE) ? (given->state & given->stateMask) : 0;
  try {
    // Running out of memory here is reported as -1 with the last error set, so that no exception
    // leaves through the window procedure.
    state.items.insert(state.items.begin() + at, std::move(item));
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return -1;
  }
  // Rows from the insertion point on have moved up by one, and the stored indexes move with them.
  // Inserting at 2 turns a focus of 4 into 5 and leaves 1 alone; -1 stays -1, as the insertion
  // point is never negative.
  if (state.focused >= at) ++state.focused;
  if (state.selectionMark >= at) ++state.selectionMark;
  if (state.editItem >= at) ++state.editItem;
  UpdateScrollBar(hwnd);
  InvalidateRect(hwnd, nullptr, FALSE);
  // Sent when the row is in place and the indexes are right, so the parent can already query it.
  NotifyItem(hwnd, LVN_INSERTITEM, at, 0, 0, 0, 0);
  if (initial) SetItemState(hwnd, at, initial, initial);
  return at;
}

// Where an index points after a row is removed. Removing 2 turns 2 into -1, 5 into 4, and leaves 1
// and -1 as they are.
int Shifted(int index, int removed) {
  if (index == removed) return -1;
  return index > removed ? index - 1 : index;
}

LRESULT DeleteItem(HWND hwnd, int index) {
  if (!ValidItem(ListViewStateOf(hwnd), index)) return FALSE;
  // The edit ends before the removal, while its index still names this row.
  if (ListViewStateOf(hwnd).editItem == index) EndLabelEdit(hwnd, false);
  // Sent before the row is erased, so the notification still carries its value and the parent can
  // free what it points to.
  NotifyItem(hwnd, LVN_DELETEITEM, index, 0, 0, 0, 0);
  ListViewState& state = ListViewStateOf(hwnd);
  // The parent may have changed the list in its handler; if the index is no longer valid, nothing
  // is erased.
  if (!ValidItem(state, index)) return FALSE;
  state.items.erase(state.items.begin() + index);
  state.focused = Shifted(state.focused, index);
  state.selectionMark = Shifted(state.selectionMark, index);
  state.editItem = Shifted(state.editItem, index);
  // With a row fewer, the old top index may no longer suit the list, so it is set again by the
  // usual route before the scroll bar is updated.
  SetTopIndex(hwnd, state.top);
  UpdateScrollBar(hwnd);
  InvalidateRect(hwnd, nullptr, FALSE);
  return TRUE;
}

// The parent is told first and the rows are cleared last, so each row's value can still be read
// during its own notification.
LRESULT DeleteAllItems(HWND hwnd) {
  EndLabelEdit(hwnd, false);
  // A nonzero answer means the parent does not want a notification per row. The rows are deleted
  // either way.
  const bool quiet = NotifyItem(hwnd, LVN_DELETEALLITEMS, -1, 0, 0, 0, 0) != 0;
  if (!quiet)
    for (int index = 0; index < ItemCount(ListViewStateOf(hwnd)); ++index)
      NotifyItem(hwnd, LVN_DELETEITEM, index, 0, 0, 0, 0);
  ListViewState& state = ListViewStateOf(hwnd);
  state.items.clear();
  state.focused = state.selectionMark = -1;
  state.top = 0;
  UpdateScrollBar(hwnd);
  InvalidateRect(hwnd, nullptr, FALSE);
  return TRUE;
}

// Fills only the fields named in the mask. The sub-item chooses the text alone; image, value,
// state and indent belong to the row whatever the column.
LRESULT GetItem(HWND hwnd, LVITEMA* out) {
  const ListViewState& state = ListViewStateOf(hwnd);
  if (!out || !ValidItem(state, out->iItem) || out->iSubItem < 0) return FALSE;
  const ListViewItem& item = state.items[static_cast<std::size_t>(out->iItem)];
  // The text is copied into the caller's buffer; without a buffer or a positive size, it is
  // skipped and the call can still succeed.
  if ((out->mask & LVIF_TEXT) && out->pszText && out->cchTextMax > 0)
    CopyText(CellText(state, out->iItem, out->iSubItem), static_cast<WPARAM>(out->cchTextMax),
             reinterpret_cast<LPARAM>(out->pszText));
  if (out->mask & LVIF_IMAGE) out->iImage = item.image;
  if (out->mask & LVIF_PARAM) out->lParam = item.data;
  if (out->mask & LVIF_STATE) out->state = item.state & out->stateMask;
  if (out->mask & LVIF_INDENT) out->iIndent = item.indent;
  return TRUE;
}

// Text, image and value of item (sub-item 0) tell the parent as a state change does.
LRESULT SetItem(HWND hwnd, const LVITEMA* given) {
  ListViewState& state = ListViewStateOf(hwnd);
  if (!given || !ValidItem(state, given->iItem) || given->iSubItem < 0) return FALSE;
  const int index = given->iItem;
  // Sub-items hold only text. They need an existing column, which also bounds how far StoreText
  // can grow the row, and the parent is not notified of them.
  if (given->iSubItem > 0) {
    if (given->iSubItem >= ColumnCount(hwnd)) return FALSE;
    if (given->mask & LVIF_TEXT) StoreText(state.items[static_cast<std::size_t>(index)], given->iSubItem, given->pszText);
    InvalidateItem(hwnd, index);
    return TRUE;
  }
  // State is left out because SetItemState below sends its own notifications.
  const UINT changed = given->mask & (LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_INDENT);
  if (changed) {
    const UINT current = state.items[static_cast<std::size_t>(index)].state;
    // Old and new state are passed as equal, so the parent can tell from uChanged that something
    // other than state is changing.
    if (NotifyItem(hwnd, LVN_ITEMCHANGING, index, 0, current, current, changed)) return FALSE;
    // Fetched again after asking, as in ChangeState, so the write does not go to a row that has
    // gone.
    ListViewState& after = ListViewStateOf(hwnd);
    if (!ValidItem(after, index)) return FALSE;
    ListViewItem& item = after.items[static_cast<std::size_t>(index)];
    if (given->mask & LVIF_TEXT) StoreText(item, 0, given->pszText);
    if (given->mask & LVIF_IMAGE) item.image = given->iImage;
    if (given->mask & LVIF_PARAM) item.data = given->lParam;
    if (given->mask & LVIF_INDENT) item.indent = given->iIndent;
    InvalidateItem(hwnd, index);
    NotifyItem(hwnd, LVN_ITEMCHANGED, index, 0, current, current, changed);
  }
  // State comes last. If the parent refuses it, the result is FALSE although the text, image or
  // value above has already been stored.
  if (given->mask & LVIF_STATE) return SetItemState(hwnd, index, given->state, given->stateMask) ? TRUE : FALSE;
  return TRUE;
}

LRESULT GetItemText(HWND hwnd, WPARAM index, LVITEMA* out) {
  const ListViewState& state = ListViewStateOf(hwnd);
  if (!out || !out->pszText || out->cchTextMax <= 0) return 0;
  if (!ValidItem(state, static_cast<int>(index))) {
    // A bad row still leaves a terminated, empty string, so the caller's buffer can be read
    // without checking the result.
    out->pszText[0] = '\0';
    return 0;
  }
  return CopyText(CellText(state, static_cast<int>(index), out->iSubItem), static_cast<WPARAM>(out->cchTextMax),
                  reinterpret_cast<LPARAM>(out->pszText));
}

LRESULT SetItemText(HWND hwnd, WPARAM index, const LVITEMA* given) {
  if (!given) return FALSE;
  // LVM_SETITEMTEXT gives the row in wParam, and callers may leave mask and iItem unset, so a
  // fresh struct is built from the two fields that count.
  LVITEMA item{};
  item.mask = LVIF_TEXT;
  item.iItem = static_cast<int>(index);
  item.iSubItem = given->iSubItem;
  item.pszText = given->pszText;
  return SetItem(hwnd, &item);
}

// Finds the nearest row after start, or before it with LVNI_ABOVE, that has all the wanted state
// bits. Start is left out: from 2 the search begins at 3, or at 1 going up. A negative start
// begins at the first row, or the last going up.
LRESULT GetNextItem(HWND hwnd, int start, UINT flags) {
  const ListViewState& state = ListViewStateOf(hwnd);
  const bool upward = (flags & LVNI_ABOVE) != 0;
  // With neither flag wanted is 0, which any row matches, so the call simply steps to the
  // neighbour.
  const UINT wanted = ((flags & LVNI_SELECTED) ? LVIS_SELECTED : 0) | ((flags & LVNI_FOCUSED) ? LVIS_FOCUSED : 0);
  const int step = upward ? -1 : 1;
  for (int index = start < 0 ? (upward ? ItemCount(state) - 1 : 0) : start + step; ValidItem(state, index);
       index += step)
    if ((state.items[static_cast<std::size_t>(index)].state & wanted) == wanted) return index;
  return -1;
}

LRESULT SelectedCount(HWND hwnd) {
  const ListViewState& state = ListViewStateOf(hwnd);
  return std::count_if(state.items.begin(), state.items.end(),
                       [](const ListViewItem& item) { return (item.state & LVIS_SELECTED) != 0; });
}

// The list's justification bits have the same values as the header's, so they are passed on as
// they are. Column 0 is always left-aligned: LVCFMT_RIGHT has effect from column 1 on.
int HeaderFormat(int listFormat, int column) {
  int format = HDF_STRING | (column == 0 ? HDF_LEFT : (listFormat & LVCFMT_JUSTIFYMASK));
  if (listFormat & LVCFMT_IMAGE) format |= HDF_IMAGE;
  return format;
}

// Carries over only the fields named in the column's mask, so a change of width, say, leaves the
// caption alone. The text pointer is shared and not copied; the result must be used while the
// caller's column lives.
HDITEMA HeaderItemFor(const LVCOLUMNA& column, int position) {
  HDITEMA item{};
  if (column.mask & LVCF_WIDTH) item.mask |= HDI_WIDTH, item.cxy = std::max(0, column.cx);
  if (column.mask & LVCF_TEXT) item.mask |= HDI_TEXT, item.pszText = column.pszText;
  if (column.mask & LVCF_FMT) item.mask |= HDI_FORMAT, item.fmt = HeaderFormat(column.fmt, position);
  if (column.mask & LVCF_IMAGE) item.mask |= HDI_IMAGE, item.iImage = column.iImage;
  return item;
}

LRESULT InsertColumn(HWND hwnd, WPARAM index, const LVCOLUMNA* column) {
  ListViewState& state = ListViewStateOf(hwnd);
  if (!column || !state.header || static_cast<int>(index) < 0) return -1;
  const int at = std::min(static_cast<int>(index), ColumnCount(hwnd));
  HDITEMA item = HeaderItemFor(*column, at);
  // A column given without a format still needs one in the header to show its caption as a string.
  if (!(item.mask & HDI_FORMAT)) item.mask |= HDI_FORMAT, item.fmt = HDF_LEFT | HDF_STRING;
  // The header goes first because it can refuse; the list's own tables are touched only when it
  // has accepted.
  const LRESULT inserted = SendMessageA(state.header, HDM_INSERTITEMA, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&item));
  if (inserted < 0) return -1;
  // This table runs parallel to the header's columns. A column without LVCF_SUBITEM gets its own
  // position.
  state.columnSubItems.insert(state.columnSubItems.begin() + std::min<std::size_t>(at, state.columnSubItems.size()),
                              (column->mask & LVCF_SUBITEM) ? column->iSubItem : at);
  // Cell texts move with their columns. Inserting at 1 turns a, b, c into a, empty, b, c. A row
  // with texts only before that point needs no change, because missing cells read as empty.
  for (ListViewItem& row : state.items)
    if (row.texts.size() > static_cast<std::size_t>(at)) row.texts.insert(row.texts.begin() + at, std::string());
  InvalidateRect(hwnd, nullptr, FALSE);
  return at;
}

LRESULT DeleteColumn(HWND hwnd, WPARAM index) {
  ListViewState& state = ListViewStateOf(hwnd);
  const int at = static_cast<int>(index);
  // The header rejects an index it does not have, so the erasures below run only for a column that
  // existed.
  if (!state.header || !SendMessageA(state.header, HDM_DELETEITEM, index, 0)) return FALSE;
  if (static_cast<std::size_t>(at) < state.columnSubItems.size()) state.columnSubItems.erase(state.columnSubItems.begin() + at);
  // The reverse of the insertion: the cell is taken out, and later texts move down to stay under
  // their columns.
  for (ListViewItem& row : state.items)
    if (row.texts.size() > static_cast<std::size_t>(at)) row.texts.erase(row.texts.begin() + at);
  InvalidateRect(hwnd, nullptr, FALSE);
  return TRUE;
}

LRESULT GetColumn(HWND hwnd, WPARAM index, LVCOLUMNA* out) {
  const ListViewState& state = ListViewStateOf(hwnd);
  if (!out || !state.header) return FALSE;
  HDITEMA item{};
  // Width, format and image are always fetched into the local struct and copied out only on
  // request. Text is asked for only with a buffer, since the header writes straight into the
  // caller's.
  item.mask = HDI_WIDTH | HDI_FORMAT | HDI_IMAGE;
  if ((out->mask & LVCF_TEXT) && out->pszText) item.mask |= HDI_TEXT, item.pszText = out->pszText, item.cchTextMax = out->cchTextMax;
  if (!SendMessageA(state.header, HDM_GETITEMA, index, reinterpret_cast<LPARAM>(&item))) return FALSE;
  if (out->mask & LVCF_WIDTH) out->cx = item.cxy;
  if (out->mask & LVCF_FMT) out->fmt = (item.fmt & HDF_JUSTIFYMASK) | ((item.fmt & HDF_IMAGE) ? LVCFMT_IMAGE : 0);
  if (out->mask & LVCF_IMAGE) out->iImage = item.iImage;
  if (out->mask & LVCF_SUBITEM)
    out->iSubItem = index < state.columnSubItems.size() ? state.columnSubItems[index] : static_cast<int>(index);
  return TRUE;
}

LRESULT SetColumn(HWND hwnd, WPARAM index, const LVCOLUMNA* column) {
  ListViewState& state = ListViewStateOf(hwnd);
  if (!column || !state.header) return FALSE;
  // The index is passed on so that column 0 stays left-aligned after a change of format too.
  HDITEMA item = HeaderItemFor(*column, static_cast<int>(index));
  if (!SendMessageA(state.header, HDM_SETITEMA, index, reinterpret_cast<LPARAM>(&item))) return FALSE;
  if ((column->mask & LVCF_SUBITEM) && index < state.columnSubItems.size()) state.columnSubItems[index] = column->iSubItem;
  InvalidateRect(hwnd, nullptr, FALSE);
  return TRUE;
}

LRESULT ColumnWidth(HWND hwnd, WPARAM index) {
  const RECT rect = ColumnRect(hwnd, static_cast<int>(index));
  return rect.right - rect.left;
}

// Measures with the font now selected in dc, so the caller must select the control's font first.
int TextWidth(HDC dc, const std::string& text) {
  SIZE size{};
  GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
  return size.cx;
}

// The widest text of the column plus the cell's margins (and the caption with `useHeader`).
int FittingWidth(HWND hwnd, int column, bool useHeader) {
  const ListViewState& state = ListViewStateOf(hwnd);
  const HDC dc = GetDC(hwnd);
  if (!dc) return 0;
  // Without this the text would be measured in the DC's default font, and the widths would not
  // match what is drawn.
  const HGDIOBJ previous = SelectControlFont(hwnd, dc);
  int widest = 0;
  for (int item = 0; item < ItemCount(state); ++item) widest = std::max(widest, TextWidth(dc, CellText(state, item, column)));
  // The first column also shows the state image and the small image, so their widths are added to
  // the widest text.
  if (column == 0) widest += StateImageWidth(hwnd) + SmallImageWidth(hwnd);
  if (useHeader) {
    char caption[260] = {};
    HDITEMA item{};
    item.mask = HDI_TEXT;
    item.pszText = caption;
    item.cchTextMax = sizeof caption;
    SendMessageA(state.header, HDM_GETITEMA, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
    // The caption gets 6 extra pixels, and the result 12 more below. Cell text 80 wide under a
    // caption 90 wide gives max(80, 96) + 12 = 108.
    widest = std::max(widest, TextWidth(dc, caption) + 6);
  }
  // The old font must go back before the DC is released.
  SelectObject(dc, previous);
  ReleaseDC(hwnd, dc);
  return widest + 12;
}

LRESULT SetColumnWidth(HWND hwnd, WPARAM index, LPARAM width) {
  const int column = static_cast<int>(index);
  if (column < 0 || column >= ColumnCount(hwnd)) return FALSE;
  int cx = static_cast<int>(width);
  // The two special widths are negative numbers, so they are picked out before the clamp below
  // turns other negative widths into 0.
  if (cx == LVSCW_AUTOSIZE || cx == LVSCW_AUTOSIZE_USEHEADER) {
    const bool useHeader = cx == LVSCW_AUTOSIZE_USEHEADER;
    cx = FittingWidth(hwnd, column, useHeader);
    if (useHeader && column == ColumnCount(hwnd) - 1) {
      RECT client{};
      GetClientRect(hwnd, &client);
      // With the header option, the last column also fills the rest of the window: a column
      // starting at 250 in a client area 400 wide gets at least 150. A wider text still wins.
      cx = std::max<int>(cx, client.right - ColumnRect(hwnd, column).left);
    }
  }
  HDITEMA item{};
  item.mask = HDI_WIDTH;
  item.cxy = std::max(0, cx);
  return SendMessageA(ListViewStateOf(hwnd).header, HDM_SETITEMA, index, reinterpret_cast<LPARAM>(&item)) ? TRUE : FALSE;
}

LRESULT SetImageList(HWND hwnd, WPARAM which, LPARAM list) {
  // The value indexes the images array, so anything above LVSIL_STATE is turned away.
  if (which > static_cast<WPARAM>(LVSIL_STATE)) return 0;
  ListViewState& state = ListViewStateOf(hwnd);
  const HIMAGELIST previous = state.images[which];
  state.images[which] = reinterpret_cast<HIMAGELIST>(list);
  MeasureRows(hwnd);
  InvalidateRect(hwnd, nullptr, FALSE);
  // The previous list is handed back and not destroyed; what becomes of it is up to the caller.
  return reinterpret_cast<LRESULT>(previous);
}

// The slot is a field of the list's state, so one function serves all three colours.
LRESULT SetColor(HWND hwnd, COLORREF& slot, LPARAM color) {
  slot = static_cast<COLORREF>(color);
  InvalidateRect(hwnd, nullptr, FALSE);
  return TRUE;
}

LRESULT SetExtendedStyle(HWND hwnd, WPARAM mask, LPARAM style) {
  ListViewState& state = ListViewStateOf(hwnd);
  const DWORD previous = state.exStyle;
  // A mask of 0 means all bits, so the style replaces the old one. With a mask, only those bits
  // change: previous 0x24, mask 0x4 and style 0 leave 0x20.
  const DWORD bits = mask ? static_cast<DWORD>(mask) : 0xFFFFFFFFu;
  state.exStyle = (previous & ~bits) | (static_cast<DWORD>(style) & bits);
  // Check boxes start unchecked: state image 1 on every item that shows none.
  if ((state.exStyle & LVS_EX_CHECKBOXES) && !(previous & LVS_EX_CHECKBOXES))
    for (ListViewItem& item : state.items)
      if (!(item.state & LVIS_STATEIMAGEMASK)) item.state |= INDEXTOSTATEIMAGEMASK(1);
  MeasureRows(hwnd);
  InvalidateRect(hwnd, nullptr, FALSE);
  return static_cast<LRESULT>(previous);
}

// The handled flag tells "answered with 0" from "not my message", which the result alone cannot.
// It is set at the start and taken back only in the default case.
LRESULT ItemMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
  handled = true;
  ListViewState& state = ListViewStateOf(hwnd);
  switch (message) {
    case LVM_GETITEMCOUNT: return ItemCount(state);
    case LVM_INSERTITEMA: return InsertItem(hwnd, reinterpret_cast<const LVITEMA*>(lParam));
    case LVM_DELETEITEM: return DeleteItem(hwnd, static_cast<int>(wParam));
    case LVM_DELETEALLITEMS: return DeleteAllItems(hwnd);
    case LVM_GETITEMA: return GetItem(hwnd, reinterpret_cast<LVITEMA*>(lParam));
    case LVM_SETITEMA: return SetItem(hwnd, reinterpret_cast<const LVITEMA*>(lParam));
    case LVM_GETITEMTEXTA: return GetItemText(hwnd, wParam, reinterpret_cast<LVITEMA*>(lParam));
    case LVM_SETITEMTEXTA: return SetItemText(hwnd, wParam, reinterpret_cast<const LVITEMA*>(lParam));
    case LVM_SETITEMSTATE: {
      const auto* item = reinterpret_cast<const LVITEMA*>(lParam);
      return item && SetItemState(hwnd, static_cast<int>(wParam), item->state, item->stateMask) ? TRUE : FALSE;
    }
    case LVM_GETITEMSTATE:
      return ValidItem(state, static_cast<int>(wParam)) ? (state.items[wParam].state & static_cast<UINT>(lParam)) : 0;
    // The flags are in the low word of lParam; the high word is cut off.
    case LVM_GETNEXTITEM: return GetNextItem(hwnd, static_cast<int>(wParam), static_cast<UINT>(LOWORD(lParam)));
    case LVM_GETSELECTEDCOUNT: return SelectedCount(hwnd);
    case LVM_GETSELECTIONMARK: return state.selectionMark;
    case LVM_SETSELECTIONMARK: {
      const int previous = state.selectionMark;
      // Stored without a check; ChooseItem tests the mark when it uses it and takes the clicked
      // row instead of a bad one.
      state.selectionMark = static_cast<int>(lParam);
      return previous;
    }
    default: handled = false; return 0;
  }
}

LRESULT ColumnMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
  handled = true;
  ListViewState& state = ListViewStateOf(hwnd);
  switch (message) {
    case LVM_INSERTCOLUMNA: return InsertColumn(hwnd, wParam, reinterpret_cast<const LVCOLUMNA*>(lParam));
    case LVM_DELETECOLUMN: return DeleteColumn(hwnd, wParam);
    case LVM_GETCOLUMNA: return GetColumn(hwnd, wParam, reinterpret_cast<LVCOLUMNA*>(lParam));
    case LVM_SETCOLUMNA: return SetColumn(hwnd, wParam, reinterpret_cast<const LVCOLUMNA*>(lParam));
    case LVM_GETCOLUMNWIDTH: return ColumnWidth(hwnd, wParam);
    case LVM_SETCOLUMNWIDTH: return SetColumnWidth(hwnd, wParam, lParam);
    case LVM_GETHEADER: return reinterpret_cast<LRESULT>(state.header);
    case LVM_SETIMAGELIST: return SetImageList(hwnd, wParam, lParam);
    case LVM_GETIMAGELIST:
      return wParam <= static_cast<WPARAM>(LVSIL_STATE) ? reinterpret_cast<LRESULT>(state.images[wParam]) : 0;
    // CLR_DEFAULT stays in the state and is resolved on each read, so a default colour follows
    // changes of the system colours.
    case LVM_GETBKCOLOR: return state.background == CLR_DEFAULT ? GetSysColor(COLOR_WINDOW) : state.background;
    case LVM_SETBKCOLOR: return SetColor(hwnd, state.background, lParam);
    case LVM_GETTEXTCOLOR: return state.textColor == CLR_DEFAULT ? GetSysColor(COLOR_WINDOWTEXT) : state.textColor;
    case LVM_SETTEXTCOLOR: return SetColor(hwnd, state.textColor, lParam);
    case LVM_GETTEXTBKCOLOR: return state.textBackground;
    case LVM_SETTEXTBKCOLOR: return SetColor(hwnd, state.textBackground, lParam);
    case LVM_SETEXTENDEDLISTVIEWSTYLE: return SetExtendedStyle(hwnd, wParam, lParam);
    case LVM_GETEXTENDEDLISTVIEWSTYLE: return static_cast<LRESULT>(state.exStyle);
    default: handled = false; return 0;
  }
}

// Creates the header with no size and lets Layout place it. Returning -1 makes the creation of the
// list window fail.
LRESULT OnCreate(HWND hwnd) {
  ListViewState& state = ListViewStateOf(hwnd);
  const DWORD style = Style(hwnd);
  DWORD headerStyle = WS_CHILD | HDS_HORZ | HDS_FULLDRAG;
  if (!(style & LVS_NOSORTHEADER)) headerStyle |= HDS_BUTTONS;
  // With LVS_NOCOLUMNHEADER, the header is created all the same but hidden, because the columns,
  // their widths and their count live in it.
  if (!(style & LVS_NOCOLUMNHEADER)) headerStyle |= WS_VISIBLE;
  state.header = CreateWindowExA(0, "SysHeader32", "", headerStyle, 0, 0, 0, 0, hwnd, nullptr, nullptr, nullptr);
  if (!state.header) return -1;
  // The header draws in the interface font until the list is given one, as the desktop's
  // does; a header that paints for itself would otherwise take a DC's bold system font.
  SendMessageA(state.header, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  MeasureRows(hwnd);
  Layout(hwnd);
  return 0;
}

LRESULT OnDestroy(HWND hwnd) {
  EndLabelEdit(hwnd, false);
  // The parent frees what it keeps per item.
  if (!NotifyItem(hwnd, LVN_DELETEALLITEMS, -1, 0, 0, 0, 0))
    for (int index = 0; index < ItemCount(ListViewStateOf(hwnd)); ++index) NotifyItem(hwnd, LVN_DELETEITEM, index, 0, 0, 0, 0);
  ListViewStateOf(hwnd).items.clear();
  return 0;
}

// The header's notifications go on to the list's parent, which may refuse what the header
// asks; the list acts on clicks and changes of its columns.
LRESULT OnHeaderNotify(HWND hwnd, NMHDR* header) {
  const ListViewState& state = ListViewStateOf(hwnd);
  // Only the list's own header is served; notifications from other children, such as a label
  // editor, get 0.
  if (!header || header->hwndFrom != state.header) return 0;
  const auto* info = reinterpret_cast<const NMHEADERA*>(header);
  const HWND parent = GetParent(hwnd);
  const LRESULT answer = parent ? SendMessageA(parent, WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header)) : 0;
  switch (header->code) {
    case HDN_ITEMCHANGEDA: InvalidateRect(hwnd, nullptr, FALSE); break;
    // A click on a column has no row, so the item is -1 and the column goes in the sub-item field.
    case HDN_ITEMCLICKA: NotifyItem(hwnd, LVN_COLUMNCLICK, -1, info->iItem, 0, 0, 0); break;
    case HDN_DIVIDERDBLCLICKA:
      // A double click on a divider fits the column to its text, unless the parent answered with
      // something nonzero.
      if (!answer) SetColumnWidth(hwnd, static_cast<WPARAM>(info->iItem), LVSCW_AUTOSIZE);
      break;
    default: break;
  }
  // The parent's answer goes back to the header, which is how the parent's refusal reaches it.
  return answer;
}

LRESULT OnSetFont(HWND hwnd, WPARAM font, LPARAM redraw) {
  ListViewState& state = ListViewStateOf(hwnd);
  // Only the handle is kept, so whoever sent the font must keep it alive while the list uses it.
  // The header gets the same one.
  state.font = reinterpret_cast<HFONT>(font);
  if (state.header) SendMessageA(state.header, WM_SETFONT, font, redraw);
  // The row height depends on the font, so rows are measured before the layout is done again.
  MeasureRows(hwnd);
  Layout(hwnd);
  if (redraw) InvalidateRect(hwnd, nullptr, FALSE);
  return 0;
}

LRESULT ViewMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
  handled = true;
  ListViewState& state = ListViewStateOf(hwnd);
  switch (message) {
    case LVM_GETITEMRECT: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      // On entry left holds the code for the part wanted; it is passed by value before the same
      // rectangle receives the answer.
      return rect && ItemRect(hwnd, static_cast<int>(wParam), rect->left, rect) ? TRUE : FALSE;
    }
    case LVM_GETSUBITEMRECT: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      // On entry top holds the sub-item and left the code, matching what CListCtrl::GetSubItemRect
      // sends.
      return rect && SubItemRect(hwnd, static_cast<int>(wParam), rect->top, rect->left, rect) ? TRUE : FALSE;
    }
    case LVM_HITTEST: return HitTest(hwnd, reinterpret_cast<LVHITTESTINFO*>(lParam), false);
    case LVM_SUBITEMHITTEST: return HitTest(hwnd, reinterpret_cast<LVHITTESTINFO*>(lParam), true);
    case LVM_GETTOPINDEX: return state.top;
    case LVM_GETCOUNTPERPAGE: return CountPerPage(hwnd);
    case LVM_ENSUREVISIBLE:
      if (!ValidItem(state, static_cast<int>(wParam))) return FALSE;
      EnsureVisible(hwnd, static_cast<int>(wParam));
      return TRUE;
    case LVM_SCROLL: {
      // Pixels become whole rows, rounded towards zero: with rows 18 high, 50 gives 2 and -50
      // gives -2. The lower limit of 1 avoids dividing by zero. The horizontal amount in wParam is
      // not used.
      const int rows = static_cast<int>(lParam) / std::max(1, state.rowHeight);
      SetTopIndex(hwnd, state.top + rows);
      return TRUE;
    }
    case LVM_REDRAWITEMS:
      // Both ends are included, and an empty range, with last below first, does nothing.
      for (int item = static_cast<int>(wParam); item <= static_cast<int>(lParam); ++item) InvalidateItem(hwnd, item);
      return TRUE;
    case LVM_EDITLABELA: return reinterpret_cast<LRESULT>(EditLabel(hwnd, static_cast<int>(wParam)));
    case LVM_GETEDITCONTROL: return reinterpret_cast<LRESULT>(state.edit);
    default: handled = false; return 0;
  }
}

}  // namespace

// The order matters: the first handler that sets the flag ends the search, so ListViewInput gets a
// message before the cases below and can take it from them.
LRESULT ListViewWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  bool handled = false;
  LRESULT result = ItemMessage(hwnd, message, wParam, lParam, handled);
  if (handled) return result;
  result = ColumnMessage(hwnd, message, wParam, lParam, handled);
  if (handled) return result;
  result = ViewMessage(hwnd, message, wParam, lParam, handled);
  if (handled) return result;
  result = ListViewInput(hwnd, message, wParam, lParam, handled);
  if (handled) return result;
  switch (message) {
    case WM_CREATE: return OnCreate(hwnd);
    case WM_DESTROY: return OnDestroy(hwnd);
    case WM_PAINT: return PaintListView(hwnd);
    case WM_SIZE: Layout(hwnd); return 0;
    case WM_WINDOWPOSCHANGED:
      // The owner asks for the row height again by sending this (as the kit's lists do).
      if (Style(hwnd) & LVS_OWNERDRAWFIXED) MeasureRows(hwnd);
      // Leaves the switch instead of returning, because DefWindowProcA produces WM_SIZE from this
      // message, and the layout relies on that.
      break;
    case WM_NOTIFY: return OnHeaderNotify(hwnd, reinterpret_cast<NMHDR*>(lParam));
    // A drawing request from a child, such as an owner-drawn header, goes on to the list's parent
    // unchanged.
    case WM_DRAWITEM: {
      const HWND parent = GetParent(hwnd);
      return parent ? SendMessageA(parent, message, wParam, lParam) : FALSE;
    }
    case WM_SETFONT: return OnSetFont(hwnd, wParam, lParam);
    case WM_GETFONT: return reinterpret_cast<LRESULT>(ListViewStateOf(hwnd).font);
    // Tells a dialog to leave arrow keys and characters to the list, where they would otherwise
    // move between controls.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    default: break;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}
