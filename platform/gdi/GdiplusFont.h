// Gdiplus::Font: a family, an em size in a unit (points by default, or pixels) and a style.
//
// Sizes in points become pixels at the drawing's vertical DPI (the display model's).
// GetHeight is the line spacing in pixels, the same ascent + descent that GDI's tmHeight is
// for the same face and em size, so text measured through either layer agrees.
// A family name that is not available leaves the font unavailable (FontFamilyNotFound, as on
// the platform); the system then asks for FontFamily::GenericSansSerif. It still measures and
// draws with the sans face if used.
#pragma once

#include <memory>

#include "platform/gdi/FontResolver.h"
#include "platform/gdi/GdiplusFontFamily.h"

namespace Gdiplus {

class Graphics;

class Font {
 public:
  Font(const FontFamily* family, REAL emSize, INT style = FontStyleRegular, Unit unit = UnitPoint);
  Font(const WCHAR* familyName, REAL emSize, INT style = FontStyleRegular, Unit unit = UnitPoint,
       const void* fontCollection = nullptr);
  // A GDI font's face, pixel height and style.
  Font(HDC dc, const LOGFONTA* logfont);
  Font(const Font&) = default;
  Font& operator=(const Font&) = delete;

  Font* Clone() const { return new Font(*this); }
  BOOL IsAvailable() const { return m_family.IsAvailable(); }
  Status GetFamily(FontFamily* family) const;
  REAL GetSize() const { return m_emSize; }
  INT GetStyle() const { return m_style; }
  Unit GetUnit() const { return m_unit; }
  REAL GetHeight(const Graphics* graphics) const;
  REAL GetHeight(REAL dpi) const;
  // A LOGFONT for CreateFontIndirect: the em height in pixels (negative), the family's name,
  // weight and style.
  Status GetLogFontA(const Graphics* graphics, LOGFONTA* logfont) const;
  Status GetLastStatus() const;

  // The layer's own: the em size in pixels at a vertical DPI, and the installed font.
  double EmPixels(double dpiY) const;
  platform::ResolvedFont Resolved(double dpiY) const;

 private:
  FontFamily m_family;
  REAL m_emSize;
  INT m_style;
  Unit m_unit;
  mutable Status m_lastStatus = Ok;
};

// The ascent and descent in pixels of an installed font, rounded as GDI's metrics are.
struct FontLineMetrics {
  double ascent = 0;
  double descent = 0;
  double Height() const { return ascent + descent; }
};
FontLineMetrics MeasureFontLine(const platform::ResolvedFont& font);

}  // namespace Gdiplus
