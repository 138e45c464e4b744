/*
 * Turns a family, em size, unit and style into what drawing and GDI need: an installed font in
 * pixels, a LOGFONT or a line height. Resolved converts the size through EmPixels at a given DPI,
 * and GetHeight hands the result to MeasureFontLine, which loads the font through Pango when the
 * thread's table lacks it. A constructor that fails still leaves an object, with the reason in
 * m_lastStatus until GetLastStatus reads and clears it.
 */
#include "platform/gdi/GdiplusFont.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>

#include "platform/gdi/FontSystem.h"
#include "platform/gdi/GdiplusGraphics.h"
#include "platform/win/CodePage.h"

namespace Gdiplus {

namespace {

double UnitToPixels(double size, Unit unit, double dpi) {
  switch (unit) {
    // A point is 1/72 inch, so 9 points at 96 DPI are 9 * 96 / 72 = 12 pixels.
    case UnitPoint: return size * dpi / 72.0;
    case UnitInch: return size * dpi;
    case UnitDocument: return size * dpi / 300.0;
    case UnitMillimeter: return size * dpi / 25.4;
    default: return size;  // world, display and pixel units are pixels here
  }
}

double DpiOf(const Graphics* graphics) { return graphics ? graphics->GetDpiY() : 96.0; }

// Past this many fonts the table starts over.
constexpr std::size_t kMostMeasuredFonts = 256;

template <class T>
void AppendBytes(std::string& key, const T& value) {
  key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// The font and the context it is loaded on, the context's serial among them: fonts added or
// options set make every earlier measurement stale.
std::string MeasuredFontKey(PangoContext* context, const platform::ResolvedFont& font) {
  std::string key;
  key.reserve(40 + font.family.size());
  AppendBytes(key, context);
  AppendBytes(key, pango_context_get_serial(context));
  AppendBytes(key, font.emPixels);
  AppendBytes(key, font.weight);
  // One bit for each style, so that italic with strikeout gives 1 | 4 = 5 and no two combinations
  // share a byte.
  key.push_back(static_cast<char>((font.italic ? 1 : 0) | (font.underline ? 2 : 0) | (font.strikeOut ? 4 : 0)));
  // The name has no fixed length, so it goes last; the fields before it keep their places and two
  // different fonts cannot run together into one key.
  key += font.family;
  return key;
}

FontLineMetrics LoadFontLine(PangoContext* context, const platform::ResolvedFont& font) {
  FontLineMetrics line;
  PangoFontDescription* description = platform::CreateFontDescription(font);
  PangoFont* loaded = pango_context_load_font(context, description);
  pango_font_description_free(description);
  if (!loaded) return line;
  PangoFontMetrics* metrics = pango_font_get_metrics(loaded, nullptr);
  // Pango counts in 1/1024 pixel and PANGO_PIXELS rounds to the nearest whole one: 14848 units, or
  // 14.5 pixels, become 15. Ascent and descent are rounded separately, so their sum is whole too.
  line.ascent = PANGO_PIXELS(pango_font_metrics_get_ascent(metrics));
  line.descent = PANGO_PIXELS(pango_font_metrics_get_descent(metrics));
  pango_font_metrics_unref(metrics);
  g_object_unref(loaded);
  return line;
}

}  // namespace

Font::Font(const FontFamily* family, REAL emSize, INT style, Unit unit)
    : m_family(family ? *family : FontFamily()), m_emSize(emSize), m_style(style), m_unit(unit) {
  // A null family or a bad size is reported before a missing face; IsAvailable still answers for
  // the family alone.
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
  // The size is already in pixels and the unit is UnitPixel, so no DPI changes it later.
  m_emSize = static_cast<REAL>(platform::ResolveFont(*logfont).emPixels);
  // The style has one bold bit: a weight of 600 or more sets it and Resolved gives back 700, while
  // 500 comes back as 400.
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
  // A negative lfHeight asks GDI for an em height rather than a cell height: 10 points at 96 DPI
  // are 13.33 pixels and give -13.
  logfont->lfHeight = -static_cast<LONG>(std::lround(EmPixels(DpiOf(graphics))));
  logfont->lfWeight = (m_style & FontStyleBold) ? FW_BOLD : FW_NORMAL;
  logfont->lfItalic = (m_style & FontStyleItalic) ? 1 : 0;
  logfont->lfUnderline = (m_style & FontStyleUnderline) ? 1 : 0;
  logfont->lfStrikeOut = (m_style & FontStyleStrikeout) ? 1 : 0;
  logfont->lfCharSet = DEFAULT_CHARSET;
  std::string name = m_family.AnsiName();
  // The structure was zeroed above and the last byte is not written, so a name that is cut off
  // still ends in a zero.
  std::strncpy(logfont->lfFaceName, name.c_str(), LF_FACESIZE - 1);
  return Ok;
}

// Every line of text drawn asks for its font's line; loading a font to measure it costs more
// than most of the drawing, so each thread keeps what it measured.
FontLineMetrics MeasureFontLine(const platform::ResolvedFont& font) {
  thread_local std::unordered_map<std::string, FontLineMetrics> measured;
  PangoContext* context = platform::ThreadPangoContext();
  std::string key = MeasuredFontKey(context, font);
  const auto found = measured.find(key);
  if (found != measured.end()) return found->second;
  const FontLineMetrics line = LoadFontLine(context, font);
  // Entries under an old context serial are not found again but stay until this clears the table.
  // The line is returned by value, so clearing takes nothing from earlier callers.
  if (measured.size() >= kMostMeasuredFonts) measured.clear();
  measured.emplace(std::move(key), line);
  return line;
}

}  // namespace Gdiplus
