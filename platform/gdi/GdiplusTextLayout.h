// Lines of text as DrawString draws and MeasureString measures them: Pango layouts of the
// font (each paragraph wrapped at the layout width unless NoWrap), placed line by line one
// font line height apart (ascent + descent, as GDI places its lines, whatever fallback faces
// a line needs), aligned in the layout rectangle or around the origin, with the padding of
// non-typographic formats (StringFormat.h).
#pragma once

#include <string>
#include <vector>

#include "platform/gdi/FontResolver.h"
#include "platform/gdi/GdiplusTypes.h"

typedef struct _cairo cairo_t;
typedef struct _PangoLayout PangoLayout;
typedef struct _PangoContext PangoContext;

namespace Gdiplus {
class StringFormat;
}

namespace platform {

class CGdiplusTextLayout {
 public:
  // `layout` with a zero width or height leaves that direction unbounded (an origin).
  // `antialias` picks the grey or the one-bit rendering of the calling thread's fonts.
  CGdiplusTextLayout(const std::u16string& text, const ResolvedFont& font, const Gdiplus::StringFormat& format,
                     const Gdiplus::RectF& layout, bool antialias);
  ~CGdiplusTextLayout();
  CGdiplusTextLayout(const CGdiplusTextLayout&) = delete;
  CGdiplusTextLayout& operator=(const CGdiplusTextLayout&) = delete;

  // The box of the visible lines with their padding.
  Gdiplus::RectF Bounds() const;
  int LinesFilled() const { return static_cast<int>(m_lines.size()); }
  int CodepointsFitted() const { return m_codepointsFitted; }
  // Draws the visible lines in the context's current source and transformation.
  void Draw(cairo_t* context) const;

 private:
  struct Line {
    PangoLayout* paragraph;  // not owned
    int index;               // within the paragraph
    double width;
    double x = 0;
  };

  void AddParagraph(const std::string& utf8, const Gdiplus::StringFormat& format, double wrapWidth, PangoContext* context);
  void Place(const Gdiplus::StringFormat& format);

  ResolvedFont m_font;
  Gdiplus::RectF m_layout;
  double m_padding = 0;
  double m_ascent = 0;
  double m_lineHeight = 0;
  double m_top = 0;
  std::vector<PangoLayout*> m_paragraphs;
  std::vector<Line> m_lines;
  int m_codepointsFitted = 0;
};

}  // namespace platform
