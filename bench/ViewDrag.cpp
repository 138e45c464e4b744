// A paint of the screen view while a drag is tracked (the cached picture and the drag's
// outlines) beside a full repaint of the same 800 x 480 screen with 200 controls, in the same
// run. Report: DragPaint's time over FullPaint's (goal 0.1 or less, so a drag stays smooth
// on a full page); DragPaintWholeWindow's over FullPaint's for a drag paint of the whole window.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "editor/EditorStartup.h"
#include "editor/MainFrame.h"
#include "editor/TavolexApp.h"
#include "editor/TavolexDoc.h"
#include "editor/TavolexView.h"
#include "foundation/common/Language.h"
#include "foundation/gui/GUIKit.h"
#include "platform/ui/Message.h"
#include "project/ControlBase.h"
#include "project/ControlFactory.h"
#include "project/Project.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"

namespace {

constexpr int kControls = 200;
// Shapes, texts, pictures, buttons and lights, in turn.
constexpr int kTypes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 17, 29};

std::string WriteProjectFile() {
  CLanguage::GetInstance().SelectLanguage();
  CLanguage::GetInstance().ApplyLanguage();
  CProject project;
  project.ReplaceDevice(2020);
  project.AttachDevice();
  CScreenBase* screen = project.GetScreensList()->GetScreenAt(0);
  for (int c = 0; c < kControls; ++c) {
    CControlBase* control = CreateControl(kTypes[c % std::size(kTypes)], screen, 1, 0);
    control->SetX((c % 20) * 40);
    control->SetY((c / 20) * 48);
    control->SetWidth(36);
    control->SetHeight(40);
    screen->AddControl(control, 1);
  }
  screen->ClearSelection(nullptr);
  std::vector<BYTE> bytes(static_cast<std::size_t>(project.Save(nullptr, 0)));
  project.Save(bytes.data(), static_cast<UINT>(bytes.size()));
  const std::string path = "/tmp/bench_ViewDrag." + std::to_string(::getpid()) + ".RVLM";
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return std::string();
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  std::fclose(file);
  return written ? path : std::string();
}

void Mouse(CTavolexView* view, UINT message, WPARAM flags, int x, int y) {
  view->SendMessage(message, flags, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
}

// The editor with the project open; the view's first paint has filled its cache.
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
    // Shown, as the editor shows it: a window that is not shown is never painted.
    m_frame->ActivateFrame(SW_SHOW);
    app.m_pMainWnd = m_frame;
    auto* document = dynamic_cast<CTavolexDoc*>(app.OpenDocumentFile(m_path.c_str()));
    m_view = document ? document->GetCurrentView() : nullptr;
    if (m_view) Paint();
  }
  ~CEditorWithProject() {
    CTavolexApp& app = CTavolexApp::GetApp();
    app.CloseAllDocuments(FALSE);
    m_frame->DestroyWindow();
    app.m_pMainWnd = nullptr;
    COM_GUI_EX::ShutdownGUIKit();
    if (!m_path.empty()) std::remove(m_path.c_str());
  }
  CEditorWithProject(const CEditorWithProject&) = delete;
  CEditorWithProject& operator=(const CEditorWithProject&) = delete;

  CTavolexView* View() const { return m_view; }
  void Paint() {
    m_view->RedrawWindow();
    m_view->UpdateWindow();
  }

 private:
  CMainFrame* m_frame = nullptr;
  CTavolexView* m_view = nullptr;
  std::string m_path;
};

void FullPaint(benchmark::State& state) {
  CEditorWithProject editor;
  if (!editor.View()) {
    state.SkipWithError("the project did not open");
    return;
  }
  for (auto _ : state) editor.Paint();
}
BENCHMARK(FullPaint)->Unit(benchmark::kMicrosecond);

// Ten controls of the first row selected by a band, then pressed for a drag.
bool StartDrag(CEditorWithProject& editor) {
  CTavolexView* view = editor.View();
  Mouse(view, WM_LBUTTONDOWN, MK_LBUTTON, 2, 2);
  Mouse(view, WM_MOUSEMOVE, MK_LBUTTON, 401, 44);
  Mouse(view, WM_LBUTTONUP, 0, 401, 44);
  editor.Paint();
  Mouse(view, WM_MOUSEMOVE, 0, 20, 20);
  Mouse(view, WM_LBUTTONDOWN, MK_LBUTTON, 20, 20);
  return view->IsTracking();
}

// Every paint of the drag as the view makes it: a move, then the repaint its timer asks for
// (where the outlines were and are).
void DragPaint(benchmark::State& state) {
  CEditorWithProject editor;
  CTavolexView* view = editor.View();
  if (!view || !StartDrag(editor)) {
    state.SkipWithError(view ? "the drag was not tracked" : "the project did not open");
    return;
  }
  int step = 0;
  for (auto _ : state) {
    step = (step + 1) % 100;
    Mouse(view, WM_MOUSEMOVE, MK_LBUTTON, 20 + step, 60 + step);
    view->SendMessage(WM_TIMER, CTavolexView::kRepaintTimer, 0);
    view->UpdateWindow();
  }
  Mouse(view, WM_LBUTTONUP, 0, 20 + step, 60 + step);
}
BENCHMARK(DragPaint)->Unit(benchmark::kMicrosecond);

// The same drag with the whole window painted each time (a window uncovered mid-drag).
void DragPaintWholeWindow(benchmark::State& state) {
  CEditorWithProject editor;
  CTavolexView* view = editor.View();
  if (!view || !StartDrag(editor)) {
    state.SkipWithError(view ? "the drag was not tracked" : "the project did not open");
    return;
  }
  int step = 0;
  for (auto _ : state) {
    step = (step + 1) % 100;
    Mouse(view, WM_MOUSEMOVE, MK_LBUTTON, 20 + step, 60 + step);
    editor.Paint();
  }
  Mouse(view, WM_LBUTTONUP, 0, 20 + step, 60 + step);
}
BENCHMARK(DragPaintWholeWindow)->Unit(benchmark::kMicrosecond);

}  // namespace
