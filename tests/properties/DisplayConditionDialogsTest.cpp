// The display condition and permission dialogs driven through the modal hook, and the Custom
// group's rows that open them on real controls.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "devices/DeviceBase.h"
#include "devices/plc/PLCBase.h"
#include "devices/plc/PLCCollection.h"
#include "devices/support/DeviceTestEnvironment.h"
#include "devices/support/DialogChildren.h"
#include "devices/support/DialogDriver.h"
#include "editor/TavolexAppState.h"
#include "foundation/common/Language.h"
#include "foundation/common/MNEXList.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/GdiText.h"
#include "project/AttributeBase.h"
#include "project/CustomAttributes.h"
#include "project/Project.h"
#include "properties/CtrlDisplayVisibleDspF.h"
#include "properties/CtrlPermissionValueDspF.h"
#include "properties/DlgCtrlDisplayVisibleSet.h"
#include "properties/DlgCtrlPermissionSet.h"
#include "properties/FillerTestSupport.h"

namespace {

using namespace dialog_test;
using Record = std::array<BYTE, 8>;
using Dialog = CDlgCtrlDisplayVisibleSet;

constexpr int kDisplayConditionDialogsFX2N = 2001;    // coils X Y T C S M, then $B
constexpr int kDisplayConditionDialogsModbus = 9000;  // coils B, then $B

HWND Item(HWND dialog, UINT id) { return GetDlgItem(dialog, static_cast<int>(id)); }

// Esc as the dialog's message loop hands it over.
void PressEscape(HWND dialog) {
  MSG escape{dialog, WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
  IsDialogMessageA(dialog, &escape);
}

std::string Refusal(UINT field) {
  CString text;
  text.Format(CLanguage::GetInstance().LoadText(Dialog::kInvalidDataText), CLanguage::GetInstance().LoadText(field));
  return text.GetString();
}

class DisplayCondition : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(m_project.ReplaceDevice(2020), 1);
    const int models[3] = {kDisplayConditionDialogsModbus, kDisplayConditionDialogsFX2N, kDisplayConditionDialogsModbus};
    for (int port = 0; port < 3; ++port)
      m_project.GetDevice()->SetPLC(port, CPLCCollection::GetInstance().CreatePLC(models[port]));
    m_project.AttachDevice();
    m_project.AddScreen();
    m_project.SetSystemParameter(CDeviceBase::kDefaultComParam, 1);
    m_project.SetSystemParameter(CDeviceBase::kDefaultStationParam, 7);
    theApp.SetCurrentProject(&m_project);
    m_driver.answers.assign(4, IDOK);
  }
  void TearDown() override { theApp.SetCurrentProject(nullptr); }

  INT_PTR Run(Record& record, BOOL portChoice, const std::function<void(HWND)>& script) {
    Dialog dialog(record.data(), portChoice, nullptr);
    m_driver.script = script;
    dialog.InitModal(nullptr);
    return dialog.DoModal();
  }

  device_test::CDeviceTestEnvironment m_environment;
  CDialogDriver m_driver;
  CProject m_project;
};

// Enabling a new condition shows the project's default port and station, the sixth coil type
// of the default port's PLC and address 0; another port keeps that coil list. Bytes 6 and 7
// stay as they were.
TEST_F(DisplayCondition, EnablingShowsTheDefaultsAndWritesTheRecord) {
  Record record{0, 0, 0, 0, 0, 0, 0xAA, 0xBB};
  DWORD pending[4] = {9, 9, 9, 9};
  m_project.SetErrorFocus(pending);
  const INT_PTR result = Run(record, TRUE, [&](HWND window) {
    // The address it asks for is disabled with the condition: the keys go to the first list.
    EXPECT_EQ(GetFocus(), Item(window, Dialog::kEnableId));
    EXPECT_EQ(m_project.GetErrorFocus()[0], 0u);
    EXPECT_EQ(ListChoice(Item(window, Dialog::kEnableId)), 0);
    EXPECT_FALSE(IsWindowEnabled(Item(window, Dialog::kCoilTypeId)));
    ChooseInList(Item(window, Dialog::kEnableId), 1);
    EXPECT_EQ(ListChosenText(Item(window, Dialog::kPortId)), "COM2");
    EXPECT_EQ(WindowText(Item(window, Dialog::kStationId)), "7");
    EXPECT_EQ(ListCount(Item(window, Dialog::kCoilTypeId)), 7);
    EXPECT_EQ(ListChosenText(Item(window, Dialog::kCoilTypeId)), "M");
    EXPECT_EQ(WindowText(Item(window, Dialog::kAddressId)), "0");
    for (UINT id : {Dialog::kPortId, Dialog::kStationId, Dialog::kCoilTypeId, Dialog::kAddressId})
      EXPECT_TRUE(IsWindowEnabled(Item(window, id))) << id;
    ChooseInList(Item(window, Dialog::kPortId), 0);
    EXPECT_EQ(ListCount(Item(window, Dialog::kCoilTypeId)), 7);
    SetWindowTextA(Item(window, Dialog::kAddressId), "513");
    Click(window, IDOK);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(record, (Record{1, 0, 7, 5, 0x01, 0x02, 0xAA, 0xBB}));
}

// Turning a condition off writes only its first byte.
TEST_F(DisplayCondition, DisablingWritesOnlyTheFirstByte) {
  Record record{1, 2, 3, 1, 5, 6, 7, 8};
  Run(record, TRUE, [](HWND window) {
    EXPECT_EQ(ListChosenText(Item(window, Dialog::kPortId)), "COM3");
    EXPECT_EQ(WindowText(Item(window, Dialog::kStationId)), "3");
    EXPECT_EQ(ListChoice(Item(window, Dialog::kCoilTypeId)), 1);
    EXPECT_EQ(WindowText(Item(window, Dialog::kAddressId)), "1541");
    ChooseInList(Item(window, Dialog::kEnableId), 0);
    Click(window, IDOK);
  });
  EXPECT_EQ(record, (Record{0, 2, 3, 1, 5, 6, 7, 8}));
}

// A panel without a port choice: port and station stay on the defaults, disabled.
TEST_F(DisplayCondition, WithoutPortChoiceOnlyTypeAndAddressAreEditable) {
  Record record{};
  Run(record, FALSE, [](HWND window) {
    ChooseInList(Item(window, Dialog::kEnableId), 1);
    EXPECT_FALSE(IsWindowEnabled(Item(window, Dialog::kPortId)));
    EXPECT_FALSE(IsWindowEnabled(Item(window, Dialog::kStationId)));
    EXPECT_TRUE(IsWindowEnabled(Item(window, Dialog::kCoilTypeId)));
    EXPECT_TRUE(IsWindowEnabled(Item(window, Dialog::kAddressId)));
    Click(window, IDOK);
  });
  EXPECT_EQ(record, (Record{1, 1, 7, 5, 0, 0, 0, 0}));
}

// The address edit keeps a frame that the station's lacks: its inside still holds a whole
// line of its font, so the digits' tops are not cut.
TEST_F(DisplayCondition, AddressEditHoldsALineOfItsFont) {
  Record record{1, 1, 7, 5, 12, 0, 0, 0};
  Run(record, TRUE, [](HWND window) {
    const HWND address = Item(window, Dialog::kAddressId);
    HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(address, WM_GETFONT, 0, 0)));
    SIZE line{};
    GetTextExtentPoint32A(dc, "0", 1, &line);
    SelectObject(dc, old);
    DeleteDC(dc);
    RECT inside{};
    GetClientRect(address, &inside);
    EXPECT_GE(inside.bottom - inside.top, line.cy) << "the edit's inside is lower than a line of its font";
    Click(window, IDCANCEL);
  });
}

// An empty field, a station above 255 or an address above 65535 is refused naming the field,
// with the focus on it and the dialog open; the record is untouched.
TEST_F(DisplayCondition, FieldsOutsideTheRecordAreRefused) {
  const struct {
    const char* station;
    const char* address;
    UINT field;
  } cases[] = {
      {"", "1", Dialog::kStationFieldText},   {"300", "1", Dialog::kStationFieldText},
      {"256", "1", Dialog::kStationFieldText}, {"3", "", Dialog::kAddressFieldText},
      {"3", "65536", Dialog::kAddressFieldText}, {"3", "70000", Dialog::kAddressFieldText},
  };
  for (const auto& c : cases) {
    Record record{1, 0, 9, 0, 4, 0, 0, 0};
    m_driver.boxes.clear();
    m_driver.answers.assign(1, IDOK);
    bool open = false;
    Run(record, TRUE, [&](HWND window) {
      SetWindowTextA(Item(window, Dialog::kStationId), c.station);
      SetWindowTextA(Item(window, Dialog::kAddressId), c.address);
      Click(window, IDOK);
      open = !IsEnded(window);
      const UINT focus = c.field == Dialog::kStationFieldText ? Dialog::kStationId : Dialog::kAddressId;
      EXPECT_EQ(GetFocus(), Item(window, focus)) << c.station << " " << c.address;
      if (!open) return;
      // The largest values the record holds pass.
      SetWindowTextA(Item(window, Dialog::kStationId), "255");
      SetWindowTextA(Item(window, Dialog::kAddressId), "65535");
      Click(window, IDOK);
    });
    EXPECT_TRUE(open) << c.station << " " << c.address;
    EXPECT_EQ(m_driver.boxes, std::vector<std::string>{Refusal(c.field)}) << c.station << " " << c.address;
    EXPECT_EQ(record, (Record{1, 0, 255, 0, 0xFF, 0xFF, 0, 0}));
  }
}

class PermissionDialog : public ::testing::Test {
 protected:
  device_test::CDeviceTestEnvironment m_environment;
  CDialogDriver m_driver;
};

// The stored byte in both forms, the commands, and what OK writes; Esc keeps the byte.
TEST_F(PermissionDialog, LevelsInAndOut) {
  constexpr UINT kLevel1 = CDlgCtrlPermissionSet::kFirstLevelId;
  const struct {
    BYTE stored;
    std::vector<UINT> clicks;
    int ending;
    BYTE written;
  } cases[] = {
      {0x85, {}, IDOK, 0x85},                                       // levels 1 and 3
      {3, {}, IDOK, 0x84},                                          // the older single level
      {0x85, {kLevel1, kLevel1 + 2}, IDOK, 0},                      // none left: 0, not 0x80
      {0x83, {CDlgCtrlPermissionSet::kReverseId}, IDOK, 0xBC},      // 1, 2 -> 3 to 6
      {0, {CDlgCtrlPermissionSet::kSelectAllId}, IDOK, 0xBF},
      {7, {}, IDOK, 0},                                             // neither form: nothing checked
      {0x85, {CDlgCtrlPermissionSet::kSelectAllId}, IDCANCEL, 0x85},
  };
  for (const auto& c : cases) {
    BYTE value = c.stored;
    CDlgCtrlPermissionSet dialog(&value, nullptr);
    m_driver.script = [&](HWND window) {
      for (UINT id : c.clicks) Click(window, static_cast<int>(id));
      if (c.ending == IDCANCEL) PressEscape(window);
      if (!IsEnded(window)) Click(window, c.ending);
    };
    dialog.InitModal(nullptr);
    EXPECT_EQ(dialog.DoModal(), c.ending);
    EXPECT_EQ(value, c.written) << int(c.stored);
  }
}

// The Custom group's rows on real controls: a wrong-length value opens as no condition, a
// multiple selection writes every control, Esc on the permission dialog changes nothing.
TEST_F(DisplayCondition, CustomRowsWriteEveryTarget) {
  filler_test::CFixtureControl first(12), second(12);
  CAttributeBase* firstCondition = first.GetCustomAttributes()->GetBound(CCustomAttributes::kDisplayControl);
  CAttributeBase* secondCondition = second.GetCustomAttributes()->GetBound(CCustomAttributes::kDisplayControl);
  ASSERT_EQ(firstCondition->GetFiller(), CCtrlDisplayVisibleDspF::GetInstance());
  const BYTE odd[5] = {1, 1, 1, 1, 1};
  firstCondition->SetBytes(odd, sizeof odd);
  std::unique_ptr<CAttributeBase> merged(firstCondition->Clone(nullptr));
  merged->SetFiller(firstCondition->GetFiller());
  auto* targets = new COMMON_EX::CMNEXList<CAttributeBase>;
  targets->AddTail(firstCondition);
  targets->AddTail(secondCondition);
  merged->SetLinkedAttributes(targets);
  CWnd row;
  m_driver.script = [](HWND window) {
    EXPECT_EQ(ListChoice(Item(window, Dialog::kEnableId)), 0);
    ChooseInList(Item(window, Dialog::kEnableId), 1);
    Click(window, IDOK);
  };
  EXPECT_EQ(merged->FillEditor(&row, 1), 1);
  for (CAttributeBase* condition : {firstCondition, secondCondition}) {
    Record stored{};
    UINT length = stored.size();
    condition->GetBytes(stored.data(), length);
    EXPECT_EQ(length, 8u);
    EXPECT_EQ(stored, (Record{1, 1, 7, 5, 0, 0, 0, 0}));
  }

  CAttributeBase* permission = first.GetCustomAttributes()->GetBound(CCustomAttributes::kDspPermissions);
  ASSERT_EQ(permission->GetFiller(), CCtrlPermissionValueDspF::GetInstance());
  permission->SetInt(0x85);
  m_driver.script = [](HWND window) {
    Click(window, CDlgCtrlPermissionSet::kSelectAllId);
    PressEscape(window);
    if (!IsEnded(window)) Click(window, IDOK);
  };
  EXPECT_EQ(permission->FillEditor(&row, 1), 0);
  EXPECT_EQ(permission->ToInt(), 0x85);
  m_driver.script = [](HWND window) {
    Click(window, CDlgCtrlPermissionSet::kFirstLevelId + 1);
    Click(window, IDOK);
  };
  EXPECT_EQ(permission->FillEditor(&row, 1), 1);
  EXPECT_EQ(permission->ToInt(), 0x87);
}

}  // namespace
