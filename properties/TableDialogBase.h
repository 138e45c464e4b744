// What the editor's table dialogs share: the white client under a header band with blue skin
// buttons along its top, OK and Cancel centred at the bottom, and tables whose first column
// marks the current row with a picture. Each table keeps its own current row; a row index
// that no longer names a row (after rows were removed) counts as none.
#pragma once

#include <memory>

#include "properties/DlgOutputBase.h"

class CImageList;
namespace COM_GUI_EX {
class CGUIEXCtrlList;
class CGUIEXImageLbl;
class CGUIEXSmoothBtn;
struct tagReportColumn;
}  // namespace COM_GUI_EX

class CTableDialogBase : public CDlgOutputBase {
 public:
  static constexpr int kHeaderHeight = 142;
  static constexpr UINT kMarkerCurrentPicture = 189;
  static constexpr UINT kMarkerOtherPicture = 190;
  static constexpr int kMarkerOtherImage = 0;
  static constexpr int kMarkerCurrentImage = 1;
  static constexpr int kRowHeight = 18;

  struct tagSkinButton {
    UINT id;
    UINT textId;
  };

  // The current row of one table and the one before it; -1 for none.
  struct tagRowMarker {
    int current = -1;
    int previous = -1;
  };

  ~CTableDialogBase() override;

  // The row the marker names, or -1 when it names none of the table's rows.
  static int CurrentRowOf(COM_GUI_EX::CGUIEXCtrlList& table, const tagRowMarker& marker);

 protected:
  // width x height (scaled), centred on the primary screen.
  CTableDialogBase(CWnd* parent, int width, int height);

  // A new size before the window is laid out, still centred.
  void SetPlaceSize(int width, int height);
  // Caption, place, header band and the skin buttons (100 x 35 from x = 6, 103 apart).
  void LayOut(UINT captionText, const tagSkinButton* buttons, int count);
  // OK and Cancel, 91 x 31, 10 above the bottom, 5 either side of the centre line.
  void CreateOkCancel();
  // A report table of rows 18 high with the marker pictures as its small images.
  BOOL CreateTable(COM_GUI_EX::CGUIEXCtrlList& table, const CRect& place, UINT id,
                   const COM_GUI_EX::tagReportColumn* columns, int count);
  // Moves the marker to `row`; nothing when it is already there. A row outside the table
  // is not drawn, whichever of the two it is.
  static void MakeCurrent(COM_GUI_EX::CGUIEXCtrlList& table, tagRowMarker& marker, int row);
  // Remove: the current row goes (open cell editors closed first) and row 0, if any, takes
  // the marker and the selection; nothing without a current row.
  void RemoveCurrentRow(COM_GUI_EX::CGUIEXCtrlList& table, tagRowMarker& marker);
  // After rows came or went: the strip under the table's header and its two edges, where
  // the rows' old pictures would stay.
  void RepaintTableStrips(COM_GUI_EX::CGUIEXCtrlList& table);
  // The colour dialog on a colour cell; true when the cell took a new colour.
  bool PickCellColour(COM_GUI_EX::CGUIEXCtrlList& table, int row, int column);
  // The marker pictures the tables share (null before the first table, or without them);
  // a dialog appends its own cell pictures after the two markers.
  CImageList* GetMarkerImages() const { return m_pMarkers.get(); }
  // One bitmap of the program's own resources (type 2) added to the list; false without it.
  static bool AddResourceBitmap(CImageList& images, UINT id);
  // Whether a click names an existing row and one of the first `columns` columns.
  static bool IsClickOnCell(COM_GUI_EX::CGUIEXCtrlList& table, int row, int column, int columns);

  // A column whose cells hold numbers, and the text that names it to the person.
  struct tagNumberColumn {
    int column;
    UINT nameText;
    bool whole;  // no fraction: a station or an address
  };
  // The first cell of these columns (row by row) whose text is no number is refused: the
  // message names its column ("Please input valid data. (Max Value)") and the cell opens for
  // editing, so nothing typed is stored as another value. True when every such cell holds a
  // number or nothing.
  static bool CheckNumberCells(COM_GUI_EX::CGUIEXCtrlList& table, const tagNumberColumn* columns, int count);

  void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  CRect m_place;
  std::unique_ptr<COM_GUI_EX::CGUIEXImageLbl> m_pHeader;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_skinButtons[5];
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_pOk;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_pCancel;
  std::unique_ptr<CImageList> m_pMarkers;
};
