// A dock bar: the strip along one side of a frame that holds docked bars in rows (columns
// on the left and right). A bar is docked at a rectangle: the row under the rectangle's
// middle as the rows are shown (the bar's own row counting; a new first row for a rectangle
// that starts before the dock bar, a new row past the last), at the rectangle's left edge,
// pushed along past the bars before it. Hidden bars take no room; a
// row with nothing shown takes none either. A row longer than the dock bar wraps, as the
// desktop platform's docked bars do: a bar that does not fit after the ones before it starts
// a new line at the start of the side, and a toolbar longer than the whole side wraps its
// buttons, so that every bar and button shows inside the frame.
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
  // On by default. Off, the rows keep their one line however long, so that an arrangement
  // made from the bars' places (each placed by the window rectangles of the bars before it)
  // reads the places of the rows it is making rather than of the lines they wrap into.
  void SetWrapping(BOOL wrap);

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

  struct Placed {
    CControlBar* bar;
    CRect rect;  // in the dock bar
  };
  struct Arrangement {
    std::vector<Placed> bars;
    std::vector<int> rowThickness;  // across the dock bar, all its lines (0: nothing shown)
    int along = 0;                  // the longest line
  };

  // The bar's size in a line `length` long (0: as long as it likes).
  CSize BarSize(CControlBar* bar, int length) const;
  // Where every shown bar goes, rows wrapped into the length the frame gave the dock bar.
  Arrangement Arrange() const;
  // Thickness of each row across the dock bar (0 when nothing in it is shown).
  std::vector<int> RowThickness() const;
  int RowAt(int across) const;
  void InsertIntoRow(Row& row, CControlBar* bar, int position);
  void Adopt(CControlBar* bar);
  void ArrangeBars();
  bool Horizontal() const { return (m_dwStyle & CBRS_ORIENT_HORZ) != 0; }

  std::vector<Row> m_rows;
  int m_length = 0;  // along the frame's side, as the frame's last layout gave it; 0 unknown
  bool m_wrapping = true;
};
