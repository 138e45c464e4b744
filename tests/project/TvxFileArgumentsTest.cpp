// Every tvx command that reads a file refuses a file it cannot read, missing or not a file at
// all, the same way: one line on stderr that says so, and exit 1.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/ResourceTestSupport.h"

namespace {

class TvxFileArguments : public ::testing::Test {
 protected:
  std::string Path(const char* name) const { return (m_folder / name).string(); }
  resource_test::RunResult Tvx(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), TAVOLEX_TVX);
    return resource_test::Run(arguments, m_folder.Path());
  }

  resource_test::CTemporaryFolder m_folder;
};

}  // namespace

TEST_F(TvxFileArguments, AnUnreadableInputIsOneLineOnStderrAndExitOne) {
  // What the tool says, without the leak checker's table of the third-party leaks it left
  // out (the children inherit this; the test program itself read its options at start).
  ::setenv("LSAN_OPTIONS", "print_suppressions=0", 1);
  const std::string folder = Path("a-folder");
  std::filesystem::create_directory(folder);
  for (const std::string& input : {Path("missing.RVLM"), folder}) {
    const std::vector<std::vector<std::string>> commands = {
        {"dump", input},
        {"roundtrip", input},
        {"compile", input, Path("out.bin")},
        {"dump-package", input},
        {"dump-package", "--records", input},
        {"comm-list", input},
        {"compile-errors", input, "--png", Path("errors.png")},
        {"set", input, Path("out.RVLM"), "--screen", "0", "X=1"},
        {"edit", input, Path("out.RVLM"), "--screen", "0", "select-all"},
        {"recipe-block", input, Path("out.RVLM"), "--screen", "0"},
        {"klpc", input},
        {"export", "--bin", input, Path("out.BIN")},
        {"pkginfo", input},
        {"render", Path("page.png"), "--load", input},
        {"download", "--tcp", "127.0.0.1:9", input},
    };
    for (const std::vector<std::string>& command : commands) {
      SCOPED_TRACE(command.front() + " " + input);
      const resource_test::RunResult run = Tvx(command);
      EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
      ASSERT_FALSE(run.err.empty()) << "nothing said";
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
      EXPECT_EQ(run.err.back(), '\n') << run.err;
    }
  }
}
