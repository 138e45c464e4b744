// The panel's digit fonts: bitmap glyphs that show numbers in the editor exactly as the
// panel's own number display draws them. Fonts 0 to 9 hold the 21 glyphs of numbers and
// dates (0..9, A..F, '-', '.', '*', ':', '/'); font 10 holds 256 glyphs by 8-bit character
// code. A '.' takes half a glyph's width.
#pragma once

#include "platform/win/WinTypes.h"

namespace COM_GUI_EX {
class CGUIEXDC;
}

struct tagDigitFont {
  BYTE width;            // pixels
  BYTE height;           // pixels
  WORD bytesPerGlyph;    // height x whole bytes of a row
  WORD glyphCount;
  const BYTE* glyphs;    // one glyph after another, rows top down, most significant bit first
};

constexpr int kDigitFontCount = 11;
constexpr int kCharacterDigitFont = 10;
constexpr BYTE kNoDigitGlyph = 255;
constexpr int kDigitDotGlyph = 17;

// The font of the index clamped to 0..10.
const tagDigitFont& GetDigitFont(int index);

// '0'..'9' 0..9, 'A'..'F' 10..15, '-' 16, '.' 17, '*' 18, ':' 19, '/' 20; else 255.
BYTE DigitFontGlyphIndex(char character);

// The offsets inside the rectangle at which the centred text starts: 1 with x and y, 0 for
// a null or empty text (x and y untouched). The font index is clamped to 0..10.
int GetDigitFontTextOrigin(const RECT& rect, int font, LPCSTR text, int* x, int* y);

// The text centred in the rectangle, each ink pixel set in the colour. Characters without a
// glyph are not drawn but take their room.
void DrawDigitFontText(COM_GUI_EX::CGUIEXDC* surface, const RECT& rect, COLORREF colour, int font, LPCSTR text);
// One glyph with its top left at (x, y); a glyph the font does not hold draws nothing.
void DrawDigitFontGlyph(COM_GUI_EX::CGUIEXDC* surface, int x, int y, COLORREF colour, int font, int glyph);

// Inside font index and glyph height: 1..8 give 24 .. 128, any other index 16.
int DigitFontIndexToHeight(int index);
// The largest font not taller than the height allows, by the fonts' halfway points.
int DigitFontHeightToIndex(float height);
