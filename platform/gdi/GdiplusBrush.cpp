/*
 * Keeps a brush's last failure until GetLastStatus reads it and sets it back to Ok.
 */
#include "platform/gdi/GdiplusBrush.h"

namespace Gdiplus {

Status Brush::SetStatus(Status status) const {
  if (status != Ok) m_lastStatus = status;
  return status;
}

Status Brush::GetLastStatus() const {
  Status last = m_lastStatus;
  m_lastStatus = Ok;
  return last;
}

}  // namespace Gdiplus
