// The address texts of the property grid: a control's display condition and a system control
// register, through the PLC models of a device.
#include <gtest/gtest.h>

#include <memory>

#include "devices/CommAddressRecord.h"
#include "devices/DeviceBase.h"
#include "devices/plc/PLCBase.h"
#include "devices/plc/PLCCollection.h"
#include "foundation/support/ChosenLanguage.h"
#include "platform/win/Locale.h"
#include "properties/CtrlDisplayVisibleDsp.h"
#include "properties/SystemConfigStrAttrDsp.h"

namespace {

constexpr int kFX2N = 2001;    // coils X, Y (octal), T, C, S, M; registers D, T, C
constexpr int kModbus = 9000;  // coil type B, register type W

class AddressText : public ::testing::Test {
 protected:
  void SetUp() override { SelectUI(0); }
  void TearDown() override {
    m_language.reset();
    SetThreadUILanguage(0);
    platform::SetProcessUILanguage(0);
    CPLCCollection::DeleteInstance();
  }
  void SelectUI(int chinese) {
    m_language.reset();
    m_language = std::make_unique<language_test::CChosenLanguage>(chinese);
    CLanguage::GetInstance().ApplyLanguage();
    CPLCCollection::DeleteInstance();
  }
  static std::unique_ptr<CPLCBase> Make(int protocol) { return CPLCCollection::GetInstance().CreatePLC(protocol); }

  std::unique_ptr<language_test::CChosenLanguage> m_language;
};

}  // namespace

TEST_F(AddressText, DisplayConditionThroughThePortsPLC) {
  CDeviceBase device;
  device.SetPLC(0, Make(kModbus));
  device.SetPLC(1, Make(kFX2N));
  struct Case {
    BYTE record[8];
    int withPort;
    const char* text;
  } cases[] = {
      {{1, 1, 3, 5, 12, 0, 0, 0}, 1, "COM2:3@M12"},
      {{1, 1, 3, 5, 12, 0, 0, 0}, 0, "M12"},
      // X is numbered in octal on the PLC, yet the summary shows the stored number.
      {{1, 1, 3, 0, 15, 0, 0, 0}, 0, "X15"},
      {{1, 1, 255, 1, 0x34, 0x12, 0, 0}, 1, "COM2:255@Y4660"},
      {{1, 1, 1, 6, 0xFF, 0x7F, 0, 0}, 0, "$B32767"},  // the panel's own coils follow the PLC's
      {{1, 0, 1, 0, 7, 0, 9, 9}, 1, "COM1:1@B7"},
      {{1, 1, 1, 40, 7, 0, 0, 0}, 0, "7"},  // a type the PLC does not have has no name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CString text("old");
    CCtrlDisplayVisibleDsp::FormatCoilAddress(&device, c.record, text, c.withPort);
    EXPECT_EQ(text, c.text);
  }

  const BYTE onPortWithoutPLC[8] = {1, 2, 1, 0, 7, 0, 0, 0};
  const BYTE beyondThePorts[8] = {1, 200, 1, 0, 7, 0, 0, 0};
  for (const BYTE* record : {onPortWithoutPLC, beyondThePorts}) {
    CString text("old");
    CCtrlDisplayVisibleDsp::FormatCoilAddress(&device, record, text, 1);
    EXPECT_EQ(text, "old");
  }
  CString text("old");
  CCtrlDisplayVisibleDsp::FormatCoilAddress(nullptr, cases[0].record, text, 1);
  EXPECT_EQ(text, "old");
}

TEST_F(AddressText, ControlRegisterInBothLanguages) {
  for (int chinese : {0, 1}) {
    SCOPED_TRACE(chinese);
    SelectUI(chinese);
    std::unique_ptr<CPLCBase> fx = Make(kFX2N);
    tagCommAddressRecord record;
    record.kind = 0;
    record.port = 1;
    record.station = 4;
    record.type = 0;
    record.index = 100;
    CString text("old");
    FormatCommAddress(&record, fx.get(), text, 1);
    EXPECT_EQ(text, "COM2,4,D100");
    FormatCommAddress(&record, fx.get(), text, 0);
    EXPECT_EQ(text, "COM2,4,X100");
    record.type = 3;
    FormatCommAddress(&record, fx.get(), text, 1);
    EXPECT_EQ(text, "COM2,4,$W100");

    for (const tagCommAddressRecord& unset : {tagCommAddressRecord::Unset(), tagCommAddressRecord::Unset(2)}) {
      text = "old";
      FormatCommAddress(&unset, fx.get(), text, 1);
      EXPECT_EQ(text, "");
    }
    text = "old";
    FormatCommAddress(&record, nullptr, text, 1);
    EXPECT_EQ(text, "old");
    FormatCommAddress(nullptr, fx.get(), text, 1);
    EXPECT_EQ(text, "old");
  }
}
