// The slider's pointer: the skin pointer spans the bar, a custom one is only shrunk, and it
// stands at the value.
#include <gtest/gtest.h>

#include <vector>

#include "ControlsTestSupport.h"
#include "controls/ControlSliderBarPic.h"
#include "platform/gdi/PngCodec.h"
#include "platform/gdi/Surface.h"
#include "project/HideAttributes.h"
#include "project/DisplayAttributes.h"

using namespace controls_test;

namespace {

class SliderTest : public ControlsTest {};

Bytes PngOf(int width, int height) {
  auto surface = platform::CSurface::Create(width, height);
  std::vector<BYTE> png;
  platform::EncodePng(*surface, false, 96, &png);
  return png;
}

}  // namespace

TEST_F(SliderTest, SkinPointerSpansTheBarAndStandsAtTheValue) {
  auto slider = Make<CControlSliderBarPic>(0, 0, 200, 40);
  int width = 0, height = 0;
  ASSERT_TRUE(slider->FittedPointerSize(width, height));
  EXPECT_EQ(width, 18);  // skin 9 x 20 grown to the bar's 40
  EXPECT_EQ(height, 40);
  const RECT bar{0, 0, 200, 40};
  EXPECT_EQ(slider->PointerRect(bar, 0.6, width, height).left, 111);
  WORD w = 0, h = 0;
  slider->GetPointerSize(w, h);
  EXPECT_EQ(w, 18);
  EXPECT_EQ(h, 40);
  CRect area;
  slider->GetAreaRect(2, area);
  EXPECT_EQ(area, CRect(0, 0, 18, 40));
  slider->GetAreaRect(1, area);
  EXPECT_EQ(area, CRect(0, 0, 200, 40));
}

TEST_F(SliderTest, CustomPointerIsOnlyShrunkToTheBar) {
  const struct {
    int side;
    int mode;
    int width, height;
  } cases[] = {{60, 0, 40, 40}, {20, 0, 20, 20}, {60, 1, 50, 50}};
  for (const auto& c : cases) {
    auto slider = Make<CControlSliderBarPic>(0, 0, c.mode ? 50 : 200, c.mode ? 200 : 40);
    SetNamed(*slider, "Mode", c.mode);
    const Bytes png = PngOf(c.side, c.side);
    slider->SetPointerImageData(png.data(), static_cast<UINT>(png.size()));
    int width = 0, height = 0;
    ASSERT_TRUE(slider->FittedPointerSize(width, height));
    EXPECT_EQ(width, c.width) << c.side;
    EXPECT_EQ(height, c.height) << c.side;
  }
}

// States 0 and 1 show the bar alone; state 2 copies the pointer to the origin for its
// capture; no state shows the pointer at 0.6.
TEST_F(SliderTest, PointerShowsWithoutStateAndAloneInStateTwo) {
  auto slider = Make<CControlSliderBarPic>(0, 0, 200, 40);
  CProbeSurface empty(220, 60), none(220, 60), pointer(220, 60);
  slider->SetCurrentItem(0);
  slider->DrawDesign(empty.get(), 10, 10);
  slider->SetCurrentItem(-1);
  slider->DrawDesign(none.get(), 10, 10);
  slider->SetCurrentItem(2);
  slider->DrawDesign(pointer.get(), 10, 10);
  int differs = 0;
  for (int x = 10 + 111; x < 10 + 129; ++x) differs += empty.At(x, 30) != none.At(x, 30);
  EXPECT_GT(differs, 0);
  // The pointer at 0.5 (left edge 10 + 100 − 9) is the same picture as the one at the origin.
  int copied = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 18; ++x) copied += pointer.At(x, y) == pointer.At(10 + 91 + x, 10 + y);
  EXPECT_EQ(copied, 18 * 40);
}

TEST_F(SliderTest, LoadedSliderWithoutPointerAttributesGainsThem) {
  auto slider = Make<CControlSliderBarPic>();
  slider->GetHideAttributes()->RemoveAttribute(FindNamed(*slider, "Pointer Image Data"));
  slider->GetDisplayAttributes()->RemoveAttribute(FindNamed(*slider, "Pointer Image"));
  auto loaded = LoadControl(35, SaveOf(*slider), Page());
  ASSERT_TRUE(loaded);
  EXPECT_NE(FindNamed(*loaded, "Pointer Image Data"), nullptr);
  EXPECT_NE(FindNamed(*loaded, "Pointer Image"), nullptr);
  int width = 0, height = 0;
  EXPECT_TRUE(static_cast<CControlSliderBarPic*>(loaded.get())->FittedPointerSize(width, height));
  EXPECT_EQ(height, 40);
}
