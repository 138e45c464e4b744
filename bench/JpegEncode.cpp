// JPEG encoding at quality 90 of an 800 × 480 picture (a panel screen): Bitmap::Save through
// the encoder list beside libjpeg-turbo's own compressor on the same pixels, and the picture
// cache's path (EncodeJpeg on a drawing surface) timed against tjCompress2 in the same loop,
// reported as their ratio.
#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <vector>

#include "bench/PanelScreen.h"
#include "foundation/gui/PixelExport.h"
#include "platform/gdi/Gdiplus.h"
#include "platform/win/HGlobalStream.h"

namespace {

using namespace Gdiplus;

// Times the ways from pixels to a JPEG in memory. The first two benches share the picture that
// Screen paints: one saves it through the GDI+ encoder, the other passes a 32-bit copy of it to
// tjCompress2. The third takes its own picture from PanelScreen and runs EncodeJpeg and
// tjCompress2 in turn within each iteration, so that both sides of the ratio meet the same
// conditions.
constexpr int kWidth = 800;
constexpr int kHeight = 480;

Bitmap& Screen() {
  static Bitmap screen(kWidth, kHeight, PixelFormat24bppRGB);
  // The static initialiser paints on the first call alone; later calls return the finished bitmap,
  // so painting stays outside the timed loops.
  static bool painted = [] {
    Graphics g(&screen);
    LinearGradientBrush sky(Rect(-1, 0, kWidth + 2, kHeight), Color(0xFF0D47A1), Color(0xFFE3F2FD),
                            LinearGradientModeVertical);
    g.FillRectangle(&sky, 0, 0, kWidth, kHeight);
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    SolidBrush button(Color(0xFF2E7D32));
    for (int i = 0; i < 12; ++i) g.FillEllipse(&button, 30 + i * 62, 200, 50, 50);
    return true;
  }();
  (void)painted;
  return screen;
}

void SaveThroughBitmap(benchmark::State& state) {
  Bitmap& screen = Screen();
  ULONG quality = 90;
  EncoderParameters parameters{1, {{EncoderQuality, 1, EncoderParameterValueTypeLong, &quality}}};
  for (auto _ : state) {
    IStream* stream = nullptr;
    // TRUE hands the memory block to the stream, so the Release below frees the encoded bytes as
    // well.
    CreateStreamOnHGlobal(nullptr, TRUE, &stream);
    benchmark::DoNotOptimize(screen.Save(stream, &EncoderClsidJPEG, &parameters));
    stream->Release();
  }
}
BENCHMARK(SaveThroughBitmap)->Unit(benchmark::kMillisecond);

void CompressWithTurboJpeg(benchmark::State& state) {
  Bitmap& screen = Screen();
  BitmapData data{};
  // The bitmap holds 24-bit pixels; locking it as 32-bit converts them to the four-byte layout
  // that TJPF_BGRX and the pitch of kWidth * 4, 3,200 bytes, describe.
  screen.LockBits(nullptr, ImageLockModeRead, PixelFormat32bppRGB, &data);
  std::vector<unsigned char> pixels(static_cast<const unsigned char*>(data.Scan0),
                                    static_cast<const unsigned char*>(data.Scan0) + data.Stride * kHeight);
  screen.UnlockBits(&data);
  tjhandle handle = tjInitCompress();
  for (auto _ : state) {
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    // With jpeg null, the library allocates the output itself, which is why tjFree has to release
    // it in each iteration.
    tjCompress2(handle, pixels.data(), kWidth, kWidth * 4, kHeight, TJPF_BGRX, &jpeg, &size, TJSAMP_420, 90, 0);
    benchmark::DoNotOptimize(size);
    tjFree(jpeg);
  }
  tjDestroy(handle);
}
BENCHMARK(CompressWithTurboJpeg)->Unit(benchmark::kMillisecond);

// Each iteration encodes the same screen both ways; ratio = EncodeJpeg's time / tjCompress2's.
void EncodeJpegAgainstTurboJpeg(benchmark::State& state) {
  HDC dc = bench_screen::PanelScreen();
  std::vector<unsigned char> pixels(static_cast<std::size_t>(bench_screen::kPixels) * 4);
  // Copied once before the loop, so the anchor's time holds compression without the cost of
  // fetching pixels, while EncodeJpeg starts from the DC each time.
  GetBitmapBits(static_cast<HBITMAP>(GetCurrentObject(dc, OBJ_BITMAP)), static_cast<LONG>(pixels.size()),
                pixels.data());
  tjhandle handle = tjInitCompress();
  double ours = 0;
  double anchor = 0;
  for (auto _ : state) {
    ours += bench_screen::Seconds([&] {
      BYTE* data = nullptr;
      int size = 0;
      COM_GUI_EX::EncodeJpeg(dc, &data, &size, 0, 0, bench_screen::kWidth, bench_screen::kHeight, 90, 0);
      benchmark::DoNotOptimize(data);
      // Freeing is timed on both sides, here with delete[] and below with tjFree.
      delete[] data;
    });
    anchor += bench_screen::Seconds([&] {
      unsigned char* jpeg = nullptr;
      unsigned long size = 0;
      tjCompress2(handle, pixels.data(), bench_screen::kWidth, bench_screen::kWidth * 4, bench_screen::kHeight,
                  TJPF_BGRX, &jpeg, &size, TJSAMP_420, 90, 0);
      benchmark::DoNotOptimize(size);
      tjFree(jpeg);
    });
  }
  tjDestroy(handle);
  const double iterations = static_cast<double>(state.iterations());
  state.counters["encode_ms"] = ours * 1000 / iterations;
  state.counters["turbojpeg_ms"] = anchor * 1000 / iterations;
  state.counters["ratio"] = ours / anchor;
}
BENCHMARK(EncodeJpegAgainstTurboJpeg)->Unit(benchmark::kMillisecond);

}  // namespace
