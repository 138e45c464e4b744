// The 2020-generation download package compiled from projects built in the test: layout of
// the system block and screen table, the committed package of a small project, screen
// blocks, record slots, read lists and shared pictures, and the faults that now fail the
// compile instead of sending a damaged package.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "cloud/CloudWebControl.h"
#include "datafeatures/AlarmDataMG.h"
#include "datafeatures/AlarmDataNode.h"
#include "comm/ModbusRtuCodec.h"
#include "devices/CommAddressRecord.h"
#include "devices/DeviceCorvaneJVQ2020.h"
#include "devices/compiler/CompileExCommunicationFactory.h"
#include "devices/compiler/CompileExDataMG.h"
#include "devices/compiler/CompileExImageMG.h"
#include "devices/compiler/LzoCodec.h"
#include "devices/compiler/PackageBytes.h"
#include "devices/compiler/PackageReader.h"
#include "devices/plc/PLCBase.h"
#include "devices/plc/PLCCollection.h"
#include "foundation/common/HADEXSerialAttri.h"
#include "editor/TavolexAppState.h"
#include "foundation/gui/GUIEXDC.h"
#include "project/ControlBase.h"
#include "project/DefaultAttributes.h"
#include "project/EventBase.h"
#include "project/Project.h"
#include "project/ProjectTestSupport.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"
#include "project/ControlFactory.h"
#include "foundation/common/ParametersBase.h"
#include "properties/FontNameDspF.h"
#include "support/BoundedMemory.h"

using namespace project_test;

namespace {

constexpr int kLightType = 12;
constexpr int kNumberType = 13;
constexpr int kTextListType = 16;
constexpr int kCurvesType = 20;
constexpr int kModbusPLC = 9000;

WORD U16(const BYTE* at) { return GetPackageU16(at); }
DWORD U32(const BYTE* at) { return GetPackageU32(at); }

// A control with extra parts of the standard area kind: its sub-areas are strips 10 high.
class CPartsControl : public CFixtureControl {
 public:
  CPartsControl(CScreenBase* owner, int make) : CFixtureControl(owner, make) {}
  int GetExtraPartCount() override { return m_nParts; }
  int GetAreaRect(int item, CRect& out) override {
    out = CRect(0, 10 * item, 30, 10 * item + 10);
    return 10;
  }
  int m_nParts = 2;
};

class PackageCompile : public ::testing::Test {
 protected:
  void SetUp() override {
    SelectLanguage(0);
    ASSERT_NE(m_project.ReplaceDevice(CDeviceCorvaneJVQ2020::kType), 0);
    m_project.AttachDevice();
    m_project.GetDevice()->SetPLC(0, CPLCCollection::GetInstance().CreatePLC(kModbusPLC));
    // New controls start on the project's default port: the one with the PLC.
    m_project.GetDevice()->SetSysParam(CDeviceBase::kDefaultComParam, 0);
    theApp.SetCurrentProject(&m_project);
    CCompileExImageMG::GetInstance().SetProjectPath("/tmp/package-compile.RVLM");
    // Ports without a PLC of their own are written with the editor's default station.
    m_nDefaultStation = CDefaultAttributes::GetInstance().GetPLCStation();
    CDefaultAttributes::GetInstance().SetPLCStation(1);
  }
  void TearDown() override {
    m_project.ClearCompileCaches();
    CCompileExImageMG::GetInstance().SetProjectPath("");
    CDefaultAttributes::GetInstance().SetPLCStation(m_nDefaultStation);
    theApp.SetCurrentProject(nullptr);
  }

  CDeviceCorvaneJVQ2020* Device() { return static_cast<CDeviceCorvaneJVQ2020*>(m_project.GetDevice()); }
  CScreenBase* FirstScreen() { return m_project.GetScreensList()->GetFirstScreen(); }

  CControlBase* Place(CScreenBase* screen, CControlBase* control, int id, int x, int y, int width, int height) {
    screen->AddControl(control, 0);
    CEventBase::SetGlobalEnabled(0);
    control->SetID(id);
    control->SetX(x);
    control->SetY(y);
    control->SetWidth(width);
    control->SetHeight(height);
    CEventBase::SetGlobalEnabled(1);
    return control;
  }

  std::vector<BYTE> Compile() {
    BYTE* image = nullptr;
    CString error;
    const int size = m_project.Compile(image, error);
    std::unique_ptr<BYTE[]> owned(image);
    m_error = error;
    return size > 0 ? std::vector<BYTE>(image, image + size) : std::vector<BYTE>();
  }

  CProject m_project;
  CString m_error;
  int m_nDefaultStation = 0;
};

TEST_F(PackageCompile, OneScreenLaysOutSystemBlockTableAndBlock) {
  const std::vector<BYTE> package = Compile();
  ASSERT_GE(package.size(), 1024u) << m_error.GetString();
  const BYTE* image = package.data();
  EXPECT_EQ(U16(image), 0xAA59);
  EXPECT_EQ(U16(image + 0x04), 288);
  EXPECT_EQ(U16(image + 0x06), 487);
  EXPECT_EQ(U16(image + 0x08), 2020);
  EXPECT_EQ(image[0x0A], 0);
  EXPECT_EQ(image[0x0B] & 0x10, 0x10);  // English editor
  // A new screen in an English editor edits in English: its "EUTE" section is the only one.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(image + 0x4C), 4), "EXSK");
  const DWORD section = U32(image + 0x50);
  ASSERT_LT(section + 24, package.size());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(image + section + 4), 4), "EUTE");
  EXPECT_EQ(U32(image + section + 8), 0u);
  EXPECT_EQ(U32(image + 0xE0), 0xFFFFFFFFu);
  EXPECT_EQ(U32(image + 0xE4), 0u);
  EXPECT_EQ(U32(image + 0xE8), 0u);
  EXPECT_EQ(U16(image + 0xEE), 1);
  EXPECT_EQ(U32(image + 0xF0), 272u);
  EXPECT_EQ(U16(image + 0x02), ModbusCrc16(image + 4, 284));
  const BYTE* entry = image + 272;
  EXPECT_EQ(U32(entry), 1024u);
  EXPECT_EQ(U16(entry + 14), 8);
  for (std::size_t i = 288; i < 1024; ++i) ASSERT_EQ(image[i], 0) << i;

  CString report;
  tagPackageSummary summary;
  EXPECT_EQ(ReadPackage(image, static_cast<UINT>(package.size()), report, &summary), 1) << report.GetString();
  EXPECT_EQ(summary.screensRead, 1);
  // The page's background picture, placed in the block and named by the header.
  const UINT plain = U32(entry + 4);
  std::vector<BYTE> block(plain);
  ASSERT_EQ(CLzoCodec::Decompress(image + 1024, U32(entry + 8), block.data(), plain), static_cast<int>(plain));
  EXPECT_EQ(U32(block.data() + 4) % 32, 0u);
  EXPECT_EQ(U32(block.data() + 8), 800u * 480u * 2u);
  // No control takes a record: no slots and no control index.
  EXPECT_EQ(U16(block.data() + 16), 0);
  EXPECT_EQ(U32(block.data() + 12), 0u);
}

TEST(PackageCompileChoice, ABlockIsStoredCompressedOnlyWhenThatSavesMoreThanFifteenPercent) {
  struct tagCase {
    UINT plain, packed;
    bool compressed;
  } const cases[] = {{100, 85, false}, {100, 84, true}, {1000, 851, false}, {1000, 849, true},
                     {20, 17, false},  {0, 0, false},  {0xFFFFFFFF, 0xD9999998, true}, {0xFFFFFFFF, 0xD9999999, false}};
  for (const tagCase& c : cases)
    EXPECT_EQ(CDeviceCorvaneJVQ2020::PaysToCompress(c.plain, c.packed), c.compressed) << c.plain << " " << c.packed;
}

TEST_F(PackageCompile, SystemRegisterAreasTakeBufferWordsInKindOrder) {
  CDeviceCorvaneJVQ2020* device = Device();
  const int panelType = device->GetPLC(0)->GetRegisterTypeCount();
  auto area = [](int kind, int type, int index) {
    tagCommAddressRecord record;
    record.kind = kind;
    record.port = 0;
    record.station = 3;
    record.type = type;
    record.index = index;
    return record;
  };
  *device->GetSystemRegister(CDeviceBase::kPageControl) = area(CDeviceBase::kPageControl, 0, 100);
  *device->GetSystemRegister(CDeviceBase::kBrightControl) = area(CDeviceBase::kBrightControl, panelType, 42);
  *device->GetSystemRegister(CDeviceBase::kRtcControl) = area(CDeviceBase::kRtcControl, 0, 200);
  device->SetSystemRegisterCount(3);
  const tagCommAddressRecord touch = area(CDeviceBase::kTouchControl, 0, 300);
  device->SetTouchControlRegister(&touch);
  const tagCommAddressRecord permission = area(CDeviceBase::kPermissionControl, 0, 400);
  device->SetPermissionControlRegister(&permission);
  const std::vector<BYTE> package = Compile();
  ASSERT_FALSE(package.empty()) << m_error.GetString();
  struct tagExpected {
    WORD position;
    WORD address;
    BYTE kind;
  } const expected[] = {{0, 100, 3}, {42, 42, 0x83}, {1, 200, 3}, {0, 300, 3}, {7, 400, 3}};
  for (int i = 0; i < 5; ++i) {
    const BYTE* record = package.data() + 0x24 + 8 * i;
    EXPECT_EQ(U16(record), expected[i].position) << i;
    EXPECT_EQ(U16(record + 2), device->IsPseudoRegisterType(0, record[6] == 0x83 ? panelType : 0)
                                   ? expected[i].address
                                   : device->GetRegisterDeviceAddress(0, 0, expected[i].address))
        << i;
    EXPECT_EQ(record[4], 0);
    EXPECT_EQ(record[5], 3);
    EXPECT_EQ(record[6], expected[i].kind) << i;
    EXPECT_EQ(record[7], 1);
  }
  // The panel reads 1 + 6 + 1 words of them ahead of every screen's own.
  EXPECT_EQ(package[0xB4], 2 * 8);
}

// A small project of two screens: a lamp on a coil, a number on a register, a control with
// two area parts, and a second screen that starts the panel and is preloaded. Its package is
// committed; a change of any byte the panel reads shows here.
TEST_F(PackageCompile, SmallProjectGivesTheCommittedPackage) {
  CFixtureType light(kLightType), number(kNumberType), parts(kCurvesType);
  CScreenBase* first = FirstScreen();
  CControlBase* lamp = Place(first, light.Make(first), 1, 20, 20, 40, 40);
  lamp->SetCoilAddr(5);
  CControlBase* value = Place(first, number.Make(first), 2, 100, 20, 80, 30);
  value->SetRegisterAddr(10);
  Place(first, new CPartsControl(first, 1), 3, 300, 200, 30, 20);
  CScreenBase* second = m_project.AddScreen();
  second->SetStartupPage(1);
  second->SetStartupPreload(1);
  const std::vector<BYTE> package = Compile();
  ASSERT_FALSE(package.empty()) << m_error.GetString();
  EXPECT_EQ(U16(package.data() + 0xEC), 1);
  EXPECT_EQ(package[0xC0], 0x02);
  CString report;
  EXPECT_EQ(ReadPackage(package.data(), static_cast<UINT>(package.size()), report), 1) << report.GetString();

  const std::string golden = std::string(TAVOLEX_TEST_FIXTURES) + "/packages/small-project.bin";
  if (std::getenv("TAVOLEX_WRITE_GOLDEN"))
    std::ofstream(golden, std::ios::binary)
        .write(reinterpret_cast<const char*>(package.data()), static_cast<std::streamsize>(package.size()));
  std::ifstream in(golden, std::ios::binary);
  const std::vector<BYTE> expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::size_t differs = 0;
  while (differs < package.size() && differs < expected.size() && package[differs] == expected[differs]) ++differs;
  EXPECT_EQ(package.size(), expected.size());
  EXPECT_EQ(differs, package.size()) << "first differing byte; refresh with TAVOLEX_WRITE_GOLDEN=1 only after checking "
                                        "the change";
}

// The committed package read as a panel reads it first, from the published layout alone and
// independently of the compiler that wrote it: the system block's magic, sizes and counts, its
// checksum over the header region, the screen table, and each screen block (unpacked where it
// is compressed) with its own checksum, header magic and tag.
TEST(CommittedPackage, HoldsWhatAPanelReadsFirst) {
  std::ifstream in(std::string(TAVOLEX_TEST_FIXTURES) + "/packages/small-project.bin", std::ios::binary);
  const std::vector<BYTE> image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GE(image.size(), 1024u);
  auto u16 = [&](std::size_t at) { return static_cast<unsigned>(image[at] | image[at + 1] << 8); };
  auto u32 = [&](std::size_t at) { return static_cast<std::size_t>(u16(at) | static_cast<std::size_t>(u16(at + 2)) << 16); };
  auto crc = [](const BYTE* bytes, std::size_t length) {  // CRC-16/MODBUS, written out here on purpose
    unsigned value = 0xFFFF;
    for (std::size_t i = 0; i < length; ++i) {
      value ^= bytes[i];
      for (int bit = 0; bit < 8; ++bit) value = (value & 1) ? (value >> 1) ^ 0xA001 : value >> 1;
    }
    return value;
  };

  EXPECT_EQ(u16(0x00), 0xAA59u);
  const std::size_t screens = u16(0xEE);
  ASSERT_EQ(screens, 2u);
  EXPECT_EQ(u16(0x04), 272 + 16 * screens);
  EXPECT_EQ(u16(0x08), 2020u);
  EXPECT_EQ(u32(0xF0), 272u) << "the screen table follows the system block";
  EXPECT_EQ(u16(0x02), crc(image.data() + 4, u16(0x04) - 4)) << "over the system block and the screen table";
  EXPECT_EQ(u16(0xEC), 1u) << "the startup screen";
  EXPECT_EQ(image[0xC0], 0x02) << "screen 1 is preloaded";
  EXPECT_EQ(u32(0xE0), 0xFFFFFFFFu) << "no font section";
  EXPECT_EQ(u32(0xF4), 0u) << "no alarm table";
  EXPECT_EQ(u32(0x100), 0u) << "no data saving table";
  EXPECT_EQ(u32(0x108), 0u) << "no recipe table";

  std::size_t end = 272 + 16 * screens;
  for (std::size_t screen = 0; screen < screens; ++screen) {
    SCOPED_TRACE(screen);
    const std::size_t entry = 272 + 16 * screen;
    const std::size_t offset = u32(entry), plainLength = u32(entry + 4), packedLength = u32(entry + 8);
    EXPECT_EQ(offset, (end + 1023) / 1024 * 1024) << "each block on the next 1024-byte boundary";
    const std::size_t stored = packedLength != 0 ? packedLength : plainLength;
    ASSERT_LE(offset + stored, image.size());
    std::vector<BYTE> block(plainLength);
    if (packedLength != 0) {
      ASSERT_EQ(CLzoCodec::Decompress(image.data() + offset, static_cast<UINT>(packedLength), block.data(),
                                      static_cast<UINT>(plainLength)),
                static_cast<int>(plainLength));
    } else {
      std::copy(image.begin() + static_cast<long>(offset), image.begin() + static_cast<long>(offset + plainLength),
                block.begin());
    }
    EXPECT_EQ(u16(entry + 12), crc(block.data(), block.size()));
    EXPECT_GE(u16(entry + 14), 8u) << "communication buffer words";
    ASSERT_GE(block.size(), 40u);
    EXPECT_EQ(block[0] | block[1] << 8, 0x55A6);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&block[24]), 4), "KSEZ");
    end = offset + stored;
  }
  // The extension sections come after the screens, on a 32-byte boundary.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&image[0x4C]), 4), "EXSK");
  const std::size_t extensions = u32(0x50);
  EXPECT_GE(extensions, end);
  EXPECT_LT(extensions, image.size());
  EXPECT_EQ(extensions % 32, 0u);
}

// The compile reads the project it compiles, not the one the editor shows: compiled while
// another project or none is current, the package is the same.
TEST_F(PackageCompile, CompilesItsOwnProjectWhicheverProjectIsCurrent) {
  CFixtureType light(kLightType);
  CScreenBase* first = FirstScreen();
  Place(first, light.Make(first), 1, 20, 20, 40, 40)->SetCoilAddr(5);
  m_project.AddScreen();
  const std::vector<BYTE> own = Compile();
  ASSERT_FALSE(own.empty()) << m_error.GetString();
  EXPECT_EQ(U16(own.data() + CDeviceCorvaneJVQ2020::kScreenCountOffset), 2);

  CProject other;
  ASSERT_NE(other.ReplaceDevice(CDeviceCorvaneJVQ2020::kType), 0);
  other.AttachDevice();
  for (CProject* current : {&other, static_cast<CProject*>(nullptr)}) {
    theApp.SetCurrentProject(current);
    EXPECT_EQ(Compile(), own) << (current ? "another project current" : "no project current");
  }
  theApp.SetCurrentProject(&m_project);
}

TEST_F(PackageCompile, SystemBlockSettingsAndPortRecords) {
  CDeviceCorvaneJVQ2020* device = Device();
  for (int i = 0; i < 4; ++i) m_project.AddScreen();  // five screens
  device->SetPLC(0, CPLCCollection::GetInstance().CreatePLC(2001));
  device->GetSerialAttri(0)->SetInterface(1);
  device->SetPLC(1, nullptr);
  struct tagCase {
    WORD display, first, second;
    BYTE expectFirst, expectSecond;
  };
  const tagCase cases[] = {
      {2, 9, 0, 4, 0},     // a loop start past the screens ends at the last one
      {2, 2, 3, 1, 2},
      {1, 0, 0, 0, 0},     // screen saver without a jump
  };
  for (const tagCase& c : cases) {
    device->SetSysParam(1, c.display);
    device->SetSysParam(5, c.first);
    device->SetSysParam(6, c.second);
    const std::vector<BYTE> package = Compile();
    ASSERT_FALSE(package.empty());
    EXPECT_EQ(package[0xB7], c.expectFirst) << c.display << " " << c.first;
    EXPECT_EQ(package[0xB8], c.expectSecond);
    EXPECT_EQ(package[0x54], 0x84);  // FX2 on RS232
    EXPECT_EQ(package[0x54 + 16], 0x80);  // a port without a PLC: class 0 on port 0's RS232 line
    EXPECT_EQ(U32(package.data() + 0x54 + 16 + 8), U32(package.data() + 0x54 + 8));
    EXPECT_EQ(U16(package.data() + 0x04), 272 + 5 * 16);
  }
  EXPECT_EQ(device->GetMaxControlCount(21), 32);
  EXPECT_EQ(device->GetMaxControlCount(13), 0xFFFF);
}

TEST_F(PackageCompile, ExtraPartsTakeSlotsWithPartIdsAndTheRecordHeadTurnsOnVerticalModels) {
  CFixtureType partsType(kCurvesType);
  auto* control = new CPartsControl(FirstScreen(), 1);
  Place(FirstScreen(), control, 7, 100, 50, 30, 20);
  Compile();
  CCompileExDataMG* nodes = Device()->GetScreenNodes();
  ASSERT_NE(nodes, nullptr);
  std::vector<int> ids;
  std::vector<BYTE> areaY;
  for (auto* node = nodes->GetNodes().GetHead(); node; node = node->pNext) {
    if (node->pItem->GetType() != CDeviceCorvaneJVQ2020::kRecordNode || node->pItem->GetID() < 0x10000 ||
        node->pItem->GetID() >= 0x10000 * 8)
      continue;
    ids.push_back(node->pItem->GetID());
    areaY.push_back(node->pItem->GetData()[6]);
  }
  EXPECT_EQ(ids, (std::vector<int>{7 << 16, (7 << 16) | 1}));
  EXPECT_EQ(areaY, (std::vector<BYTE>{50, 60}));
  EXPECT_EQ(U16(Device()->GetScreenHeader() + 16), 3);  // the main record's slot stays counted

  // A vertical model turns X 10, Y 20, 100 x 50 on a device 480 wide.
  ASSERT_NE(m_project.ReplaceDevice(2021), 0);
  auto* turned = dynamic_cast<CDeviceCorvaneJVQ2020*>(m_project.GetDevice());
  ASSERT_NE(turned, nullptr);
  ASSERT_TRUE(turned->IsVertical());
  ASSERT_EQ(turned->GetWidth(), 480u);
  CControlBase* light = control;
  CEventBase::SetGlobalEnabled(0);
  light->SetX(10);
  light->SetY(20);
  light->SetWidth(100);
  light->SetHeight(50);
  CEventBase::SetGlobalEnabled(1);
  BYTE head[12];
  turned->WriteRecordHead(light, 3, head);
  EXPECT_EQ(head[0], 3);
  EXPECT_EQ(U16(head + 4), 20);
  EXPECT_EQ(U16(head + 6), 370);
  EXPECT_EQ(U16(head + 8), 50);
  EXPECT_EQ(U16(head + 10), 100);
}

TEST_F(PackageCompile, ReadListOfTwentyCoilsAndTenWordsNeedsTwelveWords) {
  CFixtureType light(kLightType), number(kNumberType);
  CScreenBase* screen = FirstScreen();
  for (int i = 0; i < 20; ++i) {
    CControlBase* lamp = Place(screen, light.Make(screen), 10 + i, 10 * i, 0, 8, 8);
    lamp->SetCOMPort(0);
    lamp->SetCoilAddr(i);
  }
  for (int i = 0; i < 10; ++i) {
    CControlBase* value = Place(screen, number.Make(screen), 40 + i, 10 * i, 100, 8, 8);
    value->SetCOMPort(0);
    value->SetRegisterAddr(100 + i);
  }
  const std::vector<BYTE> package = Compile();
  ASSERT_FALSE(package.empty()) << m_error.GetString();
  EXPECT_EQ(U16(package.data() + 272 + 14), 12);
  EXPECT_EQ(Device()->GetBitAreaEnd(), 2);
  CString report;
  EXPECT_EQ(ReadPackage(package.data(), static_cast<UINT>(package.size()), report), 1) << report.GetString();
  EXPECT_NE(report.Find("code 3 count 10 start 100 at word 2"), -1) << report.GetString();
}

TEST_F(PackageCompile, ACompressedBlockUnpacksToTheBytesItsChecksumCovers) {
  const std::vector<BYTE> package = Compile();
  ASSERT_FALSE(package.empty());
  const BYTE* entry = package.data() + 272;
  const UINT plain = U32(entry + 4), packed = U32(entry + 8);
  ASSERT_NE(packed, 0u);
  EXPECT_GT(plain * 85ull, packed * 100ull);
  std::vector<BYTE> unpacked(plain);
  EXPECT_EQ(CLzoCodec::Decompress(package.data() + U32(entry), packed, unpacked.data(), plain), static_cast<int>(plain));
  EXPECT_EQ(ModbusCrc16(unpacked.data(), static_cast<int>(plain)), U16(entry + 12));
}

TEST_F(PackageCompile, SharedPictureDataIsPlacedOnceForBothSlots) {
  Compile();  // leaves the device with an open screen block to place pictures into
  CCompileExImageMG& images = CCompileExImageMG::GetInstance();
  images.RemoveAll();
  CCompileExImageMG::tagImageNode first, second;
  first.pData = new BYTE[64]();
  first.nLength = 64;
  second.pDataOwner = &first;
  second.bShared = 1;
  DWORD offsetA = 0, lengthA = 0, offsetB = 0, lengthB = 0;
  CDeviceCorvaneJVQ2020* device = Device();
  auto countPictures = [device] {
    int pictures = 0;
    for (auto* node = device->GetScreenNodes()->GetNodes().GetHead(); node; node = node->pNext)
      if (node->pItem->GetType() == CDeviceCorvaneJVQ2020::kPictureNode) ++pictures;
    return pictures;
  };
  const int before = countPictures();
  EXPECT_EQ(device->AddImageData(&first, 0, "", first.pData, 64, &offsetA, &lengthA), 64u);
  EXPECT_EQ(device->AddImageData(&second, 1, "", nullptr, 0, &offsetB, &lengthB), 64u);
  EXPECT_EQ(offsetA, offsetB);
  EXPECT_EQ(lengthA, lengthB);
  EXPECT_EQ(offsetA % 32, 0u);
  EXPECT_EQ(countPictures(), before + 1);
  second.pDataOwner = nullptr;
}

TEST_F(PackageCompile, AGlobalPartAbove255BytesFailsTheCompile) {
  CDeviceCorvaneJVQ2020* device = Device();
  // 130 separate data-link words need 260 bytes, more than the one byte at 0xB4 holds.
  device->CompileSystemBlock();
  for (int i = 0; i < 130; ++i) {
    int station = 1, address = 1000 + 100 * i;
    ASSERT_EQ(device->ConvertCommAddress(0, &station, TRUE, 0, &address, 1), 0);
  }
  device->CompileScreenTable(m_project.GetScreensList());
  device->BeginScreen(FirstScreen());
  device->CompileScreenComm(FirstScreen());
  CString text;
  EXPECT_EQ(device->GetCompileFailure(text), 1);
  EXPECT_FALSE(text.IsEmpty());
  EXPECT_EQ(device->GetSystemBlock()[0xB4], 0);
}

TEST_F(PackageCompile, AddressRecordsOfPanelRegistersCoilsAndMappedWords) {
  CFixtureType light(kLightType), number(kNumberType);
  CScreenBase* screen = FirstScreen();
  CControlBase* lamp = Place(screen, light.Make(screen), 1, 0, 0, 10, 10);
  lamp->SetCoilAddr(21);
  CControlBase* value = Place(screen, number.Make(screen), 2, 50, 0, 10, 10);
  value->SetRegisterAddr(300);
  CControlBase* own = Place(screen, number.Make(screen), 3, 100, 0, 10, 10);
  const int panelType = m_project.GetDevice()->GetPLC(0)->GetRegisterTypeCount();
  own->SetRegisterType(panelType);
  own->SetRegisterAddr(77);
  ASSERT_FALSE(Compile().empty()) << m_error.GetString();

  // The last screen's read list is still in place: positions are buffer positions.
  CDeviceCorvaneJVQ2020* device = Device();
  BYTE record[24];
  BOOL isWord = TRUE;
  int words = 0;
  EXPECT_EQ(device->EncodeControlAddress(lamp, record, &isWord, &words, 0), 1);
  EXPECT_EQ(isWord, FALSE);
  EXPECT_EQ(U16(record + 20), 0x0500);
  EXPECT_EQ(U16(record + 8), 1);
  EXPECT_EQ(U16(record + 12), 0);
  EXPECT_EQ(U16(record), 5);  // the coil block starts at the word of coils 16 to 31
  EXPECT_EQ(device->EncodeControlAddress(value, record, &isWord, &words, 0), 1);
  EXPECT_EQ(isWord, TRUE);
  EXPECT_EQ(U16(record + 20), 0x0103);
  EXPECT_EQ(U16(record + 8), 0x7FFF);
  EXPECT_EQ(U16(record + 12), 0x8000);
  EXPECT_EQ(U16(record), device->GetBitAreaEnd());  // the first word after the coils
  EXPECT_EQ(device->EncodeControlAddress(own, record, &isWord, &words, 0), 0);
  EXPECT_EQ(U16(record), 77);
  EXPECT_EQ(U16(record + 2), 77);
  EXPECT_EQ(U16(record + 20), 0x0183);
}

TEST_F(PackageCompile, AGroupOfMoreThan255RecordsFailsTheCompileNamingTheScreen) {
  CScreenBase* screen = FirstScreen();
  screen->SetPageName("Crowded");
  for (int i = 0; i < 130; ++i) {
    auto* control = new CPartsControl(screen, 1);
    Place(screen, control, 1 + i, 100, 100, 30, 20);
    control->SetType(kLightType);
  }
  EXPECT_TRUE(Compile().empty());
  EXPECT_NE(m_error.Find("Crowded"), -1) << m_error.GetString();
}

TEST_F(PackageCompile, APictureSlotIsWrittenOnlyInsideItsRecord) {
  CFixtureType list(kTextListType);
  CScreenBase* screen = FirstScreen();
  CControlBase* control = Place(screen, list.Make(screen), 5, 10, 10, 20, 10);
  ASSERT_FALSE(Compile().empty());
  CDeviceCorvaneJVQ2020* device = Device();
  CCompileExImageMG& images = CCompileExImageMG::GetInstance();
  images.RemoveAll();
  device->BeginScreen(screen);
  control->SetRuntimeLink(nullptr);  // its group went with the compile
  // A 48-byte record that claims five item pictures: their offsets would lie at 56 on.
  auto record = std::make_unique<BYTE[]>(48);
  device->WriteRecordHead(control, 6, record.get());
  PutPackageU16(record.get() + 44, 5);
  device->AddControlRecord(control, std::move(record), 48);
  ASSERT_NE(control->GetCompiledRecord(), nullptr);
  for (int key = 0; key < 2; ++key) {
    POSITION position = nullptr;
    COM_GUI_EX::CGUIEXDC* surface = images.AddControlImage(control, key, &position, nullptr);
    ASSERT_NE(surface, nullptr);
    surface->FillRect(0, 0, 20, 10, key ? RGB(0, 0, 255) : RGB(255, 0, 0));
    ASSERT_TRUE(images.UpdateImage(position, CRect(0, 0, 20, 10), 0, 1));
  }
  device->CompileControlImages(screen);
  const BYTE* placed = control->GetCompiledRecord();
  EXPECT_NE(U32(placed + 36), 0u);
  EXPECT_EQ(U32(placed + 40), 20u * 10u * 2u);
  int pictures = 0;
  for (auto* node = device->GetScreenNodes()->GetNodes().GetHead(); node; node = node->pNext)
    if (node->pItem->GetType() == CDeviceCorvaneJVQ2020::kPictureNode) ++pictures;
  EXPECT_EQ(pictures, 1);
  images.RemoveAll();
  control->SetCompiledRecord(nullptr, 0);
}

TEST(CloudWebControl, TheThreeSetsDifferOnlyWhereTheTableSays) {
  SelectLanguage(0);
  struct tagCase {
    int type, exportSet, dynamic, dynamicWithoutPanel;
  };
  const tagCase cases[] = {{8, 1, 1, 1}, {9, 1, 0, 0}, {36, 1, 1, 0}, {13, 1, 0, 0},
                           {21, 0, 0, 0}, {26, 1, 1, 1}, {1, 0, 0, 0},  {38, 0, 0, 0}};
  for (const tagCase& c : cases) {
    CFixtureType type(c.type);
    std::unique_ptr<CControlBase> control(type.Make());
    EXPECT_EQ(IsCloudWebControl(control.get(), 0, 0), c.exportSet) << c.type;
    EXPECT_EQ(IsCloudWebControl(control.get(), 1, 0), c.dynamic) << c.type;
    EXPECT_EQ(IsCloudWebControl(control.get(), 1, 1), c.dynamicWithoutPanel) << c.type;
  }
  EXPECT_EQ(IsCloudWebControl(nullptr, 0, 0), 0);
}

}  // namespace

// 4,000 alarms with texts of their own, shown by an alarm bar and an alarm list: each alarm
// is a picture of each control, but the compile holds one drawing surface at a time, not
// one per alarm, so that what it takes follows what the package holds.
TEST_F(PackageCompile, FourThousandAlarmsCompileInBoundedMemory) {
  constexpr int kAlarms = 4000;
  // The controls' fonts by name and size, as the editor has them: their texts are measured
  // once per font, not once per alarm.
  CFontNameDspF::GetInstance()->BuildFontList();
  if (CParametersBase::GetInstance().Scale(100) == 0) CParametersBase::GetInstance().Init(1.0);
  CScreenBase* screen = FirstScreen();
  Place(screen, CreateControl(21, screen, 1, 0), 1, 10, 10, 500, 30);
  Place(screen, CreateControl(22, screen, 1, 0), 2, 10, 60, 500, 100);
  CAlarmDataMG* alarms = m_project.GetAlarmDataMG();
  for (int i = 0; i < kAlarms; ++i) {
    auto alarm = std::make_unique<CAlarmDataNode>();
    alarm->Info().port = 0;
    alarm->Info().station = 1;
    alarm->Info().address = i % 1000;
    alarm->Info().condition = 1;
    alarm->SetText(("Alarm number " + std::to_string(i + 1)).c_str());
    ASSERT_TRUE(alarms->AppendNode(std::move(alarm)));
  }
  bounded_memory::ExpectBounded(std::size_t{384} << 20, [&] {
    const std::vector<BYTE> package = Compile();
    if (package.empty()) {
      std::fprintf(stderr, "the compile failed: %s\n", m_error.GetString());
      return false;
    }
    // The alarm table holds every alarm.
    const DWORD table = GetPackageU32(package.data() + 0xF4);
    if (table + 4 > package.size() || GetPackageU16(package.data() + table + 2) != kAlarms) {
      std::fprintf(stderr, "the alarm table does not hold the %d alarms\n", kAlarms);
      return false;
    }
    return true;
  });
}
