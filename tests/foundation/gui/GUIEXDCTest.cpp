/*
 * Draws small figures, pictures and texts on off-screen surfaces and checks the result by reading
 * single pixels back. A test fills a surface with one known colour, makes a few drawing calls and
 * then compares exact pixels, the whole surface as a character picture, or the first and last
 * columns and rows that hold ink. Exact comparison is used where the output is sharp, and ranges
 * or tolerances where edges are smoothed or colours are blended. Pictures come from records built
 * in memory, so the expected colours stand beside the calls. The last tests cover a surface that
 * has no DC, resizing, and the conversion from pixels to points.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KitImageSupport.h"
#include "foundation/gui/BasicColours.h"
#include "foundation/gui/GUIEXDC.h"
#include "foundation/gui/GUIEXImageData.h"
#include "platform/win/CodePage.h"

using namespace COM_GUI_EX;
using namespace kit_test;

namespace {

using basic_colours::kWhite;
using basic_colours::kBlack;

// Surfaces are made from one reference DC held by the fixture. The helpers read them back pixel by
// pixel, so they suit only the small sizes used here.
class GUIEXDCTest : public ::testing::Test {
 protected:
  // Clearing at once gives each pixel a known start; the helpers below count whatever differs from
  // that colour as ink, so a test that passes another background must pass it to them too.
  std::unique_ptr<CGUIEXDC> Surface(int w, int h, COLORREF background = kWhite) {
    auto surface = std::make_unique<CGUIEXDC>(m_reference.get(), w, h);
    surface->Clear(background);
    return surface;
  }

  // The surface as rows of characters: '.' for `background`, '#' for anything else.
  static std::string Picture(CGUIEXDC& surface, COLORREF background = kWhite) {
    // The comparison is exact: a smoothed edge pixel one shade off the background becomes '#'.
    // Each row ends in a newline, the last one too, so expected strings need it as well.
    std::string out;
    CSize size = surface.GetSize();
    for (int y = 0; y < size.cy; ++y) {
      for (int x = 0; x < size.cx; ++x) out += surface.GetDC()->GetPixel(x, y) == background ? '.' : '#';
      out += '\n';
    }
    return out;
  }

  // The columns that hold any pixel other than the background: first and last, or -1.
  static std::pair<int, int> InkColumns(CGUIEXDC& surface, COLORREF background = kWhite) {
    int first = -1, last = -1;
    CSize size = surface.GetSize();
    for (int x = 0; x < size.cx; ++x)
      for (int y = 0; y < size.cy; ++y)
        if (surface.GetDC()->GetPixel(x, y) != background) {
          // The first column with ink is kept while later ones keep overwriting `last`, which ends
          // as the rightmost. The break leaves only the scan of this column, since one ink pixel
          // settles it.
          if (first < 0) first = x;
          last = x;
          break;
        }
    return {first, last};
  }
  // The same search turned by a quarter: rows outside, columns inside, giving the top and bottom
  // ink rows, or -1 for both on an untouched surface.
  static std::pair<int, int> InkRows(CGUIEXDC& surface, COLORREF background = kWhite) {
    int first = -1, last = -1;
    CSize size = surface.GetSize();
    for (int y = 0; y < size.cy; ++y)
      for (int x = 0; x < size.cx; ++x)
        if (surface.GetDC()->GetPixel(x, y) != background) {
          if (first < 0) first = y;
          last = y;
          break;
        }
    return {first, last};
  }

  // Colours repeat when there are fewer than w * h, so one entry fills a 40 x 40 picture. The list
  // must not be empty, because its size is the divisor. The first field counts four bytes a pixel
  // plus 19: 31 for a 3 x 1 picture.
  static std::vector<BYTE> ArgbRecord(int w, int h, const std::vector<DWORD>& argb) {
    std::vector<BYTE> rows;
    for (int i = 0; i < w * h; ++i) PutU32(rows, argb[static_cast<size_t>(i) % argb.size()]);
    return Record(static_cast<DWORD>(w * h * 4 + 19), static_cast<DWORD>(w), static_cast<DWORD>(h),
                  Gdiplus::PixelFormat32bppARGB, rows);
  }

  // As a fixture member it outlives the surfaces, which are locals of the test bodies.
  DesktopDC m_reference;
};

// A COLORREF keeps red in its lowest byte, so shift 0 reads red, 8 green and 16 blue. The ARGB
// values in the picture records run the other way, with blue lowest.
int Channel(COLORREF colour, int shift) { return static_cast<int>((colour >> shift) & 0xFF); }

}  // namespace

TEST_F(GUIEXDCTest, BlitsCopyTheWholeSurfaceOrAPart) {
  auto source = Surface(4, 3, RGB(10, 20, 30));
  auto target = Surface(8, 6);
  // A size of -1 stands for the surface's own: 4 x 3 placed at (2, 1) covers columns 2 to 5 and
  // rows 1 to 3.
  source->BltTo(target->GetDC(), 2, 1, -1, -1);
  EXPECT_EQ(Picture(*target), "........\n..####..\n..####..\n..####..\n........\n........\n");
  auto part = Surface(8, 6);
  source->BltTo(part->GetDC(), 0, 0, 2, 1);
  EXPECT_EQ(Picture(*part), "##......\n........\n........\n........\n........\n........\n");
  auto painted = Surface(8, 6);
  source->PaintTo(painted->GetDC());
  EXPECT_EQ(painted->GetDC()->GetPixel(3, 2), RGB(10, 20, 30));
  EXPECT_EQ(painted->GetDC()->GetPixel(4, 2), kWhite);
  auto copy = Surface(4, 3);
  // The DC copied from belongs to an 8 x 6 surface; the copy takes the 4 x 3 part at its top left,
  // whose last pixel is (3, 2).
  copy->CopyFrom(painted->GetDC());
  EXPECT_EQ(copy->GetDC()->GetPixel(3, 2), RGB(10, 20, 30));
}

TEST_F(GUIEXDCTest, TransparentBlitLeavesTheKeyColourOut) {
  auto source = Surface(4, 2, RGB(255, 0, 255));
  // The last two numbers are a width and a height, so columns 1 and 2 turn green and columns 0 and
  // 3 keep the key colour.
  source->FillRect(1, 0, 2, 2, RGB(0, 128, 0));
  auto target = Surface(6, 2);
  // The rectangle is 4 x 2, the size of the source, so nothing is scaled. Source columns 1 and 2
  // land on 2 and 3, while the key colour leaves columns 1 and 4 white.
  RECT dest{1, 0, 5, 2};
  source->TransparentBltTo(target->GetDC(), &dest, RGB(255, 0, 255));
  EXPECT_EQ(Picture(*target), "..##..\n..##..\n");
  EXPECT_EQ(target->GetDC()->GetPixel(2, 0), RGB(0, 128, 0));
}

TEST_F(GUIEXDCTest, AliasedGdiShapes) {
  auto surface = Surface(8, 6);
  surface->DrawLine(1, 1, 6, 1, kBlack, 1, PS_SOLID);  // the end point is not drawn
  // Right and bottom are exclusive: columns 1 to 6 and rows 3 to 5. The picture cannot tell frame
  // from filling, so two pixels of row 4 are read as well.
  RECT frame{1, 3, 7, 6};
  surface->FillFramedRect(&frame, kBlack, RGB(200, 0, 0));
  EXPECT_EQ(Picture(*surface),
            "........\n"
            ".#####..\n"
            "........\n"
            ".######.\n"
            ".######.\n"
            ".######.\n");
  EXPECT_EQ(surface->GetDC()->GetPixel(3, 4), RGB(200, 0, 0));
  EXPECT_EQ(surface->GetDC()->GetPixel(1, 4), kBlack);
  auto outline = Surface(5, 4);
  RECT r{0, 0, 5, 4};
  outline->DrawRect(&r, kBlack, 1);
  EXPECT_EQ(Picture(*outline), "#####\n#...#\n#...#\n#####\n");
}

// Round rectangles take a quarter of the smaller side as their radius: a 40 × 20 box has
// corners of radius 5, so (3, 1) lies inside (it would not with radius 10).
TEST_F(GUIEXDCTest, CornerRuleTakesAQuarterOfTheSmallerSide) {
  auto surface = Surface(44, 24);
  surface->FillRoundRect(0, 0, 40, 20, kBlack);
  CDC* dc = surface->GetDC();
  EXPECT_EQ(dc->GetPixel(0, 0), kWhite);
  // With radius 5 the corner's centre is (5, 5), and the middle of this pixel lies about 3.8 away.
  // With radius 10 it would lie about 10.7 from (10, 10), outside the curve. The limit of 40
  // leaves room for smoothing.
  EXPECT_LT(Channel(dc->GetPixel(3, 1), 0), 40);
  EXPECT_EQ(dc->GetPixel(20, 10), kBlack);
  EXPECT_EQ(dc->GetPixel(39, 0), kWhite);
  // The mirror image of (3, 1) in the 40 x 20 box: 39 - 3 and 19 - 1.
  EXPECT_LT(Channel(dc->GetPixel(36, 18), 0), 40);
  EXPECT_EQ(dc->GetPixel(41, 10), kWhite);
  auto outline = Surface(44, 24);
  outline->DrawRoundRect(0, 0, 40, 20, kBlack);
  EXPECT_NE(outline->GetDC()->GetPixel(20, 0), kWhite);
  EXPECT_EQ(outline->GetDC()->GetPixel(20, 10), kWhite);
}

TEST_F(GUIEXDCTest, ShadowRoundRectStrokesASoftEdgeOnlyWithAnAlpha) {
  const COLORREF border = RGB(0, 0, 200), fill = RGB(200, 0, 0);
  auto plain = Surface(60, 40);
  plain->DrawShadowRoundRect(10, 10, 40, 20, border, fill, 0, 3);
  auto shadowed = Surface(60, 40);
  shadowed->DrawShadowRoundRect(10, 10, 40, 20, border, fill, 128, 3);
  // The shadow pen is 2 × 3 + 1 = 7 wide, so it reaches 3.5 pixels outside the edge.
  EXPECT_EQ(plain->GetDC()->GetPixel(8, 20), kWhite);
  // The edge is at x = 10, so the pen reaches out to 6.5: pixel 8 is under it and pixel 5 is not.
  // An alpha of 128 over white takes red from 255 to about 127, as the border colour has none.
  COLORREF soft = shadowed->GetDC()->GetPixel(8, 20);
  EXPECT_NE(soft, kWhite);
  EXPECT_GT(Channel(soft, 0), 50);   // half-way between white and the border colour
  EXPECT_LT(Channel(soft, 0), 200);
  EXPECT_EQ(shadowed->GetDC()->GetPixel(5, 20), kWhite);
  // Inside, the fill covers the shadow; the outline is drawn over both.
  EXPECT_EQ(shadowed->GetDC()->GetPixel(30, 20), fill);
  EXPECT_EQ(plain->GetDC()->GetPixel(30, 20), fill);
}

TEST_F(GUIEXDCTest, RoundRectExFillAndDashes) {
  auto nothing = Surface(30, 20);
  // Line width 0 with the last argument true gives neither outline nor filling; the next call
  // changes only that argument to false and gets the filling.
  nothing->DrawRoundRectEx(2, 2, 24, 14, 4, 0, 0, kBlack, RGB(200, 0, 0), true);
  EXPECT_EQ(InkColumns(*nothing).first, -1);
  auto fillOnly = Surface(30, 20);
  fillOnly->DrawRoundRectEx(2, 2, 24, 14, 4, 0, 0, kBlack, RGB(200, 0, 0), false);
  EXPECT_EQ(fillOnly->GetDC()->GetPixel(14, 9), RGB(200, 0, 0));
  // The top edge is half covered by the fill, with no dark outline over it.
  const COLORREF edge = fillOnly->GetDC()->GetPixel(14, 2);
  // Half of (200, 0, 0) over white is about 227 red and 127 green. A black outline on top would
  // pull red below 200.
  EXPECT_GT(Channel(edge, 0), 200);
  EXPECT_GT(Channel(edge, 8), 100);
  EXPECT_LT(Channel(edge, 8), 200);

  auto solid = Surface(60, 20);
  solid->DrawRoundRectEx(2, 2, 54, 14, 4, 0, 1, kBlack, 0, true);
  const std::string solidPicture = Picture(*solid);
  // Style numbers 5 and -1 draw the same shape as style 0, a solid line, while style 1 below
  // leaves gaps.
  for (int style : {5, -1}) {
    auto other = Surface(60, 20);
    other->DrawRoundRectEx(2, 2, 54, 14, 4, style, 1, kBlack, 0, true);
    EXPECT_EQ(Picture(*other), solidPicture) << style;
  }
  auto dashed = Surface(60, 20);
  dashed->DrawRoundRectEx(2, 2, 54, 14, 4, 1, 1, kBlack, 0, true);
  EXPECT_NE(Picture(*dashed), solidPicture);
}

TEST_F(GUIEXDCTest, GradientsRunFromEdgeToEdge) {
  auto surface = Surface(100, 20);
  RECT h{0, 0, 100, 10};
  surface->FillGradientH(&h, RGB(0, 0, 0), RGB(250, 0, 0), 255);
  CDC* dc = surface->GetDC();
  EXPECT_LT(Channel(dc->GetPixel(0, 5), 0), 10);
  EXPECT_GT(Channel(dc->GetPixel(99, 5), 0), 240);
  // Column 50 of 100 is half-way from 0 to 250.
  EXPECT_NEAR(Channel(dc->GetPixel(50, 5), 0), 125, 6);
  RECT v{0, 10, 100, 20};
  surface->FillGradientV(&v, RGB(0, 0, 0), RGB(0, 0, 250), 128);
  // Half transparent over white.
  EXPECT_NEAR(Channel(dc->GetPixel(50, 10), 16), 127, 6);
  // Near the bottom the gradient's blue is about 237; half of that over half of white gives some
  // 246. Red is 0 in both end colours, so it stays at the 127 or so that shows through from the
  // white.
  EXPECT_GT(Channel(dc->GetPixel(50, 19), 16), 230);
  EXPECT_NEAR(Channel(dc->GetPixel(50, 19), 0), 128, 6);
}

TEST_F(GUIEXDCTest, TranslucentRectangleCoversOnePixelLessEachWay) {
  auto surface = Surface(8, 6);
  // The rectangle measures 6 x 4 but 5 x 3 pixels are filled: columns 1 to 5 and rows 1 to 3. For
  // the same reason the one below is 5 x 5, to cover a 4 x 4 surface.
  RECT r{1, 1, 7, 5};
  surface->FillRectAlpha(&r, kBlack, 255);
  EXPECT_EQ(Picture(*surface), "........\n.#####..\n.#####..\n.#####..\n........\n........\n");
  auto half = Surface(4, 4);
  RECT all{0, 0, 5, 5};
  half->FillRectAlpha(&all, kBlack, 128);
  EXPECT_NEAR(Channel(half->GetDC()->GetPixel(1, 1), 0), 127, 2);
}

TEST_F(GUIEXDCTest, GreyMatrixOnKnownColoursAndGreyLeftOffAfterTheCall) {
  std::vector<BYTE> bytes = ArgbRecord(3, 1, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF});
  CGUIEXImageData image(bytes.data(), static_cast<int>(bytes.size()));
  auto surface = Surface(3, 2);
  surface->SetGrayMode(true);
  surface->DrawImage(&image, 0, 0, 3, 1, true);
  // Grey mode is not set again before this draw, so a mode left on by the first one would turn row
  // 1 grey too.
  surface->DrawImage(&image, 0, 1, 3, 1, false);
  CDC* dc = surface->GetDC();
  // The three values fit weights of 0.30, 0.59 and 0.11: applied to 255 they give 76.5, 150.45 and
  // 28.05.
  EXPECT_EQ(dc->GetPixel(0, 0), RGB(77, 77, 77));
  EXPECT_EQ(dc->GetPixel(1, 0), RGB(150, 150, 150));
  EXPECT_EQ(dc->GetPixel(2, 0), RGB(28, 28, 28));
  EXPECT_EQ(dc->GetPixel(0, 1), RGB(255, 0, 0)) << "a grey draw leaves grey mode off";
}

// A picture is drawn from a bitmap made once that keeps its drawing copy (plain or grey); a
// surface with a colour key still recolours the straight pixels at each draw. With a key that no pixel
// matches, both must give the same pixels.
TEST_F(GUIEXDCTest, KeptPictureCopiesDrawAsTheStraightPixelsDo) {
  std::vector<DWORD> colours;
  std::uint32_t state = 5;
  // A fixed start value gives the same pixels in each run. Alpha goes round opaque, fully
  // transparent and a varying value, whose lowest bit is set so that it is never 0.
  for (int i = 0; i < 7 * 5; ++i) {
    state = state * 1664525u + 1013904223u;
    const DWORD alpha = i % 3 == 0 ? 0xFF : i % 3 == 1 ? 0x00 : (state >> 24) | 1;
    colours.push_back(alpha << 24 | (state & 0x00F0F0F0) | 0x00101010);  // no channel is 0
  }
  std::vector<BYTE> bytes = ArgbRecord(7, 5, colours);
  CGUIEXImageData image(bytes.data(), static_cast<int>(bytes.size()));
  auto kept = Surface(24, 20, RGB(40, 90, 200));
  auto keyed = Surface(24, 20, RGB(40, 90, 200));
  // A key of 0 matches only channels that are exactly 0, and the colours above have at least 16 in
  // each. Nothing is keyed out, yet this surface takes the recolouring path.
  keyed->SetColorKey(true, RGB(0, 0, 0));
  for (CGUIEXDC* surface : {kept.get(), keyed.get()}) {
    surface->DrawImage(&image, 1, 1, 7, 5, false);
    // Besides the plain draw at its own size, the calls cover grey, grey enlarged to 15 x 12, and
    // a 4 x 3 part enlarged to 9 x 13, so both paths must also agree on scaling and on the choice
    // of source pixels.
    surface->DrawImage(&image, 9, 1, 7, 5, true);
    surface->DrawImage(&image, 0, 7, 15, 12, true);
    surface->DrawImage(&image, 15, 7, 9, 13, false, 2, 1, 4, 3);
    surface->DrawImage(&image, 17, 0, 7, 5, false);  // the copy is made once and drawn again
  }
  int differing = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 24; ++x) differing += kept->GetDC()->GetPixel(x, y) != keyed->GetDC()->GetPixel(x, y);
  EXPECT_EQ(differing, 0);
  // Two surfaces left blank would agree as well. The first picture pixel is opaque and its
  // channels are multiples of 16, so it cannot equal (40, 90, 200).
  EXPECT_NE(kept->GetDC()->GetPixel(1, 1), RGB(40, 90, 200));
}

// A key of R 250, G 8, B 0 keys out 219-255, 7-9 and 0-0.
TEST_F(GUIEXDCTest, ColourKeyMakesItsRangeTransparent) {
  // The keyed colours sit on or within the limits. The other four miss in one channel each, by one
  // step: red 218, green 6, green 10 and blue 1.
  const struct {
    DWORD argb;
    bool keyed;
  } cases[] = {{0xFFDB0700, true},  {0xFFFF0900, true},  {0xFFFA0800, true},  {0xFFDA0800, false},
               {0xFFFA0600, false}, {0xFFFA0A00, false}, {0xFFFA0801, false}};
  std::vector<DWORD> colours;
  for (const auto& c : cases) colours.push_back(c.argb);
  const int n = static_cast<int>(colours.size());
  std::vector<BYTE> bytes = ArgbRecord(n, 1, colours);
  CGUIEXImageData image(bytes.data(), static_cast<int>(bytes.size()));
  auto surface = Surface(n, 1);
  surface->SetColorKey(true, RGB(250, 8, 0));
  surface->DrawImage(&image, 0, 0, n, 1, false);
  // Each colour has its own pixel at scale 1, so a keyed one shows the white surface beneath.
  for (int i = 0; i < n; ++i)
    EXPECT_EQ(surface->GetDC()->GetPixel(i, 0) == kWhite, cases[i].keyed) << std::hex << cases[i].argb;
  surface->SetColorKey(false, 0);
  surface->DrawImage(&image, 0, 0, n, 1, false);
  EXPECT_EQ(surface->GetDC()->GetPixel(0, 0), RGB(0xDB, 0x07, 0x00));
}

TEST_F(GUIEXDCTest, ImagesWithoutSourceSizeDrawWholeAndImagesWithoutPixelsDrawNothing) {
  std::vector<BYTE> bytes = ArgbRecord(2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF000000});
  CGUIEXImageData image(bytes.data(), static_cast<int>(bytes.size()));
  auto surface = Surface(4, 4);
  // A source size of 0 x 0 takes the whole picture. The fourth colour, black, must then appear at
  // (2, 2).
  surface->DrawImage(&image, 1, 1, 2, 2, false, 0, 0, 0, 0);
  EXPECT_EQ(Picture(*surface), "....\n.##.\n.##.\n....\n");
  EXPECT_EQ(surface->GetDC()->GetPixel(2, 2), kBlack);
  auto part = Surface(4, 4);
  // Source offset (1, 1) with size 1 x 1 picks the fourth pixel alone; without the offset the
  // result would be red.
  part->DrawImage(&image, 0, 0, 1, 1, false, 1, 1, 1, 1);
  EXPECT_EQ(part->GetDC()->GetPixel(0, 0), kBlack);
  CGUIEXImageData none(nullptr, 0);
  auto empty = Surface(4, 4);
  empty->DrawImage(&none, 0, 0, 4, 4, false);
  empty->DrawResourceImage(60000, "PNG", nullptr, 0, 0, 4, 4, false);
  EXPECT_EQ(InkColumns(*empty).first, -1);
}

// An enlarged picture keeps its pixels' colours out to its edges: one pixel fills the whole
// area, and each pixel of a two by two picture fills its own quarter, with no blend and no
// fade into what lies beneath.
TEST_F(GUIEXDCTest, EnlargedPicturesKeepTheirPixelsColoursToTheEdges) {
  const std::vector<BYTE> dot = ArgbRecord(1, 1, {0xFFC81E28});
  CGUIEXImageData one(dot.data(), static_cast<int>(dot.size()));
  auto filled = Surface(20, 12);
  filled->DrawImage(&one, 0, 0, 20, 12, false);
  int other = 0;
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 20; ++x) other += filled->GetDC()->GetPixel(x, y) != RGB(0xC8, 0x1E, 0x28);
  EXPECT_EQ(other, 0);

  const std::vector<BYTE> quarters = ArgbRecord(2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF000000});
  CGUIEXImageData four(quarters.data(), static_cast<int>(quarters.size()));
  auto grid = Surface(10, 10);
  grid->DrawImage(&four, 0, 0, 10, 10, false);
  // Each source pixel covers a 5 x 5 block, so y / 5 and x / 5 name it: (7, 2) belongs to the top
  // right, green. Mismatches are counted to give one failure instead of up to a hundred.
  const COLORREF expected[2][2] = {{RGB(255, 0, 0), RGB(0, 255, 0)}, {RGB(0, 0, 255), RGB(0, 0, 0)}};
  other = 0;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) other += grid->GetDC()->GetPixel(x, y) != expected[y / 5][x / 5];
  EXPECT_EQ(other, 0);
}

TEST_F(GUIEXDCTest, PieCompositeShowsTheInsideImageInTheSector) {
  std::vector<BYTE> red = ArgbRecord(40, 40, {0xFFFF0000});
  std::vector<BYTE> blue = ArgbRecord(40, 40, {0xFF0000FF});
  CGUIEXImageData outside(red.data(), static_cast<int>(red.size()));
  CGUIEXImageData inside(blue.data(), static_cast<int>(blue.size()));
  auto surface = Surface(40, 40);
  // From 12 o'clock a quarter turn clockwise: the top-right quarter.
  surface->DrawImagePie(&outside, &inside, -90.0, 90.0, 0, 0, 40, 40);
  CDC* dc = surface->GetDC();
  EXPECT_EQ(dc->GetPixel(30, 8), RGB(0, 0, 255));
  EXPECT_EQ(dc->GetPixel(8, 8), RGB(255, 0, 0));
  EXPECT_EQ(dc->GetPixel(30, 30), RGB(255, 0, 0));
  // The pie's box is the square around the circumscribed circle (its side truncated), so it
  // reaches into the corners, beyond the inscribed circle.
  EXPECT_EQ(dc->GetPixel(1, 1), RGB(255, 0, 0));
  // This pixel lies about 26 from the centre: beyond the inscribed radius of 20, within the
  // circumscribed one of about 28.
  EXPECT_EQ(dc->GetPixel(38, 1), RGB(0, 0, 255));
  // Elsewhere on the surface the pictures stay with their region.
  auto moved = Surface(80, 60);
  moved->DrawImagePie(&outside, &inside, -90.0, 90.0, 30, 15, 40, 40);
  EXPECT_EQ(moved->GetDC()->GetPixel(60, 23), RGB(0, 0, 255));
  EXPECT_EQ(moved->GetDC()->GetPixel(38, 45), RGB(255, 0, 0));
  // Around the centre (50, 35) the pie's box starts near x = 22, left of the picture's edge at 30,
  // so this pixel shows that nothing is painted outside the region.
  EXPECT_EQ(moved->GetDC()->GetPixel(25, 30), kWhite);
}

TEST_F(GUIEXDCTest, ReplaceColorChangesExactMatchesInsideTheRectangle) {
  auto surface = Surface(4, 2, RGB(1, 2, 3));
  // Column 0 differs from the searched colour by one step of blue and must stay. Column 3 has the
  // colour but lies outside the rectangle, whose right side 3 is exclusive.
  surface->FillRect(0, 0, 1, 2, RGB(1, 2, 4));
  RECT r{0, 0, 3, 2};
  surface->ReplaceColor(&r, RGB(1, 2, 3), kBlack);
  EXPECT_EQ(Picture(*surface, kBlack), "#..#\n#..#\n");
}

TEST_F(GUIEXDCTest, MeasuredTextEqualsTypographicMeasureString) {
  auto surface = Surface(200, 40);
  surface->SetFont("Arial", 12);
  const char* texts[] = {"Tavolex", "ab  ", "\xD6\xD0\xCE\xC4"};  // the last is 中文 in code page 936
  for (const char* text : texts) {
    int w = 0, h = 0;
    surface->MeasureTextEx(text, &w, &h);
    Gdiplus::Font font(u"Arial", 12, Gdiplus::FontStyleRegular, Gdiplus::UnitPoint);
    // GenericTypographic returns an object shared by the whole process, so the flag is set on a
    // clone.
    std::unique_ptr<Gdiplus::StringFormat> format(Gdiplus::StringFormat::GenericTypographic()->Clone());
    format->SetFormatFlags(format->GetFormatFlags() | Gdiplus::StringFormatFlagsMeasureTrailingSpaces);
    Gdiplus::RectF box;
    std::u16string wide = platform::AnsiToWide(text);
    Gdiplus::Graphics(surface->GetDC()->GetSafeHdc())
        .MeasureString(wide.c_str(), -1, &font, Gdiplus::PointF(0, 0), format.get(), &box);
    // Sizes are rounded to the nearest whole pixel, not cut off: 41.6 becomes 42.
    EXPECT_EQ(w, static_cast<int>(box.Width + 0.5f)) << text;
    EXPECT_EQ(h, static_cast<int>(box.Height + 0.5f)) << text;
    EXPECT_GT(w, 0) << text;
  }
  int withSpaces = 0, without = 0, h = 0;
  surface->MeasureTextEx("ab  ", &withSpaces, &h);
  surface->MeasureTextEx("ab", &without, &h);
  EXPECT_GT(withSpaces, without) << "trailing spaces are measured";
  // Starting at -1 shows that an empty text writes zeros rather than leaving the variables alone.
  int w = -1;
  h = -1;
  surface->MeasureTextEx("", &w, &h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
}

TEST_F(GUIEXDCTest, TextFollowsTheAlignmentBits) {
  RECT r{0, 0, 200, 40};
  const struct {
    int align;
    bool left, right, top, bottom;
  } cases[] = {{1 | 4, true, false, true, false}, {2 | 8, false, true, false, true}, {0, false, false, false, false}};
  for (const auto& c : cases) {
    auto surface = Surface(200, 40);
    surface->SetBrushColor(kBlack);
    surface->DrawText("Kit", &r, c.align, true);
    auto [first, last] = InkColumns(*surface);
    auto [top, bottom] = InkRows(*surface);
    // Must come first: with no ink `first` is -1, which would pass the test for left alignment.
    ASSERT_GE(first, 0) << c.align;
    EXPECT_EQ(first < 10, c.left) << c.align;
    EXPECT_EQ(last > 189, c.right) << c.align;
    EXPECT_EQ(top < 8, c.top) << c.align;
    EXPECT_EQ(bottom > 31, c.bottom) << c.align;
    if (c.align == 0) {
      EXPECT_NEAR((first + last) / 2, 100, 4);
    }
  }
}

TEST_F(GUIEXDCTest, MissingFaceStillDrawsInSansSerif) {
  auto surface = Surface(100, 30);
  surface->SetFont("No Such Face 123", 12);
  surface->SetBrushColor(kBlack);
  RECT r{0, 0, 100, 30};
  surface->DrawText("Text", &r, 0, true);
  EXPECT_GE(InkColumns(*surface).first, 0);
  int w = 0, h = 0;
  surface->MeasureTextEx("Text", &w, &h);
  EXPECT_GT(w, 0);
}

// With halfDot, only one half cell is taken off the width used to align, however many
// dots the text has: right-aligned "1.1.1" ends half a cell before right-aligned "11".
TEST_F(GUIEXDCTest, CellTextAlignsWithOneHalfCellOff) {
  RECT r{0, 0, 200, 40};
  auto dots = Surface(200, 40);
  dots->DrawTextEx("1.1.1", &r, 20, 30, 2, true);
  auto plain = Surface(200, 40);
  plain->DrawTextEx("11", &r, 20, 30, 2, true);
  ASSERT_GE(InkColumns(*plain).second, 0);
  // Right-aligned text starts at right - width - 1. "11" runs from 159 to 199. "1.1.1" counts as 5
  // x 20 - 10 = 90 and starts at 109; its dots take half a cell each, so it is 80 wide and ends at
  // 189.
  EXPECT_EQ(InkColumns(*dots).second, InkColumns(*plain).second - 10);
  auto left = Surface(200, 40);
  left->DrawTextEx("11", &r, 20, 30, 1, true);
  EXPECT_EQ(InkColumns(*left).second, InkColumns(*plain).second - (200 - 40 - 1));
}

TEST_F(GUIEXDCTest, CellTextBottomBitCentresVertically) {
  RECT r{0, 0, 100, 60};
  auto middle = Surface(100, 60);
  middle->DrawTextEx("42", &r, 20, 20, 0, false);
  auto bottom = Surface(100, 60);
  bottom->DrawTextEx("42", &r, 20, 20, 8, false);
  auto top = Surface(100, 60);
  top->DrawTextEx("42", &r, 20, 20, 4, false);
  // A cell 20 high in a room of 60 leaves 40 rows to spare, so text really set at the bottom would
  // show different ink rows from centred text.
  EXPECT_EQ(InkRows(*bottom), InkRows(*middle));
  EXPECT_LT(InkRows(*top).first, InkRows(*middle).first);
}

TEST_F(GUIEXDCTest, GlyphWiderThanItsCellIsSqueezedNotClipped) {
  RECT r{0, 0, 100, 40};
  auto surface = Surface(100, 40);
  surface->SetFont("Arial", 20);
  surface->DrawTextEx("W", &r, 6, 30, 1, false);
  auto [first, last] = InkColumns(*surface);
  EXPECT_GE(first, 0);
  // The cell covers columns 0 to 5; one more is allowed for smoothing. The next check makes sure
  // that the letter has not shrunk to a sliver.
  EXPECT_LE(last, 6);
  EXPECT_GE(last - first, 3);
}

// Cell texts are placed glyph by glyph, never measured as a whole: the inspector is told where
// the cells land and whether they leave the rectangle, in either direction the alignment runs.
TEST_F(GUIEXDCTest, CellTextTellsTheInspectorWhereItsCellsLand) {
  const struct {
    const char* text;
    RECT room;
    int align;
    RECT drawn;
    bool cut;
  } cases[] = {
      {"12345", {10, 0, 110, 40}, 4 | 1, {10, 0, 60, 30}, false},   // five cells of ten from the left
      {"12345", {10, 0, 50, 40}, 4 | 1, {10, 0, 60, 30}, true},     // past the right edge
      {"12345", {10, 0, 50, 40}, 4 | 2, {-1, 0, 49, 30}, true},     // right-aligned: out at the left
      {"12", {0, 0, 100, 20}, 4 | 1, {0, 0, 20, 30}, true},         // cells taller than the room
  };
  for (const auto& c : cases) {
    std::vector<tagTextCut> told;
    const TextCutInspector previous = SetTextCutInspector([&told](const tagTextCut& text) { told.push_back(text); });
    auto surface = Surface(120, 40);
    surface->DrawTextEx(c.text, &c.room, 10, 30, c.align, false);
    // The inspector holds a reference to `told`, a local of this round. It is taken off before the
    // assertions because a failing ASSERT returns at once and would leave it installed.
    SetTextCutInspector(previous);
    ASSERT_EQ(told.size(), 1u) << c.text;
    EXPECT_EQ(told[0].drawn.left, c.drawn.left) << c.text;
    EXPECT_EQ(told[0].drawn.right, c.drawn.right) << c.text;
    EXPECT_EQ(told[0].drawn.bottom - told[0].drawn.top, 30) << c.text;
    EXPECT_EQ(told[0].cut, c.cut) << c.text << " in " << c.room.left << ".." << c.room.right;
  }
}

TEST_F(GUIEXDCTest, SurfaceWithoutADcDoesNothing) {
  // The constructor that takes a resource leaves this surface without a DC. The calls below must
  // then return without drawing, and measuring must still write 0 over the -1.
  CGUIEXDC surface(m_reference.get(), nullptr, 60000, "PNG");
  EXPECT_EQ(surface.GetDC(), nullptr);
  EXPECT_EQ(surface.GetSize(), CSize(0, 0));
  RECT r{0, 0, 10, 10};
  surface.Clear(kBlack);
  surface.FillRoundRect(0, 0, 10, 10, kBlack);
  surface.DrawText("x", &r, 0, false);
  int w = -1, h = -1;
  surface.MeasureTextEx("x", &w, &h);
  EXPECT_EQ(w, 0);
  auto target = Surface(4, 4);
  surface.PaintTo(target->GetDC());
  EXPECT_EQ(InkColumns(*target).first, -1);
}

TEST_F(GUIEXDCTest, ResizeMakesANewBitmapOfTheNewSize) {
  auto surface = Surface(4, 4);
  surface->Resize(m_reference.get(), 9, 7);
  EXPECT_EQ(surface->GetSize(), CSize(9, 7));
  surface->Clear(kBlack);
  // The last pixel of the new size. GetPixel gives CLR_INVALID outside a bitmap, so black here
  // shows that the bitmap itself has grown and not just the reported size.
  EXPECT_EQ(surface->GetDC()->GetPixel(8, 6), kBlack);
}

TEST(GUIEXDCScreen, DpiAndPoints) {
  int dpiX = 0, dpiY = 0;
  GetScreenDpi(&dpiX, &dpiY);
  EXPECT_EQ(dpiX, 96);
  EXPECT_EQ(dpiY, 96);
  // The sign is dropped, as font heights are often given as negative pixels: 16 x 72 / 96 = 12.
  EXPECT_DOUBLE_EQ(PixelsToPoints(-16), 12.0);
}
