// Multi-line edits and rich edits: which lines they show as text is added, the caret moves
// and the bar or the wheel scrolls them, how they wrap, and where the caret is drawn.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "WindowTestSupport.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/GdiText.h"
#include "platform/gdi/Surface.h"
#include "platform/ui/ControlClasses.h"
#include "platform/ui/Render.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/ScrollInfo.h"
#include "platform/ui/SysColors.h"

using window_test::Log;
using window_test::Pump;
using window_test::WindowTest;

namespace {

constexpr int kVisibleLines = 4;
constexpr int kMargin = 2;  // the edit's text starts this far in
constexpr int kBarWidth = 17;

// Measures text in the edits' default font.
class CMeasure {
 public:
  CMeasure() : m_dc(CreateCompatibleDC(nullptr)), m_previous(SelectObject(m_dc, GetStockObject(DEFAULT_GUI_FONT))) {}
  ~CMeasure() {
    SelectObject(m_dc, m_previous);
    DeleteDC(m_dc);
  }
  int Width(const std::string& text) const {
    SIZE extent{};
    GetTextExtentPoint32A(m_dc, text.c_str(), static_cast<int>(text.size()), &extent);
    return extent.cx;
  }
  int LineHeight() const {
    TEXTMETRICA metrics{};
    GetTextMetricsA(m_dc, &metrics);
    return metrics.tmHeight;
  }

 private:
  HDC m_dc;
  HGDIOBJ m_previous;
};

// Line k (from 0) is k + 1 W's: the width of a shown line tells which line it is.
std::string Ws(int count) { return std::string(static_cast<std::size_t>(count), 'W'); }

std::string NumberedLines(int count) {
  std::string text;
  for (int k = 0; k < count; ++k) text += (k ? "\r\n" : "") + Ws(k + 1);
  return text;
}

struct BarInfo {
  int maximum;
  UINT page;
  int position;
};

BarInfo BarOf(HWND edit) {
  SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
  GetScrollInfo(edit, SB_VERT, &info);
  return {info.nMax, info.nPage, info.nPos};
}

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)); }

class EditScrollingTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    platform::ui::EnsureSystemClasses();
    m_parent = Top("Recorder", WS_POPUP | WS_VISIBLE, {0, 0, 500, 400});
    m_lineHeight = m_measure.LineHeight();
    ASSERT_GT(m_lineHeight, 0);
  }
  // At (10, 10) in the parent; tall enough for exactly four lines.
  HWND Make(const char* cls, DWORD style, int width = 300, const char* text = "") {
    return CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, 10, 10, width, kVisibleLines * m_lineHeight + 2,
                           m_parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(7)), nullptr, nullptr);
  }

  // Which numbered line the edit shows in row `row`, read off its picture: -1 for none.
  int ShownLine(HWND edit, int row) const {
    const auto picture = platform::ui::RenderWindow(edit);
    RECT client{};
    GetClientRect(edit, &client);
    int rightmostInk = -1;
    for (int y = 1 + row * m_lineHeight; y < 1 + (row + 1) * m_lineHeight; ++y) {
      const std::uint32_t paper = picture->PixelAt(client.right - 1, y);
      for (int x = client.right - 2; x > rightmostInk; --x)
        if (picture->PixelAt(x, y) != paper) rightmostInk = x;
    }
    if (rightmostInk < 0) return -1;
    int nearest = 0;
    for (int k = 1; k < 40; ++k)
      if (std::abs(kMargin + m_measure.Width(Ws(k + 1)) - rightmostInk) <
          std::abs(kMargin + m_measure.Width(Ws(nearest + 1)) - rightmostInk))
        nearest = k;
    return nearest;
  }

  static void Scroll(HWND edit, WORD code, int times = 1) {
    for (int i = 0; i < times; ++i) SendMessageA(edit, WM_VSCROLL, MAKEWPARAM(code, 0), 0);
  }
  static void Key(HWND edit, UINT key, int times = 1) {
    for (int i = 0; i < times; ++i) SendMessageA(edit, WM_KEYDOWN, key, 0);
  }
  static void Append(HWND edit, const std::string& text) {
    SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(-1), -1);
    SendMessageA(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
  }
  static std::string Text(HWND hwnd) {
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(hwnd)) + 1, '\0');
    text.resize(static_cast<std::size_t>(GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
  }
  static std::pair<DWORD, DWORD> Selection(HWND edit) {
    DWORD start = 0;
    DWORD end = 0;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
  }

  HWND m_parent = nullptr;
  CMeasure m_measure;
  int m_lineHeight = 0;
};

// Twenty lines in an edit that shows four: each way of scrolling, and where the text and the
// bar end up. The bar's position is the first line shown, its page the lines that fit.
TEST_F(EditScrollingTest, TheFirstVisibleLineFollowsEachWayOfScrolling) {
  const std::string text = NumberedLines(20);
  const int barX = 10 + 300 - kBarWidth / 2;  // on the screen: the edit's bar
  const int barTop = 10;
  struct Case {
    const char* what;
    std::function<void(HWND)> act;
    int first;
    int lines;
  } const cases[] = {
      {"new text shows its top", [](HWND) {}, 0, 20},
      {"EM_SETSEL alone does not scroll", [&](HWND e) { SendMessageA(e, EM_SETSEL, text.size(), text.size()); }, 0, 20},
      {"EM_SCROLLCARET shows the caret's line at the bottom",
       [&](HWND e) {
         SendMessageA(e, EM_SETSEL, text.size(), text.size());
         SendMessageA(e, EM_SCROLLCARET, 0, 0);
       },
       16, 20},
      {"two lines down", [](HWND e) { Scroll(e, SB_LINEDOWN, 2); }, 2, 20},
      {"a page down", [](HWND e) { Scroll(e, SB_PAGEDOWN); }, 4, 20},
      {"bottom, then a line up", [](HWND e) { Scroll(e, SB_BOTTOM), Scroll(e, SB_LINEUP); }, 15, 20},
      {"paging past the end stops at the last page", [](HWND e) { Scroll(e, SB_PAGEDOWN, 10); }, 16, 20},
      {"a line up at the top stays", [](HWND e) { Scroll(e, SB_LINEUP); }, 0, 20},
      {"the caret going down past the last row", [](HWND e) { SetFocus(e), Key(e, VK_DOWN, 5); }, 2, 20},
      {"the caret coming back up past the first row",
       [](HWND e) { SetFocus(e), Key(e, VK_DOWN, 9), Key(e, VK_UP, 8); }, 1, 20},
      {"Page Down", [](HWND e) { SetFocus(e), Key(e, VK_NEXT); }, 4, 20},
      {"Ctrl+End", [](HWND e) {
         SetFocus(e);
         platform::ui::InjectKey(VK_CONTROL, true), Pump();
         Key(e, VK_END);
         platform::ui::InjectKey(VK_CONTROL, false), Pump();
       },
       16, 20},
      {"a wheel notch down scrolls three lines",
       [](HWND e) { SetFocus(e), platform::ui::InjectMouse(platform::ui::MouseAction::kWheel, {50, 20}, -120), Pump(); },
       3, 20},
      {"a wheel notch up at the top stays",
       [](HWND e) { SetFocus(e), platform::ui::InjectMouse(platform::ui::MouseAction::kWheel, {50, 20}, 120), Pump(); },
       0, 20},
      {"the thumb dragged to the bottom of the bar",
       [&](HWND) {
         using platform::ui::MouseAction;
         platform::ui::InjectMouse(MouseAction::kLeftDown, {barX, barTop + kBarWidth + 2}), Pump();
         platform::ui::InjectMouse(MouseAction::kMove, {barX, barTop + 1000}), Pump();
         platform::ui::InjectMouse(MouseAction::kLeftUp, {barX, barTop + 1000}), Pump();
       },
       16, 20},
      {"a line appended at the end is shown",
       [&](HWND e) {
         SendMessageA(e, EM_SETSEL, text.size(), text.size());
         const std::string line = "\r\n" + Ws(21);
         SendMessageA(e, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(line.c_str()));
       },
       17, 21},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HWND edit = Make("Edit", ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | WS_VSCROLL, 300, text.c_str());
    c.act(edit);
    const BarInfo bar = BarOf(edit);
    EXPECT_EQ(bar.position, c.first);
    EXPECT_EQ(bar.maximum, c.lines - 1);
    EXPECT_EQ(bar.page, static_cast<UINT>(kVisibleLines));
    EXPECT_EQ(ShownLine(edit, 0), c.first);
    EXPECT_EQ(ShownLine(edit, kVisibleLines - 1), c.first + kVisibleLines - 1);
    SetFocus(m_parent);
    DestroyWindow(edit);
  }
}

// The firmware tool's log: a read-only rich edit that grows a line at a time.
TEST_F(EditScrollingTest, ALogAppendedAtTheEndKeepsItsLastLineInView) {
  HWND log = Make(RICHEDIT_CLASSA, ES_MULTILINE | ES_READONLY | WS_VSCROLL);
  EXPECT_FALSE(StyleOf(log) & WS_VSCROLL);  // nothing to scroll yet: a rich edit hides its bar
  std::string expected;
  for (int k = 0; k < 10; ++k) {
    const std::string line = (k ? "\r\n" : "") + Ws(k + 1);
    Append(log, line);
    expected += line;
    const int first = std::max(0, k + 1 - kVisibleLines);
    EXPECT_EQ(BarOf(log).position, first) << k;
    EXPECT_EQ(ShownLine(log, std::min(k, kVisibleLines - 1)), k) << k;
    EXPECT_EQ(static_cast<bool>(StyleOf(log) & WS_VSCROLL), k + 1 > kVisibleLines) << k;
  }
  EXPECT_EQ(Text(log), expected);
  // Scrolled back by the user, the next line still brings the end into view.
  Scroll(log, SB_TOP);
  EXPECT_EQ(ShownLine(log, 0), 0);
  Append(log, "\r\n" + Ws(11));
  EXPECT_EQ(BarOf(log).position, 11 - kVisibleLines);
  EXPECT_EQ(ShownLine(log, kVisibleLines - 1), 10);

  // Replacing the whole text (the hex dump) shows the new text from its top.
  SetWindowTextA(log, NumberedLines(6).c_str());
  EXPECT_EQ(BarOf(log).position, 0);
  EXPECT_EQ(ShownLine(log, 0), 0);
}

TEST_F(EditScrollingTest, APlainEditKeepsItsBarGreyedWhileTheTextFits) {
  HWND edit = Make("Edit", ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, 300, "one\r\ntwo");
  EXPECT_TRUE(StyleOf(edit) & WS_VSCROLL);
  SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
  GetScrollInfo(edit, SB_VERT, &info);
  EXPECT_EQ(info.nMax, 1);
  Log().clear();
  Scroll(edit, SB_LINEDOWN);  // nothing to scroll to
  EXPECT_EQ(BarOf(edit).position, 0);
  // A rich edit made with ES_DISABLENOSCROLL keeps its bar as the edit does.
  HWND rich = Make(RICHEDIT_CLASSA, ES_MULTILINE | WS_VSCROLL | ES_DISABLENOSCROLL, 300, "one");
  EXPECT_TRUE(StyleOf(rich) & WS_VSCROLL);
}

// Where the first line ends, read with End from the start of the text.
TEST_F(EditScrollingTest, MultiLineEditsWrapAtBlanksUnlessTheyScrollSideways) {
  const std::string chinese = "\xD6\xD0\xCE\xC4\xD6\xD0\xCE\xC4\xD6\xD0\xCE\xC4";  // six double-byte characters
  struct Case {
    const char* what;
    DWORD style;
    std::string text;
    std::string fitting;  // what the line has room for
    DWORD firstLineEnd;
  } const cases[] = {
      {"after the last blank that fits", 0, "alpha beta gamma", "alpha beta ga", 11},
      {"blanks hang at the end of the line", 0, "alpha    beta", "alpha b", 9},
      {"a word wider than the line breaks between characters", 0, "WWWWWWWWWW", "WWWW", 4},
      {"whole double-byte characters", 0, chinese, chinese.substr(0, 5), 4},
      {"a line break", 0, "ab\r\ncd ef", "ab cd ef gh", 2},
      {"ES_AUTOHSCROLL: no wrapping", ES_AUTOHSCROLL, "alpha beta gamma", "alpha", 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int width = m_measure.Width(c.fitting) + 2 * kMargin + 1;
    HWND edit = Make("Edit", ES_MULTILINE | c.style, width, c.text.c_str());
    Key(edit, VK_END);
    EXPECT_EQ(Selection(edit).second, c.firstLineEnd);
    Key(edit, VK_HOME);
    EXPECT_EQ(Selection(edit).second, 0u);
    DestroyWindow(edit);
  }
}

// Edits in the middle of wrapped text, a joined line break and a break completed by an
// append leave the edit showing what an edit given the final text at once shows.
TEST_F(EditScrollingTest, ChangedTextIsLaidOutAsFreshTextWouldBe) {
  struct Step {
    int from;
    int to;
    const char* insert;
  };
  const Step steps[] = {{6, 6, "BETA BETA "}, {0, 0, "W W W "}, {32, 34, " "}, {-1, -1, "\r"}, {-1, -1, "\nlast words here"}};
  for (const char* cls : {"Edit", RICHEDIT_CLASSA}) {
    SCOPED_TRACE(cls);
    const DWORD style = ES_MULTILINE | WS_VSCROLL | ES_DISABLENOSCROLL;
    HWND changed = Make(cls, style, 110, "alpha beta gamma delta\r\nepsilon zeta eta theta iota kappa");
    for (const Step& step : steps) {
      const int length = GetWindowTextLengthA(changed);
      SendMessageA(changed, EM_SETSEL, static_cast<WPARAM>(step.from < 0 ? length : step.from), step.to < 0 ? length : step.to);
      SendMessageA(changed, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(step.insert));
    }
    SendMessageA(changed, WM_VSCROLL, SB_TOP, 0);
    const std::string text = Text(changed);
    HWND fresh = Make(cls, style, 110, text.c_str());
    EXPECT_EQ(BarOf(changed).maximum, BarOf(fresh).maximum);
    EXPECT_GE(BarOf(fresh).maximum, kVisibleLines + 1);
    for (int first : {0, 2}) {
      SendMessageA(changed, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, first), 0);
      SendMessageA(fresh, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, first), 0);
      const auto a = platform::ui::RenderWindow(changed);
      const auto b = platform::ui::RenderWindow(fresh);
      int differing = 0;
      for (int y = 0; y < a->Height(); ++y)
        for (int x = 0; x < a->Width(); ++x) differing += a->PixelAt(x, y) != b->PixelAt(x, y);
      EXPECT_EQ(differing, 0) << first;
      EXPECT_EQ(BarOf(changed).position, first);
    }
    DestroyWindow(changed);
    DestroyWindow(fresh);
  }
}

// The caret stands after the text before it, in every alignment and on every line.
TEST_F(EditScrollingTest, TheCaretIsDrawnWhereTheAlignedTextPutsIt) {
  const int width = 120;
  const int room = width - 2 * kMargin;
  const int dots = m_measure.Width("..");
  const int h = m_lineHeight;
  const int middle = (2 + kVisibleLines * h) / 2;  // a single-line edit centres its text
  struct Case {
    const char* what;
    const char* cls;
    DWORD style;
    const char* text;
    int caret;
    POINT at;
  } const cases[] = {
      {"centred", "Edit", ES_CENTER, "..", 2, {kMargin + (room - dots) / 2 + dots, middle}},
      {"right-aligned", "Edit", ES_RIGHT, "..", 0, {kMargin + room - dots, middle}},
      {"right-aligned rich edit", RICHEDIT_CLASSA, ES_RIGHT, "..", 2, {kMargin + room, middle}},
      {"the second line", "Edit", ES_MULTILINE, "....\r\n..", 8, {kMargin + dots, 1 + h + h / 2}},
      {"the second line, centred", "Edit", ES_MULTILINE | ES_CENTER, "....\r\n..", 6,
       {kMargin + (room - dots) / 2, 1 + h + h / 2}},
      {"the second line, right-aligned", RICHEDIT_CLASSA, ES_MULTILINE | ES_RIGHT, "....\r\n..", 7,
       {kMargin + room - dots + m_measure.Width("."), 1 + h + h / 2}},
  };
  const std::uint32_t ink = 0xFF000000u | static_cast<std::uint32_t>(GetRValue(GetSysColor(COLOR_WINDOWTEXT))) << 16 |
                            static_cast<std::uint32_t>(GetGValue(GetSysColor(COLOR_WINDOWTEXT))) << 8 |
                            GetBValue(GetSysColor(COLOR_WINDOWTEXT));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HWND edit = Make(c.cls, c.style, width, c.text);
    SetFocus(edit);
    SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(c.caret), c.caret);
    auto picture = platform::ui::RenderWindow(edit);
    for (int dy : {-2, 0, 2}) EXPECT_EQ(picture->PixelAt(c.at.x, c.at.y + dy), ink) << dy;
    // A pixel to either side is paper: the caret is one pixel wide.
    EXPECT_NE(picture->PixelAt(c.at.x + 1, c.at.y), ink);
    SetFocus(m_parent);
    EXPECT_NE(platform::ui::RenderWindow(edit)->PixelAt(c.at.x, c.at.y), ink);
    DestroyWindow(edit);
  }
}

}  // namespace
