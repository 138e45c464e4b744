/*
 * Opens the print event editor on an event owned by the test, works its controls from a driver
 * script, and then compares that same event with what should have been written or left alone. The
 * script, the nested script for the variable dialog and the queued message box answers must be in
 * place before Run, because DoModal returns only after the editor has closed. Text and focus are
 * captured inside the script, while the windows still exist.
 */
#include "datafeatures/dialogs/DlgCustomPrintNodeEdit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "datafeatures/dialogs/DlgCustomPrintNodeVariable.h"
#include "datafeatures/support/DialogProject.h"

namespace {

using namespace dialog_test;
using Editor = CDlgCustomPrintNodeEdit;
using Event = CCustomPrintNode::tagPrintEvent;

// Serves both as the stored data type and as the index in the data type list, so the two
// numberings must agree.
constexpr int kSignedWord = 1;
constexpr int kRegisterD = 0;

HWND EventItem(HWND dialog, UINT id) { return GetDlgItem(dialog, static_cast<int>(id)); }
HWND LineItem(HWND dialog, UINT first, int line) { return EventItem(dialog, first + static_cast<UINT>(line)); }

std::vector<std::string> Choices(HWND list) {
  std::vector<std::string> texts;
  for (int i = 0; i < ListCount(list); ++i) texts.push_back(ListItem(list, i));
  return texts;
}

std::vector<std::string> ChildTexts(HWND dialog) {
  std::vector<std::string> texts;
  // A lambda converts to the callback type only if it captures nothing, so the vector travels
  // through the LPARAM. Returning TRUE keeps the enumeration going to the last child.
  EnumChildWindows(
      dialog,
      [](HWND child, LPARAM parameter) -> BOOL {
        reinterpret_cast<std::vector<std::string>*>(parameter)->push_back(WindowText(child));
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&texts));
  return texts;
}

class PrintEventEditor : public ::testing::Test {
 protected:
  explicit PrintEventEditor(int chinese = 0) : m_world(chinese) {}
  // A Signed Word trigger on D10 ">=" 7 whose second line prints D200 with a preamble.
  Event StoredEvent() {
    // Zeroed first, so the lines not filled in below carry no flags and count as empty.
    Event event{};
    event.station = 1;
    event.dataType = kSignedWord;
    event.addressType = kRegisterD;
    event.address = 10;
    // Zero-based position in the comparison list "==", "<>", ">", "<=", "<", ">=": 5 is the last
    // one.
    event.condition = 5;
    event.value[0] = 7;
    CCustomPrintNode::tagPrintLine& line = event.lines[1];
    // The flags tell which parts of the line are printed; the address and preamble fields alone do
    // not.
    line.flags = Editor::kHasVariable | Editor::kHasPreamble;
    line.station = 1;
    line.dataType = kSignedWord;
    line.addressType = kRegisterD;
    line.address = 200;
    line.integerPlaces = 5;
    std::strcpy(line.preamble, "Level");
    return event;
  }
  int Run(Event* event) {
    // The editor gets the caller's pointer, so after OK the results are read from that event.
    Editor dialog(event);
    return static_cast<int>(dialog.DoModal());
  }

  data_test::CDialogProject m_world;
  CDialogDriver& m_driver = m_world.Driver();
};

// The stored event shows in its rows; Bit offers only "==" and chooses it, and going back
// offers all six with "==" chosen; Cancel leaves the event as it was.
TEST_F(PrintEventEditor, ShowsTheEventAndTheComparisonsFollowTheType) {
  Event event = StoredEvent();
  const Event before = event;
  std::string caption, condition, value, preamble, variable;
  std::vector<std::string> asBit, back;
  std::string chosenAfterBit, chosenBack;
  std::vector<std::string> texts;
  m_driver.script = [&](HWND window) {
    caption = WindowText(window);
    texts = ChildTexts(window);
    condition = ListChosenText(EventItem(window, Editor::kConditionId));
    value = WindowText(EventItem(window, Editor::kIntegerValueId));
    preamble = WindowText(LineItem(window, Editor::kFirstPreambleId, 1));
    variable = WindowText(LineItem(window, Editor::kFirstVariableId, 1));
    // Index 0 is Bit. The lists are read after each change because the type change refills them;
    // the stored ">=" does not return with Signed Word.
    ChooseInList(EventItem(window, Editor::kDataTypeId), 0);
    asBit = Choices(EventItem(window, Editor::kConditionId));
    chosenAfterBit = ListChosenText(EventItem(window, Editor::kConditionId));
    ChooseInList(EventItem(window, Editor::kDataTypeId), kSignedWord);
    back = Choices(EventItem(window, Editor::kConditionId));
    chosenBack = ListChosenText(EventItem(window, Editor::kConditionId));
    // Gives Cancel a typed change to discard, which the byte comparison at the end would reveal.
    SetWindowTextA(LineItem(window, Editor::kFirstPostfixId, 3), "kg");
    Click(window, IDCANCEL);
  };
  EXPECT_EQ(Run(&event), IDCANCEL);
  EXPECT_EQ(caption, "New [customized print events]");
  // The trigger's rows say that they are the trigger's.
  for (const char* label : {"Trigger COM", "Trigger PLC Station", "Trigger Data Type"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), label), texts.end()) << label;
  // The search compares whole texts, so "Trigger PLC Station" does not count as a match for the
  // plain label.
  EXPECT_EQ(std::find(texts.begin(), texts.end(), "PLC Station"), texts.end());
  EXPECT_EQ(condition, ">=");
  EXPECT_EQ(value, "7");
  EXPECT_EQ(preamble, "Level");
  EXPECT_FALSE(variable.empty());
  EXPECT_EQ(asBit, std::vector<std::string>{"=="});
  EXPECT_EQ(chosenAfterBit, "==");
  EXPECT_EQ(back, (std::vector<std::string>{"==", "<>", ">", "<=", "<", ">="}));
  EXPECT_EQ(chosenBack, "==");
  EXPECT_EQ(std::memcmp(&event, &before, sizeof event), 0);
}

// A printout of nothing is refused; a single line feed is enough. Delete empties a line but
// keeps its variable's address for the next "...". OK writes the trigger and the print flags.
TEST_F(PrintEventEditor, DeleteKeepsTheAddressAndALineFeedIsAPrintout) {
  Event event = StoredEvent();
  std::string addressInEditor;
  // Runs in the variable dialog that "..." opens. Cancelling there leaves the deleted line without
  // a variable, so the event still prints nothing at the first OK.
  m_driver.nested = [&](HWND editor) {
    addressInEditor = WindowText(GetDlgItem(editor, static_cast<int>(CDlgCustomPrintNodeVariable::kRegisterAddressId)));
    Click(editor, IDCANCEL);
  };
  m_driver.answers = {IDOK};
  bool openAfterEmpty = false;
  m_driver.script = [&](HWND window) {
    // The second line is the only one with content, so deleting it empties the whole printout.
    Click(window, static_cast<int>(Editor::kFirstDeleteId + 1));
    Click(window, static_cast<int>(Editor::kFirstVariablePickId + 1));
    Click(window, IDOK);
    // Read right after the refused OK, since the second OK below does end the dialog.
    openAfterEmpty = !IsEnded(window);
    ChooseInList(LineItem(window, Editor::kFirstLineFeedId, 4), 1);
    ChooseInList(EventItem(window, Editor::kDateTimeId), 2);
    ChooseInList(EventItem(window, Editor::kOrderId), 1);
    SetWindowTextA(EventItem(window, Editor::kIntegerValueId), "-3");
    Click(window, IDOK);
  };
  EXPECT_EQ(Run(&event), IDOK);
  EXPECT_EQ(addressInEditor, "200");
  EXPECT_TRUE(openAfterEmpty);
  EXPECT_EQ(m_driver.boxes, std::vector<std::string>{"The printout cannot be empty, please enter details!"});
  EXPECT_EQ(event.lines[1].flags, 0);
  EXPECT_EQ(event.lines[1].address, 200);
  EXPECT_EQ(event.lines[1].preamble[0], '\0');
  EXPECT_EQ(event.lines[4].flags, Editor::kLineFeed);
  // Date/time choice 2 contributes 2 and order choice 1 contributes 4, so both share one field,
  // giving 6.
  EXPECT_EQ(event.printFlags, 2 + 4);
  // -3 as a 16-bit word is 0xFFFD, stored low byte first: 0xFD, then 0xFF.
  EXPECT_EQ(event.value[0], 0xFD);
  EXPECT_EQ(event.value[1], 0xFF);
  EXPECT_EQ(event.address, 10);
}

// A compile error on line 2's variable puts the focus there when the editor opens, and the
// error location is cleared.
TEST_F(PrintEventEditor, ErrorLocationFocusesTheLine) {
  Event event = StoredEvent();
  // The project owns this array and the editor reads it while opening, so it has to be filled
  // before Run.
  DWORD* focus = m_world.Project().GetErrorFocus();
  focus[2] = 151;
  // Puts 1 in the upper 16 bits, matching the zero-based line whose variable control should get
  // the focus.
  focus[3] = 1u << 16;
  bool focusedOnLine = false;
  m_driver.script = [&](HWND window) {
    focusedOnLine = GetFocus() == LineItem(window, Editor::kFirstVariableId, 1);
    Click(window, IDCANCEL);
  };
  EXPECT_EQ(Run(&event), IDCANCEL);
  EXPECT_TRUE(focusedOnLine);
  // Cleared even though the editor was cancelled, so opening it again would not jump to the same
  // error.
  EXPECT_EQ(m_world.Project().GetErrorFocus()[2], 0u);
}

class PrintEventEditorInChinese : public PrintEventEditor {
 protected:
  PrintEventEditorInChinese() : PrintEventEditor(1) {}
};

// Preambles keep their terminator in whole characters: 30 Latin characters whole, "A" and 29
// Chinese characters as "A" and 15; an emptied preamble clears its flag.
TEST_F(PrintEventEditorInChinese, PreamblesKeepTheirTerminator) {
  Event event = StoredEvent();
  std::string chinese;
  // 29 characters of two bytes make 58 bytes, 59 with the "A" put in front.
  for (int i = 0; i < 29; ++i) chinese += "\xB1\xA8";  // "报"
  const std::string latin(30, 'x');
  m_driver.script = [&](HWND window) {
    SetWindowTextA(LineItem(window, Editor::kFirstPreambleId, 0), latin.c_str());
    SetWindowTextA(LineItem(window, Editor::kFirstPreambleId, 2), ("A" + chinese).c_str());
    // Empties "Level" on the line that also has a variable, so only one of its two flags should
    // go.
    SetWindowTextA(LineItem(window, Editor::kFirstPreambleId, 1), "");
    Click(window, IDOK);
  };
  EXPECT_EQ(Run(&event), IDOK);
  EXPECT_EQ(std::string(event.lines[0].preamble), latin);
  EXPECT_EQ(event.lines[0].preamble[30], '\0');
  // "A" and 15 characters take 31 bytes; a sixteenth would bring the text to 33. The Latin text of
  // 30 bytes is below that limit and stays whole.
  EXPECT_EQ(std::string(event.lines[2].preamble), "A" + chinese.substr(0, 30));
  // Typing a preamble into an empty line sets its flag and nothing else; no variable appears with
  // it.
  EXPECT_EQ(event.lines[2].flags, Editor::kHasPreamble);
  EXPECT_EQ(event.lines[1].flags, Editor::kHasVariable);
}

}  // namespace
