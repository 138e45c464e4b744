// What a compile may reuse between controls alike: a class that describes its drawing draws
// the same wherever the control lies and whatever its ID, and its description changes with
// what it shows; a class whose drawing reads its place describes none.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ControlsTestSupport.h"
#include "controls/ControlPButton.h"
#include "project/ControlFactory.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"

using namespace controls_test;

namespace {

class DrawingReuseTest : public ControlsTest {
 protected:
  std::unique_ptr<CControlBase> MakeType(int type, int x, int y, int id) {
    std::unique_ptr<CControlBase> control(CreateControl(type, Page(), 1, 0));
    if (control) {
      Place(*control, x, y, 60, 30);
      control->SetID(id);
    }
    return control;
  }
};

std::vector<BYTE> DescriptionOf(CControlBase& control) {
  std::vector<BYTE> description;
  EXPECT_TRUE(control.DescribeDrawing(description));
  return description;
}

std::vector<COLORREF> DrawnPixels(CControlBase& control, int item) {
  CProbeSurface surface(80, 50);
  control.SetCurrentItem(item);
  control.DrawDesign(surface.get(), 5, 5);
  control.SetCurrentItem(-1);
  std::vector<COLORREF> pixels;
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 80; ++x) pixels.push_back(surface.At(x, y));
  return pixels;
}

}  // namespace

// Rectangle, circle, arc, text, picture, the buttons, the lights and the picture list.
TEST_F(DrawingReuseTest, AlikeControlsElsewhereDescribeAndDrawTheSame) {
  for (int type : {2, 4, 5, 6, 7, 8, 9, 10, 12, 17, 29}) {
    SCOPED_TRACE(type);
    std::unique_ptr<CControlBase> first = MakeType(type, 10, 10, 1);
    std::unique_ptr<CControlBase> second = MakeType(type, 300, 200, 2);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(DescriptionOf(*first), DescriptionOf(*second));
    for (int item = -1; item < first->GetItemCount(); ++item)
      EXPECT_EQ(DrawnPixels(*first, item), DrawnPixels(*second, item)) << "item " << item;

    second->SetBackColor(RGB(1, 2, 3));
    if (second->GetBackColor() == RGB(1, 2, 3)) {
      EXPECT_NE(DescriptionOf(*first), DescriptionOf(*second));
    }
    second->SetBackColor(first->GetBackColor());
    EXPECT_EQ(DescriptionOf(*first), DescriptionOf(*second));
    second->SetWidth(61);
    EXPECT_NE(DescriptionOf(*first), DescriptionOf(*second));
  }
}

// A line's and a polygon's points lie on the page: their drawings read their place.
TEST_F(DrawingReuseTest, ShapesDrawnFromTheirPointsDescribeNothing) {
  for (int type : {1, 3}) {
    std::unique_ptr<CControlBase> shape = MakeType(type, 10, 10, 1);
    ASSERT_NE(shape, nullptr);
    std::vector<BYTE> description;
    EXPECT_FALSE(shape->DescribeDrawing(description)) << type;
  }
}

TEST_F(DrawingReuseTest, PageButtonsDescribeWhetherTheyJumpToTheirOwnPage) {
  Pages().AddNewScreen();
  CScreenBase* third = Pages().AddNewScreen();
  third->SetDevice(m_device.get());
  auto own = std::make_unique<CControlPButton>(third, 1);
  auto other = std::make_unique<CControlPButton>(Page(), 1);
  for (CControlPButton* button : {own.get(), other.get()}) {
    Place(*button, 10, 10, 60, 30);
    SetNamed(*button, "Grey Out", 1);
    SetNamed(*button, "Jump Type", 0);
    SetNamed(*button, "Jump Page", 2);
  }
  ASSERT_EQ(own->IsDrawnGrey(), 1);
  ASSERT_EQ(other->IsDrawnGrey(), 0);
  EXPECT_NE(DescriptionOf(*own), DescriptionOf(*other));
  SetNamed(*own, "Grey Out", 0);
  SetNamed(*other, "Grey Out", 0);
  EXPECT_EQ(DescriptionOf(*own), DescriptionOf(*other));
}
