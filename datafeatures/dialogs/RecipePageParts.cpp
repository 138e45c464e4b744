/*
 * Fills and reads the recipe choice list and runs the marked report grid for the recipe pages. The
 * pages own the controls and the selected row number; these functions work on what is passed in.
 * CreateRecipeChoice makes the list that FillRecipeChoice fills and ChosenRecipe reads, and
 * MoveRowMarker relies on the marker images CreateMarkedGrid attached.
 */
#include "datafeatures/dialogs/RecipePageParts.h"

#include "datafeatures/FormulaDataList.h"
#include "datafeatures/FormulaDataMG.h"
#include "datafeatures/dialogs/DataDialogForm.h"
#include "foundation/gui/DesignManagement.h"
#include "foundation/gui/GUIEXCtrlList.h"
#include "foundation/gui/ReportDialogParts.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ComboBox.h"
#include "platform/win/String.h"

namespace recipe_page {

void FillRecipeChoice(CComboBox& list, CFormulaDataMG& table, const CFormulaDataList* shown) {
  // Read before ResetContent, which clears the selection.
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

void CreateMarkedGrid(COM_GUI_EX::CGUIEXCtrlList& grid, std::unique_ptr<CImageList>& markers, CWnd& page, const RECT& place,
                      UINT id, int rowHeight, const COM_GUI_EX::tagReportColumn* columns, int count) {
  COM_GUI_EX::CreateReportList(grid, place, &page, id, rowHeight);
  // The caller's `markers` keeps ownership of the images, so it has to live as long as the grid
  // uses them.
  markers = COM_GUI_EX::CreateRowMarkers();
  if (markers) grid.SetImageList(markers.get(), LVSIL_SMALL);
  COM_GUI_EX::AddReportColumns(grid, columns, count);
  grid.SetColumnType(0, 3);
}

void MoveRowMarker(COM_GUI_EX::CGUIEXCtrlList& grid, int& selected, int row) {
  if (row < 0 || row >= grid.GetItemCount()) return;
  // The former row may have been deleted since, so it is checked against the present count. It is
  // cleared before the new row is marked, so choosing the same row again still ends with image 1.
  if (selected >= 0 && selected < grid.GetItemCount()) {
    grid.SetCellImage(selected, 0, 0);
    grid.RedrawItem(selected);
  }
  selected = row;
  grid.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  grid.SetCellImage(row, 0, 1);
  grid.RedrawItem(row);
}

std::unique_ptr<CComboBox> CreateRecipeChoice(CWnd& page, UINT id, int left, int right) {
  using data_dialog::Scale;
  auto list = std::make_unique<CComboBox>();
  // There is no CBS_SORT, because FillRecipeChoice uses table positions as list positions. The
  // last 200 units of height are for the dropped-down part.
  list->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL,
               CRect(Scale(left), Scale(13), Scale(right), Scale(37 + 200)), &page, id);
  CDesignManagement::GetInstance()->ApplyFont(list.get(), 0);
  return list;
}

}  // namespace recipe_page
