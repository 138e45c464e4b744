// The frame the layer draws around a top-level window: which part a point hits, what the
// caption's buttons, a caption double click and the window menu send, and the sizing loop
// with the window procedure's WM_SIZING answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "WindowTestSupport.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/Icon.h"
#include "platform/ui/MenuApi.h"
#include "platform/ui/MenuTracking.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/PresenterHooks.h"
#include "platform/ui/WindowFrame.h"
#include "platform/win/Clock.h"
#include "platform/win/Display.h"
#include "platform/win/CodePage.h"
#include "platform/win/Geometry.h"
#include "platform/win/Locale.h"
#include "platform/win/Resources.h"

using platform::ui::InjectMouse;
using platform::ui::MouseAction;
using window_test::Log;
using window_test::MessagesOf;
using window_test::Pump;
using window_test::WindowTest;

namespace {

constexpr LONG kMinimumWidth = 300;
constexpr LONG kMinimumHeight = 200;

// A window that keeps itself at least kMinimumWidth × kMinimumHeight while it is sized, by
// moving the dragged edge back.
LRESULT MinimumSizeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SIZING) {
    RECT& r = *reinterpret_cast<RECT*>(lParam);
    const bool left = wParam == WMSZ_LEFT || wParam == WMSZ_TOPLEFT || wParam == WMSZ_BOTTOMLEFT;
    const bool top = wParam == WMSZ_TOP || wParam == WMSZ_TOPLEFT || wParam == WMSZ_TOPRIGHT;
    if (r.right - r.left < kMinimumWidth) (left ? r.left = r.right - kMinimumWidth : r.right = r.left + kMinimumWidth);
    if (r.bottom - r.top < kMinimumHeight) (top ? r.top = r.bottom - kMinimumHeight : r.bottom = r.top + kMinimumHeight);
  }
  return window_test::RecordingProc(hwnd, message, wParam, lParam);
}

POINT Centre(const RECT& r, POINT origin) { return POINT{origin.x + (r.left + r.right) / 2, origin.y + (r.top + r.bottom) / 2}; }

LRESULT HitAt(HWND hwnd, POINT screen) { return SendMessageA(hwnd, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)); }

std::vector<LONG> WindowRectOf(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return {r.left, r.top, r.right, r.bottom};
}

void Press(POINT at, POINT release) {
  InjectMouse(MouseAction::kMove, at);
  InjectMouse(MouseAction::kLeftDown, at);
  InjectMouse(MouseAction::kMove, release);
  InjectMouse(MouseAction::kLeftUp, release);
  Pump();
}

std::vector<WPARAM> SizeKinds() {
  std::vector<WPARAM> kinds;
  for (const auto& entry : Log())
    if (entry.message == WM_SIZE) kinds.push_back(entry.wParam);
  return kinds;
}

class FrameTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = MinimumSizeProc;
    windowClass.lpszClassName = "MinimumSize";
    RegisterClassA(&windowClass);
    // Under every test window: moves beyond the window under test still land on a window.
    m_desk = Top("Recorder", WS_POPUP | WS_VISIBLE, {0, 0, 1200, 1000});
  }
  void TearDown() override {
    platform::ui::SetModalHook({});
    WindowTest::TearDown();
  }
  HWND m_desk = nullptr;
};

}  // namespace

TEST_F(FrameTest, EachPartOfTheFrameAnswersItsHitCode) {
  const HWND top = Top();  // 400 × 300 at (100, 100)
  const HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(5000));
  ASSERT_NE(icon, nullptr);
  SendMessageA(top, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  const platform::ui::CaptionParts parts = platform::ui::CaptionPartsOf(top);
  const POINT origin{100, 100};
  struct Case {
    POINT at;
    LRESULT expected;
  } const cases[] = {
      {Centre(parts.close, origin), HTCLOSE},
      {Centre(parts.maximise, origin), HTMAXBUTTON},
      {Centre(parts.minimise, origin), HTMINBUTTON},
      {Centre(parts.icon, origin), HTSYSMENU},
      {POINT{300, 100 + (parts.bar.top + parts.bar.bottom) / 2}, HTCAPTION},
      {{100, 250}, HTLEFT},
      {{499, 250}, HTRIGHT},
      {{300, 100}, HTTOP},
      {{300, 399}, HTBOTTOM},
      {{100, 100}, HTTOPLEFT},
      {{108, 101}, HTTOPLEFT},  // along the top, near enough to the corner
      {{101, 108}, HTTOPLEFT},  // along the side, near enough to the corner
      {{499, 100}, HTTOPRIGHT},
      {{100, 399}, HTBOTTOMLEFT},
      {{499, 399}, HTBOTTOMRIGHT},
      {{300, 250}, HTCLIENT},
      {{600, 250}, HTNOWHERE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HitAt(top, c.at), c.expected) << c.at.x << "," << c.at.y;
  }

  // The sides size with the matching cursor.
  SendMessageA(top, WM_SETCURSOR, reinterpret_cast<WPARAM>(top), MAKELPARAM(HTBOTTOMRIGHT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_SIZENWSE));
  SendMessageA(top, WM_SETCURSOR, reinterpret_cast<WPARAM>(top), MAKELPARAM(HTLEFT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_SIZEWE));

  // Maximised, the border does not size; a frame without WS_THICKFRAME never does, and
  // without the box styles the caption has only its close button.
  ShowWindow(top, SW_SHOWMAXIMIZED);
  const std::vector<LONG> maximised = WindowRectOf(top);
  EXPECT_EQ(HitAt(top, POINT{maximised[0], (maximised[1] + maximised[3]) / 2}), HTBORDER);
  const HWND fixed = Top("Recorder", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, {100, 100, 500, 400});
  EXPECT_EQ(HitAt(fixed, POINT{100, 250}), HTBORDER);
  const platform::ui::CaptionParts fixedParts = platform::ui::CaptionPartsOf(fixed);
  EXPECT_TRUE(IsRectEmpty(&fixedParts.minimise) && IsRectEmpty(&fixedParts.maximise) && IsRectEmpty(&fixedParts.icon));
  EXPECT_FALSE(IsRectEmpty(&fixedParts.close));
}

TEST_F(FrameTest, SystemCommandsAndCaptionButtonsChangeTheSizeState) {
  platform::SetManualClock(5000, 0);
  const HWND top = Top();
  struct Case {
    WPARAM command;
    WPARAM kind;
    bool zoomed;
    bool iconic;
  } const cases[] = {
      {SC_MAXIMIZE, SIZE_MAXIMIZED, true, false},
      {SC_MINIMIZE, SIZE_MINIMIZED, false, true},
      {SC_RESTORE, SIZE_MAXIMIZED, true, false},  // back to maximised, where it was minimised from
      {SC_RESTORE, SIZE_RESTORED, false, false},
  };
  for (const Case& c : cases) {
    Log().clear();
    SendMessageA(top, WM_SYSCOMMAND, c.command, 0);
    ASSERT_FALSE(SizeKinds().empty()) << c.command;
    EXPECT_EQ(SizeKinds().back(), c.kind) << c.command;
    EXPECT_EQ(IsZoomed(top) != FALSE, c.zoomed) << c.command;
    EXPECT_EQ(IsIconic(top) != FALSE, c.iconic) << c.command;
  }
  EXPECT_EQ(WindowRectOf(top)[0], 100);  // restored to its normal place

  // A button acts when the mouse goes up over it, not when it is dragged away.
  const POINT maximise = Centre(platform::ui::CaptionPartsOf(top).maximise, POINT{100, 100});
  Press(maximise, POINT{maximise.x - 60, maximise.y});
  EXPECT_FALSE(IsZoomed(top));
  Press(maximise, maximise);
  EXPECT_TRUE(IsZoomed(top));
  platform::AdvanceManualClock(1000);

  // A double click on the caption restores, a second one maximises again.
  const std::vector<LONG> zoomed = WindowRectOf(top);
  const POINT caption{(zoomed[0] + zoomed[2]) / 2, zoomed[1] + 10};
  ASSERT_EQ(HitAt(top, caption), HTCAPTION);
  platform::ui::InjectClick(caption);
  platform::ui::InjectClick(caption);
  Pump();
  EXPECT_FALSE(IsZoomed(top));
  platform::AdvanceManualClock(1000);

  const POINT close = Centre(platform::ui::CaptionPartsOf(top).close, POINT{100, 100});
  Press(close, close);
  EXPECT_FALSE(IsWindow(top));
  platform::UseSystemClock();
}

// A child with a caption of its own (a document's window in the main window) shows its title
// and buttons, and its close button closes it, as a top-level window's does.
TEST_F(FrameTest, ACaptionedChildHasTheButtonsOfItsCaption) {
  const HWND top = Top();
  const HWND child = CreateWindowExA(0, "Recorder", "page / project",
                                     WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 10,
                                     10, 200, 150, top, nullptr, nullptr, nullptr);
  ASSERT_NE(child, nullptr);
  const platform::ui::CaptionParts parts = platform::ui::CaptionPartsOf(child);
  ASSERT_FALSE(IsRectEmpty(&parts.close));
  ASSERT_FALSE(IsRectEmpty(&parts.maximise));
  RECT place{};
  GetWindowRect(child, &place);
  const POINT origin{place.left, place.top};
  EXPECT_EQ(HitAt(child, Centre(parts.close, origin)), HTCLOSE);
  EXPECT_EQ(HitAt(child, Centre(parts.maximise, origin)), HTMAXBUTTON);
  Pump();
  // A new title (the window shows another page) is painted into its caption at once.
  Log().clear();
  SetWindowTextA(child, "another page / project");
  const std::vector<UINT> retitled = MessagesOf(child);
  EXPECT_NE(std::find(retitled.begin(), retitled.end(), static_cast<UINT>(WM_NCPAINT)), retitled.end());
  Press(Centre(parts.close, origin), Centre(parts.close, origin));
  EXPECT_FALSE(IsWindow(child));
}

TEST_F(FrameTest, SizingFollowsTheMouseWithinWhatWMSizingAllows) {
  const HWND top = Top("MinimumSize", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 500, 400});
  // The bottom right corner dragged far up and left stops at the window's minimum.
  Log().clear();
  Press(POINT{499, 399}, POINT{150, 150});
  EXPECT_EQ(WindowRectOf(top), (std::vector<LONG>{100, 100, 100 + kMinimumWidth, 100 + kMinimumHeight}));
  const std::vector<UINT> order = window_test::MessagesOf(
      top, {WM_GETTEXT, WM_GETTEXTLENGTH, WM_NCHITTEST, WM_SETCURSOR, WM_GETDLGCODE, WM_MOUSEMOVE, WM_NCMOUSEMOVE,
            WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_NCCALCSIZE, WM_NCPAINT, WM_ERASEBKGND, WM_PAINT,
            WM_NCLBUTTONDOWN, WM_SYSCOMMAND, WM_CAPTURECHANGED, WM_MOUSEACTIVATE, WM_ACTIVATE, WM_NCACTIVATE,
            WM_SETFOCUS, WM_KILLFOCUS});
  ASSERT_GE(order.size(), 4u);
  EXPECT_EQ(order.front(), WM_ENTERSIZEMOVE);
  EXPECT_EQ(order[1], WM_SIZING);
  EXPECT_EQ(order[2], WM_SIZE);
  EXPECT_EQ(order.back(), WM_EXITSIZEMOVE);
  for (const auto& entry : Log()) {
    if (entry.message == WM_SIZING) {
      EXPECT_EQ(entry.wParam, WMSZ_BOTTOMRIGHT);
    }
  }

  // The left side grows the window to the left; the right side stays.
  Press(POINT{100, 200}, POINT{40, 260});
  EXPECT_EQ(WindowRectOf(top), (std::vector<LONG>{40, 100, 100 + kMinimumWidth, 100 + kMinimumHeight}));

  // Escape puts it back where the drag began.
  const std::vector<LONG> before = WindowRectOf(top);
  InjectMouse(MouseAction::kMove, POINT{before[2] - 1, 200});
  InjectMouse(MouseAction::kLeftDown, POINT{before[2] - 1, 200});
  InjectMouse(MouseAction::kMove, POINT{before[2] + 120, 200});
  platform::ui::InjectKey(VK_ESCAPE, true);
  platform::ui::InjectKey(VK_ESCAPE, false);
  InjectMouse(MouseAction::kLeftUp, POINT{before[2] + 120, 200});
  Pump();
  EXPECT_EQ(WindowRectOf(top), before);
  EXPECT_EQ(GetCapture(), nullptr);
}

// What a window manager is told it may size a window to: the window's own WM_SIZING minimum
// and the screen for a sizable window, a size the caption's buttons still fit for one with
// no minimum of its own, nothing for a window of fixed size or a child.
TEST_F(FrameTest, SizingLimitsAreTheWindowsMinimumAndTheScreen) {
  const SIZE screen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  SIZE smallest{}, largest{};
  const HWND own = Top("MinimumSize", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 500, 400});
  ASSERT_TRUE(platform::ui::SizingLimits(own, smallest, largest));
  EXPECT_EQ(std::vector<LONG>({smallest.cx, smallest.cy, largest.cx, largest.cy}),
            std::vector<LONG>({kMinimumWidth, kMinimumHeight, screen.cx, screen.cy}));

  const HWND plain = Top("Recorder", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 500, 400});
  ASSERT_TRUE(platform::ui::SizingLimits(plain, smallest, largest));
  EXPECT_GT(smallest.cx, 0);
  EXPECT_LT(smallest.cx, kMinimumWidth);
  EXPECT_GT(smallest.cy, 0);
  EXPECT_LT(smallest.cy, kMinimumHeight);

  const HWND fixed = Top("MinimumSize", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, {100, 100, 500, 400});
  EXPECT_FALSE(platform::ui::SizingLimits(fixed, smallest, largest));
  const HWND child = Child(own, 1, {0, 0, 50, 50}, "MinimumSize", WS_CHILD | WS_THICKFRAME | WS_VISIBLE);
  EXPECT_FALSE(platform::ui::SizingLimits(child, smallest, largest));
}

// The display hands over a whole quick drag at once: the press, the moves and the release
// arrive before the press's message starts the sizing loop that takes the capture. Beyond
// every window the moves and the release still belong to the window pressed.
TEST_F(FrameTest, AQuickDragEndingBeyondEveryWindowStillSizesAndEnds) {
  const HWND top = Top("MinimumSize", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 500, 400});
  const POINT beyond{1500, 1100};
  ASSERT_EQ(WindowFromPoint(beyond), nullptr);
  Press(POINT{499, 399}, beyond);
  EXPECT_EQ(WindowRectOf(top), (std::vector<LONG>{100, 100, 1501, 1101}));
  EXPECT_EQ(GetCapture(), nullptr);
  bool ended = false;
  for (const auto& entry : Log()) ended = ended || (entry.hwnd == top && entry.message == WM_EXITSIZEMOVE);
  EXPECT_TRUE(ended);
  // Once the buttons are up, a move out there goes to no window.
  Log().clear();
  InjectMouse(MouseAction::kMove, POINT{1600, 1150});
  Pump();
  EXPECT_TRUE(window_test::MessagesOf(top, {WM_NCHITTEST, WM_SETCURSOR, WM_GETTEXT, WM_GETTEXTLENGTH,
                                            WM_MOUSELEAVE}).empty());
}

TEST_F(FrameTest, AltSpaceOpensTheWindowMenuGreyedByStateInTheThreadLanguage) {
  struct Case {
    LANGID language;
    const char* close;  // UTF-8
  } const cases[] = {{1033, "&Close\tAlt+F4"}, {2052, "关闭(&C)\tAlt+F4"}};
  for (const Case& c : cases) {
    SetThreadUILanguage(c.language);
    const HWND top = Top();
    const HMENU menu = GetSystemMenu(top, FALSE);
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING, 0x0010, "About");
    char text[64] = {};
    GetMenuStringA(menu, SC_CLOSE, text, sizeof text, MF_BYCOMMAND);
    EXPECT_EQ(platform::AnsiToUtf8(text), c.close);

    UINT restoreState = 0, maximiseState = 0;
    platform::ui::SetModalHook([&](HWND menuWindow) {
      restoreState = GetMenuState(menu, SC_RESTORE, MF_BYCOMMAND);
      maximiseState = GetMenuState(menu, SC_MAXIMIZE, MF_BYCOMMAND);
      platform::ui::ChooseMenuCommand(menuWindow, 0x0010);
    });
    Log().clear();
    SetFocus(top);
    platform::ui::InjectKey(VK_MENU, true);
    platform::ui::InjectKey(VK_SPACE, true);
    platform::ui::InjectKey(VK_SPACE, false);
    platform::ui::InjectKey(VK_MENU, false);
    Pump();
    EXPECT_TRUE(restoreState & MF_GRAYED);  // a window in its normal state has nothing to restore
    EXPECT_FALSE(maximiseState & MF_GRAYED);
    bool appended = false;
    for (const auto& entry : Log())
      if (entry.hwnd == top && entry.message == WM_SYSCOMMAND && entry.wParam == 0x0010) appended = true;
    EXPECT_TRUE(appended) << "an appended item comes back as WM_SYSCOMMAND";

    // Maximised, Restore is there and Maximize greyed; Close closes.
    ShowWindow(top, SW_SHOWMAXIMIZED);
    platform::ui::SetModalHook([&](HWND menuWindow) {
      restoreState = GetMenuState(menu, SC_RESTORE, MF_BYCOMMAND);
      maximiseState = GetMenuState(menu, SC_MAXIMIZE, MF_BYCOMMAND);
      platform::ui::ChooseMenuCommand(menuWindow, SC_CLOSE);
    });
    SendMessageA(top, WM_SYSCOMMAND, SC_KEYMENU, ' ');
    Pump();
    EXPECT_FALSE(restoreState & MF_GRAYED);
    EXPECT_TRUE(maximiseState & MF_GRAYED);
    EXPECT_FALSE(IsWindow(top));
    platform::ui::SetModalHook({});
  }
  SetThreadUILanguage(1033);
}

TEST_F(FrameTest, AltWithALetterOpensThatMenuOfTheBar) {
  const HWND top = Top();
  const HMENU bar = CreateMenu();
  const HMENU file = CreatePopupMenu();
  AppendMenuA(file, MF_STRING, 41, "&Open");
  const HMENU view = CreatePopupMenu();
  AppendMenuA(view, MF_STRING, 42, "&Zoom");
  AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
  AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(view), "&View");
  SetMenu(top, bar);
  HMENU opened = nullptr;
  platform::ui::SetModalHook([&](HWND menuWindow) {
    opened = reinterpret_cast<HMENU>(SendMessageA(menuWindow, MN_GETHMENU, 0, 0));
    platform::ui::ChooseMenuCommand(menuWindow, 42);
  });
  Log().clear();
  SetFocus(top);
  platform::ui::InjectKey(VK_MENU, true);
  platform::ui::InjectKey('V', true);
  platform::ui::InjectKey('V', false);
  platform::ui::InjectKey(VK_MENU, false);
  Pump();
  EXPECT_EQ(opened, view);
  bool commanded = false;
  for (const auto& entry : Log())
    if (entry.hwnd == top && entry.message == WM_COMMAND && LOWORD(entry.wParam) == 42) commanded = true;
  EXPECT_TRUE(commanded);
}
