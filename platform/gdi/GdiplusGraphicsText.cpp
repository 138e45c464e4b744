// Graphics::DrawString and MeasureString over the text layout of GdiplusTextLayout.h.
#include <cairo.h>

#include "platform/gdi/GdiplusBrush.h"
#include "platform/gdi/GdiplusDrawScope.h"
#include "platform/gdi/GdiplusFont.h"
#include "platform/gdi/GdiplusGraphics.h"
#include "platform/gdi/GdiplusStringFormat.h"
#include "platform/gdi/GdiplusTextLayout.h"

namespace Gdiplus {

namespace {

// A negative length reads up to the terminator. Otherwise exactly that many units are copied, so a
// length of 2 on "abc" gives "ab", and a zero unit inside the range stays in the text.
std::u16string TextOf(const WCHAR* text, INT length) {
  if (!text) return {};
  if (length < 0) return std::u16string(text);
  return std::u16string(text, static_cast<std::size_t>(length));
}

// Only the two single-bit hints turn smoothing off; every other hint, the system default included,
// counts as anti-aliased.
bool AntiAliasedText(TextRenderingHint hint) {
  return hint != TextRenderingHintSingleBitPerPixel && hint != TextRenderingHintSingleBitPerPixelGridFit;
}

}  // namespace

Status Graphics::PaintText(const std::u16string& text, const Font* font, const RectF& layout, const StringFormat* format,
                           const Brush* brush) {
  if (!font || !brush) return SetStatus(InvalidParameter);
  if (Ready() != Ok) return InvalidParameter;
  const StringFormat& used = format ? *format : *StringFormat::GenericDefault();
  // The layout gets the same arguments here as in MeasureText: the font resolved at the vertical
  // resolution, the format or its default, and the same smoothing choice. Change both together, or
  // measured boxes will no longer match what is drawn.
  platform::CGdiplusTextLayout lines(text, font->Resolved(GetDpiY()), used, layout, AntiAliasedText(m_state.textHint));
  platform::CGdiplusDrawScope scope(*this, platform::CGdiplusDrawScope::Kind::Text);
  cairo_t* context = scope.Context();
  // Clipping needs a positive width and height. The overloads that take an origin pass a 0 by 0
  // rectangle, and clipping to that would hide the whole text.
  if (!(used.GetFormatFlags() & StringFormatFlagsNoClip) && layout.Width > 0 && layout.Height > 0) {
    cairo_rectangle(context, layout.X, layout.Y, layout.Width, layout.Height);
    cairo_clip(context);
  }
  cairo_pattern_t* pattern = brush->CreatePattern(false);
  cairo_set_source(context, pattern);
  // The context took its own reference in cairo_set_source, so this gives up only the one from
  // CreatePattern and the pattern lives on through Draw.
  cairo_pattern_destroy(pattern);
  lines.Draw(context);
  return Ok;
}

// Measuring needs no brush and opens no draw scope. The box is required, while either count may be
// null when the caller does not want it.
Status Graphics::MeasureText(const std::u16string& text, const Font* font, const RectF& layout, const StringFormat* format,
                             RectF* box, INT* codepointsFitted, INT* linesFilled) const {
  if (!font || !box) return SetStatus(InvalidParameter);
  const StringFormat& used = format ? *format : *StringFormat::GenericDefault();
  platform::CGdiplusTextLayout lines(text, font->Resolved(GetDpiY()), used, layout, AntiAliasedText(m_state.textHint));
  *box = lines.Bounds();
  if (codepointsFitted) *codepointsFitted = lines.CodepointsFitted();
  if (linesFilled) *linesFilled = lines.LinesFilled();
  return Ok;
}

Status Graphics::DrawString(const WCHAR* text, INT length, const Font* font, const RectF& layoutRect,
                            const StringFormat* format, const Brush* brush) {
  // Null is refused here even for a length of 0, because TextOf would turn it into empty text and
  // the call would go on as if that had been asked for.
  if (!text) return SetStatus(InvalidParameter);
  return PaintText(TextOf(text, length), font, layoutRect, format, brush);
}

Status Graphics::DrawString(const WCHAR* text, INT length, const Font* font, const PointF& origin, const StringFormat* format,
                            const Brush* brush) {
  if (!text) return SetStatus(InvalidParameter);
  return PaintText(TextOf(text, length), font, RectF(origin.X, origin.Y, 0, 0), format, brush);
}

// The null format makes PaintText fall back to StringFormat::GenericDefault.
Status Graphics::DrawString(const WCHAR* text, INT length, const Font* font, const PointF& origin, const Brush* brush) {
  return DrawString(text, length, font, origin, nullptr, brush);
}

Status Graphics::MeasureString(const WCHAR* text, INT length, const Font* font, const RectF& layoutRect,
                               const StringFormat* format, RectF* boundingBox, INT* codepointsFitted, INT* linesFilled) const {
  if (!text) return SetStatus(InvalidParameter);
  return MeasureText(TextOf(text, length), font, layoutRect, format, boundingBox, codepointsFitted, linesFilled);
}

Status Graphics::MeasureString(const WCHAR* text, INT length, const Font* font, const PointF& origin, const StringFormat* format,
                               RectF* boundingBox) const {
  return MeasureString(text, length, font, RectF(origin.X, origin.Y, 0, 0), format, boundingBox);
}

Status Graphics::MeasureString(const WCHAR* text, INT length, const Font* font, const RectF& layoutRect,
                               RectF* boundingBox) const {
  return MeasureString(text, length, font, layoutRect, nullptr, boundingBox);
}

Status Graphics::MeasureString(const WCHAR* text, INT length, const Font* font, const PointF& origin, RectF* boundingBox) const {
  return MeasureString(text, length, font, RectF(origin.X, origin.Y, 0, 0), nullptr, boundingBox);
}

// Lays the text out at (0, 0) and reports only the extent of the box, dropping its position. The
// caller's size is written only on success, so after a failure it still holds its earlier value.
Status Graphics::MeasureString(const WCHAR* text, INT length, const Font* font, const SizeF& layoutSize,
                               const StringFormat* format, SizeF* size, INT* codepointsFitted, INT* linesFilled) const {
  if (!size) return SetStatus(InvalidParameter);
  RectF box;
  Status status = MeasureString(text, length, font, RectF(0, 0, layoutSize.Width, layoutSize.Height), format, &box,
                                codepointsFitted, linesFilled);
  if (status == Ok) *size = SizeF(box.Width, box.Height);
  return status;
}

}  // namespace Gdiplus
