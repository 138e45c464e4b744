// The real `tavolex` on an X server (Xvfb on a free display number), driven with xdotool as a
// person would: the splash, then the main window; F1 opens the manual; Ctrl+O shows the Open
// dialog; the about box closes with Escape. Every wait is on the program's places file being
// rewritten, or on the opener's record arriving (inotify).
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/TempFolder.h"
#include "support/DisplayServer.h"

namespace {

constexpr int kWaitLimitMs = 60000;  // keeps a broken run from hanging, never reached otherwise

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

using test::CDisplayServer;
using test::OnPath;
using test::Shell;

// The editor started with a places file; the file's rewrites are watched with inotify.
class CRunningEditor {
 public:
  CRunningEditor(const std::string& program, const std::string& folder, std::vector<std::string> more = {})
      : m_places(folder + "/places.txt") {
    m_watch = inotify_init1(IN_CLOEXEC);
    inotify_add_watch(m_watch, folder.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
    std::vector<std::string> arguments = {program, "--places", m_places};
    arguments.insert(arguments.end(), more.begin(), more.end());
    m_pid = fork();
    if (m_pid == 0) {
      std::vector<char*> argv;
      for (std::string& argument : arguments) argv.push_back(argument.data());
      argv.push_back(nullptr);
      execv(program.c_str(), argv.data());
      _exit(127);
    }
  }
  ~CRunningEditor() {
    if (m_pid > 0 && waitpid(m_pid, nullptr, WNOHANG) == 0) {
      kill(m_pid, SIGKILL);
      waitpid(m_pid, nullptr, 0);
    }
    close(m_watch);
  }

  // Waits until the places file says what `condition` wants; false when the program ended
  // or the limit passed first.
  bool WaitForPlaces(const std::function<bool(const std::string&)>& condition) {
    for (;;) {
      if (condition(ReadAll(m_places))) return true;
      pollfd ready{m_watch, POLLIN, 0};
      if (poll(&ready, 1, kWaitLimitMs) <= 0) return false;
      char events[4096];
      if (read(m_watch, events, sizeof events) <= 0) return false;
    }
  }
  std::string Places() const { return ReadAll(m_places); }

 private:
  std::string m_places;
  int m_watch = -1;
  pid_t m_pid = -1;
};

bool Lists(const std::string& places, const std::string& start) {
  std::istringstream lines(places);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind(start, 0) == 0) return true;
  return false;
}

// The main window's MDI client (59648) shows only with the frame; the file dialog's name edit
// is 1152, the about box's release notes 2231.
bool ShowsFrame(const std::string& places) { return Lists(places, "59648 "); }
bool ShowsOpenDialog(const std::string& places) { return Lists(places, "1152 "); }
bool ShowsAbout(const std::string& places) { return Lists(places, "2231 "); }

class EditorDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* program : {"Xvfb", "xdotool"})
      if (!OnPath(program)) GTEST_SKIP() << program << " is not installed (scripts/setup installs it)";
    ASSERT_TRUE(m_server.Start());
    m_environment.Set("DISPLAY", m_server.Display());
    m_environment.Unset("WAYLAND_DISPLAY");
    m_environment.Unset("TAVOLEX_NO_WINDOWS");
    m_environment.Set("TAVOLEX_HOME", m_folder / "state");
    m_environment.Set("HOME", m_folder.Path());
    m_environment.Set("LSAN_OPTIONS", std::string("print_suppressions=0:suppressions=") + TAVOLEX_TEST_FIXTURES +
                                          "/../support/DisplayLeaks.supp");
    // The editor runs as a copy with its manual beside it, and the desktop's opener records
    // what it was asked to open.
    std::filesystem::create_directories(m_folder / "bin");
    m_program = m_folder / "bin/tavolex";
    std::filesystem::copy_file(TAVOLEX_EDITOR, m_program);
    std::filesystem::permissions(m_program, std::filesystem::perms::owner_all);
    std::ofstream(m_folder / "bin/Manual.pdf") << "%PDF-1.4";
    std::ofstream opener(m_folder / "bin/xdg-open");
    opener << "#!/bin/sh\nprintf '%s\\n' \"$1\" > '" << m_folder / "opened.part" << "'\nmv '"
           << m_folder / "opened.part" << "' '" << m_folder / "opened" << "'\n";
    opener.close();
    chmod((m_folder / "bin/xdg-open").c_str(), 0755);
    m_environment.Set("PATH", m_folder / "bin" + ":" + std::getenv("PATH"));
  }

  test::TempFolder m_folder;
  test::ScopedEnvironment m_environment;
  CDisplayServer m_server;
  std::string m_program;
};

}  // namespace

TEST_F(EditorDisplay, StartsWithTheSplashAndAnswersAPersonsKeys) {
  CRunningEditor editor(m_program, m_folder.Path());
  // The splash (the about box's picture, without its notes) comes before the frame.
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& p) { return !p.empty(); })) << editor.Places();
  EXPECT_FALSE(ShowsFrame(editor.Places())) << editor.Places();
  ASSERT_TRUE(editor.WaitForPlaces(ShowsFrame)) << editor.Places();

  // F1: the desktop's opener gets the manual beside the program.
  ASSERT_EQ(Shell("xdotool key F1"), 0);
  ASSERT_TRUE(editor.WaitForPlaces([&](const std::string&) { return std::filesystem::exists(m_folder / "opened"); }));
  EXPECT_EQ(ReadAll(m_folder / "opened"), m_folder / "bin/Manual.pdf\n");

  // Ctrl+O shows the Open dialog; Escape cancels it.
  ASSERT_EQ(Shell("xdotool key ctrl+o"), 0);
  ASSERT_TRUE(editor.WaitForPlaces(ShowsOpenDialog)) << editor.Places();
  ASSERT_EQ(Shell("xdotool key Escape"), 0);
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& p) { return !ShowsOpenDialog(p) && ShowsFrame(p); }))
      << editor.Places();
}

// The about box over the main window, with its release notes; Escape closes it.
TEST_F(EditorDisplay, AboutBoxClosesWithEscape) {
  CRunningEditor editor(m_program, m_folder.Path(), {"--do", "about"});
  ASSERT_TRUE(editor.WaitForPlaces(ShowsAbout)) << editor.Places();
  EXPECT_TRUE(ShowsFrame(editor.Places())) << editor.Places();
  ASSERT_EQ(Shell("xdotool key Escape"), 0);
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& p) { return !ShowsAbout(p) && ShowsFrame(p); }))
      << editor.Places();
}
