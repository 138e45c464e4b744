/*
 * Runs the header window: HeaderWindowProc offers each message to ItemMessage, which answers the
 * HDM_* requests, and then handles painting, mouse, keyboard and font messages itself. The items
 * live in one HeaderState per window, and positions are not stored but summed from the item
 * widths. A width change from the mouse takes the same path as HDM_SETITEMA, through SetItem, so
 * the parent is asked before and told after. A drag runs from BeginTrack through Track to EndTrack
 * or CancelTrack, with the mouse captured meanwhile. Notifications are sent synchronously and the
 * parent may change the items while answering, so code that goes on to use an item afterwards
 * checks its index again.
 */
#include "platform/ui/HeaderControl.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/GdiText.h"
#include "platform/ui/ControlDrawing.h"
#include "platform/ui/HeaderPaint.h"
#include "platform/ui/ControlSupport.h"
#include "platform/ui/Input.h"
#include "platform/ui/Message.h"
#include "platform/ui/Paint.h"
#include "platform/ui/WindowMessages.h"
#include "platform/ui/WindowRecord.h"
#include "platform/win/LastError.h"

namespace {

struct HeaderItem {
  std::string text;
  // Not negative, because Apply clamps it; DividerAt relies on this when it stops its search
  // early.
  int width = 0;
  int format = HDF_LEFT | HDF_STRING;
  LPARAM data = 0;
  int image = -1;
};

struct HeaderState : platform::ui::CControlState {
  std::vector<HeaderItem> items;
  HIMAGELIST images = nullptr;
  HFONT font = nullptr;
  // For this and `tracking`, -1 means none.
  int pressed = -1;       // the item held down as a button
  int tracking = -1;      // the item whose divider is being dragged
  int trackStart = 0;     // its width when the drag began
  int trackGrabX = 0;     // the pointer's distance from the divider when grabbed
};

HeaderState& HeaderControlState(HWND hwnd) { return platform::ui::StateOf<HeaderState>(hwnd); }
DWORD Style(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)); }
int Count(const HeaderState& state) { return static_cast<int>(state.items.size()); }
bool Valid(const HeaderState& state, int index) { return index >= 0 && index < Count(state); }

// Accepts an index equal to the item count too, and then gives the right edge of the last item.
int LeftOf(const HeaderState& state, int index) {
  int left = 0;
  for (int i = 0; i < index; ++i) left += state.items[static_cast<std::size_t>(i)].width;
  return left;
}

// The index must be valid, since it is not checked here. The rectangle takes the full client
// height.
RECT ItemRect(HWND hwnd, int index) {
  const HeaderState& state = HeaderControlState(hwnd);
  RECT client{};
  GetClientRect(hwnd, &client);
  const LONG left = LeftOf(state, index);
  return RECT{left, 0, left + state.items[static_cast<std::size_t>(index)].width, client.bottom};
}

// Returns the parent's answer, or 0 when there is no parent, which callers read as consent.
// `changes` may be null for notifications that carry no item data. SendMessageA returns only after
// the parent has handled the notification, so the items may differ afterwards.
LRESULT Notify(HWND hwnd, UINT code, int item, HDITEMA* changes) {
  NMHEADERA header{};
  header.hdr.hwndFrom = hwnd;
  header.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd));
  header.hdr.code = code;
  header.iItem = item;
  header.iButton = 0;
  header.pitem = changes;
  const HWND parent = GetParent(hwnd);
  if (!parent) return 0;
  return SendMessageA(parent, WM_NOTIFY, header.hdr.idFrom, reinterpret_cast<LPARAM>(&header));
}

// Touches only the fields named in the mask, so a caller can change one and leave the rest. A null
// text pointer with HDI_TEXT set empties the caption.
void Apply(HeaderItem& item, const HDITEMA& changes) {
  if (changes.mask & HDI_WIDTH) item.width = std::max(0, changes.cxy);
  if (changes.mask & HDI_TEXT) item.text = changes.pszText ? changes.pszText : "";
  if (changes.mask & HDI_FORMAT) item.format = changes.fmt;
  if (changes.mask & HDI_LPARAM) item.data = changes.lParam;
  if (changes.mask & HDI_IMAGE) item.image = changes.iImage;
}

LRESULT InsertItem(HWND hwnd, WPARAM index, const HDITEMA* changes) {
  HeaderState& state = HeaderControlState(hwnd);
  if (!changes) return -1;
  // Any place outside the items appends.
  int at = static_cast<int>(index);
  // With three items, an index of 7 or -1 becomes 3, and the returned value tells the caller the
  // place really used.
  if (at < 0 || at > Count(state)) at = Count(state);
  HeaderItem item;
  Apply(item, *changes);
  try {
    state.items.insert(state.items.begin() + at, std::move(item));
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return -1;
  }
  InvalidateRect(hwnd, nullptr, FALSE);
  return at;
}

LRESULT DeleteItem(HWND hwnd, WPARAM index) {
  HeaderState& state = HeaderControlState(hwnd);
  const int at = static_cast<int>(index);
  if (!Valid(state, at)) return FALSE;
  state.items.erase(state.items.begin() + at);
  // Items after the deleted one move down by one, so a remembered index could now name a different
  // item.
  state.pressed = state.tracking = -1;
  InvalidateRect(hwnd, nullptr, FALSE);
  return TRUE;
}

// Fills in only the fields the caller's mask asks for.
LRESULT GetItem(HWND hwnd, WPARAM index, HDITEMA* out) {
  const HeaderState& state = HeaderControlState(hwnd);
  const int at = static_cast<int>(index);
  if (!out || !Valid(state, at)) return FALSE;
  const HeaderItem& item = state.items[static_cast<std::size_t>(at)];
  if (out->mask & HDI_WIDTH) out->cxy = item.width;
  if (out->mask & HDI_FORMAT) out->fmt = item.format;
  if (out->mask & HDI_LPARAM) out->lParam = item.data;
  if (out->mask & HDI_IMAGE) out->iImage = item.image;
  // The text goes into the caller's own buffer. Without a buffer or a positive size it is skipped,
  // and the call still returns TRUE.
  if ((out->mask & HDI_TEXT) && out->pszText && out->cchTextMax > 0)
    platform::ui::CopyText(item.text, static_cast<WPARAM>(out->cchTextMax), reinterpret_cast<LPARAM>(out->pszText));
  return TRUE;
}

// The parent may refuse a change (HDN_ITEMCHANGING answered TRUE); it hears of each change
// made.
LRESULT SetItem(HWND hwnd, WPARAM index, const HDITEMA* changes) {
  const int at = static_cast<int>(index);
  if (!changes || !Valid(HeaderControlState(hwnd), at)) return FALSE;
  // The parent gets a copy, so whatever it writes there changes neither the caller's structure nor
  // what is applied below.
  HDITEMA copy = *changes;
  if (Notify(hwnd, HDN_ITEMCHANGINGA, at, &copy)) return FALSE;
  HeaderState& state = HeaderControlState(hwnd);
  if (!Valid(state, at)) return FALSE;  // the parent changed the header meanwhile
  Apply(state.items[static_cast<std::size_t>(at)], *changes);
  InvalidateRect(hwnd, nullptr, FALSE);
  // Copied afresh, because the parent could have written into the first copy while answering
  // HDN_ITEMCHANGINGA.
  copy = *changes;
  Notify(hwnd, HDN_ITEMCHANGEDA, at, &copy);
  return TRUE;
}

// Returns false when the index is not valid or the parent refuses the change.
bool SetWidth(HWND hwnd, int index, int width) {
  HDITEMA changes{};
  changes.mask = HDI_WIDTH;
  changes.cxy = std::max(0, width);
  return SetItem(hwnd, static_cast<WPARAM>(index), &changes) != FALSE;
}

// Measures with the control's font selected, and falls back to 16 when there is no device context
// or no metrics. The previous font is put back before the context is released.
int FontHeight(HWND hwnd) {
  const HDC dc = GetDC(hwnd);
  if (!dc) return 16;
  const HGDIOBJ previous = platform::ui::SelectControlFont(hwnd, dc);
  TEXTMETRICA metrics{};
  const int height = GetTextMetricsA(dc, &metrics) ? static_cast<int>(metrics.tmHeight) : 16;
  SelectObject(dc, previous);
  ReleaseDC(hwnd, dc);
  return height;
}

LRESULT Layout(HWND hwnd, HDLAYOUT* layout) {
  if (!layout || !layout->prc || !layout->pwpos) return FALSE;
  RECT& space = *layout->prc;
  int height = 0;
  // A font 16 high gives 24, and one 10 high gives 20 because of the minimum. A hidden header
  // keeps height 0 and so takes no space.
  if (!(Style(hwnd) & HDS_HIDDEN)) height = std::max(20, FontHeight(hwnd) + 8);
  // A space only 10 high cuts the header to 10, and an inverted space gives 0.
  height = std::min<int>(height, std::max<LONG>(0, space.bottom - space.top));
  WINDOWPOS& place = *layout->pwpos;
  place = WINDOWPOS{};
  place.hwnd = hwnd;
  place.x = space.left;
  place.y = space.top;
  place.cx = space.right - space.left;
  place.cy = height;
  // The window is not moved here: the caller gets the placement to apply, which leaves z-order and
  // activation alone.
  place.flags = SWP_NOZORDER | SWP_NOACTIVATE;
  // What remains in the caller's rectangle is the room below the header.
  space.top += height;
  return TRUE;
}

// The divider of an item is the few pixels around its right edge; the last item whose
// right edge is near wins, so a column dragged to no width can be pulled open again.
int DividerAt(const HeaderState& state, int x) {
  int found = -1;
  int right = 0;
  for (int i = 0; i < Count(state); ++i) {
    right += state.items[static_cast<std::size_t>(i)].width;
    // With a grip of 4, an edge at 100 is grabbed from 96 through 103. For widths 100 and 0 both
    // edges lie at 100, and item 1 is found, not item 0.
    if (x >= right - kHeaderDividerGrip && x < right + kHeaderDividerGrip) found = i;
    // Right edges never decrease from one item to the next, so no later one can be near x either.
    if (right - kHeaderDividerGrip > x) break;
  }
  return found;
}

// Each item covers its left edge but not its right, so neighbours do not overlap and an item of
// width 0 is never found.
int ItemAt(const HeaderState& state, int x) {
  int left = 0;
  for (int i = 0; i < Count(state); ++i) {
    const int width = state.items[static_cast<std::size_t>(i)].width;
    if (x >= left && x < left + width) return i;
    left += width;
  }
  return -1;
}

LRESULT HitTest(HWND hwnd, HDHITTESTINFO* info) {
  if (!info) return -1;
  const HeaderState& state = HeaderControlState(hwnd);
  RECT client{};
  GetClientRect(hwnd, &client);
  const POINT pt = info->pt;
  info->iItem = -1;
  info->flags = 0;
  // The outside flags combine: a point above and left of the client area gets both HHT_ABOVE and
  // HHT_TOLEFT, and no item.
  if (pt.y < 0) info->flags |= HHT_ABOVE;
  if (pt.y >= client.bottom) info->flags |= HHT_BELOW;
  if (pt.x < 0) info->flags |= HHT_TOLEFT;
  if (pt.x >= client.right) info->flags |= HHT_TORIGHT;
  if (info->flags) return -1;
  // Dividers are tried first because their grip overlaps the items on both sides.
  const int divider = DividerAt(state, pt.x);
  if (divider >= 0) {
    info->flags = HHT_ONDIVIDER;
    info->iItem = divider;
  } else if ((info->iItem = ItemAt(state, pt.x)) >= 0) {
    info->flags = HHT_ONHEADER;
  } else {
    info->flags = HHT_NOWHERE;
  }
  return info->iItem;
}

LRESULT GetItemRect(HWND hwnd, WPARAM index, RECT* out) {
  if (!out || !Valid(HeaderControlState(hwnd), static_cast<int>(index))) return FALSE;
  *out = ItemRect(hwnd, static_cast<int>(index));
  return TRUE;
}

// The coordinate is signed: while the mouse is captured the pointer may be left of the window, and
// 0xFFFB must read as -5, not 65531.
int PointX(LPARAM lParam) { return static_cast<SHORT>(LOWORD(lParam)); }

void BeginTrack(HWND hwnd, int item, int x) {
  HeaderState& state = HeaderControlState(hwnd);
  HDITEMA current{};
  current.mask = HDI_WIDTH;
  current.cxy = state.items[static_cast<std::size_t>(item)].width;
  if (Notify(hwnd, HDN_BEGINTRACKA, item, &current)) return;  // the parent refuses the drag
  // The parent may have removed items while answering, so the index and the width are taken anew.
  HeaderState& after = HeaderControlState(hwnd);
  if (!Valid(after, item)) return;
  after.tracking = item;
  after.trackStart = after.items[static_cast<std::size_t>(item)].width;
  // For an item at 50 with width 100, a press at 147 stores -3. Without this offset the divider
  // would jump to the pointer on the first move.
  after.trackGrabX = x - (LeftOf(after, item) + after.trackStart);
  SetCapture(hwnd);
}

// Needs a drag in progress. Continuing the example in BeginTrack, a pointer at 170 gives 170 + 3 -
// 50 = 123; a pointer far to the left gives 0.
int TrackedWidth(HWND hwnd, int x) {
  const HeaderState& state = HeaderControlState(hwnd);
  return std::max(0, x - state.trackGrabX - LeftOf(state, state.tracking));
}

void StopTracking(HWND hwnd) {
  // Cleared before the capture is released, so that OnCaptureLost finds no drag and does not put
  // the old width back.
  HeaderControlState(hwnd).tracking = -1;
  if (GetCapture() == hwnd) ReleaseCapture();
}

// The parent may end the drag by answering HDN_TRACK with TRUE.
void Track(HWND hwnd, int x) {
  const int item = HeaderControlState(hwnd).tracking;
  HDITEMA changes{};
  changes.mask = HDI_WIDTH;
  changes.cxy = TrackedWidth(hwnd, x);
  if (Notify(hwnd, HDN_TRACKA, item, &changes)) {
    // The item keeps the width it has at this moment; the starting width is not restored.
    StopTracking(hwnd);
    return;
  }
  // Without HDS_FULLDRAG the item keeps its width until EndTrack. The width is read back from
  // `changes`, so a value the parent wrote there during HDN_TRACKA is the one used.
  if (Style(hwnd) & HDS_FULLDRAG) SetWidth(hwnd, item, changes.cxy);
}

void EndTrack(HWND hwnd, int x) {
  const int item = HeaderControlState(hwnd).tracking;
  HDITEMA changes{};
  changes.mask = HDI_WIDTH;
  // Must come before StopTracking, which clears the item index that TrackedWidth uses.
  changes.cxy = TrackedWidth(hwnd, x);
  StopTracking(hwnd);
  // The answer is ignored here; the parent can still refuse the new width through
  // HDN_ITEMCHANGINGA in SetItem.
  Notify(hwnd, HDN_ENDTRACKA, item, &changes);
  if (Valid(HeaderControlState(hwnd), item)) SetWidth(hwnd, item, changes.cxy);
}

void CancelTrack(HWND hwnd) {
  HeaderState& state = HeaderControlState(hwnd);
  const int item = state.tracking;
  const int start = state.trackStart;
  StopTracking(hwnd);
  // The width differs only if it was changed during the drag, as with HDS_FULLDRAG; otherwise the
  // parent gets no change notification.
  if (Valid(HeaderControlState(hwnd), item) && HeaderControlState(hwnd).items[static_cast<std::size_t>(item)].width != start)
    SetWidth(hwnd, item, start);
}

LRESULT OnButtonDown(HWND hwnd, LPARAM lParam) {
  HeaderState& state = HeaderControlState(hwnd);
  const int x = PointX(lParam);
  const int divider = DividerAt(state, x);
  if (divider >= 0) {
    BeginTrack(hwnd, divider, x);
    return 0;
  }
  const int item = ItemAt(state, x);
  // Without HDS_BUTTONS nothing is pressed, so no HDN_ITEMCLICKA follows on release either.
  if (item < 0 || !(Style(hwnd) & HDS_BUTTONS)) return 0;
  state.pressed = item;
  SetCapture(hwnd);
  InvalidateRect(hwnd, nullptr, FALSE);
  return 0;
}

LRESULT OnButtonUp(HWND hwnd, LPARAM lParam) {
  HeaderState& state = HeaderControlState(hwnd);
  const int x = PointX(lParam);
  if (state.tracking >= 0) {
    EndTrack(hwnd, x);
    return 0;
  }
  const int pressed = state.pressed;
  if (pressed < 0) return 0;
  // Reset before releasing the capture, so OnCaptureLost has no press left to undo.
  state.pressed = -1;
  if (GetCapture() == hwnd) ReleaseCapture();
  InvalidateRect(hwnd, nullptr, FALSE);
  // Releasing over another item, or past the last one, drops the click.
  if (ItemAt(HeaderControlState(hwnd), x) == pressed) Notify(hwnd, HDN_ITEMCLICKA, pressed, nullptr);
  return 0;
}

// Windows sends this message in place of the second button-down, so no press or drag begins here
// and the following button-up finds nothing to finish. HDS_BUTTONS is not required.
LRESULT HeaderControlOnDoubleClick(HWND hwnd, LPARAM lParam) {
  const HeaderState& state = HeaderControlState(hwnd);
  const int x = PointX(lParam);
  const int divider = DividerAt(state, x);
  if (divider >= 0) {
    Notify(hwnd, HDN_DIVIDERDBLCLICKA, divider, nullptr);
    return 0;
  }
  const int item = ItemAt(state, x);
  if (item >= 0) Notify(hwnd, HDN_ITEMDBLCLICKA, item, nullptr);
  return 0;
}

LRESULT OnMouseMove(HWND hwnd, LPARAM lParam) {
  if (HeaderControlState(hwnd).tracking >= 0) Track(hwnd, PointX(lParam));
  return 0;
}

// Ends an interrupted drag or press: a drag gets its starting width back, and a press is dropped
// without a click. Capture passing to this same window is no loss.
LRESULT OnCaptureLost(HWND hwnd, LPARAM newCapture) {
  HeaderState& state = HeaderControlState(hwnd);
  if (reinterpret_cast<HWND>(newCapture) == hwnd) return 0;
  if (state.tracking >= 0) CancelTrack(hwnd);
  if (HeaderControlState(hwnd).pressed >= 0) {
    HeaderControlState(hwnd).pressed = -1;
    InvalidateRect(hwnd, nullptr, FALSE);
  }
  return 0;
}

LRESULT OnKeyDown(HWND hwnd, WPARAM key) {
  if (key == VK_ESCAPE && HeaderControlState(hwnd).tracking >= 0) CancelTrack(hwnd);
  return 0;
}

// `handled` is separate from the result because 0 and -1 are also genuine answers to these
// messages.
LRESULT ItemMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
  handled = true;
  switch (message) {
    case HDM_GETITEMCOUNT: return Count(HeaderControlState(hwnd));
    case HDM_INSERTITEMA: return InsertItem(hwnd, wParam, reinterpret_cast<const HDITEMA*>(lParam));
    case HDM_DELETEITEM: return DeleteItem(hwnd, wParam);
    case HDM_GETITEMA: return GetItem(hwnd, wParam, reinterpret_cast<HDITEMA*>(lParam));
    case HDM_SETITEMA: return SetItem(hwnd, wParam, reinterpret_cast<const HDITEMA*>(lParam));
    case HDM_LAYOUT: return Layout(hwnd, reinterpret_cast<HDLAYOUT*>(lParam));
    case HDM_HITTEST: return HitTest(hwnd, reinterpret_cast<HDHITTESTINFO*>(lParam));
    case HDM_GETITEMRECT: return GetItemRect(hwnd, wParam, reinterpret_cast<RECT*>(lParam));
    case HDM_SETIMAGELIST: {
      // The caller gets the former list back; it is not destroyed here.
      const HIMAGELIST previous = HeaderControlState(hwnd).images;
      HeaderControlState(hwnd).images = reinterpret_cast<HIMAGELIST>(lParam);
      InvalidateRect(hwnd, nullptr, FALSE);
      return reinterpret_cast<LRESULT>(previous);
    }
    case HDM_GETIMAGELIST: return reinterpret_cast<LRESULT>(HeaderControlState(hwnd).images);
    default: handled = false; return 0;
  }
}

}  // namespace

namespace platform::ui {

// What the painter needs of an item, read under the control's own rules.
bool HeaderItemForPaint(HWND header, int index, HeaderPaintItem* out) {
  const HeaderState& state = HeaderControlState(header);
  // On failure `out` is left untouched.
  if (!Valid(state, index) || !out) return false;
  const HeaderItem& item = state.items[static_cast<std::size_t>(index)];
  out->text = item.text;
  out->format = item.format;
  out->data = item.data;
  out->image = item.image;
  out->images = state.images;
  out->pressed = state.pressed == index;
  return true;
}

}  // namespace platform::ui

LRESULT HeaderWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  bool handled = false;
  const LRESULT result = ItemMessage(hwnd, message, wParam, lParam, handled);
  if (handled) return result;
  switch (message) {
    case WM_PAINT: return platform::ui::PaintHeader(hwnd);
    case WM_LBUTTONDOWN: return OnButtonDown(hwnd, lParam);
    case WM_LBUTTONUP: return OnButtonUp(hwnd, lParam);
    case WM_LBUTTONDBLCLK: return HeaderControlOnDoubleClick(hwnd, lParam);
    case WM_MOUSEMOVE: return OnMouseMove(hwnd, lParam);
    case WM_CAPTURECHANGED: return OnCaptureLost(hwnd, lParam);
    case WM_KEYDOWN: return OnKeyDown(hwnd, wParam);
    case WM_SETFONT:
      HeaderControlState(hwnd).font = reinterpret_cast<HFONT>(wParam);
      // For WM_SETFONT, lParam says whether to repaint at once.
      if (lParam) InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(HeaderControlState(hwnd).font);
    default: break;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}
