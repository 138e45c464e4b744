// Window scroll bars: how they take room from the client area, what a click or a drag on
// them tells the window, how they look, and scrolling a window's pixels.
#include <gtest/gtest.h>

#include <algorithm>

#include "WindowTestSupport.h"
#include "platform/gdi/GdiDraw.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Surface.h"
#include "platform/ui/Render.h"
#include "platform/ui/ScrollInfo.h"
#include "platform/ui/ScrollWindow.h"
#include "platform/ui/Wnd.h"
#include "platform/win/Clock.h"
#include "platform/win/Geometry.h"

using window_test::Log;
using window_test::Pump;
using window_test::WindowTest;

namespace {

// One scroll message as a test compares it. The defaulted equality lets whole vectors be compared,
// which checks the order and the number of messages together.
struct Scroll {
  UINT message;
  WORD code;
  int position;
  bool operator==(const Scroll&) const = default;
};

// Lets the test framework print a mismatch in readable form instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Scroll& s) {
  return out << (s.message == WM_VSCROLL ? "V" : "H") << " code " << s.code << " pos " << s.position;
}

// Picks one window's scroll messages out of the shared log, in order. The position travels in the
// high 16 bits of wParam, and the cast to SHORT keeps its sign.
std::vector<Scroll> ScrollsOf(HWND hwnd) {
  std::vector<Scroll> scrolls;
  for (const auto& entry : Log())
    if (entry.hwnd == hwnd && (entry.message == WM_VSCROLL || entry.message == WM_HSCROLL))
      scrolls.push_back({entry.message, LOWORD(entry.wParam), static_cast<SHORT>(HIWORD(entry.wParam))});
  return scrolls;
}

RECT ClientOf(HWND hwnd) {
  RECT client{};
  GetClientRect(hwnd, &client);
  return client;
}

// Sets range, page and position in one call, so the bar is not judged on a half-changed state. The
// maximum is inclusive and the last position is maximum − page + 1: range 0…99 with page 10
// scrolls up to 90. Flags such as SIF_DISABLENOSCROLL go in extra.
void SetBar(HWND hwnd, int bar, int minimum, int maximum, UINT page, int position, UINT extra = 0) {
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS | extra, minimum, maximum, page, position, 0};
  SetScrollInfo(hwnd, bar, &info, TRUE);
}

// A window at (100, 100), 400 × 300, with no frame: its vertical bar is x 383…400 of the
// window, with 17-pixel arrows at both ends and the track between (y 17…283).
class ScrollBarTest : public WindowTest {
 protected:
  HWND Scrolled(DWORD bars = WS_VSCROLL) { return Top("Recorder", WS_POPUP | WS_VISIBLE | bars, {100, 100, 500, 400}); }
  // The three mouse helpers take screen coordinates, so a point in the window needs 100 added to
  // both. Pumping after the injection delivers the input before the test looks at the log.
  static void Press(POINT screen) { platform::ui::InjectMouse(platform::ui::MouseAction::kLeftDown, screen), Pump(); }
  static void Move(POINT screen) { platform::ui::InjectMouse(platform::ui::MouseAction::kMove, screen), Pump(); }
  static void Lift(POINT screen) { platform::ui::InjectMouse(platform::ui::MouseAction::kLeftUp, screen), Pump(); }
};

TEST_F(ScrollBarTest, BarsTakeTheirWidthFromTheClientArea) {
  struct Case {
    DWORD bars;
    LONG width;
    LONG height;
  } const cases[] = {{0, 400, 300}, {WS_VSCROLL, 383, 300}, {WS_HSCROLL, 400, 283}, {WS_VSCROLL | WS_HSCROLL, 383, 283}};
  for (const Case& c : cases) {
    // A bar is 17 pixels thick: 400 − 17 = 383 and 300 − 17 = 283. A vertical bar costs width and
    // a horizontal one height.
    const RECT client = ClientOf(Scrolled(c.bars));
    EXPECT_EQ(client.right, c.width) << c.bars;
    EXPECT_EQ(client.bottom, c.height) << c.bars;
  }
}

TEST_F(ScrollBarTest, ARangeThatFitsThePageHidesTheBarUnlessAskedToKeepIt) {
  HWND hwnd = Scrolled(0);
  Log().clear();
  SetBar(hwnd, SB_VERT, 0, 99, 10, 0);  // something to scroll: the bar appears
  EXPECT_EQ(ClientOf(hwnd).right, 383);
  EXPECT_TRUE(GetWindowLongA(hwnd, GWL_STYLE) & WS_VSCROLL);
  // The client area changed although the window's outer size did not, so the window must hear
  // WM_SIZE with the new client width in the low word.
  const auto sized = std::find_if(Log().begin(), Log().end(), [&](const auto& e) { return e.hwnd == hwnd && e.message == WM_SIZE; });
  ASSERT_NE(sized, Log().end());
  EXPECT_EQ(LOWORD(sized->lParam), 383);

  // A page of 100 covers all the positions 0…99, so there is nothing to scroll. The extra flag
  // alone keeps the bar in place; the same values without it remove the bar further down.
  SetBar(hwnd, SB_VERT, 0, 99, 100, 0, SIF_DISABLENOSCROLL);  // kept, without a thumb
  EXPECT_EQ(ClientOf(hwnd).right, 383);
  Log().clear();
  // x 391 is the middle of the bar and y 150 lies in the track, where a bar with a thumb would
  // answer with a page request.
  Press({100 + 391, 100 + 150});
  Lift({100 + 391, 100 + 150});
  EXPECT_TRUE(ScrollsOf(hwnd).empty());  // a track without a thumb pages nowhere

  SetBar(hwnd, SB_VERT, 0, 99, 100, 0);  // nothing to scroll: the bar goes
  EXPECT_EQ(ClientOf(hwnd).right, 400);
  EXPECT_FALSE(GetWindowLongA(hwnd, GWL_STYLE) & WS_VSCROLL);

  EXPECT_TRUE(ShowScrollBar(hwnd, SB_BOTH, TRUE));
  EXPECT_EQ(ClientOf(hwnd).right, 383);
  EXPECT_EQ(ClientOf(hwnd).bottom, 283);
  // SB_CTL means a scroll bar control, which this window is not.
  EXPECT_FALSE(ShowScrollBar(hwnd, SB_CTL, TRUE));
}

// The track is 300 − 2 × 17 = 266 pixels long, and a page of 10 out of 100 positions gives the
// thumb 26 of them. That leaves 240 pixels of travel for positions 0…90, so position 20 puts the
// thumb's top at 17 + 20 × 240 / 90 = 70.
TEST_F(ScrollBarTest, AClickOnEachPartSendsItsCodeThenTheEnd) {
  // Range 0…99, page 10, position 20: the 26-pixel thumb stands at y 70…96 of the window.
  struct Case {
    const char* part;
    DWORD bars;
    int bar;
    POINT at;  // in the window
    UINT message;
    WORD code;
  } const cases[] = {
      {"up arrow", WS_VSCROLL, SB_VERT, {391, 5}, WM_VSCROLL, SB_LINEUP},
      {"down arrow", WS_VSCROLL, SB_VERT, {391, 295}, WM_VSCROLL, SB_LINEDOWN},
      {"track above the thumb", WS_VSCROLL, SB_VERT, {391, 40}, WM_VSCROLL, SB_PAGEUP},
      {"track below the thumb", WS_VSCROLL, SB_VERT, {391, 200}, WM_VSCROLL, SB_PAGEDOWN},
      {"left arrow", WS_HSCROLL, SB_HORZ, {5, 291}, WM_HSCROLL, SB_LINELEFT},
      {"right arrow", WS_HSCROLL, SB_HORZ, {395, 291}, WM_HSCROLL, SB_LINERIGHT},
      {"track right of the thumb", WS_HSCROLL, SB_HORZ, {300, 291}, WM_HSCROLL, SB_PAGERIGHT},
  };
  for (const Case& c : cases) {
    HWND hwnd = Scrolled(c.bars);
    SetBar(hwnd, c.bar, 0, 99, 10, 20);
    Log().clear();
    const POINT screen{100 + c.at.x, 100 + c.at.y};
    Press(screen);
    Lift(screen);
    // Line and page requests carry no position, so it is 0 in both messages. The request is sent
    // for the press, the end code for the release.
    EXPECT_EQ(ScrollsOf(hwnd), (std::vector<Scroll>{{c.message, c.code, 0}, {c.message, SB_ENDSCROLL, 0}})) << c.part;
    EXPECT_EQ(GetScrollPos(hwnd, c.bar), 20) << c.part;  // the owner moves the position, not the bar
    // The bar holds the mouse capture while the button is down and must give it back on release,
    // or later mouse input would keep going to this window.
    EXPECT_EQ(GetCapture(), nullptr) << c.part;
    DestroyWindow(hwnd);
  }
}

TEST_F(ScrollBarTest, DraggingTheThumbTracksThenSetsThePosition) {
  HWND hwnd = Scrolled();
  SetBar(hwnd, SB_VERT, 0, 99, 10, 20);
  Log().clear();
  Press({491, 183});  // the thumb's middle, 13 pixels below its top
  Move({491, 303});   // 120 pixels down: the thumb's top at 173 of a 240-pixel travel
  SCROLLINFO during{sizeof(SCROLLINFO), SIF_POS | SIF_TRACKPOS, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(hwnd, SB_VERT, &during));
  // The thumb's top started 53 pixels into its travel, so 120 more make 173, and 173 × 90 / 240 =
  // 64.9 rounds to 65. The position itself stays 20, because this window does not act on the
  // messages.
  EXPECT_EQ(during.nTrackPos, 65);
  EXPECT_EQ(during.nPos, 20);
  Move({491, 900});  // far below the bar: the thumb stops at the last page
  Lift({491, 900});
  // The press already reports the unchanged position 20 as a track. The release sends the final
  // position first and the end code after it.
  EXPECT_EQ(ScrollsOf(hwnd), (std::vector<Scroll>{{WM_VSCROLL, SB_THUMBTRACK, 20},
                                                  {WM_VSCROLL, SB_THUMBTRACK, 65},
                                                  {WM_VSCROLL, SB_THUMBTRACK, 90},
                                                  {WM_VSCROLL, SB_THUMBPOSITION, 90},
                                                  {WM_VSCROLL, SB_ENDSCROLL, 0}}));
  // The window never saw the mouse of the drag.
  for (const auto& entry : Log()) EXPECT_NE(entry.message, WM_MOUSEMOVE);
  SCROLLINFO after{sizeof(SCROLLINFO), SIF_TRACKPOS, 0, 0, 0, 0, 0};
  GetScrollInfo(hwnd, SB_VERT, &after);
  EXPECT_EQ(after.nTrackPos, 20);  // the drag is over and the owner kept its position
}

// A framework window that moves its own bar from the handler, as a real view would, and keeps what
// it was told so the test can look at the last message.
class CScrollingWnd : public CWnd {
 public:
  std::vector<std::pair<UINT, UINT>> heard;

 protected:
  void OnVScroll(UINT code, UINT position, CScrollBar* bar) {
    heard.emplace_back(code, position);
    // The bar pointer is set for a scroll bar control; for the window's own bar it is null.
    EXPECT_EQ(bar, nullptr);
    // Only these two codes carry a position. For the others it is 0, and applying it would throw
    // the view back to the start, for instance on the SB_ENDSCROLL that closes a drag.
    if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION) SetScrollPos(SB_VERT, static_cast<int>(position));
    if (code == SB_LINEDOWN) SetScrollPos(SB_VERT, GetScrollPos(SB_VERT) + 1);
  }
  DECLARE_MESSAGE_MAP()
};

// The map routes WM_VSCROLL to OnVScroll; without the entry the handler would not be called.
BEGIN_MESSAGE_MAP(CScrollingWnd, CWnd)
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

TEST_F(ScrollBarTest, TheFrameworkHandlerOfTheWindowMovesItsOwnBar) {
  CScrollingWnd view;
  // Here the numbers are left, top, width and height, which gives the same rectangle as Scrolled,
  // so the same screen points hit the same parts.
  ASSERT_TRUE(view.CreateEx(0, nullptr, "view", WS_POPUP | WS_VISIBLE | WS_VSCROLL, 100, 100, 400, 300, nullptr, nullptr));
  SetBar(view.GetSafeHwnd(), SB_VERT, 0, 99, 10, 20);
  Press({491, 395});  // the down arrow
  Lift({491, 395});
  EXPECT_EQ(view.GetScrollPos(SB_VERT), 21);
  // At position 21 the thumb's top is 56 pixels into its travel, so it covers y 73…99 of the
  // window and the press at 83 still hits it. Moving 40 pixels gives 96, and 96 × 90 / 240 = 36.
  Press({491, 183});
  Move({491, 223});
  Lift({491, 223});
  EXPECT_EQ(view.heard.back(), (std::pair<UINT, UINT>{SB_ENDSCROLL, 0}));
  EXPECT_EQ(view.GetScrollPos(SB_VERT), 36);
  view.DestroyWindow();
}

TEST_F(ScrollBarTest, TheRenderedBarShowsTheThumbWhereThePositionIs) {
  HWND hwnd = Scrolled();
  SetBar(hwnd, SB_VERT, 0, 99, 10, 20);
  const auto picture = platform::ui::RenderWindow(hwnd);
  ASSERT_TRUE(picture);
  // The picture covers the whole window, not just the client area, so x 391 lies in the bar. The
  // thumb stands at y 70…96: 50 is track above it, 83 is in it and 110 is track below.
  const std::uint32_t track = picture->PixelAt(391, 50);
  const std::uint32_t thumb = picture->PixelAt(391, 83);
  EXPECT_NE(track, thumb);
  EXPECT_EQ(picture->PixelAt(391, 110), track);
  EXPECT_NE(picture->PixelAt(391, 8), track);  // the up arrow's triangle
  // At the last position the thumb's top is 17 + 240 = 257, so it covers y 270 and the old place
  // shows track again.
  SetScrollPos(hwnd, SB_VERT, 90, TRUE);
  const auto moved = platform::ui::RenderWindow(hwnd);
  EXPECT_EQ(moved->PixelAt(391, 83), track);
  EXPECT_EQ(moved->PixelAt(391, 270), thumb);
}

// Logs like the recorder and moves its own bar by a line or a page, as a scrolled window does.
LRESULT SelfScrollingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_VSCROLL) return DefWindowProcA(hwnd, message, wParam, lParam);
  Log().push_back({hwnd, message, wParam, lParam});
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
  GetScrollInfo(hwnd, SB_VERT, &info);
  const int page = static_cast<int>(info.nPage);
  // Indexed by the scroll code: SB_LINEUP, SB_LINEDOWN, SB_PAGEUP and SB_PAGEDOWN are 0 to 3 in
  // this order. The comparison in the next line keeps the larger codes, such as SB_ENDSCROLL, from
  // reading past the end.
  const int steps[] = {-1, 1, -page, page};
  if (LOWORD(wParam) <= SB_PAGEDOWN) SetScrollPos(hwnd, SB_VERT, info.nPos + steps[LOWORD(wParam)], TRUE);
  return 0;
}

// A held arrow or track repeats on the process clock: first after 400 ms, then every 50 ms.
class ScrollRepeatTest : public ScrollBarTest {
 protected:
  // From here on time stands still until a test calls Wait, so the repeats do not depend on how
  // fast the machine runs.
  void SetUp() override {
    ScrollBarTest::SetUp();
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = SelfScrollingProc;
    windowClass.lpszClassName = "SelfScrolling";
    RegisterClassA(&windowClass);
    platform::SetManualClock(1000, 0);
  }
  // The base class cleans up while the manual clock is still in force; then the system clock
  // returns, so tests that run later are not left with a stopped one.
  void TearDown() override {
    ScrollBarTest::TearDown();
    platform::UseSystemClock();
  }
  // Clears the log after setting the bar, so that Count sees nothing but what the mouse and the
  // clock cause.
  HWND Scroller(int position) {
    HWND hwnd = Top("SelfScrolling", WS_POPUP | WS_VISIBLE | WS_VSCROLL, {100, 100, 500, 400});
    SetBar(hwnd, SB_VERT, 0, 99, 10, position);
    Log().clear();
    return hwnd;
  }
  // Moving the clock makes a repeat due, and pumping lets it reach the window. Both belong
  // together, or a test would count too early.
  static void Wait(ULONGLONG milliseconds) {
    platform::AdvanceManualClock(milliseconds);
    Pump();
  }
  static std::size_t Count(HWND hwnd, WORD code) {
    const auto scrolls = ScrollsOf(hwnd);
    return static_cast<std::size_t>(std::count_if(scrolls.begin(), scrolls.end(), [&](const Scroll& s) { return s.code == code; }));
  }
};

TEST_F(ScrollRepeatTest, AHeldArrowRepeatsAfterTheDelayThenAtTheRateUntilReleased) {
  HWND hwnd = Scroller(20);
  const POINT arrow{491, 395};
  // The press itself sends the first request, without any delay.
  Press(arrow);
  EXPECT_EQ(Count(hwnd, SB_LINEDOWN), 1u);
  // 399 ms and then 1 more test the exact edge of the 400 ms delay.
  Wait(399);
  EXPECT_EQ(Count(hwnd, SB_LINEDOWN), 1u);
  Wait(1);
  EXPECT_EQ(Count(hwnd, SB_LINEDOWN), 2u);
  // Three steps of 50 ms add three repeats to the two requests so far, which makes 5.
  for (int i = 0; i < 3; ++i) Wait(50);
  EXPECT_EQ(Count(hwnd, SB_LINEDOWN), 5u);
  // Off the arrow the repeat pauses; back on it, it goes on.
  Move({491, 250});
  Wait(50), Wait(50);
  EXPECT_EQ(Count(hwnd, SB_LINEDOWN), 5u);
  Move(arrow);
  Wait(50);
  EXPECT_EQ(Count(hwnd, SB_LINEDOWN), 6u);
  Lift(arrow);
  // Long enough for a new delay and two repeats, so a timer left running after the release would
  // show up in the count.
  Wait(400), Wait(50), Wait(50);
  EXPECT_EQ(Count(hwnd, SB_LINEDOWN), 6u);
  EXPECT_EQ(Count(hwnd, SB_ENDSCROLL), 1u);
  // Six requests of one line each: 20 + 6 = 26.
  EXPECT_EQ(GetScrollPos(hwnd, SB_VERT), 26);
}

TEST_F(ScrollRepeatTest, HeldRepeatsStopAtTheEndOrWhereTheThumbMeetsTheMouse) {
  // Range 0…99, page 10: positions up to 90; a page moves the 26-pixel thumb by 26⅔ pixels.
  struct Case {
    const char* what;
    int start;
    POINT at;
    WORD code;
    std::size_t requests;
    int end;
  } const cases[] = {
      {"the down arrow stops at the last position", 85, {491, 395}, SB_LINEDOWN, 5, 90},
      {"the up arrow stops at the first", 3, {491, 105}, SB_LINEUP, 3, 0},
      // The thumb's top goes 17 + 240 × position / 90: at 60 it covers y 177…203, under the mouse.
      {"the track pages until the thumb is under the mouse", 0, {491, 300}, SB_PAGEDOWN, 6, 60},
  };
  // In the track row the mouse is at y 200 of the window. At position 50 the thumb covers y
  // 150…176 and paging goes on; at 60 it reaches the mouse, after six pages of 10.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HWND hwnd = Scroller(c.start);
    Press(c.at);
    Wait(400);
    // Far more repeats than any row allows: with the press and the first repeat there could be 22
    // requests, so a bar that failed to stop would be noticed.
    for (int i = 0; i < 20; ++i) Wait(50);
    EXPECT_EQ(Count(hwnd, c.code), c.requests);
    EXPECT_EQ(GetScrollPos(hwnd, SB_VERT), c.end);
    Lift(c.at);
    DestroyWindow(hwnd);
  }
}

// Paints 10-pixel bands of red that deepen down the window, and counts its paints.
LRESULT BandsProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return DefWindowProcA(hwnd, message, wParam, lParam);
  PAINTSTRUCT paint{};
  // BeginPaint limits drawing to the invalid part of the window and marks it as valid. That is why
  // the loop can fill the whole client area and still change only what was invalid.
  const HDC dc = BeginPaint(hwnd, &paint);
  RECT client{};
  GetClientRect(hwnd, &client);
  for (LONG y = 0; y < client.bottom; y += 10) {
    const RECT band{0, y, client.right, y + 10};
    // A band's red value is its top edge, so a pixel's colour tells which row it came from: y 45
    // lies in the band from 40 and is RGB(40, 0, 0). The byte cast would repeat colours from y 260
    // on; the test windows are 100 high.
    const HBRUSH brush = CreateSolidBrush(RGB(static_cast<BYTE>(y), 0, 0));
    FillRect(dc, &band, brush);
    DeleteObject(brush);
  }
  EndPaint(hwnd, &paint);
  return 0;
}

class PixelTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = BandsProc;
    windowClass.lpszClassName = "Bands";
    RegisterClassA(&windowClass);
  }
  // UpdateWindow makes the window paint at once. Without it the bands would not be there to
  // scroll, and the whole window would still count as invalid.
  HWND Painted() {
    HWND hwnd = Top("Bands", WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    UpdateWindow(hwnd);
    return hwnd;
  }
  static COLORREF Pixel(HWND hwnd, int x, int y) {
    const HDC dc = GetDC(hwnd);
    const COLORREF color = GetPixel(dc, x, y);
    ReleaseDC(hwnd, dc);
    return color;
  }
  // Draws straight into the window, outside WM_PAINT, so it changes pixels without making any part
  // invalid.
  static void Fill(HWND hwnd, const RECT& rect, COLORREF color) {
    const HDC dc = GetDC(hwnd);
    const HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
    ReleaseDC(hwnd, dc);
  }
};

TEST_F(PixelTest, ScrollWindowMovesThePixelsAndInvalidatesWhatItUncovers) {
  struct Case {
    int dx;
    int dy;
    POINT probe;
    COLORREF expected;  // the band that moved there
    RECT uncovered;
  } const cases[] = {
      {0, -10, {50, 5}, RGB(10, 0, 0), {0, 90, 100, 100}},
      {0, 20, {50, 25}, RGB(0, 0, 0), {0, 0, 100, 20}},
      {-30, 0, {10, 45}, RGB(40, 0, 0), {70, 0, 100, 100}},
  };
  // The probe reads what used to be at probe minus offset: with dy −10, y 5 shows old y 15, the
  // band from 10; with dy 20, y 25 shows old y 5, the band from 0. A sideways move keeps the band,
  // so there the row's uncovered strip tells the direction.
  for (const Case& c : cases) {
    HWND hwnd = Painted();
    RECT update{};
    EXPECT_EQ(ScrollWindowEx(hwnd, c.dx, c.dy, nullptr, nullptr, nullptr, &update, SW_INVALIDATE), SIMPLEREGION);
    EXPECT_EQ(Pixel(hwnd, c.probe.x, c.probe.y), c.expected) << c.dx << "," << c.dy;
    EXPECT_EQ(CRect(update), CRect(c.uncovered));
    // SW_INVALIDATE also adds the uncovered strip to the window's own update region, so the
    // reported rectangle and the pending one must agree.
    RECT pending{};
    EXPECT_TRUE(GetUpdateRect(hwnd, &pending, FALSE));
    EXPECT_EQ(CRect(pending), CRect(c.uncovered));
    DestroyWindow(hwnd);
  }
}

TEST_F(PixelTest, ScrollWindowLeavesPixelsOutsideItsRectangleAndMovesChildrenOnlyWithoutOne) {
  HWND hwnd = Painted();
  HWND child = Child(hwnd, 1, {10, 50, 30, 60}, "Bands");
  const RECT part{0, 0, 100, 40};
  // With a rectangle given, the pixels inside it move but child windows stay where they are. The
  // second call passes none, and the child goes up with the content from 50 to 40.
  ScrollWindow(hwnd, 0, -10, &part, nullptr);
  EXPECT_EQ(Pixel(hwnd, 50, 5), RGB(10, 0, 0));
  EXPECT_EQ(Pixel(hwnd, 50, 45), RGB(40, 0, 0));  // below the rectangle: untouched
  RECT place{};
  // This gives screen coordinates, which equal the parent's client coordinates here because the
  // parent is a frameless window at (0, 0).
  GetWindowRect(child, &place);
  EXPECT_EQ(place.top, 50);
  ScrollWindow(hwnd, 0, -10, nullptr, nullptr);
  GetWindowRect(child, &place);
  EXPECT_EQ(place.top, 40);
  // A scroll by nothing uncovers nothing, which is reported as an empty region.
  EXPECT_EQ(ScrollWindowEx(hwnd, 0, 0, nullptr, nullptr, nullptr, nullptr, 0), NULLREGION);
}

TEST_F(PixelTest, APaintThatFillsEverythingChangesOnlyTheInvalidRectangle) {
  HWND hwnd = Painted();
  // Blue does not occur in the bands, so a pixel shows whether it was repainted.
  Fill(hwnd, RECT{0, 0, 100, 100}, RGB(0, 0, 255));
  const RECT dirty{20, 30, 40, 50};
  InvalidateRect(hwnd, &dirty, FALSE);
  UpdateWindow(hwnd);
  EXPECT_EQ(Pixel(hwnd, 25, 35), RGB(30, 0, 0));   // repainted
  EXPECT_EQ(Pixel(hwnd, 19, 35), RGB(0, 0, 255));  // just left of it
  // Right and bottom edges are exclusive: the rectangle ends before y 50, so row 50 keeps its
  // blue.
  EXPECT_EQ(Pixel(hwnd, 25, 50), RGB(0, 0, 255));  // just below it
  RECT none{};
  EXPECT_FALSE(GetUpdateRect(hwnd, &none, FALSE));
  // A paint nobody asked for draws nothing.
  SendMessageA(hwnd, WM_PAINT, 0, 0);
  // With nothing invalid there is no area to draw in; had the bands been painted, this pixel would
  // be RGB(60, 0, 0).
  EXPECT_EQ(Pixel(hwnd, 60, 60), RGB(0, 0, 255));
}

}  // namespace
