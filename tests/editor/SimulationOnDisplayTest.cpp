// F5 in the real `tavolex` on an X server of its own, as a person uses it: the sample project
// runs as a simulated panel in a runtime copy of the editor, talking Modbus/TCP to a slave on
// loopback; a click on the panel's word button writes the slave's register, and closing the
// panel ends the copy, whose file is then gone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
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
  const tool_test::ToolRun touch =
      tool_test::RunProgram(TAVOLEX_TVX, "sim-run '" + sample + "' --tcp " + endpoint + " --seconds 1 --touch " +
                                             std::to_string(button.x) + "," + std::to_string(button.y));
  std::smatch write;
  if (!std::regex_search(touch.output, write,
                         std::regex("write registers station [0-9]+ first ([0-9]+) count 1 value ([0-9]+)")))
    return std::nullopt;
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

using SimulationDisplay = EditorDisplay;

TEST_F(SimulationDisplay, F5RunsThePanelThatWritesTheSlaveAndLeavesNoCopy) {
  CModbusSlave slave;
  ASSERT_TRUE(slave.StartTcp(0, 1));
  const std::string sample = m_folder / "sample.RVLM";
  ASSERT_EQ(tool_test::RunProgram(TAVOLEX_TVX, "new --device 2020 --plc 2001 --sample '" + sample + "'").exitCode, 0);
  const std::optional<tagWordButton> button = FindWordButton(sample, slave.GetPort());
  ASSERT_TRUE(button) << "the tool's run found no word button writing one register";
  // Whatever the tool's touch wrote is undone, so only the panel's click can set it again.
  slave.SetRegister(button->address, static_cast<uint16_t>(button->value + 1));

  // The runtime copy reads the same profile as the editor: Modbus/TCP to the slave.
  std::filesystem::create_directories(m_folder / "state");
  std::ofstream(m_folder / "state/Tavolex.INI", std::ios::binary)
      << "[SYSTEM_LANGUANGE]\r\nKEY_LANGUAGE=0\r\n[HMI_RUN_ATTRIBUTES]\r\nDEF_PARAM_USB_MODE=3\r\n"
      << "DEF_PARAM_TCP_IP=127.0.0.1\r\nDEF_PARAM_TCP_PORT=" << slave.GetPort() << "\r\n";
  const std::string runtimePlaces = m_folder / "runtime-places.txt";
  m_environment.Set("TAVOLEX_RUNTIME_PLACES", runtimePlaces);
  const std::string shot = m_folder / "failed.xwd";

  CRunningEditor editor(m_program, m_folder.Path(), {sample});
  ASSERT_TRUE(editor.WaitForPlaces(ShowsFrame)) << editor.Places();
  const std::optional<tagShownWindow> frame = WindowWithPart(editor.Windows(), "menu 0");
  ASSERT_TRUE(frame && editor.ShownOnServer(frame->place)) << editor.Places();

  // F5 with the pointer on the editor's window, which then has the keyboard; the waiting
  // window's Stop button is 100.
  const auto waiting = [](const std::string& places) { return Lists(places, "100 "); };
  bool pressed = false;
  for (int attempt = 0; attempt < 3 && !pressed; ++attempt) {
    const std::optional<tagShownWindow> client = Shown(editor, "59648");
    ASSERT_TRUE(client) << editor.Places();
    test::Shell("xdotool mousemove " + Centre(client->place) + " key F5");
    pressed = editor.WaitForPlaces(waiting);
  }
  ASSERT_TRUE(pressed) << editor.Places();

  // The runtime copy: a child of the editor, running from the private folder.
  pid_t runtime = -1;
  ASSERT_TRUE(test::WaitFor(
      [&] {
        for (pid_t child : ChildProcessesOf(editor.Pid()))
          if (ProgramPathOf(child).find("/~HMIR_") != std::string::npos) runtime = child;
        return runtime > 0;
      },
      kSimulationWaitSeconds))
      << "no runtime copy started";
  const std::string copy = ProgramPathOf(runtime);
  EXPECT_TRUE(std::regex_search(copy, std::regex("/tavolex-run-[^/]+/~HMIR_[0-9]{12}_[0-9A-F]+\\.exe$"))) << copy;
  EXPECT_EQ(copy.find(m_folder / "bin"), std::string::npos) << "the copy is beside the editor: " << copy;
  EXPECT_TRUE(std::filesystem::exists(copy));

  std::optional<tagShownWindow> panel;
  ASSERT_TRUE(test::WaitFor([&] { return (panel = RuntimeSimulationWindow(ReadAll(runtimePlaces))).has_value(); },
                            kSimulationWaitSeconds))
      << ReadAll(runtimePlaces);
  const CDlgHMIExecute::tagGeometry geometry = CDlgHMIExecute::ComputeGeometry(800, 480, true);
  ASSERT_EQ(panel->place.right - panel->place.left, geometry.width) << ReadAll(runtimePlaces);
  ASSERT_TRUE(test::ServerShowsWindowAt(runtime, panel->place, runtimePlaces + ".geometry"))
      << "the panel window is not shown where its places say";

  // A click on the word button; the slave's register takes the button's value. A click that
  // came before the panel took touches is made again.
  const int x = panel->place.left + geometry.panel.left + button->x;
  const int y = panel->place.top + geometry.panel.top + button->y;
  bool written = false;
  for (int attempt = 0; attempt < 3 && !written; ++attempt) {
    test::Shell("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1");
    written = test::WaitFor([&] { return slave.GetRegister(button->address) == button->value; }, kSimulationWaitSeconds / 3);
  }
  if (!written) SaveSimulationScreen(m_server.Display(), shot);
  ASSERT_TRUE(written) << "register " << button->address << " holds " << slave.GetRegister(button->address)
                       << ", not " << button->value << "; screen in " << shot;

  // The panel's exit button: the copy ends, the waiting window closes, the copy's file goes.
  const std::optional<RECT> exit = RuntimeControlPlace(ReadAll(runtimePlaces), "257");
  ASSERT_TRUE(exit) << ReadAll(runtimePlaces);
  bool ended = false;
  for (int attempt = 0; attempt < 3 && !ended; ++attempt) {
    test::Shell("xdotool mousemove " + Centre(*exit) + " click 1");
    ended = test::WaitFor([&] { return kill(runtime, 0) != 0 || ProgramPathOf(runtime).empty(); }, kSimulationWaitSeconds / 3);
  }
  if (!ended) SaveSimulationScreen(m_server.Display(), shot);
  ASSERT_TRUE(ended) << "the runtime copy still runs; screen in " << shot;
  EXPECT_TRUE(editor.WaitForPlaces([&](const std::string& places) { return !waiting(places); })) << editor.Places();
  EXPECT_TRUE(test::WaitFor([&] { return !std::filesystem::exists(copy); }, kSimulationWaitSeconds)) << copy;
  EXPECT_TRUE(ShowsFrame(editor.Places()));
  editor.Signal(SIGTERM);
  EXPECT_EQ(editor.WaitForExit(), 0);
}

}  // namespace
}  // namespace editor_test
