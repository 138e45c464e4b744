/*
 * Loads two parallel lists, texts and colours, into a state table and an error table, and rebuilds
 * the lists from the tables on OK. The last list entry is the error text and the ones before it
 * are the states, so loading and saving have to agree on that order. In between the tables
 * themselves hold the working data: the buttons and clicks change rows and cell colours directly,
 * and the state marker tells which row insert and remove act on.
 */
#include "properties/DlgTextList.h"

#include <array>
#include <cstdio>

#include "devices/compiler/UnicodeStringMG.h"
#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/common/UiScale.h"
#include "foundation/gui/GUIEXCtrlList.h"
#include "foundation/gui/ReportDialogParts.h"
#include "platform/framework/ColorDialog.h"
#include "platform/ui/ButtonControl.h"

namespace {

constexpr UINT kTextListCaptionText = 600;
constexpr int kDefaultRows = 5;
constexpr int kPlainDefaultRows = 3;
constexpr int kTextListMargin = 10;
constexpr int kTextListStateTop = 40;
// The state table ends 125 above the bottom and the error table starts at 115, which leaves 10
// between them; the error table is 115 - 55 = 60 high.
constexpr int kTextListStateBottomGap = 125;
constexpr int kErrorTopGap = 115;
constexpr int kErrorBottomGap = 55;
constexpr int kTextListFixedColumnsWidth = 145;
constexpr int kTextListClickableColumns = 4;

CString Number(int n) {
  // Sixteen bytes hold the longest 32-bit number, "-2147483648", with its terminator.
  char text[16];
  std::snprintf(text, sizeof text, "%d", n);
  return CString(text);
}

// The cell's text, cut to what the stored list holds.
CString CellText(COM_GUI_EX::CGUIEXCtrlList& table, int row, int limit) {
  CString text = table.GetItemText(row, CDlgTextList::kTextColumn);
  // Cut first, trimmed after, so the result can be shorter than the limit: with a limit of 259, a
  // text of 260 that begins with one blank ends up with 258 at most. A cell of blanks comes back
  // empty.
  if (text.GetLength() > limit) text = text.Left(limit);
  text.Trim();
  return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgTextList, CTableDialogBase)
  ON_BN_CLICKED(CDlgTextList::kAddId, OnAdd)
  ON_BN_CLICKED(CDlgTextList::kRemoveId, OnRemove)
  ON_BN_CLICKED(CDlgTextList::kInsertId, OnInsert)
  ON_BN_CLICKED(CDlgTextList::kResetId, OnReset)
  ON_BN_CLICKED(CDlgTextList::kAllColorId, OnAllColor)
  ON_NOTIFY(NM_CLICK, CDlgTextList::kStateTableId, OnStateClick)
  ON_NOTIFY(NM_CLICK, CDlgTextList::kErrorTableId, OnErrorClick)
END_MESSAGE_MAP()

CDlgTextList::CDlgTextList(CStringArray* texts, CDWordArray* colours, CWnd* parent)
    : CTableDialogBase(parent, kWidth, kHeight), m_pTexts(texts), m_pColours(colours) {}

// Defined where CGUIEXCtrlList is complete, as the unique_ptr members need it for deletion.
CDlgTextList::~CDlgTextList() = default;

int CDlgTextList::GetCurrentStateRow() const {
  return m_pStates ? CurrentRowOf(*m_pStates, m_stateMarker) : -1;
}

BOOL CDlgTextList::OnInitDialog() {
  CTableDialogBase::OnInitDialog();
  static constexpr tagSkinButton kButtons[] = {
      {kAddId, 603}, {kRemoveId, 604}, {kInsertId, 610}, {kResetId, 605}, {kAllColorId, 607}};
  LayOut(kTextListCaptionText, kButtons, 5);
  CreateOkCancel();
  CreateTables();

  const int count = m_pTexts ? static_cast<int>(m_pTexts->GetSize()) : 0;
  // The colour list may be null or shorter than the text list; an entry without a colour of its
  // own gets the fallback the caller of the lambda names, white for a state and red for the error
  // text.
  const auto colourAt = [&](int i, COLORREF none) {
    return m_pColours && i < m_pColours->GetSize() ? static_cast<COLORREF>((*m_pColours)[i]) : none;
  };
  if (count >= 1) {
    // With three entries, 0 and 1 become state rows and entry 2 goes to the error table.
    for (int i = 0; i + 1 < count; ++i) AppendRow(*m_pStates, (*m_pTexts)[i], colourAt(i, kNoListStateColour));
    AppendRow(*m_pError, (*m_pTexts)[count - 1], colourAt(count - 1, kErrorColour));
    MakeCurrent(*m_pStates, m_stateMarker, 0);
  } else {
    AddDefaultStates();
  }
  if (count < 2) {
    const CString error =
        m_strDefaultError.IsEmpty() ? CString(CLanguage::GetInstance().LoadText(kDefaultErrorText)) : m_strDefaultError;
    AppendRow(*m_pError, error, kErrorColour);
  }
  MakeCurrent(*m_pError, m_errorMarker, 0);
  return TRUE;
}

void CDlgTextList::CreateTables() {
  CRect client;
  GetClientRect(&client);
  const int margin = ScaledUi(kTextListMargin);
  const CRect states(margin, ScaledUi(kTextListStateTop), client.right - margin, client.bottom - ScaledUi(kTextListStateBottomGap));
  const CRect error(margin, client.bottom - ScaledUi(kErrorTopGap), client.right - margin,
                    client.bottom - ScaledUi(kErrorBottomGap));
  // The other three columns are 20, 45 and 50 wide, 115 together, so without scaling 30 of the 145
  // stay free beside the text column.
  const int textWidth = states.Width() - ScaledUi(kTextListFixedColumnsWidth);
  // Both tables share this layout and differ only in the title of the text column.
  const auto columns = [&](UINT textTitle) {
    return std::array<COM_GUI_EX::tagReportColumn, 4>{{{0, 20, LVCFMT_LEFT, true},
                                                       {602, 45, LVCFMT_LEFT, true},
                                                       {textTitle, textWidth, LVCFMT_LEFT, false},
                                                       {606, 50, LVCFMT_LEFT, true}}};
  };
  m_pStates = std::make_unique<COM_GUI_EX::CGUIEXCtrlList>();
  m_pError = std::make_unique<COM_GUI_EX::CGUIEXCtrlList>();
  const auto stateColumns = columns(601);
  const auto errorColumns = columns(608);
  CreateTable(*m_pStates, states, kStateTableId, stateColumns.data(), 4);
  CreateTable(*m_pError, error, kErrorTableId, errorColumns.data(), 4);
  for (COM_GUI_EX::CGUIEXCtrlList* table : {m_pStates.get(), m_pError.get()}) {
    table->SetColumnType(0, 3);
    table->SetColumnType(1, 0);
    table->SetColumnType(kTextColumn, 5);
    table->SetColumnType(kColourColumn, 0);
  }
}

void CDlgTextList::AppendRow(COM_GUI_EX::CGUIEXCtrlList& table, LPCSTR text, COLORREF colour) {
  // The new row goes to the end and starts unmarked; its shown number is one above its index.
  // Marking it as current is left to the callers, through MakeCurrent.
  const int row = table.GetItemCount();
  table.InsertItem(row, "");
  table.SetCellImage(row, 0, kMarkerOtherImage);
  table.SetItemText(row, 1, Number(row + 1));
  table.SetItemText(row, kTextColumn, text);
  table.SetCellBkColor(row, kColourColumn, colour);
}

void CDlgTextList::AddDefaultStates() {
  const int rows = m_bPlain ? kPlainDefaultRows : kDefaultRows;
  // The single blank is trimmed away in OnOK, so default rows nobody filled in are not stored.
  for (int i = 0; i < rows; ++i) AppendRow(*m_pStates, " ", AddedColour());
  // After a reset the marker would still refer to a deleted row, so it starts afresh before row 0
  // is made current.
  m_stateMarker = {};
  MakeCurrent(*m_pStates, m_stateMarker, 0);
}

void CDlgTextList::OnAdd() {
  AppendRow(*m_pStates, "", AddedColour());
  MakeCurrent(*m_pStates, m_stateMarker, m_pStates->GetItemCount() - 1);
  RepaintTableStrips(*m_pStates);
}

void CDlgTextList::OnInsert() {
  // The new row takes the place of the current one and pushes it down: with row 2 current, the new
  // row is 2 and the old one becomes 3. With no current row it goes to the top; an empty table is
  // left as it is.
  const int current = CurrentRowOf(*m_pStates, m_stateMarker);
  const int at = current < 0 ? 0 : current;
  if (at >= m_pStates->GetItemCount()) return;
  // The number stays empty: the numbers are only shown, never read back.
  m_pStates->InsertItem(at, "");
  m_pStates->SetCellImage(at, 0, kMarkerCurrentImage);
  m_pStates->SetCellBkColor(at, kColourColumn, kStateColour);
  // The marker is moved by hand here: the pushed-down row loses the current image, and the stored
  // index has to name the new row.
  if (at + 1 < m_pStates->GetItemCount()) m_pStates->SetCellImage(at + 1, 0, kMarkerOtherImage);
  m_stateMarker.current = at;
  RepaintTableStrips(*m_pStates);
}

void CDlgTextList::OnRemove() {
  const int current = CurrentRowOf(*m_pStates, m_stateMarker);
  // Without a current row nothing is removed. Afterwards row 0 is selected and focused, unless the
  // table has become empty.
  if (current < 0) return;
  m_pStates->DeleteItem(current);
  if (m_pStates->GetItemCount() > 0) m_pStates->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  RepaintTableStrips(*m_pStates);
}

void CDlgTextList::OnReset() {
  // The old rows go first, as AddDefaultStates appends. The error table is not touched.
  m_pStates->DeleteAllItems();
  AddDefaultStates();
  RepaintTableStrips(*m_pStates);
}

void CDlgTextList::OnAllColor() {
  // The dialog opens on the standard state colour, whatever the rows carry. Cancelling leaves them
  // as they are; OK recolours every state row but not the error row.
  CColorDialog dialog(kStateColour, CC_FULLOPEN | CC_RGBINIT, this);
  if (dialog.DoModal() != IDOK || dialog.GetColor() == CLR_INVALID) return;
  for (int row = 0; row < m_pStates->GetItemCount(); ++row)
    m_pStates->SetCellBkColor(row, kColourColumn, dialog.GetColor());
  m_pStates->Invalidate();
}

void CDlgTextList::OnStateClick(NMHDR* header, LRESULT* result) {
  if (result) *result = 0;
  const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(header);
  // Only clicks on columns 0 to 3 of a row count. Any of them makes the row current, and the
  // colour column also opens the colour choice.
  if (!click || !IsClickOnCell(*m_pStates, click->iItem, click->iSubItem, kTextListClickableColumns)) return;
  MakeCurrent(*m_pStates, m_stateMarker, click->iItem);
  if (click->iSubItem == kColourColumn) PickCellColour(*m_pStates, click->iItem, kColourColumn);
}

void CDlgTextList::OnErrorClick(NMHDR* header, LRESULT* result) {
  if (result) *result = 0;
  const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(header);
  if (!click || !IsClickOnCell(*m_pError, click->iItem, click->iSubItem, kTextListClickableColumns)) return;
  if (click->iSubItem == kColourColumn) PickCellColour(*m_pError, click->iItem, kColourColumn);
}

void CDlgTextList::OnOK() {
  // The in-place editors are closed before the cells are read below.
  m_pStates->HideEditors();
  m_pError->HideEditors();
  if (m_pTexts) m_pTexts->RemoveAll();
  if (m_pColours) m_pColours->RemoveAll();
  for (int row = 0; row < m_pStates->GetItemCount(); ++row) {
    CString text = CellText(*m_pStates, row, kMaxStateBytes);
    // Line breaks of a marked text are part of its code units and stay.
    if (!CUnicodeStringMG::IsMarker(text)) {
      text.Remove('\n');
      text.Remove('\r');
    }
    // A row without text is left out of both lists, which keeps the text and colour indexes in
    // step.
    if (text.IsEmpty()) continue;
    if (m_pTexts) m_pTexts->Add(text);
    if (m_pColours) m_pColours->Add(m_pStates->GetCellBkColor(row, kColourColumn));
  }
  // The error text is stored even when empty, because loading takes the last entry for it; left
  // out, the last state would come back as the error. Two filled states thus give three entries.
  if (m_pError->GetItemCount() > 0) {
    if (m_pTexts) m_pTexts->Add(CellText(*m_pError, 0, kMaxErrorBytes));
    if (m_pColours) m_pColours->Add(m_pError->GetCellBkColor(0, kColourColumn));
  }
  m_pStates->DeleteAllItems();
  EndDialog(IDOK);
}

void CDlgTextList::OnCancel() {
  // Only the table is emptied; the caller's lists are not touched on this way out.
  if (m_pStates) m_pStates->DeleteAllItems();
  EndDialog(IDCANCEL);
}
