// The picture panel's dial frames for the package: RenderDialImage of a 200 × 200 panel
// (100 sectors drawn, captured and compared) beside 101 plain 5-6-5 captures of the same
// frame, the least any way of making those frames must do. Reports time per call and,
// measured in the same iterations, the ratio to the anchor.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/Stopwatch.h"
#include "controls/ControlPanelPic.h"
#include "foundation/gui/GUIEXDC.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"

namespace {

constexpr int kSide = 200;
constexpr int kCaptures = 101;

using bench::Seconds;

void RenderDialImageBesidePlainCaptures(benchmark::State& state) {
  CControlPanelPic panel(nullptr, 1);
  panel.SetWidth(kSide);
  panel.SetHeight(kSide);
  const int frame = kSide - 1;
  CDC reference;
  reference.Attach(GetDC(nullptr));
  double rendered = 0, anchored = 0;
  UINT blockSize = 0;
  {
    COM_GUI_EX::CGUIEXDC surface(&reference, kSide, kSide);
    panel.SetCurrentItem(1);
    panel.DrawDesign(&surface, 0, 0);
    std::vector<WORD> pixels(static_cast<std::size_t>(frame) * frame);
    const int bytes = static_cast<int>(pixels.size() * sizeof(WORD));
    for (auto _ : state) {
      rendered += Seconds([&] {
        BYTE* block = nullptr;
        panel.RenderDialImage(&block, &blockSize);
        benchmark::DoNotOptimize(block);
        delete[] block;
      });
      anchored += Seconds([&] {
        surface.BeginPixelCapture(frame, frame, 0, 0);
        for (int i = 0; i < kCaptures; ++i) surface.CapturePixels565(pixels.data(), bytes, 0, 0);
        surface.EndPixelCapture();
        benchmark::DoNotOptimize(pixels.data());
      });
    }
  }
  ReleaseDC(nullptr, reference.Detach());
  state.counters["ratio_to_captures"] = anchored > 0 ? rendered / anchored : 0;
  state.counters["block_bytes"] = blockSize;
}
BENCHMARK(RenderDialImageBesidePlainCaptures)->Unit(benchmark::kMillisecond);

}  // namespace
