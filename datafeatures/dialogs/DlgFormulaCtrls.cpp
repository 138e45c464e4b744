/*
 * Edits which variables of a recipe get a column, and in what order, together with the range of
 * recipe numbers to show. Grid row i stands for entry i of the recipe's chosen ids; each command
 * copies that id list, changes it and stores it back in the recipe at once, so there is no working
 * copy to discard. Commands that change the rows then post UWM_REFRESH_LISTS, and Refresh rebuilds
 * the grid and restores a selection from m_pendingRow or the former row. The ways out go through
 * RangePasses, which stores the range, and m_navigation records which way was taken.
 */
#include "datafeatures/dialogs/DlgFormulaCtrls.h"

#include <cstdlib>
#include <utility>

#include "datafeatures/FormulaDataList.h"
#include "datafeatures/FormulaDataMG.h"
#include "datafeatures/FormulaDataNode.h"
#include "datafeatures/dialogs/DataDialogForm.h"
#include "datafeatures/dialogs/RecipePageParts.h"
#include "editor/TavolexAppState.h"
#include "foundation/gui/DesignManagement.h"
#include "foundation/gui/GUIEXCtrlList.h"
#include "foundation/gui/GUIEXImageLbl.h"
#include "foundation/gui/GUIEXSmoothBtn.h"
#include "foundation/gui/ReportDialogParts.h"
#include "platform/gdi/DC.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/MessageBox.h"
#include "project/Project.h"

namespace {

constexpr UINT kControlsCaptionText = 13120;
constexpr UINT kStartText = 13121;
constexpr UINT kCountText = 13122;
// CreateControls adds the button's index to this number and to kAddId alike, so texts and command
// ids have to run in the same order.
constexpr UINT kFirstControlsButtonText = 13123;  // Add, Delete, Move Up, Move Down
constexpr UINT kFormulaDetailText = 13127;
constexpr UINT kPreviousParamsText = 13128;
constexpr UINT kAddControlsText = 13129;
constexpr UINT kStartErrorText = 13130;
constexpr UINT kRangeErrorText = 13131;
constexpr UINT kControlsSelectText = 11104;
constexpr UINT kControlsCloseText = 11052;
constexpr UINT kControlsNumberText = 11053;
constexpr UINT kControlsColorText = 11101;
constexpr UINT kControlsSelectRowText = 10931;
constexpr UINT kControlsAskDeleteText = 10932;
constexpr int kControlsWidth = 660;
constexpr int kControlsHeight = 480;
constexpr int kControlsHeaderHeight = 50;
constexpr int kControlsMargin = 14;
constexpr int kControlsFooterHeight = 48;
constexpr int kControlsRowHeight = 18;
constexpr int kControlsButtonTop = 58;
constexpr int kControlsGridTop = 96;

// The entries have to stay in step with the column numbers that the methods below pass to the
// grid.
constexpr COM_GUI_EX::tagReportColumn kControlsColumns[] = {
    {0, 20, LVCFMT_CENTER, true},
    {kControlsNumberText, 50, LVCFMT_CENTER, true},
    {kFormulaDetailText, 400, LVCFMT_CENTER, true},
    {kControlsColorText, 60, LVCFMT_CENTER, true},
};

CString ControlsNumber(unsigned value) {
  CString text;
  text.Format("%u", value);
  return text;
}

// The project is looked up at each call and the result is not kept; it is null while no project is
// open.
const CDeviceBase* OpenDevice() {
  CProject* project = theApp.GetCurrentProject();
  return project != nullptr ? project->GetDevice() : nullptr;
}

}  // namespace

// A single and a double click share one handler, so both select the row and open its choice list.
BEGIN_MESSAGE_MAP(CDlgFormulaCtrls, CDialogEx)
  ON_WM_ERASEBKGND()
  ON_MESSAGE(COM_GUI_EX::UWM_LIST_CELL_CHANGED, OnListCellChanged)
  ON_MESSAGE(recipe_page::UWM_REFRESH_LISTS, OnRefreshLists)
  ON_COMMAND_RANGE(CDlgFormulaCtrls::kAddId, CDlgFormulaCtrls::kLastCommandId, OnCommandButton)
  ON_CBN_SELCHANGE(CDlgFormulaCtrls::kRecipeListId, OnRecipeChosen)
  ON_BN_CLICKED(CDlgFormulaCtrls::kPreviousId, OnPrevious)
  ON_BN_CLICKED(CDlgFormulaCtrls::kAddControlsId, OnAddControls)
  ON_NOTIFY(NM_CLICK, CDlgFormulaCtrls::kGridId, OnGridClick)
  ON_NOTIFY(NM_DBLCLK, CDlgFormulaCtrls::kGridId, OnGridClick)
END_MESSAGE_MAP()

CDlgFormulaCtrls::CDlgFormulaCtrls(CFormulaDataMG* table, CWnd* parent)
    : CDialogEx(kTemplateId, parent), m_table(table), m_navigation(recipe_page::kClosed) {
  // Without a table no recipe is taken, and Refresh and the command handlers return at once.
  if (table != nullptr) m_shown = table->GetCurrentList();
}

CDlgFormulaCtrls::~CDlgFormulaCtrls() = default;

// The choices are built before Refresh, because Refresh selects a row and that opens the row's
// choice list. If no recipe is current yet, Refresh finds one and runs ShowRange and BuildChoices
// itself.
BOOL CDlgFormulaCtrls::OnInitDialog() {
  CDialogEx::OnInitDialog();
  SetWindowText(data_dialog::Text(kControlsCaptionText));
  COM_GUI_EX::PlaceCentred(*this, data_dialog::Scale(kControlsWidth), data_dialog::Scale(kControlsHeight));
  CreateControls();
  ShowRange();
  BuildChoices();
  Refresh();
  return TRUE;
}

void CDlgFormulaCtrls::CreateControls() {
  using data_dialog::Scale;
  CDesignManagement* design = CDesignManagement::GetInstance();
  CRect client;
  GetClientRect(&client);
  m_header = data_dialog::MakeHeader(*this, kControlsHeaderHeight);
  const auto label = [&](int left, int width, UINT text) {
    auto made = std::make_unique<COM_GUI_EX::CGUIEXImageLbl>();
    design->CreateLabel(made.get(), CRect(Scale(left), Scale(12), Scale(left + width), Scale(38)),
                        data_dialog::Text(text), this, 1);
    // The vector owns the label, which would otherwise be destroyed on leaving the lambda;
    // m_buttons does the same for the buttons.
    m_labels.push_back(std::move(made));
  };
  const auto numberBox = [&](int left, UINT id) {
    auto edit = std::make_unique<CEdit>();
    edit->CreateEx(0, "EDIT", nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | ES_NUMBER,
                   CRect(Scale(left), Scale(14), Scale(left + 50), Scale(36)), this, id);
    design->ApplyFont(edit.get(), 0);
    // Typing is limited to two digits, so the largest number that can be entered is 99.
    edit->SetLimitText(2);
    return edit;
  };
  label(kControlsMargin, 50, kStartText);
  m_start = numberBox(70, kStartId);
  label(140, 60, kCountText);
  m_count = numberBox(200, kCountId);
  label(280, 110, kControlsSelectText);
  m_recipes = recipe_page::CreateRecipeChoice(*this, kRecipeListId, 396, 636);

  const auto button = [&](const CRect& place, LPCSTR text, UINT id) {
    auto made = std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>();
    made->CreateText(text, &place, this, id, nullptr, false);
    m_buttons.push_back(std::move(made));
  };
  // The left edges come out at 14, 110, 206 and 302 before scaling, which leaves 6 between buttons
  // 90 wide.
  for (UINT i = 0; i < 4; ++i) {
    const int left = kControlsMargin + static_cast<int>(i) * 96;
    button(CRect(Scale(left), Scale(kControlsButtonTop), Scale(left + 90), Scale(kControlsButtonTop + 30)),
           data_dialog::Text(kFirstControlsButtonText + i), kAddId + i);
  }
  m_grid = std::make_unique<COM_GUI_EX::CGUIEXCtrlList>();
  recipe_page::CreateMarkedGrid(*m_grid, m_markers, *this,
                                CRect(Scale(kControlsMargin), Scale(kControlsGridTop), client.right - Scale(kControlsMargin),
                                      client.bottom - Scale(kControlsFooterHeight)),
                                kGridId, kControlsRowHeight, kControlsColumns, static_cast<int>(std::size(kControlsColumns)));
  m_grid->SetColumnType(kNumberColumn, 0);
  // This is the column whose strings BuildChoices supplies and whose cell SelectRow opens for
  // editing.
  m_grid->SetColumnType(kVariableColumn, 2);
  m_grid->SetColumnType(kColorColumn, 0);

  const int top = client.bottom - Scale(kControlsFooterHeight) + Scale(10);
  // With the id IDCANCEL this button ends in OnCancel, the same path as the Escape key, so the
  // range is checked there too.
  button(CRect(Scale(kControlsMargin), top, Scale(kControlsMargin + 100), top + Scale(30)),
         data_dialog::Text(kControlsCloseText), IDCANCEL);
  button(CRect(client.right - Scale(kControlsMargin + 150), top, client.right - Scale(kControlsMargin), top + Scale(30)),
         data_dialog::Text(kAddControlsText), kAddControlsId);
  button(CRect(client.right - Scale(kControlsMargin + 340), top, client.right - Scale(kControlsMargin + 160),
               top + Scale(30)),
         data_dialog::Text(kPreviousParamsText), kPreviousId);
}

// A recipe whose range was never set shows all its rows, and the page reports the change.
void CDlgFormulaCtrls::ShowRange() {
  if (m_shown == nullptr) return;
  if (m_shown->GetShownStart() == 0 && m_shown->GetShownCount() == 0) {
    m_shown->InitShownRange();
    m_modified = TRUE;
  }
  m_start->SetWindowText(ControlsNumber(m_shown->GetShownStart()));
  m_count->SetWindowText(ControlsNumber(m_shown->GetShownCount()));
}

// Fills the grid's choice list and two parallel vectors, in which entry i holds the text and the
// id of the same variable. OnCellChanged needs them to get from the chosen text back to an id, so
// the three have to be rebuilt together whenever the recipe changes.
void CDlgFormulaCtrls::BuildChoices() {
  m_choiceTexts.clear();
  m_choiceIds.clear();
  m_grid->RemoveComboStrings(kVariableColumn);
  if (m_shown == nullptr) return;
  for (int k = 0; k < m_shown->GetNodeCount(); ++k) {
    const tagFormulaVariable& record = m_shown->GetNodeAt(k)->GetRecord();
    CString text;
    FormatFormulaVariableAddress(record, text, TRUE, OpenDevice());
    m_choiceTexts.push_back(text);
    m_choiceIds.push_back(record.id);
    m_grid->AddComboString(kVariableColumn, text, 0);
  }
}

// Because the message is posted, the grid is rebuilt after the handler that asked for it has
// returned, not while that handler is still working with its rows.
LRESULT CDlgFormulaCtrls::OnRefreshLists(WPARAM, LPARAM) {
  Refresh();
  return 0;
}

void CDlgFormulaCtrls::Refresh() {
  if (m_table == nullptr) return;
  recipe_page::FillRecipeChoice(*m_recipes, *m_table, m_shown);
  // OnRecipeChosen clears m_shown to ask for this. The recipe list has to be filled first, since
  // the choice is read from it.
  if (m_shown == nullptr) {
    m_shown = recipe_page::ChosenRecipe(*m_recipes, *m_table);
    ShowRange();
    BuildChoices();
  }
  if (m_shown == nullptr) return;
  // The rows are about to be deleted, so the selection is remembered here and cleared, and cell
  // editing is ended before its row goes.
  const int former = m_selectedRow;
  m_selectedRow = -1;
  m_grid->EditCell(-1, -1);
  m_grid->DeleteAllItems();
  const std::vector<DWORD>& ids = m_shown->GetChosenIds();
  for (size_t i = 0; i < ids.size(); ++i) {
    const int row = static_cast<int>(i);
    m_grid->InsertItem(row, "");
    m_grid->SetCellImage(row, kMarkerColumn, 0);
    m_grid->SetItemText(row, kNumberColumn, ControlsNumber(static_cast<unsigned>(row + 1)));
    const CFormulaDataNode* variable = m_shown->FindNodeById(ids[i]);
    // An id whose variable no longer exists keeps a numbered row with an empty variable cell.
    // Skipping the row would break the match between row i and entry i of the ids.
    if (variable == nullptr) continue;
    CString text;
    FormatFormulaVariableAddress(variable->GetRecord(), text, TRUE, OpenDevice());
    m_grid->SetItemText(row, kVariableColumn, text);
    m_grid->SetCellBkColor(row, kColorColumn, variable->GetRecord().color);
  }
  const int rows = m_grid->GetItemCount();
  if (rows > 0) {
    // A row asked for by a command comes first, then the former row if it still exists, then the
    // first row.
    if (m_pendingRow >= 0 && m_pendingRow < rows)
      SelectRow(m_pendingRow);
    else
      SelectRow(former >= 0 && former < rows ? former : 0);
  }
  // The request holds for one refresh; a later one falls back on the former row.
  m_pendingRow = -1;
}

// The marker moves to the row and its choice list opens in place.
void CDlgFormulaCtrls::SelectRow(int row) {
  // A click below the last row arrives as -1. It ends the editing but leaves m_selectedRow as it
  // was, so the commands still act on the marked row.
  if (row < 0 || row >= m_grid->GetItemCount()) {
    m_grid->EditCell(-1, -1);
    return;
  }
  recipe_page::MoveRowMarker(*m_grid, m_selectedRow, row);
  m_grid->EditCell(row, kVariableColumn);
}

void CDlgFormulaCtrls::OnGridClick(NMHDR* header, LRESULT* result) {
  if (result) *result = 0;
  const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(header);
  if (click != nullptr) SelectRow(click->iItem);
}

LRESULT CDlgFormulaCtrls::OnListCellChanged(WPARAM row, LPARAM column) {
  OnCellChanged(static_cast<int>(row), static_cast<int>(column));
  return 0;
}

// Finds the id for the text now in the cell and puts it into the row's entry. If two variables
// format to the same text, the first one is taken.
void CDlgFormulaCtrls::OnCellChanged(int row, int column) {
  if (m_shown == nullptr || column != kVariableColumn || row < 0 || row >= m_grid->GetItemCount()) return;
  const CString chosen = m_grid->GetItemText(row, column);
  for (size_t i = 0; i < m_choiceTexts.size(); ++i) {
    if (m_choiceTexts[i] != chosen) continue;
    const CFormulaDataNode* variable = m_shown->FindNodeById(static_cast<DWORD>(m_choiceIds[i]));
    std::vector<DWORD> ids = m_shown->GetChosenIds();
    // Nothing is stored if the variable is gone from the recipe or the ids have become shorter
    // than the grid.
    if (variable == nullptr || static_cast<size_t>(row) >= ids.size()) return;
    ids[static_cast<size_t>(row)] = variable->GetRecord().id;
    m_shown->SetChosenIds(ids);
    // Just this row changes, so its color is updated in place without a rebuild of the grid.
    m_grid->SetCellBkColor(row, kColorColumn, variable->GetRecord().color);
    m_grid->RedrawItem(row);
    m_modified = TRUE;
    return;
  }
}

void CDlgFormulaCtrls::OnRecipeChosen() {
  if (m_table == nullptr) return;
  m_table->SetCurrentIndex(m_recipes->GetCurSel());
  // A null recipe makes Refresh load the chosen one with its range and choices; until then the row
  // commands find no recipe and do nothing.
  m_shown = nullptr;
  m_selectedRow = -1;
  PostMessage(recipe_page::UWM_REFRESH_LISTS);
}

// Reads the position from the number cell, so a cell with "4" gives 3. Without a selected row the
// result is 0, the same as for the first row, so it does not tell whether a row is selected.
int CDlgFormulaCtrls::Position() const {
  if (m_selectedRow < 0 || m_selectedRow >= m_grid->GetItemCount()) return 0;
  return std::atoi(m_grid->GetItemText(m_selectedRow, kNumberColumn)) - 1;
}

// Returns true when no row is selected, after telling the user; the caller then stops.
bool CDlgFormulaCtrls::NeedsSelection() const {
  if (m_selectedRow >= 0 && m_selectedRow < m_grid->GetItemCount()) return false;
  AfxMessageBox(data_dialog::Text(kControlsSelectRowText), MB_OK);
  return true;
}

void CDlgFormulaCtrls::Changed() {
  m_modified = TRUE;
  PostMessage(recipe_page::UWM_REFRESH_LISTS);
}

void CDlgFormulaCtrls::OnCommandButton(UINT id) {
  if (m_table == nullptr) return;
  switch (id) {
    case kAddId: return AddVariable();
    case kDeleteId: return DeleteRow();
    case kMoveUpId:
      if (NeedsSelection()) return;
      // On the first row the other position is -1, which SwapRows turns down.
      return SwapRows(Position(), Position() - 1);
    case kMoveDownId: return SwapRows(Position(), Position() + 1);
    default: return;
  }
}

// Columns are offered in the variables' order and start over once every variable has one; a
// recipe without variables has nothing to offer.
void CDlgFormulaCtrls::AddVariable() {
  if (m_shown == nullptr) return;
  m_modified = TRUE;
  const int variables = m_shown->GetNodeCount();
  std::vector<DWORD> ids = m_shown->GetChosenIds();
  int next = static_cast<int>(ids.size());
  if (variables > 0 && next > variables) next %= variables;
  if (const CFormulaDataNode* variable = variables > 0 ? m_shown->GetNodeAt(next) : nullptr) {
    ids.push_back(variable->GetRecord().id);
    m_shown->SetChosenIds(ids);
    // The new entry is the last one: when two ids become three, row 2 is selected by the refresh.
    m_pendingRow = static_cast<int>(ids.size()) - 1;
  }
  PostMessage(recipe_page::UWM_REFRESH_LISTS);
}

void CDlgFormulaCtrls::DeleteRow() {
  if (m_shown == nullptr || NeedsSelection()) return;
  if (AfxMessageBox(data_dialog::Text(kControlsAskDeleteText), MB_OKCANCEL) != IDOK) return;
  std::vector<DWORD> ids = m_shown->GetChosenIds();
  const int position = Position();
  // The position comes from the grid's text, so it is checked against the ids before the erase,
  // which must not run outside the vector.
  if (position < 0 || position >= static_cast<int>(ids.size())) return;
  ids.erase(ids.begin() + position);
  m_shown->SetChosenIds(ids);
  // The entry that moved up takes the selection: deleting row 1 of three selects row 1 again.
  // After deleting the last row no row is asked for, the former row no longer exists, and Refresh
  // selects the first.
  if (position < static_cast<int>(ids.size())) m_pendingRow = position;
  Changed();
}

void CDlgFormulaCtrls::SwapRows(int position, int other) {
  if (m_shown == nullptr) return;
  std::vector<DWORD> ids = m_shown->GetChosenIds();
  const int rows = static_cast<int>(ids.size());
  // A move past either end changes nothing and does not mark the page as modified; the grid is
  // just refreshed.
  if (position < 0 || position >= rows || other < 0 || other >= rows) {
    PostMessage(recipe_page::UWM_REFRESH_LISTS);
    return;
  }
  std::swap(ids[static_cast<size_t>(position)], ids[static_cast<size_t>(other)]);
  m_shown->SetChosenIds(ids);
  // The selection follows the moved entry, so repeated clicks carry the same variable further.
  m_pendingRow = other;
  Changed();
}

// Checks the start and count boxes and stores them in the recipe. On refusal it shows a message,
// puts the focus on the field concerned and returns false, and the caller keeps the dialog open.
bool CDlgFormulaCtrls::RangePasses() {
  m_checkPassed = TRUE;
  if (m_shown == nullptr) return true;
  const int recipes = static_cast<int>(m_shown->GetRecipeCount());
  const int start = std::atoi(data_dialog::Trimmed(*m_start));
  const int count = std::atoi(data_dialog::Trimmed(*m_count));
  // An empty box also reads as 0. In that case the start is not checked and the stored range stays
  // as it was.
  if (count == 0) return true;
  // Recipe numbers begin at 1: a start of 0 would place a row before the recipe's block.
  const auto refuse = [&](UINT text, CEdit& field) {
    CString message;
    // The loaded text serves as the format string, so it may contain at most one placeholder, for
    // an integer.
    message.Format(data_dialog::Text(text), recipes);
    AfxMessageBox(message, MB_OK);
    field.SetFocus();
    m_checkPassed = FALSE;
    return false;
  };
  if (start > recipes || start < 1) return refuse(kStartErrorText, *m_start);
  // The last number shown is start - 1 + count. With 10 recipes, start 8 and count 3 give 10 and
  // pass, while count 4 gives 11 and is refused.
  if (start - 1 + count > recipes) return refuse(kRangeErrorText, *m_count);
  m_shown->SetShownRange(static_cast<WORD>(start), static_cast<WORD>(count));
  return true;
}

// Closing does not undo anything, since changes to the columns are already in the recipe.
void CDlgFormulaCtrls::OnCancel() {
  if (!RangePasses()) return;
  m_navigation = recipe_page::kClosed;
  CDialogEx::OnCancel();
}

// The Enter key closes the page in the same way, so the dialog's result is IDCANCEL here too.
void CDlgFormulaCtrls::OnOK() { OnCancel(); }

void CDlgFormulaCtrls::OnPrevious() {
  if (!RangePasses()) return;
  // The base class is called directly: this class's own OnCancel would check the range again and
  // set m_navigation to kClosed. As the dialog result is the same for all ways out, m_navigation
  // is what tells them apart.
  CDialogEx::OnCancel();
  m_navigation = recipe_page::kPrevious;
}

void CDlgFormulaCtrls::OnAddControls() {
  if (!RangePasses()) return;
  CDialogEx::OnCancel();
  m_navigation = recipe_page::kNext;
}

BOOL CDlgFormulaCtrls::OnEraseBkgnd(CDC* dc) {
  COM_GUI_EX::PaintWhiteBackground(*this, dc);
  // TRUE tells Windows that the background has been painted, so it does not erase it again.
  return TRUE;
}
