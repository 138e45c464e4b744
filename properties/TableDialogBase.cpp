/*
 * Gives dialogs built around report tables their common frame and table handling. The constructor
 * works out a centred place, LayOut moves the window there and adds the header and skin buttons,
 * and CreateOkCancel and CreateTable then add controls inside it. Each table's current row is kept
 * in a marker the caller owns, and MakeCurrent keeps the marker and the row images in step.
 * CheckNumberCells tests typed numbers and leads the user to the first bad cell.
 */
#include "properties/TableDialogBase.h"

#include <cmath>
#include <cstdlib>

#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/common/UiScale.h"
#include "foundation/gui/DesignManagement.h"
#include "foundation/gui/DesignManagementResource.h"
#include "foundation/gui/GUIEXCtrlList.h"
#include "foundation/gui/GUIEXImageHelpers.h"
#include "foundation/gui/GUIEXImageLbl.h"
#include "foundation/gui/GUIEXSmoothBtn.h"
#include "foundation/gui/ReportDialogParts.h"
#include "platform/framework/ColorDialog.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/GdiplusBitmap.h"
#include "platform/ui/HeaderCtrl.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PaintDC.h"
#include "platform/win/Display.h"
#include "platform/win/Resources.h"

namespace {

constexpr UINT kOkText = 501;
constexpr UINT kCancelText = 500;
// These sizes are unscaled; each goes through ScaledUi where it is used.
constexpr int kSkinLeft = 6;
constexpr int kSkinStep = 103;
constexpr int kSkinWidth = 100;
constexpr int kSkinHeight = 35;
constexpr int kButtonWidth = 91;
constexpr int kButtonHeight = 31;
constexpr int kButtonBottomGap = 10;
constexpr int kButtonGap = 5;
constexpr int kEdgeStrip = 3;
constexpr UINT kInvalidDataText = 10930;

// The whole text must be used up by the conversion: "12" passes, "12a" stops at the "a" and fails,
// and "12.5" passes only when whole is false. Infinity and NaN are refused, and so is "1e400",
// which overflows to infinity.
bool IsNumberText(const CString& text, bool whole) {
  const char* start = text.GetString();
  char* end = nullptr;
  if (whole)
    std::strtoll(start, &end, 10);
  else if (!std::isfinite(std::strtod(start, &end)))
    return false;
  return end != start && *end == '\0';
}


}  // namespace

BEGIN_MESSAGE_MAP(CTableDialogBase, CDlgOutputBase)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CTableDialogBase::CTableDialogBase(CWnd* parent, int width, int height) : CDlgOutputBase(parent) {
  SetPlaceSize(width, height);
}

// Centres on the primary screen and only stores the result, so a new size must be set before
// LayOut to take effect. If scaling changes nothing, 800 by 600 on a 1920 by 1080 screen starts at
// 560, 240.
void CTableDialogBase::SetPlaceSize(int width, int height) {
  const int w = ScaledUi(width);
  const int h = ScaledUi(height);
  const int left = (GetSystemMetrics(SM_CXSCREEN) - w) >> 1;
  const int top = (GetSystemMetrics(SM_CYSCREEN) - h) >> 1;
  m_place = CRect(left, top, left + w, top + h);
}

// Defined here, where the button and label classes are complete, because unique_ptr needs the full
// type to delete its object.
CTableDialogBase::~CTableDialogBase() = default;

void CTableDialogBase::LayOut(UINT captionText, const tagSkinButton* buttons, int count) {
  // The caption and the move come before GetClientRect, as the header's width is taken from the
  // final client area.
  ModifyStyle(0, WS_CAPTION);
  MoveWindow(&m_place);
  SetWindowText(CLanguage::GetInstance().LoadText(captionText));
  CRect client;
  GetClientRect(&client);
  m_pHeader = std::make_unique<COM_GUI_EX::CGUIEXImageLbl>();
  CDesignManagement::GetInstance()->CreateHeaderLabel(m_pHeader.get(), CRect(0, 0, client.right, ScaledUi(kHeaderHeight)),
                                                      "", this);
  CDesignManagementResource skin;
  // At most five buttons are made; with a count of 7 the last two entries are ignored.
  const int made = count < 5 ? count : 5;
  for (int i = 0; i < made; ++i) {
    // Before scaling the buttons start at 6, 109, 212 and so on, which leaves 3 between them.
    const int left = ScaledUi(kSkinLeft + kSkinStep * i);
    const CRect place(left, 0, left + ScaledUi(kSkinWidth), ScaledUi(kSkinHeight));
    m_skinButtons[i] = std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>();
    skin.CreateSkinButton(m_skinButtons[i].get(), place, CLanguage::GetInstance().LoadText(buttons[i].textId), this,
                          buttons[i].id);
  }
}

// Positions come from the present client area, so the window must already have its final size.
// Unscaled, a client area of 800 by 600 puts OK at 304 to 395 and Cancel at 405 to 496, both with
// their top at 559.
void CTableDialogBase::CreateOkCancel() {
  CDesignManagement* design = CDesignManagement::GetInstance();
  CLanguage& language = CLanguage::GetInstance();
  CRect client;
  GetClientRect(&client);
  const int centre = client.Width() / 2;
  const int top = client.bottom - ScaledUi(kButtonBottomGap) - ScaledUi(kButtonHeight);
  const int gap = ScaledUi(kButtonGap);
  const int width = ScaledUi(kButtonWidth);
  const CRect ok(centre - gap - width, top, centre - gap, top + ScaledUi(kButtonHeight));
  const CRect cancel(centre + gap, top, centre + gap + width, top + ScaledUi(kButtonHeight));
  m_pOk = std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>();
  m_pOk->CreateText(language.LoadText(kOkText), &ok, this, IDOK, nullptr, false);
  design->StyleButton(m_pOk.get(), 0, 1);
  m_pCancel = std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>();
  m_pCancel->CreateText(language.LoadText(kCancelText), &cancel, this, IDCANCEL, nullptr, false);
  design->StyleButton(m_pCancel.get(), 0, 1);
}

BOOL CTableDialogBase::CreateTable(COM_GUI_EX::CGUIEXCtrlList& table, const CRect& place, UINT id,
                                   const COM_GUI_EX::tagReportColumn* columns, int count) {
  if (!COM_GUI_EX::CreateReportList(table, place, this, id, kRowHeight)) return FALSE;
  COM_GUI_EX::AddReportColumns(table, columns, count);
  // One marker image list serves every table of the dialog and is made with the first. If it
  // cannot be made, the table still works without row images and the result is TRUE.
  if (!m_pMarkers) m_pMarkers = COM_GUI_EX::CreateRowMarkers();
  if (m_pMarkers) table.SetImageList(m_pMarkers.get(), LVSIL_SMALL);
  return TRUE;
}

// The stored index can outlive its row, so it is checked against the present row count; an empty
// table gives -1.
int CTableDialogBase::CurrentRowOf(COM_GUI_EX::CGUIEXCtrlList& table, const tagRowMarker& marker) {
  return marker.current >= 0 && marker.current < table.GetItemCount() ? marker.current : -1;
}

void CTableDialogBase::MakeCurrent(COM_GUI_EX::CGUIEXCtrlList& table, tagRowMarker& marker, int row) {
  const int rows = table.GetItemCount();
  // A row that moved into the current place after a removal carries no marker yet.
  const bool unmarked = row >= 0 && row < rows && table.GetCellImage(row, 0) != kMarkerCurrentImage;
  if (row == marker.current && !unmarked) return;
  // Moving from row 2 to row 5 makes 2 the previous row and swaps both images. Marking the same
  // row again keeps the older previous row. A row of -1 leaves no current row and turns the old
  // one's image back.
  if (row != marker.current) marker.previous = marker.current;
  marker.current = row;
  if (marker.previous >= 0 && marker.previous < rows && marker.previous != row) table.SetCellImage(marker.previous, 0, kMarkerOtherImage);
  if (row >= 0 && row < rows) table.SetCellImage(row, 0, kMarkerCurrentImage);
  if (table.GetSafeHwnd()) table.Invalidate();
}

void CTableDialogBase::RemoveCurrentRow(COM_GUI_EX::CGUIEXCtrlList& table, tagRowMarker& marker) {
  const int current = CurrentRowOf(table, marker);
  if (current < 0) return;
  // Open cell editors are closed first, while the row they belong to still exists.
  table.HideEditors();
  table.DeleteItem(current);
  if (table.GetItemCount() > 0) {
    // The old indexes refer to positions before the removal, so the marker starts afresh and row 0
    // becomes current, wherever the removed row was.
    marker = {};
    MakeCurrent(table, marker, 0);
    table.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }
  RepaintTableStrips(table);
}

// Repaints the dialog's area around the table's edges as well as the table. The rectangles are
// turned into the dialog's client coordinates because InvalidateRect is called on the dialog, not
// on the list.
void CTableDialogBase::RepaintTableStrips(COM_GUI_EX::CGUIEXCtrlList& table) {
  if (!table.GetSafeHwnd()) return;
  CRect place;
  table.GetWindowRect(&place);
  ScreenToClient(&place);
  // One row height stands in for the header's bottom when the table has no header window.
  int headerBottom = place.top + ScaledUi(kRowHeight);
  if (CHeaderCtrl* header = table.GetHeaderCtrl(); header && header->GetSafeHwnd()) {
    CRect headerPlace;
    header->GetWindowRect(&headerPlace);
    ScreenToClient(&headerPlace);
    headerBottom = headerPlace.bottom;
  }
  const int strip = ScaledUi(kEdgeStrip);
  const CRect under(place.left, headerBottom, place.right, headerBottom + ScaledUi(kRowHeight));
  const CRect left(place.left, place.top, place.left + strip, place.bottom);
  const CRect right(place.right - strip, place.top, place.right, place.bottom);
  for (const CRect& part : {under, left, right}) InvalidateRect(&part, FALSE);
  table.Invalidate(FALSE);
}

// Returns true only when the colour really changed, so cancelling or choosing the same colour does
// not count as an edit.
bool CTableDialogBase::PickCellColour(COM_GUI_EX::CGUIEXCtrlList& table, int row, int column) {
  const COLORREF old = table.GetCellBkColor(row, column);
  CColorDialog dialog(old, CC_FULLOPEN | CC_RGBINIT, this);
  if (dialog.DoModal() != IDOK || dialog.GetColor() == old) return false;
  table.SetCellBkColor(row, column, dialog.GetColor());
  table.RedrawItem(row);
  return true;
}

bool CTableDialogBase::AddResourceBitmap(CImageList& images, UINT id) {
  CBitmap bitmap;
  if (!bitmap.LoadBitmap(id)) return false;
  // The typed null means no mask is given. The image list copies the pixels, so the local bitmap
  // may go when the function returns; a negative index means failure.
  return images.Add(&bitmap, static_cast<CBitmap*>(nullptr)) >= 0;
}

// The caller gives the number of columns; a row or column of -1, as from a click outside the
// cells, is refused.
bool CTableDialogBase::IsClickOnCell(COM_GUI_EX::CGUIEXCtrlList& table, int row, int column, int columns) {
  return row >= 0 && row < table.GetItemCount() && column >= 0 && column < columns;
}

void CTableDialogBase::OnPaint() {
  // The paint DC must be created even for a plain background: it validates the dirty area, without
  // which Windows would keep sending WM_PAINT.
  CPaintDC dc(this);
  COM_GUI_EX::PaintWhiteBackground(*this, &dc);
}

// Checks row by row and stops at the first bad cell, so the user sees one message at a time. Blank
// cells pass, and spaces around a number are trimmed from a copy, not from the cell. On false a
// cell is left in editing, so the caller should keep the dialog open.
bool CTableDialogBase::CheckNumberCells(COM_GUI_EX::CGUIEXCtrlList& table, const tagNumberColumn* columns, int count) {
  for (int row = 0; row < table.GetItemCount(); ++row) {
    for (int i = 0; i < count; ++i) {
      CString text = table.GetItemText(row, columns[i].column);
      text.Trim();
      if (text.IsEmpty() || IsNumberText(text, columns[i].whole)) continue;
      CLanguage& language = CLanguage::GetInstance();
      CString message;
      message.Format(language.LoadText(kInvalidDataText), language.LoadText(columns[i].nameText));
      AfxMessageBox(message, MB_OK);
      // Editing starts after the message box has closed, since the box would take the focus from
      // the cell.
      table.EditCell(row, columns[i].column);
      table.BeginCellEdit(row, columns[i].column);
      return false;
    }
  }
  return true;
}
