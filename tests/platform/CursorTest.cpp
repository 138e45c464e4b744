// Cursors: standard and resource cursors, the cursor set by the default WM_SETCURSOR as the
// mouse moves, and the nesting hourglass.
#include <gtest/gtest.h>

#include "WindowTestSupport.h"
#include "platform/ui/CmdTarget.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/WaitCursor.h"
#include "platform/framework/WinApp.h"
#include "platform/win/LastError.h"
#include "platform/win/Resources.h"

namespace {

using platform::ui::CursorId;

// A null instance picks the system's own cursors. LoadCursor hands out shared handles, so the
// tests compare them directly and destroy none.
HCURSOR Standard(LPCSTR id) { return LoadCursorA(nullptr, id); }

// Answers WM_SETCURSOR for its children with the hand when `claim` is set.
bool g_parentClaims = false;
// DefWindowProc in a child passes WM_SETCURSOR to its parent first, and a TRUE from here ends the
// handling, so the child's class cursor is not set. With the flag off the message takes the
// default path.
LRESULT ClaimingParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SETCURSOR && g_parentClaims) {
    SetCursor(Standard(IDC_HAND));
    return TRUE;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

// The result of RegisterClassA is not checked, so a name that is already registered does not stop
// SetUp.
void RegisterCursorClass(const char* name, WNDPROC procedure, HCURSOR cursor) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = procedure;
  windowClass.hCursor = cursor;
  windowClass.lpszClassName = name;
  RegisterClassA(&windowClass);
}

class CursorTest : public window_test::WindowTest {
 protected:
  // The flag is a global that outlives a test, so it is cleared here. The arrow gives every test a
  // known cursor to start from, which some of them expect to get back.
  void SetUp() override {
    WindowTest::SetUp();
    RegisterCursorClass("CrossParent", ClaimingParentProc, Standard(IDC_CROSS));
    RegisterCursorClass("SizingChild", DefWindowProcA, Standard(IDC_SIZEWE));
    g_parentClaims = false;
    SetCursor(Standard(IDC_ARROW));
  }

  // Pumps messages before returning, so that a GetCursor after it sees what the move brought
  // about.
  void MoveTo(POINT screen) {
    platform::ui::InjectMouse(platform::ui::MouseAction::kMove, screen);
    window_test::Pump();
  }
};

TEST_F(CursorTest, StandardAndResourceCursorsAreStableHandles) {
  const LPCSTR used[] = {IDC_ARROW, IDC_HAND, IDC_CROSS, IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZEWE, IDC_SIZENS, IDC_WAIT};
  for (LPCSTR id : used) {
    const HCURSOR cursor = Standard(id);
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(Standard(id), cursor);
    // A standard id is a small integer cast to a pointer: IDC_ARROW is 32512, and the cast back
    // gives the number CursorId must report.
    EXPECT_EQ(CursorId(cursor), static_cast<WORD>(reinterpret_cast<UINT_PTR>(id)));
    EXPECT_FALSE(platform::ui::IsResourceCursor(cursor));
  }
  EXPECT_NE(Standard(IDC_HAND), Standard(IDC_ARROW));

  const HINSTANCE self = GetModuleHandleA(nullptr);
  const HCURSOR copy = LoadCursorA(self, MAKEINTRESOURCE(160));
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(platform::ui::IsResourceCursor(copy));
  EXPECT_EQ(CursorId(copy), 160);

  struct Missing {
    HINSTANCE instance;
    LPCSTR name;
  };
  // Three ways to miss: a number that is no system cursor, the macro's name given as a string, and
  // an id the module does not hold.
  for (const Missing& missing : {Missing{nullptr, MAKEINTRESOURCE(12345)}, Missing{nullptr, "IDC_ARROW"},
                                 Missing{self, MAKEINTRESOURCE(175)}}) {
    // Cleared for each row, so an error left by the row before cannot pass for this one's.
    SetLastError(0);
    EXPECT_EQ(LoadCursorA(missing.instance, missing.name), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
  }
}

TEST_F(CursorTest, SetCursorReturnsThePreviousAndShowCursorCounts) {
  const HCURSOR arrow = Standard(IDC_ARROW);
  const HCURSOR hand = Standard(IDC_HAND);
  EXPECT_EQ(SetCursor(hand), arrow);
  EXPECT_EQ(GetCursor(), hand);
  EXPECT_EQ(SetCursor(nullptr), hand);
  EXPECT_EQ(GetCursor(), nullptr);
  // ShowCursor returns the count after its change, so taking one off gives the count before. From
  // 0 the calls return 1, 0, -1 and 0, which leaves the count as it was found.
  const int start = ShowCursor(TRUE) - 1;
  EXPECT_EQ(ShowCursor(FALSE), start);
  EXPECT_EQ(ShowCursor(FALSE), start - 1);
  EXPECT_EQ(ShowCursor(TRUE), start);
}

TEST_F(CursorTest, TheMouseOverAWindowShowsItsClassCursorUnlessTheParentClaimsIt) {
  // The popup has no caption or border, so its client area starts at 100,100 and the child covers
  // 110,110 to 210,160 on the screen. The point 150,130 is in the child, 300,250 only in the
  // parent.
  const HWND parent = Top("CrossParent", WS_POPUP | WS_VISIBLE, RECT{100, 100, 400, 300});
  const HWND child = Child(parent, 5, RECT{10, 10, 110, 60}, "SizingChild");
  struct Case {
    POINT screen;
    bool parentClaims;
    LPCSTR expected;
  };
  const Case cases[] = {
      {{300, 250}, false, IDC_CROSS},   // the parent's client area
      {{150, 130}, false, IDC_SIZEWE},  // the child's
      {{150, 130}, true, IDC_HAND},     // the parent is asked first
  };
  for (const Case& c : cases) {
    g_parentClaims = c.parentClaims;
    // No row expects the arrow, so a move that sets nothing fails.
    SetCursor(Standard(IDC_ARROW));
    MoveTo(c.screen);
    EXPECT_EQ(CursorId(GetCursor()), CursorId(Standard(c.expected))) << c.screen.x << "," << c.screen.y;
  }
  // The class cursor is the class's: changing it through one window changes it for all.
  const HWND second = Child(parent, 6, RECT{200, 10, 280, 60}, "SizingChild");
  SetClassLongPtrA(child, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(Standard(IDC_SIZENS)));
  // The last row left the flag set, and the parent would answer with the hand.
  g_parentClaims = false;
  // This point is in the second child, while the class cursor was changed through the first.
  MoveTo(POINT{340, 130});
  EXPECT_EQ(GetCursor(), Standard(IDC_SIZENS));
  // Puts the registered cursor back, through the other window of the class.
  SetClassLongPtrA(second, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(Standard(IDC_SIZEWE)));
  // Outside the client area the default is the arrow.
  SetCursor(nullptr);
  // The low word is the hit-test code, the high word the mouse message. The cursor was null
  // before, so the arrow can only come from this message, though the answer is FALSE.
  EXPECT_FALSE(SendMessageA(parent, WM_SETCURSOR, reinterpret_cast<WPARAM>(parent), MAKELPARAM(HTCAPTION, WM_MOUSEMOVE)));
  EXPECT_EQ(GetCursor(), Standard(IDC_ARROW));
}

// Notes each code before passing it on, so the base class still does the real counting.
class CCountingApp : public CWinApp {
 public:
  CCountingApp() : CWinApp("Cursors") {}
  void DoWaitCursor(int code) override {
    codes.push_back(code);
    CWinApp::DoWaitCursor(code);
  }
  std::vector<int> codes;
};

TEST_F(CursorTest, TheHourglassNestsAndGivesBackTheCursorItReplaced) {
  CCountingApp app;
  EXPECT_EQ(app.LoadStandardCursor(IDC_HAND), Standard(IDC_HAND));
  EXPECT_EQ(app.LoadCursor(160), LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(160)));
  CCmdTarget target;
  const HCURSOR hand = Standard(IDC_HAND);
  const HCURSOR wait = Standard(IDC_WAIT);
  SetCursor(hand);
  enum Step { kBegin, kEnd, kRestore, kBoxSetsArrow, kScopedWait };
  struct Case {
    Step step;
    // The count and cursor expected after the step.
    int count;
    HCURSOR cursor;
  };
  const Case steps[] = {
      {kBegin, 1, wait},       {kBegin, 2, wait},   {kBoxSetsArrow, 2, Standard(IDC_ARROW)},
      {kRestore, 2, wait},     {kScopedWait, 2, wait},  // a scoped hourglass inside leaves it on
      {kEnd, 1, wait},         {kEnd, 0, hand},     {kEnd, 0, hand},  // one end too many changes nothing
  };
  for (const Case& c : steps) {
    switch (c.step) {
      case kBegin: target.BeginWaitCursor(); break;
      case kEnd: target.EndWaitCursor(); break;
      case kRestore: target.RestoreWaitCursor(); break;
      case kBoxSetsArrow: SetCursor(Standard(IDC_ARROW)); break;
      case kScopedWait: {
        // Raises the count from 2 to 3 and lets go at the closing brace, so the check below the
        // switch sees 2 again.
        CWaitCursor busy;
        EXPECT_EQ(platform::ui::WaitCursorCount(), 3);
      } break;
    }
    EXPECT_EQ(platform::ui::WaitCursorCount(), c.count) << "step " << &c - steps;
    EXPECT_EQ(GetCursor(), c.cursor) << "step " << &c - steps;
  }
  // One code for each call: 1 begins, 0 restores, -1 ends. The scoped hourglass adds the third 1
  // and the first -1, setting the arrow adds none, and the surplus end is still passed on.
  EXPECT_EQ(app.codes, (std::vector<int>{1, 1, 0, 1, -1, -1, -1, -1}));
}

TEST_F(CursorTest, WhileBusyTheMouseKeepsTheHourglass) {
  const HWND parent = Top("CrossParent", WS_POPUP | WS_VISIBLE, RECT{100, 100, 400, 300});
  {
    CWaitCursor busy;
    MoveTo(POINT{200, 200});
    EXPECT_EQ(GetCursor(), Standard(IDC_WAIT));
  }
  // The arrow from SetUp comes back, not the window's cross: the class cursor is set only at the
  // next move.
  EXPECT_EQ(GetCursor(), Standard(IDC_ARROW));
  MoveTo(POINT{210, 200});
  EXPECT_EQ(GetCursor(), Standard(IDC_CROSS));
  EXPECT_TRUE(IsWindow(parent));
}

}  // namespace
