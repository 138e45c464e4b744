/*
 * Fills shapes with a bitmap by turning a private copy of it into a cairo pattern. The
 * constructors funnel into Copy, which checks the source rectangle and stores a premultiplied
 * texture, or sets an error status and leaves the texture null. CreatePattern later reads that
 * texture and the wrap mode, so a changed wrap mode shows in the next pattern made and not in
 * patterns already handed out.
 */
#include "platform/gdi/GdiplusTextureBrush.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/gdi/GdiplusImage.h"
#include "platform/gdi/LockedPixels.h"
#include "platform/gdi/Surface.h"

namespace Gdiplus {

namespace {

// The repeating tile of a flip mode: the texture and its mirror images side by side.
std::shared_ptr<platform::CSurface> MirroredTile(const platform::CSurface& texture, bool flipX, bool flipY) {
  // A mirrored axis doubles the tile, so plain repetition of the tile gives the alternating
  // images.
  const int w = texture.Width(), h = texture.Height();
  auto tile = platform::CSurface::Create(flipX ? 2 * w : w, flipY ? 2 * h : h, platform::AlphaForm::Premultiplied);
  if (!tile) return nullptr;
  for (int y = 0; y < tile->Height(); ++y)
    for (int x = 0; x < tile->Width(); ++x) {
      // The second half counts backwards: with w = 3, x = 3 reads column 2 and x = 5 reads column
      // 0, so the edge texel appears twice at the seam.
      int sx = x < w ? x : 2 * w - 1 - x, sy = y < h ? y : 2 * h - 1 - y;
      tile->Row(y)[x] = texture.Row(sy)[sx];
    }
  return tile;
}

}  // namespace

TextureBrush::TextureBrush(Image* image, WrapMode wrapMode) : Brush(BrushTypeTextureFill), m_wrap(wrapMode) {
  // A null image gives an empty rectangle, which Copy refuses with InvalidParameter.
  Copy(image, image ? Rect(0, 0, static_cast<INT>(image->GetWidth()), static_cast<INT>(image->GetHeight())) : Rect());
}

TextureBrush::TextureBrush(Image* image, WrapMode wrapMode, const RectF& source)
    : TextureBrush(image, wrapMode,
                   Rect(static_cast<INT>(std::lround(source.X)), static_cast<INT>(std::lround(source.Y)),
                        static_cast<INT>(std::lround(source.Width)), static_cast<INT>(std::lround(source.Height)))) {}

TextureBrush::TextureBrush(Image* image, WrapMode wrapMode, const Rect& source) : Brush(BrushTypeTextureFill), m_wrap(wrapMode) {
  Copy(image, source);
}

TextureBrush::~TextureBrush() = default;

void TextureBrush::Copy(Image* image, const Rect& source) {
  const platform::CSurface* pixels = image ? image->PlatformSurface().get() : nullptr;
  // The rectangle must lie wholly inside the image; it is refused, not clipped.
  if (!pixels || source.X < 0 || source.Y < 0 || source.Width <= 0 || source.Height <= 0 ||
      source.GetRight() > pixels->Width() || source.GetBottom() > pixels->Height()) {
    SetStatus(InvalidParameter);
    return;
  }
  m_texture = platform::CSurface::Create(source.Width, source.Height, platform::AlphaForm::Premultiplied);
  if (!m_texture) {
    SetStatus(OutOfMemory);
    return;
  }
  for (int y = 0; y < source.Height; ++y)
    for (int x = 0; x < source.Width; ++x)
      m_texture->Row(y)[x] = platform::PremultiplyPixel(platform::StraightPixelAt(*pixels, source.X + x, source.Y + y));
}

Brush* TextureBrush::Clone() const {
  auto* copy = new TextureBrush();
  copy->m_texture = m_texture;  // never changed once made
  copy->m_wrap = m_wrap;
  return copy;
}

Status TextureBrush::SetWrapMode(WrapMode wrapMode) {
  if (wrapMode < WrapModeTile || wrapMode > WrapModeClamp) return SetStatus(InvalidParameter);
  m_wrap = wrapMode;
  return Ok;
}

cairo_pattern_t* TextureBrush::CreatePattern(bool halfPixel) const {
  // Without a texture the fill paints nothing, as the pattern is fully transparent.
  if (!m_texture) return cairo_pattern_create_rgba(0, 0, 0, 0);
  std::shared_ptr<platform::CSurface> tile = m_texture;
  // FlipX mirrors only across, FlipY only down, and FlipXY passes both tests.
  if (m_wrap == WrapModeTileFlipX || m_wrap == WrapModeTileFlipY || m_wrap == WrapModeTileFlipXY)
    tile = MirroredTile(*m_texture, m_wrap != WrapModeTileFlipY, m_wrap != WrapModeTileFlipX);
  if (!tile) return cairo_pattern_create_rgba(0, 0, 0, 0);
  // The pattern keeps its own copy, so it outlives neither the brush nor the tile.
  cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, tile->Width(), tile->Height());
  cairo_surface_flush(copy);
  unsigned char* bits = cairo_image_surface_get_data(copy);
  const int stride = cairo_image_surface_get_stride(copy);
  // Rows are copied singly because cairo chooses its own stride, in bytes.
  for (int y = 0; y < tile->Height(); ++y)
    std::copy(tile->Row(y), tile->Row(y) + tile->Width(), reinterpret_cast<std::uint32_t*>(bits + static_cast<std::ptrdiff_t>(y) * stride));
  // Cairo must be told that its pixels were written directly.
  cairo_surface_mark_dirty(copy);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(copy);
  // The pattern holds its own reference to the surface, so only the local one is dropped here.
  cairo_surface_destroy(copy);
  cairo_pattern_set_extend(pattern, m_wrap == WrapModeClamp ? CAIRO_EXTEND_NONE : CAIRO_EXTEND_REPEAT);
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_BILINEAR);
  if (halfPixel) {
    cairo_matrix_t shift;
    // A pattern matrix maps user space to pattern space, so user point (0, 0) samples (0.5, 0.5),
    // the centre of the first texel.
    cairo_matrix_init_translate(&shift, 0.5, 0.5);
    cairo_pattern_set_matrix(pattern, &shift);
  }
  return pattern;
}

}  // namespace Gdiplus
