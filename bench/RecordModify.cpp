// What recording an editing step costs the undo stack: 50 selected controls recorded before
// a move. The first recording keeps whole copies (the manager has none yet), the second only
// the moved position against them; both beside the anchor, cloning the same 50 controls,
// measured in the same iterations.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/EditorSetup.h"
#include "bench/Stopwatch.h"
#include "devices/DeviceBase.h"
#include "devices/DeviceCollection.h"
#include "project/ControlBase.h"
#include "project/OperateCtrl.h"
#include "project/ScreenBase.h"

namespace {

constexpr int kControls = 50;

using bench::Seconds;

struct tagPage {
  tagPage() {
    bench::PrepareEditor();
    device = CDeviceCollection::GetInstance().CreateDevice(2020);
    page = bench::MixedSelectedPage(device.get(), kControls);
  }

  std::unique_ptr<CDeviceBase> device;
  std::unique_ptr<CScreenBase> page;
};

void RecordModifyBesideClone(benchmark::State& state) {
  tagPage fixture;
  CScreenBase& page = *fixture.page;
  double first = 0, second = 0, anchored = 0;
  int step = 1;
  for (auto _ : state) {
    COperateCtrl undo;
    undo.SetScreen(&page);
    first += Seconds([&] { benchmark::DoNotOptimize(undo.RecordModify()); });
    page.MoveSelected(step, 0);
    step = -step;
    second += Seconds([&] { benchmark::DoNotOptimize(undo.RecordModify()); });
    anchored += Seconds([&] {
      for (auto* node = page.GetSelection().GetHead(); node; node = node->pNext) delete node->pItem->Clone(&page, 0);
    });
  }
  state.counters["first_full_copies_ratio_to_clone"] = anchored > 0 ? first / anchored : 0;
  state.counters["second_differences_ratio_to_clone"] = anchored > 0 ? second / anchored : 0;
  state.counters["second_ratio_to_first"] = first > 0 ? second / first : 0;
  state.SetItemsProcessed(state.iterations() * kControls);
}
BENCHMARK(RecordModifyBesideClone)->Unit(benchmark::kMillisecond);

}  // namespace
