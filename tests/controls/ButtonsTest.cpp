// What the buttons do besides drawing: address checks and conversion, page renumbering and
// the data flags their operations choose.
#include <gtest/gtest.h>

#include "ControlsTestSupport.h"
#include "controls/ControlBButton.h"
#include "controls/ControlPButton.h"
#include "devices/DeviceBase.h"
#include "devices/compiler/CompileError.h"
#include "devices/plc/PLCAddressConvert.h"
#include "devices/plc/PLCBase.h"
#include "project/AttributeBase.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"

using namespace controls_test;

namespace {

class ButtonsTest : public ControlsTest {};

}  // namespace

// The write coil is checked only while it differs from the read coil; a panel coil that is
// out of range is its own error.
TEST_F(ButtonsTest, BitButtonChecksItsWriteCoil) {
  const int panelCoils = m_device->GetPLC(0)->GetCoilTypeCount();
  struct Case {
    int differs, type, address, valid, code;
  } cases[] = {
      {0, 0, 999999, 1, 0},
      {1, 0, 0, 1, 0},
      {1, 0, 999999, 0, CCompileError::kCoilAddress},
      {1, panelCoils, 999999, 0, CCompileError::kInsideCoilAddress},
  };
  for (const Case& c : cases) {
    auto button = Make<CControlBButton>();
    SetNamed(*button, "RW Address Diff", c.differs);
    SetNamed(*button, "Write Coil", c.type);
    SetNamed(*button, "Write Coil Address", c.address);
    CCompileError errors;
    EXPECT_EQ(button->CheckAddresses(&errors), c.valid) << c.differs << " " << c.type << " " << c.address;
    ASSERT_EQ(errors.GetCount(), c.valid ? 0 : 1);
    if (c.valid) continue;
    POSITION position = errors.GetHeadPosition();
    const tagCompileErrorEntry* entry = errors.GetNext(position);
    EXPECT_EQ(entry->code, c.code);
    EXPECT_EQ(entry->control, button.get());
  }
}

// The write coil follows a change of PLC only while the button writes elsewhere.
TEST_F(ButtonsTest, BitButtonConvertsItsWriteCoilWhileItDiffers) {
  constexpr int kFX2N = 2001, kModbus = 9000;
  int expectedType = 0, expectedAddress = 0;
  ASSERT_TRUE(CPLCAddressConvert::GetInstance().Convert(FALSE, kFX2N, 0, 8, kModbus, &expectedType, &expectedAddress));
  ASSERT_NE(expectedAddress, 8);
  for (int differs : {0, 1}) {
    auto button = Make<CControlBButton>();
    SetNamed(*button, "RW Address Diff", differs);
    SetNamed(*button, "Write Coil", 0);
    SetNamed(*button, "Write Coil Address", 8);
    button->ConvertAddresses(kFX2N, kModbus);
    EXPECT_EQ(button->GetWriteCoil(), differs ? expectedType : 0);
    EXPECT_EQ(button->GetWriteCoilAddress(), differs ? expectedAddress : 8);
  }
}

TEST_F(ButtonsTest, WriteCoilIsShownWhileItDiffers) {
  auto button = Make<CControlBButton>();
  EXPECT_EQ(FindNamed(*button, "Write Coil")->IsShown(), 0);
  SetNamed(*button, "RW Address Diff", 1);
  EXPECT_EQ(FindNamed(*button, "Write Coil")->IsShown(), 1);
}

// Swapping pages 1 and 4 follows a button pointing at either, and none whose target is
// hidden because it jumps back.
TEST_F(ButtonsTest, PageButtonsFollowSwappedPages) {
  struct Case {
    int jumpType, page, after;
  } cases[] = {{0, 4, 1}, {0, 1, 4}, {0, 2, 2}, {1, 4, 4}};
  for (const Case& c : cases) {
    auto button = Make<CControlPButton>();
    SetNamed(*button, "Jump Page", c.page);
    SetNamed(*button, "Jump Type", c.jumpType);
    button->RenumberPage(1, 4);
    EXPECT_EQ(button->GetJumpPage(), c.after) << c.jumpType << " " << c.page;
  }
}

TEST_F(ButtonsTest, ScreensListMovesPageButtonTargetsWithThePages) {
  for (int i = 0; i < 3; ++i) Pages().AddNewScreen();
  CScreenBase* last = Pages().GetScreenAt(3);
  auto* toSecond = new CControlPButton(last, 1);
  auto* toThird = new CControlPButton(last, 1);
  last->AddControl(toSecond, 1);
  last->AddControl(toThird, 1);
  SetNamed(*toSecond, "Jump Page", 1);
  SetNamed(*toThird, "Jump Page", 2);
  ASSERT_EQ(Pages().MoveScreenDown(1), 1);
  EXPECT_EQ(toSecond->GetJumpPage(), 2);
  EXPECT_EQ(toThird->GetJumpPage(), 1);
}

// The concurrent operations that set a coil or write a register need the port.
TEST_F(ButtonsTest, PageButtonShowsThePortForOperationsThatNeedIt) {
  auto button = Make<CControlPButton>();
  for (int concurrency : {0, 1, 2, 3}) {
    SetNamed(*button, "Concurrency", concurrency);
    button->RefreshDataFlags();
    EXPECT_EQ(button->IsCOMPortShown(), concurrency == 1 || concurrency == 2 ? 1 : 0) << concurrency;
  }
}
