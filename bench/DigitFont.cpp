// The panel's digit font beside the kit's cell text: "12345.67" in digit font 8 (64 x 128
// glyphs set pixel by pixel, as the number controls redraw with every edit) and the same
// text through DrawTextEx in cells of the same size, on the same surface. Each iteration
// draws both; ratio = the digit font's time / DrawTextEx's.
#include <benchmark/benchmark.h>

#include <chrono>

#include "controls/DigitFont.h"
#include "foundation/gui/GUIEXDC.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr char kText[] = "12345.67";
constexpr int kFont = 8;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void DigitFontBesideDrawTextEx(benchmark::State& state) {
  CDC screen;
  screen.Attach(GetDC(nullptr));
  {
    COM_GUI_EX::CGUIEXDC surface(&screen, 640, 160);
    surface.SetFont("Arial", 72);
    surface.SetBrushColor(RGB(0, 0, 0));
    const RECT rect{0, 0, 640, 160};
    const tagDigitFont& font = GetDigitFont(kFont);
    double digits = 0, cells = 0;
    for (auto _ : state) {
      Clock::time_point start = Clock::now();
      DrawDigitFontText(&surface, rect, RGB(0, 0, 0), kFont, kText);
      digits += Since(start);
      start = Clock::now();
      surface.DrawTextEx(kText, &rect, font.width, font.height, 0, true);
      cells += Since(start);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["digit_font_ms"] = digits * 1000 / iterations;
    state.counters["draw_text_ex_ms"] = cells * 1000 / iterations;
    state.counters["ratio"] = cells > 0 ? digits / cells : 0;
  }
  ReleaseDC(nullptr, screen.Detach());
}
BENCHMARK(DigitFontBesideDrawTextEx)->Unit(benchmark::kMillisecond);

}  // namespace
