// A dock bar: the strip along one side of a frame that holds docked bars in rows (columns
// on the left and right). A bar is docked at a rectangle: the row under the rectangle's
// middle as the rows are shown (the bar's own row counting; a new first row for a rectangle
// that starts before the dock bar, a new row past the last), at the rectangle's left edge,
// pushed along past the bars before it. Hidden bars take no room; a
// row with nothing shown takes none either.
#pragma once

#include <vector>

#include "platform/framework/ControlBar.h"

constexpr UINT AFX_IDW_DOCKBAR_LEFT = 0xE81C;
constexpr UINT AFX_IDW_DOCKBAR_RIGHT = 0xE81D;
constexpr UINT AFX_IDW_DOCKBAR_BOTTOM = 0xE81E;

class CDockBar : public CControlBar {
  DECLARE_DYNAMIC(CDockBar)

 public:
  CDockBar() { m_bAutoDelete = TRUE; }

  // `style` names the side (CBRS_ALIGN_*); the id is the side's AFX_IDW_DOCKBAR_*.
  BOOL Create(CWnd* parent, DWORD style, UINT id);
  BOOL IsDockBar() const override { return TRUE; }

  // Takes the bar from wherever it is docked; `rect` in screen coordinates, or null for a
  // new last row.
  void DockControlBar(CControlBar* bar, LPCRECT rect = nullptr);
  // Puts the bar at row `row` (a new last row when past the end), offset `position`.
  void PlaceControlBar(CControlBar* bar, int row, int position);
  BOOL RemoveControlBar(CControlBar* bar);
  // Where a docked bar sits, for saving; FALSE when it is not here.
  BOOL FindControlBar(const CControlBar* bar, int& row, int& position) const;
  int GetRowCount() const { return static_cast<int>(m_rows.size()); }

  CSize CalcFixedLayout(BOOL stretch, BOOL horz) override;
  void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}

 protected:
  LRESULT OnSizeParentMessage(WPARAM wParam, LPARAM lParam);
  void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  struct Docked {
    CControlBar* bar;
    int position;  // wanted offset along the row
  };
  using Row = std::vector<Docked>;

  CSize BarSize(CControlBar* bar) const;
  // Thickness of each row across the dock bar (0 when nothing in it is shown).
  std::vector<int> RowThickness() const;
  int RowAt(int across) const;
  void InsertIntoRow(Row& row, CControlBar* bar, int position);
  void Adopt(CControlBar* bar);
  void ArrangeBars();
  bool Horizontal() const { return (m_dwStyle & CBRS_ORIENT_HORZ) != 0; }

  std::vector<Row> m_rows;
};
