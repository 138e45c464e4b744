// The toolbar's look and what it reads of the toolbar to draw it; not for use outside
// platform/ui.
#pragma once

#include <vector>

#include "platform/ui/ToolbarControl.h"

namespace platform::ui {

struct ToolbarPaintItem {
  TBBUTTON button{};
  RECT rect{};
  bool hot = false;
};

struct ToolbarPaintState {
  std::vector<ToolbarPaintItem> items;
  HIMAGELIST images = nullptr;
  SIZE imageSize{};
  bool vertical = false;  // every button wraps: a column
};

ToolbarPaintState ToolbarStateForPaint(HWND toolbar);
LRESULT PaintToolbar(HWND toolbar);

}  // namespace platform::ui
