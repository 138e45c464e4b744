/*
 * Turns text into packed 1-bit glyphs and finds the cell size for them. RenderGlyphs draws one
 * character after another into the same cell of the surface, reads the cell back as bits and
 * copies them to that character's slot in one block. MeasureText measures each character alone
 * under the same rendering hint, and AverageCellWidth can replace the widest width with a mean.
 * Nothing is kept between calls; the surface is the only working area.
 */
#include "foundation/gui/GlyphRender.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "foundation/gui/MonoBits.h"
#include "platform/gdi/Gdiplus.h"
#include "platform/win/CodePage.h"
#include "platform/win/LastError.h"

namespace COM_GUI_EX {

namespace {

using Gdiplus::Graphics;
using Gdiplus::RectF;
using Gdiplus::REAL;
using Gdiplus::StringFormat;

constexpr COLORREF kCellBackground = RGB(255, 255, 255);

struct GlyphCell {
  int width;
  int height;
  bool halfDot;
};

// Measures from a point instead of a box, so the cell's width does not limit the result and a
// character that is too wide can be recognised.
REAL MeasuredWidth(const Graphics& graphics, const Gdiplus::Font& font, const StringFormat& format, WCHAR character) {
  RectF box;
  graphics.MeasureString(&character, 1, &font, Gdiplus::PointF(0, 0), &format, &box);
  return box.Width;
}

// A glyph wider than its layout box is drawn scaled about the box's centre. The layout box
// stays the narrow one, so the squeezed draw must not clip to it, or only the glyph's middle
// would remain.
void DrawSqueezed(Graphics& graphics, const Gdiplus::Font& font, const Gdiplus::Brush& brush, const StringFormat& format,
                  WCHAR character, REAL layoutWidth, REAL measuredWidth, const GlyphCell& cell) {
  StringFormat unclipped(&format);
  unclipped.SetFormatFlags(format.GetFormatFlags() | Gdiplus::StringFormatFlagsNoClip);
  const REAL height = static_cast<REAL>(cell.height);
  // The scaling applies first and the move second, so the box centred on zero lands in the middle
  // of the layout. A glyph 10 wide in a layout of 8 is scaled by 0.8, from -5..5 to -4..4, and
  // ends up at 0..8.
  graphics.TranslateTransform(layoutWidth / 2, height / 2);
  graphics.ScaleTransform(layoutWidth / measuredWidth, 1);
  const RectF box(-layoutWidth / 2, -height / 2, layoutWidth, height);
  graphics.DrawString(&character, 1, &font, box, &unclipped, &brush);
  if (cell.halfDot && character == u'.') {
    const RectF thickened(box.X + 1, box.Y, box.Width, box.Height);
    graphics.DrawString(&character, 1, &font, thickened, &unclipped, &brush);
  }
  // Without the reset, the next character's white fill and drawing would be scaled and shifted
  // too.
  graphics.ResetTransform();
}

void DrawGlyph(Graphics& graphics, const Gdiplus::Font& font, const Gdiplus::Brush& brush, const StringFormat& format,
               WCHAR character, const GlyphCell& cell) {
  const Gdiplus::SolidBrush white(Gdiplus::Color(255, 255, 255, 255));
  // Wipes the previous character, whose remains would otherwise be read back as ink.
  graphics.FillRectangle(&white, 0, 0, cell.width, cell.height);
  // In a cell 16 wide a half dot is laid out in the left 8 pixels and so centred at 4.
  const REAL layoutWidth = static_cast<REAL>(cell.width) * (cell.halfDot && character == u'.' ? 0.5f : 1.0f);
  const REAL measuredWidth = MeasuredWidth(graphics, font, format, character);
  if (layoutWidth >= measuredWidth) {
    graphics.DrawString(&character, 1, &font, RectF(0, 0, layoutWidth, static_cast<REAL>(cell.height)), &format, &brush);
    return;
  }
  DrawSqueezed(graphics, font, brush, format, character, layoutWidth, measuredWidth, cell);
}

}  // namespace

BOOL RenderGlyphs(HDC surface, const Gdiplus::Font& font, const Gdiplus::Brush& brush, LPCSTR text, int cellWidth,
                  int cellHeight, BYTE** data, int* size, bool halfDot) {
  // The outputs are cleared before the checks, so a failed call leaves a null buffer and size 0.
  if (data) *data = nullptr;
  if (size) *size = 0;
  if (!text || !data || !size || cellWidth <= 0 || cellHeight <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::u16string characters = platform::AnsiToWide(text);
  // Counting in 64 bits lets an oversized request be refused here, so the int product for the
  // total below cannot overflow.
  const long long glyphBytes = static_cast<long long>(cellHeight) * MonoRowBytes(cellWidth);
  if (glyphBytes * static_cast<long long>(characters.size()) > INT_MAX) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (characters.empty()) return TRUE;

  Graphics graphics(surface);
  if (graphics.GetLastStatus() != Gdiplus::Ok) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  StringFormat format(StringFormat::GenericTypographic());
  // This replaces the typographic format's own flags, its no-clip flag included, which is why
  // DrawSqueezed has to add that one again.
  format.SetFormatFlags(Gdiplus::StringFormatFlagsNoWrap | Gdiplus::StringFormatFlagsMeasureTrailingSpaces);
  format.SetAlignment(Gdiplus::StringAlignmentCenter);
  graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAliasGridFit);

  const int total = static_cast<int>(glyphBytes) * static_cast<int>(characters.size());
  BYTE* run = new BYTE[static_cast<std::size_t>(total)];
  // A glyph that cannot be read back stays blank, and the glyphs after it keep their places.
  std::memset(run, 0, static_cast<std::size_t>(total));
  const GlyphCell cell{cellWidth, cellHeight, halfDot};
  for (std::size_t i = 0; i < characters.size(); ++i) {
    DrawGlyph(graphics, font, brush, format, characters[i], cell);
    BYTE* glyph = nullptr;
    int glyphSize = 0;
    if (ReadMonoBits(surface, 0, 0, cellWidth, cellHeight, kCellBackground, &glyph, &glyphSize))
      std::memcpy(run + static_cast<std::ptrdiff_t>(i) * glyphBytes, glyph, static_cast<std::size_t>(glyphSize));
    // The bits come in a separate block for each character, freed here once they are copied.
    delete[] glyph;
  }
  graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintSystemDefault);
  *data = run;
  *size = total;
  return TRUE;
}

BOOL MeasureText(HDC surface, const Gdiplus::Font& font, LPCSTR text, int* width, int* height, bool average) {
  if (!text || !width || !height) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::u16string characters = platform::AnsiToWide(text);
  if (characters.empty()) return TRUE;
  Graphics graphics(surface);
  StringFormat format(StringFormat::GenericTypographic());
  // Without this flag a space measured on its own would have no width.
  format.SetFormatFlags(format.GetFormatFlags() | Gdiplus::StringFormatFlagsMeasureTrailingSpaces);
  graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAliasGridFit);

  int widest = 0, tallest = 0;
  long long sum = 0;
  for (WCHAR character : characters) {
    RectF box;
    graphics.MeasureString(&character, 1, &font, Gdiplus::PointF(0, 0), &format, &box);
    // Rounds to the nearest pixel: 7.4 gives 7 and 7.5 gives 8. The sum adds up these rounded
    // widths.
    const int characterWidth = static_cast<int>(box.Width + 0.5f);
    widest = std::max(widest, characterWidth);
    tallest = std::max(tallest, static_cast<int>(box.Height + 0.5f));
    sum += characterWidth;
  }
  const int count = static_cast<int>(characters.size());
  *width = average ? AverageCellWidth(widest, static_cast<int>(std::min<long long>(sum, INT_MAX)), count, tallest) : widest;
  *height = tallest;
  return TRUE;
}

// With height 20, a mean of 9 is raised to 11, while a mean of 10 stays 10. The raised value may
// exceed the widest character. When all widths are equal the floor does not apply: characters all
// 8 wide keep 8.
int AverageCellWidth(int widest, int sum, int count, int height) {
  if (count <= 0) return widest;
  const int mean = sum / count;
  if (mean == widest) return widest;
  return mean < height / 2 ? height / 2 + 1 : mean;
}

}  // namespace COM_GUI_EX
