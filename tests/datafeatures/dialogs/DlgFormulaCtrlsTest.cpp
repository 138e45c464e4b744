/*
 * Drives the recipe controls page as a person would and checks what it shows and what it leaves in
 * the recipe. Each test builds a recipe in the project's data manager, gives the dialog driver a
 * script and then runs the page modally. The script plays while the page is open, so it must be
 * set first and must end the page for the modal call to return.
 */
#include "datafeatures/dialogs/DlgFormulaCtrls.h"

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
using Controls = CDlgFormulaCtrls;

HWND ControlsItem(HWND dialog, UINT id) { return GetDlgItem(dialog, static_cast<int>(id)); }
// Works through the waiting messages, so that what a click left in the queue is done before the
// next step.
void SettleControls() { platform::ui::PumpMessages(); }

class RecipeControlsPage : public ::testing::Test {
 protected:
  // A recipe of `variables` variables with colours 1, 2, … and `rows` rows.
  CFormulaDataList& MakeRecipe(int variables, int rows) {
    // AddList receives the raw pointer and no test deletes the object directly; the returned
    // reference is good only until the manager deletes the list.
    auto* recipe = new CFormulaDataList();
    recipe->SetName("Bread");
    for (int k = 0; k < variables; ++k) {
      tagFormulaVariable record;
      std::snprintf(record.name, sizeof record.name, "V%d", k + 1);
      record.dataType = kFormulaSignedWord;
      // Address and colour follow the position: V1 gets 100 and 1, V2 gets 101 and 2, which the
      // choice list test relies on.
      record.address = static_cast<DWORD>(100 + k);
      record.color = static_cast<COLORREF>(k + 1);
      recipe->AppendNode(new CFormulaDataNode(record));
    }
    recipe->SetRecipeCount(static_cast<DWORD>(rows));
    m_world.Project().GetFormulaDataMG()->AddList(recipe);
    return *recipe;
  }
  // Turns variable positions into ids, read from the nodes because MakeRecipe assigns none itself.
  std::vector<DWORD> Ids(const CFormulaDataList& recipe, std::initializer_list<int> positions) {
    std::vector<DWORD> ids;
    for (int position : positions) ids.push_back(recipe.GetNodeAt(position)->GetRecord().id);
    return ids;
  }
  int Run(Controls& page) { return static_cast<int>(page.DoModal()); }

  data_test::CDialogProject m_world;
  CDialogDriver& m_driver = m_world.Driver();
};

// Add offers the variables in order and stops when each has a column; past that it starts
// over by the remainder; a recipe whose variables are all gone gets nothing.
TEST_F(RecipeControlsPage, AddFollowsTheVariablesAndTheRemainderRule) {
  // Three variables and four adds give three columns, the fourth add changing nothing. With two
  // variables and three columns already chosen, 3 % 2 = 1, so the next add takes position 1.
  // Without variables there is nothing to offer and no divisor for the remainder.
  const struct {
    int variables;
    std::vector<int> chosen;
    int adds;
    std::vector<int> expected;
  } cases[] = {
      {3, {}, 4, {0, 1, 2}},
      {2, {0, 1, 0}, 1, {0, 1, 0, 1}},
      {0, {}, 2, {}},
  };
  for (const auto& c : cases) {
    m_world.Project().GetFormulaDataMG()->DeleteList(m_world.Project().GetFormulaDataMG()->GetListAt(0));
    CFormulaDataList& recipe = MakeRecipe(c.variables, 4);
    std::vector<DWORD> chosen;
    for (int position : c.chosen) chosen.push_back(recipe.GetNodeAt(position)->GetRecord().id);
    recipe.SetChosenIds(chosen);
    m_driver.script = [&](HWND page) {
      for (int i = 0; i < c.adds; ++i) {
        Click(page, Controls::kAddId);
        SettleControls();
      }
      Click(page, IDCANCEL);
    };
    Controls page(m_world.Project().GetFormulaDataMG());
    EXPECT_EQ(Run(page), IDCANCEL);
    std::vector<DWORD> expected;
    for (int position : c.expected) expected.push_back(recipe.GetNodeAt(position)->GetRecord().id);
    EXPECT_EQ(recipe.GetChosenIds(), expected) << c.variables << " variables";
  }
}

// The range is checked on the way out against the recipe count; a count of 0 passes and
// keeps the stored range; a start of 0 is refused like a start past the last recipe.
TEST_F(RecipeControlsPage, RangeIsCheckedOnTheWayOut) {
  CFormulaDataList& recipe = MakeRecipe(1, 10);
  // With 10 recipes, 9 and 3 would end at 9 - 1 + 3 = 11 and are refused, while 9 and 2 end
  // exactly at 10 and are stored. The other outcomes expect the 4 and 5 set before each run.
  const struct {
    const char* start;
    const char* count;
    const char* box;  // empty when the page closes
    WORD storedStart;
    WORD storedCount;
  } cases[] = {
      {"11", "1", "Start No Error,Start No <= Max Count (10)!", 4, 5},
      {"9", "3", "Error, Start No - 1 + Formula Count <= Max Count (10)!", 4, 5},
      {"0", "2", "Start No Error,Start No <= Max Count (10)!", 4, 5},
      {"3", "0", "", 4, 5},
      {"9", "2", "", 9, 2},
  };
  for (const auto& c : cases) {
    recipe.SetShownRange(4, 5);
    m_driver.boxes.clear();
    m_driver.answers = {IDOK};
    bool ended = false;
    HWND focusExpected = nullptr, focused = nullptr;
    m_driver.script = [&](HWND page) {
      SetWindowTextA(ControlsItem(page, Controls::kStartId), c.start);
      SetWindowTextA(ControlsItem(page, Controls::kCountId), c.count);
      Click(page, IDCANCEL);
      ended = IsEnded(page);
      focused = GetFocus();
      // rfind from position 0 matches only at the very start. The start messages contain "Error,"
      // further in, so they expect the focus on the start field and only the sum message expects
      // it on the count.
      focusExpected = ControlsItem(page, std::string(c.box).rfind("Error,", 0) == 0 ? Controls::kCountId : Controls::kStartId);
      // A refused page is still open and DoModal would not return. A count of 0 passes even with
      // the bad start left in place and keeps the stored range, so the checks after the run still
      // hold.
      if (!ended) {
        SetWindowTextA(ControlsItem(page, Controls::kCountId), "0");
        Click(page, IDCANCEL);
      }
    };
    Controls page(m_world.Project().GetFormulaDataMG());
    EXPECT_EQ(Run(page), IDCANCEL);
    const bool refused = c.box[0] != '\0';
    EXPECT_EQ(ended, !refused) << c.start << "/" << c.count;
    if (refused) {
      EXPECT_EQ(m_driver.boxes, std::vector<std::string>{c.box});
      EXPECT_EQ(focused, focusExpected);
    }
    EXPECT_EQ(recipe.GetShownStart(), c.storedStart);
    EXPECT_EQ(recipe.GetShownCount(), c.storedCount);
  }
}

// A recipe whose range was never set opens on 1 and its count and reports a change; Move Up
// on the first row and Move Down on the last change nothing, Move Down elsewhere swaps; the
// navigation buttons end the page with 10 and 11.
TEST_F(RecipeControlsPage, RangeDefaultMovesAndNavigation) {
  CFormulaDataList& recipe = MakeRecipe(3, 7);
  recipe.SetChosenIds(Ids(recipe, {0, 1, 2}));
  std::string start, count;
  std::vector<DWORD> afterEnds;
  m_driver.script = [&](HWND page) {
    start = WindowText(ControlsItem(page, Controls::kStartId));
    count = WindowText(ControlsItem(page, Controls::kCountId));
    ClickCell(page, Controls::kGridId, 0, Controls::kNumberColumn);
    Click(page, Controls::kMoveUpId);
    SettleControls();
    ClickCell(page, Controls::kGridId, 2, Controls::kNumberColumn);
    Click(page, Controls::kMoveDownId);
    SettleControls();
    // Copied while the page is open, to separate the two moves that change nothing from the swap
    // that follows.
    afterEnds = recipe.GetChosenIds();
    ClickCell(page, Controls::kGridId, 0, Controls::kNumberColumn);
    Click(page, Controls::kMoveDownId);
    SettleControls();
    Click(page, Controls::kAddControlsId);
  };
  Controls page(m_world.Project().GetFormulaDataMG());
  // The navigation button also ends the page with IDCANCEL; GetNavigation tells which button it
  // was.
  EXPECT_EQ(Run(page), IDCANCEL);
  EXPECT_EQ(start, "1");
  EXPECT_EQ(count, "7");
  EXPECT_EQ(afterEnds, Ids(recipe, {0, 1, 2}));
  EXPECT_EQ(recipe.GetChosenIds(), Ids(recipe, {1, 0, 2}));
  EXPECT_TRUE(page.IsModified());
  EXPECT_EQ(page.GetNavigation(), 11);

  m_driver.script = [&](HWND window) { Click(window, Controls::kPreviousId); };
  Controls back(m_world.Project().GetFormulaDataMG());
  EXPECT_EQ(Run(back), IDCANCEL);
  // The first page has already stored the default range, so opening the same recipe again reports
  // no change.
  EXPECT_FALSE(back.IsModified());
  EXPECT_EQ(back.GetNavigation(), 10);
}

// Choosing another variable in a row's list changes that row's variable and its colour cell.
TEST_F(RecipeControlsPage, ChoiceListChangesTheRowsVariable) {
  CFormulaDataList& recipe = MakeRecipe(2, 3);
  recipe.SetChosenIds(Ids(recipe, {0}));
  Controls page(m_world.Project().GetFormulaDataMG());
  COLORREF colour = 0;
  std::string shown;
  m_driver.script = [&](HWND window) {
    HWND grid = ControlsItem(window, Controls::kGridId);
    HWND choices = GetDlgItem(grid, static_cast<int>(COM_GUI_EX::CGUIEXCtrlList::kComboId));
    ChooseInList(choices, 1);
    SettleControls();
    char text[128] = {};
    LVITEMA item{};
    item.iSubItem = Controls::kVariableColumn;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessageA(grid, LVM_GETITEMTEXTA, 0, reinterpret_cast<LPARAM>(&item));
    shown = text;
    // The static_cast holds only while the page's own CGUIEXCtrlList is attached to this handle,
    // so the colour is read before the click that closes the page.
    colour = static_cast<COM_GUI_EX::CGUIEXCtrlList*>(CWnd::FromHandle(grid))->GetCellBkColor(0, Controls::kColorColumn);
    Click(window, IDCANCEL);
  };
  EXPECT_EQ(Run(page), IDCANCEL);
  EXPECT_EQ(recipe.GetChosenIds(), Ids(recipe, {1}));
  EXPECT_EQ(shown, "V2 [COM1:0@D101]");
  EXPECT_EQ(colour, 2u);
  EXPECT_TRUE(page.IsModified());
}

}  // namespace
