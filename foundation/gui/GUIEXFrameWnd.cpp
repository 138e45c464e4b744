/*
 * Saves a frame window's placement to the application's profile when the window is destroyed and
 * applies it again on its first activation. Reading and writing share one profile section and the
 * same three entries, so the two sides must keep their format in step. CFramePlacement decides
 * from the saved values and the current screen what to show, and the window and its bars follow
 * that decision. Without a profile name nothing is read or written, and the decision rests on the
 * defaults.
 */
#include "foundation/gui/GUIEXFrameWnd.h"

#include "foundation/common/ParametersBase.h"
#include "foundation/gui/FramePlacement.h"
#include "platform/framework/WinApp.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/win/Display.h"

namespace COM_GUI_EX {

namespace {

constexpr LPCSTR kRectEntry = "RECT";
constexpr LPCSTR kIconEntry = "ICON";
constexpr LPCSTR kMaxEntry = "MAX";
constexpr int kMarginDesign = 50;
constexpr UINT kMinHeightMetric = 4;
constexpr UINT kMinWidthMetric = 513;

// The application names its profile section after its INI file.
LPCSTR ProfileSection(CWinApp* app) { return app && app->m_pszProfileName ? app->m_pszProfileName : nullptr; }

CFramePlacement::Screen CurrentScreen() {
  const CParametersBase& metrics = CParametersBase::GetInstance();
  CFramePlacement::Screen screen;
  screen.width = GetSystemMetrics(SM_CXSCREEN);
  screen.height = GetSystemMetrics(SM_CYSCREEN);
  screen.menuHeight = GetSystemMetrics(SM_CYMENU);
  screen.margin = 2 * metrics.Scale(kMarginDesign);
  screen.minHeight = metrics.GetUIParam(kMinHeightMetric);
  screen.minWidth = metrics.GetUIParam(kMinWidthMetric);
  return screen;
}

}  // namespace

BEGIN_MESSAGE_MAP(CGUIEXFrameWnd, CMDIFrameWnd)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

void CGUIEXFrameWnd::ActivateFrame(int cmdShow) {
  if (m_bFirstActivation) {
    // Cleared before restoring, so later activations keep the show command they were given. On the
    // first one the restored command replaces the caller's.
    m_bFirstActivation = FALSE;
    cmdShow = RestorePlacement();
  }
  CMDIFrameWnd::ActivateFrame(cmdShow);
}

int CGUIEXFrameWnd::RestorePlacement() {
  CWinApp* app = AfxGetApp();
  const LPCSTR section = ProfileSection(app);
  CString saved;
  int icon = 0;
  // With nothing saved, the maximised flag starts as 1, the same default as the profile read
  // below.
  int max = 1;
  if (section) {
    saved = app->GetProfileString(section, kRectEntry, "");
    icon = static_cast<int>(app->GetProfileInt(section, kIconEntry, 0));
    max = static_cast<int>(app->GetProfileInt(section, kMaxEntry, 1));
  }
  CRect window;
  GetWindowRect(&window);
  // The window's present size goes in along with the saved values.
  const CFramePlacement::Decision decision =
      CFramePlacement::Decide(saved, icon, max, CurrentScreen(), SIZE{window.Width(), window.Height()});
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  placement.flags = decision.flags;
  placement.showCmd = decision.showCmd;
  placement.ptMinPosition = POINT{0, 0};
  placement.ptMaxPosition = POINT{-GetSystemMetrics(SM_CXBORDER), -GetSystemMetrics(SM_CYBORDER)};
  placement.rcNormalPosition = decision.normal;
  SetWindowPlacement(m_hWnd, &placement);
  // The bars' saved docking state belongs to the saved placement: a default start keeps
  // the bars where the frame put them.
  if (section && !decision.defaultPlacement && CanLoadBarState()) LoadBarState(section);
  return static_cast<int>(decision.showCmd);
}

void CGUIEXFrameWnd::OnDestroy() {
  // Saved before the base class handles the destruction, while the window handle can still be
  // asked for its placement.
  SavePlacement();
  CMDIFrameWnd::OnDestroy();
}

// A hidden frame reads as normal and writes 0 for both flags.
void CGUIEXFrameWnd::SavePlacement() {
  CWinApp* app = AfxGetApp();
  const LPCSTR section = ProfileSection(app);
  if (!section) return;
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  // On failure the entries from the last save stay as they were.
  if (!GetWindowPlacement(m_hWnd, &placement)) return;
  int icon = 0;
  int max = 0;
  if (placement.showCmd == SW_SHOWMAXIMIZED) max = 1;
  if (placement.showCmd == SW_SHOWMINIMIZED) {
    icon = 1;
    // For a minimised window, flags tell whether restoring it would maximise it, so both entries
    // can be 1 together.
    max = placement.flags ? 1 : 0;
  }
  // Only the rectangle is blanked; the two flags and the bar state keep their earlier values.
  if (m_bForgetPlacement) {
    app->WriteProfileString(section, kRectEntry, "");
    return;
  }
  app->WriteProfileString(section, kRectEntry, CFramePlacement::FormatRect(placement.rcNormalPosition));
  app->WriteProfileInt(section, kIconEntry, icon);
  app->WriteProfileInt(section, kMaxEntry, max);
  SaveBarState(section);
}

}  // namespace COM_GUI_EX
