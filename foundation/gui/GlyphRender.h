// The characters of a panel font as 1-bit glyphs of one fixed cell size, and the cell size
// that fits a font. The glyph bytes go into the download package, so the steps that shape
// them (anti-aliased grid-fitted text, every non-white pixel inked, squeezing) are fixed.
//
// Safe on several threads at once as long as each thread renders on its own surface with its
// own font object: the font compiler renders one font per worker thread.
#pragma once

#include "platform/gdi/GdiTypes.h"

namespace Gdiplus {
class Brush;
class Font;
}  // namespace Gdiplus

namespace COM_GUI_EX {

// Renders every character of the text (system code page; one UTF-16 unit is one character)
// into the cell (0, 0, cellWidth, cellHeight) of the surface, centred horizontally and
// top-aligned, in the font and brush (any colour but white), and returns the glyphs one after
// the other, each cellHeight rows of MonoRowBytes(cellWidth) bytes; every pixel that is not
// exactly white is an inked bit. A character wider than its cell is squeezed to the cell's
// width. With halfDot a '.' gets a cell half as wide (its ink in the left half of the glyph),
// and a squeezed dot is drawn twice, one pixel apart, to keep it visible.
// The buffer is a new[] block the caller frees with delete[]; an empty text gives none.
// The surface keeps the last character's cell drawn.
BOOL RenderGlyphs(HDC surface, const Gdiplus::Font& font, const Gdiplus::Brush& brush, LPCSTR text, int cellWidth,
                  int cellHeight, BYTE** data, int* size, bool halfDot);

// The glyph cell of the text's characters in the font: the widest and the tallest character,
// each measured alone and rounded. With average, the width becomes the average character
// width (AverageCellWidth). An empty text leaves width and height as they were.
BOOL MeasureText(HDC surface, const Gdiplus::Font& font, LPCSTR text, int* width, int* height, bool average);

// The average of `count` character widths totalling `sum`, kept at least half the height
// plus one so that narrow fonts still get legible cells; the widest width when it already
// equals the average.
int AverageCellWidth(int widest, int sum, int count, int height);

}  // namespace COM_GUI_EX
