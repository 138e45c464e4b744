// The header's look, and what it reads of the header to draw it; not for use outside
// platform/ui.
#pragma once

#include <string>

#include "platform/ui/ImageListApi.h"
#include "platform/ui/WindowTypes.h"

namespace platform::ui {

struct HeaderPaintItem {
  std::string text;
  int format = 0;
  LPARAM data = 0;
  int image = -1;
  HIMAGELIST images = nullptr;
  bool pressed = false;
};

bool HeaderItemForPaint(HWND header, int index, HeaderPaintItem* out);
LRESULT PaintHeader(HWND header);
// The flat look's lines: between captions and under the header.
COLORREF HeaderLineColor();

}  // namespace platform::ui
