// Gdiplus::TextureBrush: an image (copied when the brush is made) anchored with its top left
// texel at the world origin, tiled, mirrored by the flip modes, or drawn once (WrapModeClamp:
// nothing outside the image).
#pragma once

#include <memory>

#include "platform/gdi/GdiplusBrush.h"

namespace platform {
class CSurface;
}

namespace Gdiplus {

class Image;

class TextureBrush : public Brush {
 public:
  explicit TextureBrush(Image* image, WrapMode wrapMode = WrapModeTile);
  // A part of the image only.
  TextureBrush(Image* image, WrapMode wrapMode, const RectF& source);
  TextureBrush(Image* image, WrapMode wrapMode, const Rect& source);
  ~TextureBrush() override;

  Brush* Clone() const override;
  Status SetWrapMode(WrapMode wrapMode);
  WrapMode GetWrapMode() const { return m_wrap; }
  cairo_pattern_t* CreatePattern(bool halfPixel) const override;

 private:
  TextureBrush() : Brush(BrushTypeTextureFill) {}
  void Copy(Image* image, const Rect& source);

  std::shared_ptr<platform::CSurface> m_texture;  // premultiplied
  WrapMode m_wrap = WrapModeTile;
};

}  // namespace Gdiplus
