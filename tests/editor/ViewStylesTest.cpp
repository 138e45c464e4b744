// The screen view's component and style commands on the real view inside the editor's main
// frame: a component inserted as one undo step, looks saved into the favourite (the last
// selected control of a type wins), styles applied and taken back, locked controls reported,
// the screen's own look, the new-control style, and the style entries of the context menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor/DynamicLoadFnCtrls.h"
#include "editor/EditorMessages.h"
#include "editor/EditorStartup.h"
#include "editor/MainFrame.h"
#include "editor/SystemCtrlsStyleMG.h"
#include "editor/TavolexApp.h"
#include "editor/TavolexDoc.h"
#include "editor/TavolexView.h"
#include "editor/support/EditorFrame.h"
#include "editor/support/GestureProject.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/gui/GUIKit.h"
#include "platform/TempFolder.h"
#include "platform/framework/MDIChildWnd.h"
#include "platform/ui/DialogApi.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Message.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalLoop.h"
#include "project/ControlBase.h"
#include "project/ControlFactory.h"
#include "project/OperateCtrl.h"
#include "project/ScreenBase.h"
#include "simulation/QuickSave.h"

namespace {

using editor_test::tagPlaced;

// The same number as the control type written into blue.XML in SetUp; if one changes without the
// other, "Blue" has no look for the controls the tests place.
constexpr int kViewStylesNumber = 13;
constexpr int kViewStylesText = 6;
// A COLORREF holds red in its lowest byte and blue in its third, so 0xFF0000 is blue, and the 255
// given to the screen in blue.XML is red.
constexpr COLORREF kBlue = 0xFF0000;

// Each test first calls Open, which sets m_view and m_screen; Control, Select, Command and Undo
// all go through those two. Message boxes never wait for a person: the hook set in SetUp answers
// them and keeps their texts in m_boxes.
class ViewStyles : public ::testing::Test, protected editor_test::EditorFrameInProcess {
 protected:
  // The home folder is set before the services start, and the style file is written and loaded
  // before the frame exists. The hook also comes before the frame, so a box shown while it starts
  // is answered too.
  void SetUp() override {
    m_environment.Set("TAVOLEX_HOME", m_home.Path());
    StartEditorServices({.chinese = 0, .displayFactor = 1.0});
    std::filesystem::create_directories(m_home / "styles");
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // LoadFrom reads it. kBlue goes in as the decimal number 16711680.
    std::ofstream(m_home / "styles/blue.XML")
        << "<tavolex_ctrls_style><style name=\"Blue\"><screen><attribute name=\"Back Color\">255</attribute></screen>"
           "<control type=\"13\"><attribute name=\"Back color\">"
        << kBlue << "</attribute></control></style></tavolex_ctrls_style>";
    CSystemCtrlsStyleMG::GetInstance().LoadFrom((m_home / "styles/").c_str());
    // The hook holds this fixture's address, so it must not outlive the test; TearDown puts the
    // previous one back.
    m_previousHook = platform::ui::SetModalHook([this](HWND box) {
      char text[1024] = {};
      GetDlgItemTextA(box, kMessageBoxTextId, text, sizeof text);
      m_boxes.push_back(text);
      EndDialog(box, IDOK);
    });
    ASSERT_NO_FATAL_FAILURE(StartEditorFrame());
  }
  // The frame stops while the hook is still set, so a box shown on closing is answered. The
  // parameters and the style library are singletons that outlive the fixture, so the new-control
  // style goes back to 0 and the library is pointed away from this test's styles.
  void TearDown() override {
    StopEditorFrame();
    theApp.SetCurrentProject(nullptr);
    platform::ui::SetModalHook(m_previousHook);
    CParametersBase::GetInstance().SetUIParam(CSystemCtrlsStyleMG::kNewControlStyleParam, 0);
    CSystemCtrlsStyleMG::GetInstance().LoadFrom((m_home / "empty/").c_str());
  }

  // Goes through the application's own file opening, then takes the view from the active child
  // window. The ASSERT macros return from the function they stand in, which is why it returns
  // void.
  void Open(const std::vector<tagPlaced>& controls) {
    const std::string path = m_home / "styles.RVLM";
    editor_test::WriteProjectWith(path, controls);
    auto* document = dynamic_cast<CTavolexDoc*>(CTavolexApp::GetApp().OpenDocumentFile(path.c_str()));
    ASSERT_NE(document, nullptr);
    CMDIChildWnd* child = m_frame->MDIGetActive();
    m_view = child ? dynamic_cast<CTavolexView*>(child->GetActiveView()) : nullptr;
    ASSERT_NE(m_view, nullptr);
    m_screen = m_view->GetScreen();
    ASSERT_NE(m_screen, nullptr);
  }
  // Counts from the head of the z-order, where the tests find their controls in the order they
  // placed them; an index past the end gives null.
  CControlBase* Control(int index) const {
    int i = 0;
    for (auto* node = m_screen->GetZOrder().GetHead(); node; node = node->pNext, ++i)
      if (i == index) return node->pItem;
    return nullptr;
  }
  // Starts from an empty selection and adds the controls in the order given. That order matters to
  // saving a favourite, so {1, 0, 2} is not the same as {0, 1, 2}.
  void Select(std::initializer_list<int> indexes) {
    m_screen->ClearSelection(nullptr);
    for (int index : indexes) m_screen->SelectControl(Control(index));
  }
  // SendMessage returns only when the view has handled the command, so its effect can be checked
  // on the next line.
  void Command(UINT id) { m_view->SendMessage(WM_COMMAND, id, 0); }
  COperateCtrl& Undo() const { return *m_view->GetUndoManager(); }

  // Declared before m_environment and so destroyed after it: the variable's holder goes before the
  // folder it names.
  test::TempFolder m_home;
  test::ScopedEnvironment m_environment;
  CTavolexView* m_view = nullptr;
  CScreenBase* m_screen = nullptr;
  std::vector<std::string> m_boxes;
  platform::ui::ModalHook m_previousHook;
};

// The style entries of the screen editor's context menu: 2800, then the "Controls style"
// popup last with 2801 and 2802.
void MakeContextMenu(CMenu& menu) {
  menu.CreatePopupMenu();
  menu.AppendMenu(MF_STRING, 2800, "Apply favorite style");
  CMenu styles;
  styles.CreatePopupMenu();
  styles.AppendMenu(MF_STRING, 2801, "Favorite style");
  styles.AppendMenu(MF_STRING, 2802, "System default");
  // Detach takes the handle from the local CMenu, whose destructor would otherwise destroy the
  // popup on return. From here the popup belongs to the parent menu.
  menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(styles.Detach()), "Controls style");
}

tagPlaced Number(int x, bool locked = false) { return {x, 20, 60, 30, locked, kViewStylesNumber}; }

}  // namespace

TEST_F(ViewStyles, AStyleAppliesAsOneUndoStepAndLockedControlsAreReported) {
  Open({Number(10), Number(100, true), {200, 20, 60, 30, false, kViewStylesText}});
  const COLORREF before = Control(0)->GetBackColor();
  // One control that can take the style, one locked and one of a type the style does not cover: a
  // single command has to deal with all three.
  Select({0, 1, 2});
  Command(2810);
  EXPECT_EQ(Control(0)->GetBackColor(), kBlue);
  EXPECT_NE(Control(1)->GetBackColor(), kBlue);  // locked
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0], "The controls locked, Please unlock it first!");
  // One step for the whole command, not one for each selected control.
  EXPECT_EQ(Undo().GetUndoCount(), 1);
  ASSERT_TRUE(Undo().Undo());
  EXPECT_EQ(Control(0)->GetBackColor(), before);

  // Only the Text selected: the style has no look for it, so no step is left behind.
  m_boxes.clear();
  Select({2});
  Command(2810);
  // The undo above brought the count back to 0, so 0 here means that this command added nothing.
  EXPECT_EQ(Undo().GetUndoCount(), 0);
  EXPECT_TRUE(m_boxes.empty());

  // The system default puts the type's own look back.
  Select({0});
  Command(2810);
  Command(2802);
  EXPECT_EQ(Control(0)->GetBackColor(), before);
  // Counted from 0: one step for "Blue" and one for the system default.
  EXPECT_EQ(Undo().GetUndoCount(), 2);
}

TEST_F(ViewStyles, TheLastSelectedControlOfATypeIsSavedAndTheScreenWithoutASelection) {
  Open({Number(10), Number(100), {200, 20, 60, 30, false, kViewStylesText}});
  // Set directly on the controls and not by a command, so these changes add no undo step and the
  // count checked below stays 0.
  Control(0)->SetBackColor(0x111111);
  Control(1)->SetBackColor(0x222222);
  Select({1, 0, 2});  // Number 0 selected last: it is the reference
  Command(2800);
  // A control of its own, owned by this pointer, shows what was saved: the favourite, asked for as
  // -1, must bring the colour of number 0 and not the 0x222222 of number 1.
  std::unique_ptr<CControlBase> fresh(CreateControl(kViewStylesNumber, m_screen, 1, 0));
  ASSERT_EQ(CSystemCtrlsStyleMG::GetInstance().ApplyToControl(fresh.get(), -1), 1);
  EXPECT_EQ(fresh->GetBackColor(), 0x111111u);
  // Saving a favourite changes nothing in the project, so there is nothing to undo.
  EXPECT_EQ(Undo().GetUndoCount(), 0);

  m_screen->ClearSelection(nullptr);
  // The same command with nothing selected saves the screen's look instead of a control's.
  Command(2800);
  EXPECT_EQ(CSystemCtrlsStyleMG::GetInstance().HasScreenLook(-1), 1);
  EXPECT_TRUE(m_boxes.empty());
}

TEST_F(ViewStyles, SetAllControlsStyleOnTheScreenAndItsControls) {
  Open({Number(10), Number(100)});
  // Nothing is selected before this command, and the selection must still be empty after it: the
  // controls are reached without being selected.
  Command(3010);
  EXPECT_EQ(m_screen->GetBackColor(), 255u);
  EXPECT_EQ(Control(0)->GetBackColor(), kBlue);
  EXPECT_EQ(Control(1)->GetBackColor(), kBlue);
  EXPECT_EQ(m_screen->GetSelection().GetCount(), 0);
  Command(3001);
  EXPECT_NE(Control(0)->GetBackColor(), kBlue);
  EXPECT_EQ(m_screen->GetBackColor(), 255u);  // the system default of the controls only
}

TEST_F(ViewStyles, TheNewControlStyleIsStoredAndChecked) {
  Open({});
  Command(2910);
  // The stored value is the command's distance from 2901: 2910 gives 9, and 2901 further down
  // gives 0.
  EXPECT_EQ(CParametersBase::GetInstance().GetUIParam(CSystemCtrlsStyleMG::kNewControlStyleParam), 9);
  EXPECT_EQ(QuickSaveGetNewControlStyle(), 9);
  // No style is applied by hand here: the control comes out of CreateControl already blue.
  std::unique_ptr<CControlBase> styled(CreateControl(kViewStylesNumber, m_screen, 1, 1));
  EXPECT_EQ(styled->GetBackColor(), kBlue);
  Command(2901);
  EXPECT_EQ(QuickSaveGetNewControlStyle(), 0);
}

TEST_F(ViewStyles, AComponentIsInsertedAsOneUndoStep) {
  Open({});
  CDynamicLoadFnCtrls& library = CDynamicLoadFnCtrls::GetInstance();
  // The library is a singleton, so it may already be filled by an earlier test in the same
  // process; it is loaded only when empty.
  if (library.GetLandscapeItems().empty()) library.Load(nullptr);
  Command(2503);  // "Login Word Button"
  ASSERT_EQ(m_screen->GetControlCount(), 1);
  const int x = Control(0)->GetX();
  Command(2503);
  ASSERT_EQ(m_screen->GetControlCount(), 2);
  // The second copy lands 6 further right than the first, so it does not cover it exactly.
  EXPECT_EQ(Control(1)->GetX(), x + 6);
  EXPECT_EQ(Undo().GetUndoCount(), 2);
  ASSERT_TRUE(Undo().Undo());
  EXPECT_EQ(m_screen->GetControlCount(), 1);
}

TEST_F(ViewStyles, TheContextMenuShowsTheStylesThatFit) {
  Open({Number(10), {200, 20, 60, 30, false, kViewStylesText}});
  CMenu menu;
  MakeContextMenu(menu);
  CSystemCtrlsStyleMG& library = CSystemCtrlsStyleMG::GetInstance();

  Select({1});  // a Text: the favourite and "Blue" have no look for it
  library.PrepareContextMenu(&menu, m_screen);
  CString text;
  // MF_BYCOMMAND searches the popups as well, so 2801 is found by its id although it sits inside
  // "Controls style".
  menu.GetMenuString(2800, text, MF_BYCOMMAND);
  EXPECT_STREQ(text.GetString(), "Save as Favorite appearance style");
  EXPECT_FALSE(menu.GetMenuState(2800, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_TRUE(menu.GetMenuState(2801, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_TRUE(menu.GetMenuState(2810, MF_BYCOMMAND) & MF_GRAYED);  // all greyed with 2801

  // Nothing selected: the screen; the default favourite has no screen look.
  CMenu again;
  // PrepareContextMenu changes the menu it is given, such as the text of 2800, so the second case
  // needs a fresh one.
  MakeContextMenu(again);
  m_screen->ClearSelection(nullptr);
  library.PrepareContextMenu(&again, m_screen);
  EXPECT_FALSE(again.GetMenuState(2800, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_FALSE(again.GetMenuState(2802, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_TRUE(again.GetMenuState(2801, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_TRUE(again.GetMenuState(2810, MF_BYCOMMAND) & MF_GRAYED);
}

// The gallery's and the grid's choice goes through the main window to the active view.
TEST_F(ViewStyles, TheChoiceSentToTheMainWindowRestylesTheSelection) {
  Open({Number(10)});
  const COLORREF before = Control(0)->GetBackColor();
  Select({0});
  // The last argument makes the choice: 0 gives "Blue" here, and 1 further down gives the system
  // default.
  m_frame->SendMessage(UWM_APPLY_STYLE, 0, 0);
  // Empties this thread's message queue, so whatever the main window posted has been handled
  // before the colour is read.
  MSG message{};
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
  EXPECT_EQ(Control(0)->GetBackColor(), kBlue);
  m_frame->SendMessage(UWM_APPLY_STYLE, 0, 1);
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
  EXPECT_EQ(Control(0)->GetBackColor(), before);
}
