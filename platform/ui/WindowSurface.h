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
// True for a child window that shows nowhere because it, or a parent of it below its
// top-level window, is hidden. Such a window gets no picture of its own: what is drawn on it
// goes nowhere, as on the desktop platform, so a program that keeps many hidden windows pays
// nothing for them, and showing a window paints it and all its children. A hidden top-level
// window keeps its picture, since the render tools draw windows that never show.
bool IsHiddenChild(HWND hwnd);
// A child window that was hidden lets go of its picture and of its children's: a program that
// keeps many windows hidden (an editor's pages) pays nothing for those it showed before. Each
// one's frame is drawn again in the paint that follows its showing.
void DropHiddenPictures(HWND hwnd);
// Makes GetDC(window) answer for the layer's windows; called before the first window exists.
void EnsureWindowDcProvider();

}  // namespace platform::ui
