// The kit's grey colour matrix: every output channel becomes 0.3 R + 0.59 G + 0.11 B, alpha
// unchanged. Disabled pictures and grey copies are drawn through it.
#pragma once

#include "platform/gdi/GdiplusTypes.h"

namespace COM_GUI_EX {

inline Gdiplus::ColorMatrix GrayColorMatrix() {
  return Gdiplus::ColorMatrix{{{0.3f, 0.3f, 0.3f, 0, 0},
                               {0.59f, 0.59f, 0.59f, 0, 0},
                               {0.11f, 0.11f, 0.11f, 0, 0},
                               {0, 0, 0, 1, 0},
                               {0, 0, 0, 0, 1}}};
}

}  // namespace COM_GUI_EX
