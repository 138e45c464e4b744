// The tables the panel runs by itself (alarms, data saving, recipes) and the extension
// sections chained from the system block, compiled from projects built in the test.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <memory>
#include <vector>

#include "comm/ModbusRtuCodec.h"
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

  CProject m_project;
  CString m_error;
};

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
