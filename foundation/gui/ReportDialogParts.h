// The parts that the editor's report dialogs share: a kit report list with titled columns,
// the Close button at the bottom, the highlighted row, and a scaled size centred on the
// screen.
#pragma once

#include <memory>

#include "platform/win/WinTypes.h"

class CDC;
class CImageList;
class CWnd;

namespace COM_GUI_EX {

class CGUIEXCtrlList;
class CGUIEXSmoothBtn;

struct tagReportColumn {
  UINT textId;  // 0 for a column without title
  int width;    // before scaling
  int format;   // LVCFMT_*
  bool scaled;
};

// Report view, single selection, border, grid lines, rows `rowHeight` (scaled) high.
BOOL CreateReportList(CGUIEXCtrlList& list, const RECT& rect, CWnd* parent, UINT id, int rowHeight);
void AddReportColumns(CGUIEXCtrlList& list, const tagReportColumn* columns, int count);
// A button of text 11401 "Close" (IDCANCEL), centred, its bottom `bottomMargin` (scaled) above the client's.
BOOL CreateCloseButton(CGUIEXSmoothBtn& button, CWnd* parent, int bottomMargin);
// Gives the row the highlight colour and the previous one the normal colour again; `current`
// follows. A row outside the list changes nothing.
void HighlightRow(CGUIEXCtrlList& list, int& current, int row);
// Whether a click names an existing row and column of the list.
BOOL IsCellOfList(CGUIEXCtrlList& list, int row, int column);
// The two 36 x 36 row markers of the tables, the other rows' (image 0, picture 190) and the
// current row's (image 1, picture 189), from the program's own pictures; null when they
// cannot be made (the rows then work without their marker).
std::unique_ptr<CImageList> CreateRowMarkers();
// The dialogs' white background over the whole client area.
void PaintWhiteBackground(CWnd& window, CDC* dc);
// Sizes the window to width x height pixels (already scaled for the screen) and centres it on
// the screen.
void PlaceCentred(CWnd& window, int width, int height);

}  // namespace COM_GUI_EX
