// The panel model catalogue, the model classes, the system register check, the default
// passwords and the compile error texts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "devices/DeviceBase.h"
#include "devices/DeviceCollection.h"
#include "devices/compiler/CompileError.h"
#include "devices/plc/PLCBase.h"
#include "devices/plc/PLCCollection.h"
#include "devices/support/DeviceTestEnvironment.h"
#include "platform/win/CodePage.h"
#include "platform/win/DisplayModel.h"
#include "platform/win/String.h"

namespace {

// Checks the panel model catalogue and the devices it makes against tables of expected values.
// Each test first builds a device environment and then reaches the one shared catalogue, mostly
// through this helper, which hands back a new device the caller owns, or null for a type number
// that has no model. From there the tests read sizes and features, compare names and list order,
// match hardware codes against a connected screen's, and run the system register check, whose
// findings come back through an error list in a fixed order.
std::unique_ptr<CDeviceBase> Make(int type) { return CDeviceCollection::GetInstance().CreateDevice(type); }

std::string Ansi(const char* utf8) { return platform::Utf8ToAnsi(utf8); }

}  // namespace

// Runs down one table of models, so a new model class is covered by adding a row. Upright models
// carry the number of the matching level one plus 1, with the sides exchanged: 2020 is 800 × 480
// and 2021 is 480 × 800. Types 100 and 3010 have no such partner.
TEST(DeviceCatalogue, EveryModelClass) {
  device_test::CDeviceTestEnvironment environment;
  struct Case {
    int type;
    DWORD width;
    DWORD height;
    bool vertical;
    DWORD pixelOrder;
    int externalPLC;
    int allInOne;
    // In these rows the clock flag goes with the all-in-one flag: both are 1 for the 21xx types
    // and 0 elsewhere. The external PLC flag is the opposite of them, except for 3010, where all
    // three are 0.
    int clock;
  };
  const Case cases[] = {
      {100, 480, 272, false, 1, 1, 0, 0},    {2020, 800, 480, false, 1, 1, 0, 0},   {2021, 480, 800, true, 1, 1, 0, 0},
      {2030, 1024, 600, false, 1, 1, 0, 0},  {2031, 600, 1024, true, 1, 1, 0, 0},   {2040, 480, 272, false, 0, 1, 0, 0},
      {2041, 272, 480, true, 0, 1, 0, 0},    {2050, 1024, 600, false, 1, 1, 0, 0},  {2051, 600, 1024, true, 1, 1, 0, 0},
      {2060, 800, 480, false, 0, 1, 0, 0},   {2061, 480, 800, true, 0, 1, 0, 0},    {2100, 480, 272, false, 0, 0, 1, 1},
      {2101, 272, 480, true, 0, 0, 1, 1},    {2110, 800, 480, false, 1, 0, 1, 1},   {2111, 480, 800, true, 1, 0, 1, 1},
      {2120, 1024, 600, false, 1, 0, 1, 1},  {2121, 600, 1024, true, 1, 0, 1, 1},   {2130, 1024, 600, false, 1, 0, 1, 1},
      {2131, 600, 1024, true, 1, 0, 1, 1},   {2140, 800, 480, false, 0, 0, 1, 1},   {2141, 480, 800, true, 0, 0, 1, 1},
      {3000, 1280, 700, false, 1, 1, 0, 0},  {3001, 700, 1280, true, 1, 1, 0, 0},   {3010, 240, 325, false, 1, 0, 0, 0},
      {3100, 1920, 1080, false, 1, 1, 0, 0}, {3101, 1080, 1920, true, 1, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    std::unique_ptr<CDeviceBase> device = Make(c.type);
    // Has to be an ASSERT: the next lines dereference the device, so a type the catalogue can't
    // make must end the test here.
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->GetType(), c.type);
    EXPECT_EQ(device->GetWidth(), c.width);
    EXPECT_EQ(device->GetHeight(), c.height);
    EXPECT_EQ(device->IsVertical() != FALSE, c.vertical);
    EXPECT_EQ(device->GetPixelOrder(), c.pixelOrder);
    EXPECT_EQ(device->HasExternalPLC(), c.externalPLC);
    EXPECT_EQ(device->IsAllInOne(), c.allInOne);
    EXPECT_EQ(device->HasBuiltInClockRegisters(), c.clock);
    EXPECT_EQ(device->IsCloudCover(), c.type == 3010 ? 1 : 0);
    EXPECT_EQ(device->GetMaxPackageSize(), 0x800000u);
    EXPECT_EQ(device->NeedsFontCompile(), c.type == 100 ? 0 : 1);
    // Only type 100 has no special limit for control type 21; the other models allow 32 of them.
    // Control type 13 on the next line shows that the limit is kept per control type, since it
    // stays at 0xFFFF for every row.
    EXPECT_EQ(device->GetMaxControlCount(21), c.type == 100 ? 0xFFFF : 32);
    EXPECT_EQ(device->GetMaxControlCount(13), 0xFFFF);
    int width = -1;
    int height = -1;
    // The static lookup must agree with the device object. 3010 has no resolution there, so 2020
    // is asked in its place and the result is not compared; what 3010 itself gives is checked at
    // the end of the test.
    CDeviceCollection::GetResolution(c.type == 3010 ? 2020 : c.type, &width, &height);
    if (c.type != 3010) {
      EXPECT_EQ(width, static_cast<int>(c.width));
      EXPECT_EQ(height, static_cast<int>(c.height));
    }
  }
  // The placement area lies inside the 240 × 325 cover: its right edge, 239, is the last column.
  // The return value tells whether a model has such an area, and 2020 answers 0.
  RECT area = {};
  int cover = 0;
  EXPECT_EQ(Make(3010)->GetPlacementArea(&area), 1);
  EXPECT_EQ(area.top, 25);
  EXPECT_EQ(area.right, 239);
  EXPECT_EQ(area.bottom, 244);
  EXPECT_EQ(Make(3010)->GetCoverParameter(&cover), 1);
  EXPECT_EQ(cover, 40);
  EXPECT_EQ(Make(2020)->GetPlacementArea(&area), 0);
  EXPECT_EQ(Make(0), nullptr);
  EXPECT_EQ(Make(2022), nullptr);

  // The two failures differ. For 3010 the lookup leaves the caller's variables as they were, so
  // the 5 survives, while for the unknown type 0 it writes 0. Callers must therefore set their
  // variables before asking.
  int width = 5;
  int height = 6;
  CDeviceCollection::GetResolution(3010, &width, &height);
  EXPECT_EQ(width, 5);
  CDeviceCollection::GetResolution(0, &width, &height);
  EXPECT_EQ(width, 0);
}

// Type 3200 has no fixed size. Without a display it falls back to 1920 × 1080, otherwise it takes
// the desktop's size.
TEST(DeviceCatalogue, FullScreenTakesTheDesktopSize) {
  device_test::CDeviceTestEnvironment environment;
  std::unique_ptr<CDeviceBase> headless = Make(3200);
  EXPECT_EQ(headless->GetWidth(), 1920u);
  EXPECT_EQ(headless->GetHeight(), 1080u);
  ASSERT_TRUE(platform::SetDisplay({{RECT{0, 0, 1366, 768}, 96, 96}}));
  int width = 0;
  int height = 0;
  // The static lookup reads the display at the time of the call and so gives 1366 × 768 at once,
  // while the device made earlier keeps its 1920. Code that holds a device across a display change
  // must make a new one to see the new size.
  CDeviceCollection::GetResolution(3200, &width, &height);
  EXPECT_EQ(width, 1366);
  EXPECT_EQ(height, 768);
  EXPECT_EQ(headless->GetWidth(), 1920u);  // measured once, when made
  EXPECT_EQ(Make(3200)->GetWidth(), 1366u);
  // The display setting belongs to no object of this test, so it is put back by hand.
  platform::ResetDisplay();
}

TEST(DeviceCatalogue, NamesInBothLanguages) {
  for (int chinese = 0; chinese <= 1; ++chinese) {
    SCOPED_TRACE(chinese);
    // A fresh environment per round switches the language and brings its own profile. The second
    // round again expects 0 as the last selection, although the first one stored 12.
    device_test::CDeviceTestEnvironment environment(chinese, "[Devices]\r\nLastSelected=seven\r\n");
    CDeviceCollection& catalogue = CDeviceCollection::GetInstance();
    // Names are held in the ANSI code page while the source text is UTF-8, so the Chinese name is
    // converted before it is compared byte by byte.
    const std::string cover = chinese ? Ansi("人机界面云封面") : "HMI cloud cover";
    EXPECT_EQ(std::string(catalogue.GetDeviceName(3010)), cover);
    EXPECT_STREQ(catalogue.GetDeviceName(3200), "Full Screen Display HMI");
    EXPECT_STREQ(catalogue.GetDeviceName(2141), "Corvane 4.3 IPS All-in-one (Vertical)");
    // Type 100 can be made but has no name, so callers of GetDeviceName must be ready for null.
    EXPECT_EQ(catalogue.GetDeviceName(100), nullptr);
    char name[64] = "";
    Make(3010)->GetName(name, sizeof name);
    EXPECT_EQ(std::string(name), cover);
    // The profile holds the word "seven" here, and text that is no number reads as 0.
    EXPECT_EQ(catalogue.GetLastSelected(), 0);

    // The walk's order is not numeric: twelve level models come first, then their upright partners
    // in the same order. Types 100, 3010 and 3200 can be made but are not listed.
    const int types[] = {2040, 2060, 2020, 2050, 2030, 2100, 2140, 2110, 2120, 2130, 3000, 3100,
                         2041, 2061, 2021, 2051, 2031, 2101, 2141, 2111, 2121, 2131, 3001, 3101};
    // Short names are not unique: 2040 and 2100 are both "Corvane4.3". That is why the way back
    // from a name to a type, tried in the loop below, uses the full listed name.
    const char* shortNames[] = {"Corvane4.3",   "Corvane4.3H",   "Corvane7.0",   "Corvane7.0H",   "Corvane10.0",
                                "Corvane4.3",   "Corvane4.3H",   "Corvane7.0",   "Corvane7.0H",   "Corvane10.0",
                                "CloudHMI Web Version",          "Large Dsp HMI Version",         "Corvane4.3_V",
                                "Corvane4.3H_V", "Corvane7.0_V", "Corvane7.0H_V", "Corvane10.0_V", "Corvane4.3_V",
                                "Corvane4.3H_V", "Corvane7.0_V", "Corvane7.0H_V", "Corvane10.0_V", "CloudHMI_V Web",
                                "Large Dsp HMI_V Version"};
    CModelCatalogue::CWalk walk(catalogue);
    for (int i = 0; i < 24; ++i) {
      int type = 0;
      char listed[CDeviceCollection::kNameSize];
      char shortName[CDeviceCollection::kNameSize];
      // GetNext is told no buffer size, so both buffers must have kNameSize characters.
      ASSERT_TRUE(walk.GetNext(&type, listed, shortName));
      EXPECT_EQ(type, types[i]);
      EXPECT_STREQ(shortName, shortNames[i]);
      EXPECT_STREQ(listed, catalogue.GetDeviceName(type));
      EXPECT_EQ(catalogue.CreateDeviceByName(listed)->GetType(), type);
    }
    // After the 24th model the walk reports its end, and it accepts null for outputs the caller
    // doesn't want.
    EXPECT_FALSE(walk.GetNext(nullptr, nullptr, nullptr));
    // A name in lower case finds nothing; the lookup does not fall back to a similar model.
    EXPECT_EQ(catalogue.CreateDeviceByName("corvane 7.0 hmi"), nullptr);

    CString localized("Corvane 7.0 HMI");
    catalogue.LocalizeName(localized);
    EXPECT_EQ(localized, "Corvane 7.0 HMI");
    catalogue.SetLastSelected(12);
    EXPECT_EQ(catalogue.GetLastSelected(), 12);
  }
}

// Two threads asking first get one catalogue each of both kinds; two walks at once each see
// the whole list, however they interleave.
TEST(DeviceCatalogue, FirstUseFromTwoThreadsAndWalksSideBySide) {
  device_test::CDeviceTestEnvironment environment(0, "");  // no catalogue made yet
  CDeviceCollection* devicesSeen = nullptr;
  CPLCCollection* plcsSeen = nullptr;
  // The worker and the main thread ask for both catalogues at the same time, so the first use may
  // fall to either. The worker's pointers are read only after the join, which makes its writes
  // visible here.
  std::thread worker([&] {
    devicesSeen = &CDeviceCollection::GetInstance();
    plcsSeen = &CPLCCollection::GetInstance();
  });
  CDeviceCollection& devices = CDeviceCollection::GetInstance();
  CPLCCollection& plcs = CPLCCollection::GetInstance();
  worker.join();
  EXPECT_EQ(devicesSeen, &devices);
  EXPECT_EQ(plcsSeen, &plcs);

  CModelCatalogue::CWalk outer(devices);
  std::vector<int> outerTypes;
  std::vector<int> innerTypes;
  int type = 0;
  // Both walks write to the same variable, which is harmless because the outer value is stored
  // before the inner walk starts. The inner list is emptied each round, so the last one is
  // compared with the outer list. A position kept in the catalogue instead of in the walk would
  // end the outer loop early.
  while (outer.GetNext(&type, nullptr, nullptr)) {
    outerTypes.push_back(type);
    CModelCatalogue::CWalk inner(devices);  // a second caller walking meanwhile
    innerTypes.clear();
    while (inner.GetNext(&type, nullptr, nullptr)) innerTypes.push_back(type);
    EXPECT_EQ(static_cast<int>(innerTypes.size()), devices.GetListedCount());
  }
  EXPECT_EQ(outerTypes, innerTypes);
}

TEST(DeviceCatalogue, HardwareCodes) {
  device_test::CDeviceTestEnvironment environment;
  struct Case {
    int type;
    int hardwareClass;  // 0: none
    // The board code is reported for every row but takes part in the match only for 2060 and 2141.
    // For the others, board 999 is still accepted as long as the hardware class fits.
    int boardCode;
    bool boardCompared;
  };
  const Case cases[] = {
      {2020, 102, 202, false}, {2111, 102, 202, false}, {2031, 103, 203, false}, {2130, 103, 203, false},
      {2050, 103, 202, false}, {2121, 103, 202, false}, {2041, 101, 201, false}, {2100, 101, 201, false},
      {2060, 102, 201, true},  {2141, 102, 201, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    std::unique_ptr<CDeviceBase> device = Make(c.type);
    int hardwareClass = 0;
    int boardCode = 0;
    ASSERT_EQ(device->GetHardwareCodes(&hardwareClass, &boardCode), 1);
    EXPECT_EQ(hardwareClass, c.hardwareClass);
    EXPECT_EQ(boardCode, c.boardCode);
    EXPECT_TRUE(device->MatchScreenCode(c.hardwareClass, c.boardCode));
    EXPECT_EQ(device->MatchScreenCode(c.hardwareClass, 999) != FALSE, !c.boardCompared);
    EXPECT_FALSE(device->MatchScreenCode(c.hardwareClass + 50, c.boardCode));
  }
  // Models without codes return 0 and write to neither output, so the 7 stays.
  int untouched = 7;
  for (int type : {3000, 3001, 3100, 3101, 3010, 3200, 100}) {
    SCOPED_TRACE(type);
    EXPECT_EQ(Make(type)->GetHardwareCodes(&untouched, &untouched), 0);
    EXPECT_EQ(untouched, 7);
  }
  // Having no codes to report does not mean that nothing matches. 3001 accepts class 900 and 3100
  // accepts class 950 but not 900, whereas 3010 and 100 accept none of the pairs tried.
  EXPECT_TRUE(Make(3001)->MatchScreenCode(900, 0));
  EXPECT_TRUE(Make(3100)->MatchScreenCode(950, 1));
  EXPECT_FALSE(Make(3100)->MatchScreenCode(900, 1));
  EXPECT_FALSE(Make(3010)->MatchScreenCode(900, 0));
  EXPECT_FALSE(Make(100)->MatchScreenCode(102, 202));
}

// An invalid register gives code 100 plus its kind: 0 page, 1 brightness, 2 clock, 3 touch, 5
// screen saver. Two valid registers on one address give code 140, with the later kind in the high
// word and the earlier one in the low word, so touch over brightness is (3 << 16) | 1 = 196609.
TEST(SystemRegisters, ValidationCodes) {
  device_test::CDeviceTestEnvironment environment;
  // Port 0 FX2 (register types D, T, C; "$W" is 3), port 1 Modbus 9002, port 2 empty.
  auto device = [] {
    std::unique_ptr<CDeviceBase> made = Make(2020);
    made->SetPLC(0, CPLCCollection::GetInstance().CreatePLC(2001));
    made->SetPLC(1, CPLCCollection::GetInstance().CreatePLC(9002));
    made->SetSystemRegisterCount(3);
    for (int i = 0; i < 3; ++i) *made->GetSystemRegister(i) = tagCommAddressRecord::Unset(i);
    return made;
  };
  auto record = [](int kind, int port, int type, int index) {
    tagCommAddressRecord r;
    r.kind = kind;
    r.port = port;
    r.station = 1;
    r.type = type;
    r.index = index;
    return r;
  };
  struct Case {
    const char* what;
    tagCommAddressRecord registers[3];
    tagCommAddressRecord touch;
    tagCommAddressRecord saver;
    int result;
    // The order counts as well, since the whole list is compared. Three registers on one address
    // give two entries, 1 with 0 and 3 with 1, so each is paired with the one just before it and 3
    // with 0 is not reported.
    std::vector<std::pair<int, int>> errors;  // code, value
  };
  const tagCommAddressRecord none = tagCommAddressRecord::Unset();
  const Case cases[] = {
      {"nothing set", {none, none, none}, none, none, 1, {}},
      {"all valid and apart", {record(0, 0, 0, 8511), record(1, 1, 0, 40001), record(2, 0, 3, 8191)},
       record(3, 0, 1, 5), record(5, 1, 0, 65535), 1, {}},
      {"page on D8512", {record(0, 0, 0, 8512), none, none}, none, none, 0, {{100, 0}}},
      {"bright on a port without PLC", {none, record(1, 2, 0, 1), none}, none, none, 0, {{101, 0}}},
      {"RTC on $W 8192", {none, none, record(2, 0, 3, 8192)}, none, none, 0, {{102, 0}}},
      {"RTC on port 5", {none, none, record(2, 5, 0, 1)}, none, none, 0, {{102, 0}}},
      {"touch and saver invalid", {none, none, none}, record(3, 1, 0, 40000), record(5, 0, 4, 0), 0,
       {{103, 0}, {105, 0}}},
      {"bright and touch share an address", {none, record(1, 0, 0, 10), none}, record(3, 0, 0, 10), none, 0,
       {{140, (3 << 16) | 1}}},
      {"three on one address", {record(0, 0, 0, 10), record(1, 0, 0, 10), none}, record(3, 0, 0, 10), none, 0,
       {{140, (1 << 16) | 0}, {140, (3 << 16) | 1}}},
      {"overlaps only count once all are valid", {record(0, 0, 0, 10), record(1, 0, 0, 10), record(2, 0, 0, 9000)},
       none, none, 0, {{102, 0}}},
      {"the screen saver shares the page register", {record(0, 0, 0, 10), none, none}, none, record(5, 0, 0, 10), 0,
       {{140, (5 << 16) | 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<CDeviceBase> made = device();
    for (int i = 0; i < 3; ++i) *made->GetSystemRegister(i) = c.registers[i];
    // Touch and screen saver are not among the three system registers. They go in through setters
    // of their own, yet the check covers them and compares their addresses with the other three.
    made->SetTouchControlRegister(&c.touch);
    made->SetScreenSaverControlRegister(&c.saver);
    CCompileError errors;
    EXPECT_EQ(made->ValidateSystemRegisters(&errors), c.result);
    std::vector<std::pair<int, int>> found;
    for (POSITION p = errors.GetHeadPosition(); p;) {
      const tagCompileErrorEntry* entry = errors.GetNext(p);
      EXPECT_EQ(entry->owner, nullptr);
      found.emplace_back(entry->code, entry->value);
    }
    EXPECT_EQ(found, c.errors);
  }
}
