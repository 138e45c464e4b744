// The rich edit as the number editors use it, and the caret a rendered edit shows.
#include <gtest/gtest.h>

#include <cctype>

#include "WindowTestSupport.h"
#include "platform/gdi/GdiDraw.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/GdiText.h"
#include "platform/gdi/Surface.h"
#include "platform/ui/ControlClasses.h"
#include "platform/ui/Render.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/SysColors.h"

using window_test::Log;
using window_test::WindowTest;

namespace {

// Records like the recorder and, as a number editor's owner does, drops every letter typed
// into a rich edit that offers its keys.
// A WM_NOTIFY is logged with its code in place of the header, which lives only during the call.
LRESULT FilteringParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_NOTIFY) {
    Log().push_back({hwnd, message, wParam, lParam});
    return DefWindowProcA(hwnd, message, wParam, lParam);
  }
  // Each notification structure begins with an NMHDR, so the code can be read through this pointer
  // whatever the notification is. The other fields are valid only for EN_MSGFILTER, which is why
  // the code is checked before they are used.
  const auto* filter = reinterpret_cast<MSGFILTER*>(lParam);
  Log().push_back({hwnd, message, wParam, static_cast<LPARAM>(filter->nmhdr.code)});
  if (filter->nmhdr.code != EN_MSGFILTER) return 0;
  // A nonzero answer makes the control drop the key; zero lets it through, as for digits.
  return filter->msg == WM_CHAR && std::isalpha(static_cast<int>(filter->wParam)) ? 1 : 0;
}

constexpr COLORREF kPink = RGB(255, 200, 200);

// Turns a COLORREF, which keeps red in its lowest byte, into the opaque pixel layout of a rendered
// picture, with red above green above blue. kPink is 0x00C8C8FF as a COLORREF and becomes
// 0xFFFFC8C8.
std::uint32_t RichEditPixel(COLORREF color) {
  return 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(color)) << 16) |
         (static_cast<std::uint32_t>(GetGValue(color)) << 8) | GetBValue(color);
}

class RichEditTest : public WindowTest {
 protected:
  // The class must be registered before Top can create the parent from it. Pumping and then
  // clearing the log removes the messages of the parent's own creation, so a test starts with an
  // empty record.
  void SetUp() override {
    WindowTest::SetUp();
    platform::ui::EnsureSystemClasses();
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = FilteringParentProc;
    windowClass.lpszClassName = "FilteringParent";
    RegisterClassA(&windowClass);
    m_parent = Top("FilteringParent", WS_POPUP | WS_VISIBLE, {0, 0, 300, 200});
    window_test::Pump();
    Log().clear();
  }

  // For a child window the menu argument carries the control id, here 7. The pixel tests rely on
  // the 120 × 24 size: their probes at x 115 and y 12 are measured in the control.
  HWND Make(const char* cls, DWORD style = 0, const char* text = "") {
    return CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, 10, 10, 120, 24, m_parent,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(7)), nullptr, nullptr);
  }

  // Returns the codes in order of arrival. A WM_COMMAND is matched to the control through lParam,
  // but a logged WM_NOTIFY holds the code there and no sender, so notifications of several rich
  // edits would be mixed.
  std::vector<WORD> Notifications(HWND control) const {
    std::vector<WORD> codes;
    for (const auto& entry : Log()) {
      if (entry.hwnd != m_parent) continue;
      if (entry.message == WM_COMMAND && reinterpret_cast<HWND>(entry.lParam) == control) codes.push_back(HIWORD(entry.wParam));
      if (entry.message == WM_NOTIFY) codes.push_back(static_cast<WORD>(entry.lParam));
    }
    return codes;
  }

  static std::string Text(HWND hwnd) {
    char buffer[64] = {};
    GetWindowTextA(hwnd, buffer, sizeof buffer);
    return buffer;
  }

  // Sends the characters straight to the control, with no key-down or key-up, so a character is
  // offered to the parent once. The cast to UCHAR stops bytes above 127 from being sign-extended.
  // SendMessageA returns after the handling, so the log can be read without pumping.
  static void Type(HWND hwnd, const std::string& characters) {
    for (char c : characters) SendMessageA(hwnd, WM_CHAR, static_cast<UCHAR>(c), 1);
  }

  HWND m_parent = nullptr;
};

TEST_F(RichEditTest, ChangesAndKeysReachTheParentOnlyAsTheEventMaskAsks) {
  struct Case {
    const char* what;
    DWORD mask;
    std::string typed;
    std::string text;
    std::vector<WORD> notifications;
  } const cases[] = {
      {"no mask", ENM_NONE, "1a", "1a", {}},
      {"changes", ENM_CHANGE, "1a", "1a", {EN_CHANGE, EN_CHANGE}},
      {"updates and changes", ENM_CHANGE | ENM_UPDATE, "1", "1", {EN_UPDATE, EN_CHANGE}},
      {"keys, letters dropped by the parent", ENM_KEYEVENTS, "1a2", "12", {EN_MSGFILTER, EN_MSGFILTER, EN_MSGFILTER}},
      {"both", ENM_CHANGE | ENM_KEYEVENTS, "a1", "1", {EN_MSGFILTER, EN_MSGFILTER, EN_CHANGE}},
  };
  // In the last row 'a' is offered and dropped, which gives one EN_MSGFILTER and no change; '1' is
  // offered and then inserted, which gives EN_MSGFILTER and EN_CHANGE.
  for (const Case& c : cases) {
    HWND rich = Make(RICHEDIT_CLASSA);
    // The message returns the mask it replaces, which is 0 on a new control.
    EXPECT_EQ(SendMessageA(rich, EM_SETEVENTMASK, 0, static_cast<LPARAM>(c.mask)), 0) << c.what;
    EXPECT_EQ(static_cast<DWORD>(SendMessageA(rich, EM_GETEVENTMASK, 0, 0)), c.mask) << c.what;
    Log().clear();
    Type(rich, c.typed);
    EXPECT_EQ(Text(rich), c.text) << c.what;
    EXPECT_EQ(Notifications(rich), c.notifications) << c.what;
    DestroyWindow(rich);
  }
}

TEST_F(RichEditTest, FocusIsReportedWhateverTheMaskAndSetTextCountsAsAChange) {
  HWND rich = Make(RICHEDIT_CLASSA);
  SetFocus(rich);
  SetFocus(m_parent);
  EXPECT_EQ(Notifications(rich), (std::vector<WORD>{EN_SETFOCUS, EN_KILLFOCUS}));
  Log().clear();
  // The mask is still empty here, so setting the text is silent. Once ENM_CHANGE is set, the whole
  // new text counts as one change, not one per character.
  SetWindowTextA(rich, "12");
  EXPECT_TRUE(Notifications(rich).empty());
  SendMessageA(rich, EM_SETEVENTMASK, 0, ENM_CHANGE);
  SetWindowTextA(rich, "34");
  EXPECT_EQ(Notifications(rich), (std::vector<WORD>{EN_CHANGE}));
}

TEST_F(RichEditTest, LimitAndStyleFollowTheRichEditsOwnRules) {
  CRichEditCtrl rich;
  // ES_DISABLENOSCROLL and ES_NUMBER share the bit 0x2000, so the control's class decides what the
  // bit means.
  ASSERT_TRUE(rich.Create(ES_DISABLENOSCROLL, RECT{10, 10, 130, 34}, CWnd::FromHandle(m_parent), 7));
  EXPECT_EQ(rich.GetLimitText(), 32767);
  // Eleven characters are typed below and the limit keeps the first eight.
  rich.LimitText(8);
  Type(rich.GetSafeHwnd(), "123456789ab");
  EXPECT_EQ(Text(rich.GetSafeHwnd()), "12345678");  // ES_DISABLENOSCROLL is not the edit's ES_NUMBER
  // Selects "34". The replacement has the same length, so the text stays within the limit, and the
  // selection ends up behind the inserted letters, at 2 + 2 = 4.
  rich.SetSel(2, 4);
  rich.ReplaceSel("ab");
  long start = 0;
  long end = 0;
  rich.GetSel(start, end);
  EXPECT_EQ(start, 4);
  EXPECT_EQ(Text(rich.GetSafeHwnd()), "12ab5678");
  rich.SetReadOnly(TRUE);
  Type(rich.GetSafeHwnd(), "9");
  EXPECT_EQ(rich.GetTextLength(), 8);
  rich.DestroyWindow();
}

TEST_F(RichEditTest, TheBackgroundColourIsTheRichEditsOwnEvenReadOnly) {
  HWND rich = Make(RICHEDIT_CLASSA, ES_READONLY, "label");
  // With wParam 0 the colour in lParam is used, and the answer is the previous colour. A nonzero
  // wParam, as further down, goes back to the system window colour and ignores lParam.
  EXPECT_EQ(static_cast<COLORREF>(SendMessageA(rich, EM_SETBKGNDCOLOR, 0, kPink)), GetSysColor(COLOR_WINDOW));
  auto picture = platform::ui::RenderWindow(rich);
  ASSERT_TRUE(picture);
  // A point near the right end, past the short text, shows plain background.
  EXPECT_EQ(picture->PixelAt(115, 3), RichEditPixel(kPink));
  EXPECT_EQ(static_cast<COLORREF>(SendMessageA(rich, EM_SETBKGNDCOLOR, 1, 0)), kPink);
  picture = platform::ui::RenderWindow(rich);
  EXPECT_EQ(picture->PixelAt(115, 3), RichEditPixel(GetSysColor(COLOR_WINDOW)));
  // An ordinary read-only edit would ask its parent for colours with WM_CTLCOLORSTATIC, and the
  // parent logs whatever it receives.
  for (const auto& entry : Log()) EXPECT_NE(entry.message, WM_CTLCOLORSTATIC);  // it never asks its parent
}

// The caret stands after the text's advance, as tall as the text, only while focused.
TEST_F(RichEditTest, ARenderedEditShowsItsCaretWhereTheSelectionCollapsed) {
  for (const char* cls : {"Edit", RICHEDIT_CLASSA}) {
    // Dots leave the probed points free of the text's own ink, so ink found there belongs to the
    // caret; the last check of the loop, without focus, confirms this at x 2.
    HWND edit = Make(cls, 0, "..");
    const HDC measure = GetDC(edit);
    // The width must be measured in the font the edit draws with, or caretX would miss the caret.
    // The previous font goes back in before the DC is released.
    const HGDIOBJ previous = SelectObject(measure, GetStockObject(DEFAULT_GUI_FONT));
    SIZE dots{};
    GetTextExtentPoint32A(measure, "..", 2, &dots);
    SelectObject(measure, previous);
    ReleaseDC(edit, measure);
    const int caretX = 2 + dots.cx;  // the edit's margin, then the text
    const int middle = 12;
    const std::uint32_t ink = RichEditPixel(GetSysColor(COLOR_WINDOWTEXT));

    SetFocus(edit);
    // Equal start and end mean an empty selection, so the caret stands at that index: 2 is behind
    // both dots, 0 in front of them.
    SendMessageA(edit, EM_SETSEL, 2, 2);
    EXPECT_EQ(platform::ui::RenderWindow(edit)->PixelAt(caretX, middle), ink) << cls;
    SendMessageA(edit, EM_SETSEL, 0, 0);
    auto picture = platform::ui::RenderWindow(edit);
    EXPECT_NE(picture->PixelAt(caretX, middle), ink) << cls;
    EXPECT_EQ(picture->PixelAt(2, middle), ink) << cls;
    SetFocus(m_parent);
    EXPECT_NE(platform::ui::RenderWindow(edit)->PixelAt(2, middle), ink) << cls;
    DestroyWindow(edit);
  }
}

}  // namespace
