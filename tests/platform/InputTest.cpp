// Focus, activation, capture, mouse routing with hit testing, double clicks, mouse
// tracking and the key state.
#include <gtest/gtest.h>

#include "WindowTestSupport.h"
#include "platform/win/Clock.h"

using platform::ui::InjectMouse;
using platform::ui::MouseAction;
using window_test::Log;
using window_test::MessagesOf;
using window_test::WindowTest;

namespace {

// Injects mouse and key input, pumps the queue, and checks which window received which message and
// in what order. The tests read a shared message log and clear it just before the step they
// measure, so messages from creating windows do not count. MouseLog reduces that log to client,
// non-client, hover and leave mouse messages in order of arrival, which lets the results be
// compared as exact lists. Tests that depend on time switch to a manual clock, move it by hand,
// and return to the system clock before they end.
std::vector<std::pair<HWND, UINT>> MouseLog() {
  std::vector<std::pair<HWND, UINT>> out;
  for (const auto& entry : Log())
    if ((entry.message >= WM_MOUSEFIRST && entry.message <= WM_MOUSELAST) || entry.message == WM_MOUSELEAVE ||
        entry.message == WM_MOUSEHOVER || (entry.message >= WM_NCMOUSEMOVE && entry.message <= WM_NCRBUTTONUP))
      out.emplace_back(entry.hwnd, entry.message);
  return out;
}

LRESULT TransparentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // HTTRANSPARENT tells the hit test to go on to the window underneath. The answer is given before
  // the recorder is reached, so these queries do not appear in the log.
  if (message == WM_NCHITTEST) return HTTRANSPARENT;
  return window_test::RecordingProc(hwnd, message, wParam, lParam);
}

// A splitter's way: the press takes the mouse.
LRESULT CaptureOnPressProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The capture begins only while the press is being handled, when later input may already be
  // waiting in the queue.
  if (message == WM_LBUTTONDOWN) SetCapture(hwnd);
  return window_test::RecordingProc(hwnd, message, wParam, lParam);
}

}  // namespace

TEST_F(WindowTest, FocusMovesWithKillAndSetFocus) {
  HWND top = Top();
  HWND a = Child(top, 1, {0, 0, 10, 10});
  HWND b = Child(top, 2, {20, 0, 30, 10});
  EXPECT_EQ(GetActiveWindow(), top);
  EXPECT_EQ(GetFocus(), top);  // activation gives the window the focus
  Log().clear();
  // SetFocus returns the window that had the focus before, so each result names the previous
  // step's holder.
  EXPECT_EQ(SetFocus(a), top);
  EXPECT_EQ(SetFocus(b), a);
  std::vector<std::tuple<HWND, UINT, WPARAM>> seen;
  for (const auto& entry : Log())
    if (entry.message == WM_SETFOCUS || entry.message == WM_KILLFOCUS)
      seen.emplace_back(entry.hwnd, entry.message, entry.wParam);
  // In WM_KILLFOCUS wParam is the window gaining the focus, and in WM_SETFOCUS it is the one
  // losing it, so the handles have to be compared as WPARAM.
  const auto h = [](HWND w) { return reinterpret_cast<WPARAM>(w); };
  EXPECT_EQ(seen, (std::vector<std::tuple<HWND, UINT, WPARAM>>{{top, WM_KILLFOCUS, h(a)}, {a, WM_SETFOCUS, h(top)},
                                                             {a, WM_KILLFOCUS, h(b)}, {b, WM_SETFOCUS, h(a)}}));
  EnableWindow(b, FALSE);  // a disabled window loses the focus
  // Disabling leaves no window with the focus, while destroying the focused child further down
  // hands it to the parent.
  EXPECT_EQ(GetFocus(), nullptr);
  EnableWindow(b, TRUE);
  SetFocus(a);
  DestroyWindow(a);
  EXPECT_EQ(GetFocus(), top);  // back to the parent

  HWND second = Top();
  EXPECT_EQ(GetActiveWindow(), second);
  bool deactivated = false;
  // The log has not been cleared since before the first SetFocus, so it still holds what creating
  // the second window sent to the first. The low word of wParam tells activation from
  // deactivation.
  for (const auto& entry : Log())
    if (entry.hwnd == top && entry.message == WM_ACTIVATE && LOWORD(entry.wParam) == WA_INACTIVE) deactivated = true;
  EXPECT_TRUE(deactivated);
}

// Under a modal dialog its disabled owner takes neither the focus nor the activation back:
// a click queued for a view under the dialog (the release of the double click that opened it)
// cannot leave the keys with the view.
TEST_F(WindowTest, NothingInADisabledWindowTakesTheFocus) {
  HWND owner = Top();
  HWND view = Child(owner, 1, {0, 0, 10, 10});
  HWND disabledChild = Child(owner, 2, {20, 0, 30, 10});
  HWND dialog = Top();
  HWND field = Child(dialog, 3, {0, 0, 10, 10});
  EnableWindow(owner, FALSE);
  SetFocus(field);
  ASSERT_EQ(GetFocus(), field);
  // The view itself is enabled; the refusal comes from its disabled parent, so the check has to
  // climb the parent chain.
  EXPECT_EQ(SetFocus(view), nullptr);
  EXPECT_EQ(GetFocus(), field);
  EXPECT_EQ(GetActiveWindow(), dialog);
  // With the owner enabled again, the next refusal can only come from the child's own disabled
  // state.
  EnableWindow(owner, TRUE);
  EnableWindow(disabledChild, FALSE);
  EXPECT_EQ(SetFocus(disabledChild), nullptr);
  EXPECT_EQ(GetFocus(), field);
  // Focusing a child also activates its top-level window, so the activation moves from the dialog
  // to the owner.
  SetFocus(view);
  EXPECT_EQ(GetFocus(), view);
  EXPECT_EQ(GetActiveWindow(), owner);
}

TEST_F(WindowTest, MouseGoesToTheWindowUnderThePointOrTheCapture) {
  HWND top = Top("Recorder", WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
  HWND child = Child(top, 1, {50, 50, 100, 100});
  WNDCLASSA transparent{};
  transparent.lpfnWndProc = TransparentProc;
  transparent.lpszClassName = "TransparentBox";
  RegisterClassA(&transparent);
  HWND group = Child(top, 2, {110, 110, 190, 190}, "TransparentBox");
  // Whatever creating the windows left in the queue is handled before the log is cleared.
  window_test::Pump();
  Log().clear();

  // (60, 70) lies in the child, whose corner is at (50, 50), which gives client coordinates (10,
  // 20). (150, 150) lies in the box that spans 110 to 190.
  InjectMouse(MouseAction::kMove, {60, 70});
  InjectMouse(MouseAction::kLeftDown, {60, 70});
  InjectMouse(MouseAction::kMove, {150, 150});  // through the transparent box to the parent
  window_test::Pump();
  EXPECT_EQ(MouseLog(), (std::vector<std::pair<HWND, UINT>>{
                            {child, WM_MOUSEMOVE}, {child, WM_LBUTTONDOWN}, {top, WM_MOUSEMOVE}}));
  const auto down = std::find_if(Log().begin(), Log().end(), [](const auto& e) { return e.message == WM_LBUTTONDOWN; });
  EXPECT_EQ(down->lParam, MAKELPARAM(10, 20));  // client coordinates
  EXPECT_EQ(down->wParam, MK_LBUTTON);

  Log().clear();
  SetCapture(child);
  // (5, 5) is outside the child, so without the capture the top window would get both messages.
  InjectMouse(MouseAction::kMove, {5, 5});
  InjectMouse(MouseAction::kLeftUp, {5, 5});
  window_test::Pump();
  EXPECT_EQ(MouseLog(), (std::vector<std::pair<HWND, UINT>>{{child, WM_MOUSEMOVE}, {child, WM_LBUTTONUP}}));
  // Left of and above the capturing window the client coordinates turn negative: 5 - 50 = -45,
  // carried in each 16-bit half as 0xFFD3.
  EXPECT_EQ(Log().back().lParam, MAKELPARAM(static_cast<WORD>(-45), static_cast<WORD>(-45)));
  // Letting the button go does not end a capture that was set by SetCapture; it lasts until
  // ReleaseCapture.
  EXPECT_EQ(GetCapture(), child);
  Log().clear();
  ReleaseCapture();
  EXPECT_EQ(MessagesOf(child), std::vector<UINT>{WM_CAPTURECHANGED});
  EXPECT_EQ(GetCapture(), nullptr);

  Log().clear();
  SetFocus(child);
  Log().clear();
  // The point is outside the child, so the pointer position does not choose the first receiver of
  // a wheel message.
  InjectMouse(MouseAction::kWheel, {150, 150}, -120);  // to the focus window, then its parent
  window_test::Pump();
  ASSERT_EQ(MouseLog().size(), 2u);
  EXPECT_EQ(MouseLog()[0], std::make_pair(child, WM_MOUSEWHEEL));
  EXPECT_EQ(MouseLog()[1], std::make_pair(top, WM_MOUSEWHEEL));
  const auto wheel = std::find_if(Log().begin(), Log().end(), [](const auto& e) { return e.message == WM_MOUSEWHEEL; });
  // The wheel distance is the signed high word of wParam. Without the cast to short, -120 would
  // read as 65416.
  EXPECT_EQ(static_cast<short>(HIWORD(wheel->wParam)), -120);
  (void)group;
}

// A quick drag: the moves and the release reach the queue before the press is handled. The
// window that takes the mouse as it handles the press gets them all, in its own coordinates,
// though they happened over the window beside it.
TEST_F(WindowTest, InputQueuedBehindAPressGoesToTheWindowThePressGaveTheMouse) {
  WNDCLASSA capturing{};
  capturing.lpfnWndProc = CaptureOnPressProc;
  capturing.lpszClassName = "CaptureOnPress";
  RegisterClassA(&capturing);
  HWND top = Top("Recorder", WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
  HWND bar = Child(top, 1, {50, 50, 60, 150}, "CaptureOnPress");
  HWND pane = Child(top, 2, {0, 50, 50, 150});
  window_test::Pump();
  Log().clear();

  InjectMouse(MouseAction::kMove, {55, 100});
  InjectMouse(MouseAction::kLeftDown, {55, 100});
  // x = 30 and x = 15 fall inside the pane, which spans 0 to 50, yet the pane must not appear in
  // the expected list.
  InjectMouse(MouseAction::kMove, {30, 100});
  InjectMouse(MouseAction::kMove, {15, 100});
  InjectMouse(MouseAction::kLeftUp, {15, 100});
  window_test::Pump();
  // Both moves after the press are expected one by one, so neighbouring moves in the queue must
  // not be merged.
  EXPECT_EQ(MouseLog(), (std::vector<std::pair<HWND, UINT>>{{bar, WM_MOUSEMOVE},
                                                            {bar, WM_LBUTTONDOWN},
                                                            {bar, WM_MOUSEMOVE},
                                                            {bar, WM_MOUSEMOVE},
                                                            {bar, WM_LBUTTONUP}}));
  // The bar's corner is at (50, 50), so the release at (15, 100) arrives as (-35, 50).
  EXPECT_EQ(Log().back().lParam, MAKELPARAM(static_cast<WORD>(-35), 50));
  ReleaseCapture();
  (void)pane;
}

TEST_F(WindowTest, DoubleClicksNeedTheClassStyleTimeAndPlace) {
  // Time now passes only through AdvanceManualClock, which makes the delays below exact.
  platform::SetManualClock(5000, 0);
  HWND plain = Top("Recorder", WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  HWND dbl = Top("RecorderDbl", WS_POPUP | WS_VISIBLE, {200, 0, 300, 100});
  // The first row meets all the conditions and each later row breaks just one. Two pixels off in
  // both directions still pairs with the first click at (250, 50), while three pixels, 501 ms, or
  // a class without the style gives a plain press.
  struct Case {
    HWND hwnd;
    POINT second;
    ULONGLONG delay;
    UINT expected;
  } const cases[] = {
      {dbl, {252, 52}, 100, WM_LBUTTONDBLCLK},
      {dbl, {253, 50}, 100, WM_LBUTTONDOWN},  // farther than the double-click rectangle
      {dbl, {250, 50}, 501, WM_LBUTTONDOWN},  // slower than the double-click time
      {plain, {50, 50}, 100, WM_LBUTTONDOWN},  // the class takes no double clicks
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    const POINT first = c.hwnd == dbl ? POINT{250, 50} : POINT{50, 50};
    platform::ui::InjectClick(first);
    window_test::Pump();
    platform::AdvanceManualClock(c.delay);
    Log().clear();
    platform::ui::InjectClick(c.second);
    window_test::Pump();
    std::vector<UINT> buttons;
    // Moves are left out because only the kind of press and its release are being compared.
    for (const auto& [hwnd, message] : MouseLog())
      if (message != WM_MOUSEMOVE) buttons.push_back(message);
    EXPECT_EQ(buttons, (std::vector<UINT>{c.expected, WM_LBUTTONUP}));
    // A full second separates the cases, so the second click here cannot pair with the next case's
    // first click.
    platform::AdvanceManualClock(1000);
  }
  platform::UseSystemClock();
}

TEST_F(WindowTest, TrackMouseEventReportsLeaveAndHoverOnce) {
  platform::SetManualClock(5000, 0);
  HWND top = Top("Recorder", WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
  HWND button = Child(top, 1, {10, 10, 60, 40});
  // The pointer has to be over the button before tracking starts, because a leave request for a
  // window the pointer is not in is answered at once.
  InjectMouse(MouseAction::kMove, {20, 20});
  window_test::Pump();
  TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_HOVER | TME_LEAVE, button, 30};
  ASSERT_TRUE(TrackMouseEvent(&track));
  Log().clear();
  // The hover time is 30 ms: at 29 nothing may arrive, one more millisecond brings the hover, and
  // another 100 must not bring a second.
  platform::AdvanceManualClock(29);
  window_test::Pump();
  EXPECT_EQ(MouseLog(), (std::vector<std::pair<HWND, UINT>>{}));
  platform::AdvanceManualClock(1);
  window_test::Pump();
  platform::AdvanceManualClock(100);
  window_test::Pump();
  EXPECT_EQ(MouseLog(), (std::vector<std::pair<HWND, UINT>>{{button, WM_MOUSEHOVER}}));
  // Screen (20, 20) less the button's corner at (10, 10).
  EXPECT_EQ(Log().back().lParam, MAKELPARAM(10, 10));
  Log().clear();
  // Out, in and out again crosses the button's edge twice outwards, but one request may give only
  // one leave. The leave part is still pending after the hover was reported.
  InjectMouse(MouseAction::kMove, {100, 100});
  InjectMouse(MouseAction::kMove, {20, 20});
  InjectMouse(MouseAction::kMove, {100, 100});
  window_test::Pump();
  // The leave is answered once; tracking again needs a new request.
  EXPECT_EQ(MouseLog(), (std::vector<std::pair<HWND, UINT>>{{button, WM_MOUSELEAVE}, {top, WM_MOUSEMOVE},
                                                           {button, WM_MOUSEMOVE}, {top, WM_MOUSEMOVE}}));
  platform::UseSystemClock();
}

TEST_F(WindowTest, KeysGoToTheFocusWithTheirState) {
  HWND top = Top();
  HWND edit = Child(top, 1, {0, 0, 10, 10});
  SetFocus(edit);
  Log().clear();
  // GetAsyncKeyState changes as soon as the key is injected, while GetKeyState follows the
  // messages the thread has taken from the queue. The left key also counts as the generic
  // VK_CONTROL.
  platform::ui::InjectKey(VK_LCONTROL, true);
  EXPECT_TRUE(GetAsyncKeyState(VK_CONTROL) & 0x8000);
  EXPECT_FALSE(GetKeyState(VK_CONTROL) & 0x8000);  // not yet retrieved
  platform::ui::InjectKeyPress('V');
  SHORT controlInHandler = 0;
  MSG message{};
  // The loop is written out so that the state can be sampled just after the V press is retrieved,
  // when the Control press queued before it has taken effect.
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_KEYDOWN && message.wParam == 'V') controlInHandler = GetKeyState(VK_CONTROL);
    DispatchMessageA(&message);
  }
  EXPECT_TRUE(controlInHandler & 0x8000);
  EXPECT_TRUE(GetKeyState(VK_LCONTROL) & 0x8000);
  EXPECT_FALSE(GetKeyState(VK_RCONTROL) & 0x8000);
  platform::ui::InjectKey(VK_LCONTROL, false);
  window_test::Pump();
  EXPECT_FALSE(GetKeyState(VK_CONTROL) & 0x8000);
  platform::ui::InjectKeyPress(VK_CAPITAL);
  window_test::Pump();
  // The low bit is the toggle state: one full press turns it on and the next turns it off, whether
  // or not the key is still down.
  EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1);
  platform::ui::InjectKeyPress(VK_CAPITAL);
  window_test::Pump();
  EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 0);
  platform::ui::InjectKeyPress(VK_F10);  // F10 is a system key
  window_test::Pump();
  bool sysKey = false;
  // The key must arrive as WM_SYSKEYDOWN although Alt is not held.
  for (const auto& entry : Log()) sysKey |= entry.hwnd == edit && entry.message == WM_SYSKEYDOWN && entry.wParam == VK_F10;
  EXPECT_TRUE(sysKey);
}
