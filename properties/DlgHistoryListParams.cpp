/*
 * Fills a table with the data columns of a history list and turns the edited rows back into a data
 * block. The constructor copies the caller's entries into m_columns, OnInitDialog shows them as
 * rows, and while the dialog is open the cells alone hold the changes. OnOK reads the rows back
 * into m_columns before it empties the table, and BuildDetailData then makes the block from
 * m_columns. One colour variable outlives the dialogs and gives rows without a colour of their own
 * their starting colour.
 */
#include "properties/DlgHistoryListParams.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "controls/ControlHistoryList.h"
#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/gui/GUIEXCtrlList.h"
#include "foundation/gui/ReportDialogParts.h"
#include "platform/framework/ColorDialog.h"
#include "platform/ui/ButtonControl.h"
#include "platform/win/CodePage.h"

namespace {

constexpr UINT kHistoryListParamsCaptionText = 7865;
constexpr int kHistoryListParamsMargin = 10;
constexpr int kHistoryListParamsTableTop = 40;
constexpr int kHistoryListParamsTableBottomGap = 55;
// Columns 0 to 3, from the marker to the colour cell; the key column, number 4, is left out of the
// count.
constexpr int kHistoryListParamsClickableColumns = 4;

int HistoryListScale(int n) { return CParametersBase::GetInstance().Scale(n); }

// The one colour all these dialogs share while the editor runs.
COLORREF g_rememberedColor = 0;

// Decimal form of an item id for the key column, which OnOK parses back in base 10. The largest
// 32-bit id has ten digits, so 16 bytes leave room for the terminator.
CString KeyText(DWORD id) {
  char text[16];
  std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(id));
  return CString(text);
}

// How many bytes of the text fit in `limit` without ending in half a double-byte character.
std::size_t WholeCharactersWithin(LPCSTR text, int limit) {
  // Walks whole characters from the start, because a trail byte can't be told from a single byte
  // by looking at it alone. With one single-byte and two double-byte characters, a limit of 5
  // gives 5, while a limit of 4 gives 3.
  std::size_t length = 0;
  while (text[length] != '\0') {
    // A lead byte right before the terminator counts as one byte, otherwise the step of 2 would
    // jump over the end of the text.
    const std::size_t width = IsDBCSLeadByte(static_cast<BYTE>(text[length])) && text[length + 1] != '\0' ? 2 : 1;
    if (length + width > static_cast<std::size_t>(limit)) break;
    length += width;
  }
  return length;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgHistoryListParams, CTableDialogBase)
  ON_BN_CLICKED(CDlgHistoryListParams::kAddId, OnAdd)
  ON_BN_CLICKED(CDlgHistoryListParams::kRemoveId, OnRemove)
  ON_BN_CLICKED(CDlgHistoryListParams::kResetId, OnReset)
  ON_BN_CLICKED(CDlgHistoryListParams::kAllColorId, OnAllColor)
  ON_NOTIFY(NM_CLICK, CDlgHistoryListParams::kTableId, OnTableClick)
  ON_MESSAGE(COM_GUI_EX::UWM_LIST_CELL_CHANGED, OnCellChanged)
END_MESSAGE_MAP()

CDlgHistoryListParams::CDlgHistoryListParams(CControlHistoryList* /*control*/, const tagHistoryListData* data,
                                             CWnd* parent)
    : CTableDialogBase(parent, kWidth, kHeight), m_items(tagDataSavingItemLabels::OfCurrentProject()) {
  // Without a block m_columns stays empty, which makes OnInitDialog offer blank rows instead.
  if (!data) return;
  for (const tagHistoryListEntry& entry : data->entries) m_columns.push_back({entry.nodeId, entry.Title(), entry.colour});
}

CDlgHistoryListParams::~CDlgHistoryListParams() = default;

COLORREF CDlgHistoryListParams::GetRememberedColor() { return g_rememberedColor; }
void CDlgHistoryListParams::SetRememberedColor(COLORREF color) { g_rememberedColor = color; }

// Gives -1 until OnInitDialog has made the table.
int CDlgHistoryListParams::GetCurrentRow() const { return m_pTable ? CurrentRowOf(*m_pTable, m_marker) : -1; }

BOOL CDlgHistoryListParams::OnInitDialog() {
  CTableDialogBase::OnInitDialog();
  static constexpr tagSkinButton kButtons[] = {{kAddId, 603}, {kRemoveId, 604}, {kResetId, 605}, {kAllColorId, 7863}};
  LayOut(kHistoryListParamsCaptionText, kButtons, 4);
  CreateOkCancel();
  CreateColumnTable();
  for (const tagColumn& column : m_columns) AppendRow(false, column.id, column.title, column.color);
  // These blank rows are only an offer: OnOK drops each one that still names no item.
  if (m_columns.empty()) {
    for (int i = 0; i < kDefaultRows; ++i) AppendRow(true, 0, "", 0);
  }
  m_marker = {};
  MakeCurrent(*m_pTable, m_marker, 0);
  return TRUE;
}

void CDlgHistoryListParams::CreateColumnTable() {
  CRect client;
  GetClientRect(&client);
  const CRect place(HistoryListScale(kHistoryListParamsMargin), HistoryListScale(kHistoryListParamsTableTop), client.right - HistoryListScale(kHistoryListParamsMargin),
                    client.bottom - HistoryListScale(kHistoryListParamsTableBottomGap));
  // The last column has width 0. It carries the item's id along with the row without showing it,
  // so the row can be tied to its item by number and not by label.
  static constexpr COM_GUI_EX::tagReportColumn kColumns[] = {{0, 20, LVCFMT_LEFT, true},
                                                             {7859, 260, LVCFMT_LEFT, true},
                                                             {7860, 260, LVCFMT_LEFT, true},
                                                             {7861, 60, LVCFMT_LEFT, true},
                                                             {7862, 0, LVCFMT_LEFT, true}};
  m_pTable = std::make_unique<COM_GUI_EX::CGUIEXCtrlList>();
  CreateTable(*m_pTable, place, kTableId, kColumns, 5);
  m_pTable->SetColumnType(0, 3);
  m_pTable->SetColumnType(kItemColumn, 2);
  m_pTable->SetColumnType(kTitleColumn, 6);
  m_pTable->SetColumnType(kColorColumn, 0);
  m_pTable->SetColumnType(kKeyColumn, 0);
  // Every row offers every item: they all go into the column's one list (key 0).
  for (const CString& label : m_items.labels) m_pTable->AddComboString(kItemColumn, label, 0);
}

// An empty row gets a blank item cell and the key "0". The blank item cell, not the key, is what
// OnOK goes by when it skips a row.
void CDlgHistoryListParams::AppendRow(bool empty, DWORD id, LPCSTR title, COLORREF color) {
  const int row = m_pTable->GetItemCount();
  m_pTable->InsertItem(row, "");
  m_pTable->SetCellImage(row, 0, kMarkerOtherImage);
  m_pTable->SetItemText(row, kItemColumn, empty ? CString() : m_items.LabelOf(id));
  m_pTable->SetItemText(row, kTitleColumn, title);
  // Colour 0 counts as no colour given. Until a colour has been picked or set, the remembered
  // colour is 0 as well.
  if (color == 0) color = g_rememberedColor;
  m_pTable->SetCellBkColor(row, kColorColumn, color);
  m_pTable->SetItemText(row, kKeyColumn, KeyText(id));
}

void CDlgHistoryListParams::AddDefaultRows() {
  for (int i = 0; i < kDefaultRows; ++i) AppendRow(true, 0, "", 0);
  // The marker is cleared before a row is made current because, after a reset, the row it referred
  // to has been deleted.
  m_marker = {};
  MakeCurrent(*m_pTable, m_marker, 0);
}

void CDlgHistoryListParams::OnAdd() {
  AppendRow(true, 0, "", 0);
  // The new row is the last one and becomes current: added to three rows, it has index 3.
  MakeCurrent(*m_pTable, m_marker, m_pTable->GetItemCount() - 1);
  m_pTable->HideEditors();
  RepaintTableStrips(*m_pTable);
}

void CDlgHistoryListParams::OnRemove() { RemoveCurrentRow(*m_pTable, m_marker); }

void CDlgHistoryListParams::OnReset() {
  m_pTable->DeleteAllItems();
  AddDefaultRows();
  RepaintTableStrips(*m_pTable);
}

void CDlgHistoryListParams::OnAllColor() {
  CColorDialog dialog(0, CC_FULLOPEN, this);
  if (dialog.DoModal() != IDOK || dialog.GetColor() == CLR_INVALID) return;
  // Only the cells of the present rows change; the remembered colour stays as it is, so a row
  // added afterwards still starts with that one.
  for (int row = 0; row < m_pTable->GetItemCount(); ++row) m_pTable->SetCellBkColor(row, kColorColumn, dialog.GetColor());
  m_pTable->Invalidate();
}

void CDlgHistoryListParams::OnTableClick(NMHDR* header, LRESULT* result) {
  if (result) *result = 0;
  const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(header);
  if (!click || !IsClickOnCell(*m_pTable, click->iItem, click->iSubItem, kHistoryListParamsClickableColumns)) return;
  MakeCurrent(*m_pTable, m_marker, click->iItem);
  // The picker opens only for a click in the colour cell, and the colour is remembered only when
  // the pick succeeds. It is read back from the cell that was just painted.
  if (click->iSubItem == kColorColumn && PickCellColour(*m_pTable, click->iItem, kColorColumn))
    g_rememberedColor = m_pTable->GetCellBkColor(click->iItem, kColorColumn);
}

// Choosing an item names the column after it, over any title typed before.
LRESULT CDlgHistoryListParams::OnCellChanged(WPARAM row, LPARAM column) {
  // Changes in other columns are ignored, so a title typed by hand stays until another item is
  // chosen for the row.
  if (column != kItemColumn || static_cast<int>(row) >= m_pTable->GetItemCount()) return 0;
  // When several items share one label, the first of them is taken. The index found serves the
  // names and ids lists as well, which run parallel to the labels.
  const int item = m_items.FirstWithLabel(m_pTable->GetItemText(static_cast<int>(row), kItemColumn));
  // Text that matches no item leaves the title and key as they were.
  if (item < 0) return 0;
  m_pTable->SetItemText(static_cast<int>(row), kTitleColumn, m_items.names[static_cast<std::size_t>(item)]);
  m_pTable->SetItemText(static_cast<int>(row), kKeyColumn, KeyText(m_items.ids[static_cast<std::size_t>(item)]));
  m_pTable->RedrawItem(static_cast<int>(row));
  return 0;
}

void CDlgHistoryListParams::OnOK() {
  // The cell editors are closed before the cells are read.
  m_pTable->HideEditors();
  m_columns.clear();
  for (int row = 0; row < m_pTable->GetItemCount(); ++row) {
    // A row without an item is dropped even if it has a title or a colour.
    if (m_pTable->GetItemText(row, kItemColumn).IsEmpty()) continue;
    const DWORD id = static_cast<DWORD>(std::strtoul(m_pTable->GetItemText(row, kKeyColumn), nullptr, 10));
    m_columns.push_back({id, m_pTable->GetItemText(row, kTitleColumn), m_pTable->GetCellBkColor(row, kColorColumn)});
  }
  // The table can be emptied now, since BuildDetailData works from m_columns alone.
  m_pTable->DeleteAllItems();
  EndDialog(IDOK);
}

void CDlgHistoryListParams::OnCancel() {
  // The table may not exist yet when the dialog is cancelled. m_columns isn't touched and still
  // holds what the constructor copied.
  if (m_pTable) m_pTable->DeleteAllItems();
  EndDialog(IDCANCEL);
}

const tagHistoryListData* CDlgHistoryListParams::BuildDetailData() {
  // Each call discards the block of the call before, so a pointer returned earlier is dead from
  // here on. The new one lasts until the next call or the end of the dialog.
  m_pBuilt.reset();
  if (m_columns.empty()) return nullptr;
  m_pBuilt = std::make_unique<tagHistoryListData>();
  for (const tagColumn& column : m_columns) {
    tagHistoryListEntry entry;
    entry.nodeId = column.id;
    entry.colour = column.color;
    // A title longer than the entry's field is cut at a character boundary.
    const std::size_t length = WholeCharactersWithin(column.title.GetString(), tagHistoryListEntry::kLongestTitle);
    // Copies the characters without a terminator; the rest of the field keeps what the entry was
    // created with.
    std::memcpy(entry.title, column.title.GetString(), length);
    m_pBuilt->entries.push_back(entry);
  }
  return m_pBuilt.get();
}
