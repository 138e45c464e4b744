/*
 * Checks how a control's rectangle behaves on an 800 by 480 page: snapping a line drag, fitting a
 * picture onto the page, rescaling between panel sizes and dragging a corner. The tests build a
 * control on the fixture's screen, place it through its setters, call the helper and compare the
 * resulting rectangle. The control is a local of the test body, so it is destroyed before the
 * screen it was made on.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/win/Geometry.h"
#include "project/ProjectTestSupport.h"
#include "project/ScrStyleAttributes.h"
#include "project/ScreenBase.h"

using namespace project_test;

namespace {

constexpr int kLine = 1;
constexpr int kDevice800x480 = 2020;
constexpr int kDevice1024x600 = 2030;

class ControlGeometry : public ::testing::Test {
 protected:
  void SetUp() override {
    SelectLanguage(0);
    m_screen.GetStyleAttributes()->SetWidth(800);
    m_screen.GetStyleAttributes()->SetHeight(480);
  }

  CScreenBase m_screen{1};
};

}  // namespace

TEST_F(ControlGeometry, LineDragSnapsToHorizontalVerticalOrDiagonal) {
  CFixtureType line(kLine);
  std::unique_ptr<CFixtureControl> control(line.Make(&m_screen));
  const struct {
    RECT drag, expected;
  } cases[] = {
      {{0, 0, 100, 40}, {0, 0, 100, 0}},     // slope below one half: horizontal
      {{0, 0, 100, 60}, {0, 0, 60, 60}},     // between one half and two: 45 degrees
      {{0, 0, 30, 100}, {0, 0, 0, 100}},     // steep: vertical
      {{0, 0, -100, 70}, {0, 0, -70, 70}},   // toward the moving corner
      {{50, 50, 120, -20}, {50, 50, 120, -20}},
  };
  for (const auto& c : cases) {
    RECT rect = c.drag;
    control->ConstrainAspectRatio(rect);
    EXPECT_EQ(CRect(rect), CRect(c.expected)) << c.drag.right << "," << c.drag.bottom;
  }
}

TEST_F(ControlGeometry, FitIntoScreenShrinksAndMovesOntoThePage) {
  CFixtureType picture(7);
  std::unique_ptr<CFixtureControl> control(picture.Make(&m_screen));
  control->SetX(100);
  control->SetY(50);
  // Neither side exceeds the page after the call, so 1600 x 960 becomes 800 x 480, which fits only
  // at the origin.
  control->FitIntoScreen(1600, 960);
  CRect rect;
  control->GetRect(rect);
  EXPECT_EQ(rect, CRect(0, 0, 800, 480));

  control->SetWidth(50);
  control->SetHeight(50);
  control->SetX(700);
  control->SetY(10);
  // The right edge would be 700 + 200 = 900, so x moves back by 100 to 600; y stays, since 10 +
  // 100 fits.
  control->FitIntoScreen(200, 100);
  control->GetRect(rect);
  EXPECT_EQ(rect, CRect(600, 10, 800, 110));
}

TEST_F(ControlGeometry, RescaleBetweenPanelSizes) {
  CFixtureType number(12);
  std::unique_ptr<CFixtureControl> control(number.Make(&m_screen));
  control->SetX(100);
  control->SetY(240);
  control->SetWidth(199);
  control->SetHeight(100);
  control->Rescale(kDevice800x480, kDevice1024x600);
  CRect rect;
  control->GetRect(rect);
  // Across the factor is 1024 / 800 = 1.28 and down it is 600 / 480 = 1.25. The width of 199 gives
  // 254.72 and must come out as 255, so cutting off the fraction would fail here.
  EXPECT_EQ(rect, CRect(128, 300, 128 + 255, 300 + 125));
  control->Rescale(kDevice1024x600, 0);  // a type without a size changes nothing
  control->GetRect(rect);
  EXPECT_EQ(rect, CRect(128, 300, 128 + 255, 300 + 125));
}

TEST_F(ControlGeometry, CornerDragKeepsTheNaturalProportions) {
  CFixtureType number(12);
  std::unique_ptr<CFixtureControl> control(number.Make(&m_screen));
  control->SetX(10);
  control->SetY(10);
  // The base has no natural size (1 x 1): a square.
  RECT fromTopLeft{10, 10, 110, 60};
  // The drag is 100 x 50; the shorter side sets the square, and the corner at the control's own
  // position (10, 10) stays put.
  control->ConstrainCornerDrag(fromTopLeft);
  EXPECT_EQ(CRect(fromTopLeft), CRect(10, 10, 60, 60));
  RECT fromBottomRight{0, 0, 10, 10};  // the control's corner is the second one: it stays
  control->ConstrainCornerDrag(fromBottomRight);
  EXPECT_EQ(CRect(fromBottomRight), CRect(0, 0, 10, 10));
}
