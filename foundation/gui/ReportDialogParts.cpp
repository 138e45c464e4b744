/*
 * Supplies the pieces report dialogs are assembled from: the list and its columns, row markers, a
 * close button, and the window's background and place. The functions keep no state between calls;
 * the caller owns the list, the button and the index of the highlighted row and passes them in.
 * CreateReportList has to succeed before AddReportColumns or HighlightRow can work on the list.
 * Fixed measures go through Scale here, whereas PlaceCentred takes its size as final pixels.
 */
#include "foundation/gui/ReportDialogParts.h"

#include "foundation/common/DialogText.h"
#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/gui/ColorStyleBase.h"
#include "foundation/gui/GUIEXCtrlList.h"
#include "foundation/gui/GUIEXSmoothBtn.h"
#include "foundation/gui/GUIEXImageHelpers.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiplusBitmap.h"
#include "platform/ui/ImageList.h"
#include "platform/win/Resources.h"
#include "platform/ui/HeaderCtrl.h"
#include "platform/win/Display.h"

namespace COM_GUI_EX {

namespace {

constexpr UINT kCloseText = 11401;
constexpr int kNormalRowColour = 101;
constexpr int kHighlightRowColour = 102;
constexpr int kButtonWidth = 90;
constexpr int kButtonHeight = 28;

constexpr UINT kMarkerCurrentPicture = 189;
constexpr UINT kMarkerOtherPicture = 190;
constexpr int kMarkerSize = 36;

using dialog_text::Scale;

// GetHBITMAP blends transparent parts of the picture with white, since the 24-bit image list has
// no mask or alpha to hold them. The GDI+ picture is deleted before the result is tested, so both
// outcomes release it.
bool AddMarkerPicture(CImageList& images, UINT id) {
  Gdiplus::Bitmap* picture = nullptr;
  if (!LoadResourceImage(GetModuleHandleA(nullptr), id, "PNG", &picture) || !picture) return false;
  HBITMAP handle = nullptr;
  const bool converted = picture->GetHBITMAP(Gdiplus::Color(255, 255, 255), &handle) == Gdiplus::Ok && handle;
  delete picture;
  if (!converted) return false;
  CBitmap bitmap;
  bitmap.Attach(handle);
  return images.Add(&bitmap, static_cast<CBitmap*>(nullptr)) >= 0;
}

}  // namespace

std::unique_ptr<CImageList> CreateRowMarkers() {
  auto markers = std::make_unique<CImageList>();
  // The order of the two adds fixes the image indices: the other rows' marker becomes 0, the
  // current row's 1. A failure at any step drops the half-filled list with its unique_ptr.
  if (!markers->Create(kMarkerSize, kMarkerSize, ILC_COLOR24, 2, 0) || !AddMarkerPicture(*markers, kMarkerOtherPicture) ||
      !AddMarkerPicture(*markers, kMarkerCurrentPicture))
    return nullptr;
  return markers;
}

BOOL CreateReportList(CGUIEXCtrlList& list, const RECT& rect, CWnd* parent, UINT id, int rowHeight) {
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS;
  if (!list.Create(style, rect, parent, id)) return FALSE;
  list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_GRIDLINES);
  list.SetRowHeight(Scale(rowHeight));
  return TRUE;
}

void AddReportColumns(CGUIEXCtrlList& list, const tagReportColumn* columns, int count) {
  for (int i = 0; i < count; ++i) {
    // Kept in a local because pszText points into it until InsertColumn returns.
    CString title = columns[i].textId ? CLanguage::GetInstance().LoadText(columns[i].textId) : "";
    LVCOLUMN info{};
    info.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    info.pszText = const_cast<LPSTR>(static_cast<LPCSTR>(title));
    info.cx = columns[i].scaled ? Scale(columns[i].width) : columns[i].width;
    info.fmt = columns[i].format;
    list.InsertColumn(i, &info);
  }
}

BOOL CreateCloseButton(CGUIEXSmoothBtn& button, CWnd* parent, int bottomMargin) {
  CRect client;
  parent->GetClientRect(&client);
  const int width = Scale(kButtonWidth);
  const int height = Scale(kButtonHeight);
  // With a 400 x 300 client, a margin of 10 and a scale of one, left is (400 - 90) / 2 = 155,
  // bottom 290 and top 262.
  const int left = (client.Width() - width) / 2;
  const int bottom = client.bottom - Scale(bottomMargin);
  const CRect place(left, bottom - height, left + width, bottom);
  return button.CreateText(CLanguage::GetInstance().LoadText(kCloseText), &place, parent, IDCANCEL, nullptr, false);
}

BOOL IsCellOfList(CGUIEXCtrlList& list, int row, int column) {
  CHeaderCtrl* header = list.GetHeaderCtrl();
  // Without a header the column count is 0, so every cell is refused.
  const int columns = header ? header->GetItemCount() : 0;
  return row >= 0 && row < list.GetItemCount() && column >= 0 && column < columns ? TRUE : FALSE;
}

void HighlightRow(CGUIEXCtrlList& list, int& current, int row) {
  if (row < 0 || row >= list.GetItemCount() || row == current) return;
  // The previous index may be -1 at the start or lie past the end after rows were removed; then
  // there is no row to recolour.
  if (current >= 0 && current < list.GetItemCount()) {
    list.SetRowBkColor(current, GetStyleColor(kNormalRowColour));
    list.RedrawItem(current);
  }
  current = row;
  list.SetRowBkColor(row, GetStyleColor(kHighlightRowColour));
  list.RedrawItem(row);
}

void PaintWhiteBackground(CWnd& window, CDC* dc) {
  if (!dc) return;
  CRect client;
  window.GetClientRect(&client);
  dc->FillSolidRect(&client, RGB(255, 255, 255));
}

void PlaceCentred(CWnd& window, int w, int h) {
  // On a 1920 x 1080 screen an 800 x 600 window lands at (560, 240); one larger than the screen
  // gets a negative origin.
  const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
  window.MoveWindow((screenWidth - w) / 2, (screenHeight - h) / 2, w, h);
}

}  // namespace COM_GUI_EX
