// What the compiler pays per panel screen: an 800 × 480 surface exported as 5-6-5 pixels and
// encoded as a JPEG file at quality 90, in pixels per second (items/s), beside libjpeg-turbo's
// own compressor on the same pixels, and the export beside a plain conversion loop.
#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <cstdint>
#include <vector>

#include "bench/PanelScreen.h"
#include "foundation/gui/PixelExport.h"

namespace {

using bench_screen::kHeight;
using bench_screen::kPixels;
using bench_screen::kWidth;

HDC Screen() { return bench_screen::PanelScreen(); }

void ExportRGB565(benchmark::State& state) {
  HDC dc = Screen();
  const int rotation = static_cast<int>(state.range(0));
  for (auto _ : state) {
    BYTE* data = nullptr;
    int size = 0;
    COM_GUI_EX::ExportRGB565(dc, &data, &size, 0, 0, kWidth, kHeight, rotation, 0);
    benchmark::DoNotOptimize(data);
    delete[] data;
  }
  state.SetItemsProcessed(state.iterations() * kPixels);
}
BENCHMARK(ExportRGB565)->Arg(0)->Arg(90)->Arg(270)->Unit(benchmark::kMillisecond);

// The anchor of the export: the same pixels converted by a plain loop into a kept buffer.
void PlainRGB565Loop(benchmark::State& state) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kPixels));
  GetBitmapBits(static_cast<HBITMAP>(GetCurrentObject(Screen(), OBJ_BITMAP)), static_cast<LONG>(pixels.size() * 4),
                pixels.data());
  std::vector<std::uint16_t> out(pixels.size());
  for (auto _ : state) {
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      const std::uint32_t p = pixels[i];
      out[i] = static_cast<std::uint16_t>(((p >> 8) & 0xF800) | ((p >> 5) & 0x07E0) | ((p >> 3) & 0x001F));
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kPixels);
}
BENCHMARK(PlainRGB565Loop)->Unit(benchmark::kMillisecond);

void EncodeJpegQuality90(benchmark::State& state) {
  HDC dc = Screen();
  const int rotation = static_cast<int>(state.range(0));
  for (auto _ : state) {
    BYTE* data = nullptr;
    int size = 0;
    COM_GUI_EX::EncodeJpeg(dc, &data, &size, 0, 0, kWidth, kHeight, 90, rotation);
    benchmark::DoNotOptimize(data);
    delete[] data;
  }
  state.SetItemsProcessed(state.iterations() * kPixels);
}
BENCHMARK(EncodeJpegQuality90)->Arg(0)->Arg(90)->Unit(benchmark::kMillisecond);

void TurboJpegQuality90(benchmark::State& state) {
  std::vector<unsigned char> pixels(static_cast<std::size_t>(kPixels) * 4);
  GetBitmapBits(static_cast<HBITMAP>(GetCurrentObject(Screen(), OBJ_BITMAP)), static_cast<LONG>(pixels.size()),
                pixels.data());
  tjhandle handle = tjInitCompress();
  for (auto _ : state) {
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    tjCompress2(handle, pixels.data(), kWidth, kWidth * 4, kHeight, TJPF_BGRX, &jpeg, &size, TJSAMP_420, 90, 0);
    benchmark::DoNotOptimize(size);
    tjFree(jpeg);
  }
  tjDestroy(handle);
  state.SetItemsProcessed(state.iterations() * kPixels);
}
BENCHMARK(TurboJpegQuality90)->Unit(benchmark::kMillisecond);

}  // namespace
