// The kit's edits: characters typed through injected input, the notices sent when the focus
// leaves, octal and decimal values, the pinned edit, and the UTF-16 edit and list.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <thread>
#include <vector>

#include "KitWindowSupport.h"
#include "foundation/gui/AdvEdit.h"
#include "foundation/gui/AutoEdit.h"
#include "foundation/gui/OctOrDecEdit.h"
#include "foundation/gui/UnicodeComboBox.h"
#include "foundation/gui/UnicodeEdit.h"
#include "platform/ui/Beep.h"
#include "platform/ui/PresenterHooks.h"
#include "platform/ui/WideWindow.h"
#include "platform/win/CodePage.h"
#include "platform/win/Ime.h"

namespace {

using kit_test::KitWindowTest;

// CountBeep is a free function with no object to write into, so its counts live here, shared by
// every test of the file. SetUp zeroes the count, and tests that loop over cases zero it again
// before each typing.
int g_beeps = 0;
UINT g_lastBeep = 0;
void CountBeep(UINT type) {
  ++g_beeps;
  g_lastBeep = type;
}

constexpr UINT kEditId = 41;

class EditControlsTest : public KitWindowTest {
 protected:
  // The listener that was there before is kept so that TearDown can put it back. Only the count is
  // zeroed: g_lastBeep keeps its old value and means something only once a beep has been counted.
  void SetUp() override {
    KitWindowTest::SetUp();
    g_beeps = 0;
    m_previousListener = platform::ui::SetBeepListener(CountBeep);
    SetForegroundWindow(parent.GetSafeHwnd());
  }
  // The listener belongs to the platform layer and outlives the fixture, so without this step
  // later tests would still count here.
  void TearDown() override {
    platform::ui::SetBeepListener(m_previousListener);
    KitWindowTest::TearDown();
  }

  // Injected characters name no window and go to the one with the focus, so the focus is set
  // first. Pumping before returning delivers them, and the caller can read the text at once.
  void Type(HWND hwnd, const char* text) {
    ::SetFocus(hwnd);
    platform::ui::InjectCharacters(text);
    platform::ui::PumpMessages();
  }
  // The same path in UTF-16 units, for characters a narrow string of the code page cannot carry.
  void TypeWide(HWND hwnd, const char16_t* text) {
    ::SetFocus(hwnd);
    platform::ui::InjectWideCharacters(text);
    platform::ui::PumpMessages();
  }
  // Reads the ANSI view, even of a Unicode window, and at most 255 bytes of it; the texts compared
  // through it are shorter.
  static std::string TextOf(HWND hwnd) {
    char buffer[256] = {};
    GetWindowTextA(hwnd, buffer, sizeof buffer);
    return buffer;
  }
  // The codes the parent heard from the edit, beyond the edit's own notifications.
  std::vector<WORD> NoticesFrom(UINT id) const {
    // The order of arrival is kept and repeats are not merged, so comparing the whole vector also
    // checks that a notice came exactly once.
    std::vector<WORD> codes;
    for (const auto& [from, code] : parent.commands)
      if (from == id && (code == CAdvEdit::kNotifyEmpty || code == CAdvEdit::kNotifyOutOfRange)) codes.push_back(code);
    return codes;
  }

  platform::ui::BeepListener m_previousListener = nullptr;
};

TEST_F(EditControlsTest, FilteredEditTakesOnlyTheCharactersOfItsMode) {
  // The minus and the point are each taken once, and the minus not only in front: "12-3a" keeps
  // its minus and loses the a, while "-1-" loses the second minus. In "-.5-x" the first three
  // characters pass and the last two are refused, which leaves "-.5" and two beeps.
  struct Case {
    int mode;
    const char* typed;
    const char* shown;
    int beeps;
  } const cases[] = {
      {CAdvEdit::kInteger, "12-3a", "12-3", 1},
      {CAdvEdit::kInteger, "-1-", "-1", 1},
      {CAdvEdit::kInteger, "+1 2", "+1 2", 0},  // plus and space are below 45: always typed
      // A comma would make another number of the text ("2,5" read as 2): refused, heard.
      {CAdvEdit::kInteger, "2,5", "25", 1},
      {CAdvEdit::kDecimal, "2,5", "25", 1},
      {CAdvEdit::kAnything, "2,5", "2,5", 0},
      {CAdvEdit::kInteger, "1.5", "15", 1},
      {CAdvEdit::kDecimal, "1.5.", "1.5", 1},
      {CAdvEdit::kDecimal, "-.5-x", "-.5", 2},
      {CAdvEdit::kAlphanumeric, "A_b9 ", "Ab9 ", 1},
      {CAdvEdit::kAlphanumeric, "z~", "z", 1},
      {CAdvEdit::kAnyByte, "a_~\x7F", "a_~\x7F", 0},
      {CAdvEdit::kAnyByte, "x\xFF", "x", 1},
      {CAdvEdit::kAnything, "x\xFF_", "x\xFF_", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // A new edit for each case, since a minus or point left from the last text would make the next
    // one refused.
    CAdvEdit edit;
    ASSERT_TRUE(edit.Create(kEditId, 0, c.mode, &parent, nullptr));
    // Zeroed after Create, so that only the typing is counted.
    g_beeps = 0;
    Type(edit.GetSafeHwnd(), c.typed);
    EXPECT_EQ(TextOf(edit.GetSafeHwnd()), c.shown);
    EXPECT_EQ(g_beeps, c.beeps);
    // Without a beep in this case g_lastBeep would still hold the type of an earlier one.
    if (c.beeps) {
      EXPECT_EQ(g_lastBeep, 0x80u);
    }
  }
}

TEST_F(EditControlsTest, MinusGoesWhereTheCaretIsAndAltOrExtendedKeysAreRefused) {
  CAdvEdit edit;
  ASSERT_TRUE(edit.Create(kEditId, 0, CAdvEdit::kInteger, &parent, nullptr));
  const HWND hwnd = edit.GetSafeHwnd();
  edit.SetWindowText("12");
  edit.SetSel(0, 0);
  Type(hwnd, "-");
  EXPECT_EQ(TextOf(hwnd), "-12");
  edit.SetWindowText("12");
  // The filter does not ask for a leading minus: with the caret behind the 2 it is taken there and
  // gives "12-".
  edit.SetSel(2, 2);
  Type(hwnd, "-");
  EXPECT_EQ(TextOf(hwnd), "12-");

  // With m_beep at 0 refusals are silent, so below only the text tells what was refused.
  edit.m_beep = 0;
  edit.SetWindowText("");
  g_beeps = 0;
  // In the lParam of WM_CHAR bit 29 says that Alt is down and bit 24 marks an extended key; the 1
  // added below is the repeat count.
  const LPARAM alt = 0x20000000;
  const LPARAM extended = 0x01000000;
  // Sent directly rather than injected, because the test has to choose the lParam. The digits
  // would pass by their character alone, so it is the key bits that get them refused.
  edit.SendMessage(WM_CHAR, '5', alt | 1);
  edit.SendMessage(WM_CHAR, '6', extended | 1);
  edit.SendMessage(WM_CHAR, '+', alt | 1);  // the always-typed range comes before the key test
  edit.SendMessage(WM_CHAR, 'x', 1);
  EXPECT_EQ(TextOf(hwnd), "+");
  EXPECT_EQ(g_beeps, 0);
}

TEST_F(EditControlsTest, LeavingTheEditReportsEmptyOrOutOfRangeTexts) {
  // An empty text is reported but left as it is, while a text out of range is also replaced by the
  // default of its mode. For "150" with a maximum of 100 the default 7 goes through "%03d" and
  // shows "007".
  struct Case {
    const char* what;
    int mode;
    bool check;
    const char* text;
    std::vector<WORD> codes;
    const char* after;
  } const cases[] = {
      {"spaces only", CAdvEdit::kInteger, true, "   ", {CAdvEdit::kNotifyEmpty}, "   "},
      {"above the range", CAdvEdit::kInteger, true, "150", {CAdvEdit::kNotifyOutOfRange}, "007"},
      {"below the range", CAdvEdit::kInteger, true, "-1", {CAdvEdit::kNotifyOutOfRange}, "007"},
      {"no digits reads 0", CAdvEdit::kInteger, true, "abc", {}, "abc"},
      {"inside, padded", CAdvEdit::kInteger, true, " 100 ", {}, " 100 "},
      {"limits not checked", CAdvEdit::kInteger, false, "150", {}, "150"},
      {"decimal above", CAdvEdit::kDecimal, true, "1.5", {CAdvEdit::kNotifyOutOfRange}, "0.25"},
      {"decimal not a number", CAdvEdit::kDecimal, true, "nan", {CAdvEdit::kNotifyOutOfRange}, "0.25"},
      {"decimal inside", CAdvEdit::kDecimal, true, "0.5", {}, "0.5"},
      {"text below", CAdvEdit::kAlphanumeric, true, "A", {CAdvEdit::kNotifyOutOfRange}, "dflt"},
      {"text above", CAdvEdit::kAlphanumeric, true, "N", {CAdvEdit::kNotifyOutOfRange}, "dflt"},
      {"text inside", CAdvEdit::kAlphanumeric, true, "Cat", {}, "Cat"},
      // Bytes compare unsigned: a double-byte character is above 0x01 and below 0xFF.
      {"high bytes inside", CAdvEdit::kAnyByte, true, "\xB0\xA1", {}, "\xB0\xA1"},
      {"above 0xFF", CAdvEdit::kAnyByte, true, "\xFF\x41", {CAdvEdit::kNotifyOutOfRange}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CAdvEdit edit;
    ASSERT_TRUE(edit.Create(kEditId, 0, c.mode, &parent, nullptr));
    // Every case gets both sets of numeric limits, but the mode decides which of them count: "1.5"
    // is judged against 1.0 in decimal mode, "150" against 100 in integer mode.
    edit.m_checkLimits = c.check;
    edit.m_intMinimum = 0;
    edit.m_intMaximum = 100;
    edit.m_intDefault = 7;
    edit.m_doubleMinimum = 0.0;
    edit.m_doubleMaximum = 1.0;
    edit.m_doubleDefault = 0.25;
    if (c.mode == CAdvEdit::kInteger) edit.m_displayFormat = "%03d";
    // The kAnyByte rows keep the edit's own text limits and default. Here "A" sorts before "B" and
    // "N" after "M", while "Cat" lies between them.
    if (c.mode == CAdvEdit::kAlphanumeric) {
      edit.m_textMinimum = "B";
      edit.m_textMaximum = "M";
      edit.m_textDefault = "dflt";
    }
    edit.SetWindowText(c.text);
    edit.SetFocus();
    // Cleared once the edit has the focus, so that what is recorded comes from leaving it. Moving
    // the focus to the parent is what starts the check.
    parent.commands.clear();
    parent.SetFocus();
    EXPECT_EQ(NoticesFrom(kEditId), c.codes);
    EXPECT_EQ(TextOf(edit.GetSafeHwnd()), c.after);
  }
}

TEST_F(EditControlsTest, NoticeCarriesTheEditHandleAndGoesOnlyWithAParent) {
  // The fixture's parent records only the identifier and the code of a command, so a parent of its
  // own is needed to see the lParam. The high word of wParam is the notice code.
  struct Listener : CWnd {
    LPARAM from = 0;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
      if (HIWORD(wParam) == CAdvEdit::kNotifyEmpty) from = lParam;
      return TRUE;
    }
  } listener;
  ASSERT_TRUE(listener.CreateEx(0, nullptr, "listener", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr));
  CAdvEdit edit;
  ASSERT_TRUE(edit.Create(kEditId, 0, CAdvEdit::kAnything, &listener, nullptr));
  // No text was ever set, so leaving the edit counts as leaving it empty, in kAnything mode too.
  edit.SetFocus();
  listener.SetFocus();
  EXPECT_EQ(listener.from, reinterpret_cast<LPARAM>(edit.GetSafeHwnd()));
  edit.DestroyWindow();
  listener.DestroyWindow();
}

TEST_F(EditControlsTest, ValuesReadAndShownThroughTheDisplayFormat) {
  CAdvEdit edit;
  EXPECT_EQ(edit.GetInt(), 0);  // no window yet
  ASSERT_TRUE(edit.Create(kEditId, 2, CAdvEdit::kDecimal, &parent, nullptr));
  // The alignment argument 2 given to Create shows up as ES_RIGHT in the style.
  EXPECT_TRUE(edit.GetStyle() & ES_RIGHT);
  // Reading skips leading blanks and stops at the first character that does not fit: "2.5e1x" is 2
  // as an integer, but 25 as a double because the exponent counts. Integers beyond 32 bits stop at
  // INT_MAX or INT_MIN instead of wrapping.
  struct Case {
    const char* text;
    int integer;
    double decimal;
  } const cases[] = {{" 42abc", 42, 42.0}, {"abc", 0, 0.0}, {"-7", -7, -7.0}, {"2.5e1x", 2, 25.0},
                     {"99999999999", INT_MAX, 99999999999.0}, {"-99999999999", INT_MIN, -99999999999.0}};
  for (const Case& c : cases) {
    edit.SetWindowText(c.text);
    EXPECT_EQ(edit.GetInt(), c.integer) << c.text;
    EXPECT_DOUBLE_EQ(edit.GetDouble(), c.decimal) << c.text;
  }
  // No display format is set yet, so each setter shows its value in its plain form.
  edit.SetInt(-12);
  EXPECT_EQ(TextOf(edit.GetSafeHwnd()), "-12");
  edit.SetDouble(0.5);
  EXPECT_EQ(TextOf(edit.GetSafeHwnd()), "0.5");
  edit.SetText("plain");
  EXPECT_EQ(TextOf(edit.GetSafeHwnd()), "plain");
  // One format serves all the setters, so it is changed to suit the next call: a floating-point
  // one for SetDouble, then a string one for SetText.
  edit.m_displayFormat = "%.2f";
  edit.SetDouble(1.0 / 3.0);
  EXPECT_EQ(TextOf(edit.GetSafeHwnd()), "0.33");
  edit.m_displayFormat = "[%s]";
  edit.SetText("x");
  EXPECT_EQ(TextOf(edit.GetSafeHwnd()), "[x]");
}

TEST_F(EditControlsTest, FocusSelectsAllClosesTheInputMethodAndAFirstClickOnlyFocuses) {
  // An edit that filters for integers closes the input method when it gets the focus; one that
  // takes anything leaves it open.
  struct Case {
    int mode;
    bool imeOpenAfter;
  } const cases[] = {{CAdvEdit::kInteger, false}, {CAdvEdit::kAnything, true}};
  for (const Case& c : cases) {
    CAdvEdit edit;
    ASSERT_TRUE(edit.Create(kEditId, 0, c.mode, &parent, nullptr));
    // The click needs a window to hit: the point 20, 20 lies inside the edit, which spans 10 to 90
    // across and 10 to 30 down.
    edit.MoveWindow(10, 10, 80, 20);
    edit.m_selectOnFocus = 1;
    edit.SetWindowText("12345");
    const HWND hwnd = edit.GetSafeHwnd();
    // Opened before the focus arrives, otherwise a closed state afterwards would prove nothing.
    ImmSetOpenStatus(ImmGetContext(hwnd), TRUE);
    POINT inside{20, 20};
    ClientToScreen(parent.GetSafeHwnd(), &inside);
    // The edit does not have the focus yet, so this click is the one that gives it. Were it also
    // to place the caret, the selection would collapse to one position instead of covering 0 to 5.
    platform::ui::InjectClick(inside);
    platform::ui::PumpMessages();
    EXPECT_EQ(GetFocus(), hwnd);
    int start = -1, end = -1;
    edit.GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 5);
    EXPECT_EQ(platform::IsImeOpen(hwnd), c.imeOpenAfter);
    ImmSetOpenStatus(ImmGetContext(hwnd), FALSE);
    parent.SetFocus();
  }
}

TEST_F(EditControlsTest, OctalOrDecimalValuesShownReadAndTyped) {
  COctOrDecEdit edit;
  EXPECT_EQ(edit.GetValue(), 0);  // no window yet
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 80, 20), &parent, kEditId));
  // Only mode 1 is octal; 0, 2 and -1 all show decimal. 511 is 7*64 + 7*8 + 7, so "777". A
  // negative number is shown in octal as its 32 unsigned bits, so -1 gives a 3 and ten 7s, and
  // reading that back must give -1 again rather than a clamped value.
  struct Shown {
    int mode;
    int value;
    const char* text;
  } const shown[] = {{1, 8, "10"}, {1, 0, "0"}, {1, 511, "777"}, {1, -1, "37777777777"},
                     {0, -5, "-5"}, {2, 8, "8"}, {-1, 10, "10"}};
  for (const Shown& c : shown) {
    edit.SetMode(c.mode);
    edit.SetValue(c.value);
    EXPECT_EQ(TextOf(edit.GetSafeHwnd()), c.text) << c.mode << " " << c.value;
    EXPECT_EQ(edit.GetValue(), c.value) << c.text;
  }
  // In octal "17" is 8 + 7 = 15, and "19" stops before the 9 and gives 1. In decimal a leading
  // zero does not switch the base: "017" stays 17.
  struct Read {
    int mode;
    const char* text;
    int value;
  } const read[] = {{1, "17", 15}, {1, " 17 ", 15}, {1, "-17", -15}, {1, "19", 1}, {1, "9", 0},
                    {1, "abc", 0}, {0, "017", 17}, {0, "", 0},       {0, "-", 0}};
  for (const Read& c : read) {
    edit.SetMode(c.mode);
    edit.SetWindowText(c.text);
    EXPECT_EQ(edit.GetValue(), c.value) << c.mode << " '" << c.text << "'";
  }
  // In octal "1289-x." loses 8, 9, x and the point, four beeps, and keeps "12-"; in decimal only x
  // and the point are refused. The backspace passes the filter, so "12\b3" ends as "13" without a
  // beep.
  struct Typed {
    int mode;
    const char* typed;
    const char* text;
    int beeps;  // each refused character is heard
  } const typed[] = {{1, "1289-x.", "12-", 4}, {0, "1289-x.", "1289-", 2}, {0, "12\b3", "13", 0}, {0, "2,5", "25", 1}};
  for (const Typed& c : typed) {
    edit.SetMode(c.mode);
    // One edit serves all the rows, so the text of the last one is removed before typing.
    edit.SetWindowText("");
    g_beeps = 0;
    Type(edit.GetSafeHwnd(), c.typed);
    EXPECT_EQ(TextOf(edit.GetSafeHwnd()), c.text) << c.typed;
    EXPECT_EQ(g_beeps, c.beeps) << c.typed;
  }
}

// The keypad's decimal key types the layout's decimal sign: a comma on a German keyboard.
// A decimal field takes it as the point; an integer field refuses it, heard, as any comma.
TEST_F(EditControlsTest, KeypadDecimalCommaIsThePointOfADecimalField) {
  struct Case {
    int mode;
    const char* shown;
    int beeps;
  } const cases[] = {{CAdvEdit::kDecimal, "4.5", 0}, {CAdvEdit::kInteger, "45", 1}};
  // On a display the characters come as the display's text, not from the keys.
  platform::ui::SetCharactersFromTextInput(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    CAdvEdit edit;
    ASSERT_TRUE(edit.Create(kEditId, 0, c.mode, &parent, nullptr));
    g_beeps = 0;
    Type(edit.GetSafeHwnd(), "4");
    // The comma arrives between the press and the release of the keypad key, and that is what sets
    // it apart: a comma typed without the key is refused by a decimal field too.
    platform::ui::InjectKey(VK_DECIMAL, true);
    platform::ui::InjectCharacters(",");
    platform::ui::InjectKey(VK_DECIMAL, false);
    platform::ui::InjectCharacters("5");
    platform::ui::PumpMessages();
    EXPECT_EQ(TextOf(edit.GetSafeHwnd()), c.shown);
    EXPECT_EQ(g_beeps, c.beeps);
  }
  // The switch belongs to the platform layer and not to the edit, so it would stay on for later
  // tests.
  platform::ui::SetCharactersFromTextInput(false);
}

TEST_F(EditControlsTest, OctalOrDecimalFieldHasNoInputContextWhileFocused) {
  COctOrDecEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 80, 20), &parent, kEditId));
  const HWND hwnd = edit.GetSafeHwnd();
  // Fetched before the edit has the focus, while the context is still attached, to compare with at
  // the end.
  const HIMC own = ImmGetContext(hwnd);
  ASSERT_NE(own, nullptr);
  edit.SetFocus();
  EXPECT_EQ(ImmGetContext(hwnd), nullptr);
  edit.SetFocus();  // focus again without leaving keeps the context that was detached first
  parent.SetFocus();
  // Had the second focus stored the context anew, it would have stored null, and the window's own
  // one could not come back here.
  EXPECT_EQ(ImmGetContext(hwnd), own);
}

TEST_F(EditControlsTest, PinnedEditStaysInItsRectangleWhileAttached) {
  const HWND hwnd = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent.GetSafeHwnd(),
                                    nullptr, nullptr, nullptr);
  ASSERT_NE(hwnd, nullptr);
  CAutoEdit edit;
  EXPECT_EQ(edit.m_rect, CRect(0, 0, 0, 0));
  // Set before the window is attached, so that the rectangle already holds at the first move.
  edit.m_rect = CRect(20, 30, 120, 52);
  ASSERT_TRUE(edit.SubclassWindow(hwnd));
  MoveWindow(hwnd, 1, 2, 3, 4, TRUE);
  CRect rect;
  GetWindowRect(hwnd, &rect);
  // GetWindowRect answers in screen coordinates, while the pinned rectangle is in those of the
  // parent's client area.
  parent.ScreenToClient(&rect);
  EXPECT_EQ(rect, CRect(20, 30, 120, 52));
  edit.UnsubclassWindow();
  // Once detached, the same move takes effect: left 1 and width 3 give right 4, top 2 and height 4
  // give bottom 6.
  MoveWindow(hwnd, 1, 2, 3, 4, TRUE);
  GetWindowRect(hwnd, &rect);
  parent.ScreenToClient(&rect);
  EXPECT_EQ(rect, CRect(1, 2, 4, 6));
  DestroyWindow(hwnd);
}

// Thai and an emoji (a surrogate pair) have no place in the Chinese code page.
const std::u16string kOutsideCodePage = u"中文 \u0E01 \U0001F600 end";

TEST_F(EditControlsTest, UnicodeEditKeepsTextsTheCodePageCannotHold) {
  // Declared outside the block so that the handle can still be asked about after the edit object
  // is gone.
  HWND hwnd = nullptr;
  {
    CUnicodeEdit edit;
    EXPECT_TRUE(edit.GetText().IsEmpty());  // no window yet
    edit.SetText(u"ignored");
    ASSERT_TRUE(edit.Create(WS_VISIBLE, CRect(0, 0, 100, 20), &parent, kEditId));
    hwnd = edit.GetSafeHwnd();
    EXPECT_TRUE(IsWindowUnicode(hwnd));
    EXPECT_EQ(GetParent(hwnd), parent.GetSafeHwnd());
    // The handle is not in the framework's permanent map, so code that looks up a CWnd by handle
    // does not find this edit.
    EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
    edit.SetText(kOutsideCodePage.c_str());
    EXPECT_EQ(edit.GetText().Str(), kOutsideCodePage);
    // The length counts UTF-16 units, so the emoji counts as two.
    EXPECT_EQ(GetWindowTextLengthW(hwnd), static_cast<int>(kOutsideCodePage.size()));
    // The ANSI view of it is what the code page holds, the rest as '?'.
    EXPECT_EQ(TextOf(hwnd), platform::WideToAnsi(kOutsideCodePage));
    edit.ClearText();
    EXPECT_TRUE(edit.GetText().IsEmpty());

    // Cleared after the texts set by the program, so that the EN_CHANGE found below comes from the
    // typing.
    parent.commands.clear();
    TypeWide(hwnd, u"a\U0001F600\u0E01");
    EXPECT_EQ(edit.GetText().Str(), u"a\U0001F600\u0E01");
    EXPECT_NE(std::find(parent.commands.begin(), parent.commands.end(), std::pair<UINT, WORD>{kEditId, EN_CHANGE}),
              parent.commands.end());
    TypeWide(hwnd, u"\b\b");  // the second backspace takes the whole pair
    EXPECT_EQ(edit.GetText().Str(), u"a");
    // Narrow characters reach the Unicode edit as well. They follow the "a", which shows that
    // setting the focus again does not select the text for replacement.
    Type(hwnd, "bc");
    EXPECT_EQ(edit.GetText().Str(), u"abc");
  }
  // Destroying the object destroys its window.
  EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(EditControlsTest, UnicodeEditReadsAtMost2047Units) {
  CUnicodeEdit edit;
  ASSERT_TRUE(edit.Create(0, CRect(0, 0, 100, 20), &parent, kEditId));
  std::u16string text(3000, u'x');
  // A repeating alphabet makes a shifted or wrongly cut text differ, which equal letters would
  // hide.
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char16_t>(u'a' + i % 26);
  edit.SetText(text.c_str());
  // The control holds all 3000 units; the bound applies only to reading them.
  EXPECT_EQ(GetWindowTextLengthW(edit.GetSafeHwnd()), 3000);
  EXPECT_EQ(edit.GetText().Str(), text.substr(0, 2047));
  // A pair across the cut is left out whole rather than halved.
  text.replace(2046, 2, u"\U0001F600");
  // The pair takes the units 2046 and 2047, so a reading of 2047 units would end with its first
  // half; 2046 are returned instead.
  edit.SetText(text.c_str());
  EXPECT_EQ(edit.GetText().Str(), text.substr(0, 2046));
}

TEST_F(EditControlsTest, UnicodeListKeepsEntriesAndReadsThemBounded) {
  CUnicodeComboBox list;
  ASSERT_TRUE(list.Create(0, CRect(0, 0, 120, 100), &parent, kEditId));
  const HWND hwnd = list.GetSafeHwnd();
  EXPECT_TRUE(IsWindowUnicode(hwnd));
  // CBS_DROPDOWNLIST is made of two bits that other list styles use singly, so the masked value is
  // compared as a whole.
  EXPECT_EQ(GetWindowLongA(hwnd, GWL_STYLE) & (CBS_DROPDOWNLIST | WS_VISIBLE), CBS_DROPDOWNLIST | WS_VISIBLE);
  EXPECT_EQ(list.AddString(u"first"), 0);
  EXPECT_EQ(list.AddString(kOutsideCodePage.c_str()), 1);
  const std::u16string longEntry(3000, u'\u0E01');
  EXPECT_EQ(list.AddString(longEntry.c_str()), 2);
  EXPECT_EQ(list.GetCount(), 3);

  CStringW text;
  EXPECT_EQ(list.GetLBText(1, text), static_cast<int>(kOutsideCodePage.size()));
  EXPECT_EQ(text.Str(), kOutsideCodePage);
  // One unit of the buffer goes to the terminator, hence one less than its size.
  EXPECT_EQ(list.GetLBText(2, text), CUnicodeComboBox::kEntryBufferUnits - 1);
  EXPECT_EQ(text.Str(), longEntry.substr(0, CUnicodeComboBox::kEntryBufferUnits - 1));
  // Index 3 is one past the last entry. The failure also empties the text, which still held the
  // long entry.
  EXPECT_EQ(list.GetLBText(3, text), CB_ERR);
  EXPECT_TRUE(text.IsEmpty());

  list.SetCurSel(1);
  char16_t selected[64] = {};
  EXPECT_EQ(GetWindowTextW(hwnd, selected, 64), static_cast<int>(kOutsideCodePage.size()));
  EXPECT_EQ(std::u16string(selected), kOutsideCodePage);
  // The search starts before the first entry and ignores case, so "FIRST" finds entry 0.
  EXPECT_EQ(SendMessageW(hwnd, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"FIRST")), 0);

  list.ResetContent();
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.GetLBText(0, text), CB_ERR);
}

// A caller's buffer is filled to its size and not one unit further, whatever the text.
TEST_F(EditControlsTest, CallersBufferIsNeverWrittenPastItsSize) {
  CUnicodeEdit edit;
  ASSERT_TRUE(edit.Create(0, CRect(0, 0, 100, 20), &parent, kEditId));
  CUnicodeComboBox list;
  ASSERT_TRUE(list.Create(0, CRect(0, 30, 120, 100), &parent, kEditId + 1));
  constexpr char16_t kGuard = 0xA5A5;
  // The size includes the terminator: 4 leaves room for three units, so "abcdefgh" gives "abc".
  // With "ab" and a pair only one unit would be left for the pair, so it is dropped whole; size 5
  // holds it. Size 1 has room for the terminator alone.
  struct Case {
    std::u16string text;
    int size;
    std::u16string expected;
  } const cases[] = {
      {u"abcdefgh", 4, u"abc"},
      {u"ab\U0001F600", 4, u"ab"},  // the pair does not fit in the three units
      {u"ab\U0001F600", 5, u"ab\U0001F600"},
      {u"abc", 1, u""},
      {std::u16string(5000, u'z'), 8, u"zzzzzzz"},
  };
  for (const Case& c : cases) {
    edit.SetText(c.text.c_str());
    list.ResetContent();
    list.AddString(c.text.c_str());
    for (int source = 0; source < 2; ++source) {
      // Eight units lie behind the size the callee is told; one that no longer holds the guard
      // value shows a write past the end.
      std::vector<char16_t> buffer(static_cast<std::size_t>(c.size) + 8, kGuard);
      const int copied = source == 0 ? edit.GetText(buffer.data(), c.size) : list.GetLBText(0, buffer.data(), c.size);
      SCOPED_TRACE(source);
      EXPECT_EQ(copied, static_cast<int>(c.expected.size()));
      EXPECT_EQ(std::u16string(buffer.data()), c.expected);
      EXPECT_TRUE(std::all_of(buffer.begin() + c.size, buffer.end(), [](char16_t unit) { return unit == kGuard; }));
    }
  }
  // A size of 0 has no room even for the terminator, so the call must fail without writing.
  char16_t untouched = kGuard;
  EXPECT_EQ(list.GetLBText(0, &untouched, 0), CB_ERR);
  EXPECT_EQ(untouched, kGuard);
}

}  // namespace

// Each reading has a buffer of its own: an edit and a list read on a worker thread while the
// UI thread reads its own give every reader its own text.
TEST(UnicodeTextThreads, ReadersOnTwoThreadsEachGetTheirOwnText) {
  // Each thread makes a parent and controls of its own, because a window belongs to the thread
  // that created it. Mismatches go to a counter that only this thread writes while it runs.
  auto readOwnTexts = [](const std::u16string& mine, int* wrong) {
    kit_test::CTwoColourParent parent;
    CUnicodeEdit edit;
    CUnicodeComboBox list;
    if (!parent.Make() || !edit.Create(0, CRect(0, 0, 100, 20), &parent, 1) ||
        !list.Create(0, CRect(0, 30, 100, 80), &parent, 2)) {
      // A thread that could not make its windows counts as wrong, so the test cannot pass without
      // having read anything.
      ++*wrong;
      return;
    }
    edit.SetText(mine.c_str());
    list.AddString(mine.c_str());
    CStringW entry;
    for (int i = 0; i < 2000; ++i) {
      if (edit.GetText().Str() != mine) ++*wrong;
      if (list.GetLBText(0, entry) == CB_ERR || entry.Str() != mine) ++*wrong;
    }
    // DestroyWindow works only on the thread that made the window, so this happens here and not
    // after the join.
    list.DestroyWindow();
    edit.DestroyWindow();
    parent.DestroyWindow();
  };
  int workerWrong = 0;
  int uiWrong = 0;
  // The two texts differ in length and characters, so a reader that got the other's text would
  // notice.
  std::thread worker(readOwnTexts, std::u16string(300, u'\u0E01'), &workerWrong);
  readOwnTexts(u"\U0001F600 ui", &uiWrong);
  // The worker's counter may be read only after the join.
  worker.join();
  EXPECT_EQ(workerWrong, 0);
  EXPECT_EQ(uiWrong, 0);
}
