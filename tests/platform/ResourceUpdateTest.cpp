// Resource update of an executable copy: a copy of the resource probe gets resources written
// into it, runs, and reports what it finds.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ResourceTestSupport.h"
#include "platform/win/KernelObject.h"
#include "platform/win/LastError.h"
#include "platform/win/ResourceUpdate.h"
#include "platform/win/Resources.h"

namespace {

using resource_test::CTemporaryFolder;
using resource_test::ReadFile;
using resource_test::WriteFile;

// Edits the resources of a copied program and then runs the copy, so that its printed report shows
// what a program finds at run time. The fixture makes a new copy for each test; an update goes
// from BeginUpdateResource through UpdateResource to EndUpdateResource, which commits or discards
// it. Only then is the copy run and its output compared with Report. Updates within a test build
// on one another, so their order matters. This marker is the report's form of sixteen zero bytes,
// two hex digits for each.
const std::string kZeroMarker(32, '0');
const char* const kBuiltInText = "Built-in text";

class ResourceUpdate : public testing::Test {
 protected:
  void SetUp() override {
    // The path is empty when the temporary folder could not be made. The copy would then land in
    // the working directory.
    ASSERT_FALSE(m_folder.Path().empty());
    std::filesystem::copy_file(TAVOLEX_RESOURCE_PROBE, m_copy);
    // Taken before any update, because appended resources start where the original file ended.
    m_originalSize = std::filesystem::file_size(m_copy);
  }

  resource_test::RunResult RunCopy() { return resource_test::Run({m_copy.string()}, m_folder.Path()); }

  // Has to match the probe's output to the last character, as the tests compare the whole text.
  static std::string Report(const std::string& marker, const std::string& text) {
    return "BIN 277: " + marker + "\nstring 100: " + text + "\n";
  }

  BOOL WriteMarker(BYTE fill) {
    HANDLE update = BeginUpdateResource(m_copy.c_str(), FALSE);
    if (!update) return FALSE;
    BYTE marker[16];
    std::fill(std::begin(marker), std::end(marker), fill);
    if (!UpdateResource(update, "BIN", MAKEINTRESOURCE(277), LANG_CHINESE_SIMPLIFIED, marker, sizeof marker))
      return FALSE;
    return EndUpdateResource(update, FALSE);
  }

  CTemporaryFolder m_folder;
  // Needs m_folder, so it must stay declared after it: members are initialized in the order of
  // declaration.
  std::filesystem::path m_copy = m_folder / "probe";
  std::uintmax_t m_originalSize = 0;
};

// Block 7 holds ids 96-111: text 100 is its fifth entry.
std::vector<BYTE> BlockWithText100(const std::u16string& text) {
  // A block has no index, so all sixteen strings must be present: a 16-bit count each, low byte
  // first, then the units. "Written text" has 12 units, which gives 15 * 2 + 2 + 24 = 56 bytes.
  std::vector<BYTE> block;
  for (int index = 0; index < 16; ++index) {
    const std::size_t count = index == 4 ? text.size() : 0;
    block.push_back(static_cast<BYTE>(count));
    block.push_back(static_cast<BYTE>(count >> 8));
    for (std::size_t i = 0; i < count; ++i) {
      block.push_back(static_cast<BYTE>(text[i]));
      block.push_back(static_cast<BYTE>(text[i] >> 8));
    }
  }
  return block;
}

std::string Hex(BYTE fill) {
  char digits[3];
  std::snprintf(digits, sizeof digits, "%02x", fill);
  std::string hex;
  for (int i = 0; i < 16; ++i) hex += digits;
  return hex;
}

}  // namespace

TEST_F(ResourceUpdate, AnUpdatedCopyFindsWhatWasWrittenAndCanBeUpdatedAgain) {
  // The untouched copy is run first, to show that later differences come from the updates.
  auto run = RunCopy();
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, Report(kZeroMarker, kBuiltInText));

  HANDLE update = BeginUpdateResource(m_copy.c_str(), FALSE);
  ASSERT_NE(update, nullptr) << GetLastError();
  BYTE marker[16];
  std::fill(std::begin(marker), std::end(marker), 0xA5);
  ASSERT_TRUE(UpdateResource(update, "BIN", MAKEINTRESOURCE(277), LANG_CHINESE_SIMPLIFIED, marker, sizeof marker));
  std::vector<BYTE> block = BlockWithText100(u"Written text");
  ASSERT_TRUE(UpdateResource(update, RT_STRING, MAKEINTRESOURCE(7), LANG_ENGLISH_US, block.data(),
                             static_cast<DWORD>(block.size())));
  ASSERT_TRUE(EndUpdateResource(update, FALSE)) << GetLastError();
  EXPECT_FALSE(CloseHandle(update));  // ending the update closed the handle
  const auto grownSize = std::filesystem::file_size(m_copy);
  EXPECT_GT(grownSize, m_originalSize);

  run = RunCopy();
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, Report(Hex(0xA5), "Written text"));
  // Silence here shows that the appended section was accepted, since a damaged one is reported on
  // this stream.
  EXPECT_EQ(run.err, "");

  // A second update replaces the marker and keeps the text written the first time.
  ASSERT_TRUE(WriteMarker(0x5A)) << GetLastError();
  EXPECT_EQ(std::filesystem::file_size(m_copy), grownSize);  // replaced, not added
  run = RunCopy();
  EXPECT_EQ(run.out, Report(Hex(0x5A), "Written text"));

  // Deleting the marker hides the built-in one too.
  update = BeginUpdateResource(m_copy.c_str(), FALSE);
  ASSERT_NE(update, nullptr);
  // Null data with a size of 0 asks for deletion. The text in the same section must survive it.
  ASSERT_TRUE(UpdateResource(update, "BIN", MAKEINTRESOURCE(277), LANG_CHINESE_SIMPLIFIED, nullptr, 0));
  ASSERT_TRUE(EndUpdateResource(update, FALSE));
  run = RunCopy();
  EXPECT_EQ(run.out, Report("missing", "Written text"));
}

TEST_F(ResourceUpdate, DeletingExistingResourcesStartsFromNothingAndDiscardWritesNothing) {
  ASSERT_TRUE(WriteMarker(0x11));

  HANDLE update = BeginUpdateResource(m_copy.c_str(), FALSE);
  ASSERT_NE(update, nullptr);
  BYTE other[16] = {};
  ASSERT_TRUE(UpdateResource(update, "BIN", MAKEINTRESOURCE(277), LANG_CHINESE_SIMPLIFIED, other, sizeof other));
  // TRUE discards the update. Had the zeros in other been written, the report would no longer show
  // 0x11.
  ASSERT_TRUE(EndUpdateResource(update, TRUE));
  EXPECT_EQ(RunCopy().out, Report(Hex(0x11), kBuiltInText));

  // TRUE drops the existing resources, so the update holds only what is added below. The zeros
  // written there print the same as the built-in marker, so it is the empty text that shows the
  // fresh start.
  update = BeginUpdateResource(m_copy.c_str(), TRUE);
  ASSERT_NE(update, nullptr);
  ASSERT_TRUE(UpdateResource(update, "BIN", MAKEINTRESOURCE(277), 1033, other, sizeof other));
  ASSERT_TRUE(EndUpdateResource(update, FALSE));
  EXPECT_EQ(RunCopy().out, Report(kZeroMarker, ""));  // the built-in text is gone as well
}

TEST_F(ResourceUpdate, ADamagedSectionIsReportedOnceAndTheBuiltInResourcesStand) {
  ASSERT_TRUE(WriteMarker(0x22));
  const std::string updated = ReadFile(m_copy);
  const std::size_t sectionStart = static_cast<std::size_t>(m_originalSize);
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::vector<Case> cases = {{"a flipped section byte", updated},
                             {"the trailer cut short", updated.substr(0, updated.size() - 5)},
                             {"the trailer and the section's end cut off", updated.substr(0, updated.size() - 40)}};
  // Flipping one bit leaves the length and the trailer as they were, so only the contents of the
  // section are wrong.
  cases[0].bytes[sectionStart + 20] ^= 0x40;

  for (const Case& c : cases) {
    // Writing over the existing file keeps its execute permission, which a newly created file
    // would lack.
    WriteFile(m_copy, c.bytes);
    const auto run = RunCopy();
    EXPECT_EQ(run.exitCode, 0) << c.what << ": " << run.err;
    EXPECT_EQ(run.out, Report(kZeroMarker, kBuiltInText)) << c.what;
    const std::string report = "resources appended to this executable are damaged";
    const auto first = run.err.find(report);
    EXPECT_NE(first, std::string::npos) << c.what << ": " << run.err;
    EXPECT_EQ(run.err.find(report, first + 1), std::string::npos) << c.what << ": reported twice";

    // Cleared first, so that the code checked below must come from this call. An update is refused
    // here because it would have to build on resources that cannot be read.
    SetLastError(0);
    EXPECT_EQ(BeginUpdateResource(m_copy.c_str(), FALSE), nullptr) << c.what;
    EXPECT_EQ(GetLastError(), ERROR_BAD_EXE_FORMAT) << c.what;
  }
}

TEST_F(ResourceUpdate, BeginRefusesWhatIsNotAnExecutable) {
  WriteFile(m_folder / "notes.txt", "not an executable");
  struct Case {
    std::string path;
    DWORD error;
  } const cases[] = {
      {(m_folder / "notes.txt").string(), ERROR_BAD_EXE_FORMAT},
      {(m_folder / "absent").string(), ERROR_FILE_NOT_FOUND},
      {"", ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_EQ(BeginUpdateResource(c.path.c_str(), FALSE), nullptr) << c.path;
    EXPECT_EQ(GetLastError(), c.error) << c.path;
  }
  SetLastError(0);
  // A value that no Begin call returned must be refused as a handle.
  EXPECT_FALSE(UpdateResource(reinterpret_cast<HANDLE>(0x4444), "BIN", MAKEINTRESOURCE(1), 0, nullptr, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}
