// What a touch on the simulated panel writes, and where the pages go: the value rules of the
// word button, slider and number input as tables, then real controls of a collected project
// touched through the screen manager, with the writes read back from the master's queue or
// the panel's own memory.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "controls/ControlHistoryCurve.h"
#include "controls/ControlHistoryCurveHMIOperate.h"
#include "controls/ControlNumber.h"
#include "devices/DeviceBase.h"
#include "devices/plc/PLCMitsubishiBase.h"
#include "foundation/common/Language.h"
#include "foundation/gui/GUIEXDC.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/ui/DialogApi.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalLoop.h"
#include "project/ControlBase.h"
#include "project/DisplayAttributes.h"
#include "project/Project.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"
#include "simulation/HMICombinScrsNumberGroup.h"
#include "simulation/HMICommManager.h"
#include "simulation/HMIControlsDataMG.h"
#include "simulation/HMIExecuteDrawMG.h"
#include "support/SimulatedProject.h"

namespace {

// Checks what touches on a simulated panel cause. The rule tests call the screen manager's static
// value functions with tables and need no project. The others build a project in the fixture, let
// Run collect its items and show a page, store current values, then touch a point; press and
// release queue writes in the master, store into the panel's own memory or change the page. Number
// and list inputs stay pending until a value is applied. Floats are compared as their raw 32 bits.
DWORD FloatBits(float value) {
  DWORD bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

TEST(WordButtonRule, AddsAndSubtractsInTheDataType) {
  struct Case {
    const char* what;
    // Types 1 and 2 are signed and unsigned words, 3 and 4 the same in 32 bits, 5 a float;
    // operation 0 adds, 1 subtracts and 2 stores the operand as a constant.
    int varType, operation;
    DWORD current;
    // The limit is an upper bound when adding and a lower one when subtracting: 99 + 3 = 102
    // passes 100, and 70000 - 1000 = 69000 falls below 69500. Past it the result is the limit, or
    // the reset value if resetOverLimit is set.
    double operand, limit, reset;
    bool resetOverLimit;
    // Word results fill the low 16 bits and leave the upper half 0, so -3 is expected as 0xFFFD.
    DWORD expected;
  } cases[] = {
      {"signed add under the limit", 1, 0, 5, 3, 100, 0, false, 8},
      {"signed add past the limit takes the limit", 1, 0, 99, 3, 100, 0, false, 100},
      {"signed add past the limit takes the reset value", 1, 0, 99, 3, 100, 7, true, 7},
      {"signed add wraps at 16 bits and is not past the limit", 1, 0, 32760, 10, 32767, 0, false, 0x8002},
      {"signed subtract under the limit", 1, 1, 5, 10, -3, 0, false, static_cast<WORD>(-3)},
      {"unsigned subtract below 0 with reset", 2, 1, 3, 5, 0, 44, true, 44},
      {"unsigned subtract below 0 without reset", 2, 1, 3, 5, 0, 44, false, 0},
      {"unsigned subtract", 2, 1, 9, 5, 0, 44, false, 4},
      {"signed 32 add", 3, 0, 0xFFFFFFFF, 2, 100, 0, false, 1},
      {"unsigned 32 subtract below the limit", 4, 1, 70000, 1000, 69500, 1, true, 1},
      {"float add past the limit", 5, 0, FloatBits(9.8f), 0.5, 10, 0, false, FloatBits(10.0f)},
      {"float add past the limit with reset", 5, 0, FloatBits(9.8f), 0.5, 10, 2.5, true, FloatBits(2.5f)},
      {"constant ignores the current value", 2, 2, 1234, 77, 0, 0, false, 77},
      {"other data types count as signed words", 9, 2, 0, -1, 0, 0, false, 0xFFFF},
      // Values past the integer range go through a 64-bit integer and keep its low bits.
      {"huge constant", 3, 2, 0, 1e12, 0, 0, false, static_cast<DWORD>(1000000000000LL & 0xFFFFFFFF)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CHMIExecuteDrawMG::ComputeWordValue(c.varType, c.operation, c.current, c.operand, c.limit, c.reset,
                                                  c.resetOverLimit),
              c.expected)
        << c.what;
  }
}

// Mode 0 counts from the left edge and mode 1 from the bottom. In a rectangle from 10 to 210, x
// 111 is a share of 101/200, so 0 to 100 gives 50.5, rounded to 51; x 500 lies past the edge and
// gives the maximum.
TEST(SliderRule, PositionGivesTheValue) {
  const RECT wide{10, 20, 210, 40};
  const RECT tall{0, 0, 20, 100};
  struct Case {
    int mode, minimum, maximum;
    RECT rect;
    POINT point;
    int expected;
  } cases[] = {
      {0, 0, 100, wide, {111, 30}, 51},  // 101 pixels of 200
      {0, 0, 100, wide, {10, 30}, 0},
      {0, 0, 100, wide, {500, 30}, 100},
      {0, -50, 50, wide, {110, 30}, 0},
      {1, 0, 10, tall, {5, 100}, 0},
      {1, 0, 10, tall, {5, 0}, 10},
      {0, 7, 100, RECT{10, 10, 10, 30}, {10, 20}, 7},  // no width: the minimum, no division by 0
      {1, 7, 100, RECT{0, 5, 20, 5}, {5, 5}, 7},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CHMIExecuteDrawMG::ComputeSliderValue(c.mode, c.minimum, c.maximum, c.rect, c.point), c.expected)
        << c.point.x << "," << c.point.y;
}

// The number is multiplied by ten for each decimal place: 12.5 with one place is 125. Neither
// plain cutting nor rounding passes the table, since 4.35 must give 435 but 3.99 with one place
// 39. A float ignores its places, and text that is no number gives 0.
TEST(NumberInputRule, TextGivesTheStoredValue) {
  struct Case {
    int varType, decimals;
    const char* text;
    DWORD expected;
  } cases[] = {
      {2, 1, "12.5", 125},
      {2, 0, "-1", 0xFFFF},
      {1, 2, "4.35", 435},  // 4.35 × 100 is 434.99999… in binary
      {1, 1, "3.99", 39},   // places past the decimal count are cut off
      {3, 0, "-2", 0xFFFFFFFE},
      {4, 0, "4294967295", 0xFFFFFFFF},
      {5, 3, "1.5", FloatBits(1.5f)},
      {2, 0, "1e30", static_cast<WORD>(0xFFFF)},
      {2, 0, "nonsense", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CHMIExecuteDrawMG::ParseNumberInput(c.varType, c.decimals, c.text), c.expected) << c.text;
}

// An entry must fit the control's data type, as shown with its decimal places.
TEST(NumberInputRule, RangeIsTheDataTypesShownWithItsPlaces) {
  struct Case {
    int varType, decimals;
    // The type's limits divided by ten for each place: 65535 with one place is 6553.5, and
    // -2147483648 with two is -21474836.48. The float row does not follow this rule; its bounds
    // have one place although its count is 3.
    double lowest, highest;
  } cases[] = {
      {2, 0, 0, 65535},
      {2, 1, 0, 6553.5},
      {1, 0, -32768, 32767},
      {3, 2, -21474836.48, 21474836.47},
      {4, 0, 0, 4294967295.0},
      {5, 3, -9999999999.9, 9999999999.9},
      {6, 0, -32768, 32767},  // stored and shown as a signed word
  };
  for (const Case& c : cases) {
    // These start values occur in no row of the table, so an output left unset fails the check.
    double lowest = 1, highest = -1;
    CHMIExecuteDrawMG::NumberInputRange(c.varType, c.decimals, lowest, highest);
    EXPECT_DOUBLE_EQ(lowest, c.lowest) << c.varType << "/" << c.decimals;
    EXPECT_DOUBLE_EQ(highest, c.highest) << c.varType << "/" << c.decimals;
  }
}

using sim_test::SetData;

// Tests add and configure controls first, then call Run, then store current values and touch. A
// store made before Run would find no registered range and be dropped.
class ScreenTouch : public testing::Test {
 protected:
  CControlBase* Add(int page, int type, int x, int y) { return m_sample.Add(page, type, x, y); }
  CControlBase* AddRegisterControl(int page, int type, int x, int y, int address) {
    return m_sample.AddRegisterControl(page, type, x, y, address);
  }
  CControlBase* AddBitButton(int x, int y, int coil, int setValue) {
    CControlBase* control = Add(0, 8, x, y);
    SetData(*control, {"Coil"}, CPLCMitsubishiBase::kCoilM);
    control->SetCoilAddr(coil);
    SetData(*control, {"Set Value"}, setValue);
    return control;
  }
  // The collection registers every control's items; the manager shows the first page.
  void Run() {
    m_collector.CollectProject(&m_project);
    m_screens.SetProject(&m_project);
  }
  // Gives the address that the memory and the queued writes use for a control's register index;
  // expected values have to go through it too.
  int Register(int index) const { return m_sample.Register(index); }
  int Coil(int index) const { return m_sample.Coil(CPLCMitsubishiBase::kCoilM, index); }
  void StoreRegisters(int first, std::vector<WORD> values) {
    m_master.GetMemory()->Store(1, true, static_cast<DWORD>(first), values.data(), static_cast<DWORD>(values.size()));
  }
  void StoreCoil(int address, WORD value) { m_master.GetMemory()->Store(1, false, static_cast<DWORD>(address), &value, 1); }
  // False when no control lies under the point, and then neither press nor release is sent;
  // otherwise the result of the release.
  bool Touch(POINT point) {
    if (!m_screens.PressAt(point)) return false;
    m_screens.OnPress(point);
    return m_screens.OnRelease(point);
  }
  // The queued writes since the last call.
  std::vector<CHMICommManager::tagCommWriteNode> TakeWrites() {
    // Copied before the queue is worked off, because processing removes the entries. The loop goes
    // on until the master reports it is done, so the next call sees new writes only.
    std::vector<CHMICommManager::tagCommWriteNode> writes = m_master.GetQueuedWrites();
    while (!m_master.ProcessWriteQueue()) {
    }
    return writes;
  }

  // Members are built in this order: the project reference and the pages come from the sample, and
  // the collector and the screen manager take the master's address, so it precedes them.
  sim_test::CSimulatedProject m_sample;
  CProject& m_project = m_sample.Project();
  std::vector<CScreenBase*> m_pages{m_sample.Page(0), m_sample.Page(1), m_sample.Page(2)};
  CHMICommManager m_master{false};
  CHMIControlsDataMG m_collector{&m_master};
  CHMIExecuteDrawMG m_screens{&m_master};
};

TEST_F(ScreenTouch, BitButtonsKeepChangeAndCancel) {
  CControlBase* keep = AddBitButton(0, 0, 10, 3);
  CControlBase* change = AddBitButton(0, 100, 11, 2);
  SetData(*change, {"RW Address Diff"}, 1);
  SetData(*change, {"Write Coil"}, CPLCMitsubishiBase::kCoilM);
  SetData(*change, {"Write Coil Address"}, 20);
  Run();

  // Keep: 1 on press, 0 on release inside.
  ASSERT_TRUE(m_screens.PressAt({10, 10}));
  EXPECT_EQ(m_screens.GetPressedControl(), keep);
  m_screens.OnPress({10, 10});
  EXPECT_TRUE(m_screens.OnRelease({10, 10}));
  auto writes = TakeWrites();
  ASSERT_EQ(writes.size(), 2u);
  EXPECT_EQ(writes[0].kind, 0);
  EXPECT_EQ(writes[0].first, Coil(10));
  EXPECT_EQ(writes[0].value, 1u);
  EXPECT_EQ(writes[1].value, 0u);
  // Released outside: the touch is cancelled and the coil stays 1.
  ASSERT_TRUE(m_screens.PressAt({10, 10}));
  m_screens.OnPress({10, 10});
  EXPECT_FALSE(m_screens.OnRelease({300, 300}));
  writes = TakeWrites();
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].value, 1u);

  // Change with a separate write coil reads the write coil: M11 is 1, M20 is 0, so it sets.
  StoreCoil(Coil(11), 1);
  // The coils hold opposite values so that the write shows which one was read: inverting M11 would
  // give 0.
  StoreCoil(Coil(20), 0);
  ASSERT_TRUE(Touch({10, 110}));
  writes = TakeWrites();
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].first, Coil(20));
  EXPECT_EQ(writes[0].value, 1u);
  EXPECT_EQ(change, m_pages[0]->HitTestControl({10, 110}));
  EXPECT_FALSE(Touch({500, 500})) << "no control there";
}

TEST_F(ScreenTouch, WordButtonSliderAndListWriteRegisters) {
  CControlBase* word = AddRegisterControl(0, 9, 0, 0, 100);
  SetData(*word, {"Set Value"}, 0);
  SetData(*word, {"Operate Value"}, 10);
  SetData(*word, {"Max", "Min"}, 32767);
  CControlBase* slider = AddRegisterControl(0, 35, 0, 100, 101);
  slider->SetWidth(200);
  SetData(*slider, {"Min"}, 0);
  SetData(*slider, {"Max"}, 100);
  CControlBase* list = AddRegisterControl(0, 31, 0, 200, 102);
  SetData(*list, {"Var Type"}, 3);
  Run();
  // The word button adds to the value found in memory, so 32760 has to be there before the touch,
  // and Run has to register the address before the store.
  StoreRegisters(Register(100), {32760});

  ASSERT_TRUE(Touch({5, 5}));
  ASSERT_TRUE(Touch({101, 110}));
  ASSERT_TRUE(Touch({5, 205}));
  // Touching the list queues nothing and leaves it pending; its write comes from applying the
  // selection, which keeps the total at three.
  EXPECT_EQ(m_screens.GetPendingListInput(), list);
  m_screens.ApplyDropDownSelection(list, 3);
  const auto writes = TakeWrites();
  ASSERT_EQ(writes.size(), 3u);
  EXPECT_EQ(writes[0].kind, 1);
  EXPECT_EQ(writes[0].first, Register(100));
  EXPECT_EQ(writes[0].value, 0x8002u) << "32760 + 10 wraps and is written as is";
  EXPECT_EQ(writes[1].first, Register(101));
  EXPECT_EQ(writes[1].value, 51u);
  EXPECT_EQ(writes[2].first, Register(102));
  EXPECT_EQ(writes[2].count, 2) << "a double word index";
  EXPECT_EQ(writes[2].value, 3u);
}

TEST_F(ScreenTouch, NumberInputWritesItsWriteRegister) {
  CControlBase* number = AddRegisterControl(0, 14, 0, 0, 100);
  SetData(*number, {"Var Type"}, 2);
  SetData(*number, {"RW Address Diff"}, 1);
  SetData(*number, {"Write Register"}, CPLCMitsubishiBase::kRegisterD);
  SetData(*number, {"Write Register Address"}, 200);
  SetData(*number, {"Integer Count"}, 4);  // room for the decimal
  SetData(*number, {"Float Count"}, 1);
  ASSERT_EQ(static_cast<CControlNumber*>(number)->GetFloatCount(), 1);
  Run();
  StoreRegisters(Register(100), {1234});

  ASSERT_TRUE(Touch({5, 5}));
  DWORD pending = 0;
  EXPECT_EQ(m_screens.GetPendingNumberInput(&pending), number);
  // The pending value is the raw register word; one decimal place turns 1234 into 123.4 when
  // formatted and 12.5 into 125 when applied.
  EXPECT_EQ(pending, 1234u);
  CString text;
  m_screens.FormatNumberInput(number, text);
  EXPECT_STREQ(text.GetString(), "123.4");
  m_screens.ApplyNumberInput(number, "12.5");
  const auto writes = TakeWrites();
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].first, Register(200)) << "the write address, not the read address";
  EXPECT_EQ(writes[0].value, 125u);
}

TEST_F(ScreenTouch, InternalAddressesAreWrittenIntoThePanel) {
  CDeviceBase& device = *m_project.GetDevice();
  int codes[64], extraA[64], extraB[64];
  char names[64][20];
  // The count of types minus one is the index of the last type, taken as the internal area; the
  // check below confirms that for this device. The 64 passed matches the length of the arrays.
  const int internalArea = device.GetRegisterTypes(0, codes, names, extraA, extraB, 64) - 1;
  ASSERT_TRUE(device.IsPseudoRegisterType(0, internalArea));
  CControlBase* word = Add(0, 9, 0, 0);
  word->SetRegisterType(internalArea);
  word->SetRegisterAddr(30);
  SetData(*word, {"Set Value"}, 2);
  SetData(*word, {"Operate Value"}, 77);
  Run();

  ASSERT_TRUE(Touch({5, 5}));
  EXPECT_TRUE(TakeWrites().empty()) << "nothing goes on the wire";
  WORD value = 0;
  // Station 0 with the internal flag reads the panel's own registers, where address 30 is used as
  // given, without the conversion that Register does.
  ASSERT_TRUE(m_master.GetMemory()->ReadValue(0, true, true, 30, value));
  EXPECT_EQ(value, 77);
}

TEST_F(ScreenTouch, PageButtonsJumpAndReturn) {
  m_pages[1]->SetStartupPage(1);
  CControlBase* toThird = Add(1, 10, 0, 0);
  // Jump pages count from 0, so 2 means m_pages[2], and the 9 below names a page the project does
  // not have.
  SetData(*toThird, {"Jump Page"}, 2);
  CControlBase* back = Add(2, 10, 0, 0);
  SetData(*back, {"Jump Type"}, 1);
  CControlBase* nowhere = Add(2, 10, 0, 100);
  SetData(*nowhere, {"Jump Page"}, 9);
  Run();
  EXPECT_EQ(m_screens.GetCurrentScreen(), m_pages[1]) << "the startup page";
  EXPECT_EQ(m_master.GetCurrentScreen(), m_pages[1]);

  ASSERT_TRUE(Touch({5, 5}));
  EXPECT_EQ(m_screens.GetCurrentScreen(), m_pages[2]);
  EXPECT_EQ(m_screens.GetPreviousScreen(), m_pages[1]);
  EXPECT_EQ(m_master.GetCurrentScreen(), m_pages[2]) << "the master polls the page shown";
  // Cleared so that the check below proves the touch asks for a redraw even when the page stays.
  m_screens.SetRedraw(false);
  ASSERT_TRUE(Touch({5, 105}));
  EXPECT_EQ(m_screens.GetCurrentScreen(), m_pages[2]) << "a page past the end changes nothing";
  EXPECT_TRUE(m_screens.NeedsRedraw());

  // The same point hits a different button on each page. These four touches go from page 2 to 1,
  // to 2, to 1 and to 2, so a return must leave the history fit for another return.
  ASSERT_TRUE(Touch({5, 5}));  // return: to page 1
  EXPECT_EQ(m_screens.GetCurrentScreen(), m_pages[1]);
  ASSERT_TRUE(Touch({5, 5}));  // page 1's button again: to page 2
  ASSERT_TRUE(Touch({5, 5}));  // return
  ASSERT_TRUE(Touch({5, 5}));  // toThird
  EXPECT_EQ(m_screens.GetCurrentScreen(), m_pages[2]);
  m_screens.GotoScreenIndex(0);
  EXPECT_EQ(m_screens.GetCurrentScreen(), m_pages[0]);
  EXPECT_EQ(m_screens.GetPreviousScreen(), m_pages[2]);
  m_screens.GotoScreenIndex(7);
  EXPECT_EQ(m_screens.GetCurrentScreen(), m_pages[0]);
}

TEST_F(ScreenTouch, ReturnWithoutPreviousPageShowsTheMessage) {
  CControlBase* back = Add(0, 10, 0, 0);
  SetData(*back, {"Jump Type"}, 1);
  Run();
  std::vector<std::string> shown;
  // The hook answers the modal box from inside the touch; without an answer the box would keep
  // waiting and Touch would not return.
  const platform::ui::ModalHook previous = platform::ui::SetModalHook([&](HWND box) {
    char text[512] = {};
    GetDlgItemTextA(box, kMessageBoxTextId, text, sizeof text);
    shown.emplace_back(text);
    EndDialog(box, platform::ui::DefaultAnswer(box));
  });
  const bool handled = Touch({5, 5});
  // Restored before the first check, because the hook refers to the local list of shown texts.
  platform::ui::SetModalHook(previous);
  EXPECT_TRUE(handled);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], CLanguage::GetInstance().LoadText(713));
  EXPECT_EQ(m_screens.GetCurrentScreen(), m_pages[0]);
  EXPECT_EQ(m_screens.GetPreviousScreen(), nullptr);
}

// A touch on a history curve moves its cursor over the plot, counted from the plot's left
// edge as the drawing counts its records; the value band left of it moves nothing.
TEST_F(ScreenTouch, HistoryCurveCursorCountsFromThePlot) {
  auto* curve = static_cast<CControlHistoryCurve*>(Add(0, 23, 20, 10));
  curve->SetWidth(400);
  curve->SetHeight(300);
  curve->GetDisplayAttributes()->FindAttribute("Cursor Display")->SetInt(1);
  {
    // The cursor is made by the first drawing, as the simulation draws the page first.
    CDC desktop;
    desktop.Attach(GetDC(nullptr));
    auto surface = std::make_unique<COM_GUI_EX::CGUIEXDC>(&desktop, 500, 400);
    curve->DrawDesign(surface.get(), 20, 10);
    // The surface was built on the desktop context, so it goes first. Detach then hands the handle
    // back for ReleaseDC and keeps the CDC from deleting it.
    surface.reset();
    ReleaseDC(nullptr, desktop.Detach());
  }
  Run();
  CControlHistoryCurveHMIOperate* cursor = curve->GetCursor();
  ASSERT_NE(cursor, nullptr);
  // One pixel is one record, so 7 pixels right of the plot's edge selects index 7. The point 3
  // pixels left of the edge is still on the control, so that touch is accepted but the cursor
  // stays.
  const int plotLeft = 20 + curve->GetLeftMargin();
  ASSERT_TRUE(Touch({plotLeft + 7, 200}));
  EXPECT_EQ(cursor->GetCursorIndex(), 7);
  ASSERT_TRUE(Touch({plotLeft - 3, 200}));
  EXPECT_EQ(cursor->GetCursorIndex(), 7) << "the value band";
  EXPECT_TRUE(TakeWrites().empty());
}

}  // namespace
