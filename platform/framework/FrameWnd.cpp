/*
 * Runs a frame window from its making to its closing: menu, accelerators and view, the sharing of
 * the client area, command routing and the title. LoadFrame goes through Create to OnCreate, which
 * makes the view before the first layout; InitialUpdateFrame then makes that view active and sends
 * the first update. From there the active view is the hub: focus and commands go to it first, and
 * its document gives the title its name. Idle time catches up on a delayed layout, the command
 * states and the title.
 */
#include "platform/framework/FrameWnd.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/ui/Accelerator.h"
#include "platform/framework/CmdUI.h"
#include "platform/framework/ControlBar.h"
#include "platform/framework/CreateContext.h"
#include "platform/framework/Document.h"
#include "platform/framework/FrameworkTexts.h"
#include "platform/ui/Menu.h"
#include "platform/framework/MenuCommandUI.h"
#include "platform/framework/View.h"
#include "platform/framework/WinApp.h"
#include "platform/ui/PeerWindows.h"
#include "platform/ui/ToolTipWindow.h"
#include "platform/win/Resources.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_SETFOCUS()
  ON_WM_CLOSE()
  ON_WM_DESTROY()
  ON_WM_INITMENUPOPUP()
  ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateMessage)
  ON_MESSAGE(WM_DDE_EXECUTE, OnDDEExecute)
  ON_UPDATE_COMMAND_UI_RANGE(ID_INDICATOR_CAPS, ID_INDICATOR_SCRL, OnUpdateKeyIndicator)
  ON_COMMAND_RANGE(ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, OnBarCheck)
  ON_UPDATE_COMMAND_UI_RANGE(ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, OnUpdateControlBarMenu)
END_MESSAGE_MAP()

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

// The search begins with the window itself, so a frame's own handle gives that frame. Windows
// without a permanent object are stepped over on the way up.
CFrameWnd* AfxFindParentFrame(HWND hwnd) {
  for (; hwnd; hwnd = ::GetParent(hwnd))
    if (auto* frame = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(hwnd))) return frame;
  return nullptr;
}

LRESULT CFrameWnd::OnDDEExecute(WPARAM, LPARAM lParam) {
  CWinApp* app = AfxGetApp();
  const auto* command = reinterpret_cast<LPCSTR>(lParam);
  // Only the main window of a program that has shell opening enabled takes the command; the others
  // answer 0.
  if (!app || !app->IsShellOpenEnabled() || app->GetMainWnd() != this || !command) return 0;
  // OnDDECommand is given writable text, so it works on a copy and the sender's stays untouched.
  std::string copy = command;
  app->OnDDECommand(copy.data());
  return 1;
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& create) { return CWnd::PreCreateWindow(create); }

BOOL CFrameWnd::Create(LPCSTR className, LPCSTR title, DWORD style, const RECT& rect, CWnd* parent, LPCSTR menuName,
                       DWORD exStyle, CCreateContext* context) {
  m_strTitle = title ? title : "";
  // rectDefault has 0 for right and bottom, so subtracting CW_USEDEFAULT from them would overflow;
  // the marker is passed on as the size instead.
  const bool defaultPlace = rect.left == CW_USEDEFAULT;
  const int width = defaultPlace ? CW_USEDEFAULT : rect.right - rect.left;
  const int height = defaultPlace ? CW_USEDEFAULT : rect.bottom - rect.top;
  // A frame without a menu of that name simply has no menu bar.
  const HMENU menu = menuName && !(style & WS_CHILD) ? ::LoadMenuA(AfxGetResourceHandle(), menuName) : nullptr;
  if (CreateEx(exStyle, className, title, style, rect.left, rect.top, width, height, parent ? parent->m_hWnd : nullptr,
               menu, context))
    return TRUE;
  if (menu) ::DestroyMenu(menu);
  return FALSE;
}

BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context) {
  m_nIDHelp = resourceId;
  const CString text = AfxLoadFrameworkText(resourceId);
  // The resource text can hold several parts divided by line breaks, and the first is the window
  // title: "Editor\nText" gives "Editor".
  const int end = text.Find('\n');
  const CString title = end < 0 ? text : text.Left(end);
  if (!Create(nullptr, title, style, rectDefault, parent, MAKEINTRESOURCE(resourceId), 0, context)) return FALSE;
  // Remembered because the menu on show may be changed later; OnDestroy puts this one back.
  m_hMenuDefault = ::GetMenu(m_hWnd);
  m_hAccelTable = ::LoadAcceleratorsA(AfxGetResourceHandle(), MAKEINTRESOURCE(resourceId));
  return TRUE;
}

HACCEL CFrameWnd::GetDefaultAccelerator() { return m_hAccelTable; }

BOOL CFrameWnd::PreTranslateMessage(MSG* message) {
  if (CWnd::PreTranslateMessage(message)) return TRUE;
  // Accelerators are made of keys, so other messages skip the table.
  if (message->message < WM_KEYFIRST || message->message > WM_KEYLAST) return FALSE;
  const HACCEL table = GetDefaultAccelerator();
  return table && ::TranslateAcceleratorA(m_hWnd, table, message);
}

void CFrameWnd::OnInitMenuPopup(CMenu* popup, UINT, BOOL sysMenu) {
  // The system menu holds window commands, which the command handlers do not update.
  if (sysMenu) return;
  platform::framework::UpdateMenuCommandUI(popup, this, m_bAutoMenuEnable);
}

void CFrameWnd::OnUpdateKeyIndicator(CCmdUI* cmdUI) {
  int key = 0;
  switch (cmdUI->m_nID) {
    case ID_INDICATOR_CAPS: key = VK_CAPITAL; break;
    case ID_INDICATOR_NUM: key = VK_NUMLOCK; break;
    case ID_INDICATOR_SCRL: key = VK_SCROLL; break;
    default: return;
  }
  // The low bit of the key state tells whether the key is toggled on, not whether it is held down.
  cmdUI->Enable((::GetKeyState(key) & 1) != 0);
}

void CFrameWnd::OnBarCheck(UINT id) {
  CControlBar* bar = GetControlBar(id);
  if (bar) ShowControlBar(bar, !bar->IsVisible(), FALSE);
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* cmdUI) {
  CControlBar* bar = GetControlBar(cmdUI->m_nID);
  if (!bar) {
    // With no such bar here, the update is passed on so that another target can answer it.
    cmdUI->ContinueRouting();
    return;
  }
  cmdUI->SetCheck(bar->IsVisible() ? 1 : 0);
}

int CFrameWnd::OnCreate(LPCREATESTRUCT create) {
  if (CWnd::OnCreate(create) == -1) return -1;
  // lpCreateParams is the context that Create handed to CreateEx. The view has to exist before the
  // layout that follows, or nothing would take the space the bars leave. Returning -1 makes the
  // creation of the window fail.
  if (!OnCreateClient(create, static_cast<CCreateContext*>(create->lpCreateParams))) return -1;
  RecalcLayout();
  return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* context) {
  // A frame without a view class is a valid frame with an empty client area, so this counts as
  // success.
  if (!context || !context->m_pNewViewClass) return TRUE;
  return CreateView(context, AFX_IDW_PANE_FIRST) != nullptr;
}

CWnd* CFrameWnd::CreateView(CCreateContext* context, UINT id) {
  CObject* object = context->m_pNewViewClass->CreateObject();
  auto* view = dynamic_cast<CWnd*>(object);
  // An object that is not a window has no window to clean it up and is deleted here; deleting null
  // does nothing.
  if (!view) {
    delete object;
    return nullptr;
  }
  // A view that fails to be made deletes itself on the way out (PostNcDestroy).
  if (!view->CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 0, 0), this, id, context))
    return nullptr;
  return view;
}

void CFrameWnd::SetActiveView(CView* view, BOOL notify) {
  CView* previous = m_pViewActive;
  if (view == previous) return;
  // Stored before either view is told, so a handler that asks the frame already sees the new view.
  m_pViewActive = view;
  if (notify && previous) previous->OnActivateView(FALSE, view, previous);
  if (notify && view) view->OnActivateView(TRUE, view, previous);
  OnUpdateFrameTitle(TRUE);
}

CDocument* CFrameWnd::GetActiveDocument() {
  CView* view = GetActiveView();
  return view ? view->GetDocument() : nullptr;
}

// Each child with an id in the range is sent the shared layout and cuts its strip from the
// rectangle; the child with leftOverId gets what remains. With a client area of 800 by 600, a
// 30-high bar on top and a 20-high one at the bottom, the view gets 800 by 550 starting at y 30.
// The children are asked in window order, so an earlier bar takes its strip from the larger area.
void CFrameWnd::RepositionBars(UINT firstId, UINT lastId, UINT leftOverId) {
  AFX_SIZEPARENTPARAMS layout{};
  GetClientRect(&layout.rect);
  layout.bStretch = TRUE;
  HWND leftOver = nullptr;
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    const UINT id = static_cast<UINT>(::GetDlgCtrlID(child));
    // The pane is only noted here, as its size is not known until the last bar has answered.
    if (id == leftOverId) leftOver = child;
    else if (id >= firstId && id <= lastId) ::SendMessageA(child, WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
  }
  if (!leftOver) return;
  // In a small window the bars can take more than there is; the size is then held at zero instead
  // of going negative.
  const RECT& rest = layout.rect;
  ::MoveWindow(leftOver, rest.left, rest.top, std::max<LONG>(rest.right - rest.left, 0),
               std::max<LONG>(rest.bottom - rest.top, 0), TRUE);
}

void CFrameWnd::RecalcLayout(BOOL) { RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST); }

void CFrameWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  // A minimized window has no client area worth sharing out; restoring it brings another size
  // message.
  if (type != SIZE_MINIMIZED) RecalcLayout();
}

// The keys go to the view a person works in: this window's own, else (a main window of
// several documents) the active document window's, which passes them to its view.
void CFrameWnd::OnSetFocus(CWnd* oldWnd) {
  if (m_pViewActive && m_pViewActive->m_hWnd) {
    m_pViewActive->SetFocus();
    return;
  }
  CFrameWnd* active = GetActiveFrame();
  if (active && active != this && active->m_hWnd) {
    active->SetFocus();
    return;
  }
  CWnd::OnSetFocus(oldWnd);
}

// The documents decide whether the frame may close (the save question); the main window's
// closing ends the program's message loop.
void CFrameWnd::OnClose() {
  CWinApp* app = AfxGetApp();
  if (app && app->GetMainWnd() == this) {
    // The question comes before anything is closed, so a refusal leaves the program as it was.
    if (!app->SaveAllModified()) return;
    app->CloseAllDocuments(FALSE);
    // Closing the documents can already have destroyed this window along with its view.
    if (m_hWnd) DestroyWindow();
    return;
  }
  CDocument* document = GetActiveDocument();
  if (document && !document->CanCloseFrame(this)) return;
  if (document && IsLastFrameOf(document)) {
    // The last frame of a document closes the document, which takes its frames with it.
    document->OnCloseDocument();
    return;
  }
  if (document) document->PreCloseFrame(this);
  DestroyWindow();
}

BOOL CFrameWnd::IsLastFrameOf(CDocument* document) const {
  // One view in another frame is enough for FALSE, and the document then outlives this frame. A
  // document without views gives TRUE.
  for (POSITION position = document->GetFirstViewPosition(); position;)
    if (AfxFindParentFrame(document->GetNextView(position)->m_hWnd) != this) return FALSE;
  return TRUE;
}

void CFrameWnd::OnDestroy() {
  // The window destroys the menu it shows; a document's shared menu is not the frame's.
  if (m_hMenuDefault && ::GetMenu(m_hWnd) != m_hMenuDefault) ::SetMenu(m_hWnd, m_hMenuDefault);
  CWinApp* app = AfxGetApp();
  if (app && app->m_pMainWnd == this) {
    // Cleared so that the program does not keep a pointer to a window that is going away.
    app->m_pMainWnd = nullptr;
    ::PostQuitMessage(0);
  }
  CWnd::OnDestroy();
}

void CFrameWnd::ActivateFrame(int cmdShow) {
  // -1 stands for "as fits": a visible frame keeps its size and state, a hidden one is shown at
  // its normal size.
  if (cmdShow == -1) cmdShow = IsWindowVisible() ? SW_SHOW : SW_SHOWNORMAL;
  ShowWindow(cmdShow);
  ::SetActiveWindow(m_hWnd);
}

void CFrameWnd::InitialUpdateFrame(CDocument*, BOOL makeVisible) {
  // A view that was made active earlier stays so. Otherwise the first pane is taken, without
  // OnActivateView being called.
  if (!GetActiveView())
    if (auto* view = dynamic_cast<CView*>(CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST))))
      SetActiveView(view, FALSE);
  // Sent before the frame is shown, so that the views have their contents when they appear.
  SendMessageToDescendants(WM_INITIALUPDATE);
  if (makeVisible) ActivateFrame();
  OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam) {
  struct Walk {
    static void Down(HWND parent, UINT message, WPARAM wParam, LPARAM lParam) {
      for (HWND child = ::GetWindow(parent, GW_CHILD); child;) {
        // The next sibling is fetched before the message is sent, because the handler may destroy
        // the child and the way on would be lost with it.
        const HWND next = ::GetWindow(child, GW_HWNDNEXT);
        ::SendMessageA(child, message, wParam, lParam);
        // For the same reason the walk goes down only into a child that still exists.
        if (::IsWindow(child)) Down(child, message, wParam, lParam);
        child = next;
      }
    }
  };
  Walk::Down(m_hWnd, message, wParam, lParam);
}

void CFrameWnd::OnIdleUpdateCmdUI() {
  if (m_bDelayedLayout) {
    // Cleared before the layout, so that a request made while it runs is kept for the next idle
    // time.
    m_bDelayedLayout = FALSE;
    RecalcLayout();
  }
  SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE);
  OnUpdateFrameTitle(TRUE);
}

LRESULT CFrameWnd::OnIdleUpdateMessage(WPARAM, LPARAM) { return 0; }

void CFrameWnd::OnUpdateFrameTitle(BOOL addToTitle) {
  // Only a frame with FWS_ADDTOTITLE has its title kept here; the title of any other frame is left
  // as it is.
  if (!m_hWnd || !(GetStyle() & FWS_ADDTOTITLE)) return;
  CDocument* document = addToTitle ? GetActiveDocument() : nullptr;
  UpdateFrameTitleForDocument(document ? document->GetTitle().GetString() : nullptr);
}

// With the frame title "Editor" and the document "a.txt" the result is "a.txt - Editor" under
// FWS_PREFIXTITLE and "Editor - a.txt" otherwise. Without a name the frame title stands alone.
void CFrameWnd::UpdateFrameTitleForDocument(LPCSTR documentName) {
  CString title = m_strTitle;
  if (documentName && *documentName)
    title = (GetStyle() & FWS_PREFIXTITLE) ? CString(documentName) + " - " + m_strTitle
                                             : m_strTitle + " - " + documentName;
  // This runs at every idle time, so the title is set only when it differs, which spares needless
  // repainting.
  CString current;
  GetWindowText(current);
  if (current != title) SetWindowText(title);
}

BOOL CFrameWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (CWnd::OnNotify(wParam, lParam, result)) return TRUE;
  auto* info = reinterpret_cast<NMTTDISPINFOA*>(lParam);
  if (!info || info->hdr.code != TTN_NEEDTEXTA) return FALSE;
  char text[512] = {};
  // The tool's id is also the id of its text, whose part after the first line break is the tip:
  // "Opens a file\nOpen" gives "Open".
  if (LoadStringA(nullptr, static_cast<UINT>(info->hdr.idFrom), text, sizeof text) <= 0) return FALSE;
  const char* tip = std::strchr(text, '\n');
  if (!tip) return FALSE;
  ++tip;
  // The bar reads the answer after this call returns.
  static std::string answer;
  // The next request overwrites this text, so the pointer handed out is good only until then.
  answer.assign(tip, std::strcspn(tip, "\n"));
  info->lpszText = answer.data();
  if (result) *result = 0;
  return TRUE;
}

// The order is the active view, the frame, then the program, and the first to handle the command
// ends the search. A view can therefore override a command that the frame or the program also
// handles.
BOOL CFrameWnd::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
  CView* view = GetActiveView();
  if (view && view->OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
  if (CWnd::OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
  CWinApp* app = AfxGetApp();
  return app && app->OnCmdMsg(id, code, extra, handlerInfo);
}
