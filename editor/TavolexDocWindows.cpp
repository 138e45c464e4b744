// The document's screen windows and page commands.
#include <algorithm>

#include "editor/ChildFrame.h"
#include "editor/DlgScreensOrder.h"
#include "editor/EditorMessages.h"
#include "editor/TavolexApp.h"
#include "editor/TavolexDoc.h"
#include "editor/TavolexView.h"
#include "foundation/common/DialogText.h"
#include "foundation/common/Language.h"
#include "platform/framework/CmdUI.h"
#include "platform/framework/DocTemplate.h"
#include "platform/framework/MDIFrameWnd.h"
#include "platform/ui/MessageBox.h"
#include "project/ControlBase.h"
#include "project/Project.h"
#include "project/ScreensList.h"

namespace {

using dialog_text::Text;

CMDIChildWnd* ActiveChild() {
  auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
  return main ? main->MDIGetActive() : nullptr;
}

CFrameWnd* FrameOf(CView* view) { return view ? view->GetParentFrame() : nullptr; }

// The frame's own visibility, whether or not the main window shows yet.
bool IsFrameVisible(CFrameWnd* frame) { return frame && frame->GetSafeHwnd() && (frame->GetStyle() & WS_VISIBLE) != 0; }

// A hidden window's view keeps nothing it drew: the pages a person looked at cost no memory
// once their windows hide.
void HideFrame(CFrameWnd* frame, CTavolexView* view) {
  frame->ShowWindow(SW_HIDE);
  if (view) view->ReleasePictures();
}

// Before a screen is freed: the attribute pane lets go of its pages and of the screen, which a
// paint or the pane's next rebuild would otherwise read after it went.
void LetPaneGoOfScreen(CScreenBase* screen) {
  CWnd* main = AfxGetMainWnd();
  if (screen && main && main->GetSafeHwnd()) main->SendMessage(UWM_RELEASE_ATTR_PANE, reinterpret_cast<WPARAM>(screen), 0);
}

// The pane shows the screen that is current now.
void RefreshPanes() {
  if (CWnd* main = AfxGetMainWnd(); main && main->GetSafeHwnd()) main->SendMessage(UWM_REFRESH_PANES, 0, 0);
}

}  // namespace

CTavolexView* CTavolexDoc::FindView(const CScreenBase* screen) const {
  if (!screen) return nullptr;
  for (POSITION position = GetFirstViewPosition(); position;) {
    auto* view = dynamic_cast<CTavolexView*>(GetNextView(position));
    if (view && view->GetScreen() == screen) return view;
  }
  return nullptr;
}

void CTavolexDoc::RemoveFromList(CTavolexView* view) {
  m_screenWindows.erase(std::remove(m_screenWindows.begin(), m_screenWindows.end(), view), m_screenWindows.end());
}

void CTavolexDoc::MoveToStart(CTavolexView* view) {
  RemoveFromList(view);
  m_screenWindows.insert(m_screenWindows.begin(), view);
}

void CTavolexDoc::ActivateLastWindow() {
  if (m_screenWindows.empty()) return;
  if (CFrameWnd* frame = FrameOf(m_screenWindows.back())) frame->ActivateFrame();
}

void CTavolexDoc::ForgetScreenWindow(CTavolexView* view) {
  RemoveFromList(view);
  if (m_pCurrentView == view) m_pCurrentView = nullptr;
  if (m_pCloudCoverView == view) m_pCloudCoverView = nullptr;
}

void CTavolexDoc::ActivateScreenWindow(CTavolexView* view) {
  if (!view || m_bClosing) return;
  m_pCurrentView = view;
  if (CFrameWnd* frame = FrameOf(view); frame && (!IsFrameVisible(frame) || ActiveChild() != frame)) frame->ActivateFrame();
  if (view == m_pCloudCoverView) return;
  RemoveFromList(view);
  m_screenWindows.push_back(view);
  // The most recently activated windows of this document stay visible, the older ones hide.
  int visible = 0;
  for (auto entry = m_screenWindows.rbegin(); entry != m_screenWindows.rend(); ++entry) {
    if ((*entry)->GetDocument() != this) break;
    CFrameWnd* frame = FrameOf(*entry);
    if (!IsFrameVisible(frame)) continue;
    if (++visible > kMaxVisibleScreenWindows) HideFrame(frame, *entry);
  }
}

CChildFrame* CTavolexDoc::CreateScreenFrame() {
  CDocTemplate* docTemplate = GetDocTemplate();
  if (!docTemplate) return nullptr;
  return dynamic_cast<CChildFrame*>(docTemplate->CreateNewFrame(this, ActiveChild()));
}

// The windows of the other screens are made hidden, each bound to its screen in screen order
// as it is made, so that none is drawn before a person shows it.
void CTavolexDoc::OpenScreenWindows() {
  if (!m_pProject) return;
  CDocTemplate* docTemplate = GetDocTemplate();
  const int count = m_pProject->GetScreenCount();
  const int current = m_pProject->GetCurrentScreenIndex();
  CFrameWnd* target = ActiveChild();
  CFrameWnd* model = target;
  for (int i = 1; docTemplate && i < count; ++i) {
    CChildFrame::SetMakeHidden(true);
    CFrameWnd* frame = docTemplate->CreateNewFrame(this, model);
    CChildFrame::SetMakeHidden(false);
    if (!frame) break;
    for (POSITION position = GetFirstViewPosition(); position;) {
      auto* view = dynamic_cast<CTavolexView*>(GetNextView(position));
      if (view && FrameOf(view) == frame && !view->GetScreen()) view->PickScreen(this);
    }
    docTemplate->InitialUpdateFrame(frame, this, FALSE);
    if (i == current) target = frame;
    model = frame;
  }
  for (POSITION position = GetFirstViewPosition(); position;) {
    auto* view = dynamic_cast<CTavolexView*>(GetNextView(position));
    CFrameWnd* frame = FrameOf(view);
    if (!view || !frame || frame == target) continue;
    HideFrame(frame, view);
    MoveToStart(view);
  }
  auto* shown = target ? dynamic_cast<CTavolexView*>(target->GetActiveView()) : nullptr;
  if (shown) ActivateScreenWindow(shown);
  m_pProject->SetJustLoaded(0);
  // A file without a current screen takes the one shown, so that the page commands know
  // where they are.
  if (shown && shown->GetScreen() && m_pProject->GetCurrentScreenIndex() < 0) m_pProject->SetActiveScreen(shown->GetScreen());
}

void CTavolexDoc::HideScreenWindow(CChildFrame* frame) {
  if (!frame) return;
  auto* view = dynamic_cast<CTavolexView*>(frame->GetActiveView());
  HideFrame(frame, view);
  if (view) MoveToStart(view);
  if (!m_screenWindows.empty() && m_screenWindows.back() != view) ActivateLastWindow();
}

void CTavolexDoc::CloseScreenWindow(CTavolexView* view) {
  if (!view) return;
  CFrameWnd* frame = FrameOf(view);
  RemoveFromList(view);
  if (m_pCurrentView == view) m_pCurrentView = nullptr;
  if (m_pCloudCoverView == view) m_pCloudCoverView = nullptr;
  RemoveView(view);
  ActivateLastWindow();
  if (frame && frame->GetSafeHwnd())
    frame->DestroyWindow();
  else if (view->GetSafeHwnd())
    view->DestroyWindow();
}

void CTavolexDoc::ShowScreen(CScreenBase* screen) {
  if (!m_pProject || !screen || screen == m_pProject->GetActiveScreen()) return;
  CTavolexView* view = FindView(screen);
  if (view && view != m_pCurrentView) ActivateScreenWindow(view);
  // The current screen is saved with the project.
  SetModifiedFlag(TRUE);
}

void CTavolexDoc::ShowScreenAt(int index) {
  CScreensList* screens = m_pProject ? m_pProject->GetScreensList() : nullptr;
  if (!screens || index < 0 || index >= screens->GetScreenCount()) return;
  ShowScreen(screens->GetScreenAt(index));
}

void CTavolexDoc::GoToPage(int index) { ShowScreenAt(index); }

void CTavolexDoc::AddPage(CScreenBase* model) {
  if (!m_pProject) return;
  if (m_pProject->GetScreenCount() >= kMaxScreens) {
    AfxMessageBox(Text(kMaxScreensText), MB_OK);
    return;
  }
  CChildFrame* frame = CreateScreenFrame();
  if (!frame) return;
  if (!(model ? m_pProject->DuplicateScreen(model) : m_pProject->AddScreen())) {
    frame->DestroyWindow();
    return;
  }
  MarkProjectModified();
  GetDocTemplate()->InitialUpdateFrame(frame, this, TRUE);
  m_pCurrentView = nullptr;
}

void CTavolexDoc::OnNewPage() { AddPage(nullptr); }

void CTavolexDoc::OnCopyPage() {
  CMDIChildWnd* child = ActiveChild();
  auto* view = child ? dynamic_cast<CTavolexView*>(child->GetActiveView()) : nullptr;
  if (!view || !view->GetScreen() || view == m_pCloudCoverView) return;
  AddPage(view->GetScreen());
}

void CTavolexDoc::OnDeletePage() {
  if (!m_pProject) return;
  if (m_pProject->GetScreenCount() < 2) {
    AfxMessageBox(Text(kLastScreenText), MB_OK);
    return;
  }
  // The cover is no page: with its window active there is no page to delete.
  CMDIChildWnd* child = ActiveChild();
  if (m_pCloudCoverView && child && child->GetActiveView() == m_pCloudCoverView) return;
  CString question;
  question.Format(Text(kDeleteScreenText), m_pProject->GetCurrentPageName().GetString());
  if (AfxMessageBox(question, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
  CScreensList* screens = m_pProject->GetScreensList();
  CScreenBase* screen = screens ? screens->GetCurrentScreen() : nullptr;
  CTavolexView* view = FindView(screen);
  LetPaneGoOfScreen(screen);
  if (view) view->LeaveScreen();
  m_pProject->DeleteCurrentScreen();
  CTavolexApp::GetApp().SetActiveScreen(nullptr);
  // The window that goes is the one of the deleted screen, whichever window is active.
  CloseScreenWindow(view);
  MarkProjectModified();
  RefreshPanes();
}

void CTavolexDoc::OnPreviousPage() {
  if (m_pProject) ShowScreenAt(m_pProject->GetCurrentScreenIndex() - 1);
}

void CTavolexDoc::OnNextPage() {
  if (m_pProject) ShowScreenAt(m_pProject->GetCurrentScreenIndex() + 1);
}

void CTavolexDoc::OnScreenOrder() {
  if (!m_pProject) return;
  CDlgScreensOrder dialog(AfxGetMainWnd());
  dialog.InitModal(nullptr);
  dialog.DoModal();
  // Moves are final at the click, whichever way the dialog closed: the project changed and
  // the page list shows the new order.
  if (!dialog.AnyScreenMoved()) return;
  MarkProjectModified();
  if (CWnd* main = AfxGetMainWnd(); main && main->GetSafeHwnd()) main->SendMessage(UWM_REFRESH_PANES, 0, 0);
  if (dialog.CurrentScreenMoved()) ShowScreenAt(0);
}

void CTavolexDoc::ShowCloudCover(BOOL show) {
  if (!m_pProject) return;
  if (!m_pCloudCoverView) {
    CChildFrame* frame = CreateScreenFrame();
    if (!frame) return;
    frame->SetKind(CChildFrame::kCloudCoverWindow);
    // Known as the cover before its first activation, so it never enters the window list.
    m_pCloudCoverView = dynamic_cast<CTavolexView*>(frame->GetActiveView());
    if (!m_pCloudCoverView) {
      for (POSITION position = GetFirstViewPosition(); position;) {
        CView* view = GetNextView(position);
        if (FrameOf(view) == frame) m_pCloudCoverView = dynamic_cast<CTavolexView*>(view);
      }
    }
    GetDocTemplate()->InitialUpdateFrame(frame, this, TRUE);
  }
  if (!show) {
    ShowScreenAt(0);
    return;
  }
  if (m_pCloudCoverView != m_pCurrentView) ActivateScreenWindow(m_pCloudCoverView);
}

void CTavolexDoc::OnEditCloudCover() {
  CScreenBase* current = CTavolexApp::GetApp().GetCurrentScreen();
  const bool coverShown = current && m_pCloudCoverView && m_pCloudCoverView->GetScreen() == current;
  ShowCloudCover(coverShown ? FALSE : TRUE);
}

void CTavolexDoc::DeleteCloudCover() {
  if (AfxMessageBox(Text(kDeleteCloudCoverText), MB_OKCANCEL | MB_ICONQUESTION) != IDOK || !m_pProject) return;
  if (m_pCloudCoverView) {
    CTavolexView* cover = m_pCloudCoverView;
    LetPaneGoOfScreen(cover->GetScreen());
    if (CTavolexApp::GetApp().GetCurrentScreen() == cover->GetScreen()) CTavolexApp::GetApp().SetActiveScreen(nullptr);
    CloseScreenWindow(cover);
    m_pCloudCoverView = nullptr;
  }
  m_pProject->RemoveCloudCover();
}

void CTavolexDoc::OnUpdateAlwaysEnabled(CCmdUI* cmdUI) { cmdUI->Enable(TRUE); }

void CTavolexDoc::OnUpdatePreviousPage(CCmdUI* cmdUI) {
  cmdUI->Enable(m_pProject && m_pProject->GetCurrentScreenIndex() > 0 ? TRUE : FALSE);
}

void CTavolexDoc::OnUpdateNextPage(CCmdUI* cmdUI) {
  const int index = m_pProject ? m_pProject->GetCurrentScreenIndex() : -1;
  cmdUI->Enable(m_pProject && index >= 0 && index < m_pProject->GetScreenCount() - 1 ? TRUE : FALSE);
}

void CTavolexDoc::OnUpdateEditCloudCover(CCmdUI* cmdUI) {
  cmdUI->Enable(m_pProject ? TRUE : FALSE);
  CScreenBase* current = CTavolexApp::GetApp().GetCurrentScreen();
  cmdUI->SetCheck(current && m_pCloudCoverView && m_pCloudCoverView->GetScreen() == current ? 1 : 0);
}

void CTavolexDoc::OnUpdateDeleteCloudCover(CCmdUI* cmdUI) {
  cmdUI->Enable(m_pProject && m_pProject->HasCloudCover() ? TRUE : FALSE);
}
