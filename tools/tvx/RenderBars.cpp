#include "tools/tvx/RenderBars.h"

#include <memory>

#include "editor/DlgCustomStatus.h"
#include "editor/DlgScreensList.h"
#include "editor/DlgZoom.h"
#include "editor/EditorMessages.h"
#include "editor/MainFrame.h"
#include "editor/TavolexApp.h"
#include "platform/ui/Message.h"
#include "platform/ui/Render.h"
#include "project/Project.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"

namespace {

constexpr int kPanelType = 2020;

void DispatchPending() {
  MSG message{};
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

// A frame with the bars refreshed from a project of three pages, the second current, and
// a panel attached by USB (or none: `attached` false); `bar` picks the bar to draw.
bool RenderBar(const std::string& png, CWnd* (*bar)(CMainFrame&), bool attached = true) {
  CProject project;
  theApp.SetCurrentProject(&project);
  project.ReplaceDevice(kPanelType);
  project.AttachDevice();
  while (project.GetScreenCount() < 3) project.AddScreen();
  CScreensList* screens = project.GetScreensList();
  theApp.SetActiveScreen(screens->GetScreenAt(1));
  auto* frame = new CMainFrame;
  bool rendered = false;
  if (frame->LoadFrame(CMainFrame::kResourceId)) {
    frame->ForgetPlacement();
    frame->ActivateFrame(SW_SHOW);
    frame->SendMessage(UWM_DEVICE_PRESENCE, attached ? 1 : 0, 0);
    frame->SendMessage(UWM_REFRESH_PANES, 0, 0);
    DispatchPending();
    frame->GetCustomStatusBar()->OnBlinkTick();
    frame->UpdateWindow();
    DispatchPending();
    rendered = platform::ui::RenderWindowToPng(bar(*frame)->GetSafeHwnd(), png);
    frame->DestroyWindow();
  } else {
    delete frame;
  }
  theApp.SetActiveScreen(nullptr);
  theApp.SetCurrentProject(nullptr);
  return rendered;
}

}  // namespace

bool RenderStatusBar(const std::string& png) {
  return RenderBar(png, [](CMainFrame& frame) -> CWnd* { return frame.GetCustomStatusBar(); });
}

bool RenderStatusBarDisconnected(const std::string& png) {
  return RenderBar(
      png, [](CMainFrame& frame) -> CWnd* { return frame.GetCustomStatusBar(); }, false);
}

bool RenderPageListBar(const std::string& png) {
  return RenderBar(png, [](CMainFrame& frame) -> CWnd* { return frame.GetPageListBar(); });
}

bool RenderZoomBar(const std::string& png) {
  return RenderBar(png, [](CMainFrame& frame) -> CWnd* { return frame.GetZoomBar(); });
}
