// The off-screen picture of each window (Paint.h); not for use outside platform/ui.
#pragma once

#include <memory>

#include "platform/ui/WindowTypes.h"

namespace platform {
class CSurface;
}

namespace platform::ui {

// The window's picture at its current size (made or remade here), or null for a window that
// does not exist or has no area.
std::shared_ptr<CSurface> WindowSurface(HWND hwnd);
// Makes GetDC(window) answer for the layer's windows; called before the first window exists.
void EnsureWindowDcProvider();

}  // namespace platform::ui
