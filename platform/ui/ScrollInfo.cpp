#include "platform/ui/ScrollInfo.h"

#include <algorithm>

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
  return &window->scrollBars[bar];
}

void ClampPosition(ScrollBarState& state) {
  const int page = std::max(static_cast<int>(state.page) - 1, 0);
  const int highest = std::max(state.minimum, state.maximum - page);
  state.position = std::clamp(state.position, state.minimum, highest);
}

}  // namespace

int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL) {
  auto lock = CWindowTable::Instance().Lock();
  ScrollBarState* state = BarOf(hwnd, bar);
  if (!state || !info) return 0;
  if (info->fMask & SIF_RANGE) {
    state->minimum = info->nMin;
    state->maximum = std::max(info->nMin, info->nMax);
  }
  if (info->fMask & SIF_PAGE) state->page = info->nPage;
  // A page is never larger than the range it pages through.
  const int span = state->maximum - state->minimum + 1;
  state->page = std::min(state->page, static_cast<UINT>(std::max(span, 0)));
  if (info->fMask & SIF_POS) state->position = info->nPos;
  ClampPosition(*state);
  state->trackPosition = state->position;
  return state->position;
}

BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info) {
  auto lock = CWindowTable::Instance().Lock();
  const ScrollBarState* state = BarOf(hwnd, bar);
  if (!state || !info) return FALSE;
  if (info->fMask & SIF_RANGE) info->nMin = state->minimum, info->nMax = state->maximum;
  if (info->fMask & SIF_PAGE) info->nPage = state->page;
  if (info->fMask & SIF_POS) info->nPos = state->position;
  if (info->fMask & SIF_TRACKPOS) info->nTrackPos = state->trackPosition;
  return TRUE;
}

int SetScrollPos(HWND hwnd, int bar, int position, BOOL) {
  auto lock = CWindowTable::Instance().Lock();
  ScrollBarState* state = BarOf(hwnd, bar);
  if (!state) return 0;
  const int previous = state->position;
  state->position = position;
  ClampPosition(*state);
  state->trackPosition = state->position;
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
    if (!BarOf(hwnd, bar)) return FALSE;
  }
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
