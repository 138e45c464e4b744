// A project in the real `tavolex` on an X server of its own, as a person uses it: the
// screens' windows come, Ctrl+Right moves to the next screen and Ctrl+S saves the project,
// the file then holding the screen shown as its current one. Every wait is on a file of the
// folder being rewritten (inotify): the program's places file or the saved project.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/TempFolder.h"
#include "support/DisplayServer.h"
#include "support/ToolRun.h"

namespace {

constexpr int kWaitLimitMs = 60000;  // keeps a broken run from hanging, never reached otherwise

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ScreenWindowsDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* program : {"Xvfb", "xdotool"})
      if (!test::OnPath(program)) GTEST_SKIP() << program << " is not installed (scripts/setup installs it)";
    ASSERT_TRUE(m_server.Start());
    m_environment.Set("DISPLAY", m_server.Display());
    m_environment.Unset("WAYLAND_DISPLAY");
    m_environment.Unset("TAVOLEX_NO_WINDOWS");
    m_environment.Set("TAVOLEX_HOME", m_folder / "state");
    m_environment.Set("HOME", m_folder.Path());
    m_environment.Set("LSAN_OPTIONS", std::string("print_suppressions=0:suppressions=") + TAVOLEX_TEST_FIXTURES +
                                          "/../support/DisplayLeaks.supp");
    m_watch = inotify_init1(IN_CLOEXEC);
    inotify_add_watch(m_watch, m_folder.Path().c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
  }
  void TearDown() override {
    if (m_pid > 0) {
      kill(m_pid, SIGTERM);
      if (test::WaitForExit(m_pid, 30) < 0) test::EndIfRunning(m_pid);
    }
    if (m_watch >= 0) close(m_watch);
  }

  void Start(const std::string& project) {
    m_pid = test::Spawn({TAVOLEX_EDITOR, project, "--places", m_folder / "places.txt"}, m_folder / "editor.log");
  }
  // Waits until the condition holds, woken by each rewrite of a file of the folder.
  bool WaitFor(const std::function<bool()>& condition) {
    for (;;) {
      if (condition()) return true;
      pollfd ready{m_watch, POLLIN, 0};
      if (poll(&ready, 1, kWaitLimitMs) <= 0) return false;
      char events[4096];
      if (read(m_watch, events, sizeof events) <= 0) return false;
    }
  }
  std::string Dump(const std::string& project) { return tool_test::RunProgram(TAVOLEX_TVX, "dump '" + project + "'").output; }

  test::TempFolder m_folder;
  test::ScopedEnvironment m_environment;
  test::CDisplayServer m_server;
  int m_watch = -1;
  pid_t m_pid = -1;
};

}  // namespace

TEST_F(ScreenWindowsDisplay, NextScreenAndSaveByKeys) {
  const std::string project = m_folder / "s.RVLM";
  ASSERT_EQ(tool_test::RunProgram(TAVOLEX_TVX, "new --device 2020 --plc 2001 --sample '" + project + "'").exitCode, 0);
  Start(project);
  // The screen window (an MDI child, id 65280) and its view show inside the main window.
  ASSERT_TRUE(WaitFor([&] { return ReadAll(m_folder / "places.txt").find("\n65280 ") != std::string::npos; }))
      << ReadAll(m_folder / "places.txt");
  ASSERT_EQ(test::Shell("xdotool key ctrl+Right"), 0);
  ASSERT_EQ(test::Shell("xdotool key ctrl+s"), 0);
  ASSERT_TRUE(WaitFor([&] { return Dump(project).find("(current 1,") != std::string::npos; })) << Dump(project);
  ASSERT_EQ(test::Shell("xdotool key ctrl+Right ctrl+s"), 0);
  ASSERT_TRUE(WaitFor([&] { return Dump(project).find("(current 2,") != std::string::npos; })) << Dump(project);
  const tool_test::ToolRun roundtrip = tool_test::RunProgram(TAVOLEX_TVX, "roundtrip '" + project + "'");
  EXPECT_EQ(roundtrip.exitCode, 0) << roundtrip.output;
  // SIGTERM ends the editor.
  kill(m_pid, SIGTERM);
  EXPECT_GE(test::WaitForExit(m_pid, 30), 0);
  m_pid = -1;
}
