/*
 * Splits a bar's rectangle into arrows, track and thumb, and goes back from a point to a part or
 * from a thumb edge to a position. ReadWindowScrollBar copies rectangle and state out of the
 * window record under the table's lock; LayOutScrollBar turns such a copy into the layout that
 * ScrollBarPartAt and PositionForThumbStart take. Apart from that read, the functions are
 * arithmetic on their arguments and need no lock.
 */
#include "platform/ui/ScrollBarLayout.h"

#include <algorithm>

#include "platform/ui/WindowRecord.h"
#include "platform/ui/WindowTable.h"
#include "platform/win/Display.h"

namespace platform::ui {

namespace {

// Also the shortest track that gets a thumb, which keeps the lower bound of the clamp in
// ThumbLength from exceeding its upper one.
constexpr int kMinimumThumb = 8;

// Positions along the bar's axis and across it, so one routine lays out both directions.
struct Span {
  int start;
  int end;
};

Span Along(const RECT& rect, bool vertical) {
  return vertical ? Span{rect.top, rect.bottom} : Span{rect.left, rect.right};
}

RECT Piece(const RECT& bar, bool vertical, int start, int end) {
  if (vertical) return RECT{bar.left, start, bar.right, end};
  return RECT{start, bar.top, end, bar.bottom};
}

int Thickness(const RECT& bar, bool vertical) { return vertical ? bar.right - bar.left : bar.bottom - bar.top; }

// The thumb takes the page's share of the range: page 10 in 0..99 on a track of 200 gives 200 * 10
// / 100 = 20. Without a page it is as long as the bar is thick.
int ThumbLength(const ScrollBarState& state, int trackLength, int thickness) {
  if (state.page == 0) return std::min(thickness, trackLength);
  const long long span = static_cast<long long>(state.maximum) - state.minimum + 1;
  const long long length = span > 0 ? trackLength * static_cast<long long>(state.page) / span : trackLength;
  return static_cast<int>(std::clamp<long long>(length, kMinimumThumb, trackLength));
}

}  // namespace

// For 0..99 with page 10 this is 90, where the last page shows 90 to 99. Pages 0 and 1 both leave
// the maximum reachable.
int HighestScrollPosition(const ScrollBarState& state) {
  const int page = std::max(static_cast<int>(state.page) - 1, 0);
  return std::max(state.minimum, state.maximum - page);
}

ScrollBarLayout LayOutScrollBar(const RECT& bar, bool vertical, const ScrollBarState& state) {
  ScrollBarLayout layout;
  layout.vertical = vertical;
  layout.bar = bar;
  const Span whole = Along(bar, vertical);
  const int arrow = std::min(Thickness(bar, vertical), (whole.end - whole.start) / 2);
  layout.lineUp = Piece(bar, vertical, whole.start, whole.start + arrow);
  layout.lineDown = Piece(bar, vertical, whole.end - arrow, whole.end);
  const Span track{whole.start + arrow, whole.end - arrow};
  layout.track = Piece(bar, vertical, track.start, track.end);
  const int highest = HighestScrollPosition(state);
  const int trackLength = track.end - track.start;
  // Returning here leaves the thumb empty and keeps a zero range out of the division below.
  if (state.disabled || highest <= state.minimum || trackLength < kMinimumThumb) return layout;
  const int length = ThumbLength(state, trackLength, Thickness(bar, vertical));
  // During a drag the thumb shows the tracked position, whether or not the owner has moved its
  // own.
  const int position = std::clamp(state.dragging ? state.trackPosition : state.position, state.minimum, highest);
  const long long travel = trackLength - length;
  // Track 200 and thumb 20 leave a travel of 180, so position 45 of 0..90 starts the thumb 90
  // along the track.
  const int offset = static_cast<int>(travel * (position - state.minimum) / (highest - state.minimum));
  layout.thumb = Piece(bar, vertical, track.start + offset, track.start + offset + length);
  return layout;
}

ScrollBarPart ScrollBarPartAt(const ScrollBarLayout& layout, POINT point) {
  const auto inside = [&point](const RECT& r) {
    return point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom;
  };
  if (inside(layout.lineUp)) return ScrollBarPart::kLineUp;
  if (inside(layout.lineDown)) return ScrollBarPart::kLineDown;
  if (!inside(layout.track)) return ScrollBarPart::kNone;
  // Only the place along the bar counts, so the margin painted beside the thumb still belongs to
  // it.
  const Span thumb = Along(layout.thumb, layout.vertical);
  if (thumb.start == thumb.end) return ScrollBarPart::kNone;  // nothing to page through
  const int at = layout.vertical ? point.y : point.x;
  if (at < thumb.start) return ScrollBarPart::kPageUp;
  if (at >= thumb.end) return ScrollBarPart::kPageDown;
  return ScrollBarPart::kThumb;
}

// Reverses the offset computed in LayOutScrollBar: with travel 180 and range 90, offset 91 gives
// (8190 + 90) / 180 = 46.
int PositionForThumbStart(const ScrollBarLayout& layout, const ScrollBarState& state, int thumbStart) {
  const Span track = Along(layout.track, layout.vertical);
  const Span thumb = Along(layout.thumb, layout.vertical);
  const int travel = (track.end - track.start) - (thumb.end - thumb.start);
  const int highest = HighestScrollPosition(state);
  if (travel <= 0) return state.minimum;
  const long long offset = std::clamp(thumbStart - track.start, 0, travel);
  const long long range = highest - state.minimum;
  // Rounded to the nearest position, so the thumb lands where the mouse left it.
  return state.minimum + static_cast<int>((offset * range + travel / 2) / travel);
}

bool ReadWindowScrollBar(HWND hwnd, int bar, RECT& rect, ScrollBarState& state) {
  if (bar != SB_HORZ && bar != SB_VERT) return false;
  auto lock = CWindowTable::Instance().Lock();
  const WindowPtr window = CWindowTable::Instance().Find(hwnd);
  if (!window) return false;
  const RECT& client = window->clientRect;
  if (bar == SB_VERT) {
    if (!(window->style & WS_VSCROLL)) return false;
    // The bar lies just outside the client area and is only as long as that area, which leaves the
    // corner free when both bars show.
    rect = RECT{client.right, client.top, client.right + GetSystemMetrics(SM_CXVSCROLL), client.bottom};
  } else {
    if (!(window->style & WS_HSCROLL)) return false;
    rect = RECT{client.left, client.bottom, client.right, client.bottom + GetSystemMetrics(SM_CYHSCROLL)};
  }
  state = window->scrollBars[bar];
  return true;
}

}  // namespace platform::ui
