#include "datafeatures/dialogs/DlgFormulaParam.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "datafeatures/FormulaDataList.h"
#include "datafeatures/FormulaDataMG.h"
#include "datafeatures/FormulaDataNode.h"
#include "datafeatures/support/DialogProject.h"
#include "foundation/gui/GUIEXCtrlList.h"
#include "platform/ui/Message.h"

namespace {

using namespace dialog_test;
using Params = CDlgFormulaParam;

HWND ParamsItem(HWND dialog, UINT id) { return GetDlgItem(dialog, static_cast<int>(id)); }

int GridRows(HWND page) { return static_cast<int>(SendMessageA(ParamsItem(page, Params::kGridId), LVM_GETITEMCOUNT, 0, 0)); }

std::string GridCell(HWND page, int row, int column) {
  char text[128] = {};
  LVITEMA item{};
  item.iSubItem = column;
  item.pszText = text;
  item.cchTextMax = sizeof text;
  SendMessageA(ParamsItem(page, Params::kGridId), LVM_GETITEMTEXTA, static_cast<WPARAM>(row),
               reinterpret_cast<LPARAM>(&item));
  return text;
}

// What a person types into a value cell, as the grid reports it to the page.
void TypeIntoCell(HWND page, int row, int column, const char* text) {
  LVITEMA item{};
  item.iSubItem = column;
  item.pszText = const_cast<char*>(text);
  SendMessageA(ParamsItem(page, Params::kGridId), LVM_SETITEMTEXTA, static_cast<WPARAM>(row),
               reinterpret_cast<LPARAM>(&item));
  SendMessageA(page, COM_GUI_EX::UWM_LIST_CELL_CHANGED, static_cast<WPARAM>(row), column);
}

// Each row's values from the first value column on.
std::vector<std::string> RowValues(HWND page, int variables) {
  std::vector<std::string> rows;
  for (int row = 0; row < GridRows(page); ++row) {
    std::string line = GridCell(page, row, Params::kNumberColumn) + ":";
    for (int k = 0; k < variables; ++k) line += " " + GridCell(page, row, Params::kFirstValueColumn + k);
    rows.push_back(line);
  }
  return rows;
}

class RecipeParamsPage : public ::testing::Test {
 protected:
  // One recipe with `variables` variables of defaults 1, 2, … and `rows` rows, every value
  // its row × 10 + its column.
  CFormulaDataList& MakeRecipe(int variables, int rows) {
    auto* recipe = new CFormulaDataList();
    recipe->SetName("Bread");
    for (int k = 0; k < variables; ++k) {
      tagFormulaVariable record;
      std::snprintf(record.name, sizeof record.name, "V%d", k + 1);
      record.dataType = kFormulaFloat;
      record.integerPlaces = 5;
      record.decimalPlaces = 2;
      record.defaultValue = k + 1;
      recipe->AppendNode(new CFormulaDataNode(record));
    }
    recipe->SetRecipeCount(static_cast<DWORD>(rows));
    for (int row = 0; row < rows; ++row)
      for (int k = 0; k < variables; ++k) recipe->SetValue(static_cast<UINT>(row * variables + k), (row + 1) * 10 + k);
    m_world.Project().GetFormulaDataMG()->AddList(recipe);
    return *recipe;
  }
  int Run(Params& page) { return static_cast<int>(page.DoModal()); }

  data_test::CDialogProject m_world;
  CDialogDriver& m_driver = m_world.Driver();
};

// The count box adds rows with the variables' defaults; emptying it removes every row, and
// typing the former count again brings the former values back.
TEST_F(RecipeParamsPage, CountBoxSetsTheRecipeRows) {
  CFormulaDataList& recipe = MakeRecipe(2, 3);
  std::vector<std::string> opened, five, none, back;
  m_driver.script = [&](HWND page) {
    opened = RowValues(page, 2);
    SetWindowTextA(ParamsItem(page, Params::kCountId), "5");
    five = RowValues(page, 2);
    SetWindowTextA(ParamsItem(page, Params::kCountId), "");
    none = RowValues(page, 2);
    SetWindowTextA(ParamsItem(page, Params::kCountId), "3");
    back = RowValues(page, 2);
    Click(page, IDCANCEL);
  };
  Params page(m_world.Project().GetFormulaDataMG());
  EXPECT_EQ(Run(page), IDCANCEL);
  EXPECT_EQ(opened, (std::vector<std::string>{"1: 10 11", "2: 20 21", "3: 30 31"}));
  EXPECT_EQ(five, (std::vector<std::string>{"1: 10 11", "2: 20 21", "3: 30 31", "4: 1 2", "5: 1 2"}));
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(back, opened);
  EXPECT_EQ(recipe.GetRecipeCount(), 3u);
  EXPECT_TRUE(page.IsModified());
  EXPECT_EQ(page.GetNavigation(), 2);
}

// A typed value goes to row × variables + column − 2.
TEST_F(RecipeParamsPage, TypedValuesAreStoredByRowAndColumn) {
  CFormulaDataList& recipe = MakeRecipe(4, 3);
  m_driver.script = [&](HWND page) {
    TypeIntoCell(page, 1, Params::kFirstValueColumn + 2, " 12.5 ");
    TypeIntoCell(page, 0, Params::kNumberColumn, "9");
    Click(page, Params::kNextId);
  };
  Params page(m_world.Project().GetFormulaDataMG());
  EXPECT_EQ(Run(page), IDCANCEL);
  EXPECT_EQ(recipe.GetValue(6), 12.5);
  EXPECT_EQ(recipe.GetValue(0), 10.0) << "the number column holds no value";
  EXPECT_EQ(page.GetNavigation(), 11);
}

// A cell refuses, with the dialog's message naming the variable, text that is no number and a
// value its variable cannot hold (past its type's range, its integer places or its decimal
// places) and shows the value it keeps; a double word's ten digits are shown whole, not as an
// exponent.
TEST_F(RecipeParamsPage, CellsRefuseWhatTheirVariableCannotHold) {
  auto* recipe = new CFormulaDataList();
  recipe->SetName("Mix");
  const struct {
    const char* name;
    DWORD dataType;
    DWORD integerPlaces;
    DWORD decimalPlaces;
  } variables[] = {{"Level", kFormulaUnsignedWord, 4, 0},
                   {"Flow", kFormulaSignedWord, 3, 1},
                   {"Count", kFormulaUnsignedDoubleWord, 10, 0},
                   {"Temp", kFormulaFloat, 5, 2}};
  for (const auto& v : variables) {
    tagFormulaVariable record;
    std::snprintf(record.name, sizeof record.name, "%s", v.name);
    record.dataType = v.dataType;
    record.integerPlaces = v.integerPlaces;
    record.decimalPlaces = v.decimalPlaces;
    recipe->AppendNode(new CFormulaDataNode(record));
  }
  recipe->SetRecipeCount(1);
  m_world.Project().GetFormulaDataMG()->AddList(recipe);
  std::vector<std::string> shown;
  m_driver.answers = {IDOK, IDOK, IDOK, IDOK, IDOK, IDOK, IDOK, IDOK};
  m_driver.script = [&](HWND page) {
    TypeIntoCell(page, 0, Params::kFirstValueColumn, "1234");
    TypeIntoCell(page, 0, Params::kFirstValueColumn, "99999999");
    TypeIntoCell(page, 0, Params::kFirstValueColumn + 1, "-12.5");
    TypeIntoCell(page, 0, Params::kFirstValueColumn + 1, "3.25");
    TypeIntoCell(page, 0, Params::kFirstValueColumn + 1, "1000");
    TypeIntoCell(page, 0, Params::kFirstValueColumn + 2, "4294967295");
    TypeIntoCell(page, 0, Params::kFirstValueColumn + 3, "2.5");
    for (const char* notANumber : {"abc", "12x", " ", "1.5.5"})
      TypeIntoCell(page, 0, Params::kFirstValueColumn + 3, notANumber);
    TypeIntoCell(page, 0, Params::kFirstValueColumn, "lots");
    shown = RowValues(page, 4);
    Click(page, IDCANCEL);
  };
  Params page(m_world.Project().GetFormulaDataMG());
  EXPECT_EQ(Run(page), IDCANCEL);
  EXPECT_EQ(m_driver.boxes,
            (std::vector<std::string>{"Please input valid data. (Level)", "Please input valid data. (Flow)",
                                      "Please input valid data. (Flow)", "Please input valid data. (Temp)",
                                      "Please input valid data. (Temp)", "Please input valid data. (Temp)",
                                      "Please input valid data. (Temp)", "Please input valid data. (Level)"}));
  EXPECT_EQ(shown, (std::vector<std::string>{"1: 1234 -12.5 4294967295 2.5"}));
  EXPECT_EQ(recipe->GetValue(0), 1234.0);
  EXPECT_EQ(recipe->GetValue(1), -12.5);
  EXPECT_EQ(recipe->GetValue(2), 4294967295.0);
  EXPECT_EQ(recipe->GetValue(3), 2.5);
}

// A recipe without variables shows the marker and number columns and one row per recipe;
// the previous button asks for the variables page.
TEST_F(RecipeParamsPage, RecipeWithoutVariables) {
  MakeRecipe(0, 2);
  int columns = 0, rows = 0;
  m_driver.script = [&](HWND page) {
    HWND header = reinterpret_cast<HWND>(SendMessageA(ParamsItem(page, Params::kGridId), LVM_GETHEADER, 0, 0));
    columns = static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0));
    rows = GridRows(page);
    Click(page, Params::kPreviousId);
  };
  Params page(m_world.Project().GetFormulaDataMG());
  EXPECT_EQ(Run(page), IDCANCEL);
  EXPECT_EQ(columns, 2);
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(page.GetNavigation(), 10);
}

}  // namespace
