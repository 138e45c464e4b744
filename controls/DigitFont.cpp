#include "controls/DigitFont.h"

#include <cstring>

#include "controls/DigitFontGlyphs.h"
#include "foundation/gui/GUIEXDC.h"
#include "platform/gdi/DC.h"

namespace {

constexpr int kDigitGlyphCount = 21;
constexpr int kCharacterGlyphCount = 256;

const tagDigitFont kFonts[kDigitFontCount] = {
    {8, 16, 16, kDigitGlyphCount, kDigitFont0Glyphs},
    {12, 24, 48, kDigitGlyphCount, kDigitFont1Glyphs},
    {16, 32, 64, kDigitGlyphCount, kDigitFont2Glyphs},
    {20, 40, 120, kDigitGlyphCount, kDigitFont3Glyphs},
    {24, 48, 144, kDigitGlyphCount, kDigitFont4Glyphs},
    {28, 56, 224, kDigitGlyphCount, kDigitFont5Glyphs},
    {32, 64, 256, kDigitGlyphCount, kDigitFont6Glyphs},
    {40, 80, 400, kDigitGlyphCount, kDigitFont7Glyphs},
    {64, 128, 1024, kDigitGlyphCount, kDigitFont8Glyphs},
    {64, 128, 1024, kDigitGlyphCount, kDigitFont8Glyphs},
    {8, 16, 16, kCharacterGlyphCount, kDigitFont10Glyphs},
};

constexpr int kHeights[] = {16, 24, 32, 40, 48, 56, 64, 80, 128};

int ClampFont(int index) { return index < 0 ? 0 : (index >= kDigitFontCount ? kDigitFontCount - 1 : index); }

int GlyphOf(int font, char character) {
  return font == kCharacterDigitFont ? static_cast<unsigned char>(character) : DigitFontGlyphIndex(character);
}

}  // namespace

const tagDigitFont& GetDigitFont(int index) { return kFonts[ClampFont(index)]; }

BYTE DigitFontGlyphIndex(char character) {
  if (character >= '0' && character <= '9') return static_cast<BYTE>(character - '0');
  if (character >= 'A' && character <= 'F') return static_cast<BYTE>(character - 'A' + 10);
  switch (character) {
    case '-': return 16;
    case '.': return kDigitDotGlyph;
    case '*': return 18;
    case ':': return 19;
    case '/': return 20;
    default: return kNoDigitGlyph;
  }
}

int GetDigitFontTextOrigin(const RECT& rect, int font, LPCSTR text, int* x, int* y) {
  if (!text || !*text) return 0;
  const tagDigitFont& digits = GetDigitFont(font);
  int width = static_cast<int>(std::strlen(text)) * digits.width;
  if (std::strchr(text, '.')) width -= digits.width / 2;
  if (y) *y = (rect.bottom - rect.top - digits.height) / 2;
  if (x) *x = (rect.right - rect.left - width) / 2;
  return 1;
}

void DrawDigitFontText(COM_GUI_EX::CGUIEXDC* surface, const RECT& rect, COLORREF colour, int font, LPCSTR text) {
  int x = 0, y = 0;
  if (!GetDigitFontTextOrigin(rect, font, text, &x, &y)) return;
  font = ClampFont(font);
  const int width = GetDigitFont(font).width;
  int penX = rect.left + x;
  const int penY = rect.top + y;
  for (const char* at = text; *at; ++at) {
    const int glyph = GlyphOf(font, *at);
    DrawDigitFontGlyph(surface, penX, penY, colour, font, glyph);  // a glyph past the font's own is skipped
    penX += glyph == kDigitDotGlyph ? width / 2 : width;
  }
}

namespace {

bool InkAt(const BYTE* row, int column) { return row[column / 8] & (0x80 >> (column % 8)); }

// The ink of `rows` rows alike, from (x, y): one fill a run.
void PaintRuns(CDC* dc, int x, int y, int rows, COLORREF colour, const BYTE* bits, int width) {
  for (int column = 0; column < width;) {
    if (!InkAt(bits, column)) {
      ++column;
      continue;
    }
    const int first = column;
    while (column < width && InkAt(bits, column)) ++column;
    dc->FillSolidRect(x + first, y, column - first, rows, colour);
  }
}

// A glyph's ink as runs, one fill for a run and the rows below it that are alike: a big
// font has thousands of ink pixels a glyph, but its strokes make few distinct rows. The
// fill goes through the background colour, which is the caller's.
void PaintGlyphRuns(CDC* dc, int x, int y, COLORREF colour, const tagDigitFont& digits, int glyph) {
  const int rowBytes = (digits.width + 7) / 8;
  const BYTE* bits = digits.glyphs + glyph * digits.bytesPerGlyph;
  const COLORREF background = dc->GetBkColor();
  int bandTop = 0;
  for (int row = 1; row <= digits.height; ++row) {
    const BYTE* band = bits + bandTop * rowBytes;
    if (row < digits.height && std::memcmp(band, bits + row * rowBytes, static_cast<std::size_t>(rowBytes)) == 0)
      continue;
    PaintRuns(dc, x, y + bandTop, row - bandTop, colour, band, digits.width);
    bandTop = row;
  }
  dc->SetBkColor(background);
}

}  // namespace

void DrawDigitFontGlyph(COM_GUI_EX::CGUIEXDC* surface, int x, int y, COLORREF colour, int font, int glyph) {
  CDC* dc = surface ? surface->GetDC() : nullptr;
  const tagDigitFont& digits = GetDigitFont(font);
  if (!dc || glyph < 0 || glyph >= digits.glyphCount) return;
  PaintGlyphRuns(dc, x, y, colour, digits, glyph);
}

int DigitFontIndexToHeight(int index) { return index >= 1 && index <= 8 ? kHeights[index] : kHeights[0]; }

int DigitFontHeightToIndex(float height) {
  constexpr float kUpperBounds[] = {20, 28, 36, 44, 52, 60, 72, 104};
  for (int index = 0; index < 8; ++index)
    if (height < kUpperBounds[index]) return index;
  return 8;
}
