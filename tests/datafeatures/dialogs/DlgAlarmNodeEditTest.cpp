/*
 * Drives the editor of a single alarm and compares the alarm record it was given. The script runs
 * inside DoModal: it chooses, types and clicks, and keeps window texts and the focus in local
 * variables, because the windows are gone once DoModal returns. An accepted OK writes the fields
 * to the alarm, while a refused OK followed by Cancel must leave it as it was. The last test opens
 * no dialog and takes an event text through its stored form, a save and a load.
 */
#include "datafeatures/dialogs/DlgAlarmNodeEdit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "datafeatures/AlarmDataNode.h"
#include "datafeatures/support/DialogProject.h"
#include "devices/compiler/UnicodeStringMG.h"
#include "foundation/gui/UnicodeEdit.h"
#include "platform/ui/WideWindow.h"
#include "platform/win/CodePage.h"
#include "platform/win/StringW.h"

namespace {

using namespace dialog_test;
using AlarmNodeEditDlg = CDlgAlarmNodeEdit;

HWND Item(HWND dialog, UINT id) { return GetDlgItem(dialog, static_cast<int>(id)); }

// Uses the wide call, so the characters need not exist in the system code page.
void TypeEvent(HWND dialog, const char16_t* text) { SetWindowTextW(Item(dialog, AlarmNodeEditDlg::kEventTextId), text); }

// An alarm of the table: number 1, Signed Word on D100, "> 0x1234", text "Hot".
CAlarmDataNode SignedWordAlarm() {
  CAlarmDataNode alarm;
  tagAlarmInfoNode& info = alarm.Info();
  // With a number the editor treats the alarm as one of the table and shows its stored fields; a
  // freshly built alarm opens as a new one, on defaults.
  info.number = 1;
  info.type = 3;
  info.priority = 2;
  info.port = 1;
  info.station = 7;
  info.dataType = AlarmNodeEditDlg::kSignedWord;
  info.address = 100;
  info.condition = 2;
  // The low byte comes first: 0x34, 0x12 is 0x1234, shown in the editor as 4660.
  info.triggerValue[0] = 0x34;
  info.triggerValue[1] = 0x12;
  alarm.SetText("Hot");
  return alarm;
}

class AlarmEditor : public ::testing::Test {
 protected:
  data_test::CDialogProject m_world;
  CDialogDriver& m_driver = m_world.Driver();
};

// An alarm of the table opens with its fields; turned into a bit alarm it writes only the
// value's first byte, and the event's two lines are stored as one.
TEST_F(AlarmEditor, ExistingAlarmReopensAndBitKeepsTheSecondValueByte) {
  CAlarmDataNode alarm = SignedWordAlarm();
  std::vector<std::string> shown;
  int comparisonsOnBit = 0;
  m_driver.script = [&](HWND window) {
    // The list fields are read first and the edit fields second; the expected texts below follow
    // that order.
    for (UINT id : {AlarmNodeEditDlg::kCategoryId, AlarmNodeEditDlg::kPriorityId, AlarmNodeEditDlg::kPortId, AlarmNodeEditDlg::kDataTypeId, AlarmNodeEditDlg::kConditionId})
      shown.push_back(ListChosenText(Item(window, id)));
    for (UINT id : {AlarmNodeEditDlg::kStationId, AlarmNodeEditDlg::kRegisterAddressId, AlarmNodeEditDlg::kIntegerValueId, AlarmNodeEditDlg::kEventTextId})
      shown.push_back(WindowText(Item(window, id)));
    // Switching to Bit reduces the comparisons to one and brings in the coil fields, so it has to
    // come before they are filled.
    ChooseInList(Item(window, AlarmNodeEditDlg::kDataTypeId), AlarmNodeEditDlg::kBit);
    comparisonsOnBit = ListCount(Item(window, AlarmNodeEditDlg::kConditionId));
    ChooseInList(Item(window, AlarmNodeEditDlg::kCoilTypeId), data_test::kFX2NCoilM);
    SetWindowTextA(Item(window, AlarmNodeEditDlg::kCoilAddressId), "12");
    // Choice 0 is OFF and stores a trigger byte of 0.
    ChooseInList(Item(window, AlarmNodeEditDlg::kOnOffId), 0);
    TypeEvent(window, u"  Tank 1\r\nhigh  ");
    Click(window, IDOK);
  };
  AlarmNodeEditDlg dialog(&alarm);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  // Port 1 is shown as COM2 and priority 2 as High, so the texts differ from the stored numbers.
  EXPECT_EQ(shown, (std::vector<std::string>{"3", "High", "COM2", "Signed Word", ">", "7", "100", "4660", "Hot"}));
  EXPECT_EQ(comparisonsOnBit, 1);
  const tagAlarmInfoNode& info = alarm.Info();
  EXPECT_EQ(info.dataType, AlarmNodeEditDlg::kBit);
  EXPECT_EQ(info.addressType, data_test::kFX2NCoilM);
  EXPECT_EQ(info.address, 12);
  // The stored comparison was 2, ">", which a bit alarm does not offer.
  EXPECT_EQ(info.condition, 0);
  EXPECT_EQ(info.triggerValue[0], 0);
  EXPECT_EQ(info.triggerValue[1], 0x12) << "the second byte of the former word stays";
  // Blanks at both ends go, and the line break is removed without a blank in its place, so "1" and
  // "high" meet.
  EXPECT_STREQ(alarm.GetText(), "Tank 1high");
}

// Values by data type, stored and shown again; the condition list keeps its choice while it
// is offered and falls back to "==" on a bit alarm.
TEST_F(AlarmEditor, ValuesRoundTripByDataType) {
  // Bytes are stored low first. The word types write two bytes and leave the 0xAA filler in the
  // other two; the double word and float types write all four. -70000 is 0xFFFEEE90, stored as 90
  // EE FE FF.
  const struct {
    int dataType;
    const char* entered;
    BYTE stored[4];
    const char* shown;
  } cases[] = {
      {1, "-5", {0xFB, 0xFF, 0xAA, 0xAA}, "-5"},
      {2, "65535", {0xFF, 0xFF, 0xAA, 0xAA}, "65535"},
      {3, "-70000", {0x90, 0xEE, 0xFE, 0xFF}, "-70000"},
      {4, "4000000000", {0x00, 0x28, 0x6B, 0xEE}, "4000000000"},
      {5, "1.5", {0x00, 0x00, 0xC0, 0x3F}, "1.500"},
  };
  for (const auto& c : cases) {
    CAlarmDataNode alarm;
    // A filler that none of the entered values produces makes the bytes the editor did not write
    // visible.
    std::memset(alarm.Info().triggerValue, 0xAA, 4);
    m_driver.script = [&](HWND window) {
      ChooseInList(Item(window, AlarmNodeEditDlg::kDataTypeId), c.dataType);
      // Choice 5 is a comparison a bit alarm does not offer, so the fallback below shows as a
      // change.
      ChooseInList(Item(window, AlarmNodeEditDlg::kConditionId), 5);
      SetWindowTextA(Item(window, c.dataType == AlarmNodeEditDlg::kFloat ? AlarmNodeEditDlg::kFloatValueId : AlarmNodeEditDlg::kIntegerValueId), c.entered);
      // OK refuses an empty event text, so each case needs one.
      TypeEvent(window, u"Event");
      Click(window, IDOK);
    };
    AlarmNodeEditDlg dialog(&alarm);
    ASSERT_EQ(dialog.DoModal(), IDOK) << c.entered;
    EXPECT_EQ(std::memcmp(alarm.Info().triggerValue, c.stored, 4), 0) << c.entered;
    // Marks the alarm as one of the table, so that the second dialog shows the stored value.
    alarm.Info().number = 1;
    std::string shown, afterBit, afterBack;
    m_driver.script = [&](HWND window) {
      shown = WindowText(Item(window, c.dataType == AlarmNodeEditDlg::kFloat ? AlarmNodeEditDlg::kFloatValueId : AlarmNodeEditDlg::kIntegerValueId));
      HWND condition = Item(window, AlarmNodeEditDlg::kConditionId);
      ChooseInList(Item(window, AlarmNodeEditDlg::kDataTypeId), AlarmNodeEditDlg::kBit);
      afterBit = ListChosenText(condition);
      // Going back to the former data type does not bring the former comparison back: "==" is
      // offered there too, so the list keeps it.
      ChooseInList(Item(window, AlarmNodeEditDlg::kDataTypeId), c.dataType);
      afterBack = ListChosenText(condition);
      Click(window, IDCANCEL);
    };
    AlarmNodeEditDlg again(&alarm);
    again.DoModal();
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(afterBit, "==");
    EXPECT_EQ(afterBack, "==");
  }
}

// OK checks the fields in order, names the first empty one and keeps the dialog open with
// the alarm untouched.
TEST_F(AlarmEditor, EmptyFieldsAreRefusedInOrder) {
  // Each case empties a field that its data type uses: a bit alarm has a coil address, the others
  // a register address, and a float has a value field of its own.
  const struct {
    int dataType;
    UINT emptied;
    const char* box;
  } cases[] = {
      {0, AlarmNodeEditDlg::kStationId, "Please input valid data. (PLC Station)"},
      {0, AlarmNodeEditDlg::kCoilAddressId, "Please input valid data. (Coil Address)"},
      {3, AlarmNodeEditDlg::kRegisterAddressId, "Please input valid data. (Register Address)"},
      {3, AlarmNodeEditDlg::kIntegerValueId, "Please input valid data. (Trigger)"},
      {5, AlarmNodeEditDlg::kFloatValueId, "Please input valid data. (Trigger)"},
      {5, AlarmNodeEditDlg::kEventTextId, "Please input valid data. (Event information)"},
  };
  for (const auto& c : cases) {
    CAlarmDataNode alarm = SignedWordAlarm();
    m_driver.boxes.clear();
    m_driver.answers = {IDOK};
    // Starts as true so that a script that never ran fails the check below.
    bool ended = true;
    HWND field = nullptr, focused = nullptr;
    m_driver.script = [&](HWND window) {
      ChooseInList(Item(window, AlarmNodeEditDlg::kDataTypeId), c.dataType);
      field = Item(window, c.emptied);
      // Blanks and a line break count as empty too.
      SetWindowTextA(field, " \r\n ");
      Click(window, IDOK);
      // The state and the focus are read before Cancel, which ends the dialog and would change
      // both.
      ended = IsEnded(window);
      focused = GetFocus();
      Click(window, IDCANCEL);
    };
    AlarmNodeEditDlg dialog(&alarm);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_FALSE(ended) << c.box;
    ASSERT_EQ(m_driver.boxes.size(), 1u) << c.box;
    EXPECT_EQ(m_driver.boxes[0], c.box);
    EXPECT_EQ(focused, field) << c.box;
    // The script chose another data type in each case, so finding Signed Word here shows that the
    // refused OK wrote nothing.
    EXPECT_EQ(alarm.Info().dataType, AlarmNodeEditDlg::kSignedWord);
  }
}

// A station past the one byte a panel keeps is refused with the range it must lie in, as
// the pane and the address pickers refuse it; the alarm keeps its station.
TEST_F(AlarmEditor, StationPastAByteIsRefusedWithItsRange) {
  // The value counts, not the number of digits: "0255" is taken as 255. 256 is the first number
  // refused, and 0 and 255 are the ends that are still accepted. A refused entry leaves the
  // station at 7.
  const struct {
    const char* typed;
    bool refused;
    int stored;
  } cases[] = {{"999", true, 7}, {"256", true, 7}, {"0255", false, 255}, {"255", false, 255}, {"0", false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    CAlarmDataNode alarm = SignedWordAlarm();
    m_driver.boxes.clear();
    m_driver.answers = {IDOK};
    bool ended = false;
    m_driver.script = [&](HWND window) {
      SetWindowTextA(Item(window, AlarmNodeEditDlg::kStationId), c.typed);
      Click(window, IDOK);
      ended = IsEnded(window);
      // An accepted OK has already ended the dialog, so Cancel is clicked only while it is still
      // open.
      if (!ended) Click(window, IDCANCEL);
    };
    AlarmNodeEditDlg dialog(&alarm);
    EXPECT_EQ(dialog.DoModal(), c.refused ? IDCANCEL : IDOK);
    EXPECT_EQ(ended, !c.refused);
    if (c.refused) {
      ASSERT_EQ(m_driver.boxes.size(), 1u);
      EXPECT_EQ(m_driver.boxes[0], "The station is invalid, please enter a number between [0, 255].");
    } else {
      EXPECT_TRUE(m_driver.boxes.empty());
    }
    EXPECT_EQ(alarm.Info().station, c.stored);
  }
}

// A trigger its data type cannot hold is refused with that type's range, the focus on the
// value and the alarm untouched, instead of keeping the low bits of the digits it has.
TEST_F(AlarmEditor, TriggerPastItsTypeIsRefusedWithTheTypesRange) {
  // The message shows the limits with two decimals even for whole-number types.
  constexpr char kSignedWord[] = "The value is out of range [-32768.00, 32767.00], Please re-enter!";
  // 32768 and -32768 bracket the signed limit, one refused and one taken. Keeping only the low 16
  // bits of 9999999999, 0x2540BE3FF, would have stored 0xE3FF, that is -7169. 4294967296 is one
  // past the largest unsigned double word, and its low 32 bits are all 0.
  const struct {
    int dataType;
    const char* typed;
    const char* box;  // null: taken
  } cases[] = {
      {1, "abc99999999999", kSignedWord},
      {1, "9999999999", kSignedWord},
      {1, "32768", kSignedWord},
      {1, "-32768", nullptr},
      {2, "-1", "The value is out of range [0.00, 65535.00], Please re-enter!"},
      {4, "4294967296", "The value is out of range [0.00, 4294967295.00], Please re-enter!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    CAlarmDataNode alarm = SignedWordAlarm();
    m_driver.boxes.clear();
    m_driver.answers = {IDOK};
    bool ended = false;
    HWND value = nullptr, focused = nullptr;
    m_driver.script = [&](HWND window) {
      ChooseInList(Item(window, AlarmNodeEditDlg::kDataTypeId), c.dataType);
      value = Item(window, AlarmNodeEditDlg::kIntegerValueId);
      SetWindowTextA(value, c.typed);
      Click(window, IDOK);
      ended = IsEnded(window);
      focused = GetFocus();
      if (!ended) Click(window, IDCANCEL);
    };
    AlarmNodeEditDlg dialog(&alarm);
    EXPECT_EQ(dialog.DoModal(), c.box ? IDCANCEL : IDOK);
    if (c.box) {
      ASSERT_EQ(m_driver.boxes.size(), 1u);
      EXPECT_EQ(m_driver.boxes[0], c.box);
      EXPECT_EQ(focused, value);
      EXPECT_EQ(alarm.Info().triggerValue[0], 0x34) << "the alarm keeps its trigger";
      EXPECT_EQ(alarm.Info().triggerValue[1], 0x12);
    } else {
      EXPECT_TRUE(m_driver.boxes.empty());
      // Only the -32768 case gets here, stored as 0x8000 with the low byte first. Another accepted
      // value in the table would need expected bytes of its own.
      EXPECT_EQ(alarm.Info().triggerValue[0], 0x00);
      EXPECT_EQ(alarm.Info().triggerValue[1], 0x80);
    }
  }
}

// A new alarm opens on the project's default port and station, which a model with its PLC
// built in does not let the user change.
TEST(AlarmEditorAllInOne, NewAlarmShowsTheDefaultsDisabled) {
  // Builds its own project instead of using the fixture, because the panel model is chosen when
  // the project is constructed.
  data_test::CDialogProject world(0, data_test::kAllInOnePanel);
  // The defaults are read when the editor opens, so they are set first. Port 0 appears as COM1.
  world.Project().SetSystemParameter(CDeviceBase::kDefaultComParam, 0);
  world.Project().SetSystemParameter(CDeviceBase::kDefaultStationParam, 4);
  CAlarmDataNode alarm;
  std::string port, station, dataType, onOff, caption;
  // Both start as TRUE, so the checks for disabled fields fail if the script never ran.
  BOOL portEnabled = TRUE, stationEnabled = TRUE;
  world.Driver().script = [&](HWND window) {
    caption = WindowText(window);
    port = ListChosenText(Item(window, AlarmNodeEditDlg::kPortId));
    station = WindowText(Item(window, AlarmNodeEditDlg::kStationId));
    dataType = ListChosenText(Item(window, AlarmNodeEditDlg::kDataTypeId));
    onOff = ListChosenText(Item(window, AlarmNodeEditDlg::kOnOffId));
    portEnabled = IsWindowEnabled(Item(window, AlarmNodeEditDlg::kPortId));
    stationEnabled = IsWindowEnabled(Item(window, AlarmNodeEditDlg::kStationId));
    Click(window, IDCANCEL);
  };
  AlarmNodeEditDlg dialog(&alarm);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(caption, "New Alarm");
  EXPECT_EQ(port, "COM1");
  EXPECT_EQ(station, "4");
  EXPECT_EQ(dataType, "Bit");
  EXPECT_EQ(onOff, "ON");
  EXPECT_FALSE(portEnabled);
  EXPECT_FALSE(stationEnabled);
}

// A compile error on the alarm's address puts the focus on the shown address edit with its
// text selected; the pending location is cleared whatever its kind.
TEST_F(AlarmEditor, AddressErrorTakesTheFocusOnce) {
  // The second kind, 120, does not belong to the address: the focus stays elsewhere, yet the
  // location must still be cleared.
  const struct {
    DWORD kind;
    bool focusesAddress;
  } cases[] = {{AlarmNodeEditDlg::kAddressErrorKind, true}, {120, false}};
  for (const auto& c : cases) {
    CAlarmDataNode alarm = SignedWordAlarm();
    // Element 2 holds the kind and element 3 the alarm's number, the same layout the alarm list
    // uses.
    const DWORD location[4] = {0, 0, c.kind, 1};
    m_world.Project().SetErrorFocus(location);
    HWND focused = nullptr, address = nullptr;
    // A start after the end is no real selection, so an edit that did not answer would be noticed.
    DWORD start = 1, end = 0;
    m_driver.script = [&](HWND window) {
      address = Item(window, AlarmNodeEditDlg::kRegisterAddressId);
      focused = GetFocus();
      SendMessageA(address, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
      Click(window, IDCANCEL);
    };
    AlarmNodeEditDlg dialog(&alarm);
    dialog.DoModal();
    EXPECT_EQ(focused == address, c.focusesAddress) << c.kind;
    if (c.focusesAddress) {
      EXPECT_EQ(start, 0u);
      // The selection from 0 to 3 covers the whole address text, "100".
      EXPECT_EQ(end, 3u);
    }
    EXPECT_EQ(m_world.Project().GetErrorFocus()[2], 0u);
  }
}

// An event text longer than the record holds is cut on a whole character: a Chinese text in
// the code page and a text kept as Unicode code units both decode after save and load.
TEST_F(AlarmEditor, LongEventTextsAreCutOnWholeCharacters) {
  // The full text needs 1 + 200*2 = 401 bytes in page 936. With the one-byte A in front, 159
  // two-byte characters end exactly at 319 bytes; a 160th would need 321.
  std::u16string chinese = u"A";
  for (int i = 0; i < 200; ++i) chinese += u"报";
  // These characters are not in page 936 and are kept as Unicode code units, which take more bytes
  // each, so only 75 of them fit where 159 Chinese ones do.
  std::u16string korean;
  for (int i = 0; i < 100; ++i) korean += u"한";
  const struct {
    std::u16string typed;
    std::u16string decoded;
  } cases[] = {
      {chinese, chinese.substr(0, 1 + 159)},
      {korean, korean.substr(0, 75)},
  };
  for (const auto& c : cases) {
    CAlarmDataNode alarm;
    alarm.SetText(AlarmNodeEditDlg::StoredEventText(CStringW(c.typed.c_str())));
    BYTE record[CAlarmDataNode::kRecordSize] = {};
    // The record has a fixed size, so Save and Load both answer the full size however short or
    // long the text is.
    ASSERT_EQ(alarm.Save(record, sizeof record), static_cast<int>(sizeof record));
    CAlarmDataNode loaded;
    ASSERT_EQ(loaded.Load(record, sizeof record), static_cast<int>(sizeof record));
    EXPECT_LE(std::strlen(loaded.GetText()), 319u);
    // With this flag the conversion returns 0 on an invalid sequence, so half a character left at
    // the end would fail here.
    EXPECT_GT(MultiByteToWideChar(936, MB_ERR_INVALID_CHARS, loaded.GetText(), -1, nullptr, 0), 0);
    // One call decodes both forms. Comparing with a prefix of the typed text shows that the cut
    // dropped whole characters from the end and changed none before it.
    LPCWSTR decoded = CUnicodeStringMG::GetInstance().DecodeText(loaded.GetText(), TRUE);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(std::u16string(decoded), c.decoded);
  }
}

}  // namespace
