// The sample project as the compile, download and export checks use it: tvx new --sample
// writes pages with one control of each of the 38 types, each on addresses of its
// own, and the file loads and saves to the same bytes, compiles and reads back whole.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ResourceTestSupport.h"
#include "project/ControlFactory.h"

namespace {

class TvxSampleTest : public ::testing::Test {
 protected:
  std::string Path(const char* name) const { return (m_folder / name).string(); }
  resource_test::RunResult Tvx(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), TAVOLEX_TVX);
    return resource_test::Run(arguments, m_folder.Path());
  }
  // The type of every control on every page, as tvx edit lists a page's selection.
  std::multiset<int> ControlTypes(const std::string& project) {
    std::multiset<int> types;
    const std::regex line("control [0-9]+ type ([0-9]+) at");
    for (int screen = 0;; ++screen) {
      const resource_test::RunResult page =
          Tvx({"edit", project, Path("listed.RVLM"), "--screen", std::to_string(screen), "select-all"});
      if (page.exitCode != 0) break;
      for (std::sregex_iterator it(page.out.begin(), page.out.end(), line), end; it != end; ++it)
        types.insert(std::stoi((*it)[1]));
    }
    return types;
  }

  resource_test::CTemporaryFolder m_folder;
};

}  // namespace

TEST_F(TvxSampleTest, EveryTypeOnceOnAddressesOfItsOwnAndTheFileKeepsItsBytes) {
  const std::string sample = Path("sample.RVLM");
  const resource_test::RunResult made = Tvx({"new", "--device", "2020", "--plc", "2001", "--sample", sample});
  ASSERT_EQ(made.exitCode, 0) << made.err;

  const std::multiset<int> types = ControlTypes(sample);
  std::set<int> expected;
  for (int type = kFirstControlType; type <= kLastControlType; ++type) expected.insert(type);
  EXPECT_EQ(std::set<int>(types.begin(), types.end()), expected);
  EXPECT_EQ(types.size(), expected.size()) << "a type placed twice";

  const resource_test::RunResult again = Tvx({"roundtrip", sample});
  EXPECT_EQ(again.exitCode, 0) << again.out << again.err;

  // No two rows of the address list share an address; the alarm, the data-saving item and
  // the recipe are among them, on the port's PLC.
  const resource_test::RunResult list = Tvx({"comm-list", sample});
  ASSERT_EQ(list.exitCode, 0) << list.err;
  std::istringstream rows(list.out);
  std::set<std::string> addresses;
  std::set<std::string> owners;
  std::string row;
  int count = 0;
  const std::regex fields("[0-9]+ \\| ([^|]+) \\| [^|]+ \\| (COM1:[0-9]+@[A-Z]+[0-9]+) \\| .*");
  while (std::getline(rows, row)) {
    std::smatch match;
    if (!std::regex_match(row, match, fields)) continue;
    ++count;
    EXPECT_TRUE(addresses.insert(match[2]).second) << "shared: " << row;
    owners.insert(match[1].str().substr(0, 4));
  }
  EXPECT_GT(count, 20) << list.out;
  EXPECT_EQ(std::to_string(count), list.out.substr(6, list.out.find('\n') - 6)) << "a row on another port\n" << list.out;
  for (const char* owner : {"Alar", "Save", "Form", "Page"}) EXPECT_EQ(owners.count(owner), 1u) << owner << list.out;
}

TEST_F(TvxSampleTest, CompilesAndThePackageReadsBackWithEveryChecksum) {
  const std::string sample = Path("sample.RVLM");
  ASSERT_EQ(Tvx({"new", "--device", "2020", "--plc", "2001", "--sample", sample}).exitCode, 0);
  const resource_test::RunResult compiled = Tvx({"compile", sample, Path("sample.bin")});
  ASSERT_EQ(compiled.exitCode, 0) << compiled.out << compiled.err;
  const resource_test::RunResult dump = Tvx({"dump-package", Path("sample.bin")});
  EXPECT_EQ(dump.exitCode, 0) << dump.out;
  EXPECT_NE(dump.out.find("system block crc ok"), std::string::npos) << dump.out;
  const std::regex screen("screen [0-9]+: at [0-9]+, .*\n");
  int screens = 0, checked = 0;
  for (std::sregex_iterator it(dump.out.begin(), dump.out.end(), screen), end; it != end; ++it, ++screens)
    checked += it->str().find("crc ok") != std::string::npos;
  EXPECT_GE(screens, 2) << dump.out;
  EXPECT_EQ(checked, screens) << dump.out;
}

TEST_F(TvxSampleTest, WrongCommandLines) {
  for (const std::vector<std::string>& wrong :
       std::vector<std::vector<std::string>>{{"new", "--sample", Path("a.RVLM")},
                                             {"new", "--device", "2020", "--sample", "--sample", Path("a.RVLM")},
                                             {"new", "--device", "2020", "--bogus", Path("a.RVLM")},
                                             {"new", "--device", "2020", Path("a.RVLM"), Path("b.RVLM")}})
    EXPECT_EQ(Tvx(wrong).exitCode, 2) << wrong.back();
  EXPECT_EQ(Tvx({"new", "--device", "1", "--plc", "2001", "--sample", Path("a.RVLM")}).exitCode, 1);
}
