// The screen view's editing commands inside the editor's main frame: the arrange rules and
// their undo entries, delete with a locked control, undo and redo of each command back to
// the same screen bytes, and the context menu at the right button.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "editor/DlgMultipleCopy.h"
#include "editor/EditorStartup.h"
#include "editor/MainFrame.h"
#include "editor/TavolexApp.h"
#include "editor/TavolexDoc.h"
#include "editor/TavolexView.h"
#include "editor/support/EditorFrame.h"
#include "editor/support/GestureProject.h"
#include "foundation/gui/GUIKit.h"
#include "platform/TempFolder.h"
#include "platform/framework/CmdUI.h"
#include "platform/framework/MDIChildWnd.h"
#include "platform/ui/ButtonControl.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/DialogApi.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuTracking.h"
#include "platform/ui/Message.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalLoop.h"
#include "project/ControlBase.h"
#include "project/DefaultAttributes.h"
#include "project/OperateCtrl.h"
#include "project/ScreenBase.h"

namespace {

using editor_test::tagPlaced;

using editor_test::DispatchPending;

using editor_test::CStateProbe;

using editor_test::CModalAnswer;

class ViewEditing : public ::testing::Test, public editor_test::EditorFrameInProcess {
 protected:
  void SetUp() override {
    m_environment.Set("TAVOLEX_HOME", m_home.Path());
    StartEditorServices({.chinese = 0, .displayFactor = 1.0});
    StartEditorFrame();
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
  }
  void TearDown() override {
    StopEditorFrame();
    theApp.SetCurrentProject(nullptr);
  }

  void Open(const std::vector<tagPlaced>& controls) {
    CTavolexApp::GetApp().CloseAllDocuments(FALSE);
    const std::string path = m_home / "editing.RVLM";
    editor_test::WriteProjectWith(path, controls);
    m_document = dynamic_cast<CTavolexDoc*>(CTavolexApp::GetApp().OpenDocumentFile(path.c_str()));
    ASSERT_NE(m_document, nullptr);
    CMDIChildWnd* child = m_frame->MDIGetActive();
    m_view = child ? dynamic_cast<CTavolexView*>(child->GetActiveView()) : nullptr;
    ASSERT_NE(m_view, nullptr);
    m_screen = m_view->GetScreen();
    ASSERT_NE(m_screen, nullptr);
    DispatchPending();
  }
  CControlBase* Control(int index) const {
    int i = 0;
    for (auto* node = m_screen->GetZOrder().GetHead(); node; node = node->pNext, ++i)
      if (i == index) return node->pItem;
    return nullptr;
  }
  // Selects the controls at these z-order places in this order: the last is the reference.
  void Select(const std::vector<int>& indexes) {
    m_screen->ClearSelection(nullptr);
    for (int index : indexes) m_screen->SelectControl(Control(index));
    m_screen->MarkSelection(nullptr, 1);
    m_view->RecomputeSelectionRects();
  }
  void Command(UINT id) {
    m_frame->SendMessage(WM_COMMAND, id, 0);
    DispatchPending();
  }
  BOOL Enabled(UINT id) {
    CStateProbe probe;
    probe.m_nID = id;
    probe.DoUpdate(m_frame, TRUE);
    return probe.enabled;
  }
  int UndoCount() const { return m_view->GetUndoManager()->GetUndoCount(); }
  // The ids whose records differ (or that only one side has), for a failure's message.
  static std::string Differing(const std::map<int, std::vector<BYTE>>& a, const std::map<int, std::vector<BYTE>>& b) {
    std::string ids;
    for (const auto& [id, bytes] : a)
      if (!b.count(id) || b.at(id) != bytes) ids += std::to_string(id) + " ";
    for (const auto& [id, bytes] : b)
      if (!a.count(id)) ids += std::to_string(id) + " ";
    return "controls differing: " + ids;
  }
  // Each control's record by id; undo may put a control back at another place in the z-order.
  std::map<int, std::vector<BYTE>> ControlRecords() const {
    std::map<int, std::vector<BYTE>> records;
    for (auto* node = m_screen->GetControls().GetHead(); node; node = node->pNext) {
      std::vector<BYTE> bytes(static_cast<std::size_t>(node->pItem->Save(nullptr, 0)));
      node->pItem->Save(bytes.data(), static_cast<UINT>(bytes.size()));
      records[node->pItem->GetID()] = bytes;
    }
    return records;
  }

  test::TempFolder m_home;
  test::ScopedEnvironment m_environment;
  CTavolexDoc* m_document = nullptr;
  CTavolexView* m_view = nullptr;
  CScreenBase* m_screen = nullptr;
};

}  // namespace

// The reference is the last selected control. Aligning to a reference partly off the screen
// moves nothing and leaves no undo entry; spacing needs three and keeps the leftmost; the
// equal sizes take the reference's and keep their entry.
TEST_F(ViewEditing, ArrangeCommandsFollowTheReference) {
  // Already aligned: nothing moves, no undo entry, the project stays unmodified.
  Open({{50, 40, 30, 20}, {50, 100, 30, 20}, {200, 160, 70, 25}});
  Select({0, 1});
  ASSERT_TRUE(Enabled(2200));
  Command(2200);
  EXPECT_EQ(UndoCount(), 0);
  EXPECT_FALSE(m_document->IsModified());

  Control(1)->SetX(20);
  Select({1, 0});
  Command(2200);
  EXPECT_EQ(Control(1)->GetX(), 50);
  EXPECT_EQ(UndoCount(), 1);
  EXPECT_TRUE(m_document->IsModified());

  EXPECT_FALSE(Enabled(2206));
  Select({0, 1, 2});
  EXPECT_TRUE(Enabled(2206));
  EXPECT_FALSE(Enabled(1226));
  EXPECT_FALSE(Enabled(1224));
  Control(1)->SetX(90);
  Command(2206);
  // Span 50..270, widths 130: gaps of 45.
  EXPECT_EQ(Control(0)->GetX(), 50);
  EXPECT_EQ(Control(1)->GetX(), 125);
  EXPECT_EQ(Control(2)->GetX(), 200);

  const int before = UndoCount();
  Command(1228);
  EXPECT_EQ(Control(0)->GetWidth(), 70);
  EXPECT_EQ(Control(1)->GetWidth(), 70);
  EXPECT_EQ(Control(2)->GetWidth(), 70);
  EXPECT_EQ(Control(0)->GetHeight(), 20);
  Command(1228);  // nothing changes, the entry stays
  EXPECT_EQ(UndoCount(), before + 2);
}

// Delete removes what it may and says that a locked control stays.
TEST_F(ViewEditing, DeleteLeavesALockedControlAndSaysSo) {
  Open({{10, 10, 30, 20}, {60, 10, 30, 20, true}});
  std::vector<std::string> boxes;
  CModalAnswer answer([&](HWND box) {
    char text[256] = {};
    GetDlgItemTextA(box, kMessageBoxTextId, text, sizeof text);
    boxes.push_back(text);
    EndDialog(box, IDOK);
  });
  Select({0, 1});
  Command(CTavolexView::kDeleteCommand);
  EXPECT_EQ(boxes, std::vector<std::string>{"The controls locked, Please unlock it first!"});
  ASSERT_EQ(m_screen->GetControlCount(), 1);
  EXPECT_TRUE(Control(0)->GetLock());
  // The locked control stays selected, and its handles show with it.
  EXPECT_EQ(m_view->GetSelectionCount(), m_screen->GetSelection().GetCount());
}

// Undo brings every control back as it was (id, type, place and size), and redo the edit.
TEST_F(ViewEditing, UndoAndRedoOfEachCommandRestoreTheScreen) {
  struct Case {
    const char* what;
    std::vector<int> selection;
    std::vector<UINT> before;  // run first, not undone
    UINT command;
  } const cases[] = {
      {"cut", {0, 1}, {}, CTavolexView::kCutCommand},
      {"paste", {0}, {CTavolexView::kCopyCommand}, CTavolexView::kPasteCommand},
      {"delete", {1}, {}, CTavolexView::kDeleteCommand},
      {"align left", {0, 2}, {}, 2200},
      {"same size", {2, 0}, {}, 1230},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open({{10, 10, 30, 20}, {60, 40, 30, 20}, {120, 90, 50, 35}});
    Select(c.selection);
    for (UINT id : c.before) Command(id);
    const auto original = ControlRecords();
    const int entries = UndoCount();
    Command(c.command);
    const auto edited = ControlRecords();
    EXPECT_NE(edited, original);
    EXPECT_EQ(UndoCount(), entries + 1);
    ASSERT_TRUE(Enabled(CTavolexView::kUndoCommand));
    Command(CTavolexView::kUndoCommand);
    const auto undone = ControlRecords();
    EXPECT_TRUE(undone == original) << Differing(undone, original);
    ASSERT_TRUE(Enabled(CTavolexView::kRedoCommand));
    Command(CTavolexView::kRedoCommand);
    const auto redone = ControlRecords();
    EXPECT_TRUE(redone == edited) << Differing(redone, edited);
  }
}

// The right button opens menu 5002 with the edit entries enabled by the selection and the
// clipboard; Delete chosen there removes the selection, and undo brings it back.
TEST_F(ViewEditing, ContextMenuAtTheRightButton) {
  Open({{100, 100, 60, 40}});
  struct Seen {
    UINT cut, paste, remove, selectAll, saveLook, systemStyle;
  };
  std::vector<Seen> seen;
  UINT choice = 0;
  CModalAnswer answer([&](HWND menuWindow) {
    const auto menu = reinterpret_cast<HMENU>(SendMessageA(menuWindow, MN_GETHMENU, 0, 0));
    ASSERT_NE(menu, nullptr);
    seen.push_back({GetMenuState(menu, CTavolexView::kCutCommand, MF_BYCOMMAND),
                    GetMenuState(menu, CTavolexView::kPasteCommand, MF_BYCOMMAND),
                    GetMenuState(menu, CTavolexView::kDeleteCommand, MF_BYCOMMAND),
                    GetMenuState(menu, CTavolexView::kSelectAllCommand, MF_BYCOMMAND),
                    GetMenuState(menu, 2800, MF_BYCOMMAND), GetMenuState(menu, 2802, MF_BYCOMMAND)});
    if (choice) platform::ui::ChooseMenuCommand(menuWindow, choice);
    else EndMenu();
  });
  const CPoint empty(m_screen->ScreenToViewX(400), m_screen->ScreenToViewY(300));
  const CPoint onControl(m_screen->ScreenToViewX(120), m_screen->ScreenToViewY(120));
  auto rightClick = [&](CPoint at) {
    const LPARAM where = MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y));
    m_view->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, where);
    m_view->SendMessage(WM_RBUTTONUP, 0, where);
    DispatchPending();
  };
  rightClick(empty);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].cut, static_cast<UINT>(MF_GRAYED));
  EXPECT_EQ(seen[0].paste, static_cast<UINT>(MF_GRAYED));
  EXPECT_EQ(seen[0].selectAll, 0u);
  // The style entries are there and, with nothing selected, save and reset the screen's look.
  EXPECT_EQ(seen[0].saveLook, 0u);
  EXPECT_EQ(seen[0].systemStyle, 0u);

  Select({0});
  Command(CTavolexView::kCopyCommand);
  choice = CTavolexView::kDeleteCommand;
  rightClick(onControl);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].cut, 0u);
  EXPECT_EQ(seen[1].paste, 0u);
  EXPECT_EQ(seen[1].remove, 0u);
  EXPECT_EQ(m_screen->GetControlCount(), 0);
  Command(CTavolexView::kUndoCommand);
  EXPECT_EQ(m_screen->GetControlCount(), 1);
}

// Tab walks the controls in z-order and wraps; F9 flips the address display for the editor.
TEST_F(ViewEditing, TabSelectsTheNextControlAndF9FlipsTheAddresses) {
  Open({{10, 10, 30, 20}, {60, 40, 30, 20}, {120, 90, 50, 35}});
  Select({1});
  Command(CTavolexView::kNextControlCommand);
  ASSERT_EQ(m_screen->GetSelection().GetCount(), 1);
  EXPECT_EQ(m_screen->GetSelection().GetHead()->pItem, Control(2));
  Command(CTavolexView::kNextControlCommand);
  EXPECT_EQ(m_screen->GetSelection().GetHead()->pItem, Control(0));
  EXPECT_FALSE(m_document->IsModified());

  const int shown = CDefaultAttributes::GetInstance().IsDisplayAddress();
  Command(CTavolexView::kDisplayAddressCommand);
  EXPECT_NE(CDefaultAttributes::GetInstance().IsDisplayAddress(), shown);
  CStateProbe probe;
  probe.m_nID = CTavolexView::kDisplayAddressCommand;
  probe.DoUpdate(m_frame, TRUE);
  EXPECT_EQ(probe.checked, shown ? 0 : 1);
  Command(CTavolexView::kDisplayAddressCommand);
  EXPECT_EQ(CDefaultAttributes::GetInstance().IsDisplayAddress(), shown);
}

// Multiple copy: a direction clicked in a cancelled dialog stays for the next opening; OK
// reads the fields as decimals (a negative interval puts the copies left), the copies are one
// undo step, and the source joins them last as the reference.
TEST_F(ViewEditing, MultipleCopyKeepsItsValuesAndMakesOneUndoStep) {
  CDlgMultipleCopy::RunValues() = {};
  Open({{300, 100, 50, 20}});
  Select({0});
  ASSERT_TRUE(Enabled(CTavolexView::kMultipleCopyCommand));
  {
    CModalAnswer answer([](HWND dialog) {
      SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(CDlgMultipleCopy::kVerticalFirstId, BN_CLICKED), 0);
      EndDialog(dialog, IDCANCEL);
    });
    Command(CTavolexView::kMultipleCopyCommand);
  }
  EXPECT_EQ(CDlgMultipleCopy::RunValues().horizontalFirst, 0);
  EXPECT_EQ(m_screen->GetControlCount(), 1);
  EXPECT_EQ(UndoCount(), 0);

  {
    CModalAnswer answer([](HWND dialog) {
      auto* window = dynamic_cast<CDlgMultipleCopy*>(CWnd::FromHandle(dialog));
      ASSERT_NE(window, nullptr);
      SetDlgItemTextA(dialog, CDlgMultipleCopy::kColumnsId, "3");
      SetDlgItemTextA(dialog, CDlgMultipleCopy::kRowsId, "1");
      window->GetHorizontalIntervalEdit()->SetWindowText("-2x");
      SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    Command(CTavolexView::kMultipleCopyCommand);
  }
  ASSERT_EQ(m_screen->GetControlCount(), 3);
  EXPECT_EQ(CDlgMultipleCopy::RunValues().horizontalInterval, -2);
  std::vector<int> xs;
  for (int i = 0; i < 3; ++i) xs.push_back(Control(i)->GetX());
  EXPECT_EQ(xs, (std::vector<int>{300, 248, 196}));
  EXPECT_EQ(m_screen->GetSelection().GetCount(), 3);
  EXPECT_EQ(m_screen->GetSelection().GetTail()->pItem, Control(0));
  EXPECT_EQ(UndoCount(), 1);
  Command(CTavolexView::kUndoCommand);
  EXPECT_EQ(m_screen->GetControlCount(), 1);

  const struct {
    const char* text;
    int value;
  } readings[] = {{"12", 12}, {"-5", -5}, {"+7", 7}, {"", 0}, {"x3", 0}, {"4a", 4}, {"-", 0}};
  for (const auto& r : readings) EXPECT_EQ(CDlgMultipleCopy::ReadDecimal(r.text), r.value) << r.text;
}
