/*
 * Stores one colour and turns it into a new Cairo pattern on request, scaling each byte channel to
 * 0…1; the caller owns the pattern.
 */
#include "platform/gdi/GdiplusSolidBrush.h"

#include <cairo.h>

namespace Gdiplus {

Status SolidBrush::GetColor(Color* color) const {
  if (!color) return SetStatus(InvalidParameter);
  *color = m_color;
  return Ok;
}

Status SolidBrush::SetColor(const Color& color) {
  m_color = color;
  return Ok;
}

cairo_pattern_t* SolidBrush::CreatePattern(bool) const {
  return cairo_pattern_create_rgba(m_color.GetR() / 255.0, m_color.GetG() / 255.0, m_color.GetB() / 255.0,
                                   m_color.GetA() / 255.0);
}

}  // namespace Gdiplus
