// What the three recipe pages share: the refresh message each posts to itself after a
// change, and the recipe choice list filled from the project's recipe table.
#pragma once

#include "platform/win/WinTypes.h"

class CComboBox;
class CFormulaDataMG;
class CFormulaDataList;

namespace recipe_page {

constexpr UINT UWM_REFRESH_LISTS = 0x950;
// What a page asks of the view when it has closed.
enum Navigation : int { kClosed = 2, kPrevious = 10, kNext = 11 };

// The recipes' names in table order; `shown` chosen when there is one, else the former choice
// while it is still in the list, else the first.
void FillRecipeChoice(CComboBox& list, CFormulaDataMG& table, const CFormulaDataList* shown);
// The recipe named by the list's choice; null without one.
CFormulaDataList* ChosenRecipe(const CComboBox& list, CFormulaDataMG& table);

}  // namespace recipe_page
