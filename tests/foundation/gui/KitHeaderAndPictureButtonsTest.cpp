// The kit header's look and layout, and the property grid's small picture buttons.
#include "KitWindowSupport.h"
#include "foundation/gui/ColorStyleBase.h"
#include "foundation/gui/GUIEXHeaderCtrl.h"
#include "foundation/gui/GUIEXSmoothBtn.h"
#include "foundation/gui/PictureManagement.h"
#include "platform/gdi/Gdiplus.h"

using COM_GUI_EX::CControlStyle;
using COM_GUI_EX::CGUIEXHeaderCtrl;
using COM_GUI_EX::CGUIEXSmoothBtn;
using kit_test::PixelOf;

namespace {

constexpr COLORREF kHeaderBackground = RGB(224, 224, 224);

// Adds captioned columns to a header, so the tests can compare item areas with the empty part to
// their right.
class KitHeaderTest : public kit_test::KitWindowTest {
 protected:
  void AddItem(CHeaderCtrl& header, int index, LPCSTR text, int width) {
    HDITEM item{};
    // The mask names the fields that are filled in, and the header ignores fields it does not
    // name.
    item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
    // The structure takes a non-const pointer although inserting only reads the text, hence the
    // cast.
    item.pszText = const_cast<LPSTR>(text);
    item.cxy = width;
    item.fmt = HDF_LEFT | HDF_STRING;
    header.InsertItem(index, &item);
  }
};

TEST_F(KitHeaderTest, FlatBackgroundWithDarkCaptionsAndNoLines) {
  CGUIEXHeaderCtrl header;
  ASSERT_TRUE(header.Create(WS_CHILD | WS_VISIBLE | HDS_HORZ, CRect(0, 20, 300, 44), &parent, 7));
  AddItem(header, 0, "Name", 100);
  AddItem(header, 1, "Value", 100);
  auto picture = Render();
  // The columns end at 100 and 200, so these points straddle the first divider, touch the second
  // and go on into the empty part. Row 21 lies just inside the top edge at 20.
  for (int x : {0, 1, 99, 100, 101, 199, 250, 299}) EXPECT_EQ(PixelOf(*picture, x, 21), kHeaderBackground) << x;
  // The header spans rows 20 to 43, so this is its last row, where a bottom line would show.
  for (int x = 0; x < 300; ++x) EXPECT_EQ(PixelOf(*picture, x, 43), kHeaderBackground) << x;
  auto darkIn = [&](int left, int right) {
    int dark = 0;
    // The background's red is 224, so a red below 100 can only be caption text.
    for (int x = left; x < right; ++x)
      for (int y = 20; y < 44; ++y) dark += GetRValue(PixelOf(*picture, x, y)) < 100;
    return dark;
  };
  EXPECT_GT(darkIn(1, 99), 0);
  EXPECT_GT(darkIn(101, 199), 0);
  // Both items end at 200, so nothing dark may follow.
  EXPECT_EQ(darkIn(200, 300), 0);
}

TEST_F(KitHeaderTest, FactorOneKeepsThePlatformHeightAndRowsStartBelowIt) {
  CHeaderCtrl plain;
  CGUIEXHeaderCtrl kit;
  ASSERT_TRUE(plain.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 20), &parent, 8));
  ASSERT_TRUE(kit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 20), &parent, 9));
  EXPECT_EQ(kit.GetHeightFactor(), 1.0);
  // Both headers get the same space to lay out in. The call moves its top down by the header's
  // height, which is where rows may begin, and leaves the bottom alone.
  RECT plainSpace{0, 0, 300, 200}, kitSpace{0, 0, 300, 200};
  WINDOWPOS plainPlace{}, kitPlace{};
  HDLAYOUT plainLayout{&plainSpace, &plainPlace}, kitLayout{&kitSpace, &kitPlace};
  ASSERT_TRUE(plain.Layout(&plainLayout));
  ASSERT_TRUE(kit.Layout(&kitLayout));
  // Rules out the case where the heights agree only because both are zero.
  EXPECT_GT(kitPlace.cy, 0);
  EXPECT_EQ(kitPlace.cy, plainPlace.cy);
  EXPECT_EQ(kitSpace.top, kitPlace.cy);
  EXPECT_EQ(kitSpace.bottom, 200);
}

// Reads single pixels from the pictures held in each look, without rendering a window.
class PictureButtonsTest : public kit_test::KitWindowTest {
 protected:
  static Gdiplus::ARGB PictureCentre(CControlStyle* style) {
    Gdiplus::Bitmap* image = style ? style->GetImage() : nullptr;
    // Zero stands for a missing look or picture, so a test can demand a picture by expecting a
    // value other than 0.
    if (!image) return 0;
    Gdiplus::Color colour;
    image->GetPixel(static_cast<INT>(image->GetWidth() / 2), static_cast<INT>(image->GetHeight() / 2), &colour);
    return colour.GetValue();
  }
  // Near the left edge, where the hover pictures differ (a blue frame or a blue square).
  static Gdiplus::ARGB PictureEdge(CControlStyle* style) {
    // Stays at its default value when the look has no picture, so callers check the picture's
    // width separately.
    Gdiplus::Color colour;
    if (style && style->GetImage()) style->GetImage()->GetPixel(2, 9, &colour);
    return colour.GetValue();
  }
  static UINT PictureWidth(CControlStyle* style) { return style->GetImage() ? style->GetImage()->GetWidth() : 0; }
  CPictureManagement* pictures = CPictureManagement::GetInstance();
};

TEST_F(PictureButtonsTest, PictureButtonsShowTheirPictureAndAnotherOnHover) {
  const CRect place(10, 10, 43, 43);
  CGUIEXSmoothBtn check, remove, colour;
  ASSERT_TRUE(pictures->CreateCheckBox(&check, "", &place, &parent, 1));
  ASSERT_TRUE(pictures->CreateDeleteButton(&remove, "", &place, &parent, 2));
  ASSERT_TRUE(pictures->CreateColorButton(&colour, &place, &parent, 3));
  struct Case {
    CGUIEXSmoothBtn* button;
    UINT width;
    bool hoverDiffers;
    bool background;
  } const cases[] = {{&check, 18, true, false}, {&remove, 33, false, true}, {&colour, 33, true, true}};
  for (const Case& c : cases) {
    // The normal look is the reference, and the loop compares it with all five, itself included.
    const Gdiplus::ARGB normal = PictureEdge(c.button->FindStyle(0));
    for (int key = 0; key <= 4; ++key) {
      CControlStyle* look = c.button->FindStyle(key);
      ASSERT_TRUE(look) << key;
      EXPECT_EQ(PictureWidth(look), c.width) << key;
      // A difference is expected only for key 2, and only on buttons whose hover picture changes
      // at this point. For the delete button all five looks must agree here.
      EXPECT_EQ(PictureEdge(look) != normal, key == 2 && c.hoverDiffers) << c.width << " " << key;
      EXPECT_EQ(look->GetImageMode(), COM_GUI_EX::IMAGE_MODE_STRETCH) << key;
      EXPECT_EQ(look->GetBorderStyle(), COM_GUI_EX::BORDER_NONE) << key;
      // The check box is exempt, since only the other two are expected to have this background.
      if (c.background) {
        EXPECT_EQ(look->GetBkColor(), GetStyleColor(515)) << key;
      }
    }
  }
}

TEST_F(PictureButtonsTest, PlusAndMinusSetTheirLookOnlyWhenTheyCreate) {
  const CRect place(10, 10, 30, 30);
  CGUIEXSmoothBtn plus, minus;
  // The last argument asks for the button to be created, and in that case the image mode,
  // background and offset are set as well.
  ASSERT_TRUE(pictures->InitPlusButton(&plus, "", &place, &parent, 1, true));
  for (int key = 0; key <= 4; ++key) {
    CControlStyle* look = plus.FindStyle(key);
    EXPECT_EQ(PictureWidth(look), 20u) << key;
    EXPECT_EQ(look->GetImageMode(), COM_GUI_EX::IMAGE_MODE_CONTAIN_TILED) << key;
    EXPECT_EQ(look->GetBkColor(), GetStyleColor(514)) << key;
    EXPECT_EQ(look->IsTransparent(), 0) << key;
    // The pressed look shifts its picture one pixel right and down, so the button appears to move.
    EXPECT_EQ(look->GetImagePos(), key == 1 ? CPoint(1, 1) : CPoint(0, 0)) << key;
  }
  // Created beforehand as a text button, so the call below finds existing looks and should only
  // give them pictures.
  ASSERT_TRUE(minus.CreateText("-", &place, &parent, 2, nullptr, false));
  // Remembered before the call, because the mode the button already had must survive it.
  const int modeBefore = minus.FindStyle(0)->GetImageMode();
  EXPECT_TRUE(pictures->InitMinusButton(&minus, "", &place, &parent, 2, false));
  for (int key = 0; key <= 4; ++key) {
    EXPECT_EQ(PictureWidth(minus.FindStyle(key)), 20u) << key;
    EXPECT_EQ(minus.FindStyle(key)->GetImageMode(), modeBefore) << key;
    // The new picture has to mark each look as changed, even though its other settings stay.
    EXPECT_TRUE(minus.FindStyle(key)->IsModified()) << key;
  }
  EXPECT_NE(PictureCentre(minus.FindStyle(0)), 0u);
  // The minus is the plus without its upright stroke: the centre is green in both, above it only in the plus.
  Gdiplus::Color above;
  // Column 10 is the middle of the 20 pixel picture and row 4 lies above the level stroke, so only
  // an upright stroke could cover this pixel.
  minus.FindStyle(0)->GetImage()->GetPixel(10, 4, &above);
  EXPECT_EQ(above.GetA(), 0);
  plus.FindStyle(0)->GetImage()->GetPixel(10, 4, &above);
  EXPECT_EQ(above.GetA(), 255);
}

}  // namespace
