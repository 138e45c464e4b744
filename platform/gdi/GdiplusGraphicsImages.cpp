// Graphics::DrawImage: every overload comes down to a source rectangle in pixels drawn onto a
// parallelogram of the world.
#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/gdi/GdiplusDrawScope.h"
#include "platform/gdi/GdiplusGraphics.h"
#include "platform/gdi/GdiplusImage.h"
#include "platform/gdi/GdiplusImageAttributes.h"
#include "platform/gdi/Surface.h"

namespace Gdiplus {

namespace {

// Points count 72 to the inch, so 36 points at 96 dpi become 36 * 96 / 72 = 48 pixels. UnitPixel
// and every other unit without a case come back unchanged, whatever the dpi.
double ToPixels(double value, Unit unit, double dpi) {
  switch (unit) {
    case UnitPoint: return value * dpi / 72.0;
    case UnitInch: return value * dpi;
    case UnitDocument: return value * dpi / 300.0;
    case UnitMillimeter: return value * dpi / 25.4;
    default: return value;
  }
}

cairo_filter_t FilterOf(InterpolationMode mode) {
  switch (mode) {
    case InterpolationModeNearestNeighbor: return CAIRO_FILTER_NEAREST;
    case InterpolationModeHighQualityBilinear:
    case InterpolationModeHighQualityBicubic:
    case InterpolationModeBicubic: return CAIRO_FILTER_GOOD;
    default: return CAIRO_FILTER_BILINEAR;
  }
}

// The source pixels as Cairo paints them: premultiplied, recoloured by the attributes, with a
// one-pixel border of the wrap colour (transparent without attributes).
struct SourcePixels {
  // One reference is owned here and dropped by the destructor. The struct is therefore handed on
  // by pointer; a plain copy would drop the same reference twice.
  cairo_surface_t* surface = nullptr;
  // With a border this is one less than the first image column copied, so -1 when copying starts
  // at column 0.
  int left = 0;  // image x of the copy's column 0
  int top = 0;
  ~SourcePixels() {
    if (surface) cairo_surface_destroy(surface);
  }
};

// Whether the copy for this draw is the one a picture that keeps its copy holds: the whole
// picture, not recoloured, with the transparent border. Drawing a picture onto itself always
// copies anew.
bool UsesKeptCopy(const Image& image, const platform::CSurface* destination, const Rect& area,
                  const ImageAttributes* attributes) {
  const platform::CSurface& pixels = *image.PlatformSurface();
  if (!image.KeepsDrawingCopy() || &pixels == destination) return false;
  // Attributes rule the kept copy out only when they would alter it: by recolouring, by a wrap
  // mode that takes no border, or by a border colour that is not zero once premultiplied.
  if (attributes && (attributes->ChangesPixels() || attributes->GetWrapMode() != WrapModeClamp ||
                     platform::PremultiplyPixel(attributes->GetWrapColor().GetValue()) != 0))
    return false;
  return area.X == 0 && area.Y == 0 && area.Width == pixels.Width() && area.Height == pixels.Height();
}

// One row of the image as Cairo takes it. Premultiplied words go through a straight reading
// and back, as every other pixel does, so that a word no premultiplication could give comes
// out the same on every path.
void PremultipliedRow(const platform::CSurface& image, int y, int left, int width, const ImageAttributes* recolour,
                      std::uint32_t* out) {
  const std::uint32_t* row = image.Row(y) + left;
  const platform::AlphaForm form = image.Form();
  for (int x = 0; x < width; ++x) {
    std::uint32_t straight = row[x];
    if (form == platform::AlphaForm::Premultiplied) straight = platform::UnpremultiplyPixel(straight);
    // Recolouring works on straight colour, so it sits between undoing and applying the
    // premultiplication.
    if (recolour) straight = recolour->Apply(straight);
    out[x] = platform::PremultiplyPixel(straight);
  }
}

// `area` must lie inside the image. Without attributes or in clamp mode a border pixel is added on
// each side: a 10 by 10 area at (0, 0) gives a 12 by 12 copy whose left and top are -1. On failure
// the error surface stays in `out`, whose destructor releases it.
bool CopySource(const platform::CSurface& image, const Rect& area, const ImageAttributes* attributes, SourcePixels* out) {
  const bool border = !attributes || attributes->GetWrapMode() == WrapModeClamp;
  const int pad = border ? 1 : 0;
  out->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, area.Width + 2 * pad, area.Height + 2 * pad);
  if (cairo_surface_status(out->surface) != CAIRO_STATUS_SUCCESS) return false;
  // Cairo asks for a flush before its pixels are written directly and for mark_dirty afterwards;
  // without them it may work from stale contents.
  cairo_surface_flush(out->surface);
  out->left = area.X - pad;
  out->top = area.Y - pad;
  unsigned char* bits = cairo_image_surface_get_data(out->surface);
  const int stride = cairo_image_surface_get_stride(out->surface);
  const std::uint32_t edge = attributes ? platform::PremultiplyPixel(attributes->GetWrapColor().GetValue()) : 0;
  const ImageAttributes* recolour = attributes && attributes->ChangesPixels() ? attributes : nullptr;
  const int width = area.Width + 2 * pad;
  for (int y = 0; y < area.Height + 2 * pad; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(bits + static_cast<std::ptrdiff_t>(y) * stride);
    if (pad && (y == 0 || y == area.Height + 1)) {
      std::fill(row, row + width, edge);
      continue;
    }
    if (pad) row[0] = row[width - 1] = edge;
    // Row y of the copy holds image row area.Y + y - pad. Shifting the output by pad leaves the
    // border pixels at both ends alone.
    PremultipliedRow(image, area.Y + y - pad, area.X, area.Width, recolour, row + pad);
  }
  cairo_surface_mark_dirty(out->surface);
  return true;
}

// Padding repeats the outermost pixels, which are the border CopySource added, so the wrap colour
// goes on outwards without end. Repeat and reflect rely on a copy without a border, which would
// otherwise show between the tiles.
cairo_extend_t ExtendOf(const ImageAttributes* attributes) {
  if (!attributes || attributes->GetWrapMode() == WrapModeClamp) return CAIRO_EXTEND_PAD;
  if (attributes->GetWrapMode() == WrapModeTile) return CAIRO_EXTEND_REPEAT;
  return CAIRO_EXTEND_REFLECT;
}

}  // namespace

// Paints `source`, in image pixels, onto the parallelogram given by its top left, top right and
// bottom left corners. The pixels go through a premultiplied copy, which becomes a Cairo pattern
// that fills the parallelogram.
Status Graphics::DrawImageCore(Image* image, const RectF& source, const PointF destination[3],
                               const ImageAttributes* attributes) {
  if (!image || !image->PlatformSurface()) return SetStatus(InvalidParameter);
  if (Ready() != Ok) return InvalidParameter;
  // This also keeps the divisions by the source size below from meeting zero.
  if (source.Width <= 0 || source.Height <= 0) return SetStatus(InvalidParameter);
  const platform::CSurface& pixels = *image->PlatformSurface();
  // The source is rounded outwards to whole pixels and cut to the image: X 2.5 with width 3 spans
  // 2.5 to 5.5 and so copies columns 2 to 5.
  const int left = std::max(0, static_cast<int>(std::floor(source.X)));
  const int top = std::max(0, static_cast<int>(std::floor(source.Y)));
  const int right = std::min(pixels.Width(), static_cast<int>(std::ceil(source.GetRight())));
  const int bottom = std::min(pixels.Height(), static_cast<int>(std::ceil(source.GetBottom())));
  // A source rectangle wholly outside the image is no error: nothing is painted, in the tiling
  // modes too.
  if (right <= left || bottom <= top) return Ok;
  SourcePixels copy;
  const Rect area(left, top, right - left, bottom - top);
  const bool kept = UsesKeptCopy(*image, m_surface.get(), area, attributes);
  if (kept && image->KeptDrawingCopy()) {
    // The extra reference balances the one the destructor of `copy` drops, so the image's own
    // survives. A kept copy has the border, hence the offset of -1.
    copy.surface = cairo_surface_reference(image->KeptDrawingCopy());
    copy.left = copy.top = -1;
  } else {
    if (!CopySource(pixels, area, attributes, &copy)) return SetStatus(OutOfMemory);
    // `copy` still drops its own reference at the end of this call, so the image's hold has to be
    // a separate one.
    if (kept) image->SetKeptDrawingCopy(copy.surface);
  }

  // Image coordinates to world: the source rectangle onto the parallelogram.
  const PointF& p0 = destination[0];
  cairo_matrix_t toWorld;
  // The scale comes from the full source rectangle, not the cut one, so cutting neither shifts nor
  // stretches the picture. A source at X 10, 20 wide, drawn 40 wide at 100 gives xx = 2 and an x
  // offset of 100 - 2 * 10 = 80, which puts image x 10 at 100.
  const double xx = (destination[1].X - p0.X) / source.Width, yx = (destination[1].Y - p0.Y) / source.Width;
  const double xy = (destination[2].X - p0.X) / source.Height, yy = (destination[2].Y - p0.Y) / source.Height;
  cairo_matrix_init(&toWorld, xx, yx, xy, yy, p0.X - xx * source.X - xy * source.Y, p0.Y - yx * source.X - yy * source.Y);
  cairo_matrix_t toCopy = toWorld, shift, patternMatrix;
  // A Cairo pattern matrix leads from the world to the pattern, hence the inverse. A destination
  // without area, such as one of zero width, has none and ends as InvalidParameter.
  if (cairo_matrix_invert(&toCopy) != CAIRO_STATUS_SUCCESS) return SetStatus(InvalidParameter);
  // The product below applies toCopy first and the shift second; with a left of -1, image column 0
  // is read from column 1 of the copy.
  cairo_matrix_init_translate(&shift, -copy.left, -copy.top);
  cairo_matrix_multiply(&patternMatrix, &toCopy, &shift);

  platform::CGdiplusDrawScope scope(*this, platform::CGdiplusDrawScope::Kind::Image);
  cairo_t* context = scope.Context();
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(copy.surface);
  cairo_pattern_set_matrix(pattern, &patternMatrix);
  cairo_pattern_set_extend(pattern, ExtendOf(attributes));
  cairo_pattern_set_filter(pattern, FilterOf(m_state.interpolation));
  cairo_set_source(context, pattern);
  cairo_pattern_destroy(pattern);
  cairo_move_to(context, p0.X, p0.Y);
  cairo_line_to(context, destination[1].X, destination[1].Y);
  // The fourth corner is top right plus bottom left minus top left. The path spans the whole
  // destination even when the source was cut; parts without image pixels are filled by the extend
  // mode.
  cairo_line_to(context, destination[1].X + destination[2].X - p0.X, destination[1].Y + destination[2].Y - p0.Y);
  cairo_line_to(context, destination[2].X, destination[2].Y);
  cairo_close_path(context);
  cairo_fill(context);
  return Ok;
}

Status Graphics::DrawImage(Image* image, REAL x, REAL y) {
  if (!image) return SetStatus(InvalidParameter);
  // A 100 pixel wide image at 192 dpi comes out 100 * 96 / 192 = 50 units wide on a Graphics at 96
  // dpi.
  const REAL width = image->GetWidth() * GetDpiX() / image->GetHorizontalResolution();
  const REAL height = image->GetHeight() * GetDpiY() / image->GetVerticalResolution();
  return DrawImage(image, x, y, width, height);
}

Status Graphics::DrawImage(Image* image, INT x, INT y) { return DrawImage(image, static_cast<REAL>(x), static_cast<REAL>(y)); }

Status Graphics::DrawImage(Image* image, REAL x, REAL y, REAL width, REAL height) {
  if (!image) return SetStatus(InvalidParameter);
  const PointF corners[3] = {PointF(x, y), PointF(x + width, y), PointF(x, y + height)};
  return DrawImageCore(image, RectF(0, 0, static_cast<REAL>(image->GetWidth()), static_cast<REAL>(image->GetHeight())),
                       corners, nullptr);
}

Status Graphics::DrawImage(Image* image, INT x, INT y, INT width, INT height) {
  return DrawImage(image, static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width), static_cast<REAL>(height));
}

Status Graphics::DrawImage(Image* image, const PointF* points, INT count) {
  if (!image || !points || count != 3) return SetStatus(InvalidParameter);
  return DrawImageCore(image, RectF(0, 0, static_cast<REAL>(image->GetWidth()), static_cast<REAL>(image->GetHeight())),
                       points, nullptr);
}

Status Graphics::DrawImage(Image* image, const Point* points, INT count) {
  // The points are read here for the conversion, so they are checked before that; a null image is
  // left to the overload called.
  if (!points || count != 3) return SetStatus(InvalidParameter);
  const PointF converted[3] = {PointF(points[0]), PointF(points[1]), PointF(points[2])};
  return DrawImage(image, converted, 3);
}

Status Graphics::DrawImage(Image* image, REAL x, REAL y, REAL srcX, REAL srcY, REAL srcWidth, REAL srcHeight, Unit sourceUnit) {
  if (!image) return SetStatus(InvalidParameter);
  const double dpiX = image->GetHorizontalResolution(), dpiY = image->GetVerticalResolution();
  // The source is converted at the image's resolution, the drawn size then at this Graphics' own:
  // one inch of a 192 dpi image is 192 source pixels, drawn 96 units wide at 96 dpi.
  const RectF source(static_cast<REAL>(ToPixels(srcX, sourceUnit, dpiX)), static_cast<REAL>(ToPixels(srcY, sourceUnit, dpiY)),
                     static_cast<REAL>(ToPixels(srcWidth, sourceUnit, dpiX)),
                     static_cast<REAL>(ToPixels(srcHeight, sourceUnit, dpiY)));
  const REAL width = static_cast<REAL>(source.Width * GetDpiX() / dpiX);
  const REAL height = static_cast<REAL>(source.Height * GetDpiY() / dpiY);
  const PointF corners[3] = {PointF(x, y), PointF(x + width, y), PointF(x, y + height)};
  return DrawImageCore(image, source, corners, nullptr);
}

Status Graphics::DrawImage(Image* image, INT x, INT y, INT srcX, INT srcY, INT srcWidth, INT srcHeight, Unit sourceUnit) {
  return DrawImage(image, static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(srcX), static_cast<REAL>(srcY),
                   static_cast<REAL>(srcWidth), static_cast<REAL>(srcHeight), sourceUnit);
}

Status Graphics::DrawImage(Image* image, const RectF& dest, const RectF& source, Unit sourceUnit,
                           const ImageAttributes* attributes) {
  if (!image) return SetStatus(InvalidParameter);
  const double dpiX = image->GetHorizontalResolution(), dpiY = image->GetVerticalResolution();
  const RectF pixels(static_cast<REAL>(ToPixels(source.X, sourceUnit, dpiX)), static_cast<REAL>(ToPixels(source.Y, sourceUnit, dpiY)),
                     static_cast<REAL>(ToPixels(source.Width, sourceUnit, dpiX)),
                     static_cast<REAL>(ToPixels(source.Height, sourceUnit, dpiY)));
  // A negative destination width puts the second corner left of the first and so mirrors the
  // picture.
  const PointF corners[3] = {PointF(dest.X, dest.Y), PointF(dest.GetRight(), dest.Y), PointF(dest.X, dest.GetBottom())};
  return DrawImageCore(image, pixels, corners, attributes);
}

Status Graphics::DrawImage(Image* image, const RectF& dest, REAL srcX, REAL srcY, REAL srcWidth, REAL srcHeight,
                           Unit sourceUnit, const ImageAttributes* attributes, DrawImageAbort callback, void* callbackData) {
  // The callback is asked once, before the image is checked or painted; a nonzero answer ends the
  // call with Aborted.
  if (callback && callback(callbackData)) return SetStatus(Aborted);
  return DrawImage(image, dest, RectF(srcX, srcY, srcWidth, srcHeight), sourceUnit, attributes);
}

Status Graphics::DrawImage(Image* image, const Rect& dest, INT srcX, INT srcY, INT srcWidth, INT srcHeight, Unit sourceUnit,
                           const ImageAttributes* attributes, DrawImageAbort callback, void* callbackData) {
  return DrawImage(image, RectF(dest), static_cast<REAL>(srcX), static_cast<REAL>(srcY), static_cast<REAL>(srcWidth),
                   static_cast<REAL>(srcHeight), sourceUnit, attributes, callback, callbackData);
}

}  // namespace Gdiplus
