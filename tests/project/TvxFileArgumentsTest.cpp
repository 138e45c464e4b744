// Every tvx command that reads a file refuses a file it cannot read, missing or not a file at
// all, the same way: one line on stderr that says so, and exit 1. Every one that writes says
// why it could not.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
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

namespace {

// Intel HEX text of `count` bytes from address 0, in records of 16.
std::string HexOf(int count) {
  std::string text;
  char record[64];
  for (int address = 0; address < count; address += 16) {
    unsigned sum = 16 + (address >> 8) + (address & 0xFF);
    std::string line = ":10" + std::string(record, std::snprintf(record, sizeof record, "%04X00", address));
    for (int i = 0; i < 16; ++i) {
      const int value = (address + i) & 0xFF;
      sum += value;
      line += std::string(record, std::snprintf(record, sizeof record, "%02X", value));
    }
    text += line + std::string(record, std::snprintf(record, sizeof record, "%02X\n", (0x100 - (sum & 0xFF)) & 0xFF));
  }
  return text + ":00000001FF\n";
}

}  // namespace

// A writer whose OUT cannot take the bytes, a full device or a file past the size limit, says
// what failed on stderr and exits 1; an OUT that was there before keeps its old bytes, and no
// temporary is left beside it.
TEST_F(TvxFileArguments, AWriterThatFailsSaysWhyAndLeavesTheOldOutputWhole) {
  ::setenv("LSAN_OPTIONS", "print_suppressions=0", 1);
  ASSERT_EQ(Tvx({"new", "--device", "2020", "--plc", "2001", Path("in.RVLM")}).exitCode, 0);
  std::ofstream(Path("in.hex")) << HexOf(4096);
  const auto commandsTo = [&](const std::string& out) {
    return std::vector<std::vector<std::string>>{
        {"new", "--device", "2020", "--plc", "2001", out},
        {"set", Path("in.RVLM"), out, "--screen", "0", "Back Color=255"},
        {"edit", Path("in.RVLM"), out, "--screen", "0", "select-all"},
        {"hex2bin", Path("in.hex"), out},
    };
  };
  for (const std::vector<std::string>& command : commandsTo("/dev/full")) {
    SCOPED_TRACE(command.front() + " to /dev/full");
    const resource_test::RunResult run = Tvx(command);
    EXPECT_EQ(run.exitCode, 1) << run.out;
    EXPECT_NE(run.err.find("cannot write /dev/full: No space left on device\n"), std::string::npos) << run.err;
  }
  // Every output here is larger than the limit of 2 KiB; what the commands print is not.
  const std::string old = Path("old.out");
  for (std::vector<std::string> command : commandsTo(old)) {
    SCOPED_TRACE(command.front() + " past a size limit");
    std::ofstream(old) << "the old output";
    command.insert(command.begin(), {"sh", "-c", "ulimit -f 2; trap \"\" XFSZ; exec \"$0\" \"$@\"", TAVOLEX_TVX});
    const resource_test::RunResult run = resource_test::Run(command, m_folder.Path());
    EXPECT_EQ(run.exitCode, 1) << run.out;
    EXPECT_NE(run.err.find("cannot write " + old + ": File too large\n"), std::string::npos) << run.err;
    std::ifstream kept(old);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()), "the old output");
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path()))
      EXPECT_NE(entry.path().filename().string().rfind(".old.out", 0), 0u) << entry.path();
  }
}
