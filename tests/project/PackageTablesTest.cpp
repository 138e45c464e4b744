// The tables the panel runs by itself (alarms, data saving, recipes) and the extension
// sections chained from the system block, compiled from projects built in the test.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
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
#include "project/ScreensList.h"
#include "properties/PermissionUSBPwdDsp.h"
#include "datafeatures/FormulaDataList.h"
#include "datafeatures/FormulaDataMG.h"
#include "datafeatures/FormulaDataNode.h"
#include "devices/DeviceCorvaneJVQ2020.h"
#include "devices/compiler/CompileExDataMG.h"
#include "devices/compiler/CompileExImageMG.h"
#include "devices/compiler/PackageBytes.h"
#include "devices/plc/PLCBase.h"
#include "devices/plc/PLCCollection.h"
#include "editor/TavolexApp.h"
#include "project/DefaultAttributes.h"
#include "project/Project.h"
#include "project/ProjectTestSupport.h"

using namespace project_test;

namespace {

constexpr int kModbusPLC = 9000;

using Bytes = std::vector<BYTE>;

WORD U16(const BYTE* at) { return GetPackageU16(at); }
DWORD U32(const BYTE* at) { return GetPackageU32(at); }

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
    m_project.GetDevice()->SetPLC(0, CPLCCollection::GetInstance().CreatePLC(kModbusPLC));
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
    for (DWORD at = U32(&package[0x50]); at && at + 24 <= package.size() && chain.size() < 16; at = U32(&package[at + 8]))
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
  const DWORD offset = U32(&package[0xF4]);
  ASSERT_EQ(U32(&package[0xF8]), expected.bytes.size());
  ASSERT_LE(offset + expected.bytes.size(), package.size());
  EXPECT_EQ(Bytes(package.begin() + offset, package.begin() + offset + expected.bytes.size()), expected.bytes);
  EXPECT_EQ(U16(&package[0xFC]), ModbusCrc16(expected.bytes.data(), static_cast<int>(expected.bytes.size())));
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
  const DWORD offset = U32(&package[0x100]);
  const DWORD length = U32(&package[0x104]);
  ASSERT_EQ(length, 20u + 5 * 32);
  ASSERT_LE(offset + length, package.size());
  const BYTE* table = &package[offset];
  EXPECT_EQ(U16(table), 0x5A9A);
  EXPECT_EQ(U16(table + 2), 2);
  EXPECT_EQ(U32(table + 4), m_project.GetHistoryDataMG()->GetListId());
  EXPECT_EQ(U32(table + 8), 0x40000u);
  EXPECT_EQ(U32(table + 12), 0x40000u);
  EXPECT_EQ(U16(table + 16), 16);
  EXPECT_EQ(U16(table + 18), 5);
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
    EXPECT_EQ(U16(entry + 26), GlobalPosition(items[k].address, 1, items[k].type != 0)) << k;
    EXPECT_EQ(U16(entry + 28), items[k].position) << k;
    EXPECT_EQ(entry[30], items[k].type) << k;
    EXPECT_EQ(entry[31], 0x25) << k;
    if (k > 0) {
      EXPECT_EQ(entry[16], items[k].flag) << k;
    }
  }
  EXPECT_EQ(U16(&package[0xFE]), ModbusCrc16(table, static_cast<int>(length)));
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
    EXPECT_EQ(U32(section + 12), 0u);
    if (i + 1 < chain.size()) {
      EXPECT_EQ(U32(section + 8) - chain[i].second, (lengths[i] + 31) / 32 * 32) << tags[i];
    }
  }
  const BYTE* noLoad = &package[chain[0].second];
  EXPECT_EQ(U32(noLoad + 20), 36u);
  EXPECT_EQ(U32(noLoad + 24), 1u);
  EXPECT_EQ(noLoad[28], 1);
  const BYTE* areas = &package[chain[1].second];
  EXPECT_EQ(U32(areas + 20), 56u);
  EXPECT_EQ(U16(areas + 26), 50);  // the screen-saver register's device address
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
  EXPECT_EQ(U32(jumps + 20), 72u);
  EXPECT_EQ(Bytes(jumps + 24, jumps + 28), (Bytes{0, 3, 0, 0}));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(jumps + 28 + 16), 16), std::string("1234567890123\0\0\0", 16));
  const BYTE* usb = Section(package, "wdgU");
  ASSERT_NE(usb, nullptr);
  EXPECT_EQ(U32(usb + 20), password.size());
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
  const DWORD offset = U32(package.data() + 0x108);
  ASSERT_GT(offset, 0u);
  ASSERT_LE(offset + expected.bytes.size(), package.size());
  EXPECT_EQ(Bytes(package.begin() + offset, package.begin() + offset + expected.bytes.size()), expected.bytes);
  EXPECT_EQ(U16(package.data() + 0x10C), expected.bytes.size());
  EXPECT_EQ(U16(package.data() + 0x10E), ModbusCrc16(expected.bytes.data(), static_cast<int>(expected.bytes.size())));
}

TEST_F(PackageTables, RecipesWithoutVariablesGiveNoTable) {
  AddRecipe({}, 4, {});
  EXPECT_EQ(Device()->CompileRecipeTable(0), 0);
  const Bytes package = Compile();
  ASSERT_FALSE(package.empty()) << m_error.GetString();
  EXPECT_EQ(U32(package.data() + 0x108), 0u);
  EXPECT_EQ(U16(package.data() + 0x10C), 0);
}

// A recipe internal register keeps its index; one recipe alone has an 8-byte header.
TEST_F(PackageTables, RecipeVariableOnAPanelRegisterKeepsItsIndex) {
  tagFormulaVariable variable = Variable(kFormulaUnsignedWord, 4321);
  variable.addressType = static_cast<DWORD>(PanelRegisterType());
  AddRecipe({variable}, 1, {65536 + 7});
  ASSERT_GT(Device()->CompileRecipeTable(0), 0);
  const Bytes& table = Device()->GetRecipeTable();
  ASSERT_EQ(table.size(), 8u + 24 + 12);
  EXPECT_EQ(U32(table.data() + 4), 8u);
  EXPECT_EQ(U16(table.data() + 8 + 16 + 4), 7);  // truncated to 16 bits
  EXPECT_EQ(U16(table.data() + 8 + 24 + 4), 4321);
}

}  // namespace
