/*
 * Lists the project's screens in order and moves one up or down when the arrow picture in its row
 * is clicked. A click goes from the list's notification to MoveScreen, which swaps the screens in
 * the project's own list and then refills the rows from it. A row's index is the screen's index,
 * and both the moves and the refill depend on that. Moves take effect at once, so closing the
 * dialog has nothing left to apply, and flags record whether a screen, and whether the current
 * one, was moved.
 */
#include "editor/DlgScreensOrder.h"

#include "editor/TavolexAppState.h"
#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/gui/DesignManagement.h"
#include "foundation/gui/GUIEXCtrlList.h"
#include "foundation/gui/GUIEXImageLbl.h"
#include "foundation/gui/GUIEXSmoothBtn.h"
#include "foundation/gui/ReportDialogParts.h"
#include "platform/gdi/Bitmap.h"
#include "platform/ui/ImageList.h"
#include "platform/win/Display.h"
#include "project/Project.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"

namespace {

constexpr UINT kScreensOrderTitleText = 13800;
constexpr UINT kIndexText = 13801;
constexpr UINT kNameText = 13802;
constexpr UINT kUpText = 13803;
constexpr UINT kDownText = 13804;
constexpr UINT kScreensOrderOkText = 501;
constexpr int kPictureSide = 36;
constexpr int kPictureColumnType = 3;
constexpr int kScreensOrderHeaderHeight = 142;
constexpr int kScreensOrderMargin = 10;
constexpr int kScreensOrderButtonWidth = 91;
constexpr int kScreensOrderButtonHeight = 31;
constexpr int kButtonArea = 55;
constexpr int kNarrowColumnChinese = 45;
constexpr int kNarrowColumn = 50;
constexpr int kColumnSlack = 15;
// Lies in the WM_APP range, which Windows leaves to applications for their private messages.
constexpr UINT kClickSettledMessage = WM_APP + 0x2111;

int OrderScale(int n) { return CParametersBase::GetInstance().Scale(n); }
LPCSTR OrderText(UINT id) { return CLanguage::GetInstance().LoadText(id); }

// No project gives no list, so callers need just one null test.
CScreensList* ScreensOf(CProject* project) { return project ? project->GetScreensList() : nullptr; }

}  // namespace

BEGIN_MESSAGE_MAP(CDlgScreensOrder, CDlgOutputBase)
  ON_NOTIFY(NM_CLICK, CDlgScreensOrder::kListId, OnListClick)
  ON_MESSAGE(kClickSettledMessage, OnClickSettled)
END_MESSAGE_MAP()

CDlgScreensOrder::CDlgScreensOrder(CWnd* parent) : CDlgOutputBase(parent), m_project(theApp.GetCurrentProject()) {
  // Centres the dialog on the primary screen: a width of 400 on a screen 1920 wide gives left =
  // (1920 - 400) >> 1 = 760. OnInitDialog applies the place once the window exists.
  const int width = OrderScale(kWidth);
  const int height = OrderScale(kHeight);
  const int left = (GetSystemMetrics(SM_CXSCREEN) - width) >> 1;
  const int top = (GetSystemMetrics(SM_CYSCREEN) - height) >> 1;
  m_place = CRect(left, top, left + width, top + height);
}

CDlgScreensOrder::~CDlgScreensOrder() = default;

BOOL CDlgScreensOrder::OnInitDialog() {
  CDlgOutputBase::OnInitDialog();
  // The caption goes and the window takes its place before the client area is read, so the layout
  // below uses the final size.
  ModifyStyle(WS_CAPTION, 0);
  MoveWindow(&m_place);
  // Has to come before CreateList, which attaches the pictures only if they exist by then.
  CreateImages();
  CRect client;
  GetClientRect(&client);
  CDesignManagement* design = CDesignManagement::GetInstance();
  m_pHeader = std::make_unique<COM_GUI_EX::CGUIEXImageLbl>();
  design->CreateHeaderLabel(m_pHeader.get(), CRect(0, 0, client.right, OrderScale(kScreensOrderHeaderHeight) - 1), "", this);
  const int buttonWidth = OrderScale(kScreensOrderButtonWidth);
  const int buttonBottom = client.bottom - OrderScale(kScreensOrderMargin);
  const CRect ok((client.Width() - buttonWidth) / 2, buttonBottom - OrderScale(kScreensOrderButtonHeight),
                 (client.Width() + buttonWidth) / 2, buttonBottom);
  m_pOk = std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>();
  m_pOk->CreateText(OrderText(kScreensOrderOkText), &ok, this, IDOK, nullptr, false);
  design->StyleButton(m_pOk.get(), 0, 1);
  CreateList(client);
  SetWindowText(OrderText(kScreensOrderTitleText));
  Fill();
  return TRUE;
}

// The pictures are the program's own; without them the rows still move, only unmarked.
void CDlgScreensOrder::CreateImages() {
  m_pImages = std::make_unique<CImageList>();
  if (!m_pImages->Create(kPictureSide, kPictureSide, ILC_COLOR24, 2, 0)) {
    m_pImages.reset();
    return;
  }
  // The order of adding sets the indices, up first and down second, and kUpImage and kDownImage
  // must agree with it. The image list copies the pixels, so the local bitmap may go at the end of
  // each pass.
  for (UINT id : {kUpPicture, kDownPicture}) {
    CBitmap picture;
    if (picture.LoadBitmap(id)) m_pImages->Add(&picture, static_cast<CBitmap*>(nullptr));
  }
}

void CDlgScreensOrder::CreateList(const CRect& client) {
  const int margin = OrderScale(kScreensOrderMargin);
  const CRect place(client.left + margin, client.top + margin, client.right - margin,
                    client.bottom - OrderScale(kButtonArea) - margin);
  m_pList = std::make_unique<COM_GUI_EX::CGUIEXCtrlList>();
  // On failure m_pList is set but has no window, which is why Fill tests the handle as well as the
  // pointer.
  if (!COM_GUI_EX::CreateReportList(*m_pList, place, this, kListId, kRowHeight)) return;
  if (m_pImages) m_pList->SetImageList(m_pImages.get(), LVSIL_SMALL);
  const int narrow = OrderScale(CLanguage::GetInstance().IsChinese() ? kNarrowColumnChinese : kNarrowColumn);
  // The name column takes what is left: with a place 500 wide and narrow columns of 45, unscaled,
  // that is 500 - 3 * 15 - 3 * 45 = 320. The four columns then fill 455 and leave 45 free.
  const int name = place.Width() - 3 * OrderScale(kColumnSlack) - 3 * narrow;
  const COM_GUI_EX::tagReportColumn columns[] = {
      {kIndexText, narrow, LVCFMT_CENTER, false},
      {kNameText, name, LVCFMT_LEFT, false},
      {kUpText, narrow, LVCFMT_CENTER, false},
      {kDownText, narrow, LVCFMT_CENTER, false},
  };
  // The order of this table fixes the column numbers that Fill writes to and OnListClick compares.
  COM_GUI_EX::AddReportColumns(*m_pList, columns, 4);
  m_pList->SetColumnType(kUpColumn, kPictureColumnType);
  m_pList->SetColumnType(kDownColumn, kPictureColumnType);
}

void CDlgScreensOrder::Fill() {
  if (!m_pList || !m_pList->GetSafeHwnd()) return;
  m_pList->DeleteAllItems();
  CScreensList* screens = ScreensOf(m_project);
  const int count = screens ? screens->GetScreenCount() : 0;
  // A null screen still gets its numbered row, without a name; skipping it would shift the later
  // rows away from their screen indices.
  for (int row = 0; row < count; ++row) {
    CString number;
    number.Format("%d", row + 1);
    m_pList->InsertItem(row, number);
    if (CScreenBase* screen = screens->GetScreenAt(row)) m_pList->SetItemText(row, kNameColumn, screen->GetPageName());
    m_pList->SetCellImage(row, kUpColumn, kUpImage);
    m_pList->SetCellImage(row, kDownColumn, kDownImage);
  }
}

void CDlgScreensOrder::OnListClick(NMHDR* header, LRESULT* result) {
  if (result) *result = 0;
  const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(header);
  if (!click || !m_pList) return;
  // A click beside the rows comes with item -1 and ends here.
  if (click->iItem < 0 || click->iItem >= m_pList->GetItemCount() || click->iSubItem < 0 || click->iSubItem > 3) return;
  // The same press can be reported more than once. Without this test a second report would undo
  // the first: up on row 3 swaps rows 2 and 3, and up on row 3 again swaps them back.
  if (m_served.pending && m_served.row == click->iItem && m_served.column == click->iSubItem &&
      m_served.point.x == click->ptAction.x && m_served.point.y == click->ptAction.y)
    return;
  m_served = {true, click->iItem, click->iSubItem, click->ptAction};
  // Arrives once every word of this press has been served.
  PostMessage(kClickSettledMessage, 0, 0);
  // Clicks on the number and name columns match neither test and move nothing.
  if (click->iSubItem == kUpColumn) MoveScreen(click->iItem, TRUE);
  if (click->iSubItem == kDownColumn) MoveScreen(click->iItem, FALSE);
}

LRESULT CDlgScreensOrder::OnClickSettled(WPARAM, LPARAM) {
  // Forgets the press, so a new click on the same spot counts again.
  m_served = {};
  return 0;
}

void CDlgScreensOrder::MoveScreen(int row, BOOL up) {
  CScreensList* screens = ScreensOf(m_project);
  if (!screens) return;
  // Taken before the swap, because the test below compares positions as they were.
  const int current = screens->GetCurrentIndex();
  const int other = up ? row - 1 : row + 1;
  // The list swaps the two screens and the page references of every control with them.
  if (!(up ? screens->MoveScreenUp(row) : screens->MoveScreenDown(row))) return;
  m_anyMoved = TRUE;
  // The current screen moves as the clicked row or as its neighbour: with current 2, up on row 3
  // gives other = 2 and sets the flag. A refused move has already returned and leaves flags and
  // rows alone.
  if (row == current || other == current) m_currentMoved = 1;
  Fill();
}

void CDlgScreensOrder::OnOK() {
  if (m_pList) m_pList->DeleteAllItems();
  EndDialog(IDOK);
}

// Cancel differs from OK only in the code returned: the swaps are already in the project and are
// not rolled back.
void CDlgScreensOrder::OnCancel() {
  if (m_pList) m_pList->DeleteAllItems();
  EndDialog(IDCANCEL);
}
