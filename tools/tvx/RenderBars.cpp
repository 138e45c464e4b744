#include "tools/tvx/RenderBars.h"

#include <memory>

#include "editor/DlgCustomStatus.h"
#include "editor/DlgScreensList.h"
#include "editor/DlgZoom.h"
#include "editor/EditorMessages.h"
#include "editor/MainFrame.h"
#include "editor/TavolexApp.h"
#include "foundation/common/DialogText.h"
#include "platform/ui/Message.h"
#include "platform/ui/Render.h"
#include "project/Project.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"

namespace {

constexpr int kPanelType = 2020;
constexpr int kFrameHeight = 700;

// The longest values the sections show in use: large counts, a compiled package of a thousand
// kilobytes, a save capacity of many records over many days.
void ShowLongValues(CDlgCustomStatus& status, const CString& deviceType) {
  using dialog_text::Text;
  CString values[4];
  values[0] = deviceType;
  values[1].Format(Text(10604), 999, 9999);
  CString time;
  time.Format(Text(10607), 28);
  time.Replace("%H:%M", "23:59");
  values[2].Format(Text(10606), "1023.99 KB", time.GetString());
  CString days;
  days.Format(Text(10653), 999.0);
  values[3].Format(Text(10651), 999999);
  values[3] += ", " + days;
  status.ShowValues(values);
}

void DispatchPending() {
  MSG message{};
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

// A frame with the bars refreshed from a project of three pages, the second current, and
// a panel attached by USB (or none: `attached` false); `bar` picks the bar to draw. With a
// `width`, the frame is that wide and the status bar shows its longest values.
bool RenderBar(const std::string& png, CWnd* (*bar)(CMainFrame&), bool attached = true, int width = 0) {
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
    if (width > 0) {
      ShowLongValues(*frame->GetCustomStatusBar(), frame->GetCustomStatusBar()->GetDeviceTypeValue());
      frame->MoveWindow(0, 0, width, kFrameHeight, TRUE);
      frame->RecalcLayout();
      DispatchPending();
    }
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

bool RenderStatusBarAt(const std::string& png, int width) {
  return RenderBar(
      png, [](CMainFrame& frame) -> CWnd* { return frame.GetCustomStatusBar(); }, false, width);
}
