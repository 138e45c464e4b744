// Gdiplus::SolidBrush: one ARGB colour.
#pragma once

#include "platform/gdi/GdiplusBrush.h"

namespace Gdiplus {

// A brush whose whole state is one colour, so Clone simply constructs another from it; later
// changes to either brush leave the other alone.
class SolidBrush : public Brush {
 public:
  explicit SolidBrush(const Color& color) : Brush(BrushTypeSolidColor), m_color(color) {}
  Brush* Clone() const override { return new SolidBrush(m_color); }
  Status GetColor(Color* color) const;
  Status SetColor(const Color& color);
  cairo_pattern_t* CreatePattern(bool halfPixel) const override;

 private:
  Color m_color;
};

}  // namespace Gdiplus
