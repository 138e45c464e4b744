/*
 * Turns a LOGFONT into a resolved font and a Pango description, from which the constructor fills
 * the GDI metrics once. Measuring and drawing then both go through Layout, which fetches a shared
 * layout for the calling thread's Pango context and is paired with one g_object_unref. Drawing
 * also relies on the stored tmAscent to place the baseline.
 */
#include "platform/gdi/TextFont.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>

#include "platform/gdi/FontSystem.h"
#include "platform/gdi/LayoutCache.h"
#include "platform/win/CodePage.h"

namespace platform {

namespace {

// PANGO_PIXELS rounds to the nearest pixel at 1024 units each: 1535 units give 1, 1536 give 2.
LONG Pixels(int pangoUnits) { return static_cast<LONG>(PANGO_PIXELS(pangoUnits)); }

}  // namespace

// m_resolved is declared before m_description in the class, so it is complete when the description
// is built from it; keep that order.
CTextFont::CTextFont(const LOGFONTA& font) : m_resolved(ResolveFont(font)), m_description(CreateFontDescription(m_resolved)) {
  TEXTMETRICA& tm = m_metrics;
  tm.tmWeight = m_resolved.weight;
  tm.tmItalic = m_resolved.italic ? 1 : 0;
  tm.tmUnderlined = m_resolved.underline ? 1 : 0;
  tm.tmStruckOut = m_resolved.strikeOut ? 1 : 0;
  tm.tmCharSet = font.lfCharSet;
  tm.tmFirstChar = 0x20;
  tm.tmLastChar = 0xFF;
  tm.tmDefaultChar = '?';
  tm.tmBreakChar = ' ';
  tm.tmDigitizedAspectX = 96;
  tm.tmDigitizedAspectY = 96;
  bool fixed = m_resolved.family.find("Mono") != std::string::npos;
  // TMPF_FIXED_PITCH is set for variable-pitch faces, as on the desktop platform.
  tm.tmPitchAndFamily = static_cast<BYTE>((fixed ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR | TMPF_TRUETYPE |
                                          (fixed ? FF_MODERN : FF_SWISS));
  PangoFont* loaded = pango_context_load_font(ThreadPangoContext(), m_description);
  // Without a loaded font the measured fields stay at the zero of their member initialiser, while
  // those set above remain valid.
  if (!loaded) return;
  PangoFontMetrics* metrics = pango_font_get_metrics(loaded, nullptr);
  tm.tmAscent = Pixels(pango_font_metrics_get_ascent(metrics));
  tm.tmDescent = Pixels(pango_font_metrics_get_descent(metrics));
  tm.tmHeight = tm.tmAscent + tm.tmDescent;
  // The part of the cell beyond the em size: ascent 15 and descent 4 with a 16 pixel em leave 19 -
  // 16 = 3.
  tm.tmInternalLeading = std::max<LONG>(0, tm.tmHeight - static_cast<LONG>(std::lround(m_resolved.emPixels)));
  tm.tmExternalLeading = std::max<LONG>(0, Pixels(pango_font_metrics_get_height(metrics)) - tm.tmHeight);
  tm.tmAveCharWidth = Pixels(pango_font_metrics_get_approximate_char_width(metrics));
  pango_font_metrics_unref(metrics);
  cairo_scaled_font_t* scaled = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(loaded));
  if (scaled) {
    cairo_font_extents_t extents;
    cairo_scaled_font_extents(scaled, &extents);
    tm.tmMaxCharWidth = static_cast<LONG>(std::lround(extents.max_x_advance));
  }
  g_object_unref(loaded);
}

CTextFont::~CTextFont() { pango_font_description_free(m_description); }

PangoLayout* CTextFont::Layout(const std::string& text, LayoutShape shape) const {
  shape.singleParagraph = true;
  return SharedLayout(ThreadPangoContext(), m_resolved, text, shape);
}

LONG CTextFont::Width(const std::string& text) const {
  if (text.empty()) return 0;
  PangoLayout* layout = Layout(text);
  PangoRectangle logical;
  pango_layout_get_pixel_extents(layout, nullptr, &logical);
  g_object_unref(layout);
  return logical.width;
}

void CTextFont::Show(cairo_t* context, const std::string& text, double x, double top, int underlinedByte) const {
  if (text.empty()) return;
  LayoutShape shape;
  shape.underlinedByte = underlinedByte;
  PangoLayout* layout = Layout(text, shape);
  // Pango draws a layout line from the left end of its baseline, not from the top of the cell,
  // hence the added ascent.
  cairo_move_to(context, x, top + m_metrics.tmAscent);
  pango_cairo_show_layout_line(context, pango_layout_get_line_readonly(layout, 0));
  g_object_unref(layout);
}

}  // namespace platform
