// The default answers of every window to the messages the layer sends.
#include <algorithm>

#include "platform/ui/Cursor.h"
#include "platform/ui/Icon.h"
#include "platform/ui/Input.h"
#include "platform/ui/MenuApi.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/Message.h"
#include "platform/ui/Paint.h"
#include "platform/ui/PresenterHooks.h"
#include "platform/ui/QueryDragIcon.h"
#include "platform/ui/ScrollBarTracking.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowFrame.h"
#include "platform/ui/WindowInternals.h"
#include "platform/ui/WindowMessages.h"
#include "platform/ui/WindowRecord.h"
#include "platform/ui/WindowTable.h"
#include "platform/win/Display.h"
#include "platform/win/Geometry.h"

using platform::ui::CWindowTable;
using platform::ui::WindowPtr;

namespace {

// A child may have a caption of its own too (a document's window in the main window): its
// title changes as its page does.
bool HasCaption(HWND hwnd) {
  // WS_CAPTION is two bits, one of them WS_BORDER, so a plain non-zero test would take a window
  // with only a border for one with a caption.
  const DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
  return (style & WS_CAPTION) == WS_CAPTION;
}

// Turns the proposed window rectangle into the client rectangle in place. With wParam set, lParam
// points to NCCALCSIZE_PARAMS and the first rectangle is the one to change; otherwise it points to
// a single RECT.
LRESULT CalculateSize(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  DWORD style = 0;
  DWORD exStyle = 0;
  {
    auto lock = CWindowTable::Instance().Lock();
    const WindowPtr window = CWindowTable::Instance().Find(hwnd);
    if (!window) return 0;
    style = window->style;
    exStyle = window->exStyle;
  }
  RECT* rect = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
  if (!rect) return 0;
  *rect = platform::ui::DefaultClientRect(style, exStyle, *rect);
  // The menu bar's row comes off the top of the client area. The minimum keeps the rectangle from
  // turning inside out: with top 5, bottom 10 and a bar of 20, top becomes 10 and the client area
  // is empty.
  if (!(style & WS_CHILD)) rect->top = std::min(rect->bottom, rect->top + platform::ui::MenuBarHeight(GetMenu(hwnd)));
  return 0;
}

// Turns WM_WINDOWPOSCHANGED into WM_MOVE and WM_SIZE, so a window that handles that message
// without passing it on gets neither from here. The state is copied first and the lock released,
// because the two messages run the window's own code.
void SendMoveAndSize(HWND hwnd, const WINDOWPOS& position) {
  RECT client{};
  POINT origin{};
  bool minimised = false;
  bool maximised = false;
  {
    auto lock = CWindowTable::Instance().Lock();
    const WindowPtr window = CWindowTable::Instance().Find(hwnd);
    if (!window) return;
    client = window->clientRect;
    // The client rectangle is relative to the window's corner: a window at (100, 50) with its
    // client area at (4, 24) reports (104, 74).
    origin = POINT{window->windowRect.left + client.left, window->windowRect.top + client.top};
    minimised = window->minimised;
    maximised = window->maximised;
  }
  if (!(position.flags & platform::ui::SWP_NOCLIENTMOVE))
    SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(origin.x), static_cast<WORD>(origin.y)));
  if (!(position.flags & platform::ui::SWP_NOCLIENTSIZE)) {
    // Minimised is tested first, so a window with both flags set reports SIZE_MINIMIZED.
    const WPARAM kind = minimised ? SIZE_MINIMIZED : (maximised ? SIZE_MAXIMIZED : SIZE_RESTORED);
    SendMessageA(hwnd, WM_SIZE, kind,
                 MAKELPARAM(static_cast<WORD>(client.right - client.left), static_cast<WORD>(client.bottom - client.top)));
  }
}

// The casts to SHORT keep the sign: a low word of 0xFFFF is x = -1, a point left of the primary
// screen, and not 65535.
POINT ScreenPoint(LPARAM lParam) { return POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))}; }

// The menu bar's row of a top-level window (under the table's lock).
LONG MenuRowOf(const platform::ui::CWindowRecord& window) {
  // The id field holds the menu handle of a top-level window but the control number of a child, so
  // the child test has to come first.
  return !window.IsChild() && IsMenu(reinterpret_cast<HMENU>(window.id)) ? GetSystemMetrics(SM_CYMENU) : 0;
}

// Names the part of the window under a screen point. The first match wins: client area, then the
// frame's own parts, scroll bars, menu row and caption. What is left inside the window counts as
// border.
LRESULT HitTest(HWND hwnd, LPARAM lParam) {
  const POINT screen = ScreenPoint(lParam);
  auto lock = CWindowTable::Instance().Lock();
  const WindowPtr window = CWindowTable::Instance().Find(hwnd);
  if (!window) return HTNOWHERE;
  CRect outer = platform::ui::WindowRectOnScreenLocked(*window);
  if (!outer.PtInRect(screen)) return HTNOWHERE;
  CRect client(window->clientRect);
  // The stored client rectangle is relative to the window, while the point is in screen
  // coordinates.
  client.OffsetRect(outer.left, outer.top);
  if (client.PtInRect(screen)) return HTCLIENT;
  if (const LRESULT part = platform::ui::FrameHitTest(hwnd, screen); part != HTNOWHERE) return part;
  // The bar is the strip right of the client area, limited to its height. The corner where two
  // scroll bars meet thus belongs to neither test.
  if ((window->style & WS_VSCROLL) && screen.x >= client.right && screen.y >= client.top && screen.y < client.bottom)
    return HTVSCROLL;
  if ((window->style & WS_HSCROLL) && screen.y >= client.bottom && screen.x >= client.left && screen.x < client.right)
    return HTHSCROLL;
  if (!window->IsChild() && IsMenu(reinterpret_cast<HMENU>(window->id)) && screen.y < client.top &&
      screen.y >= client.top - GetSystemMetrics(SM_CYMENU))
    return HTMENU;
  // The caption lies above the menu row. With the client area at y = 60 and both rows 20 high, 40
  // to 59 is the menu and 20 to 39 the caption; without a menu the caption is 40 to 59.
  if ((window->style & WS_CAPTION) == WS_CAPTION && screen.y < client.top - MenuRowOf(*window) &&
      screen.y >= client.top - MenuRowOf(*window) - GetSystemMetrics(SM_CYCAPTION))
    return HTCAPTION;
  return HTBORDER;
}

void SetRedraw(HWND hwnd, bool enabled) {
  auto lock = CWindowTable::Instance().Lock();
  if (const WindowPtr window = CWindowTable::Instance().Find(hwnd)) window->redrawEnabled = enabled;
}

// Null for a window that is not a child. The style is tested because GetParent gives the owner of
// a popup, and messages passed upwards must not cross to an owner.
HWND ChildParent(HWND hwnd) { return (GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD) ? GetParent(hwnd) : nullptr; }

}  // namespace

// Follow-up messages such as WM_NCPAINT, WM_SYSCOMMAND and WM_CONTEXTMENU are sent to the window
// instead of being handled on the spot, so that its own procedure can take them before they come
// back here.
LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE: {
      const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
      // The first text is stored directly, so the window's procedure sees no WM_SETTEXT during
      // creation. A name that is a resource number is no pointer to text and must not be read.
      if (create && create->lpszName && !IS_INTRESOURCE(create->lpszName))
        platform::ui::DefaultTextMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(create->lpszName));
      // FALSE would make the creation of the window fail.
      return TRUE;
    }
    case WM_NCCALCSIZE: return CalculateSize(hwnd, wParam, lParam);
    case WM_SETTEXT: {
      // A caption shows the new text at once.
      const LRESULT result = platform::ui::DefaultTextMessage(hwnd, message, wParam, lParam);
      if (HasCaption(hwnd)) SendMessageA(hwnd, WM_NCPAINT, 1, 0);
      return result;
    }
    case WM_NCACTIVATE:
      // The caption takes its active or inactive colours.
      if (HasCaption(hwnd)) platform::ui::PaintDefaultFrame(hwnd, wParam != FALSE);
      return TRUE;
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: return platform::ui::DefaultTextMessage(hwnd, message, wParam, lParam);
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_WINDOWPOSCHANGED: SendMoveAndSize(hwnd, *reinterpret_cast<const WINDOWPOS*>(lParam)); return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      // Even with nothing to draw, the update region must be emptied, or WM_PAINT would keep
      // coming. ValidateRect does this when BeginPaint gives no device context.
      if (BeginPaint(hwnd, &paint)) EndPaint(hwnd, &paint);
      else ValidateRect(hwnd, nullptr);
      return 0;
    }
    case WM_NCPAINT: platform::ui::PaintDefaultFrame(hwnd); return 0;
    case WM_ERASEBKGND: return platform::ui::EraseWithClassBackground(hwnd, reinterpret_cast<HDC>(wParam));
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: return platform::ui::DefaultControlColors(reinterpret_cast<HDC>(wParam), message);
    case WM_NCHITTEST: return HitTest(hwnd, lParam);
    case WM_SETREDRAW: SetRedraw(hwnd, wParam != 0); return 0;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
      // Scroll bars treat a double click as another press, so fast clicks all count. The menu and
      // caption take only the single press; their double click goes to DoubleClickOnFrame, and if
      // that declines, to PressOnFrame.
      if (wParam == HTVSCROLL || wParam == HTHSCROLL)
        platform::ui::BeginScrollBarTracking(hwnd, wParam == HTVSCROLL ? SB_VERT : SB_HORZ, ScreenPoint(lParam));
      else if (wParam == static_cast<WPARAM>(HTMENU) && message == WM_NCLBUTTONDOWN)
        platform::ui::OpenMenuBarAt(hwnd, ScreenPoint(lParam));
      else if (wParam == static_cast<WPARAM>(HTCAPTION) && message == WM_NCLBUTTONDOWN)
        platform::ui::NotifyCaptionPressed(hwnd, ScreenPoint(lParam));
      else if (message == WM_NCLBUTTONDBLCLK && platform::ui::DoubleClickOnFrame(hwnd, static_cast<LRESULT>(wParam)))
        return 0;
      else
        platform::ui::PressOnFrame(hwnd, static_cast<LRESULT>(wParam), ScreenPoint(lParam));
      return 0;
    case WM_SYSCOMMAND: platform::ui::DefaultSysCommand(hwnd, wParam, lParam); return 0;
    case WM_SYSCHAR:
      // Alt with Space or a letter reaches the top-level window as its window menu or a menu
      // of its bar.
      if (const HWND root = GetAncestor(hwnd, GA_ROOT))
        SendMessageA(root, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
      return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      // Alt or F10 pressed and let go alone selects the menu bar, for the arrows and letters.
      if ((wParam == VK_MENU || wParam == VK_F10) && platform::ui::TakeLoneMenuKey(static_cast<UINT>(wParam)))
        if (const HWND root = GetAncestor(hwnd, GA_ROOT)) SendMessageA(root, WM_SYSCOMMAND, SC_KEYMENU, 0);
      return 0;
    case WM_KEYDOWN:
      // Bit 30 of lParam tells that the key was already down, so auto-repeat does not mark the key
      // again.
      if (wParam == VK_F10 && !(lParam & (LPARAM{1} << 30))) platform::ui::MarkLoneMenuKey(VK_F10);
      return 0;
    case WM_SYSKEYDOWN:
      if ((wParam == VK_MENU || wParam == VK_F10) && !(lParam & (LPARAM{1} << 30)))
        platform::ui::MarkLoneMenuKey(static_cast<UINT>(wParam));
      // Posted, not sent, so the window is not closed while this key message is still being
      // handled. From a child, Alt+F4 closes its top-level window.
      if (wParam == VK_F4 && !ChildParent(hwnd)) PostMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
      else if (wParam == VK_F4)
        if (const HWND root = GetAncestor(hwnd, GA_ROOT)) PostMessageA(root, WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    case WM_ACTIVATE:
      // A non-zero high word means the window is minimised; it then does not take the focus.
      if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) SetFocus(hwnd);
      return 0;
    case WM_SETICON:
    case WM_GETICON: return platform::ui::DefaultIconMessage(hwnd, message, wParam, lParam);
    case WM_SETCURSOR: return platform::ui::DefaultSetCursor(hwnd, wParam, lParam);
    // A window that does not say otherwise is shown by its class's icon.
    case WM_QUERYDRAGICON: return static_cast<LRESULT>(GetClassLongPtrA(hwnd, GCLP_HICON));
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
      // The wheel climbs from child to parent until a procedure handles it or a top-level window
      // answers 0.
      if (HWND parent = ChildParent(hwnd)) return SendMessageA(parent, message, wParam, lParam);
      return 0;
    case WM_RBUTTONUP: {
      // The right button's release asks for the window's menu; a child without one passes
      // the request to its parent.
      POINT screen{static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam))),
                   static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lParam)))};
      // WM_RBUTTONUP carries client coordinates, but WM_CONTEXTMENU carries screen coordinates.
      // Its wParam keeps naming the clicked window while the request passes up through the
      // parents.
      ClientToScreen(hwnd, &screen);
      SendMessageA(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd),
                   MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)));
      return 0;
    }
    case WM_CONTEXTMENU:
      if (HWND parent = ChildParent(hwnd)) return SendMessageA(parent, message, wParam, lParam);
      return 0;
    case WM_MOUSEACTIVATE:
      if (HWND parent = ChildParent(hwnd)) {
        // A parent's non-zero answer decides for the child, so it can keep a click from activating
        // the window.
        const LRESULT answer = SendMessageA(parent, WM_MOUSEACTIVATE, wParam, lParam);
        if (answer) return answer;
      }
      return 1;  // MA_ACTIVATE
    default: return 0;
  }
}
