// The view's data dialog commands in the editor's main frame: the recipe pages each ask
// for the next by their result, the last placing the recipe's block on the edited screen as
// one undo step; the data link table and the custom print list mark the document modified.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "datafeatures/FormulaDataList.h"
#include "datafeatures/FormulaDataMG.h"
#include "datafeatures/FormulaDataNode.h"
#include "datafeatures/dialogs/DlgFormulaCtrls.h"
#include "datafeatures/dialogs/DlgFormulaParam.h"
#include "datafeatures/dialogs/DlgFormulaVariable.h"
#include "datafeatures/DataLinkMG.h"
#include "datafeatures/dialogs/DlgCustomPrintSettings.h"
#include "datafeatures/dialogs/DlgDataLinkSettingEdit.h"
#include "editor/EditorStartup.h"
#include "editor/MainFrame.h"
#include "editor/TavolexApp.h"
#include "editor/TavolexDoc.h"
#include "editor/TavolexView.h"
#include "editor/support/EditorFrame.h"
#include "editor/support/GestureProject.h"
#include "platform/TempFolder.h"
#include "platform/framework/MDIChildWnd.h"
#include "platform/ui/ComboBoxControl.h"
#include "platform/ui/DialogApi.h"
#include "platform/ui/Message.h"
#include "platform/ui/ModalLoop.h"
#include "project/OperateCtrl.h"
#include "project/Project.h"
#include "project/ScreenBase.h"

namespace {

// Runs the view's dialog commands in-process and answers each modal dialog from a hook, so no
// person is needed. SetUp opens a new project file and finds its document and view. A test passes
// its answers to AnswerPages first and then calls Command, which sends the command to the frame
// and dispatches what the dialogs post. The hook notes the recipe pages in m_pages, and the tests
// compare that order and then read the project, screen and undo manager.
class DataDialogCommands : public ::testing::Test, public editor_test::EditorFrameInProcess {
 protected:
  void SetUp() override {
    // The home folder is set before the services start, so that what they look up there comes from
    // this test's temporary folder.
    m_environment.Set("TAVOLEX_HOME", m_home.Path());
    StartEditorServices({.chinese = 0, .displayFactor = 1.0});
    StartEditorFrame();
    // Documents already open go first, so that the active child found below belongs to the project
    // opened here.
    CTavolexApp::GetApp().CloseAllDocuments(FALSE);
    const std::string path = m_home / "recipes.RVLM";
    editor_test::WriteProjectWith(path, {});
    // The cast gives null both when the open fails and when the document is of another type. A
    // failed ASSERT here skips the test body, but TearDown still runs.
    m_document = dynamic_cast<CTavolexDoc*>(CTavolexApp::GetApp().OpenDocumentFile(path.c_str()));
    ASSERT_NE(m_document, nullptr);
    CMDIChildWnd* child = m_frame->MDIGetActive();
    m_view = child ? dynamic_cast<CTavolexView*>(child->GetActiveView()) : nullptr;
    ASSERT_NE(m_view, nullptr);
    // Messages left over from opening are handled now, not in the middle of the test's first
    // command.
    editor_test::DispatchPending();
  }
  void TearDown() override {
    platform::ui::SetModalHook(m_previousHook);
    StopEditorFrame();
    theApp.SetCurrentProject(nullptr);
  }
  CFormulaDataMG& Table() { return *m_document->GetProject()->GetFormulaDataMG(); }
  // Each page that opens is named and answered by `answer`.
  void AnswerPages(std::function<void(HWND, CWnd*)> answer) {
    m_previousHook = platform::ui::SetModalHook([this, answer](HWND window) {
      // The dialog handles its waiting messages before it is named and answered.
      platform::ui::PumpMessages();
      CWnd* page = CWnd::FromHandle(window);
      // Pages are told apart by class. Another dialog is still answered but leaves no entry in
      // m_pages.
      if (dynamic_cast<CDlgFormulaVariable*>(page)) m_pages.push_back("variables");
      if (dynamic_cast<CDlgFormulaParam*>(page)) m_pages.push_back("params");
      if (dynamic_cast<CDlgFormulaCtrls*>(page)) m_pages.push_back("controls");
      answer(window, page);
    });
  }
  // Ten passes exceed the longest walk here: five pages, four of which lead on to another.
  void Command(UINT id) {
    m_frame->SendMessage(WM_COMMAND, id, 0);
    // Each page posts the command of the next.
    for (int pass = 0; pass < 10; ++pass) editor_test::DispatchPending();
  }

  test::TempFolder m_home;
  test::ScopedEnvironment m_environment;
  CTavolexDoc* m_document = nullptr;
  CTavolexView* m_view = nullptr;
  platform::ui::ModalHook m_previousHook;
  // In order of opening; a page opened again is listed again.
  std::vector<std::string> m_pages;
};

// A new project's variables page makes Formula_1; closing there goes no further.
TEST_F(DataDialogCommands, VariablesPageOfANewProjectMakesFormula1) {
  AnswerPages([](HWND window, CWnd*) { SendMessageA(window, WM_COMMAND, IDCANCEL, 0); });
  Command(CTavolexView::kRecipeVariablesCommand);
  EXPECT_EQ(m_pages, std::vector<std::string>{"variables"});
  // The recipe exists although the page was cancelled, so it does not depend on OK.
  ASSERT_EQ(Table().GetListCount(), 1);
  EXPECT_STREQ(Table().GetListAt(0)->GetName(), "Formula_1");
  EXPECT_TRUE(m_document->IsModified());
}

// Next, next, back, next, then "Add Controls" with two columns chosen: the block lands on
// the edited screen selected, as one undo step that removes it again.
TEST_F(DataDialogCommands, WalkingThePagesPlacesTheBlock) {
  auto* recipe = new CFormulaDataList();
  recipe->SetName("Bread");
  // Gives V1, V2 and V3 at addresses 100, 101 and 102.
  for (int k = 0; k < 3; ++k) {
    tagFormulaVariable record;
    std::snprintf(record.name, sizeof record.name, "V%d", k + 1);
    record.station = 1;
    record.dataType = kFormulaSignedWord;
    record.integerPlaces = 5;
    record.address = static_cast<DWORD>(100 + k);
    recipe->AppendNode(new CFormulaDataNode(record));
  }
  recipe->SetRecipeCount(3);
  Table().AddList(recipe);
  CScreenBase* screen = m_view->GetScreen();
  ASSERT_NE(screen, nullptr);
  // Counted before the walk, so the checks hold whatever the screen already contains.
  const int before = screen->GetControlCount();
  int controlsPages = 0;
  AnswerPages([&](HWND window, CWnd* page) {
    if (dynamic_cast<CDlgFormulaVariable*>(page)) SendMessageA(window, WM_COMMAND, CDlgFormulaVariable::kNextId, 0);
    if (dynamic_cast<CDlgFormulaParam*>(page)) SendMessageA(window, WM_COMMAND, CDlgFormulaParam::kNextId, 0);
    if (!dynamic_cast<CDlgFormulaCtrls*>(page)) return;
    // The first visit sees 0 and goes back; the second sees 1 and falls through to the adding.
    // This gives params and controls twice in the expected order.
    if (controlsPages++ == 0) {
      SendMessageA(window, WM_COMMAND, CDlgFormulaCtrls::kPreviousId, 0);
      return;
    }
    // Each press adds one column; pumping in between lets the page finish the first before the
    // second.
    for (int add = 0; add < 2; ++add) {
      SendMessageA(window, WM_COMMAND, CDlgFormulaCtrls::kAddId, 0);
      platform::ui::PumpMessages();
    }
    SendMessageA(window, WM_COMMAND, CDlgFormulaCtrls::kAddControlsId, 0);
  });
  Command(CTavolexView::kRecipeVariablesCommand);
  EXPECT_EQ(m_pages, (std::vector<std::string>{"variables", "params", "controls", "params", "controls"}));
  const int added = screen->GetControlCount() - before;
  EXPECT_GT(added, 0);
  EXPECT_EQ(screen->GetSelection().GetCount(), added);
  EXPECT_EQ(m_view->GetUndoManager()->GetUndoCount(), 1);
  EXPECT_EQ(recipe->GetShownStart(), 1);
  EXPECT_EQ(recipe->GetShownCount(), 3);
  EXPECT_TRUE(m_document->IsModified());
  // One Undo must bring the count back to `before`, however many controls the block has.
  ASSERT_TRUE(m_view->GetUndoManager()->Undo());
  EXPECT_EQ(screen->GetControlCount(), before);
}

// The data link table marks the document modified after OK only; the custom print list only
// when its list changed.
TEST_F(DataDialogCommands, DataLinkAndCustomPrintMarkTheDocumentAsTheyReport) {
  // Cleared first, so that a set flag later can only come from the commands below.
  m_document->SetModifiedFlag(FALSE);
  std::vector<std::string> opened;
  AnswerPages([&](HWND window, CWnd* dialog) {
    if (dynamic_cast<CDlgDataLinkSettingEdit*>(dialog)) opened.push_back("links");
    if (dynamic_cast<CDlgCustomPrintSettings*>(dialog)) opened.push_back("print");
    // Both dialogs are cancelled in this round, so the flag must stay clear.
    SendMessageA(window, WM_COMMAND, IDCANCEL, 0);
  });
  Command(CTavolexView::kDataLinkCommand);
  Command(CTavolexView::kCustomPrintCommand);
  EXPECT_FALSE(m_document->IsModified());
  AnswerPages([&](HWND window, CWnd* dialog) {
    if (dynamic_cast<CDlgDataLinkSettingEdit*>(dialog)) {
      // CB_SETCURSEL does not notify the parent, so CBN_SELCHANGE is sent by hand as a user's
      // choice would send it. Index 1 is what the settings later show as enable 1.
      SendMessageA(GetDlgItem(window, CDlgDataLinkSettingEdit::kUseId), CB_SETCURSEL, 1, 0);
      SendMessageA(window, WM_COMMAND, MAKEWPARAM(CDlgDataLinkSettingEdit::kUseId, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(GetDlgItem(window, CDlgDataLinkSettingEdit::kUseId)));
    }
    SendMessageA(window, WM_COMMAND, IDOK, 0);
  });
  Command(CTavolexView::kDataLinkCommand);
  // Still two entries, because the second set of answers does not add to `opened`.
  EXPECT_EQ(opened, (std::vector<std::string>{"links", "print"}));
  EXPECT_EQ(m_document->GetProject()->GetDataLinkMG()->GetSettings()->enable, 1);
  EXPECT_TRUE(m_document->IsModified());
}

}  // namespace
