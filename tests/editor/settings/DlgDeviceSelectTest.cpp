/*
 * Drives the device selection dialog on a real project and checks both what it shows and what it
 * stores. The fixture builds an 800x480 project with a PLC on each of three ports and makes it the
 * current one; Run then sets the script, opens the dialog on a focus item and returns how it was
 * closed. Scripts find fields by id and copy what they see into the test's locals, because the
 * windows are gone once DoModal returns. After OK the tests read the device type, registers and
 * parameters from the project.
 */
#include <gtest/gtest.h>

#include <string>

#include "devices/CommAddressRecord.h"
#include "devices/DeviceBase.h"
#include "devices/DeviceCollection.h"
#include "devices/plc/PLCAddressConvert.h"
#include "devices/plc/PLCBase.h"
#include "devices/plc/PLCCollection.h"
#include "devices/support/DeviceTestEnvironment.h"
#include "devices/support/DialogChildren.h"
#include "devices/support/DialogDriver.h"
#include "editor/TavolexAppState.h"
#include "editor/settings/DlgDeviceSelect.h"
#include "foundation/common/HADEXSerialAttri.h"
#include "platform/ui/EditControl.h"
#include "platform/ui/Input.h"
#include "project/ControlBase.h"
#include "project/Project.h"
#include "project/ScreenBase.h"

namespace {

using namespace dialog_test;
using DeviceSelectDlg = CDlgDeviceSelect;

constexpr int k800x480 = 2020;
constexpr int k1024x600 = 2030;
constexpr int kAllInOne800x480 = 2110;
constexpr int kCurveType = 20;
constexpr int kNumberType = 12;

std::string DeviceName(int type) { return CDeviceCollection::GetInstance().GetDeviceName(type); }
// The default port list and the station share ids with the second and third port buttons,
// which come first.
HWND DefaultCom(HWND window) { return Field(window, DeviceSelectDlg::kDefaultComId, 1); }
HWND Station(HWND window) { return Field(window, DeviceSelectDlg::kDefaultStationId, 1); }
// The rows have consecutive ids, and the tests use a register's kind as its row, as with
// kRtcControl for the clock.
HWND RegisterText(HWND window, int row) { return Field(window, static_cast<int>(DeviceSelectDlg::kFirstRegisterTextId) + row); }

// Looks for the whole name, from the start of the list, so a model whose name merely begins the
// same is not chosen.
void ChooseDevice(HWND window, int type) {
  HWND list = Field(window, DeviceSelectDlg::kDeviceListId);
  ChooseInList(list, static_cast<int>(SendMessageA(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                   reinterpret_cast<LPARAM>(DeviceName(type).c_str()))));
}

class ProjectSettings : public ::testing::Test {
 protected:
  // The device comes first because the PLCs are set on it. Each port gets a PLC object of its own,
  // and the project becomes the current one only when it is complete.
  void SetUp() override {
    ASSERT_EQ(m_project.ReplaceDevice(k800x480), 1);
    for (int port = 0; port < 3; ++port) m_project.GetDevice()->SetPLC(port, CPLCCollection::GetInstance().CreatePLC(2001));
    m_project.AttachDevice();
    theApp.SetCurrentProject(&m_project);
  }
  // The project is a member and is destroyed after this, so the application must not be left
  // pointing at it.
  void TearDown() override { theApp.SetCurrentProject(nullptr); }

  // The script has to be in place before DoModal, which does not return until the dialog is
  // closed; a script that presses neither OK nor Cancel would leave it open.
  int Run(const CDialogDriver::Script& script, WORD focus = DeviceSelectDlg::kFocusDevice) {
    m_driver.script = script;
    DeviceSelectDlg dialog(&m_project);
    dialog.SetFocusItem(focus);
    return dialog.DoModal();
  }

  device_test::CDeviceTestEnvironment m_environment;
  CDialogDriver m_driver;
  CProject m_project;
};

// The simulation's silent run takes the full-screen type whatever the list shows; a type
// preselected for an attached panel is accepted by itself.
TEST_F(ProjectSettings, SilentAndPreselectedRunsAcceptByThemselves) {
  const struct {
    bool silent;
    int preselected;
    int expected;
  } cases[] = {{true, 0, DeviceSelectDlg::kSilentDeviceType}, {false, k1024x600, k1024x600}};
  for (const auto& c : cases) {
    bool scripted = false;
    // Should run in neither case. If the dialog does wait for a user, the script cancels it, so
    // the test fails on the result and does not hang.
    m_driver.script = [&](HWND window) {
      scripted = true;
      Click(window, IDCANCEL);
    };
    DeviceSelectDlg dialog(&m_project);
    if (c.silent) dialog.SetSilent();
    dialog.SetPreselectedType(c.preselected);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_FALSE(scripted) << "nothing was left for the user";
    // Both cases work on the same project, so the second starts from the type that the first one
    // stored.
    EXPECT_EQ(m_project.GetDeviceType(), c.expected);
  }
}

// An all-in-one model fixes the PLC, the ports, the default port and the station, and fills
// the clock register with its built-in register on COM1, station 10.
TEST_F(ProjectSettings, AllInOneModelGreysThePortChoicesAndFillsTheClockRow) {
  // Each flag starts as the opposite of what is expected, so the checks fail if the script never
  // ran.
  bool plcEnabled = true, portsEnabled = true, comEnabled = true, stationEnabled = true, deleteEnabled = false;
  std::string com, station, clock;
  ASSERT_EQ(Run([&](HWND window) {
              ChooseDevice(window, kAllInOne800x480);
              plcEnabled = IsWindowEnabled(Field(window, DeviceSelectDlg::kPLCListId));
              // Starts at false and is joined by "or" over the shown ports, so a single enabled
              // button is enough to make it true.
              portsEnabled = false;
              for (int port = 0; port < DeviceSelectDlg::kShownPorts; ++port)
                portsEnabled = portsEnabled || IsWindowEnabled(Field(window, static_cast<int>(DeviceSelectDlg::kFirstPortSetId) + port));
              comEnabled = IsWindowEnabled(DefaultCom(window));
              stationEnabled = IsWindowEnabled(Station(window));
              com = ListChosenText(DefaultCom(window));
              station = WindowText(Station(window));
              clock = WindowText(RegisterText(window, CDeviceBase::kRtcControl));
              // Row 2 is the clock's: its button must be usable although the user typed nothing,
              // since the model filled the row.
              deleteEnabled = IsWindowEnabled(Field(window, static_cast<int>(DeviceSelectDlg::kFirstRegisterDeleteId) + 2));
              Click(window, IDOK);
            }),
            IDOK);
  EXPECT_FALSE(plcEnabled);
  EXPECT_FALSE(portsEnabled);
  EXPECT_FALSE(comEnabled);
  EXPECT_FALSE(stationEnabled);
  EXPECT_EQ(com, "COM1");
  EXPECT_EQ(station, "10");
  // rfind from position 0 can match only at the start, so this checks that the text begins with
  // the port and the station.
  EXPECT_EQ(clock.rfind("COM1,10,", 0), 0u) << clock;
  EXPECT_NE(clock.find("8013"), std::string::npos) << clock;
  EXPECT_TRUE(deleteEnabled);
  EXPECT_EQ(m_project.GetDeviceType(), kAllInOne800x480);
  const tagCommAddressRecord* stored = m_project.GetPortRecord(CDeviceBase::kRtcControl);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->kind, CDeviceBase::kRtcControl);
  // The same 8013 that the row showed, now stored as a number in the project's record.
  EXPECT_EQ(stored->index, 8013);
  EXPECT_EQ(m_project.GetSystemParameter(CDeviceBase::kDefaultStationParam), 10);
}

// Another PLC type puts its own serial defaults on the three ports; the register rows keep
// their text, and at OK the address carries the new PLC's protocol id.
TEST_F(ProjectSettings, PlcChangeResetsThePortsAndKeepsTheRegisters) {
  // The page register is written straight into the project with the protocol id of the present
  // PLC, so that the id found after OK can be seen to have changed.
  tagCommAddressRecord* page = m_project.GetPortRecord(CDeviceBase::kPageControl);
  ASSERT_NE(page, nullptr);
  *page = {CDeviceBase::kPageControl, 0, 1, 0, 100, static_cast<WORD>(m_project.GetDevice()->GetProtocolId(0)), 0};
  // A rate set by hand on the second port, which the script first sees as "1200,"; the change of
  // PLC must replace it.
  m_project.GetPortSerialSettings(1)->SetBaudRate(1200);
  std::string before, after, portText, defaults;
  int chosenId = 0;
  ASSERT_EQ(Run([&](HWND window) {
              EXPECT_EQ(WindowText(Field(window, static_cast<int>(DeviceSelectDlg::kFirstPortTextId) + 1)).rfind("1200,", 0), 0u);
              before = WindowText(RegisterText(window, 0));
              HWND plcs = Field(window, DeviceSelectDlg::kPLCListId);
              // Picks an entry that is not the chosen one: the second when the first is chosen,
              // otherwise the first. The list needs at least two entries.
              const int other = ListChoice(plcs) == 0 ? 1 : 0;
              ChooseInList(plcs, other);
              chosenId = CPLCCollection::GetInstance().FindIdByName(ListItem(plcs, other).c_str());
              CPLCBase* plc = nullptr;
              // The expected port text comes from the new PLC's own serial settings, formatted
              // here, so no rate or parity is written into the test.
              CPLCAddressConvert::GetInstance().GetPLCObject(chosenId, &plc);
              CString text;
              if (plc) plc->GetSerialAttri()->Format(text, TRUE);
              defaults = text.GetString();
              portText = WindowText(Field(window, static_cast<int>(DeviceSelectDlg::kFirstPortTextId) + 1));
              after = WindowText(RegisterText(window, 0));
              Click(window, IDOK);
            }),
            IDOK);
  EXPECT_FALSE(before.empty());
  EXPECT_EQ(after, before);
  EXPECT_EQ(portText, defaults);
  // Port 1 was not chosen separately: one choice in the list sets the PLC of the other ports too.
  EXPECT_EQ(m_project.GetDevice()->GetProtocolId(1), chosenId);
  EXPECT_EQ(m_project.GetPortRecord(0)->kind, CDeviceBase::kPageControl);
  EXPECT_EQ(m_project.GetPortRecord(0)->protocolId, chosenId);
}

// "Delete" greys its button, empties the text and the device stores no register for the row;
// the station takes at most three characters, and OK refuses one that is not a number from 0
// to 255 with a message, the dialog staying open.
TEST_F(ProjectSettings, DeletedRowIsStoredUnsetAndTheStationIsReadAsANumber) {
  // Stored before the dialog opens, so row 3 has a text to delete; without it an empty text after
  // the click would prove nothing.
  const tagCommAddressRecord touch{CDeviceBase::kTouchControl, 0, 1, 0, 20, 0, 0};
  m_project.SetKeyTableInfo3(&touch);
  std::string shownBefore, shownAfter;
  bool deleteEnabled = true;
  UINT limit = 0;
  // One answer for each of the four refused stations; the accepted one shows no message.
  m_driver.answers = {IDOK, IDOK, IDOK, IDOK};
  ASSERT_EQ(Run([&](HWND window) {
              shownBefore = WindowText(RegisterText(window, 3));
              Click(window, static_cast<int>(DeviceSelectDlg::kFirstRegisterDeleteId) + 3);
              shownAfter = WindowText(RegisterText(window, 3));
              deleteEnabled = IsWindowEnabled(Field(window, static_cast<int>(DeviceSelectDlg::kFirstRegisterDeleteId) + 3));
              limit = static_cast<UINT>(SendMessageA(Station(window), EM_GETLIMITTEXT, 0, 0));
              // A letter after digits, letters before a digit, one above the range and one below
              // it. Each OK leaves the same dialog open, which is what lets the loop go on with
              // the next text.
              for (const char* refused : {"25x", "ab1", "256", "-1"}) {
                SetWindowTextA(Station(window), refused);
                Click(window, IDOK);
              }
              // A leading space is accepted: " 25" fits the three characters and is stored as 25.
              SetWindowTextA(Station(window), " 25");
              Click(window, IDOK);
            }),
            IDOK);
  ASSERT_EQ(m_driver.boxes.size(), 4u);
  EXPECT_EQ(m_driver.boxes[0], "The station is invalid, please enter a number between [0, 255].");
  EXPECT_FALSE(shownBefore.empty());
  EXPECT_TRUE(shownAfter.empty());
  EXPECT_FALSE(deleteEnabled);
  EXPECT_EQ(limit, 3u);
  tagCommAddressRecord stored;
  m_project.GetKeyTableInfo3(&stored);
  EXPECT_FALSE(stored.IsSet());
  EXPECT_EQ(m_project.GetSystemParameter(CDeviceBase::kDefaultStationParam), 25);
}

// Focus item 31 puts the caret in the station with its whole text selected; 24 the
// permission register's text.
TEST_F(ProjectSettings, FocusItemPicksTheField) {
  // A station of three digits gives the selection a length to check: it must run from 0 to 3.
  m_project.SetSystemParameter(CDeviceBase::kDefaultStationParam, 123);
  // The last column says which child with the id is meant: the station is the second one with its
  // id, a register text the first.
  const struct {
    WORD item;
    int id;
    size_t n;
  } cases[] = {{DeviceSelectDlg::kFocusDefaultStation, DeviceSelectDlg::kDefaultStationId, 1},
               {DeviceSelectDlg::kFocusFirstRegister + 4, static_cast<int>(DeviceSelectDlg::kFirstRegisterTextId) + 4, 0}};
  for (const auto& c : cases) {
    HWND focused = nullptr, expected = nullptr;
    DWORD selection = 0;
    int length = -1;
    Run(
        [&](HWND window) {
          // Read while the dialog is open, before the Cancel below closes it.
          focused = GetFocus();
          expected = Field(window, c.id, c.n);
          // EM_GETSEL packs the start of the selection in the low word and its end in the high
          // word, so a fully selected text gives 0 and its length.
          selection = static_cast<DWORD>(SendMessageA(expected, EM_GETSEL, 0, 0));
          length = static_cast<int>(WindowText(expected).size());
          Click(window, IDCANCEL);
        },
        c.item);
    EXPECT_EQ(focused, expected);
    EXPECT_EQ(LOWORD(selection), 0);
    EXPECT_EQ(HIWORD(selection), length);
  }
}

// A model of another size moves and sizes every control once (a curve too); OK again with no
// change rescales nothing.
TEST_F(ProjectSettings, ModelSwitchRescalesOnceAndOkAgainChangesNothing) {
  CScreenBase* screen = m_project.AddScreen();
  ASSERT_NE(screen, nullptr);
  CControlBase* number = screen->CreateControl(kNumberType);
  CControlBase* curve = screen->CreateControl(kCurveType);
  ASSERT_TRUE(number && curve);
  // Both controls get the same rectangle, so one expected result serves for the two types.
  for (CControlBase* control : {number, curve}) {
    control->SetX(400);
    control->SetY(240);
    control->SetWidth(100);
    control->SetHeight(50);
  }
  ASSERT_EQ(Run([&](HWND window) {
              ChooseDevice(window, k1024x600);
              Click(window, IDOK);
            }),
            IDOK);
  for (CControlBase* control : {number, curve}) {
    CRect rect;
    control->GetRect(rect);
    // The width grows by 1024/800 = 1.28 and the height by 600/480 = 1.25: 400 becomes 512, 240
    // becomes 300, 100 becomes 128, and 50 becomes 62.5, rounded up to 63.
    EXPECT_EQ(rect, CRect(512, 300, 512 + 128, 300 + 63));
  }
  // After OK the device's previous type is already the new one, so the next run starts with no
  // difference in size between the two.
  EXPECT_EQ(m_project.GetDevice()->GetPreviousDeviceType(), k1024x600);
  // Nothing is chosen this time. A second rescaling would show at once, as x would go from 512 to
  // about 655.
  EXPECT_EQ(Run([&](HWND window) { Click(window, IDOK); }), IDOK);
  for (CControlBase* control : {number, curve}) {
    CRect rect;
    control->GetRect(rect);
    EXPECT_EQ(rect, CRect(512, 300, 512 + 128, 300 + 63));
  }
  EXPECT_EQ(screen->GetWidth(), 1024);
}

}  // namespace
