// The firmware update with the tool the editor carries, as three processes: `tvx fwupdate`
// writes out and starts its embedded firmware tool, drives it hidden, and the tool programs
// the stand-in panel that fakeloader serves on the HID socket.
#include <gtest/gtest.h>
#include <dirent.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/TempFolder.h"
#include "support/FakeLoaderProcess.h"
#include "support/ToolRun.h"

namespace {

// The running processes whose command line names something inside `folder`.
int ProcessesUnder(const std::string& folder) {
  int count = 0;
  DIR* processes = opendir("/proc");
  if (!processes) return -1;
  while (const dirent* entry = readdir(processes)) {
    if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
    std::ifstream in(std::string("/proc/") + entry->d_name + "/cmdline", std::ios::binary);
    const std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (line.find(folder) != std::string::npos && line.find("Tavolex_Frameware") != std::string::npos) ++count;
  }
  closedir(processes);
  return count;
}

int FilesNamed(const std::string& folder, const std::string& name) {
  int count = 0;
  std::error_code error;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error))
    if (entry.path().filename() == name) ++count;
  return count;
}

}  // namespace

TEST(EmbeddedTool, TvxFirmwareUpdateProgramsTheSocketPanelAndLeavesNothingBehind) {
  test::TempFolder folder;
  const std::string socket = folder.Path() + "/p.sock";
  const std::string home = folder.Path() + "/home";
  tool_test::CFakeLoaderProcess panel("--hid-socket " + socket + " --type 124 --version 216");
  ASSERT_EQ(panel.Path(), socket);
  const std::string environment =
      "env TAVOLEX_HID_SOCKET=" + socket + " TAVOLEX_HOME=" + home + " TAVOLEX_NO_WINDOWS=1 ";

  // The update gives the tool five seconds to show its dialog, and a loaded machine may take
  // longer just to start a sanitized program: an update that failed before the tool said
  // anything is run again, as a person would, until a deadline. Once the tool ran, the first
  // outcome counts.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(6);
  tool_test::ToolRun update = tool_test::RunProgram(environment + TAVOLEX_TVX, "fwupdate");
  while (update.exitCode != 0 && update.output.find("Firmware update in progress") == std::string::npos &&
         std::chrono::steady_clock::now() < deadline) {
    std::printf("the tool did not show in time: run again\n%s", update.output.c_str());
    update = tool_test::RunProgram(environment + TAVOLEX_TVX, "fwupdate");
  }
  EXPECT_EQ(update.exitCode, 0) << update.output;
  EXPECT_NE(update.output.find("firmware update: written"), std::string::npos) << update.output;
  // The tool's "IAP Writting…" came through, relayed in the words the user reads.
  EXPECT_NE(update.output.find("Firmware update in progress"), std::string::npos) << update.output;
  EXPECT_EQ(update.output.find("IAP Writting"), std::string::npos) << update.output;

  EXPECT_EQ(ProcessesUnder(home), 0);
  EXPECT_EQ(FilesNamed(home, "Tavolex_Frameware.exe"), 0);

  // The panel runs the application the tool started: its station answers with its version.
  const tool_test::ToolRun check =
      tool_test::RunProgram(environment + TAVOLEX_TVX, "iap-rtu --usb read 255 10 1");
  EXPECT_EQ(check.exitCode, 0) << check.output;
  EXPECT_NE(check.output.find("register 10: 0x0107"), std::string::npos) << check.output;
}
