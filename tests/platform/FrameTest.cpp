// Frames, views and the application's loop: command routing and update handlers across
// view, document, frames and application; MDI activation; layout around bars; the scroll
// view's position and DC origin.
#include <vector>

#include "AppTestSupport.h"
#include "platform/ui/ClientDC.h"
#include "platform/framework/WinAppEx.h"
#include "platform/win/Display.h"

using app_test::AppTest;
using app_test::CNotesDoc;
using app_test::CNotesView;
using app_test::Handled;

namespace {

CNotesView* ViewOf(CDocument* document) {
  POSITION position = document->GetFirstViewPosition();
  return position ? dynamic_cast<CNotesView*>(document->GetNextView(position)) : nullptr;
}

}  // namespace

TEST_F(AppTest, CommandsRouteFromTheActiveViewToTheApplication) {
  ASSERT_NE(NewDocument(), nullptr);
  struct Case {
    UINT id;
    const char* handler;  // null: nobody
  };
  const Case cases[] = {
      {app_test::kViewOnly, "view"},          {app_test::kDocOnly, "doc"},
      {app_test::kFrameOnly, "frame"},        {app_test::kAppOnly, "app"},
      {app_test::kViewAndFrame, "view"},      {app_test::kDocAndApp, "doc"},
      {app_test::kChildFrameAndApp, "child frame"},
      // The active child's route ends at the application before the main frame is asked.
      {app_test::kMainFrameAndApp, "app"},    {app_test::kNobody, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    Handled().clear();
    const LRESULT handled = m_frame->SendMessage(WM_COMMAND, c.id);  // as a menu or accelerator sends it
    EXPECT_EQ(handled != 0, c.handler != nullptr);
    EXPECT_EQ(Handled(), c.handler ? std::vector<std::string>{c.handler} : std::vector<std::string>{});
  }
  // Without a child frame the main frame comes before the application.
  m_app->CloseAllDocuments(FALSE);
  Handled().clear();
  m_frame->SendMessage(WM_COMMAND, app_test::kMainFrameAndApp);
  EXPECT_EQ(Handled(), std::vector<std::string>{"frame"});
}

TEST_F(AppTest, UpdateHandlersAnswerForTheirItems) {
  ASSERT_NE(NewDocument(), nullptr);
  struct Case {
    UINT id;
    BOOL enabled;
    int check;
  };
  const Case cases[] = {
      {app_test::kViewOnly, TRUE, 0},   // a command handler alone enables the item
      {app_test::kDocOnly, TRUE, 1},    // the document's update handler checks it
      {app_test::kFrameOnly, FALSE, 0}, // the frame's update handler disables it
      {app_test::kNobody, FALSE, 0},    // no handler at all: grey
      {ID_FILE_SAVE, TRUE, 0},          // the framework's own document command
      {ID_FILE_NEW, TRUE, 0},           // the application's
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    CCmdUI item;
    item.m_nID = c.id;
    item.DoUpdate(m_frame, TRUE);
    EXPECT_EQ(item.m_bEnabled, c.enabled);
    EXPECT_EQ(item.m_nCheck, c.check);
  }
}

TEST_F(AppTest, MdiChildrenActivateInTurn) {
  CNotesDoc* first = NewDocument();
  CNotesDoc* second = NewDocument();
  ASSERT_TRUE(first && second);
  CNotesView* firstView = ViewOf(first);
  CNotesView* secondView = ViewOf(second);
  EXPECT_EQ(firstView->m_initialUpdates, 1);
  EXPECT_EQ(m_frame->GetActiveDocument(), second);
  CMDIChildWnd* active = m_frame->MDIGetActive();
  ASSERT_NE(active, nullptr);
  EXPECT_EQ(active->GetActiveView(), secondView);
  EXPECT_EQ(firstView->m_deactivations, 1);

  CString title;
  m_frame->GetWindowText(title);
  EXPECT_EQ(title, "Notes - Note2");

  struct Step {
    const char* action;
    CNotesDoc* activeAfter;
  };
  const Step steps[] = {{"activate first", first}, {"next", second}, {"previous", first}, {"next", second}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.action);
    const std::string action = step.action;
    if (action == "activate first") m_frame->MDIActivate(AfxFindParentFrame(firstView->m_hWnd));
    if (action == "next") m_frame->MDINext();
    if (action == "previous") m_frame->MDIPrev();
    EXPECT_EQ(m_frame->GetActiveDocument(), step.activeAfter);
    m_frame->GetWindowText(title);
    EXPECT_EQ(title, CString("Notes - ") + step.activeAfter->GetTitle());
  }
  EXPECT_EQ(firstView->m_activations, 3);  // on creation, then twice by the steps

  // Tiled, the two children share the client area side by side.
  m_frame->MDITile(MDITILE_VERTICAL);
  CRect client, left, right;
  ::GetClientRect(m_frame->m_hWndMDIClient, &client);
  AfxFindParentFrame(firstView->m_hWnd)->GetWindowRect(&left);
  AfxFindParentFrame(secondView->m_hWnd)->GetWindowRect(&right);
  EXPECT_EQ(left.Width() + right.Width(), client.Width());
  EXPECT_EQ(left.Height(), client.Height());
  CRect overlap;
  EXPECT_FALSE(overlap.IntersectRect(left, right));

  // Maximised, a child follows the client area as the main window grows or shrinks, also one
  // that is hidden; a child that is not maximised keeps its size.
  CFrameWnd* firstFrame = AfxFindParentFrame(firstView->m_hWnd);
  CFrameWnd* secondFrame = AfxFindParentFrame(secondView->m_hWnd);
  firstFrame->ShowWindow(SW_SHOWMAXIMIZED);
  firstFrame->ShowWindow(SW_HIDE);
  secondFrame->ShowWindow(SW_SHOWNORMAL);
  secondFrame->MoveWindow(0, 0, 100, 80);
  CRect frameRect;
  m_frame->GetWindowRect(&frameRect);
  m_frame->MoveWindow(frameRect.left, frameRect.top, frameRect.Width() + 120, frameRect.Height() + 60);
  ::GetClientRect(m_frame->m_hWndMDIClient, &client);
  CRect maximised, normal;
  firstFrame->GetWindowRect(&maximised);
  secondFrame->GetWindowRect(&normal);
  EXPECT_EQ(maximised.Size(), client.Size());
  EXPECT_EQ(normal.Size(), CSize(100, 80));

  // Closing the active document activates the other one.
  second->OnCloseDocument();
  EXPECT_EQ(m_frame->GetActiveDocument(), first);
  EXPECT_EQ(DocumentCount(), 1);

  // Each window its own number, the lowest free one: the closed window's goes to the next.
  CNotesDoc* third = NewDocument();
  CNotesDoc* fourth = NewDocument();
  ASSERT_TRUE(third && fourth);
  std::vector<int> ids;
  for (CNotesDoc* document : {first, third, fourth}) ids.push_back(AfxFindParentFrame(ViewOf(document)->m_hWnd)->GetDlgCtrlID());
  EXPECT_EQ(ids, (std::vector<int>{0xFF00, 0xFF01, 0xFF02}));
}

namespace {

// A bar that takes a strip of `height` pixels at the top of its frame and notes idle updates.
LRESULT BarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SIZEPARENT) {
    auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    const int height = static_cast<int>(GetWindowLongPtrA(hwnd, GWLP_USERDATA) & 0xFFFF);
    MoveWindow(hwnd, layout->rect.left, layout->rect.top, layout->rect.right - layout->rect.left, height, FALSE);
    layout->rect.top += height;
    return 0;
  }
  if (message == WM_IDLEUPDATECMDUI) {
    // Idle time came: count it and end the loop.
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, GetWindowLongPtrA(hwnd, GWLP_USERDATA) + 0x10000);
    PostQuitMessage(7);
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

TEST_F(AppTest, LayoutGivesBarsTheirStripsAndThePaneTheRest) {
  WNDCLASSA barClass{};
  barClass.lpfnWndProc = BarProc;
  barClass.lpszClassName = "TestBar";
  RegisterClassA(&barClass);
  HWND bar = CreateWindowExA(0, "TestBar", "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, m_frame->m_hWnd,
                             reinterpret_cast<HMENU>(static_cast<UINT_PTR>(AFX_IDW_TOOLBAR)), nullptr, nullptr);
  SetWindowLongPtrA(bar, GWLP_USERDATA, 30);
  m_frame->RecalcLayout();
  CRect client, barRect, pane;
  m_frame->GetClientRect(&client);
  GetWindowRect(bar, &barRect);
  GetWindowRect(m_frame->m_hWndMDIClient, &pane);
  m_frame->ScreenToClient(&barRect);
  m_frame->ScreenToClient(&pane);
  EXPECT_EQ(barRect, CRect(0, 0, client.right, 30));
  EXPECT_EQ(pane, CRect(0, 30, client.right, client.bottom));

  // The loop: a posted command runs, then idle time updates the bars (which end the loop
  // here), and WM_QUIT's code is Run's result.
  ASSERT_NE(NewDocument(), nullptr);
  Handled().clear();
  m_frame->PostMessage(WM_COMMAND, app_test::kViewOnly);
  EXPECT_EQ(m_app->Run(), 7);
  EXPECT_EQ(Handled(), std::vector<std::string>{"view"});
  EXPECT_EQ(GetWindowLongPtrA(bar, GWLP_USERDATA) >> 16, 1);
}

TEST_F(AppTest, ClosingTheMainFrameAsksAndEndsTheLoop) {
  CNotesDoc* document = NewDocument();
  ASSERT_NE(document, nullptr);
  document->SetModifiedFlag();
  m_boxAnswer = IDCANCEL;
  m_frame->SendMessage(WM_CLOSE);
  EXPECT_TRUE(IsWindow(m_frame->m_hWnd));
  EXPECT_EQ(DocumentCount(), 1);
  m_boxAnswer = IDNO;
  m_frame->SendMessage(WM_CLOSE);
  EXPECT_EQ(DocumentCount(), 0);
  EXPECT_EQ(m_app->m_pMainWnd, nullptr);
  EXPECT_EQ(m_boxes.size(), 2u);
  MSG message{};
  EXPECT_TRUE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

namespace {

class CPictureView : public CScrollView {
 public:
  CPictureView() = default;
  CPoint m_originSeen{-1, -1};
  void OnDraw(CDC* dc) override { m_originSeen = dc->GetViewportOrg(); }
};

}  // namespace

TEST_F(AppTest, ScrollViewPositionAndDcOrigin) {
  auto* view = new CPictureView;
  ASSERT_TRUE(view->CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), m_frame, 1));
  view->SetScrollSizes(MM_TEXT, CSize(1000, 800), CSize(150, 90), CSize(10, 20));
  // Both bars are needed, and each takes its share of the view.
  CRect client;
  view->GetClientRect(&client);
  EXPECT_EQ(client.Width(), 200 - GetSystemMetrics(SM_CXVSCROLL));
  EXPECT_EQ(client.Height(), 100 - GetSystemMetrics(SM_CYHSCROLL));
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  ASSERT_TRUE(view->GetScrollInfo(SB_VERT, &info));
  EXPECT_EQ(info.nMax, 799);
  EXPECT_EQ(info.nPage, static_cast<UINT>(client.Height()));
  const int maxX = 1000 - client.Width();
  const int maxY = 800 - client.Height();

  struct Case {
    UINT message;
    WORD code;
    WORD position;
    CPoint expected;
  };
  const Case cases[] = {
      {WM_VSCROLL, SB_LINEDOWN, 0, {0, 20}},          {WM_VSCROLL, SB_PAGEDOWN, 0, {0, 110}},
      {WM_VSCROLL, SB_BOTTOM, 0, {0, maxY}},          {WM_VSCROLL, SB_LINEDOWN, 0, {0, maxY}},
      {WM_VSCROLL, SB_PAGEUP, 0, {0, maxY - 90}},     {WM_HSCROLL, SB_THUMBPOSITION, 333, {333, maxY - 90}},
      {WM_HSCROLL, SB_BOTTOM, 0, {maxX, maxY - 90}},  {WM_HSCROLL, SB_LINEUP, 0, {maxX - 10, maxY - 90}},
      {WM_VSCROLL, SB_TOP, 0, {maxX - 10, 0}},        {WM_VSCROLL, SB_LINEUP, 0, {maxX - 10, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.message << " " << c.code);
    view->SendMessage(c.message, MAKEWPARAM(c.code, c.position));
    EXPECT_EQ(view->GetScrollPosition(), c.expected);
  }
  view->ScrollToPosition(CPoint(5000, -5));
  EXPECT_EQ(view->GetScrollPosition(), CPoint(maxX, 0));
  // Three lines a notch downwards.
  view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
  EXPECT_EQ(view->GetScrollPosition(), CPoint(maxX, 60));

  // A document that fits needs no bars: the view gets its whole area back.
  view->SetScrollSizes(MM_TEXT, CSize(150, 80));
  view->GetClientRect(&client);
  EXPECT_EQ(client.Size(), CSize(200, 100));
  EXPECT_EQ(view->GetScrollPosition(), CPoint(0, 0));
  view->SetScrollSizes(MM_TEXT, CSize(1000, 800), CSize(150, 90), CSize(10, 20));
  view->ScrollToPosition(CPoint(maxX, 60));

  // Painting draws in document coordinates: the origin moves by the scroll position.
  view->Invalidate();
  view->UpdateWindow();
  EXPECT_EQ(view->m_originSeen, CPoint(-maxX, -60));
  {
    CClientDC dc(view);
    view->OnPrepareDC(&dc);
    EXPECT_EQ(dc.GetViewportOrg(), CPoint(-maxX, -60));
    const int saved = dc.SaveDC();
    dc.SetViewportOrg(0, 0);
    dc.RestoreDC(saved);
    EXPECT_EQ(dc.GetViewportOrg(), CPoint(-maxX, -60));
  }

  // A window larger than the document cannot scroll.
  view->MoveWindow(0, 0, 1200, 900);
  EXPECT_EQ(view->GetScrollPosition(), CPoint(0, 0));
  view->DestroyWindow();
}

TEST(WinAppEx, KeepsTheTaskbarChoiceAndIsTheApplication) {
  CWinAppEx app("Ex");
  app.EnableTaskbarInteraction(FALSE);
  EXPECT_FALSE(app.m_bTaskbarInteraction);
  EXPECT_EQ(AfxGetApp(), &app);
  EXPECT_STREQ(app.m_pszAppName, "Ex");
  EXPECT_STREQ(app.m_pszProfileName, "Ex.INI");
}
