// tvx edit as a user calls it: its operations change the page and are saved, and its exit
// codes tell a refused operation (1) from a wrong command line (2).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ResourceTestSupport.h"

namespace {

// Runs the tvx program as a child process in a temporary folder and judges it by exit code and
// printed text. SetUp creates a project, a.RVLM, that serves as the input of the edits, while Edit
// writes its result to b.RVLM, so one case does not build on another's edits. The test runs a
// table of operation lists first, then reopens a saved result to see that it reached the file.
class TvxEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(
        resource_test::Run({TAVOLEX_TVX, "new", "--device", "2020", "--plc", "2001", Path("a.RVLM")}, m_folder.Path())
            .exitCode,
        0);
  }
  std::string Path(const char* name) const { return (m_folder / name).string(); }
  // The operations follow the fixed arguments in the order given, which matters because later ones
  // act on the selection and undo history left by earlier ones.
  resource_test::RunResult Edit(const std::string& in, std::vector<std::string> ops) {
    std::vector<std::string> command{TAVOLEX_TVX, "edit", in, Path("b.RVLM"), "--screen", "0"};
    command.insert(command.end(), ops.begin(), ops.end());
    return resource_test::Run(command, m_folder.Path());
  }

  resource_test::CTemporaryFolder m_folder;
};

}  // namespace

TEST_F(TvxEditTest, OperationsChangeThePageAndExitCodesTellWhy) {
  struct Case {
    std::vector<std::string> ops;
    int exitCode;
    // Substrings sought in standard output; an empty list leaves only the exit code checked.
    std::vector<std::string> printed;
  };
  const Case cases[] = {
      // The second text steps 6 pixels on; aligning to the top takes the primary's 6.
      {{"paste-text=Pump", "clear-selection", "paste-text=Tank", "select-all", "align-top"},
       0,
       {"align-top: done", "control 1 type 6 at 0,6 ", "control 2 type 6 at 6,6 "}},
      {{"paste-text=Pump", "select=1", "multi-copy=3x1:1", "undo", "redo", "select=3", "delete", "undo"},
       0,
       {"control 2 type 6", "control 3 type 6"}},
      {{"undo"}, 1, {"undo: not done"}},
      {{"select=7"}, 1, {}},
      {{"paste-text=x", "bogus"}, 2, {}},
      {{"move=1"}, 2, {}},
  };
  for (const Case& k : cases) {
    const resource_test::RunResult result = Edit(Path("a.RVLM"), k.ops);
    EXPECT_EQ(result.exitCode, k.exitCode) << k.ops.back() << "\n" << result.out << result.err;
    for (const std::string& line : k.printed)
      EXPECT_NE(result.out.find(line), std::string::npos) << line << "\n" << result.out;
  }

  // What was saved is the edited page.
  ASSERT_EQ(Edit(Path("a.RVLM"), {"paste-text=Pump", "select=1", "multi-copy=2x2:5"}).exitCode, 0);
  // Reads b.RVLM as the edit just above left it, so another Edit call in between would replace
  // what is checked here.
  const resource_test::RunResult again = resource_test::Run(
      {TAVOLEX_TVX, "edit", Path("b.RVLM"), Path("c.RVLM"), "--screen", "0", "select-all"}, m_folder.Path());
  EXPECT_EQ(again.exitCode, 0);
  EXPECT_NE(again.out.find("control 4 type 6"), std::string::npos) << again.out;
  // A 2x2 multi-copy makes four controls counting the original, so control 4 must exist and
  // control 5 must not.
  EXPECT_EQ(again.out.find("control 5 "), std::string::npos) << again.out;

  // Leaving out --screen is a wrong command line, hence 2; the well-formed request for screen 4
  // below is refused with 1.
  EXPECT_EQ(
      resource_test::Run({TAVOLEX_TVX, "edit", Path("a.RVLM"), Path("b.RVLM"), "select-all"}, m_folder.Path()).exitCode,
      2);
  EXPECT_EQ(resource_test::Run({TAVOLEX_TVX, "edit", Path("a.RVLM"), Path("b.RVLM"), "--screen", "4", "select-all"},
                               m_folder.Path())
                .exitCode,
            1);
}
