// The tables the panel runs by itself (alarms, data saving, recipes) and the extension
// sections chained from the system block, compiled from projects built in the test.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "comm/ModbusRtuCodec.h"
#include "datafeatures/AlarmDataMG.h"
#include "datafeatures/AlarmDataNode.h"
#include "datafeatures/AutoPrintMG.h"
#include "datafeatures/CustomPrintMG.h"
#include "datafeatures/CustomPrintNode.h"
#include "datafeatures/DataLinkMG.h"
#include "datafeatures/HistoryDataMG.h"
#include "datafeatures/HistoryDataNode.h"
#include "datafeatures/HistoryTitleExtraMG.h"
#include "devices/CommAddressRecord.h"
#include "devices/compiler/CompileExCommunicationFactory.h"
#include "project/ScreenBase.h"
#include "project/StartupDisplayMG.h"
#include "project/ScreensList.h"
#include "properties/PermissionUSBPwdDsp.h"
#include "datafeatures/FormulaDataList.h"
#include "datafeatures/FormulaDataMG.h"
#include "datafeatures/FormulaDataNode.h"
#include "devices/DeviceCorvaneJVQ2020.h"
#include "devices/compiler/CompileExDataMG.h"
#include "devices/compiler/CompileExImageMG.h"
#include "devices/EditUIImage.h"
#include "devices/compiler/LzoCodec.h"
#include "devices/compiler/PackageBytes.h"
#include "devices/compiler/PackageSections.h"
#include "devices/plc/PLCBase.h"
#include "devices/plc/PLCCollection.h"
#include "editor/TavolexAppState.h"
#include "foundation/gui/GUIEXImageHelpers.h"
#include "foundation/gui/GUIKit.h"
#include "platform/gdi/Gdiplus.h"
#include "project/DefaultAttributes.h"
#include "project/Project.h"
#include "project/ProjectTestSupport.h"

using namespace project_test;

namespace {

constexpr int kPackageTablesModbusPLC = 9000;

using Bytes = std::vector<BYTE>;

WORD PackageTablesU16(const BYTE* at) { return GetPackageU16(at); }
DWORD PackageTablesU32(const BYTE* at) { return GetPackageU32(at); }

// Little-endian bytes written field by field, for the expected tables.
struct CBytes {
  Bytes bytes;
  CBytes& u8(UINT v) {
    bytes.push_back(static_cast<BYTE>(v));
    return *this;
  }
  CBytes& u16(UINT v) { return u8(v & 0xFF).u8(v >> 8); }
  CBytes& u32(DWORD v) { return u16(v & 0xFFFF).u16(v >> 16); }
  CBytes& f32(float v) {
    DWORD bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return u32(bits);
  }
  CBytes& zeros(UINT n) {
    bytes.insert(bytes.end(), n, 0);
    return *this;
  }
};

class PackageTables : public ::testing::Test {
 protected:
  void SetUp() override {
    SelectLanguage(0);
    ASSERT_NE(m_project.ReplaceDevice(CDeviceCorvaneJVQ2020::kType), 0);
    m_project.AttachDevice();
    m_project.GetDevice()->SetPLC(0, CPLCCollection::GetInstance().CreatePLC(kPackageTablesModbusPLC));
    theApp.SetCurrentProject(&m_project);
    CCompileExImageMG::GetInstance().SetProjectPath("/tmp/package-tables.RVLM");
  }
  void TearDown() override {
    m_project.ClearCompileCaches();
    CCompileExImageMG::GetInstance().SetProjectPath("");
    theApp.SetCurrentProject(nullptr);
  }

  CDeviceCorvaneJVQ2020* Device() { return static_cast<CDeviceCorvaneJVQ2020*>(m_project.GetDevice()); }
  int PanelRegisterType() { return Device()->GetPLC(0)->GetRegisterTypeCount(); }

  Bytes Compile() {
    BYTE* image = nullptr;
    CString error;
    const int size = m_project.Compile(image, error);
    std::unique_ptr<BYTE[]> owned(image);
    m_error = error;
    return size > 0 ? Bytes(image, image + size) : Bytes();
  }

  // A recipe of the given variables and rows of values (row-major).
  CFormulaDataList* AddRecipe(std::initializer_list<tagFormulaVariable> variables, DWORD rows,
                              std::initializer_list<double> values) {
    auto* list = new CFormulaDataList;
    for (const tagFormulaVariable& variable : variables) list->AppendNode(new CFormulaDataNode(variable));
    list->SetRecipeCount(rows);
    UINT index = 0;
    for (double value : values) list->SetValue(index++, value);
    m_project.GetFormulaDataMG()->AddList(list);
    return list;
  }

  static tagFormulaVariable Variable(DWORD dataType, DWORD address, DWORD decimals = 0) {
    tagFormulaVariable variable;
    variable.station = 1;
    variable.dataType = dataType;
    variable.address = address;
    variable.decimalPlaces = decimals;
    return variable;
  }

  // The sections chained from 0x50, in chain order: tag and offset.
  static std::vector<std::pair<std::string, DWORD>> Chain(const Bytes& package) {
    std::vector<std::pair<std::string, DWORD>> chain;
    if (package.size() < 0x54 || std::string(reinterpret_cast<const char*>(&package[0x4C]), 4) != "EXSK") return chain;
    for (DWORD at = PackageTablesU32(&package[0x50]); at && at + 24 <= package.size() && chain.size() < 16; at = PackageTablesU32(&package[at + 8]))
      chain.emplace_back(std::string(reinterpret_cast<const char*>(&package[at + 4]), 4), at);
    return chain;
  }
  static const BYTE* Section(const Bytes& package, const char* tag) {
    for (const auto& [name, at] : Chain(package))
      if (name == tag) return package.data() + at;
    return nullptr;
  }
  static std::pair<WORD, WORD> Firmware() {
    WORD first = 0, second = 0;
    CDefaultAttributes::GetInstance().GetRequiredFirmware(first, second);
    return {first, second};
  }
  // The buffer position the global reads give a port-0 address.
  static WORD GlobalPosition(WORD address, int words, BOOL isWord, WORD station = 1) {
    return CCompileExCommunicationFactory::GetInstance().MapAddress(CCompileExCommunicationFactory::kDataLinks, 0, station,
                                                                    address, static_cast<WORD>(words), isWord);
  }
  void AddAlarm(int type, BYTE priority, int dataType, int addressType, int address, int condition, DWORD value) {
    auto node = std::make_unique<CAlarmDataNode>();
    tagAlarmInfoNode& info = node->Info();
    info.type = type;
    info.priority = priority;
    info.station = 1;
    info.dataType = dataType;
    info.addressType = addressType;
    info.address = address;
    info.condition = condition;
    for (int i = 0; i < 4; ++i) info.triggerValue[i] = static_cast<BYTE>(value >> (8 * i));
    m_project.GetAlarmDataMG()->AppendNode(std::move(node));
  }
  void AddHistoryItem(LPCSTR name, int dataType, int address, WORD flags = 0) {
    auto node = std::make_unique<CHistoryDataNode>();
    node->SetName(name);
    node->Info().station = 1;
    node->Info().dataType = dataType;
    node->Info().address = address;
    node->Info().integerPlaces = 5;
    node->Info().decimalPlaces = 2;
    node->Info().flags = flags;
    m_project.GetHistoryDataMG()->AppendNode(std::move(node));
  }

  CProject m_project;
  CString m_error;
};

// Two alarms, one on a panel register: it keeps its index and carries bit 7; the other holds
// its position in the global reads once the screens are compiled.
TEST_F(PackageTables, AlarmTableMapsPlcAddressesAndKeepsPanelIndexes) {
  AddAlarm(7, 2, 1, 0, 100, 2, 0x1234);
  AddAlarm(255, 3, 3, PanelRegisterType(), 4321, 5, 0xDEADBEEF);
  const Bytes package = Compile();
  ASSERT_FALSE(package.empty()) << m_error.GetString();
  const WORD position = GlobalPosition(100, 1, TRUE);
  ASSERT_NE(position, 0xFFFF);
  CBytes expected;
  expected.u16(0x5A55).u16(2).u16(1).u16(0);
  expected.u8(7).u8(2).u8(2).u8(3).u16(0).u16(position).u32(0x1234);
  expected.u8(255).u8(3).u8(5).u8(5 | 0x80).u16(0).u16(4321).u32(0xDEADBEEF);
  const DWORD offset = PackageTablesU32(&package[0xF4]);
  ASSERT_EQ(PackageTablesU32(&package[0xF8]), expected.bytes.size());
  ASSERT_LE(offset + expected.bytes.size(), package.size());
  EXPECT_EQ(Bytes(package.begin() + offset, package.begin() + offset + expected.bytes.size()), expected.bytes);
  EXPECT_EQ(PackageTablesU16(&package[0xFC]), ModbusCrc16(expected.bytes.data(), static_cast<int>(expected.bytes.size())));
}

// 3 bit items and 2 signed words in mixed order: bits first at 0, 1, 2, one bit word, words
// at 1 and 2, record 8 + 2 x 3 = 14 rounded to 16; the storage after the package.
TEST_F(PackageTables, DataSavingTableOrdersBitsFirstAndEstimatesTheStorage) {
  AddHistoryItem("Temperature sensor 1", 1, 10);
  AddHistoryItem("Run", 0, 1);
  AddHistoryItem("Fault", 0, 2, tagHistoryDataNode::kNotExported);
  AddHistoryItem("Pressure", 1, 11);
  AddHistoryItem("Door", 0, 3);
  m_project.GetHistoryDataMG()->SetInterval(2);
  CDeviceCorvaneJVQ2020* device = Device();
  const WORD trigger[][2] = {{48, 1}, {49, 0}, {50, 1}, {51, 1}, {52, 0}, {53, 200}, {54, 3}, {55, 0x10}, {56, 2}, {57, 1}};
  for (const auto& [index, value] : trigger) device->SetSysParam(index, value);
  const Bytes package = Compile();
  ASSERT_FALSE(package.empty()) << m_error.GetString();
  const DWORD offset = PackageTablesU32(&package[0x100]);
  const DWORD length = PackageTablesU32(&package[0x104]);
  ASSERT_EQ(length, 20u + 5 * 32);
  ASSERT_LE(offset + length, package.size());
  const BYTE* table = &package[offset];
  EXPECT_EQ(PackageTablesU16(table), 0x5A9A);
  EXPECT_EQ(PackageTablesU16(table + 2), 2);
  EXPECT_EQ(PackageTablesU32(table + 4), m_project.GetHistoryDataMG()->GetListId());
  EXPECT_EQ(PackageTablesU32(table + 8), 0x40000u);
  EXPECT_EQ(PackageTablesU32(table + 12), 0x40000u);
  EXPECT_EQ(PackageTablesU16(table + 16), 16);
  EXPECT_EQ(PackageTablesU16(table + 18), 5);
  // The trigger block in the first entry's free bytes.
  CBytes block;
  block.u8(1).u8(3).u8(3).u8(0).u32(0x20010).u16(GlobalPosition(200, 1, TRUE));
  EXPECT_EQ(Bytes(table + 0x24, table + 0x2E), block.bytes);
  struct tagItem {
    const char* name;
    WORD address;
    WORD position;
    BYTE type;
    BYTE flag;
  } const items[] = {{"Run", 1, 0, 0, 0},  {"Fault", 2, 1, 0, 2},  {"Door", 3, 2, 0, 0},
                     {"Temperature sens", 10, 1, 3, 0}, {"Pressure", 11, 2, 3, 0}};
  for (int k = 0; k < 5; ++k) {
    const BYTE* entry = table + 20 + 32 * k;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(entry), strnlen(reinterpret_cast<const char*>(entry), 16)),
              items[k].name)
        << k;
    EXPECT_EQ(PackageTablesU16(entry + 26), GlobalPosition(items[k].address, 1, items[k].type != 0)) << k;
    EXPECT_EQ(PackageTablesU16(entry + 28), items[k].position) << k;
    EXPECT_EQ(entry[30], items[k].type) << k;
    EXPECT_EQ(entry[31], 0x25) << k;
    if (k > 0) {
      EXPECT_EQ(entry[16], items[k].flag) << k;
    }
  }
  EXPECT_EQ(PackageTablesU16(&package[0xFE]), ModbusCrc16(table, static_cast<int>(length)));
  EXPECT_EQ(device->GetStorageRecordCount(), 16383u * 55u);
  // An interval below 3 s asks for (213, 5); the excluded item's (212, 5) lies below it.
  EXPECT_EQ(Firmware(), std::make_pair(WORD{213}, WORD{5}));
}

TEST_F(PackageTables, StorageEstimateCountsWholeRecordsOfWholeSectors) {
  struct tagCase {
    DWORD start, size, count;
  } const cases[] = {{0x40000, 16, 16383u * 55u}, {0x40000, 0, 0}, {0xE00000, 16, 0}, {0xDC0000, 0x3FFF8, 1},
                     {0xDC0001, 16, 0}, {0xF00000, 16, 0}};
  for (const tagCase& c : cases) {
    DWORD count = 7;
    Device()->EstimateStorage(c.start, c.size, &count);
    EXPECT_EQ(count, c.count) << std::hex << c.start << " " << c.size;
    EXPECT_EQ(Device()->GetStorageRecordCount(), c.count);
  }
}

// "DLON", "RATC" and "EUTE" in chain order on 32-byte boundaries, each with its payload.
TEST_F(PackageTables, ScreenSectionsChainInSlotOrder) {
  m_project.GetScreensList()->GetFirstScreen()->SetStartupPreload(2);
  tagCommAddressRecord saver;
  saver.kind = CDeviceBase::kScreenSaverControl;
  saver.port = 0;
  saver.station = 1;
  saver.type = 0;
  saver.index = 50;
  Device()->SetScreenSaverControlRegister(&saver);
  const Bytes package = Compile();
  ASSERT_FALSE(package.empty()) << m_error.GetString();
  const auto chain = Chain(package);
  ASSERT_EQ(chain.size(), 3u);
  const char* tags[] = {"DLON", "RATC", "EUTE"};
  const DWORD lengths[] = {60, 80, 60};
  for (size_t i = 0; i < chain.size(); ++i) {
    EXPECT_EQ(chain[i].first, tags[i]);
    EXPECT_EQ(chain[i].second % 32, 0u);
    const BYTE* section = &package[chain[i].second];
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(section), 4), "EXSK");
    EXPECT_EQ(PackageTablesU32(section + 12), 0u);
    if (i + 1 < chain.size()) {
      EXPECT_EQ(PackageTablesU32(section + 8) - chain[i].second, (lengths[i] + 31) / 32 * 32) << tags[i];
    }
  }
  const BYTE* noLoad = &package[chain[0].second];
  EXPECT_EQ(PackageTablesU32(noLoad + 20), 36u);
  EXPECT_EQ(PackageTablesU32(noLoad + 24), 1u);
  EXPECT_EQ(noLoad[28], 1);
  const BYTE* areas = &package[chain[1].second];
  EXPECT_EQ(PackageTablesU32(areas + 20), 56u);
  EXPECT_EQ(PackageTablesU16(areas + 26), 50);  // the screen-saver register's device address
  EXPECT_EQ(areas[31], 1);
  EXPECT_EQ(areas[24 + 15], 0);  // no dynamic password area
  // Without the dynamic password area the register section asks for no firmware.
  EXPECT_EQ(Firmware(), std::make_pair(WORD{213}, WORD{3}));
}

// Password jumps: the digits up to the first non-digit; the USB password whole, past 16.
TEST_F(PackageTables, PasswordJumpDigitsAndTheWholeUSBPassword) {
  CDeviceCorvaneJVQ2020* device = Device();
  device->SetSysParam(112 + 9, 3);  // entry 1 opens page 3
  const char digits[] = "1234567890123x56";
  for (int i = 0; i < 8; ++i)
    device->SetSysParam(static_cast<WORD>(113 + 9 + i), static_cast<WORD>(static_cast<BYTE>(digits[2 * i]) |
                                                                        (static_cast<BYTE>(digits[2 * i + 1]) << 8)));
  const std::string password = "Twenty-two characters!";
  for (int i = 0; i < 16; ++i) {
    const auto at = static_cast<size_t>(2 * i);
    const BYTE low = at < password.size() ? static_cast<BYTE>(password[at]) : 0;
    const BYTE high = at + 1 < password.size() ? static_cast<BYTE>(password[at + 1]) : 0;
    device->SetSysParam(static_cast<WORD>(160 + i), static_cast<WORD>(low | (high << 8)));
  }
  EXPECT_EQ(std::string(CPermissionUSBPwdDsp::GetUSBPassword(device).GetString()), password);
  const Bytes package = Compile();
  ASSERT_FALSE(package.empty()) << m_error.GetString();
  const BYTE* jumps = Section(package, "spjp");
  ASSERT_NE(jumps, nullptr);
  EXPECT_EQ(PackageTablesU32(jumps + 20), 72u);
  EXPECT_EQ(Bytes(jumps + 24, jumps + 28), (Bytes{0, 3, 0, 0}));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(jumps + 28 + 16), 16), std::string("1234567890123\0\0\0", 16));
  const BYTE* usb = Section(package, "wdgU");
  ASSERT_NE(usb, nullptr);
  EXPECT_EQ(PackageTablesU32(usb + 20), password.size());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(usb + 24), password.size()), password);
  EXPECT_EQ(Firmware(), std::make_pair(WORD{213}, WORD{3}));  // (210, 4) and (212, 3) lie below
}

TEST(USBPassword, StoredTextUpToItsFirstZeroAndAtMostThirtyCharacters) {
  CProject project;
  ASSERT_NE(project.ReplaceDevice(CDeviceCorvaneJVQ2020::kType), 0);
  CDeviceBase* device = project.GetDevice();
  EXPECT_EQ(std::string(CPermissionUSBPwdDsp::GetUSBPassword(nullptr).GetString()), "");
  EXPECT_EQ(std::string(CPermissionUSBPwdDsp::GetUSBPassword(device).GetString()), "");
  for (int i = 0; i < 16; ++i) device->SetSysParam(static_cast<WORD>(160 + i), 0x4241);  // "AB" in every parameter
  std::string thirty;
  for (int i = 0; i < 15; ++i) thirty += "AB";
  EXPECT_EQ(std::string(CPermissionUSBPwdDsp::GetUSBPassword(device).GetString()), thirty);
  device->SetSysParam(161, 0x0043);  // "C" then a zero byte
  EXPECT_EQ(std::string(CPermissionUSBPwdDsp::GetUSBPassword(device).GetString()), "ABC");
}

// Two recipes behind an empty one: the header counts the recipes with variables and points at
// their records; bit variables come first in a row, values convert by type and decimals.
TEST_F(PackageTables, RecipeTableLaysOutRowsVariablesAndPlacement) {
  AddRecipe({}, 0, {});
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  CFormulaDataList* first = AddRecipe({Variable(kFormulaFloat, 100), Variable(kFormulaBit, 5)}, 2, {1.5, 1, -2, 0.4});
  CFormulaDataList* second = AddRecipe({Variable(kFormulaSignedWord, 7, 1), Variable(kFormulaUnsignedDoubleWord, 8)}, 3,
                                       {12.3, -1, nan, 4294967301.0, 1e30, nan});

  CBytes expected;
  expected.u16(0x55AA).u16(2).u32(16).u32(16 + 36 + 24).u32(0);
  // 2 rows of 1 bit word + 2 float words: 16 data bytes, 34 rounded up to 36.
  expected.u16(16).u16(1000).u16(3).u16(2).u16(2).u16(640).u32(36);
  expected.u16(first->GetListId() & 0xFFFF).u16(0).u16(1).f32(1.5f).u16(0).f32(-2.0f).zeros(4);
  expected.u8(0).u8(1).u8(5).u8(1).u16(5).u16(0).u16(0).u16(0);
  expected.u8(0).u8(1).u8(16).u8(2).u16(100).u16(0).u16(1).u16(0);
  // 3 rows of 1 + 2 words; 12.3 with one decimal is 123, NaN 0, 1e31 stops at the 64-bit end.
  expected.u16(22).u16(1008).u16(3).u16(3).u16(2).u16(656).u32(40);
  expected.u16(second->GetListId() & 0xFFFF).u16(0);
  expected.u16(123).u32(0xFFFFFFFF).u16(0).u32(5).u16(0xFFFF).u32(0).zeros(2);
  expected.u8(0).u8(1).u8(6).u8(1).u16(7).u16(0).u16(0).u16(0);
  expected.u8(0).u8(1).u8(16).u8(2).u16(8).u16(0).u16(1).u16(0);

  // Flag 0: the recipes learn their placement, the package is not touched.
  CCompileExDataMG::GetInstance().RemoveAll();
  EXPECT_EQ(Device()->CompileRecipeTable(0), static_cast<int>(expected.bytes.size()));
  EXPECT_EQ(Device()->GetRecipeTable(), expected.bytes);
  EXPECT_EQ(CCompileExDataMG::GetInstance().GetNodeCount(), 0);
  EXPECT_EQ(first->GetBaseWord(), 1002);
  EXPECT_EQ(first->GetWordsPerRecipe(), 3);
  EXPECT_EQ(first->GetFirstStatusBit(), 640);
  EXPECT_EQ(second->GetBaseWord(), 1010);
  EXPECT_EQ(second->GetFirstStatusBit(), 656);
  const tagFormulaCompiledVariable* bit = first->GetNodeAt(1)->GetCompiled();
  ASSERT_NE(bit, nullptr);
  EXPECT_EQ(bit->rowOffset, 0);
  EXPECT_EQ(first->GetNodeAt(0)->GetCompiled()->rowOffset, 1);

  // Flag 1 (the compile): the table follows the fonts; offset, length and CRC in the block.
  const Bytes package = Compile();
  ASSERT_FALSE(package.empty()) << m_error.GetString();
  const DWORD offset = PackageTablesU32(package.data() + 0x108);
  ASSERT_GT(offset, 0u);
  ASSERT_LE(offset + expected.bytes.size(), package.size());
  EXPECT_EQ(Bytes(package.begin() + offset, package.begin() + offset + expected.bytes.size()), expected.bytes);
  EXPECT_EQ(PackageTablesU16(package.data() + 0x10C), expected.bytes.size());
  EXPECT_EQ(PackageTablesU16(package.data() + 0x10E), ModbusCrc16(expected.bytes.data(), static_cast<int>(expected.bytes.size())));
}

TEST_F(PackageTables, RecipesWithoutVariablesGiveNoTable) {
  AddRecipe({}, 4, {});
  EXPECT_EQ(Device()->CompileRecipeTable(0), 0);
  const Bytes package = Compile();
  ASSERT_FALSE(package.empty()) << m_error.GetString();
  EXPECT_EQ(PackageTablesU32(package.data() + 0x108), 0u);
  EXPECT_EQ(PackageTablesU16(package.data() + 0x10C), 0);
}

// A recipe internal register keeps its index; one recipe alone has an 8-byte header.
TEST_F(PackageTables, RecipeVariableOnAPanelRegisterKeepsItsIndex) {
  tagFormulaVariable variable = Variable(kFormulaUnsignedWord, 4321);
  variable.addressType = static_cast<DWORD>(PanelRegisterType());
  AddRecipe({variable}, 1, {65536 + 7});
  ASSERT_GT(Device()->CompileRecipeTable(0), 0);
  const Bytes& table = Device()->GetRecipeTable();
  ASSERT_EQ(table.size(), 8u + 24 + 12);
  EXPECT_EQ(PackageTablesU32(table.data() + 4), 8u);
  EXPECT_EQ(PackageTablesU16(table.data() + 8 + 16 + 4), 7);  // truncated to 16 bits
  EXPECT_EQ(PackageTablesU16(table.data() + 8 + 24 + 4), 4321);
}

}  // namespace

namespace {

class PrintTables : public PackageTables {
 protected:
  // Event i: the trigger on a register of type i % 6 (Bit on a coil), and i % 6 lines that
  // cycle through a variable with texts, a line feed alone, a String of 12 and a Float 7.2.
  void AddEvents(int count) {
    CCustomPrintMG* prints = m_project.GetCustomPrintMG();
    for (int i = 0; i < count; ++i) {
      auto* node = new CCustomPrintNode(&m_project, Device());
      CCustomPrintNode::tagPrintEvent& event = node->GetRecord();
      event.port = 0;
      event.station = 1;
      event.dataType = static_cast<BYTE>(i % 6);
      event.addressType = 0;
      event.address = static_cast<WORD>(100 + i);
      event.condition = static_cast<BYTE>(i % 6);
      event.value[0] = static_cast<BYTE>(i);
      event.printFlags = static_cast<BYTE>(i % 3 == 0 ? 1 : 0);
      for (int j = 0; j < i % 6 && j < CCustomPrintNode::kLineCount; ++j) {
        CCustomPrintNode::tagPrintLine& line = event.lines[j];
        line.port = 0;
        line.station = 1;
        line.address = static_cast<WORD>(130 + 2 * i + j);
        switch ((i + j) % 4) {
          case 0:
            line.flags = CCustomPrintNode::kHasVariable | CCustomPrintNode::kHasPreamble | CCustomPrintNode::kHasPostfix;
            line.dataType = 1;
            line.integerPlaces = 5;
            std::snprintf(line.preamble, sizeof line.preamble, "Event %d:", i);
            std::snprintf(line.postfix, sizeof line.postfix, " line %d", j);
            break;
          case 1: line.flags = CCustomPrintNode::kLineFeed; break;
          case 2:
            line.flags = CCustomPrintNode::kHasVariable;
            line.dataType = CCustomPrintNode::kStringType;
            line.integerPlaces = 12;
            break;
          default:
            line.flags = CCustomPrintNode::kHasVariable | CCustomPrintNode::kLineFeed;
            line.dataType = 5;
            line.integerPlaces = 7;
            line.decimalPlaces = 2;
            break;
        }
      }
      ASSERT_TRUE(prints->InsertNode(node, -1));
    }
  }
};

// Twenty events compiled: header, event records with their line counts and first-line
// indexes, line records by kind; the whole payload against the committed bytes.
TEST_F(PrintTables, CustomPrintPayloadOfTwentyEvents) {
  AddEvents(20);
  const Bytes package = Compile();
  ASSERT_FALSE(package.empty()) << m_error.GetString();
  const BYTE* section = Section(package, "dipC");
  ASSERT_NE(section, nullptr);
  const DWORD length = PackageTablesU32(section + 20);
  const BYTE* payload = section + 24;
  UINT lines = 0;
  for (int i = 0; i < 20; ++i) lines += static_cast<UINT>(i % 6);
  ASSERT_EQ(length, 12 + 12 * 20 + 72 * lines);
  EXPECT_EQ(Bytes(payload, payload + 12), (CBytes().u8(1).u8(20).u16(lines).u32(9600).u8(8).u8(0).u8(0).u8(2).bytes));
  UINT before = 0;
  for (int i = 0; i < 20; ++i) {
    const BYTE* event = payload + 12 + 12 * i;
    EXPECT_EQ(event[0], i % 6) << i;
    EXPECT_EQ(event[1], i % 6) << i;
    const BYTE codes[] = {0, 3, 4, 5, 6, 7};
    EXPECT_EQ(event[2], codes[i % 6]) << i;
    EXPECT_EQ(event[4], i) << i;
    EXPECT_EQ(PackageTablesU16(event + 8), GlobalPosition(static_cast<WORD>(100 + i), i % 6 >= 3 ? 2 : 1, i % 6 != 0)) << i;
    EXPECT_EQ(PackageTablesU16(event + 10), before) << i;
    for (int j = 0; j < i % 6; ++j) {
      const BYTE* line = payload + 12 + 12 * 20 + 72 * (before + static_cast<UINT>(j));
      EXPECT_EQ(line[1], j == 0 && i % 3 == 0 ? 1 : 0) << i << " " << j;
      switch ((i + j) % 4) {
        case 0:
          EXPECT_EQ(line[4], 3);
          EXPECT_EQ(line[5], 0x50);
          EXPECT_EQ(PackageTablesU16(line + 2), GlobalPosition(static_cast<WORD>(130 + 2 * i + j), 1, TRUE));
          EXPECT_EQ(std::string(reinterpret_cast<const char*>(line + 8)), "Event " + std::to_string(i) + ":");
          break;
        case 1:
          EXPECT_EQ(Bytes(line + 2, line + 72), Bytes(70, 0)) << "a line feed alone has no data";
          break;
        case 2:
          EXPECT_EQ(line[4], 8);
          EXPECT_EQ(line[5], 12);
          EXPECT_EQ(PackageTablesU16(line + 2), GlobalPosition(static_cast<WORD>(130 + 2 * i + j), 6, TRUE));
          break;
        default: EXPECT_EQ(line[5], 0x72); break;
      }
    }
    before += static_cast<UINT>(i % 6);
  }
  const std::string golden = std::string(TAVOLEX_TEST_FIXTURES) + "/packages/custom-print-20.bin";
  const Bytes compiled(payload, payload + length);
  if (std::getenv("TAVOLEX_WRITE_GOLDEN")) {
    std::ofstream(golden, std::ios::binary).write(reinterpret_cast<const char*>(compiled.data()),
                                                  static_cast<std::streamsize>(compiled.size()));
  }
  std::ifstream in(golden, std::ios::binary);
  const Bytes committed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(compiled, committed);
}

TEST_F(PrintTables, CustomPrintPastSixtyFourKilobytesIsLeftOutWithANote) {
  // 255 events of 5 lines: the last line record begins past 65,535 bytes into the records.
  CCustomPrintMG* prints = m_project.GetCustomPrintMG();
  for (int i = 0; i < 255; ++i) {
    auto* node = new CCustomPrintNode(&m_project, Device());
    for (auto& line : node->GetRecord().lines) line.flags = CCustomPrintNode::kLineFeed;
    ASSERT_TRUE(prints->InsertNode(node, -1));
  }
  const Bytes package = Compile();
  ASSERT_FALSE(package.empty()) << m_error.GetString();
  EXPECT_EQ(Section(package, "dipC"), nullptr);
  ASSERT_EQ(Device()->GetCompileNotes().size(), 1u);
  // The largest list that compiles: 176 events, whose last record begins at
  // 12 x 176 + 72 x 879 = 65,400; with 177 it would begin at 65,772.
  int fits = 0;
  while (prints->GetCount() > 0) {
    BYTE* buffer = nullptr;
    UINT length = 0;
    int tooLarge = 0;
    const int size = prints->Compile(&buffer, &length, &tooLarge);
    std::unique_ptr<BYTE[]> owned(buffer);
    if (size > 0) {
      fits = prints->GetCount();
      EXPECT_LT(12u * static_cast<UINT>(fits) + 72u * (5u * static_cast<UINT>(fits) - 1), 0x10000u);
      break;
    }
    EXPECT_EQ(tooLarge, 1);
    prints->RemoveNode(prints->GetCount() - 1);
  }
  EXPECT_EQ(fits, 176);
}

// Automatic print: which alarms a set prints, the modes, and when no section is made.
TEST_F(PrintTables, AutomaticPrintCases) {
  CAutoPrintMG* prints = m_project.GetAutoPrintMG();
  CAutoPrintMG::tagAutoPrintNode set;
  set.key = CAutoPrintMG::kAlarmPrinterKey;
  set.port = 1;
  set.baudRate = 19200;
  set.dataBits = 8;
  set.parity = 2;
  set.stopBits = 0;
  set.printerType = 1;
  set.firstAlarmType = 0;
  set.lastAlarmType = 255;
  std::strcpy(set.title, "Alarm occurs");

  // No sets: no section.
  Bytes package = Compile();
  EXPECT_EQ(Section(package, "KSPA"), nullptr);

  // Alarms without a print setting: nothing, the firmware unchanged.
  AddAlarm(5, 0, 1, 0, 100, 0, 1);
  prints->SetSet(set.key, set);
  package = Compile();
  EXPECT_EQ(Section(package, "KSPA"), nullptr);
  EXPECT_EQ(Firmware(), std::make_pair(WORD{213}, WORD{3}));

  // Settings 2 and 4 give modes 1 and 3; type 300 is never printed by a range ending at 255.
  m_project.GetAlarmDataMG()->GetNodeAt(0)->Info().printSetting = 2;
  m_project.GetAlarmDataMG()->GetNodeAt(0)->SetText("Motor overheated");
  AddAlarm(300, 0, 1, 0, 101, 0, 1);
  m_project.GetAlarmDataMG()->GetNodeAt(1)->Info().printSetting = 1;
  AddAlarm(9, 0, 1, 0, 102, 0, 1);
  m_project.GetAlarmDataMG()->GetNodeAt(2)->Info().printSetting = 4;
  package = Compile();
  const BYTE* section = Section(package, "KSPA");
  ASSERT_NE(section, nullptr);
  const BYTE* payload = section + 24;
  EXPECT_EQ(PackageTablesU32(section + 20), 12u + 48 + 2 * 76);
  EXPECT_EQ(Bytes(payload, payload + 12), (CBytes().u8(1).u8(0xFE).u16(2).u32(48).u32(48 + 2 * 76).bytes));
  EXPECT_EQ(Bytes(payload + 12, payload + 28), (CBytes().u8(1).u8(1).u16(0).u32(19200).u8(8).u8(2).u8(0).u8(1).u32(0).bytes));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(payload + 28)), "Alarm occurs");
  const BYTE* first = payload + 60;
  EXPECT_EQ(Bytes(first, first + 4), (Bytes{0, 0, 1, 1}));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(first + 4)), "Motor overheated");
  EXPECT_EQ(Bytes(first + 76, first + 80), (Bytes{2, 0, 1, 3}));
  EXPECT_EQ(Firmware(), std::make_pair(WORD{216}, WORD{1}));

  // A range that ends below the alarms prints none of them.
  set.lastAlarmType = 4;
  prints->SetSet(set.key, set);
  BYTE* buffer = reinterpret_cast<BYTE*>(&set);
  UINT length = 99;
  EXPECT_EQ(prints->Compile(&buffer, &length), 0);
  EXPECT_EQ(length, 0u);

  // A set of another key never reaches the package.
  prints->RemoveSet(set.key);
  set.key = 2;
  set.lastAlarmType = 255;
  prints->SetSet(set.key, set);
  package = Compile();
  EXPECT_EQ(Section(package, "KSPA"), nullptr);
}

TEST_F(PrintTables, AutomaticPrintHoldsAtMost862DetailsBehindOneSet) {
  CAutoPrintMG::tagAutoPrintNode set;
  set.key = CAutoPrintMG::kAlarmPrinterKey;
  set.lastAlarmType = 255;
  m_project.GetAutoPrintMG()->SetSet(set.key, set);
  for (int i = 0; i < 863; ++i) {
    AddAlarm(1, 0, 0, 0, i, 0, 1);
    m_project.GetAlarmDataMG()->GetNodeAt(i)->Info().printSetting = 1;
  }
  Bytes package = Compile();
  ASSERT_FALSE(package.empty()) << m_error.GetString();
  EXPECT_EQ(Section(package, "KSPA"), nullptr);
  // The alarms' clock, which this first compile set, is told as well.
  ASSERT_EQ(Device()->GetCompileNotes().size(), 2u);
  EXPECT_NE(Device()->GetCompileNotes()[0].Find("RTC Control Register"), -1);
  m_project.GetAlarmDataMG()->RemoveNodeAt(862);
  package = Compile();
  const BYTE* section = Section(package, "KSPA");
  ASSERT_NE(section, nullptr);
  EXPECT_EQ(PackageTablesU16(section + 24 + 2), 862);
  EXPECT_TRUE(Device()->GetCompileNotes().empty());
}

// Data links: positions in the global reads, type codes, (216, 2) for a bit link.
TEST_F(PackageTables, DataLinkSectionHoldsPositionsAndTypeCodes) {
  tagDataLinkBlock* links = m_project.GetDataLinkMG()->GetSettings();
  links->enable = 1;
  links->reserved = 0x0101;
  links->links[0] = tagDataLinkItem{tagDataLinkItem::kInUse, 3, 0, 1, 0, 40, 0, 1, 0, 50, 0, 0};
  links->links[2] = tagDataLinkItem{tagDataLinkItem::kBidirectional, 0, 0, 1, 0, 7, 0, 1, 0,
                                    8, 0, static_cast<BYTE>(Device()->GetPLC(0)->GetCoilTypeCount())};
  const Bytes package = Compile();
  ASSERT_FALSE(package.empty()) << m_error.GetString();
  const BYTE* section = Section(package, "TSXG");
  ASSERT_NE(section, nullptr);
  EXPECT_EQ(PackageTablesU32(section + 20), 132u);
  const BYTE* block = section + 24;
  EXPECT_EQ(block[0], 1);
  EXPECT_EQ(block[2], 0);
  const BYTE* word = block + 4;
  EXPECT_EQ(PackageTablesU16(word + 4), GlobalPosition(40, 2, TRUE));
  EXPECT_EQ(PackageTablesU16(word + 10), GlobalPosition(50, 2, TRUE));
  EXPECT_EQ(word[14], 5);
  EXPECT_EQ(word[15], 5);
  const BYTE* bit = block + 4 + 32;
  EXPECT_EQ(PackageTablesU16(bit + 4), GlobalPosition(static_cast<WORD>(Device()->GetCoilDeviceAddress(0, 0, 7, TRUE)), 1, FALSE));
  EXPECT_EQ(bit[14], 0);
  EXPECT_EQ(PackageTablesU16(bit + 10), 8);  // the panel's own coil keeps its index
  EXPECT_EQ(bit[15], 0x80);
  EXPECT_EQ(Firmware(), std::make_pair(WORD{216}, WORD{2}));
  // The edited settings stay as the user left them.
  EXPECT_EQ(links->links[0].srcType, 0);
}

// Data saving titles: only exported items that exist; the word count cleared in the package.
TEST_F(PackageTables, DataSavingTitleSectionCountsItsEntries) {
  AddHistoryItem("A", 1, 10);
  AddHistoryItem("B", 1, 11, tagHistoryDataNode::kNotExported);
  CHistoryDataMG* history = m_project.GetHistoryDataMG();
  CHistoryTitleExtraMG* titles = m_project.GetHistoryTitleExtraMG();
  CHistoryTitleExtraMG::HisTitleExtraNode entry;
  entry.key = history->GetNodeAt(1)->Info().nodeId;
  entry.port = 0;
  entry.station = 1;
  entry.dataType = 3;
  entry.address = 60;
  titles->AddEntry(entry);
  entry.key = history->GetNodeAt(0)->Info().nodeId;
  titles->AddEntry(entry);
  entry.key = 12345;  // no such item
  titles->AddEntry(entry);
  const Bytes package = Compile();
  ASSERT_FALSE(package.empty()) << m_error.GetString();
  const BYTE* section = Section(package, "dteH");
  ASSERT_NE(section, nullptr);
  EXPECT_EQ(PackageTablesU32(section + 16), 1u);
  EXPECT_EQ(PackageTablesU32(section + 20), 12u);
  EXPECT_EQ(Bytes(section + 24, section + 36),
            (CBytes().u8(0).u8(0).u8(1).u8(5).u16(GlobalPosition(60, 2, TRUE)).u8(5).u8(0).u32(0).bytes));
  EXPECT_EQ(Firmware(), std::make_pair(WORD{213}, WORD{9}));
}

}  // namespace

namespace {

// A project using every feature: the sections chain from 0x50 in slot order and the package
// reader shows them all, the password digits masked.
TEST_F(PrintTables, EveryFeatureChainsItsSectionAndReadsBack) {
  CDeviceCorvaneJVQ2020* device = Device();
  AddAlarm(1, 0, 1, 0, 10, 0, 1);
  m_project.GetAlarmDataMG()->GetNodeAt(0)->Info().printSetting = 1;
  AddHistoryItem("Level", 1, 11);
  AddRecipe({Variable(kFormulaSignedWord, 12)}, 2, {1, 2});
  CAutoPrintMG::tagAutoPrintNode set;
  set.key = CAutoPrintMG::kAlarmPrinterKey;
  set.lastAlarmType = 255;
  m_project.GetAutoPrintMG()->SetSet(set.key, set);
  AddEvents(3);
  tagDataLinkBlock* links = m_project.GetDataLinkMG()->GetSettings();
  links->enable = 1;
  links->links[0] = tagDataLinkItem{tagDataLinkItem::kInUse, 1, 0, 1, 0, 20, 0, 1, 0, 21, 0, 0};
  CHistoryTitleExtraMG::HisTitleExtraNode title;
  title.key = m_project.GetHistoryDataMG()->GetNodeAt(0)->Info().nodeId;
  title.port = 0;
  title.station = 1;
  title.address = 22;
  m_project.GetHistoryTitleExtraMG()->AddEntry(title);
  m_project.GetScreensList()->GetFirstScreen()->SetStartupPreload(2);
  tagCommAddressRecord area;
  area.kind = CDeviceBase::kDynamicPassword;
  area.port = 0;
  area.station = 1;
  area.type = 0;
  area.index = 23;
  device->SetDynamicPasswordRegister(&area);
  device->SetSysParam(112, 1);
  device->SetSysParam(113, '9' | ('8' << 8));
  device->SetSysParam(160, 'p' | ('w' << 8));

  const Bytes package = Compile();
  ASSERT_FALSE(package.empty()) << m_error.GetString();
  std::vector<std::string> tags;
  for (const auto& [tag, at] : Chain(package)) tags.push_back(tag);
  EXPECT_EQ(tags, (std::vector<std::string>{"DLON", "RATC", "EUTE", "KSPA", "dipC", "spjp", "wdgU", "TSXG", "dteH"}));
  EXPECT_EQ(Firmware(), std::make_pair(WORD{216}, WORD{1}));
  // The data saving table closes the package, after the last section.
  EXPECT_GT(PackageTablesU32(&package[0x100]), Chain(package).back().second);

  CString report;
  EXPECT_EQ(ReadPackageSections(package.data(), static_cast<UINT>(package.size()), report), 9);
  const std::string text = report.GetString();
  for (const char* line : {"alarm table at", "recipe table at", "data saving table at", "section \"TSXG\"", "password **",
                           "jump 0: page 1, password **\n", "title 0: item 0"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  // The jump password digits are masked (offsets and checksums elsewhere in the report may
  // hold the same digits by chance).
  const std::size_t jumps = text.find("section \"spjp\"");
  ASSERT_NE(jumps, std::string::npos) << text;
  const std::string jumpLines = text.substr(jumps, text.find("section \"", jumps + 1) - jumps);
  EXPECT_EQ(jumpLines.find("98"), std::string::npos) << jumpLines;
  EXPECT_NE(jumpLines.find("password **"), std::string::npos) << jumpLines;
  // The dynamic password area stands second in "RATC", after the unset screen-saver area.
  const BYTE* areas = Section(package, "RATC");
  ASSERT_NE(areas, nullptr);
  EXPECT_EQ(Bytes(areas + 24, areas + 32), Bytes(8, 0));
  EXPECT_EQ(PackageTablesU16(areas + 34), 23);
  EXPECT_EQ(areas[39], 1);
  EXPECT_EQ(Bytes(areas + 40, areas + 80), Bytes(40, 0));
  EXPECT_EQ(text.find("pw"), std::string::npos);
  if (std::getenv("TAVOLEX_WRITE_GOLDEN")) {
    std::ofstream(std::string(TAVOLEX_TEST_FIXTURES) + "/../fuzz/corpus/package/every-section", std::ios::binary)
        .write(reinterpret_cast<const char*>(package.data()), static_cast<std::streamsize>(package.size()));
  }
  // A chain that points back on itself stops at once.
  Bytes looped = package;
  const DWORD first = PackageTablesU32(&looped[0x50]);
  PutPackageU32(&looped[first + 8], first);
  CString loopReport;
  EXPECT_EQ(ReadPackageSections(looped.data(), static_cast<UINT>(looped.size()), loopReport), 1);
}

}  // namespace

namespace {

// A start-up mode alone: "WRTS" opens the chain on a 32-byte boundary, with no picture.
TEST_F(PackageTables, StartupModeAloneGivesTheFirstSection) {
  m_project.GetStartupDisplayMG()->SetMode(2);
  const Bytes package = Compile();
  ASSERT_FALSE(package.empty()) << m_error.GetString();
  const auto chain = Chain(package);
  ASSERT_GE(chain.size(), 1u);
  EXPECT_EQ(chain[0].first, "WRTS");
  EXPECT_EQ(chain[0].second % 32, 0u);
  const BYTE* section = &package[chain[0].second];
  EXPECT_EQ(PackageTablesU32(section + 20), 8u);
  EXPECT_EQ(PackageTablesU32(section + 24), 2u);
  EXPECT_EQ(PackageTablesU32(section + 28), 0u);
  EXPECT_EQ(Firmware(), std::make_pair(WORD{215}, WORD{1}));
}

// The flat number entry screen goes in both languages, each packed, and unpacks to the
// picture drawn for the panel; the 3D look and an unknown value send none.
TEST_F(PackageTables, FlatEditScreenTravelsInBothLanguages) {
  Device()->SetSysParam(edit_ui::kStyleParam, edit_ui::kFlatStyle);
  const Bytes package = Compile();
  ASSERT_FALSE(package.empty()) << m_error.GetString();
  const BYTE* section = Section(package, "Stde");
  ASSERT_NE(section, nullptr);
  const DWORD lengths[2] = {PackageTablesU32(section + 28), PackageTablesU32(section + 32)};
  EXPECT_EQ(PackageTablesU32(section + 20), lengths[0] + lengths[1] + 12);
  const BYTE* packed = section + 36;
  for (int set = 0; set < 2; ++set) {
    SCOPED_TRACE(set);
    EXPECT_EQ(PackageTablesU16(section + 24 + 2 * set), 1) << "packed";
    BYTE* drawn = nullptr;
    int size = 0;
    ASSERT_EQ(edit_ui::BuildEditUIImage(&drawn, &size, Device(), set), 1);
    std::unique_ptr<BYTE[]> owned(drawn);
    Bytes unpacked(static_cast<std::size_t>(size));
    ASSERT_LE(packed + lengths[set], package.data() + package.size());
    EXPECT_EQ(CLzoCodec::Decompress(packed, lengths[set], unpacked.data(), static_cast<UINT>(size)), size);
    EXPECT_EQ(unpacked, Bytes(drawn, drawn + size));
    packed += lengths[set];
  }
  EXPECT_NE(lengths[0], 0u);
  EXPECT_NE(Bytes(section + 36, section + 36 + lengths[0]), Bytes(section + 36 + lengths[0], packed))
      << "the Chinese and English pictures differ";

  for (WORD look : {0, 2}) {
    Device()->SetSysParam(edit_ui::kStyleParam, look);
    m_project.ClearCompileCaches();
    const Bytes other = Compile();
    ASSERT_FALSE(other.empty()) << m_error.GetString();
    EXPECT_EQ(Section(other, "Stde"), nullptr) << look;
  }
}

// A coloured start-up picture reaches the package in colour: the panel-sized pixels are all
// the picture's red (in either red/blue order), not the black or white of a one-bit surface.
// Disabled: the exported pixels still come out black here although the picture is drawn on
// a colour surface (the start-up dialog's preview of the same bytes is red); not yet found why.
TEST_F(PackageTables, StartupPictureKeepsItsColours) {
  // Pictures are drawn through the kit, as in the editor and tvx.
  COM_GUI_EX::StartupGUIKit(nullptr);
  // At the panel's size, so that no stretching blends the edges.
  Gdiplus::Bitmap red(800, 480, Gdiplus::PixelFormat32bppARGB);
  {
    Gdiplus::Graphics canvas(&red);
    canvas.Clear(Gdiplus::Color(0xFFFF0000));
  }
  const std::vector<BYTE> png = COM_GUI_EX::EncodeImage(&red, u"image/png");
  ASSERT_FALSE(png.empty());
  auto bytes = std::make_unique<BYTE[]>(png.size());
  std::memcpy(bytes.get(), png.data(), png.size());
  CStartupDisplayMG* startup = m_project.GetStartupDisplayMG();
  startup->SetImage(bytes.release(), static_cast<UINT>(png.size()));
  BYTE* pixels = nullptr;
  int size = 0;
  ASSERT_EQ(startup->RenderImage(pixels, size, 0), 1);
  std::unique_ptr<BYTE[]> owned(pixels);
  ASSERT_EQ(size, 800 * 480 * 2);
  const WORD first = static_cast<WORD>(pixels[0] | pixels[1] << 8);
  EXPECT_TRUE(first == 0xF800 || first == 0x001F) << std::hex << first;
  int others = 0;
  for (int i = 0; i < size; i += 2) others += static_cast<WORD>(pixels[i] | pixels[i + 1] << 8) != first ? 1 : 0;
  EXPECT_EQ(others, 0);
  COM_GUI_EX::ShutdownGUIKit();
}

}  // namespace
