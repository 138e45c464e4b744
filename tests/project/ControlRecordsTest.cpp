// Control records of the download package, compiled from real controls: each family's
// fields, lengths and kinds, the typed limits and digit ranges, and the edge values the
// panel must never see wrapped.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

#include "controls/ControlTextListBase.h"
#include "devices/DeviceCorvaneJVQ2020.h"
#include "devices/compiler/CompileExImageMG.h"
#include "devices/compiler/PackageBytes.h"
#include "devices/plc/PLCCollection.h"
#include "editor/TavolexAppState.h"
#include "foundation/gui/ColorStyleBase.h"
#include "platform/win/Collections.h"
#include "project/AttrList.h"
#include "project/CustomAttributes.h"
#include "project/DataAttributes.h"
#include "project/HideAttributes.h"
#include "platform/ResourceTestSupport.h"
#include "controls/ControlAlarmList.h"
#include "controls/ControlCurve.h"
#include "controls/ControlHistoryCurve.h"
#include "controls/ControlHistoryList.h"
#include "controls/ControlNumber.h"
#include "controls/CurveRecords.h"
#include "datafeatures/AlarmDataMG.h"
#include "datafeatures/AlarmDataNode.h"
#include "datafeatures/HistoryDataMG.h"
#include "datafeatures/HistoryDataNode.h"
#include "platform/win/Geometry.h"
#include "project/DisplayAttributes.h"
#include "project/OtherAttributes.h"
#include "devices/plc/PLCBase.h"
#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "project/ControlFactory.h"
#include "project/DefaultAttributes.h"
#include "project/EventBase.h"
#include "project/Project.h"
#include "project/ProjectTestSupport.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"

using namespace project_test;

namespace {

constexpr int kModbusPLC = 9000;

WORD U16(const BYTE* at) { return GetPackageU16(at); }
DWORD U32(const BYTE* at) { return GetPackageU32(at); }
// Copies the bits instead of casting the pointer, because reading a DWORD through a float pointer
// breaks the language's aliasing rules.
float F32(const BYTE* at) {
  const DWORD bits = U32(at);
  float value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Holds one project with a device and PLC attached. A test adds controls to the first screen, sets
// their attributes by name, compiles, and then reads back the record that stays with each control.
// The offsets in the tests are byte positions within that record.
class ControlRecords : public ::testing::Test {
 protected:
  void SetUp() override { Attach(CDeviceCorvaneJVQ2020::kType); }
  // The application object and the image compiler are reached globally and outlive the test, so
  // they must let go of this project and its path before m_project is destroyed.
  void TearDown() override {
    m_project.ClearCompileCaches();
    CCompileExImageMG::GetInstance().SetProjectPath("");
    theApp.SetCurrentProject(nullptr);
  }
  // The device has to be in place before its PLC is set and the project is made current. A failed
  // ASSERT here returns from this helper alone: when a test body calls Attach itself, that body
  // goes on running.
  void Attach(int deviceType) {
    SelectLanguage(0);
    ASSERT_NE(m_project.ReplaceDevice(deviceType), 0);
    m_project.AttachDevice();
    m_project.GetDevice()->SetPLC(0, CPLCCollection::GetInstance().CreatePLC(kModbusPLC));
    theApp.SetCurrentProject(&m_project);
    CCompileExImageMG::GetInstance().SetProjectPath("/tmp/control-records.RVLM");
  }

  // Puts a new control on the first screen under an ID of its own, counted up from 1. The tests
  // keep the returned pointer for later but never delete it. A type that cannot be created fails
  // the test and gives null.
  CControlBase* Add(int type, int x = 40, int y = 30, int width = 200, int height = 120) {
    CScreenBase* screen = m_project.GetScreensList()->GetFirstScreen();
    CControlBase* control = CreateControl(type, screen, 1, 0);
    EXPECT_NE(control, nullptr) << type;
    if (!control) return nullptr;
    screen->AddControl(control, 0);
    // The global switch is off just while the ID and the rectangle are set. The null return above
    // comes before it, so no path through this method leaves it off for later tests.
    CEventBase::SetGlobalEnabled(0);
    control->SetID(++m_nextId);
    control->SetX(x);
    control->SetY(y);
    control->SetWidth(width);
    control->SetHeight(height);
    CEventBase::SetGlobalEnabled(1);
    return control;
  }

  // Sets an attribute by its shown name, whatever group holds it.
  static void Set(CControlBase* control, LPCSTR name, double value) {
    // The groups are searched in this order and the first one that knows the name takes the value,
    // so a name held by two groups reaches the earlier one. A control may lack a group, hence the
    // null test.
    for (CAttrList* group : {static_cast<CAttrList*>(control->GetDataAttributes()),
                             static_cast<CAttrList*>(control->GetDisplayAttributes()),
                             static_cast<CAttrList*>(control->GetCustomAttributes()),
                             static_cast<CAttrList*>(control->GetOtherAttributes()),
                             static_cast<CAttrList*>(control->GetHideAttributes())}) {
      CAttributeBase* attribute = group ? group->FindAttribute(name) : nullptr;
      if (!attribute) continue;
      // The value travels as a double and is narrowed to the attribute's own type here. Colours
      // take the last branch: an RGB value has 24 bits, so it survives the trip through double and
      // INT exactly.
      if (attribute->GetType() == CAttributeBase::kTypeDouble) attribute->SetDouble(value);
      else if (attribute->GetType() == CAttributeBase::kTypeBool) attribute->SetBool(static_cast<SHORT>(value));
      else attribute->SetInt(static_cast<INT>(value));
      return;
    }
    // A misspelt name is reported as a failure but does not stop the test, so the checks that
    // follow may fail as well.
    ADD_FAILURE() << "no attribute " << name << " on type " << control->GetType();
  }

  // Compiles the project; the last screen's records stay with their controls.
  bool Compile() {
    // The package image is handed over to the caller and is freed at once, since these tests look
    // at the records kept by the controls. The error text is saved for the assertion messages.
    BYTE* image = nullptr;
    CString error;
    const int size = m_project.Compile(image, error);
    delete[] image;
    m_error = error;
    return size > 0;
  }

  // Returns a copy, so it stays valid when the project is compiled again. A control without a
  // record gives an empty vector, which is why the tests assert the size before they index into
  // it.
  std::vector<BYTE> RecordOf(CControlBase* control) {
    const BYTE* record = control->GetCompiledRecord();
    return record ? std::vector<BYTE>(record, record + control->GetCompiledRecordLength()) : std::vector<BYTE>();
  }

  CProject m_project;
  CString m_error;
  int m_nextId = 0;
};

// Several types share a kind: 8, 9 and 10 are all kind 4 with 60 bytes. The kind is byte 0, while
// x and the width are 16-bit values at bytes 4 and 8.
TEST_F(ControlRecords, EachTypeGetsItsKindAndLength) {
  struct tagCase {
    int type;
    BYTE kind;
    UINT length;
  } const cases[] = {{8, 4, 60},   {9, 4, 60},   {10, 4, 60},  {12, 3, 52},  {13, 5, 52},  {14, 5, 52},
                     {15, 7, 56},  {17, 3, 52},  {19, 5, 52},  {28, 7, 56},  {30, 14, 44}, {32, 16, 56},
                     {34, 5, 52},  {35, 18, 68}, {37, 25, 48}, {38, 26, 100}};
  std::vector<CControlBase*> controls;
  for (const tagCase& c : cases) controls.push_back(Add(c.type, 10, 10, 120, 80));
  Add(11);  // a function button has no record
  ASSERT_TRUE(Compile()) << m_error.GetString();
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const std::vector<BYTE> record = RecordOf(controls[i]);
    ASSERT_EQ(record.size(), cases[i].length) << cases[i].type;
    EXPECT_EQ(record[0], cases[i].kind) << cases[i].type;
    EXPECT_EQ(U16(&record[4]), 10) << cases[i].type;
    EXPECT_EQ(U16(&record[8]), 120) << cases[i].type;
  }
}

// One case lies outside the range at both ends (20000 becomes 10000, -5 becomes 0). The other
// passes unchanged and includes the upper bound itself.
TEST_F(ControlRecords, BeepIntervalsAreHeldToTenSeconds) {
  struct tagCase {
    double beep, stop;
    WORD beepWritten, stopWritten;
  } const cases[] = {{20000, -5, 10000, 0}, {250, 10000, 250, 10000}};
  std::vector<CControlBase*> beeps;
  for (const tagCase& c : cases) {
    CControlBase* beep = Add(30);
    Set(beep, "Beep Interval(ms)", c.beep);
    Set(beep, "Stop Interval(ms)", c.stop);
    beeps.push_back(beep);
  }
  ASSERT_TRUE(Compile()) << m_error.GetString();
  for (std::size_t i = 0; i < beeps.size(); ++i) {
    const std::vector<BYTE> record = RecordOf(beeps[i]);
    ASSERT_EQ(record.size(), 44u);
    EXPECT_EQ(U16(&record[36]), cases[i].beepWritten) << i;
    EXPECT_EQ(U16(&record[38]), cases[i].stopWritten) << i;
    // A 24-byte address record starts at byte 12 of the control record, and its format word lies
    // 20 bytes into it. Other tests here use the same 12 + offset form; 0x0500 is the format they
    // expect for a coil.
    EXPECT_EQ(U16(&record[12 + 20]), 0x0500) << "a beep sounds on a coil";
  }
}

TEST_F(ControlRecords, TextListLengthFollowsItsItemsAndKeepsOneColourEach) {
  auto* one = static_cast<CControlTextListBase*>(Add(16, 5, 6, 70, 20));
  // The attribute holds the highest item index and not the number of items: 0 means one item and 2
  // means three. The same number is expected at byte 44.
  one->SetListItemCount(0);  // the attribute counts from one item
  auto* three = static_cast<CControlTextListBase*>(Add(16, 100, 60, 90, 30));
  three->SetListItemCount(2);
  CDWordArray colours;
  colours.Add(RGB(255, 0, 0));
  colours.Add(RGB(0, 255, 0));
  colours.Add(RGB(0, 0, 255));
  colours.Add(RGB(255, 255, 255));  // one more than the items: never past the record
  three->SetListBackColors(colours);
  ASSERT_TRUE(Compile()) << m_error.GetString();
  const std::vector<BYTE> short_ = RecordOf(one);
  // A head of 56 bytes and 8 bytes for the single item.
  ASSERT_EQ(short_.size(), 64u);
  EXPECT_EQ(U16(&short_[44]), 0);
  const std::vector<BYTE> record = RecordOf(three);
  ASSERT_EQ(record.size(), 56u + 8 * 3);
  EXPECT_EQ(U16(&record[44]), 2);
  // The list's own x, y, width and height, as given to Add, follow the item index in that order.
  EXPECT_EQ(U16(&record[46]), 100);
  EXPECT_EQ(U16(&record[48]), 60);
  EXPECT_EQ(U16(&record[50]), 90);
  EXPECT_EQ(U16(&record[52]), 30);
  // The 8-byte item entries start at byte 56 with the colour 4 bytes in, so the three colours are
  // at 60, 68 and 76. They are stored in 16-bit 565 form.
  for (int k = 0; k < 3; ++k) EXPECT_EQ(U16(&record[60 + 8 * k]), ColorTo565(colours[k])) << k;
}

TEST_F(ControlRecords, QrCodeTextIsCutAt256Characters) {
  CControlBase* qr = Add(37);
  Set(qr, "Text Length", 300);
  Set(qr, "Display Dot Size", 2);
  ASSERT_TRUE(Compile()) << m_error.GetString();
  const std::vector<BYTE> record = RecordOf(qr);
  ASSERT_EQ(record.size(), 48u);
  EXPECT_EQ(U16(&record[36]), 256);
  EXPECT_EQ(U16(&record[12 + 8]), 256) << "the address record counts the same characters";
  // The dot size is not copied as it is: the attribute value 2 set above is written as 6.
  EXPECT_EQ(record[43], 6);
}

// Without the text, the bar is written with a colour entry per percent, so the limits show up as
// changes of colour between entries and not as numbers.
TEST_F(ControlRecords, LimitBarWithoutTextColoursEveryPercent) {
  CControlBase* bar = Add(26);
  Set(bar, "Progress Display", 0);
  Set(bar, "Down Limit", 20);
  Set(bar, "Upper Limit", 80);
  bar->SetForeColor(RGB(0, 128, 0));
  Set(bar, "Up Limit Color", RGB(255, 0, 0));
  Set(bar, "Dn Limit Color", RGB(0, 0, 255));
  ASSERT_TRUE(Compile()) << m_error.GetString();
  const std::vector<BYTE> record = RecordOf(bar);
  // The layout is that of the text list: 56 bytes of head plus 8 for each of 102 entries makes
  // 872. Byte 44 again holds the highest index, 101.
  ASSERT_EQ(record.size(), 872u);
  EXPECT_EQ(record[0], 6);
  EXPECT_EQ(U16(&record[44]), 101);
  // The default size from Add is 200 x 120, and the values here are one less than the width and
  // the height.
  EXPECT_EQ(U16(&record[50]), 199);
  EXPECT_EQ(U16(&record[52]), 119);
  const WORD low = ColorTo565(RGB(0, 0, 255)), fore = ColorTo565(RGB(0, 128, 0)), high = ColorTo565(RGB(255, 0, 0));
  // Both limits belong to their coloured zones: 20 percent is still low and 80 is already high,
  // which leaves 21 to 79 for the fore colour.
  struct tagSlot {
    int percent;
    WORD colour;
  } const slots[] = {{0, low}, {20, low}, {21, fore}, {79, fore}, {80, high}, {100, high}};
  for (const tagSlot& s : slots) EXPECT_EQ(U16(&record[60 + 8 * s.percent]), s.colour) << s.percent;
  // The entry after 100 percent, at 60 + 8 * 101, carries the fore colour although 100 percent
  // itself has the upper limit's colour.
  EXPECT_EQ(U16(&record[868]), fore);
}

// With the text shown, the same control type becomes kind 19 with 72 bytes, and the limits are
// written as plain numbers, upper before lower, instead of being spread over colour entries.
TEST_F(ControlRecords, LimitBarWithTextIsTheShortKind) {
  CControlBase* bar = Add(26);
  Set(bar, "Progress Display", 1);
  Set(bar, "Down Limit", 20);
  Set(bar, "Upper Limit", 80);
  ASSERT_TRUE(Compile()) << m_error.GetString();
  const std::vector<BYTE> record = RecordOf(bar);
  ASSERT_EQ(record.size(), 72u);
  EXPECT_EQ(record[0], 19);
  EXPECT_EQ(record[38], 1);
  EXPECT_EQ(U16(&record[40]), 80);
  EXPECT_EQ(U16(&record[42]), 20);
}

TEST_F(ControlRecords, WordButtonPlacesLimitAndResetByMode) {
  // Bytes 20 and 24 are 8 and 12 bytes into the address record, where its maximum and minimum
  // stand. The button reuses them: its limit goes to the side it guards and the reset value, when
  // wanted, to the other side. The action is 6 plus the mode.
  struct tagCase {
    int mode, reset;
    WORD at20, at24;
    BYTE action;
  } const cases[] = {
      {0, 0, 500, 0x8000, 6},   // the minimum stays the address record's
      {0, 1, 500, 7, 6},        // reset value where the minimum was
      {1, 1, 7, 500, 7},        // the limit is a minimum
      {2, 1, 0x7FFF, 0x8000, 8},  // plain set: the address record's own range
  };
  std::vector<CControlBase*> buttons;
  for (const tagCase& c : cases) {
    CControlBase* button = Add(9);
    Set(button, "Set Value", c.mode);
    Set(button, "Reset over limit", c.reset);
    Set(button, "Reset value", 7);
    // The limit's attribute depends on the mode: mode 1 guards a minimum, and the other modes here
    // are given a maximum. In mode 2 the 500 must not reach the record.
    Set(button, c.mode == 1 ? "Min" : "Max", 500);
    Set(button, "Operate Value", -3);
    buttons.push_back(button);
  }
  ASSERT_TRUE(Compile()) << m_error.GetString();
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const std::vector<BYTE> record = RecordOf(buttons[i]);
    ASSERT_EQ(record.size(), 60u);
    EXPECT_EQ(U16(&record[20]), cases[i].at20) << i;
    EXPECT_EQ(U16(&record[24]), cases[i].at24) << i;
    // The operate value is a signed 16-bit number, so the cast is needed to compare it with -3 and
    // not with 65533.
    EXPECT_EQ(static_cast<short>(U16(&record[52])), -3) << i;
    EXPECT_EQ(record[57], cases[i].action) << i;
    EXPECT_EQ(record[58], cases[i].mode == 2 ? 1 : cases[i].reset) << i;
  }
}

TEST_F(ControlRecords, PageButtonActionCombinesJumpAndWrite) {
  // The action byte is made of two parts. Bit 16 marks a jump to a chosen page and bit 32 a return
  // to the previous one. The low part tells how to write: 6 plus the setting for a register, the
  // setting itself for a coil, and without a write it is 4 or 5 by jump type.
  struct tagCase {
    int jumpType, concurrency, setting;
    BYTE action, page;
    WORD format;
  } const cases[] = {
      {0, 0, 0, 4 | 16, 3, 0},        // jump only: no address record
      {1, 0, 0, 5 | 32, 0, 0},        // back to the previous page
      {0, 1, 1, 7 | 16, 3, 0x0103},   // register set down to a minimum
      {0, 2, 2, 2 | 16, 3, 0x0500},   // coil
      {1, 2, 9, 0 | 32, 0, 0x0500},   // an unknown coil setting is written as 0
  };
  std::vector<CControlBase*> buttons;
  for (const tagCase& c : cases) {
    CControlBase* button = Add(10);
    Set(button, "Jump Type", c.jumpType);
    // The page is set on the return buttons too, so the 0 expected in their page byte shows that
    // it is ignored there.
    Set(button, "Jump Page", 3);
    Set(button, "Concurrency", c.concurrency);
    // The setting goes to the attribute that matches the kind of write; a button without a write
    // keeps both at their defaults.
    if (c.concurrency == 1) Set(button, "Set Register", c.setting);
    if (c.concurrency == 2) Set(button, "Set Coil", c.setting);
    buttons.push_back(button);
  }
  ASSERT_TRUE(Compile()) << m_error.GetString();
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const std::vector<BYTE> record = RecordOf(buttons[i]);
    ASSERT_EQ(record.size(), 60u);
    EXPECT_EQ(record[57], cases[i].action) << i;
    EXPECT_EQ(record[56], cases[i].page) << i;
    EXPECT_EQ(U16(&record[12 + 20]), cases[i].format) << i;
  }
}

// A number that is not editable but is hidden when out of range gets its limits from its digit
// counts. Three integer digits and one decimal give 10^4 - 1 = 9999, counted in units of the last
// decimal. Six digits would give 999999, which an unsigned word cannot hold, so 65535 is written.
TEST_F(ControlRecords, HiddenOutOfRangeNumbersCarryTheirDigitRange) {
  struct tagCase {
    int varType, integers, decimals;
    DWORD maximum, minimum;
    int wide;
  } const cases[] = {
      {1, 3, 1, 9999, static_cast<WORD>(-9999), 0},   // signed word: 10^(i+d) - 1
      {2, 6, 0, 65535, 0, 0},                          // unsigned word held to its type
      {3, 10, 0, 2147483647u, 0x80000000u, 1},         // signed double word held to 32 bits
  };
  std::vector<CControlBase*> numbers;
  for (const tagCase& c : cases) {
    CControlBase* number = Add(14);
    Set(number, "Var Type", c.varType);
    Set(number, "Integer Count", c.integers);
    Set(number, "Float Count", c.decimals);
    Set(number, "Editable", 0);
    Set(number, "Out of range hidden", 1);
    numbers.push_back(number);
  }
  // The real number is kept apart because its limits are floats in the number's own scale: two
  // integer digits and one decimal give 99.9 and not 999.
  CControlBase* real = Add(14);
  Set(real, "Var Type", 5);
  Set(real, "Integer Count", 2);
  Set(real, "Float Count", 1);
  Set(real, "Editable", 0);
  Set(real, "Out of range hidden", 1);
  ASSERT_TRUE(Compile()) << m_error.GetString();
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    const std::vector<BYTE> record = RecordOf(numbers[i]);
    ASSERT_EQ(record.size(), 52u);
    EXPECT_EQ(record[44], 6) << i;
    EXPECT_EQ(record[34], cases[i].integers) << i;
    EXPECT_EQ(record[35], cases[i].decimals) << i;
    // The two limit fields are 4 bytes apart, but a word type is checked over 2 bytes and a double
    // word over all 4. The signed minimum -9999 therefore appears as the word 55537.
    EXPECT_EQ(cases[i].wide ? U32(&record[20]) : U16(&record[20]), cases[i].maximum) << i;
    EXPECT_EQ(cases[i].wide ? U32(&record[24]) : U16(&record[24]), cases[i].minimum) << i;
  }
  const std::vector<BYTE> record = RecordOf(real);
  EXPECT_EQ(U16(&record[32]), 0x0607);
  EXPECT_NEAR(F32(&record[20]), 99.9f, 1e-4);
  EXPECT_NEAR(F32(&record[24]), -99.9f, 1e-4);
}

TEST_F(ControlRecords, NumberFormatsRangesAndTheLongForm) {
  auto* wide = static_cast<CControlNumber*>(Add(14));
  Set(wide, "Var Type", 4);  // unsigned double word
  Set(wide, "Integer Count", 10);  // the compile holds the range to what the digits show
  // Ten digits could show 9999999999, so it is the 32-bit type and not the digit count that bounds
  // the maximum: 5e9 is held to 4294967295. The minimum of -4 is held to 0, as the type has no
  // sign.
  wide->SetMax(5e9);
  wide->SetMin(-4);
  Set(wide, "Password", 1);
  CControlBase* limits = Add(13);
  Set(limits, "Var Type", 1);
  Set(limits, "Use Limited Backcolor", 1);
  Set(limits, "Upper Limit", 300);
  Set(limits, "Down Limit", -40);
  ASSERT_TRUE(Compile()) << m_error.GetString();
  const std::vector<BYTE> record = RecordOf(wide);
  ASSERT_EQ(record.size(), 52u);
  EXPECT_EQ(U32(&record[20]), 0xFFFFFFFFu) << "a maximum past 32 bits is held, not wrapped";
  EXPECT_EQ(U32(&record[24]), 0u);
  // The format of an unsigned double word is 0x0006, low byte first; the password adds 0x40 to
  // that low byte and leaves the high byte alone.
  EXPECT_EQ(record[32], 0x06 | 0x40);
  EXPECT_EQ(record[33], 0x00);
  const std::vector<BYTE> long_ = RecordOf(limits);
  // Limits on the back colour turn the 52-byte record of a type 13 control, as checked in the
  // first test, into kind 21 with 80 bytes. The upper limit is at byte 56 and the lower at 68,
  // both signed.
  ASSERT_EQ(long_.size(), 80u);
  EXPECT_EQ(long_[0], 21);
  EXPECT_EQ(U16(&long_[52]), 1);
  EXPECT_EQ(long_[54], 0);
  EXPECT_EQ(static_cast<short>(U16(&long_[56])), 300);
  EXPECT_EQ(static_cast<short>(U16(&long_[68])), -40);
}

TEST_F(ControlRecords, MessageBoxButtonsByWhatIsShown) {
  // Positions are counted from the right edge of a box 300 wide. With both buttons, Cancel is at
  // 300 - 88 = 212 and OK is 84 further left at 128. A button shown alone takes the place at 212.
  struct tagCase {
    int ok, cancel;
    WORD okX, cancelX;
  } const cases[] = {{1, 1, 300 - 88 - 84, 300 - 88}, {1, 0, 300 - 88, 0}, {0, 1, 0, 300 - 88}};
  std::vector<CControlBase*> boxes;
  for (const tagCase& c : cases) {
    CControlBase* box = Add(38, 10, 10, 300, 200);
    Set(box, "Show OK", c.ok);
    Set(box, "Show Cancel", c.cancel);
    Set(box, "Output type", 0);
    boxes.push_back(box);
  }
  ASSERT_TRUE(Compile()) << m_error.GetString();
  WORD first = 0, second = 0;
  CDefaultAttributes::GetInstance().GetRequiredFirmware(first, second);
  // Fails for a required firmware below 216.1, comparing the second number only when the first is
  // equal: 216.0 fails, while 217.0 passes.
  EXPECT_FALSE(first < 216 || (first == 216 && second < 1)) << first << "." << second;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const std::vector<BYTE> record = RecordOf(boxes[i]);
    ASSERT_EQ(record.size(), 100u);
    // The record holds two address records of 24 bytes back to back, the trigger at byte 12 and
    // the output at 36, so the same inner offset of 20 is used for both formats.
    EXPECT_EQ(U16(&record[12 + 20]), 0x0500) << "trigger coil";
    EXPECT_EQ(record[12 + 22], 1);
    EXPECT_EQ(U16(&record[36 + 20]), 0x0103) << "output register";
    EXPECT_EQ(U16(&record[68]), 0xF81F) << "the picture's key colour, magenta";
    EXPECT_EQ(U16(&record[70]), 0);
    // The close area is 48 wide and sits against the right edge at x = 252, y = 0. It is written
    // whichever buttons are shown.
    EXPECT_EQ(U16(&record[72]), 300 - 48);
    EXPECT_EQ(U16(&record[76]), 48);
    EXPECT_EQ(U16(&record[80]), cases[i].okX) << i;
    // A hidden button is written with zeros, here its width and below its y, so nothing of its
    // usual place remains in the record.
    EXPECT_EQ(U16(&record[84]), cases[i].ok ? 80 : 0) << i;
    EXPECT_EQ(U16(&record[88]), cases[i].cancelX) << i;
    EXPECT_EQ(U16(&record[90]), cases[i].cancel ? 200 - 32 : 0) << i;
  }
}

TEST_F(ControlRecords, VerticalMessageBoxTurnsItsRectanglesInTheControl) {
  // SetUp has already attached the default model. The compile caches are emptied before that
  // device is replaced, and the controls are added only after the new one is in place.
  m_project.ClearCompileCaches();
  Attach(2021);
  CControlBase* box = Add(38, 10, 10, 300, 200);
  Set(box, "Show OK", 1);
  Set(box, "Show Cancel", 0);
  ASSERT_TRUE(Compile()) << m_error.GetString();
  const std::vector<BYTE> record = RecordOf(box);
  ASSERT_EQ(record.size(), 100u);
  // OK at (212, 168, 80, 28) in the control: x' = y, y' = W - x - width, sides swapped.
  EXPECT_EQ(U16(&record[80]), 168);
  // 300 - 212 - 80 = 8. The width used is the box's own, so the result stays relative to the
  // control and does not depend on where it lies on the page.
  EXPECT_EQ(U16(&record[82]), 300 - 212 - 80);
  EXPECT_EQ(U16(&record[84]), 28);
  EXPECT_EQ(U16(&record[86]), 80);
  // The close area at (252, 0), 48 wide, turns to x' = 0 and y' = 300 - 252 - 48 = 0.
  EXPECT_EQ(U16(&record[72]), 0);
  EXPECT_EQ(U16(&record[74]), 0);
}

TEST_F(ControlRecords, StateListsCountTheirStates) {
  CControlBase* pictures = Add(29);
  Set(pictures, "Count", 3);
  CControlBase* single = Add(29);
  Set(single, "Count", 1);
  ASSERT_TRUE(Compile()) << m_error.GetString();
  const std::vector<BYTE> record = RecordOf(pictures);
  // A head of 40 bytes and 12 for each state, so one state gives 52 and three give 76. Byte 39
  // holds the true count, unlike the text list, which writes its highest index.
  ASSERT_EQ(record.size(), 40u + 12 * 3);
  EXPECT_EQ(record[38], 0);
  EXPECT_EQ(record[39], 3);
  EXPECT_EQ(RecordOf(single).size(), 52u);
}

TEST_F(ControlRecords, BitButtonWritesAnotherCoilWhenAsked) {
  CControlBase* button = Add(8);
  Set(button, "Set Value", 5);
  // The button's own coil is 4 and the separate write coil is 9; the address record must name the
  // second one.
  button->SetCoilAddr(4);
  Set(button, "RW Address Diff", 1);
  Set(button, "Write Coil Address", 9);
  ASSERT_TRUE(Compile()) << m_error.GetString();
  const std::vector<BYTE> record = RecordOf(button);
  ASSERT_EQ(record.size(), 60u);
  EXPECT_EQ(record[57], 0) << "set values beyond 3 are written as 0";
  CDeviceBase* device = m_project.GetDevice();
  // The expected address is asked from the device, so the test doesn't depend on how the PLC
  // numbers its coils.
  EXPECT_EQ(U16(&record[12 + 2]), device->GetCoilDeviceAddress(0, button->GetCoilType(), 9, FALSE));
}

}  // namespace

namespace {

// Two channels that start from the same settings show how the variable type and the kind of
// register change what is written. A curve without channels is compiled beside them.
TEST_F(ControlRecords, CurvesWriteEachChannelTypedAndMarked) {
  auto* empty = static_cast<CControlCurve*>(Add(20, 10, 10, 300, 200));
  empty->SetCurveData(tagCurveData{});  // a new curve comes with sample channels
  auto* curve = static_cast<CControlCurve*>(Add(20, 10, 220, 300, 200));
  Set(curve, "Zoom Rate", 3);
  tagCurveData data;
  tagCurveChannel word;
  word.port = 0;
  word.dataType = 0;  // the PLC's first register type
  word.address = 20;
  word.varType = 2;   // unsigned word: rounded
  word.colour = RGB(255, 0, 0);
  // Both limits need adjusting to fit an unsigned word: 1.6 is rounded to 2 and 70000 is held to
  // 65535.
  word.minValue = 1.6;
  word.maxValue = 70000;
  // Starts as a copy, so the port and colour are shared and only the type, limits and register
  // differ.
  tagCurveChannel real = word;
  real.varType = 5;
  real.minValue = -2.5;
  real.maxValue = 1e3;
  CDeviceBase* device = m_project.GetDevice();
  // Looks for a register type that belongs to the panel itself by asking the device about one
  // number after another. The bound of 64 ends the search if the device knows none.
  int panelType = 0;
  while (!device->IsPseudoRegisterType(0, panelType) && panelType < 64) ++panelType;
  real.dataType = static_cast<DWORD>(panelType);
  real.address = 33;
  data.channels = {word, real};
  curve->SetCurveData(data);
  ASSERT_TRUE(Compile()) << m_error.GetString();

  const std::vector<BYTE> none = RecordOf(empty);
  // An empty curve still has room for one channel, 36 + 20 bytes, while its channel count at byte
  // 33 is 0.
  ASSERT_EQ(none.size(), 56u);
  EXPECT_EQ(none[0], 8);
  EXPECT_EQ(none[33], 0);
  EXPECT_EQ(U16(&none[34]), 1);

  const std::vector<BYTE> record = RecordOf(curve);
  ASSERT_EQ(record.size(), 36u + 20 * 2);
  EXPECT_EQ(record[33], 2);
  CRect area;
  curve->GetAreaRect(0, area);
  // The plot area is relative to the control, so the control's own x of 10 is added to get the
  // position on the page.
  EXPECT_EQ(U16(&record[4]), 10 + area.left);
  EXPECT_EQ(U16(&record[8]), area.Width());
  const BYTE* first = &record[36];
  EXPECT_EQ(U16(first + 2), ColorTo565(RGB(255, 0, 0)));
  EXPECT_EQ(U16(first + 4), 2);       // 1.6 rounded
  EXPECT_EQ(U16(first + 8), 65535);   // held to the word
  // The type byte equals the low byte of the register format used elsewhere: 4 for an unsigned
  // word and 7 for a float. Bit 0x80 is added when the register is the panel's own.
  EXPECT_EQ(first[12], 4);
  EXPECT_EQ(first[13], 6);            // zoom rate 3 shows six times
  const BYTE* second = &record[56];
  EXPECT_EQ(U16(second), 33) << "a panel register keeps its index";
  EXPECT_EQ(second[12], 7 | 0x80);
  EXPECT_FLOAT_EQ(F32(second + 4), -2.5f);
  EXPECT_FLOAT_EQ(F32(second + 8), 1000.0f);
}

TEST_F(ControlRecords, AlarmBarGrowsWithTheProjectsAlarms) {
  // The length grows by 4 bytes per alarm from a base of 48: one alarm gives 52 and five give 68.
  struct tagCase {
    int alarms;
    UINT length;
  } const cases[] = {{1, 52}, {5, 68}};
  for (const tagCase& c : cases) {
    // Both cases run in the same project, so the alarms left by the previous case are removed
    // first. The bar added before stays on the screen and is compiled again, but only the new one
    // is checked.
    CAlarmDataMG* alarms = m_project.GetAlarmDataMG();
    while (alarms->GetCount() > 0) alarms->RemoveNodeAt(0);
    for (int i = 0; i < c.alarms; ++i) alarms->AppendNode(std::make_unique<CAlarmDataNode>());
    CControlBase* bar = Add(21);
    Set(bar, "Display Valid", 0);
    Set(bar, "Display Confirm", 0);
    Set(bar, "Display Removed", 0);
    ASSERT_TRUE(Compile()) << m_error.GetString();
    const std::vector<BYTE> record = RecordOf(bar);
    ASSERT_EQ(record.size(), c.length) << c.alarms;
    EXPECT_EQ(record[0], 9);
    EXPECT_EQ(record[33], 1) << "no state chosen shows the valid ones";
    EXPECT_EQ(record[35], c.alarms);
    EXPECT_EQ(U16(&record[26]), 120);
  }
}

TEST_F(ControlRecords, AlarmListWithoutRowsDividesByNothing) {
  CControlBase* list = Add(22, 20, 20, 300, 200);
  ASSERT_TRUE(Compile()) << m_error.GetString();
  const std::vector<BYTE> drawn = RecordOf(list);
  ASSERT_EQ(drawn.size(), 100u);
  // The row height is read from the record and not fixed here, because the drawn layout decides
  // it. The number of rows is the whole part of 200 / row, and the remainder is taken off the
  // position at byte 90.
  const int row = drawn[58];
  ASSERT_GT(row, 0);
  EXPECT_EQ(drawn[59], 200 / row);
  EXPECT_EQ(U16(&drawn[72]), 20 + 300 - 34);
  EXPECT_EQ(U16(&drawn[90]), 20 + 200 - 35 - 200 % row);

  // A list never laid out has a row height of 0: no rows, and no remainder taken.
  CScreenBase* screen = m_project.GetScreensList()->GetFirstScreen();
  // Created without Add and given nothing but a height, so that the row height is still 0, as
  // asserted below. The divisions in the record would fail on that value.
  auto* fresh = static_cast<CControlAlarmList*>(CreateControl(22, screen, 1, 0));
  screen->AddControl(fresh, 0);
  fresh->SetHeight(200);
  ASSERT_EQ(fresh->GetRowHeight(), 0);
  CDeviceCorvaneJVQ2020* device = static_cast<CDeviceCorvaneJVQ2020*>(m_project.GetDevice());
  // Compiles this one control directly on the device and not through the project, after telling
  // the device which screen is being compiled. The return value is the record's length.
  device->BeginScreen(screen);
  list->SetRuntimeLink(nullptr);
  fresh->SetRuntimeLink(nullptr);
  ASSERT_EQ(device->CompileControl(fresh), 100);
  const BYTE* record = fresh->GetCompiledRecord();
  EXPECT_EQ(record[58], 0);
  EXPECT_EQ(record[59], 0);
  // The same formula as for the drawn list, without the remainder term.
  EXPECT_EQ(U16(record + 90), fresh->GetY() + 200 - 35);
}

// Curve channels name history items by node ID, while the record names them by position. The test
// deletes the middle of three items and expects the remaining two to be renumbered without a gap.
TEST_F(ControlRecords, HistoryChannelsOfDeletedItemsAreSkipped) {
  CHistoryDataMG* items = m_project.GetHistoryDataMG();
  for (int i = 0; i < 3; ++i) {
    auto node = std::make_unique<CHistoryDataNode>();
    node->Info().dataType = i == 2 ? 5 : 1;
    ASSERT_TRUE(items->AppendNode(std::move(node)));
  }
  items->AssignNodeIds();
  // The IDs must be read before the removal: afterwards the middle node is gone and the third has
  // moved from index 2 to index 1.
  const int kept = items->GetNodeAt(0)->Info().nodeId, real = items->GetNodeAt(2)->Info().nodeId;
  const int deleted = items->GetNodeAt(1)->Info().nodeId;
  ASSERT_TRUE(items->RemoveNodeAt(1));
  tagHistoryCurveData data;
  data.entries.resize(3);
  data.entries[0].nodeId = static_cast<DWORD>(kept);
  data.entries[0].min = -300;
  data.entries[1].nodeId = static_cast<DWORD>(deleted);
  data.entries[2].nodeId = static_cast<DWORD>(real);
  data.entries[2].max = 12.5;
  auto* curve = static_cast<CControlHistoryCurve*>(Add(23, 10, 10, 400, 250));
  Set(curve, "Curve Time Type", 3);
  curve->SetCurveData(data);
  ASSERT_TRUE(Compile()) << m_error.GetString();
  const std::vector<BYTE> record = RecordOf(curve);
  // The length still counts all three entries, 72 + 36 = 108, although only two of them are
  // filled.
  ASSERT_EQ(record.size(), 72u + 12 * 3);
  EXPECT_EQ(record[0], 11);
  EXPECT_EQ(record[33], 2) << "the deleted item's channel is left out";
  EXPECT_EQ(record[28], 0) << "time type 3 is written as 0";
  EXPECT_EQ(U16(&record[72]), 0);
  // In a 12-byte entry the item number comes first, the minimum at 4 and the maximum at 8. The
  // first entry starts at 72 and the second at 84, so its maximum, a float for type 5, is at 92.
  EXPECT_EQ(static_cast<short>(U16(&record[76])), -300);
  EXPECT_EQ(U16(&record[84]), 1) << "the third item moved up to number 2";
  EXPECT_FLOAT_EQ(F32(&record[92]), 12.5f);
}

TEST_F(ControlRecords, HistoryListCountsVisibleRowsOfItsArea) {
  CHistoryDataMG* items = m_project.GetHistoryDataMG();
  ASSERT_TRUE(items->AppendNode(std::make_unique<CHistoryDataNode>()));
  items->AssignNodeIds();
  tagHistoryListData data;
  data.entries.resize(2);
  data.entries[0].nodeId = static_cast<DWORD>(items->GetNodeAt(0)->Info().nodeId);
  data.entries[1].nodeId = 0x7FFFFFF0;  // no such item
  auto* list = static_cast<CControlHistoryList*>(Add(24, 10, 10, 400, 250));
  list->SetDetailData(data);
  ASSERT_TRUE(Compile()) << m_error.GetString();
  const std::vector<BYTE> record = RecordOf(list);
  // Both entries count towards the length, also the one whose ID matches no item.
  ASSERT_EQ(record.size(), 68u + 8 * 2);
  EXPECT_EQ(record[0], 12);
  EXPECT_EQ(record[27], 1);
  const int row = record[25];
  ASSERT_GT(row, 0);
  CRect area;
  list->GetAreaRect(0, area);
  // The rows are counted in the area the list reports, which need not be as high as the control.
  // Integer division leaves out a row that fits only in part. The row height is asserted to be
  // above 0 first because it is the divisor.
  EXPECT_EQ(record[26], area.Height() / row);
}

}  // namespace

namespace {

// The registers that supply the moving limits are not looked for in the control's main record but
// in an extra part, found by its kind among those the compile gave the control.
TEST_F(ControlRecords, DynamicScalePartCarriesItsLimitRegisters) {
  auto* curve = static_cast<CControlHistoryCurve*>(Add(23, 10, 10, 400, 250));
  Set(curve, "Dynamic vertical coordinate", 1);
  tagHistoryCurveLinkRegs high;
  high.port = 0;
  high.station = 1;
  high.address = 40;
  tagHistoryCurveLinkRegs low = high;
  // The two registers differ only in their address, 40 and 41, so a swap of maximum and minimum
  // would show.
  low.address = 41;
  curve->SetDynamicMaxLinkRegs(high);
  curve->SetDynamicMinLinkRegs(low);
  ASSERT_TRUE(Compile()) << m_error.GetString();
  // Stays -1 if no part has the wanted kind, and the assertion below then stops the test before
  // the index is used.
  int part = -1;
  for (int i = 0; i < curve->GetExtraPartCount(); ++i)
    if (curve->GetExtraPartKind(i) == CDeviceCorvaneJVQ2020::kDynamicScalePart) part = i;
  ASSERT_GE(part, 0);
  BYTE* bytes = nullptr;
  UINT length = 0;
  curve->GetPart(static_cast<UINT>(part), bytes, length);
  ASSERT_NE(bytes, nullptr);
  // Two address records of 24 bytes at 12 and 36 end exactly at byte 60.
  ASSERT_GE(length, 60u);
  CDeviceBase* device = m_project.GetDevice();
  for (const auto& [at, address] : {std::pair<UINT, int>{12, 40}, std::pair<UINT, int>{36, 41}}) {
    EXPECT_EQ(U16(bytes + at + 2), device->GetRegisterDeviceAddress(0, 0, address)) << at;
    // The maximum and minimum fields hold the whole range of a signed word, the same values a
    // plain set button keeps.
    EXPECT_EQ(U16(bytes + at + 8), 0x7FFF);
    EXPECT_EQ(U16(bytes + at + 12), 0x8000);
    EXPECT_EQ(U16(bytes + at + 20), 0x0103);
    EXPECT_EQ(bytes[at + 22], 5);
  }
}

}  // namespace

namespace {

// The developer's dump decodes each record's body by its kind.
TEST_F(ControlRecords, PackageDumpDecodesRecordBodies) {
  CControlBase* beep = Add(30);
  Set(beep, "Beep Interval(ms)", 20000);
  Add(38, 10, 10, 300, 200);
  auto* curve = static_cast<CControlCurve*>(Add(20, 10, 220, 300, 200));
  curve->SetCurveData(tagCurveData{});
  for (int type : {9, 14, 16, 22, 24}) Add(type, 320, 10, 150, 120);
  BYTE* image = nullptr;
  CString error;
  const int size = m_project.Compile(image, error);
  // Takes ownership at once, since the assertion below may leave the test early and the image is
  // still needed for the file.
  std::unique_ptr<BYTE[]> owned(image);
  ASSERT_GT(size, 0) << error.GetString();
  // A folder of this run's own: two test runs side by side must not share it.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("control-records-dump-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::string package = (folder / "package.bin").string();
  // The stream is a temporary and closes at the end of this statement, so the file is complete
  // before the tool reads it.
  std::ofstream(package, std::ios::binary).write(reinterpret_cast<const char*>(image), size);
  const resource_test::RunResult plain = resource_test::Run({TAVOLEX_TVX, "dump-package", package}, folder);
  const resource_test::RunResult dump = resource_test::Run({TAVOLEX_TVX, "dump-package", "--records", package}, folder);
  EXPECT_EQ(plain.exitCode, 0) << plain.err;
  EXPECT_EQ(dump.exitCode, 0) << dump.err;
  // The texts show compiled values: the 20000 ms set above appears as 10000, and the close area is
  // the 252,0 computed for a box 300 wide. Each text must appear with the option and be absent
  // without it.
  for (const char* line : {"beep 10000 ms, stop 300 ms", "trigger: position", "output: position", "close 252,0 48x",
                           "size 1, 0 channels"}) {
    EXPECT_NE(dump.out.find(line), std::string::npos) << line << "\n" << dump.out;
    EXPECT_EQ(plain.out.find(line), std::string::npos) << line;
  }
  EXPECT_EQ(resource_test::Run({TAVOLEX_TVX, "dump-package", "--bogus", package}, folder).exitCode, 2);
  // The checks above do not stop the test when they fail, so the folder is removed in that case
  // too, unless the environment variable asks to keep it.
  if (!std::getenv("TAVOLEX_KEEP_DUMP")) std::filesystem::remove_all(folder);
}

}  // namespace

namespace {

// On a vertical model a live curve's head names its plot in the panel's landscape frame.
TEST_F(ControlRecords, VerticalCurveHeadTurnsItsPlot) {
  m_project.ClearCompileCaches();
  Attach(2021);
  auto* curve = static_cast<CControlCurve*>(Add(20, 10, 20, 300, 200));
  curve->SetCurveData(tagCurveData{});
  ASSERT_TRUE(Compile()) << m_error.GetString();
  const std::vector<BYTE> record = RecordOf(curve);
  ASSERT_EQ(record.size(), 56u);
  CRect area;
  curve->GetAreaRect(0, area);
  const int deviceWidth = static_cast<int>(m_project.GetDevice()->GetWidth());
  // Where the control's right edge lands when counted from the other side of the page. The device
  // width cancels out in the check of byte 6, which comes to 10 + 300 + 1 - area.left -
  // area.Width().
  const int turned = deviceWidth - 10 - 300;
  EXPECT_EQ(U16(&record[4]), 20 + area.top);
  EXPECT_EQ(U16(&record[6]), deviceWidth - area.Width() - area.left - turned + 1);
  // Width and height change places, as in the turned message box.
  EXPECT_EQ(U16(&record[8]), area.Height());
  EXPECT_EQ(U16(&record[10]), area.Width());
}

}  // namespace

// The lists that write or read an index in a register take the register's format and width
// from their "Var Type", as the text list does: a double-word index takes two registers.
TEST_F(ControlRecords, IndexListsTakeTheirRegisterFormatFromTheirVarType) {
  // The same five formats and widths are expected for each of the three list types, which makes 15
  // controls.
  struct tagCase {
    int varType;
    WORD format;
    int words;
  } const cases[] = {{1, 0x0103, 1}, {2, 0x0004, 1}, {3, 0x0105, 2}, {4, 0x0006, 2}, {5, 0x0607, 2}};
  std::vector<std::pair<CControlBase*, const tagCase*>> controls;
  for (const int type : {16, 29, 31}) {
    for (const tagCase& c : cases) {
      CControlBase* list = Add(type, 10, 10, 120, 40);
      Set(list, "Var Type", c.varType);
      // Registers are spaced by 4, running from 100 to 156, so that the double-word indexes, which
      // take two registers, don't overlap.
      list->SetRegisterAddr(100 + 4 * static_cast<int>(controls.size()));
      controls.emplace_back(list, &c);
    }
  }
  ASSERT_TRUE(Compile()) << m_error.GetString();
  auto* device = static_cast<CDeviceCorvaneJVQ2020*>(m_project.GetDevice());
  for (const auto& [list, c] : controls) {
    SCOPED_TRACE(testing::Message() << "type " << list->GetType() << ", var type " << c->varType);
    BYTE record[24];
    BOOL isWord = FALSE;
    int words = 0;
    // Encodes the address by itself into a 24-byte buffer, so the format is at offset 20 and no
    // offset within a control record is needed.
    ASSERT_EQ(device->EncodeControlAddress(list, record, &isWord, &words, 0), 1);
    EXPECT_TRUE(isWord);
    EXPECT_EQ(U16(record + 20), c->format);
    EXPECT_EQ(words, c->words);
  }
}
