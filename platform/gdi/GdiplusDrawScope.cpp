#include "platform/gdi/GdiplusDrawScope.h"

#include <cairo.h>

#include "platform/gdi/GdiplusGraphics.h"
#include "platform/gdi/GdiplusGraphicsPath.h"
#include "platform/gdi/PixelPainter.h"
#include "platform/gdi/Surface.h"

namespace platform {

namespace {

using namespace Gdiplus;

cairo_matrix_t Matrix(const double m[6]) {
  cairo_matrix_t matrix;
  cairo_matrix_init(&matrix, m[0], m[1], m[2], m[3], m[4], m[5]);
  return matrix;
}

// Aliased edges through a pixel centre: Cairo may count the centre on either side, GDI's
// spans take it at their left end and leave it at their right end. Shapes are moved this far
// left (two steps of the rasteriser's fixed point, which matters for exact ties only).
constexpr double kTieBreak = 1.0 / 128;

bool Smooth(SmoothingMode mode) {
  return mode == SmoothingModeAntiAlias || mode == SmoothingModeAntiAlias8x8 || mode == SmoothingModeHighQuality;
}

bool PixelCentresOnWholeCoordinates(PixelOffsetMode mode) {
  return mode != PixelOffsetModeHalf && mode != PixelOffsetModeHighQuality;
}

}  // namespace

CGdiplusDrawScope::CGdiplusDrawScope(const Graphics& graphics, Kind kind) : m_graphics(graphics), m_kind(kind) {
  CSurface* surface = graphics.m_surface.get();
  if (!surface) return;
  if (surface->Form() == AlphaForm::Straight) m_premultiplied = std::make_unique<CPremultipliedScope>(*surface);
  m_context = surface->CreateCairo();
  const RECT& clip = graphics.m_deviceClip;
  cairo_rectangle(m_context, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
  cairo_clip(m_context);
  cairo_translate(m_context, graphics.m_origin.x, graphics.m_origin.y);
  ApplyClips();
  const Graphics::State& state = graphics.m_state;
  m_halfPixel = kind == Kind::Shape && PixelCentresOnWholeCoordinates(state.pixelOffset);
  if (m_halfPixel) cairo_translate(m_context, 0.5, 0.5);
  bool smooth = kind == Kind::Text || Smooth(state.smoothing);
  m_tieBreak = kind == Kind::Shape && !smooth ? kTieBreak : 0;
  cairo_matrix_t world = Matrix(state.world);
  cairo_transform(m_context, &world);
  cairo_set_antialias(m_context, smooth ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
  bool copy = kind == Kind::Clear || state.compositing == CompositingModeSourceCopy;
  cairo_set_operator(m_context, copy ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER);
}

// Clip rectangles and paths cover whole pixels, their edges on pixel edges.
void CGdiplusDrawScope::ApplyClips() {
  cairo_set_antialias(m_context, CAIRO_ANTIALIAS_NONE);
  cairo_matrix_t base;
  cairo_get_matrix(m_context, &base);
  for (const auto& clip : m_graphics.m_state.clips) {
    cairo_matrix_t matrix = Matrix(clip.matrix);
    cairo_transform(m_context, &matrix);
    if (clip.path) {
      clip.path->AppendTo(m_context);
      cairo_set_fill_rule(m_context, clip.path->GetFillMode() == FillModeWinding ? CAIRO_FILL_RULE_WINDING
                                                                                  : CAIRO_FILL_RULE_EVEN_ODD);
    } else {
      cairo_rectangle(m_context, clip.rect.X, clip.rect.Y, clip.rect.Width, clip.rect.Height);
    }
    cairo_clip(m_context);
    cairo_set_matrix(m_context, &base);
  }
}

CGdiplusDrawScope::~CGdiplusDrawScope() { Finish(); }

void CGdiplusDrawScope::AppendShape(const GraphicsPath& path) {
  if (m_tieBreak == 0) {
    path.AppendTo(m_context);
    return;
  }
  // The path keeps device positions when the matrix changes back; the brush does not move.
  cairo_matrix_t matrix;
  cairo_get_matrix(m_context, &matrix);
  double dx = -m_tieBreak, dy = 0;
  cairo_device_to_user_distance(m_context, &dx, &dy);
  cairo_translate(m_context, dx, dy);
  path.AppendTo(m_context);
  cairo_set_matrix(m_context, &matrix);
}

void CGdiplusDrawScope::Finish() {
  CSurface* surface = m_graphics.m_surface.get();
  if (!surface || !m_context) return;
  surface->FinishCairo(m_context);
  m_context = nullptr;
  const RECT& clip = m_graphics.m_deviceClip;
  bool copied = m_kind == Kind::Clear || m_graphics.m_state.compositing == CompositingModeSourceCopy;
  if (surface->Form() == AlphaForm::Opaque && copied) surface->ForceOpaque(clip);
  if (m_graphics.m_monochrome) {
    for (LONG y = clip.top; y < clip.bottom; ++y)
      for (LONG x = clip.left; x < clip.right; ++x) surface->Row(y)[x] = MonochromePixel(surface->Row(y)[x]);
  }
  m_premultiplied.reset();
}

}  // namespace platform
