// Where the parts of a window's scroll bar are: the two arrow buttons, the track and the
// thumb. Painting and mouse tracking both read the bar through this one layout, so a click
// always lands on the part that was drawn there. Not for use outside platform/ui.
#pragma once

#include "platform/ui/WindowTypes.h"

namespace platform::ui {

struct ScrollBarState;

enum class ScrollBarPart { kNone, kLineUp, kPageUp, kThumb, kPageDown, kLineDown };

struct ScrollBarLayout {
  bool vertical = true;
  RECT bar{};
  RECT lineUp{};    // the arrow at the top (left) end
  RECT lineDown{};  // the arrow at the bottom (right) end
  RECT track{};     // between the arrows
  RECT thumb{};     // empty when the bar has nothing to scroll or no room for a thumb
};

// `bar` in any coordinates; the layout comes back in the same ones.
ScrollBarLayout LayOutScrollBar(const RECT& bar, bool vertical, const ScrollBarState& state);
ScrollBarPart ScrollBarPartAt(const ScrollBarLayout& layout, POINT point);
// The position a thumb whose leading edge is at `thumbStart` (along the bar) stands for.
int PositionForThumbStart(const ScrollBarLayout& layout, const ScrollBarState& state, int thumbStart);
// The highest position the owner's page leaves reachable.
int HighestScrollPosition(const ScrollBarState& state);

// The rectangle of a window's bar (SB_HORZ or SB_VERT) in window coordinates (the whole
// window at 0, 0) and a copy of its state; false when the window has no such bar showing.
bool ReadWindowScrollBar(HWND hwnd, int bar, RECT& rect, ScrollBarState& state);

}  // namespace platform::ui
