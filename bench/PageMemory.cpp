// The editor's memory while a person pages through a project: 60 screens of 28 controls on a
// 1024 x 600 panel, opened in the editor's document with one window per screen, each page shown
// once with Next Page and painted as the editor's message loop paints it. The main window is
// shown, so that the views draw as on a display.
//
// Report, as counters: the process's resident memory and the heap in use with the first page
// shown and after the last one, in MiB, and `ratio` (resident after all pages over resident
// with the first page shown) and `heap_ratio` likewise. The goal is a ratio near 1: what the
// editor holds follows the windows it shows, not the pages a person has looked at. Beside it,
// the time to show a page again that was shown before (its pictures are made anew).
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "editor/EditorStartup.h"
#include "editor/MainFrame.h"
#include "editor/TavolexApp.h"
#include "editor/TavolexDoc.h"
#include "editor/TavolexView.h"
#include "foundation/gui/GUIKit.h"
#include "platform/ui/Message.h"
#include "foundation/common/Language.h"
#include "project/ControlBase.h"
#include "project/ControlFactory.h"
#include "project/Project.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"

namespace {

constexpr int kPanelType = 2030;  // 1024 x 600
constexpr int kScreens = 60;
constexpr int kControlsPerScreen = 28;
// Shapes, texts and pictures, buttons and lights, in turn.
constexpr int kTypes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 17, 29};
constexpr double kMiB = 1024.0 * 1024.0;

std::vector<BYTE> ProjectBytes() {
  CLanguage::GetInstance().SelectLanguage();
  CLanguage::GetInstance().ApplyLanguage();
  CProject project;
  project.ReplaceDevice(kPanelType);
  project.AttachDevice();
  CScreensList* screens = project.GetScreensList();
  while (screens->GetScreenCount() < kScreens) screens->AddNewScreen();
  for (int s = 0; s < kScreens; ++s) {
    CScreenBase* screen = screens->GetScreenAt(s);
    for (int c = 0; c < kControlsPerScreen; ++c) {
      CControlBase* control = CreateControl(kTypes[(s + c) % std::size(kTypes)], screen, 1, 0);
      control->SetX((c % 7) * 140 + 10);
      control->SetY((c / 7) * 140 + 10);
      control->SetWidth(120);
      control->SetHeight(100);
      screen->AddControl(control, 1);
    }
    screen->ClearSelection(nullptr);
  }
  std::vector<BYTE> bytes(static_cast<std::size_t>(project.Save(nullptr, 0)));
  project.Save(bytes.data(), static_cast<UINT>(bytes.size()));
  return bytes;
}

std::string WriteProjectFile() {
  const std::vector<BYTE> bytes = ProjectBytes();
  const std::string path = "/tmp/bench_PageMemory." + std::to_string(::getpid()) + ".RVLM";
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return std::string();
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  std::fclose(file);
  return written ? path : std::string();
}

// What the editor's message loop does between two key presses: posted messages, then the
// paints of every window that became invalid.
void DispatchPending() {
  MSG message{};
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

double ResidentMiB() {
  FILE* status = std::fopen("/proc/self/status", "r");
  if (!status) return 0;
  char line[256];
  unsigned long long kib = 0;
  while (std::fgets(line, sizeof line, status))
    if (std::strncmp(line, "VmRSS:", 6) == 0 && std::sscanf(line + 6, "%llu", &kib) == 1) break;
  std::fclose(status);
  return static_cast<double>(kib) * 1024.0 / kMiB;
}

double HeapInUseMiB() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd) / kMiB;
}

// The editor's main window, shown, with the project open on its first page.
class CEditorWithProject {
 public:
  CEditorWithProject() {
    StartEditorServices({.chinese = 0, .displayFactor = 1.0});
    COM_GUI_EX::StartupGUIKit(nullptr);
    CTavolexApp& app = CTavolexApp::GetApp();
    if (!app.GetFirstDocTemplatePosition()) app.AddEditorDocTemplate();
    m_frame = new CMainFrame;
    m_path = WriteProjectFile();
    if (m_path.empty() || !m_frame->LoadFrame(CMainFrame::kResourceId)) return;
    m_frame->ForgetPlacement();
    m_frame->ActivateFrame(SW_SHOW);
    app.m_pMainWnd = m_frame;
    m_document = dynamic_cast<CTavolexDoc*>(app.OpenDocumentFile(m_path.c_str()));
    if (m_document && !m_document->GetProject()) m_document = nullptr;
    DispatchPending();
  }
  ~CEditorWithProject() {
    CTavolexApp& app = CTavolexApp::GetApp();
    app.CloseAllDocuments(FALSE);
    DispatchPending();
    m_frame->DestroyWindow();
    app.m_pMainWnd = nullptr;
    COM_GUI_EX::ShutdownGUIKit();
    if (!m_path.empty()) std::remove(m_path.c_str());
  }
  CEditorWithProject(const CEditorWithProject&) = delete;
  CEditorWithProject& operator=(const CEditorWithProject&) = delete;

  CTavolexDoc* Document() const { return m_document; }
  int CurrentPage() const { return m_document->GetProject()->GetCurrentScreenIndex(); }

 private:
  CMainFrame* m_frame = nullptr;
  CTavolexDoc* m_document = nullptr;
  std::string m_path;
};

void PagingThroughAProject(benchmark::State& state) {
  double firstResident = 0, firstHeap = 0, lastResident = 0, lastHeap = 0;
  int shown = 0;
  for (auto _ : state) {
    CEditorWithProject editor;
    CTavolexDoc* document = editor.Document();
    if (!document) {
      state.SkipWithError("the project did not open");
      break;
    }
    firstResident = ResidentMiB();
    firstHeap = HeapInUseMiB();
    shown = 1;
    for (int page = 1; page < kScreens; ++page) {
      document->OnNextPage();
      DispatchPending();
      if (editor.CurrentPage() == page) ++shown;
    }
    lastResident = ResidentMiB();
    lastHeap = HeapInUseMiB();
  }
  if (shown != kScreens) state.SkipWithError("not every page was shown");
  state.counters["pages"] = shown;
  state.counters["first_MiB"] = firstResident;
  state.counters["last_MiB"] = lastResident;
  state.counters["ratio"] = firstResident > 0 ? lastResident / firstResident : 0;
  state.counters["heap_first_MiB"] = firstHeap;
  state.counters["heap_last_MiB"] = lastHeap;
  state.counters["heap_ratio"] = firstHeap > 0 ? lastHeap / firstHeap : 0;
}
// One pass: the figures are of memory, and a second pass would start from the first's.
BENCHMARK(PagingThroughAProject)->Iterations(1)->Unit(benchmark::kMillisecond);

// What a page costs to show again once seen: Previous Page and Next Page in turn, each
// painted, between the first two pages.
void ShowingASeenPageAgain(benchmark::State& state) {
  CEditorWithProject editor;
  CTavolexDoc* document = editor.Document();
  if (!document) {
    state.SkipWithError("the project did not open");
    return;
  }
  document->OnNextPage();
  DispatchPending();
  for (auto _ : state) {
    if (editor.CurrentPage() == 1)
      document->OnPreviousPage();
    else
      document->OnNextPage();
    DispatchPending();
  }
}
BENCHMARK(ShowingASeenPageAgain)->Unit(benchmark::kMillisecond);

}  // namespace
