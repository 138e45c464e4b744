// Drawing speed of the GDI layer: filled rectangles and text lines on a window-sized bitmap.
#include <benchmark/benchmark.h>

#include <cstring>

#include "platform/gdi/GdiDraw.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/GdiText.h"

namespace {

// Owns an off-screen 800 × 480 drawing surface that both benches paint on, so no window is
// involved. Each bench selects its brush or font into the surface's DC before the timed loop and
// puts the old object back before deleting its own.
struct Canvas {
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ previous;
  Canvas() {
    dc = CreateCompatibleDC(nullptr);
    HDC screen = GetDC(nullptr);
    // Made from the screen's DC because a new memory DC holds a monochrome bitmap, and a bitmap
    // compatible with it would be monochrome too.
    bitmap = CreateCompatibleBitmap(screen, 800, 480);
    ReleaseDC(nullptr, screen);
    previous = SelectObject(dc, bitmap);
  }
  ~Canvas() {
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
};

void FilledRectangles(benchmark::State& state) {
  Canvas canvas;
  HBRUSH brush = CreateSolidBrush(RGB(40, 120, 200));
  HGDIOBJ old = SelectObject(canvas.dc, brush);
  int i = 0;
  for (auto _ : state) {
    // The largest remainders, 699 and 399, put the far corner at 799, 459, still on the bitmap.
    int x = (i * 37) % 700, y = (i * 53) % 400;
    Rectangle(canvas.dc, x, y, x + 100, y + 60);
    ++i;
  }
  SelectObject(canvas.dc, old);
  DeleteObject(brush);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FilledRectangles);

void TextLines(benchmark::State& state) {
  Canvas canvas;
  LOGFONTA logFont{};
  logFont.lfHeight = -14;
  std::strcpy(logFont.lfFaceName, state.range(0) ? "\xCB\xCE\xCC\xE5" : "Arial");
  HFONT font = CreateFontIndirectA(&logFont);
  HGDIOBJ old = SelectObject(canvas.dc, font);
  SetBkMode(canvas.dc, TRANSPARENT);
  const char* text = state.range(0) ? "\xB1\xA8\xBE\xAF\xCA\xFD\xBE\xDD 12.5" : "Alarm data 12.5";
  for (auto _ : state) benchmark::DoNotOptimize(TextOutA(canvas.dc, 10, 10, text, -1));
  SelectObject(canvas.dc, old);
  DeleteObject(font);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(TextLines)->Arg(0)->Arg(1);

}  // namespace
