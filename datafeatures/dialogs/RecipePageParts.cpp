#include "datafeatures/dialogs/RecipePageParts.h"

#include "datafeatures/FormulaDataList.h"
#include "datafeatures/FormulaDataMG.h"
#include "platform/ui/ComboBox.h"
#include "platform/win/String.h"

namespace recipe_page {

void FillRecipeChoice(CComboBox& list, CFormulaDataMG& table, const CFormulaDataList* shown) {
  const int former = list.GetCurSel();
  list.ResetContent();
  int shownAt = -1;
  for (int index = 0; index < table.GetListCount(); ++index) {
    const CFormulaDataList* recipe = table.GetListAt(index);
    list.AddString(recipe->GetName());
    if (recipe == shown) shownAt = index;
  }
  if (list.GetCount() == 0) return;
  if (shownAt >= 0)
    list.SetCurSel(shownAt);
  else
    list.SetCurSel(former >= 0 && former < list.GetCount() ? former : 0);
}

CFormulaDataList* ChosenRecipe(const CComboBox& list, CFormulaDataMG& table) {
  const int chosen = list.GetCurSel();
  if (chosen < 0) return nullptr;
  CString name;
  list.GetLBText(chosen, name);
  return table.FindListByName(name);
}

}  // namespace recipe_page
