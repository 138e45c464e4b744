// CWnd: attaching objects to windows, creation, and the routing of messages through
// WindowProc, the message maps and reflection to child controls.
#include "platform/ui/Menu.h"
#include "platform/ui/Wnd.h"

#include <memory>
#include <unordered_map>

#include "platform/ui/WindowMessages.h"

// Binds C++ objects to window handles and routes the windows' messages to them. Attach records the
// object against its handle and AfxWndProc looks it up there, so a window must be attached before
// its messages reach WindowProc. OnWndMsg then tries command routing, the message map and
// reflection to the child, and what stays unhandled goes to DefWindowProc, which prefers the
// procedure saved in m_pfnSuper. CallWndProc keeps the current message in a thread-local that
// Default and ReflectLastMsg read back.
IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

namespace {

// The message each thread is handling now, for Default() and ReflectLastMsg.
thread_local MSG t_currentMessage{};

std::unordered_map<HWND, std::unique_ptr<CWnd>>& TemporaryMap() {
  thread_local std::unordered_map<HWND, std::unique_ptr<CWnd>> map;
  return map;
}

LPCSTR DefaultClassName() {
  // The static initialiser runs once, so the class is registered when a window without a class
  // name is first created.
  static const LPCSTR name = [] {
    WNDCLASSA windowClass{};
    windowClass.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = "AfxWnd";
    RegisterClassA(&windowClass);
    return "AfxWnd";
  }();
  return name;
}

// Handling one message can send another on the same thread, so the outer message is restored for a
// later Default in the outer handler. wnd is not touched after WindowProc, since WM_NCDESTROY
// handling may have deleted it.
LRESULT CallWndProc(CWnd* wnd, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const MSG saved = t_currentMessage;
  t_currentMessage = MSG{hwnd, message, wParam, lParam, 0, {}};
  const LRESULT result = wnd->WindowProc(message, wParam, lParam);
  t_currentMessage = saved;
  return result;
}

bool IsCtlColor(UINT message) { return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC; }

}  // namespace

void AttachCreatingWindow(void* context, HWND hwnd) {
  auto* wnd = static_cast<CWnd*>(context);
  wnd->Attach(hwnd);
  wnd->PreSubclassWindow();
  const auto previous = reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(hwnd, GWLP_WNDPROC));
  // Saving AfxWndProc as its own predecessor would make DefWindowProc call back into it without
  // end.
  if (previous != &AfxWndProc) {
    wnd->m_pfnSuper = previous;
    ::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc));
  }
}

LRESULT AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
  if (!wnd) return ::DefWindowProcA(hwnd, message, wParam, lParam);
  return CallWndProc(wnd, hwnd, message, wParam, lParam);
}

CWnd* AfxWndFromHandle(HWND hwnd) { return CWnd::FromHandle(hwnd); }

CWnd::~CWnd() {
  // A temporary wrapper fails this test and leaves the window alone. Overrides in derived classes
  // no longer run at this point, so a class that must handle its own WM_DESTROY has to destroy the
  // window earlier.
  if (m_hWnd && FromHandlePermanent(m_hWnd) == this) {
    ::DestroyWindow(m_hWnd);
    if (m_hWnd) Detach();
  }
}

HWND CWnd::GetSafeHwnd() const {
  const CWnd* volatile self = this;  // callers ask a null object too, as in the framework
  return self ? self->m_hWnd : nullptr;
}

CWnd* CWnd::FromHandle(HWND hwnd) {
  if (!hwnd) return nullptr;
  if (CWnd* permanent = FromHandlePermanent(hwnd)) return permanent;
  auto& temporaries = TemporaryMap();
  std::unique_ptr<CWnd>& slot = temporaries[hwnd];
  // The wrapper holds the handle without Attach, so no messages are routed to it.
  if (!slot) slot = std::make_unique<CWnd>(hwnd);
  return slot.get();
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
  return hwnd ? static_cast<CWnd*>(platform::ui::GetFrameworkObject(hwnd)) : nullptr;
}

void CWnd::DeleteTempMap() {
  auto& temporaries = TemporaryMap();
  for (auto& [hwnd, wnd] : temporaries) wnd->m_hWnd = nullptr;
  temporaries.clear();
  CMenu::DeleteTempMap();
}

BOOL CWnd::Attach(HWND hwnd) {
  // Keeps one permanent object per window and one window per object: a second Attach on either
  // side fails and changes nothing.
  if (!hwnd || m_hWnd || FromHandlePermanent(hwnd) || !::IsWindow(hwnd)) return FALSE;
  m_hWnd = hwnd;
  platform::ui::SetFrameworkObject(hwnd, this);
  return TRUE;
}

HWND CWnd::Detach() {
  const HWND hwnd = m_hWnd;
  if (hwnd && FromHandlePermanent(hwnd) == this) platform::ui::SetFrameworkObject(hwnd, nullptr);
  m_hWnd = nullptr;
  return hwnd;
}

BOOL CWnd::SubclassWindow(HWND hwnd) {
  if (!Attach(hwnd)) return FALSE;
  PreSubclassWindow();
  const auto previous =
      reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
  if (previous != &AfxWndProc) m_pfnSuper = previous;
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  return parent ? SubclassWindow(::GetDlgItem(parent->m_hWnd, static_cast<int>(id))) : FALSE;
}

HWND CWnd::UnsubclassWindow() {
  // The old procedure must go back before Detach, which clears m_hWnd.
  if (m_pfnSuper) ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
  m_pfnSuper = nullptr;
  return Detach();
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& create) {
  if (!create.lpszClass) create.lpszClass = DefaultClassName();
  return TRUE;
}

BOOL CWnd::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  void*) {
  return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                    UINT id, LPVOID parameter) {
  // Turns edges into a size: left 10, top 20, right 110, bottom 70 gives x 10, y 20, width 100,
  // height 50.
  return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), parameter);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU idOrMenu, LPVOID parameter) {
  CREATESTRUCT create{parameter, nullptr, idOrMenu, parent, height, width, y, x, static_cast<LONG>(style), windowName,
                      className, exStyle};
  // A refusal still calls PostNcDestroy, so an object that deletes itself there is cleaned up; no
  // member may be used afterwards.
  if (!PreCreateWindow(create)) {
    PostNcDestroy();
    return FALSE;
  }
  // The hook is set just for this call, so that AttachCreatingWindow binds the new window to this
  // object.
  platform::ui::SetCreationHook(&AttachCreatingWindow, this);
  const HWND hwnd = ::CreateWindowExA(create.dwExStyle, create.lpszClass, create.lpszName,
                                      static_cast<DWORD>(create.style), create.x, create.y, create.cx, create.cy,
                                      create.hwndParent, create.hMenu, create.hInstance, create.lpCreateParams);
  platform::ui::SetCreationHook(nullptr, nullptr);
  return hwnd ? TRUE : FALSE;
}

BOOL CWnd::DestroyWindow() { return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE; }

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

BOOL CWnd::WalkPreTranslateTree(HWND stop, MSG* message) {
  // The stop window gets its turn too, because it is compared after its PreTranslateMessage call.
  for (HWND hwnd = message->hwnd; hwnd; hwnd = ::GetParent(hwnd)) {
    CWnd* wnd = FromHandlePermanent(hwnd);
    if (wnd && wnd->PreTranslateMessage(message)) return TRUE;
    if (hwnd == stop) break;
  }
  return FALSE;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_pfnSuper) return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
  return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

// Replays the message as it arrived, so a handler that changes its own copies of the arguments
// does not alter what the default procedure receives.
LRESULT CWnd::Default() {
  const MSG& current = t_currentMessage;
  return DefWindowProc(current.message, current.wParam, current.lParam);
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  *result = 0;
  if (message == WM_COMMAND) {
    if (!OnCommand(wParam, lParam)) return FALSE;
    *result = 1;
    return TRUE;
  }
  if (message == WM_NOTIFY) return OnNotify(wParam, lParam, result);
  const AFX_MSGMAP_ENTRY* entry = nullptr;
  // Reflected notifications are found by code, with id 0 because the control is handling its own
  // message. A WM_NOTIFY code is cut to its low word: NM_CLICK, -2, becomes 0xFFFE.
  if (message == WM_REFLECT_BASE + WM_COMMAND)
    entry = FindCommandEntry(message, HIWORD(wParam), 0);
  else if (message == WM_REFLECT_BASE + WM_NOTIFY)
    entry = FindCommandEntry(message, LOWORD(reinterpret_cast<NMHDR*>(lParam)->code), 0);
  else
    entry = FindMessageEntry(IsCtlColor(message) ? WM_CTLCOLOR : message, 0, 0);
  // A reflected message matches no case in HandleReflectable, so if the control leaves it
  // unhandled it returns FALSE and is not reflected again.
  if (!entry) return HandleReflectable(message, wParam, lParam, result);
  afx::MessageCall call{message, wParam, lParam, 0};
  entry->pfn(this, call);
  *result = call.result;
  return TRUE;
}

// Owner-draw and colour requests that the parent's map does not handle go to the control
// that asked, as the framework's default handlers do.
BOOL CWnd::HandleReflectable(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  HWND child = nullptr;
  if (message == WM_DRAWITEM) {
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    if (item->CtlType != ODT_MENU) child = item->hwndItem;
  } else if (message == WM_MEASUREITEM) {
    const auto* item = reinterpret_cast<const MEASUREITEMSTRUCT*>(lParam);
    // The structure names the control by id alone, unlike DRAWITEMSTRUCT, so the handle has to be
    // looked up among this window's children.
    if (item->CtlType != ODT_MENU) child = ::GetDlgItem(m_hWnd, static_cast<int>(item->CtlID));
  } else if (IsCtlColor(message)) {
    child = reinterpret_cast<HWND>(lParam);
  }
  CWnd* control = FromHandlePermanent(child);
  return control && control->OnChildNotify(message, wParam, lParam, result);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const HWND control = reinterpret_cast<HWND>(lParam);
  // Menu and accelerator commands have no control handle and keep CN_COMMAND. For a control, the
  // child is asked first, and its TRUE ends the routing.
  int code = CN_COMMAND;
  if (control) {
    if (CWnd* child = FromHandlePermanent(control)) {
      LRESULT ignored = 0;
      if (child->OnChildNotify(WM_COMMAND, wParam, lParam, &ignored)) return TRUE;
    }
    code = HIWORD(wParam);
  }
  return OnCmdMsg(id, code, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (!header) return FALSE;
  if (CWnd* child = FromHandlePermanent(header->hwndFrom))
    if (child->OnChildNotify(WM_NOTIFY, header->idFrom, lParam, result)) return TRUE;
  AFX_NOTIFY notify{result, header};
  // Packs the code below WM_NOTIFY: NM_CLICK gives 0x004EFFFE. The high word keeps it apart from
  // WM_COMMAND codes, which fit in 16 bits.
  return OnCmdMsg(static_cast<UINT>(header->idFrom), static_cast<int>(MAKELONG(static_cast<WORD>(header->code), WM_NOTIFY)),
                  &notify, nullptr);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  return ReflectChildNotify(message, wParam, lParam, result);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  LRESULT ignored = 0;
  if (!result) result = &ignored;
  if (IsCtlColor(message)) return OnWndMsg(WM_REFLECT_BASE + WM_CTLCOLOR, wParam, lParam, result);
  switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_HSCROLL:
    case WM_VSCROLL: return OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, result);
    default: return FALSE;
  }
}

// Works only inside the handling of the parent's message. OnChildNotify is called directly, not
// through CallWndProc, so Default in the control's reflected handler passes the parent's original
// message to the control's own procedure.
BOOL CWnd::ReflectLastMsg(HWND child, LRESULT* result) {
  CWnd* control = FromHandlePermanent(child);
  if (!control) return FALSE;
  const MSG& current = t_currentMessage;
  return control->OnChildNotify(current.message, current.wParam, current.lParam, result);
}
