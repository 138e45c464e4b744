#include "platform/gdi/PenStroke.h"

#include <algorithm>
#include <cstdint>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/PixelPainter.h"
#include "platform/gdi/ShapeRaster.h"

namespace platform {

namespace {

// Pixels on, off, on, off … of the cosmetic styles.
const std::vector<int> kDash{18, 6};
const std::vector<int> kDot{3, 3};
const std::vector<int> kDashDot{9, 6, 3, 6};
const std::vector<int> kDashDotDot{9, 3, 3, 3, 3, 3};

const std::vector<int>* PatternOf(UINT style) {
  switch (style & PS_STYLE_MASK) {
    case PS_DASH: return &kDash;
    case PS_DOT: return &kDot;
    case PS_DASHDOT: return &kDashDot;
    case PS_DASHDOTDOT: return &kDashDotDot;
    default: return nullptr;
  }
}

bool PatternIsOn(const std::vector<int>& pattern, long position) {
  long period = 0;
  for (int length : pattern) period += length;
  long at = position % period;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (at < pattern[i]) return i % 2 == 0;
    at -= pattern[i];
  }
  return true;
}

}  // namespace

CPenStroke::CPenStroke(const DcState& state)
    : m_draws(state.pen && (state.pen->logPen.lopnStyle & PS_STYLE_MASK) != PS_NULL),
      m_width(state.pen ? std::max<LONG>(state.pen->logPen.lopnWidth.x, 1) : 1),
      m_color(state.pen ? state.pen->logPen.lopnColor : 0),
      m_gapColor(state.bkColor),
      m_paintGaps(state.bkMode == OPAQUE),
      m_pattern(m_width > 1 || !state.pen ? nullptr : PatternOf(state.pen->logPen.lopnStyle)) {
}

void CPenStroke::Add(const std::vector<POINT>& path) {
  if (!m_draws) return;
  if (m_width > 1) m_centres.reserve(m_centres.size() + path.size());
  else m_dots.reserve(m_dots.size() + path.size());
  for (const POINT& point : path) Add(point);
}

void CPenStroke::Add(POINT point) {
  if (!m_draws) return;
  if (m_width > 1) {
    m_centres.push_back(point);
    return;
  }
  bool on = !m_pattern || PatternIsOn(*m_pattern, m_position++);
  if (on || m_paintGaps) m_dots.push_back({point, !on});
}

void CPenStroke::Skip(long count) { m_position += count; }

// A nib whose radius is twice the clip's half perimeter covers all of the clip from anywhere
// within a half perimeter of it, as every wider nib does. Only a path that stays further off
// than that would show a wider pen differently, as the edge of a band reaching into the clip:
// that edge is given up, so that a stroke's work and memory are the clip's, never the pen's.
void CPenStroke::HoldToClip(const CPixelPainter& painter) {
  if (m_width <= 1) return;
  LONG top = 0, bottom = 0, left = 0, right = 0;
  painter.LogicalRows(top, bottom);
  painter.LogicalColumns(left, right);
  const std::int64_t halfPerimeter = std::max<std::int64_t>(std::int64_t{right} - left, 0) +
                                     std::max<std::int64_t>(std::int64_t{bottom} - top, 0);
  const std::int64_t widest = 4 * halfPerimeter + 2;
  if (m_width > widest) m_width = static_cast<int>(widest);
}

LONG CPenStroke::Reach() const { return m_width > 1 ? PenNibReach(m_width) : 0; }

void CPenStroke::Paint(CPixelPainter& painter) {
  HoldToClip(painter);
  if (!m_centres.empty()) PaintNibs(painter);
  if (m_dots.empty()) return;
  const std::uint32_t pen = painter.PenPixel(m_color), gap = painter.PenPixel(m_gapColor);
  // A pixel the figure passes more than once is painted once, in the colour it was first
  // given. Pixels are independent, so the order they are painted in does not show.
  LONG left = m_dots.front().point.x, right = left, top = m_dots.front().point.y, bottom = top;
  for (const Dot& dot : m_dots) {
    left = std::min(left, dot.point.x), right = std::max(right, dot.point.x);
    top = std::min(top, dot.point.y), bottom = std::max(bottom, dot.point.y);
  }
  const std::int64_t width = std::int64_t{right} - left + 1, area = width * (std::int64_t{bottom} - top + 1);
  if (area <= std::max<std::int64_t>(1 << 16, 16 * static_cast<std::int64_t>(m_dots.size()))) {
    // Most figures are small: their grid lives on the stack.
    constexpr std::int64_t kSmall = 4096;
    unsigned char small[kSmall];
    std::vector<unsigned char> large;
    unsigned char* painted = small;
    if (area > kSmall) {
      large.resize(static_cast<std::size_t>(area));
      painted = large.data();
    }
    std::fill(painted, painted + area, static_cast<unsigned char>(0));
    for (const Dot& dot : m_dots) {
      unsigned char& seen = painted[static_cast<std::size_t>((dot.point.y - top) * width + (dot.point.x - left))];
      if (seen) continue;
      seen = 1;
      painter.PlotPixel(dot.point.x, dot.point.y, dot.gap ? gap : pen);
    }
  } else {
    // Spread thinly over a large area (a long slanting line): sorting finds the repeats.
    std::stable_sort(m_dots.begin(), m_dots.end(), [](const Dot& a, const Dot& b) {
      return a.point.y != b.point.y ? a.point.y < b.point.y : a.point.x < b.point.x;
    });
    auto last = std::unique(m_dots.begin(), m_dots.end(), [](const Dot& a, const Dot& b) {
      return a.point.x == b.point.x && a.point.y == b.point.y;
    });
    for (auto dot = m_dots.begin(); dot != last; ++dot) painter.PlotPixel(dot->point.x, dot->point.y, dot->gap ? gap : pen);
  }
  m_dots.clear();
}

bool CPenStroke::NibCoversClip(POINT centre, LONG top, LONG bottom, LONG left, LONG right) const {
  // A nib's rows narrow away from its centre row and are centred on its column, so the clip's
  // first and last rows are the narrowest it meets.
  for (const LONG y : {top, bottom - 1}) {
    LONG from = 0, to = 0;
    if (!PenNibRow(m_width, y - centre.y, from, to)) return false;
    if (std::int64_t{centre.x} + from > left || std::int64_t{centre.x} + to < right) return false;
  }
  return true;
}

void CPenStroke::PaintNibs(CPixelPainter& painter) {
  struct Run {
    LONG y, left, right;
  };
  LONG top = 0, bottom = 0, left = 0, right = 0;
  painter.LogicalRows(top, bottom);
  painter.LogicalColumns(left, right);
  if (top >= bottom || left >= right) {
    m_centres.clear();
    return;
  }
  const LONG reach = PenNibReach(m_width);
  // Each clip row keeps the run it is growing; the nibs of a path overlap their neighbours', so
  // a row's run is set aside only where the path leaves a gap, and memory stays that of the clip.
  std::vector<Run> growing(static_cast<std::size_t>(bottom - top), Run{0, 0, -1});
  std::vector<Run> runs;
  for (const POINT& centre : m_centres) {
    if (NibCoversClip(centre, top, bottom, left, right)) {
      for (LONG y = top; y < bottom; ++y) painter.Span(y, left, right, m_color);
      m_centres.clear();
      return;
    }
    const LONG firstRow = std::max<LONG>(-reach, top - centre.y);
    const LONG lastRow = std::min<LONG>(reach, bottom - 1 - centre.y);
    for (LONG dy = firstRow; dy <= lastRow; ++dy) {
      LONG from = 0, to = 0;
      if (!PenNibRow(m_width, dy, from, to)) continue;
      const Run run{centre.y + dy, centre.x + from, centre.x + to};
      Run& row = growing[static_cast<std::size_t>(run.y - top)];
      if (row.right < row.left) {
        row = run;
      } else if (run.left <= row.right && run.right >= row.left) {
        row.left = std::min(row.left, run.left), row.right = std::max(row.right, run.right);
      } else {
        runs.push_back(row);
        row = run;
      }
    }
  }
  m_centres.clear();
  for (const Run& row : growing)
    if (row.right >= row.left) runs.push_back(row);
  std::sort(runs.begin(), runs.end(),
            [](const Run& a, const Run& b) { return a.y != b.y ? a.y < b.y : a.left < b.left; });
  // Overlapping runs of a row become one, so that every pixel is painted once.
  for (std::size_t i = 0; i < runs.size();) {
    Run merged = runs[i++];
    while (i < runs.size() && runs[i].y == merged.y && runs[i].left <= merged.right)
      merged.right = std::max(merged.right, runs[i++].right);
    painter.Span(merged.y, merged.left, merged.right, m_color);
  }
}

}  // namespace platform
