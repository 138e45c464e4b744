// Painting of windows and controls, probed in rendered pictures.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "platform/gdi/GdiDraw.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/GdiText.h"
#include "platform/ui/ButtonControl.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/DialogApi.h"
#include "platform/ui/PaintDC.h"
#include "platform/ui/WindowDC.h"
#include "platform/ui/Wnd.h"
#include "platform/ui/ComboBoxControl.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Render.h"
#include "platform/ui/StaticControl.h"
#include "platform/ui/SysColors.h"
#include "platform/win/Display.h"
#include "platform/win/Geometry.h"
#include "support/BoundedMemory.h"
#include "tests/platform/WindowTestSupport.h"

namespace {

using window_test::Log;

constexpr COLORREF kRed = RGB(200, 0, 0);
constexpr COLORREF kGreen = RGB(0, 160, 0);

HBRUSH g_ctlColorBrush = nullptr;

LRESULT ColouringParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Log().push_back({hwnd, message, wParam, lParam});
  if (message == WM_CTLCOLORSTATIC && g_ctlColorBrush) return reinterpret_cast<LRESULT>(g_ctlColorBrush);
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

COLORREF PixelOf(const platform::CSurface& picture, int x, int y) { return platform::ColorFromPixel(picture.PixelAt(x, y)); }

class PaintTest : public window_test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    m_red = CreateSolidBrush(kRed);
    WNDCLASSA info{};
    info.lpfnWndProc = ColouringParentProc;
    info.hbrBackground = m_red;
    info.lpszClassName = "PaintParent";
    RegisterClassA(&info);
  }
  void TearDown() override {
    WindowTest::TearDown();
    UnregisterClassA("PaintParent", nullptr);
    DeleteObject(m_red);
    if (g_ctlColorBrush) DeleteObject(g_ctlColorBrush);
    g_ctlColorBrush = nullptr;
  }
  // A captioned top-level window of the red class, client area 300 × 200.
  HWND Parent() {
    HWND hwnd = CreateWindowExA(0, "PaintParent", "Paint", WS_POPUP | WS_CAPTION | WS_VISIBLE, 50, 50, 302,
                                200 + 2 + GetSystemMetrics(SM_CYCAPTION), nullptr, nullptr, nullptr, nullptr);
    m_windows.push_back(hwnd);
    return hwnd;
  }
  HWND Child(HWND parent, const char* cls, DWORD style, const char* text, RECT r, int id) {
    return CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                           r.bottom - r.top, parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr,
                           nullptr);
  }
  // Where a client point of `hwnd` lands in its rendered picture.
  static POINT InPicture(HWND hwnd, POINT client) {
    RECT outer{};
    GetWindowRect(hwnd, &outer);
    ClientToScreen(hwnd, &client);
    return POINT{client.x - outer.left, client.y - outer.top};
  }
  HBRUSH m_red = nullptr;
};

TEST_F(PaintTest, BeginPaintTakesTheUpdateRectangleErasesWithTheClassBrushAndValidates) {
  HWND top = Parent();
  window_test::Pump();
  const RECT part{10, 20, 60, 70};
  InvalidateRect(top, &part, TRUE);
  Log().clear();
  PAINTSTRUCT paint{};
  const HDC dc = BeginPaint(top, &paint);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(CRect(paint.rcPaint), CRect(part));
  EXPECT_FALSE(paint.fErase);  // DefWindowProc erased
  EXPECT_EQ(window_test::MessagesOf(top), std::vector<UINT>{WM_ERASEBKGND});
  RECT update{};
  EXPECT_FALSE(GetUpdateRect(top, &update, FALSE));
  // Logical (0, 0) of the paint DC is the client area's corner; the erase filled it red.
  EXPECT_EQ(GetPixel(dc, 15, 25), kRed);
  EXPECT_TRUE(EndPaint(top, &paint));
  // Nothing invalid: the next BeginPaint has an empty rectangle and no erase.
  Log().clear();
  BeginPaint(top, &paint);
  EXPECT_TRUE(CRect(paint.rcPaint).IsRectEmpty());
  EXPECT_EQ(window_test::MessagesOf(top), std::vector<UINT>{});
  EndPaint(top, &paint);
}

// A child raised over a sibling paints itself and its own children: what showed there was
// the sibling's picture; lowered, the sibling it uncovers paints. One already on top has
// nothing new to show.
TEST_F(PaintTest, ARaisedChildPaintsItselfAndItsChildren) {
  HWND top = Parent();
  HWND lower = Child(top, "PaintParent", 0, "", {0, 0, 200, 150}, 1);
  HWND inner = Child(lower, "PaintParent", 0, "", {10, 10, 100, 100}, 3);
  HWND upper = Child(top, "PaintParent", 0, "", {0, 0, 200, 150}, 2);
  constexpr UINT kRaise = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
  SetWindowPos(upper, HWND_TOP, 0, 0, 0, 0, kRaise);
  ASSERT_EQ(GetWindow(top, GW_CHILD), upper);
  window_test::Pump();
  for (HWND hwnd : {top, lower, inner, upper}) ValidateRect(hwnd, nullptr);
  SetWindowPos(upper, HWND_TOP, 0, 0, 0, 0, kRaise);
  EXPECT_FALSE(GetUpdateRect(upper, nullptr, FALSE));
  SetWindowPos(lower, HWND_TOP, 0, 0, 0, 0, kRaise);
  EXPECT_EQ(GetWindow(top, GW_CHILD), lower);
  EXPECT_TRUE(GetUpdateRect(lower, nullptr, FALSE));
  EXPECT_TRUE(GetUpdateRect(inner, nullptr, FALSE));
  ValidateRect(lower, nullptr);
  ValidateRect(inner, nullptr);
  ValidateRect(upper, nullptr);
  SetWindowPos(lower, HWND_BOTTOM, 0, 0, 0, 0, kRaise);
  EXPECT_EQ(GetWindow(top, GW_CHILD), upper);
  EXPECT_TRUE(GetUpdateRect(upper, nullptr, FALSE));
}

// Painted all over in the colour its user data holds.
LRESULT SolidChildProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return DefWindowProcA(hwnd, message, wParam, lParam);
  PAINTSTRUCT paint{};
  const HDC dc = BeginPaint(hwnd, &paint);
  RECT client{};
  GetClientRect(hwnd, &client);
  const HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(GetWindowLongPtrA(hwnd, GWLP_USERDATA)));
  FillRect(dc, &client, brush);
  DeleteObject(brush);
  EndPaint(hwnd, &paint);
  return 0;
}

// Siblings that keep out from under each other (WS_CLIPSIBLINGS, as the windows of a main
// window's documents do) show the one on top where they overlap, however many lie under it
// and in whichever order they were made and raised.
TEST_F(PaintTest, OfOverlappingSiblingsTheTopOneShows) {
  WNDCLASSA info{};
  info.lpfnWndProc = SolidChildProc;
  info.lpszClassName = "SolidChild";
  RegisterClassA(&info);
  HWND top = Parent();
  const COLORREF colours[] = {RGB(0, 0, 200), RGB(0, 160, 0), RGB(200, 200, 0), RGB(0, 200, 200)};
  std::vector<HWND> siblings;
  for (const COLORREF colour : colours) {
    // Each a little lower and further right than the one before, all over the middle.
    const int offset = static_cast<int>(siblings.size()) * 10;
    siblings.push_back(Child(top, "SolidChild", WS_CLIPSIBLINGS, "", {offset, offset, 200 + offset, 150 + offset}, 0));
    SetWindowLongPtrA(siblings.back(), GWLP_USERDATA, static_cast<LONG_PTR>(colour));
  }
  const POINT middle = InPicture(top, {100, 80});
  for (const int raised : {0, 2, 3, 1, 0}) {
    SCOPED_TRACE(raised);
    SetWindowPos(siblings[static_cast<std::size_t>(raised)], HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    const std::shared_ptr<platform::CSurface> picture = platform::ui::RenderWindow(top);
    ASSERT_TRUE(picture);
    EXPECT_EQ(PixelOf(*picture, middle.x, middle.y), colours[raised]);
  }
  for (HWND sibling : siblings) DestroyWindow(sibling);
  UnregisterClassA("SolidChild", nullptr);
}

// A child that hides lets go of its picture and its children's, so that a program showing
// and hiding many large windows in turn (an editor's pages) holds the pictures of those that
// show: 60 children of 1200 x 1200 would keep 345 MB, where the process may grow by 128 MiB
// (checked after each child, under a hard limit of 256 MiB). Shown again, a child paints itself
// whole, frame and children, as it showed before.
TEST_F(PaintTest, HiddenChildrenLetGoOfTheirPictures) {
  WNDCLASSA info{};
  info.lpfnWndProc = SolidChildProc;
  info.lpszClassName = "SolidChild";
  RegisterClassA(&info);
  HWND top = Parent();
  bounded_memory::ExpectBounded(std::size_t{256} << 20, [&] {
    constexpr int kChildren = 60;
    constexpr std::size_t kBound = std::size_t{128} << 20;
    const std::size_t start = bounded_memory::AddressSpaceInUse();
    HWND first = nullptr;
    std::shared_ptr<platform::CSurface> before;
    for (int i = 0; i < kChildren; ++i) {
      HWND child = Child(top, "PaintParent", WS_CAPTION, "page", {0, 0, 1200, 1200}, i + 1);
      HWND inner = Child(child, "SolidChild", 0, "", {20, 20, 120, 120}, 1);
      SetWindowLongPtrA(inner, GWLP_USERDATA, static_cast<LONG_PTR>(kGreen));
      window_test::Pump();
      const HDC dc = GetDC(child);
      const HDC innerDc = GetDC(inner);
      const bool painted = dc && innerDc && GetPixel(dc, 1100, 1100) == kRed && GetPixel(innerDc, 50, 50) == kGreen;
      ReleaseDC(inner, innerDc);
      ReleaseDC(child, dc);
      if (!painted) {
        std::fprintf(stderr, "child %d is not painted\n", i);
        return false;
      }
      if (const std::size_t grown = bounded_memory::AddressSpaceInUse() - start; grown > kBound) {
        std::fprintf(stderr, "child %d: the process grew by %zu MiB\n", i, grown >> 20);
        return false;
      }
      if (!first) {
        first = child;
        before = platform::ui::ComposeWindow(top);
      }
      ShowWindow(child, SW_HIDE);
    }
    ShowWindow(first, SW_SHOW);
    window_test::Pump();
    const std::shared_ptr<platform::CSurface> after = platform::ui::ComposeWindow(top);
    if (!before || !after || before->Width() != after->Width() || before->Height() != after->Height()) return false;
    int differing = 0;
    for (int y = 0; y < before->Height(); ++y)
      for (int x = 0; x < before->Width(); ++x) differing += before->PixelAt(x, y) != after->PixelAt(x, y);
    if (differing) std::fprintf(stderr, "%d pixels differ once the first child shows again\n", differing);
    return differing == 0;
  });
  UnregisterClassA("SolidChild", nullptr);
}

TEST_F(PaintTest, ControlsUseTheBrushTheirParentAnswersToCtlColor) {
  HWND top = Parent();
  HWND label = Child(top, "Static", SS_LEFT, "x", {100, 100, 200, 140}, 10);
  std::shared_ptr<platform::CSurface> picture = platform::ui::RenderWindow(top);
  ASSERT_TRUE(picture);
  POINT probe = InPicture(top, {190, 135});
  EXPECT_EQ(PixelOf(*picture, probe.x, probe.y), GetSysColor(COLOR_BTNFACE));  // DefWindowProc's answer
  g_ctlColorBrush = CreateSolidBrush(kGreen);
  Log().clear();
  picture = platform::ui::RenderWindow(top);
  ASSERT_TRUE(picture);
  EXPECT_EQ(PixelOf(*picture, probe.x, probe.y), kGreen);
  bool asked = false;
  for (const auto& entry : Log())
    asked |= entry.hwnd == top && entry.message == WM_CTLCOLORSTATIC && reinterpret_cast<HWND>(entry.lParam) == label;
  EXPECT_TRUE(asked);
  // Outside the control the parent's own class brush shows.
  probe = InPicture(top, {50, 50});
  EXPECT_EQ(PixelOf(*picture, probe.x, probe.y), kRed);
}

TEST_F(PaintTest, RenderedControlsSitWhereTheyWerePlacedAndShowTheirState) {
  HWND top = Parent();
  HWND button = Child(top, "Button", BS_PUSHBUTTON, "OK", {20, 20, 120, 50}, 11);
  Child(top, "Static", SS_LEFT, "MMMMMMMM", {20, 100, 200, 120}, 12);
  std::shared_ptr<platform::CSurface> normal = platform::ui::RenderWindow(top);
  ASSERT_TRUE(normal);
  const POINT frame = InPicture(top, {20, 35});
  const POINT outside = InPicture(top, {19, 35});
  EXPECT_NE(PixelOf(*normal, frame.x, frame.y), kRed);
  EXPECT_EQ(PixelOf(*normal, outside.x, outside.y), kRed);
  // The static's text leaves dark pixels in its first characters' area.
  int dark = 0;
  for (int y = 100; y < 120; ++y)
    for (int x = 20; x < 60; ++x) {
      const POINT p = InPicture(top, {x, y});
      dark += GetGValue(PixelOf(*normal, p.x, p.y)) < 100 ? 1 : 0;
    }
  EXPECT_GT(dark, 10);
  // The frame of the top-level window: the caption bar above the client area.
  const COLORREF caption = PixelOf(*normal, 150, 3);
  EXPECT_TRUE(caption == GetSysColor(COLOR_ACTIVECAPTION) || caption == GetSysColor(COLOR_INACTIVECAPTION));
  SendMessageA(button, BM_SETSTATE, TRUE, 0);
  std::shared_ptr<platform::CSurface> pressed = platform::ui::RenderWindow(top);
  ASSERT_TRUE(pressed);
  const POINT face = InPicture(top, {30, 25});
  EXPECT_NE(PixelOf(*pressed, face.x, face.y), PixelOf(*normal, face.x, face.y));
}

TEST_F(PaintTest, TheDroppedListOfAComboBoxIsPickedFromByMouse) {
  HWND top = Parent();
  HWND combo = Child(top, "ComboBox", CBS_DROPDOWNLIST, "", {20, 20, 160, 150}, 13);
  for (const char* item : {"zero", "one", "two", "three"}) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  SendMessageA(combo, CB_SETCURSEL, 0, 0);
  SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
  HWND list = FindWindowA("ComboLBox", nullptr);
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(IsWindowVisible(list));
  RECT place{};
  GetWindowRect(list, &place);
  const int itemHeight = static_cast<int>(SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0));
  // The open list is part of the rendered picture of its dialog: "two" highlighted after the pick.
  Log().clear();
  POINT third{place.left + 10, 0};
  RECT client{};
  GetClientRect(list, &client);
  POINT origin{0, 0};
  ClientToScreen(list, &origin);
  third.y = origin.y + 2 * itemHeight + itemHeight / 2;
  platform::ui::InjectClick(third);
  window_test::Pump();
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 2);
  EXPECT_FALSE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_FALSE(IsWindow(list));
  std::vector<WORD> codes;
  for (const auto& entry : Log())
    if (entry.hwnd == top && entry.message == WM_COMMAND && LOWORD(entry.wParam) == 13) codes.push_back(HIWORD(entry.wParam));
  EXPECT_EQ(codes, (std::vector<WORD>{CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
}

// An open list is at least as wide as its widest entry (text, row margins, border and scroll
// bar), a dropped width asked for is kept, and near the screen's right edge the list moves
// left rather than run off the screen.
TEST_F(PaintTest, TheOpenListOfAComboBoxIsAsWideAsItsWidestEntry) {
  struct Case {
    const char* name;
    int parentLeft;
    UINT droppedWidth;
    const char* widest;
  };
  MONITORINFO monitor{sizeof monitor, {}, {}, 0};
  ASSERT_TRUE(GetMonitorInfoA(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor));
  const int screenRight = static_cast<int>(monitor.rcMonitor.right);
  const Case cases[] = {
      {"wider entries", 50, 0, "Unsigned Double Word"},
      {"a dropped width asked for", 50, 280, "Bit"},
      {"at the screen's right edge", screenRight - 120, 0, "Unsigned Double Word"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    HWND top = Parent();
    SetWindowPos(top, nullptr, k.parentLeft, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    HWND combo = Child(top, "ComboBox", CBS_DROPDOWNLIST, "", {10, 20, 80, 150}, 14);
    // More rows than the list shows, so the scroll bar takes its share.
    for (int row = 0; row < 12; ++row) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row == 5 ? k.widest : "Bit"));
    if (k.droppedWidth) SendMessageA(combo, CB_SETDROPPEDWIDTH, k.droppedWidth, 0);
    const HDC dc = GetDC(combo);
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageA(combo, WM_GETFONT, 0, 0));
    const HGDIOBJ previous = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
    RECT text{0, 0, 0, 0};
    DrawTextA(dc, k.widest, -1, &text, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, previous);
    ReleaseDC(combo, dc);

    SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(SendMessageA(combo, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&info)));
    ASSERT_NE(info.hwndList, nullptr);
    RECT client{}, place{}, field{};
    GetClientRect(info.hwndList, &client);
    GetWindowRect(info.hwndList, &place);
    GetWindowRect(combo, &field);
    // The row draws its text 3 pixels in and leaves 2 at the right.
    EXPECT_GE(client.right - client.left, text.right - text.left + 5);
    EXPECT_LE(place.right, screenRight);
    if (k.droppedWidth) {
      EXPECT_EQ(place.right - place.left, static_cast<LONG>(k.droppedWidth));
    }
    if (k.parentLeft == 50) {
      EXPECT_EQ(place.left, field.left);
    }
    SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
    DestroyWindow(combo);
  }
}

}  // namespace

namespace {

TEST(DialogBaseUnits, AreMeasuredFromTheTemplateFont) {
  const SIZE none = platform::ui::DialogBaseUnitsOfFont("", 0);
  EXPECT_EQ(none.cx, 8);
  EXPECT_EQ(none.cy, 16);
  const SIZE small = platform::ui::DialogBaseUnitsOfFont("Arial", 9);
  const SIZE large = platform::ui::DialogBaseUnitsOfFont("Arial", 18);
  EXPECT_GT(small.cx, 3);
  EXPECT_GT(large.cx, small.cx);
  EXPECT_GT(large.cy, small.cy);
  // The height is the font's own tmHeight.
  const HFONT font = platform::ui::CreateTemplateFont("Arial", 18);
  const HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ previous = SelectObject(dc, font);
  TEXTMETRICA metrics{};
  ASSERT_TRUE(GetTextMetricsA(dc, &metrics));
  EXPECT_EQ(large.cy, metrics.tmHeight);
  SelectObject(dc, previous);
  DeleteDC(dc);
  DeleteObject(font);
}

class CPaintingWnd : public CWnd {
 public:
  void Paint() {
    CPaintDC dc(this);
    paintRect = dc.m_ps.rcPaint;
    dc.FillSolidRect(0, 0, 5, 5, RGB(0, 0, 255));
  }
  RECT paintRect{};
};

TEST_F(PaintTest, FrameworkDcsDrawOnTheWindowAndCPaintDcValidates) {
  HWND top = Parent();
  CPaintingWnd wnd;
  wnd.Attach(top);
  ValidateRect(top, nullptr);
  const RECT part{0, 0, 40, 30};
  InvalidateRect(top, &part, FALSE);
  wnd.Paint();
  EXPECT_EQ(CRect(wnd.paintRect), CRect(part));
  EXPECT_FALSE(GetUpdateRect(top, nullptr, FALSE));
  {
    CClientDC client(&wnd);
    EXPECT_EQ(client.GetPixel(2, 2), RGB(0, 0, 255));
    client.SetPixel(10, 10, kGreen);
  }
  {
    CWindowDC window(&wnd);
    const POINT corner = InPicture(top, {10, 10});
    EXPECT_EQ(window.GetPixel(corner.x, corner.y), kGreen);
  }
  CFont font;
  ASSERT_TRUE(font.CreatePointFont(120, "Arial"));
  HWND label = Child(top, "Static", SS_LEFT, "x", {0, 0, 50, 20}, 14);
  CWnd* labelWnd = CWnd::FromHandle(label);
  labelWnd->SetFont(&font, FALSE);
  ASSERT_NE(labelWnd->GetFont(), nullptr);
  EXPECT_EQ(static_cast<HFONT>(*labelWnd->GetFont()), static_cast<HFONT>(font));
  DestroyWindow(label);
  wnd.Detach();
}

}  // namespace
