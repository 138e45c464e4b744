// A person's first hour with the real `tavolex` on an X server of its own, driven with xdotool:
// controls of each family inserted from the toolbars on a new Modbus project, one bound to a
// coil chosen from the pane's list, and the saved project compiles; pages switched by keys and
// by the page list show what `tvx render-editor` draws of them, each window filling the main
// window; the project saved and the editor closed comes back, on its page, when the editor
// starts with no file; F1 without the manual says so. Every step waits on the places the editor
// writes or on the saved file, and a click that may have missed is given again.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "editor/support/EditorOnDisplay.h"
#include "editor/support/GestureProject.h"
#include "editor/support/PagesOnDisplay.h"
#include "platform/win/CodePage.h"
#include "support/ToolChild.h"
#include "support/ToolRun.h"

namespace editor_test {
namespace first_hour {
namespace {

constexpr int kModbus = 9000;

// The controls the saved project holds on `screen`, as `tvx edit` lists them.
std::size_t SavedControlCount(const std::string& project, const std::string& scratch, int screen) {
  const std::string listing = tool_test::RunProgram(TAVOLEX_TVX, "edit '" + project + "' '" + scratch + "' --screen " +
                                                                     std::to_string(screen) + " clear-selection")
                                  .output;
  std::size_t count = 0;
  for (std::size_t at = listing.find("  control "); at != std::string::npos; at = listing.find("  control ", at + 1))
    ++count;
  return count;
}

// The port and station a project starts new controls on, as `tvx dump` lists its parameters
// (parameter 16 only when it is not COM1).
std::string DefaultPortAndStation(const std::string& project) {
  const std::string dump = tool_test::RunProgram(TAVOLEX_TVX, "dump '" + project + "'").output;
  std::smatch port, station;
  const bool hasPort = std::regex_search(dump, port, std::regex("\n16=([0-9]+)\n"));
  const bool hasStation = std::regex_search(dump, station, std::regex("\n17=([0-9]+)\n"));
  return "COM" + std::to_string(1 + (hasPort ? std::stoi(port[1]) : 0)) + " station " +
         (hasStation ? station[1].str() : std::string("0"));
}

// The OK button of the dialog that holds `control`: the first window with id 1 after it.
std::optional<tagShownWindow> OkAfter(const CRunningEditor& editor, const std::string& control) {
  bool seen = false;
  for (const tagShownWindow& window : editor.Windows()) {
    seen = seen || window.id == control;
    if (seen && window.id == "1") return window;
  }
  return std::nullopt;
}

// The simulated panel's window in the runtime copy's places: the one before its exit button.
std::optional<tagShownWindow> PanelWindow(const std::string& places) {
  std::optional<tagShownWindow> window;
  for (const tagShownWindow& shown : ParsePlaces(places)) {
    if (shown.id == "0" || shown.parts.count("close")) window = shown;
    if (shown.id == "257" && window) return window;
  }
  return std::nullopt;
}

class FirstHourDisplay : public PagesDisplay {
 protected:
  // A person's desktop has a window manager: the dialogs of the walk show under one.
  void SetUp() override {
    PagesDisplay::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    StartWindowManager();
  }

  // Clicks the toolbar button of the insert command, then drags the control out in the view;
  // again until the saved project has `count` controls on `screen`.
  bool Insert(CRunningEditor& editor, int command, RECT place, std::size_t count, int screen = 0) {
    const std::string button = "button " + std::to_string(command);
    const std::string checked = "checked " + std::to_string(command);
    for (int attempt = 0; attempt < 3; ++attempt) {
      // The tool is taken (its button shows checked) before the drag: a drag that comes first
      // would select instead, and a second click would put the tool down again.
      for (int click = 0; click < 3 && !Lists(editor.Places(), checked + " "); ++click) {
        const std::optional<tagShownWindow> bar = WindowWithPart(editor.Windows(), button);
        if (!bar || !editor.HolderShownOnServer(bar->parts.at(button))) return false;
        if (test::Shell("xdotool mousemove " + Centre(bar->parts.at(button)) + " click 1") != 0) return false;
        editor.WaitForPlaces([&](const std::string& places) { return Lists(places, checked + " "); });
      }
      if (!Lists(editor.Places(), checked + " ") || !WaitForKeys(editor)) return false;
      if (test::Shell("xdotool mousemove " + At(editor, place.left, place.top) + " mousedown 1 mousemove " +
                      At(editor, (place.left + place.right) / 2, (place.top + place.bottom) / 2) + " mousemove " +
                      At(editor, place.right, place.bottom) + " mouseup 1") != 0)
        return false;
      // The save follows the insertion by a while on a loaded machine, and its keys may be
      // lost while the view takes the drag's end: Ctrl+S again, never a second insertion (one
      // control too many), until the file shows the control or the insertion is plainly lost.
      std::size_t saved = 0;
      for (int save = 0; save < 3; ++save) {
        if (!SendKeysWhenFocused(editor, "ctrl+s")) return false;
        if (test::WaitFor([&] { return (saved = SavedControlCount(m_project, m_scratch, screen)) >= count; },
                          kWaitLimitMs / 3000))
          return saved == count;
      }
    }
    return false;
  }

  // Opens the row's list with a click and picks the entry; false when the list shows no such
  // entry. `entries` is how many the open list showed.
  bool PickRowEntry(CRunningEditor& editor, const std::string& name, int entry, int& entries) {
    const std::string row = "row " + std::to_string(entry);
    // The pane fills its rows for the selected control a while after the insertion.
    if (!editor.WaitForPlaces([&](const std::string& places) { return ValueField(ParsePlaces(places), name).has_value(); }))
      return false;
    for (int attempt = 0; attempt < 3; ++attempt) {
      const std::optional<tagShownWindow> field = ValueField(editor.Windows(), name);
      if (!field || !editor.HolderShownOnServer(field->place)) return false;
      if (field->parts.count("row 0") && !SendKeysWhenFocused(editor, "Escape")) return false;
      if (test::Shell("xdotool mousemove " + Centre(field->place) + " click 1") != 0) return false;
      if (!editor.WaitForPlaces([&](const std::string&) {
            const std::optional<tagShownWindow> open = ValueField(editor.Windows(), name);
            return open && open->parts.count("row 0");
          }))
        continue;
      const std::optional<tagShownWindow> open = ValueField(editor.Windows(), name);
      entries = 0;
      while (open->parts.count("row " + std::to_string(entries))) ++entries;
      if (!open->parts.count(row)) return false;
      if (test::Shell("xdotool mousemove " + Centre(open->parts.at(row)) + " click 1") != 0) return false;
      if (editor.WaitForPlaces([&](const std::string&) {
            const std::optional<tagShownWindow> closed = ValueField(editor.Windows(), name);
            return closed && !closed->parts.count("row 0");
          }))
        return true;
    }
    return false;
  }

  std::string m_scratch;
};

// Six families from the toolbars on a new Modbus project: each new control starts on an
// address its PLC accepts, the bit button's coil list offers that PLC's types, and the saved
// project compiles without an error.
TEST_F(FirstHourDisplay, ControlsFromTheToolbarsBindToThePLCAndCompile) {
  m_project = m_folder / "p.RVLM";
  m_scratch = m_folder / "scratch.RVLM";
  ASSERT_EQ(tool_test::RunProgram(TAVOLEX_TVX, "new --device 2020 --plc " + std::to_string(kModbus) + " '" + m_project + "'")
                .exitCode,
            0);
  CRunningEditor editor(m_program, m_folder.Path(), {m_project});
  ASSERT_TRUE(Started(editor)) << SeenAtFailure(editor, "open");
  // Bit button, number, light, text, trend curve, alarm list, each in a place of its own.
  const struct {
    int command;
    RECT place;
  } controls[] = {{1107, {20, 20, 120, 60}},   {1112, {150, 20, 250, 50}}, {1111, {280, 20, 320, 60}},
                  {1105, {350, 20, 450, 50}},  {1119, {20, 100, 300, 260}}, {1121, {330, 100, 700, 260}}};
  std::size_t count = 0;
  for (const auto& control : controls) {
    ASSERT_TRUE(Insert(editor, control.command, control.place, ++count))
        << SeenAtFailure(editor, "insert " + std::to_string(control.command));
    if (control.command != 1107) continue;
    // The bit button is selected: its coil list holds the PLC's coil types and the panel's own.
    int entries = 0;
    ASSERT_TRUE(PickRowEntry(editor, "Coil", 1, entries)) << entries << " entries; " << SeenAtFailure(editor, "coil");
    EXPECT_GE(entries, 2);
  }
  ASSERT_TRUE(SendKeysWhenFocused(editor, "ctrl+s")) << SeenAtFailure(editor, "keys ctrl+s");
  const std::string package = m_folder / "p.bin";
  tool_test::ToolRun compiled;
  ASSERT_TRUE(test::WaitFor(
      [&] { return (compiled = tool_test::RunProgram(TAVOLEX_TVX, "compile '" + m_project + "' '" + package + "'")).exitCode == 0; },
      60))
      << compiled.output;
  editor.Signal(SIGTERM);
  EXPECT_GE(editor.WaitForExit(), 0);
}

// A second page reached by keys and by the page list, both ways: the view shows each page as
// the drawing of it does, at once, in a window that fills the main window.
TEST_F(FirstHourDisplay, PagesShowWhatTheyHold) {
  m_project = m_folder / "s.RVLM";
  ASSERT_EQ(tool_test::RunProgram(TAVOLEX_TVX, "new --device 2020 --plc 2001 --sample '" + m_project + "'").exitCode, 0);
  CRunningEditor editor(m_program, m_folder.Path(), {m_project});
  ASSERT_TRUE(Started(editor)) << SeenAtFailure(editor, "open");
  // The mouse away from the view, so that no control shows hot.
  ASSERT_EQ(test::Shell("xdotool mousemove " + std::to_string(m_frame.right - 5) + " " + std::to_string(m_frame.bottom - 5)),
            0);
  EXPECT_TRUE(FillsTheClientArea(editor.Windows())) << SeenAtFailure(editor, "first window");
  ASSERT_TRUE(ShowsScreen(editor, 0)) << SeenAtFailure(editor, "screen 0");
  ASSERT_TRUE(SendKeysWhenFocused(editor, "ctrl+Right")) << SeenAtFailure(editor, "keys ctrl+Right");
  ASSERT_TRUE(ShowsScreen(editor, 1)) << SeenAtFailure(editor, "ctrl+Right");
  EXPECT_TRUE(FillsTheClientArea(editor.Windows())) << SeenAtFailure(editor, "second window");
  ASSERT_TRUE(SendKeysWhenFocused(editor, "ctrl+Left")) << SeenAtFailure(editor, "keys ctrl+Left");
  ASSERT_TRUE(ShowsScreen(editor, 0)) << SeenAtFailure(editor, "ctrl+Left");
  ASSERT_TRUE(PickPage(editor, 1)) << SeenAtFailure(editor, "page list");
  ASSERT_TRUE(ShowsScreen(editor, 1)) << SeenAtFailure(editor, "page list");
  // Saved first: the page shown is a change of the project, which the end would ask about.
  ASSERT_TRUE(SavedOnScreen(editor, 1)) << SeenAtFailure(editor, "saved");
  editor.Signal(SIGTERM);
  EXPECT_GE(editor.WaitForExit(), 0);
}

// Saved on its second page and closed, the project comes back when the editor starts with no
// file: on that page, its window filling the main window. F1 without the manual says that it
// is not installed.
TEST_F(FirstHourDisplay, TheProjectComesBackAsItWasLeft) {
  m_project = m_folder / "s.RVLM";
  ASSERT_EQ(tool_test::RunProgram(TAVOLEX_TVX, "new --device 2020 --plc 2001 --sample '" + m_project + "'").exitCode, 0);
  {
    CRunningEditor editor(m_program, m_folder.Path(), {m_project});
    ASSERT_TRUE(Started(editor)) << SeenAtFailure(editor, "open");
    ASSERT_TRUE(SendKeysWhenFocused(editor, "ctrl+Right")) << SeenAtFailure(editor, "keys ctrl+Right");
    ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) { return ChosenRow(places, kPageList) == 1; }))
        << SeenAtFailure(editor, "ctrl+Right");
    ASSERT_TRUE(SavedOnScreen(editor, 1)) << SeenAtFailure(editor, "saved");
    // The main window's close button, as a person ends the editor.
    const std::optional<tagShownWindow> frame = WindowWithPart(editor.Windows(), "menu 0");
    ASSERT_TRUE(frame && frame->parts.count("close"));
    ASSERT_EQ(test::Shell("xdotool mousemove " + Centre(frame->parts.at("close")) + " click 1"), 0);
    ASSERT_EQ(editor.WaitForExit(), 0);
  }
  std::filesystem::remove(m_folder / "bin/Manual.pdf");
  CRunningEditor editor(m_program, m_folder.Path());
  ASSERT_TRUE(Started(editor)) << SeenAtFailure(editor, "started again");
  EXPECT_TRUE(editor.WaitForPlaces([](const std::string& places) {
    return ChosenRow(places, kPageList) == 1 && FillsTheClientArea(ParsePlaces(places));
  })) << SeenAtFailure(editor, "came back");
  // The mouse away from the view, so that no control shows hot.
  ASSERT_EQ(test::Shell("xdotool mousemove " + std::to_string(m_frame.right - 5) + " " + std::to_string(m_frame.bottom - 5)),
            0);
  EXPECT_TRUE(ShowsScreen(editor, 1)) << SeenAtFailure(editor, "came back drawn");
  bool told = false;
  for (int attempt = 0; attempt < 3 && !told; ++attempt) {
    ASSERT_TRUE(SendKeysWhenFocused(editor, "F1")) << SeenAtFailure(editor, "keys F1");
    told = editor.WaitForPlaces([](const std::string& places) { return Lists(places, "text The manual is not installed."); });
  }
  EXPECT_TRUE(told) << SeenAtFailure(editor, "F1");
  EXPECT_FALSE(std::filesystem::exists(m_folder / "opened"));
  editor.Signal(SIGTERM);
  EXPECT_GE(editor.WaitForExit(), 0);
}


// File > New as a person makes a project: the model and the PLC chosen in the project
// settings, the project named by the first save. It starts new controls on the port and
// station `tvx new` gives. A control on its first page and a second page made with the page
// bar's button, with a control of its own; the view shows each page as the drawing of the
// saved file does, switched both ways by keys and by the page list.
TEST_F(FirstHourDisplay, NewProjectFromTheDialogAndItsSecondPage) {
  m_project = m_folder / "hour.RVLM";
  m_scratch = m_folder / "scratch.RVLM";
  CRunningEditor editor(m_program, m_folder.Path());
  ASSERT_TRUE(editor.WaitForPlaces(ShowsFrame)) << editor.Places();
  const std::optional<tagShownWindow> frame = WindowWithPart(editor.Windows(), "menu 0");
  ASSERT_TRUE(frame && editor.ShownOnServer(frame->place)) << SeenAtFailure(editor, "started");
  m_frame = frame->place;
  // Ctrl+N: the project settings (register rows from 6030); the 800 x 480 model is the third
  // of the model list, the Modbus PLC the second of the PLC list.
  ASSERT_TRUE(SendKeysWhenFocused(editor, "ctrl+n")) << SeenAtFailure(editor, "keys ctrl+n");
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) { return Lists(places, "6030 "); }))
      << SeenAtFailure(editor, "ctrl+n");
  ASSERT_TRUE(ChooseRow(editor, "6001", "row 2")) << SeenAtFailure(editor, "model");
  ASSERT_TRUE(ChooseRow(editor, "6002", "row 1")) << SeenAtFailure(editor, "PLC");
  ASSERT_TRUE(ClickUntil(
      editor,
      [&]() -> std::optional<RECT> {
        const auto ok = OkAfter(editor, "6030");
        return ok ? std::optional<RECT>(ok->place) : std::nullopt;
      },
      [](const std::string& places) { return !Lists(places, "6030 ") && FrontScreen(ParsePlaces(places)).has_value(); }))
      << SeenAtFailure(editor, "settings OK");
  // The first save asks for the name.
  ASSERT_TRUE(editor.ShownOnServer(m_frame)) << SeenAtFailure(editor, "project made");
  ASSERT_TRUE(SendKeysWhenFocused(editor, "ctrl+s")) << SeenAtFailure(editor, "keys ctrl+s");
  ASSERT_TRUE(editor.WaitForPlaces(ShowsOpenDialog)) << SeenAtFailure(editor, "save dialog");
  const std::optional<tagShownWindow> name = Shown(editor, "1152");
  ASSERT_TRUE(name && editor.HolderShownOnServer(name->place)) << SeenAtFailure(editor, "save dialog shown");
  ASSERT_TRUE(WaitForKeys(editor, [](const tagShownWindow& holder) { return holder.id == "1152"; }))
      << SeenAtFailure(editor, "the name field has the keys");
  ASSERT_EQ(test::Shell("xdotool type --delay 20 '" + m_project + "'"), 0);
  ASSERT_TRUE(SendKeysWhenFocused(editor, "Return")) << SeenAtFailure(editor, "keys Return");
  ASSERT_TRUE(editor.WaitForPlaces([&](const std::string& places) { return !ShowsOpenDialog(places); }))
      << SeenAtFailure(editor, "save dialog closed");
  // The file is written after the dialog closed, and nothing the places file says changes then.
  std::string dump;
  EXPECT_TRUE(test::WaitFor(
      [&] {
        dump = tool_test::RunProgram(TAVOLEX_TVX, "dump '" + m_project + "'").output;
        return dump.find("device: type 2020 ") != std::string::npos;
      },
      60))
      << dump;
  const std::string made = m_folder / "made.RVLM";
  ASSERT_EQ(tool_test::RunProgram(TAVOLEX_TVX, "new --device 2020 --plc " + std::to_string(kModbus) + " '" + made + "'")
                .exitCode,
            0);
  EXPECT_EQ(DefaultPortAndStation(m_project), DefaultPortAndStation(made));
  EXPECT_EQ(DefaultPortAndStation(m_project), "COM1 station 10");

  // A bit button on the first page, after a click beside the page gives the screen window the
  // keyboard again (the file dialog had it); a new page from the page bar (1003) with a light.
  const auto viewHasKeyboard = [](const std::string& places) {
    const std::vector<tagShownWindow> windows = ParsePlaces(places);
    const std::optional<tagScreenWindow> front = FrontScreen(windows);
    const std::optional<tagShownWindow> focus = WindowWithPart(windows, "focus");
    if (!front || !focus) return false;
    const RECT& at = focus->parts.at("focus");
    return at.left == front->view.left && at.top == front->view.top && at.right == front->view.right &&
           at.bottom == front->view.bottom;
  };
  for (int attempt = 0; attempt < 3 && !viewHasKeyboard(editor.Places()); ++attempt) {
    const RECT view = View(editor);
    ASSERT_TRUE(editor.HolderShownOnServer(view)) << SeenAtFailure(editor, "view shown");
    ASSERT_EQ(test::Shell("xdotool mousemove " + std::to_string(view.right - 20) + " " + std::to_string(view.bottom - 20) +
                          " click 1"),
              0);
    editor.WaitForPlaces(viewHasKeyboard);
  }
  ASSERT_TRUE(viewHasKeyboard(editor.Places())) << SeenAtFailure(editor, "the view has the keyboard");
  ASSERT_TRUE(Insert(editor, 1107, {20, 20, 160, 80}, 1)) << SeenAtFailure(editor, "button");
  ASSERT_TRUE(ClickUntil(
      editor,
      [&]() -> std::optional<RECT> {
        const std::optional<tagShownWindow> bar = WindowWithPart(editor.Windows(), "button 1003");
        return bar ? std::optional<RECT>(bar->parts.at("button 1003")) : std::nullopt;
      },
      [](const std::string& places) { return ChosenRow(places, kPageList) == 1; }))
      << SeenAtFailure(editor, "new page");
  ASSERT_TRUE(Insert(editor, 1111, {200, 150, 300, 250}, 1, 1)) << SeenAtFailure(editor, "light");
  ASSERT_TRUE(SavedOnScreen(editor, 1)) << SeenAtFailure(editor, "saved on page 2");
  EXPECT_EQ(SavedControlCount(m_project, m_scratch, 0), 1u);
  // The mouse away from the view, so that no control shows hot.
  ASSERT_EQ(test::Shell("xdotool mousemove " + std::to_string(m_frame.right - 5) + " " + std::to_string(m_frame.bottom - 5)),
            0);
  ASSERT_TRUE(ShowsScreen(editor, 1)) << SeenAtFailure(editor, "page 2");
  EXPECT_TRUE(FillsTheClientArea(editor.Windows())) << SeenAtFailure(editor, "page 2 window");
  ASSERT_TRUE(SendKeysWhenFocused(editor, "ctrl+Left")) << SeenAtFailure(editor, "keys ctrl+Left");
  ASSERT_TRUE(ShowsScreen(editor, 0)) << SeenAtFailure(editor, "ctrl+Left");
  ASSERT_TRUE(SendKeysWhenFocused(editor, "ctrl+Right")) << SeenAtFailure(editor, "keys ctrl+Right");
  ASSERT_TRUE(ShowsScreen(editor, 1)) << SeenAtFailure(editor, "ctrl+Right");
  ASSERT_TRUE(PickPage(editor, 0)) << SeenAtFailure(editor, "page list to page 1");
  ASSERT_TRUE(ShowsScreen(editor, 0)) << SeenAtFailure(editor, "page list, page 1");
  ASSERT_TRUE(PickPage(editor, 1)) << SeenAtFailure(editor, "page list to page 2");
  ASSERT_TRUE(ShowsScreen(editor, 1)) << SeenAtFailure(editor, "page list, page 2");
  ASSERT_TRUE(SavedOnScreen(editor, 1)) << SeenAtFailure(editor, "saved at the end");
  editor.Signal(SIGTERM);
  EXPECT_GE(editor.WaitForExit(), 0);
}

// Whether the keys go to the front screen's view: its line in the places carries the focus.
bool ViewHasTheKeys(const std::string& places) {
  for (const tagShownWindow& window : ParsePlaces(places))
    if (window.id == "59648" && window.className == "AfxWnd") return window.parts.count("focus") > 0;
  return false;
}

// A control's settings dialog (opened by a double click) and a message box (F1 without the
// manual) give the keys back to the view when they close: Ctrl+A then selects the page's
// controls without a click on the view first.
TEST_F(FirstHourDisplay, TheKeysGoBackToTheViewWhenADialogCloses) {
  m_project = m_folder / "s.RVLM";
  ASSERT_EQ(tool_test::RunProgram(TAVOLEX_TVX, "new --device 2020 --plc 2001 --sample '" + m_project + "'").exitCode, 0);
  std::filesystem::remove(m_folder / "bin/Manual.pdf");
  CRunningEditor editor(m_program, m_folder.Path(), {m_project});
  ASSERT_TRUE(Started(editor)) << SeenAtFailure(editor, "open");
  ASSERT_TRUE(editor.WaitForPlaces(ViewHasTheKeys)) << SeenAtFailure(editor, "view focused");
  const auto dialogShown = [](const std::string& places) { return Lists(places, "0 #32770 "); };
  const auto curve = [&]() -> std::optional<RECT> {
    const RECT view = View(editor);
    return RECT{view.left + 162, view.top + 322, view.left + 202, view.top + 342};
  };
  // The trend curve's channels dialog, from a double click on the curve once it is selected
  // (a double click that comes as the editor takes its first input may only select it).
  ASSERT_TRUE(ClickUntil(editor, curve, [](const std::string& places) { return Lists(places, "selected 20 "); }))
      << SeenAtFailure(editor, "curve selected");
  bool opened = false;
  for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
    const std::optional<RECT> at = curve();
    ASSERT_TRUE(at && editor.HolderShownOnServer(*at)) << editor.Places();
    ASSERT_EQ(test::Shell("xdotool mousemove " + Centre(*at) + " click --repeat 2 --delay 5 1"), 0);
    opened = editor.WaitForPlaces(dialogShown);
  }
  ASSERT_TRUE(opened) << SeenAtFailure(editor, "curve dialog");
  ASSERT_TRUE(SendKeysWhenFocused(editor, "Escape")) << SeenAtFailure(editor, "keys Escape");
  EXPECT_TRUE(editor.WaitForPlaces([&](const std::string& places) { return !dialogShown(places) && ViewHasTheKeys(places); }))
      << SeenAtFailure(editor, "curve dialog closed");
  // The message box of F1 without the manual, answered with Enter.
  ASSERT_TRUE(SendKeysWhenFocused(editor, "F1")) << SeenAtFailure(editor, "keys F1");
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) { return Lists(places, "text "); }))
      << SeenAtFailure(editor, "F1");
  ASSERT_TRUE(SendKeysWhenFocused(editor, "Return")) << SeenAtFailure(editor, "keys Return");
  EXPECT_TRUE(editor.WaitForPlaces([](const std::string& places) { return !Lists(places, "text ") && ViewHasTheKeys(places); }))
      << SeenAtFailure(editor, "message box closed");
  // The view takes Ctrl+A: every control of the page shows selected.
  const std::vector<tagSaved> controls = SavedControls(m_project, m_folder / "scratch.RVLM");
  ASSERT_FALSE(controls.empty());
  ASSERT_TRUE(SendKeysWhenFocused(editor, "ctrl+a")) << SeenAtFailure(editor, "keys ctrl+a");
  EXPECT_TRUE(editor.WaitForPlaces([&](const std::string& places) {
    return std::all_of(controls.begin(), controls.end(), [&](const tagSaved& control) {
      return Lists(places, "selected " + std::to_string(control.id) + " ");
    });
  })) << SeenAtFailure(editor, "ctrl+a");
  editor.Signal(SIGTERM);
  EXPECT_GE(editor.WaitForExit(), 0);
}

// In Chinese, F1 without the manual says so in Chinese, once.
TEST_F(FirstHourDisplay, ChineseEditorSaysTheManualIsNotInstalled) {
  m_project = m_folder / "s.RVLM";
  ASSERT_EQ(tool_test::RunProgram(TAVOLEX_TVX, "new --device 2020 --plc 2001 '" + m_project + "'").exitCode, 0);
  UseLanguage(1);
  std::filesystem::remove(m_folder / "bin/Manual.pdf");
  CRunningEditor editor(m_program, m_folder.Path(), {m_project});
  ASSERT_TRUE(Started(editor)) << SeenAtFailure(editor, "open");
  // The places file holds the editor's texts in UTF-8, whatever its code page.
  const std::string message = "text " + platform::WideToUtf8(u"使用手册未安装。");
  bool told = false;
  for (int attempt = 0; attempt < 3 && !told; ++attempt) {
    ASSERT_TRUE(SendKeysWhenFocused(editor, "F1")) << SeenAtFailure(editor, "keys F1");
    told = editor.WaitForPlaces([&](const std::string& places) { return Lists(places, message); });
  }
  EXPECT_TRUE(told) << SeenAtFailure(editor, "F1");
  const std::string places = editor.Places();
  EXPECT_EQ(places.find(message), places.rfind(message)) << places;
  EXPECT_FALSE(std::filesystem::exists(m_folder / "opened"));
  editor.Signal(SIGTERM);
  EXPECT_GE(editor.WaitForExit(), 0);
}


// The hour's project (a Modbus panel project with a bit button placed in the editor) goes to
// the panel with F8, here `tvx fake-panel`, which receives the package `tvx compile` makes of
// it; F5 runs it against `tvx modbus-slave`, which the simulated panel connects to and reads.
TEST_F(FirstHourDisplay, DownloadAndSimulateTheProject) {
  if (const std::string refusal = PanelPortRefusal(); !refusal.empty())
    GTEST_SKIP() << "cannot listen on 127.0.0.1:502 (" << refusal << "): the editor's download uses that port alone";
  m_project = m_folder / "hour.RVLM";
  m_scratch = m_folder / "scratch.RVLM";
  ASSERT_EQ(tool_test::RunProgram(TAVOLEX_TVX, "new --device 2020 --plc " + std::to_string(kModbus) + " '" + m_project + "'")
                .exitCode,
            0);
  tool_test::CToolChild slave({"modbus-slave", "--tcp", "0"});
  ASSERT_TRUE(slave.WaitForText("any station", 30000)) << slave.Output();
  std::smatch listening;
  ASSERT_TRUE(std::regex_search(slave.Output(), listening, std::regex(":([0-9]+), any station")));
  const int slavePort = std::stoi(listening[1]);
  const std::string image = m_folder / "panel.bin";
  tool_test::CToolChild panel({"fake-panel", "--tcp", "127.0.0.1:502", "--image", image});
  ASSERT_TRUE(panel.WaitForText("listening on", 30000)) << panel.Output();
  // The download settings as their dialog leaves them for Modbus/TCP (127.0.0.1), and the
  // simulation's link to the slave.
  const std::string runtimePlaces = m_folder / "runtime-places.txt";
  m_environment.Set("TAVOLEX_RUNTIME_PLACES", runtimePlaces);
  std::filesystem::create_directories(m_folder / "state");
  std::ofstream(m_folder / "state/Tavolex.INI", std::ios::binary)
      << "[SYSTEM_LANGUANGE]\r\nKEY_LANGUAGE=0\r\n[DownloadSettings]\r\nType=3\r\nNet=PHAAAABA\r\n"
      << "[HMI_RUN_ATTRIBUTES]\r\nDEF_PARAM_USB_MODE=3\r\nDEF_PARAM_STATION=1\r\nDEF_PARAM_TCP_IP=127.0.0.1\r\n"
      << "DEF_PARAM_TCP_PORT=" << slavePort << "\r\n";

  CRunningEditor editor(m_program, m_folder.Path(), {m_project});
  ASSERT_TRUE(Started(editor)) << SeenAtFailure(editor, "open");
  ASSERT_TRUE(Insert(editor, 1107, {20, 20, 160, 80}, 1)) << SeenAtFailure(editor, "button");
  // F8: the download window runs to its end.
  bool started = false;
  for (int attempt = 0; attempt < 3 && !started; ++attempt) {
    ASSERT_TRUE(SendKeysWhenFocused(editor, "F8")) << SeenAtFailure(editor, "keys F8");
    started = editor.WaitForPlaces([](const std::string& places) { return Lists(places, "0 #32770 at="); });
  }
  ASSERT_TRUE(started) << SeenAtFailure(editor, "F8");
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) { return Lists(places, "text Download OK!"); }))
      << SeenAtFailure(editor, "download") << "\nthe panel said:\n" << panel.Output();
  ASSERT_TRUE(SendKeysWhenFocused(editor, "Return")) << SeenAtFailure(editor, "keys Return");
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) { return !Lists(places, "0 #32770 at="); }))
      << SeenAtFailure(editor, "download closed");
  ASSERT_EQ(panel.Finish(30000, true), 0) << panel.Output();
  const std::string package = m_folder / "hour.bin";
  ASSERT_EQ(tool_test::RunProgram(TAVOLEX_TVX, "compile '" + m_project + "' '" + package + "'").exitCode, 0);
  const std::string expected = ReadAll(package);
  const std::string received = ReadAll(image);
  ASSERT_FALSE(expected.empty());
  ASSERT_GE(received.size(), expected.size()) << panel.Output();
  std::size_t differing = 0;
  for (std::size_t i = 0; i < expected.size(); ++i) differing += received[i] != expected[i] ? 1 : 0;
  EXPECT_LE(differing, 16u) << "more than the compile's time fields differ";

  // F5 with the pointer on the editor's window: the runtime copy shows the panel.
  bool running = false;
  for (int attempt = 0; attempt < 3 && !running; ++attempt) {
    const std::optional<tagShownWindow> client = Shown(editor, "59648");
    ASSERT_TRUE(client) << editor.Places();
    // A click gives the editor the keyboard where the box's end left it elsewhere, then F5.
    ASSERT_EQ(test::Shell("xdotool mousemove " + Centre(client->place) + " click 1"), 0);
    ASSERT_TRUE(SendKeysWhenFocused(editor, "F5")) << SeenAtFailure(editor, "keys F5");
    running = editor.WaitForPlaces([](const std::string& places) { return Lists(places, "100 "); });
  }
  ASSERT_TRUE(running) << SeenAtFailure(editor, "F5");
  std::optional<tagShownWindow> shown;
  ASSERT_TRUE(test::WaitFor([&] { return (shown = PanelWindow(ReadAll(runtimePlaces))).has_value(); }, kWaitLimitMs / 1000))
      << SeenAtFailure(editor, "panel window") << ReadAll(runtimePlaces);
  // The simulated panel holds a connection to the slave while it reads it.
  const std::string connected = "ss -Htn state established '( sport = :" + std::to_string(slavePort) + " )' | grep -q .";
  EXPECT_TRUE(test::WaitFor([&] { return test::Shell(connected) == 0; }, kWaitLimitMs / 1000))
      << SeenAtFailure(editor, "no connection to the slave") << ReadAll(runtimePlaces);
  // The panel's exit button ends the run; the editor's waiting window closes.
  bool ended = false;
  for (int attempt = 0; attempt < 3 && !ended; ++attempt) {
    std::optional<RECT> exit;
    for (const tagShownWindow& window : ParsePlaces(ReadAll(runtimePlaces)))
      if (window.id == "257") exit = window.place;
    ASSERT_TRUE(exit) << ReadAll(runtimePlaces);
    ASSERT_EQ(test::Shell("xdotool mousemove " + Centre(*exit) + " click 1"), 0);
    ended = editor.WaitForPlaces([](const std::string& places) { return !Lists(places, "100 "); });
  }
  EXPECT_TRUE(ended) << SeenAtFailure(editor, "panel's exit");
  // The slave says how many requests it answered as it ends.
  ASSERT_EQ(slave.Finish(30000, true), 0) << slave.Output();
  std::smatch answered;
  ASSERT_TRUE(std::regex_search(slave.Output(), answered, std::regex("answered ([0-9]+) requests"))) << slave.Output();
  EXPECT_GT(std::stoi(answered[1]), 0) << slave.Output();
  editor.Signal(SIGTERM);
  EXPECT_GE(editor.WaitForExit(), 0);
}

}  // namespace
}  // namespace first_hour
}  // namespace editor_test
