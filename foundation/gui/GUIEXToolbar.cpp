#include "foundation/gui/GUIEXToolbar.h"

#include <memory>

#include "foundation/gui/GUIEXImageHelpers.h"
#include "foundation/gui/GUIEXToolbarDrag.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Gdiplus.h"
#include "platform/ui/Input.h"
#include "platform/ui/PaintDC.h"

namespace COM_GUI_EX {

namespace {

constexpr DWORD kLeaveHoverTime = 200;

}  // namespace

BEGIN_MESSAGE_MAP(CGUIEXToolbar, CToolBar)
  ON_WM_PAINT()
  ON_WM_NCCALCSIZE()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSELEAVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_TIMER()
END_MESSAGE_MAP()

// A floating bar keeps the horizontal strips; its separators choose by its width.
bool CGUIEXToolbar::IsVerticalLayout() const { return !IsFloating() && !IsHorizontal(); }

void CGUIEXToolbar::OnPaint() {
  CPaintDC dc(this);
  // Buttons laid out anew (wrapped into other lines of a narrow row) may sit elsewhere at the
  // same size of the bar: their places are read again.
  if (m_bDelayedButtonLayout) {
    Layout();
    m_haveItemRects = false;
  }
  CRect client;
  GetClientRect(&client);
  BuildMissingStrips(&dc, client);
  DrawBackground(&dc, client);
  for (int index = 0; index < GetItemCount(); ++index) DrawItem(index, client, &dc);
  m_rebuild = false;
}

void CGUIEXToolbar::BuildMissingStrips(CDC* dc, const CRect& client) {
  using Strips = CGUIEXToolbarStrips;
  if (m_rebuild || !m_haveItemRects) RecalcItemRects();
  if (m_rebuild || !m_strips.HasStrip(Strips::kBackground)) CreateBackground(dc, client);
  if (m_rebuild || !m_strips.HasStrip(Strips::kImages)) LoadButtonImages(dc);
  if (m_rebuild || !m_strips.HasStrip(Strips::kDisabledImages)) MakeDisabledImages(dc);
  if (m_rebuild || !m_strips.HasStrip(Strips::kSeparator)) MakeSeparatorImage(dc);
  if (m_rebuild || !m_strips.HasStrip(Strips::kStateFrames)) MakeStateFrames(dc);
}

void CGUIEXToolbar::RecalcItemRects() {
  CToolBarCtrl& control = GetToolBarCtrl();
  m_itemRects.assign(static_cast<std::size_t>(GetCount() > 0 ? GetCount() : 0), CRect(0, 0, 0, 0));
  for (std::size_t i = 0; i < m_itemRects.size(); ++i) control.GetItemRect(static_cast<int>(i), &m_itemRects[i]);
  m_haveItemRects = true;
}

void CGUIEXToolbar::CreateBackground(CDC* dc, const CRect& client) {
  m_strips.CreateBackground(dc, client, IsVerticalLayout());
}

void CGUIEXToolbar::DrawBackground(CDC* dc, const CRect& client) { m_strips.DrawBackground(dc, client); }

// A missing bitmap resource leaves the image strip as it was.
void CGUIEXToolbar::LoadButtonImages(CDC* dc) {
  if (!m_hRsrcImageWell) return;
  Gdiplus::Bitmap* loaded = nullptr;
  LoadDibResource(m_hInstImageWell, m_hRsrcImageWell, &loaded);
  std::unique_ptr<Gdiplus::Bitmap> bitmap(loaded);
  m_strips.LoadButtonImages(dc, bitmap.get(), GetCount(), m_sizeButton);
}

void CGUIEXToolbar::MakeDisabledImages(CDC* dc) { m_strips.MakeDisabledImages(dc); }

void CGUIEXToolbar::MakeSeparatorImage(CDC* dc) { m_strips.MakeSeparatorImage(dc, m_sizeButton); }

void CGUIEXToolbar::MakeStateFrames(CDC* dc) { m_strips.MakeStateFrames(dc, m_sizeButton, IsVerticalLayout()); }

void CGUIEXToolbar::DrawItem(int index, const CRect& client, CDC* dc) {
  TBBUTTON button{};
  if (!GetToolBarCtrl().GetButton(index, &button) || (button.fsState & TBSTATE_HIDDEN)) return;
  const CRect& item = m_itemRects[static_cast<std::size_t>(index)];
  switch (button.fsStyle) {
    case TBSTYLE_BUTTON:
    case TBSTYLE_CHECK: DrawButton(index, button, item, dc); break;
    case TBSTYLE_SEP: DrawSeparator(index, button, client, item, dc); break;
    case TBSTYLE_DROPDOWN: DrawDropDown(index, button, item, dc); break;
    default: break;
  }
}

// A disabled or indeterminate button shows its grey image and never a frame.
void CGUIEXToolbar::DrawButton(int index, const TBBUTTON& button, const CRect& item, CDC* dc) {
  const bool usable = (button.fsState & TBSTATE_ENABLED) && !(button.fsState & TBSTATE_INDETERMINATE);
  CGUIEXToolbarStrips::Frame frame = CGUIEXToolbarStrips::kNoFrame;
  if (usable && (button.fsState & (TBSTATE_CHECKED | TBSTATE_PRESSED)))
    frame = CGUIEXToolbarStrips::kPressedFrame;
  else if (usable && index == m_hotItem)
    frame = CGUIEXToolbarStrips::kHotFrame;
  m_strips.DrawButton(dc, item, frame, !usable, button.iBitmap, m_sizeImage);
}

void CGUIEXToolbar::DrawSeparator(int, const TBBUTTON&, const CRect& client, const CRect& item, CDC* dc) {
  m_strips.DrawSeparator(dc, client, item, {!IsHorizontal(), IsFloating() != FALSE});
}

void CGUIEXToolbar::DrawDropDown(int, const TBBUTTON&, const CRect&, CDC*) {}

void CGUIEXToolbar::InvalidateItem(int index) {
  if (index < 0 || index >= GetItemCount()) return;
  InvalidateRect(&m_itemRects[static_cast<std::size_t>(index)], TRUE);
}

// Both the button the mouse left and the one it entered are repainted, so no hot frame is
// left behind.
void CGUIEXToolbar::UpdateHotItem(CPoint point) {
  int hot = -1;
  for (int index = 0; index < GetItemCount() && hot < 0; ++index)
    if (m_itemRects[static_cast<std::size_t>(index)].PtInRect(point)) hot = index;
  if (hot == m_hotItem) return;
  const int previous = m_hotItem;
  m_hotItem = hot;
  InvalidateItem(previous);
  InvalidateItem(hot);
}

int CGUIEXToolbar::FindPressedItem(CPoint point) const {
  for (int index = 0; index < GetItemCount(); ++index)
    if (m_itemRects[static_cast<std::size_t>(index)].PtInRect(point)) return index;
  return -1;
}

// Docking, floating and resizing all pass here: the strips follow the new shape.
void CGUIEXToolbar::OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params) {
  m_rebuild = true;
  CToolBar::OnNcCalcSize(calcValidRects, params);
}

void CGUIEXToolbar::OnMouseMove(UINT flags, CPoint point) {
  UpdateHotItem(point);
  if (m_leaveTrackingWanted) {
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, kLeaveHoverTime};
    TrackMouseEvent(&track);
    m_leaveTrackingWanted = false;
  }
  CToolBar::OnMouseMove(flags, point);
}

// The toolbar window hears of the leave too, so that it asks for the next one itself.
void CGUIEXToolbar::OnMouseLeave() {
  const int previous = m_hotItem;
  m_hotItem = -1;
  InvalidateItem(previous);
  m_leaveTrackingWanted = true;
  Default();
}

void CGUIEXToolbar::OnLButtonDown(UINT flags, CPoint point) {
  if (m_dragEnabled) {
    SetTimer(kToolbarDragTimer, kToolbarDragHold, nullptr);
    m_pressedItem = FindPressedItem(point);
    m_dragArmed = true;
  }
  CToolBar::OnLButtonDown(flags, point);
}

// A release before the hold time is an ordinary click.
void CGUIEXToolbar::OnLButtonUp(UINT flags, CPoint point) {
  if (m_dragArmed) {
    KillTimer(kToolbarDragTimer);
    m_dragArmed = false;
  }
  CToolBar::OnLButtonUp(flags, point);
}

void CGUIEXToolbar::OnTimer(UINT_PTR id) {
  if (id != kToolbarDragTimer) {
    CToolBar::OnTimer(id);
    return;
  }
  m_dragArmed = false;
  KillTimer(kToolbarDragTimer);
  TBBUTTON button{};
  const int command = GetToolBarCtrl().GetButton(m_pressedItem, &button) ? button.idCommand : -1;
  DragToolbarCommand(command);
}

}  // namespace COM_GUI_EX
