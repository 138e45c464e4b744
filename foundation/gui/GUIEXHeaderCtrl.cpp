/*
 * Draws a list header in its own colours and scales its height by a factor. The layout message
 * sets the height, and the paint message fills the background and then draws each item's caption
 * with the control's font. Both replace the look only; items, widths and formats still come from
 * the standard control.
 */
#include "foundation/gui/GUIEXHeaderCtrl.h"

#include "platform/gdi/Font.h"
#include "platform/ui/PaintDC.h"

namespace COM_GUI_EX {

namespace {

constexpr int kCaptionTextLimit = 260;

UINT CaptionAlignment(int format) {
  switch (format & HDF_JUSTIFYMASK) {
    case HDF_RIGHT: return DT_RIGHT;
    case HDF_CENTER: return DT_CENTER;
    default: return DT_LEFT;
  }
}

}  // namespace

BEGIN_MESSAGE_MAP(CGUIEXHeaderCtrl, CHeaderCtrl)
  ON_MESSAGE(HDM_LAYOUT, OnLayout)
  ON_WM_PAINT()
END_MESSAGE_MAP()

// The header sits at the top of its list, so its height is also where the rows begin.
LRESULT CGUIEXHeaderCtrl::OnLayout(WPARAM, LPARAM lParam) {
  // The standard layout must run first, as it fills in the height that is scaled below.
  const LRESULT result = Default();
  auto* layout = reinterpret_cast<HDLAYOUT*>(lParam);
  if (!layout || !layout->prc || !layout->pwpos) return result;
  // The fraction is dropped: 25 times 1.5 gives 37.
  const int height = static_cast<int>(layout->pwpos->cy * m_dHeightFactor);
  layout->pwpos->cy = height;
  layout->prc->top = height;
  return result;
}

void CGUIEXHeaderCtrl::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, m_crBackground);
  CFont* font = GetFont();
  CFont* previous = font ? dc.SelectObject(font) : nullptr;
  dc.SetTextColor(m_crText);
  dc.SetBkMode(TRANSPARENT);
  const int count = GetItemCount();
  for (int index = 0; index < count; ++index) DrawCaption(dc, index);
  // The control's font is selected out again before the paint context ends.
  if (previous) dc.SelectObject(previous);
}

// Each caption keeps a pixel clear on either side so neighbouring captions never touch.
void CGUIEXHeaderCtrl::DrawCaption(CDC& dc, int index) {
  CRect rect;
  if (!GetItemRect(index, &rect)) return;
  rect.left += 1;
  rect.right -= 1;
  char text[kCaptionTextLimit] = {};
  HDITEM item{};
  item.mask = HDI_TEXT | HDI_FORMAT;
  item.pszText = text;
  // The limit includes the terminating zero, so a caption shows at most 259 characters.
  item.cchTextMax = kCaptionTextLimit;
  // A column of 2 pixels or less has no width left after the margins and is skipped.
  if (!GetItem(index, &item) || !text[0] || rect.right <= rect.left) return;
  dc.DrawText(text, -1, &rect, CaptionAlignment(item.fmt) | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

}  // namespace COM_GUI_EX
