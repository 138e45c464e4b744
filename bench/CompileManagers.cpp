// What the compile managers add to a compile, each beside the work it cannot do without:
// the frame difference of an 800 × 480 picture-panel frame beside a plain memcmp of the same
// two frames, and converting a 100 × 40 control picture while 1,000 pictures of that size are
// cached (the search for identical bytes) beside the 5-6-5 export of that region alone.
// Each reports time per call and, measured in the same iterations, its ratio to the anchor.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "devices/compiler/CompileExImageBitsDiffMG.h"
#include "devices/compiler/CompileExImageMG.h"
#include "foundation/gui/GUIEXDC.h"
#include "project/ControlBase.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFrameWidth = 800;
constexpr int kFrameHeight = 480;
constexpr int kPictureWidth = 100;
constexpr int kPictureHeight = 40;
constexpr int kCachedPictures = 1000;

template <typename Work>
double Seconds(Work&& work) {
  const Clock::time_point start = Clock::now();
  work();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void CompareFrameBesideMemcmp(benchmark::State& state) {
  const std::size_t pixels = static_cast<std::size_t>(kFrameWidth) * kFrameHeight;
  std::vector<WORD> previous(pixels, 0x1234), current(previous);
  // A pointer's sweep: a 60 × 200 band changes from one frame to the next.
  for (int y = 140; y < 340; ++y)
    for (int x = 370; x < 430; ++x) current[static_cast<std::size_t>(y) * kFrameWidth + x] = 0xF800;
  CCompileExImageBitsDiffMG diff;
  diff.Begin(kFrameWidth, kFrameHeight, 0);
  double compared = 0, anchored = 0;
  int frame = 0;
  for (auto _ : state) {
    if (frame == CCompileExImageBitsDiffMG::kFrameCount) {
      diff.Begin(kFrameWidth, kFrameHeight, 0);
      frame = 0;
    }
    compared += Seconds([&] {
      benchmark::DoNotOptimize(
          diff.CompareFrame(frame++, previous.data(), current.data(), static_cast<int>(pixels), 0));
    });
    anchored += Seconds([&] {
      benchmark::DoNotOptimize(std::memcmp(previous.data(), current.data(), pixels * sizeof(WORD)));
    });
  }
  state.counters["ratio_to_memcmp"] = anchored > 0 ? compared / anchored : 0;
  // memcmp stops at the first difference, while the frame difference reads both frames whole:
  // the share of the frames' bytes the anchor reads.
  const auto firstDifference = std::mismatch(previous.begin(), previous.end(), current.begin()).first;
  state.counters["memcmp_reads_share"] =
      static_cast<double>(firstDifference - previous.begin() + 1) / static_cast<double>(pixels);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pixels));
}
BENCHMARK(CompareFrameBesideMemcmp)->Unit(benchmark::kMicrosecond);

// Draws a picture unlike every other one only in its last pixel, so the search for identical
// bytes has to compare each cached picture to its end.
COM_GUI_EX::CGUIEXDC* AddPicture(CCompileExImageMG& cache, CControlBase* control, int number, POSITION* position) {
  COM_GUI_EX::CGUIEXDC* surface = cache.AddControlImage(control, number, position, nullptr);
  if (!surface) return nullptr;
  surface->Clear(RGB(255, 255, 255));
  // The number in the 5-6-5 bits themselves, so no two pictures convert alike.
  const COLORREF colour = RGB((number & 31) << 3, ((number >> 5) & 63) << 2, ((number >> 11) & 31) << 3);
  surface->GetDC()->SetPixel(kPictureWidth - 1, kPictureHeight - 1, colour);
  return surface;
}

void UpdateImageBesideExportRGB565(benchmark::State& state) {
  CCompileExImageMG cache;
  cache.SetProjectPath("bench.RVLM");
  CControlBase control(nullptr, 1);
  control.SetWidth(kPictureWidth);
  control.SetHeight(kPictureHeight);
  const CRect region(0, 0, kPictureWidth, kPictureHeight);
  for (int i = 0; i < kCachedPictures; ++i) {
    POSITION position = nullptr;
    if (AddPicture(cache, &control, i, &position)) cache.UpdateImage(position, region, 0, 0);
  }
  POSITION measured = nullptr;
  COM_GUI_EX::CGUIEXDC* surface = AddPicture(cache, &control, kCachedPictures + 7, &measured);
  if (!surface) {
    state.SkipWithError("no picture surface");
    return;
  }
  double updated = 0, anchored = 0;
  for (auto _ : state) {
    updated += Seconds([&] { benchmark::DoNotOptimize(cache.UpdateImage(measured, region, 0, 0)); });
    anchored += Seconds([&] {
      BYTE* data = nullptr;
      int size = 0;
      surface->ExportRGB565(&data, &size, 0, 0, kPictureWidth, kPictureHeight, 0, 0);
      benchmark::DoNotOptimize(data);
      delete[] data;
    });
  }
  state.counters["ratio_to_export"] = anchored > 0 ? updated / anchored : 0;
  int shared = 0;
  CCompileExImageMG::tagImageNode* entry = nullptr;
  cache.ResetIterator();
  while (cache.NextEntry(&entry, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr)) shared += entry->bShared;
  state.counters["cached"] = cache.GetCount() - 1;
  state.counters["shared"] = shared;  // 0: the search compared every cached picture
}
BENCHMARK(UpdateImageBesideExportRGB565)->Unit(benchmark::kMicrosecond);

}  // namespace
