#include "platform/presenter/DisplayLayout.h"

#include <SDL2/SDL_video.h>

#include <cmath>

#include "platform/presenter/DesktopDpi.h"

namespace platform::presenter {

namespace {

constexpr UINT kDefaultDpi = 96;

RECT ToRect(const SDL_Rect& rect, POINT origin) {
  return RECT{rect.x - origin.x, rect.y - origin.y, rect.x - origin.x + rect.w, rect.y - origin.y + rect.h};
}

}  // namespace

UINT PlausibleDpi(float reported) {
  // A missing or odd size in millimetres gives nonsense; Windows never goes below 96 / 2.
  if (!(reported >= 48.0f && reported <= 960.0f)) return kDefaultDpi;
  return static_cast<UINT>(std::lround(reported));
}

DisplayLayout ReadDisplayLayout() {
  DisplayLayout layout;
  const int count = SDL_GetNumVideoDisplays();
  for (int index = 0; index < count; ++index) {
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(index, &bounds) != 0 || bounds.w < 1 || bounds.h < 1) continue;
    if (layout.monitors.empty()) layout.origin = POINT{bounds.x, bounds.y};
    DisplayMonitor monitor;
    monitor.rect = ToRect(bounds, layout.origin);
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(index, &usable) == 0 && usable.w > 0 && usable.h > 0)
      monitor.work = ToRect(usable, layout.origin);
    float horizontal = 0;
    float vertical = 0;
    if (SDL_GetDisplayDPI(index, nullptr, &horizontal, &vertical) == 0) {
      monitor.dpiX = PlausibleDpi(horizontal);
      monitor.dpiY = PlausibleDpi(vertical);
    }
    layout.monitors.push_back(monitor);
  }
  // The interface follows the desktop's one resolution on every screen; SDL's own reading of
  // it is the screen's size alone, and X servers without a size (Xvfb under RandR) give none.
  const DesktopDpiSources sources = ReadDesktopDpiSources();
  if (sources.editorDpi || sources.gdkScale || sources.xftDpi || sources.screenDpi) {
    const UINT dpi = ChooseDesktopDpi(sources);
    for (DisplayMonitor& monitor : layout.monitors) monitor.dpiX = monitor.dpiY = dpi;
  }
  return layout;
}

}  // namespace platform::presenter
