#include "controls/DigitFont.h"

#include <cstring>

#include "controls/DigitFontGlyphs.h"
#include "foundation/gui/GUIEXDC.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiDraw.h"
#include "platform/gdi/GdiText.h"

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

// A run of ink in a row, [first, last), and the row from which the same run stood in every
// row down to this one.
struct InkRun {
  int first;
  int last;
  int top;
};

// Room for every run a row can hold: a glyph is at most 255 pixels wide.
constexpr int kMostRuns = 128;

// The row's runs in order, each with the top of the same run in the rows above when `above`
// holds it (the top then carries on) or this row's; a run of `above` that does not go on
// is filled down to here. Returns how many runs the row has.
int NextRuns(HDC dc, int x, int y, int row, const BYTE* bits, int width, const InkRun* above, int aboveCount,
             InkRun* runs) {
  int count = 0, kept = 0;
  for (int column = 0; column < width;) {
    if (!InkAt(bits, column)) {
      ++column;
      continue;
    }
    const int first = column;
    while (column < width && InkAt(bits, column)) ++column;
    InkRun run{first, column, row};
    // The runs above that end before this one starts end here.
    for (; kept < aboveCount && above[kept].first < first; ++kept) {
      const RECT rect{x + above[kept].first, y + above[kept].top, x + above[kept].last, y + row};
      ::ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
    }
    if (kept < aboveCount && above[kept].first == first && above[kept].last == column) run.top = above[kept++].top;
    runs[count++] = run;
  }
  for (; kept < aboveCount; ++kept) {
    const RECT rect{x + above[kept].first, y + above[kept].top, x + above[kept].last, y + row};
    ::ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
  }
  return count;
}

// A glyph's ink as rectangles, one fill for each run and the rows below it that hold the
// same run: a big font has thousands of ink pixels a glyph, but its strokes make few
// rectangles. The fills go through the background colour, set once for the glyph and given
// back as the caller had it.
void PaintGlyphRuns(CDC* dc, int x, int y, COLORREF colour, const tagDigitFont& digits, int glyph) {
  const int rowBytes = (digits.width + 7) / 8;
  const BYTE* bits = digits.glyphs + glyph * digits.bytesPerGlyph;
  const HDC hdc = dc->GetSafeHdc();
  const COLORREF background = ::SetBkColor(hdc, colour);
  InkRun rows[2][kMostRuns];
  int count = 0, current = 0;
  for (int row = 0; row < digits.height; ++row) {
    // A row like the one above holds the same runs, which go on.
    if (row > 0 && std::memcmp(bits + row * rowBytes, bits + (row - 1) * rowBytes, static_cast<std::size_t>(rowBytes)) == 0)
      continue;
    count = NextRuns(hdc, x, y, row, bits + row * rowBytes, digits.width, rows[current], count, rows[1 - current]);
    current = 1 - current;
  }
  // A row of no width past the glyph ends the runs still going.
  NextRuns(hdc, x, y, digits.height, bits, 0, rows[current], count, rows[1 - current]);
  ::SetBkColor(hdc, background);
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
