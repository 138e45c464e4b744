/*
 * Copies an area of the screen to a DC. An installed desktop reader is asked first; without one,
 * or when it gives no picture or no DC can be made for it, the image is built from the windows
 * EnumLocalWindows lists, composed without repainting them.
 */
#include "platform/ui/ScreenCapture.h"

#include <atomic>
#include <memory>
#include <vector>

#include "platform/gdi/GdiDraw.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Surface.h"
#include "platform/ui/PeerWindows.h"
#include "platform/ui/Render.h"
#include "platform/ui/Window.h"

namespace platform::ui {

namespace {

std::atomic<DesktopReader> g_desktopReader{nullptr};

}  // namespace

void SetDesktopReader(DesktopReader reader) { g_desktopReader.store(reader); }

bool CaptureDesktopArea(HDC target, const RECT& area, HWND skip) {
  if (!target) return false;
  if (const DesktopReader reader = g_desktopReader.load()) {
    if (const std::shared_ptr<CSurface> picture = reader(area)) {
      if (HDC source = CreateSurfaceDC(picture, POINT{0, 0}, RECT{})) {
        BitBlt(target, 0, 0, picture->Width(), picture->Height(), source, 0, 0, SRCCOPY);
        DeleteDC(source);
        return true;
      }
    }
  }
  return CaptureScreenArea(target, area, skip);
}

bool CaptureScreenArea(HDC target, const RECT& area, HWND skip) {
  if (!target) return false;
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  // An empty area has nothing to draw and counts as success.
  if (width <= 0 || height <= 0) return true;
  // Black shows wherever no window covers the area.
  PatBlt(target, 0, 0, width, height, BLACKNESS);
  std::vector<HWND> windows;  // topmost first
  EnumLocalWindows(
      [](HWND hwnd, LPARAM list) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&windows));
  // Backwards through a topmost-first list, so upper windows are drawn over lower ones.
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    if (*it == skip || !IsWindowVisible(*it)) continue;
    RECT place{};
    if (!GetWindowRect(*it, &place)) continue;
    const std::shared_ptr<CSurface> picture = ComposeWindow(*it);
    if (!picture) continue;
    HDC source = CreateSurfaceDC(picture, POINT{0, 0}, RECT{});
    if (!source) continue;
    // Screen to area coordinates: a window at 150 in an area starting at 100 lands at 50, and one
    // at 80 lands at -20 with its first 20 pixels cut off.
    BitBlt(target, place.left - area.left, place.top - area.top, picture->Width(), picture->Height(), source, 0, 0,
           SRCCOPY);
    DeleteDC(source);
  }
  return true;
}

}  // namespace platform::ui
