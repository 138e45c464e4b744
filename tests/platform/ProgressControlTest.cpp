// The progress bar: its range and position messages and the bar it draws.
#include <gtest/gtest.h>

#include "WindowTestSupport.h"
#include "platform/gdi/Surface.h"
#include "platform/ui/ControlClasses.h"
#include "platform/ui/ControlDrawing.h"
#include "platform/ui/ProgressControl.h"
#include "platform/ui/Render.h"

using window_test::WindowTest;

namespace {

// Checks a progress bar window through its PBM_ messages, both by the values it answers and by the
// pixels it paints. The fixture gives each test a new bar inside a popup; a test sets the range
// before the position, because positions are held to the range in force. ProgressPixel turns a
// COLORREF, which keeps red in its low byte, into the opaque 0xAARRGGBB value that PixelAt is
// compared with.
std::uint32_t ProgressPixel(COLORREF color) {
  return 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(color)) << 16) |
         (static_cast<std::uint32_t>(GetGValue(color)) << 8) | GetBValue(color);
}

class ProgressControlTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    platform::ui::EnsureSystemClasses();
    m_parent = Top("Recorder", WS_POPUP | WS_VISIBLE, {0, 0, 300, 100});
    // The rectangle gives edges: 212 - 10 is 202 pixels, one of border on each side and 200
    // between.
    m_bar = Child(m_parent, 1010, {10, 10, 212, 30}, PROGRESS_CLASSA);
  }
  int Position() const { return static_cast<int>(SendMessageA(m_bar, PBM_GETPOS, 0, 0)); }

  HWND m_parent = nullptr;
  HWND m_bar = nullptr;
};

TEST_F(ProgressControlTest, PositionsStayInTheRangeAndEachChangeAnswersThePreviousOne) {
  EXPECT_EQ(SendMessageA(m_bar, PBM_GETRANGE, FALSE, 0), 100);  // 0 to 100 until set
  SendMessageA(m_bar, PBM_SETRANGE32, 0, 10000);
  PBRANGE range{};
  EXPECT_EQ(SendMessageA(m_bar, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range)), 0);
  EXPECT_EQ(range.iHigh, 10000);
  struct Step {
    UINT message;
    WPARAM value;
    int previous;
    int position;
  } const steps[] = {
      {PBM_SETPOS, 2500, 0, 2500},   {PBM_SETPOS, 20000, 2500, 10000}, {PBM_SETPOS, static_cast<WPARAM>(-5), 10000, 0},
      {PBM_DELTAPOS, 700, 0, 700},   {PBM_SETSTEP, 9500, 10, 700},       {PBM_STEPIT, 0, 700, 200},
  };
  // The steps share one bar, so their order matters: a row starts at the position the row before
  // left. PBM_SETSTEP is the exception in its answer, giving the old step, 10, and leaving the
  // position at 700. PBM_STEPIT then wraps instead of stopping at the end: 700 + 9500 is 10200,
  // which comes round to 200.
  for (const Step& step : steps) {
    EXPECT_EQ(SendMessageA(m_bar, step.message, step.value, 0), step.previous) << step.message << " " << step.value;
    EXPECT_EQ(Position(), step.position) << step.message << " " << step.value;
  }
  // A narrower range pulls the position into it.
  SendMessageA(m_bar, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
  EXPECT_EQ(Position(), 100);
}

TEST_F(ProgressControlTest, DrawsTheDonePartInTheAccentOverTheTrack) {
  SendMessageA(m_bar, PBM_SETRANGE32, 0, 10000);
  SendMessageA(m_bar, PBM_SETPOS, 5000, 0);
  const auto picture = platform::ui::RenderWindow(m_bar);
  ASSERT_TRUE(picture);
  // 200 pixels inside the border: the first 100 are done.
  EXPECT_EQ(picture->PixelAt(0, 10), ProgressPixel(platform::ui::kControlBorder));
  EXPECT_EQ(picture->PixelAt(1, 10), ProgressPixel(platform::ui::kAccent));
  EXPECT_EQ(picture->PixelAt(100, 10), ProgressPixel(platform::ui::kAccent));
  EXPECT_NE(picture->PixelAt(101, 10), ProgressPixel(platform::ui::kAccent));
  EXPECT_NE(picture->PixelAt(200, 10), ProgressPixel(platform::ui::kAccent));
  SendMessageA(m_bar, PBM_SETPOS, 10000, 0);
  EXPECT_EQ(platform::ui::RenderWindow(m_bar)->PixelAt(200, 10), ProgressPixel(platform::ui::kAccent));
}

}  // namespace
