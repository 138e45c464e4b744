// A panel screen for the benches: an 800 × 480 memory DC with a gradient and a row of round
// buttons, and a timer for benches that set two ways of doing the same work side by side.
#pragma once

#include "bench/Stopwatch.h"
#include "platform/gdi/GdiDraw.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Gdiplus.h"

namespace bench_screen {

constexpr int kWidth = 800;
constexpr int kHeight = 480;
constexpr int kPixels = kWidth * kHeight;

inline HDC PanelScreen() {
  static HDC dc = [] {
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    SelectObject(memory, CreateCompatibleBitmap(screen, kWidth, kHeight));
    ReleaseDC(nullptr, screen);
    Gdiplus::Graphics g(memory);
    Gdiplus::LinearGradientBrush sky(Gdiplus::Rect(-1, 0, kWidth + 2, kHeight), Gdiplus::Color(0xFF0D47A1),
                                     Gdiplus::Color(0xFFE3F2FD), Gdiplus::LinearGradientModeVertical);
    g.FillRectangle(&sky, 0, 0, kWidth, kHeight);
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    Gdiplus::SolidBrush button(Gdiplus::Color(0xFF2E7D32));
    for (int i = 0; i < 12; ++i) g.FillEllipse(&button, 30 + i * 62, 200, 50, 50);
    return memory;
  }();
  return dc;
}

using bench::Seconds;

}  // namespace bench_screen
