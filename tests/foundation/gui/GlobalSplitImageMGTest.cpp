/*
 * Draws the message box pictures and recolours box corners on off-screen surfaces, then reads
 * single pixels back to judge the result. A test fills a surface with a known colour, asks the
 * shared manager to draw a picture by type number at a point, and looks at where the ink landed or
 * what colour it has. Fill and border colours are compared with a tolerance, while black and the
 * backdrop must match exactly, because recolouring works on exact matches. The last test joins
 * both steps in the order they depend on: the pieces put black into the corners, and only then can
 * recolouring replace it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "KitImageSupport.h"
#include "foundation/gui/BasicColours.h"
#include "foundation/gui/GUIEXDC.h"
#include "foundation/gui/GlobalSplitImageMG.h"
#include "foundation/gui/MessageBoxPictures.h"

using COM_GUI_EX::CGUIEXDC;

namespace {

using basic_colours::kBlack;
constexpr COLORREF kBackdrop = RGB(40, 200, 90);
constexpr COLORREF kBarFill = RGB(247, 243, 255);
constexpr COLORREF kBarBorder = RGB(176, 176, 176);
constexpr COLORREF kCloseRed = RGB(198, 40, 24);

// Within the precision 5-6-5 pixels keep.
bool NearSplitColour(COLORREF actual, COLORREF expected) {
  // Red and blue keep five bits, a step of 8, and green keeps six, a step of 4. For kBarFill, red
  // 247 cut to five bits is 240, 7 away, and green 243 cut to six bits is 240, 3 away, so both
  // pass. The byte values widen to int before the subtraction, so a negative difference reaches
  // abs intact.
  return std::abs(GetRValue(actual) - GetRValue(expected)) <= 8 &&
         std::abs(GetGValue(actual) - GetGValue(expected)) <= 4 &&
         std::abs(GetBValue(actual) - GetBValue(expected)) <= 8;
}

class GlobalSplitImageMGTest : public ::testing::Test {
 protected:
  // The caller owns the surface. It is filled completely before it is handed over, so a pixel that
  // differs later was put there by the drawing under test.
  std::unique_ptr<CGUIEXDC> Surface(int w, int h, COLORREF background) {
    auto surface = std::make_unique<CGUIEXDC>(m_reference.get(), w, h);
    surface->Clear(background);
    return surface;
  }
  static COLORREF At(CGUIEXDC& surface, int x, int y) { return surface.GetDC()->GetPixel(x, y); }

  // The smallest rectangle holding every pixel other than `background`; empty when none.
  static RECT Ink(CGUIEXDC& surface, COLORREF background) {
    // The extremes start inside out, so the first differing pixel replaces all four. Right and
    // bottom are exclusive: a last inked column of 56 gives a right of 57.
    RECT ink = {INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    const CSize size = surface.GetSize();
    for (int y = 0; y < size.cy; ++y)
      for (int x = 0; x < size.cx; ++x)
        if (At(surface, x, y) != background) {
          ink = {std::min<LONG>(ink.left, x), std::min<LONG>(ink.top, y), std::max<LONG>(ink.right, x + 1),
                 std::max<LONG>(ink.bottom, y + 1)};
        }
    // An untouched left edge means no pixel differed, and the inverted extremes must not leak out
    // to the caller.
    return ink.left == INT_MAX ? RECT{0, 0, 0, 0} : ink;
  }

  CGlobalSplitImageMG* m_manager = CGlobalSplitImageMG::GetInstance();
  // Being a fixture member, it outlives the surfaces that a test body creates from it.
  kit_test::DesktopDC m_reference;
};

TEST_F(GlobalSplitImageMGTest, EachTypeDrawsItsWholePictureAtThePoint) {
  const struct {
    int type;
    int width;
    int height;
  } kTypes[] = {{0, 50, 50}, {1, 50, 50}, {2, 12, 12}, {3, 12, 12}, {4, 12, 12}, {5, 33, 25}};
  for (const auto& picture : kTypes) {
    auto surface = Surface(70, 60, kBackdrop);
    // Unequal offsets expose swapped coordinates, and the surface leaves room beyond the largest
    // picture: 7 + 50 is 57 of 70 across, 4 + 50 is 54 of 60 down. With no key colour the black
    // outside a rounding is drawn too, so the ink spans the whole picture.
    m_manager->DrawMessageBoxIcon(picture.type, surface.get(), 7, 4, nullptr);
    const RECT ink = Ink(*surface, kBackdrop);
    EXPECT_EQ(ink.left, 7) << picture.type;
    EXPECT_EQ(ink.top, 4) << picture.type;
    EXPECT_EQ(ink.right, 7 + picture.width) << picture.type;
    EXPECT_EQ(ink.bottom, 4 + picture.height) << picture.type;
  }
}

TEST_F(GlobalSplitImageMGTest, OtherTypesDrawNothing) {
  // -1 and 6 lie directly outside the range 0 to 5 of drawable types.
  for (int type : {-1, 6, 100}) {
    auto surface = Surface(60, 60, kBackdrop);
    m_manager->DrawMessageBoxIcon(type, surface.get(), 0, 0, nullptr);
    const RECT ink = Ink(*surface, kBackdrop);
    // One inked pixel would make right at least 1, so 0 can only come from the empty rectangle.
    EXPECT_EQ(ink.right, 0) << type;
  }
  EXPECT_EQ(GetMessageBoxPicture(6), nullptr);
}

// Each rounded piece is black outside its rounding, framed along its outer edges and filled
// inside.
TEST_F(GlobalSplitImageMGTest, CornersAreBlackOutsideTheirRounding) {
  // Types 2, 3 and 4 are the top left, bottom left and bottom right pieces. The outside point is
  // the corner facing away from the box, the inside point is diagonally opposite, and the edge
  // point lies on the top or bottom border where the arc has run out.
  const struct {
    int type;
    POINT outside;
    POINT edge;
    POINT inside;
  } kCorners[] = {
      {2, {0, 0}, {11, 0}, {11, 11}},
      {3, {0, 11}, {11, 11}, {11, 0}},
      {4, {11, 11}, {0, 11}, {0, 0}},
  };
  for (const auto& corner : kCorners) {
    auto surface = Surface(12, 12, kBackdrop);
    m_manager->DrawMessageBoxIcon(corner.type, surface.get(), 0, 0, nullptr);
    EXPECT_EQ(At(*surface, corner.outside.x, corner.outside.y), kBlack) << corner.type;
    EXPECT_TRUE(NearSplitColour(At(*surface, corner.edge.x, corner.edge.y), kBarBorder)) << corner.type;
    EXPECT_TRUE(NearSplitColour(At(*surface, corner.inside.x, corner.inside.y), kBarFill)) << corner.type;
  }
}

TEST_F(GlobalSplitImageMGTest, CloseBoxIsAWhiteCrossOnRedRoundedTopRight) {
  auto surface = Surface(33, 25, kBackdrop);
  m_manager->DrawMessageBoxIcon(5, surface.get(), 0, 0, nullptr);
  EXPECT_EQ(At(*surface, 32, 0), kBlack);
  EXPECT_TRUE(NearSplitColour(At(*surface, 0, 0), kCloseRed));
  EXPECT_TRUE(NearSplitColour(At(*surface, 32, 24), kCloseRed));
  // (16, 12) is the middle of the 33 × 25 picture, where the two strokes of the cross meet.
  EXPECT_TRUE(NearSplitColour(At(*surface, 16, 12), RGB(255, 255, 255)));
}

TEST_F(GlobalSplitImageMGTest, IconsSitOnWhite) {
  auto surface = Surface(100, 50, kBackdrop);
  m_manager->DrawMessageBoxIcon(0, surface.get(), 0, 0, nullptr);
  // Two icons 50 wide fill the 100 × 50 surface exactly, so (99, 49) below is the last pixel of
  // the second one.
  m_manager->DrawMessageBoxIcon(1, surface.get(), 50, 0, nullptr);
  EXPECT_EQ(At(*surface, 0, 0), RGB(255, 255, 255));
  EXPECT_EQ(At(*surface, 99, 49), RGB(255, 255, 255));
  const COLORREF warning = At(*surface, 15, 38);  // low in the triangle, beside the mark
  // Loose bounds accept any strong yellow or orange, so shading in the picture does not matter.
  EXPECT_GT(GetRValue(warning), 200);
  EXPECT_GT(GetGValue(warning), 150);
  EXPECT_LT(GetBValue(warning), 120);
  const COLORREF question = At(*surface, 50 + 9, 25);  // left in the disc, beside the mark
  EXPECT_GT(GetBValue(question), GetRValue(question) + 80);
}

TEST_F(GlobalSplitImageMGTest, KeyColourLeavesThosePixelsOut) {
  auto surface = Surface(12, 12, kBackdrop);
  const COLORREF key = kBlack;
  // The same piece as in the corner test, but its black is now skipped: the outer corner keeps the
  // backdrop while the fill is still painted.
  m_manager->DrawMessageBoxIcon(2, surface.get(), 0, 0, &key);
  EXPECT_EQ(At(*surface, 0, 0), kBackdrop);
  EXPECT_TRUE(NearSplitColour(At(*surface, 11, 11), kBarFill));
}

TEST_F(GlobalSplitImageMGTest, RecolorCornersTouchesOnlyTheFourCornersOfTheBox) {
  // A 30 × 20 box in a larger surface: its corners, not the surface's, are recoloured.
  auto surface = Surface(40, 30, kBlack);
  // This pixel lies inside the top left 5 × 4 corner block, so it shows that recolouring replaces
  // only the matching colour and not the whole block.
  surface->GetDC()->SetPixel(1, 1, RGB(255, 255, 255));
  m_manager->RecolorCorners(surface.get(), 30, 20, 5, 4, kBlack, kBackdrop);
  // The blocks cover x 0–4 and 25–29, and y 0–3 and 16–19. Each pair of points is the outermost
  // and the innermost pixel of one block.
  const POINT recoloured[] = {{0, 0}, {4, 3}, {25, 0}, {29, 3}, {0, 16}, {4, 19}, {25, 16}, {29, 19}};
  for (const POINT& p : recoloured) EXPECT_EQ(At(*surface, p.x, p.y), kBackdrop) << p.x << "," << p.y;
  // Most of these sit one pixel past a block or the box, such as (5, 0), (24, 0), (30, 0) and (29,
  // 20), to catch an off-by-one. (39, 29) is the surface's own corner.
  const POINT untouched[] = {{5, 0}, {0, 4}, {24, 0}, {30, 0}, {15, 10}, {0, 15}, {29, 15}, {39, 29}, {29, 20}};
  for (const POINT& p : untouched) EXPECT_EQ(At(*surface, p.x, p.y), kBlack) << p.x << "," << p.y;
  EXPECT_EQ(At(*surface, 1, 1), RGB(255, 255, 255));  // not the colour being replaced
}

// The frame's use of the two: rounded pieces, then the black outside them becomes what lies
// behind the box.
TEST_F(GlobalSplitImageMGTest, RecolouredCornersShowTheBackground) {
  // The fill is not black, so any black found later came from the pieces.
  auto surface = Surface(60, 40, kBarFill);
  m_manager->DrawMessageBoxIcon(2, surface.get(), 0, 0, nullptr);
  m_manager->DrawMessageBoxIcon(3, surface.get(), 0, 28, nullptr);
  m_manager->DrawMessageBoxIcon(4, surface.get(), 48, 28, nullptr);
  // Pieces are placed by subtracting their size from the 60 × 40 box: 60 - 33 is 27 here, and the
  // lower pieces use 40 - 12 = 28 and 60 - 12 = 48.
  m_manager->DrawMessageBoxIcon(5, surface.get(), 27, 0, nullptr);
  m_manager->RecolorCorners(surface.get(), 60, 40, 12, 12, kBlack, kBackdrop);
  for (POINT p : {POINT{0, 0}, POINT{59, 0}, POINT{0, 39}, POINT{59, 39}})
    EXPECT_EQ(At(*surface, p.x, p.y), kBackdrop) << p.x << "," << p.y;
  const RECT all = {0, 0, 60, 40};
  int black = 0;
  for (int y = all.top; y < all.bottom; ++y)
    for (int x = all.left; x < all.right; ++x) black += At(*surface, x, y) == kBlack;
  // Counting over the whole surface also proves that the black of the wider close box fits within
  // the 12 × 12 corner block.
  EXPECT_EQ(black, 0);
}

}  // namespace
