// `tvx fake-panel` as a person runs it: a child process listening on loopback TCP that
// `tvx download` sends a package to; stopped by SIGTERM, it writes the image it received.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/TempFolder.h"
#include "tests/support/FileText.h"

// posix_spawn takes the child's environment as an argument instead of inheriting it, so the panel
// gets the test's own through this array.
extern char** environ;

namespace {

using test_files::ReadAll;

// The line goes through a shell, so callers quote paths themselves. A shell that did not exit
// normally gives -1, which no expectation here accepts as an exit code.
int RunTool(const std::string& arguments) {
  const int status = std::system(("'" TAVOLEX_TVX "' " + arguments + " >/dev/null 2>&1").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A port nobody listens on now (the panel takes it right after).
unsigned short FreePort() {
  const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  // The port stays zero from the initializer, which makes bind pick a free one; getsockname then
  // reads the choice back into the same structure.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ::bind(probe, reinterpret_cast<sockaddr*>(&address), length);
  ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(probe);
  return ntohs(address.sin_port);
}

// Polls the file until it holds `text`; at most 60 s.
bool WaitForText(const std::string& path, const std::string& text) {
  // 6000 rounds of 10 ms make the 60 s; the time spent reading the file comes on top.
  for (int i = 0; i < 6000; ++i) {
    if (ReadAll(path).find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

}  // namespace

TEST(TvxFakePanel, ReceivesADownloadAndWritesItsImage) {
  test::TempFolder home;
  const std::string project = home / "s.RVLM";
  const std::string package = home / "package.bin";
  ASSERT_EQ(RunTool("new --device 2020 --plc 2001 --sample '" + project + "'"), 0);
  ASSERT_EQ(RunTool("compile '" + project + "' '" + package + "'"), 0);

  const std::string endpoint = "127.0.0.1:" + std::to_string(FreePort());
  const std::string log = home / "panel.log";
  const std::string image = home / "image.bin";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The log file is how the test follows the panel: its standard output goes there and is polled
  // for progress lines.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<std::string> all{TAVOLEX_TVX, "fake-panel", "--tcp", endpoint, "--image", image};
  std::vector<char*> argv;
  // The pointers refer into the strings of `all`, so that vector must stay unchanged until the
  // spawn is done.
  for (std::string& argument : all) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t panel = -1;
  ASSERT_EQ(posix_spawn(&panel, TAVOLEX_TVX, &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);

  const bool listening = WaitForText(log, "listening on " + endpoint);
  // Without a listening panel the download is skipped, and -1 also skips the second wait below, so
  // a failure does not cost another 60 s.
  const int downloaded = listening ? RunTool("download --tcp " + endpoint + " '" + package + "'") : -1;
  const bool finished = downloaded == 0 && WaitForText(log, "finished: image of");
  ::kill(panel, SIGTERM);
  int status = 0;
  ::waitpid(panel, &status, 0);
  // Assertions that can leave the test come after the kill and waitpid, otherwise a failure would
  // leave the panel process running.
  ASSERT_TRUE(listening) << ReadAll(log);
  EXPECT_EQ(downloaded, 0);
  EXPECT_TRUE(finished) << ReadAll(log);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const std::string received = ReadAll(image);
  const std::string sent = ReadAll(package);
  // The image may be longer than the package, so just its beginning is compared.
  ASSERT_GE(received.size(), sent.size());
  EXPECT_EQ(received.substr(0, sent.size()), sent);
  EXPECT_NE(ReadAll(log).find("block: word address"), std::string::npos);
}

TEST(TvxFakePanel, WrongLinesAreRefused) {
  for (const char* line : {"fake-panel", "fake-panel --tcp nowhere", "fake-panel --tcp 127.0.0.1:0",
                           "fake-panel --image x.bin", "fake-panel --tcp 127.0.0.1:5 --bogus"})
    EXPECT_EQ(RunTool(line), 2) << line;
}
