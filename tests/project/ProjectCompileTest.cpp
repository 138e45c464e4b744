/*
 * The first group compiles a project through a recording device and checks the calls it got, the
 * package bytes, the error text, the font limit and the storage estimate. The second builds
 * first-generation images and page blocks and reads them back at fixed offsets. There a null
 * buffer asks for the size, a buffer of that size is then filled, and a short one yields 0. The
 * compile managers, the language and the current project are process-wide, so the tests set what
 * they depend on before compiling, and the current project is cleared before the local project it
 * points to dies.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "datafeatures/HistoryDataMG.h"
#include "datafeatures/HistoryDataNode.h"
#include "devices/DeviceBase.h"
#include "devices/compiler/CompileExASCIIFontMG.h"
#include "devices/compiler/CompileExDataMG.h"
#include "devices/plc/PLCAddressConvert.h"
#include "devices/plc/PLCBase.h"
#include "devices/plc/PLCCollection.h"
#include "editor/TavolexAppState.h"
#include "foundation/common/HADEXSerialAttri.h"
#include "platform/win/AppendedResources.h"
#include "project/AttributeInt.h"
#include "project/ControlBase.h"
#include "project/DataAttributes.h"
#include "project/DefaultAttributes.h"
#include "project/FirstGenerationTables.h"
#include "project/Project.h"
#include "project/ProjectTestSupport.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"
#include "project/DisplayAttributes.h"
#include "project/EventBase.h"
#include "properties/FontNameDspF.h"
#include "properties/FontSizeDspF.h"

using namespace project_test;

namespace {

// A control of this type gets neither a "comm" nor a "control" call in the order test, and is left
// out of the compile item count.
constexpr int kShapeType = 1;
constexpr int kProjectCompileNumberType = 13;
// A control of this type is compiled after the other controls of its page, even when it lies at
// the bottom.
constexpr int kMessageBoxType = 38;

// A panel model whose backend writes down what it is asked, in order; its system block is
// the one piece of the package, and the finished package is what the compile returns.
class CRecordingDevice : public CDeviceBase {
 public:
  CRecordingDevice() { SetIdentity(2020, 800, 480, FALSE); }

  // This node is the only one the tests put into the shared node list, so a successful compile
  // returns exactly sizeof m_block, 6.
  int CompileSystemBlock() override {
    Log("system block");
    CCompileExDataMG::GetInstance().AddNode(1, 0, m_block, sizeof m_block, 0);
    return 0;
  }
  // Flipping the first byte in place shows that this runs on the buffer the caller receives, after
  // the nodes were copied in: 1 ^ 0xFF gives 0xFE.
  void FinishPackage(BYTE* image) override {
    Log("finish");
    image[0] ^= 0xFF;
  }
  int CompileScreenTable(CScreensList* /*list*/) override { return Log("screen table"); }
  int BeginScreen(CScreenBase* screen) override { return Log("begin " + Page(screen)); }
  // This hook answers 5 instead of 0. The tests still expect a package of 6 bytes, so the answer
  // must neither stop the compile nor be added to the size.
  int EndScreen(CScreenBase* screen) override { return Log("end " + Page(screen)) + 5; }
  int CollectControlComm(CControlBase* control) override { return Log("comm " + Id(control)); }
  int CompileScreenComm(CScreenBase* screen) override { return Log("screen comm " + Page(screen)); }
  int CompileControl(CControlBase* control) override { return Log("control " + Id(control)); }
  int CompileScreenGroups(CCompileAutoGroupList* /*groups*/) override { return Log("groups"); }
  int EmitAlarmTable() override { return Log("alarms"); }
  int CompileRecipeTable(int flag) override { return Log("recipes " + std::to_string(flag)); }
  int CompileStartupSection() override { return Log("24"); }
  int CompileNoLoadSection() override { return Log("25"); }
  int CompileRegisterAreaSection() override { return Log("26"); }
  int CompileEditLanguageSection() override { return Log("27"); }
  int CompileAutoPrintSection() override { return Log("28"); }
  int CompileCustomPrintSection() override { return Log("29"); }
  int CompilePasswordJumpSection() override { return Log("30"); }
  int CompileEditImageSection() override { return Log("31"); }
  int CompileUSBPasswordSection() override { return Log("32"); }
  // In the order test this call does not come: the expected list goes from "32" straight to "34".
  int PrepareDataLinks() override { return Log("33"); }
  int CompileDataLinkSection() override { return Log("34"); }
  int CompileHistoryTitleSection() override { return Log("35"); }
  int EmitHistoryTable() override { return Log("history"); }
  int CompileFonts() override { return Log("fonts"); }
  DWORD GetStorageRecordCount() override { return m_dwRecords; }
  // This decides whether fonts are numbered and held to the limit. It does not decide whether
  // CompileFonts is called: with 0 here the order test still expects "fonts".
  int NeedsFontCompile() override { return m_bFonts; }

  // The calls of successive compiles pile up here, so a test that looks at one compile clears it
  // first.
  std::vector<std::string> m_calls;
  DWORD m_dwRecords = 0;
  int m_bFonts = 0;
  BYTE m_block[6] = {1, 2, 3, 4, 5, 6};

 private:
  // Returning 0 lets a hook record its call and answer the compile in a single expression.
  int Log(const std::string& call) {
    m_calls.push_back(call);
    return 0;
  }
  static std::string Page(CScreenBase* screen) { return screen->GetPageName().GetString(); }
  static std::string Id(CControlBase* control) { return std::to_string(control->GetID()); }
};

class ProjectCompile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The font error is compared word for word, so the language has to be fixed before anything
    // compiles.
    SelectLanguage(0);
    auto device = std::make_unique<CRecordingDevice>();
    // The raw pointer is taken before ownership moves into the project. It stays valid as long as
    // m_project keeps this device, which is the whole test.
    m_pDevice = device.get();
    m_project.InstallDevice(std::move(device));
    m_project.AttachDevice();
  }
  // The compile managers are singletons and outlive m_project, so what a test left in them is
  // cleared here.
  void TearDown() override { m_project.ClearCompileCaches(); }

  // Makes a control, puts it on the page and gives it the id that the log will show. The id is set
  // after the add, so the number the test chose is the one that stands. Controls lie on the page
  // in the order of the calls, the first at the bottom.
  CControlBase* Place(CScreenBase* screen, const CFixtureType& type, int id) {
    CControlBase* control = type.Make(screen);
    screen->AddControl(control, 0);
    // Events are off only while the id is written. They are then switched on outright, not put
    // back to an earlier state, so callers must expect them on afterwards.
    CEventBase::SetGlobalEnabled(0);
    control->SetID(id);
    CEventBase::SetGlobalEnabled(1);
    return control;
  }

  CProject m_project;
  CRecordingDevice* m_pDevice = nullptr;
};

}  // namespace

// The page holds, from the bottom, message box 1, shape 2 and number 3. The "comm" pass takes them
// in page order, 1 then 3. The "control" pass moves the message box behind the number, 3 then 1.
// Shape 2 appears in neither pass.
TEST_F(ProjectCompile, AsksTheBackendInOrderWithMessageBoxesLastAndNoShapes) {
  CFixtureType shape(kShapeType), number(kProjectCompileNumberType), messageBox(kMessageBoxType);
  CScreenBase* page = m_project.GetScreensList()->GetFirstScreen();
  page->SetPageName("P1");
  Place(page, messageBox, 1);  // the bottom control
  Place(page, shape, 2);
  Place(page, number, 3);

  BYTE* package = nullptr;
  CString error;
  const int size = m_project.Compile(package, error);
  // Compile hands over an array the caller must free, so it goes into an owner before any check
  // can leave the test.
  std::unique_ptr<BYTE[]> owned(package);
  // The order is part of the contract: all "comm" calls of a page, then its screen comm, come
  // before its first control is compiled, and "finish" comes last because it changes the assembled
  // bytes.
  const std::vector<std::string> expected = {
      "system block", "screen table", "begin P1", "comm 1", "comm 3", "screen comm P1", "control 3", "control 1",
      "groups", "end P1", "alarms", "fonts", "recipes 1", "24", "25", "26", "27", "28", "29", "30", "31", "32",
      "34", "35", "history", "finish"};
  EXPECT_EQ(m_pDevice->m_calls, expected);
  ASSERT_EQ(size, 6);
  ASSERT_NE(package, nullptr);
  EXPECT_EQ(package[0], 0xFE);  // the backend finished what the node list wrote
  EXPECT_EQ(package[5], 6);
  EXPECT_TRUE(error.IsEmpty());
}

// Numbers with a compiled font, each on a face and size of its own: every one is a font the
// panel must number, and the panel numbers at most 245.
TEST_F(ProjectCompile, MoreFontsThanThePanelNumbersStopTheCompileBeforeTheBackend) {
  // The list of installed faces has to be built before its count means anything.
  CFontNameDspF::GetInstance()->BuildFontList();
  const int faces = CFontNameDspF::GetInstance()->GetFontCount();
  const int sizes = CFontSizeDspF::kSizeCount;
  // This many fonts must still compile, and one more must be refused. Both sides of that edge are
  // tested below.
  const int limit = CCompileExASCIIFontMG::kLastFontIndex - CCompileExASCIIFontMG::kFirstFontIndex;
  // Fonts differ by face or by size, so faces times sizes pairs are available. The test needs
  // limit + 1 of them and gives up early on a machine with too few faces.
  ASSERT_GE(faces * sizes, limit + 1) << "too few installed faces for distinct fonts";
  m_pDevice->m_bFonts = 1;
  CFixtureType number(kProjectCompileNumberType);
  CScreenBase* page = m_project.GetScreensList()->GetFirstScreen();
  // Turns n into a face and size pair that no other n gets: the quotient picks the face, the
  // remainder the size. With 20 sizes, for example, n = 45 would take face 2 and size 5. Ids start
  // at 1.
  auto addNumber = [&](int n) {
    CControlBase* control = Place(page, number, n + 1);
    auto* insideFont = new CAttributeInt(control);
    insideFont->SetName("Inside Font");
    insideFont->SetInt(9);
    control->AddCustomAttribute(insideFont);
    // Face and size are written with events off, so no change handling runs while the control has
    // the new face but still the old size.
    CEventBase::SetGlobalEnabled(0);
    control->GetDisplayAttributes()->GetBound(CDisplayAttributes::kFontName)->SetInt(n / sizes);
    control->SetFontSizeIndex(n % sizes);
    CEventBase::SetGlobalEnabled(1);
  };
  // Exactly limit distinct fonts, the largest number that passes.
  for (int n = 0; n < limit; ++n) addNumber(n);

  BYTE* package = nullptr;
  CString error;
  const int size = m_project.Compile(package, error);
  std::unique_ptr<BYTE[]> owned(package);
  EXPECT_EQ(size, 6);
  EXPECT_TRUE(error.IsEmpty());
  EXPECT_EQ(CCompileExASCIIFontMG::GetInstance().GetNumberedCount(), limit);

  // From here on the page holds one font too many.
  addNumber(limit);
  m_pDevice->m_bFonts = 0;  // a panel with built-in fonts only: nothing numbered, nothing refused
  // Compile overwrites the raw pointer, while the earlier package stays with owned until reset
  // frees it and takes the new one.
  EXPECT_EQ(m_project.Compile(package, error), 6);
  owned.reset(package);
  EXPECT_TRUE(error.IsEmpty());
  // The count is still that of the first compile: without font numbering the manager's earlier
  // result is neither raised nor cleared.
  EXPECT_EQ(CCompileExASCIIFontMG::GetInstance().GetNumberedCount(), limit);

  m_pDevice->m_bFonts = 1;
  // Emptied so that the check below sees only the calls of the refused compile.
  m_pDevice->m_calls.clear();
  // The refusal shows in three places: size 0, a null package in place of the previous pointer,
  // and the error text. The font check runs before "system block", so the backend hears nothing.
  EXPECT_EQ(m_project.Compile(package, error), 0);
  owned.reset(package);
  EXPECT_EQ(package, nullptr);
  EXPECT_STREQ(error.GetString(),
               "Too many fonts! No more than 240 fonts (different names or sizes count as different fonts).");
  EXPECT_TRUE(m_pDevice->m_calls.empty());
  // A refused compile must not leave font work running in the background.
  EXPECT_TRUE(CCompileExASCIIFontMG::GetInstance().AllThreadsDone());
}

TEST_F(ProjectCompile, CountsTheCompiledItemsOfAPage) {
  CFixtureType shape(kShapeType), number(kProjectCompileNumberType);
  CScreenBase* page = m_project.GetScreensList()->GetFirstScreen();
  Place(page, shape, 1);
  Place(page, number, 2);
  Place(page, number, 3);
  EXPECT_EQ(page->CountCompileItems(), 2);
}

TEST_F(ProjectCompile, StorageDaysAreCountedIn64Bits) {
  // The three start values differ from the expected zeros, so the checks prove that the call
  // writes every result even when there is no storage.
  int available = -1;
  DWORD records = 1;
  double days = -1;
  m_project.GetStorageEstimate(available, records, days);
  EXPECT_EQ(available, 0);
  EXPECT_EQ(records, 0u);
  EXPECT_EQ(days, 0.0);

  m_pDevice->m_dwRecords = 3000000;
  m_project.GetStorageEstimate(available, records, days);
  EXPECT_EQ(available, 1);
  EXPECT_EQ(records, 3000000u);
  EXPECT_EQ(days, 0.0);  // no data-saving table: nothing to count days of

  // 3,000,000 records an hour apart: the seconds pass 32 bits long before the days do.
  m_project.GetHistoryDataMG()->AppendNode(std::make_unique<CHistoryDataNode>());
  m_project.GetHistoryDataMG()->SetInterval(3600);
  m_project.GetStorageEstimate(available, records, days);
  EXPECT_EQ(days, 125000.0);
  // With this parameter at 1 the estimate gives 0 days, although the table and its interval are
  // still there.
  m_project.SetSystemParameter(48, 1);
  m_project.GetStorageEstimate(available, records, days);
  EXPECT_EQ(days, 0.0);
}

TEST(PadToFourBytes, WritesTheZerosThatReachAMultipleOfFour) {
  BYTE buffer[4] = {7, 7, 7, 7};
  const struct {
    // A null buffer only asks for the count. 4097 leaves 1 over a multiple of four, so 3 bytes are
    // missing; lengths 0 and 4 need none.
    UINT length, padding;
  } cases[] = {{0, 0}, {1, 3}, {2, 2}, {3, 1}, {4, 0}, {4097, 3}};
  for (const auto& c : cases) EXPECT_EQ(PadToFourBytes(nullptr, c.length), c.padding) << c.length;
  // The pointer is where the padding goes, not where the data begins. Length 5 needs 3 zeros, so
  // buffer[0] to buffer[2] are cleared and buffer[3] keeps its 7.
  EXPECT_EQ(PadToFourBytes(buffer, 5), 3u);
  EXPECT_EQ(buffer[0], 0);
  EXPECT_EQ(buffer[2], 0);
  EXPECT_EQ(buffer[3], 7);
}

TEST(FirstGeneration, TwoEmptyScreensMakeTheWholeImage) {
  SelectLanguage(0);
  CProject project;
  ASSERT_NE(project.ReplaceDevice(100), 0);
  project.AttachDevice();
  // A project already has one page once its device is attached, so this makes the second.
  project.GetScreensList()->AddNewScreen();
  // A device may offer no serial settings for the port. The check of the word at offset 42 depends
  // on the same condition.
  if (auto* serial = project.GetPortSerialSettings(0)) {
    serial->SetBaudRate(19200);
    serial->SetDataBits(8);
    serial->SetParity(2);
    serial->SetStopBits(2);
  }
  // Addresses inside the image are absolute: this base plus the offset from the start of the
  // image.
  const DWORD base = static_cast<DWORD>(CDefaultAttributes::GetInstance().GetDataAddress());
  const int size = project.CompileFirstGeneration(nullptr, 0);
  ASSERT_EQ(size, 80);
  // The fill is not zero, so each zero expected below must have been written by the compile.
  std::vector<BYTE> image(static_cast<std::size_t>(size), 0xAA);
  EXPECT_EQ(project.CompileFirstGeneration(image.data(), 79), 0);  // a short buffer gets nothing
  ASSERT_EQ(project.CompileFirstGeneration(image.data(), static_cast<UINT>(size)), 80);

  // The image stores numbers low byte first, so they are put together byte by byte, whatever the
  // alignment.
  auto u32 = [&](std::size_t at) {
    return static_cast<DWORD>(image[at] | image[at + 1] << 8 | image[at + 2] << 16 | image[at + 3] << 24);
  };
  auto u16 = [&](std::size_t at) { return static_cast<WORD>(image[at] | image[at + 1] << 8); };
  EXPECT_EQ(u32(0), 80u);
  EXPECT_EQ(u32(4), base + 64);  // the screen table
  EXPECT_EQ(u32(8), base + 36);  // the port record
  // The OR is 0 only if all three words are 0.
  EXPECT_EQ(u32(12) | u32(16) | u32(24), 0u);
  EXPECT_EQ(u16(20), 100);
  EXPECT_EQ(u16(22), 100);
  EXPECT_EQ(u16(28), 100);
  EXPECT_EQ(u16(30), 8);
  EXPECT_EQ(u16(32), 110);
  EXPECT_EQ(u16(34), 8);
  EXPECT_EQ(u16(36), project.GetScreensList()->GetPortProtocolId(0));
  EXPECT_EQ(u16(38), 10);
  EXPECT_EQ(u16(40), 300);
  if (project.GetPortSerialSettings(0)) {
    // With the settings made above the sum is 0x1B2.
    EXPECT_EQ(u16(42), 0x100 + 2 + 0x10 + 0x20 + 0x80);
  }
  EXPECT_EQ(u32(44), 0u);
  // Five empty tables, then two page blocks: the back colour and the closing 0.
  for (std::size_t page = 0; page < 2; ++page) {
    EXPECT_EQ(u32(48 + 8 * page), project.GetScreensList()->GetScreenAt(static_cast<int>(page))->GetBackColor());
    EXPECT_EQ(u32(52 + 8 * page), 0u);
  }
  EXPECT_EQ(u32(64), base + 48);
  EXPECT_EQ(u32(68), base + 56);
  EXPECT_EQ(u32(72), 0u);
  const DWORD stored = u32(76);
  // The checksum covers the whole image with its own four bytes taken as 0, so they are cleared,
  // after the stored value was read, before it is computed again.
  image[76] = image[77] = image[78] = image[79] = 0;
  EXPECT_EQ(platform::Crc32(image.data(), image.size()), stored);
}

// Pages of very different sizes one after another, larger and smaller than the page before:
// each page's block in the image is the page's own block at its address, followed by zeros
// to the next four bytes.
TEST(FirstGeneration, PagesOfEverySizeAreWrittenWhole) {
  SelectLanguage(0);
  CFixtureType number(kProjectCompileNumberType);
  CProject project;
  ASSERT_NE(project.ReplaceDevice(100), 0);
  project.AttachDevice();
  CScreensList* screens = project.GetScreensList();
  // The counts rise and fall from page to page, so a buffer or length carried over from the page
  // before would show up in the next one.
  const int controls[] = {0, 6, 0, 1, 12, 2};
  constexpr int kPages = 6;
  for (int page = 1; page < kPages; ++page) screens->AddNewScreen();
  ASSERT_EQ(screens->GetScreenCount(), kPages);
  for (int page = 0; page < kPages; ++page) {
    CScreenBase* screen = screens->GetScreenAt(page);
    for (int c = 0; c < controls[page]; ++c) screen->AddControl(number.Make(screen), 0);
  }
  const int size = project.CompileFirstGeneration(nullptr, 0);
  ASSERT_GT(size, 0);
  std::vector<BYTE> image(static_cast<std::size_t>(size));
  ASSERT_EQ(project.CompileFirstGeneration(image.data(), static_cast<UINT>(size)), size);

  auto u32 = [&](std::size_t at) {
    return static_cast<DWORD>(image[at] | image[at + 1] << 8 | image[at + 2] << 16 | image[at + 3] << 24);
  };
  const DWORD base = static_cast<DWORD>(CDefaultAttributes::GetInstance().GetDataAddress());
  // The word at offset 4 is the absolute address of the screen table; less the base it is an index
  // into the image.
  const std::size_t table = u32(4) - base;
  for (int page = 0; page < kPages; ++page) {
    SCOPED_TRACE(page);
    CScreenBase* screen = screens->GetScreenAt(page);
    const DWORD address = u32(table + 4 * static_cast<std::size_t>(page));
    // A page block contains the addresses of its records. Compiled alone, it matches the image
    // only when it is given the same block address.
    screen->SetBlockAddress(address);
    const int length = screen->CompileFirstGeneration(nullptr, 0);
    ASSERT_GT(length, 0);
    std::vector<BYTE> own(static_cast<std::size_t>(length));
    ASSERT_EQ(screen->CompileFirstGeneration(own.data(), static_cast<UINT>(length)), length);
    const auto at = image.begin() + (address - base);
    EXPECT_EQ(std::vector<BYTE>(at, at + length), own);
    // The outer % 4 turns a full 4 into 0: length 10 needs 2 bytes, length 8 needs none.
    const std::size_t padding = (4 - length % 4) % 4;
    EXPECT_EQ(std::vector<BYTE>(at + length, at + length + static_cast<std::ptrdiff_t>(padding)),
              std::vector<BYTE>(padding, 0));
  }
}

// A control with a record of its own length (byte i is 0xA0 + i) that refuses a short room in
// one of the two ways records do: with its size, writing nothing, or with 0.
class CRecordControl : public CFixtureControl {
 public:
  CRecordControl(CScreenBase* owner, UINT length, bool zeroWhenShort)
      : CFixtureControl(owner, 1), m_length(length), m_zeroWhenShort(zeroWhenShort) {}
  // The null query comes first, since it passes a capacity of 0. Nothing is written before the
  // room is known to be enough, so a refused record leaves the buffer as it was.
  int Compile(BYTE* out, UINT capacity) override {
    if (!out) return static_cast<int>(m_length);
    if (capacity < m_length) return m_zeroWhenShort ? 0 : static_cast<int>(m_length);
    for (UINT i = 0; i < m_length; ++i) out[i] = static_cast<BYTE>(0xA0 + i);
    return static_cast<int>(m_length);
  }

 private:
  UINT m_length;
  bool m_zeroWhenShort;
};

// A page's block: its back colour, the address of each record in drawing order, 0, then the
// records one after another; a buffer too short anywhere, in the head or in any record, gets
// nothing, and nothing is written past the block.
TEST(FirstGeneration, APageBlockIsTheBackColourTheRecordAddressesAZeroAndTheRecords) {
  SelectLanguage(0);
  // The records sum to 16 bytes. The empty one takes no room, so its address equals that of the
  // record after it.
  const std::vector<UINT> lengths = {3, 0, 8, 5};
  // A record that answers with its size may have written nothing. The page has to compare that
  // answer with the room left, and not take a positive number as success.
  for (const bool zeroWhenShort : {false, true}) {
    SCOPED_TRACE(zeroWhenShort ? "short room answered with 0" : "short room answered with the size");
    CProject project;
    ASSERT_NE(project.ReplaceDevice(100), 0);
    project.AttachDevice();
    CScreenBase* screen = project.GetScreensList()->GetScreenAt(0);
    for (UINT length : lengths) screen->AddControl(new CRecordControl(screen, length, zeroWhenShort), 0);
    constexpr DWORD kAddress = 0x2000;
    screen->SetBlockAddress(kAddress);
    // The head is 4 + 16 + 4 = 24 bytes. The records follow unpadded at offsets 24, 27, 27 and 35,
    // with addresses 0x2018, 0x201B, 0x201B and 0x2023, and the block ends at 40.
    const UINT head = 4 + 4 * static_cast<UINT>(lengths.size()) + 4;
    const int size = screen->CompileFirstGeneration(nullptr, 0);
    ASSERT_EQ(size, static_cast<int>(head + 16));

    // Four guard bytes follow the block. The capacity passed includes them, yet the call must
    // return 40 and leave them at 0xEE.
    Bytes block(static_cast<std::size_t>(size) + 4, 0xEE);
    ASSERT_EQ(screen->CompileFirstGeneration(block.data(), static_cast<UINT>(block.size())), size);
    auto u32 = [&](std::size_t at) {
      return static_cast<DWORD>(block[at] | block[at + 1] << 8 | block[at + 2] << 16 | block[at + 3] << 24);
    };
    EXPECT_EQ(u32(0), screen->GetBackColor());
    UINT offset = head;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
      EXPECT_EQ(u32(4 + 4 * i), kAddress + offset) << i;
      for (UINT b = 0; b < lengths[i]; ++b) EXPECT_EQ(block[offset + b], 0xA0 + b) << i << "/" << b;
      offset += lengths[i];
    }
    EXPECT_EQ(u32(head - 4), 0u);
    EXPECT_EQ(Bytes(block.begin() + size, block.end()), Bytes(4, 0xEE));

    // The capacities are 0, 23, 26, 34 and 39: no room, a head one byte short, 2 of the first
    // record's 3 bytes, 7 of the third's 8, and 4 of the last's 5.
    for (const UINT capacity : {0u, head - 1, head + 2, head + 10, static_cast<UINT>(size) - 1}) {
      // The extra byte keeps data() non-null at capacity 0; a null pointer would turn the call
      // into a size query.
      Bytes shortBlock(capacity + 1);
      EXPECT_EQ(screen->CompileFirstGeneration(shortBlock.data(), capacity), 0) << capacity;
    }
  }
}

TEST(PortDefaults, AControlFollowsItsPortToAnotherPLCModel) {
  SelectLanguage(0);
  CProject project;
  ASSERT_NE(project.ReplaceDevice(2020), 0);
  project.AttachDevice();
  project.GetDevice()->SetPLC(0, CPLCCollection::GetInstance().CreatePLC(2001));  // FX2N: X coils in octal
  // Set before the control is made, because a new control takes its port from this parameter.
  project.GetDevice()->SetSysParam(CDeviceBase::kDefaultComParam, 0);  // new controls on that port
  theApp.SetCurrentProject(&project);
  CFixtureType type(kProjectCompileNumberType);
  CScreenBase* page = project.GetScreensList()->GetFirstScreen();
  std::unique_ptr<CFixtureControl> control(type.Make(page));
  CAttributeBase* coil = control->GetDataAttributes()->GetBound(CDataAttributes::kCoil);
  auto* coilAddress = static_cast<CAttributeInt*>(control->GetDataAttributes()->GetBound(CDataAttributes::kCoilAddr));
  coil->SetInt(0);
  // The stored value is the plain number 8, whose octal form is 10. The octal flag is a property
  // of the attribute beside it.
  coilAddress->SetInt(8);
  ASSERT_EQ(coilAddress->IsOctal(), 1);

  project.GetDevice()->SetPLC(0, CPLCCollection::GetInstance().CreatePLC(9000));  // a Modbus PLC
  // The control's address still belongs to the old model, so the port must remember which protocol
  // to convert from.
  project.GetDevice()->SetPLCPreviousProtocolId(0, 2001);
  int expectedType = 0, expectedAddress = 0;
  // The expected values come from the converter itself. The test therefore checks that the control
  // applies the conversion and drops the octal flag, not the conversion table.
  ASSERT_TRUE(CPLCAddressConvert::GetInstance().Convert(FALSE, 2001, 0, 8, 9000, &expectedType, &expectedAddress));
  control->UpdatePortDefaults();
  EXPECT_EQ(coil->ToInt(), expectedType);
  EXPECT_EQ(coilAddress->ToInt(), expectedAddress);
  EXPECT_EQ(coilAddress->IsOctal(), 0);
  // The project is a local, so the application must not go on pointing to it.
  theApp.SetCurrentProject(nullptr);
}
