// What the three recipe pages share: the refresh message each posts to itself after a
// change, and the recipe choice list filled from the project's recipe table.
#pragma once

#include <memory>

#include "platform/win/WinTypes.h"

class CComboBox;
class CImageList;
class CWnd;
namespace COM_GUI_EX {
class CGUIEXCtrlList;
struct tagReportColumn;
}  // namespace COM_GUI_EX
class CFormulaDataMG;
class CFormulaDataList;

namespace recipe_page {

constexpr UINT UWM_REFRESH_LISTS = 0x950;
// Posted by the variables page to itself when it opened for the compile's Jump.
constexpr UINT UWM_OPEN_FAULTY_VARIABLE = 0x951;
// What a page asks of the view when it has closed.
enum Navigation : int { kClosed = 2, kPrevious = 10, kNext = 11 };

// The recipes' names in table order; `shown` chosen when there is one, else the former choice
// while it is still in the list, else the first.
void FillRecipeChoice(CComboBox& list, CFormulaDataMG& table, const CFormulaDataList* shown);
// The recipe named by the list's choice; null without one.
CFormulaDataList* ChosenRecipe(const CComboBox& list, CFormulaDataMG& table);

// The grid of a parameters or controls page: report rows `rowHeight` high with the row
// markers in column 0 (image 0 on every row, 1 on the selected one) and `columns` titled.
void CreateMarkedGrid(COM_GUI_EX::CGUIEXCtrlList& grid, std::unique_ptr<CImageList>& markers, CWnd& page, const RECT& place,
                      UINT id, int rowHeight, const COM_GUI_EX::tagReportColumn* columns, int count);
// The marker moves from row `selected` to `row`, which becomes the selected row.
void MoveRowMarker(COM_GUI_EX::CGUIEXCtrlList& grid, int& selected, int row);
// The recipe choice list of a page's header, `left` to `right` (unscaled).
std::unique_ptr<CComboBox> CreateRecipeChoice(CWnd& page, UINT id, int left, int right);

}  // namespace recipe_page
