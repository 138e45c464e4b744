/*
 * Scrolls a view whose position is stored nowhere but in the window's two scroll bars. Bar
 * messages go through OnScroll and wheel messages through their own handlers, and both end in
 * OnScrollBy and ScrollToPosition, which clamps the position and moves the picture. SetScrollSizes
 * records the document's size, and UpdateBars turns it into bar ranges, then and after each
 * resize. OnPrepareDC reads the same position to shift the drawing origin.
 */
#include "platform/framework/ScrollView.h"

#include <algorithm>

#include "platform/gdi/DC.h"
#include "platform/win/Display.h"

IMPLEMENT_DYNAMIC(CScrollView, CView)

BEGIN_MESSAGE_MAP(CScrollView, CView)
  ON_WM_SIZE()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_WM_MOUSEWHEEL()
  ON_WM_MOUSEHWHEEL()
END_MESSAGE_MAP()

const SIZE CScrollView::sizeDefault = {0, 0};

namespace {

constexpr int kWheelDelta = 120;
constexpr int kWheelLines = 3;

}  // namespace

void CScrollView::SetScrollSizes(int mapMode, SIZE total, const SIZE& page, const SIZE& line) {
  m_nMapMode = mapMode;
  m_totalLog = CSize(std::max<LONG>(total.cx, 0), std::max<LONG>(total.cy, 0));
  // The default applies only when both parts are zero. A total of 2000 by 500 gives a page of 200
  // by 50 and, from that, a line of 20 by 5, so the page has to be set first.
  m_pageDev = page.cx == 0 && page.cy == 0 ? CSize(m_totalLog.cx / 10, m_totalLog.cy / 10) : CSize(page);
  m_lineDev = line.cx == 0 && line.cy == 0 ? CSize(m_pageDev.cx / 10, m_pageDev.cy / 10) : CSize(line);
  // Small documents divide down to zero; at least one pixel keeps the line commands moving.
  m_lineDev.cx = std::max<LONG>(m_lineDev.cx, 1);
  m_lineDev.cy = std::max<LONG>(m_lineDev.cy, 1);
  // Without a window there are no bars to set; OnSize brings them up to date later.
  if (m_hWnd) UpdateBars();
}

CPoint CScrollView::GetScrollPosition() const {
  if (!m_hWnd) return CPoint(0, 0);
  return CPoint(::GetScrollPos(m_hWnd, SB_HORZ), ::GetScrollPos(m_hWnd, SB_VERT));
}

// The largest position still fills the window: a total of 1000 with 300 shown gives 700. It is 0
// when everything fits.
int CScrollView::MaxPosition(int bar) const {
  CRect client;
  GetClientRect(&client);
  const int total = bar == SB_HORZ ? m_totalLog.cx : m_totalLog.cy;
  const int shown = bar == SB_HORZ ? client.Width() : client.Height();
  return std::max(total - shown, 0);
}

void CScrollView::ScrollToPosition(POINT position) {
  // The shift comes from the bar positions before and after, not from the request, so a request
  // past the end moves the picture only as far as the position really went.
  const CPoint before = GetScrollPosition();
  ::SetScrollPos(m_hWnd, SB_HORZ, std::clamp<int>(position.x, 0, MaxPosition(SB_HORZ)), TRUE);
  ::SetScrollPos(m_hWnd, SB_VERT, std::clamp<int>(position.y, 0, MaxPosition(SB_VERT)), TRUE);
  // Only the strip that comes into sight needs painting; the rest of the picture moves.
  const CPoint after = GetScrollPosition();
  // Going from 100 to 140 shifts the picture by -40, that is, upwards.
  if (after != before) ScrollWindow(before.x - after.x, before.y - after.y);
}

// Each bar's page is the client size that remains once the bars the document needs are
// shown; a bar needed in one direction can make the other one needed too.
void CScrollView::UpdateBars() {
  // Setting a bar can show or hide it, which resizes the client area and comes back here through
  // OnSize. The nested call returns, and the outer one finishes with the sizes it has worked out.
  if (m_bInsideUpdate) return;
  m_bInsideUpdate = true;
  CRect client;
  GetClientRect(&client);
  const LONG style = GetStyle();
  const int barWidth = GetSystemMetrics(SM_CXVSCROLL);
  const int barHeight = GetSystemMetrics(SM_CYHSCROLL);
  // Adds back the bars now showing, so the decision starts from the full area and does not depend
  // on the bars of the last update.
  CSize whole(client.Width() + ((style & WS_VSCROLL) ? barWidth : 0),
              client.Height() + ((style & WS_HSCROLL) ? barHeight : 0));
  bool horizontal = m_totalLog.cx > whole.cx;
  bool vertical = m_totalLog.cy > whole.cy;
  // In an area of 300 by 200 with bars of 16, a document of 400 by 190 needs the horizontal bar.
  // That leaves a height of 184, so the vertical bar is needed too.
  if (horizontal && !vertical) vertical = m_totalLog.cy > whole.cy - barHeight;
  if (vertical && !horizontal) horizontal = m_totalLog.cx > whole.cx - barWidth;
  const CSize shown(whole.cx - (vertical ? barWidth : 0), whole.cy - (horizontal ? barHeight : 0));

  // A smaller range can pull the position back, so it is noted here to move the picture by the
  // same amount afterwards.
  const CPoint before = GetScrollPosition();
  for (const int bar : {SB_HORZ, SB_VERT}) {
    const bool needed = bar == SB_HORZ ? horizontal : vertical;
    const int total = bar == SB_HORZ ? m_totalLog.cx : m_totalLog.cy;
    const int page = bar == SB_HORZ ? shown.cx : shown.cy;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE;
    // The range includes its end, so 1000 pixels run from 0 to 999. A range and page of zero hide
    // the bar.
    info.nMax = needed ? total - 1 : 0;
    info.nPage = needed ? static_cast<UINT>(std::max(page, 0)) : 0;
    ::SetScrollInfo(m_hWnd, bar, &info, TRUE);
  }
  m_bInsideUpdate = false;
  // Only the strip that comes into sight needs painting; the rest of the picture moves.
  const CPoint after = GetScrollPosition();
  if (after != before) ScrollWindow(before.x - after.x, before.y - after.y);
}

void CScrollView::OnPrepareDC(CDC* dc, CPrintInfo* info) {
  const CPoint position = GetScrollPosition();
  // Negative, so that at position 100 the document's row 100 lands on the top row of the window.
  dc->SetViewportOrg(-position.x, -position.y);
  CView::OnPrepareDC(dc, info);
}

BOOL CScrollView::OnScroll(int bar, UINT code, UINT position) {
  const int current = ::GetScrollPos(m_hWnd, bar);
  const int line = bar == SB_HORZ ? m_lineDev.cx : m_lineDev.cy;
  const int page = bar == SB_HORZ ? m_pageDev.cx : m_pageDev.cy;
  // The target may lie outside the range; ScrollToPosition clamps it.
  int target = current;
  switch (code) {
    case SB_TOP: target = 0; break;
    case SB_BOTTOM: target = MaxPosition(bar); break;
    case SB_LINEUP: target = current - line; break;
    case SB_LINEDOWN: target = current + line; break;
    case SB_PAGEUP: target = current - page; break;
    case SB_PAGEDOWN: target = current + page; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      // The message carries 16 bits; a longer document takes the bar's track position.
      SCROLLINFO info{};
      info.cbSize = sizeof info;
      info.fMask = SIF_TRACKPOS;
      const bool wide = MaxPosition(bar) > 0xFFFF;
      // If the bar cannot be asked, the position from the message is used after all.
      target = wide && ::GetScrollInfo(m_hWnd, bar, &info) ? info.nTrackPos : static_cast<int>(position);
      break;
    }
    default: return FALSE;
  }
  const CSize offset = bar == SB_HORZ ? CSize(target - current, 0) : CSize(0, target - current);
  return OnScrollBy(offset);
}

BOOL CScrollView::OnScrollBy(CSize offset) {
  const CPoint current = GetScrollPosition();
  ScrollToPosition(CPoint(current.x + offset.cx, current.y + offset.cy));
  // FALSE at either end of the range, where clamping leaves the position as it was.
  return GetScrollPosition() != current;
}

void CScrollView::OnSize(UINT type, int cx, int cy) {
  CView::OnSize(type, cx, cy);
  UpdateBars();
}

void CScrollView::OnHScroll(UINT code, UINT position, CScrollBar*) { OnScroll(SB_HORZ, code, position); }

void CScrollView::OnVScroll(UINT code, UINT position, CScrollBar*) { OnScroll(SB_VERT, code, position); }

// Three lines a notch, never more than a page; a view that cannot scroll down scrolls across.
BOOL CScrollView::OnMouseWheel(UINT, short delta, CPoint) {
  const bool vertical = MaxPosition(SB_VERT) > 0;
  if (!vertical && MaxPosition(SB_HORZ) == 0) return FALSE;
  const int line = vertical ? m_lineDev.cy : m_lineDev.cx;
  const int page = vertical ? m_pageDev.cy : m_pageDev.cx;
  // A positive turn moves towards the start, hence the minus: 120 with a line of 20 gives -60.
  int displacement = -delta * kWheelLines / kWheelDelta * line;
  // With a page of 50 that -60 becomes -50; a page of zero sets no limit.
  if (page > 0) displacement = std::clamp(displacement, -page, page);
  return OnScrollBy(vertical ? CSize(0, displacement) : CSize(displacement, 0));
}

// The horizontal wheel scrolls across by three lines a notch, to the right for a positive turn.
void CScrollView::OnMouseHWheel(UINT, short delta, CPoint) {
  if (MaxPosition(SB_HORZ) == 0) return;
  int displacement = delta * kWheelLines / kWheelDelta * m_lineDev.cx;
  if (m_pageDev.cx > 0) displacement = std::clamp<int>(displacement, -m_pageDev.cx, m_pageDev.cx);
  OnScrollBy(CSize(displacement, 0));
}
