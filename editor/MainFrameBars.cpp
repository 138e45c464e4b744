// The main frame's bars: the six toolbars, the page list and zoom bars, the hidden standard
// status bar and the editor's own status bar, their fixed arrangement and the messages the
// frame passes on to them.
#include <iterator>

#include "editor/DlgCustomStatus.h"
#include "editor/DlgScreensList.h"
#include "editor/DlgZoom.h"
#include "editor/EditorMessages.h"
#include "editor/MainFrame.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/gui/ColorStyleBase.h"
#include "foundation/gui/GUIEXToolbar.h"
#include "platform/framework/CmdUI.h"
#include "platform/framework/DockBar.h"
#include "platform/framework/StatusBar.h"

namespace {

constexpr UINT kItemMarginMetric = 517;
constexpr int kMaskColour = 16;
constexpr int kGradientTop = 17;
constexpr int kGradientBottom = 18;
constexpr DWORD kToolbarStyle =
    WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC;
const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};

int MainFrameBarsMetric(UINT index) { return CParametersBase::GetInstance().GetUIParam(index); }

}  // namespace

COM_GUI_EX::CGUIEXToolbar* CMainFrame::GetToolbar(UINT id) const {
  for (int i = 0; i < kToolbarCount; ++i)
    if (kToolbarIds[i] == id) return m_toolbars[i].get();
  return nullptr;
}

BOOL CMainFrame::CreateToolbars() {
  for (int i = 0; i < kToolbarCount; ++i) {
    auto toolbar = std::make_unique<COM_GUI_EX::CGUIEXToolbar>();
    if (!toolbar->CreateEx(this, TBSTYLE_FLAT, kToolbarStyle, CRect(0, 0, 0, 0), kToolbarIds[i]) ||
        !toolbar->LoadToolBar(kToolbarResources[i]))
      return FALSE;
    m_toolbars[i] = std::move(toolbar);
  }
  for (const auto& toolbar : m_toolbars) {
    toolbar->SetMaskColor(GetStyleColor(kMaskColour));
    toolbar->SetBkColors(GetStyleColorARGB(kGradientTop), GetStyleColorARGB(kGradientBottom));
    toolbar->SetItemMargin(MainFrameBarsMetric(kItemMarginMetric));
  }
  EnableDocking(CBRS_ALIGN_ANY);
  for (const auto& toolbar : m_toolbars) {
    toolbar->EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(toolbar.get());
  }
  return TRUE;
}

BOOL CMainFrame::CreatePageListAndZoomBars() {
  m_pPageListBar = std::make_unique<CDlgScreensList>();
  if (!m_pPageListBar->Create(this)) return FALSE;
  m_pZoomBar = std::make_unique<CDlgZoom>();
  if (!m_pZoomBar->Create(this)) return FALSE;
  for (CControlBar* bar : {static_cast<CControlBar*>(m_pPageListBar.get()), static_cast<CControlBar*>(m_pZoomBar.get())}) {
    bar->EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(bar);
  }
  return TRUE;
}

// The standard status bar is made for the framework's indicators but never shown: the
// editor's own status bar takes its place.
BOOL CMainFrame::CreateStatusBars() {
  m_pStandardStatusBar = std::make_unique<CStatusBar>();
  if (!m_pStandardStatusBar->Create(this) || !m_pStandardStatusBar->SetIndicators(kIndicators, 4)) return FALSE;
  m_pCustomStatusBar = std::make_unique<CDlgCustomStatus>();
  return m_pCustomStatusBar->Create(this);
}

// Each placement reads the window rectangles of bars placed before it, so the layout is
// brought up to date first.
void CMainFrame::DockRightOf(CControlBar* left, CControlBar* bar) {
  if (!left || !bar) return;
  RecalcLayout();
  CRect place;
  left->GetWindowRect(&place);
  const int width = place.Width();
  place.left = place.right - MainFrameBarsMetric(kItemMarginMetric);
  place.right = place.left + width;
  DockControlBar(bar, AFX_IDW_DOCKBAR_TOP, &place);
}

void CMainFrame::DockUnder(CControlBar* above, CControlBar* bar) {
  if (!above || !bar) return;
  RecalcLayout();
  CRect place;
  above->GetWindowRect(&place);
  place.OffsetRect(0, place.Height());
  DockControlBar(bar, AFX_IDW_DOCKBAR_TOP, &place);
}

void CMainFrame::DockBars(BOOL reset) {
  CControlBar* project = GetToolbar(200);
  if (!project || !m_pPageListBar || !m_pZoomBar) return;
  // Each bar is placed by the window rectangles of the bars before it in its row, so the
  // rows are made whole first; a frame narrower than the arrangement wraps them afterwards.
  auto* top = dynamic_cast<CDockBar*>(GetControlBar(AFX_IDW_DOCKBAR_TOP));
  if (top) top->SetWrapping(FALSE);
  if (reset) {
    RecalcLayout();
    CRect place;
    project->GetWindowRect(&place);
    const CRect first(0, 0, place.Width(), place.Height());
    DockControlBar(project, AFX_IDW_DOCKBAR_TOP, &first);
  }
  DockRightOf(project, GetToolbar(203));
  DockUnder(project, GetToolbar(201));
  DockRightOf(GetToolbar(201), m_pPageListBar.get());
  DockRightOf(m_pPageListBar.get(), m_pZoomBar.get());
  DockRightOf(m_pZoomBar.get(), GetToolbar(208));
  DockRightOf(GetToolbar(208), GetToolbar(209));
  DockUnder(GetToolbar(201), GetToolbar(202));
  if (top) top->SetWrapping(TRUE);
  RecalcLayout();
}

void CMainFrame::OnResetLayout() {
  DockBars(TRUE);
  ForgetPlacement();
}

void CMainFrame::OnStatusBar() {
  if (!m_pCustomStatusBar) return;
  ShowControlBar(m_pCustomStatusBar.get(), m_pCustomStatusBar->IsVisible() ? FALSE : TRUE, FALSE);
}

void CMainFrame::OnUpdateStatusBar(CCmdUI* cmdUI) {
  cmdUI->Enable(TRUE);
  cmdUI->SetCheck(m_pCustomStatusBar && m_pCustomStatusBar->IsVisible() ? 1 : 0);
}

void CMainFrame::PostToBar(CControlBar* bar, UINT message, WPARAM wParam, LPARAM lParam) {
  if (bar && bar->GetSafeHwnd()) bar->PostMessage(message, wParam, lParam);
}

LRESULT CMainFrame::OnRefreshPanes(WPARAM wParam, LPARAM lParam) {
  SendToAttributesBar(UWM_REFRESH_PANES, wParam, lParam);
  PostToBar(m_pZoomBar.get(), UWM_REFRESH_PANES, wParam, lParam);
  PostToBar(m_pPageListBar.get(), UWM_REFRESH_PANES, wParam, lParam);
  PostToBar(m_pCustomStatusBar.get(), UWM_REFRESH_PANES, wParam, lParam);
  return 0;
}

LRESULT CMainFrame::OnZoomWheel(WPARAM wParam, LPARAM lParam) {
  PostToBar(m_pZoomBar.get(), UWM_ZOOM_WHEEL, wParam, lParam);
  return 0;
}

LRESULT CMainFrame::OnDevicePresence(WPARAM wParam, LPARAM lParam) {
  PostToBar(m_pCustomStatusBar.get(), UWM_DEVICE_PRESENCE, wParam, lParam);
  return 0;
}

// A page renamed in the attribute pane: the page list shows the new name, the view its caption.
LRESULT CMainFrame::OnTitleChanged(WPARAM wParam, LPARAM lParam) {
  PostToBar(m_pPageListBar.get(), UWM_REFRESH_PANES, wParam, lParam);
  PostToActiveView(UWM_TITLE_CHANGED, wParam, lParam);
  return 0;
}
