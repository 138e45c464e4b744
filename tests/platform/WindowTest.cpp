// The window table: creation and destruction order, stale handles, geometry, z-order,
// classes, window values, relations and the painting bookkeeping.
#include <gtest/gtest.h>

#include "WindowTestSupport.h"
#include "platform/ui/Paint.h"
#include "platform/ui/PresenterHooks.h"
#include "platform/ui/ScrollInfo.h"
#include "platform/ui/WindowTable.h"
#include "platform/win/Geometry.h"
#include "platform/win/LastError.h"
#include "platform/win/Thread.h"

using window_test::Log;
using window_test::MessagesOf;
using window_test::WindowTest;

namespace {

// Passed as the second argument of MessagesOf, this list names messages to leave out, so a test
// can compare the move and size sequence without depending on whether activation, focus or text
// queries happened along the way.
const std::vector<UINT> kNoActivation = {WM_GETTEXT, WM_GETTEXTLENGTH, WM_NCHITTEST, WM_SETCURSOR,
                                         WM_ACTIVATE, WM_SETFOCUS,     WM_KILLFOCUS, WM_GETDLGCODE};

}  // namespace

TEST_F(WindowTest, CreateShowMoveDestroySendMessagesInPlatformOrder) {
  HWND top = Top("Recorder", WS_OVERLAPPEDWINDOW);
  // Unlike the top-level window, which is created without WS_VISIBLE, the child is shown as part
  // of its creation. That is why its expected list goes on with WM_SHOWWINDOW and the position
  // pair.
  HWND child = Child(top, 7, {10, 10, 60, 40});
  EXPECT_EQ(MessagesOf(top), (std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}));
  EXPECT_EQ(MessagesOf(child), (std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE,
                                                  WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED}));

  Log().clear();
  // Activation and focus arrive between WM_WINDOWPOSCHANGING and WM_WINDOWPOSCHANGED. Showing
  // leaves the rectangle as it was, so neither WM_MOVE nor WM_SIZE is expected.
  ShowWindow(top, SW_SHOW);
  EXPECT_EQ(MessagesOf(top), (std::vector<UINT>{WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_ACTIVATE, WM_SETFOCUS,
                                                WM_WINDOWPOSCHANGED}));

  Log().clear();
  // The last two numbers are a width and a height, not a right and bottom edge. Place and size
  // both change here, so WM_NCCALCSIZE runs before the change is reported and WM_MOVE precedes
  // WM_SIZE.
  MoveWindow(top, 20, 30, 300, 200, TRUE);
  EXPECT_EQ(MessagesOf(top, kNoActivation),
            (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}));
  Log().clear();
  MoveWindow(top, 25, 30, 300, 200, TRUE);  // moved, same size: no WM_SIZE
  EXPECT_EQ(MessagesOf(top, kNoActivation), (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE}));

  Log().clear();
  ASSERT_TRUE(DestroyWindow(top));
  // The handle is kept beside each message because the order between the two windows matters, and
  // a list filtered to one window could not show it.
  std::vector<std::pair<HWND, UINT>> order;
  for (const auto& entry : Log())
    if (entry.message == WM_DESTROY || entry.message == WM_NCDESTROY) order.emplace_back(entry.hwnd, entry.message);
  // WM_DESTROY travels from parent to child and WM_NCDESTROY from child back to parent, so a
  // parent handling WM_DESTROY still finds its children alive.
  EXPECT_EQ(order, (std::vector<std::pair<HWND, UINT>>{
                       {top, WM_DESTROY}, {child, WM_DESTROY}, {child, WM_NCDESTROY}, {top, WM_NCDESTROY}}));
  EXPECT_FALSE(IsWindow(child));
}

TEST_F(WindowTest, StaleAndForgedHandlesAreRefused) {
  HWND first = Top();
  DestroyWindow(first);
  HWND second = Top();  // may reuse the slot, never the handle
  EXPECT_NE(first, second);
  // One handle was valid until its window was destroyed, and the other two are made-up values. All
  // must fail in the same way.
  for (HWND bad : {first, reinterpret_cast<HWND>(0x12345), reinterpret_cast<HWND>(0x7FFF0001)}) {
    SCOPED_TRACE(reinterpret_cast<std::uintptr_t>(bad));
    EXPECT_FALSE(IsWindow(bad));
    // The error code is reset before each checked call, since a code left by an earlier failure
    // would otherwise satisfy the expectation.
    SetLastError(0);
    EXPECT_FALSE(SetWindowTextA(bad, "x"));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    SetLastError(0);
    // Zero is also a possible value of a window long, so only the last error tells a refused
    // handle from a real zero.
    EXPECT_EQ(GetWindowLongA(bad, GWL_STYLE), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_EQ(SendMessageA(bad, WM_USER, 1, 2), 0);
    EXPECT_FALSE(PostMessageA(bad, WM_USER, 1, 2));
  }
  // None of the refused calls may have touched the live window, even if it sits in the slot the
  // first one had.
  EXPECT_TRUE(IsWindow(second));
}

TEST_F(WindowTest, ClientAreaIsTheWindowLessItsFrame) {
  struct Case {
    DWORD style;
    DWORD exStyle;
    // Client rectangles start at 0,0, so only the size varies. For WS_OVERLAPPEDWINDOW the width
    // is 200 - 2*4 = 192 and the height 100 - 2*4 - 22 = 70. The last case loses 17 on the right
    // and at the bottom to the scroll bars.
    RECT client;  // of a 200×100 window
  } const cases[] = {
      {WS_POPUP, 0, {0, 0, 200, 100}},
      {WS_OVERLAPPEDWINDOW, 0, {0, 0, 192, 70}},  // sizing frame 4, caption 22
      {WS_POPUP | WS_CAPTION, 0, {0, 0, 194, 72}},  // dialog frame 3
      {WS_POPUP | WS_BORDER, 0, {0, 0, 198, 98}},
      {WS_POPUP, WS_EX_CLIENTEDGE, {0, 0, 196, 96}},
      {WS_POPUP, WS_EX_DLGMODALFRAME, {0, 0, 194, 94}},
      {WS_POPUP | WS_VSCROLL | WS_HSCROLL, 0, {0, 0, 183, 83}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    // Created directly because the extended style varies by case, and therefore destroyed at the
    // end of each round.
    HWND hwnd = CreateWindowExA(c.exStyle, "Recorder", "", c.style, 10, 20, 200, 100, nullptr, nullptr, nullptr, nullptr);
    RECT client{};
    RECT window{};
    GetClientRect(hwnd, &client);
    GetWindowRect(hwnd, &window);
    EXPECT_EQ(CRect(client), CRect(c.client));
    // The window rectangle is in screen coordinates and includes the frame, so it is the same for
    // each style: 10 + 200 = 210 and 20 + 100 = 120.
    EXPECT_EQ(CRect(window), CRect(10, 20, 210, 120));
    DestroyWindow(hwnd);
  }
}

TEST_F(WindowTest, PointsMapBetweenClientAreasAndTheScreen) {
  HWND top = Top("Recorder", WS_POPUP | WS_BORDER | WS_VISIBLE, {100, 100, 400, 300});
  // The child's rectangle is given as edges in the parent's client coordinates. The parent's
  // client area starts at 101,101 on the screen, so the child starts at 111,121.
  HWND child = Child(top, 1, {10, 20, 110, 70});
  POINT point{5, 5};
  ClientToScreen(child, &point);
  EXPECT_EQ(CPoint(point), CPoint(116, 126));  // 100 + border 1 + 10 + 5
  // The point is still in screen coordinates from the call above: 116 - 101 = 15 and 126 - 101 =
  // 25.
  ScreenToClient(top, &point);
  EXPECT_EQ(CPoint(point), CPoint(15, 25));
  POINT points[2] = {{0, 0}, {1, 1}};
  // Mapping between two windows adds the child's offset of 10,20 inside its parent, so 1,1 becomes
  // 11,21.
  MapWindowPoints(child, top, points, 2);
  EXPECT_EQ(CPoint(points[1]), CPoint(11, 21));
  RECT rect{};
  GetWindowRect(child, &rect);
  EXPECT_EQ(CRect(rect), CRect(111, 121, 211, 171));

  EXPECT_EQ(WindowFromPoint({150, 150}), child);
  EXPECT_EQ(WindowFromPoint({300, 250}), top);
  EXPECT_EQ(WindowFromPoint({5, 5}), nullptr);
  // This call takes client coordinates of the parent, where WindowFromPoint takes screen
  // coordinates. A point in the parent that no child covers gives the parent itself.
  EXPECT_EQ(ChildWindowFromPoint(top, {15, 25}), child);
  EXPECT_EQ(ChildWindowFromPoint(top, {200, 150}), top);
  ShowWindow(child, SW_HIDE);
  EXPECT_EQ(WindowFromPoint({150, 150}), top);
  EXPECT_EQ(ChildWindowFromPoint(top, {15, 25}), child);  // hidden children still count here
}

TEST_F(WindowTest, ZOrderFollowsCreationAndSetWindowPos) {
  HWND top = Top();
  HWND a = Child(top, 1, {0, 0, 10, 10});
  HWND b = Child(top, 2, {0, 0, 10, 10});
  HWND c = Child(top, 3, {0, 0, 10, 10});
  // Walks the sibling chain from the topmost child downwards, reading it afresh at each call.
  auto order = [&] {
    std::vector<HWND> list;
    for (HWND h = GetWindow(top, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) list.push_back(h);
    return list;
  };
  EXPECT_EQ(order(), (std::vector<HWND>{a, b, c}));  // creation order is tab order
  // The zeros for place and size are ignored because of SWP_NOMOVE and SWP_NOSIZE; only the
  // z-order changes.
  SetWindowPos(c, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(order(), (std::vector<HWND>{c, a, b}));
  SetWindowPos(c, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(order(), (std::vector<HWND>{a, b, c}));
  // The second argument is the window that will stand directly above the moved one, so a goes
  // below b and the order a, b, c becomes b, a, c.
  SetWindowPos(a, b, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(order(), (std::vector<HWND>{b, a, c}));
  EXPECT_EQ(GetWindow(a, GW_HWNDPREV), b);
  EXPECT_EQ(GetWindow(a, GW_HWNDFIRST), b);
  EXPECT_EQ(GetWindow(a, GW_HWNDLAST), c);

  HWND other = Top();
  SetWindowPos(top, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  HWND third = Top();  // activated: to the top, but below the topmost window
  EXPECT_EQ(GetTopWindow(nullptr), top);
  EXPECT_EQ(GetWindow(top, GW_HWNDNEXT), third);
  EXPECT_TRUE(GetWindowLongA(top, GWL_EXSTYLE) & WS_EX_TOPMOST);
  // Losing the topmost state puts the window at the head of the ordinary ones, so it still comes
  // before the third window although the style bit is gone.
  SetWindowPos(top, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_FALSE(GetWindowLongA(top, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_EQ(GetTopWindow(nullptr), top);
  (void)other;
}

TEST_F(WindowTest, WindowPosChangingMayPinTheRectangle) {
  static const auto pin = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (message == WM_WINDOWPOSCHANGING) {
      // lParam points at the structure the running SetWindowPos goes on to use, so edits made here
      // change the outcome before it is applied.
      auto* position = reinterpret_cast<WINDOWPOS*>(lParam);
      position->cx = 50;
      position->cy = 60;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
  };
  HWND top = Top();
  // The unary plus turns the lambda, which captures nothing, into a plain function pointer that
  // can be stored as a window procedure.
  SetWindowLongPtrA(top, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+pin));
  // A size of 500 by 500 is asked for, but the procedure pins it to 50 by 60. The place is left
  // alone, giving the edges 5 + 50 = 55 and 6 + 60 = 66.
  SetWindowPos(top, nullptr, 5, 6, 500, 500, SWP_NOZORDER);
  RECT rect{};
  GetWindowRect(top, &rect);
  EXPECT_EQ(CRect(rect), CRect(5, 6, 55, 66));
}

TEST_F(WindowTest, WindowValuesAndSubclassing) {
  HWND top = Top();
  // The setter returns the value it replaces, which is zero for a fresh window.
  EXPECT_EQ(SetWindowLongPtrA(top, GWLP_USERDATA, 42), 0);
  EXPECT_EQ(GetWindowLongPtrA(top, GWLP_USERDATA), 42);
  EXPECT_EQ(SetWindowLongPtrA(top, 8, 0x1234), 0);  // extra bytes 8..15
  EXPECT_EQ(GetWindowLongPtrA(top, 8), 0x1234);
  SetLastError(0);
  // The value is 8 bytes wide, so from offset 12 it would need bytes 12 to 19. Zero is also a
  // legitimate old value, hence the check of the last error.
  EXPECT_EQ(SetWindowLongPtrA(top, 12, 1), 0);  // would run past the 16 extra bytes
  EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);

  // Static, because a lambda used as a window procedure cannot capture a local variable.
  static WNDPROC previous = nullptr;
  static const auto upper = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (message == WM_SETTEXT) return CallWindowProcA(previous, hwnd, message, wParam, reinterpret_cast<LPARAM>("SUB"));
    return CallWindowProcA(previous, hwnd, message, wParam, lParam);
  };
  // The old procedure is known only once the new one is in place, so no message may reach the new
  // one before this assignment completes; it would call through a null pointer.
  previous = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(top, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+upper)));
  EXPECT_EQ(previous, &window_test::RecordingProc);
  SetWindowTextA(top, "plain");
  char text[16] = {};
  // The returned count leaves out the terminator. The text is the one substituted by the subclass,
  // not the one passed in.
  EXPECT_EQ(GetWindowTextA(top, text, sizeof text), 3);
  EXPECT_STREQ(text, "SUB");
  EXPECT_EQ(GetWindowTextLengthA(top), 3);
  EXPECT_EQ(GetWindowTextA(top, text, 2), 1);  // truncated, always terminated
  EXPECT_STREQ(text, "S");
}

TEST_F(WindowTest, ClassesRegisterOnceAndShareTheirValues) {
  WNDCLASSA again{};
  again.lpfnWndProc = DefWindowProcA;
  again.lpszClassName = "RECORDER";  // names compare without case
  SetLastError(0);
  EXPECT_EQ(RegisterClassA(&again), 0);
  EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
  SetLastError(0);
  // An unknown class and a child without a parent both give a null handle, and only the error
  // codes tell the two refusals apart.
  EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
  SetLastError(0);
  EXPECT_EQ(CreateWindowExA(0, "Recorder", "", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_TLW_WITH_WSCHILD);

  HWND a = Top();
  HWND b = Top();
  const auto cursor = reinterpret_cast<LONG_PTR>(reinterpret_cast<HCURSOR>(0x77));
  // Set through one window and read through the other, which shows that the value belongs to the
  // class and not to the window. The cursor is just a number here and is never loaded.
  SetClassLongPtrA(a, GCLP_HCURSOR, cursor);
  EXPECT_EQ(GetClassLongPtrA(b, GCLP_HCURSOR), static_cast<ULONG_PTR>(cursor));
  char name[32] = {};
  EXPECT_EQ(GetClassNameA(a, name, sizeof name), 8);
  EXPECT_STREQ(name, "Recorder");
  // The class cannot go while windows a and b still use it.
  EXPECT_FALSE(UnregisterClassA("Recorder", nullptr));
  EXPECT_EQ(GetLastError(), ERROR_CLASS_HAS_WINDOWS);
  // Takes the made-up cursor out of the class again so that it does not stay behind as a shared
  // value.
  SetClassLongPtrA(a, GCLP_HCURSOR, 0);
}

TEST_F(WindowTest, RelationsAndSearches) {
  HWND top = Top();
  SetWindowTextA(top, "Download tool");
  HWND a = Child(top, 1002, {0, 0, 10, 10});
  HWND b = Child(top, 1006, {0, 0, 10, 10});
  HWND grandchild = Child(a, 5, {0, 0, 5, 5});
  // The owner passed is a child window. Ownership moves up to its top-level window, which the
  // checks on GetParent and GW_OWNER below rely on.
  HWND popup = CreateWindowExA(0, "Recorder", "popup", WS_POPUP, 0, 0, 5, 5, a, nullptr, nullptr, nullptr);
  m_windows.push_back(popup);

  EXPECT_EQ(GetDlgItem(top, 1006), b);
  EXPECT_EQ(GetDlgItem(top, 5), nullptr);  // only direct children
  EXPECT_EQ(GetDlgCtrlID(b), 1006);
  EXPECT_EQ(GetParent(grandchild), a);
  EXPECT_EQ(GetParent(popup), top);  // a popup's parent is its owner, the top-level window
  EXPECT_EQ(GetWindow(popup, GW_OWNER), top);
  EXPECT_TRUE(IsChild(top, grandchild));
  // IsChild follows the parent chain, and being owned does not make the popup a child.
  EXPECT_FALSE(IsChild(top, popup));
  EXPECT_EQ(GetAncestor(grandchild, GA_ROOT), top);

  EXPECT_EQ(FindWindowA(nullptr, "download TOOL"), top);
  EXPECT_EQ(FindWindowA("Recorder", "popup"), popup);
  EXPECT_EQ(FindWindowExA(top, nullptr, nullptr, "child"), a);
  // The search starts after the given sibling and does not wrap round, so after a it finds b and
  // after b nothing.
  EXPECT_EQ(FindWindowExA(top, a, nullptr, "child"), b);
  EXPECT_EQ(FindWindowExA(top, b, nullptr, "child"), nullptr);

  std::vector<HWND> children;
  // The callback captures nothing, so the vector travels as a pointer in the LPARAM. Returning
  // TRUE keeps the enumeration going.
  EnumChildWindows(top, [](HWND h, LPARAM p) -> BOOL {
    reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
    return TRUE;
  }, reinterpret_cast<LPARAM>(&children));
  // The walk goes depth first: a grandchild follows its own parent before the next sibling.
  EXPECT_EQ(children, (std::vector<HWND>{a, grandchild, b}));
  int seen = 0;
  // The counter becomes 1 at the first window, 1 < 1 is false, and the enumeration stops.
  // EnumWindows then reports FALSE although nothing failed.
  EXPECT_FALSE(EnumWindows([](HWND, LPARAM p) -> BOOL { return ++*reinterpret_cast<int*>(p) < 1; },
                           reinterpret_cast<LPARAM>(&seen)));
  EXPECT_EQ(seen, 1);

  // SetParent returns the former parent. Afterwards b is a grandchild of the top window, so
  // GetDlgItem on that window no longer finds it.
  EXPECT_EQ(SetParent(b, a), top);
  EXPECT_EQ(GetParent(b), a);
  EXPECT_EQ(GetDlgItem(top, 1006), nullptr);
  EXPECT_EQ(SetParent(a, grandchild), nullptr);  // no cycles
  DWORD process = 0;
  EXPECT_EQ(GetWindowThreadProcessId(b, &process), GetCurrentThreadId());
  EXPECT_EQ(process, GetCurrentProcessId());
}

TEST_F(WindowTest, InvalidWindowsGetPaintWhenNothingElseWaits) {
  HWND top = Top("Recorder", WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  HWND child = Child(top, 1, {10, 10, 30, 30});
  window_test::Pump();  // the first paint of both
  // Together with the pump above this leaves nothing to paint, so the paints logged later come
  // from the invalidation below alone.
  ValidateRect(top, nullptr);
  Log().clear();

  RECT part{0, 0, 20, 20};
  InvalidateRect(top, &part, TRUE);  // reaches the child's corner too (no WS_CLIPCHILDREN)
  // Posted after the invalidation yet delivered first, because WM_PAINT is produced only when no
  // posted message waits.
  PostMessageA(top, WM_USER, 0, 0);
  RECT update{};
  EXPECT_TRUE(GetUpdateRect(child, &update, FALSE));
  // The child covers 10,10 to 30,30 and the invalid part ends at 20,20. The overlap is 10 by 10
  // and starts at the child's own origin.
  EXPECT_EQ(CRect(update), CRect(0, 0, 10, 10));
  window_test::Pump();
  // DefWindowProc's BeginPaint erases, as the invalidation asked.
  EXPECT_EQ(MessagesOf(nullptr), (std::vector<UINT>{WM_USER, WM_PAINT, WM_ERASEBKGND, WM_PAINT, WM_ERASEBKGND}));
  // Entry 0 is the posted WM_USER, so entry 1 is the first paint.
  EXPECT_EQ(Log()[1].hwnd, top);  // parents before children
  EXPECT_FALSE(GetUpdateRect(top, nullptr, FALSE));

  Log().clear();
  ShowWindow(top, SW_HIDE);
  InvalidateRect(top, nullptr, TRUE);
  window_test::Pump();
  // The listed messages come from hiding the window and are left out, so anything that remained,
  // such as a WM_PAINT, would fail the test.
  EXPECT_EQ(MessagesOf(top, {WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_ACTIVATE, WM_KILLFOCUS,
                             WM_SETFOCUS, WM_NCHITTEST}),
            std::vector<UINT>{});  // hidden windows are not painted
  SendMessageA(top, WM_SETREDRAW, FALSE, 0);
  // Shows the window without activating it. The log is cleared afterwards so that only what the
  // pump delivers is compared.
  ShowWindow(top, SW_SHOWNA);
  Log().clear();
  window_test::Pump();
  EXPECT_EQ(MessagesOf(top), std::vector<UINT>{});  // redraw switched off
  SendMessageA(top, WM_SETREDRAW, TRUE, 0);
  // Paints at once, without a pump, now that redrawing is on again.
  UpdateWindow(top);
  // Shown again, the window draws its frame inside the paint, before the background.
  EXPECT_EQ(MessagesOf(top, {WM_SETREDRAW}), (std::vector<UINT>{WM_PAINT, WM_NCPAINT, WM_ERASEBKGND}));

  platform::ui::PaintRequest request;
  InvalidateRect(child, nullptr, FALSE);
  // Taking the request also uses it up: the child has no update region left afterwards. The erase
  // flag mirrors the FALSE given to InvalidateRect.
  ASSERT_TRUE(platform::ui::TakePaintRequest(child, request));
  EXPECT_EQ(CRect(request.rect), CRect(0, 0, 20, 20));
  EXPECT_FALSE(request.eraseBackground);
  EXPECT_FALSE(GetUpdateRect(child, nullptr, FALSE));
}

TEST_F(WindowTest, ShowMaximisedAndMinimisedReportTheirSizes) {
  HWND top = Top("Recorder", WS_OVERLAPPEDWINDOW, {10, 10, 210, 110});
  Log().clear();
  ShowWindow(top, SW_SHOWMAXIMIZED);
  EXPECT_TRUE(IsZoomed(top));
  RECT rect{};
  GetWindowRect(top, &rect);
  EXPECT_EQ(CRect(rect), CRect(0, 0, 1920, 1080));
  // The size message must also carry SIZE_MAXIMIZED, since a plain WM_SIZE would not tell the
  // window which state it entered.
  bool sawMaximised = false;
  for (const auto& entry : Log())
    if (entry.message == WM_SIZE && entry.wParam == SIZE_MAXIMIZED) sawMaximised = true;
  EXPECT_TRUE(sawMaximised);
  ShowWindow(top, SW_RESTORE);
  GetWindowRect(top, &rect);
  // The rectangle from before maximising must come back unchanged.
  EXPECT_EQ(CRect(rect), CRect(10, 10, 210, 110));
  ShowWindow(top, SW_SHOWMINNOACTIVE);
  EXPECT_TRUE(IsIconic(top));
  InvalidateRect(top, nullptr, TRUE);
  Log().clear();
  window_test::Pump();
  EXPECT_EQ(MessagesOf(top), std::vector<UINT>{});  // a minimised window is not painted
}

// A window manager that reports a frame round the windows (a title bar 20 high, borders of
// 2): a maximised window leaves it room and is fitted again when the report changes, with the
// normal place it restores to kept; a window that is not maximised stays where it is.
TEST_F(WindowTest, MaximisedWindowsLeaveRoomForAWindowManagersFrame) {
  HWND maximised = Top("Recorder", WS_OVERLAPPEDWINDOW, {10, 10, 210, 110});
  HWND normal = Top("Recorder", WS_OVERLAPPEDWINDOW, {30, 30, 130, 130});
  ASSERT_NE(normal, nullptr);
  ShowWindow(maximised, SW_SHOWMAXIMIZED);
  // The four numbers are thicknesses for left, top, right and bottom, not the edges of a
  // rectangle. On the 1920 by 1080 screen they leave 2,20 to 1918,1078.
  platform::ui::SetManagerFrameExtents(RECT{2, 20, 2, 2});
  RECT rect{};
  GetWindowRect(maximised, &rect);
  EXPECT_EQ(CRect(rect), CRect(2, 20, 1918, 1078));
  GetWindowRect(normal, &rect);
  EXPECT_EQ(CRect(rect), CRect(30, 30, 130, 130));
  ShowWindow(normal, SW_SHOWMAXIMIZED);
  GetWindowRect(normal, &rect);
  EXPECT_EQ(CRect(rect), CRect(2, 20, 1918, 1078));

  // Zero extents mean no frame, so the maximised window is fitted to the whole screen again
  // without a new ShowWindow call.
  platform::ui::SetManagerFrameExtents(RECT{});
  GetWindowRect(maximised, &rect);
  EXPECT_EQ(CRect(rect), CRect(0, 0, 1920, 1080));
  // Restoring after two refits shows that fitting did not overwrite the stored normal place.
  ShowWindow(maximised, SW_RESTORE);
  GetWindowRect(maximised, &rect);
  EXPECT_EQ(CRect(rect), CRect(10, 10, 210, 110));
}

TEST_F(WindowTest, ScrollBarsKeepThePositionWithinRangeAndPage) {
  HWND top = Top("Recorder", WS_OVERLAPPEDWINDOW | WS_VSCROLL);
  // The cases run in order on one scroll bar and build on each other. Fields outside the mask are
  // ignored, so their zeros leave the earlier range, page or position in force.
  struct Case {
    UINT mask;
    int minimum;
    int maximum;
    UINT page;
    int position;
    int expected;
  } const cases[] = {
      {SIF_ALL, 0, 100, 10, 50, 50},
      {SIF_POS, 0, 0, 0, 95, 91},   // the last page starts at 100 - 10 + 1
      {SIF_POS, 0, 0, 0, -5, 0},
      {SIF_PAGE, 0, 0, 500, 0, 0},  // a page larger than the range is cut to it
      {SIF_RANGE | SIF_POS, 20, 30, 0, 25, 20},
  };
  for (const Case& c : cases) {
    SCROLLINFO info{sizeof(SCROLLINFO), c.mask, c.minimum, c.maximum, c.page, c.position, 0};
    // The return value is the position after clamping, not the one asked for. In the last case the
    // range 20 to 30 holds 11 values, the page is cut to 11, and the highest position is 30 - 11 +
    // 1 = 20, so 25 becomes 20.
    EXPECT_EQ(SetScrollInfo(top, SB_VERT, &info, TRUE), c.expected);
    EXPECT_EQ(GetScrollPos(top, SB_VERT), c.expected);
  }
  SCROLLINFO read{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(top, SB_VERT, &read));
  EXPECT_EQ(read.nMin, 20);
  EXPECT_EQ(read.nMax, 30);
  // The page of 500 was first cut to the 101 values of 0 to 100, then to 11 when the range shrank.
  EXPECT_EQ(read.nPage, 11u);
  // Unlike SetScrollInfo, this returns the previous position.
  EXPECT_EQ(SetScrollPos(top, SB_VERT, 30, TRUE), 20);
  int minimum = 0;
  int maximum = 0;
  EXPECT_TRUE(GetScrollRange(top, SB_VERT, &minimum, &maximum));
  EXPECT_EQ(maximum, 30);
  EXPECT_FALSE(GetScrollInfo(top, SB_CTL, &read));  // no scroll-bar controls here
}
