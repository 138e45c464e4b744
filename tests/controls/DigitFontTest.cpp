// The panel's digit fonts as the number controls draw them, text measuring and the natural
// sizes new controls take.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ControlsTestSupport.h"
#include "controls/ControlBButton.h"
#include "controls/DigitFont.h"
#include "controls/NaturalSize.h"
#include "controls/TextMeasure.h"
#include "foundation/gui/BasicColours.h"
#include "foundation/gui/GUIEXImageData.h"
#include "foundation/gui/PictureManagement.h"
#include "platform/gdi/PngCodec.h"
#include "platform/gdi/Surface.h"
#include "project/AttributeBase.h"
#include "properties/FontNameDspF.h"
#include "properties/FontSizeDspF.h"

using namespace controls_test;

namespace {

constexpr COLORREF kDigitFontInk = RGB(0, 0, 160);
using basic_colours::kWhite;

bool GlyphBit(const tagDigitFont& font, int glyph, int x, int y) {
  const int rowBytes = (font.width + 7) / 8;
  return (font.glyphs[glyph * font.bytesPerGlyph + y * rowBytes + x / 8] >> (7 - x % 8)) & 1;
}

// Whether the surface shows exactly the glyph's ink (and white elsewhere) in its cell at (x, y).
bool ShowsGlyph(CProbeSurface& surface, int font, int glyph, int x, int y) {
  const tagDigitFont& digits = GetDigitFont(font);
  for (int row = 0; row < digits.height; ++row)
    for (int column = 0; column < digits.width; ++column)
      if ((surface.At(x + column, y + row) == kDigitFontInk) != GlyphBit(digits, glyph, column, row)) return false;
  return true;
}

int InkOf(const tagDigitFont& font, int glyph) {
  int ink = 0;
  for (int y = 0; y < font.height; ++y)
    for (int x = 0; x < font.width; ++x) ink += GlyphBit(font, glyph, x, y);
  return ink;
}

std::vector<BYTE> PngOf(int width, int height) {
  std::vector<BYTE> png;
  platform::EncodePng(*platform::CSurface::Create(width, height), false, 96, &png);
  return png;
}

class DigitFontTest : public ControlsTest {};

}  // namespace

TEST(DigitFont, GlyphIndexes) {
  const struct {
    char character;
    int glyph;
  } cases[] = {{'0', 0}, {'9', 9}, {'A', 10}, {'F', 15}, {'-', 16}, {'.', 17}, {'*', 18}, {':', 19}, {'/', 20},
               {'G', 255}, {'a', 255}, {' ', 255}, {'+', 255}, {'\xB0', 255}};
  for (const auto& c : cases) EXPECT_EQ(DigitFontGlyphIndex(c.character), c.glyph) << c.character;
}

// Every glyph of the number fonts has ink, and none in the bits past a row's last pixel;
// font 9 is font 8; font 10 inks the printable characters only.
TEST(DigitFont, GlyphTablesHoldInkWhereTheyShould) {
  for (int font = 0; font <= 9; ++font) {
    const tagDigitFont& digits = GetDigitFont(font);
    ASSERT_EQ(digits.glyphCount, 21);
    ASSERT_EQ(digits.bytesPerGlyph, digits.height * ((digits.width + 7) / 8));
    for (int glyph = 0; glyph < digits.glyphCount; ++glyph) {
      EXPECT_GT(InkOf(digits, glyph), 0) << font << "/" << glyph;
      for (int y = 0; y < digits.height; ++y)
        for (int x = digits.width; x < (digits.width + 7) / 8 * 8; ++x) ASSERT_FALSE(GlyphBit(digits, glyph, x, y));
    }
  }
  EXPECT_EQ(GetDigitFont(9).glyphs, GetDigitFont(8).glyphs);
  const tagDigitFont& characters = GetDigitFont(10);
  ASSERT_EQ(characters.glyphCount, 256);
  for (int code = 0; code < 256; ++code) {
    const bool printable = code > 0x20 && code < 0x7F;
    EXPECT_EQ(InkOf(characters, code) > 0, printable) << code;
  }
  EXPECT_EQ(&GetDigitFont(-3), &GetDigitFont(0));
  EXPECT_EQ(&GetDigitFont(11), &GetDigitFont(10));
}

TEST(DigitFont, TextOriginCentresWithHalfAGlyphLessForTheDot) {
  const RECT rect{0, 0, 100, 50};
  const struct {
    int font;
    const char* text;
    int x, y;
  } cases[] = {
      {1, "12.5", (100 - 42) / 2, (50 - 24) / 2},  // 4 x 12 - 6 = 42
      {1, "1..5", (100 - 42) / 2, (50 - 24) / 2},  // half a glyph less once, whatever the dots
      {0, "1234", (100 - 32) / 2, (50 - 16) / 2},
      {8, "12", (100 - 128) / 2, (50 - 128) / 2},  // wider and taller than the box: negative
      {14, "A", (100 - 8) / 2, (50 - 16) / 2},     // clamped to font 10
  };
  for (const auto& c : cases) {
    int x = -99, y = -99;
    EXPECT_EQ(GetDigitFontTextOrigin(rect, c.font, c.text, &x, &y), 1);
    EXPECT_EQ(x, c.x) << c.text;
    EXPECT_EQ(y, c.y) << c.text;
  }
  int x = 7, y = 8;
  EXPECT_EQ(GetDigitFontTextOrigin(rect, 1, "", &x, &y), 0);
  EXPECT_EQ(GetDigitFontTextOrigin(rect, 1, nullptr, &x, &y), 0);
  EXPECT_EQ(x + y, 15);
}

// Fonts 0..9 skip a lower-case letter but still move on a glyph; font 10 draws it. The dot
// moves the pen half a glyph on.
TEST(DigitFont, DrawingAdvancesPastSkippedCharactersAndHalfAfterTheDot) {
  CProbeSurface surface;
  const RECT rect{0, 0, 200, 120};
  int x = 0, y = 0;
  GetDigitFontTextOrigin(rect, 2, "1a2.3", &x, &y);
  DrawDigitFontText(surface.get(), rect, kDigitFontInk, 2, "1a2.3");
  const int w = GetDigitFont(2).width;
  EXPECT_TRUE(ShowsGlyph(surface, 2, 1, x, y));
  EXPECT_EQ(surface.InkIn(RECT{x + w, y, x + 2 * w, y + 32}), 0) << "the lower-case a";
  EXPECT_TRUE(ShowsGlyph(surface, 2, 2, x + 2 * w, y));
  EXPECT_TRUE(ShowsGlyph(surface, 2, 3, x + 3 * w + w / 2, y));

  CProbeSurface characters;
  DrawDigitFontText(characters.get(), rect, kDigitFontInk, 10, "a");
  GetDigitFontTextOrigin(rect, 10, "a", &x, &y);
  EXPECT_TRUE(ShowsGlyph(characters, 10, 'a', x, y));
  EXPECT_GT(characters.InkIn(rect), 0);
}

// The date boxes' ':' and '/' are drawn; a glyph past a font's own draws nothing.
TEST(DigitFont, GlyphsPastTheFontAreSkipped) {
  CProbeSurface surface;
  DrawDigitFontGlyph(surface.get(), 0, 0, kDigitFontInk, 1, 19);
  DrawDigitFontGlyph(surface.get(), 20, 0, kDigitFontInk, 1, 20);
  EXPECT_TRUE(ShowsGlyph(surface, 1, 19, 0, 0));
  EXPECT_TRUE(ShowsGlyph(surface, 1, 20, 20, 0));
  CProbeSurface past;
  DrawDigitFontGlyph(past.get(), 0, 0, kDigitFontInk, 1, 21);
  DrawDigitFontGlyph(past.get(), 0, 0, kDigitFontInk, 9, 255);
  DrawDigitFontGlyph(past.get(), 0, 0, kDigitFontInk, 3, -1);
  DrawDigitFontGlyph(nullptr, 0, 0, kDigitFontInk, 3, 1);
  EXPECT_EQ(past.InkIn(RECT{0, 0, 200, 120}), 0);
  EXPECT_EQ(past.At(0, 0), kWhite);
}

// Glyphs are painted as runs of ink: one cut by the surface's edges keeps exactly its
// visible ink, and the surface's background colour stays the caller's.
TEST(DigitFont, GlyphsCutByTheSurfaceEdgesKeepTheirVisibleInk) {
  CProbeSurface surface(40, 40);
  surface.get()->GetDC()->SetBkColor(RGB(1, 2, 3));
  const tagDigitFont& digits = GetDigitFont(3);
  const struct {
    int x, y;
  } origins[] = {{-7, -13}, {29, 21}};
  for (const auto& at : origins) DrawDigitFontGlyph(surface.get(), at.x, at.y, kDigitFontInk, 3, 8);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      bool ink = false;
      for (const auto& at : origins) {
        const int column = x - at.x, row = y - at.y;
        if (column >= 0 && column < digits.width && row >= 0 && row < digits.height)
          ink = ink || GlyphBit(digits, 8, column, row);
      }
      ASSERT_EQ(surface.At(x, y), ink ? kDigitFontInk : kWhite) << x << "," << y;
    }
  EXPECT_EQ(surface.get()->GetDC()->GetBkColor(), RGB(1, 2, 3));
}

// The ink is painted as rectangles that run down as long as a row keeps the same run: every
// glyph of every font shows exactly its own ink, with none outside its cell.
TEST(DigitFont, EveryGlyphShowsExactlyItsInk) {
  for (int font = 0; font < kDigitFontCount; ++font) {
    const tagDigitFont& digits = GetDigitFont(font);
    CProbeSurface surface(digits.width + 2, digits.height + 2);
    for (int glyph = 0; glyph < digits.glyphCount; ++glyph) {
      surface.get()->Clear(kWhite);
      DrawDigitFontGlyph(surface.get(), 1, 1, kDigitFontInk, font, glyph);
      ASSERT_TRUE(ShowsGlyph(surface, font, glyph, 1, 1)) << "font " << font << ", glyph " << glyph;
      ASSERT_EQ(surface.InkIn(RECT{0, 0, digits.width + 2, digits.height + 2}), InkOf(digits, glyph))
          << "font " << font << ", glyph " << glyph;
    }
  }
}

TEST(DigitFont, HeightAndIndex) {
  const int heights[] = {16, 24, 32, 40, 48, 56, 64, 80, 128};
  for (int index = 0; index <= 8; ++index) {
    EXPECT_EQ(DigitFontIndexToHeight(index), heights[index]);
    EXPECT_EQ(DigitFontHeightToIndex(static_cast<float>(heights[index])), index);
  }
  EXPECT_EQ(DigitFontIndexToHeight(9), 16);
  EXPECT_EQ(DigitFontIndexToHeight(-1), 16);
  const struct {
    float height;
    int index;
  } bounds[] = {{-5, 0}, {19.9f, 0}, {20, 1}, {27.9f, 1}, {28, 2}, {59.9f, 5}, {60, 6}, {71.9f, 6},
                {72, 7}, {103.9f, 7}, {104, 8}, {1000, 8}};
  for (const auto& b : bounds) EXPECT_EQ(DigitFontHeightToIndex(b.height), b.index) << b.height;
}

TEST_F(DigitFontTest, MeasuringTexts) {
  int narrow = 0, height = 0, wide = 0, wideHeight = 0;
  MeasureTextSize("Arial", 12.0f, "W", &narrow, &height);
  MeasureTextSize("Arial", 12.0f, "WWWW", &wide, &wideHeight);
  EXPECT_GT(narrow, 0);
  EXPECT_GT(wide, 3 * narrow);
  EXPECT_EQ(wideHeight, height);
  int big = 0, bigHeight = 0;
  MeasureTextSize("Arial", 24.0f, "W", &big, &bigHeight);
  EXPECT_GT(bigHeight, height);

  int wideW = 0, wideWHeight = 0;
  MeasureTextSizeW("Arial", 12.0f, u"WWWW", &wideW, &wideWHeight);
  EXPECT_EQ(wideW, wide);

  int untouched = -1, untouchedHeight = -2;
  MeasureTextSize("Arial", 12.0f, "", &untouched, &untouchedHeight);
  MeasureTextSizeW("Arial", 12.0f, nullptr, &untouched, &untouchedHeight);
  EXPECT_EQ(untouched, -1);
  EXPECT_EQ(untouchedHeight, -2);

  // By a control's indexes: the same as by the face and point size they stand for.
  const int sizeIndex = CFontSizeDspF::PointSizeToIndex(20);
  int byIndex = 0, byIndexHeight = 0, direct = 0, directHeight = 0;
  MeasureTextSizeByIndex(0, sizeIndex, "12:30", &byIndex, &byIndexHeight);
  MeasureTextSize(CFontNameDspF::GetInstance()->GetFontName(0).GetString(),
                  static_cast<float>(CFontSizeDspF::IndexToPointSize(sizeIndex, 1)), "12:30", &direct, &directHeight);
  EXPECT_GT(byIndex, 0);
  EXPECT_EQ(byIndex, direct);
  EXPECT_EQ(byIndexHeight, directHeight);
  int byIndexW = 0, byIndexWHeight = 0;
  MeasureTextSizeWByIndex(0, sizeIndex, u"12:30", &byIndexW, &byIndexWHeight);
  EXPECT_EQ(byIndexW, direct);
}

namespace {
class CTyped : public CControlBase {
 public:
  CTyped(CScreenBase* owner, int type) : CControlBase(owner, 1) { SetType(type); }
};
}  // namespace

TEST_F(DigitFontTest, NaturalSizeByType) {
  const struct {
    int type, width, height;
  } cases[] = {{13, 150, 50}, {14, 150, 50}, {34, 150, 50},  {15, 330, 20},  {35, 330, 20},
               {16, 230, 50}, {19, 230, 50}, {31, 230, 50},  {20, 800, 480}, {33, 800, 480},
               {25, 300, 300}, {36, 300, 300}};
  for (const auto& c : cases) {
    CTyped control(Page(), c.type);
    int width = -1, height = -1;
    EXPECT_EQ(GetControlNaturalSize(&control, width, height), 1) << c.type;
    EXPECT_EQ(width, c.width) << c.type;
    EXPECT_EQ(height, c.height) << c.type;
    int minWidth = 0, minHeight = 0;
    control.GetMinimumSize(minWidth, minHeight);  // the base keeps the natural size as its minimum
    EXPECT_EQ(minWidth * 1000 + minHeight, c.width * 1000 + c.height) << c.type;
  }
  for (int type : {1, 6, 12, 17, 37}) {
    CTyped control(Page(), type);
    int width = -1, height = -1;
    EXPECT_EQ(GetControlNaturalSize(&control, width, height), 0) << type;
    EXPECT_EQ(width, -1);
    EXPECT_EQ(control.ComputeMinimumSize(width, height), 0);
    EXPECT_EQ(width * height, 1);
  }
}

// A button takes its skin's face size, unless it shows a picture of its own.
TEST_F(DigitFontTest, NaturalSizeOfAButtonIsItsPictureOrItsSkin) {
  auto button = Make<CControlBButton>();
  COM_GUI_EX::CGUIEXImageData* face = CPictureManagement::GetInstance()->GetImage(0);
  ASSERT_NE(face, nullptr);
  int width = 0, height = 0;
  ASSERT_EQ(GetControlNaturalSize(button.get(), width, height), 1);
  EXPECT_EQ(width, face->GetWidth());
  EXPECT_EQ(height, face->GetHeight());

  const std::vector<BYTE> png = PngOf(37, 23);
  FindNamed(*button, "OFF Picture Data")->SetBytes(png.data(), static_cast<UINT>(png.size()));
  ASSERT_EQ(GetControlNaturalSize(button.get(), width, height), 1);
  EXPECT_EQ(width, 37);
  EXPECT_EQ(height, 23);
}
