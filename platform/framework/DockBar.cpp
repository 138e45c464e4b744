/*
 * Holds control bars in rows along one side of a frame and places them inside its own window.
 * m_rows stores only the order and the wanted offset of each bar; Arrange works out the real
 * rectangles from it each time, for sizing, hit testing and moving alike. Docking changes m_rows
 * but moves nothing: the bars reach their places at the next WM_SIZEPARENT, which records the
 * side's length, takes the strip and then calls ArrangeBars.
 */
#include "platform/framework/DockBar.h"

#include <algorithm>

#include "platform/gdi/DC.h"
#include "platform/ui/PaintDC.h"

IMPLEMENT_DYNAMIC(CDockBar, CControlBar)

BEGIN_MESSAGE_MAP(CDockBar, CControlBar)
  ON_MESSAGE(WM_SIZEPARENT, OnSizeParentMessage)
  ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CDockBar::Create(CWnd* parent, DWORD style, UINT id) {
  // Only the bar bits of `style` are used. The window styles are fixed below, and the empty
  // rectangle lasts until the first layout.
  m_dwStyle = style & CBRS_ALL;
  SetBorders(0, 0, 0, 0);
  if (!CWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0),
                    parent, id))
    return FALSE;
  JoinFrame(parent);
  return TRUE;
}

CSize CDockBar::BarSize(CControlBar* bar, int length) const {
  // A hidden bar counts as 0 by 0, which makes Arrange skip it while it keeps its place in its
  // row.
  if (!bar->m_hWnd || !(bar->GetStyle() & WS_VISIBLE)) return CSize(0, 0);
  if (bar->m_dwStyle & CBRS_SIZE_DYNAMIC)
    return bar->CalcDynamicLayout(length > 0 ? length : -1, Horizontal() ? LM_HORZ | LM_HORZDOCK : LM_VERTDOCK);
  return bar->CalcFixedLayout(FALSE, Horizontal());
}

// Each bar at its wanted offset unless the bar before it reaches further; a bar that would
// reach past the end of the side starts a new line (the bars after it in the row follow it
// there, each right after the one before), and the first bar of a line is pulled back
// towards the start so that it ends inside.
CDockBar::Arrangement CDockBar::Arrange() const {
  // A length of 0 means no limit and switches off both the wrapping and the pull-back below.
  const int length = m_wrapping ? m_length : 0;
  Arrangement arrangement;
  int start = 0;
  for (const Row& row : m_rows) {
    const int rowStart = start;
    int lineThickness = 0;
    int end = 0;
    bool wrapped = false;
    for (const Docked& docked : row) {
      const CSize size = BarSize(docked.bar, length);
      if (size.cx <= 0 && size.cy <= 0) continue;
      const int along = Horizontal() ? size.cx : size.cy;
      const int across = Horizontal() ? size.cy : size.cx;
      int offset = wrapped ? end : std::max(end, docked.position);
      // With a length of 300, a 200 wide bar and then a 150 wide one wanted at 200 would end at
      // 350, so the second goes to offset 0 on a new line. A 50 wide bar after it follows at 150.
      if (length > 0 && offset + along > length && end > 0) {
        start += lineThickness;
        lineThickness = 0;
        offset = 0;
        wrapped = true;
      } else if (length > 0 && offset + along > length) {
        // First on its line, so wrapping would not help: a 100 wide bar wanted at 250 in a length
        // of 300 moves back to 200. A bar longer than the side starts at 0.
        offset = std::max(length - along, 0);
      }
      const CRect rect = Horizontal() ? CRect(CPoint(offset, start), size) : CRect(CPoint(start, offset), size);
      arrangement.bars.push_back(Placed{docked.bar, rect});
      end = offset + along;
      lineThickness = std::max(lineThickness, across);
      arrangement.along = std::max(arrangement.along, end);
    }
    start += lineThickness;
    // Every row gets an entry, 0 if all its bars are hidden and the sum of its lines if it
    // wrapped, so the indices match those of m_rows.
    arrangement.rowThickness.push_back(start - rowStart);
  }
  return arrangement;
}

std::vector<int> CDockBar::RowThickness() const { return Arrange().rowThickness; }

void CDockBar::SetWrapping(BOOL wrap) { m_wrapping = wrap != FALSE; }

// The row whose strip holds `across`; -1 before the first, the row count past the last.
int CDockBar::RowAt(int across) const {
  if (across < 0) return -1;
  const std::vector<int> thickness = RowThickness();
  int start = 0;
  for (std::size_t i = 0; i < thickness.size(); ++i) {
    // Rows without thickness cannot be hit. For thicknesses 26, 0 and 30, a value of 26 gives row
    // 2 and 56 gives 3, past the last.
    if (thickness[i] > 0 && across < start + thickness[i]) return static_cast<int>(i);
    start += thickness[i];
  }
  return static_cast<int>(m_rows.size());
}

void CDockBar::InsertIntoRow(Row& row, CControlBar* bar, int position) {
  // Rows stay sorted by wanted offset, as Arrange needs; a bar with an equal offset goes after
  // those already there.
  const auto at = std::find_if(row.begin(), row.end(), [&](const Docked& docked) { return docked.position > position; });
  row.insert(at, Docked{bar, position});
}

void CDockBar::Adopt(CControlBar* bar) {
  if (bar->m_pDockBar && bar->m_pDockBar != this) bar->m_pDockBar->RemoveControlBar(bar);
  // Removed here as well, so a bar moved within this dock bar is not listed twice. This may erase
  // its old row and shift the rows after it, and it clears m_pDockBar, which is therefore set only
  // afterwards.
  RemoveControlBar(bar);
  if (::GetParent(bar->m_hWnd) != m_hWnd) ::SetParent(bar->m_hWnd, m_hWnd);
  bar->m_pDockBar = this;
  if (!bar->m_pDockSite) bar->m_pDockSite = m_pDockSite;
  // The bar takes over this side's alignment, so its orientation follows when it moves from a
  // horizontal side to a vertical one.
  bar->SetBarStyle((bar->GetBarStyle() & ~CBRS_ALIGN_ANY) | (m_dwStyle & CBRS_ALIGN_ANY));
}

void CDockBar::DockControlBar(CControlBar* bar, LPCRECT rect) {
  if (!bar || !bar->m_hWnd) return;
  if (!rect) {
    PlaceControlBar(bar, GetRowCount(), 0);
    return;
  }
  CRect place(*rect);
  // The caller's rectangle is in screen coordinates, while the rows are measured in this window's
  // client area.
  ScreenToClient(&place);
  // The row under the rectangle's middle, among the rows as they are shown with the bar's
  // own still in its place: a rectangle a bar's height under a bar meets the row that
  // follows that bar's row, however thick the rows are.
  const int across = place.top < 0 && Horizontal()   ? place.top
                     : place.left < 0 && !Horizontal() ? place.left
                     : Horizontal()                    ? place.CenterPoint().y
                                                       : place.CenterPoint().x;
  const int along = std::max<int>(Horizontal() ? place.left : place.top, 0);
  int row = RowAt(across);
  int ownRow = -1;
  int ownPosition = 0;
  // Looked up before the removal, which would erase the row if the bar is alone in it and make
  // `row` refer to the old numbering.
  const bool here = FindControlBar(bar, ownRow, ownPosition) != FALSE;
  const bool alone = here && m_rows[static_cast<std::size_t>(ownRow)].size() == 1;
  RemoveControlBar(bar);
  if (row < 0) {
    m_rows.insert(m_rows.begin(), Row{});
    PlaceControlBar(bar, 0, along);
    return;
  }
  if (alone && ownRow == row) {
    // The bar's own row has just vanished, so an empty one is put back at the same index. It
    // survives the removal inside Adopt, which erases a row only after finding the bar in it.
    m_rows.insert(m_rows.begin() + row, Row{});
  } else if (alone && ownRow < row) {
    // With the bar alone in row 0 and dropped on row 1, the target has become row 0 after the
    // removal.
    --row;
  }
  PlaceControlBar(bar, row, along);
}

void CDockBar::PlaceControlBar(CControlBar* bar, int row, int position) {
  if (!bar || !bar->m_hWnd) return;
  // Adopt comes before the row count is tested because it can erase a row; an index that is now
  // too large simply opens a new last row.
  Adopt(bar);
  if (row < 0) row = 0;
  if (row >= GetRowCount()) {
    m_rows.emplace_back();
    row = GetRowCount() - 1;
  }
  InsertIntoRow(m_rows[static_cast<std::size_t>(row)], bar, std::max(position, 0));
  Invalidate();
}

BOOL CDockBar::RemoveControlBar(CControlBar* bar) {
  for (auto row = m_rows.begin(); row != m_rows.end(); ++row) {
    const auto found = std::find_if(row->begin(), row->end(), [&](const Docked& docked) { return docked.bar == bar; });
    if (found == row->end()) continue;
    row->erase(found);
    // Empty rows are dropped at once. The loop must end here, since erasing invalidates its
    // iterator.
    if (row->empty()) m_rows.erase(row);
    if (bar->m_pDockBar == this) bar->m_pDockBar = nullptr;
    return TRUE;
  }
  return FALSE;
}

BOOL CDockBar::FindControlBar(const CControlBar* bar, int& row, int& position) const {
  for (std::size_t r = 0; r < m_rows.size(); ++r)
    for (const Docked& docked : m_rows[r])
      if (docked.bar == bar) {
        row = static_cast<int>(r);
        // This is the wanted offset, which can differ from where Arrange puts the bar. Both
        // outputs stay untouched when the bar is not found.
        position = docked.position;
        return TRUE;
      }
  return FALSE;
}

CSize CDockBar::CalcFixedLayout(BOOL stretch, BOOL horz) {
  const Arrangement arrangement = Arrange();
  int across = 0;
  // With no visible bars the sum is 0, so the dock bar takes no space from the frame.
  for (int thickness : arrangement.rowThickness) across += thickness;
  const int along = stretch ? 32767 : arrangement.along;
  return horz ? CSize(along, across) : CSize(across, along);
}

void CDockBar::ArrangeBars() {
  for (const Placed& placed : Arrange().bars)
    placed.bar->MoveWindow(placed.rect.left, placed.rect.top, placed.rect.Width(), placed.rect.Height(), TRUE);
}

LRESULT CDockBar::OnSizeParentMessage(WPARAM wParam, LPARAM lParam) {
  // The length must be stored before the base handler runs, because that handler asks
  // CalcFixedLayout for the thickness, which depends on where rows wrap, and then shrinks this
  // same rectangle.
  if (const auto* layout = reinterpret_cast<const AFX_SIZEPARENTPARAMS*>(lParam))
    m_length = Horizontal() ? layout->rect.right - layout->rect.left : layout->rect.bottom - layout->rect.top;
  const LRESULT result = CControlBar::OnSizeParent(wParam, lParam);
  ArrangeBars();
  return result;
}

void CDockBar::OnPaint() {
  CPaintDC dc(this);
  DoPaint(&dc);
}
