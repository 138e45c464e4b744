// tvx set on attributes chosen from a list: by the text the list shows or by its index, and a
// value that names no choice is refused by name with exit 1, never taken silently.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "platform/ResourceTestSupport.h"

namespace {

class TvxSet : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(Tvx({"new", "--device", "2020", "--plc", "2001", "--sample", Path("s.RVLM")}).exitCode, 0);
    // The sample's first page lists its operable controls with their ids.
    const resource_test::RunResult look = Tvx({"sim-run", Path("s.RVLM"), "--tcp", "127.0.0.1:1", "--seconds", "0"});
    std::smatch found;
    ASSERT_TRUE(std::regex_search(look.out, found, std::regex("control ([0-9]+) \\(type 9\\)"))) << look.out;
    m_button = found[1];
  }
  std::string Path(const char* name) const { return (m_folder / name).string(); }
  resource_test::RunResult Tvx(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), TAVOLEX_TVX);
    return resource_test::Run(arguments, m_folder.Path());
  }
  resource_test::RunResult Set(const char* in, const char* out, std::vector<std::string> values) {
    std::vector<std::string> arguments = {"set", Path(in), Path(out), "--screen", "0", "--control", m_button};
    arguments.insert(arguments.end(), values.begin(), values.end());
    return Tvx(arguments);
  }

  resource_test::CTemporaryFolder m_folder;
  std::string m_button;
};

TEST_F(TvxSet, ListAttributesTakeTheirShownTextOrIndex) {
  const resource_test::RunResult set =
      Set("s.RVLM", "a.RVLM", {"Var Type=unsigned double word", "Set Value=Constant", "Font Size=12", "Bold=Yes"});
  EXPECT_EQ(set.exitCode, 0) << set.err;
  for (const char* line : {"Var Type: Signed Word -> Unsigned Double Word\n", "Set Value: Add -> Constant\n",
                           "Font Size: 14 -> 12\n", "Bold: No -> Yes\n"})
    EXPECT_NE(set.out.find(line), std::string::npos) << line << set.out;
  // The saved file holds the choices: setting them again by index changes them back.
  const resource_test::RunResult back = Set("a.RVLM", "b.RVLM", {"Var Type=1", "Bold=0"});
  EXPECT_EQ(back.exitCode, 0) << back.err;
  EXPECT_NE(back.out.find("Var Type: Unsigned Double Word -> Signed Word\n"), std::string::npos) << back.out;
  EXPECT_NE(back.out.find("Bold: Yes -> No\n"), std::string::npos) << back.out;
}

// A refused set writes nothing: a new output is not made, an existing one keeps its bytes, and
// the values given beside the refused one are not taken either.
TEST_F(TvxSet, ARefusedSetIsNamedAndWritesNothing) {
  for (const char* value : {"Var Type=Quad Word", "Bold=maybe", "Set Value=99"}) {
    const resource_test::RunResult set = Set("s.RVLM", "c.RVLM", {"Font Size=12", value});
    EXPECT_EQ(set.exitCode, 1) << value;
    const std::string name(value, std::string(value).find('='));
    EXPECT_NE(set.err.find("tvx: " + name + " has no choice"), std::string::npos) << set.err;
    EXPECT_EQ(set.out, "") << "nothing changed";
    EXPECT_FALSE(std::filesystem::exists(Path("c.RVLM"))) << value;
  }
  // An unknown name is refused with the names this control has, so the right one can be typed.
  ASSERT_EQ(Set("s.RVLM", "d.RVLM", {"Bold=Yes"}).exitCode, 0);
  const auto written = std::filesystem::last_write_time(Path("d.RVLM"));
  const resource_test::RunResult unknown = Set("s.RVLM", "d.RVLM", {"Bold=No", "Boldness=Yes"});
  EXPECT_EQ(unknown.exitCode, 1);
  EXPECT_NE(unknown.err.find("tvx: no attribute Boldness\n"), std::string::npos) << unknown.err;
  std::smatch names;
  ASSERT_TRUE(std::regex_search(unknown.err, names, std::regex("tvx: the control has: (.*)\n"))) << unknown.err;
  const std::string listed = ", " + names[1].str() + ", ";
  for (const char* known : {"Var Type", "Bold", "Font Size"})
    EXPECT_NE(listed.find(std::string(", ") + known + ", "), std::string::npos) << known << listed;
  EXPECT_EQ(std::filesystem::last_write_time(Path("d.RVLM")), written);
  const resource_test::RunResult still = Set("d.RVLM", "e.RVLM", {"Bold=Yes"});
  EXPECT_EQ(still.out, "") << "d.RVLM still holds Bold=Yes";
}

}  // namespace
