/*
 * Ties a view window to its document and its frame. Creation adds the view to the document named
 * in the create context, and destruction takes it out of both. Commands go to the view's handlers
 * and then to the document, while painting ends in OnDraw.
 */
#include "platform/framework/View.h"

#include "platform/framework/CreateContext.h"
#include "platform/framework/Document.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/FrameworkIds.h"
#include "platform/ui/PaintDC.h"

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_PAINT()
  ON_MESSAGE(WM_MOUSEACTIVATE, OnMouseActivateMessage)
  ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdateMessage)
END_MESSAGE_MAP()

CFrameWnd* CView::GetParentFrame() const { return m_hWnd ? AfxFindParentFrame(::GetParent(m_hWnd)) : nullptr; }

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView*, LPARAM, CObject*) { Invalidate(TRUE); }

void CView::OnActivateView(BOOL activate, CView* activateView, CView*) {
  // Skipping SetFocus when the view already has the focus avoids needless focus messages.
  if (activate && activateView == this && ::GetFocus() != m_hWnd) ::SetFocus(m_hWnd);
}

void CView::OnPrepareDC(CDC*, CPrintInfo*) {}

BOOL CView::PreCreateWindow(CREATESTRUCT& create) {
  create.style |= WS_CLIPSIBLINGS;
  return CWnd::PreCreateWindow(create);
}

BOOL CView::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
  if (CWnd::OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
  return m_pDocument && m_pDocument->OnCmdMsg(id, code, extra, handlerInfo);
}

int CView::OnCreate(LPCREATESTRUCT create) {
  if (CWnd::OnCreate(create) == -1) return -1;
  auto* context = static_cast<CCreateContext*>(create->lpCreateParams);
  if (context && context->m_pCurrentDoc) context->m_pCurrentDoc->AddView(this);
  return 0;
}

void CView::OnDestroy() {
  // The frame lets go of the view first, while the window still has its parent to find the frame
  // by; the document drops it last.
  if (CFrameWnd* frame = GetParentFrame())
    if (frame->GetActiveView() == this) frame->SetActiveView(nullptr, FALSE);
  CWnd::OnDestroy();
  if (m_pDocument) m_pDocument->RemoveView(this);
}

void CView::OnPaint() {
  CPaintDC dc(this);
  OnPrepareDC(&dc);
  OnDraw(&dc);
}

// A click in a view makes it the frame's active view.
LRESULT CView::OnMouseActivateMessage(WPARAM, LPARAM) {
  // The default handling decides first: an answer of MA_NOACTIVATE leaves the frame's active view
  // as it was.
  const LRESULT answer = Default();
  if (answer == MA_NOACTIVATE) return answer;
  if (CFrameWnd* frame = GetParentFrame()) frame->SetActiveView(this);
  return answer;
}

LRESULT CView::OnInitialUpdateMessage(WPARAM, LPARAM) {
  OnInitialUpdate();
  return 0;
}
