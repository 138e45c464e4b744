// The fixture of the tests that walk the editor's dialogs in the real `tavolex` (on an X server
// of its own, driven with xdotool): a project made by the developers' tool, the editor started
// on it, the saved file read back in this process, and the steps a person takes on the pane,
// the dialogs and their lists. One fixture for every file of the suite.
#pragma once

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "editor/EditorStartup.h"
#include "editor/TavolexApp.h"
#include "editor/support/EditorOnDisplay.h"
#include "foundation/common/MNEXList.h"
#include "project/ControlBase.h"
#include "project/Project.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"

namespace editor_test {

// The editor's screen view (its MDI client has the same number).
constexpr char kScreenViewId[] = "59648";

// What the "attribute NAME at=… shows=TEXT" line says the row shows; nullopt without the row.
inline std::optional<std::string> PaneRowShows(const std::string& places, const std::string& name) {
  const std::string start = "attribute " + name + " at=";
  std::istringstream lines(places);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(start, 0) != 0) continue;
    const std::size_t shows = line.find(" shows=");
    return shows == std::string::npos ? std::string() : line.substr(shows + 7);
  }
  return std::nullopt;
}

inline bool ShowsWindow(const std::string& places, const std::string& id) { return Lists(places, id + " "); }

// The `nth` shown window with this id and class.
inline std::optional<RECT> PlaceOfWindow(const CRunningEditor& editor, const std::string& id, const std::string& className,
                                         std::size_t nth = 0) {
  for (const tagShownWindow& window : editor.Windows()) {
    if (window.id != id || window.className != className) continue;
    if (nth-- == 0) return window.place;
  }
  return std::nullopt;
}

// The window that has the keys now: the one whose line is followed by a "focus" part.
inline std::optional<tagShownWindow> FocusedWindow(const std::string& places) {
  for (const tagShownWindow& window : ParsePlaces(places))
    if (window.parts.count("focus")) return window;
  return std::nullopt;
}

// The control `id` of class `className` in the dialog that holds the window `markerId`: the
// dialog's controls are listed after its own line and before the next captioned window's.
inline std::optional<tagShownWindow> InDialog(const std::vector<tagShownWindow>& windows, const std::string& markerId,
                                       const std::string& id, const std::string& className) {
  std::size_t start = 0;
  bool found = false;
  for (std::size_t i = 0; i < windows.size() && !found; ++i) {
    if (windows[i].parts.count("close")) start = i;
    found = windows[i].id == markerId;
  }
  if (!found) return std::nullopt;
  for (std::size_t i = start + 1; i < windows.size() && !windows[i].parts.count("close"); ++i)
    if (windows[i].id == id && windows[i].className == className) return windows[i];
  return std::nullopt;
}

// The row the list `id` shows chosen: the "chosen N" line after the list's own line; -1 when
// none is chosen or the list does not show.
inline int ChosenRow(const std::string& places, const std::string& id) {
  std::istringstream lines(places);
  bool listLine = false;
  for (std::string line; std::getline(lines, line);) {
    if (listLine && line.rfind("chosen ", 0) == 0) return std::atoi(line.c_str() + 7);
    if (line.find(" at=") != std::string::npos && !line.empty() && std::isdigit(static_cast<unsigned char>(line[0])))
      listLine = line.rfind(id + " ComboBox ", 0) == 0;
  }
  return -1;
}

// Where a control of the sample stands: its screen, its number and its place on the screen.
struct tagSampleControl {
  int screen = -1;
  int id = -1;
  RECT place{};
};

class DialogsKeptDisplay : public EditorDisplay {
 protected:
  void SetUp() override {
    EditorDisplay::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // A person's desktop has a window manager: the dialogs show under one.
    StartWindowManager();
    if (IsSkipped() || HasFatalFailure()) return;
    StartEditorServices({.chinese = 0, .displayFactor = 1.0});
  }

  // A project of the panel model and PLC, with the sample's controls when asked.
  void MakeProject(bool sample, int device = 2020, int plc = 2001) {
    m_project = m_folder / "p.RVLM";
    std::vector<std::string> arguments{TAVOLEX_TVX, "new", "--device", std::to_string(device), "--plc", std::to_string(plc)};
    if (sample) arguments.push_back("--sample");
    arguments.push_back(m_project);
    ASSERT_EQ(test::WaitForExit(test::Spawn(arguments, m_folder / "new.txt"), 120), 0) << ReadAll(m_folder / "new.txt");
  }

  // The saved project, loaded; `look` reads it while it is the current project.
  bool Saved(const std::function<bool(CProject&)>& look) {
    const std::string bytes = ReadAll(m_project);
    CProject project;
    theApp.SetCurrentProject(&project);
    const bool loaded = project.Load(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<UINT>(bytes.size())) > 0;
    const bool seen = loaded && look(project);
    theApp.SetCurrentProject(nullptr);
    return seen;
  }
  // Ctrl+S until the saved project is as `look` wants.
  bool SaveUntil(CRunningEditor& editor, const std::function<bool(CProject&)>& look) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      if (!SendKeysWhenFocused(editor, "ctrl+s")) return false;
      if (test::WaitFor([&] { return Saved(look); }, 30)) return true;
    }
    return false;
  }

  // The first control of the type in the saved project.
  tagSampleControl FindInProject(int type) {
    tagSampleControl found;
    Saved([&](CProject& project) {
      CScreensList* screens = project.GetScreensList();
      for (int s = 0; s < screens->GetScreenCount(); ++s) {
        for (auto* node = screens->GetScreenAt(s)->GetZOrder().GetHead(); node; node = node->pNext) {
          CControlBase* control = node->pItem;
          if (control->GetType() != type) continue;
          found = {s, control->GetID(),
                   {control->GetX(), control->GetY(), control->GetX() + control->GetWidth(),
                    control->GetY() + control->GetHeight()}};
          return true;
        }
      }
      return false;
    });
    return found;
  }

  // The frame and a screen view are shown where the editor says; the view's place is kept.
  bool Started(CRunningEditor& editor) {
    const auto viewOf = [](const std::vector<tagShownWindow>& windows) -> std::optional<RECT> {
      for (const tagShownWindow& window : windows)
        if (window.id == kScreenViewId && window.className != "MDICLIENT") return window.place;
      return std::nullopt;
    };
    if (!editor.WaitForPlaces([&](const std::string& places) {
          const std::vector<tagShownWindow> windows = ParsePlaces(places);
          return WindowWithPart(windows, "menu 0") && viewOf(windows);
        }))
      return false;
    const std::optional<tagShownWindow> frame = WindowWithPart(editor.Windows(), "menu 0");
    if (!frame || !editor.ShownOnServer(frame->place)) return false;
    const std::optional<RECT> view = viewOf(editor.Windows());
    if (!view) return false;
    m_view = *view;
    return true;
  }
  // A point of the screen being edited (its own coordinates) on the display.
  std::string At(int x, int y) const {
    return std::to_string(m_view.left + 2 + x) + " " + std::to_string(m_view.top + 2 + y);
  }
  std::string Middle(const RECT& r) const { return At((r.left + r.right) / 2, (r.top + r.bottom) / 2); }

  // Clicks at the point (read anew for each attempt) until the places show what is wanted.
  static bool ClickAt(CRunningEditor& editor, const std::function<std::string()>& point,
                      const std::function<bool(const std::string&)>& shown) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      if (test::Shell("xdotool mousemove " + point() + " click 1") != 0) return false;
      if (editor.WaitForPlaces(shown)) return true;
    }
    return false;
  }

  // A row of the pane, its group opened first when the row does not show.
  static bool ShowPaneRow(CRunningEditor& editor, const std::string& group, const std::string& name) {
    if (PaneRowShows(editor.Places(), name)) return true;
    return ClickAt(
        editor,
        [&] {
          const std::optional<tagShownWindow> holder = WindowWithPart(editor.Windows(), "group " + group);
          return holder ? Centre(holder->parts.at("group " + group)) : std::string("0 0");
        },
        [&](const std::string& places) { return PaneRowShows(places, name).has_value(); });
  }

  // A window of the pane's row: its value field (2) or its dialog button (6), listed after the
  // row's line and before the next row's.
  static std::optional<tagShownWindow> PaneRowPart(const std::vector<tagShownWindow>& windows, const std::string& name,
                                                   const std::string& id) {
    const auto isRow = [](const tagShownWindow& window) {
      return std::any_of(window.parts.begin(), window.parts.end(),
                         [](const auto& part) { return part.first.rfind("attribute ", 0) == 0; });
    };
    const std::string part = "attribute " + name;
    for (std::size_t i = 0; i < windows.size(); ++i) {
      if (!windows[i].parts.count(part)) continue;
      for (std::size_t j = i + 1; j < windows.size() && !isRow(windows[j]); ++j)
        if (windows[j].id == id) return windows[j];
      return std::nullopt;
    }
    return std::nullopt;
  }

  // Opens the dialog of the pane's row with its button, until the places show `opened`.
  static bool OpenRowDialog(CRunningEditor& editor, const std::string& group, const std::string& name,
                            const std::function<bool(const std::string&)>& opened) {
    return ShowPaneRow(editor, group, name) && ClickUntil(
                                                   editor,
                                                   [&]() -> std::optional<RECT> {
                                                     const auto button = PaneRowPart(editor.Windows(), name, "6");
                                                     return button ? std::optional<RECT>(button->place) : std::nullopt;
                                                   },
                                                   opened);
  }


  // The menu of the bar's item `bar` opened, and its item with this command clicked.
  static bool ChooseMenuItem(CRunningEditor& editor, int bar, UINT command) {
    const std::string menu = "menu " + std::to_string(bar);
    const std::string item = "item " + std::to_string(command);
    const auto itemPlace = [&]() -> std::optional<RECT> {
      const std::optional<tagShownWindow> holder = WindowWithPart(editor.Windows(), item);
      return holder ? std::optional<RECT>(holder->parts.at(item)) : std::nullopt;
    };
    const bool opened = ClickUntil(
        editor,
        [&]() -> std::optional<RECT> {
          const std::optional<tagShownWindow> frame = WindowWithPart(editor.Windows(), menu);
          return frame ? std::optional<RECT>(frame->parts.at(menu)) : std::nullopt;
        },
        [&](const std::string&) { return itemPlace().has_value(); });
    return opened && ClickUntil(editor, itemPlace, [&](const std::string& places) { return !Lists(places, item + " "); });
  }

  // Clicks the control of the dialog (found by its marker) until the places show `shown`.
  static bool ClickInDialog(CRunningEditor& editor, const std::string& markerId, const std::string& id,
                            const std::string& className, const std::function<bool(const std::string&)>& shown) {
    return ClickUntil(
        editor,
        [&]() -> std::optional<RECT> {
          const std::optional<tagShownWindow> control = InDialog(editor.Windows(), markerId, id, className);
          return control ? std::optional<RECT>(control->place) : std::nullopt;
        },
        shown);
  }

  // Drops the dialog's list with a click and picks its row with the mouse; true once the list
  // closed on that row.
  static bool PickInDialog(CRunningEditor& editor, const std::string& markerId, const std::string& listId, int row) {
    const std::string part = "row " + std::to_string(row);
    const auto list = [&] { return InDialog(editor.Windows(), markerId, listId, "ComboBox"); };
    const auto dropped = [&](const std::string&) {
      const std::optional<tagShownWindow> open = list();
      return open && open->parts.count(part) > 0;
    };
    if (!ClickInDialog(editor, markerId, listId, "ComboBox", dropped)) return false;
    return ClickUntil(
        editor,
        [&]() -> std::optional<RECT> {
          const std::optional<tagShownWindow> open = list();
          if (!open || !open->parts.count(part)) return std::nullopt;
          return open->parts.at(part);
        },
        [&](const std::string& places) {
          const std::optional<tagShownWindow> open = list();
          return open && !open->parts.count(part) && ChosenRow(places, listId) == row;
        });
  }

  // Selects the control with a click on the screen until the view lists it selected.
  bool SelectControl(CRunningEditor& editor, const RECT& place, int id) {
    return ClickAt(editor, [&] { return Middle(place); },
                   [&](const std::string& places) { return Lists(places, "selected " + std::to_string(id) + " "); });
  }

  // The editor still runs at the journey's end (the sanitizer ends it at a read of freed
  // memory), and then ends: a project left modified would ask to be saved first, so the end is
  // not waited for.
  static void StillRunsThenEnd(CRunningEditor& editor) {
    int status = 0;
    const pid_t ended = waitpid(editor.Pid(), &status, WNOHANG);
    EXPECT_EQ(ended, 0) << "the editor ended before the journey's end: "
                        << (ended > 0 && WIFEXITED(status) ? "exit code " + std::to_string(WEXITSTATUS(status))
                                                           : "signal " + std::to_string(WTERMSIG(status)));
    if (ended == 0) editor.Signal(SIGTERM);
  }
  std::string Seen(CRunningEditor& editor, const std::string& step) { return SeenAtFailure(editor, step); }

  // Journeys shared by several tests of the suite (defined in their test file).
  void FreeTheControlThePaneShows(const char* before, const char* keys);
  void KeyAfterPickingInAList(const std::vector<std::string>& arguments, const std::function<bool(CRunningEditor&)>& open,
                              const std::string& markerId, const std::string& listId, const std::string& key);

  std::string m_project;
  RECT m_view{};
};

}  // namespace editor_test
