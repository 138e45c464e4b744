// Fonts, text drawing and measuring of GdiText.h.
#include "platform/gdi/GdiText.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjectTable.h"
#include "platform/gdi/PixelPainter.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/TextFont.h"
#include "platform/win/CodePage.h"
#include "platform/win/LastError.h"

namespace {

using namespace platform;

// One line ready to paint. The position is logical and already aligned, and `underlinedByte` is an
// offset into the UTF-8 text, not a character count; -1 means no underline.
struct TextLine {
  std::string text;
  LONG x = 0;
  LONG top = 0;
  LONG width = 0;
  int underlinedByte = -1;
};

// Finds the DC and copies out its selected font, or a zeroed LOGFONTA if it has none. On failure
// `font` is left unwritten, so callers must test the result before they use it.
std::shared_ptr<CDeviceContext> TextDc(HDC dc, LOGFONTA* font) {
  std::shared_ptr<CDeviceContext> context = LookupDeviceContext(dc);
  if (!context) return nullptr;
  *font = context->state.font ? context->state.font->logFont : LOGFONTA{};
  return context;
}

// A negative length means the text ends at its NUL; otherwise exactly `length` bytes are taken, so
// the text needs no terminator.
std::string NarrowToUtf8(LPCSTR text, int length) {
  if (!text) return {};
  std::size_t size = length < 0 ? std::strlen(text) : static_cast<std::size_t>(length);
  return AnsiToUtf8(std::string_view(text, size));
}

// As NarrowToUtf8, but the length counts 16-bit units, so a character outside the basic plane
// counts as two.
std::string WideToUtf8Text(LPCWSTR text, int length) {
  if (!text) return {};
  std::size_t size = length < 0 ? WideLength(text) : static_cast<std::size_t>(length);
  return WideToUtf8(std::u16string_view(text, size));
}

// Rectangles that do not meet give an inverted result: columns 0 to 10 and 20 to 30 give left 20,
// right 10. Callers rely on `<` loops or test for it themselves.
RECT Intersect(const RECT& a, const RECT& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// Fills the cells of the lines with the background colour (OPAQUE mode), then draws the glyphs;
// `clip` is logical, null for none.
void PaintLines(const CDeviceContext& dc, CSurface& surface, const CTextFont& font, const std::vector<TextLine>& lines,
                const RECT* clip) {
  LONG cell = font.Metrics().tmHeight;
  // The backgrounds of all lines are painted before any glyph, so one line's cell cannot cover the
  // glyphs of its neighbour. The painter is given the DC's origin, so the spans are in logical
  // coordinates.
  if (dc.state.bkMode == OPAQUE) {
    CPixelPainter painter(surface, dc.DeviceClip(), dc.origin, R2_COPYPEN, dc.Monochrome());
    for (const TextLine& line : lines) {
      RECT box{line.x, line.top, line.x + line.width, line.top + cell};
      if (clip) box = Intersect(box, *clip);
      for (LONG y = box.top; y < box.bottom; ++y) painter.Span(y, box.left, box.right, dc.state.bkColor);
    }
  }
  CPremultipliedScope premultiplied(surface);
  cairo_t* context = surface.CreateCairo();
  if (!context) return;
  RECT device = dc.DeviceClip();
  // Order matters: the DC's clip is in device coordinates and is set before the translation,
  // `clip` is logical and is set after it. Cairo intersects successive clips, so the second can
  // only narrow the first.
  cairo_rectangle(context, device.left, device.top, device.right - device.left, device.bottom - device.top);
  cairo_clip(context);
  cairo_translate(context, dc.origin.x, dc.origin.y);
  if (clip) {
    cairo_rectangle(context, clip->left, clip->top, clip->right - clip->left, clip->bottom - clip->top);
    cairo_clip(context);
  }
  COLORREF color = dc.state.textColor;
  // Cairo takes colour channels from 0 to 1, so 255 becomes 1.0 and 51 becomes 0.2.
  cairo_set_source_rgb(context, GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0);
  for (const TextLine& line : lines) font.Show(context, line.text, line.x, line.top, line.underlinedByte);
  surface.FinishCairo(context);
  // Glyph edges may be drawn in shades between the two colours, so on a monochrome target the
  // pixels of each line's cell are turned back into black or white.
  if (!dc.Monochrome()) return;
  for (const TextLine& line : lines) {
    // Surface rows are addressed in device coordinates, hence the origin added here; intersecting
    // with the device clip leaves pixels outside it untouched.
    RECT box = Intersect({line.x + dc.origin.x, line.top + dc.origin.y, line.x + line.width + dc.origin.x,
                          line.top + cell + dc.origin.y}, device);
    for (LONG y = box.top; y < box.bottom; ++y)
      for (LONG x = box.left; x < box.right; ++x) surface.Row(y)[x] = MonochromePixel(surface.Row(y)[x]);
  }
}

// Turns the reference point into the line's top left corner by the DC's text alignment, paints,
// then moves the current position if asked to.
BOOL TextOutUtf8(HDC dc, int x, int y, const std::string& text) {
  LOGFONTA logFont;
  std::shared_ptr<CDeviceContext> context = TextDc(dc, &logFont);
  if (!context) return FALSE;
  std::shared_ptr<CSurface> surface = context->Surface();
  if (!surface) return FALSE;
  CTextFont font(logFont);
  const TEXTMETRICA& tm = font.Metrics();
  UINT align = context->state.textAlign;
  // With TA_UPDATECP the caller's x and y are ignored and the DC's current position is the
  // reference point.
  POINT at = (align & TA_UPDATECP) ? context->state.position : POINT{x, y};
  TextLine line{text, at.x, at.y, font.Width(text), -1};
  // TA_CENTER includes the bit of TA_RIGHT, so it is compared whole and tested first; a plain bit
  // test would take right-aligned text for centred. Text 50 wide at x 100 starts at 75 centred and
  // at 50 right-aligned.
  if ((align & TA_CENTER) == TA_CENTER) line.x -= line.width / 2;
  else if (align & TA_RIGHT) line.x -= line.width;
  // The same holds for TA_BASELINE, which includes the bit of TA_BOTTOM.
  if ((align & TA_BASELINE) == TA_BASELINE) line.top -= tm.tmAscent;
  else if (align & TA_BOTTOM) line.top -= tm.tmHeight;
  PaintLines(*context, *surface, font, {line}, nullptr);
  if (align & TA_UPDATECP) {
    // Centred text leaves the current position alone; right-aligned text moves it left by the
    // width, so that the next piece ends where this one begins.
    if ((align & TA_CENTER) == TA_CENTER) return TRUE;
    context->state.position.x += (align & TA_RIGHT) ? -line.width : line.width;
  }
  return TRUE;
}

// Removes DrawText's prefix marks: "&&" is "&", "&x" underlines x (the first one counts).
std::string StripPrefixes(const std::string& text, int* underlinedByte) {
  // "A&&B&C" becomes "A&BC" with byte 3, the C, underlined: the offset is taken from the output,
  // where earlier marks are already gone.
  std::string out;
  *underlinedByte = -1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '&') {
      out += text[i];
      continue;
    }
    // The pair is tested first, so that "&&" is never taken for a mark. A single "&" at the end,
    // or after the first mark, is dropped without effect.
    if (i + 1 < text.size() && text[i + 1] == '&') {
      out += '&';
      ++i;
    } else if (i + 1 < text.size() && *underlinedByte < 0) {
      *underlinedByte = static_cast<int>(out.size());
    }
  }
  return out;
}

// Splits at "\r\n", "\r" or "\n". The result has at least one entry, and a break at the end adds
// an empty one: "a\r\n" gives "a" and "".
std::vector<std::string> SplitParagraphs(const std::string& text) {
  std::vector<std::string> paragraphs(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      // Takes the pair as one break; without this each "\r\n" would add a blank line.
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      paragraphs.emplace_back();
    } else {
      paragraphs.back() += text[i];
    }
  }
  return paragraphs;
}

// Word-wrapped lines of one paragraph within `width` pixels (Pango's line breaking); with
// `breakLongWords` a word wider than the line is broken where it reaches the edge.
std::vector<std::string> WrapParagraph(const CTextFont& font, const std::string& paragraph, LONG width,
                                       bool breakLongWords) {
  // An empty paragraph still yields one line, so blank lines keep their height in the drawn text.
  if (paragraph.empty()) return {std::string()};
  LayoutShape shape;
  // The layout width is in Pango units, PANGO_SCALE to a pixel; a rectangle of zero or negative
  // width is treated as one pixel wide.
  shape.width = static_cast<int>(std::max<LONG>(width, 1) * PANGO_SCALE);
  shape.wrap = breakLongWords ? PANGO_WRAP_WORD_CHAR : PANGO_WRAP_WORD;
  PangoLayout* layout = font.Layout(paragraph, shape);
  std::vector<std::string> lines;
  for (GSList* item = pango_layout_get_lines_readonly(layout); item; item = item->next) {
    auto* line = static_cast<PangoLayoutLine*>(item->data);
    // Pango gives the start and length in bytes, which suits substr on UTF-8. Spaces left at the
    // end of a line are trimmed, since they would shift centred and right-aligned lines.
    std::string text = paragraph.substr(static_cast<std::size_t>(line->start_index), static_cast<std::size_t>(line->length));
    while (!text.empty() && text.back() == ' ') text.pop_back();
    lines.push_back(std::move(text));
  }
  // The lines belong to the layout, so it is released only after their text has been copied.
  g_object_unref(layout);
  return lines;
}

// The longest start of `text` that fits in `width` with "..." after it.
std::string EndEllipsis(const CTextFont& font, const std::string& text, LONG width) {
  if (font.Width(text) <= width) return text;
  // Byte offsets where each character starts, so that a cut never splits a multi-byte character.
  std::vector<std::size_t> ends;
  for (const char* p = text.c_str(); *p; p = g_utf8_next_char(p)) ends.push_back(static_cast<std::size_t>(p - text.c_str()));
  auto prefix = [&](std::size_t characters) {
    return text.substr(0, characters < ends.size() ? ends[characters] : text.size());
  };
  // Binary search for the most characters that fit, taking width to grow with length. With 5
  // characters of which 3 fit: 3 is tried and fits, 4 is tried and does not, and low and high meet
  // at 3.
  std::size_t low = 0, high = ends.size();  // characters kept
  while (low < high) {
    // Rounds up so that the search ends: with low 3 and high 4, rounding down would try 3 forever.
    std::size_t middle = (low + high + 1) / 2;
    if (font.Width(prefix(middle) + "...") <= width) low = middle;
    else high = middle - 1;
  }
  // If not even one character fits, the dots are returned alone, though they may be wider than
  // `width`.
  return prefix(low) + "...";
}

// Breaks the text into lines, measures and places each one, then either reports the size
// (DT_CALCRECT) or paints. Both ways share the same layout, so a measured rectangle matches what
// is drawn with the same flags and width.
int DrawTextUtf8(HDC dc, const std::string& source, RECT* rect, UINT format) {
  LOGFONTA logFont;
  std::shared_ptr<CDeviceContext> context = TextDc(dc, &logFont);
  if (!context || !rect) return 0;
  CTextFont font(logFont);
  LONG cell = font.Metrics().tmHeight;
  LONG width = rect->right - rect->left;
  int underlined = -1;
  // Marks are removed before wrapping and measuring, so they take up no width.
  std::string text = (format & DT_NOPREFIX) ? source : StripPrefixes(source, &underlined);
  std::vector<std::string> texts;
  // Line breaks and DT_WORDBREAK have no effect here: the whole text stays one line.
  if (format & DT_SINGLELINE) texts.push_back(text);
  else
    for (const std::string& paragraph : SplitParagraphs(text)) {
      // DT_EDITCONTROL is what lets a word wider than the rectangle be broken; without it such a
      // word stays whole and runs past the edge.
      std::vector<std::string> wrapped = (format & DT_WORDBREAK) ? WrapParagraph(font, paragraph, width, (format & DT_EDITCONTROL) != 0) : std::vector<std::string>{paragraph};
      texts.insert(texts.end(), wrapped.begin(), wrapped.end());
    }
  std::vector<TextLine> lines;
  LONG widest = 0, top = rect->top, height = cell * static_cast<LONG>(texts.size());
  // Vertical placement applies to single lines only. A 16-pixel cell in a rectangle from 0 to 40
  // starts at 12 when centred and at 24 at the bottom.
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER) top = rect->top + (rect->bottom - rect->top - cell) / 2;
    else if (format & DT_BOTTOM) top = rect->bottom - cell;
  }
  for (std::size_t i = 0; i < texts.size(); ++i) {
    TextLine line;
    // The ellipsis is applied to each line by itself and before measuring, so alignment uses the
    // shortened text.
    line.text = (format & DT_END_ELLIPSIS) ? EndEllipsis(font, texts[i], width) : texts[i];
    line.width = font.Width(line.text);
    line.top = top + cell * static_cast<LONG>(i);
    line.x = (format & DT_CENTER) ? rect->left + (width - line.width) / 2
             : (format & DT_RIGHT) ? rect->right - line.width : rect->left;
    // The underline offset refers to the whole stripped text, so it is kept only when the single
    // line is exactly that text. Wrapping into several lines or an added ellipsis drops the
    // underline.
    line.underlinedByte = (texts.size() == 1 && line.text == text) ? underlined : -1;
    widest = std::max(widest, line.width);
    lines.push_back(std::move(line));
  }
  // For centred or bottom-aligned single lines the result is the distance from the rectangle's top
  // to the text's bottom: 12 + 16 = 28 in the case above. Otherwise it is the height of all lines.
  int result = (format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM)) ? (top - rect->top) + height : height;
  // Measuring moves only the right and bottom edges, and returns before a surface is needed, so
  // nothing is drawn.
  if (format & DT_CALCRECT) {
    rect->right = rect->left + widest;
    rect->bottom = rect->top + height;
    return result;
  }
  std::shared_ptr<CSurface> surface = context->Surface();
  if (!surface) return 0;
  PaintLines(*context, *surface, font, lines, (format & DT_NOCLIP) ? nullptr : rect);
  return result;
}

// The height is the font's full cell whatever the text, so an empty string still measures one line
// high. No surface is needed.
BOOL ExtentUtf8(HDC dc, const std::string& text, SIZE* size) {
  LOGFONTA logFont;
  std::shared_ptr<CDeviceContext> context = TextDc(dc, &logFont);
  if (!context || !size) return FALSE;
  CTextFont font(logFont);
  *size = {font.Width(text), font.Metrics().tmHeight};
  return TRUE;
}

}  // namespace

HFONT CreateFontIndirectA(const LOGFONTA* font) {
  if (!font) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Works on a copy so that the face name can be terminated: a caller's name that fills the whole
  // array loses its last character.
  LOGFONTA stored = *font;
  stored.lfFaceName[LF_FACESIZE - 1] = '\0';
  return static_cast<HFONT>(RegisterGdiObject(std::make_shared<CFontData>(stored)));
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, LPCSTR face) {
  // The values are matched to LOGFONTA's fields by position, so their order must follow the
  // structure.
  LOGFONTA font{height,
                width,
                escapement,
                orientation,
                weight,
                static_cast<BYTE>(italic),
                static_cast<BYTE>(underline),
                static_cast<BYTE>(strikeOut),
                static_cast<BYTE>(charSet),
                static_cast<BYTE>(outPrecision),
                static_cast<BYTE>(clipPrecision),
                static_cast<BYTE>(quality),
                static_cast<BYTE>(pitchAndFamily),
                {}};
  // At most LF_FACESIZE - 1 characters are copied into a zeroed array, so a longer name is cut and
  // stays terminated. A null face leaves the name empty.
  if (face) std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
  return CreateFontIndirectA(&font);
}

// The alignment is stored as given and takes effect at the next text output. GDI_ERROR, not 0,
// marks failure, as 0 is a valid alignment.
UINT SetTextAlign(HDC dc, UINT align) {
  std::shared_ptr<CDeviceContext> context = LookupDeviceContext(dc);
  if (!context) return GDI_ERROR;
  UINT previous = context->state.textAlign;
  context->state.textAlign = align;
  return previous;
}

UINT GetTextAlign(HDC dc) {
  std::shared_ptr<CDeviceContext> context = LookupDeviceContext(dc);
  return context ? context->state.textAlign : GDI_ERROR;
}

BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int length) {
  // Null text is accepted only with length 0, which then draws an empty string.
  if (!text && length != 0) return FALSE;
  return TextOutUtf8(dc, x, y, NarrowToUtf8(text, length));
}

BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int length) {
  if (!text && length != 0) return FALSE;
  return TextOutUtf8(dc, x, y, WideToUtf8Text(text, length));
}

BOOL ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT length, const INT* dx) {
  std::shared_ptr<CDeviceContext> context = LookupDeviceContext(dc);
  if (!context) return FALSE;
  std::shared_ptr<CSurface> surface = context->Surface();
  // Character spacing is not supported: a call with `dx` is refused here, before anything has been
  // painted.
  if (dx || !surface) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Fills the rectangle whatever the background mode is; the mode decides only on the cells behind
  // the text.
  if ((options & ETO_OPAQUE) && rect) {
    CPixelPainter painter(*surface, context->DeviceClip(), context->origin, R2_COPYPEN, context->Monochrome());
    for (LONG row = rect->top; row < rect->bottom; ++row) painter.Span(row, rect->left, rect->right, context->state.bkColor);
  }
  // Comes after the fill, so a call without text can be used just to paint a rectangle.
  if (!text || length == 0) return TRUE;
  if (!(options & ETO_CLIPPED) || !rect) return TextOutUtf8(dc, x, y, NarrowToUtf8(text, static_cast<int>(length)));
  // Clipped: draw through a DC state whose clip is narrowed to the rectangle.
  RECT previous = context->clip;
  // The rectangle is logical, but the DC's clip is in device coordinates.
  RECT device{rect->left + context->origin.x, rect->top + context->origin.y, rect->right + context->origin.x,
              rect->bottom + context->origin.y};
  // Intersecting with the clip in force means the rectangle can narrow the drawing area but never
  // widen it.
  context->clip = Intersect(context->DeviceClip(), device);
  // CreateSurfaceDC takes an empty clip to mean the whole surface, so an empty intersection is not
  // drawn through. Nothing would be visible, which counts as success.
  if (context->clip.right <= context->clip.left || context->clip.bottom <= context->clip.top) {
    context->clip = previous;
    return TRUE;
  }
  // TextOutUtf8 finds the DC again by its handle and so draws with the narrowed clip; the old one
  // must be put back afterwards, whether or not the drawing succeeded.
  BOOL drawn = TextOutUtf8(dc, x, y, NarrowToUtf8(text, static_cast<int>(length)));
  context->clip = previous;
  return drawn;
}

int DrawTextA(HDC dc, LPCSTR text, int length, RECT* rect, UINT format) {
  // Null text returns 0 even with length 0, unlike TextOutA, and `rect` is left as it was.
  if (!text) return 0;
  return DrawTextUtf8(dc, NarrowToUtf8(text, length), rect, format);
}

int DrawTextW(HDC dc, LPCWSTR text, int length, RECT* rect, UINT format) {
  if (!text) return 0;
  return DrawTextUtf8(dc, WideToUtf8Text(text, length), rect, format);
}

BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int length, SIZE* size) {
  // Follows the rule of TextOutA: null text with length 0 measures as empty.
  if (!text && length != 0) return FALSE;
  return ExtentUtf8(dc, NarrowToUtf8(text, length), size);
}

BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int length, SIZE* size) {
  if (!text && length != 0) return FALSE;
  return ExtentUtf8(dc, WideToUtf8Text(text, length), size);
}

BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* metrics) {
  LOGFONTA logFont;
  std::shared_ptr<CDeviceContext> context = TextDc(dc, &logFont);
  if (!context || !metrics) return FALSE;
  // The metrics come from a font built for this call out of the DC's current selection, so they
  // follow each SelectObject.
  CTextFont font(logFont);
  *metrics = font.Metrics();
  return TRUE;
}
