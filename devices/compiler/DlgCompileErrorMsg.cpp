/*
 * Shows the compile errors in a report list under a white heading band and turns a click into a
 * place for the project to go to. OnInitDialog sizes the window, creates the list, lets
 * CCompileError fill it and then widens columns and window to suit the texts. OnListClick moves
 * the highlight and, in the action column, hands the row's entry to the project and ends the
 * dialog. A row finds its entry through GetEntryAtRow; the project and the errors are plain
 * pointers that the dialog does not delete.
 */
#include "devices/compiler/DlgCompileErrorMsg.h"

#include <algorithm>

#include "devices/compiler/CompileError.h"
#include "foundation/common/DialogText.h"
#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/gui/DesignManagement.h"
#include "foundation/gui/GUIEXCtrlList.h"
#include "foundation/gui/GUIEXDC.h"
#include "foundation/gui/GUIEXImageData.h"
#include "foundation/gui/GUIEXSmoothBtn.h"
#include "foundation/gui/PictureManagement.h"
#include "foundation/gui/ReportDialogParts.h"
#include "platform/win/Display.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PaintDC.h"
#include "project/Project.h"

namespace {

constexpr UINT kTitleText = 13200;
constexpr UINT kHeadingText = 13252;
constexpr UINT kDeleteQuestionText = 13300;
constexpr int kWidth = 780;
constexpr int kHeight = 480;
constexpr int kBandHeight = 50;
constexpr int kMargin = 10;
constexpr int kBottomSpace = 45;
constexpr int kRowHeight = 18;
constexpr int kHeadingPoints = 14;
// Compared with the scaled band height: an unscaled band of 50 takes the small picture, a band of
// 81 or more the large one.
constexpr int kSmallBandLimit = 81;
constexpr int kLargeWarningPicture = 32;
constexpr int kSmallWarningPicture = 33;
constexpr int kButtonMargin = 10;
constexpr int kLocationColumn = 2;
constexpr int kMessageColumn = 3;
constexpr int kListBorders = 4;

using dialog_text::Scale;

// The order is fixed by the column numbers used elsewhere: kLocationColumn is 2, kMessageColumn 3
// and kActionColumn 4. A column inserted or moved here needs those three changed with it.
const COM_GUI_EX::tagReportColumn kColumns[] = {
    {11402, 40, LVCFMT_LEFT, false},  {0, 0, LVCFMT_LEFT, false},       {13201, 210, LVCFMT_LEFT, false},
    {13202, 375, LVCFMT_LEFT, false}, {13206, 90, LVCFMT_CENTER, true},
};

}  // namespace

BEGIN_MESSAGE_MAP(CDlgCompileErrorMsg, CDialogEx)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_NOTIFY(NM_CLICK, CDlgCompileErrorMsg::kListId, OnListClick)
END_MESSAGE_MAP()

CDlgCompileErrorMsg::CDlgCompileErrorMsg(CProject* project, CCompileError* errors, CWnd* parent)
    : CDialogEx(kTemplateId, parent),
      m_pProject(project),
      m_pErrors(errors),
      m_pList(std::make_unique<COM_GUI_EX::CGUIEXCtrlList>()),
      m_pClose(std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>()) {}

// Defined here because the unique_ptr members need the complete control types to delete them, and
// the header only declares those types.
CDlgCompileErrorMsg::~CDlgCompileErrorMsg() = default;

int CDlgCompileErrorMsg::BandHeight() const { return Scale(kBandHeight); }

BOOL CDlgCompileErrorMsg::OnInitDialog() {
  CDialogEx::OnInitDialog();
  SetWindowText(CLanguage::GetInstance().LoadText(kTitleText));
  COM_GUI_EX::PlaceCentred(*this, kWidth, kHeight);
  CRect client;
  GetClientRect(&client);
  const CRect listPlace(client.left + Scale(kMargin), client.top + BandHeight(), client.right - Scale(kMargin),
                        client.bottom - Scale(kBottomSpace));
  COM_GUI_EX::CreateReportList(*m_pList, listPlace, this, kListId, kRowHeight);
  COM_GUI_EX::AddReportColumns(*m_pList, kColumns, static_cast<int>(std::size(kColumns)));
  if (m_pErrors) m_pErrors->FillListView(m_pList.get());
  // The rows must be in the list by now, since the fit measures their texts.
  FitColumnsToTexts();
  // Created after the fit, which may widen the dialog but moves only the list; a button placed
  // earlier would stay where the narrower window had put it.
  COM_GUI_EX::CreateCloseButton(*m_pClose, this, kButtonMargin);
  return TRUE;
}

// A place or a message longer than its column widens the column, and the dialog with it (as
// far as the screen allows), so that each shows whole: a place names the page and the control
// and a message the registers it is about.
void CDlgCompileErrorMsg::FitColumnsToTexts() {
  // Starts with the vertical scroll bar and the borders, so that a long list's scroll bar does not
  // cover the last column.
  int needed = ::GetSystemMetrics(SM_CXVSCROLL) + kListBorders;
  for (int column = 0; column < static_cast<int>(std::size(kColumns)); ++column) {
    const int fixed = m_pList->GetColumnWidth(column);
    if (column == kLocationColumn || column == kMessageColumn) {
      // Autosizing can also shrink a column, so the designed width is put back as a minimum: a
      // column of 375 stays 375 when its texts need 300, and becomes 460 when they need 460.
      m_pList->SetColumnWidth(column, LVSCW_AUTOSIZE_USEHEADER);
      if (m_pList->GetColumnWidth(column) < fixed) m_pList->SetColumnWidth(column, fixed);
    }
    needed += m_pList->GetColumnWidth(column);
  }
  CRect place;
  m_pList->GetWindowRect(&place);
  const int extra = needed - place.Width();
  if (extra <= 0) return;
  CRect window;
  GetWindowRect(&window);
  // The window grows by just the missing width and stops at the screen's. It is centred again
  // across the screen and keeps its top and height.
  const int width = std::min(window.Width() + extra, ::GetSystemMetrics(SM_CXSCREEN));
  MoveWindow((::GetSystemMetrics(SM_CXSCREEN) - width) / 2, window.top, width, window.Height());
  CRect client;
  GetClientRect(&client);
  // The list does not follow its parent by itself, so it is laid out again with the margins
  // OnInitDialog used.
  m_pList->MoveWindow(client.left + Scale(kMargin), client.top + BandHeight(), client.Width() - 2 * Scale(kMargin),
                      client.Height() - BandHeight() - Scale(kBottomSpace));
}

// OnPaint covers the whole client area, so erasing first would only add flicker.
BOOL CDlgCompileErrorMsg::OnEraseBkgnd(CDC*) { return TRUE; }

void CDlgCompileErrorMsg::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  // Everything is drawn on this surface and copied to the window in one step at the end.
  COM_GUI_EX::CGUIEXDC surface(&dc, client.Width(), client.Height());
  surface.Clear(RGB(255, 255, 255));
  const int band = BandHeight();
  const int pictureIndex = band < kSmallBandLimit ? kSmallWarningPicture : kLargeWarningPicture;
  int pictureWidth = 0;
  int pictureHeight = 0;
  CPictureManagement* pictures = CPictureManagement::GetInstance();
  if (pictures->GetImageSize(pictureIndex, &pictureWidth, &pictureHeight)) {
    // White counts as transparent only while the picture is drawn.
    surface.SetColorKey(true, RGB(255, 255, 255));
    surface.DrawImage(pictures->GetImage(pictureIndex), Scale(kMargin), (band - pictureHeight) / 2, pictureWidth,
                      pictureHeight, false);
    surface.SetColorKey(false, RGB(255, 255, 255));
  }
  // The heading starts one margin to the right of the picture: at scale 1, a picture 32 wide gives
  // 10 * 2 + 32 = 52.
  const int textLeft = Scale(kMargin) * 2 + pictureWidth;
  const CRect heading(textLeft, 0, client.right - Scale(kMargin), band);
  surface.SetFont(CDesignManagement::GetInstance()->GetFaceName(), kHeadingPoints);
  surface.DrawText(CLanguage::GetInstance().LoadText(kHeadingText), &heading, COM_GUI_EX::GUIEX_ALIGN_LEFT, true);
  surface.BltTo(&dc, 0, 0);
}

void CDlgCompileErrorMsg::OnListClick(NMHDR* header, LRESULT* result) {
  if (result) *result = 0;
  const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(header);
  if (!click || !COM_GUI_EX::IsCellOfList(*m_pList, click->iItem, click->iSubItem)) return;
  // Kept before HighlightRow runs, because the loop below recolours both the row that loses the
  // highlight and the one that gains it. It is -1 on the first click.
  const int previous = m_nHighlighted;
  COM_GUI_EX::HighlightRow(*m_pList, m_nHighlighted, click->iItem);
  // The action cells keep their own colours through the row's highlight.
  for (int row : {previous, m_nHighlighted}) {
    const tagCompileErrorEntry* shown = m_pErrors ? m_pErrors->GetEntryAtRow(row) : nullptr;
    if (shown) m_pList->SetCellBkColor(row, kActionColumn, CCompileError::GetActionColor(shown->code));
  }
  // A click in another column only moves the highlight.
  if (click->iSubItem != kActionColumn || !m_pErrors) return;
  tagCompileErrorEntry* entry = m_pErrors->GetEntryAtRow(click->iItem);
  if (!entry) return;
  if (m_pProject) m_pProject->SetErrorFocus(*entry);
  // Where the suggested action is a deletion the user confirms first; an answer other than OK
  // leaves the table open.
  if (CCompileError::SuggestsDelete(entry->code)) {
    const int answer = ::MessageBoxA(m_hWnd, CLanguage::GetInstance().LoadText(kDeleteQuestionText),
                                     CString(CLanguage::GetInstance().LoadText(kTitleText)), MB_OKCANCEL | MB_ICONQUESTION);
    if (answer != IDOK) return;
  }
  EndDialog(IDOK);
}
