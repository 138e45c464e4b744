// The view's data dialogs: custom print, the data link table and the three recipe pages.
#include "datafeatures/FormulaDataList.h"
#include "datafeatures/FormulaDataMG.h"
#include "datafeatures/dialogs/DlgCustomPrintSettings.h"
#include "datafeatures/dialogs/DlgDataLinkSettingEdit.h"
#include "datafeatures/dialogs/DlgFormulaCtrls.h"
#include "datafeatures/dialogs/DlgFormulaParam.h"
#include "datafeatures/dialogs/DlgFormulaVariable.h"
#include "datafeatures/dialogs/RecipePageParts.h"
#include "editor/TavolexDoc.h"
#include "editor/TavolexView.h"
#include "foundation/common/Language.h"
#include "platform/ui/Message.h"
#include "platform/ui/MessageBox.h"
#include "project/OperateCtrl.h"
#include "project/Project.h"
#include "project/ScreenBase.h"

namespace {

constexpr UINT kRowsLeftOffText = 11219;

}  // namespace

int CTavolexView::EditCustomPrint() {
  CTavolexDoc* document = GetTavolexDoc();
  CProject* project = document ? document->GetProject() : nullptr;
  if (!project) return 0;
  BOOL modified = FALSE;
  {
    CDlgCustomPrintSettings dialog(project, this);
    dialog.DoModal();
    modified = dialog.IsModified();
  }
  if (modified) document->MarkProjectModified();
  return 0;
}

int CTavolexView::EditDataLinks() {
  CTavolexDoc* document = GetTavolexDoc();
  CProject* project = document ? document->GetProject() : nullptr;
  if (!project) return 0;
  CDlgDataLinkSettingEdit dialog(project, this);
  if (dialog.DoModal() == IDOK) document->MarkProjectModified();
  return 0;
}

// Each page runs on its own; the page it asks for next is a command posted to this view, so
// that one page has closed before the next opens.
int CTavolexView::ShowRecipePage(UINT id) {
  CTavolexDoc* document = GetTavolexDoc();
  CProject* project = document ? document->GetProject() : nullptr;
  CFormulaDataMG* table = project ? project->GetFormulaDataMG() : nullptr;
  if (!table) return 0;
  int navigation = recipe_page::kClosed;
  BOOL modified = FALSE;
  const auto run = [&](auto& page) {
    page.DoModal();
    navigation = page.GetNavigation();
    modified = page.IsModified();
  };
  UINT next = 0;
  if (id == kRecipeVariablesCommand) {
    CDlgFormulaVariable page(table, this);
    run(page);
    if (navigation == recipe_page::kNext) next = kRecipeParamsCommand;
  } else if (id == kRecipeParamsCommand) {
    CDlgFormulaParam page(table, this);
    run(page);
    if (navigation == recipe_page::kPrevious) next = kRecipeVariablesCommand;
    if (navigation == recipe_page::kNext) next = kRecipeControlsCommand;
  } else {
    CDlgFormulaCtrls page(table, this);
    run(page);
    if (navigation == recipe_page::kPrevious) next = kRecipeParamsCommand;
  }
  if (modified) document->MarkProjectModified();
  if (next != 0) PostMessage(WM_COMMAND, next, 0);
  if (id == kRecipeControlsCommand && navigation == recipe_page::kNext) return PlaceRecipeBlock();
  return 0;
}

int CTavolexView::PlaceRecipeBlock() {
  CTavolexDoc* document = GetTavolexDoc();
  CProject* project = document ? document->GetProject() : nullptr;
  if (!project || !m_pScreen) return 0;
  m_pScreen->ClearSelection(nullptr);
  CFormulaDataMG* table = project->GetFormulaDataMG();
  if (!table->AddControlsForCurrentList(m_pScreen)) return 0;
  m_pUndo->RecordAddSelected();
  m_pScreen->MarkSelection(nullptr, 1);
  EndEdit(EditTail::kEdit);
  TellRowsLeftOff(*table->GetCurrentList());
  return 1;
}

// A page too low for every shown recipe row gets the rows it holds; the user learns which
// were left off rather than finding them missing on the panel.
void CTavolexView::TellRowsLeftOff(const CFormulaDataList& list) {
  const int placed = list.CountBlockRows(m_pScreen);
  if (placed >= list.GetShownCount()) return;
  CString message;
  message.Format(CLanguage::GetInstance().LoadText(kRowsLeftOffText), placed, static_cast<int>(list.GetShownCount()));
  AfxMessageBox(message, MB_OK | MB_ICONINFORMATION);
}
