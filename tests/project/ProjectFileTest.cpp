/*
 * These tests save projects to bytes, load them back and compare both the objects and the bytes of
 * a second save. Many of them patch the saved bytes first: another version in the header, an older
 * section layout, a cut or a damaged byte. Positions in a file are worked out from the size
 * queries of its parts, in file order: header, device, screens, project fields, optional sections.
 * Loading changes the global project version and the shared string table, so the tests reset
 * whichever of them they depend on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "ProjectFixtures.h"
#include "datafeatures/AlarmDataMG.h"
#include "datafeatures/CustomPrintMG.h"
#include "datafeatures/DataLinkMG.h"
#include "datafeatures/GlobalAttributes.h"
#include "datafeatures/HistoryDataMG.h"
#include "datafeatures/HistoryTitleExtraMG.h"
#include "datafeatures/GifManagement.h"
#include "devices/DeviceBase.h"
#include "devices/compiler/CompileError.h"
#include "devices/compiler/UnicodeStringMG.h"
#include "project/AttributeBase.h"
#include "project/CustomAttributes.h"
#include "project/ProjectTestSupport.h"
#include "project/ScrCustomAttributes.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"
#include "properties/FontSizeDspF.h"

using namespace project_test;

namespace {

constexpr int kCoverMarkingType = 13;
constexpr double kVersion = 4.87;

class ProjectFile : public ::testing::Test {
 protected:
  void SetUp() override {
    SelectLanguage(0);
    // The version is global and loading a file overwrites it, so each test starts from the same
    // one.
    CGlobalAttributes::GetInstance().SetProjectVersion(kVersion);
  }

  // A filled project's file.
  Bytes FilledFile(int deviceType = 2020) {
    CProject project;
    FillProject(project, deviceType, m_controls);
    return SaveProject(project);
  }

  // Where the optional sections begin in a file: after the project fields.
  static std::size_t SectionsStart(CProject& project) {
    return CProject::kHeaderSize + static_cast<std::size_t>(project.GetDevice()->Save(nullptr, 0)) +
           static_cast<std::size_t>(project.GetScreensList()->Save(nullptr, 0)) + CProject::kProjectFieldsSize;
  }

  CPaintFixtureType m_controls{kProjectFixtureType};
};

// memcpy is used because the version sits at offset 3, where a double is not aligned. The caller
// must make sure that 8 bytes exist at the offset.
void PutDouble(Bytes& bytes, std::size_t offset, double value) { std::memcpy(bytes.data() + offset, &value, 8); }

}  // namespace

// One device of each generation: the first, the 2020 panels and their later boards, the
// cloud web and the large-display models.
TEST_F(ProjectFile, EveryGenerationSavesLoadsAndSavesTheSameBytes) {
  for (int type : {100, 2020, 2100, 2041, 3000, 3100}) {
    SCOPED_TRACE(type);
    const Bytes first = FilledFile(type);
    ASSERT_GT(first.size(), CProject::kHeaderSize);
    CProject loaded;
    // The loader returns the bytes it used, so equality with the file size means that no section
    // at the end was left unread.
    ASSERT_EQ(LoadOf(loaded, first), static_cast<int>(first.size()));
    EXPECT_TRUE(loaded.GetLoadReport().complete);
    EXPECT_EQ(loaded.GetDeviceType(), type);
    EXPECT_EQ(loaded.GetScreenCount(), 3);
    // The three pages hold 2, 3 and 4 controls.
    EXPECT_EQ(loaded.GetTotalControlCount(), 2 + 3 + 4);
    EXPECT_EQ(loaded.GetCurrentScreenIndex(), 1);
    EXPECT_TRUE(loaded.HasCloudCover());
    EXPECT_EQ(loaded.GetAlarmDataMG()->GetCount(), 1);
    EXPECT_EQ(loaded.GetHistoryTitleExtraMG()->GetEntries().size(), 1u);
    EXPECT_EQ(loaded.GetCustomPrintMG()->GetCount(), 1);
    // Comparing the bytes of a second save covers every stored field, including those no getter
    // above looks at.
    EXPECT_EQ(SaveProject(loaded), first);
  }
}

// The header is 50 bytes: the key at 0 to 2, the version at 3 to 10, and a 39-byte text from 11
// whose 7 letters are followed by zeros up to 49.
TEST_F(ProjectFile, HeaderHoldsKeyVersionAndCompany) {
  const Bytes file = FilledFile();
  EXPECT_EQ(std::string(file.begin(), file.begin() + 3), "KVZ");
  double version = 0;
  std::memcpy(&version, file.data() + 3, 8);
  EXPECT_EQ(version, kVersion);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data()) + 11), "Orvalen");
  EXPECT_EQ(std::vector<BYTE>(file.begin() + 18, file.begin() + 50), std::vector<BYTE>(32, 0));
}

TEST_F(ProjectFile, HeaderCheckAcceptsOnlyTheKeyAndRecordsTheStoredVersion) {
  struct Case {
    const char* name;
    const char* key;
    const char* company;
    double version;
    int loads;
  };
  // Only the key decides, and its case matters. The company text and the version may be anything
  // the table shows.
  const Case cases[] = {
      {"own file", "KVZ", "Orvalen", 4.87, 1},
      {"other company text", "KVZ", "Someone", 3.5, 1},
      {"older version", "KVZ", "Orvalen", 2.11, 1},
      {"other key", "KVX", "Orvalen", 4.87, 0},
      {"lower case key", "kvz", "Orvalen", 4.87, 0},
  };
  const Bytes file = FilledFile();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes bytes = file;
    std::memcpy(bytes.data(), c.key, 3);
    // The text field, bytes 11 to 49, is cleared first, so a shorter name is not followed by the
    // end of the old one.
    std::memset(bytes.data() + 11, 0, 39);
    std::memcpy(bytes.data() + 11, c.company, std::strlen(c.company));
    PutDouble(bytes, 3, c.version);
    // No file holds this version, so the value found after a load must have come from the header.
    CGlobalAttributes::GetInstance().SetProjectVersion(-1.0);
    CProject project;
    const int used = LoadOf(project, bytes);
    if (!c.loads) {
      // The header is checked before anything is created, which is why a refused file leaves the
      // project without even a screen list.
      EXPECT_EQ(used, -1);
      EXPECT_EQ(project.GetScreensList(), nullptr) << "a foreign file touches nothing";
      EXPECT_STREQ(project.GetLoadReport().part, "header");
      continue;
    }
    EXPECT_GT(used, 0);
    EXPECT_EQ(CGlobalAttributes::GetInstance().GetProjectVersion(), c.version);
  }
}

// A data saving table of a 2.11 file ends after its interval; from 2.12 on the ids follow.
// The section after it is found only when the table is read in its file's own layout.
TEST_F(ProjectFile, OlderVersionsReadTheOlderDataSavingLayout) {
  CProject source;
  source.ReplaceDevice(2020);
  source.AttachDevice();
  Bytes file = SaveProject(source);
  const std::size_t start = SectionsStart(source);
  // The table begins with its tag, then the number of records, 1, low byte first.
  Bytes oldTable = {0x9A, 0x5A, 1, 0};
  CHistoryDataNode node;
  node.Info().address = 7;
  Bytes record(CHistoryDataNode::kRecordSize);
  node.Save(record.data(), static_cast<UINT>(record.size()));
  oldTable.insert(oldTable.end(), record.begin(), record.end());
  // The interval is 30, low byte first. In the older layout the table ends here, and the link
  // section follows at once.
  const BYTE interval[] = {30, 0, 0, 0};
  oldTable.insert(oldTable.end(), interval, interval + 4);
  CDataLinkMG links;
  links.GetSettings()->enable = 1;
  links.GetSettings()->links[0].flags = tagDataLinkItem::kInUse;
  Bytes linkSection(CDataLinkMG::kRecordSize);
  links.Save(linkSection.data(), static_cast<UINT>(linkSection.size()));
  // Drops whatever the saved project had after its fields, so the two hand-made sections are the
  // only ones in the file.
  file.resize(start);
  file.insert(file.end(), oldTable.begin(), oldTable.end());
  file.insert(file.end(), linkSection.begin(), linkSection.end());

  struct Case {
    double version;
    int complete;
  };
  // 2.11 is the last version with the short table. Read as 2.12 or later, the first bytes of the
  // link section are taken for the ids, so the links are not found and the load is incomplete. The
  // record and the interval lie before that point and are right in either layout.
  for (const Case& c : {Case{2.11, 1}, Case{2.10, 1}, Case{2.12, 0}, Case{4.87, 0}}) {
    SCOPED_TRACE(c.version);
    Bytes bytes = file;
    PutDouble(bytes, 3, c.version);
    CProject project;
    LoadOf(project, bytes);
    EXPECT_EQ(project.GetLoadReport().complete, c.complete);
    EXPECT_EQ(project.GetHistoryDataMG()->GetCount(), 1);
    EXPECT_EQ(project.GetHistoryDataMG()->GetInterval(), 30u);
    // The link section was saved with enable at 1, so the flag equals complete: 1 when the section
    // was found, 0 when it was not.
    EXPECT_EQ(project.GetDataLinkMG()->GetSettings()->enable, c.complete);
  }
}

// Each version gate of the control records: a file of that version loads its controls as the
// version says, and what this editor saves from it loads and saves the same bytes.
TEST_F(ProjectFile, FilesAtEachVersionGateLoadAsTheirVersionSays) {
  const Bytes filled = FilledFile();
  CProject source;
  ASSERT_EQ(LoadOf(source, filled), static_cast<int>(filled.size()));
  constexpr int kStoredSize = 14;  // 36 points in the old table, index 17 in the new one
  // Every control gets the same index, so a single expected value serves for the whole file.
  for (int s = 0; s < source.GetScreenCount(); ++s) {
    for (auto* node = source.GetScreensList()->GetScreenAt(s)->GetControls().GetHead(); node; node = node->pNext)
      node->pItem->SetFontSizeIndex(kStoredSize);
  }
  const Bytes file = SaveProject(source);
  // The same two steps a load of an old file must take: the old index gives a point size, which is
  // rounded and looked up in the new table, so 14 becomes 36 points and then 17.
  const int converted = CFontSizeDspF::PointSizeToIndex(
      static_cast<int>(std::lround(CFontSizeDspF::LegacyIndexToPointSize(kStoredSize, 0))));
  // If both tables gave the same index, the loop below could not tell a converted size from an
  // untouched one.
  ASSERT_NE(converted, kStoredSize);

  struct Case {
    double version;
    int fontSize;
  };
  // The gate lies between 2.20 and 2.21: at 2.20 the stored index is still one of the old table,
  // from 2.21 on it is taken as it stands.
  for (const Case& c : {Case{2.20, converted}, Case{2.21, kStoredSize}, Case{3.0, kStoredSize}, Case{kVersion, kStoredSize}}) {
    SCOPED_TRACE(c.version);
    Bytes bytes = file;
    PutDouble(bytes, 3, c.version);
    CProject project;
    ASSERT_EQ(LoadOf(project, bytes), static_cast<int>(bytes.size()));
    int controls = 0;
    for (int s = 0; s < project.GetScreenCount(); ++s) {
      for (auto* node = project.GetScreensList()->GetScreenAt(s)->GetControls().GetHead(); node; node = node->pNext) {
        EXPECT_EQ(node->pItem->GetFontSizeIndex(), c.fontSize);
        ++controls;
      }
    }
    // Without this count the loop would also pass if no control had been loaded.
    EXPECT_EQ(controls, 2 + 3 + 4);
    const Bytes saved = SaveProject(project);
    if (c.fontSize == kStoredSize) {
      // The file was written as 4.87, so a 2.21 or 3.0 file that saves to the same bytes has also
      // been given the current version in its header.
      EXPECT_EQ(saved, file);
    }
    CProject again;
    // The second round trip shows that a converted index is stable: the 17 saved from a 2.20 file
    // is not converted again.
    ASSERT_EQ(LoadOf(again, saved), static_cast<int>(saved.size()));
    EXPECT_EQ(SaveProject(again), saved);
  }
}

// Cut or damaged files stop where the damage is, say so, and never read past the end.
TEST_F(ProjectFile, TruncatedAndDamagedFilesStopCleanlyAndSayWhere) {
  CProject source;
  FillProject(source, 2020, m_controls);
  const Bytes file = SaveProject(source);
  const std::size_t deviceSize = static_cast<std::size_t>(source.GetDevice()->Save(nullptr, 0));
  const std::size_t screensStart = CProject::kHeaderSize + deviceSize;
  const std::size_t fieldsStart = SectionsStart(source) - CProject::kProjectFieldsSize;
  const std::size_t sectionsStart = SectionsStart(source);

  struct Case {
    const char* name;
    std::size_t length;
    std::size_t damageAt;  // a byte set to 0xEE; past the length for none
    int result;            // -1 refused, 0 a count of bytes, 1 the whole file, 2 the whole screens
    const char* part;
    std::size_t offset;
  };
  // No test file is longer than the original, so this position is never inside one and the damage
  // step is skipped.
  const std::size_t none = file.size();
  // The offset is where the loader stopped, and the part is the last one it reached. A cut in the
  // first screen reports 4 bytes into the screens, where that screen begins. A cut in the 8 bytes
  // that close the screens keeps all pages. A damaged alarm tag is not recognised as a section, so
  // the report stays at the project fields.
  const Case cases[] = {
      {"empty", 0, none, -1, "header", 0},
      {"inside the header", 20, none, -1, "header", 0},
      {"header only", 50, none, -1, "device", 50},
      {"inside the device", 60, none, -1, "device", 50},
      {"unknown device type", file.size(), 51, -1, "device", 50},
      {"inside the screens", screensStart + 100, none, -1, "screens", screensStart + 4},
      {"before the trailing words", fieldsStart - 4, none, 2, "screens", fieldsStart - 8},
      {"inside the project fields", fieldsStart + 10, none, 2, "project fields", fieldsStart},
      {"after the project fields", sectionsStart, none, 1, "project fields", sectionsStart},
      {"inside the alarms", sectionsStart + 10, none, 0, "alarms", sectionsStart + 4},
      {"alarm tag damaged", file.size(), sectionsStart, 0, "project fields", sectionsStart},
      {"last byte cut", file.size() - 1, none, 0, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(c.length));
    if (c.damageAt < bytes.size()) bytes[c.damageAt] = 0xEE;
    bytes.shrink_to_fit();  // the sanitizers catch any read past the end
    CProject project;
    // An empty file is passed as a null pointer with length 0, and must be refused like any other
    // short header.
    const int used = project.Load(bytes.empty() ? nullptr : bytes.data(), static_cast<UINT>(bytes.size()));
    const CProject::tagLoadReport& report = project.GetLoadReport();
    if (c.result == -1) {
      EXPECT_EQ(used, -1);
      EXPECT_FALSE(report.complete);
    } else if (c.result == 2) {
      // The project fields are missing here, but every screen was read before the stop, so the
      // page count must match the source.
      EXPECT_EQ(used, static_cast<int>(c.offset));
      EXPECT_FALSE(report.complete);
      EXPECT_EQ(project.GetScreenCount(), source.GetScreenCount());
    } else {
      // Results 0 and 1 both mean that the project fields were read. The number is then also the
      // expected complete flag, and the bytes used must lie between the end of the fields and the
      // end of the file.
      EXPECT_GE(used, static_cast<int>(sectionsStart));
      EXPECT_LE(used, static_cast<int>(bytes.size()));
      EXPECT_EQ(report.complete, c.result);
      EXPECT_EQ(report.offset, static_cast<UINT>(used));
    }
    if (c.part) {
      EXPECT_STREQ(report.part, c.part);
      EXPECT_EQ(report.offset, c.offset);
    }
  }
}

// A file cut inside a later screen keeps the screens before it, a project of its own: one
// start-up page shown first, new pages numbered after the kept ones, saved and read again whole.
TEST_F(ProjectFile, FileCutInsideAScreenKeepsTheWholeScreensBeforeIt) {
  CProject source;
  FillProject(source, 2020, m_controls);
  // The start-up mark goes to the third page, the one the cut removes, so the loader has to choose
  // another page.
  source.GetScreensList()->GetScreenAt(0)->SetStartupPage(0);
  source.GetScreensList()->GetScreenAt(2)->SetStartupPage(1);
  const Bytes file = SaveProject(source);
  // The 4 bytes stand before the first screen record; the sizes of the first two records then lead
  // to the start of the third.
  std::size_t thirdStart = CProject::kHeaderSize + static_cast<std::size_t>(source.GetDevice()->Save(nullptr, 0)) + 4;
  for (int i = 0; i < 2; ++i) thirdStart += static_cast<std::size_t>(source.GetScreensList()->GetScreenAt(i)->Save(nullptr, 0));
  // The cut falls 12 bytes into the third record. Load must return the start of that record, not
  // the length of the file.
  Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(thirdStart + 12));
  cut.shrink_to_fit();

  CProject project;
  ASSERT_EQ(project.Load(cut.data(), static_cast<UINT>(cut.size())), static_cast<int>(thirdStart));
  CScreensList* screens = project.GetScreensList();
  ASSERT_EQ(screens->GetScreenCount(), 2);
  EXPECT_EQ(screens->GetCurrentScreen(), screens->GetScreenAt(0));
  // The sum is 1 only if exactly one of the two kept pages is the start-up page.
  EXPECT_EQ(screens->GetScreenAt(0)->IsStartupPage() + screens->GetScreenAt(1)->IsStartupPage(), 1);
  EXPECT_EQ(screens->GetScreenAt(1)->GetControlCount(), source.GetScreensList()->GetScreenAt(1)->GetControlCount());
  const int keptNumber = screens->GetScreenAt(1)->GetCustomAttributes()->GetID();
  // Numbering goes on from the last page that was kept, not from the number of the lost one.
  EXPECT_EQ(screens->AddNewScreen()->GetCustomAttributes()->GetID(), keptNumber + 1);

  const Bytes saved = SaveProject(project);
  CProject again;
  EXPECT_EQ(LoadOf(again, saved), static_cast<int>(saved.size()));
  // Two kept pages and the new one.
  EXPECT_EQ(again.GetScreenCount(), 3);
}

TEST_F(ProjectFile, SizeQueryMatchesWhatIsWrittenAndDefaultSectionsWriteNothing) {
  CProject project;
  project.ReplaceDevice(2020);
  project.AttachDevice();
  // The string table is shared by the whole process. Entries left by another test would be saved
  // as a section, and this project should have none.
  CUnicodeStringMG::GetInstance().RemoveAll();
  const Bytes bytes = SaveProject(project);
  ASSERT_FALSE(bytes.empty());
  // The query with a null buffer must give the same size as the real write, since callers allocate
  // by it.
  EXPECT_EQ(project.Save(nullptr, 0), static_cast<int>(bytes.size()));
  CProject loaded;
  EXPECT_EQ(LoadOf(loaded, bytes), static_cast<int>(bytes.size()));
  EXPECT_FALSE(loaded.HasCloudCover());
  EXPECT_EQ(loaded.IsAutoSavePending(), 1);
}

namespace {

// A cover-page control whose text lives in the string table; it marks the entry whenever it
// is written, as the text-bearing controls do.
class CMarkingControl : public CControlBase {
 public:
  CMarkingControl(CScreenBase* owner, int make) : CControlBase(owner, make) {}
  // Saving runs this hook before the string table is written. An entry that nobody marks by then
  // is not kept in the file.
  int PrepareSave() override {
    CUnicodeStringMG::GetInstance().MarkTextUsed(s_marker.GetString());
    return 0;
  }
  // Static because the maker function receives only the owner and the make, so there is no other
  // way to hand the marker to a new control.
  static CString s_marker;
};
CString CMarkingControl::s_marker;

CControlBase* MakeMarkingControl(CScreenBase* owner, int make) { return new CMarkingControl(owner, make); }

}  // namespace

// The string table is written before the cloud cover page and the print events: their
// entries must still be in it.
TEST_F(ProjectFile, StringsUsedOnlyByLaterSectionsAreKept) {
  // The registry of makers outlives the test, so the earlier maker is kept here and put back at
  // the end.
  const ControlMaker previous = SetControlMaker(kCoverMarkingType, MakeMarkingControl);
  CUnicodeStringMG& strings = CUnicodeStringMG::GetInstance();
  strings.RemoveAll();
  CString coverText;
  CString printText;
  // The text itself goes into the string table, and the CString receives only a marker with the
  // entry's id. Cover and print event therefore store markers, which are worthless if the entry is
  // dropped.
  strings.EncodeText(u"\x0E01\x0E02", coverText, FALSE);
  strings.EncodeText(u"\x0E03\x0E04", printText, FALSE);
  ASSERT_TRUE(CUnicodeStringMG::IsIndexMarker(coverText.GetString()));
  CMarkingControl::s_marker = coverText;

  CProject project;
  project.ReplaceDevice(2020);
  project.AttachDevice();
  CScreenBase* cover = project.GetCloudCoverScreen();
  auto* control = CreateControl(kCoverMarkingType, cover, 1, 0);
  control->SetType(kCoverMarkingType);
  cover->AddControl(control, 1);
  auto* event = new CCustomPrintNode(&project, project.GetDevice());
  std::strncpy(event->GetRecord().lines[2].postfix, printText.GetString(), CCustomPrintNode::kTextSize - 1);
  project.GetCustomPrintMG()->InsertNode(event, -1);
  // Brings the count in the header in line with the inserted event before the project is saved.
  project.GetCustomPrintMG()->UpdateHeaderCount();
  const Bytes bytes = SaveProject(project);
  ASSERT_FALSE(bytes.empty());

  // Emptied before the load, so the two entries counted below can only have come from the file.
  strings.RemoveAll();
  CProject loaded;
  ASSERT_EQ(LoadOf(loaded, bytes), static_cast<int>(bytes.size()));
  EXPECT_EQ(strings.GetEntryCount(), 2);
  // The ids come from markers made before the save. The texts are found only if the file keeps
  // each entry's id as well as its characters.
  DWORD coverId = 0;
  DWORD printId = 0;
  ASSERT_TRUE(CUnicodeStringMG::ParseIndexMarker(coverText.GetString(), coverId));
  ASSERT_TRUE(CUnicodeStringMG::ParseIndexMarker(printText.GetString(), printId));
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(strings.GetTextById(coverId))), u"\x0E01\x0E02");
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(strings.GetTextById(printId))), u"\x0E03\x0E04");
  SetControlMaker(kCoverMarkingType, previous);
}

// A record saved by an editor whose Custom list lacked "Type" keeps its type, so the file
// it is saved into loads again.
TEST_F(ProjectFile, ControlWithoutTypeAttributeKeepsItsRecordType) {
  CScreenBase screen(1);
  CControlBase* control = m_controls.Make(&screen, 0, 0, 10, 10, 0);
  CCustomAttributes* custom = control->GetCustomAttributes();
  CAttributeBase* type = custom->FindAttribute(EnglishText(7013).GetString());
  ASSERT_NE(type, nullptr);
  custom->RemoveAttribute(type);
  // Binding again after the removal makes the list look its attributes up anew, so nothing still
  // refers to the one taken out.
  custom->Bind();
  screen.AddControl(control, 1);
  control->BindAttributes();
  screen.ClearSelection(nullptr);
  Bytes record = SaveOf(screen);
  // The writer of such files still put the type at the head of the control record.
  const std::size_t controlStart = record.size() - static_cast<std::size_t>(control->Save(nullptr, 0));
  ASSERT_EQ(record[controlStart], 0) << "a made control without \"Type\" has no record type yet";
  // The type is the first 4 bytes of a control record. Patching it gives a record that has a type
  // but no "Type" attribute.
  std::memcpy(record.data() + controlStart, &kProjectFixtureType, 4);

  CScreenBase loaded(0);
  ASSERT_EQ(LoadOf(loaded, record), static_cast<int>(record.size()));
  CControlBase* back = loaded.GetControls().GetHead()->pItem;
  // With no attribute to hold it, the type has to be taken from the head of the record.
  EXPECT_EQ(back->GetType(), kProjectFixtureType);
  const Bytes again = SaveOf(loaded);
  DWORD savedType = 0;
  std::memcpy(&savedType, again.data() + again.size() - static_cast<std::size_t>(back->Save(nullptr, 0)), 4);
  EXPECT_EQ(savedType, static_cast<DWORD>(kProjectFixtureType));
  // The second load shows that the type was written back; with 0 in the record the control could
  // not be made again.
  CScreenBase reloaded(0);
  ASSERT_EQ(LoadOf(reloaded, again), static_cast<int>(again.size()));
  EXPECT_EQ(reloaded.GetControls().GetHead()->pItem->GetType(), kProjectFixtureType);
}

TEST_F(ProjectFile, CheckAllRunsEveryCheckAfterAFailure) {
  CProject empty;
  // The null error list is allowed here, and a project without screens answers 0 although it
  // reports no error.
  EXPECT_EQ(empty.CheckAll(nullptr), 0) << "nothing to check without screens";

  CProject project;
  project.ReplaceDevice(2020);
  project.AttachDevice();
  CCompileError errors;
  EXPECT_EQ(project.CheckAll(&errors), 1);
  EXPECT_TRUE(errors.IsEmpty());

  // The alarm gets an address type that port 4 does not accept, and the data link below gets the
  // same kind of fault, so two separate checks have something to report.
  auto alarm = std::make_unique<CAlarmDataNode>();
  alarm->Info().port = 4;
  alarm->Info().dataType = 1;
  alarm->Info().addressType = 99;
  project.GetAlarmDataMG()->AppendNode(std::move(alarm));
  tagDataLinkBlock* links = project.GetDataLinkMG()->GetSettings();
  links->enable = 1;
  links->links[0].flags = tagDataLinkItem::kInUse;
  links->links[0].varType = 1;
  links->links[0].srcPort = 4;
  links->links[0].srcType = 99;
  // Filled with non-zero values to show that CheckAll resets the focus before it runs its checks.
  DWORD focus[4] = {1, 2, 3, 4};
  project.SetErrorFocus(focus);
  EXPECT_EQ(project.CheckAll(&errors), 0);
  // A set, because neither the order of the errors nor a repeated code matters here.
  std::set<int> codes;
  for (POSITION at = errors.GetHeadPosition(); at;) codes.insert(errors.GetNext(at)->code);
  EXPECT_TRUE(codes.count(CCompileError::kAlarmEntry));
  // This code is there only if the data links were still checked after the alarm check had failed.
  EXPECT_TRUE(codes.count(CCompileError::kDataLinkSource));
  EXPECT_EQ(project.GetErrorFocus()[0], 0u);
}

