/*
 * Stores the range, page and position of a window's bars in its record and derives from them
 * whether a bar shows. The setters change the record under the table's lock and leave its scope
 * before they touch the frame or redraw. New ranges and pages pass through SetScrollInfo, which
 * may go on to ShowScrollBar; there a changed style bit makes the window work out its frame again.
 */
#include "platform/ui/ScrollInfo.h"

#include <algorithm>

#include "platform/ui/ScrollBarLayout.h"
#include "platform/ui/ScrollBarPaint.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowRecord.h"
#include "platform/ui/WindowTable.h"
#include "platform/win/LastError.h"

using platform::ui::CWindowTable;
using platform::ui::ScrollBarState;
using platform::ui::WindowPtr;

namespace {

// Called with the table's lock held; null for an unknown window or bar.
ScrollBarState* BarOf(HWND hwnd, int bar) {
  const WindowPtr window = platform::ui::LookupWindow(hwnd);
  if (!window) return nullptr;
  if (bar != SB_HORZ && bar != SB_VERT) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // This points into the window's record, so callers use it only while they hold the lock.
  return &window->scrollBars[bar];
}

// HighestScrollPosition is never below the minimum, so the clamp's bounds are in order. During a
// drag trackPosition belongs to the mouse, and an owner that sets its position meanwhile must not
// shift the thumb.
void ClampPosition(ScrollBarState& state) {
  state.position = std::clamp(state.position, state.minimum, platform::ui::HighestScrollPosition(state));
  if (!state.dragging) state.trackPosition = state.position;
}

DWORD StyleOfBar(int bar) {
  if (bar == SB_HORZ) return WS_HSCROLL;
  if (bar == SB_VERT) return WS_VSCROLL;
  return bar == SB_BOTH ? (WS_HSCROLL | WS_VSCROLL) : 0;
}

enum class Visibility { kKeep, kShow, kHide };

// What a new range or page means for the bar's visibility (table lock held).
Visibility ApplyNeed(ScrollBarState& state, UINT mask) {
  if (!(mask & (SIF_RANGE | SIF_PAGE))) return Visibility::kKeep;
  // Range 0..9 with page 5 has highest position 5 and shows the bar; with page 10 it is 0, and the
  // bar is hidden or, with SIF_DISABLENOSCROLL, disabled.
  const bool needed = platform::ui::HighestScrollPosition(state) > state.minimum;
  state.disabled = !needed && (mask & SIF_DISABLENOSCROLL);
  if (needed) return Visibility::kShow;
  // A disabled bar keeps its present visibility: the flag does not bring back a hidden one.
  return state.disabled ? Visibility::kKeep : Visibility::kHide;
}

}  // namespace

int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw) {
  int position = 0;
  Visibility visibility = Visibility::kKeep;
  {
    auto lock = CWindowTable::Instance().Lock();
    ScrollBarState* state = BarOf(hwnd, bar);
    if (!state || !info) return 0;
    if (info->fMask & SIF_RANGE) {
      state->minimum = info->nMin;
      // A maximum below the minimum collapses the range to a single position.
      state->maximum = std::max(info->nMin, info->nMax);
    }
    if (info->fMask & SIF_PAGE) state->page = info->nPage;
    // A page is never larger than the range it pages through.
    const int span = state->maximum - state->minimum + 1;
    state->page = std::min(state->page, static_cast<UINT>(std::max(span, 0)));
    // The position comes after range and page, so that it is clamped against the new limits and
    // not the old ones.
    if (info->fMask & SIF_POS) state->position = info->nPos;
    ClampPosition(*state);
    visibility = ApplyNeed(*state, info->fMask);
    position = state->position;
  }
  // This comes before the redraw, which reads the style bits to find out which bars to paint.
  if (visibility != Visibility::kKeep) ShowScrollBar(hwnd, bar, visibility == Visibility::kShow);
  if (redraw) platform::ui::RedrawWindowScrollBars(hwnd);
  return position;
}

BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info) {
  auto lock = CWindowTable::Instance().Lock();
  const ScrollBarState* state = BarOf(hwnd, bar);
  if (!state || !info) return FALSE;
  if (info->fMask & SIF_RANGE) info->nMin = state->minimum, info->nMax = state->maximum;
  if (info->fMask & SIF_PAGE) info->nPage = state->page;
  if (info->fMask & SIF_POS) info->nPos = state->position;
  // The owner gets the full drag position here; the scroll message carries only its low 16 bits,
  // so 70000 arrives there as 4464.
  if (info->fMask & SIF_TRACKPOS) info->nTrackPos = state->trackPosition;
  return TRUE;
}

// Returns the position before the change, whereas SetScrollInfo returns the one after it.
int SetScrollPos(HWND hwnd, int bar, int position, BOOL redraw) {
  int previous = 0;
  {
    auto lock = CWindowTable::Instance().Lock();
    ScrollBarState* state = BarOf(hwnd, bar);
    if (!state) return 0;
    previous = state->position;
    state->position = position;
    ClampPosition(*state);
  }
  if (redraw) platform::ui::RedrawWindowScrollBars(hwnd);
  return previous;
}

int GetScrollPos(HWND hwnd, int bar) {
  auto lock = CWindowTable::Instance().Lock();
  const ScrollBarState* state = BarOf(hwnd, bar);
  return state ? state->position : 0;
}

BOOL SetScrollRange(HWND hwnd, int bar, int minimum, int maximum, BOOL redraw) {
  {
    auto lock = CWindowTable::Instance().Lock();
    // Checked first because SetScrollInfo answers 0 both for a failure and for a valid position 0.
    if (!BarOf(hwnd, bar)) return FALSE;
  }
  // With SIF_RANGE alone the stored page and position stay, cut down where the new range demands
  // it.
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, minimum, maximum, 0, 0, 0};
  SetScrollInfo(hwnd, bar, &info, redraw);
  return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int bar, int* minimum, int* maximum) {
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, 0, 0, 0, 0, 0};
  if (!GetScrollInfo(hwnd, bar, &info)) return FALSE;
  if (minimum) *minimum = info.nMin;
  if (maximum) *maximum = info.nMax;
  return TRUE;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
  const DWORD bits = StyleOfBar(bar);
  bool changed = false;
  {
    auto lock = CWindowTable::Instance().Lock();
    const WindowPtr window = platform::ui::LookupWindow(hwnd);
    if (!window) return FALSE;
    if (!bits) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    const DWORD style = show ? (window->style | bits) : (window->style & ~bits);
    changed = style != window->style;
    window->style = style;
  }
  // Without a changed bit the frame is left alone, so repeated SetScrollInfo calls on a showing
  // bar do not recalculate it each time.
  if (changed)
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  return TRUE;
}
