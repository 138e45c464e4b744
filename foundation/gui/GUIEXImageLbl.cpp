/*
 * Hides the label while its place or text changes, and draws it through its control style. Moves
 * and text changes need an existing window, and only a label that was visible is shown again.
 */
#include "foundation/gui/GUIEXImageLbl.h"

#include "platform/ui/PaintDC.h"

namespace COM_GUI_EX {

BEGIN_MESSAGE_MAP(CGUIEXImageLbl, CStatic)
  ON_WM_PAINT()
  ON_WM_SIZE()
END_MESSAGE_MAP()

CGUIEXImageLbl::~CGUIEXImageLbl() = default;

void CGUIEXImageLbl::MoveLabel(const RECT* rect, BOOL repaint) {
  if (!rect || !GetSafeHwnd()) return;
  const BOOL visible = IsWindowVisible();
  if (visible) ShowWindow(SW_HIDE);
  // The old place is read before the move and turned into the parent's coordinates, which its
  // invalidation expects.
  if (CWnd* parent = GetParent()) {
    CRect old;
    GetWindowRect(&old);
    parent->ScreenToClient(&old);
    parent->InvalidateRect(&old, TRUE);
  }
  MoveWindow(rect, repaint);
  if (visible) ShowWindow(SW_SHOW);
}

void CGUIEXImageLbl::SetText(LPCSTR text) {
  if (!GetSafeHwnd()) return;
  const BOOL visible = IsWindowVisible();
  if (visible) ShowWindow(SW_HIDE);
  SetWindowText(text);
  if (visible) ShowWindow(SW_SHOW);
  SetModified();
}

void CGUIEXImageLbl::OnPaint() {
  CWnd* parent = GetParent();
  if (!parent || parent->IsIconic() || !IsWindowVisible()) {
    ValidateRect(nullptr);  // nothing to draw now; a later change invalidates again
    return;
  }
  CPaintDC dc(this);
  Draw(&dc, this);
}

void CGUIEXImageLbl::OnSize(UINT type, int cx, int cy) {
  // The style learns the new size before the base class handles the message.
  SetParams(static_cast<int>(type), cx, cy);
  CStatic::OnSize(type, cx, cy);
}

}  // namespace COM_GUI_EX
