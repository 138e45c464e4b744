// What recording an editing step costs the undo stack: 50 selected controls recorded before
// a move. The first recording keeps whole copies (the manager has none yet), the second only
// the moved position against them; both beside the anchor, cloning the same 50 controls,
// measured in the same iterations.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "devices/DeviceBase.h"
#include "devices/DeviceCollection.h"
#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "project/ControlBase.h"
#include "project/DefaultAttributes.h"
#include "project/OperateCtrl.h"
#include "project/ScreenBase.h"
#include "properties/FontNameDspF.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kControls = 50;
// Texts, rectangles, word buttons and bit lights: the kinds a page mostly holds.
constexpr int kTypes[] = {6, 2, 9, 12};

template <typename Work>
double Seconds(Work&& work) {
  const Clock::time_point start = Clock::now();
  work();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

struct tagPage {
  tagPage() {
    CLanguage::GetInstance().SelectLanguage();
    CLanguage::GetInstance().ApplyLanguage();
    CFontNameDspF::GetInstance()->BuildFontList();
    CDefaultAttributes::GetInstance().LoadDefaults();
    if (CParametersBase::GetInstance().Scale(100) == 0) CParametersBase::GetInstance().Init(1.0);
    device = CDeviceCollection::GetInstance().CreateDevice(2020);
    page = std::make_unique<CScreenBase>(1);
    page->SetDevice(device.get());
    for (int i = 0; i < kControls; ++i) {
      CControlBase* control = page->CreateControl(kTypes[i % 4]);
      control->SetWidth(60);
      control->SetHeight(30);
      control->SetX(10 + (i % 10) * 70);
      control->SetY(10 + (i / 10) * 40);
    }
    page->SelectAll();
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
