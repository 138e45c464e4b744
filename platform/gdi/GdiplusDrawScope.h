// One drawing call of a Graphics: a Cairo context on its surface, set up with the DC's
// origin and clip, the Graphics' clip, transformation, anti-aliasing and compositing, and
// what the surface needs afterwards (straight alpha restored, GDI pixels kept opaque, a
// monochrome bitmap kept black and white).
#pragma once

#include <memory>

typedef struct _cairo cairo_t;

namespace Gdiplus {
class Graphics;
class GraphicsPath;
}

namespace platform {

class CPremultipliedScope;

class CGdiplusDrawScope {
 public:
  enum class Kind { Shape, Image, Text, Clear };

  CGdiplusDrawScope(const Gdiplus::Graphics& graphics, Kind kind);
  ~CGdiplusDrawScope();
  CGdiplusDrawScope(const CGdiplusDrawScope&) = delete;
  CGdiplusDrawScope& operator=(const CGdiplusDrawScope&) = delete;

  // Null when the Graphics has no surface.
  cairo_t* Context() const { return m_context; }
  // Whether world coordinates are pixel centres for this call (shapes under
  // PixelOffsetModeNone).
  bool HalfPixel() const { return m_halfPixel; }
  // Adds a shape to the current path, with aliased edges through pixel centres resolved as
  // GDI resolves them.
  void AppendShape(const Gdiplus::GraphicsPath& path);

 private:
  void ApplyClips();
  void Finish();

  const Gdiplus::Graphics& m_graphics;
  Kind m_kind;
  std::unique_ptr<CPremultipliedScope> m_premultiplied;
  cairo_t* m_context = nullptr;
  bool m_halfPixel = false;
  double m_tieBreak = 0;
};

}  // namespace platform
