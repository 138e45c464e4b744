/*
 * Tests how single sections of a project file are saved and loaded: the tagged save nodes, the
 * startup picture and the font list. The helpers build the expected bytes by hand, and the tests
 * compare them with what Save writes or feed them, whole or damaged, to Load. The number Load
 * returns is the count of bytes it used, which shows where reading stopped.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "datafeatures/GlobalAttributes.h"
#include "datafeatures/HistoryTitleExtraMG.h"
#include "project/PrjSaveNodesMG.h"
#include "project/Project.h"
#include "project/ProjectTestSupport.h"
#include "project/ScreenBase.h"
#include "project/StartupDisplayMG.h"
#include "project/SystemFontsMG.h"
#include "properties/FontNameDspF.h"

using namespace project_test;

namespace {

// Low byte first: 0x6874 is stored as 0x74, 0x68.
void PutU16(Bytes& bytes, WORD value) {
  bytes.push_back(static_cast<BYTE>(value));
  bytes.push_back(static_cast<BYTE>(value >> 8));
}

void PutU32(Bytes& bytes, DWORD value) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<BYTE>(value >> (8 * i)));
}

// Always 16 bytes: a 4-byte marker, the 2-byte tag, 6 zero bytes and the 4-byte payload length.
// The offsets 16 and 32 in the tests come from this size.
Bytes NodeHeader(WORD tag, DWORD length) {
  Bytes bytes = {'v', 'n', 's', 'P'};
  PutU16(bytes, tag);
  bytes.insert(bytes.end(), 6, 0);
  PutU32(bytes, length);
  return bytes;
}

// Layout: a 4-byte tag, a 2-byte count, then for each name a 2-byte length and its characters
// without a terminating zero. An empty list therefore takes 6 bytes.
Bytes FontSection(const std::vector<CString>& names) {
  Bytes bytes = {'S', 'F', 'N', 'K'};
  PutU16(bytes, static_cast<WORD>(names.size()));
  for (const CString& name : names) {
    PutU16(bytes, static_cast<WORD>(name.GetLength()));
    bytes.insert(bytes.end(), name.GetString(), name.GetString() + name.GetLength());
  }
  return bytes;
}

class ProjectSections : public ::testing::Test {
 protected:
  void SetUp() override {
    SelectLanguage(0);
    // The version sits in a process-wide object, so a value left by an earlier test would
    // otherwise carry over into this one.
    CGlobalAttributes::GetInstance().SetProjectVersion(CGlobalAttributes::GetInstance().GetSoftwareVersion());
  }
};

}  // namespace

TEST_F(ProjectSections, SavedNodesCarryTitlesAndTheCloudCover) {
  CProject empty;
  EXPECT_EQ(empty.GetSaveNodesMG()->Save(nullptr, 0), 0) << "no titles and no cover: nothing";

  CProject project;
  project.ReplaceDevice(2020);
  project.AttachDevice();
  CHistoryTitleExtraMG::HisTitleExtraNode title;
  title.key = 5;
  title.port = 1;
  project.GetHistoryTitleExtraMG()->AddEntry(title);
  project.GetCloudCoverScreen()->SetPageName("Cover");
  const Bytes section = SaveOf(*project.GetSaveNodesMG());
  const Bytes titles = SaveOf(*project.GetHistoryTitleExtraMG());
  // Two 16-byte node headers plus the titles payload are the least the section can hold; the check
  // also keeps the indexing below in range.
  ASSERT_GE(section.size(), 32 + titles.size());
  EXPECT_EQ(Bytes(section.begin(), section.begin() + 16), NodeHeader(0x6874, static_cast<DWORD>(titles.size())));
  // The second header starts at 16 + titles.size(), and its tag follows the 4-byte marker, hence
  // the further 4.
  EXPECT_EQ(section[16 + titles.size() + 4], 'c');  // then the cover node: "cH"

  CProject loaded;
  loaded.ReplaceDevice(2020);
  loaded.AttachDevice();
  ASSERT_EQ(LoadOf(*loaded.GetSaveNodesMG(), section), static_cast<int>(section.size()));
  ASSERT_NE(loaded.GetHistoryTitleExtraMG()->FindEntry(5), nullptr);
  ASSERT_TRUE(loaded.HasCloudCover());
  EXPECT_EQ(loaded.GetCloudCoverScreen()->GetPageName(), "Cover");
  EXPECT_EQ(SaveOf(*loaded.GetSaveNodesMG()), section);
}

// The header of an unknown node is stepped over but its payload is not: it is examined as the
// next header, which ends the section there.
TEST_F(ProjectSections, UnknownNodeEndsTheSectionAtItsPayload) {
  CProject project;
  // A separate manager supplies the payload, so the project's own one stays empty and the lookup
  // below can tell whether the load added anything.
  CHistoryTitleExtraMG titles(&project);
  CHistoryTitleExtraMG::HisTitleExtraNode title;
  title.key = 9;
  titles.AddEntry(title);
  const Bytes payload = SaveOf(titles);
  Bytes section = NodeHeader(0x7878, 4);
  section.insert(section.end(), {1, 2, 3, 4});
  const Bytes titleNode = NodeHeader(0x6874, static_cast<DWORD>(payload.size()));
  section.insert(section.end(), titleNode.begin(), titleNode.end());
  section.insert(section.end(), payload.begin(), payload.end());
  EXPECT_EQ(LoadOf(*project.GetSaveNodesMG(), section), 16);
  EXPECT_EQ(project.GetHistoryTitleExtraMG()->FindEntry(9), nullptr);

  // A payload longer than the data: only the header is used.
  Bytes cut = NodeHeader(0x6874, 1000);
  cut.insert(cut.end(), payload.begin(), payload.end());
  EXPECT_EQ(LoadOf(*project.GetSaveNodesMG(), cut), 16);
  // One byte short of a header, so nothing is used.
  EXPECT_EQ(LoadOf(*project.GetSaveNodesMG(), Bytes(15, 0)), 0);
}

TEST_F(ProjectSections, StartupPictureModesAndCutPictures) {
  CStartupDisplayMG startup;
  EXPECT_EQ(startup.Save(nullptr, 0), 0);
  EXPECT_FALSE(startup.HasSettings());
  // Setting a mode, even 0, is enough for Save to write the 16-byte header, where it wrote nothing
  // before.
  startup.SetMode(0);
  const Bytes header = SaveOf(startup);
  EXPECT_EQ(header, (Bytes{'S', 'T', 'U', 'P', 'I', 'M', 'G', 'b', 0, 0, 0, 0, 0, 0, 0, 0}));

  startup.SetMode(1);
  startup.SetImage(new BYTE[3]{7, 8, 9}, 3);
  EXPECT_TRUE(startup.HasSettings());
  const Bytes full = SaveOf(startup);
  // The 16-byte header plus 3 picture bytes.
  ASSERT_EQ(full.size(), 19u);

  struct Case {
    const char* name;
    Bytes bytes;
    int used;
    UINT pictureLength;
    DWORD mode;
  };
  Bytes oddMode = full;
  // Byte 8, right after the 8-byte tag, is the low byte of the mode.
  oddMode[8] = 5;
  // With the last byte gone, 18 remain: the header's 16 are used and the mode is kept, but no
  // picture is loaded. A foreign tag uses nothing and leaves the mode as it was.
  const Case cases[] = {
      {"whole", full, 19, 3, 1},
      {"picture cut", Bytes(full.begin(), full.end() - 1), 16, 0, 1},
      {"mode other than 1", oddMode, 19, 3, 0},
      {"foreign tag", Bytes{'S', 'T', 'U', 'P', 'I', 'M', 'G', 'x', 1, 0, 0, 0, 0, 0, 0, 0}, 0, 0, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CStartupDisplayMG loaded;
    // A value no case would load, so a mode left untouched can be told from a loaded 0 or 1.
    loaded.SetMode(7);
    EXPECT_EQ(LoadOf(loaded, c.bytes), c.used);
    const BYTE* picture = nullptr;
    UINT length = 0;
    loaded.GetImage(picture, length);
    EXPECT_EQ(length, c.pictureLength);
    EXPECT_EQ(loaded.GetMode(), c.mode);
  }
}

TEST_F(ProjectSections, FontListComparedWithTheSystemsAndIndexesMapped) {
  CFontNameDspF* system = CFontNameDspF::GetInstance();
  system->BuildFontList();
  std::vector<CString> installed;
  for (int i = 0; i < system->GetFontCount(); ++i) installed.push_back(system->GetFontName(i));

  CSystemFontsMG fonts;
  const Bytes saved = SaveOf(fonts);
  EXPECT_EQ(saved, FontSection(installed));
  EXPECT_EQ(LoadOf(fonts, saved), static_cast<int>(saved.size()));
  EXPECT_TRUE(fonts.IsSameAsSystem());

  std::vector<CString> moreFonts = installed;
  moreFonts.push_back("Not Installed Anywhere");
  EXPECT_EQ(LoadOf(fonts, FontSection(moreFonts)), static_cast<int>(FontSection(moreFonts).size()));
  EXPECT_FALSE(fonts.IsSameAsSystem());
  // A listed font that the system lacks maps to the system's font count, one past its last index.
  // With 3 installed fonts, the extra name has index 3 and gives 3.
  EXPECT_EQ(fonts.MapFontIndex(static_cast<int>(installed.size())), system->GetFontCount());
  // Indexes outside the loaded list, below or above, come back unchanged.
  EXPECT_EQ(fonts.MapFontIndex(-1), -1);
  EXPECT_EQ(fonts.MapFontIndex(static_cast<int>(moreFonts.size())), static_cast<int>(moreFonts.size()));
  if (!installed.empty()) {
    // The first installed font now stands second in the file's list, so index 1 must map back to
    // system index 0.
    const std::vector<CString> moved = {"Not Installed Anywhere", installed[0]};
    LoadOf(fonts, FontSection(moved));
    EXPECT_EQ(fonts.MapFontIndex(1), 0);
  }

  const Bytes longName = FontSection({CString(std::string(2000, 'x').c_str())});
  // The 6 bytes are the tag and the count; the name's own length field is not counted as used.
  EXPECT_EQ(LoadOf(fonts, longName), 6) << "a name beyond the limit ends the section";
  EXPECT_FALSE(fonts.IsSameAsSystem());
  EXPECT_EQ(LoadOf(fonts, Bytes{'S', 'F', 'N', 'X', 0, 0}), 0);
}
