// The simulation window's full redraw of an 800 × 480 page (the background and frame copied,
// the page drawn into the panel surface, the panel and the status line copied into the back
// buffer, the back buffer to the window) beside the page's own drawing into one surface of
// that size: background and controls. Reports time per redraw and, measured in the same
// iterations, its ratio to the page's own drawing: what the window adds.
#include <benchmark/benchmark.h>

#include "bench/EditorSetup.h"
#include "bench/GeneratedProject.h"
#include "bench/Stopwatch.h"
#include "foundation/gui/GUIEXDC.h"
#include "foundation/gui/GUIKit.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/ui/DialogApi.h"
#include "platform/ui/Message.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Window.h"
#include "platform/win/SystemTime.h"
#include "project/ScreenBase.h"
#include "simulation/DlgHMIExecute.h"
#include "simulation/HMICommInsideManager.h"
#include "simulation/HMICommManager.h"
#include "simulation/HMIExecuteDrawMG.h"
#include "simulation/HMIExecuteLogicProcess.h"
#include "simulation/HMIExecuteMG.h"

namespace {

constexpr int kPanel = 2020;  // 800 x 480

using bench::Seconds;

void PumpUntilStarted(const CDlgHMIExecute& window) {
  const ULONGLONG start = GetTickCount64();
  while (window.IsStartPending() && GetTickCount64() - start < 30000) {
    MSG message{};
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    Sleep(5);
  }
}

void WindowRedrawBesidePageDrawing(benchmark::State& state) {
  bench::PrepareEditor();
  COM_GUI_EX::StartupGUIKit(nullptr);
  const std::vector<BYTE>& bytes = bench_project::GeneratedProject();
  CHMIExecuteMG& host = CHMIExecuteMG::GetInstance();
  if (!host.LoadProject(bytes.data(), static_cast<DWORD>(bytes.size()))) {
    state.SkipWithError("the project does not load");
    return;
  }
  CHMICommManager master(false);
  CHMIExecuteDrawMG screens(&master);
  CHMIExecuteLogicProcess logic(&screens, &master, false);
  CHMICommInsideManager clock(&master);
  CDlgHMIExecute window(kPanel, {&master, &screens, &logic, &clock});
  // No PLC (a loopback port nobody serves) on a set station, so that no settings are asked.
  COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri serial;
  const BYTE loopback[4] = {127, 0, 0, 1};
  window.OverrideConnection(CDlgHMIExecute::kConnectTcp, serial, 1, loopback, 1);
  HWND measured = nullptr;
  const auto previous = platform::ui::SetModalHook([&](HWND shown) {
    if (measured != nullptr) {
      EndDialog(shown, IDCANCEL);
      return;
    }
    measured = shown;
    PumpUntilStarted(window);
    CScreenBase* page = screens.GetCurrentScreen();
    CDC reference;
    reference.Attach(GetDC(nullptr));
    double redrawn = 0, anchored = 0;
    {
      COM_GUI_EX::CGUIEXDC surface(&reference, 800, 480);
      const CRect panel = window.GetGeometry().panel;
      for (auto _ : state) {
        redrawn += Seconds([&] {
          // The 600 ms redraw: the page marked changed and the panel repainted.
          page->SetModified();
          InvalidateRect(shown, &panel, FALSE);
          UpdateWindow(shown);
        });
        anchored += Seconds([&] {
          page->SetModified();
          page->DrawBackground(&surface);
          page->DrawControls(&surface);
        });
      }
    }
    ReleaseDC(nullptr, reference.Detach());
    state.counters["ratio_to_page_drawing"] = anchored > 0 ? redrawn / anchored : 0;
    state.SetItemsProcessed(state.iterations());
    EndDialog(shown, IDOK);
  });
  window.DoModal();
  platform::ui::SetModalHook(previous);
  COM_GUI_EX::ShutdownGUIKit();
}
BENCHMARK(WindowRedrawBesidePageDrawing)->Unit(benchmark::kMillisecond);

}  // namespace
