#include "platform/ui/SysColors.h"

#include <array>
#include <mutex>

#include "platform/gdi/GdiObjectTable.h"
#include "platform/gdi/GdiObjects.h"

namespace {

constexpr int kColorCount = 31;

// A flat, light desktop look: white fields, a light grey face, one blue accent.
constexpr std::array<COLORREF, kColorCount> kPalette = {
    RGB(200, 200, 200),  // scroll bar
    RGB(32, 64, 96),     // desktop
    RGB(0, 95, 184),     // active caption
    RGB(200, 208, 216),  // inactive caption
    RGB(240, 240, 240),  // menu
    RGB(255, 255, 255),  // window
    RGB(100, 100, 100),  // window frame
    RGB(0, 0, 0),        // menu text
    RGB(0, 0, 0),        // window text
    RGB(255, 255, 255),  // caption text
    RGB(180, 180, 180),  // active border
    RGB(220, 220, 220),  // inactive border
    RGB(171, 171, 171),  // application workspace
    RGB(0, 120, 215),    // highlight
    RGB(255, 255, 255),  // highlight text
    RGB(240, 240, 240),  // button face
    RGB(160, 160, 160),  // button shadow
    RGB(109, 109, 109),  // grey text
    RGB(0, 0, 0),        // button text
    RGB(80, 80, 80),     // inactive caption text
    RGB(255, 255, 255),  // button highlight
    RGB(105, 105, 105),  // 3D dark shadow
    RGB(227, 227, 227),  // 3D light
    RGB(0, 0, 0),        // tooltip text
    RGB(255, 255, 225),  // tooltip background
    RGB(0, 0, 0),        // (unused)
    RGB(0, 102, 204),    // hot-tracked item
    RGB(185, 209, 234),  // gradient active caption
    RGB(215, 228, 242),  // gradient inactive caption
    RGB(0, 120, 215),    // menu highlight
    RGB(240, 240, 240),  // menu bar
};

bool InPalette(int index) { return index >= 0 && index < kColorCount; }

}  // namespace

DWORD GetSysColor(int index) { return InPalette(index) ? kPalette[static_cast<std::size_t>(index)] : 0; }

HBRUSH GetSysColorBrush(int index) {
  if (!InPalette(index)) return nullptr;
  static std::mutex lock;
  static std::array<HBRUSH, kColorCount> brushes{};
  std::lock_guard<std::mutex> guard(lock);
  HBRUSH& brush = brushes[static_cast<std::size_t>(index)];
  if (!brush) {
    brush = CreateSolidBrush(kPalette[static_cast<std::size_t>(index)]);
    // Like stock objects, these brushes are shared by every caller and never go away.
    if (auto data = platform::LookupGdiObject(reinterpret_cast<HGDIOBJ>(brush))) data->stock = true;
  }
  return brush;
}

namespace platform::ui {

HBRUSH ResolveBackgroundBrush(HBRUSH background) {
  const auto value = reinterpret_cast<std::uintptr_t>(background);
  if (value > 0 && value <= static_cast<std::uintptr_t>(kColorCount)) return GetSysColorBrush(static_cast<int>(value) - 1);
  return background;
}

}  // namespace platform::ui
