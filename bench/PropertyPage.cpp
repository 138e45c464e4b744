// What showing a selection in the property grid costs. Rebinding the control page to a
// control of the other type (its rows recycled by kind) beside making the page anew for
// it; and laying out the multiple-selection page of 50 controls (its merged groups built
// again) beside cloning the same 50 controls. Each pair is measured in the same iterations.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/EditorSetup.h"
#include "bench/Stopwatch.h"
#include "devices/DeviceBase.h"
#include "devices/DeviceCollection.h"
#include "foundation/gui/GUIEXDC.h"
#include "foundation/gui/GUIKit.h"
#include "platform/ui/Wnd.h"
#include "project/ControlBase.h"
#include "project/ScreenBase.h"
#include "properties/DspControl.h"
#include "properties/DspMultiControls.h"

namespace {

constexpr int kControls = 50;

using bench::Seconds;

struct tagGrid {
  tagGrid() {
    bench::PrepareEditor();
    COM_GUI_EX::StartupGUIKit(nullptr);
    pane.CreateEx(0, nullptr, "pane", WS_POPUP, 0, 0, 320, 800, nullptr, nullptr);
    device = CDeviceCollection::GetInstance().CreateDevice(2020);
    page = bench::MixedSelectedPage(device.get(), kControls);
  }
  ~tagGrid() {
    page.reset();
    pane.DestroyWindow();
    COM_GUI_EX::ShutdownGUIKit();
  }
  tagGrid(const tagGrid&) = delete;
  tagGrid& operator=(const tagGrid&) = delete;

  CControlBase* ControlAt(int index) const {
    auto* node = page->GetControls().GetHead();
    for (int i = 0; i < index && node; ++i) node = node->pNext;
    return node ? node->pItem : nullptr;
  }

  CWnd pane;
  std::unique_ptr<CDeviceBase> device;
  std::unique_ptr<CScreenBase> page;
};

void SetControlBesideFirstConstruction(benchmark::State& state) {
  tagGrid grid;
  CControlBase* text = grid.ControlAt(0);
  CControlBase* light = grid.ControlAt(3);
  const CRect place(0, 0, 320, 0);
  CDspControl page(text, place, 100, &grid.pane);
  double rebind = 0, construct = 0;
  bool toLight = true;
  for (auto _ : state) {
    CControlBase* next = toLight ? light : text;
    toLight = !toLight;
    rebind += Seconds([&] { page.SetControl(next); });
    construct += Seconds([&] { CDspControl fresh(next, place, 101, &grid.pane); });
  }
  state.counters["set_control_ratio_to_first_construction"] = construct > 0 ? rebind / construct : 0;
}
BENCHMARK(SetControlBesideFirstConstruction)->Unit(benchmark::kMillisecond);

void MergedGroupsBesideClone(benchmark::State& state) {
  tagGrid grid;
  CDspMultiControls page(&grid.page->GetSelection(), CRect(0, 0, 320, 0), 100, &grid.pane);
  double merge = 0, clone = 0;
  for (auto _ : state) {
    merge += Seconds([&] { page.Relayout(); });
    clone += Seconds([&] {
      for (auto* node = grid.page->GetSelection().GetHead(); node; node = node->pNext)
        delete node->pItem->Clone(grid.page.get(), 0);
    });
  }
  state.counters["merged_groups_ratio_to_clone"] = clone > 0 ? merge / clone : 0;
  state.SetItemsProcessed(state.iterations() * kControls);
}
BENCHMARK(MergedGroupsBesideClone)->Unit(benchmark::kMillisecond);

}  // namespace
