/*
 * Runs a page on which the recipes of a CFormulaDataMG table are named, added and deleted and the
 * variables of one recipe are edited. The table is worked on directly, so closing the page takes
 * nothing back; IsModified and GetNavigation tell the caller how it went. m_shown points at the
 * recipe on show, which the table owns, and m_selectedRow holds the marked row. Commands arrive in
 * OnCommandButton, alter the recipe or the table and end in Changed, whose posted message makes
 * Refresh fill the boxes and rows anew. Both ways out pass through NamePasses first.
 */
#include "datafeatures/dialogs/DlgFormulaVariable.h"

#include <memory>

#include "datafeatures/FormulaDataList.h"
#include "datafeatures/FormulaDataMG.h"
#include "datafeatures/FormulaDataNode.h"
#include "datafeatures/dialogs/DataDialogForm.h"
#include "datafeatures/dialogs/DlgFormulaDataNodeEdit.h"
#include "datafeatures/dialogs/RecipePageParts.h"
#include "devices/compiler/CompileError.h"
#include "editor/TavolexAppState.h"
#include "foundation/gui/ColorStyleBase.h"
#include "foundation/gui/DesignManagement.h"
#include "foundation/gui/GUIEXCtrlList.h"
#include "foundation/gui/GUIEXImageLbl.h"
#include "foundation/gui/GUIEXSmoothBtn.h"
#include "foundation/gui/ReportDialogParts.h"
#include "platform/framework/ColorDialog.h"
#include "platform/framework/ColorDialogApi.h"
#include "platform/gdi/DC.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Message.h"
#include "platform/ui/MessageBox.h"
#include "project/Project.h"

namespace {

constexpr UINT kVariablePageCaptionText = 13083;
constexpr UINT kFirstButtonText = 13084;  // the eight command buttons, 13084 to 13091
constexpr UINT kAskDeleteFormulaText = 13092;
constexpr UINT kNameMissingText = 13093;
constexpr UINT kNameTakenText = 13094;
constexpr UINT kFormulaNameText = 11103;
constexpr UINT kSelectFormulaText = 11104;
constexpr UINT kPageCloseText = 11052;
constexpr UINT kNextParamsText = 11120;
constexpr UINT kSelectRowText = 10931;
constexpr UINT kAskDeleteRowText = 10932;
constexpr UINT kInsertVariableCaptionText = 13081;
constexpr UINT kEditVariableCaptionText = 13082;
constexpr UINT kFirstTypeNameText = 6601;
constexpr int kNormalRowStyle = 101;
constexpr int kSelectedRowStyle = 102;
constexpr int kVariablePageWidth = 860;
constexpr int kVariablePageHeight = 500;
constexpr int kPageHeaderHeight = 50;
constexpr int kPageMargin = 14;
constexpr int kPageButtonWidth = 80;
constexpr int kPageButtonHeight = 40;
constexpr int kPageButtonGap = 6;
constexpr int kButtonsTop = 58;
constexpr int kListTop = 106;
constexpr int kFooterHeight = 48;
constexpr int kVariableRowHeight = 18;

// Nine entries in the order of the Column enum, because FillRows addresses the cells by those
// values. The last column has no width: it holds the colour as a decimal number, which SelectRow
// and PickColor read back.
constexpr COM_GUI_EX::tagReportColumn kVariableColumns[] = {
    {11053, 39, LVCFMT_LEFT, true},  {11054, 180, LVCFMT_LEFT, true}, {11055, 210, LVCFMT_LEFT, true},
    {11056, 85, LVCFMT_LEFT, true},  {11057, 85, LVCFMT_LEFT, true},  {11058, 85, LVCFMT_LEFT, true},
    {11101, 60, LVCFMT_LEFT, true},  {11102, 80, LVCFMT_LEFT, true},  {0, 0, LVCFMT_LEFT, false},
};

CString NumberText(int value) {
  CString text;
  text.Format("%d", value);
  return text;
}

}  // namespace

// The command range ends at 2299, one past the eighth button's id 2298; OnCommandButton lets that
// id fall to its default case.
BEGIN_MESSAGE_MAP(CDlgFormulaVariable, CDialogEx)
  ON_WM_ERASEBKGND()
  ON_COMMAND_RANGE(CDlgFormulaVariable::kNewVariableId, CDlgFormulaVariable::kLastCommandId, OnCommandButton)
  ON_EN_CHANGE(CDlgFormulaVariable::kNameId, OnNameChanged)
  ON_CBN_SELCHANGE(CDlgFormulaVariable::kRecipeListId, OnRecipeChosen)
  ON_BN_CLICKED(CDlgFormulaVariable::kNextId, OnNext)
  ON_MESSAGE(recipe_page::UWM_REFRESH_LISTS, OnRefreshLists)
  ON_MESSAGE(recipe_page::UWM_OPEN_FAULTY_VARIABLE, OnOpenFaultyVariable)
  ON_NOTIFY(NM_CLICK, CDlgFormulaVariable::kVariableListId, OnListClick)
  ON_NOTIFY(NM_DBLCLK, CDlgFormulaVariable::kVariableListId, OnListDoubleClick)
END_MESSAGE_MAP()

CDlgFormulaVariable::CDlgFormulaVariable(CFormulaDataMG* table, CWnd* parent)
    : CDialogEx(kTemplateId, parent), m_table(table), m_navigation(recipe_page::kClosed) {
  if (table != nullptr) m_shown = table->GetCurrentList();
}

CDlgFormulaVariable::~CDlgFormulaVariable() = default;

// CreateControls has to come before Refresh, which writes into the name box, the recipe box and
// the list. A table without recipes is given one straight away, and adding it already counts as a
// modification.
BOOL CDlgFormulaVariable::OnInitDialog() {
  CDialogEx::OnInitDialog();
  SetWindowText(data_dialog::Text(kVariablePageCaptionText));
  COM_GUI_EX::PlaceCentred(*this, data_dialog::Scale(kVariablePageWidth), data_dialog::Scale(kVariablePageHeight));
  CreateControls();
  Refresh();
  if (m_table != nullptr && m_table->GetListCount() == 0) NewFormula();
  // The editor opens once the page is shown, over it.
  if (FaultyVariableNumber() > 0) PostMessage(recipe_page::UWM_OPEN_FAULTY_VARIABLE);
  return TRUE;
}

// Reads the project's error focus, where entry 2 is the kind of error and entry 3 the variable's
// number, counted from 1. A kind other than the two formula kinds gives 0, which the callers take
// as no variable.
int CDlgFormulaVariable::FaultyVariableNumber() const {
  CProject* project = theApp.GetCurrentProject();
  if (project == nullptr) return 0;
  const DWORD code = project->GetErrorFocus()[2];
  if (code != CCompileError::kFormulaEntry && code != CCompileError::kFormulaDefault) return 0;
  return static_cast<int>(project->GetErrorFocus()[3]);
}

// The compile's Jump to a variable whose address the PLC cannot have, or whose default it cannot hold: its row is selected
// and its editor opened, as a double click on it would.
LRESULT CDlgFormulaVariable::OnOpenFaultyVariable(WPARAM, LPARAM) {
  // The number is read before the focus is cleared, since it comes from there. The focus is
  // cleared even when the number turns out to be unusable, so the same jump is not carried out
  // twice.
  const int number = FaultyVariableNumber();
  if (CProject* project = theApp.GetCurrentProject()) project->ClearErrorFocus();
  if (m_shown == nullptr || number <= 0 || number > m_list->GetItemCount()) return 0;
  // Numbers start at 1 and rows at 0, so variable 3 is row 2. The row must be selected before
  // EditVariable, which works on the selection.
  SelectRow(number - 1);
  m_list->EnsureVisible(number - 1, FALSE);
  EditVariable();
  return 0;
}

void CDlgFormulaVariable::CreateControls() {
  using data_dialog::Scale;
  CDesignManagement* design = CDesignManagement::GetInstance();
  // The client rectangle is in device pixels already, while the layout constants are not; that is
  // why Scale is applied to the constants and not to client.right or client.bottom.
  CRect client;
  GetClientRect(&client);
  m_header = data_dialog::MakeHeader(*this, kPageHeaderHeight);
  const auto label = [&](std::unique_ptr<COM_GUI_EX::CGUIEXImageLbl>& made, int left, UINT text) {
    made = std::make_unique<COM_GUI_EX::CGUIEXImageLbl>();
    design->CreateLabel(made.get(), CRect(Scale(left), Scale(12), Scale(left + 110), Scale(38)), data_dialog::Text(text),
                        this, 1);
  };
  label(m_nameLabel, kPageMargin, kFormulaNameText);
  m_name = std::make_unique<CEdit>();
  m_name->CreateEx(0, "EDIT", nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL,
                   CRect(Scale(130), Scale(14), Scale(330), Scale(36)), this, kNameId);
  design->ApplyFont(m_name.get(), 0);
  m_name->SetLimitText(kNameCharacters);
  label(m_recipeLabel, 360, kSelectFormulaText);
  m_recipes = recipe_page::CreateRecipeChoice(*this, kRecipeListId, 476, 676);

  for (size_t i = 0; i < m_buttons.size(); ++i) {
    // The two recipe buttons stand at the right end, the six variable buttons from the left.
    const int slot = static_cast<int>(i);
    // With a pitch of 86, buttons 0 to 5 start at 14, 100 and so on up to 444. Button 6 starts at
    // 860 - 14 - 172 = 674 and button 7 at 760.
    const int left = i < 6 ? kPageMargin + slot * (kPageButtonWidth + kPageButtonGap)
                           : kVariablePageWidth - kPageMargin - (8 - slot) * (kPageButtonWidth + kPageButtonGap);
    const CRect place(Scale(left), Scale(kButtonsTop), Scale(left + kPageButtonWidth),
                      Scale(kButtonsTop + kPageButtonHeight));
    m_buttons[i] = std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>();
    // Caption and command id run in step with the index: button 3 gets text 13087 and id 2294,
    // which is kEditVariableId. Reordering the ids means reordering the texts as well.
    m_buttons[i]->CreateText(data_dialog::Text(kFirstButtonText + static_cast<UINT>(i)), &place, this,
                             kNewVariableId + static_cast<UINT>(i), nullptr, false);
  }
  m_list = std::make_unique<COM_GUI_EX::CGUIEXCtrlList>();
  COM_GUI_EX::CreateReportList(*m_list,
                               CRect(Scale(kPageMargin), Scale(kListTop), client.right - Scale(kPageMargin),
                                     client.bottom - Scale(kFooterHeight)),
                               this, kVariableListId, kVariableRowHeight);
  COM_GUI_EX::AddReportColumns(*m_list, kVariableColumns, static_cast<int>(std::size(kVariableColumns)));
  const int buttonTop = client.bottom - Scale(kFooterHeight) + Scale(10);
  const CRect closePlace(Scale(kPageMargin), buttonTop, Scale(kPageMargin + 100), buttonTop + Scale(30));
  m_close = std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>();
  // IDCANCEL leads to OnCancel, so this button is subject to the name check too.
  m_close->CreateText(data_dialog::Text(kPageCloseText), &closePlace, this, IDCANCEL, nullptr, false);
  const CRect nextPlace(client.right - Scale(kPageMargin + 180), buttonTop, client.right - Scale(kPageMargin),
                        buttonTop + Scale(30));
  m_next = std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>();
  m_next->CreateText(data_dialog::Text(kNextParamsText), &nextPlace, this, kNextId, nullptr, false);
}

LRESULT CDlgFormulaVariable::OnRefreshLists(WPARAM, LPARAM) {
  Refresh();
  return 0;
}

// With m_shown null, as after a deletion or a new choice, the recipe is looked up from the
// refilled box. If that finds none, the name and the rows stay as they are.
void CDlgFormulaVariable::Refresh() {
  if (m_table == nullptr) return;
  recipe_page::FillRecipeChoice(*m_recipes, *m_table, m_shown);
  if (m_shown == nullptr) m_shown = recipe_page::ChosenRecipe(*m_recipes, *m_table);
  if (m_shown == nullptr) return;
  // The edit box sends EN_CHANGE from within SetWindowText, so the flag is needed just around this
  // call. Without it OnNameChanged would mark the page modified at every refresh.
  m_showingName = true;
  m_name->SetWindowText(m_shown->GetName());
  m_showingName = false;
  FillRows();
}

// Needs m_shown to be set, which Refresh sees to. The selection is kept by row index, not by
// variable: with four rows, deleting row 1 selects the variable that moved up into it, while
// deleting row 3 leaves nothing selected.
void CDlgFormulaVariable::FillRows() {
  const int remembered = m_selectedRow;
  m_selectedRow = -1;
  m_list->DeleteAllItems();
  const CDeviceBase* device = theApp.GetCurrentProject() ? theApp.GetCurrentProject()->GetDevice() : nullptr;
  for (int row = 0; row < m_shown->GetNodeCount(); ++row) {
    const tagFormulaVariable& record = m_shown->GetNodeAt(row)->GetRecord();
    m_list->InsertItem(row, NumberText(static_cast<int>(record.number)));
    m_list->SetItemText(row, kNameColumn, record.name);
    CString address;
    FormatFormulaVariableAddress(record, address, FALSE, device);
    m_list->SetItemText(row, kAddressColumn, address);
    // The type names are consecutive texts, so data type 2 shows text 6603.
    m_list->SetItemText(row, kTypeColumn, data_dialog::Text(kFirstTypeNameText + record.dataType));
    m_list->SetItemText(row, kIntegerColumn, NumberText(static_cast<int>(record.integerPlaces)));
    m_list->SetItemText(row, kDecimalColumn, NumberText(static_cast<int>(record.decimalPlaces)));
    CString value;
    value.Format("%g", record.defaultValue);
    m_list->SetItemText(row, kDefaultColumn, value);
    CString color;
    color.Format("%u", static_cast<unsigned>(record.color));
    m_list->SetItemText(row, kColorValueColumn, color);
    m_list->SetRowBkColor(row, GetStyleColor(kNormalRowStyle));
    m_list->SetCellBkColor(row, kColorColumn, record.color);
  }
  if (remembered >= 0 && remembered < m_list->GetItemCount()) SelectRow(remembered);
}

// The selected row in the selection colour, the former one back in the normal colour; both
// keep their variable's colour in the colour cell.
void CDlgFormulaVariable::SelectRow(int row) {
  if (row < 0 || row >= m_list->GetItemCount()) return;
  const auto paint = [&](int at, int style) {
    m_list->SetRowBkColor(at, GetStyleColor(style));
    m_list->SetCellBkColor(at, kColorColumn,
                           static_cast<COLORREF>(std::strtoul(m_list->GetItemText(at, kColorValueColumn), nullptr, 10)));
    m_list->RedrawItem(at);
  };
  // The former row is repainted only while it still exists and is not the new one; after a refill
  // m_selectedRow is -1 and there is nothing to paint back.
  if (m_selectedRow >= 0 && m_selectedRow < m_list->GetItemCount() && m_selectedRow != row)
    paint(m_selectedRow, kNormalRowStyle);
  m_selectedRow = row;
  m_list->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  paint(row, kSelectedRowStyle);
}

void CDlgFormulaVariable::OnListClick(NMHDR* header, LRESULT* result) {
  if (result) *result = 0;
  const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(header);
  if (click == nullptr || !COM_GUI_EX::IsCellOfList(*m_list, click->iItem, 0)) return;
  SelectRow(click->iItem);
  // The row is already selected here, so a click on a colour cell moves the selection even if the
  // picker is then cancelled.
  if (click->iSubItem == kColorColumn) PickColor(click->iItem);
}

void CDlgFormulaVariable::OnListDoubleClick(NMHDR* header, LRESULT* result) {
  if (result) *result = 0;
  const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(header);
  // A double click that hits no row starts a new variable, and one on a row edits it. Both go
  // through OnCommandButton and so get its check for a null table.
  if (click == nullptr || !COM_GUI_EX::IsCellOfList(*m_list, click->iItem, 0)) {
    OnCommandButton(kNewVariableId);
    return;
  }
  SelectRow(click->iItem);
  OnCommandButton(kEditVariableId);
}

void CDlgFormulaVariable::PickColor(int row) {
  const COLORREF former =
      static_cast<COLORREF>(std::strtoul(m_list->GetItemText(row, kColorValueColumn), nullptr, 10));
  CColorDialog picker(former, CC_FULLOPEN, this);
  // Picking the colour the variable already has is treated like a cancel, so m_modified is not set
  // for it.
  if (picker.DoModal() != IDOK || picker.GetColor() == former || m_shown == nullptr) return;
  const COLORREF chosen = picker.GetColor();
  CString value;
  value.Format("%u", static_cast<unsigned>(chosen));
  m_list->SetItemText(row, kColorValueColumn, value);
  m_list->SetCellBkColor(row, kColorColumn, chosen);
  m_list->RedrawItem(row);
  // The record is found through the number shown in the row: number 4 is position 3. Row and
  // record are both written on the spot, so m_modified is set directly and no refill is posted.
  const int number = std::atoi(m_list->GetItemText(row, kNumberColumn));
  if (CFormulaDataNode* variable = m_shown->GetNodeAt(number - 1)) variable->GetRecord().color = chosen;
  m_modified = TRUE;
}

// Goes by the number cell: a row showing 3 gives position 2. NewVariable inserts with the 0
// returned when nothing is selected; the other callers ask NeedsSelection first.
int CDlgFormulaVariable::Position() const {
  if (m_selectedRow < 0 || m_selectedRow >= m_list->GetItemCount()) return 0;
  return std::atoi(m_list->GetItemText(m_selectedRow, kNumberColumn)) - 1;
}

// True means that the user has been told to select a row and that the caller has to stop.
bool CDlgFormulaVariable::NeedsSelection() const {
  if (m_selectedRow >= 0 && m_selectedRow < m_list->GetItemCount()) return false;
  AfxMessageBox(data_dialog::Text(kSelectRowText), MB_OK);
  return true;
}

// The refresh is posted rather than run, so the calling command can finish its work before the
// rows are rebuilt. DeleteFormula depends on this.
void CDlgFormulaVariable::Changed() {
  m_modified = TRUE;
  PostMessage(recipe_page::UWM_REFRESH_LISTS);
}

void CDlgFormulaVariable::OnCommandButton(UINT id) {
  // NewFormula and DeleteFormula use m_table without a test of their own and rely on this one.
  if (m_table == nullptr) return;
  switch (id) {
    case kNewVariableId: return NewVariable(FALSE);
    case kInsertVariableId: return NewVariable(TRUE);
    case kDeleteVariableId: return DeleteVariable();
    case kEditVariableId: return EditVariable();
    case kCopyVariableId:
    case kCopyToLastId:
      if (m_shown == nullptr || NeedsSelection()) return;
      if (m_shown->CopyNode(Position(), id == kCopyToLastId)) Changed();
      return;
    case kNewFormulaId: return NewFormula();
    case kDeleteFormulaId: return DeleteFormula();
    default: return;
  }
}

void CDlgFormulaVariable::NewVariable(BOOL insert) {
  if (m_shown == nullptr) return;
  auto variable = std::make_unique<CFormulaDataNode>();
  CDlgFormulaDataNodeEdit editor(variable.get(), this);
  if (insert) editor.SetCaption(data_dialog::Text(kInsertVariableCaptionText));
  if (editor.DoModal() != IDOK) return;
  // The recipe is offered the raw pointer and ownership is given up only once it has accepted. A
  // refused variable is therefore still destroyed by the unique_ptr, and an accepted one is not
  // deleted here.
  const BOOL taken = insert ? m_shown->InsertNode(variable.get(), Position()) : m_shown->AppendNode(variable.get());
  if (!taken) return;
  variable.release();
  Changed();
}

void CDlgFormulaVariable::DeleteVariable() {
  if (m_shown == nullptr || NeedsSelection()) return;
  if (AfxMessageBox(data_dialog::Text(kAskDeleteRowText), MB_OKCANCEL) != IDOK) return;
  if (m_shown->RemoveNodeAt(Position())) Changed();
}

void CDlgFormulaVariable::EditVariable() {
  if (m_shown == nullptr || NeedsSelection()) return;
  CFormulaDataNode* variable = m_shown->GetNodeAt(Position());
  if (variable == nullptr) return;
  CDlgFormulaDataNodeEdit editor(variable, this);
  editor.SetCaption(data_dialog::Text(kEditVariableCaptionText));
  if (editor.DoModal() != IDOK) return;
  // The editor works on the node itself, without going through the recipe, so the recipe's list id
  // has to be renewed here.
  m_shown->RenewListId();
  Changed();
}

void CDlgFormulaVariable::NewFormula() {
  auto recipe = std::make_unique<CFormulaDataList>();
  CString name;
  // The number is the recipe count plus one, so a table with two recipes offers Formula_3. The
  // name is not compared with the others here; NamePasses does that on the way out.
  name.Format("Formula_%d", m_table->GetListCount() + 1);
  recipe->SetName(name);
  if (!m_table->AddList(recipe.get())) return;
  // From here on the table owns the recipe and m_shown is a plain pointer to it. The selection is
  // dropped because it belonged to the former recipe's rows.
  m_shown = recipe.release();
  m_selectedRow = -1;
  Changed();
}

void CDlgFormulaVariable::DeleteFormula() {
  if (m_shown == nullptr) return;
  CString question;
  question.Format(data_dialog::Text(kAskDeleteFormulaText), m_shown->GetName());
  if (AfxMessageBox(question, MB_OKCANCEL) != IDOK) return;
  if (!m_table->DeleteList(m_shown)) return;
  // The pointer must be cleared before the posted Refresh runs, which then looks up another recipe
  // instead of using the deleted one.
  m_shown = nullptr;
  m_selectedRow = -1;
  Changed();
  // An emptied table gets a fresh recipe at once. The refresh posted just before runs after this,
  // when m_shown is already the new recipe.
  if (m_table->GetListCount() == 0) NewFormula();
}

// Runs at each change of the box, so recipe and recipe list follow the typing. Changed is not
// used, since a full refresh would write the stored name back into the box while the user is still
// typing.
void CDlgFormulaVariable::OnNameChanged() {
  if (m_showingName || m_shown == nullptr || m_table == nullptr) return;
  m_shown->SetName(data_dialog::Trimmed(*m_name));
  recipe_page::FillRecipeChoice(*m_recipes, *m_table, m_shown);
  m_modified = TRUE;
}

void CDlgFormulaVariable::OnRecipeChosen() {
  if (m_table == nullptr) return;
  // The choice is stored in the table, and clearing m_shown makes Refresh look the recipe up anew.
  // Choosing another recipe does not count as a modification.
  m_table->SetCurrentIndex(m_recipes->GetCurSel());
  m_shown = nullptr;
  m_selectedRow = -1;
  PostMessage(recipe_page::UWM_REFRESH_LISTS);
}

// An empty name is tested before a duplicate one, and either puts the focus back into the name
// box. Without a recipe on show there is no name to check and the page may close.
bool CDlgFormulaVariable::NamePasses() {
  if (m_shown == nullptr || m_table == nullptr) return true;
  if (m_shown->GetName()[0] == '\0') {
    AfxMessageBox(data_dialog::Text(kNameMissingText), MB_OK);
    m_name->SetFocus();
    return false;
  }
  if (m_table->IsNameUsedByOther(m_shown)) {
    CString message;
    message.Format(data_dialog::Text(kNameTakenText), m_shown->GetName());
    AfxMessageBox(message, MB_OK);
    m_name->SetFocus();
    return false;
  }
  return true;
}

void CDlgFormulaVariable::OnCancel() {
  if (!NamePasses()) return;
  m_navigation = recipe_page::kClosed;
  CDialogEx::OnCancel();
}

// Enter leads here and closes the page as Close does, with the same name check.
void CDlgFormulaVariable::OnOK() { OnCancel(); }

void CDlgFormulaVariable::OnNext() {
  if (!NamePasses()) return;
  // Both ways out end the dialog through CDialogEx::OnCancel, so the dialog result does not tell
  // them apart; m_navigation does.
  CDialogEx::OnCancel();
  m_navigation = recipe_page::kNext;
}

BOOL CDlgFormulaVariable::OnEraseBkgnd(CDC* dc) {
  COM_GUI_EX::PaintWhiteBackground(*this, dc);
  // TRUE tells Windows that the background has been painted, so it does not erase it again.
  return TRUE;
}
