// Rendering windows to pictures: what a window and its children look like now, for tests
// and tools. Each window paints into its own picture (Paint.h); rendering repaints the
// window (frame, background, client area) and each visible child, and puts the children's
// pictures on their parent's, clipped to its client area. The visible popups a window owns
// (an open combo box list) are put on top where they overlap it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/WindowTypes.h"

namespace platform {
class CSurface;
}

namespace platform::ui {

// The composed picture of the window, frame included; null for an invalid window.
std::shared_ptr<CSurface> RenderWindow(HWND hwnd);
// The window's picture as it stands, with its visible children's put on it, without
// painting anything anew and without the popups it owns: what the presenter shows of it.
std::shared_ptr<CSurface> ComposeWindow(HWND hwnd);
// RenderWindow's picture, written to a PNG file (UTF-8 path). False with the last error set on failure.
bool RenderWindowToPng(HWND hwnd, const std::string& path);
// Called with each window RenderWindowToPng draws, once it is drawn (every child laid out and
// painted), so that a developers' tool can look through a picture's windows; returns the
// inspector it replaces. Empty: none.
using RenderInspector = std::function<void(HWND)>;
RenderInspector SetRenderInspector(RenderInspector inspector);

}  // namespace platform::ui
