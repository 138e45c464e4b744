// The main frame's style gallery: made once for the first control that asks, refilled for
// every later one, and placed left of the attribute pane down to the custom status bar.
#include "editor/DlgAttributesSet.h"
#include "editor/DlgCustomStatus.h"
#include "editor/MainFrame.h"
#include "foundation/common/ParametersBase.h"
#include "platform/framework/MDIChildWnd.h"
#include "project/ControlBase.h"
#include "project/ControlFactory.h"
#include "properties/DlgCtrlStyles.h"

namespace {

constexpr int kPopupMargin = 5;

}  // namespace

LRESULT CMainFrame::OnShowStylePopup(WPARAM /*wParam*/, LPARAM lParam) {
  auto* control = reinterpret_cast<CControlBase*>(lParam);
  if (!control) return 0;
  const int type = control->GetType();
  if (type < kFirstControlType || type > kLastControlType) return 0;
  const int margin = CParametersBase::GetInstance().Scale(kPopupMargin);
  CRect pane;
  if (m_pAttributesBar && m_pAttributesBar->GetSafeHwnd()) m_pAttributesBar->GetWindowRect(&pane);
  CRect status;
  if (m_pCustomStatusBar && m_pCustomStatusBar->GetSafeHwnd()) m_pCustomStatusBar->GetWindowRect(&status);
  else GetWindowRect(&status);
  const CRect place(pane.left - margin - pane.Width(), pane.top + margin, pane.left - margin,
                    (m_pCustomStatusBar ? status.top : status.bottom) - margin);
  if (!m_pStylePopup) {
    m_pStylePopup = std::make_unique<CDlgCtrlStyles>(control, this);
    if (!m_pStylePopup->CreateModeless(nullptr)) {
      m_pStylePopup.reset();
      return 0;
    }
  } else {
    m_pStylePopup->SetControl(control);
  }
  m_pStylePopup->MoveWindow(&place, FALSE);
  m_pStylePopup->ShowPopup(SW_SHOW);
  return 0;
}

LRESULT CMainFrame::OnStylePopupFocus(WPARAM /*wParam*/, LPARAM /*lParam*/) {
  if (!m_pStylePopup) return 0;
  if (CMDIChildWnd* child = MDIGetActive()) child->SetFocus();
  return 0;
}
