// The editor drawing of the curve controls: an 800 × 480 trend curve with its three channels
// and an 800 × 480 history curve with three items, each beside a Clear of the same 800 × 480
// surface (the least any drawing of that surface costs). Each reports time per drawing and,
// measured in the same iterations, its ratio to the Clear.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/EditorSetup.h"
#include "bench/Stopwatch.h"
#include "controls/ControlCurve.h"
#include "controls/ControlHistoryCurve.h"
#include "devices/DeviceBase.h"
#include "devices/DeviceCollection.h"
#include "foundation/gui/GUIEXDC.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"

namespace {

constexpr int kPanel = 2020;  // 800 x 480
constexpr int kWidth = 800;
constexpr int kHeight = 480;

using bench::Seconds;

// The editor as tvx sets it up: texts, fonts, defaults and the unscaled UI.
struct tagEditor {
  tagEditor() {
    bench::PrepareEditor();
    device = CDeviceCollection::GetInstance().CreateDevice(kPanel);
    pages.GetFirstScreen()->SetDevice(device.get());
  }
  std::unique_ptr<CDeviceBase> device;
  CScreensList pages;
};

void DrawBesideClear(benchmark::State& state, CControlBase& control) {
  control.SetX(0);
  control.SetY(0);
  control.SetWidth(kWidth);
  control.SetHeight(kHeight);
  CDC reference;
  reference.Attach(GetDC(nullptr));
  {
    COM_GUI_EX::CGUIEXDC surface(&reference, kWidth, kHeight);
    control.DrawDesign(&surface, 0, 0);  // the preview lines are made once and kept
    double drawn = 0, anchored = 0;
    for (auto _ : state) {
      drawn += Seconds([&] { control.DrawDesign(&surface, 0, 0); });
      anchored += Seconds([&] { surface.Clear(RGB(255, 255, 255)); });
    }
    state.counters["ratio_to_clear"] = anchored > 0 ? drawn / anchored : 0;
  }
  ReleaseDC(nullptr, reference.Detach());
  state.SetItemsProcessed(state.iterations());
}

void TrendCurveBesideClear(benchmark::State& state) {
  tagEditor editor;
  CControlCurve curve(editor.pages.GetFirstScreen(), 1);
  DrawBesideClear(state, curve);
}
BENCHMARK(TrendCurveBesideClear)->Unit(benchmark::kMicrosecond);

void HistoryCurveBesideClear(benchmark::State& state) {
  tagEditor editor;
  CControlHistoryCurve curve(editor.pages.GetFirstScreen(), 1);
  tagHistoryCurveData data;
  for (DWORD id : {1u, 2u, 3u}) {
    tagHistoryCurveEntry entry;
    entry.nodeId = id;
    entry.colour = RGB(40 * id, 0, 255 - 40 * id);
    data.entries.push_back(entry);
  }
  curve.SetCurveData(data);
  DrawBesideClear(state, curve);
}
BENCHMARK(HistoryCurveBesideClear)->Unit(benchmark::kMicrosecond);

}  // namespace
