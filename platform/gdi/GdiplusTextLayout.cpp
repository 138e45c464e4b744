/*
 * Breaks text into lines with Pango, places them in a rectangle, and then measures or draws them.
 * The constructor does all the layout: it splits the text into paragraphs, AddParagraph breaks
 * each into lines with their widths, and Place drops lines that do not fit and sets positions.
 * Bounds and Draw only read that result. Empty text or a missing Pango context leaves no lines, so
 * Draw paints nothing and Bounds has no size.
 */
#include "platform/gdi/GdiplusTextLayout.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "platform/gdi/FontSystem.h"
#include "platform/gdi/GdiplusFont.h"
#include "platform/gdi/GdiplusStringFormat.h"
#include "platform/gdi/LayoutCache.h"
#include "platform/win/CodePage.h"

namespace platform {

namespace {

using namespace Gdiplus;

// The calling thread's context for one-bit text: the same font map and options as the grey
// one, anti-aliasing off.
PangoContext* MonochromeContext() {
  struct Holder {
    PangoContext* context = nullptr;
    Holder() {
      PangoContext* grey = ThreadPangoContext();
      if (!grey) return;
      context = pango_font_map_create_context(pango_context_get_font_map(grey));
      // The options belong to the grey context, so a copy is altered; the new context keeps its
      // own copy, and this one can be destroyed.
      cairo_font_options_t* options = cairo_font_options_copy(pango_cairo_context_get_font_options(grey));
      cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
      pango_cairo_context_set_font_options(context, options);
      cairo_font_options_destroy(options);
      pango_cairo_context_set_resolution(context, 96.0);
      pango_context_set_round_glyph_positions(context, TRUE);
    }
    ~Holder() {
      if (context) g_object_unref(context);
    }
  };
  // One context per thread, built at its first call and released when the thread ends.
  thread_local Holder holder;
  return holder.context;
}

std::vector<std::string> Paragraphs(const std::u16string& text, bool keepTrailingSpaces) {
  std::vector<std::string> paragraphs;
  std::u16string current;
  auto finish = [&] {
    if (!keepTrailingSpaces)
      while (!current.empty() && current.back() == u' ') current.pop_back();
    paragraphs.push_back(WideToUtf8(current));
    current.clear();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The CR of a CR LF pair is skipped so that the pair ends one paragraph, not two.
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') continue;
    if (text[i] == u'\n' || text[i] == u'\r') {
      finish();
      continue;
    }
    current.push_back(text[i]);
  }
  // Text after the last break is a paragraph even when empty: "a\r\nb\n" gives "a", "b" and "".
  finish();
  return paragraphs;
}

// The advance of a line without the spaces it ends with (a wrapped line keeps the space it
// broke at).
double LineWidth(PangoLayoutLine* line, const char* text, bool keepTrailingSpaces) {
  PangoRectangle logical;
  pango_layout_line_get_extents(line, nullptr, &logical);
  double width = logical.width / static_cast<double>(PANGO_SCALE);
  if (keepTrailingSpaces) return width;
  // Pango's indexes are byte offsets into the UTF-8 text. Comparing bytes with a space is sound,
  // as no byte of a multi-byte character equals it.
  int end = line->start_index + line->length;
  int spaces = end;
  while (spaces > line->start_index && text[spaces - 1] == ' ') --spaces;
  if (spaces == end) return width;
  int x = 0;
  // The leading edge of the first trailing space is where the visible text ends: for "ab " that is
  // the position of index 2.
  pango_layout_line_index_to_x(line, spaces, FALSE, &x);
  return x / static_cast<double>(PANGO_SCALE);
}

}  // namespace

CGdiplusTextLayout::CGdiplusTextLayout(const std::u16string& text, const ResolvedFont& font, const StringFormat& format,
                                       const RectF& layout, bool antialias)
    : m_font(font), m_layout(layout) {
  FontLineMetrics metrics = MeasureFontLine(font);
  m_ascent = metrics.ascent;
  m_lineHeight = metrics.Height();
  m_padding = format.IsTypographic() ? 0 : font.emPixels / 6;
  PangoContext* context = antialias ? ThreadPangoContext() : MonochromeContext();
  if (!context || text.empty()) return;
  const bool keepSpaces = (format.GetFormatFlags() & StringFormatFlagsMeasureTrailingSpaces) != 0;
  // Zero means no limit, so a rectangle narrower than its padding is held at 1 rather than
  // becoming unlimited. With an em of 12 the padding is 2, and a width of 100 leaves 96 for text.
  const double wrapWidth = layout.Width > 0 ? std::max(1.0, layout.Width - 2 * m_padding) : 0;
  for (const std::string& paragraph : Paragraphs(text, keepSpaces)) AddParagraph(paragraph, format, wrapWidth, context);
  Place(format);
}

CGdiplusTextLayout::~CGdiplusTextLayout() {
  // The lines hold bare layout pointers, which stay valid because these references last as long as
  // the object.
  for (PangoLayout* paragraph : m_paragraphs) g_object_unref(paragraph);
}

void CGdiplusTextLayout::AddParagraph(const std::string& utf8, const StringFormat& format, double wrapWidth,
                                      PangoContext* context) {
  const INT flags = format.GetFormatFlags();
  const StringTrimming trimming = format.GetTrimming();
  LayoutShape shape;
  // Three cases: wrapping at words, or inside a word too long for the line; with NoWrap and an
  // ellipsis trimming, one line cut short with an ellipsis; otherwise no width, so the line runs
  // on. Widths go to Pango in its own units: 96 pixels become 98304.
  if (wrapWidth > 0 && !(flags & StringFormatFlagsNoWrap)) {
    shape.width = static_cast<int>(wrapWidth * PANGO_SCALE);
    shape.wrap = PANGO_WRAP_WORD_CHAR;
  } else if (wrapWidth > 0 && trimming >= StringTrimmingEllipsisCharacter) {
    shape.width = static_cast<int>(wrapWidth * PANGO_SCALE);
    shape.ellipsize = PANGO_ELLIPSIZE_END;
  }
  PangoLayout* layout = SharedLayout(context, m_font, utf8, shape);
  m_paragraphs.push_back(layout);
  const char* text = pango_layout_get_text(layout);
  const bool keepSpaces = (flags & StringFormatFlagsMeasureTrailingSpaces) != 0;
  const int count = pango_layout_get_line_count(layout);
  for (int i = 0; i < count; ++i) {
    PangoLayoutLine* line = pango_layout_get_line_readonly(layout, i);
    m_lines.push_back(Line{layout, i, LineWidth(line, text, keepSpaces)});
  }
}

void CGdiplusTextLayout::Place(const StringFormat& format) {
  const INT flags = format.GetFormatFlags();
  if (m_layout.Height > 0 && (flags & StringFormatFlagsLineLimit) && m_lineHeight > 0) {
    // Only whole lines stay: a height of 50 with lines of 16 keeps 3. The small term stops
    // rounding from losing a line that fits exactly.
    auto fit = static_cast<std::size_t>(std::floor(m_layout.Height / m_lineHeight + 1e-6));
    if (m_lines.size() > fit) m_lines.resize(fit);
  }
  // Taken after the cut, so that only the remaining lines are aligned.
  const double height = m_lines.size() * m_lineHeight;
  const StringAlignment vertical = format.GetLineAlignment(), horizontal = format.GetAlignment();
  m_top = m_layout.Y;
  // With a height, lines totalling 48 in a box of 100 at Y 10 start at 36 for Center and 62 for
  // Far. Without one, Y is the anchor: Center starts at -14.
  if (vertical == StringAlignmentCenter) m_top += m_layout.Height > 0 ? (m_layout.Height - height) / 2 : -height / 2;
  if (vertical == StringAlignmentFar) m_top += m_layout.Height > 0 ? m_layout.Height - height : -height;
  for (Line& line : m_lines) {
    double left = m_layout.X, width = m_layout.Width;
    if (horizontal == StringAlignmentNear) line.x = left + m_padding;
    // Equal padding on both sides cancels out when centring. For X 0, width 100, padding 2 and a
    // line of 40, Near gives 2, Center 30 and Far 58. Without a width, X itself is the anchor.
    if (horizontal == StringAlignmentCenter) line.x = width > 0 ? left + (width - line.width) / 2 : left - line.width / 2;
    if (horizontal == StringAlignmentFar) line.x = width > 0 ? left + width - m_padding - line.width : left - m_padding - line.width;
  }
  for (const Line& line : m_lines) {
    PangoLayoutLine* pangoLine = pango_layout_get_line_readonly(line.paragraph, line.index);
    // Counts the converted text of the kept lines only; paragraph breaks and spaces stripped
    // earlier are not in it.
    m_codepointsFitted += static_cast<int>(Utf8ToWide(std::string(pango_layout_get_text(line.paragraph) + pangoLine->start_index,
                                                                  static_cast<std::size_t>(pangoLine->length)))
                                               .size());
  }
}

RectF CGdiplusTextLayout::Bounds() const {
  if (m_lines.empty()) return RectF(m_layout.X, m_layout.Y, 0, 0);
  double left = m_lines[0].x, right = m_lines[0].x + m_lines[0].width;
  for (const Line& line : m_lines) {
    left = std::min(left, line.x);
    right = std::max(right, line.x + line.width);
  }
  // Line positions exclude the padding, so it is added back: a line at 2, 40 wide with padding 2,
  // gives left 0 and width 44.
  left -= m_padding;
  right += m_padding;
  return RectF(static_cast<REAL>(left), static_cast<REAL>(m_top), static_cast<REAL>(right - left),
               static_cast<REAL>(m_lines.size() * m_lineHeight));
}

void CGdiplusTextLayout::Draw(cairo_t* context) const {
  for (std::size_t i = 0; i < m_lines.size(); ++i) {
    const Line& line = m_lines[i];
    // Pango draws a line from its baseline, hence the ascent: with top 10, line height 16 and
    // ascent 13, the third line sits at 55. The colour is whatever source the caller has set on
    // the context.
    cairo_move_to(context, line.x, m_top + static_cast<double>(i) * m_lineHeight + m_ascent);
    pango_cairo_show_layout_line(context, pango_layout_get_line_readonly(line.paragraph, line.index));
  }
}

}  // namespace platform
