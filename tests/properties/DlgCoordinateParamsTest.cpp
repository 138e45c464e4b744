// The axis dialog of the trend curves driven through the modal hook: the checks of OK in
// their order, the stored record, the unit text outside the code page and the side boxes;
// then the axis rows' filler on a real curve control.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "controls/ControlCurve.h"
#include "controls/CurveRecords.h"
#include "devices/compiler/UnicodeStringMG.h"
#include "devices/support/DeviceTestEnvironment.h"
#include "devices/support/DialogDriver.h"
#include "foundation/common/Language.h"
#include "foundation/common/MNEXList.h"
#include "platform/ui/ButtonControl.h"
#include "platform/ui/WideWindow.h"
#include "platform/win/CodePage.h"
#include "project/AttributeBase.h"
#include "project/DataAttributes.h"
#include "properties/CurveCoordParamsValueDspF.h"
#include "properties/DlgCoordinateParams.h"
#include "tests/support/LanguageText.h"

namespace {

using namespace dialog_test;
using Bytes = std::vector<BYTE>;

using test_text::Text;
void Click(HWND dialog, UINT id) { SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
void Type(HWND dialog, UINT id, const char* text) { SetWindowTextA(GetDlgItem(dialog, static_cast<int>(id)), text); }
std::string Shown(HWND dialog, UINT id) {
  char text[64] = {};
  GetWindowTextA(GetDlgItem(dialog, static_cast<int>(id)), text, sizeof text);
  return text;
}

Bytes BytesOf(const tagCurveScale& record) {
  Bytes bytes(tagCurveScale::kSize);
  record.Write(bytes.data());
  return bytes;
}

class AxisDialog : public ::testing::Test {
 protected:
  INT_PTR Run(bool horizontal, const std::function<void(HWND)>& script) {
    CDlgCoordinateParams dialog(nullptr, &m_record, horizontal, nullptr);
    m_driver.script = script;
    m_driver.answers.assign(8, IDOK);
    dialog.InitModal(nullptr);
    return dialog.DoModal();
  }

  device_test::CDeviceTestEnvironment m_environment;
  CDialogDriver m_driver;
  tagCurveScale m_record;
};

// The checks in their order, each keeping the dialog open with the focus on its field; equal
// counts and equal limits pass.
TEST_F(AxisDialog, OkChecksTheCountsThenTheRange) {
  const struct {
    const char* main;
    const char* sub;
    const char* max;
    const char* min;
    UINT message;  // 0: accepted
    UINT focus;
  } cases[] = {
      {"0", "0", "10", "0", CDlgCoordinateParams::kMainNotPositiveText, CDlgCoordinateParams::kMainId},
      {"", "0", "10", "0", CDlgCoordinateParams::kMainNotPositiveText, CDlgCoordinateParams::kMainId},
      {"5", "6", "10", "0", CDlgCoordinateParams::kSubAboveMainText, CDlgCoordinateParams::kSubId},
      {"0", "6", "0", "100", CDlgCoordinateParams::kMainNotPositiveText, CDlgCoordinateParams::kMainId},
      {"10", "10", "0", "100", CDlgCoordinateParams::kMinAboveMaxText, CDlgCoordinateParams::kMaxId},
      {"10", "10", "50", "50", 0, 0},
      {"4", "1", "-1.5", "-2", 0, 0},
  };
  for (const auto& c : cases) {
    m_driver.boxes.clear();
    m_record = tagCurveScale{};
    HWND focused = nullptr;
    bool open = false;
    const INT_PTR result = Run(false, [&](HWND window) {
      Type(window, CDlgCoordinateParams::kMainId, c.main);
      Type(window, CDlgCoordinateParams::kSubId, c.sub);
      Type(window, CDlgCoordinateParams::kMaxId, c.max);
      Type(window, CDlgCoordinateParams::kMinId, c.min);
      Click(window, IDOK);
      focused = GetFocus();
      open = !IsEnded(window);
      if (c.focus) {
        EXPECT_EQ(focused, GetDlgItem(window, static_cast<int>(c.focus))) << c.main << "/" << c.sub;
      }
      if (open) Click(window, IDCANCEL);
    });
    if (c.message) {
      EXPECT_EQ(m_driver.boxes, std::vector<std::string>{Text(c.message)}) << c.main << "/" << c.sub;
      EXPECT_TRUE(open);
      EXPECT_EQ(result, IDCANCEL);
    } else {
      EXPECT_TRUE(m_driver.boxes.empty()) << c.main << "/" << c.sub;
      EXPECT_EQ(result, IDOK);
      EXPECT_EQ(m_record.max, std::strtod(c.max, nullptr));
      EXPECT_EQ(m_record.min, std::strtod(c.min, nullptr));
      EXPECT_EQ(m_record.main, std::atoi(c.main));
      EXPECT_EQ(m_record.sub, std::atoi(c.sub));
    }
  }
}

// The time axis shows "Auto" in both range boxes, disabled, and stores 0 and 0; the bytes the
// dialog does not own stay as they were.
TEST_F(AxisDialog, HorizontalRecordAfterOk) {
  Bytes stored(tagCurveScale::kSize, 0xAB);
  ASSERT_TRUE(m_record.Read(stored.data(), tagCurveScale::kSize));
  m_record.main = 8;
  m_record.sub = 2;
  m_record.displaySub = 0;
  m_record.position = 0;
  m_record.max = 500;
  m_record.min = 20;
  const INT_PTR result = Run(true, [](HWND window) {
    for (UINT id : {CDlgCoordinateParams::kMaxId, CDlgCoordinateParams::kMinId}) {
      EXPECT_EQ(Shown(window, id), Text(7733));
      EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, static_cast<int>(id))));
    }
    EXPECT_EQ(Shown(window, CDlgCoordinateParams::kMainId), "8");
    Type(window, CDlgCoordinateParams::kUnitId, " sec ");
    Click(window, CDlgCoordinateParams::kDisplaySubId);
    Click(window, CDlgCoordinateParams::kFirstSideId);  // the checked box: the choice moves to Top
    Click(window, IDOK);
  });
  ASSERT_EQ(result, IDOK);
  Bytes expected = stored;
  const BYTE unit[36] = {'s', 'e', 'c'};
  std::memcpy(&expected[4], unit, sizeof unit);
  std::memset(&expected[40], 0, 16);  // maximum and minimum: 0.0 and 0.0
  const BYTE counts[] = {8, 0, 0, 0};
  std::memcpy(&expected[56], counts, 4);
  const BYTE sub[] = {2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};  // sub, display sub, position
  std::memcpy(&expected[64], sub, sizeof sub);
  EXPECT_EQ(BytesOf(m_record), expected);
}

// A unit the code page cannot hold is kept as a reference into the project's string table and
// shows as its text the next time.
TEST_F(AxisDialog, UnitOutsideTheCodePageIsAReference) {
  platform::SetAnsiCodePage(1252);
  m_record.main = 1;
  Run(false, [](HWND window) {
    SetWindowTextW(GetDlgItem(window, CDlgCoordinateParams::kUnitId), u"\u2103\u6E29");
    Click(window, IDOK);
  });
  EXPECT_TRUE(CUnicodeStringMG::IsIndexMarker(m_record.unit));
  std::u16string shown;
  Run(false, [&](HWND window) {
    WCHAR text[16] = {};
    GetWindowTextW(GetDlgItem(window, CDlgCoordinateParams::kUnitId), text, 16);
    shown = text;
    Click(window, IDCANCEL);
  });
  platform::SetAnsiCodePage(0);
  EXPECT_EQ(shown, u"\u2103\u6E29");
}

// The axis rows open the dialog on the curve's own record and store it on OK only; a
// multiple selection has no owner control and opens nothing.
TEST(AxisFiller, StoresTheAxisOfTheRowOnOk) {
  device_test::CDeviceTestEnvironment environment;
  CDialogDriver driver;
  CControlCurve curve(nullptr, 1);
  curve.ResetDefaults();
  CAttributeBase* vertical = nullptr;
  CAttributeBase* horizontal = nullptr;
  for (auto* node = curve.GetDataAttributes()->GetHeadNode(); node; node = node->pNext) {
    if (node->pItem && node->pItem->IsNamed(7703)) vertical = node->pItem;
    if (node->pItem && node->pItem->IsNamed(7702)) horizontal = node->pItem;
  }
  ASSERT_NE(vertical, nullptr);
  ASSERT_NE(horizontal, nullptr);
  ASSERT_EQ(vertical->GetFiller(), CCurveCoordParamsValueDspF::GetInstance());
  tagCurveScale before;
  ASSERT_TRUE(curve.GetAxisParams(before, false));
  tagCurveScale timeBefore;
  ASSERT_TRUE(curve.GetAxisParams(timeBefore, true));
  CWnd row;
  int opened = 0;
  driver.script = [&](HWND window) {
    ++opened;
    Type(window, CDlgCoordinateParams::kMaxId, "250");
    Type(window, CDlgCoordinateParams::kMinId, "-50");
    Type(window, CDlgCoordinateParams::kMainId, "5");
    Type(window, CDlgCoordinateParams::kSubId, "1");
    Click(window, opened == 1 ? IDCANCEL : IDOK);
  };
  EXPECT_EQ(vertical->FillEditor(&row, 1), 0);
  tagCurveScale now;
  ASSERT_TRUE(curve.GetAxisParams(now, false));
  EXPECT_EQ(BytesOf(now), BytesOf(before));
  EXPECT_EQ(vertical->FillEditor(&row, 1), 1);
  ASSERT_TRUE(curve.GetAxisParams(now, false));
  EXPECT_EQ(now.max, 250);
  EXPECT_EQ(now.min, -50);
  EXPECT_EQ(now.main, 5);
  tagCurveScale time;
  ASSERT_TRUE(curve.GetAxisParams(time, true));
  EXPECT_EQ(BytesOf(time), BytesOf(timeBefore));
  std::unique_ptr<CAttributeBase> merged(horizontal->Clone(nullptr));
  merged->SetFiller(horizontal->GetFiller());
  EXPECT_EQ(merged->FillEditor(&row, 1), 0);
  EXPECT_EQ(opened, 2);
}

}  // namespace
