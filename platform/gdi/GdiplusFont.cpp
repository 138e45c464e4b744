#include "platform/gdi/GdiplusFont.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gdi/FontSystem.h"
#include "platform/gdi/GdiplusGraphics.h"
#include "platform/win/CodePage.h"

namespace Gdiplus {

namespace {

double UnitToPixels(double size, Unit unit, double dpi) {
  switch (unit) {
    case UnitPoint: return size * dpi / 72.0;
    case UnitInch: return size * dpi;
    case UnitDocument: return size * dpi / 300.0;
    case UnitMillimeter: return size * dpi / 25.4;
    default: return size;  // world, display and pixel units are pixels here
  }
}

double DpiOf(const Graphics* graphics) { return graphics ? graphics->GetDpiY() : 96.0; }

}  // namespace

Font::Font(const FontFamily* family, REAL emSize, INT style, Unit unit)
    : m_family(family ? *family : FontFamily()), m_emSize(emSize), m_style(style), m_unit(unit) {
  if (!family || emSize <= 0) m_lastStatus = InvalidParameter;
  else if (!family->IsAvailable()) m_lastStatus = FontFamilyNotFound;
}

Font::Font(const WCHAR* familyName, REAL emSize, INT style, Unit unit, const void*)
    : m_family(familyName), m_emSize(emSize), m_style(style), m_unit(unit) {
  if (emSize <= 0) m_lastStatus = InvalidParameter;
  else if (!m_family.IsAvailable()) m_lastStatus = FontFamilyNotFound;
}

Font::Font(HDC, const LOGFONTA* logfont)
    : m_family(logfont ? platform::AnsiToWide(logfont->lfFaceName).c_str() : u""), m_emSize(0), m_style(0), m_unit(UnitPixel) {
  if (!logfont) {
    m_lastStatus = InvalidParameter;
    return;
  }
  m_emSize = static_cast<REAL>(platform::ResolveFont(*logfont).emPixels);
  m_style = (logfont->lfWeight >= FW_SEMIBOLD ? FontStyleBold : 0) | (logfont->lfItalic ? FontStyleItalic : 0) |
            (logfont->lfUnderline ? FontStyleUnderline : 0) | (logfont->lfStrikeOut ? FontStyleStrikeout : 0);
  if (!m_family.IsAvailable()) m_lastStatus = FontFamilyNotFound;
}

Status Font::GetLastStatus() const {
  Status last = m_lastStatus;
  m_lastStatus = Ok;
  return last;
}

Status Font::GetFamily(FontFamily* family) const {
  if (!family) return m_lastStatus = InvalidParameter;
  *family = m_family;
  return Ok;
}

double Font::EmPixels(double dpiY) const { return UnitToPixels(m_emSize, m_unit, dpiY); }

platform::ResolvedFont Font::Resolved(double dpiY) const {
  platform::ResolvedFont font;
  font.family = m_family.InstalledFamily();
  font.emPixels = EmPixels(dpiY);
  font.weight = (m_style & FontStyleBold) ? FW_BOLD : FW_NORMAL;
  font.italic = (m_style & FontStyleItalic) != 0;
  font.underline = (m_style & FontStyleUnderline) != 0;
  font.strikeOut = (m_style & FontStyleStrikeout) != 0;
  return font;
}

REAL Font::GetHeight(REAL dpi) const { return static_cast<REAL>(MeasureFontLine(Resolved(dpi)).Height()); }

REAL Font::GetHeight(const Graphics* graphics) const { return GetHeight(static_cast<REAL>(DpiOf(graphics))); }

Status Font::GetLogFontA(const Graphics* graphics, LOGFONTA* logfont) const {
  if (!logfont) return m_lastStatus = InvalidParameter;
  *logfont = LOGFONTA{};
  logfont->lfHeight = -static_cast<LONG>(std::lround(EmPixels(DpiOf(graphics))));
  logfont->lfWeight = (m_style & FontStyleBold) ? FW_BOLD : FW_NORMAL;
  logfont->lfItalic = (m_style & FontStyleItalic) ? 1 : 0;
  logfont->lfUnderline = (m_style & FontStyleUnderline) ? 1 : 0;
  logfont->lfStrikeOut = (m_style & FontStyleStrikeout) ? 1 : 0;
  logfont->lfCharSet = DEFAULT_CHARSET;
  std::string name = m_family.AnsiName();
  std::strncpy(logfont->lfFaceName, name.c_str(), LF_FACESIZE - 1);
  return Ok;
}

FontLineMetrics MeasureFontLine(const platform::ResolvedFont& font) {
  FontLineMetrics line;
  PangoFontDescription* description = platform::CreateFontDescription(font);
  PangoFont* loaded = pango_context_load_font(platform::ThreadPangoContext(), description);
  pango_font_description_free(description);
  if (!loaded) return line;
  PangoFontMetrics* metrics = pango_font_get_metrics(loaded, nullptr);
  line.ascent = PANGO_PIXELS(pango_font_metrics_get_ascent(metrics));
  line.descent = PANGO_PIXELS(pango_font_metrics_get_descent(metrics));
  pango_font_metrics_unref(metrics);
  g_object_unref(loaded);
  return line;
}

}  // namespace Gdiplus
