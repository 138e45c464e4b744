// LZO1X-1 compression of 800 × 480 screens as 5-6-5 pixels, the way the package compile
// compresses screen pictures: CLzoCodec beside lzo1x_1_compress called directly on the same
// pixels, in the same loop. ratio = the codec's time / the library call's.
#include <benchmark/benchmark.h>
#include <lzo/lzo1x.h>

#include <memory>
#include <random>
#include <vector>

#include "bench/PanelScreen.h"
#include "devices/compiler/LzoCodec.h"
#include "foundation/gui/PixelExport.h"

namespace {

using Pixels = std::vector<BYTE>;

// The drawn screen, a flat one and a noisy one (a photograph compresses little).
const std::vector<Pixels>& Screens() {
  static const std::vector<Pixels> screens = [] {
    std::vector<Pixels> all;
    BYTE* data = nullptr;
    int size = 0;
    COM_GUI_EX::ExportRGB565(bench_screen::PanelScreen(), &data, &size, 0, 0, bench_screen::kWidth,
                             bench_screen::kHeight, 0, 0);
    all.emplace_back(data, data + size);
    delete[] data;
    all.emplace_back(all.front().size(), BYTE{0x1F});
    Pixels noisy(all.front().size());
    std::mt19937 generator(3);
    for (std::size_t i = 0; i < noisy.size(); ++i) noisy[i] = i % 4 < 2 ? static_cast<BYTE>(generator()) : BYTE{0x10};
    all.push_back(std::move(noisy));
    return all;
  }();
  return screens;
}

void LzoCodecAgainstLibrary(benchmark::State& state) {
  const Pixels& screen = Screens()[static_cast<std::size_t>(state.range(0))];
  const UINT length = static_cast<UINT>(screen.size());
  lzo_init();
  std::vector<BYTE> work(LZO1X_1_MEM_COMPRESS);
  std::vector<BYTE> direct(static_cast<std::size_t>(CLzoCodec::CompressBound(length)));
  CLzoCodec& codec = CLzoCodec::GetInstance();
  double ours = 0;
  double anchor = 0;
  UINT packedLength = 0;
  for (auto _ : state) {
    ours += bench_screen::Seconds([&] {
      std::unique_ptr<BYTE[]> packed = codec.Compress(screen.data(), length, packedLength);
      benchmark::DoNotOptimize(packed.get());
    });
    anchor += bench_screen::Seconds([&] {
      lzo_uint written = 0;
      lzo1x_1_compress(screen.data(), length, direct.data(), &written, work.data());
      benchmark::DoNotOptimize(written);
    });
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["codec_ms"] = ours * 1000 / iterations;
  state.counters["library_ms"] = anchor * 1000 / iterations;
  state.counters["ratio"] = ours / anchor;
  state.counters["packed_bytes"] = packedLength;
}
BENCHMARK(LzoCodecAgainstLibrary)->ArgName("screen")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
