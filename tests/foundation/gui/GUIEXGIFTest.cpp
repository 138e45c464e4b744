/*
 * Checks how an animated GIF is read, timed and painted. Test pictures are built in memory from
 * pairs of colour index and delay; index 0 paints red and index 2 blue. Delays count hundredths of
 * a second while the manual clock moves in milliseconds. Timing tests set that clock through a
 * fixture, and drawing tests use zero delays so that a frame is due at once.
 */
#include <gtest/gtest.h>

#include "KitImageSupport.h"
#include "foundation/gui/GUIEXDC.h"
#include "foundation/gui/GUIEXGIF.h"
#include "platform/win/Clock.h"

using namespace COM_GUI_EX;
using namespace kit_test;

namespace {

class GUIEXGIFTiming : public ::testing::Test {
 protected:
  // Runs before the test body builds its GIF, so the first frame starts at a known instant.
  void SetUp() override { platform::SetManualClock(1000000, 1700000000); }
  void TearDown() override { platform::UseSystemClock(); }
};

}  // namespace

TEST(GUIEXGIF, FramesAndDelaysFromTheFile) {
  std::vector<BYTE> bytes = Gif(10, 10, {{0, 10}, {1, 20}, {2, 30}});
  CGUIEXGIF gif(bytes.data(), static_cast<int>(bytes.size()));
  EXPECT_EQ(gif.GetWidth(), 10);
  EXPECT_EQ(gif.GetHeight(), 10);
  EXPECT_EQ(gif.GetFrameCount(), 3u);
  EXPECT_EQ(gif.GetCurrentFrame(), 0u);
  EXPECT_EQ(gif.GetFrameDelay(), 10u);
  EXPECT_EQ(gif.GetDelayOfFrame(2), 30u);
  gif.SelectFrame(2);
  EXPECT_EQ(gif.GetCurrentFrame(), 2u);
  gif.SelectFrame(3);  // the frame count wraps to the first frame
  EXPECT_EQ(gif.GetCurrentFrame(), 0u);
}

TEST(GUIEXGIF, BytesThatAreNoGifGiveNoFrames) {
  const BYTE junk[] = {'G', 'I', 'F', '8', '9', 'a', 1, 0};
  CGUIEXGIF gif(junk, sizeof(junk));
  EXPECT_EQ(gif.GetFrameCount(), 0u);
  EXPECT_EQ(gif.GetWidth(), 0);
  EXPECT_FALSE(gif.AdvanceWhenDue());
  DesktopDC reference;
  CGUIEXDC surface(reference.get(), 4, 4);
  surface.Clear(RGB(1, 2, 3));
  // With no frames, both ways of drawing must leave the cleared colour in place.
  gif.Draw(surface.GetDC(), 0, 0, 4, 4);
  surface.DrawGIFFrame(&gif, 0, 0, 4, 4, true);
  EXPECT_EQ(surface.GetDC()->GetPixel(2, 2), RGB(1, 2, 3));
}

TEST_F(GUIEXGIFTiming, EachFrameIsShownForItsOwnDelay) {
  std::vector<BYTE> bytes = Gif(2, 2, {{0, 10}, {1, 20}, {2, 0}});
  CGUIEXGIF gif(bytes.data(), static_cast<int>(bytes.size()));
  // Advances add up: frame 0 (delay 10) holds at 99 ms and ends at 100, frame 1 needs 150 + 49 + 1
  // = 200 ms, and frame 2 (delay 0) gives way without any wait.
  const struct {
    ULONGLONG advance;
    bool changed;
    UINT frame;
  } steps[] = {{0, false, 0},  {99, false, 0}, {1, true, 1},   {150, false, 1},
               {49, false, 1}, {1, true, 2},   {0, true, 0},   {100, true, 1}};
  int step = 0;
  for (const auto& s : steps) {
    platform::AdvanceManualClock(s.advance);
    EXPECT_EQ(gif.AdvanceWhenDue() != FALSE, s.changed) << "step " << step;
    EXPECT_EQ(gif.GetCurrentFrame(), s.frame) << "step " << step;
    ++step;
  }
}

TEST_F(GUIEXGIFTiming, SelectingAFrameRestartsItsTime) {
  std::vector<BYTE> bytes = Gif(2, 2, {{0, 10}, {1, 10}});
  CGUIEXGIF gif(bytes.data(), static_cast<int>(bytes.size()));
  platform::AdvanceManualClock(90);
  gif.SelectFrame(0);
  // 180 ms have passed in all, but just 90 since SelectFrame, so the frame is not due for another
  // 10.
  platform::AdvanceManualClock(90);
  EXPECT_FALSE(gif.AdvanceWhenDue());
  platform::AdvanceManualClock(10);
  EXPECT_TRUE(gif.AdvanceWhenDue());
}

TEST(GUIEXGIF, DrawInRectCountsTheRectangleInclusive) {
  std::vector<BYTE> bytes = Gif(10, 10, {{0, 0}, {2, 0}});
  CGUIEXGIF gif(bytes.data(), static_cast<int>(bytes.size()));
  DesktopDC reference;
  CGUIEXDC surface(reference.get(), 30, 30);
  surface.Clear(RGB(255, 255, 255));
  // Right and bottom belong to the picture here, unlike the usual GDI rectangle: 10 to 19 is 19 -
  // 10 + 1 = 10 pixels.
  RECT r{10, 10, 19, 19};
  gif.DrawInRect(surface.GetDC(), &r);
  CDC* dc = surface.GetDC();
  EXPECT_EQ(dc->GetPixel(10, 10), RGB(255, 0, 0));
  EXPECT_EQ(dc->GetPixel(19, 19), RGB(255, 0, 0));
  EXPECT_EQ(dc->GetPixel(20, 20), RGB(255, 255, 255));
  EXPECT_EQ(dc->GetPixel(9, 9), RGB(255, 255, 255));
}

TEST(GUIEXGIF, SurfaceDrawsTheCurrentFrameAndAdvancesWhenAsked) {
  std::vector<BYTE> bytes = Gif(10, 10, {{0, 0}, {2, 0}});
  CGUIEXGIF gif(bytes.data(), static_cast<int>(bytes.size()));
  DesktopDC reference;
  CGUIEXDC surface(reference.get(), 10, 10);
  surface.DrawGIFFrame(&gif, 0, 0, 10, 10, false);
  EXPECT_EQ(surface.GetDC()->GetPixel(5, 5), RGB(255, 0, 0));
  EXPECT_EQ(gif.GetCurrentFrame(), 0u);
  surface.DrawGIFFrame(&gif, 0, 0, 10, 10, true);
  EXPECT_EQ(gif.GetCurrentFrame(), 1u);
  // Painting comes before advancing: this call paints frame 1 in blue, then wraps to frame 0.
  surface.DrawGIFFrame(&gif, 0, 0, 10, 10, true);
  EXPECT_EQ(surface.GetDC()->GetPixel(5, 5), RGB(0, 0, 255));
  EXPECT_EQ(gif.GetCurrentFrame(), 0u);
}
