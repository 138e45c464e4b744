// Opening a project in the editor, beside loading the same file into a project alone, in the
// same run: the document reads the file, opens one window per screen and draws the first
// screen in its view. The bench's project has 100 screens of 50 controls.
//
// The document waits a fixed second after every read on the process clock; the bench runs on
// a manual clock that a helper thread keeps moving, so that the wait ends at once and what is
// measured is the work. Report: OpenDocument's time over LoadProject's (goal 1.5 or less).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/GeneratedProject.h"
#include "editor/EditorStartup.h"
#include "editor/MainFrame.h"
#include "editor/TavolexApp.h"
#include "editor/TavolexDoc.h"
#include "editor/TavolexView.h"
#include "foundation/gui/GUIKit.h"
#include "platform/ui/Message.h"
#include "platform/win/Clock.h"

namespace {

using bench_project::GeneratedProject;

std::string WriteProjectFile() {
  const std::vector<BYTE>& bytes = GeneratedProject();
  const std::string path = "/tmp/bench_OpenProject." + std::to_string(::getpid()) + ".RVLM";
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return std::string();
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  std::fclose(file);
  return written ? path : std::string();
}

void DispatchPending() {
  MSG message{};
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

void LoadProject(benchmark::State& state) {
  const std::vector<BYTE>& bytes = GeneratedProject();
  for (auto _ : state) {
    auto project = std::make_unique<CProject>();
    if (project->Load(bytes.data(), static_cast<UINT>(bytes.size())) != static_cast<int>(bytes.size())) {
      state.SkipWithError("the generated project did not load whole");
      return;
    }
    state.PauseTiming();
    project.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(LoadProject)->Unit(benchmark::kMillisecond);

void OpenDocument(benchmark::State& state) {
  StartEditorServices({.chinese = 0, .displayFactor = 1.0});
  COM_GUI_EX::StartupGUIKit(nullptr);
  CTavolexApp& app = CTavolexApp::GetApp();
  app.AddEditorDocTemplate();
  auto* frame = new CMainFrame;
  const std::string path = WriteProjectFile();
  if (path.empty() || !frame->LoadFrame(CMainFrame::kResourceId)) {
    state.SkipWithError("no main window or project file");
    return;
  }
  frame->ForgetPlacement();
  app.m_pMainWnd = frame;
  platform::SetManualClock(1000, 1710495012);
  std::atomic<bool> running{true};
  std::thread clock([&running] {
    while (running) {
      platform::AdvanceManualClock(1000);
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
  });
  for (auto _ : state) {
    auto* document = dynamic_cast<CTavolexDoc*>(app.OpenDocumentFile(path.c_str()));
    CTavolexView* view = document ? document->GetCurrentView() : nullptr;
    if (!view) {
      state.SkipWithError("the project did not open");
      break;
    }
    view->RedrawWindow();
    view->UpdateWindow();
    state.PauseTiming();
    app.CloseAllDocuments(FALSE);
    DispatchPending();
    state.ResumeTiming();
  }
  running = false;
  clock.join();
  platform::UseSystemClock();
  frame->DestroyWindow();
  app.m_pMainWnd = nullptr;
  COM_GUI_EX::ShutdownGUIKit();
  std::remove(path.c_str());
}
BENCHMARK(OpenDocument)->Unit(benchmark::kMillisecond);

}  // namespace
