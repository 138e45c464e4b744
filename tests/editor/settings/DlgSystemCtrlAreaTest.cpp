#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "devices/CommAddressRecord.h"
#include "devices/DeviceBase.h"
#include "devices/plc/PLCBase.h"
#include "devices/plc/PLCCollection.h"
#include "devices/support/DeviceTestEnvironment.h"
#include "devices/support/DialogChildren.h"
#include "devices/support/DialogDriver.h"
#include "editor/TavolexAppState.h"
#include "editor/settings/DlgSystemCtrlArea.h"
#include "project/DefaultAttributes.h"
#include "project/Project.h"
#include "platform/gdi/Surface.h"
#include "platform/ui/Render.h"
#include "properties/DlgCoilSelector.h"

namespace {

using namespace dialog_test;

constexpr int kList = CDlgSystemCtrlArea::kListId;
constexpr int kEdit = CDlgSystemCtrlArea::kEditId;
// A 7-inch panel with its PLC built in.
constexpr int kAllInOneType = 2110;

struct tagShown {
  std::string port;
  std::string station;
  int type = -1;
  std::string address;
};

tagShown Shown(HWND window) {
  return {ListChosenText(NthChild(window, kList, 0)), WindowText(NthChild(window, kEdit, 0)),
          ListChoice(NthChild(window, kList, 1)), WindowText(NthChild(window, kEdit, 1))};
}

class RegisterPicker : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(m_project.ReplaceDevice(2020), 1);
    for (int port = 0; port < 3; ++port) m_project.GetDevice()->SetPLC(port, CPLCCollection::GetInstance().CreatePLC(2001));
    m_project.AttachDevice();
    theApp.SetCurrentProject(&m_project);
    m_plc = m_project.GetDevice()->GetPLC(0);
    ASSERT_NE(m_plc, nullptr);
  }
  void TearDown() override { theApp.SetCurrentProject(nullptr); }

  device_test::CDeviceTestEnvironment m_environment;
  CDialogDriver m_driver;
  CProject m_project;
  CPLCBase* m_plc = nullptr;
};

// A record not set yet opens on the project's default port and station (parameters 16 and
// 17), or the editor's defaults without a project; first type, address 0.
TEST_F(RegisterPicker, NewRecordOpensOnTheDefaults) {
  m_project.SetSystemParameter(CDeviceBase::kDefaultComParam, 1);
  m_project.SetSystemParameter(CDeviceBase::kDefaultStationParam, 5);
  CDefaultAttributes::GetInstance().SetCOMPort(2);
  CDefaultAttributes::GetInstance().SetPLCStation(7);
  const struct {
    CProject* project;
    tagCommAddressRecord record;
    const char* port;
    const char* station;
  } cases[] = {
      {&m_project, tagCommAddressRecord::Unset(), "COM2", "5"},
      {&m_project, {4, tagCommAddressRecord::kUnset, 9, 3, 100, 0, 0}, "COM2", "5"},
      {nullptr, tagCommAddressRecord::Unset(), "COM3", "7"},
  };
  for (const auto& c : cases) {
    theApp.SetCurrentProject(c.project);
    tagCommAddressRecord record = c.record;
    tagShown shown;
    m_driver.script = [&](HWND window) {
      shown = Shown(window);
      Click(window, IDCANCEL);
    };
    CDlgSystemCtrlArea picker(m_project.GetDevice(), m_plc, &record);
    EXPECT_EQ(picker.DoModal(), IDCANCEL);
    EXPECT_EQ(shown.port, c.port);
    EXPECT_EQ(shown.station, c.station);
    EXPECT_EQ(shown.type, 0);
    EXPECT_EQ(shown.address, "0");
    EXPECT_EQ(record.port, c.record.port) << "cancel writes nothing";
  }
}

// On a PLC that counts its registers from 40001 and its coils from 1, a record not set yet
// opens on the first address the PLC has: register 40001 in the register picker, coil 1 in
// the coil picker.
TEST_F(RegisterPicker, NewRecordOpensOnTheFirstAddressThePlcHas) {
  const std::unique_ptr<CPLCBase> plc = CPLCCollection::GetInstance().CreatePLC(9002);
  ASSERT_NE(plc, nullptr);
  std::vector<std::string> shown;
  m_driver.script = [&](HWND window) {
    shown.push_back(Shown(window).address);
    Click(window, IDCANCEL);
  };
  tagCommAddressRecord record = tagCommAddressRecord::Unset();
  CDlgSystemCtrlArea registers(m_project.GetDevice(), plc.get(), &record);
  registers.DoModal();
  CDlgCoilSelector coils(m_project.GetDevice(), plc.get(), &record);
  coils.DoModal();
  EXPECT_EQ(shown, (std::vector<std::string>{"40001", "1"}));
}

// A set record reopens with its values; OK writes the port, the numbers as typed, the type
// and the PLC's protocol id, never the caller's key.
TEST_F(RegisterPicker, RecordReopensAndOkWritesAllButTheKey) {
  tagCommAddressRecord record{42, 2, 2, 3, 100, 0, 0};
  tagShown shown;
  m_driver.script = [&](HWND window) {
    shown = Shown(window);
    ChooseInList(NthChild(window, kList, 0), 1);
    SetWindowTextA(NthChild(window, kEdit, 0), " 25 ");
    ChooseInList(NthChild(window, kList, 1), 1);
    SetWindowTextA(NthChild(window, kEdit, 1), "40040");
    Click(window, IDOK);
  };
  CDlgSystemCtrlArea picker(m_project.GetDevice(), m_plc, &record);
  picker.SetCaption("Page Control Register");
  EXPECT_EQ(picker.DoModal(), IDOK);
  EXPECT_EQ(shown.port, "COM3");
  EXPECT_EQ(shown.station, "2");
  EXPECT_EQ(shown.type, 3);
  EXPECT_EQ(shown.address, "100");
  EXPECT_EQ(record.kind, 42);
  EXPECT_EQ(record.port, 1);
  EXPECT_EQ(record.station, 25);
  EXPECT_EQ(record.type, 1);
  EXPECT_EQ(record.index, 40040);
  EXPECT_EQ(record.protocolId, m_plc->GetProtocolId());
}

// Letters, a sign or an empty field are refused with the field's message, as is a station
// beyond a byte: the picker stays open on that field and the record keeps its values until a
// number is typed.
TEST_F(RegisterPicker, LettersInANumberFieldAreRefusedWithItsMessage) {
  const struct {
    int field;
    const char* typed;
    const char* message;
  } cases[] = {
      {1, "abc", "Please input valid data. (Register Address)"},
      {1, "12x", "Please input valid data. (Register Address)"},
      {1, "", "Please input valid data. (Register Address)"},
      {1, "-5", "Please input valid data. (Register Address)"},
      {0, "x1", "Please input valid data. (PLC Station)"},
      {0, "256", "Please input valid data. (PLC Station)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    tagCommAddressRecord record{2, 0, 1, 0, 100, 0, 0};
    bool stayed = false, focused = false;
    m_driver.boxes.clear();
    m_driver.answers = {IDOK};
    m_driver.script = [&](HWND window) {
      SetWindowTextA(NthChild(window, kEdit, c.field), c.typed);
      Click(window, IDOK);
      stayed = !IsEnded(window);
      focused = GetFocus() == NthChild(window, kEdit, c.field);
      EXPECT_EQ(record.index, 100);
      SetWindowTextA(NthChild(window, kEdit, c.field), "7");
      Click(window, IDOK);
    };
    CDlgSystemCtrlArea picker(m_project.GetDevice(), m_plc, &record);
    EXPECT_EQ(picker.DoModal(), IDOK);
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(focused);
    EXPECT_EQ(m_driver.boxes, std::vector<std::string>{c.message});
    EXPECT_EQ(c.field == 1 ? record.index : record.station, 7);
  }
}

// A stored port or type beyond its list (a damaged or older file) shows the list's nearest
// entry, and OK writes that entry, never "no choice".
TEST_F(RegisterPicker, IndexBeyondItsListShowsAndKeepsTheNearestEntry) {
  tagCommAddressRecord record{2, 7, 1, 250, 100, 0, 0};
  int types = 0;
  tagShown shown;
  m_driver.script = [&](HWND window) {
    shown = Shown(window);
    types = static_cast<int>(SendMessageA(NthChild(window, kList, 1), CB_GETCOUNT, 0, 0));
    Click(window, IDOK);
  };
  CDlgSystemCtrlArea picker(m_project.GetDevice(), m_plc, &record);
  EXPECT_EQ(picker.DoModal(), IDOK);
  EXPECT_EQ(shown.port, "COM3");
  EXPECT_EQ(shown.type, types - 1);
  EXPECT_EQ(record.port, 2);
  EXPECT_EQ(record.type, types - 1);
}

// The type list ends with the pseudo type, at the index of the model's type count; the coil
// picker lists the coil types and "$B" the same way.
TEST_F(RegisterPicker, PseudoTypeIsLastAndStoredAtTheTypeCount) {
  const struct {
    bool coils;
    int count;
    const char* pseudo;
  } cases[] = {{false, m_plc->GetRegisterTypeCount(), "$W"}, {true, m_plc->GetCoilTypeCount(), "$B"}};
  for (const auto& c : cases) {
    tagCommAddressRecord record = tagCommAddressRecord::Unset(0);
    int items = 0;
    std::string last;
    m_driver.script = [&](HWND window) {
      HWND types = NthChild(window, kList, 1);
      items = ListCount(types);
      last = ListItem(types, items - 1);
      ChooseInList(types, items - 1);
      Click(window, IDOK);
    };
    std::unique_ptr<CDlgSystemCtrlArea> picker =
        c.coils ? std::make_unique<CDlgCoilSelector>(m_project.GetDevice(), m_plc, &record)
                : std::make_unique<CDlgSystemCtrlArea>(m_project.GetDevice(), m_plc, &record);
    EXPECT_EQ(picker->DoModal(), IDOK);
    EXPECT_EQ(items, c.count + 1);
    EXPECT_EQ(last, c.pseudo);
    EXPECT_EQ(record.type, c.count);
  }
}

// On a model with a fixed port the port list and station cannot be changed; OK still writes
// the values shown.
TEST_F(RegisterPicker, FixedPortModelShowsButDoesNotOfferPortAndStation) {
  CProject allInOne;
  ASSERT_EQ(allInOne.ReplaceDevice(kAllInOneType), 1);
  CDeviceBase* device = allInOne.GetDevice();
  ASSERT_EQ(device->HasExternalPLC(), 0);
  tagCommAddressRecord record{1, 0, 10, 0, 8013, 0, 0};
  BOOL portEnabled = TRUE, stationEnabled = TRUE;
  m_driver.script = [&](HWND window) {
    portEnabled = IsWindowEnabled(NthChild(window, kList, 0));
    stationEnabled = IsWindowEnabled(NthChild(window, kEdit, 0));
    Click(window, IDOK);
  };
  CDlgSystemCtrlArea picker(device, m_plc, &record);
  EXPECT_EQ(picker.DoModal(), IDOK);
  EXPECT_FALSE(portEnabled);
  EXPECT_FALSE(stationEnabled);
  EXPECT_EQ(record.port, 0);
  EXPECT_EQ(record.station, 10);
  EXPECT_EQ(record.index, 8013);
}

// The station and address are typed into framed edits: each shows a border that sets it off
// from the dialog's white around it, where a bare edit would look like a label.
TEST_F(RegisterPicker, TheTypedFieldsAreFramed) {
  tagCommAddressRecord record{1, 0, 2, 3, 100, 0, 0};
  int framed = 0;
  m_driver.script = [&](HWND window) {
    const std::shared_ptr<platform::CSurface> picture = platform::ui::RenderWindow(window);
    RECT dialog{};
    GetWindowRect(window, &dialog);
    for (const size_t n : {size_t{0}, size_t{1}}) {
      RECT edit{};
      GetWindowRect(NthChild(window, kEdit, n), &edit);
      const int middle = (edit.top + edit.bottom) / 2 - dialog.top;
      const int left = edit.left - dialog.left;
      if (picture && picture->PixelAt(left, middle) != picture->PixelAt(left - 3, middle)) ++framed;
    }
    Click(window, IDCANCEL);
  };
  CDlgSystemCtrlArea picker(m_project.GetDevice(), m_plc, &record);
  EXPECT_EQ(picker.DoModal(), IDCANCEL);
  EXPECT_EQ(framed, 2);
}

}  // namespace
