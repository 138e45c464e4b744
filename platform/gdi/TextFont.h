// A GDI font ready for measuring and drawing on the calling thread: its metrics in GDI's terms
// and Pango layouts of single lines. Made per use from the LOGFONT (cheap: Pango caches the
// fonts of each thread's font map), never shared between threads.
//
// Lines are placed as GDI places them: the cell of a line is tmHeight high, its baseline
// tmAscent below the cell's top, whatever fallback faces the text needs.
#pragma once

#include <string>

#include "platform/gdi/FontResolver.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/LayoutCache.h"

typedef struct _PangoLayout PangoLayout;
typedef struct _cairo cairo_t;

namespace platform {

class CTextFont {
 public:
  explicit CTextFont(const LOGFONTA& font);
  ~CTextFont();
  CTextFont(const CTextFont&) = delete;
  CTextFont& operator=(const CTextFont&) = delete;

  const TEXTMETRICA& Metrics() const { return m_metrics; }
  const ResolvedFont& Resolved() const { return m_resolved; }
  // The one-paragraph layout of UTF-8 text, shaped as `shape` asks (LayoutCache.h: shared, so
  // the caller only reads it and releases it with g_object_unref).
  PangoLayout* Layout(const std::string& text, LayoutShape shape = {}) const;
  // The advance width of one line in pixels.
  LONG Width(const std::string& text) const;
  // Draws one line with its cell's top left corner at (x, top), in the current source.
  void Show(cairo_t* context, const std::string& text, double x, double top, int underlinedByte = -1) const;

 private:
  ResolvedFont m_resolved;
  TEXTMETRICA m_metrics{};
  struct _PangoFontDescription* m_description;
};

}  // namespace platform
