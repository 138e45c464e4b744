// The real `tavolex` on an X server of the test's own (Xvfb on a free display number), for
// tests that drive it with xdotool as a person would. The editor runs as a copy with a
// manual beside it and a recording desktop opener first on PATH; it rewrites its places
// file whenever its windows change, and every wait is on that file being rewritten
// (inotify), bounded.
#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/TempFolder.h"
#include "support/DisplayServer.h"
#include "tests/support/FileText.h"

namespace editor_test {

// Keeps a broken run from hanging; a wait that succeeds ends on its event. The sanitized
// editor on a loaded machine has taken over a minute for one step (its window thread busy
// composing the windows while the attribute pane filled), so the limit leaves room for that.
constexpr int kWaitLimitMs = 180000;

using test_files::ReadAll;

// One window of the places file: its control id and class, where it is, and the parts a
// person clicks on it (caption buttons, menu bar and popup menu items) by name.
struct tagShownWindow {
  std::string id;
  std::string className;
  RECT place{};
  std::map<std::string, RECT> parts;
};

// A window's line starts with its id (a number); the lines of its parts follow it.
inline std::vector<tagShownWindow> ParsePlaces(const std::string& text) {
  std::vector<tagShownWindow> windows;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t at = line.find(" at=");
    long l = 0, t = 0, r = 0, b = 0;
    if (at == std::string::npos || std::sscanf(line.c_str() + at + 4, "%ld,%ld,%ld,%ld", &l, &t, &r, &b) != 4) continue;
    const RECT place{static_cast<LONG>(l), static_cast<LONG>(t), static_cast<LONG>(r), static_cast<LONG>(b)};
    const std::string name = line.substr(0, at);
    if (!name.empty() && (std::isdigit(static_cast<unsigned char>(name[0])) || name[0] == '-')) {
      const std::size_t space = name.find(' ');
      windows.push_back({name.substr(0, space), space == std::string::npos ? "" : name.substr(space + 1), place, {}});
    } else if (!windows.empty()) {
      windows.back().parts[name] = place;
    }
  }
  return windows;
}

inline bool Lists(const std::string& places, const std::string& start) {
  std::istringstream lines(places);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind(start, 0) == 0) return true;
  return false;
}

// The main window's MDI client (59648) shows only with the frame; the file dialog's name edit
// is 1152, the about box's release notes 2231.
inline bool ShowsFrame(const std::string& places) { return Lists(places, "59648 "); }
inline bool ShowsOpenDialog(const std::string& places) { return Lists(places, "1152 "); }
inline bool ShowsAbout(const std::string& places) { return Lists(places, "2231 "); }

// The window that has this part (the frame is the one with a menu bar: "menu 0"), if one
// shows.
inline std::optional<tagShownWindow> WindowWithPart(const std::vector<tagShownWindow>& windows,
                                                    const std::string& part) {
  for (const tagShownWindow& window : windows)
    if (window.parts.count(part)) return window;
  return std::nullopt;
}

// The captioned top-level window that holds the control: the last window with caption
// buttons listed before it (a top-level window's parts come before its controls).
inline std::optional<tagShownWindow> CaptionedWindowHolding(const std::vector<tagShownWindow>& windows,
                                                            const std::string& id) {
  std::optional<tagShownWindow> holder;
  for (const tagShownWindow& window : windows) {
    if (window.parts.count("close")) holder = window;
    if (window.id == id) return holder;
  }
  return std::nullopt;
}

inline std::string Centre(const RECT& r) {
  return std::to_string((r.left + r.right) / 2) + " " + std::to_string((r.top + r.bottom) / 2);
}

// The editor started with a places file; the file's rewrites are watched with inotify.
class CRunningEditor {
 public:
  // `environment` is set for this editor alone (a profile of its own beside another editor).
  CRunningEditor(const std::string& program, const std::string& folder, std::vector<std::string> more = {},
                 const std::map<std::string, std::string>& environment = {})
      : m_places(folder + "/places.txt") {
    std::remove(m_places.c_str());
    m_watch = inotify_init1(IN_CLOEXEC);
    inotify_add_watch(m_watch, folder.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
    std::vector<std::string> arguments = {program, "--places", m_places};
    arguments.insert(arguments.end(), more.begin(), more.end());
    m_pid = fork();
    if (m_pid == 0) {
      for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
      std::vector<char*> argv;
      for (std::string& argument : arguments) argv.push_back(argument.data());
      argv.push_back(nullptr);
      execv(program.c_str(), argv.data());
      _exit(127);
    }
  }
  ~CRunningEditor() {
    test::EndIfRunning(m_pid);
    close(m_watch);
  }
  CRunningEditor(const CRunningEditor&) = delete;
  CRunningEditor& operator=(const CRunningEditor&) = delete;

  // Waits until the places file says what `condition` wants; false when the program ended
  // or the limit passed first.
  bool WaitForPlaces(const std::function<bool(const std::string&)>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitLimitMs);
    for (;;) {
      if (condition(ReadAll(m_places))) return true;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      pollfd ready{m_watch, POLLIN, 0};
      if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) return false;
      char events[4096];
      if (read(m_watch, events, sizeof events) <= 0) return false;
    }
  }
  std::string Places() const { return ReadAll(m_places); }
  std::vector<tagShownWindow> Windows() const { return ParsePlaces(Places()); }
  void Signal(int signal) const { kill(m_pid, signal); }
  pid_t Pid() const { return m_pid; }
  // Waits until the X server shows a window of the editor where its places file says it is,
  // before a person clicks on it.
  bool ShownOnServer(const RECT& place) const {
    return test::ServerShowsWindowAt(m_pid, place, m_places + ".geometry");
  }
  // The same for a control or a part: the server shows the window that holds it where the
  // places file says, whichever window around it that is.
  bool HolderShownOnServer(const RECT& place) const {
    std::vector<RECT> around;
    for (const tagShownWindow& window : Windows())
      if (window.place.left <= place.left && window.place.top <= place.top && window.place.right >= place.right &&
          window.place.bottom >= place.bottom)
        around.push_back(window.place);
    return !around.empty() && test::ServerShowsOneOf(m_pid, around, m_places + ".geometry");
  }
  // The exit code, or -1 when the program did not end in time (it is then killed).
  int WaitForExit(int seconds = kWaitLimitMs / 1000) {
    const int code = test::WaitForExit(m_pid, seconds);
    m_pid = -1;
    return code;
  }

 private:
  std::string m_places;
  int m_watch = -1;
  pid_t m_pid = -1;
};

// The window that has the keys, as the places say: the one whose line is followed by a
// "focus" part. The editor writes that part only once the display's keyboard is with one of
// its windows, so keys sent then are not lost.
inline std::optional<tagShownWindow> FocusHolder(const std::string& places) {
  for (const tagShownWindow& window : ParsePlaces(places))
    if (window.parts.count("focus")) return window;
  return std::nullopt;
}

inline bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}

// Waits until the places show the focus where keys are to go: with a window for which `where`
// holds, or with any window of the editor without it. False when it never came there.
inline bool WaitForKeys(CRunningEditor& editor, const std::function<bool(const tagShownWindow&)>& where = {}) {
  return editor.WaitForPlaces([&](const std::string& places) {
    const std::optional<tagShownWindow> holder = FocusHolder(places);
    return holder && (!where || where(*holder));
  });
}

// Then sends the keys (xdotool key's arguments); false also when xdotool failed.
inline bool SendKeysWhenFocused(CRunningEditor& editor, const std::string& keys,
                                const std::function<bool(const tagShownWindow&)>& where = {}) {
  return WaitForKeys(editor, where) && test::Shell("xdotool key " + keys) == 0;
}

// The same for keys that go to a window inside `area` (a dialog, or the main window).
inline bool SendKeysWithin(CRunningEditor& editor, const RECT& area, const std::string& keys) {
  return SendKeysWhenFocused(editor, keys, [&](const tagShownWindow& holder) { return Inside(holder.place, area); });
}

// The first shown window with this id.
inline std::optional<tagShownWindow> Shown(const CRunningEditor& editor, const std::string& id) {
  for (const tagShownWindow& window : editor.Windows())
    if (window.id == id) return window;
  return std::nullopt;
}

// Clicks where the places say and waits for `shown`; a click that missed is made again from
// the places read anew.
inline bool ClickUntil(CRunningEditor& editor, const std::function<std::optional<RECT>()>& place,
                       const std::function<bool(const std::string&)>& shown) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    const std::optional<RECT> at = place();
    if (!at || !editor.HolderShownOnServer(*at)) return false;
    if (test::Shell("xdotool mousemove " + Centre(*at) + " click 1") != 0) return false;
    if (editor.WaitForPlaces(shown)) return true;
  }
  return false;
}

// Opens the drop-down list `id` with a click and clicks its row `row`.
inline bool ChooseRow(CRunningEditor& editor, const std::string& id, const std::string& row) {
  const auto list = [&]() -> std::optional<RECT> {
    const auto window = Shown(editor, id);
    return window ? std::optional<RECT>(window->place) : std::nullopt;
  };
  const auto rowShown = [&](const std::string&) {
    const auto window = Shown(editor, id);
    return window && window->parts.count(row) > 0;
  };
  if (!ClickUntil(editor, list, rowShown)) return false;
  const auto rowPlace = [&]() -> std::optional<RECT> {
    const auto window = Shown(editor, id);
    if (!window || !window->parts.count(row)) return std::nullopt;
    return window->parts.at(row);
  };
  return ClickUntil(editor, rowPlace, [&](const std::string&) {
    const auto window = Shown(editor, id);
    return window && window->parts.count(row) == 0;
  });
}

// The window of the attribute pane row's value field: the first edit or list after the row's
// line.
inline std::optional<tagShownWindow> ValueField(const std::vector<tagShownWindow>& windows, const std::string& name) {
  const std::string part = "attribute " + name;
  for (std::size_t i = 0; i < windows.size(); ++i) {
    if (!windows[i].parts.count(part)) continue;
    for (std::size_t j = i + 1; j < windows.size(); ++j)
      if (windows[j].id == "2" || windows[j].id == "3") return windows[j];
    return std::nullopt;
  }
  return std::nullopt;
}

// The port of a panel the editor downloads to over Modbus/TCP (the settings name its address).
constexpr int kPanelPort = 502;

// Why this process cannot listen on the panel's port, or empty when it can.
inline std::string PanelPortRefusal() {
  const int probe = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (probe < 0) return std::strerror(errno);
  const int on = 1;
  setsockopt(probe, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(kPanelPort);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool bound = bind(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  const std::string reason = bound ? "" : std::strerror(errno);
  close(probe);
  return reason;
}

// The editor the display tests drive: the one built beside them, or another build of the same
// sources that TAVOLEX_TEST_EDITOR names (scripts/test drives the journeys once more through the
// optimised program a person runs).
inline std::string EditorUnderTest() {
  const char* other = std::getenv("TAVOLEX_TEST_EDITOR");
  return other != nullptr && *other != '\0' ? other : TAVOLEX_EDITOR;
}

class EditorDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* program : {"Xvfb", "xdotool", "xwd"})
      if (!test::OnPath(program)) GTEST_SKIP() << program << " is not installed (scripts/setup installs it)";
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
    std::filesystem::copy_file(EditorUnderTest(), m_program);
    std::filesystem::permissions(m_program, std::filesystem::perms::owner_all);
    std::ofstream(m_folder / "bin/Manual.pdf") << "%PDF-1.4";
    std::ofstream opener(m_folder / "bin/xdg-open");
    opener << "#!/bin/sh\nprintf '%s\\n' \"$1\" > '" << m_folder / "opened.part" << "'\nmv '"
           << m_folder / "opened.part" << "' '" << m_folder / "opened" << "'\n";
    opener.close();
    chmod((m_folder / "bin/xdg-open").c_str(), 0755);
    m_environment.Set("PATH", m_folder / "bin" + ":" + std::getenv("PATH"));
  }

  void TearDown() override {
    if (!HasFailure() || m_screens.empty()) return;
    // The test's folder goes with it; the pictures of a failed run stay for whoever looks.
    std::string kept = "/tmp/tavolex-failed-XXXXXX";
    if (!mkdtemp(kept.data())) return;
    for (const std::string& screen : m_screens) {
      std::error_code ignored;
      std::filesystem::copy_file(screen, kept + "/" + std::filesystem::path(screen).filename().string(), ignored);
    }
    std::printf("The screen at the failed steps (X window dumps): %s\n", kept.c_str());
  }

  // A window manager (openbox) on the display, as a person's desktop has one, started before
  // the editor and running once it names its own window on the root: it frames, stacks and
  // focuses the windows the editor shows from the first. Skips the test without openbox.
  void StartWindowManager() {
    for (const char* program : {"openbox", "xprop"})
      if (!test::OnPath(program)) GTEST_SKIP() << program << " is not installed (scripts/setup installs it)";
    ASSERT_TRUE(test::StartWindowManager(m_server, m_folder / "openbox.txt")) << ReadAll(m_folder / "openbox.txt");
  }

  // The whole screen now, as an X window dump in the test's folder, named after the step;
  // returns a line for the failure message. Kept past the test only when it fails.
  std::string ScreenAt(const std::string& step) {
    const std::string dump = m_folder / (step + ".xwd");
    if (test::Shell("xwd -root -silent -out '" + dump + "'") != 0) return "no screenshot of " + step;
    m_screens.push_back(dump);
    return "screen at " + step + ": " + dump;
  }

  // A failed step's message: the screen at that step (kept past the test, as above) and the
  // places said last.
  std::string SeenAtFailure(const CRunningEditor& editor, const std::string& step) {
    return "step \"" + step + "\" failed; " + ScreenAt(step) + "; the places said:\n" + editor.Places();
  }

  // The profile the next start reads, with the UI language asked for (0 English, 1 Chinese).
  void UseLanguage(int chinese) {
    std::filesystem::create_directories(m_folder / "state");
    std::ofstream(m_folder / "state/Tavolex.INI", std::ios::binary)
        << "[SYSTEM_LANGUANGE]\r\nKEY_LANGUAGE=" << chinese << "\r\n";
  }

  // The display as a person saw it when a step failed, kept beside the test's folder (which
  // goes with the test): a line for the failure's message.
  std::string Screenshot(const std::string& step) const {
    const std::string path = m_folder.Path() + "-" + step + ".xwd";
    if (test::Shell("xwd -root -silent -out '" + path + "'") != 0) return "(no screenshot)";
    return "screenshot: " + path;
  }

  test::TempFolder m_folder;
  test::ScopedEnvironment m_environment;
  test::CDisplayServer m_server;
  std::string m_program;
  std::vector<std::string> m_screens;
};

}  // namespace editor_test
