/*
 * Sizes a screen's child window, shows it maximized and decides what its close box does. Closing
 * leaves the cloud cover, hides one of several screens through the document, or falls back to the
 * framework's normal close.
 */
#include "editor/ChildFrame.h"

#include "editor/TavolexDoc.h"
#include "foundation/common/ParametersBase.h"
#include "project/Project.h"

IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CChildFrame, CMDIChildWnd)
  ON_WM_CLOSE()
END_MESSAGE_MAP()

BOOL CChildFrame::PreCreateWindow(CREATESTRUCT& create) {
  const CParametersBase& metrics = CParametersBase::GetInstance();
  create.cx = metrics.Scale(kWidth);
  create.cy = metrics.Scale(kHeight);
  // The view writes the caption itself ("page / project").
  create.style = (create.style & ~FWS_ADDTOTITLE) | WS_VISIBLE | WS_MAXIMIZE;
  if (s_bMakeHidden) create.style &= ~WS_VISIBLE;
  return CMDIChildWnd::PreCreateWindow(create);
}

void CChildFrame::ActivateFrame(int cmdShow) {
  // The default and SW_SHOW become maximized; other commands, such as SW_HIDE, pass unchanged.
  CMDIChildWnd::ActivateFrame(cmdShow == -1 || cmdShow == SW_SHOW ? SW_SHOWMAXIMIZED : cmdShow);
}

void CChildFrame::OnClose() {
  auto* document = dynamic_cast<CTavolexDoc*>(GetActiveDocument());
  if (!document) {
    CMDIChildWnd::OnClose();
    return;
  }
  if (m_nKind == kCloudCoverWindow) {
    document->ShowCloudCover(FALSE);
    return;
  }
  CProject* project = document->GetProject();
  // With one screen left there is no other to show, so the window really closes.
  if (!project || project->GetScreenCount() < 2) {
    CMDIChildWnd::OnClose();
    return;
  }
  document->HideScreenWindow(this);
}
