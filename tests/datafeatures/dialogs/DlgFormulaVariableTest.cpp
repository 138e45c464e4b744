#include "datafeatures/dialogs/DlgFormulaVariable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "datafeatures/FormulaDataList.h"
#include "datafeatures/FormulaDataMG.h"
#include "datafeatures/FormulaDataNode.h"
#include "datafeatures/dialogs/DlgFormulaDataNodeEdit.h"
#include "datafeatures/support/DialogProject.h"
#include "devices/compiler/CompileError.h"
#include "platform/framework/ColorDialogApi.h"
#include "platform/ui/Message.h"

namespace {

using namespace dialog_test;
using Page = CDlgFormulaVariable;

HWND PageItem(HWND dialog, UINT id) { return GetDlgItem(dialog, static_cast<int>(id)); }

// What the page shows after it has handled its own refresh.
void Settle() { platform::ui::PumpMessages(); }

std::vector<std::string> RecipeChoices(HWND page) {
  std::vector<std::string> names;
  HWND list = PageItem(page, Page::kRecipeListId);
  for (int i = 0; i < ListCount(list); ++i) names.push_back(ListItem(list, i));
  return names;
}

int RowCount(HWND page) {
  return static_cast<int>(SendMessageA(PageItem(page, Page::kVariableListId), LVM_GETITEMCOUNT, 0, 0));
}

std::string Cell(HWND page, int row, int column) {
  char text[128] = {};
  LVITEMA item{};
  item.iSubItem = column;
  item.pszText = text;
  item.cchTextMax = sizeof text;
  SendMessageA(PageItem(page, Page::kVariableListId), LVM_GETITEMTEXTA, static_cast<WPARAM>(row),
               reinterpret_cast<LPARAM>(&item));
  return text;
}

CFormulaDataList* AddRecipe(CFormulaDataMG& table, const char* name, int variables) {
  auto* recipe = new CFormulaDataList();
  recipe->SetName(name);
  for (int i = 0; i < variables; ++i) {
    tagFormulaVariable record;
    std::snprintf(record.name, sizeof record.name, "V%d", i + 1);
    record.dataType = kFormulaSignedWord;
    record.address = static_cast<DWORD>(100 + i);
    recipe->AppendNode(new CFormulaDataNode(record));
  }
  table.AddList(recipe);
  return recipe;
}

class RecipeVariablesPage : public ::testing::Test {
 protected:
  explicit RecipeVariablesPage(int chinese = 0) : m_world(chinese) {}
  CFormulaDataMG& Table() { return *m_world.Project().GetFormulaDataMG(); }
  int Run(Page& page) { return static_cast<int>(page.DoModal()); }

  data_test::CDialogProject m_world;
  CDialogDriver& m_driver = m_world.Driver();
};

// A project without recipes gets Formula_1 at once; deleting the only recipe makes a new
// Formula_1 straight away.
TEST_F(RecipeVariablesPage, ThereIsAlwaysARecipe) {
  std::vector<std::string> opened, afterDelete;
  std::string name;
  m_driver.answers = {IDOK};
  m_driver.script = [&](HWND page) {
    Settle();
    opened = RecipeChoices(page);
    name = WindowText(PageItem(page, Page::kNameId));
    Click(page, Page::kDeleteFormulaId);
    Settle();
    afterDelete = RecipeChoices(page);
    Click(page, IDCANCEL);
  };
  Page page(&Table());
  EXPECT_EQ(Run(page), IDCANCEL);
  EXPECT_EQ(opened, (std::vector<std::string>{"Formula_1"}));
  EXPECT_EQ(name, "Formula_1");
  EXPECT_EQ(afterDelete, (std::vector<std::string>{"Formula_1"}));
  EXPECT_EQ(m_driver.boxes, (std::vector<std::string>{"Are you sure you want to delete the formula \"Formula_1\"?"}));
  ASSERT_EQ(Table().GetListCount(), 1);
  EXPECT_TRUE(page.IsModified());
  EXPECT_EQ(page.GetNavigation(), 2);
}

// New Formula counts the recipes, so beside Formula_1 and Formula_3 it names a second
// Formula_3; every way out is refused, naming it, until it is renamed; an empty name is
// refused too. The next button then ends the page with 11.
TEST_F(RecipeVariablesPage, RecipeNamesAreCheckedOnEveryWayOut) {
  AddRecipe(Table(), "Formula_1", 0);
  AddRecipe(Table(), "Formula_3", 0);
  std::vector<bool> openAfter;
  std::vector<std::string> choices;
  m_driver.answers = {IDOK, IDOK, IDOK, IDOK};
  m_driver.script = [&](HWND page) {
    Settle();
    Click(page, Page::kNewFormulaId);
    Settle();
    choices = RecipeChoices(page);
    Click(page, IDCANCEL);
    openAfter.push_back(!IsEnded(page));
    Click(page, Page::kNextId);
    openAfter.push_back(!IsEnded(page));
    SendMessageA(page, WM_COMMAND, IDOK, 0);
    openAfter.push_back(!IsEnded(page));
    SetWindowTextA(PageItem(page, Page::kNameId), "   ");
    Click(page, IDCANCEL);
    openAfter.push_back(!IsEnded(page) && GetFocus() == PageItem(page, Page::kNameId));
    SetWindowTextA(PageItem(page, Page::kNameId), " Cake ");
    Click(page, Page::kNextId);
  };
  Page page(&Table());
  EXPECT_EQ(Run(page), IDCANCEL);
  EXPECT_EQ(choices, (std::vector<std::string>{"Formula_1", "Formula_3", "Formula_3"}));
  EXPECT_EQ(openAfter, (std::vector<bool>{true, true, true, true}));
  const std::string taken = "Formula name 'Formula_3' already exists, please enter a different name!";
  EXPECT_EQ(m_driver.boxes, (std::vector<std::string>{taken, taken, taken, "Please input formula name!"}));
  EXPECT_EQ(page.GetNavigation(), 11);
  EXPECT_STREQ(Table().GetListAt(2)->GetName(), "Cake");
}

// The variable commands: Delete without a selected row asks for one, Insert without one puts
// the new variable first, Copy puts the copy after the selected row; Cancel in the editor adds
// nothing.
TEST_F(RecipeVariablesPage, VariableCommands) {
  CFormulaDataList* recipe = AddRecipe(Table(), "Bread", 2);
  std::vector<std::string> namesAfterInsert, namesAfterCopy;
  int editors = 0;
  m_driver.nested = [&](HWND editor) {
    if (editors++ == 0) {
      Click(editor, IDCANCEL);
      return;
    }
    SetWindowTextA(NthChild(editor, static_cast<int>(CDlgFormulaDataNodeEdit::kNameId), 0), "Yeast");
    Click(editor, IDOK);
  };
  const auto names = [](HWND page) {
    std::vector<std::string> shown;
    for (int row = 0; row < RowCount(page); ++row) shown.push_back(Cell(page, row, Page::kNameColumn));
    return shown;
  };
  m_driver.answers = {IDOK};
  m_driver.script = [&](HWND page) {
    Settle();
    Click(page, Page::kDeleteVariableId);
    Click(page, Page::kNewVariableId);
    Settle();
    Click(page, Page::kInsertVariableId);
    Settle();
    namesAfterInsert = names(page);
    ClickCell(page, Page::kVariableListId, 1, Page::kNameColumn);
    Click(page, Page::kCopyVariableId);
    Settle();
    namesAfterCopy = names(page);
    Click(page, IDCANCEL);
  };
  Page page(&Table());
  EXPECT_EQ(Run(page), IDCANCEL);
  EXPECT_EQ(m_driver.boxes, (std::vector<std::string>{"Please select a row at first!"}));
  EXPECT_EQ(editors, 2);
  EXPECT_EQ(namesAfterInsert, (std::vector<std::string>{"Yeast", "V1", "V2"}));
  EXPECT_EQ(namesAfterCopy, (std::vector<std::string>{"Yeast", "V1", "V1", "V2"}));
  EXPECT_EQ(recipe->GetNodeCount(), 4);
}

// The compile's Jump to a recipe variable whose address the PLC cannot have: the page opens
// on that variable's row and its editor, once; the location is then cleared.
TEST_F(RecipeVariablesPage, JumpFromTheCompileOpensTheVariableItNames) {
  AddRecipe(Table(), "Bread", 4);
  tagCompileErrorEntry entry;
  entry.code = CCompileError::kFormulaEntry;
  entry.value = 3;
  m_world.Project().SetErrorFocus(entry);
  std::vector<std::string> editors;
  m_driver.nested = [&](HWND editor) {
    editors.push_back(WindowText(editor) + ": " + WindowText(NthChild(editor, static_cast<int>(CDlgFormulaDataNodeEdit::kNameId), 0)));
    Click(editor, IDCANCEL);
  };
  int selected = -1;
  m_driver.script = [&](HWND page) {
    Settle();
    selected = static_cast<int>(SendMessageA(PageItem(page, Page::kVariableListId), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    Click(page, IDCANCEL);
  };
  Page page(&Table());
  EXPECT_EQ(Run(page), IDCANCEL);
  EXPECT_EQ(editors, (std::vector<std::string>{"Edit Formula Var: V3"}));
  EXPECT_EQ(selected, 2);
  EXPECT_EQ(m_world.Project().GetErrorFocus()[2], 0u);
}

// A click in the colour column opens the colour dialog on the variable's colour: the same
// colour changes nothing, another one colours the cell and the variable and marks the page.
TEST_F(RecipeVariablesPage, ColourColumnThroughTheColourDialog) {
  CFormulaDataList* recipe = AddRecipe(Table(), "Bread", 1);
  recipe->GetNodeAt(0)->GetRecord().color = RGB(0, 0, 255);
  std::vector<std::string> offered;
  BOOL modifiedAfterSame = TRUE;
  int picks = 0;
  Page page(&Table());
  m_driver.nested = [&](HWND colours) {
    offered.push_back(WindowText(GetDlgItem(colours, platform::framework::kColorBlueEditId)));
    if (picks++ == 1) {
      SetWindowTextA(GetDlgItem(colours, platform::framework::kColorRedEditId), "255");
      SetWindowTextA(GetDlgItem(colours, platform::framework::kColorBlueEditId), "0");
    }
    Click(colours, IDOK);
  };
  m_driver.script = [&](HWND window) {
    Settle();
    ClickCell(window, Page::kVariableListId, 0, Page::kColorColumn);
    modifiedAfterSame = page.IsModified();
    ClickCell(window, Page::kVariableListId, 0, Page::kColorColumn);
    Click(window, IDCANCEL);
  };
  EXPECT_EQ(Run(page), IDCANCEL);
  EXPECT_EQ(offered, (std::vector<std::string>{"255", "255"}));
  EXPECT_FALSE(modifiedAfterSame);
  EXPECT_EQ(recipe->GetNodeAt(0)->GetRecord().color, RGB(255, 0, 0));
  EXPECT_TRUE(page.IsModified());
}

class RecipeVariablesPageInChinese : public RecipeVariablesPage {
 protected:
  RecipeVariablesPageInChinese() : RecipeVariablesPage(1) {}
};

// A typed name is the recipe's name at once, in whole characters with its terminator.
TEST_F(RecipeVariablesPageInChinese, NamesKeepWholeCharacters) {
  CFormulaDataList* recipe = AddRecipe(Table(), "Bread", 0);
  std::string twenty;
  for (int i = 0; i < 20; ++i) twenty += "\xC5\xE4";  // "配"
  m_driver.script = [&](HWND page) {
    Settle();
    SetWindowTextA(PageItem(page, Page::kNameId), ("AB" + twenty).c_str());
    Click(page, IDCANCEL);
  };
  Page page(&Table());
  EXPECT_EQ(Run(page), IDCANCEL);
  EXPECT_EQ(std::string(recipe->GetName()), "AB" + twenty.substr(0, 20));
  EXPECT_TRUE(page.IsModified());
}

}  // namespace
