/*
 * Shows one recipe as a grid, with a row for each recipe number and a column for each variable,
 * and writes accepted edits straight into it. m_shown is the recipe on display, from which the
 * count, the columns and the rows are built. Choosing another recipe sets it to null, and a posted
 * refresh then picks up the new one. Columns have to be built before rows, because BuildRows
 * writes into them. Since edits are stored as they are made, leaving the page does not undo them;
 * m_modified records that there were some, and m_navigation how the page was left.
 */
#include "datafeatures/dialogs/DlgFormulaParam.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "controls/TextMeasure.h"
#include "datafeatures/FormulaDataList.h"
#include "datafeatures/FormulaDataMG.h"
#include "datafeatures/FormulaDataNode.h"
#include "datafeatures/dialogs/DataDialogForm.h"
#include "datafeatures/dialogs/RecipePageParts.h"
#include "foundation/gui/DesignManagement.h"
#include "foundation/gui/GUIEXCtrlList.h"
#include "foundation/gui/GUIEXDC.h"
#include "foundation/gui/GUIEXImageLbl.h"
#include "foundation/gui/GUIEXSmoothBtn.h"
#include "foundation/gui/ReportDialogParts.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Font.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/HeaderCtrl.h"
#include "platform/ui/ImageList.h"

namespace {

constexpr UINT kParamsCaptionText = 13095;
constexpr UINT kFormulaCountText = 13096;
constexpr UINT kPreviousVariablesText = 13097;
constexpr UINT kNextControlsText = 13098;
constexpr UINT kSelectRecipeText = 11104;
constexpr UINT kParamsCloseText = 11052;
constexpr UINT kNumberText = 11053;
constexpr int kParamsWidth = 860;
constexpr int kParamsHeight = 500;
constexpr int kParamsHeaderHeight = 50;
constexpr int kParamsMargin = 14;
constexpr int kParamsFooterHeight = 48;
constexpr int kParamsRowHeight = 18;
constexpr int kNarrowestValueColumn = 65;

// These two columns stay when the recipe changes. BuildColumns deletes and inserts only from
// kFirstValueColumn on, so that index must come right after them.
constexpr COM_GUI_EX::tagReportColumn kFixedParamColumns[] = {
    {0, 20, LVCFMT_CENTER, true},
    {kNumberText, 39, LVCFMT_CENTER, true},
};

CString ParamNumber(int value) {
  CString text;
  text.Format("%d", value);
  return text;
}

// Every digit a variable can hold: a double word has ten, which a plain "%g" would round
// into an exponent the cell cannot be edited back from.
CString ParamValue(double value) {
  CString text;
  text.Format("%.10g", value);
  return text;
}

// The whole text as a decimal number; false for an empty text or one with anything after the
// number ("abc", "12x"), which would otherwise be stored as 0 or 12 without a word.
bool ReadNumber(const CString& text, double& value) {
  const char* start = text;
  char* end = nullptr;
  value = std::strtod(start, &end);
  return end != start && *end == '\0';
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgFormulaParam, CDialogEx)
  ON_WM_ERASEBKGND()
  ON_MESSAGE(COM_GUI_EX::UWM_LIST_CELL_CHANGED, OnListCellChanged)
  ON_MESSAGE(recipe_page::UWM_REFRESH_LISTS, OnRefreshLists)
  ON_CBN_SELCHANGE(CDlgFormulaParam::kRecipeListId, OnRecipeChosen)
  ON_EN_CHANGE(CDlgFormulaParam::kCountId, OnCountChanged)
  ON_BN_CLICKED(CDlgFormulaParam::kPreviousId, OnPrevious)
  ON_BN_CLICKED(CDlgFormulaParam::kNextId, OnNext)
  ON_NOTIFY(NM_CLICK, CDlgFormulaParam::kGridId, OnGridClick)
  ON_NOTIFY(NM_DBLCLK, CDlgFormulaParam::kGridId, OnGridClick)
END_MESSAGE_MAP()

CDlgFormulaParam::CDlgFormulaParam(CFormulaDataMG* table, CWnd* parent)
    : CDialogEx(kTemplateId, parent), m_table(table), m_navigation(recipe_page::kClosed) {
  if (table != nullptr) m_shown = table->GetCurrentList();
}

CDlgFormulaParam::~CDlgFormulaParam() = default;

BOOL CDlgFormulaParam::OnInitDialog() {
  CDialogEx::OnInitDialog();
  SetWindowText(data_dialog::Text(kParamsCaptionText));
  COM_GUI_EX::PlaceCentred(*this, data_dialog::Scale(kParamsWidth), data_dialog::Scale(kParamsHeight));
  CreateControls();
  if (m_table != nullptr) recipe_page::FillRecipeChoice(*m_recipes, *m_table, m_shown);
  // This step and the two after it accept a null m_shown, so the page also opens without a recipe,
  // with no value columns or rows.
  ShowCount();
  BuildColumns();
  BuildRows();
  return TRUE;
}

void CDlgFormulaParam::CreateControls() {
  using data_dialog::Scale;
  CDesignManagement* design = CDesignManagement::GetInstance();
  CRect client;
  GetClientRect(&client);
  m_header = data_dialog::MakeHeader(*this, kParamsHeaderHeight);
  // Takes left in unscaled units and scales it itself, so callers must not pass a scaled position.
  const auto label = [&](std::unique_ptr<COM_GUI_EX::CGUIEXImageLbl>& made, int left, UINT text) {
    made = std::make_unique<COM_GUI_EX::CGUIEXImageLbl>();
    design->CreateLabel(made.get(), CRect(Scale(left), Scale(12), Scale(left + 110), Scale(38)), data_dialog::Text(text),
                        this, 1);
  };
  label(m_countLabel, kParamsMargin, kFormulaCountText);
  m_count = std::make_unique<CEdit>();
  m_count->CreateEx(0, "EDIT", nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | ES_NUMBER,
                    CRect(Scale(130), Scale(14), Scale(190), Scale(36)), this, kCountId);
  design->ApplyFont(m_count.get(), 0);
  // Together with ES_NUMBER this holds typed counts to 0 through 99. It limits only what the user
  // enters, not the text ShowCount sets.
  m_count->SetLimitText(2);
  label(m_recipeLabel, 230, kSelectRecipeText);
  m_recipes = recipe_page::CreateRecipeChoice(*this, kRecipeListId, 346, 546);

  m_grid = std::make_unique<COM_GUI_EX::CGUIEXCtrlList>();
  recipe_page::CreateMarkedGrid(*m_grid, m_markers, *this,
                                CRect(Scale(kParamsMargin), Scale(kParamsHeaderHeight + 10),
                                      client.right - Scale(kParamsMargin), client.bottom - Scale(kParamsFooterHeight)),
                                kGridId, kParamsRowHeight, kFixedParamColumns, static_cast<int>(std::size(kFixedParamColumns)));
  m_grid->SetColumnType(kNumberColumn, 0);

  const int top = client.bottom - Scale(kParamsFooterHeight) + Scale(10);
  const auto button = [&](std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn>& made, const CRect& place, UINT text, UINT id) {
    made = std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>();
    made->CreateText(data_dialog::Text(text), &place, this, id, nullptr, false);
  };
  // IDCANCEL needs no entry in the message map: the dialog routes it to OnCancel.
  button(m_close, CRect(Scale(kParamsMargin), top, Scale(kParamsMargin + 100), top + Scale(30)), kParamsCloseText,
         IDCANCEL);
  button(m_next, CRect(client.right - Scale(kParamsMargin + 190), top, client.right - Scale(kParamsMargin), top + Scale(30)),
         kNextControlsText, kNextId);
  // The offsets leave a gap of 10 units between the buttons: this one ends 214 from the right edge
  // and the next one begins 204 from it.
  button(m_previous,
         CRect(client.right - Scale(kParamsMargin + 390), top, client.right - Scale(kParamsMargin + 200), top + Scale(30)),
         kPreviousVariablesText, kPreviousId);
}

void CDlgFormulaParam::ShowCount() {
  if (m_shown == nullptr) return;
  // SetWindowText raises EN_CHANGE before it returns. The flag makes OnCountChanged ignore it, so
  // showing a count is not taken for an edit.
  m_showingCount = true;
  m_count->SetWindowText(ParamNumber(static_cast<int>(m_shown->GetRecipeCount())));
  m_showingCount = false;
}

// One column per variable, as wide as its name in the grid's font plus two average
// characters, and never narrower than the narrowest value column.
void CDlgFormulaParam::BuildColumns() {
  // Deletes at the same index each time, because the later columns move down one place after every
  // deletion.
  while (m_grid->GetHeaderCtrl() != nullptr && m_grid->GetHeaderCtrl()->GetItemCount() > kFirstValueColumn)
    m_grid->DeleteColumn(kFirstValueColumn);
  if (m_shown == nullptr) return;
  LOGFONTA font{};
  if (CFont* shownFont = m_grid->GetFont()) shownFont->GetLogFont(&font);
  // Without a font the height stays 0, and 12 pixels stand in for it.
  const float points = static_cast<float>(COM_GUI_EX::PixelsToPoints(font.lfHeight != 0 ? font.lfHeight : 12));
  for (int k = 0; k < m_shown->GetNodeCount(); ++k) {
    const char* name = m_shown->GetNodeAt(k)->GetRecord().name;
    int width = 0, height = 0;
    const int length = static_cast<int>(std::strlen(name));
    if (length > 0) MeasureTextSize(font.lfFaceName, points, name, &width, &height);
    // Twice the average character width is added: a 6-character name 60 pixels wide becomes 60 +
    // 20 = 80. The length test also prevents a division by zero for an empty name.
    if (length > 0) width += 2 * width / length;
    LVCOLUMN column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    column.fmt = LVCFMT_LEFT;
    // LVCOLUMN declares a writable pointer because it also serves for reading columns back;
    // inserting a column only reads the text.
    column.pszText = const_cast<LPSTR>(name);
    column.cx = std::max(data_dialog::Scale(kNarrowestValueColumn), width);
    m_grid->InsertColumn(kFirstValueColumn + k, &column);
    m_grid->SetColumnType(kFirstValueColumn + k, 1);
  }
}

void CDlgFormulaParam::BuildRows() {
  const int remembered = m_selectedRow;
  // The marked row disappears with the items, so no row counts as selected until SelectRow runs at
  // the end.
  m_selectedRow = -1;
  m_grid->DeleteAllItems();
  if (m_shown == nullptr) return;
  const int variables = m_shown->GetNodeCount();
  const int recipes = static_cast<int>(m_shown->GetRecipeCount());
  for (int row = 0; row < recipes; ++row) {
    m_grid->InsertItem(row, "");
    m_grid->SetCellImage(row, kMarkerColumn, 0);
    m_grid->SetItemText(row, kNumberColumn, ParamNumber(row + 1));
    for (int k = 0; k < variables; ++k) {
      // Values lie row after row in one sequence: with 3 variables, row 2 and k = 1 give index 2 *
      // 3 + 1 = 7. OnCellChanged computes the same index, so the two must change together.
      m_grid->SetItemText(row, kFirstValueColumn + k, ParamValue(m_shown->GetValue(static_cast<UINT>(row * variables + k))));
    }
  }
  // Keeps the user's row across a rebuild where it still exists. If row 7 was selected and only 5
  // recipes remain, the marker goes to row 0.
  SelectRow(remembered >= 0 && remembered < recipes ? remembered : 0);
}

void CDlgFormulaParam::SelectRow(int row) { recipe_page::MoveRowMarker(*m_grid, m_selectedRow, row); }

void CDlgFormulaParam::OnGridClick(NMHDR* header, LRESULT* result) {
  // Zero lets the list go on with its own handling of the click.
  if (result) *result = 0;
  const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(header);
  if (click != nullptr) SelectRow(click->iItem);
}

LRESULT CDlgFormulaParam::OnRefreshLists(WPARAM, LPARAM) {
  Refresh();
  return 0;
}

void CDlgFormulaParam::Refresh() {
  if (m_table == nullptr) return;
  recipe_page::FillRecipeChoice(*m_recipes, *m_table, m_shown);
  // A null m_shown means a recipe has just been chosen, so count and columns are rebuilt too;
  // otherwise only the rows are. The list is filled first because ChosenRecipe takes its answer
  // from it.
  if (m_shown == nullptr) {
    m_shown = recipe_page::ChosenRecipe(*m_recipes, *m_table);
    ShowCount();
    BuildColumns();
  }
  BuildRows();
}

void CDlgFormulaParam::OnRecipeChosen() {
  if (m_table == nullptr) return;
  m_table->SetCurrentIndex(m_recipes->GetCurSel());
  m_shown = nullptr;
  // The old row means nothing in another recipe, so the new one starts at row 0.
  m_selectedRow = -1;
  // Posted rather than called, so that the combo box finishes its notification before Refresh
  // fills that same list again. Until the message arrives, the null m_shown makes the count and
  // cell handlers do nothing.
  PostMessage(recipe_page::UWM_REFRESH_LISTS);
}

void CDlgFormulaParam::OnCountChanged() {
  if (m_showingCount || m_shown == nullptr) return;
  const DWORD count = static_cast<DWORD>(std::atoi(data_dialog::Trimmed(*m_count)));
  // Text that changes without changing the number, such as 5 becoming 05, neither rebuilds the
  // rows nor marks the page modified.
  if (count == m_shown->GetRecipeCount()) return;
  // Runs at each change of the text, not on leaving the field: typing 12 into the emptied field
  // passes 1 and then 12. The columns can stay, as the variables are the same.
  m_shown->SetRecipeCount(count);
  m_modified = TRUE;
  BuildRows();
}

LRESULT CDlgFormulaParam::OnListCellChanged(WPARAM row, LPARAM column) {
  OnCellChanged(static_cast<int>(row), static_cast<int>(column));
  return 0;
}

void CDlgFormulaParam::OnCellChanged(int row, int column) {
  // Edits are ignored while no recipe is set, and so are cells outside the rows or in the marker
  // and number columns.
  if (m_shown == nullptr || row < 0 || row >= m_grid->GetItemCount() || column < kFirstValueColumn) return;
  const int variables = m_shown->GetNodeCount();
  if (column - kFirstValueColumn >= variables) return;
  CString text = m_grid->GetItemText(row, column);
  text.Trim();
  const UINT index = static_cast<UINT>(row * variables + column - kFirstValueColumn);
  double value = 0.0;
  const bool number = ReadNumber(text, value);
  const CFormulaDataNode* variable = m_shown->GetNodeAt(column - kFirstValueColumn);
  // Text that is no number, or a value the variable cannot hold (it would be cut or wrapped
  // on the panel): the cell keeps the value it had.
  if (variable != nullptr && (!number || !variable->GetRecord().Holds(value))) {
    // The grid already shows the typed text, so the stored value is written back over it. SetValue
    // is not reached and m_modified stays as it was.
    m_grid->SetItemText(row, column, ParamValue(m_shown->GetValue(index)));
    data_dialog::RefuseField(*m_grid, variable->GetRecord().name);
    return;
  }
  m_shown->SetValue(index, value);
  m_modified = TRUE;
}

void CDlgFormulaParam::OnCancel() {
  m_navigation = recipe_page::kClosed;
  CDialogEx::OnCancel();
}

// Enter arrives here as IDOK and closes the page just as the close button does; there is nothing
// left to save.
void CDlgFormulaParam::OnOK() { OnCancel(); }

void CDlgFormulaParam::OnPrevious() {
  // Calls the base class and not this page's OnCancel, which would record kClosed. OnNext does the
  // same.
  CDialogEx::OnCancel();
  m_navigation = recipe_page::kPrevious;
}

void CDlgFormulaParam::OnNext() {
  CDialogEx::OnCancel();
  m_navigation = recipe_page::kNext;
}

BOOL CDlgFormulaParam::OnEraseBkgnd(CDC* dc) {
  COM_GUI_EX::PaintWhiteBackground(*this, dc);
  // TRUE tells Windows the background is done, so it does not erase it again.
  return TRUE;
}
