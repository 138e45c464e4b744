// The mouse in edits as a person uses it: a click places the caret, a drag or Shift+click
// selects, a double click takes a word, the right button's menu edits; and the Unicode
// edit's clipboard and undo, whose characters the code page cannot hold.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "WindowTestSupport.h"
#include "platform/ui/Caret.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/EditControl.h"
#include "platform/ui/MenuApi.h"
#include "platform/ui/MenuTracking.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/Paint.h"
#include "platform/ui/RichEditControl.h"
#include "platform/ui/WideWindow.h"
#include "platform/win/Clock.h"
#include "platform/win/CodePage.h"
#include "platform/win/Display.h"
#include "platform/win/Locale.h"

using platform::ui::InjectKey;
using platform::ui::InjectMouse;
using platform::ui::MouseAction;
using window_test::Pump;
using window_test::WindowTest;

namespace {

std::pair<DWORD, DWORD> Selection(HWND edit) {
  DWORD start = 0, end = 0;
  SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return {start, end};
}

std::string EditMouseTextOf(HWND hwnd) {
  char text[256] = {};
  GetWindowTextA(hwnd, text, sizeof text);
  return text;
}

std::u16string WideTextOf(HWND hwnd) {
  char16_t text[256] = {};
  GetWindowTextW(hwnd, text, 256);
  return text;
}

std::u16string WideClipboard() {
  const std::vector<BYTE> bytes = platform::ui::ClipboardBlock(nullptr, CF_UNICODETEXT);
  std::u16string text(bytes.size() / 2, u'\0');
  if (!text.empty()) std::memcpy(text.data(), bytes.data(), text.size() * 2);
  return text.substr(0, text.find(u'\0'));
}

std::string AnsiClipboard() {
  const std::vector<BYTE> bytes = platform::ui::ClipboardBlock(nullptr, CF_TEXT);
  return bytes.empty() ? std::string() : std::string(reinterpret_cast<const char*>(bytes.data()));
}

void PutText(const std::string& text) {
  ASSERT_TRUE(platform::ui::PutClipboardBlock(nullptr, CF_TEXT, text.c_str(), text.size() + 1));
}

class EditMouseTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // Clicks a test makes one after another are single clicks unless it asks for a double.
    platform::SetManualClock(10000, 0);
    m_top = Top();
  }
  void TearDown() override {
    platform::ui::SetModalHook({});
    WindowTest::TearDown();
    platform::UseSystemClock();
  }

  HWND Edit(DWORD style, const char* text, const char* cls = "Edit", int height = 24) {
    ++m_count;
    return CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | WS_BORDER | style, 10, 10 + 60 * (m_count - 1), 240,
                           height, m_top, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(100 + m_count)), nullptr, nullptr);
  }
  HWND WideEdit(DWORD style, const char16_t* text) {
    ++m_count;
    const HWND edit = CreateWindowExW(0, u"EDIT", nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER | style, 10,
                                      10 + 60 * (m_count - 1), 240, 24, m_top, nullptr, nullptr, nullptr);
    SetWindowTextW(edit, text);
    return edit;
  }

  // A screen point a few pixels into the character at `offset`, where the edit itself says
  // that character stands.
  static POINT PlaceOf(HWND edit, std::size_t offset) {
    char cls[32] = {};
    GetClassNameA(edit, cls, sizeof cls);
    POINT point{};
    if (std::string(cls) == RICHEDIT_CLASSA) {  // the rich edit answers into a POINTL
      POINTL place{};
      SendMessageA(edit, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&place), static_cast<LPARAM>(offset));
      point = POINT{place.x, place.y};
    } else {
      const auto packed = static_cast<std::uintptr_t>(SendMessageA(edit, EM_POSFROMCHAR, offset, 0));
      point = POINT{static_cast<short>(LOWORD(packed)), static_cast<short>(HIWORD(packed))};
    }
    point.x += 1;
    point.y += 5;
    ClientToScreen(edit, &point);
    return point;
  }
  static POINT ClientPlace(HWND edit, POINT client) {
    ClientToScreen(edit, &client);
    return client;
  }

  void Click(POINT screen, bool shift = false) {
    if (shift) InjectKey(VK_SHIFT, true);
    InjectMouse(MouseAction::kLeftDown, screen);
    InjectMouse(MouseAction::kLeftUp, screen);
    if (shift) InjectKey(VK_SHIFT, false);
    Pump();
    platform::AdvanceManualClock(1000);
  }
  void DoubleClick(POINT screen) {
    platform::ui::InjectClick(screen);
    platform::AdvanceManualClock(50);
    platform::ui::InjectClick(screen);
    Pump();
    platform::AdvanceManualClock(1000);
  }
  void Drag(POINT from, POINT to) {
    InjectMouse(MouseAction::kLeftDown, from);
    InjectMouse(MouseAction::kMove, POINT{(from.x + to.x) / 2, (from.y + to.y) / 2});
    InjectMouse(MouseAction::kMove, to);
    InjectMouse(MouseAction::kLeftUp, to);
    Pump();
    platform::AdvanceManualClock(1000);
  }
  // Opens the edit's menu with the right button and chooses `command`; false when the item
  // cannot be chosen (greyed).
  bool ChooseFromMenu(HWND edit, UINT command) {
    bool chosen = false;
    platform::ui::SetModalHook([&](HWND menu) {
      chosen = platform::ui::ChooseMenuCommand(menu, command);
      if (!chosen) EndMenu();
    });
    const POINT at = ClientPlace(edit, POINT{120, 8});
    InjectMouse(MouseAction::kRightDown, at);
    InjectMouse(MouseAction::kRightUp, at);
    Pump();
    platform::ui::SetModalHook({});
    platform::AdvanceManualClock(1000);
    return chosen;
  }

  HWND m_top = nullptr;
  int m_count = 0;
};

TEST_F(EditMouseTest, AClickPutsTheCaretAtTheNearestCharacterBoundary) {
  const char* text = "Wide MW and narrow il.";
  for (DWORD style : {DWORD{ES_LEFT}, DWORD{ES_CENTER}, DWORD{ES_RIGHT}, DWORD{ES_PASSWORD}}) {
    SCOPED_TRACE(style);
    const HWND edit = Edit(style, text);
    for (std::size_t at = 0; at < std::strlen(text); ++at) {
      Click(PlaceOf(edit, at));
      EXPECT_EQ(Selection(edit), std::make_pair(DWORD(at), DWORD(at))) << at;
      EXPECT_EQ(GetFocus(), edit);
    }
    // At the right edge the caret goes to the text's end, at the left edge to its start,
    // however the text is aligned.
    RECT client{};
    GetClientRect(edit, &client);
    Click(ClientPlace(edit, POINT{client.right - 1, 8}));
    EXPECT_EQ(Selection(edit).first, std::strlen(text));
    Click(ClientPlace(edit, POINT{0, 8}));
    EXPECT_EQ(Selection(edit).first, 0u);
    DestroyWindow(edit);
  }
}

TEST_F(EditMouseTest, CharacterFromPointAnswersTheCharacterAndLine) {
  const HWND edit = Edit(ES_MULTILINE | ES_AUTOVSCROLL, "first\r\nsecond line\r\nthird", "Edit", 80);
  const auto packed = static_cast<std::uintptr_t>(SendMessageA(edit, EM_POSFROMCHAR, 10, 0));
  const LPARAM inside = MAKELPARAM(static_cast<WORD>(LOWORD(packed) + 1), static_cast<WORD>(HIWORD(packed) + 5));
  const auto answer = static_cast<std::uintptr_t>(SendMessageA(edit, EM_CHARFROMPOS, 0, inside));
  EXPECT_EQ(LOWORD(answer), 10);  // "sec|ond": the line after "first\r\n"
  EXPECT_EQ(HIWORD(answer), 1);
  EXPECT_EQ(SendMessageA(edit, EM_CHARFROMPOS, 0, MAKELPARAM(300, 5)), -1);  // outside the edit
  EXPECT_EQ(SendMessageA(edit, EM_POSFROMCHAR, 100, 0), -1);                 // past the text

  // A click on the last line, far to the right, ends up at its end.
  Click(ClientPlace(edit, POINT{220, HIWORD(packed) * 2 + 5}));
  EXPECT_EQ(Selection(edit), std::make_pair(DWORD(25), DWORD(25)));

  // The rich edit takes and answers points as POINTL.
  const HWND rich = Edit(0, "rich text", RICHEDIT_CLASSA);
  POINTL place{};
  SendMessageA(rich, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&place), 5);
  POINTL probe{place.x + 1, place.y + 5};
  EXPECT_EQ(SendMessageA(rich, EM_CHARFROMPOS, 0, reinterpret_cast<LPARAM>(&probe)), 5);
}

TEST_F(EditMouseTest, DraggingAndShiftClickingSelect) {
  const HWND edit = Edit(0, "0123456789");
  Drag(PlaceOf(edit, 2), PlaceOf(edit, 7));
  EXPECT_EQ(Selection(edit), std::make_pair(DWORD(2), DWORD(7)));
  EXPECT_EQ(GetCapture(), nullptr);  // the button's release lets the mouse go

  // Backwards: the caret stands at the start, so Shift+click moves that end only.
  Drag(PlaceOf(edit, 8), PlaceOf(edit, 3));
  EXPECT_EQ(Selection(edit), std::make_pair(DWORD(3), DWORD(8)));
  Click(PlaceOf(edit, 5), true);
  EXPECT_EQ(Selection(edit), std::make_pair(DWORD(5), DWORD(8)));
  Click(PlaceOf(edit, 1), true);
  EXPECT_EQ(Selection(edit), std::make_pair(DWORD(1), DWORD(8)));
  platform::ui::InjectCharacters("x");
  Pump();
  EXPECT_EQ(EditMouseTextOf(edit), "0x89");

  // Moving the mouse without the button selects nothing.
  Click(PlaceOf(edit, 1));
  InjectMouse(MouseAction::kMove, PlaceOf(edit, 3));
  Pump();
  EXPECT_EQ(Selection(edit), std::make_pair(DWORD(1), DWORD(1)));
}

TEST_F(EditMouseTest, ADoubleClickSelectsTheRunOfOneKind) {
  const HWND edit = Edit(0, "alpha beta_2,  gamma");
  struct Case {
    std::size_t at;
    DWORD start, end;
  } const cases[] = {
      {0, 0, 5},    // a word from its first letter
      {8, 6, 12},   // letters, digits and the underscore are one word
      {12, 12, 13}, // punctuation is its own run
      {14, 13, 15}, // so are blanks
      {19, 15, 20}, // the last word
  };
  for (const Case& c : cases) {
    DoubleClick(PlaceOf(edit, c.at));
    EXPECT_EQ(Selection(edit), std::make_pair(c.start, c.end)) << c.at;
  }
  DoubleClick(ClientPlace(edit, POINT{235, 8}));  // after the end: the word before it
  EXPECT_EQ(Selection(edit), std::make_pair(DWORD(15), DWORD(20)));

  // A password shows nothing of its words: a double click takes all of it.
  const HWND password = Edit(ES_PASSWORD, "two words");
  DoubleClick(PlaceOf(password, 1));
  EXPECT_EQ(Selection(password), std::make_pair(DWORD(0), DWORD(9)));
}

TEST_F(EditMouseTest, TheRightButtonMenuEditsAndGreysWhatCannotBeDone) {
  const HWND edit = Edit(0, "hello world");
  PutText("big ");
  SendMessageA(edit, EM_SETSEL, 6, 11);
  EXPECT_TRUE(ChooseFromMenu(edit, WM_COPY));
  EXPECT_EQ(AnsiClipboard(), "world");
  EXPECT_FALSE(ChooseFromMenu(edit, WM_UNDO));  // nothing changed yet
  SendMessageA(edit, EM_SETSEL, 6, 6);
  EXPECT_FALSE(ChooseFromMenu(edit, WM_CUT));  // nothing selected
  EXPECT_FALSE(ChooseFromMenu(edit, WM_CLEAR));
  EXPECT_TRUE(ChooseFromMenu(edit, WM_PASTE));
  EXPECT_EQ(EditMouseTextOf(edit), "hello worldworld");
  EXPECT_TRUE(ChooseFromMenu(edit, WM_UNDO));
  EXPECT_EQ(EditMouseTextOf(edit), "hello world");
  EXPECT_TRUE(ChooseFromMenu(edit, EM_SETSEL));
  EXPECT_EQ(Selection(edit), std::make_pair(DWORD(0), DWORD(11)));
  EXPECT_FALSE(ChooseFromMenu(edit, EM_SETSEL));  // all is selected already
  EXPECT_TRUE(ChooseFromMenu(edit, WM_CUT));
  EXPECT_EQ(EditMouseTextOf(edit), "");
  EXPECT_EQ(AnsiClipboard(), "hello world");

  const HWND readOnly = Edit(ES_READONLY, "fixed");
  SendMessageA(readOnly, EM_SETSEL, 0, 3);
  for (UINT refused : {WM_CUT, WM_PASTE, WM_CLEAR, WM_UNDO}) EXPECT_FALSE(ChooseFromMenu(readOnly, refused)) << refused;
  EXPECT_TRUE(ChooseFromMenu(readOnly, WM_COPY));
  EXPECT_EQ(AnsiClipboard(), "fix");
  const HWND password = Edit(ES_PASSWORD, "secret");
  SendMessageA(password, EM_SETSEL, 0, -1);
  EXPECT_FALSE(ChooseFromMenu(password, WM_COPY));
  EXPECT_TRUE(ChooseFromMenu(password, WM_CLEAR));
  EXPECT_EQ(EditMouseTextOf(password), "");
  EXPECT_EQ(AnsiClipboard(), "fix");
}

TEST_F(EditMouseTest, TheMenuSpeaksTheInterfaceLanguage) {
  const HWND edit = Edit(0, "text");
  const LANGID before = GetThreadUILanguage();
  for (const auto& [language, expected] : {std::pair<LANGID, const char*>{0x0409, "Select &All"},
                                           {LANG_CHINESE_SIMPLIFIED, "全选(&A)"}}) {
    SetThreadUILanguage(language);
    std::string seen;
    platform::ui::SetModalHook([&](HWND menuWindow) {
      const auto menu = reinterpret_cast<HMENU>(SendMessageA(menuWindow, MN_GETHMENU, 0, 0));
      char text[64] = {};
      GetMenuStringA(menu, EM_SETSEL, text, sizeof text, MF_BYCOMMAND);
      seen = platform::AnsiToUtf8(text);
      EndMenu();
    });
    SendMessageA(edit, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(edit), -1);  // as from the keyboard
    EXPECT_EQ(seen, expected);
  }
  SetThreadUILanguage(before);
}

TEST_F(EditMouseTest, AUnicodeEditCopiesCutsPastesAndUndoesItsOwnUnits) {
  const std::u16string outside = u"\u00E9\u6F22\U0001F600z";  // é, a Han character, an emoji, z
  const HWND source = WideEdit(0, outside.c_str());
  const HWND target = WideEdit(0, u"<>");
  SendMessageW(source, EM_SETSEL, 0, -1);
  SendMessageW(source, WM_COPY, 0, 0);
  EXPECT_EQ(WideClipboard(), outside);
  SendMessageW(target, EM_SETSEL, 1, 1);
  SendMessageW(target, WM_PASTE, 0, 0);
  EXPECT_EQ(WideTextOf(target), u"<" + outside + u">");
  EXPECT_TRUE(SendMessageW(target, EM_CANUNDO, 0, 0));
  SendMessageW(target, EM_UNDO, 0, 0);
  EXPECT_EQ(WideTextOf(target), u"<>");
  SendMessageW(target, EM_UNDO, 0, 0);  // one level: the undo is undone
  EXPECT_EQ(WideTextOf(target), u"<" + outside + u">");

  SendMessageW(source, EM_SETSEL, 2, 4);  // the emoji's two units
  SendMessageW(source, WM_CUT, 0, 0);
  EXPECT_EQ(WideTextOf(source), u"\u00E9\u6F22z");
  EXPECT_EQ(WideClipboard(), u"\U0001F600");

  // The keys reach the Unicode edit's own clipboard too; a single line pastes up to its end.
  SetFocus(source);
  platform::ui::InjectKey(VK_CONTROL, true);
  platform::ui::InjectKeyPress('Z');
  platform::ui::InjectKey(VK_CONTROL, false);
  Pump();
  EXPECT_EQ(WideTextOf(source), outside);
  const std::u16string twoLines = u"\u6F22\r\nsecond";
  ASSERT_TRUE(platform::ui::PutClipboardBlock(nullptr, CF_UNICODETEXT, twoLines.c_str(), (twoLines.size() + 1) * 2));
  SendMessageW(target, EM_SETSEL, 0, -1);
  platform::ui::InjectKey(VK_SHIFT, true);
  SetFocus(target);
  platform::ui::InjectKeyPress(VK_INSERT);
  platform::ui::InjectKey(VK_SHIFT, false);
  Pump();
  EXPECT_EQ(WideTextOf(target), u"\u6F22");
}

TEST_F(EditMouseTest, AUnicodeEditTakesClicksInItsOwnUnits) {
  const HWND edit = WideEdit(0, u"\u6F22\U0001F600ab");
  // The emoji is two units: a click after it answers 3, never a place inside the pair.
  Click(PlaceOf(edit, 3));
  DWORD start = 0, end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(std::make_pair(start, end), std::make_pair(DWORD(3), DWORD(3)));
  Drag(PlaceOf(edit, 1), ClientPlace(edit, POINT{235, 8}));
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(std::make_pair(start, end), std::make_pair(DWORD(1), DWORD(5)));
  SendMessageW(edit, WM_COPY, 0, 0);
  EXPECT_EQ(WideClipboard(), u"\U0001F600ab");
}

// The input method opens at the thread's caret: it follows the caret of edits and rich edits
// as they are typed into and clicked, also while a selection hides the drawn caret.
TEST_F(EditMouseTest, TheThreadsCaretFollowsTheEditsCaret) {
  for (const char* cls : {"Edit", RICHEDIT_CLASSA}) {
    SCOPED_TRACE(cls);
    const HWND edit = Edit(0, "", cls);
    SetFocus(edit);
    platform::ui::InjectCharacters("abc");
    Pump();
    UpdateWindow(edit);
    POINT caret{};
    ASSERT_TRUE(GetCaretPos(&caret));
    POINT last = PlaceOf(edit, 2);
    ScreenToClient(edit, &last);
    EXPECT_GT(caret.x, last.x);  // after the last character
    Click(PlaceOf(edit, 1));
    UpdateWindow(edit);
    POINT clicked{};
    ASSERT_TRUE(GetCaretPos(&clicked));
    EXPECT_LT(clicked.x, caret.x);
    Drag(PlaceOf(edit, 0), PlaceOf(edit, 2));
    UpdateWindow(edit);
    POINT selecting{};
    ASSERT_TRUE(GetCaretPos(&selecting));
    EXPECT_GT(selecting.x, clicked.x);
    DestroyWindow(edit);
  }
}

}  // namespace
