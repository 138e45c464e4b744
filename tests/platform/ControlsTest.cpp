// The standard controls' message protocols, as tables of cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

#include "WindowTestSupport.h"
#include "platform/ui/ButtonControl.h"
#include "platform/ui/ComboBoxControl.h"
#include "platform/ui/EditControl.h"
#include "platform/ui/Input.h"
#include "platform/gdi/Surface.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Render.h"
#include "platform/ui/StaticControl.h"

using window_test::Log;
using window_test::WindowTest;

namespace {

// Each test puts its controls into one visible parent and judges them by what that parent hears.
// The parent's messages land in the shared Log, which is emptied once the parent is up; tests
// empty it again right before an action, so that messages from creating or preparing a control are
// not counted.
class ControlsTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    m_parent = Top("Recorder", WS_POPUP | WS_VISIBLE, {0, 0, 400, 300});
    window_test::Pump();
    Log().clear();
  }

  // The rectangle is in the parent's client coordinates and is turned into the width and height
  // that CreateWindowExA takes. For a child window the menu argument carries the control's id. For
  // a drop-down combo box the height covers the list as well as the field.
  HWND Make(const char* cls, DWORD style, int id = 10, const char* text = "", RECT rect = {10, 10, 110, 40}) {
    return CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, rect.left, rect.top, rect.right - rect.left,
                           rect.bottom - rect.top, m_parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr,
                           nullptr);
  }

  // The notification codes the parent got from `control`, in order.
  std::vector<WORD> Notifications(HWND control) const {
    // A control's WM_COMMAND has the notification code in the high word of wParam and the
    // control's handle in lParam. Matching the handle keeps the notifications of several controls
    // under one parent apart.
    std::vector<WORD> codes;
    for (const auto& entry : Log())
      if (entry.hwnd == m_parent && entry.message == WM_COMMAND && reinterpret_cast<HWND>(entry.lParam) == control)
        codes.push_back(HIWORD(entry.wParam));
    return codes;
  }

  // Holds at most 255 bytes and the terminator, which is ample for the texts used here.
  static std::string Text(HWND hwnd) {
    char buffer[256] = {};
    GetWindowTextA(hwnd, buffer, sizeof buffer);
    return buffer;
  }

  // Sends one WM_CHAR per byte, so a double-byte character arrives as two messages. The cast to
  // UCHAR is needed: a byte such as 0xD6 may be negative as a char and would otherwise be widened
  // into a quite different wParam.
  static void Type(HWND hwnd, const std::string& characters) {
    for (char c : characters) SendMessageA(hwnd, WM_CHAR, static_cast<UCHAR>(c), 1);
  }

  HWND m_parent = nullptr;
};

// Client coordinates. A control of the default size is 100 by 30, so (5, 5) lies on it and (500,
// 5) far to its right.
const LPARAM kInside = MAKELPARAM(5, 5);
const LPARAM kOutside = MAKELPARAM(500, 5);

}  // namespace

// Each row gets a fresh button, performs its actions in order, and then compares the check state
// and the notifications. No row may leave the button looking pressed.
TEST_F(ControlsTest, ButtonsCheckAndNotifyByStyle) {
  using Action = std::function<void(HWND)>;
  const Action click = [](HWND b) { SendMessageA(b, BM_CLICK, 0, 0); };
  const Action mouseInside = [](HWND b) {
    SendMessageA(b, WM_LBUTTONDOWN, MK_LBUTTON, kInside);
    SendMessageA(b, WM_LBUTTONUP, 0, kInside);
  };
  // Press on the button, leave it, release outside. The messages are sent straight to the button,
  // so the release reaches it without relying on mouse capture.
  const Action mouseAway = [](HWND b) {
    SendMessageA(b, WM_LBUTTONDOWN, MK_LBUTTON, kInside);
    SendMessageA(b, WM_MOUSEMOVE, MK_LBUTTON, kOutside);
    SendMessageA(b, WM_LBUTTONUP, 0, kOutside);
  };
  const Action space = [](HWND b) {
    SendMessageA(b, WM_KEYDOWN, VK_SPACE, 0);
    SendMessageA(b, WM_KEYUP, VK_SPACE, 0);
  };
  const Action check = [](HWND b) { SendMessageA(b, BM_SETCHECK, BST_CHECKED, 0); };
  const Action indeterminate = [](HWND b) { SendMessageA(b, BM_SETCHECK, BST_INDETERMINATE, 0); };
  const Action disable = [](HWND b) { EnableWindow(b, FALSE); };
  struct Case {
    const char* what;
    DWORD style;
    std::vector<Action> actions;
    LRESULT check;
    // Only user clicks and BM_CLICK notify. The rows that set the check with BM_SETCHECK expect
    // none.
    std::size_t clicks;
  } const cases[] = {
      {"push click", BS_PUSHBUTTON, {click}, BST_UNCHECKED, 1},
      {"push ignores checks", BS_DEFPUSHBUTTON, {check}, BST_UNCHECKED, 0},
      {"auto check box toggles", BS_AUTOCHECKBOX, {click}, BST_CHECKED, 1},
      {"auto check box twice", BS_AUTOCHECKBOX, {click, mouseInside}, BST_UNCHECKED, 2},
      {"plain check box only tells", BS_CHECKBOX, {click}, BST_UNCHECKED, 1},
      {"auto three-state cycles", BS_AUTO3STATE, {click, click}, BST_INDETERMINATE, 2},
      {"two states have no third", BS_CHECKBOX, {indeterminate}, BST_CHECKED, 0},
      {"three-state keeps it", BS_3STATE, {indeterminate}, BST_INDETERMINATE, 0},
      {"released away is no click", BS_AUTOCHECKBOX, {mouseAway}, BST_UNCHECKED, 0},
      {"space clicks", BS_AUTOCHECKBOX, {space}, BST_CHECKED, 1},
      {"disabled ignores clicks", BS_AUTOCHECKBOX, {disable, click}, BST_UNCHECKED, 0},
      {"owner-drawn click", BS_OWNERDRAW, {click}, BST_UNCHECKED, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HWND button = Make("Button", c.style);
    Log().clear();
    for (const Action& action : c.actions) action(button);
    EXPECT_EQ(SendMessageA(button, BM_GETCHECK, 0, 0), c.check);
    // Compares the whole list, so a notification of another kind fails the row just as a wrong
    // number of clicks does.
    EXPECT_EQ(Notifications(button), std::vector<WORD>(c.clicks, BN_CLICKED));
    EXPECT_EQ(SendMessageA(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
    DestroyWindow(button);
  }
}

// A group runs from one button with WS_GROUP up to the next, in the order of creation: a, b and c
// form one, and other starts a second. Clicking a and then c must leave only c checked there,
// while the earlier click on other stays untouched.
TEST_F(ControlsTest, AutoRadioButtonsCheckOneOfTheirGroup) {
  HWND a = Make("Button", BS_AUTORADIOBUTTON | WS_GROUP, 1);
  HWND b = Make("Button", BS_AUTORADIOBUTTON, 2);
  HWND c = Make("Button", BS_AUTORADIOBUTTON, 3);
  HWND other = Make("Button", BS_AUTORADIOBUTTON | WS_GROUP, 4);
  SendMessageA(other, BM_CLICK, 0, 0);
  SendMessageA(a, BM_CLICK, 0, 0);
  SendMessageA(c, BM_CLICK, 0, 0);
  const auto checks = [&] {
    std::vector<LRESULT> states;
    for (HWND button : {a, b, c, other}) states.push_back(SendMessageA(button, BM_GETCHECK, 0, 0));
    return states;
  };
  EXPECT_EQ(checks(), (std::vector<LRESULT>{0, 0, 1, 1}));
  EXPECT_TRUE(GetWindowLongA(c, GWL_STYLE) & WS_TABSTOP);  // the checked one is the group's stop
  EXPECT_FALSE(GetWindowLongA(a, GWL_STYLE) & WS_TABSTOP);
  EXPECT_EQ(SendMessageA(a, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_RADIOBUTTON);
}

TEST_F(ControlsTest, ButtonStateFollowsFocusAndPressing) {
  HWND button = Make("Button", BS_OWNERDRAW);
  SetFocus(button);
  SendMessageA(button, BM_SETSTATE, TRUE, 0);
  EXPECT_EQ(SendMessageA(button, BM_GETSTATE, 0, 0), static_cast<LRESULT>(BST_PUSHED | BST_FOCUS));
  // ButtonDrawState gives the same state in the ODS_ flags that an owner receives for drawing:
  // pressed becomes ODS_SELECTED.
  EXPECT_EQ(platform::ui::ButtonDrawState(button), ODS_SELECTED | ODS_FOCUS);
  EnableWindow(button, FALSE);  // loses the focus, and with it the press
  EXPECT_EQ(platform::ui::ButtonDrawState(button), ODS_DISABLED | ODS_GRAYED);
  // Made the default button (as a dialog does when it gets the focus) and back, it stays
  // owner-drawn and reports the default state for its owner to draw; a push button changes.
  HWND plain = Make("Button", BS_PUSHBUTTON, 12);
  for (HWND each : {button, plain}) {
    SendMessageA(each, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    SendMessageA(each, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    SendMessageA(each, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  }
  // The type bits hold a single kind of button, so storing BS_DEFPUSHBUTTON there would wipe out
  // BS_OWNERDRAW and the owner would no longer be asked to draw. Being the default shows only in
  // the dialog code checked next.
  EXPECT_EQ(GetWindowLongA(button, GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
  EXPECT_EQ(SendMessageA(button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
  EXPECT_EQ(GetWindowLongA(plain, GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
  SendMessageA(button, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  EXPECT_EQ(SendMessageA(button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
  HWND group = Make("Button", BS_GROUPBOX, 11, "Group", {0, 0, 300, 200});
  // A group box lies over the area of the controls it frames, so it lets the mouse through to what
  // is beneath it.
  EXPECT_EQ(SendMessageA(group, WM_NCHITTEST, 0, MAKELPARAM(20, 20)), HTTRANSPARENT);
}

TEST_F(ControlsTest, StaticsPassClicksThroughUnlessTheyNotify) {
  HWND label = Make("Static", SS_LEFT, 20, "label", {10, 10, 110, 40});
  HWND picture = Make("Static", SS_NOTIFY, 21, "", {10, 50, 110, 80});
  // Real clicks are needed here, since it is the hit test that decides who gets them. The parent
  // has no frame and sits at the screen's origin, so (20, 20) falls on the label and (20, 60) on
  // the picture. The label lets its click through to the parent; the picture keeps its own and
  // reports it.
  platform::ui::InjectClick({20, 20});
  platform::ui::InjectClick({20, 60});
  window_test::Pump();
  EXPECT_EQ(Notifications(label), std::vector<WORD>{});
  EXPECT_EQ(Notifications(picture), std::vector<WORD>{STN_CLICKED});
  bool parentGotClick = false;
  for (const auto& entry : Log()) parentGotClick |= entry.hwnd == m_parent && entry.message == WM_LBUTTONDOWN;
  EXPECT_TRUE(parentGotClick);
  // Setting an image returns the one held before, which is none at first; the handle just given is
  // then read back unchanged.
  EXPECT_EQ(SendMessageA(picture, STM_SETIMAGE, IMAGE_BITMAP, 0x1234), 0);
  EXPECT_EQ(SendMessageA(picture, STM_GETIMAGE, IMAGE_BITMAP, 0), 0x1234);
}

// A label marks its mnemonic as a button does: "&n" underlines n and "&&" shows one
// ampersand; SS_NOPREFIX shows the text as it is. Each pair draws the same pixels, but for
// the underline under the marked letter.
TEST_F(ControlsTest, LabelsTakeTheAmpersandAsTheMnemonicUnlessAskedNotTo) {
  struct Pair {
    const char* marked;
    const char* plain;  // drawn with SS_NOPREFIX
    bool underlined;
  };
  const Pair pairs[] = {{"Save &&Quit", "Save &Quit", false}, {"File &name:", "File name:", true},
                        {"Bl&ue:", "Blue:", true}};
  for (const Pair& pair : pairs) {
    SCOPED_TRACE(pair.marked);
    const HWND marked = Make("Static", SS_LEFT, 30, pair.marked, {10, 10, 150, 30});
    const HWND plain = Make("Static", SS_LEFT | SS_NOPREFIX, 31, pair.plain, {10, 40, 150, 60});
    const std::shared_ptr<platform::CSurface> a = platform::ui::RenderWindow(marked);
    const std::shared_ptr<platform::CSurface> b = platform::ui::RenderWindow(plain);
    ASSERT_TRUE(a && b);
    int inkRows = 0, differentAbove = 0, differentBelow = 0, lastInkRow = 0;
    // The pixel at the top left corner serves as the background, and whatever differs from it is
    // ink. The count only has to be above zero, because two blank pictures would match without
    // proving anything; the last row with ink shows where the unmarked letters end.
    for (int y = 0; y < b->Height(); ++y)
      for (int x = 0; x < b->Width(); ++x)
        if (b->PixelAt(x, y) != b->PixelAt(0, 0)) lastInkRow = std::max(lastInkRow, y), ++inkRows;
    ASSERT_GT(inkRows, 0);
    // Both labels are 140 by 20, so one loop fits both pictures. Differences are split near the
    // foot of the letters: with the last ink in row 14, rows 0 to 12 must be identical, and from
    // row 13 down a difference counts as the underline. A letter drawn differently or shifted
    // would show up in the upper part.
    for (int y = 0; y < a->Height(); ++y)
      for (int x = 0; x < a->Width(); ++x)
        if (a->PixelAt(x, y) != b->PixelAt(x, y)) ++(y < lastInkRow - 1 ? differentAbove : differentBelow);
    EXPECT_EQ(differentAbove, 0);
    EXPECT_EQ(differentBelow > 0, pair.underlined);
    DestroyWindow(marked);
    DestroyWindow(plain);
  }
}

TEST_F(ControlsTest, EditsTypeWithinTheirRules) {
  const std::string middle = "\xD6\xD0";  // a double-byte character of code page 936
  struct Case {
    const char* what;
    DWORD style;
    // 0 leaves the control's own limit in place. The limit counts bytes: in the half character
    // row, "a" fills one of two, so the two-byte character is refused as a whole and EN_MAXTEXT is
    // sent.
    WPARAM limit;
    std::string initial;
    // Both ends go to EM_SETSEL as byte positions. Equal values place the caret, and 0 with -1
    // selects the whole text; position 3 in the double-byte row is the end of "A" and its two-byte
    // neighbour.
    int selStart;
    int selEnd;
    std::string typed;
    std::string expected;
    // Counts EN_CHANGE, one for each edit and not for each byte: a double-byte character gives one
    // although it comes in two messages, and Enter gives one although it adds both a return and a
    // line feed.
    std::size_t changes;
    bool maxText;
  } const cases[] = {
      {"types at the caret", 0, 0, "", 0, 0, "abc", "abc", 3, false},
      {"replaces the selection", 0, 0, "hello", 0, -1, "x", "x", 1, false},
      {"backspace deletes the selection", 0, 0, "hello", 1, 3, "\b", "hlo", 1, false},
      {"numbers only", ES_NUMBER, 0, "", 0, 0, "1a5", "15", 2, false},
      {"limit stops typing", 0, 3, "", 0, 0, "abcd", "abc", 3, true},
      {"upper case", ES_UPPERCASE, 0, "", 0, 0, "ab", "AB", 2, false},
      {"read-only", ES_READONLY, 0, "keep", 4, 4, "x\b", "keep", 0, false},
      {"a double-byte character in two messages", 0, 0, "A", 1, 1, middle, "A" + middle, 1, false},
      {"backspace takes the whole character", 0, 0, "A" + middle, 3, 3, "\b", "A", 1, false},
      {"a half character never fits", 0, 2, "a", 1, 1, middle, "a", 0, true},
      {"Enter breaks a multi-line text", ES_MULTILINE, 0, "", 0, 0, "a\rb", "a\r\nb", 3, false},
      {"Enter does nothing on one line", 0, 0, "", 0, 0, "a\r", "a", 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HWND edit = Make("Edit", c.style, 30, c.initial.c_str());
    if (c.limit) SendMessageA(edit, EM_LIMITTEXT, c.limit, 0);
    // Text, limit and selection are all in place before the log is emptied, so only the typing is
    // counted.
    SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(c.selStart), c.selEnd);
    Log().clear();
    Type(edit, c.typed);
    EXPECT_EQ(Text(edit), c.expected);
    std::size_t changes = 0;
    bool maxText = false;
    // Other codes are passed over; the next test checks that EN_UPDATE comes before EN_CHANGE.
    for (WORD code : Notifications(edit)) {
      changes += code == EN_CHANGE;
      maxText |= code == EN_MAXTEXT;
    }
    EXPECT_EQ(changes, c.changes);
    EXPECT_EQ(maxText, c.maxText);
    DestroyWindow(edit);
  }
}

TEST_F(ControlsTest, EditSelectionTextAndModifiedFlag) {
  HWND edit = Make("Edit", ES_PASSWORD, 31, "secret");
  EXPECT_EQ(SendMessageA(edit, EM_GETPASSWORDCHAR, 0, 0), '*');
  EXPECT_FALSE(SendMessageA(edit, EM_GETMODIFY, 0, 0));
  DWORD start = 0;
  DWORD end = 0;
  SendMessageA(edit, EM_SETSEL, 2, 100);  // clamped to the text
  // EM_GETSEL answers twice, through the two pointers and packed into the result's low and high
  // words. The requested end of 100 has become 6, the length of "secret".
  EXPECT_EQ(SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end)),
            MAKELONG(2, 6));
  EXPECT_EQ(end, 6u);
  // A start of -1 drops the selection at the caret, and the highlight is drawn away.
  ValidateRect(edit, nullptr);
  SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(-1), 0);
  EXPECT_EQ(SendMessageA(edit, EM_GETSEL, 0, 0), MAKELONG(6, 6));
  // The window was validated just before the message, so an update area now can only come from the
  // selection change.
  EXPECT_TRUE(GetUpdateRect(edit, nullptr, FALSE));
  SendMessageA(edit, EM_SETSEL, 4, 1);  // backwards is the same selection
  // Positions 1 to 4 cover "ecr", so "secret" becomes "sXYet". Unlike setting the whole text, this
  // counts as an edit and raises the modified flag.
  SendMessageA(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("XY"));
  EXPECT_EQ(Text(edit), "sXYet");
  EXPECT_TRUE(SendMessageA(edit, EM_GETMODIFY, 0, 0));
  // Home brings the caret to the front, so Delete takes the "s".
  SendMessageA(edit, WM_KEYDOWN, VK_HOME, 0);
  SendMessageA(edit, WM_KEYDOWN, VK_DELETE, 0);
  EXPECT_EQ(Text(edit), "XYet");
  Log().clear();
  SetWindowTextA(edit, "fresh");
  EXPECT_FALSE(SendMessageA(edit, EM_GETMODIFY, 0, 0));  // set by the program, not the user
  EXPECT_EQ(Notifications(edit), (std::vector<WORD>{EN_UPDATE, EN_CHANGE}));
  SendMessageA(edit, EM_SETREADONLY, TRUE, 0);
  EXPECT_TRUE(GetWindowLongA(edit, GWL_STYLE) & ES_READONLY);
  Log().clear();
  SetFocus(edit);
  SetFocus(m_parent);
  EXPECT_EQ(Notifications(edit), (std::vector<WORD>{EN_SETFOCUS, EN_KILLFOCUS}));
  const std::string wide = "a\xD6\xD0";
  SetWindowTextA(edit, wide.c_str());
  char small[3] = {};
  // Three bytes would hold "a", the first half of the character and the terminator. The copy stops
  // before the half instead, so a caller never gets a broken character.
  EXPECT_EQ(GetWindowTextA(edit, small, sizeof small), 1);  // the character does not fit whole
  EXPECT_STREQ(small, "a");
}

TEST_F(ControlsTest, ComboBoxesFindTextsAsTheListDoes) {
  HWND combo = Make("ComboBox", CBS_DROPDOWNLIST, 40, "", {10, 10, 150, 200});
  for (const char* text : {"Serial", "serial port", "Ethernet", "USB"})
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  struct Case {
    UINT message;
    // The search starts behind this index and wraps round: from 0 "ser" finds entry 1, and from 1
    // it comes back to 0. With -1 it starts at the top, and the row with 10 shows that an index
    // past the end still finds its text.
    int start;
    const char* text;
    LRESULT expected;
  } const cases[] = {
      {CB_FINDSTRING, -1, "ser", 0},          {CB_FINDSTRING, 0, "ser", 1},
      {CB_FINDSTRING, 1, "ser", 0},           {CB_FINDSTRING, 10, "usb", 3},
      {CB_FINDSTRING, -1, "x", CB_ERR},       {CB_FINDSTRINGEXACT, -1, "SERIAL", 0},
      {CB_FINDSTRINGEXACT, -1, "seria", CB_ERR}, {CB_SELECTSTRING, -1, "eth", 2},
      {CB_SELECTSTRING, -1, "none", CB_ERR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SendMessageA(combo, c.message, static_cast<WPARAM>(c.start), reinterpret_cast<LPARAM>(c.text)), c.expected);
  }
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 2);  // a failed selection keeps the last one
  EXPECT_EQ(Text(combo), "Ethernet");
}

TEST_F(ControlsTest, ComboBoxItemsSelectionAndData) {
  HWND combo = Make("ComboBox", CBS_DROPDOWNLIST | CBS_SORT, 41, "", {10, 10, 150, 200});
  for (const char* text : {"b", "D", "a", "c"}) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  // Joins all entries into one string, which shows their order at a glance, and checks on the way
  // that the length returned with each text equals the one CB_GETLBTEXTLEN reports.
  const auto items = [&] {
    std::string all;
    const LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      char text[16] = {};
      EXPECT_EQ(SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text)),
                SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0));
      all += text;
    }
    return all;
  };
  EXPECT_EQ(items(), "abcD");  // sorted without case
  EXPECT_EQ(SendMessageA(combo, CB_SETCURSEL, 2, 0), 2);
  // CB_INSERTSTRING puts the text where it is told even in a sorted box. The list is now first, a,
  // b, c, D, so the selected "c" has gone from 2 to 3.
  EXPECT_EQ(SendMessageA(combo, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("first")), 0);
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 3);  // the selection moved with its item
  EXPECT_EQ(SendMessageA(combo, CB_SETITEMDATA, 3, 0xBEEF), CB_OKAY);
  EXPECT_EQ(SendMessageA(combo, CB_GETITEMDATA, 3, 0), 0xBEEF);
  EXPECT_EQ(SendMessageA(combo, CB_GETITEMDATA, 9, 0), CB_ERR);
  // Returns the number of entries left, four of five. What remains is first, a, b, D, so index 9
  // is refused below and index 1 is "a".
  EXPECT_EQ(SendMessageA(combo, CB_DELETESTRING, 3, 0), 4);
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), CB_ERR);  // the selected item went
  EXPECT_EQ(SendMessageA(combo, CB_SETCURSEL, 7, 0), CB_ERR);
  EXPECT_EQ(SendMessageA(combo, CB_GETLBTEXT, 7, 0), CB_ERR);
  EXPECT_EQ(SendMessageA(combo, CB_INSERTSTRING, 9, reinterpret_cast<LPARAM>("x")), CB_ERR);
  SendMessageA(combo, CB_SETCURSEL, 1, 0);
  EXPECT_EQ(Text(combo), "a");
  EXPECT_EQ(SendMessageA(combo, CB_RESETCONTENT, 0, 0), CB_OKAY);
  EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(Text(combo), "");
}

TEST_F(ControlsTest, ComboBoxDropDownAndKeysNotifyTheParent) {
  HWND combo = Make("ComboBox", CBS_DROPDOWNLIST, 42, "", {10, 10, 150, 200});
  for (const char* text : {"Off", "Serial", "Ethernet"}) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  SetFocus(combo);
  const auto key = [&](WPARAM vk) { SendMessageA(combo, WM_KEYDOWN, vk, 0); };
  // Injected as real input instead of being sent to the box, because Down must arrive as a system
  // key while Alt is held. It goes to the window with the focus, which is why the focus is set
  // first.
  const auto altDown = [] {
    for (const auto& [vk, down] : {std::pair{VK_LMENU, true}, {VK_DOWN, true}, {VK_DOWN, false}, {VK_LMENU, false}})
      platform::ui::InjectKey(vk, down);
    window_test::Pump();
  };
  // The steps form one story: each starts from the selection and the open or closed list that the
  // one before left, so they cannot be reordered. While the list is closed a key decides at once,
  // with CBN_SELCHANGE and CBN_SELENDOK together. While it is open a move is only provisional:
  // Return confirms it, and Escape goes back to the selection from before opening, with another
  // CBN_SELCHANGE only if that changes something.
  struct Step {
    std::function<void()> action;
    std::vector<WORD> notifications;
    LRESULT selection;
    bool dropped;
  } const steps[] = {
      {[&] { key(VK_DOWN); }, {CBN_SELCHANGE, CBN_SELENDOK}, 0, false},
      {[&] { SendMessageA(combo, WM_CHAR, 'e', 0); }, {CBN_SELCHANGE, CBN_SELENDOK}, 2, false},
      {[&] { SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0); }, {CBN_DROPDOWN}, 2, true},
      {[&] { key(VK_UP); }, {CBN_SELCHANGE}, 1, true},
      {[&] { key(VK_ESCAPE); }, {CBN_SELCHANGE, CBN_SELENDCANCEL, CBN_CLOSEUP}, 2, false},
      {[&] { key(VK_F4); }, {CBN_DROPDOWN}, 2, true},
      {[&] { key(VK_HOME); }, {CBN_SELCHANGE}, 0, true},
      {[&] { key(VK_RETURN); }, {CBN_SELENDOK, CBN_CLOSEUP}, 0, false},
      {[&] { key(VK_UP); }, {}, 0, false},  // nothing above the first
      {altDown, {CBN_DROPDOWN}, 0, true},      // as a system key, with Alt held
      {[&] { key(VK_ESCAPE); }, {CBN_SELENDCANCEL, CBN_CLOSEUP}, 0, false},
      {[&] { SendMessageA(combo, CB_SETCURSEL, 1, 0); }, {}, 1, false},  // the program's choice is silent
  };
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    // Emptied for each step, so a row lists only what its own action caused; an empty list means
    // that the parent must hear nothing.
    Log().clear();
    steps[i].action();
    EXPECT_EQ(Notifications(combo), steps[i].notifications);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), steps[i].selection);
    EXPECT_EQ(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0) != 0, steps[i].dropped);
  }
}

// A person opens the list with a click on the field and picks an entry with a second click on
// the list; the window that holds the box stays the active one.
TEST_F(ControlsTest, AClickOnAnEntryOfTheOpenListChoosesIt) {
  HWND combo = Make("ComboBox", CBS_DROPDOWNLIST, 44, "", {10, 10, 150, 200});
  for (const char* text : {"Down", "Up", "Left"}) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  SendMessageA(combo, CB_SETCURSEL, 0, 0);
  SetActiveWindow(m_parent);
  SetFocus(combo);
  // The box starts at (10, 10) and is 140 wide, so this point lies on its field.
  platform::ui::InjectClick({60, 15});
  window_test::Pump();
  ASSERT_NE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0), 0);
  // The list hangs under the field, one row per entry inside its border.
  RECT field{};
  GetWindowRect(combo, &field);
  const LONG row = static_cast<LONG>(SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0));
  Log().clear();
  // One pixel of border, one full row and half of the next lead to the middle of the second entry.
  // With rows of 16 that is 25 pixels below the field.
  platform::ui::InjectClick({(field.left + field.right) / 2, field.bottom + 1 + row + row / 2});
  window_test::Pump();
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(Text(combo), "Up");
  EXPECT_EQ(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0), 0);
  // The log was emptied after the list had opened, so CBN_DROPDOWN is absent. The choice is
  // reported before the closing, which lets a parent tell a list closed by choosing from one that
  // was cancelled.
  EXPECT_EQ(Notifications(combo), (std::vector<WORD>{CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
  EXPECT_EQ(GetActiveWindow(), m_parent);
  EXPECT_EQ(GetFocus(), combo);
}

TEST_F(ControlsTest, DropDownComboBoxesKeepTheirTypedText) {
  HWND combo = Make("ComboBox", CBS_DROPDOWN, 43, "", {10, 10, 150, 200});
  // A box of this style holds a real edit control as its child. The typing below goes to that
  // child, while the parent is told in the combo box's name.
  HWND edit = GetDlgItem(combo, kComboEditId);
  ASSERT_NE(edit, nullptr);
  SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("COM1"));
  SendMessageA(combo, CB_SETCURSEL, 0, 0);
  EXPECT_EQ(Text(edit), "COM1");
  SetFocus(combo);
  EXPECT_EQ(GetFocus(), edit);  // the edit field takes the focus
  SendMessageA(combo, CB_LIMITTEXT, 6, 0);
  Log().clear();
  // Puts the caret behind "COM1" with nothing selected, so that typing adds to the text instead of
  // replacing it.
  SendMessageA(edit, EM_SETSEL, 4, 4);
  // Four characters are there and the limit is six, so "0" and "x" get in and "y" and "z" are
  // refused. Only the two accepted ones give CBN_EDITCHANGE.
  Type(edit, "0xyz");
  EXPECT_EQ(Text(combo), "COM10x");
  std::size_t edits = 0;
  for (WORD code : Notifications(combo)) edits += code == CBN_EDITCHANGE;
  EXPECT_EQ(edits, 2u);
  SetWindowTextA(combo, "typed");
  EXPECT_EQ(Text(edit), "typed");
  Log().clear();
  // The focus leaves the inner edit field, and the parent hears of it once, from the combo box and
  // not also from the edit.
  SetFocus(m_parent);
  EXPECT_EQ(Notifications(combo), std::vector<WORD>{CBN_KILLFOCUS});
}

TEST_F(ControlsTest, OwnerDrawnComboBoxesAskTheirParentForItemHeights) {
  // The window procedure below has to be a plain function pointer, so its lambda can capture
  // nothing; a static variable is reachable without a capture. It keeps its contents if the test
  // is run again, hence the clear.
  static std::vector<UINT> asked;
  asked.clear();
  WNDCLASSA owner{};
  owner.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (message == WM_MEASUREITEM) {
      auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      asked.push_back(item->itemID);
      // The id -1 asks for the field and 0 for the rows of the list. Different heights show that
      // the two answers are not mixed up.
      item->itemHeight = item->itemID == static_cast<UINT>(-1) ? 24 : 30;
      return TRUE;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
  };
  owner.lpszClassName = "MeasuringOwner";
  RegisterClassA(&owner);
  HWND parent = Top("MeasuringOwner", WS_POPUP);
  HWND combo = CreateWindowExA(0, "ComboBox", "", WS_CHILD | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, 0, 0, 100, 200,
                               parent, reinterpret_cast<HMENU>(44), nullptr, nullptr);
  // Both questions come while the box is being created, before it has any entry, so the parent
  // must exist and be able to answer by then. With a fixed height one question serves all rows.
  EXPECT_EQ(asked, (std::vector<UINT>{static_cast<UINT>(-1), 0}));
  EXPECT_EQ(SendMessageA(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0), 24);
  EXPECT_EQ(SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0), 30);
  // Without CBS_HASSTRINGS an item is the caller's value.
  EXPECT_EQ(SendMessageA(combo, CB_ADDSTRING, 0, 0x5151), 0);
  EXPECT_EQ(SendMessageA(combo, CB_GETITEMDATA, 0, 0), 0x5151);
  // The search compares the value itself. Taking 0x5151 for the address of a text, as a box with
  // strings does, would read memory that does not belong to the test.
  EXPECT_EQ(SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), 0x5151), 0);
}
