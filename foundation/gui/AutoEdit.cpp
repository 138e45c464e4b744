/*
 * Rewrites each proposed position and size to m_rect before the base class sees it, so the owner
 * sets m_rect first.
 */
#include "foundation/gui/AutoEdit.h"

BEGIN_MESSAGE_MAP(CAutoEdit, CEdit)
  ON_WM_WINDOWPOSCHANGING()
END_MESSAGE_MAP()

void CAutoEdit::OnWindowPosChanging(WINDOWPOS* position) {
  position->x = m_rect.left;
  position->y = m_rect.top;
  position->cx = m_rect.right - m_rect.left;
  position->cy = m_rect.bottom - m_rect.top;
  CEdit::OnWindowPosChanging(position);
}
