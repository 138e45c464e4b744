#include "tools/tvx/RenderEditor.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "editor/AttributesSetView.h"
#include "editor/DlgAttributesSet.h"
#include "editor/EditorStartup.h"
#include "editor/MainFrame.h"
#include "editor/TavolexApp.h"
#include "editor/TavolexDoc.h"
#include "editor/TavolexView.h"
#include "foundation/gui/GUIKit.h"
#include "platform/framework/MDIChildWnd.h"
#include "platform/ui/Message.h"
#include "platform/ui/Render.h"
#include "platform/win/DisplayModel.h"
#include "platform/win/SystemTime.h"
#include "tools/tvx/EditorInput.h"

namespace {

void DispatchPending() {
  MSG message{};
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

// The attribute pane builds its page on its timer's first tick after the project opened.
void WaitForAttributePane(CMainFrame* frame) {
  constexpr ULONGLONG kWaitMilliseconds = 5000;
  CDlgAttributesSet* bar = frame->GetAttributesBar();
  CAttributesSetView* pane = bar ? bar->GetPane() : nullptr;
  if (!pane) return;
  const ULONGLONG start = GetTickCount64();
  MSG message{};
  while ((pane->GetRebuildCount() == 0 || pane->IsRebuildPending()) && GetTickCount64() - start < kWaitMilliseconds) {
    if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    else Sleep(1);
  }
  DispatchPending();
}

constexpr char kUsage[] =
    "usage: tvx render-editor [IN.RVLM] OUT.png [--screen N] [--input STEPS] [--save-as OUT.RVLM] [--lang en|zh] "
    "[--desktop WxH]\n";

struct tagEditorRender {
  const char* project = nullptr;
  const char* png = nullptr;
  int screen = -1;
  const char* input = nullptr;
  const char* saveAs = nullptr;
};

CTavolexView* ActiveView(CMainFrame* frame) {
  CMDIChildWnd* child = frame->MDIGetActive();
  return child ? dynamic_cast<CTavolexView*>(child->GetActiveView()) : nullptr;
}

// The input goes to the active view once it has drawn the screen, as a person's would.
bool ApplyInputAndSave(CMainFrame* frame, CTavolexDoc* document, const tagEditorRender& render) {
  if (render.input) {
    CTavolexView* view = ActiveView(frame);
    if (!view) {
      std::fprintf(stderr, "tvx: no screen window takes the input\n");
      return false;
    }
    view->UpdateWindow();
    SendEditorInput(*view, render.input);
  }
  if (render.saveAs && !document->OnSaveDocument(render.saveAs)) {
    std::fprintf(stderr, "tvx: cannot save %s\n", render.saveAs);
    return false;
  }
  return true;
}

// The bars show their buttons enabled and checked as the commands' update handlers say, as
// they do once the editor's message loop goes idle.
void UpdateAsWhenIdle(CMainFrame* frame) {
  frame->OnIdleUpdateCmdUI();
  DispatchPending();
}

// "WxH", each from 640 to 16384: the desktop the frame fills, as a screen of that size shows
// it.
bool ReadDesktopSize(const char* text, SIZE& size) {
  int width = 0;
  int height = 0;
  int used = 0;
  if (std::sscanf(text, "%dx%d%n", &width, &height, &used) != 2 || text[used] != '\0') return false;
  if (width < 640 || height < 480 || width > 16384 || height > 16384) return false;
  size = SIZE{width, height};
  return true;
}

// The main window with the project open on the screen at `screen` (its current one when
// negative), drawn into `png`. 1 when the project does not open or the picture is not written.
int RenderWithProject(CMainFrame* frame, const tagEditorRender& render) {
  const char* project = render.project;
  const char* png = render.png;
  const int screen = render.screen;
  CTavolexApp& app = CTavolexApp::GetApp();
  app.m_pMainWnd = frame;
  auto* document = dynamic_cast<CTavolexDoc*>(app.OpenDocumentFile(project));
  if (!document) {
    std::fprintf(stderr, "tvx: cannot open %s\n", project);
    app.m_pMainWnd = nullptr;
    return 1;
  }
  if (screen >= 0) document->GoToPage(screen);
  DispatchPending();
  WaitForAttributePane(frame);
  const bool applied = ApplyInputAndSave(frame, document, render);
  if (applied) UpdateAsWhenIdle(frame);
  const bool rendered = applied && platform::ui::RenderWindowToPng(frame->GetSafeHwnd(), png);
  app.CloseAllDocuments(FALSE);
  DispatchPending();
  app.m_pMainWnd = nullptr;
  if (rendered) return 0;
  if (!applied) return 1;
  std::fprintf(stderr, "tvx: cannot render the editor's window to %s\n", png);
  return 1;
}

}  // namespace

int RunRenderEditor(int argc, char** argv) {
  const char* first = nullptr;
  const char* second = nullptr;
  const char* lang = "en";
  const char* screen = nullptr;
  const char* desktop = nullptr;
  tagEditorRender render;
  bool wrong = false;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--lang") == 0 && i + 1 < argc) lang = argv[++i];
    else if (std::strcmp(argv[i], "--screen") == 0 && i + 1 < argc) screen = argv[++i];
    else if (std::strcmp(argv[i], "--input") == 0 && i + 1 < argc) render.input = argv[++i];
    else if (std::strcmp(argv[i], "--save-as") == 0 && i + 1 < argc) render.saveAs = argv[++i];
    else if (std::strcmp(argv[i], "--desktop") == 0 && i + 1 < argc) desktop = argv[++i];
    else if (!first) first = argv[i];
    else if (!second) second = argv[i];
    else wrong = true;
  }
  render.project = second ? first : nullptr;
  render.png = second ? second : first;
  char* end = nullptr;
  const long screenIndex = screen ? std::strtol(screen, &end, 10) : -1;
  if (screen && (!*screen || *end || screenIndex < 0 || screenIndex > 254)) wrong = true;
  render.screen = static_cast<int>(screenIndex);
  SIZE desktopSize{};
  if (desktop && !ReadDesktopSize(desktop, desktopSize)) wrong = true;
  std::string problem;
  if (render.input && !CheckEditorInput(render.input, problem)) {
    std::fprintf(stderr, "tvx: cannot read the input step \"%s\"\n", problem.c_str());
    wrong = true;
  }
  const bool needsProject = screen || render.input || render.saveAs;
  if (wrong || !render.png || (needsProject && !render.project) ||
      (std::strcmp(lang, "en") != 0 && std::strcmp(lang, "zh") != 0)) {
    std::fprintf(stderr, kUsage);
    return 2;
  }
  if (desktop) platform::SetDisplay({platform::DisplayMonitor{RECT{0, 0, desktopSize.cx, desktopSize.cy}}});
  StartEditorServices({.chinese = std::strcmp(lang, "zh") == 0 ? 1 : 0, .displayFactor = 1.0});
  COM_GUI_EX::StartupGUIKit(nullptr);
  if (render.project) {
    CTavolexApp::GetApp().AddEditorDocTemplate();
    // As the editor starts: the Components menu's commands insert the built-in components.
    CTavolexApp::GetApp().FillLibraryMenus();
  }
  auto* frame = new CMainFrame;
  int result = 1;
  if (frame->LoadFrame(CMainFrame::kResourceId)) {
    // The picture only: the next start of the editor keeps its own placement.
    frame->ForgetPlacement();
    // Shown as the editor shows it: the framework's own status bar hidden.
    frame->ActivateFrame(SW_SHOW);
    frame->UpdateWindow();
    DispatchPending();
    if (render.project) {
      result = RenderWithProject(frame, render);
    } else {
      UpdateAsWhenIdle(frame);
      result = platform::ui::RenderWindowToPng(frame->GetSafeHwnd(), render.png) ? 0 : 1;
      if (result != 0) std::fprintf(stderr, "tvx: cannot render the editor's window to %s\n", render.png);
    }
    frame->DestroyWindow();
  } else {
    delete frame;
    std::fprintf(stderr, "tvx: cannot render the editor's window to %s\n", render.png);
  }
  COM_GUI_EX::ShutdownGUIKit();
  return result;
}
