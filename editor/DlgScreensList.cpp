#include "editor/DlgScreensList.h"

#include "editor/EditorMessages.h"
#include "editor/TavolexAppState.h"
#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/gui/DesignManagement.h"
#include "platform/framework/WinApp.h"
#include "platform/ui/Input.h"
#include "project/Project.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"

namespace {

constexpr UINT kWidthMetric = 519;
constexpr UINT kScreensListCaptionText = 10057;
constexpr UINT kCoverButtonText = 3632;
// The English caption is longer: the list starts further right.
constexpr UINT kEnglishShiftMetric = 610;

}  // namespace

BEGIN_MESSAGE_MAP(CDlgScreensList, CDialogListBar)
  ON_MESSAGE(UWM_REFRESH_PANES, OnRefreshPanes)
  // The page switches when a row is taken (Enter, a click), not as the arrows go through
  // the open list's rows.
  ON_CBN_SELENDOK(CDlgScreensList::kListId, OnSelectPage)
END_MESSAGE_MAP()

CDlgScreensList::CDlgScreensList() : CDialogListBar(kListId, kWidthMetric, kScreensListCaptionText) {}

BOOL CDlgScreensList::Create(CWnd* parent) {
  if (!CreateBar(parent, kTemplateId, kBarId)) return FALSE;
  Refill();
  return TRUE;
}

void CDlgScreensList::Refill() {
  const int shift = CLanguage::GetInstance().IsChinese() ? 0 : 3 * CParametersBase::GetInstance().GetUIParam(kEnglishShiftMetric);
  LayoutCaptionAndList(shift);
  m_list.ResetContent();
  CProject* project = theApp.GetCurrentProject();
  CScreensList* screens = project ? project->GetScreensList() : nullptr;
  if (!screens) return;
  CScreenBase* current = theApp.GetCurrentScreen();
  int selected = -1;
  for (int i = 0; i < screens->GetScreenCount(); ++i) {
    CScreenBase* screen = screens->GetScreenAt(i);
    if (!screen) continue;
    const int index = m_list.AddString(screen->GetPageName());
    if (screen == current) selected = index;
  }
  if (m_list.GetCount() > 0) m_listFilled = TRUE;
  // No page matched: the cloud cover is the current screen.
  m_list.SetCurSel(selected >= 0 ? selected : 0);
  ShowList(selected >= 0);
}

void CDlgScreensList::ShowList(bool show) {
  if (!show && !m_coverButton.GetSafeHwnd()) {
    CRect place;
    m_list.GetWindowRect(&place);
    ScreenToClient(&place);
    m_coverButton.CreateText(CLanguage::GetInstance().LoadText(kCoverButtonText), &place, this, kCoverCommand,
                             AfxGetResourceHandle(), false);
    if (CDesignManagement* design = CDesignManagement::GetInstance()) design->StyleButton(&m_coverButton, 0, 1);
  }
  if (((m_list.GetStyle() & WS_VISIBLE) != 0) != show) {
    m_list.ShowWindow(show ? SW_SHOW : SW_HIDE);
    if (show && m_listFilled) StartReselect();
  }
  if (m_coverButton.GetSafeHwnd()) m_coverButton.ShowWindow(show ? SW_HIDE : SW_SHOW);
}

BOOL CDlgScreensList::PreTranslateMessage(MSG* message) {
  // Closed, a drop-down list takes an arrow as a choice at once: here the arrow opens the
  // list first, and the page changes only once a row is taken.
  const bool browsingKey = message->wParam == VK_DOWN || message->wParam == VK_UP || message->wParam == VK_PRIOR ||
                           message->wParam == VK_NEXT || message->wParam == VK_HOME || message->wParam == VK_END;
  if (message->message == WM_KEYDOWN && browsingKey && message->hwnd == m_list.GetSafeHwnd() &&
      !m_list.GetDroppedState())
    m_list.ShowDropDown(TRUE);
  return CDialogListBar::PreTranslateMessage(message);
}

void CDlgScreensList::OnSelectPage() {
  if (CWnd* main = AfxGetMainWnd()) main->PostMessage(UWM_GOTO_PAGE, 0, m_list.GetCurSel());
}

LRESULT CDlgScreensList::OnRefreshPanes(WPARAM, LPARAM) {
  Refill();
  return 0;
}
