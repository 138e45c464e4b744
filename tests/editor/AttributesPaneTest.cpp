// The attribute pane in the editor's main frame: rebuilds coalesced on the clock, edits that
// the screen view undoes, the object list's entries and choices, the splitter's bounds, the
// pane reset by another project, the editor opened by the frame's 0x404, and an edit that
// survives a save.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor/support/EditorFrame.h"
#include "editor/AttributesSetView.h"
#include "editor/DlgAttributesSet.h"
#include "editor/EditorMessages.h"
#include "editor/EditorStartup.h"
#include "editor/MainFrame.h"
#include "editor/TavolexApp.h"
#include "editor/TavolexDoc.h"
#include "editor/TavolexView.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/gui/OctOrDecEdit.h"
#include "foundation/gui/GUIKit.h"
#include "platform/TempFolder.h"
#include "platform/framework/MDIChildWnd.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DialogApi.h"
#include "platform/ui/Message.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/Window.h"
#include "platform/win/Clock.h"
#include "platform/win/Display.h"
#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "project/LayoutAttributes.h"
#include "project/OperateCtrl.h"
#include "project/Project.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"
#include "properties/AttributeDspBase.h"
#include "properties/DspAttrList.h"
#include "properties/DspControl.h"
#include "properties/DspMultiControls.h"
#include "properties/DspScreen.h"
#include "properties/IntegerInputAttrDsp.h"
#include "properties/SelectAttrDsp.h"
#include "properties/StringInputAttrDsp.h"

namespace {

constexpr int kPanelType = 2020;  // 800 x 480
constexpr int kLightType = 12;
constexpr int kButtonType = 10;

using Bytes = std::vector<BYTE>;

// A one-screen project with three controls (X 10, 20, 30), none selected.
Bytes ProjectWithControls() {
  CProject project;
  theApp.SetCurrentProject(&project);
  project.ReplaceDevice(kPanelType);
  project.AttachDevice();
  if (project.GetScreenCount() < 1) project.AddScreen();
  CScreensList* list = project.GetScreensList();
  CScreenBase* screen = list->GetScreenAt(0);
  list->SetCurrentScreen(screen);
  const int types[] = {kLightType, kButtonType, kLightType};
  int x = 10;
  for (const int type : types) {
    CControlBase* control = screen->CreateControl(type);
    if (control) control->SetX(x);
    x += 10;
  }
  screen->ClearSelection(nullptr);
  const int size = project.Save(nullptr, 0);
  Bytes bytes(static_cast<std::size_t>(size));
  project.Save(bytes.data(), static_cast<UINT>(size));
  theApp.SetCurrentProject(nullptr);
  return bytes;
}

void PumpUntilIdle() {
  MSG message{};
  for (int i = 0; i < 10000 && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++i) DispatchMessageA(&message);
}

int Type(HWND child, const std::string& text) {
  int passed = 0;
  for (unsigned char c : text) {
    MSG message{child, WM_CHAR, c, 1, 0, {}};
    if (CWnd::WalkPreTranslateTree(nullptr, &message)) continue;
    SendMessageA(child, WM_CHAR, c, 1);
    ++passed;
  }
  return passed;
}

void ExpandAll(CDspPage& page) {
  for (int i = 0; i < page.GetListCount(); ++i) {
    CDspAttrList* list = page.GetList(i);
    if (list && list->GetSafeHwnd() && list->IsCollapsed())
      list->SendMessage(WM_COMMAND, CDspAttrList::kCollapseButtonId, 0);
  }
}

// The first row of the page that `accept` takes.
// Shown by its own style: the main window itself stays off the screen in these tests.
bool Shown(CWnd* window) { return window && window->GetSafeHwnd() && (window->GetStyle() & WS_VISIBLE); }

template <typename Accept>
CAttributeDspBase* FindRow(CDspPage& page, Accept accept) {
  for (int i = 0; i < page.GetListCount(); ++i) {
    CDspAttrList* list = page.GetList(i);
    if (!Shown(list)) continue;
    for (int r = 0; r < list->GetRowCount(); ++r) {
      CAttributeDspBase* row = list->GetRow(r);
      if (row && row->GetAttribute() && Shown(row) && accept(row)) return row;
    }
  }
  return nullptr;
}

CIntegerInputAttrDsp* RowNamed(CDspPage& page, const std::string& name) {
  return dynamic_cast<CIntegerInputAttrDsp*>(
      FindRow(page, [&](CAttributeDspBase* row) { return name == row->GetAttribute()->GetName(); }));
}

std::string EntryText(CComboBox& list, int index) {
  CString text;
  list.GetLBText(index, text);
  return text.GetString();
}

class AttributesPane : public ::testing::TestWithParam<int>, protected editor_test::EditorFrameInProcess {
 protected:
  void SetUp() override {
    m_environment.Set("TAVOLEX_HOME", m_home.Path());
    StartEditorServices({.chinese = GetParam(), .displayFactor = 1.0});
    ASSERT_NO_FATAL_FAILURE(StartEditorFrame());
    m_bar = m_frame->GetAttributesBar();
    ASSERT_NE(m_bar, nullptr);
    m_pane = m_bar->GetPane();
    ASSERT_NE(m_pane, nullptr);
  }
  void TearDown() override {
    platform::UseSystemClock();
    StopEditorFrame();
    theApp.SetCurrentProject(nullptr);
  }

  // Opens the project, then lets time pass only by hand: the load waits on the clock, so the
  // manual clock is installed afterwards, where the system clock stands.
  CTavolexDoc* Open(const char* name = "pane.RVLM") {
    platform::UseSystemClock();
    const std::string path = m_home / name;
    const Bytes bytes = ProjectWithControls();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    auto* document = dynamic_cast<CTavolexDoc*>(CTavolexApp::GetApp().OpenDocumentFile(path.c_str()));
    PumpUntilIdle();
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    platform::SetManualClock(platform::MonotonicNanoseconds() / 1000000,
                             std::chrono::duration_cast<std::chrono::seconds>(now).count());
    Settle();
    return document;
  }
  // One tick of the pane's timer.
  void Tick() {
    platform::AdvanceManualClock(CAttributesSetView::kRebuildPeriod);
    PumpUntilIdle();
  }
  // Long enough for any pending rebuild.
  void Settle() {
    for (int i = 0; i < 2 * CAttributesSetView::kTicksPerRebuild; ++i) Tick();
  }
  CTavolexView* ActiveView() const {
    CMDIChildWnd* child = m_frame->MDIGetActive();
    return child ? dynamic_cast<CTavolexView*>(child->GetActiveView()) : nullptr;
  }
  CScreenBase* Screen() const { return theApp.GetCurrentScreen(); }
  CControlBase* ControlAt(int zIndex) const {
    int i = 0;
    for (auto* node = Screen()->GetZOrder().GetHead(); node; node = node->pNext, ++i)
      if (i == zIndex) return node->pItem;
    return nullptr;
  }
  // Chooses an entry of the object list as a person does.
  void Choose(int entry) {
    CComboBox* list = m_bar->GetObjectList();
    list->SetCurSel(entry);
    m_bar->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgAttributesSet::kObjectListId, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(list->GetSafeHwnd()));
    PumpUntilIdle();
    Settle();
  }
  // The X row of the shown page, its list opened.
  CIntegerInputAttrDsp* XRow() {
    CDspPage* page = m_pane->GetShownPage();
    if (!page) return nullptr;
    ExpandAll(*page);
    const std::string name = ControlAt(0)->GetLayoutAttributes()->GetBound(CLayoutAttributes::kX)->GetName();
    return RowNamed(*page, name);
  }
  void TypeX(const std::string& text) { TypeIn(CLayoutAttributes::kX, text); }
  // Types into the shown page's row of a layout field, key by key, as a person does.
  void TypeIn(CLayoutAttributes::Slot slot, const std::string& text) {
    CDspPage* page = m_pane->GetShownPage();
    ASSERT_NE(page, nullptr);
    ExpandAll(*page);
    CIntegerInputAttrDsp* row = RowNamed(*page, ControlAt(0)->GetLayoutAttributes()->GetBound(slot)->GetName());
    ASSERT_NE(row, nullptr);
    row->GetEdit()->SetFocus();
    row->GetEdit()->SetSel(0, -1);
    for (char key : text) {
      // The row may be bound anew between keys; the field's edit keeps the keyboard.
      Type(::GetFocus(), std::string(1, key));
      PumpUntilIdle();
    }
  }

  test::TempFolder m_home;
  test::ScopedEnvironment m_environment;
  CDlgAttributesSet* m_bar = nullptr;
  CAttributesSetView* m_pane = nullptr;
};

}  // namespace

// Five requests within one tick make one rebuild; a request 100 ms after a rebuild waits
// until 250 ms after it and shows the selection of that moment.
TEST_P(AttributesPane, RequestsAreCoalescedOnTheClock) {
  ASSERT_NE(Open(), nullptr);
  ASSERT_NE(Screen(), nullptr);
  EXPECT_EQ(m_pane->GetShownPage(), m_pane->GetScreenPage());
  const int before = m_pane->GetRebuildCount();
  for (int i = 0; i < 5; ++i) m_frame->SendMessage(UWM_REFRESH_PANES, 0, 0);
  Tick();
  EXPECT_EQ(m_pane->GetRebuildCount(), before + 1);
  Settle();
  EXPECT_EQ(m_pane->GetRebuildCount(), before + 1);

  m_frame->SendMessage(UWM_REFRESH_PANES, 0, 0);
  Tick();
  const int rebuilt = m_pane->GetRebuildCount();
  ASSERT_EQ(rebuilt, before + 2);
  Tick();
  Tick();
  m_frame->SendMessage(UWM_REFRESH_ATTR_VALUES, 0, 0);
  Screen()->SelectControl(ControlAt(1));
  Tick();
  Tick();
  EXPECT_EQ(m_pane->GetRebuildCount(), rebuilt) << "200 ms after the rebuild";
  Tick();
  EXPECT_EQ(m_pane->GetRebuildCount(), rebuilt + 1) << "250 ms after the rebuild";
  ASSERT_NE(m_pane->GetControlPage(), nullptr);
  EXPECT_EQ(m_pane->GetShownPage(), m_pane->GetControlPage());
  EXPECT_EQ(m_pane->GetControlPage()->GetControl(), ControlAt(1));
}

// An edit in the pane is one undo step of the screen view, however many characters it
// takes; several selected controls come back together; a screen attribute records nothing.
TEST_P(AttributesPane, EditsAreUndoneInTheView) {
  CTavolexDoc* document = Open();
  ASSERT_NE(document, nullptr);
  CTavolexView* view = ActiveView();
  ASSERT_NE(view, nullptr);
  COperateCtrl* undo = view->GetUndoManager();
  Choose(1);
  ASSERT_EQ(m_pane->GetShownPage(), m_pane->GetControlPage());
  CControlBase* first = ControlAt(0);
  TypeX("123");
  EXPECT_EQ(first->GetX(), 123);
  EXPECT_EQ(undo->GetUndoCount(), 1) << "one step for the binding";
  EXPECT_TRUE(document->IsModified()) << "the edit reached the view through the frame";
  // A person turns to the view to undo: the row loses the focus first.
  view->SetFocus();
  PumpUntilIdle();
  EXPECT_EQ(undo->GetUndoCount(), 1);
  EXPECT_EQ(undo->Undo(), 1);
  EXPECT_EQ(ControlAt(0)->GetX(), 10);
  // The view tells the pane after its own edits, as after this undo.
  m_frame->SendMessage(UWM_REFRESH_PANES, 0, 0);
  Settle();

  // Two selected: the merged page; one step brings both back.
  Screen()->ClearSelection(nullptr);
  Screen()->SelectControl(ControlAt(0));
  Screen()->SelectControl(ControlAt(2));
  m_frame->SendMessage(UWM_REFRESH_PANES, 0, 0);
  Settle();
  ASSERT_EQ(m_pane->GetShownPage(), m_pane->GetMultiPage());
  EXPECT_EQ(m_pane->GetSnapshotCount(), 2);
  const int steps = undo->GetUndoCount();
  TypeX("7");
  EXPECT_EQ(ControlAt(0)->GetX(), 7);
  EXPECT_EQ(ControlAt(2)->GetX(), 7);
  EXPECT_EQ(undo->GetUndoCount(), steps + 1);
  EXPECT_EQ(m_pane->GetSnapshotCount(), 2) << "taken again for the next edit";
  view->SetFocus();
  PumpUntilIdle();
  undo->Undo();
  EXPECT_EQ(ControlAt(0)->GetX(), 10);
  EXPECT_EQ(ControlAt(2)->GetX(), 30);
  m_frame->SendMessage(UWM_REFRESH_PANES, 0, 0);
  Settle();

  // Deselected: the screen page, whose edits leave the undo stack alone.
  Choose(0);
  ASSERT_EQ(m_pane->GetShownPage(), m_pane->GetScreenPage());
  EXPECT_EQ(m_pane->GetSnapshotCount(), 0);
  const int screenSteps = undo->GetUndoCount();
  m_pane->GetScreenPage()->SendMessage(UWM_ATTR_BEGIN_EDIT, 0, 0);
  EXPECT_EQ(undo->GetUndoCount(), screenSteps);
}

// Each field edited is one undo step holding the controls as they were before it: X then Y
// of one control come back one field at a time and redo again; a width typed key by key
// into two selected controls is one step.
TEST_P(AttributesPane, EachFieldEditedIsOneUndoStep) {
  ASSERT_NE(Open(), nullptr);
  CTavolexView* view = ActiveView();
  ASSERT_NE(view, nullptr);
  COperateCtrl* undo = view->GetUndoManager();
  Choose(1);
  const int x = ControlAt(0)->GetX(), y = ControlAt(0)->GetY();
  TypeIn(CLayoutAttributes::kX, "50");
  TypeIn(CLayoutAttributes::kY, "30");
  view->SetFocus();
  PumpUntilIdle();
  ASSERT_EQ(undo->GetUndoCount(), 2);
  struct Step {
    int (COperateCtrl::*command)();
    int x, y;
  };
  for (const Step& step : {Step{&COperateCtrl::Undo, 50, y}, Step{&COperateCtrl::Undo, x, y},
                           Step{&COperateCtrl::Redo, 50, y}, Step{&COperateCtrl::Redo, 50, 30}}) {
    EXPECT_EQ((undo->*step.command)(), 1);
    EXPECT_EQ(ControlAt(0)->GetX(), step.x);
    EXPECT_EQ(ControlAt(0)->GetY(), step.y);
  }
  m_frame->SendMessage(UWM_REFRESH_PANES, 0, 0);
  Settle();

  Screen()->ClearSelection(nullptr);
  Screen()->SelectControl(ControlAt(0));
  Screen()->SelectControl(ControlAt(2));
  m_frame->SendMessage(UWM_REFRESH_PANES, 0, 0);
  Settle();
  ASSERT_EQ(m_pane->GetShownPage(), m_pane->GetMultiPage());
  const int widths[] = {ControlAt(0)->GetWidth(), ControlAt(2)->GetWidth()};
  const int steps = undo->GetUndoCount();
  TypeIn(CLayoutAttributes::kWidth, "100");
  EXPECT_EQ(ControlAt(0)->GetWidth(), 100);
  EXPECT_EQ(ControlAt(2)->GetWidth(), 100);
  view->SetFocus();
  PumpUntilIdle();
  EXPECT_EQ(undo->GetUndoCount(), steps + 1);
  undo->Undo();
  EXPECT_EQ(ControlAt(0)->GetWidth(), widths[0]);
  EXPECT_EQ(ControlAt(2)->GetWidth(), widths[1]);
}

// Entry 0 is the page, the others the controls in z-order; choosing selects in the view,
// several selected show no entry, and an edit leaves the entry's text as the refill wrote it.
TEST_P(AttributesPane, ObjectListFollowsAndSelects) {
  ASSERT_NE(Open(), nullptr);
  CComboBox* list = m_bar->GetObjectList();
  ASSERT_EQ(list->GetCount(), 4);
  EXPECT_EQ(EntryText(*list, 0), CAttributesSetView::PageEntry(*Screen()).GetString());
  EXPECT_NE(EntryText(*list, 0).find(" ("), std::string::npos);
  EXPECT_EQ(list->GetCurSel(), 0);
  CString second;
  ASSERT_TRUE(CAttributesSetView::ControlEntry(*ControlAt(1), second));
  EXPECT_EQ(EntryText(*list, 2), second.GetString());
  EXPECT_EQ(second.GetString()[0], ' ');

  Choose(2);
  EXPECT_EQ(Screen()->GetSelectedZIndex(), 1);
  EXPECT_EQ(list->GetCurSel(), 2);
  EXPECT_EQ(m_pane->GetControlPage()->GetControl(), ControlAt(1));
  const std::string before = EntryText(*list, 2);
  TypeX("44");
  EXPECT_EQ(ControlAt(1)->GetX(), 44);
  EXPECT_EQ(EntryText(*list, 2), before);
  EXPECT_EQ(list->GetCurSel(), 2);

  Choose(0);
  EXPECT_EQ(Screen()->GetSelection().GetCount(), 0);
  EXPECT_EQ(m_pane->GetShownPage(), m_pane->GetScreenPage());

  Screen()->SelectControl(ControlAt(0));
  Screen()->SelectControl(ControlAt(1));
  m_frame->SendMessage(UWM_REFRESH_PANES, 0, 0);
  EXPECT_EQ(list->GetCurSel(), -1);
}

// Dragging the strip far left stops at half the screen, far right at the metric's minimum;
// the frame's layout gives the bar that width.
TEST_P(AttributesPane, SplitterStopsAtItsBounds) {
  const CParametersBase& metrics = CParametersBase::GetInstance();
  EXPECT_EQ(m_bar->GetCurrentWidth(), GetParam() ? 372 : 410);
  EXPECT_EQ(m_bar->GetCurrentWidth(), metrics.GetUIParam(CDlgAttributesSet::kWidthMetric));
  m_frame->MoveWindow(0, 0, 2400, 900, FALSE);
  const struct {
    int releaseX;
    int width;
  } drags[] = {{-5000, GetSystemMetrics(SM_CXSCREEN) / 2}, {5000, metrics.GetUIParam(129)}, {-40, 0}};
  for (const auto& drag : drags) {
    const int expected = drag.width ? drag.width : m_bar->GetCurrentWidth() + 41;
    m_bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 200));
    m_bar->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(static_cast<WORD>(static_cast<short>(drag.releaseX)), 200));
    EXPECT_EQ(m_bar->GetCurrentWidth(), expected);
    CRect place;
    m_bar->GetWindowRect(&place);
    EXPECT_EQ(place.Width(), expected);
    CRect pane;
    m_pane->GetWindowRect(&pane);
    EXPECT_EQ(pane.Width(), expected - m_bar->GetSplitterWidth() - 1);
  }
}

// Another project: the pane lets go of the old pages and shows the new screen's page at the
// next request; closing the project leaves no page bound to it.
TEST_P(AttributesPane, AnotherProjectResetsThePane) {
  ASSERT_NE(Open("first.RVLM"), nullptr);
  Choose(1);
  ASSERT_NE(m_pane->GetControlPage(), nullptr);
  CTavolexApp::GetApp().CloseAllDocuments(FALSE);
  EXPECT_EQ(m_pane->GetShownPage(), nullptr);
  EXPECT_EQ(m_pane->GetControlPage(), nullptr);
  EXPECT_EQ(m_pane->GetSnapshotCount(), 0);
  EXPECT_FALSE(m_bar->GetObjectList()->IsWindowEnabled());
  ASSERT_NE(Open("second.RVLM"), nullptr);
  EXPECT_EQ(m_pane->GetControlPage(), nullptr);
  ASSERT_NE(m_pane->GetScreenPage(), nullptr);
  EXPECT_EQ(m_pane->GetShownPage(), m_pane->GetScreenPage());
  EXPECT_EQ(m_pane->GetScreenPage()->GetScreen(), Screen());
  EXPECT_TRUE(m_bar->GetObjectList()->IsWindowEnabled());
}

// The frame's 0x404 with an attribute: a list row steps to its next choice, a text row opens
// its dialog.
TEST_P(AttributesPane, OpenAttrEditorReachesTheRow) {
  ASSERT_NE(Open(), nullptr);
  // Only lists a person can see open their rows' editors.
  m_frame->ShowWindow(SW_SHOW);
  Choose(1);
  CDspPage* page = m_pane->GetShownPage();
  ASSERT_NE(page, nullptr);
  ExpandAll(*page);
  auto* select = dynamic_cast<CSelectAttrDsp*>(FindRow(*page, [](CAttributeDspBase* row) {
    auto* s = dynamic_cast<CSelectAttrDsp*>(row);
    return s && s->GetCombo() && s->GetCombo()->GetCount() > 1 && row->IsLocked() == 0 &&
           !row->GetAttribute()->HasPostChangeHandler();
  }));
  ASSERT_NE(select, nullptr);
  const int chosen = select->GetCombo()->GetCurSel();
  m_frame->PostMessage(UWM_OPEN_ATTR_EDITOR, 0, reinterpret_cast<LPARAM>(select->GetAttribute()));
  PumpUntilIdle();
  const int count = select->GetCombo()->GetCount();
  EXPECT_EQ(select->GetCombo()->GetCurSel(), chosen < 0 || chosen + 1 >= count ? 0 : chosen + 1);

  auto* text = dynamic_cast<CStringInputAttrDsp*>(FindRow(*page, [](CAttributeDspBase* row) {
    return dynamic_cast<CStringInputAttrDsp*>(row) && !row->GetAttribute()->IsReadOnly() && row->IsLocked() == 0;
  }));
  ASSERT_NE(text, nullptr);
  std::vector<std::string> opened;
  const platform::ui::ModalHook previous = platform::ui::SetModalHook([&](HWND dialog) {
    char caption[256] = {};
    GetWindowTextA(dialog, caption, sizeof caption);
    opened.push_back(caption);
    EndDialog(dialog, IDCANCEL);
  });
  m_frame->PostMessage(UWM_OPEN_ATTR_EDITOR, 0, reinterpret_cast<LPARAM>(text->GetAttribute()));
  PumpUntilIdle();
  platform::ui::SetModalHook(previous);
  EXPECT_EQ(opened.size(), 1u);

  // The screen page opens no editor.
  Choose(0);
  opened.clear();
  m_frame->PostMessage(UWM_OPEN_ATTR_EDITOR, 0, reinterpret_cast<LPARAM>(text->GetAttribute()));
  PumpUntilIdle();
  EXPECT_TRUE(opened.empty());
}

// An edit made in the pane is in the file after a save and comes back with the project.
TEST_P(AttributesPane, EditSurvivesSaveAndLoad) {
  CTavolexDoc* document = Open("saved.RVLM");
  ASSERT_NE(document, nullptr);
  Choose(3);
  TypeX("321");
  ASSERT_EQ(ControlAt(2)->GetX(), 321);
  const std::string path = m_home / "saved.RVLM";
  ASSERT_TRUE(document->OnSaveDocument(path.c_str()));
  CTavolexApp::GetApp().CloseAllDocuments(FALSE);
  platform::UseSystemClock();
  ASSERT_NE(CTavolexApp::GetApp().OpenDocumentFile(path.c_str()), nullptr);
  PumpUntilIdle();
  ASSERT_NE(Screen(), nullptr);
  EXPECT_EQ(ControlAt(2)->GetX(), 321);
  EXPECT_EQ(ControlAt(0)->GetX(), 10);
}

// Deleting what the pane shows, and deleting then undoing before the pane heard of it (the
// control put back may be made where the deleted one was): the pages made for the deleted
// controls go as soon as the pane hears of the edit, before its next rebuild, so a paint in
// between reads nothing freed.
TEST_P(AttributesPane, PagesOfDeletedControlsGoBeforeTheRebuild) {
  const struct {
    const char* name;
    bool all;
    bool undoAtOnce;
  } cases[] = {{"one control", false, false}, {"all controls", true, false}, {"deleted and undone", false, true}};
  ASSERT_NE(Open(), nullptr);
  CTavolexView* view = ActiveView();
  ASSERT_NE(view, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.all) {
      Screen()->SelectAll();
      m_frame->SendMessage(UWM_REFRESH_PANES, 0, 0);
      Settle();
      ASSERT_EQ(m_pane->GetShownPage(), m_pane->GetMultiPage());
    } else {
      Choose(1);
      ASSERT_EQ(m_pane->GetShownPage(), m_pane->GetControlPage());
    }
    const int rebuilds = m_pane->GetRebuildCount();
    view->SendMessage(WM_COMMAND, CTavolexView::kDeleteCommand, 0);
    if (c.undoAtOnce) view->SendMessage(WM_COMMAND, CTavolexView::kUndoCommand, 0);
    PumpUntilIdle();
    ASSERT_EQ(m_pane->GetRebuildCount(), rebuilds) << "no rebuild yet";
    EXPECT_EQ(m_pane->GetControlPage(), nullptr);
    EXPECT_EQ(m_pane->GetMultiPage(), nullptr);
    m_pane->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Settle();
    EXPECT_GT(m_pane->GetRebuildCount(), rebuilds);
    EXPECT_NE(m_pane->GetShownPage(), nullptr);
    if (!c.undoAtOnce) view->SendMessage(WM_COMMAND, CTavolexView::kUndoCommand, 0);
    PumpUntilIdle();
    Settle();
    ASSERT_EQ(Screen()->GetControlCount(), 3) << "the next case starts from three controls";
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, AttributesPane, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) { return info.param ? "zh" : "en"; });
