// F5 in the real `tavolex` on an X server of its own, as a person uses it: the sample project
// runs as a simulated panel in a runtime copy of the editor, talking Modbus/TCP to a slave on
// loopback; a click on the panel's word button writes the slave's register, and closing the
// panel ends the copy, whose file is then gone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "editor/support/EditorOnDisplay.h"
#include "simulation/DlgHMIExecute.h"
#include "support/ToolRun.h"
#include "tools/modbusslave/ModbusSlave.h"

namespace editor_test {
namespace {

constexpr int kSimulationWaitSeconds = 60;

// What the sample's word button does, as the developers' tool's run of the project says.
struct tagWordButton {
  int x = 0;
  int y = 0;
  int address = -1;
  int value = 0;
};

std::optional<tagWordButton> FindWordButton(const std::string& sample, int port) {
  const std::string endpoint = "127.0.0.1:" + std::to_string(port);
  const tool_test::ToolRun look = tool_test::RunProgram(TAVOLEX_TVX, "sim-run '" + sample + "' --tcp " + endpoint +
                                                                         " --seconds 1");
  std::smatch place;
  if (!std::regex_search(look.output, place, std::regex("control [0-9]+ \\(type 9\\) at ([0-9]+),([0-9]+)")))
    return std::nullopt;
  tagWordButton button;
  button.x = std::stoi(place[1]) + 5;
  button.y = std::stoi(place[2]) + 5;
  // A loaded machine may not reach the touch in a short run: a longer one is then given the time.
  const std::regex written("write registers station [0-9]+ first ([0-9]+) count 1 value ([0-9]+)");
  std::smatch write;
  tool_test::ToolRun touch;
  for (const char* seconds : {"2", "10", "40"}) {
    touch = tool_test::RunProgram(TAVOLEX_TVX, "sim-run '" + sample + "' --tcp " + endpoint + " --seconds " + seconds +
                                                   " --touch " + std::to_string(button.x) + "," + std::to_string(button.y));
    if (std::regex_search(touch.output, write, written)) break;
  }
  if (write.empty()) return std::nullopt;
  button.address = std::stoi(write[1]);
  button.value = std::stoi(write[2]);
  return button;
}

// The editor's children (the runtime copy is started by a worker thread of the editor).
std::vector<pid_t> ChildProcessesOf(pid_t parent) {
  std::vector<pid_t> children;
  std::error_code ignored;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(parent) + "/task", ignored)) {
    std::ifstream list(task.path() / "children");
    for (pid_t child = 0; list >> child;) children.push_back(child);
  }
  return children;
}

std::string ProgramPathOf(pid_t pid) {
  std::error_code ignored;
  return std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", ignored).string();
}

// The top-level simulation window in the runtime's places: the one line followed by the
// exit button (257) among its controls.
std::optional<tagShownWindow> RuntimeSimulationWindow(const std::string& places) {
  std::optional<tagShownWindow> window;
  for (const tagShownWindow& shown : ParsePlaces(places)) {
    if (shown.id == "0" || shown.parts.count("close")) window = shown;
    if (shown.id == "257" && window) return window;
  }
  return std::nullopt;
}

std::optional<RECT> RuntimeControlPlace(const std::string& places, const std::string& id) {
  for (const tagShownWindow& shown : ParsePlaces(places))
    if (shown.id == id) return shown.place;
  return std::nullopt;
}

void SaveSimulationScreen(const std::string& display, const std::string& file) {
  test::Shell("DISPLAY=" + display + " xwd -root -silent > '" + file + "' 2>/dev/null");
}

// The runtime copy that F5 started, and its panel window.
struct tagRunningPanel {
  pid_t pid = -1;
  std::string copy;
  tagShownWindow window;
};

class SimulationDisplay : public EditorDisplay {
 protected:
  void SetUp() override {
    EditorDisplay::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(m_slave.StartTcp(0, 1));
    ASSERT_EQ(tool_test::RunProgram(TAVOLEX_TVX, "new --device 2020 --plc 2001 --sample '" + m_sample + "'").exitCode,
              0);
    // The runtime copy reads the same profile as the editor: Modbus/TCP to the slave.
    std::filesystem::create_directories(m_folder / "state");
    std::ofstream(m_folder / "state/Tavolex.INI", std::ios::binary)
        << "[SYSTEM_LANGUANGE]\r\nKEY_LANGUAGE=0\r\n[HMI_RUN_ATTRIBUTES]\r\nDEF_PARAM_USB_MODE=3\r\n"
        << "DEF_PARAM_STATION=1\r\nDEF_PARAM_TCP_IP=127.0.0.1\r\nDEF_PARAM_TCP_PORT=" << m_slave.GetPort() << "\r\n";
    m_environment.Set("TAVOLEX_RUNTIME_PLACES", m_runtimePlaces);
    if (const char* keep = std::getenv("TAVOLEX_KEEP_SCREEN")) m_shot = keep;
  }

  static bool Waiting(const std::string& places) { return Lists(places, "100 "); }
  std::string RuntimePlaces() const { return ReadAll(m_runtimePlaces); }
  std::string Failed(const std::string& step) {
    SaveSimulationScreen(m_server.Display(), m_shot);
    return step + "; screen in " + m_shot + "\nruntime places:\n" + RuntimePlaces();
  }

  // F5 with the pointer on the editor's window, which then has the keyboard; waits for the
  // waiting window (its Stop button is 100), the runtime copy and its panel on the server.
  void PressF5(CRunningEditor& editor, tagRunningPanel& panel) {
    ASSERT_TRUE(editor.WaitForPlaces(ShowsFrame)) << editor.Places();
    const std::optional<tagShownWindow> frame = WindowWithPart(editor.Windows(), "menu 0");
    ASSERT_TRUE(frame && editor.ShownOnServer(frame->place)) << editor.Places();
    bool pressed = false;
    for (int attempt = 0; attempt < 3 && !pressed; ++attempt) {
      const std::optional<tagShownWindow> client = Shown(editor, "59648");
      ASSERT_TRUE(client) << editor.Places();
      test::Shell("xdotool mousemove " + Centre(client->place) + " key F5");
      pressed = editor.WaitForPlaces(Waiting);
    }
    ASSERT_TRUE(pressed) << Failed("no waiting window after F5") << editor.Places();
    // The runtime copy: a child of the editor, running from the private folder.
    ASSERT_TRUE(test::WaitFor(
        [&] {
          for (pid_t child : ChildProcessesOf(editor.Pid()))
            if (ProgramPathOf(child).find("/~HMIR_") != std::string::npos) panel.pid = child;
          return panel.pid > 0;
        },
        kSimulationWaitSeconds))
        << Failed("no runtime copy started");
    panel.copy = ProgramPathOf(panel.pid);
    EXPECT_TRUE(std::regex_search(panel.copy, std::regex("/tavolex-run-[^/]+/~HMIR_[0-9]{12}_[0-9A-F]+\\.exe$")))
        << panel.copy;
    EXPECT_EQ(panel.copy.find(m_folder / "bin"), std::string::npos) << "the copy is beside the editor: " << panel.copy;
    std::optional<tagShownWindow> shown;
    ASSERT_TRUE(test::WaitFor([&] { return (shown = RuntimeSimulationWindow(RuntimePlaces())).has_value(); },
                              kSimulationWaitSeconds))
        << Failed("the runtime's places show no panel window");
    panel.window = *shown;
    ASSERT_EQ(panel.window.place.right - panel.window.place.left, m_geometry.width) << RuntimePlaces();
    ASSERT_TRUE(test::ServerShowsWindowAt(panel.pid, panel.window.place, m_runtimePlaces + ".geometry"))
        << Failed("the panel window is not shown where its places say");
  }

  // Clicks until `done` holds (a click may come before the program takes it), at most three
  // times.
  static bool ClickAt(int x, int y, const std::function<bool()>& done) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      test::Shell("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1");
      if (test::WaitFor(done, kSimulationWaitSeconds / 3)) return true;
    }
    return false;
  }
  static bool Ended(pid_t pid) { return kill(pid, 0) != 0 || ProgramPathOf(pid).empty(); }

  CModbusSlave m_slave;
  std::string m_sample = m_folder / "sample.RVLM";
  std::string m_runtimePlaces = m_folder / "runtime-places.txt";
  std::string m_shot = m_folder / "failed.xwd";
  const CDlgHMIExecute::tagGeometry m_geometry = CDlgHMIExecute::ComputeGeometry(800, 480, true);
};

TEST_F(SimulationDisplay, F5RunsThePanelThatWritesTheSlaveAndLeavesNoCopy) {
  const std::optional<tagWordButton> button = FindWordButton(m_sample, m_slave.GetPort());
  ASSERT_TRUE(button) << "the tool's run found no word button writing one register";
  // Whatever the tool's touch wrote is undone, so only the panel's click can set it again.
  m_slave.SetRegister(button->address, static_cast<uint16_t>(button->value + 1));
  CRunningEditor editor(m_program, m_folder.Path(), {m_sample});
  tagRunningPanel panel;
  ASSERT_NO_FATAL_FAILURE(PressF5(editor, panel));
  EXPECT_TRUE(std::filesystem::exists(panel.copy));

  // A click on the word button; the slave's register takes the button's value.
  const RECT& place = panel.window.place;
  ASSERT_TRUE(ClickAt(place.left + m_geometry.panel.left + button->x, place.top + m_geometry.panel.top + button->y,
                      [&] { return m_slave.GetRegister(button->address) == button->value; }))
      << Failed("register " + std::to_string(button->address) + " holds " +
                std::to_string(m_slave.GetRegister(button->address)) + ", not " + std::to_string(button->value));

  // The panel's exit button: the copy ends, the waiting window closes, the copy's file goes.
  const std::optional<RECT> exit = RuntimeControlPlace(RuntimePlaces(), "257");
  ASSERT_TRUE(exit) << RuntimePlaces();
  ASSERT_TRUE(ClickAt((exit->left + exit->right) / 2, (exit->top + exit->bottom) / 2, [&] { return Ended(panel.pid); }))
      << Failed("the runtime copy still runs after its exit button");
  EXPECT_TRUE(editor.WaitForPlaces([](const std::string& places) { return !Waiting(places); })) << editor.Places();
  EXPECT_TRUE(test::WaitFor([&] { return !std::filesystem::exists(panel.copy); }, kSimulationWaitSeconds))
      << panel.copy;
  EXPECT_TRUE(ShowsFrame(editor.Places()));
  // No window manager runs: the panel's window took the keyboard and closed with it, and the
  // editor's window, active again, takes it back without a click.
  const std::string holder = m_folder / "focus.txt";
  EXPECT_TRUE(test::WaitFor(
      [&] {
        return test::Shell("xdotool getwindowfocus getwindowpid > '" + holder + "' 2>/dev/null") == 0 &&
               test::ReadText(holder) == std::to_string(editor.Pid()) + "\n";
      },
      kSimulationWaitSeconds))
      << test::ReadText(holder);
  editor.Signal(SIGTERM);
  EXPECT_EQ(editor.WaitForExit(), 0);
}

// The panel dragged aside by an empty place (held as a person holds the button, not let go
// before the program sees the press) uncovers the waiting window; its Stop ends the
// copy, the window closes by itself and the copy's file goes.
TEST_F(SimulationDisplay, StopEndsTheRunningPanelAndLeavesNoCopy) {
  CRunningEditor editor(m_program, m_folder.Path(), {m_sample});
  tagRunningPanel panel;
  ASSERT_NO_FATAL_FAILURE(PressF5(editor, panel));
  const RECT& place = panel.window.place;
  const int fromX = place.left + m_geometry.panel.left + 700, fromY = place.top + m_geometry.panel.top + 450;
  bool moved = false;
  // The button is let go only once the panel has moved (or the wait is over): a loaded machine
  // may take the press after a release sent soon after it, and find the button up.
  for (int attempt = 0; attempt < 3 && !moved; ++attempt) {
    test::Shell("xdotool mousemove " + std::to_string(fromX) + " " + std::to_string(fromY) +
                " mousedown 1 sleep 0.3 mousemove_relative 200 150 sleep 0.1 mousemove_relative 200 150 sleep 0.1"
                " mousemove_relative 200 150");
    moved = test::WaitFor(
        [&] {
          const std::optional<tagShownWindow> now = RuntimeSimulationWindow(RuntimePlaces());
          return now && now->place.top >= place.top + 300;
        },
        kSimulationWaitSeconds / 3);
    test::Shell("xdotool mouseup 1");
  }
  ASSERT_TRUE(moved) << Failed("the panel did not move");
  const std::optional<tagShownWindow> stop = Shown(editor, "100");
  ASSERT_TRUE(stop) << editor.Places();
  ASSERT_TRUE(editor.HolderShownOnServer(stop->place)) << Failed("the waiting window is not shown");
  ASSERT_TRUE(ClickAt((stop->place.left + stop->place.right) / 2, (stop->place.top + stop->place.bottom) / 2,
                      [&] { return Ended(panel.pid); }))
      << Failed("the runtime copy still runs after Stop");
  EXPECT_TRUE(editor.WaitForPlaces([](const std::string& places) { return !Waiting(places); })) << editor.Places();
  EXPECT_TRUE(test::WaitFor([&] { return !std::filesystem::exists(panel.copy); }, kSimulationWaitSeconds))
      << panel.copy;
  editor.Signal(SIGTERM);
  EXPECT_EQ(editor.WaitForExit(), 0);
}

// The session ends while the panel runs: the editor ends at once, and takes its copy with it.
TEST_F(SimulationDisplay, SigtermWhileThePanelRunsEndsTheCopyAndLeavesNoFile) {
  CRunningEditor editor(m_program, m_folder.Path(), {m_sample});
  tagRunningPanel panel;
  ASSERT_NO_FATAL_FAILURE(PressF5(editor, panel));
  editor.Signal(SIGTERM);
  EXPECT_EQ(editor.WaitForExit(), 0);
  EXPECT_TRUE(test::WaitFor([&] { return Ended(panel.pid); }, kSimulationWaitSeconds)) << "the runtime copy still runs";
  EXPECT_FALSE(std::filesystem::exists(panel.copy)) << panel.copy;
}

// The panel's communication settings under a window manager, in either language: a dialog the
// manager frames, which it can move and close, not a popup out of its reach.
class DesktopsDisplaySimulation : public SimulationDisplay, public ::testing::WithParamInterface<int> {};

// Whether the server holds a window of `pid` that the manager framed: one whose parent is not
// the root.
bool FramedWindowOf(pid_t pid, const std::string& scratch) {
  const std::string list = "xdotool search --onlyvisible --pid " + std::to_string(pid) + " > '" + scratch + "' 2>/dev/null";
  if (test::Shell(list) != 0) return false;
  std::istringstream windows(test::ReadText(scratch));
  int framed = 0;
  for (std::string window; windows >> window;)
    if (test::Shell("xwininfo -children -id " + window + " | grep -q 'Parent window id: .*(the root window)'") != 0)
      ++framed;
  return framed >= 2;  // the panel and its settings
}

TEST_P(DesktopsDisplaySimulation, SettingsAreADialogTheManagerFrames) {
  ASSERT_NO_FATAL_FAILURE(StartWindowManager());
  if (IsSkipped()) return;
  const std::string profile = m_folder / "state/Tavolex.INI";
  std::string texts = test::ReadText(profile);
  texts.replace(texts.find("KEY_LANGUAGE=0"), 14, "KEY_LANGUAGE=" + std::to_string(GetParam()));
  std::ofstream(profile, std::ios::binary) << texts;
  CRunningEditor editor(m_program, m_folder.Path(), {m_sample});
  tagRunningPanel panel;
  ASSERT_NO_FATAL_FAILURE(PressF5(editor, panel));
  const std::optional<RECT> settings = RuntimeControlPlace(RuntimePlaces(), "256");
  ASSERT_TRUE(settings) << RuntimePlaces();
  const auto dialogShown = [&] { return RuntimeControlPlace(RuntimePlaces(), "2").has_value(); };
  ASSERT_TRUE(ClickAt((settings->left + settings->right) / 2, (settings->top + settings->bottom) / 2, dialogShown))
      << Failed("no settings after the panel's settings button");
  const std::string scratch = m_folder / "windows.txt";
  EXPECT_TRUE(test::WaitFor([&] { return FramedWindowOf(panel.pid, scratch); }, kSimulationWaitSeconds))
      << Failed("the settings are not framed by the window manager");
  EXPECT_FALSE(Ended(panel.pid));
  editor.Signal(SIGTERM);
  EXPECT_EQ(editor.WaitForExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(DesktopsDisplay, DesktopsDisplaySimulation, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) { return info.param ? "Chinese" : "English"; });

}  // namespace
}  // namespace editor_test
