// The screen view's gestures on the real view inside the editor's main frame, driven by its
// mouse and key messages: clicks and drags, handles, the edge of the screen, copies, nudges,
// insert tools and polygons, the selection rules, resizing, and what the main window is asked.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "controls/ControlPolygon.h"
#include "editor/support/EditorFrame.h"
#include "editor/support/GestureProject.h"
#include "editor/EditorMessages.h"
#include "editor/EditorStartup.h"
#include "editor/MainFrame.h"
#include "editor/TavolexApp.h"
#include "editor/TavolexDoc.h"
#include "editor/TavolexView.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/gui/GUIKit.h"
#include "platform/TempFolder.h"
#include "platform/framework/CmdUI.h"
#include "platform/framework/MDIChildWnd.h"
#include "platform/gdi/Surface.h"
#include "platform/ui/Input.h"
#include "platform/ui/Message.h"
#include "platform/ui/Render.h"
#include "project/ControlBase.h"
#include "project/OperateCtrl.h"
#include "project/Project.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"

namespace {

using editor_test::kRectangleType;
using editor_test::tagPlaced;
using editor_test::WriteProjectWith;

constexpr int kAnimationType = 18;  // its double click opens its pictures

using editor_test::DispatchPending;

using editor_test::CStateProbe;

class ViewGestures : public ::testing::Test, protected editor_test::EditorFrameInProcess {
 protected:
  void SetUp() override {
    m_environment.Set("TAVOLEX_HOME", m_home.Path());
    StartEditorServices({.chinese = 0, .displayFactor = 1.0});
    ASSERT_NO_FATAL_FAILURE(StartEditorFrame());
    // Maximised, as the editor first starts: the bars lie in their rows and the screen's view
    // has the room the gestures reach into (a frame of the first width wraps them).
    m_frame->ShowWindow(SW_SHOWMAXIMIZED);
  }
  void TearDown() override {
    platform::ui::ResetInputState();
    StopEditorFrame();
    theApp.SetCurrentProject(nullptr);
    CParametersBase::GetInstance().SetUIParam(514, 1);
  }

  // Opens the rectangles' project; the view of its first screen is the active one.
  void Open(const std::vector<tagPlaced>& rectangles) {
    const std::string path = m_home / "gestures.RVLM";
    WriteProjectWith(path, rectangles);
    m_document = dynamic_cast<CTavolexDoc*>(CTavolexApp::GetApp().OpenDocumentFile(path.c_str()));
    ASSERT_NE(m_document, nullptr);
    CMDIChildWnd* child = m_frame->MDIGetActive();
    m_view = child ? dynamic_cast<CTavolexView*>(child->GetActiveView()) : nullptr;
    ASSERT_NE(m_view, nullptr);
    m_screen = m_view->GetScreen();
    ASSERT_NE(m_screen, nullptr);
    m_view->SetFocus();
    DispatchPending();
  }

  // The client point of a screen point at the current zoom (the view is not scrolled).
  CPoint At(int x, int y) const { return CPoint(m_screen->ScreenToViewX(x), m_screen->ScreenToViewY(y)); }

  WPARAM Flags(WPARAM buttons) const {
    if (GetKeyState(VK_CONTROL) < 0) buttons |= MK_CONTROL;
    if (GetKeyState(VK_SHIFT) < 0) buttons |= MK_SHIFT;
    return buttons;
  }
  void Send(UINT message, WPARAM buttons, CPoint client) {
    m_view->SendMessage(message, Flags(buttons), MAKELPARAM(static_cast<WORD>(client.x), static_cast<WORD>(client.y)));
  }
  void Down(CPoint p) { Send(WM_LBUTTONDOWN, MK_LBUTTON, p); }
  void Move(CPoint p) { Send(WM_MOUSEMOVE, m_view->IsTracking() ? MK_LBUTTON : 0, p); }
  void Up(CPoint p) { Send(WM_LBUTTONUP, 0, p); }
  void Click(CPoint p) {
    Move(p);
    Down(p);
    Up(p);
  }
  // Press, a move in two steps, release: as a hand drags.
  void Drag(CPoint from, CPoint to) {
    Move(from);
    Down(from);
    Move(CPoint((from.x + to.x) / 2, (from.y + to.y) / 2));
    Move(to);
    Up(to);
  }
  void Key(UINT key, bool down) {
    platform::ui::InjectKey(key, down);
    DispatchPending();
  }
  void Command(UINT id) { m_view->SendMessage(WM_COMMAND, id, 0); }

  CControlBase* Control(int index) const {
    int i = 0;
    for (auto* node = m_screen->GetZOrder().GetHead(); node; node = node->pNext, ++i)
      if (i == index) return node->pItem;
    return nullptr;
  }
  CRect Place(int index) const {
    CControlBase* control = Control(index);
    return CRect(control->GetX(), control->GetY(), control->GetX() + control->GetWidth(),
                 control->GetY() + control->GetHeight());
  }
  std::vector<int> SelectedIndexes() const {
    std::vector<int> selected;
    for (auto* node = m_screen->GetSelection().GetHead(); node; node = node->pNext)
      selected.push_back(m_screen->IndexOfControl(node->pItem));
    return selected;
  }
  int UndoCount() const { return m_view->GetUndoManager()->GetUndoCount(); }

  test::TempFolder m_home;
  test::ScopedEnvironment m_environment;
  CTavolexDoc* m_document = nullptr;
  CTavolexView* m_view = nullptr;
  CScreenBase* m_screen = nullptr;
};

}  // namespace

// A selected control dragged by 2 pixels stays (a click); by 3 it moves with the pointer.
TEST_F(ViewGestures, TwoPixelsIsAClickThreeIsADrag) {
  const struct {
    int distance;
    int expectedX;
  } cases[] = {{2, 100}, {3, 103}, {-3, 97}};
  for (const auto& c : cases) {
    Open({{100, 100, 50, 40}});
    Click(At(120, 120));
    ASSERT_EQ(SelectedIndexes(), std::vector<int>{0});
    Drag(At(120, 120), At(120 + c.distance, 120));
    EXPECT_EQ(Control(0)->GetX(), c.expectedX) << c.distance;
    EXPECT_EQ(Control(0)->GetY(), 100) << c.distance;
    EXPECT_EQ(m_screen->GetControlCount(), 1);
    EXPECT_FALSE(m_view->IsTracking());
    CTavolexApp::GetApp().CloseAllDocuments(FALSE);
  }
}

// The top-left handle's reach: d = trunc(zoom × 6 + 0.5) + 3 outside the edges, 2 pixels inside.
TEST_F(ViewGestures, TopLeftHandleReach) {
  Open({{100, 100, 200, 100}});
  Click(At(150, 150));
  const struct {
    LPARAM zoomIndex;
    int offset;  // from the rectangle's left and top edges, negative outside
    int handle;
  } cases[] = {{3, -9, 1}, {3, -10, 0}, {3, 0, 1}, {3, 2, 1}, {3, 3, 0},
               {5, -15, 1}, {5, -16, 0}, {5, 2, 1}};
  for (const auto& c : cases) {
    m_view->SendMessage(UWM_ZOOM_RATE, 0, c.zoomIndex);
    const CRect rect(m_view->GetSelectionRects().front().rect);
    const CPoint point(rect.left + c.offset, rect.top + c.offset);
    EXPECT_EQ(m_view->HitTestHandles(point), c.handle) << "zoom index " << c.zoomIndex << " offset " << c.offset;
    Move(point);
    EXPECT_EQ(m_view->GetHoveredHandle(), c.handle) << "hover at zoom index " << c.zoomIndex << " offset " << c.offset;
  }
  // Handles 2 to 8 at the middles and corners of a rectangle at zoom 1.
  m_view->SendMessage(UWM_ZOOM_RATE, 0, 3);
  const CRect rect(m_view->GetSelectionRects().front().rect);
  const CPoint middle((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
  const CPoint points[] = {{rect.left, middle.y},  {rect.left, rect.bottom},  {middle.x, rect.top},
                           {middle.x, rect.bottom}, {rect.right, rect.top},   {rect.right, middle.y},
                           {rect.right, rect.bottom}};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(m_view->HitTestHandles(points[i]), i + 2);
}

// Dragged against the left and top edges the selection stops there, its controls keeping
// their distances; a locked control of the selection stays where it is.
TEST_F(ViewGestures, DragStopsAtTheEdgeAndKeepsTheSpacing) {
  Open({{100, 100, 50, 40}, {200, 150, 30, 30}, {400, 300, 20, 20, true}});
  Click(At(120, 120));
  Key(VK_SHIFT, true);
  Click(At(210, 160));
  Click(At(410, 310));
  Key(VK_SHIFT, false);
  ASSERT_EQ(SelectedIndexes(), (std::vector<int>{0, 1, 2}));
  Drag(At(120, 120), At(20, 10));
  // Up and left by 100 reaches the left edge; the top edge stops the rise at 100 too. The
  // locked control stays.
  EXPECT_EQ(Place(0).TopLeft(), CPoint(0, 0));
  EXPECT_EQ(Place(1).TopLeft(), CPoint(100, 50));
  EXPECT_EQ(Place(2).TopLeft(), CPoint(400, 300));
  // To the right: the right-most control stops at the screen's right edge.
  Key(VK_SHIFT, true);
  Click(At(410, 310));
  Key(VK_SHIFT, false);
  Drag(At(10, 10), At(790, 470));
  EXPECT_EQ(Place(1).right, 800);
  EXPECT_EQ(Place(0).left, Place(1).left - 100);
  EXPECT_EQ(Place(0).top, Place(1).top - 50);
}

// A drag's repaint covers only where its outlines were and are: what then shows is what a
// repaint of the whole view shows, with no outline left behind.
TEST_F(ViewGestures, ADragsRepaintsShowWhatAWholeRepaintShows) {
  // Shown, as the editor shows it: a window that is not shown is never painted.
  m_frame->ActivateFrame(SW_SHOW);
  Open({{100, 100, 60, 40}, {300, 100, 60, 40}, {100, 300, 60, 40}});
  m_view->RedrawWindow();
  m_view->UpdateWindow();
  Click(At(120, 110));
  Move(At(130, 120));
  Down(At(130, 120));
  ASSERT_TRUE(m_view->IsTracking());
  for (int step = 1; step <= 6; ++step) {
    Move(At(130 + 25 * step, 120 + 15 * step));
    m_view->SendMessage(WM_TIMER, CTavolexView::kRepaintTimer, 0);
    m_view->UpdateWindow();
  }
  const std::shared_ptr<platform::CSurface> repainted = platform::ui::ComposeWindow(m_view->m_hWnd);
  m_view->RedrawWindow();
  m_view->UpdateWindow();
  const std::shared_ptr<platform::CSurface> whole = platform::ui::ComposeWindow(m_view->m_hWnd);
  ASSERT_TRUE(repainted && whole);
  ASSERT_EQ(repainted->Width(), whole->Width());
  ASSERT_EQ(repainted->Height(), whole->Height());
  int differing = 0;
  for (int y = 0; y < whole->Height(); ++y)
    for (int x = 0; x < whole->Width(); ++x)
      if (repainted->Row(y)[x] != whole->Row(y)[x]) ++differing;
  EXPECT_EQ(differing, 0);
  Up(At(280, 210));
  EXPECT_EQ(Place(0).TopLeft(), CPoint(250, 190));
}

// With Ctrl held to the release a drag copies; released before the button it moves.
TEST_F(ViewGestures, CtrlMakesACopyOnlyWhileHeldAtTheRelease) {
  Open({{100, 100, 50, 40}});
  Click(At(120, 120));
  Move(At(120, 120));
  Key(VK_CONTROL, true);
  Down(At(120, 120));
  Move(At(170, 140));
  Move(At(220, 160));
  Up(At(220, 160));
  Key(VK_CONTROL, false);
  ASSERT_EQ(m_screen->GetControlCount(), 2);
  EXPECT_EQ(Place(0).TopLeft(), CPoint(100, 100)) << "the original stays";
  EXPECT_EQ(Place(1).TopLeft(), CPoint(200, 140)) << "the copy lands where dropped";
  EXPECT_EQ(SelectedIndexes(), std::vector<int>{1});
  EXPECT_EQ(UndoCount(), 1);

  Key(VK_CONTROL, true);
  Down(At(220, 160));
  Move(At(260, 160));
  Key(VK_CONTROL, false);
  Move(At(300, 160));
  Up(At(300, 160));
  EXPECT_EQ(m_screen->GetControlCount(), 2);
  EXPECT_EQ(Place(1).TopLeft(), CPoint(280, 140));
}

// One undo step for every 20 key-downs of a held arrow key; every press of its own is a step.
TEST_F(ViewGestures, NudgesMakeUndoStepsByTwenty) {
  const struct {
    bool releaseEach;
    int steps;
  } cases[] = {{false, 3}, {true, 45}};
  for (const auto& c : cases) {
    Open({{100, 100, 50, 40}});
    Click(At(120, 120));
    const int before = UndoCount();
    for (int i = 0; i < 45; ++i) {
      Key(VK_RIGHT, true);
      if (c.releaseEach) Key(VK_RIGHT, false);
    }
    Key(VK_RIGHT, false);
    EXPECT_EQ(Control(0)->GetX(), 145);
    EXPECT_EQ(UndoCount() - before, c.steps) << (c.releaseEach ? "presses" : "auto-repeats");
    CTavolexApp::GetApp().CloseAllDocuments(FALSE);
  }
}

// A click in insert mode places nothing and keeps the tool; Esc drops it. A drag places the
// control, selected, with one undo step, and ends insert mode.
TEST_F(ViewGestures, InsertToolPlacesByDragOnly) {
  Open({});
  Command(1101);
  ASSERT_TRUE(m_view->IsInsertMode());
  EXPECT_EQ(m_view->GetCurrentTool(), 1101u);
  Click(At(100, 100));
  EXPECT_EQ(m_screen->GetControlCount(), 0);
  EXPECT_TRUE(m_view->IsInsertMode());
  Key(VK_ESCAPE, true);
  Key(VK_ESCAPE, false);
  EXPECT_FALSE(m_view->IsInsertMode());
  EXPECT_EQ(m_screen->GetPendingControl(), nullptr);
  EXPECT_EQ(UndoCount(), 0);

  Command(1101);
  Drag(At(200, 160), At(100, 100));
  ASSERT_EQ(m_screen->GetControlCount(), 1);
  EXPECT_EQ(Control(0)->GetType(), kRectangleType);
  EXPECT_EQ(Control(0)->GetX(), 100);
  EXPECT_EQ(Control(0)->GetY(), 100);
  EXPECT_EQ(Control(0)->GetWidth(), 101);
  EXPECT_EQ(Control(0)->GetHeight(), 61);
  EXPECT_EQ(SelectedIndexes(), std::vector<int>{0});
  EXPECT_FALSE(m_view->IsInsertMode());
  EXPECT_EQ(UndoCount(), 1);
  EXPECT_TRUE(m_document->IsModified());
}

// Each insert command chooses its type; the GIF command and the animation share the tool,
// and both show the check while it is current.
TEST_F(ViewGestures, InsertCommandsChooseTheirTypes) {
  Open({});
  const struct {
    UINT command;
    UINT tool;
    int type;
  } cases[] = {{1100, 1100, 1}, {1106, 1106, 7}, {1113, 1113, 14}, {1117, 1117, 18},
               {1160, 1117, 18}, {1134, 1134, 35}, {1137, 1137, 38}};
  for (const auto& c : cases) {
    Command(c.command);
    EXPECT_EQ(m_view->GetCurrentTool(), c.tool) << c.command;
    ASSERT_NE(m_screen->GetPendingControl(), nullptr) << c.command;
    EXPECT_EQ(m_screen->GetPendingControl()->GetType(), c.type) << c.command;
  }
  Command(1133);  // no tool of its own
  EXPECT_EQ(m_view->GetCurrentTool(), 1137u);
  // From the main window's menu: the command reaches the active view, enabled and checked.
  m_frame->SendMessage(WM_COMMAND, 1101, 0);
  EXPECT_EQ(m_view->GetCurrentTool(), 1101u);
  CStateProbe probe;
  probe.m_nID = 1101;
  probe.DoUpdate(m_frame, TRUE);
  EXPECT_TRUE(probe.enabled);
  EXPECT_EQ(probe.checked, 1);
}

// Three clicks and a right click: one polygon of the three clicked points.
TEST_F(ViewGestures, PolygonOfThreeClicks) {
  Open({});
  Command(CTavolexView::kPolygonTool);
  Click(At(100, 100));
  Click(At(200, 100));
  Click(At(150, 180));
  Send(WM_RBUTTONDOWN, MK_RBUTTON, At(300, 300));
  Send(WM_RBUTTONUP, 0, At(300, 300));
  ASSERT_EQ(m_screen->GetControlCount(), 1);
  auto* polygon = dynamic_cast<CControlPolygon*>(Control(0));
  ASSERT_NE(polygon, nullptr);
  const std::vector<POINT> points = polygon->GetPathPoints();
  ASSERT_EQ(points.size(), 3u);
  EXPECT_EQ(Place(0).TopLeft(), CPoint(100, 100));
  EXPECT_EQ(points[2].x, 50);
  EXPECT_EQ(points[2].y, 80);
  EXPECT_FALSE(m_view->IsInsertMode());
  EXPECT_EQ(UndoCount(), 1);

  // A right click before any point places nothing.
  Command(CTavolexView::kPolygonTool);
  Send(WM_RBUTTONUP, 0, At(300, 300));
  EXPECT_EQ(m_screen->GetControlCount(), 1);
  EXPECT_FALSE(m_view->IsInsertMode());
}

// Clicks with and without Ctrl and Shift, bands in both directions, Shift toggling.
TEST_F(ViewGestures, SelectionRules) {
  // Controls 0 and 1 side by side, 2 below them, all of it inside the view that the frame's
  // bars leave (240 px high when they wrap into lines).
  Open({{100, 100, 50, 50}, {200, 100, 50, 50}, {100, 170, 50, 50}});
  struct Step {
    const char* what;
    UINT keys;  // 0, VK_CONTROL or VK_SHIFT held
    CPoint from, to;
    std::vector<int> selected;
  };
  const Step steps[] = {
      {"click", 0, {120, 120}, {120, 120}, {0}},
      {"click the selected", 0, {120, 120}, {120, 120}, {0}},
      {"ctrl click adds", VK_CONTROL, {220, 120}, {220, 120}, {0, 1}},
      {"ctrl click makes the reference", VK_CONTROL, {120, 120}, {120, 120}, {1, 0}},
      {"shift click removes", VK_SHIFT, {220, 120}, {220, 120}, {0}},
      {"shift click adds", VK_SHIFT, {120, 190}, {120, 190}, {0, 2}},
      {"click on empty clears", 0, {500, 200}, {500, 200}, {}},
      {"band left to right contains", 0, {90, 90}, {230, 160}, {0}},
      {"band right to left crosses", 0, {230, 160}, {90, 90}, {0, 1}},
      {"shift band toggles", VK_SHIFT, {90, 90}, {160, 230}, {1, 2}},
  };
  for (const Step& step : steps) {
    if (step.keys) Key(step.keys, true);
    Drag(At(step.from.x, step.from.y), At(step.to.x, step.to.y));
    if (step.keys) Key(step.keys, false);
    EXPECT_EQ(SelectedIndexes(), step.selected) << step.what;
    EXPECT_EQ(m_view->GetSelectionCount(), static_cast<int>(step.selected.size())) << step.what;
  }
  // A press on an unselected control and a drag is a band, not a move.
  Drag(At(120, 120), At(160, 200));
  EXPECT_EQ(Place(0).TopLeft(), CPoint(100, 100));
  EXPECT_TRUE(SelectedIndexes().empty());
}

// Live resizing: one undo step for the drag, none for a resize that changed nothing; the
// right button during a resize clears the selection.
TEST_F(ViewGestures, ResizeByTheBottomRightHandle) {
  Open({{100, 100, 50, 40}});
  Click(At(120, 120));
  const CPoint corner = At(150, 140);
  Move(corner);
  ASSERT_EQ(m_view->GetHoveredHandle(), 8);
  Down(corner);
  Move(At(170, 150));
  Move(At(190, 160));
  Up(At(190, 160));
  EXPECT_EQ(Place(0), CRect(100, 100, 190, 160));
  EXPECT_EQ(UndoCount(), 1);
  EXPECT_TRUE(m_document->IsModified());

  Move(At(190, 160));
  ASSERT_EQ(m_view->GetHoveredHandle(), 8);
  Down(At(190, 160));
  Up(At(190, 160));
  EXPECT_EQ(Place(0), CRect(100, 100, 190, 160));
  EXPECT_EQ(UndoCount(), 1) << "a resize without change leaves no step";

  Move(At(190, 160));
  Down(At(190, 160));
  Move(At(210, 180));
  Send(WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, At(210, 180));
  Send(WM_RBUTTONUP, MK_LBUTTON, At(210, 180));
  EXPECT_TRUE(SelectedIndexes().empty());
  EXPECT_EQ(m_view->GetSelectionCount(), 0);
  EXPECT_FALSE(m_view->IsTracking());
  Up(At(210, 180));
  EXPECT_TRUE(SelectedIndexes().empty()) << "the release after a cancelled resize selects nothing";
}

// Without live resizing the control changes at the release, one step then too.
TEST_F(ViewGestures, ResizeAtTheRelease) {
  CParametersBase::GetInstance().SetUIParam(514, 0);
  Open({{100, 100, 50, 40}});
  Click(At(120, 120));
  Move(At(100, 100));
  ASSERT_EQ(m_view->GetHoveredHandle(), 1);
  Down(At(100, 100));
  Move(At(80, 90));
  EXPECT_EQ(Place(0), CRect(100, 100, 150, 140)) << "only the outlines follow";
  Up(At(80, 90));
  EXPECT_EQ(Place(0), CRect(80, 90, 150, 140));
  EXPECT_EQ(UndoCount(), 1);
}

// Double click asks the main window for the editor of the control's data; Ctrl + wheel asks
// for a zoom step, the wheel alone scrolls.
TEST_F(ViewGestures, DoubleClickAndCtrlWheelAskTheMainWindow) {
  Open({{100, 100, 50, 40}, {300, 100, 80, 80, false, kAnimationType}});
  auto posted = [&](UINT message, LPARAM& lParam) {
    MSG msg{};
    if (!PeekMessageA(&msg, m_frame->GetSafeHwnd(), message, message, PM_REMOVE)) return false;
    lParam = msg.lParam;
    return true;
  };
  LPARAM lParam = 0;
  Send(WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, static_cast<WORD>(-240)), At(120, 120));
  ASSERT_TRUE(posted(UWM_ZOOM_WHEEL, lParam));
  EXPECT_EQ(lParam, -240);
  Send(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), At(120, 120));
  EXPECT_FALSE(posted(UWM_ZOOM_WHEEL, lParam));
  Send(WM_LBUTTONDBLCLK, MK_LBUTTON, At(120, 120));
  EXPECT_FALSE(posted(UWM_OPEN_ATTR_EDITOR, lParam)) << "a rectangle has no data to edit";
  Send(WM_LBUTTONDBLCLK, MK_LBUTTON, At(340, 140));
  ASSERT_TRUE(posted(UWM_OPEN_ATTR_EDITOR, lParam));
  EXPECT_EQ(lParam, reinterpret_cast<LPARAM>(Control(1)->GetDataBlockAttribute()));
}

namespace {

int RunTool(const std::string& arguments) {
  const std::string command = std::string("'") + TAVOLEX_TVX + "' " + arguments + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return status == -1 ? -1 : WEXITSTATUS(status);
}

std::vector<BYTE> TavolexViewMouseReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// The view's drag by (100, 60) and the developers' tool's move of the same control save the
// same bytes; the project first passes through the editor once, so both start from what the
// editor writes.
TEST(ViewAndEditTool, DragSavesWhatTheEditToolSaves) {
  test::TempFolder folder;
  test::ScopedEnvironment environment;
  environment.Set("TAVOLEX_HOME", folder.Path());
  StartEditorServices({.chinese = 0, .displayFactor = 1.0});
  const std::string in = folder / "in.RVLM";
  WriteProjectWith(in, {{100, 100, 50, 40}, {300, 200, 60, 30}});
  const std::string base = folder / "base.RVLM";
  ASSERT_EQ(RunTool("render-editor '" + in + "' '" + (folder / "base.png") + "' --save-as '" + base + "'"), 0);
  // The second rectangle, at (300, 200) on the screen, (301, 201) in the view.
  const std::string drag = "ldown 321,211; lup 321,211; ldown 321,211; move 371,241; move 421,271; lup 421,271";
  const std::string byView = folder / "view.RVLM";
  ASSERT_EQ(RunTool("render-editor '" + base + "' '" + (folder / "view.png") + "' --input '" + drag + "' --save-as '" +
                    byView + "'"),
            0);
  CProject project;
  theApp.SetCurrentProject(&project);
  const std::vector<BYTE> baseBytes = TavolexViewMouseReadBytes(base);
  ASSERT_EQ(project.Load(baseBytes.data(), static_cast<UINT>(baseBytes.size())), static_cast<int>(baseBytes.size()));
  const int id = project.GetScreensList()->GetScreenAt(0)->GetZOrder().GetTail()->pItem->GetID();
  theApp.SetCurrentProject(nullptr);
  const std::string byTool = folder / "tool.RVLM";
  ASSERT_EQ(RunTool("edit '" + base + "' '" + byTool + "' --screen 0 select=" + std::to_string(id) + " move=100,60"), 0);
  const std::vector<BYTE> viewBytes = TavolexViewMouseReadBytes(byView);
  ASSERT_FALSE(viewBytes.empty());
  EXPECT_TRUE(viewBytes == TavolexViewMouseReadBytes(byTool));
  EXPECT_FALSE(viewBytes == baseBytes);
  EXPECT_EQ(RunTool("render-editor '" + base + "' '" + (folder / "x.png") + "' --input 'ldown 1'"), 2);
  EXPECT_EQ(RunTool("render-editor '" + (folder / "x.png") + "' --input 'move 1,1'"), 2) << "input needs a project";
}

// A person types in a field beside the view (the attribute pane's), then clicks the screen:
// the press gives the view the keyboard again, with either button, so the keys that follow
// are the view's.
TEST_F(ViewGestures, APressTakesTheKeyboardFromAFieldBesideTheView) {
  Open({{100, 100, 50, 40}});
  CWnd field;
  ASSERT_TRUE(field.CreateEx(0, "Edit", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 80, 20), m_frame, 4001));
  for (const UINT press : {WM_LBUTTONDOWN, WM_RBUTTONDOWN}) {
    field.SetFocus();
    ASSERT_EQ(::GetFocus(), field.GetSafeHwnd());
    Send(press, press == WM_LBUTTONDOWN ? MK_LBUTTON : MK_RBUTTON, At(120, 120));
    EXPECT_EQ(::GetFocus(), m_view->GetSafeHwnd()) << press;
    Send(press + 1, 0, At(120, 120));
  }
  field.DestroyWindow();
  CTavolexApp::GetApp().CloseAllDocuments(FALSE);
}
