// Message maps of our own making: tables of entries that route a window message, a
// command or a notification to a member function with the framework's handler signature.
//
// Each entry holds a small function made from the handler's member pointer at compile
// time (a template over the pointer), so a handler with the wrong signature does not
// compile. The macros keep the framework's names and arguments.
#pragma once

#include "platform/ui/WindowMessages.h"
#include "platform/ui/WindowTypes.h"
#include "platform/win/Geometry.h"

class CCmdTarget;
class CCmdUI;
class CWnd;
class CDC;         // drawing layer
class CMenu;
class CScrollBar;  // no scroll-bar control is made; window scroll bars pass null
struct HDROP__;  // files dropped on a window (DropFiles.h)
using HDROP = HDROP__*;

CWnd* AfxWndFromHandle(HWND hwnd);

// The command codes of OnCmdMsg besides control notification codes.
constexpr int CN_COMMAND = 0;
// As a UINT in an entry this is 0xFFFFFFFF, which no 16-bit notification code can equal.
constexpr int CN_UPDATE_COMMAND_UI = -1;

namespace afx {

// One message on its way through a thunk. Several signatures with void handlers never write
// `result`, so the caller must set it beforehand and gets that same value back from them.
struct MessageCall {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  LRESULT result;
};

using Thunk = void (*)(CCmdTarget* target, MessageCall& call);

// Left undefined on purpose of the check: a handler that does not fit the specialisation below
// stops the build here.
template <class T>
struct MemberOf;
// Takes the class out of a member pointer. It is the class that declares the handler, which for an
// inherited handler is a base of the map's class. A const or noexcept member function has a
// different type and does not match.
template <class C, class R, class... A>
struct MemberOf<R (C::*)(A...)> {
  using Class = C;
};

// Each pair of signature and handler gives its own function, whose address goes into the entry.
// The member pointer is a template argument, so the table need not store it, and all entries share
// the plain Thunk type whatever their handlers take.
template <class Signature, auto Handler>
void Dispatch(CCmdTarget* target, MessageCall& call) {
  using Class = typename MemberOf<decltype(Handler)>::Class;
  // An unchecked downcast: the target must really be an object of the handler's class, so a map
  // may only be applied to objects of its own class or of classes derived from it. The class must
  // be complete and derive from CCmdTarget for this to compile.
  Signature::Call(static_cast<Class*>(target), Handler, call);
}

// The device context class arrives with the drawing layer; naming it through a template
// keeps the handlers that take one compiling until a map uses them.
template <class>
struct Deferred {
  using Dc = CDC;
  using Menu = CMenu;
};

// The menu class, named through a template for the same reason as the device context.
template <class C>
auto* MenuOf(WPARAM value) {
  using Menu = typename Deferred<C>::Menu;
  // The type depends on C, so CMenu has to be complete only where a map uses a menu handler, not
  // where this header is included.
  return Menu::FromHandle(reinterpret_cast<HMENU>(value));
}

// The halves are signed: a low word of 0xFFF6 is x = -10, a point left of the origin. Without the
// SHORT casts it would read 65526.
inline CPoint PointOf(LPARAM lParam) {
  return CPoint(static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam)));
}
// Takes a WPARAM because most of its callers find the handle there; those with the handle in
// lParam cast it first.
inline CWnd* WndOf(WPARAM value) { return AfxWndFromHandle(reinterpret_cast<HWND>(value)); }

// One caller per handler signature.
struct SigCreate {
  // The handler's answer is passed on, as by Windows convention -1 from WM_CREATE stops the window
  // from being made.
  template <class C, class F> static void Call(C* o, F f, MessageCall& m) {
    m.result = (o->*f)(reinterpret_cast<LPCREATESTRUCT>(m.lParam));
  }
};
// Neither parameter reaches the handler, which lets one signature serve plain window messages,
// commands and control notifications alike.
struct SigVoid {  // void OnDestroy(), OnPaint(), OnClose(), OnMouseLeave(), command handlers
  template <class C, class F> static void Call(C* o, F f, MessageCall& m) {
    (o->*f)();
    m.result = 0;
  }
};
// The low word is the width and the high word the height: lParam 0x01E00280 gives cx 640 and cy
// 480. `result` stays as the caller set it.
struct SigSize {  // void OnSize(UINT type, int cx, int cy)
  template <class C, class F> static void Call(C* o, F f, MessageCall& m) {
    (o->*f)(static_cast<UINT>(m.wParam), static_cast<SHORT>(LOWORD(m.lParam)), static_cast<SHORT>(HIWORD(m.lParam)));
  }
};
// The casts keep the sign, since a window can stand left of or above the origin.
struct SigMove {  // void OnMove(int x, int y)
  template <class C, class F> static void Call(C* o, F f, MessageCall& m) {
    (o->*f)(static_cast<SHORT>(LOWORD(m.lParam)), static_cast<SHORT>(HIWORD(m.lParam)));
  }
};
struct SigTimer {  // void OnTimer(UINT_PTR id)
  template <class C, class F> static void Call(C* o, F f, MessageCall& m) { (o->*f)(static_cast<UINT_PTR>(m.wParam)); }
};
struct SigMouse {  // void OnLButtonDown(UINT flags, CPoint point) and the other buttons, OnMouseHover
  template <class C, class F> static void Call(C* o, F f, MessageCall& m) {
    (o->*f)(static_cast<UINT>(m.wParam), PointOf(m.lParam));
  }
};
// The high word of wParam is a signed distance: wParam 0xFF880000 gives flags 0 and delta -120. On
// Windows the point of a wheel message is in screen coordinates, unlike that of the button
// messages, and it is passed on unconverted.
struct SigWheel {  // BOOL OnMouseWheel(UINT flags, short delta, CPoint point)
  template <class C, class F> static void Call(C* o, F f, MessageCall& m) {
    m.result = (o->*f)(LOWORD(m.wParam), static_cast<short>(HIWORD(m.wParam)), PointOf(m.lParam));
  }
};
// Unpacks as SigWheel does, but the handler returns nothing, so `result` is left alone.
struct SigHorizontalWheel {  // void OnMouseHWheel(UINT flags, short delta, CPoint point)
  template <class C, class F> static void Call(C* o, F f, MessageCall& m) {
    (o->*f)(LOWORD(m.wParam), static_cast<short>(HIWORD(m.wParam)), PointOf(m.lParam));
  }
};
// lParam is split in two: 0x01480001 gives repeat 1 and flags 0x0148, that is scan code 0x48 with
// the extended-key bit 0x100.
struct SigKey {  // void OnKeyDown(UINT key, UINT repeat, UINT flags), OnKeyUp, OnChar
  template <class C, class F> static void Call(C* o, F f, MessageCall& m) {
    (o->*f)(static_cast<UINT>(m.wParam), LOWORD(m.lParam), HIWORD(m.lParam));
  }
};
// wParam names the other window in both cases: the one that loses the focus for WM_SETFOCUS, the
// one that gains it for WM_KILLFOCUS.
struct SigFocus {  // void OnSetFocus(CWnd* old), OnKillFocus(CWnd* next)
  template <class C, class F> static void Call(C* o, F f, MessageCall& m) { (o->*f)(WndOf(m.wParam)); }
};
// The handler's answer matters to the sender: nonzero says the background has been erased.
struct SigEraseBkgnd {  // BOOL OnEraseBkgnd(CDC*)
  template <class C, class F> static void Call(C* o, F f, MessageCall& m) {
    using Dc = typename Deferred<C>::Dc;
    m.result = (o->*f)(Dc::FromHandle(reinterpret_cast<HDC>(m.wParam)));
  }
};
struct SigCtlColor {  // HBRUSH OnCtlColor(CDC*, CWnd*, UINT kind)
  template <class C, class F> static void Call(C* o, F f, MessageCall& m) {
    using Dc = typename Deferred<C>::Dc;
    // The kind is the distance from the first message of the colour family: WM_CTLCOLORSTATIC
    // (0x138) less WM_CTLCOLORMSGBOX (0x132) gives 6. The call must therefore still carry the
    // specific message, although the map's entry is listed under WM_CTLCOLOR.
    const UINT kind = m.message - WM_CTLCOLORMSGBOX;
    m.result = reinterpret_cast<LRESULT>(
        (o->*f)(Dc::FromHandle(reinterpret_cast<HDC>(m.wParam)), WndOf(static_cast<WPARAM>(m.lParam)), kind));
  }
};
struct SigDrawItem {  // void OnDrawItem(int id, LPDRAWITEMSTRUCT)
  template <class C, class F> static void Call(C* o, F f, MessageCall& m) {
    (o->*f)(static_cast<int>(m.wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(m.lParam));
    // The handler returns nothing, so TRUE is set for it to say that the item was drawn.
    m.result = TRUE;
  }
};
// The handler answers by writing the sizes into the caller's structure; TRUE reports that it did.
struct SigMeasureItem {  // void OnMeasureItem(int id, LPMEASUREITEMSTRUCT)
  template <class C, class F> static void Call(C* o, F f, MessageCall& m) {
    (o->*f)(static_cast<int>(m.wParam), reinterpret_cast<LPMEASUREITEMSTRUCT>(m.lParam));
    m.result = TRUE;
  }
};
struct SigScroll {  // void OnHScroll(UINT code, UINT position, CScrollBar*)
  template <class C, class F> static void Call(C* o, F f, MessageCall& m) {
    // A window's own scroll bars send a null lParam. CScrollBar is only declared here, so the
    // compiler knows no relation to CWnd and a static_cast would not compile; the reinterpret_cast
    // leaves the pointer's value unchanged.
    CScrollBar* bar = m.lParam ? reinterpret_cast<CScrollBar*>(AfxWndFromHandle(reinterpret_cast<HWND>(m.lParam))) : nullptr;
    (o->*f)(LOWORD(m.wParam), HIWORD(m.wParam), bar);
  }
};
// wParam is the window under the pointer; lParam holds the hit-test code low and the mouse message
// high. A TRUE answer means that the cursor has been chosen and ends the processing.
struct SigSetCursor {  // BOOL OnSetCursor(CWnd*, UINT hitTest, UINT message)
  template <class C, class F> static void Call(C* o, F f, MessageCall& m) {
    m.result = (o->*f)(WndOf(m.wParam), LOWORD(m.lParam), HIWORD(m.lParam));
  }
};
struct SigShowWindow {  // void OnShowWindow(BOOL show, UINT status)
  template <class C, class F> static void Call(C* o, F f, MessageCall& m) {
    (o->*f)(static_cast<BOOL>(m.wParam), static_cast<UINT>(m.lParam));
  }
};
// The state and the minimised flag share wParam, low and high word; the other window comes in
// lParam, hence the cast for WndOf.
struct SigActivate {  // void OnActivate(UINT state, CWnd* other, BOOL minimised)
  template <class C, class F> static void Call(C* o, F f, MessageCall& m) {
    (o->*f)(LOWORD(m.wParam), WndOf(static_cast<WPARAM>(m.lParam)), static_cast<BOOL>(HIWORD(m.wParam)));
  }
};
struct SigEnable {  // void OnEnable(BOOL)
  template <class C, class F> static void Call(C* o, F f, MessageCall& m) { (o->*f)(static_cast<BOOL>(m.wParam)); }
};
// The rectangle belongs to the sender, so a handler limits the drag by changing it in place.
struct SigSizing {  // void OnSizing(UINT side, LPRECT)
  template <class C, class F> static void Call(C* o, F f, MessageCall& m) {
    (o->*f)(static_cast<UINT>(m.wParam), reinterpret_cast<LPRECT>(m.lParam));
    m.result = TRUE;
  }
};
// The pointer is passed through, not a copy: what OnWindowPosChanging writes there changes the
// sender's structure.
struct SigWindowPos {  // void OnWindowPosChanging(WINDOWPOS*), OnWindowPosChanged
  template <class C, class F> static void Call(C* o, F f, MessageCall& m) {
    (o->*f)(reinterpret_cast<WINDOWPOS*>(m.lParam));
  }
};
// The pointer is cast whatever the flag says. On Windows a FALSE wParam comes with a single RECT,
// so the handler may then touch only the first rectangle of the structure.
struct SigNcCalcSize {  // void OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*)
  template <class C, class F> static void Call(C* o, F f, MessageCall& m) {
    (o->*f)(static_cast<BOOL>(m.wParam), reinterpret_cast<NCCALCSIZE_PARAMS*>(m.lParam));
  }
};
// The id is passed whole. On Windows the low four bits of a system command are used by the system,
// so handlers compare `id & 0xFFF0`.
struct SigSysCommand {  // void OnSysCommand(UINT id, LPARAM)
  template <class C, class F> static void Call(C* o, F f, MessageCall& m) { (o->*f)(static_cast<UINT>(m.wParam), m.lParam); }
};
struct SigDropFiles {  // void OnDropFiles(HDROP)
  template <class C, class F> static void Call(C* o, F f, MessageCall& m) {
    (o->*f)(reinterpret_cast<HDROP>(m.wParam));
    m.result = 0;
  }
};
struct SigDeviceChange {  // BOOL OnDeviceChange(UINT eventType, DWORD_PTR data)
  template <class C, class F> static void Call(C* o, F f, MessageCall& m) {
    m.result = (o->*f)(static_cast<UINT>(m.wParam), static_cast<DWORD_PTR>(m.lParam));
  }
};
struct SigInitMenu {  // void OnInitMenu(CMenu*)
  template <class C, class F> static void Call(C* o, F f, MessageCall& m) {
    (o->*f)(MenuOf<C>(m.wParam));
  }
};
// lParam holds the position of the popup in its parent low and the window-menu flag high.
struct SigInitMenuPopup {  // void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu)
  template <class C, class F> static void Call(C* o, F f, MessageCall& m) {
    (o->*f)(MenuOf<C>(m.wParam), LOWORD(m.lParam), static_cast<BOOL>(HIWORD(m.lParam)));
  }
};
// The signature of ON_MESSAGE: both parameters go through unconverted and the handler's return
// value is the result.
struct SigMessage {  // LRESULT handler(WPARAM, LPARAM)
  template <class C, class F> static void Call(C* o, F f, MessageCall& m) { m.result = (o->*f)(m.wParam, m.lParam); }
};
// Uses all of wParam as the id and does not cut off a high word, so the caller must put the bare
// id there, not a WM_COMMAND wParam with a notification code packed in.
struct SigCommandRange {  // void handler(UINT id)
  template <class C, class F> static void Call(C* o, F f, MessageCall& m) { (o->*f)(static_cast<UINT>(m.wParam)); }
};
// The CCmdUI travels as a pointer in lParam; its state is changed through that pointer, so nothing
// is reported in `result`.
struct SigUpdateUi {  // void handler(CCmdUI*)
  template <class C, class F> static void Call(C* o, F f, MessageCall& m) { (o->*f)(reinterpret_cast<CCmdUI*>(m.lParam)); }
};
struct SigNotify {  // void handler(NMHDR*, LRESULT*); lParam carries the NMHDR, result the answer
  template <class C, class F> static void Call(C* o, F f, MessageCall& m) {
    // Starting from 0 gives a definite answer even when the handler never writes through its
    // second argument.
    LRESULT answer = 0;
    (o->*f)(reinterpret_cast<NMHDR*>(m.lParam), &answer);
    m.result = answer;
  }
};
// The form for a control that receives its own message back: it measures itself, so no control id
// is passed.
struct SigMeasureReflect {  // void MeasureItem(LPMEASUREITEMSTRUCT)
  template <class C, class F> static void Call(C* o, F f, MessageCall& m) {
    (o->*f)(reinterpret_cast<LPMEASUREITEMSTRUCT>(m.lParam));
    m.result = TRUE;
  }
};
struct SigDrawReflect {  // void DrawItem(LPDRAWITEMSTRUCT)
  template <class C, class F> static void Call(C* o, F f, MessageCall& m) {
    (o->*f)(reinterpret_cast<LPDRAWITEMSTRUCT>(m.lParam));
    m.result = TRUE;
  }
};

}  // namespace afx

// One row of a map. Whoever searches the table compares the fields and calls `pfn` with the target
// and a MessageCall.
struct AFX_MSGMAP_ENTRY {
  UINT nMessage;  // WM_COMMAND and WM_NOTIFY entries match nCode and the id range
  UINT nCode;
  UINT nID;
  UINT nLastID;
  afx::Thunk pfn;
};

// One class's table together with the way to its base class's map, so that a search can go on to
// inherited handlers.
struct AFX_MSGMAP {
  // A function and not a pointer to the map: the base map is built inside that function, so asking
  // for it works whatever the order in which static objects are set up.
  const AFX_MSGMAP* (*pfnGetBaseMap)();
  const AFX_MSGMAP_ENTRY* lpEntries;
};

// Leaves the class in its protected section, so members declared after it need their own access
// specifier. `override` demands a base with a virtual GetMessageMap, and the static function is
// protected so that a derived class's map can take its address.
#define DECLARE_MESSAGE_MAP()                     \
 protected:                                       \
  static const AFX_MSGMAP* GetThisMessageMap();   \
  const AFX_MSGMAP* GetMessageMap() const override;

// Opens a function and an array that stay open until END_MESSAGE_MAP. Only entry macros may stand
// between the two, as they rely on the ThisClass alias made here. GetMessageMap is virtual and
// yields the map of the object's own class, while GetThisMessageMap always yields the map of the
// class it is named on.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                          \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }    \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {                                    \
    using ThisClass = theClass;                                                        \
    using TheBaseClass = baseClass;                                                    \
    static const AFX_MSGMAP_ENTRY messageEntries[] = {

// The row with a null `pfn` marks the end of the table, which carries no count, and keeps the
// array from being empty in a class without handlers.
#define END_MESSAGE_MAP()                                                              \
  {0, 0, 0, 0, nullptr}};                                                              \
  static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &messageEntries[0]}; \
  return &messageMap;                                                                  \
  }

// The casts are needed inside the braces, where a negative constant such as CN_UPDATE_COMMAND_UI
// would be a narrowing error. The trailing comma belongs to the entry, so maps list entries
// without separators.
#define TAVOLEX_MESSAGE_ENTRY(message, code, first, last, signature, handler) \
  {message, static_cast<UINT>(code), static_cast<UINT>(first), static_cast<UINT>(last), &afx::Dispatch<afx::signature, handler>},
// Ordinary window messages are told apart by number alone, so the code and the ids are 0.
#define TAVOLEX_WM_ENTRY(message, signature, handler) TAVOLEX_MESSAGE_ENTRY(message, 0, 0, 0, signature, handler)

// The ON_WM_ macros fix the handler's name. An inherited handler is found too, but an overloaded
// name does not compile, because the template cannot tell which one is meant.
#define ON_WM_CREATE() TAVOLEX_WM_ENTRY(WM_CREATE, SigCreate, &ThisClass::OnCreate)
#define ON_WM_DESTROY() TAVOLEX_WM_ENTRY(WM_DESTROY, SigVoid, &ThisClass::OnDestroy)
#define ON_WM_NCDESTROY() TAVOLEX_WM_ENTRY(WM_NCDESTROY, SigVoid, &ThisClass::OnNcDestroy)
#define ON_WM_SIZE() TAVOLEX_WM_ENTRY(WM_SIZE, SigSize, &ThisClass::OnSize)
#define ON_WM_MOVE() TAVOLEX_WM_ENTRY(WM_MOVE, SigMove, &ThisClass::OnMove)
#define ON_WM_SIZING() TAVOLEX_WM_ENTRY(WM_SIZING, SigSizing, &ThisClass::OnSizing)
#define ON_WM_TIMER() TAVOLEX_WM_ENTRY(WM_TIMER, SigTimer, &ThisClass::OnTimer)
#define ON_WM_LBUTTONDOWN() TAVOLEX_WM_ENTRY(WM_LBUTTONDOWN, SigMouse, &ThisClass::OnLButtonDown)
#define ON_WM_LBUTTONUP() TAVOLEX_WM_ENTRY(WM_LBUTTONUP, SigMouse, &ThisClass::OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() TAVOLEX_WM_ENTRY(WM_LBUTTONDBLCLK, SigMouse, &ThisClass::OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() TAVOLEX_WM_ENTRY(WM_RBUTTONDOWN, SigMouse, &ThisClass::OnRButtonDown)
#define ON_WM_RBUTTONUP() TAVOLEX_WM_ENTRY(WM_RBUTTONUP, SigMouse, &ThisClass::OnRButtonUp)
#define ON_WM_MOUSEMOVE() TAVOLEX_WM_ENTRY(WM_MOUSEMOVE, SigMouse, &ThisClass::OnMouseMove)
#define ON_WM_MOUSEWHEEL() TAVOLEX_WM_ENTRY(WM_MOUSEWHEEL, SigWheel, &ThisClass::OnMouseWheel)
#define ON_WM_MOUSEHWHEEL() TAVOLEX_WM_ENTRY(WM_MOUSEHWHEEL, SigHorizontalWheel, &ThisClass::OnMouseHWheel)
#define ON_WM_MOUSEHOVER() TAVOLEX_WM_ENTRY(WM_MOUSEHOVER, SigMouse, &ThisClass::OnMouseHover)
#define ON_WM_MOUSELEAVE() TAVOLEX_WM_ENTRY(WM_MOUSELEAVE, SigVoid, &ThisClass::OnMouseLeave)
#define ON_WM_KEYDOWN() TAVOLEX_WM_ENTRY(WM_KEYDOWN, SigKey, &ThisClass::OnKeyDown)
#define ON_WM_KEYUP() TAVOLEX_WM_ENTRY(WM_KEYUP, SigKey, &ThisClass::OnKeyUp)
#define ON_WM_CHAR() TAVOLEX_WM_ENTRY(WM_CHAR, SigKey, &ThisClass::OnChar)
#define ON_WM_SETFOCUS() TAVOLEX_WM_ENTRY(WM_SETFOCUS, SigFocus, &ThisClass::OnSetFocus)
#define ON_WM_KILLFOCUS() TAVOLEX_WM_ENTRY(WM_KILLFOCUS, SigFocus, &ThisClass::OnKillFocus)
// The handler gets no device context and must validate the window itself, usually through
// BeginPaint and EndPaint; otherwise Windows keeps sending WM_PAINT.
#define ON_WM_PAINT() TAVOLEX_WM_ENTRY(WM_PAINT, SigVoid, &ThisClass::OnPaint)
#define ON_WM_ERASEBKGND() TAVOLEX_WM_ENTRY(WM_ERASEBKGND, SigEraseBkgnd, &ThisClass::OnEraseBkgnd)
#define ON_WM_CTLCOLOR() TAVOLEX_WM_ENTRY(WM_CTLCOLOR, SigCtlColor, &ThisClass::OnCtlColor)
#define ON_WM_DRAWITEM() TAVOLEX_WM_ENTRY(WM_DRAWITEM, SigDrawItem, &ThisClass::OnDrawItem)
#define ON_WM_MEASUREITEM() TAVOLEX_WM_ENTRY(WM_MEASUREITEM, SigMeasureItem, &ThisClass::OnMeasureItem)
#define ON_WM_HSCROLL() TAVOLEX_WM_ENTRY(WM_HSCROLL, SigScroll, &ThisClass::OnHScroll)
#define ON_WM_VSCROLL() TAVOLEX_WM_ENTRY(WM_VSCROLL, SigScroll, &ThisClass::OnVScroll)
#define ON_WM_SETCURSOR() TAVOLEX_WM_ENTRY(WM_SETCURSOR, SigSetCursor, &ThisClass::OnSetCursor)
#define ON_WM_CLOSE() TAVOLEX_WM_ENTRY(WM_CLOSE, SigVoid, &ThisClass::OnClose)
#define ON_WM_SHOWWINDOW() TAVOLEX_WM_ENTRY(WM_SHOWWINDOW, SigShowWindow, &ThisClass::OnShowWindow)
#define ON_WM_ACTIVATE() TAVOLEX_WM_ENTRY(WM_ACTIVATE, SigActivate, &ThisClass::OnActivate)
#define ON_WM_ENABLE() TAVOLEX_WM_ENTRY(WM_ENABLE, SigEnable, &ThisClass::OnEnable)
#define ON_WM_WINDOWPOSCHANGING() TAVOLEX_WM_ENTRY(WM_WINDOWPOSCHANGING, SigWindowPos, &ThisClass::OnWindowPosChanging)
#define ON_WM_WINDOWPOSCHANGED() TAVOLEX_WM_ENTRY(WM_WINDOWPOSCHANGED, SigWindowPos, &ThisClass::OnWindowPosChanged)
#define ON_WM_NCCALCSIZE() TAVOLEX_WM_ENTRY(WM_NCCALCSIZE, SigNcCalcSize, &ThisClass::OnNcCalcSize)
#define ON_WM_INITMENU() TAVOLEX_WM_ENTRY(WM_INITMENU, SigInitMenu, &ThisClass::OnInitMenu)
#define ON_WM_INITMENUPOPUP() TAVOLEX_WM_ENTRY(WM_INITMENUPOPUP, SigInitMenuPopup, &ThisClass::OnInitMenuPopup)
#define ON_WM_SYSCOMMAND() TAVOLEX_WM_ENTRY(WM_SYSCOMMAND, SigSysCommand, &ThisClass::OnSysCommand)
#define ON_WM_DROPFILES() TAVOLEX_WM_ENTRY(WM_DROPFILES, SigDropFiles, &ThisClass::OnDropFiles)
#define ON_WM_DEVICECHANGE() TAVOLEX_WM_ENTRY(WM_DEVICECHANGE, SigDeviceChange, &ThisClass::OnDeviceChange)
// A reflected message is one the parent got and hands back to the control. The added base keeps it
// apart from a WM_MEASUREITEM that the same window receives for its own children. The handler is
// called MeasureItem, without "On".
#define ON_WM_MEASUREITEM_REFLECT() \
  TAVOLEX_WM_ENTRY(WM_REFLECT_BASE + WM_MEASUREITEM, SigMeasureReflect, &ThisClass::MeasureItem)
#define ON_WM_DRAWITEM_REFLECT() TAVOLEX_WM_ENTRY(WM_REFLECT_BASE + WM_DRAWITEM, SigDrawReflect, &ThisClass::DrawItem)

// Give the bare member name: the macro itself adds `&ThisClass::`, and writing it in the map as
// well does not compile.
#define ON_MESSAGE(message, memberFxn) TAVOLEX_WM_ENTRY(message, SigMessage, &ThisClass::memberFxn)
#define ON_COMMAND(id, memberFxn) TAVOLEX_MESSAGE_ENTRY(WM_COMMAND, CN_COMMAND, id, id, SigVoid, &ThisClass::memberFxn)
// Both ends belong to the range, just as a single command is the range from id to id. The handler
// is given the id: with a range starting at 100, command 102 is its item 2.
#define ON_COMMAND_RANGE(id, idLast, memberFxn) \
  TAVOLEX_MESSAGE_ENTRY(WM_COMMAND, CN_COMMAND, id, idLast, SigCommandRange, &ThisClass::memberFxn)
// Shares message and id with the command's ON_COMMAND entry; only the code separates enabling a
// command from running it.
#define ON_UPDATE_COMMAND_UI(id, memberFxn) \
  TAVOLEX_MESSAGE_ENTRY(WM_COMMAND, CN_UPDATE_COMMAND_UI, id, id, SigUpdateUi, &ThisClass::memberFxn)
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn) \
  TAVOLEX_MESSAGE_ENTRY(WM_COMMAND, CN_UPDATE_COMMAND_UI, id, idLast, SigUpdateUi, &ThisClass::memberFxn)
// BN_CLICKED is 0 on Windows, the same as CN_COMMAND, so a click entry and an ON_COMMAND entry for
// one id match the same calls.
#define ON_CONTROL(code, id, memberFxn) TAVOLEX_MESSAGE_ENTRY(WM_COMMAND, code, id, id, SigVoid, &ThisClass::memberFxn)
#define ON_CONTROL_RANGE(code, id, idLast, memberFxn) \
  TAVOLEX_MESSAGE_ENTRY(WM_COMMAND, code, id, idLast, SigCommandRange, &ThisClass::memberFxn)
// Notification codes are kept as 16 bits, as OnCmdMsg receives them.
#define ON_NOTIFY(code, id, memberFxn) \
  TAVOLEX_MESSAGE_ENTRY(WM_NOTIFY, static_cast<WORD>(code), id, id, SigNotify, &ThisClass::memberFxn)
// NM_CLICK, for example, is -2: the WORD cast makes it 0xFFFE, which a 16-bit code can equal,
// whereas a direct cast to UINT would store 0xFFFFFFFE.
#define ON_NOTIFY_RANGE(code, id, idLast, memberFxn) \
  TAVOLEX_MESSAGE_ENTRY(WM_NOTIFY, static_cast<WORD>(code), id, idLast, SigNotify, &ThisClass::memberFxn)
// The ids are 0 because the map belongs to the control that sent the notification, so there is no
// sender to tell apart.
#define ON_NOTIFY_REFLECT(code, memberFxn) \
  TAVOLEX_MESSAGE_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, static_cast<WORD>(code), 0, 0, SigNotify, &ThisClass::memberFxn)
#define ON_CONTROL_REFLECT(code, memberFxn) \
  TAVOLEX_MESSAGE_ENTRY(WM_REFLECT_BASE + WM_COMMAND, code, 0, 0, SigVoid, &ThisClass::memberFxn)

// Control notifications by name (codes in the controls' headers).
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
// A code name is looked up only where a map uses the macro, so this header does not need the
// controls' headers, but the map's source file does.
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
// An edit control sends EN_UPDATE before it redraws the changed text and EN_CHANGE after.
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_MAXTEXT(id, memberFxn) ON_CONTROL(EN_MAXTEXT, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn) ON_CONTROL(CBN_SETFOCUS, id, memberFxn)
// Reports typing in the edit part of a combo box; picking from the list comes as CBN_SELCHANGE
// instead.
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
