/*
 * Creates a child frame inside the MDI client of a main frame and keeps the two in step. LoadFrame
 * gathers title, menu and accelerators and hands over to Create, which records the main frame in
 * m_pMDIFrame; until then that pointer is null and the methods that use it skip that part.
 * Activation and destruction are requested from the client by message, and the WM_MDIACTIVATE
 * handler informs the view and updates the main frame's title and menu.
 */
#include "platform/framework/MDIChildWnd.h"

#include <set>

#include "platform/ui/Accelerator.h"
#include "platform/framework/CreateContext.h"
#include "platform/framework/Document.h"
#include "platform/framework/FrameworkTexts.h"
#include "platform/framework/MDIFrameWnd.h"
#include "platform/framework/MultiDocTemplate.h"
#include "platform/framework/View.h"
#include "platform/framework/WinApp.h"

IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
  ON_MESSAGE(WM_MDIACTIVATE, OnMdiActivateMessage)
END_MESSAGE_MAP()

BOOL CMDIChildWnd::PreCreateWindow(CREATESTRUCT& create) {
  create.style |= WS_CHILD | WS_CLIPSIBLINGS;
  return CFrameWnd::PreCreateWindow(create);
}

BOOL CMDIChildWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context) {
  m_nIDHelp = resourceId;
  // A parent that is not a CMDIFrameWnd casts to null, and Create then returns FALSE.
  auto* frame = dynamic_cast<CMDIFrameWnd*>(parent ? parent : AfxGetMainWnd());
  const CString text = AfxLoadFrameworkText(resourceId);
  const int end = text.Find('\n');
  // Set before Create, so that an activation arriving during creation already finds this child's
  // menu.
  if (context)
    if (auto* docTemplate = dynamic_cast<CMultiDocTemplate*>(context->m_pNewDocTemplate))
      SetHandles(docTemplate->m_hMenuShared, docTemplate->m_hAccelTable);
  return Create(nullptr, end < 0 ? text : text.Left(end), style, rectDefault, frame, context);
}

void CMDIChildWnd::SetHandles(HMENU menu, HACCEL accelerators) {
  m_hMenuShared = menu;
  m_hAccelTable = accelerators;
}

// The child's own table first; the main frame's comes after, in its own turn.
BOOL CMDIChildWnd::PreTranslateMessage(MSG* message) {
  if (CWnd::PreTranslateMessage(message)) return TRUE;
  // The commands go to the main frame's window, whose OnCmdMsg offers them to the active child
  // first.
  if (message->message < WM_KEYFIRST || message->message > WM_KEYLAST || !m_hAccelTable || !m_pMDIFrame) return FALSE;
  return ::TranslateAcceleratorA(m_pMDIFrame->m_hWnd, m_hAccelTable, message);
}

namespace {

// The lowest number from the first child's on that no child of the client has: each window of
// a document its own, as the desktop numbers them.
UINT FreeChildId(HWND client) {
  std::set<int> taken;
  for (HWND child = ::GetWindow(client, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    taken.insert(::GetDlgCtrlID(child));
  // With 0xFF00 and 0xFF02 taken this gives 0xFF01, so the id of a closed child is used again.
  UINT id = AFX_IDM_FIRST_MDICHILD;
  while (taken.count(static_cast<int>(id))) ++id;
  return id;
}

}  // namespace

BOOL CMDIChildWnd::Create(LPCSTR className, LPCSTR title, DWORD style, const RECT& rect, CMDIFrameWnd* parent,
                          CCreateContext* context) {
  if (!parent || !parent->m_hWndMDIClient) return FALSE;
  m_pMDIFrame = parent;
  m_strTitle = title ? title : "";
  RECT area{};
  ::GetClientRect(parent->m_hWndMDIClient, &area);
  // Only `left` is tested for the default marker. The default is the client's top left corner at
  // three quarters of its size: 800 by 600 gives 600 by 450.
  const bool defaultPlace = rect.left == CW_USEDEFAULT;
  const int width = defaultPlace ? area.right * 3 / 4 : rect.right - rect.left;
  const int height = defaultPlace ? area.bottom * 3 / 4 : rect.bottom - rect.top;
  const UINT id = FreeChildId(parent->m_hWndMDIClient);
  // WS_POPUP cannot be combined with WS_CHILD, so it is removed. For a child window the menu
  // argument carries the window id.
  return CreateEx(0, className, title, (style & ~WS_POPUP) | WS_CHILD, defaultPlace ? 0 : rect.left,
                  defaultPlace ? 0 : rect.top, width, height, parent->m_hWndMDIClient,
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), context);
}

void CMDIChildWnd::MDIActivate() {
  if (m_pMDIFrame) m_pMDIFrame->MDIActivate(this);
}

BOOL CMDIChildWnd::DestroyWindow() {
  if (!m_hWnd) return FALSE;
  if (m_pMDIFrame && m_pMDIFrame->m_hWndMDIClient && ::GetParent(m_hWnd) == m_pMDIFrame->m_hWndMDIClient) {
    ::SendMessageA(m_pMDIFrame->m_hWndMDIClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(m_hWnd), 0);
    // The frame's PostNcDestroy deletes the object, so no member may be touched once the message
    // has been sent.
    return TRUE;
  }
  return CFrameWnd::DestroyWindow();
}

void CMDIChildWnd::ActivateFrame(int cmdShow) {
  ShowWindow(cmdShow == -1 ? SW_SHOW : cmdShow);
  MDIActivate();
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL addToTitle) {
  CFrameWnd::OnUpdateFrameTitle(addToTitle);
  if (m_pMDIFrame) m_pMDIFrame->OnUpdateFrameTitle(TRUE);
}

// The child's view hears that it gained or lost activation, and the main frame's title
// follows the active document.
LRESULT CMDIChildWnd::OnMdiActivateMessage(WPARAM wParam, LPARAM lParam) {
  const bool activating = reinterpret_cast<HWND>(lParam) == m_hWnd;
  const bool deactivating = reinterpret_cast<HWND>(wParam) == m_hWnd;
  if (CView* view = GetActiveView()) {
    if (deactivating) view->OnActivateView(FALSE, view, view);
    if (activating) view->OnActivateView(TRUE, view, view);
  }
  if (activating && m_pMDIFrame) m_pMDIFrame->OnUpdateFrameTitle(TRUE);
  // The active child's menu shows; the frame's own returns when no child is left active.
  if (m_pMDIFrame && activating) m_pMDIFrame->OnUpdateFrameMenu(m_hMenuShared);
  // When another child takes over, lParam is its handle and that child sets the menu itself. A
  // child without a shared menu passes null above, which also brings up the frame's own.
  if (m_pMDIFrame && deactivating && !lParam) m_pMDIFrame->OnUpdateFrameMenu(nullptr);
  return 0;
}
