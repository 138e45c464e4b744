// Runtime classes, message maps with command routing and reflection, and CWnd's hold on
// its window.
#include <gtest/gtest.h>

#include "WindowTestSupport.h"
#include "platform/ui/Button.h"
#include "platform/framework/CmdUI.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/DialogEx.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Static.h"

using window_test::WindowTest;

namespace {

// The DYNCREATE pair gives the runtime class a factory, which the RuntimeClass test needs for
// CreateObject to return an object.
class CMadeByName : public CObject {
  DECLARE_DYNCREATE(CMadeByName)
};
IMPLEMENT_DYNCREATE(CMadeByName, CObject)

constexpr UINT kChildId = 300;
constexpr UINT kReflectingId = 301;

// Its message handlers note what reached them in these public fields, so a test sends a message
// and then compares order and arguments. The update handlers instead answer through the CCmdUI
// they are given.
class CProbeWnd : public CWnd {
 public:
  std::vector<std::string> calls;
  CPoint lastPoint;
  UINT lastRange = 0;

 protected:
  // The window name goes straight into a std::string, so it must not be null: create this window
  // with a name, as the tests do. The base result is passed on because -1 would cancel the
  // creation.
  int OnCreate(LPCREATESTRUCT create) {
    calls.push_back(std::string("create ") + create->lpszName);
    return CWnd::OnCreate(create);
  }
  void OnSize(UINT, int cx, int cy) { calls.push_back("size " + std::to_string(cx) + "x" + std::to_string(cy)); }
  void OnLButtonDown(UINT, CPoint point) { lastPoint = point; }
  void OnRange(UINT id) { lastRange = id; }
  void OnUpdateOne(CCmdUI* ui) {
    ui->Enable(FALSE);
    ui->SetCheck(1);
    ui->SetText("updated");
  }
  // Even ids are enabled and odd ones disabled: 2810 on, 2811 off.
  void OnUpdateRange(CCmdUI* ui) { ui->Enable(ui->m_nID % 2 == 0); }
  // The sum travels back as SendMessage's result, so parameters 3 and 4 give 7.
  LRESULT OnCustom(WPARAM wParam, LPARAM lParam) { return static_cast<LRESULT>(wParam + lParam); }
  void OnChildClicked() { calls.push_back("child clicked"); }
  // Leaves a trace only if the reflecting button failed to keep its click; the test expects this
  // entry to be absent.
  void OnReflectingClicked() { calls.push_back("parent saw reflected click"); }
  // The value put in *result becomes what SendMessage returns for WM_NOTIFY, here 77.
  void OnChildNotify(NMHDR* header, LRESULT* result) {
    calls.push_back("notify " + std::to_string(header->idFrom));
    *result = 77;
  }
  DECLARE_MESSAGE_MAP()
};

// Ids 2600 and 2800 to 2899 have update handlers but no command handler, so as commands they find
// nobody. The click of kReflectingId is mapped here as well, which is what makes its absence from
// the calls prove that the child came first.
BEGIN_MESSAGE_MAP(CProbeWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_LBUTTONDOWN()
  ON_COMMAND_RANGE(2500, 2599, OnRange)
  ON_UPDATE_COMMAND_UI(2600, OnUpdateOne)
  ON_UPDATE_COMMAND_UI_RANGE(2800, 2899, OnUpdateRange)
  ON_MESSAGE(WM_USER + 7, OnCustom)
  ON_BN_CLICKED(kChildId, OnChildClicked)
  ON_BN_CLICKED(kReflectingId, OnReflectingClicked)
  ON_NOTIFY(NM_CLICK, kChildId, OnChildNotify)
END_MESSAGE_MAP()

// A derived map comes first; what it lacks falls to the base map.
class CDerivedProbe : public CProbeWnd {
 protected:
  // The added 10000 shows which map answered: 2550 is noted as 12550 here and would be 2550 from
  // the base handler.
  void OnRangeHere(UINT id) { lastRange = id + 10000; }
  DECLARE_MESSAGE_MAP()
};

// A range of one id inside the base's 2500 to 2599, so 2550 matches both maps and the search order
// decides, while 2512 matches only the base.
BEGIN_MESSAGE_MAP(CDerivedProbe, CProbeWnd)
  ON_COMMAND_RANGE(2550, 2550, OnRangeHere)
END_MESSAGE_MAP()

class CReflectingButton : public CButton {
 public:
  int clicks = 0;

 protected:
  void OnClicked() { ++clicks; }
  DECLARE_MESSAGE_MAP()
};

// Reflection offers the button its own BN_CLICKED, which would otherwise be looked up only in the
// parent's map.
BEGIN_MESSAGE_MAP(CReflectingButton, CButton)
  ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

class CSelfDeleting : public CWnd {
 public:
  // The flag is written by the destructor, so it must outlive the object.
  explicit CSelfDeleting(bool* deleted) : m_deleted(deleted) {}
  ~CSelfDeleting() override { *m_deleted = true; }
  // The last call a window object gets, after its handle is gone, so it may delete itself here.
  // That requires an object made with new and no use of it afterwards.
  void PostNcDestroy() override { delete this; }

 private:
  bool* m_deleted;
};

}  // namespace

// Checks each runtime class for its name, its base and whether it has a factory. A null base marks
// the root, CObject.
TEST(RuntimeClass, NamesBasesAndFactories) {
  struct Case {
    CRuntimeClass* runtimeClass;
    const char* name;
    CRuntimeClass* base;
    bool makesObjects;
  } const cases[] = {
      {RUNTIME_CLASS(CObject), "CObject", nullptr, false},
      {RUNTIME_CLASS(CCmdTarget), "CCmdTarget", RUNTIME_CLASS(CObject), false},
      {RUNTIME_CLASS(CWnd), "CWnd", RUNTIME_CLASS(CCmdTarget), true},
      {RUNTIME_CLASS(CDialog), "CDialog", RUNTIME_CLASS(CWnd), false},
      {RUNTIME_CLASS(CDialogEx), "CDialogEx", RUNTIME_CLASS(CDialog), false},
      {RUNTIME_CLASS(CButton), "CButton", RUNTIME_CLASS(CWnd), false},
      {RUNTIME_CLASS(CStatic), "CStatic", RUNTIME_CLASS(CWnd), false},
      {RUNTIME_CLASS(CEdit), "CEdit", RUNTIME_CLASS(CWnd), false},
      {RUNTIME_CLASS(CComboBox), "CComboBox", RUNTIME_CLASS(CWnd), false},
      {RUNTIME_CLASS(CListBox), "CListBox", RUNTIME_CLASS(CWnd), false},
      {RUNTIME_CLASS(CMadeByName), "CMadeByName", RUNTIME_CLASS(CObject), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_STREQ(c.runtimeClass->m_lpszClassName, c.name);
    EXPECT_EQ(c.runtimeClass->m_pBaseClass, c.base);
    // Without a factory CreateObject gives null; the delete below is harmless then.
    CObject* made = c.runtimeClass->CreateObject();
    EXPECT_EQ(made != nullptr, c.makesObjects);
    if (made) {
      EXPECT_EQ(made->GetRuntimeClass(), c.runtimeClass);
    }
    delete made;
  }
  CComboBox combo;
  // Seen through a base reference the object still reports CComboBox, because GetRuntimeClass is
  // virtual. Kinship runs upwards only: a combo box is a CWnd, but CWnd does not derive from
  // CComboBox.
  const CWnd& asWnd = combo;
  EXPECT_STREQ(asWnd.GetRuntimeClass()->m_lpszClassName, "CComboBox");
  EXPECT_TRUE(asWnd.IsKindOf(RUNTIME_CLASS(CWnd)));
  EXPECT_TRUE(asWnd.IsKindOf(RUNTIME_CLASS(CObject)));
  EXPECT_FALSE(asWnd.IsKindOf(RUNTIME_CLASS(CEdit)));
  EXPECT_FALSE(RUNTIME_CLASS(CWnd)->IsDerivedFrom(RUNTIME_CLASS(CComboBox)));
}

TEST_F(WindowTest, MessageMapsRouteMessagesCommandsAndUpdates) {
  CDerivedProbe probe;
  ASSERT_TRUE(probe.CreateEx(0, nullptr, "probe", WS_POPUP | WS_VISIBLE, 10, 10, 200, 100, nullptr, nullptr));
  // Both messages arrive while CreateEx is still running, creation before size, so the list is
  // complete as soon as it returns.
  EXPECT_EQ(probe.calls, (std::vector<std::string>{"create probe", "size 200x100"}));
  EXPECT_EQ(CWnd::FromHandlePermanent(probe.m_hWnd), &probe);

  EXPECT_EQ(probe.SendMessage(WM_USER + 7, 3, 4), 7);
  // Mouse coordinates are signed 16-bit halves of lParam: -3 is packed as 0xFFFD and has to come
  // out as -3, not 65533.
  probe.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(static_cast<WORD>(-3), 9));
  EXPECT_EQ(probe.lastPoint, CPoint(-3, 9));

  probe.SendMessage(WM_COMMAND, 2512);
  EXPECT_EQ(probe.lastRange, 2512u);
  probe.SendMessage(WM_COMMAND, 2550);
  EXPECT_EQ(probe.lastRange, 12550u);  // the derived map first
  // Cleared so that a range handler wrongly run by the next command would show.
  probe.lastRange = 0;
  EXPECT_EQ(probe.SendMessage(WM_COMMAND, 2600), 0);  // an update handler is no command handler
  EXPECT_EQ(probe.lastRange, 0u);

  CButton target;
  ASSERT_TRUE(target.Create("old", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(0, 0, 50, 20), &probe, 1));
  CCmdUI ui;
  ui.m_nID = 2600;
  // With a control in m_pOther, the handler's Enable, SetCheck and SetText act on that button. It
  // has to be a check box for the mark to be readable with GetCheck.
  ui.m_pOther = &target;
  EXPECT_TRUE(ui.DoUpdate(&probe, TRUE));
  EXPECT_FALSE(target.IsWindowEnabled());
  EXPECT_EQ(target.GetCheck(), 1);
  CString text;
  target.GetWindowText(text);
  EXPECT_EQ(text, "updated");
  for (UINT id : {2810u, 2811u}) {
    CCmdUI rangeUi;
    rangeUi.m_nID = id;
    EXPECT_TRUE(rangeUi.DoUpdate(&probe, TRUE));
    EXPECT_EQ(rangeUi.m_bEnabled, id % 2 == 0);
  }
  CCmdUI unhandled;
  unhandled.m_nID = 4000;
  EXPECT_FALSE(unhandled.DoUpdate(&probe, TRUE));
  EXPECT_FALSE(unhandled.m_bEnabled);  // no handler: disabled when asked to
}

// Two buttons are clicked alike; only the plain one's click may end up in the parent's handler. A
// hand-made WM_NOTIFY then checks that the handler's result gets back to the sender.
TEST_F(WindowTest, NotificationsReachTheParentUnlessTheChildTakesThem) {
  CProbeWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr));
  CButton plain;
  CReflectingButton reflecting;
  ASSERT_TRUE(plain.Create("a", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 20), &parent, kChildId));
  ASSERT_TRUE(reflecting.Create("b", WS_CHILD | WS_VISIBLE, CRect(60, 0, 110, 20), &parent, kReflectingId));
  // Drops the entries made during creation, leaving only the clicks to compare.
  parent.calls.clear();
  plain.SendMessage(BM_CLICK);
  reflecting.SendMessage(BM_CLICK);
  EXPECT_EQ(parent.calls, std::vector<std::string>{"child clicked"});
  EXPECT_EQ(reflecting.clicks, 1);

  NMHDR header{plain.m_hWnd, kChildId, NM_CLICK};
  EXPECT_EQ(parent.SendMessage(WM_NOTIFY, kChildId, reinterpret_cast<LPARAM>(&header)), 77);
  EXPECT_EQ(parent.calls.back(), "notify 300");
}

// Follows one raw edit window through a temporary object, subclassing and attaching, then checks
// the two ways a window and its object end together.
TEST_F(WindowTest, WindowObjectsAttachSubclassAndLetGo) {
  HWND raw = CreateWindowExA(0, "Edit", "raw", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  m_windows.push_back(raw);
  // FromHandle makes a temporary wrapper for a window without an object; the permanent map stays
  // empty for it.
  CWnd* temporary = CWnd::FromHandle(raw);
  EXPECT_EQ(CWnd::FromHandlePermanent(raw), nullptr);
  EXPECT_EQ(CWnd::FromHandle(raw), temporary);  // the same until the idle clean-up
  // The temporary pointer is invalid from here on and must not be used again.
  CWnd::DeleteTempMap();

  CEdit edit;
  ASSERT_TRUE(edit.SubclassWindow(raw));
  EXPECT_EQ(CWnd::FromHandle(raw), &edit);
  edit.SetWindowText("through the object");  // still answered by the edit class
  CString text;
  edit.GetWindowText(text);
  EXPECT_EQ(text, "through the object");
  // Unsubclassing hands the handle back and restores the window's former procedure, so the window
  // lives on without the object.
  EXPECT_EQ(edit.UnsubclassWindow(), raw);
  EXPECT_EQ(GetWindowLongPtrA(raw, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&EditWindowProc));
  EXPECT_EQ(CWnd::FromHandlePermanent(raw), nullptr);

  CWnd attached;
  EXPECT_TRUE(attached.Attach(raw));
  EXPECT_FALSE(CWnd().Attach(raw));  // one object per window
  // Detach has to come before the object's scope ends, since a CWnd that still holds a window
  // destroys it in its destructor.
  EXPECT_EQ(attached.Detach(), raw);

  bool deleted = false;
  auto* self = new CSelfDeleting(&deleted);
  ASSERT_TRUE(self->CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr));
  // The handle is copied first because self no longer exists once DestroyWindow returns.
  HWND hwnd = self->m_hWnd;
  DestroyWindow(hwnd);
  EXPECT_TRUE(deleted);  // PostNcDestroy deleted it after the window went
  EXPECT_FALSE(IsWindow(hwnd));
  {
    CWnd scoped;
    scoped.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr);
    hwnd = scoped.m_hWnd;
  }
  EXPECT_FALSE(IsWindow(hwnd));  // the object took its window with it
}
