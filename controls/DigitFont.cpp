#include "controls/DigitFont.h"

#include <cstring>
#include <mutex>
#include <vector>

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

// A rectangle of ink in glyph pixels, [left, right) × [top, bottom).
struct InkRect {
  BYTE left;
  BYTE top;
  BYTE right;
  BYTE bottom;
};

using GlyphRects = std::vector<InkRect>;

// Room for every run a row can hold: a glyph is at most 255 pixels wide.
constexpr int kMostRuns = 128;

// The row's runs in order, each with the top of the same run in the rows above when `above`
// holds it (the top then carries on) or this row's; a run of `above` that does not go on
// ends above this row as a rectangle. Returns how many runs the row has.
int NextRuns(int row, const BYTE* bits, int width, const InkRun* above, int aboveCount, InkRun* runs,
             GlyphRects& rects) {
  auto end = [&](const InkRun& run) {
    rects.push_back({static_cast<BYTE>(run.first), static_cast<BYTE>(run.top), static_cast<BYTE>(run.last),
                     static_cast<BYTE>(row)});
  };
  int count = 0, kept = 0;
  for (int column = 0; column < width;) {
    if (!InkAt(bits, column)) {
      ++column;
      continue;
    }
    const int first = column;
    while (column < width && InkAt(bits, column)) ++column;
    InkRun run{first, column, row};
    // The runs above that start before this one end here.
    for (; kept < aboveCount && above[kept].first < first; ++kept) end(above[kept]);
    if (kept < aboveCount && above[kept].first == first && above[kept].last == column) run.top = above[kept++].top;
    runs[count++] = run;
  }
  for (; kept < aboveCount; ++kept) end(above[kept]);
  return count;
}

// A glyph's ink as rectangles: each run of ink with the rows below it that hold the same run.
// A big font has thousands of ink pixels a glyph, but its strokes make few rectangles.
GlyphRects MakeGlyphRects(const tagDigitFont& digits, int glyph) {
  const int rowBytes = (digits.width + 7) / 8;
  const BYTE* bits = digits.glyphs + glyph * digits.bytesPerGlyph;
  GlyphRects rects;
  InkRun rows[2][kMostRuns];
  int count = 0, current = 0;
  for (int row = 0; row < digits.height; ++row) {
    // A row like the one above holds the same runs, which go on.
    const BYTE* line = bits + row * rowBytes;
    if (row > 0 && std::memcmp(line, line - rowBytes, static_cast<std::size_t>(rowBytes)) == 0) continue;
    count = NextRuns(row, line, digits.width, rows[current], count, rows[1 - current], rects);
    current = 1 - current;
  }
  // A row of no width past the glyph ends the runs still going.
  NextRuns(digits.height, bits, 0, rows[current], count, rows[1 - current], rects);
  return rects;
}

// The rectangles of every glyph of the font, made when the font is first drawn.
const std::vector<GlyphRects>& FontRects(int font) {
  static std::once_flag made[kDigitFontCount];
  static std::vector<GlyphRects> fonts[kDigitFontCount];
  std::call_once(made[font], [font] {
    const tagDigitFont& digits = kFonts[font];
    fonts[font].reserve(digits.glyphCount);
    for (int glyph = 0; glyph < digits.glyphCount; ++glyph) fonts[font].push_back(MakeGlyphRects(digits, glyph));
  });
  return fonts[font];
}

// One fill a rectangle, through the background colour: set once for the glyph and given back
// as the caller had it.
void PaintGlyphRects(CDC* dc, int x, int y, COLORREF colour, const GlyphRects& rects) {
  const HDC hdc = dc->GetSafeHdc();
  const COLORREF background = ::SetBkColor(hdc, colour);
  for (const InkRect& ink : rects) {
    const RECT rect{x + ink.left, y + ink.top, x + ink.right, y + ink.bottom};
    ::ExtTextOutA(hdc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
  }
  ::SetBkColor(hdc, background);
}

}  // namespace

void DrawDigitFontGlyph(COM_GUI_EX::CGUIEXDC* surface, int x, int y, COLORREF colour, int font, int glyph) {
  CDC* dc = surface ? surface->GetDC() : nullptr;
  const tagDigitFont& digits = GetDigitFont(font);
  if (!dc || glyph < 0 || glyph >= digits.glyphCount) return;
  PaintGlyphRects(dc, x, y, colour, FontRects(ClampFont(font))[static_cast<std::size_t>(glyph)]);
}

int DigitFontIndexToHeight(int index) { return index >= 1 && index <= 8 ? kHeights[index] : kHeights[0]; }

int DigitFontHeightToIndex(float height) {
  constexpr float kUpperBounds[] = {20, 28, 36, 44, 52, 60, 72, 104};
  for (int index = 0; index < 8; ++index)
    if (height < kUpperBounds[index]) return index;
  return 8;
}
