// The real `tavolex` under a window manager (openbox), as on a person's desktop: a dialog and
// the message box over it stay in front of the windows they disable and take the keyboard
// when those are clicked; the window manager reads which window owns which and what kind each
// is; the main window's caption shows it active again after a restore; the end asked for by
// SIGTERM is not lost while the editor starts.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "editor/support/EditorDesktop.h"
#include "platform/ui/SysColors.h"
#include "support/ToolRun.h"

namespace editor_test {
namespace {

// The X server's id of the editor's (or another program's) visible window at `place`, as
// `xdotool search` gives it (decimal); empty when none shows there within the limit.
std::string XWindowAt(pid_t program, const RECT& place, const std::string& scratch) {
  std::string found;
  test::WaitFor(
      [&] {
        const std::string ask = "for window in $(xdotool search --onlyvisible --pid " + std::to_string(program) +
                                "); do xdotool getwindowgeometry --shell \"$window\"; done > '" + scratch + "'";
        if (test::Shell(ask) != 0) return false;
        std::map<std::string, long> values;
        std::ifstream lines(scratch);
        for (std::string line; std::getline(lines, line);) {
          const std::size_t equals = line.find('=');
          if (equals == std::string::npos) continue;
          values[line.substr(0, equals)] = std::atol(line.c_str() + equals + 1);
          if (line.rfind("HEIGHT=", 0) != 0) continue;
          if (values["X"] == place.left && values["Y"] == place.top && values["WIDTH"] == place.right - place.left &&
              values["HEIGHT"] == place.bottom - place.top) {
            found = std::to_string(values["WINDOW"]);
            return true;
          }
        }
        return false;
      },
      kWaitLimitMs / 1000);
  return found;
}

// How xprop names a window: 0x and its id in hexadecimal.
std::string Hex(const std::string& decimal) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%lx", std::stoul(decimal));
  return text;
}

// xprop's line for a property of a window ("-root" for the root).
std::string Property(const std::string& window, const std::string& name, const std::string& scratch) {
  const std::string target = window == "-root" ? window : "-id " + window;
  if (test::Shell("xprop " + target + " " + name + " > '" + scratch + "' 2>&1") != 0) return "";
  std::string text = ReadAll(scratch);
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

// The managed windows from the bottom of the stack to the top, as the manager lists them.
std::vector<std::string> Stacking(const std::string& scratch) {
  std::string list = Property("-root", "_NET_CLIENT_LIST_STACKING", scratch);
  std::replace(list.begin(), list.end(), ',', ' ');
  std::vector<std::string> windows;
  std::istringstream words(list.substr(std::min(list.size(), list.find('#') + 1)));
  for (std::string word; words >> word;) windows.push_back(word);
  return windows;
}

// Whether `upper` stands above `lower` in the manager's stack.
bool Above(const std::string& upper, const std::string& lower, const std::string& scratch) {
  const std::vector<std::string> stack = Stacking(scratch);
  const auto up = std::find(stack.begin(), stack.end(), Hex(upper));
  const auto low = std::find(stack.begin(), stack.end(), Hex(lower));
  return up != stack.end() && low != stack.end() && up > low;
}

bool Active(const std::string& window, const std::string& scratch) {
  const std::string line = Property("-root", "_NET_ACTIVE_WINDOW", scratch);
  return line.size() >= Hex(window).size() && line.compare(line.size() - Hex(window).size(), std::string::npos, Hex(window)) == 0;
}

// The manager takes X events in their order: once it has answered a request sent after a
// click (one desktop more), it has handled the click too.
bool ManagerCaughtUp(const std::string& scratch) {
  const std::string line = Property("-root", "_NET_NUMBER_OF_DESKTOPS", scratch);
  const std::size_t equals = line.find('=');
  if (equals == std::string::npos) return false;
  const std::string wanted = std::to_string(std::atoi(line.c_str() + equals + 1) + 1);
  if (test::Shell("xdotool set_num_desktops " + wanted) != 0) return false;
  return test::WaitFor([&] { return Property("-root", "_NET_NUMBER_OF_DESKTOPS", scratch) == "_NET_NUMBER_OF_DESKTOPS(CARDINAL) = " + wanted; },
                       kWaitLimitMs / 1000);
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// What the window manager reads of an owned modal window: its owner, that it is a dialog and
// that it is modal.
void ExpectModalOf(const std::string& window, const std::string& owner, const std::string& scratch, const std::string& what) {
  EXPECT_TRUE(Contains(Property(window, "WM_TRANSIENT_FOR", scratch), "window id # " + Hex(owner))) << what;
  EXPECT_TRUE(Contains(Property(window, "_NET_WM_WINDOW_TYPE", scratch), "_NET_WM_WINDOW_TYPE_DIALOG")) << what;
  EXPECT_TRUE(Contains(Property(window, "_NET_WM_STATE", scratch), "_NET_WM_STATE_MODAL")) << what;
}

// A program's own window: owned by none, of the normal kind.
void ExpectProgramsOwn(const std::string& window, const std::string& scratch, const std::string& what) {
  EXPECT_TRUE(Contains(Property(window, "WM_TRANSIENT_FOR", scratch), "not found")) << what;
  EXPECT_TRUE(Contains(Property(window, "_NET_WM_WINDOW_TYPE", scratch), "_NET_WM_WINDOW_TYPE_NORMAL")) << what;
}

std::string Click(POINT at) { return "xdotool mousemove " + std::to_string(at.x) + " " + std::to_string(at.y) + " click 1"; }

bool Within(POINT point, const RECT& place) {
  return point.x >= place.left && point.x < place.right && point.y >= place.top && point.y < place.bottom;
}

// The message box listed first (the topmost window) while one shows: the window whose line
// the box's text follows.
std::optional<tagShownWindow> ShownBox(const std::string& places) {
  std::istringstream lines(places);
  std::string previous;
  for (std::string line; std::getline(lines, line); previous = line)
    if (line.rfind("text ", 0) == 0) {
      const std::vector<tagShownWindow> windows = ParsePlaces(previous);
      return windows.empty() ? std::nullopt : std::optional<tagShownWindow>(windows.front());
    }
  return std::nullopt;
}

// File > New's project settings over the main window, and the box of a wrong Default Station
// over the settings: each keeps in front of the window it disables when a person clicks that
// one, and takes the keyboard, and the manager reads which owns which.
TEST(DesktopHabitsDisplay, ADialogAndItsBoxStayInFrontOfWhatTheyDisable) {
  CEditorDesktop desktop;
  if (!desktop.Start()) return;
  const std::string scratch = desktop.In("xprop.txt");
  CRunningEditor editor(desktop.Program(), desktop.Folder());
  ASSERT_TRUE(editor.WaitForPlaces(ShowsFrame)) << editor.Places();
  const tagShownWindow frame = *WindowWithPart(editor.Windows(), "menu 0");
  ASSERT_TRUE(editor.ShownOnServer(frame.place)) << desktop.Failed(editor, "started");
  const std::string main = XWindowAt(editor.Pid(), frame.place, scratch);
  ASSERT_FALSE(main.empty());
  ExpectProgramsOwn(main, scratch, "main window");

  ASSERT_TRUE(SendKeysWithin(editor, frame.place, "ctrl+n")) << desktop.Failed(editor, "keys for ctrl+n");
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) { return Lists(places, "6005 Edit "); }))
      << desktop.Failed(editor, "ctrl+n");
  const tagShownWindow dialog = *CaptionedWindowHolding(editor.Windows(), "6005");
  const std::string settings = XWindowAt(editor.Pid(), dialog.place, scratch);
  ASSERT_FALSE(settings.empty()) << desktop.Failed(editor, "settings on the server");
  ExpectModalOf(settings, main, scratch, "project settings");

  // A click on the main window beside the dialog.
  const RECT client = Shown(editor, "59648")->place;
  const POINT beside{client.left + 20, client.bottom - 20};
  ASSERT_FALSE(Within(beside, dialog.place));
  ASSERT_EQ(test::Shell(Click(beside)), 0);
  ASSERT_TRUE(ManagerCaughtUp(scratch));
  EXPECT_TRUE(Above(settings, main, scratch)) << desktop.Failed(editor, "main window clicked");
  EXPECT_TRUE(test::WaitFor([&] { return Active(settings, scratch); }, kWaitLimitMs / 1000))
      << desktop.Failed(editor, "settings active");

  // "abc" as the Default Station, and OK by Enter: the box says it is wrong.
  const auto stationField = [](const std::vector<tagShownWindow>& windows) {
    return *std::find_if(windows.begin(), windows.end(),
                         [](const tagShownWindow& window) { return window.id == "6005" && window.className == "Edit"; });
  };
  const RECT station = stationField(editor.Windows()).place;
  ASSERT_EQ(test::Shell(Click(POINT{(station.left + station.right) / 2, (station.top + station.bottom) / 2})), 0);
  ASSERT_TRUE(SendKeysWhenFocused(editor, "ctrl+a", [&](const tagShownWindow& holder) { return SameRect(holder.place, station); }))
      << desktop.Failed(editor, "station field");
  ASSERT_EQ(test::Shell("xdotool type abc"), 0);
  ASSERT_TRUE(SendKeysWithin(editor, dialog.place, "Return")) << desktop.Failed(editor, "keys for OK");
  std::optional<tagShownWindow> box;
  ASSERT_TRUE(editor.WaitForPlaces([&](const std::string& places) { return (box = ShownBox(places)).has_value(); }))
      << desktop.Failed(editor, "box");
  const std::string boxWindow = XWindowAt(editor.Pid(), box->place, scratch);
  ASSERT_FALSE(boxWindow.empty()) << desktop.Failed(editor, "box on the server");
  ExpectModalOf(boxWindow, settings, scratch, "message box");

  // A click on the settings beside the box: the box stays in front and keeps the keys.
  const POINT onDialog{dialog.place.left + 20, dialog.place.top + 60};
  ASSERT_TRUE(Within(onDialog, dialog.place) && !Within(onDialog, box->place));
  ASSERT_EQ(test::Shell(Click(onDialog)), 0);
  ASSERT_TRUE(ManagerCaughtUp(scratch));
  EXPECT_TRUE(Above(boxWindow, settings, scratch)) << desktop.Failed(editor, "settings clicked");
  EXPECT_TRUE(Above(settings, main, scratch)) << desktop.Failed(editor, "settings clicked");
  EXPECT_TRUE(test::WaitFor([&] { return Active(boxWindow, scratch); }, kWaitLimitMs / 1000))
      << desktop.Failed(editor, "box active");

  // Enter answers the box, Escape then closes the settings.
  ASSERT_TRUE(SendKeysWithin(editor, box->place, "Return")) << desktop.Failed(editor, "keys for the box");
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) { return !ShownBox(places); }))
      << desktop.Failed(editor, "box answered");
  ASSERT_TRUE(SendKeysWithin(editor, dialog.place, "Escape")) << desktop.Failed(editor, "keys for the settings");
  EXPECT_TRUE(editor.WaitForPlaces([](const std::string& places) { return !Lists(places, "6005 "); }))
      << desktop.Failed(editor, "settings closed");
  editor.Signal(SIGTERM);
  EXPECT_GE(editor.WaitForExit(), 0);
}

// F5 runs the project in a runtime copy of the editor; its places file lists the panel's window
// as the line before the panel's exit button (257).
std::optional<tagShownWindow> PanelWindow(const std::string& places) {
  std::optional<tagShownWindow> window;
  for (const tagShownWindow& shown : ParsePlaces(places)) {
    if (shown.id == "0" || shown.parts.count("close")) window = shown;
    if (shown.id == "257" && window) return window;
  }
  return std::nullopt;
}

pid_t RuntimeCopyOf(pid_t editor) {
  std::error_code ignored;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(editor) + "/task", ignored)) {
    std::ifstream list(task.path() / "children");
    for (pid_t child = 0; list >> child;)
      if (std::filesystem::read_symlink("/proc/" + std::to_string(child) + "/exe", ignored).string().find("/~HMIR_") !=
          std::string::npos)
        return child;
  }
  return -1;
}

// F5: the editor's waiting window is its own modal dialog; the simulated panel is the runtime
// copy's own window, owned by no window of the editor, of the normal kind.
TEST(DesktopHabitsDisplay, TheSimulationShowsAsAProgramsOwnWindowBesideTheEditorsWaitingWindow) {
  CEditorDesktop desktop;
  if (!desktop.Start()) return;
  const std::string scratch = desktop.In("xprop.txt");
  const std::string project = desktop.In("s.RVLM");
  const std::string runtimePlaces = desktop.In("runtime-places.txt");
  ASSERT_EQ(tool_test::RunProgram(TAVOLEX_TVX, "new --device 2020 --plc 2001 --sample '" + project + "'").exitCode, 0);
  test::ScopedEnvironment environment;
  environment.Set("TAVOLEX_RUNTIME_PLACES", runtimePlaces);
  CRunningEditor editor(desktop.Program(), desktop.Folder(), {project});
  ASSERT_TRUE(editor.WaitForPlaces(ShowsFrame)) << editor.Places();
  const tagShownWindow frame = *WindowWithPart(editor.Windows(), "menu 0");
  ASSERT_TRUE(editor.ShownOnServer(frame.place)) << desktop.Failed(editor, "started");
  const std::string main = XWindowAt(editor.Pid(), frame.place, scratch);
  ASSERT_FALSE(main.empty());
  ASSERT_TRUE(SendKeysWithin(editor, frame.place, "F5")) << desktop.Failed(editor, "keys for F5");
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) { return Lists(places, "100 "); }))
      << desktop.Failed(editor, "waiting window");
  const tagShownWindow waiting = *CaptionedWindowHolding(editor.Windows(), "100");
  const std::string waitingWindow = XWindowAt(editor.Pid(), waiting.place, scratch);
  ASSERT_FALSE(waitingWindow.empty()) << desktop.Failed(editor, "waiting window on the server");
  ExpectModalOf(waitingWindow, main, scratch, "waiting window");

  pid_t runtime = -1;
  ASSERT_TRUE(test::WaitFor([&] { return (runtime = RuntimeCopyOf(editor.Pid())) > 0; }, kWaitLimitMs / 1000))
      << desktop.Failed(editor, "runtime copy");
  std::optional<tagShownWindow> panel;
  ASSERT_TRUE(test::WaitFor([&] { return (panel = PanelWindow(ReadAll(runtimePlaces))).has_value(); }, kWaitLimitMs / 1000))
      << desktop.Failed(editor, "panel window") << ReadAll(runtimePlaces);
  const std::string panelWindow = XWindowAt(runtime, panel->place, scratch);
  ASSERT_FALSE(panelWindow.empty()) << desktop.Failed(editor, "panel on the server");
  ExpectProgramsOwn(panelWindow, scratch, "simulated panel");

  // The copy ends as a person's close ends it, the waiting window with it.
  kill(runtime, SIGTERM);
  EXPECT_TRUE(editor.WaitForPlaces([](const std::string& places) { return !Lists(places, "100 "); }))
      << desktop.Failed(editor, "waiting window closed");
  editor.Signal(SIGTERM);
  EXPECT_GE(editor.WaitForExit(), 0);
}

// The caption's colour at its middle row, a little left of its buttons, on the screen now.
std::optional<std::uint32_t> CaptionPixel(const tagShownWindow& frame, const std::string& dump) {
  test::Picture screen;
  if (test::Shell("xwd -root -silent -out '" + dump + "'") != 0 || !test::ReadWindowDump(dump, screen)) return std::nullopt;
  const RECT& minimise = frame.parts.at("minimise");
  return screen.At(static_cast<int>(minimise.left - 40), static_cast<int>((minimise.top + minimise.bottom) / 2));
}

// Minimised and brought back by the window manager, the main window has the keyboard and its
// caption shows it active again.
TEST(DesktopHabitsDisplay, TheCaptionShowsActiveAgainAfterARestore) {
  CEditorDesktop desktop;
  if (!desktop.Start()) return;
  const std::string scratch = desktop.In("xprop.txt");
  const std::string dump = desktop.In("screen.xwd");
  const std::string project = desktop.In("p.RVLM");
  ASSERT_EQ(tool_test::RunProgram(TAVOLEX_TVX, "new --device 2020 --plc 2001 '" + project + "'").exitCode, 0);
  CRunningEditor editor(desktop.Program(), desktop.Folder(), {project});
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) { return ShowsFrame(places) && FocusHolder(places); }))
      << editor.Places();
  const tagShownWindow frame = *WindowWithPart(editor.Windows(), "menu 0");
  ASSERT_TRUE(editor.ShownOnServer(frame.place)) << desktop.Failed(editor, "started");
  const std::string main = XWindowAt(editor.Pid(), frame.place, scratch);
  ASSERT_FALSE(main.empty());
  const COLORREF active = GetSysColor(COLOR_ACTIVECAPTION);
  const std::uint32_t activePixel = (GetRValue(active) << 16) | (GetGValue(active) << 8) | GetBValue(active);
  ASSERT_TRUE(test::WaitFor([&] { return CaptionPixel(frame, dump) == activePixel; }, kWaitLimitMs / 1000))
      << desktop.Failed(editor, "active at the start");

  ASSERT_EQ(test::Shell("xdotool windowminimize " + main), 0);
  ASSERT_TRUE(test::WaitFor([&] { return test::Shell("xwininfo -id " + main + " | grep -q IsUnMapped") == 0; },
                            kWaitLimitMs / 1000))
      << desktop.Failed(editor, "minimised");
  ASSERT_EQ(test::Shell("xdotool windowactivate " + main), 0);
  ASSERT_TRUE(editor.WaitForPlaces([&](const std::string& places) { return FocusHolder(places).has_value(); }))
      << desktop.Failed(editor, "restored with the keys");
  std::optional<std::uint32_t> pixel;
  EXPECT_TRUE(test::WaitFor([&] { return (pixel = CaptionPixel(frame, dump)) == activePixel; }, kWaitLimitMs / 1000))
      << std::hex << pixel.value_or(0) << " " << desktop.Failed(editor, "restored");
  editor.Signal(SIGTERM);
  EXPECT_GE(editor.WaitForExit(), 0);
}

// A project that does not open: its box answered, the editor goes on to its splash and a new
// project; SIGTERM then ends it, the first time.
TEST(DesktopHabitsDisplay, SigtermAfterAFailedOpenEndsTheEditor) {
  CEditorDesktop desktop;
  if (!desktop.Start()) return;
  const std::string broken = desktop.In("broken.RVLM");
  std::ofstream(broken, std::ios::binary) << std::string(300, '\x5a');
  CRunningEditor editor(desktop.Program(), desktop.Folder(), {broken});
  std::optional<tagShownWindow> box;
  ASSERT_TRUE(editor.WaitForPlaces([&](const std::string& places) { return (box = ShownBox(places)).has_value(); }))
      << desktop.Failed(editor, "box");
  ASSERT_TRUE(SendKeysWithin(editor, box->place, "Return")) << desktop.Failed(editor, "keys for the box");
  // The splash (a window without a caption over the hidden main window), or the main window
  // once the splash has gone.
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) {
    const std::vector<tagShownWindow> windows = ParsePlaces(places);
    return !ShownBox(places) && !windows.empty() && (ShowsFrame(places) || !windows.front().parts.count("close"));
  })) << desktop.Failed(editor, "box answered");
  editor.Signal(SIGTERM);
  EXPECT_GE(editor.WaitForExit(), 0) << "the editor did not end on the first SIGTERM";
}

}  // namespace
}  // namespace editor_test
