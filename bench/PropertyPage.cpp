// What showing a selection in the property grid costs. Rebinding the control page to a
// control of the other type (its rows recycled by kind) beside making the page anew for
// it; and laying out the multiple-selection page of 50 controls (its merged groups built
// again) beside cloning the same 50 controls. Each pair is measured in the same iterations.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "devices/DeviceBase.h"
#include "devices/DeviceCollection.h"
#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/gui/GUIEXDC.h"
#include "foundation/gui/GUIKit.h"
#include "platform/ui/Wnd.h"
#include "project/ControlBase.h"
#include "project/DefaultAttributes.h"
#include "project/ScreenBase.h"
#include "properties/DspControl.h"
#include "properties/DspMultiControls.h"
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

struct tagGrid {
  tagGrid() {
    CLanguage::GetInstance().SelectLanguage();
    CLanguage::GetInstance().ApplyLanguage();
    CFontNameDspF::GetInstance()->BuildFontList();
    CDefaultAttributes::GetInstance().LoadDefaults();
    if (CParametersBase::GetInstance().Scale(100) == 0) CParametersBase::GetInstance().Init(1.0);
    COM_GUI_EX::StartupGUIKit(nullptr);
    pane.CreateEx(0, nullptr, "pane", WS_POPUP, 0, 0, 320, 800, nullptr, nullptr);
    device = CDeviceCollection::GetInstance().CreateDevice(2020);
    page = std::make_unique<CScreenBase>(1);
    page->SetDevice(device.get());
    for (int i = 0; i < kControls; ++i) {
      CControlBase* control = page->CreateControl(kTypes[i % 4]);
      control->SetX(10 + (i % 10) * 70);
      control->SetY(10 + (i / 10) * 40);
    }
    page->SelectAll();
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
