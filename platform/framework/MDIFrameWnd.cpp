/*
 * Runs the main window of an MDI program by asking the client window, at each use, which child is
 * active; no copy of the answer is kept. Commands and keys go to that child first and reach the
 * plain frame handling when it declines them or there is none. Activating and arranging children
 * are messages to the client, and these calls do nothing until CreateClient has made it.
 */
#include "platform/framework/MDIFrameWnd.h"

#include "platform/framework/Document.h"
#include "platform/ui/Menu.h"
#include "platform/framework/MDIChildWnd.h"

IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
  ON_COMMAND(ID_WINDOW_CASCADE, OnWindowCascade)
  ON_COMMAND(ID_WINDOW_TILE_HORZ, OnWindowTileHorizontal)
  ON_COMMAND(ID_WINDOW_TILE_VERT, OnWindowTileVertical)
END_MESSAGE_MAP()

BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT create, CCreateContext*) { return CreateClient(create); }

BOOL CMDIFrameWnd::CreateClient(LPCREATESTRUCT) {
  platform::framework::RegisterMdiClientClass();
  // Created with zero size; the id AFX_IDW_PANE_FIRST is what makes RecalcLayout give it the area
  // the bars leave free.
  m_hWndMDIClient = ::CreateWindowExA(WS_EX_CLIENTEDGE, kMdiClientClass, nullptr,
                                      WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, 0, 0, m_hWnd,
                                      reinterpret_cast<HMENU>(static_cast<UINT_PTR>(AFX_IDW_PANE_FIRST)), nullptr, nullptr);
  return m_hWndMDIClient != nullptr;
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* maximized) const {
  if (!m_hWndMDIClient) return nullptr;
  const auto active = reinterpret_cast<HWND>(
      ::SendMessageA(m_hWndMDIClient, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(maximized)));
  return dynamic_cast<CMDIChildWnd*>(CWnd::FromHandlePermanent(active));
}

void CMDIFrameWnd::MDIActivate(CWnd* child) {
  if (m_hWndMDIClient && child) ::SendMessageA(m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child->m_hWnd), 0);
}

void CMDIFrameWnd::MDINext(BOOL previous) {
  if (m_hWndMDIClient) ::SendMessageA(m_hWndMDIClient, WM_MDINEXT, 0, previous);
}

void CMDIFrameWnd::MDITile(UINT how) {
  if (m_hWndMDIClient) ::SendMessageA(m_hWndMDIClient, WM_MDITILE, how, 0);
}

void CMDIFrameWnd::MDICascade() {
  if (m_hWndMDIClient) ::SendMessageA(m_hWndMDIClient, WM_MDICASCADE, 0, 0);
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame() {
  CMDIChildWnd* child = MDIGetActive();
  return child ? static_cast<CFrameWnd*>(child) : this;
}

CDocument* CMDIFrameWnd::GetActiveDocument() {
  CMDIChildWnd* child = MDIGetActive();
  // The active child's answer is final, even when it is null; the frame's own is used only without
  // a child.
  return child ? child->GetActiveDocument() : CFrameWnd::GetActiveDocument();
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL addToTitle) {
  // A frame without FWS_ADDTOTITLE keeps its title untouched.
  if (!m_hWnd || !(GetStyle() & FWS_ADDTOTITLE)) return;
  CDocument* document = addToTitle ? GetActiveDocument() : nullptr;
  UpdateFrameTitleForDocument(document ? document->GetTitle().GetString() : nullptr);
}

// The active child (its view, its document, then the application) comes first.
BOOL CMDIFrameWnd::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
  CMDIChildWnd* child = MDIGetActive();
  // The child's route already ends at the application, so a command handled there does not reach
  // this frame's own handlers while a child is active.
  if (child && child->OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
  return CFrameWnd::OnCmdMsg(id, code, extra, handlerInfo);
}

void CMDIFrameWnd::OnWindowCascade() { MDICascade(); }
void CMDIFrameWnd::OnWindowTileHorizontal() { MDITile(MDITILE_HORIZONTAL); }
void CMDIFrameWnd::OnWindowTileVertical() { MDITile(MDITILE_VERTICAL); }

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* message) {
  CMDIChildWnd* child = MDIGetActive();
  // A key present in both accelerator tables therefore belongs to the child.
  if (child && child->PreTranslateMessage(message)) return TRUE;
  return CFrameWnd::PreTranslateMessage(message);
}

void CMDIFrameWnd::OnUpdateFrameMenu(HMENU menu) {
  if (!menu) menu = m_hMenuDefault;
  // SetMenu does not destroy the menu it replaces, so shared menus can be swapped back later.
  // Skipping a menu that is already shown avoids a needless redraw.
  if (!menu || !m_hWnd || ::GetMenu(m_hWnd) == menu) return;
  ::SetMenu(m_hWnd, menu);
  ::DrawMenuBar(m_hWnd);
}
