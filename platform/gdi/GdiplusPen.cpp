/*
 * Holds the settings of a stroke and owns a private copy of the brush it paints with. The
 * constructors and setters always leave a brush in place, which PlatformBrush and GetColor rely on
 * when they dereference it. Refused arguments leave the settings as they were and record a status
 * that GetLastStatus reports once.
 */
#include "platform/gdi/GdiplusPen.h"

#include "platform/gdi/GdiplusSolidBrush.h"

namespace Gdiplus {

Pen::Pen(const Color& color, REAL width) : m_brush(new SolidBrush(color)), m_width(width) {}

Pen::Pen(const Brush* brush, REAL width)
    : m_brush(brush ? brush->Clone() : new SolidBrush(Color(Color::Black))), m_width(width) {
  if (!brush) SetStatus(InvalidParameter);
}

// Defined here because the header only declares Brush, and unique_ptr needs the complete type to
// delete it.
Pen::~Pen() = default;

Status Pen::SetStatus(Status status) const {
  // Success does not clear an earlier failure; it stays until GetLastStatus reads and resets it.
  if (status != Ok) m_lastStatus = status;
  return status;
}

Status Pen::GetLastStatus() const {
  Status last = m_lastStatus;
  m_lastStatus = Ok;
  return last;
}

Pen* Pen::Clone() const {
  // The constructor clones the brush, so the two pens share nothing; the copy's status starts at
  // Ok.
  auto* copy = new Pen(m_brush.get(), m_width);
  copy->m_dashStyle = m_dashStyle;
  copy->m_customDashes = m_customDashes;
  copy->m_dashOffset = m_dashOffset;
  copy->m_startCap = m_startCap;
  copy->m_endCap = m_endCap;
  copy->m_join = m_join;
  copy->m_miterLimit = m_miterLimit;
  return copy;
}

Status Pen::SetWidth(REAL width) {
  if (width < 0) return SetStatus(InvalidParameter);
  m_width = width;
  return Ok;
}

Status Pen::SetColor(const Color& color) {
  m_brush.reset(new SolidBrush(color));
  return Ok;
}

Status Pen::GetColor(Color* color) const {
  if (!color) return SetStatus(InvalidParameter);
  // The type check is what makes the cast below valid.
  if (m_brush->GetType() != BrushTypeSolidColor) return SetStatus(WrongState);
  return static_cast<const SolidBrush&>(*m_brush).GetColor(color);
}

Status Pen::SetBrush(const Brush* brush) {
  if (!brush) return SetStatus(InvalidParameter);
  // The clone is made before the old brush is released, so passing this pen's own brush works.
  m_brush.reset(brush->Clone());
  return Ok;
}

Status Pen::SetDashStyle(DashStyle style) {
  if (style < DashStyleSolid || style > DashStyleCustom) return SetStatus(InvalidParameter);
  m_dashStyle = style;
  return Ok;
}

Status Pen::SetDashPattern(const REAL* pattern, INT count) {
  if (!pattern || count < 1) return SetStatus(InvalidParameter);
  // All lengths are checked before any is stored, so a refused pattern leaves the old one and the
  // style intact.
  for (INT i = 0; i < count; ++i)
    if (pattern[i] <= 0) return SetStatus(InvalidParameter);
  m_customDashes.assign(pattern, pattern + count);
  m_dashStyle = DashStyleCustom;
  return Ok;
}

Status Pen::SetDashOffset(REAL offset) {
  m_dashOffset = offset;
  return Ok;
}

Status Pen::SetLineCap(LineCap startCap, LineCap endCap, DashCap) {
  m_startCap = startCap;
  m_endCap = endCap;
  return Ok;
}

Status Pen::SetStartCap(LineCap cap) {
  m_startCap = cap;
  return Ok;
}

Status Pen::SetEndCap(LineCap cap) {
  m_endCap = cap;
  return Ok;
}

Status Pen::SetLineJoin(LineJoin join) {
  m_join = join;
  return Ok;
}

Status Pen::SetMiterLimit(REAL limit) {
  // A miter is never shorter than the line is wide, so ratios below 1 are raised to 1.
  m_miterLimit = limit < 1 ? 1 : limit;
  return Ok;
}

// An empty result means an unbroken line. For a width of 4, Dash gives 12 units drawn and 4
// skipped.
std::vector<double> Pen::DashPattern() const {
  switch (m_dashStyle) {
    case DashStyleDash: return {3, 1};
    case DashStyleDot: return {1, 1};
    case DashStyleDashDot: return {3, 1, 1, 1};
    case DashStyleDashDotDot: return {3, 1, 1, 1, 1, 1};
    case DashStyleCustom: return std::vector<double>(m_customDashes.begin(), m_customDashes.end());
    default: return {};
  }
}

}  // namespace Gdiplus
