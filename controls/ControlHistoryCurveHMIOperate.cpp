/*
 * Keeps the cursor state of a running history curve: a touch hides or places the cursor line or
 * moves the read-out box on a corner, while the setters take the values, time text and hit
 * rectangles.
 */
#include "controls/ControlHistoryCurveHMIOperate.h"

#include "platform/win/Geometry.h"

CControlHistoryCurveHMIOperate::CControlHistoryCurveHMIOperate(CControlBase* owner, int corner)
    : m_pOwner(owner), m_nCorner(corner) {}

CControlHistoryCurveHMIOperate::~CControlHistoryCurveHMIOperate() = default;

void CControlHistoryCurveHMIOperate::HandleTouch(POINT point, const RECT& plot) {
  if (PtInRect(&m_firstArrow, point)) {
    m_nCursor = -1;
    return;
  }
  if (PtInRect(&m_secondArrow, point)) {
    switch (m_nCorner) {
      case kTopLeft: m_nCorner = kTopRight; break;
      case kTopRight: m_nCorner = kBottomRight; break;
      case kBottomRight: m_nCorner = kBottomLeft; break;
      default: m_nCorner = kTopLeft; break;
    }
    return;
  }
  // The cursor is kept as an offset from the plot's left edge: x 130 with the edge at 40 gives 90.
  // Touches further left change nothing.
  if (point.x >= plot.left) m_nCursor = point.x - plot.left;
}

// Drops the read-out only; the cursor index and the corner stay.
void CControlHistoryCurveHMIOperate::ResetCursor() {
  m_bValid = 0;
  m_timeText.Empty();
  m_values.clear();
}

double CControlHistoryCurveHMIOperate::GetCursorValue(int index) const {
  if (index < 0 || index >= static_cast<int>(m_values.size())) return 0.0;
  return m_values[static_cast<std::size_t>(index)];
}

void CControlHistoryCurveHMIOperate::SetCursorTimeText(LPCSTR text) { m_timeText = text ? text : ""; }

void CControlHistoryCurveHMIOperate::SetRects(const RECT& box, const RECT& firstArrow, const RECT& secondArrow) {
  m_box = box;
  m_firstArrow = firstArrow;
  m_secondArrow = secondArrow;
}
