// What a person sets in the real `tavolex` (on an X server of its own, driven with xdotool)
// is kept and shown: the RTC control register picked in the alarm settings, the values that
// undo gives back after edits in the attribute pane, and the summary rows after their dialog's
// OK. Each test saves, opens the project again and looks at what is shown there.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "controls/ControlBButton.h"
#include "controls/ControlHistoryList.h"
#include "controls/CurveRecords.h"
#include "datafeatures/DataLinkMG.h"
#include "datafeatures/FormulaDataList.h"
#include "datafeatures/FormulaDataMG.h"
#include "datafeatures/FormulaDataNode.h"
#include "devices/DeviceBase.h"
#include "devices/plc/PLCBase.h"
#include "devices/plc/PLCCollection.h"
#include "platform/ResourceTestSupport.h"
#include "platform/win/CodePage.h"
#include "devices/CommAddressRecord.h"
#include "editor/EditorStartup.h"
#include "editor/TavolexApp.h"
#include "editor/support/EditorOnDisplay.h"
#include "foundation/common/MNEXList.h"
#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "project/CustomAttributes.h"
#include "project/Project.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"

namespace editor_test {
namespace edits_kept {
namespace {

// The alarm list (its printer button), the register picker (its edits; the second is the
// address), the editor's screen view.
constexpr char kAlarmPrinterId[] = "2361";
constexpr char kRtcSetId[] = "6022";
constexpr char kPickerEditId[] = "6010";
constexpr char kViewId[] = "59648";
constexpr char kObjectListId[] = "6201";
constexpr int kBitButtonType = 8;
constexpr int kHistoryListType = 24;
// The history list's columns dialog: its Add button, its table, the table's cell list.
constexpr char kColumnsAddId[] = "2112";
constexpr char kColumnsTableId[] = "2111";
constexpr char kCellListId[] = "272";

// What the "attribute NAME at=… shows=TEXT" line says the row shows; nullopt without the row.
std::optional<std::string> RowShows(const std::string& places, const std::string& name) {
  const std::string start = "attribute " + name + " at=";
  std::istringstream lines(places);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(start, 0) != 0) continue;
    const std::size_t shows = line.find(" shows=");
    return shows == std::string::npos ? std::string() : line.substr(shows + 7);
  }
  return std::nullopt;
}

bool RowContains(const std::string& places, const std::string& name, const std::string& text) {
  const std::optional<std::string> shows = RowShows(places, name);
  return shows && shows->find(text) != std::string::npos;
}

bool Showing(const std::string& places, const std::string& id) { return Lists(places, std::string(id) + " "); }

bool ViewHasFocus(const std::string& places) {
  for (const tagShownWindow& window : ParsePlaces(places))
    if (window.id == kViewId && window.className != "MDICLIENT" && window.parts.count("focus")) return true;
  return false;
}

std::optional<RECT> PlaceOf(const CRunningEditor& editor, const std::string& id, const std::string& className,
                            size_t nth = 0) {
  for (const tagShownWindow& window : editor.Windows()) {
    if (window.id != id || window.className != className) continue;
    if (nth-- == 0) return window.place;
  }
  return std::nullopt;
}

// Where a control of the sample stands: its screen and its place in that screen's drawing
// order (the object list's entry is that place + 1).
struct tagSampleControl {
  int screen = -1;
  int zIndex = -1;
  int id = -1;
  RECT place{};
};

// The screen view lists the control among those it has selected.
bool Selected(const std::string& places, int id) {
  for (const tagShownWindow& window : ParsePlaces(places))
    if (window.parts.count("selected " + std::to_string(id))) return true;
  return false;
}

class EditsKeptDisplay : public EditorDisplay {
 protected:
  void SetUp() override {
    EditorDisplay::SetUp();
    if (IsSkipped()) return;
    StartEditorServices({.chinese = 0, .displayFactor = 1.0});
  }

  void MakeProject(bool sample) {
    m_project = m_folder / "p.RVLM";
    std::vector<std::string> arguments{TAVOLEX_TVX, "new", "--device", "2020", "--plc", "2001"};
    if (sample) arguments.push_back("--sample");
    arguments.push_back(m_project);
    ASSERT_EQ(test::WaitForExit(test::Spawn(arguments, m_folder / "new.txt"), 120), 0);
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
  bool SaveUntil(const std::function<bool(CProject&)>& look) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      if (test::Shell("xdotool key ctrl+s") != 0) return false;
      if (test::WaitFor([&] { return Saved(look); }, 30)) return true;
    }
    return false;
  }

  tagSampleControl FindInSample(int type) {
    tagSampleControl found;
    Saved([&](CProject& project) {
      CScreensList* screens = project.GetScreensList();
      for (int s = 0; s < screens->GetScreenCount(); ++s) {
        int z = 0;
        for (auto* node = screens->GetScreenAt(s)->GetZOrder().GetHead(); node; node = node->pNext, ++z) {
          if (node->pItem->GetType() != type) continue;
          found = {s, z, node->pItem->GetID(), {node->pItem->GetX(), node->pItem->GetY(), node->pItem->GetX() + node->pItem->GetWidth(),
                          node->pItem->GetY() + node->pItem->GetHeight()}};
          return true;
        }
      }
      return false;
    });
    return found;
  }

  // The frame and its screen view are shown where the editor says.
  bool Started(CRunningEditor& editor) {
    // A project opened again may bring its screen windows back in another order, so the
    // frame and a screen view are what is waited for, not the first child window's number.
    if (!editor.WaitForPlaces([](const std::string& places) {
          const std::vector<tagShownWindow> windows = ParsePlaces(places);
          return WindowWithPart(windows, "menu 0") &&
                 std::any_of(windows.begin(), windows.end(), [](const tagShownWindow& window) {
                   return window.id == kViewId && window.className != "MDICLIENT";
                 });
        }))
      return false;
    const std::optional<tagShownWindow> frame = WindowWithPart(editor.Windows(), "menu 0");
    if (!frame || !editor.ShownOnServer(frame->place)) return false;
    for (const tagShownWindow& window : editor.Windows())
      if (window.id == kViewId && window.className != "MDICLIENT") m_view = window.place;
    return m_view.right > m_view.left;
  }
  std::string At(int x, int y) const {
    return std::to_string(m_view.left + 2 + x) + " " + std::to_string(m_view.top + 2 + y);
  }
  std::string Middle(const RECT& r) const { return At((r.left + r.right) / 2, (r.top + r.bottom) / 2); }

  static bool ClickAt(CRunningEditor& editor, const std::function<std::string()>& point,
                      const std::function<bool(const std::string&)>& shown) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      if (test::Shell("xdotool mousemove " + point() + " click 1") != 0) return false;
      if (editor.WaitForPlaces(shown)) return true;
    }
    return false;
  }

  // A row of the pane, its group opened first when the row does not show.
  bool ShowRow(CRunningEditor& editor, const std::string& group, const std::string& name) {
    if (RowShows(editor.Places(), name)) return true;
    return ClickAt(
        editor,
        [&] {
          const std::optional<tagShownWindow> holder = WindowWithPart(editor.Windows(), "group " + group);
          return holder ? Centre(holder->parts.at("group " + group)) : std::string("0 0");
        },
        [&](const std::string& places) { return RowShows(places, name).has_value(); });
  }

  // A window of the row: its value field (2) or its dialog button (6), listed after the row's
  // line and before the next row's.
  static bool IsRow(const tagShownWindow& window) {
    for (const auto& [part, place] : window.parts)
      if (part.rfind("attribute ", 0) == 0) return true;
    return false;
  }
  static std::optional<tagShownWindow> RowPart(const std::vector<tagShownWindow>& windows, const std::string& name,
                                                const std::string& id) {
    const std::string part = "attribute " + name;
    for (std::size_t i = 0; i < windows.size(); ++i) {
      if (!windows[i].parts.count(part)) continue;
      for (std::size_t j = i + 1; j < windows.size() && !IsRow(windows[j]); ++j)
        if (windows[j].id == id) return windows[j];
      return std::nullopt;
    }
    return std::nullopt;
  }

  // Types over the row's text, again until the row shows it (End, Shift+Home: Ctrl+A selects
  // every control in the editor).
  bool TypeIntoRow(CRunningEditor& editor, const std::string& name, const std::string& text) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      const std::optional<tagShownWindow> field = RowPart(editor.Windows(), name, "2");
      if (!field || !editor.HolderShownOnServer(field->place)) return false;
      if (test::Shell("xdotool mousemove " + Centre(field->place) + " click 1 key End shift+Home type '" + text + "'") != 0)
        return false;
      if (editor.WaitForPlaces([&](const std::string& places) { return RowShows(places, name) == text; })) return true;
    }
    return false;
  }

  // Chooses the object list's entry, as a person picks a control by its name.
  bool PickObject(CRunningEditor& editor, int entry, const std::function<bool(const std::string&)>& chosen) {
    const std::string row = "row " + std::to_string(entry);
    for (int attempt = 0; attempt < 3; ++attempt) {
      const std::optional<tagShownWindow> list = Shown(editor, kObjectListId);
      if (!list || !editor.HolderShownOnServer(list->place)) return false;
      if (list->parts.count(row) && !SendKeysWhenFocused(editor, "Escape")) return false;
      if (test::Shell("xdotool mousemove " + Centre(list->place) + " click 1") != 0) return false;
      if (!editor.WaitForPlaces([&](const std::string&) {
            const std::optional<tagShownWindow> open = Shown(editor, kObjectListId);
            return open && open->parts.count(row);
          }))
        continue;
      if (test::Shell("xdotool mousemove " + Centre(Shown(editor, kObjectListId)->parts.at(row)) + " click 1") != 0)
        return false;
      if (editor.WaitForPlaces(chosen)) return true;
    }
    return false;
  }

  std::string Seen(CRunningEditor& editor, const std::string& step) { return SeenAtFailure(editor, step); }

  // Dark pixels inside the rectangle on the screen now (its 3-pixel frame left out): the
  // letters a field shows.
  int InkIn(const RECT& r) {
    const std::string dump = m_folder / "ink.xwd";
    test::Picture screen;
    if (test::Shell("xwd -root -silent -out '" + dump + "'") != 0 || !test::ReadWindowDump(dump, screen)) return -1;
    int ink = 0;
    for (int y = std::max<int>(r.top + 3, 0); y < std::min<int>(r.bottom - 3, screen.height); ++y)
      for (int x = std::max<int>(r.left + 3, 0); x < std::min<int>(r.right - 3, screen.width); ++x) {
        const std::uint32_t p = screen.At(x, y);
        if (((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60) ++ink;
      }
    return ink;
  }
  // The field shows letters: more dark pixels than it had empty.
  bool ShowsText(CRunningEditor& editor, const std::string& id, int empty) {
    return test::WaitFor([&] {
      const std::optional<RECT> field = PlaceOf(editor, id, "Edit");
      return field && InkIn(*field) > empty + 10;
    }, 60);
  }

  std::string m_project;
  RECT m_view{};
};

// The RTC control register picked in the alarm settings of a new project: the dialog shows it,
// the screen page's row shows it when the dialog has closed, the saved project holds it as a
// set register, and the project opened again shows it.
TEST_F(EditsKeptDisplay, RtcRegisterPickedInTheAlarmSettingsIsKept) {
  ASSERT_NO_FATAL_FAILURE(MakeProject(false));
  {
    CRunningEditor editor(m_program, m_folder.Path(), {m_project, "--do", "alarm-settings"});
    ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) { return Showing(places, kAlarmPrinterId); }))
        << Seen(editor, "alarm settings");
    ASSERT_TRUE(ClickUntil(editor, [&] { return PlaceOf(editor, kRtcSetId, "Button"); },
                           [](const std::string& places) { return Showing(places, kPickerEditId); }))
        << Seen(editor, "picker");
    const std::optional<RECT> address = PlaceOf(editor, kPickerEditId, "Edit", 1);
    ASSERT_TRUE(address && editor.HolderShownOnServer(*address)) << Seen(editor, "address");
    ASSERT_EQ(test::Shell("xdotool mousemove " + Centre(*address) + " click 1 key End shift+Home type '100'"), 0);
    ASSERT_TRUE(ClickUntil(editor, [&] { return PlaceOf(editor, "1", "Button"); },
                           [](const std::string& places) { return !Showing(places, kPickerEditId); }))
        << Seen(editor, "picker OK");
    ASSERT_TRUE(ClickUntil(editor, [&] { return PlaceOf(editor, "2", "Button"); },
                           [](const std::string& places) { return !Showing(places, kAlarmPrinterId); }))
        << Seen(editor, "close");
    ASSERT_TRUE(ShowRow(editor, "System Settings", "RTC Control Register")) << Seen(editor, "settings group");
    EXPECT_TRUE(editor.WaitForPlaces(
        [](const std::string& places) { return RowContains(places, "RTC Control Register", "D100"); }))
        << Seen(editor, "row after close");
    EXPECT_TRUE(SaveUntil([](CProject& project) {
      const tagCommAddressRecord* rtc = project.GetPortRecord(2);
      return rtc && rtc->kind == 2 && rtc->index == 100;
    })) << Seen(editor, "save");
    editor.Signal(SIGTERM);
    EXPECT_GE(editor.WaitForExit(), 0);
  }
  CRunningEditor reopened(m_program, m_folder.Path(), {m_project});
  ASSERT_TRUE(Started(reopened)) << Seen(reopened, "reopen");
  ASSERT_TRUE(ShowRow(reopened, "System Settings", "RTC Control Register")) << Seen(reopened, "settings group again");
  EXPECT_TRUE(reopened.WaitForPlaces(
      [](const std::string& places) { return RowContains(places, "RTC Control Register", "D100"); }))
      << Seen(reopened, "row after reopen");
  reopened.Signal(SIGTERM);
  EXPECT_GE(reopened.WaitForExit(), 0);
}

// The RTC control register set through the project settings that the pane's row opens: the
// row shows it as soon as the settings close (the pane is built again, not left empty or
// stale), the file keeps it, and the project opened again shows it.
TEST_F(EditsKeptDisplay, RtcRegisterSetInTheProjectSettingsShowsInThePane) {
  ASSERT_NO_FATAL_FAILURE(MakeProject(false));
  constexpr char kSettingsRtcSetId[] = "6022";
  const auto rtcShown = [](const std::string& places) { return RowContains(places, "RTC Control Register", "D100"); };
  {
    CRunningEditor editor(m_program, m_folder.Path(), {m_project});
    ASSERT_TRUE(Started(editor)) << Seen(editor, "start");
    ASSERT_TRUE(ShowRow(editor, "System Settings", "RTC Control Register")) << Seen(editor, "settings group");
    ASSERT_TRUE(ClickUntil(editor, [&]() -> std::optional<RECT> {
      const std::optional<tagShownWindow> opener = RowPart(editor.Windows(), "RTC Control Register", "6");
      return opener ? std::optional<RECT>(opener->place) : std::nullopt;
    }, [&](const std::string& places) { return Showing(places, kSettingsRtcSetId); })) << Seen(editor, "settings");
    // The picker's two edits come before the settings' own, which lists one of that number.
    ASSERT_TRUE(ClickUntil(editor, [&] { return PlaceOf(editor, kSettingsRtcSetId, "Button"); },
                           [&](const std::string&) { return PlaceOf(editor, kPickerEditId, "Edit", 2).has_value(); }))
        << Seen(editor, "picker");
    const std::optional<RECT> address = PlaceOf(editor, kPickerEditId, "Edit", 1);
    ASSERT_TRUE(address && editor.HolderShownOnServer(*address)) << Seen(editor, "address");
    ASSERT_EQ(test::Shell("xdotool mousemove " + Centre(*address) + " click 1 key End shift+Home type '100'"), 0);
    ASSERT_TRUE(ClickUntil(editor, [&] { return PlaceOf(editor, "1", "Button"); },
                           [&](const std::string&) { return !PlaceOf(editor, kPickerEditId, "Edit", 2).has_value(); }))
        << Seen(editor, "picker OK");
    ASSERT_TRUE(ClickUntil(editor, [&] { return PlaceOf(editor, "1", "Button"); },
                           [&](const std::string& places) { return !Showing(places, kSettingsRtcSetId); }))
        << Seen(editor, "settings OK");
    EXPECT_TRUE(editor.WaitForPlaces(rtcShown)) << Seen(editor, "row after the settings");
    EXPECT_TRUE(SaveUntil([](CProject& project) {
      const tagCommAddressRecord* rtc = project.GetPortRecord(2);
      return rtc && rtc->kind == 2 && rtc->index == 100;
    })) << Seen(editor, "save");
    editor.Signal(SIGTERM);
    EXPECT_GE(editor.WaitForExit(), 0);
  }
  CRunningEditor reopened(m_program, m_folder.Path(), {m_project});
  ASSERT_TRUE(Started(reopened)) << Seen(reopened, "reopen");
  ASSERT_TRUE(ShowRow(reopened, "System Settings", "RTC Control Register")) << Seen(reopened, "settings group again");
  EXPECT_TRUE(reopened.WaitForPlaces(rtcShown)) << Seen(reopened, "row after reopen");
  reopened.Signal(SIGTERM);
  EXPECT_GE(reopened.WaitForExit(), 0);
}

// Edits in the pane undo one field at a time, each to the value it had before: X then Y of
// the sample's text, undone twice and redone once, as the pane shows and the file keeps.
TEST_F(EditsKeptDisplay, UndoAfterPaneEditsGivesBackOneFieldAtATime) {
  ASSERT_NO_FATAL_FAILURE(MakeProject(true));
  constexpr RECT kText{600, 10, 720, 40};  // the sample's text control (ID 6) on the first page
  constexpr int kTextId = 6;
  CRunningEditor editor(m_program, m_folder.Path(), {m_project});
  ASSERT_TRUE(Started(editor)) << Seen(editor, "start");
  ASSERT_TRUE(ClickAt(editor, [&] { return Middle(kText); },
                      [](const std::string& places) { return RowShows(places, "Text Align").has_value(); }))
      << Seen(editor, "select");
  ASSERT_TRUE(ShowRow(editor, "Layout", "X")) << Seen(editor, "layout group");
  ASSERT_TRUE(TypeIntoRow(editor, "X", "650")) << Seen(editor, "X");
  ASSERT_TRUE(TypeIntoRow(editor, "Y", "30")) << Seen(editor, "Y");

  // Each undo leaves nothing selected; a click on the control shows its rows again (and gives
  // the view the keys).
  const struct {
    const char* keys;
    int x, y;
  } steps[] = {{"ctrl+z", 650, 10}, {"ctrl+z", 600, 10}, {"ctrl+y", 650, 10}};
  RECT at{650, 30, 770, 60};
  ASSERT_TRUE(ClickAt(editor, [&] { return Middle(at); }, [](const std::string& places) {
    return RowShows(places, "Y") == std::string("30") && ViewHasFocus(places);
  })) << Seen(editor, "view");
  for (const auto& step : steps) {
    ASSERT_TRUE(SendKeysWhenFocused(editor, step.keys)) << editor.Places();
    at = RECT{step.x, step.y, step.x + 120, step.y + 30};
    EXPECT_TRUE(ClickAt(editor, [&] { return Middle(at); }, [&](const std::string& places) {
      return RowShows(places, "X") == std::to_string(step.x) && RowShows(places, "Y") == std::to_string(step.y) &&
             ViewHasFocus(places);
    })) << Seen(editor, std::string("after ") + step.keys);
  }
  EXPECT_TRUE(SaveUntil([&](CProject& project) {
    CControlBase* text = project.GetScreensList()->GetScreenAt(0)->FindControlById(kTextId);
    return text && text->GetX() == 650 && text->GetY() == 10;
  })) << Seen(editor, "save");
  editor.Signal(SIGTERM);
  EXPECT_GE(editor.WaitForExit(), 0);
}

// Ctrl+A in a field of the pane selects the field's text, so what is typed next replaces it;
// the page's controls stay as they were selected, and the file keeps the value.
TEST_F(EditsKeptDisplay, CtrlASelectsThePaneFieldsText) {
  ASSERT_NO_FATAL_FAILURE(MakeProject(true));
  constexpr RECT kText{600, 10, 720, 40};  // the sample's text control (ID 6) on the first page
  constexpr int kTextId = 6;
  CRunningEditor editor(m_program, m_folder.Path(), {m_project});
  ASSERT_TRUE(Started(editor)) << Seen(editor, "start");
  ASSERT_TRUE(ClickAt(editor, [&] { return Middle(kText); },
                      [](const std::string& places) { return RowShows(places, "Text Align").has_value(); }))
      << Seen(editor, "select");
  ASSERT_TRUE(ShowRow(editor, "Layout", "X")) << Seen(editor, "layout group");
  bool typed = false;
  for (int attempt = 0; attempt < 3 && !typed; ++attempt) {
    const std::optional<tagShownWindow> field = RowPart(editor.Windows(), "X", "2");
    ASSERT_TRUE(field && editor.HolderShownOnServer(field->place)) << Seen(editor, "X field");
    ASSERT_EQ(test::Shell("xdotool mousemove " + Centre(field->place) + " click 1 key ctrl+a type '650'"), 0);
    typed = editor.WaitForPlaces([](const std::string& places) { return RowShows(places, "X") == std::string("650"); });
  }
  EXPECT_TRUE(typed) << Seen(editor, "typed over");
  EXPECT_TRUE(Selected(editor.Places(), kTextId)) << Seen(editor, "selection");
  EXPECT_FALSE(Selected(editor.Places(), 1)) << "Ctrl+A selected the page's controls";
  EXPECT_TRUE(SaveUntil([&](CProject& project) {
    CControlBase* text = project.GetScreensList()->GetScreenAt(0)->FindControlById(kTextId);
    return text && text->GetX() == 650;
  })) << Seen(editor, "save");
  editor.Signal(SIGTERM);
  EXPECT_GE(editor.WaitForExit(), 0);
}

// A data link's source and destination picked on the first row: the row shows each address
// as soon as its picker closes, OK takes the link, the file keeps it and the dialog opened
// again shows the source.
TEST_F(EditsKeptDisplay, DataLinkFirstSourceShowsInItsRow) {
  ASSERT_NO_FATAL_FAILURE(MakeProject(true));
  constexpr char kUseId[] = "2261";
  constexpr char kSourceId[] = "2331";
  constexpr char kSourcePickId[] = "2381";
  constexpr char kDestPickId[] = "2581";
  const auto openLinks = [&](CRunningEditor& editor) {
    return ClickUntil(editor, [&]() -> std::optional<RECT> {
      const std::optional<tagShownWindow> bar = WindowWithPart(editor.Windows(), "button 1180");
      return bar ? std::optional<RECT>(bar->parts.at("button 1180")) : std::nullopt;
    }, [&](const std::string& places) { return Showing(places, kUseId); });
  };
  const auto pick = [&](CRunningEditor& editor, const char* opener, const char* address) {
    if (!ClickUntil(editor, [&] { return PlaceOf(editor, opener, "Button"); },
                    [&](const std::string&) { return PlaceOf(editor, kPickerEditId, "Edit", 1).has_value(); }))
      return false;
    const std::optional<RECT> field = PlaceOf(editor, kPickerEditId, "Edit", 1);
    if (!field || !editor.HolderShownOnServer(*field)) return false;
    if (test::Shell("xdotool mousemove " + Centre(*field) + " click 1 key End shift+Home type '" + address + "'") != 0)
      return false;
    return ClickUntil(editor, [&] { return PlaceOf(editor, "1", "Button"); },
                      [&](const std::string&) { return !PlaceOf(editor, kPickerEditId, "Edit").has_value(); });
  };
  int empty = 0;
  {
    CRunningEditor editor(m_program, m_folder.Path(), {m_project});
    ASSERT_TRUE(Started(editor)) << Seen(editor, "start");
    ASSERT_TRUE(openLinks(editor)) << Seen(editor, "data links");
    ASSERT_TRUE(ClickUntil(editor, [&] { return PlaceOf(editor, kUseId, "ComboBox"); }, [&](const std::string&) {
      const std::optional<tagShownWindow> open = Shown(editor, kUseId);
      return open && open->parts.count("row 1");
    })) << Seen(editor, "use list");
    ASSERT_TRUE(ClickUntil(editor, [&]() -> std::optional<RECT> {
      const std::optional<tagShownWindow> open = Shown(editor, kUseId);
      if (!open || !open->parts.count("row 1")) return std::nullopt;
      return open->parts.at("row 1");
    }, [&](const std::string&) {
      // The list closes on the click; the row's pickers, enabled by "Use", tell the rest.
      const std::optional<tagShownWindow> list = Shown(editor, kUseId);
      return list && !list->parts.count("row 1");
    })) << Seen(editor, "use");
    ASSERT_TRUE(PlaceOf(editor, kSourceId, "Edit").has_value()) << Seen(editor, "source field");
    empty = InkIn(*PlaceOf(editor, kSourceId, "Edit"));
    ASSERT_GE(empty, 0);
    ASSERT_TRUE(pick(editor, kSourcePickId, "100")) << Seen(editor, "source");
    EXPECT_TRUE(ShowsText(editor, kSourceId, empty)) << Seen(editor, "source shown");
    ASSERT_TRUE(pick(editor, kDestPickId, "200")) << Seen(editor, "destination");
    ASSERT_TRUE(ClickUntil(editor, [&] { return PlaceOf(editor, "1", "Button"); },
                           [&](const std::string& places) { return !Showing(places, kUseId); }))
        << Seen(editor, "OK");
    EXPECT_TRUE(SaveUntil([](CProject& project) {
      const tagDataLinkBlock* links = project.GetDataLinkMG()->GetSettings();
      return links->enable == 1 && links->links[0].srcAddress == 100 && links->links[0].dstAddress == 200;
    })) << Seen(editor, "save");
    editor.Signal(SIGTERM);
    EXPECT_GE(editor.WaitForExit(), 0);
  }
  CRunningEditor reopened(m_program, m_folder.Path(), {m_project});
  ASSERT_TRUE(Started(reopened)) << Seen(reopened, "reopen");
  ASSERT_TRUE(openLinks(reopened)) << Seen(reopened, "data links again");
  EXPECT_TRUE(ShowsText(reopened, kSourceId, empty)) << Seen(reopened, "source again");
  reopened.Signal(SIGTERM);
  EXPECT_GE(reopened.WaitForExit(), 0);
}

// "Save as <favourite>" from the context menu of the sample's text whose face was changed in
// the pane: the favourite file holds the font as the grid shows it, the face chosen and the
// size, not empty elements; a later run, which reads the file as it starts, leaves it as written.
TEST_F(EditsKeptDisplay, FavouriteStyleKeepsTheFont) {
  ASSERT_NO_FATAL_FAILURE(MakeProject(true));
  constexpr RECT kText{600, 10, 720, 40};  // the sample's text control (ID 6) on the first page
  constexpr char kSaveAsFavourite[] = "item 2800";
  const auto favourite = [&]() -> std::string {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_folder.Path(), ignored))
      if (entry.path().filename() == "FavStyle.XML") return ReadAll(entry.path().string());
    return std::string();
  };
  // An element's text in UTF-8, as the places file gives the pane's: the file is written in
  // the program's code page.
  const auto element = [](const std::string& file, const std::string& name) -> std::optional<std::string> {
    const std::string start = "<attribute name=\"" + name + "\">";
    const std::size_t at = file.find(start);
    if (at == std::string::npos) return std::nullopt;
    const std::size_t end = file.find("</attribute>", at);
    if (end == std::string::npos) return std::nullopt;
    return platform::AnsiToUtf8(file.substr(at + start.size(), end - at - start.size()));
  };
  CRunningEditor editor(m_program, m_folder.Path(), {m_project});
  ASSERT_TRUE(Started(editor)) << Seen(editor, "start");
  ASSERT_TRUE(ClickAt(editor, [&] { return Middle(kText); },
                      [](const std::string& places) { return RowShows(places, "Font Name").has_value(); }))
      << Seen(editor, "select");
  const std::string before = RowShows(editor.Places(), "Font Name").value_or("");
  ASSERT_TRUE(ClickUntil(editor, [&]() -> std::optional<RECT> {
    const std::optional<tagShownWindow> list = RowPart(editor.Windows(), "Font Name", "3");
    return list ? std::optional<RECT>(list->place) : std::nullopt;
  }, [&](const std::string&) {
    const std::optional<tagShownWindow> list = RowPart(editor.Windows(), "Font Name", "3");
    return list && list->parts.count("row 2");
  })) << Seen(editor, "face list");
  ASSERT_TRUE(ClickUntil(editor, [&]() -> std::optional<RECT> {
    const std::optional<tagShownWindow> list = RowPart(editor.Windows(), "Font Name", "3");
    if (!list || !list->parts.count("row 2")) return std::nullopt;
    return list->parts.at("row 2");
  }, [&](const std::string& places) { return RowShows(places, "Font Name") != before; })) << Seen(editor, "face");
  // The context menu first, then its entry.
  bool menuShown = false;
  for (int attempt = 0; attempt < 3 && !menuShown; ++attempt) {
    ASSERT_EQ(test::Shell("xdotool mousemove " + Middle(kText) + " click 3"), 0);
    menuShown = editor.WaitForPlaces([&](const std::string& places) { return Lists(places, kSaveAsFavourite); });
  }
  ASSERT_TRUE(menuShown) << Seen(editor, "context menu");
  ASSERT_TRUE(ClickUntil(editor, [&]() -> std::optional<RECT> {
    const std::optional<tagShownWindow> menu = WindowWithPart(editor.Windows(), kSaveAsFavourite);
    return menu ? std::optional<RECT>(menu->parts.at(kSaveAsFavourite)) : std::nullopt;
  }, [&](const std::string&) {
    const std::optional<std::string> face = element(favourite(), "Font Name");
    return face && !face->empty() && *face != before;
  })) << Seen(editor, "save as favourite") << favourite();
  const std::string saved = favourite();
  EXPECT_EQ(element(saved, "Font Size"), RowShows(editor.Places(), "Font Size")) << saved;
  EXPECT_EQ(element(saved, "Font Name"), RowShows(editor.Places(), "Font Name")) << saved;
  EXPECT_TRUE(SaveUntil([](CProject&) { return true; })) << Seen(editor, "save");
  editor.Signal(SIGTERM);
  EXPECT_GE(editor.WaitForExit(), 0);
  // The next run reads the favourites as it starts and must not write them back changed.
  CRunningEditor again(m_program, m_folder.Path(), {m_project});
  ASSERT_TRUE(Started(again)) << Seen(again, "again");
  EXPECT_EQ(favourite(), saved);
  again.Signal(SIGTERM);
  EXPECT_GE(again.WaitForExit(), 0);
}

// "Add Controls" of the recipe pages on a 240-wide panel (model 3010) with three variables:
// every Read button of the block keeps its width inside the page, the file keeps the block
// and the compile takes it.
TEST_F(EditsKeptDisplay, RecipeBlockOnANarrowPanelKeepsItsReadButtons) {
  m_project = m_folder / "narrow.RVLM";
  {
    CProject project;
    ASSERT_EQ(project.ReplaceDevice(3010), 1);
    project.AttachDevice();
    project.GetDevice()->SetPLC(0, CPLCCollection::GetInstance().CreatePLC(2001));
    project.GetDevice()->SetSysParam(CDeviceBase::kDefaultComParam, 0);
    if (project.GetScreensList()->GetScreenCount() == 0) {
      ASSERT_NE(project.AddScreen(), nullptr);
    }
    auto* recipe = new CFormulaDataList;
    recipe->SetName("Mix");
    std::vector<DWORD> chosen;
    for (const char* name : {"Speed", "Temperature", "Pressure"}) {
      tagFormulaVariable variable;
      variable.dataType = kFormulaSignedWord;
      variable.integerPlaces = 5;
      variable.station = 1;
      variable.address = 100 + static_cast<DWORD>(chosen.size());
      std::strncpy(variable.name, name, sizeof(variable.name) - 1);
      recipe->AppendNode(new CFormulaDataNode(variable));
      chosen.push_back(recipe->GetNodeAt(recipe->GetNodeCount() - 1)->GetRecord().id);
    }
    recipe->SetChosenIds(chosen);
    recipe->SetRecipeCount(3);
    recipe->InitShownRange();
    project.GetFormulaDataMG()->AddList(recipe);
    std::vector<BYTE> bytes(static_cast<std::size_t>(project.Save(nullptr, 0)));
    ASSERT_EQ(project.Save(bytes.data(), static_cast<UINT>(bytes.size())), static_cast<int>(bytes.size()));
    std::ofstream(m_project, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // The block's Read buttons, as the saved page holds them.
  const auto readButtons = [](CProject& project, std::vector<RECT>& found) {
    found.clear();
    for (auto* node = project.GetScreensList()->GetScreenAt(0)->GetControls().GetHead(); node; node = node->pNext) {
      auto* button = dynamic_cast<CControlBButton*>(node->pItem);
      if (!button || std::string(button->GetOffText()).rfind("Read", 0) != 0) continue;
      found.push_back({button->GetX(), button->GetY(), button->GetX() + button->GetWidth(), button->GetY() + button->GetHeight()});
    }
    return found.size() == 3;
  };
  std::vector<RECT> buttons;
  {
    CRunningEditor editor(m_program, m_folder.Path(), {m_project, "--do", "formula-settings"});
    // The variables page (its "Delete Formula" 2298), on to the parameters page (2547), on to
    // the controls page (2548, which has "Add" 2291), and its "Add Controls" (2548).
    ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) { return Showing(places, "2298"); }))
        << Seen(editor, "variables page");
    ASSERT_TRUE(ClickUntil(editor, [&] { return PlaceOf(editor, "2547", "Button"); },
                           [](const std::string& places) { return !Showing(places, "2298") && Showing(places, "2548"); }))
        << Seen(editor, "parameters page");
    ASSERT_TRUE(ClickUntil(editor, [&] { return PlaceOf(editor, "2548", "Button"); },
                           [](const std::string& places) { return Showing(places, "2291"); }))
        << Seen(editor, "controls page");
    ASSERT_TRUE(ClickUntil(editor, [&] { return PlaceOf(editor, "2548", "Button"); },
                           [](const std::string& places) { return !Showing(places, "2291"); }))
        << Seen(editor, "add controls");
    EXPECT_TRUE(SaveUntil([&](CProject& project) { return readButtons(project, buttons); })) << Seen(editor, "save");
    editor.Signal(SIGTERM);
    EXPECT_GE(editor.WaitForExit(), 0);
  }
  ASSERT_EQ(buttons.size(), 3u);
  for (const RECT& button : buttons) {
    EXPECT_GT(button.right - button.left, 20) << button.left;
    EXPECT_LE(button.right, 240) << button.left;
  }
  const resource_test::RunResult compiled =
      resource_test::Run({TAVOLEX_TVX, "compile", m_project, m_folder / "narrow.bin"}, m_folder.Path());
  EXPECT_EQ(compiled.exitCode, 0) << compiled.out << compiled.err;
}

// A bit button's permissions set in their dialog: the row's summary follows the OK at once,
// the file keeps levels 1 and 3, and the project opened again shows them.
TEST_F(EditsKeptDisplay, PermissionSummaryFollowsTheDialogAndIsKept) {
  ASSERT_NO_FATAL_FAILURE(MakeProject(true));
  const tagSampleControl button = FindInSample(kBitButtonType);
  ASSERT_GE(button.screen, 0);
  std::vector<std::string> arguments{m_project};
  for (int page = 0; page < button.screen; ++page) arguments.insert(arguments.end(), {"--do", "next-page"});
  const auto selectButton = [&](CRunningEditor& editor) {
    return ClickAt(editor, [&] { return Middle(button.place); },
                   [&](const std::string& places) { return Selected(places, button.id); });
  };
  {
    CRunningEditor editor(m_program, m_folder.Path(), arguments);
    ASSERT_TRUE(Started(editor)) << Seen(editor, "start");
    ASSERT_TRUE(selectButton(editor)) << Seen(editor, "select");
    ASSERT_TRUE(ShowRow(editor, "Custom", "Dsp Permissions")) << Seen(editor, "custom group");
    ASSERT_TRUE(ClickUntil(editor, [&]() -> std::optional<RECT> {
      const std::optional<tagShownWindow> opener = RowPart(editor.Windows(), "Dsp Permissions", "6");
      return opener ? std::optional<RECT>(opener->place) : std::nullopt;
    }, [](const std::string& places) { return Showing(places, "2291"); })) << Seen(editor, "dialog");
    for (const char* level : {"2291", "2293"}) {
      const std::optional<RECT> box = PlaceOf(editor, level, "Button");
      ASSERT_TRUE(box && editor.HolderShownOnServer(*box)) << Seen(editor, level);
      ASSERT_EQ(test::Shell("xdotool mousemove " + Centre(*box) + " click 1"), 0);
    }
    ASSERT_TRUE(ClickUntil(editor, [&] { return PlaceOf(editor, "1", "Button"); },
                           [](const std::string& places) { return !Showing(places, "2291"); }))
        << Seen(editor, "OK");
    EXPECT_TRUE(editor.WaitForPlaces(
        [](const std::string& places) { return RowShows(places, "Dsp Permissions") == std::string("1,3"); }))
        << Seen(editor, "summary");
    EXPECT_TRUE(SaveUntil([&](CProject& project) {
      CScreenBase* screen = project.GetScreensList()->GetScreenAt(button.screen);
      int z = 0;
      for (auto* node = screen->GetZOrder().GetHead(); node; node = node->pNext, ++z)
        if (z == button.zIndex) return (node->pItem->GetCustomAttributes()->FindAttribute("Dsp Permissions") != nullptr) &&
                                       node->pItem->GetCustomAttributes()->FindAttribute("Dsp Permissions")->ToInt() == 0x85;
      return false;
    })) << Seen(editor, "save");
    editor.Signal(SIGTERM);
    EXPECT_GE(editor.WaitForExit(), 0);
  }
  CRunningEditor reopened(m_program, m_folder.Path(), arguments);
  ASSERT_TRUE(Started(reopened)) << Seen(reopened, "reopen");
  ASSERT_TRUE(selectButton(reopened)) << Seen(reopened, "select again");
  ASSERT_TRUE(ShowRow(reopened, "Custom", "Dsp Permissions")) << Seen(reopened, "custom group again");
  EXPECT_EQ(RowShows(reopened.Places(), "Dsp Permissions"), std::string("1,3")) << Seen(reopened, "summary again");
  reopened.Signal(SIGTERM);
  EXPECT_GE(reopened.WaitForExit(), 0);
}

// A history list's new column: Add, the saving item chosen in the new row's list (the entry
// the list shows lit), OK; the column is kept under the item's name, saved, and shows again
// when the project is opened anew. The list's title colour shows as a colour on the way.
TEST_F(EditsKeptDisplay, HistoryListColumnAddedWithItsItemIsKept) {
  ASSERT_NO_FATAL_FAILURE(MakeProject(true));
  const tagSampleControl list = FindInSample(kHistoryListType);
  ASSERT_GE(list.screen, 0);
  std::vector<std::string> arguments{m_project};
  for (int page = 0; page < list.screen; ++page) arguments.insert(arguments.end(), {"--do", "next-page"});
  const auto openColumns = [&](CRunningEditor& editor) {
    return ClickAt(editor, [&] { return Middle(list.place); },
                   [&](const std::string& places) { return Selected(places, list.id); }) &&
           ShowRow(editor, "Data", "Detail Data") &&
           ClickUntil(
               editor,
               [&]() -> std::optional<RECT> {
                 const std::optional<tagShownWindow> opener = RowPart(editor.Windows(), "Detail Data", "6");
                 return opener ? std::optional<RECT>(opener->place) : std::nullopt;
               },
               [](const std::string& places) { return Showing(places, kColumnsAddId); });
  };
  const auto cell = [&](CRunningEditor& editor, const std::string& name) -> std::optional<RECT> {
    const std::optional<tagShownWindow> table = Shown(editor, kColumnsTableId);
    if (!table || !table->parts.count(name)) return std::nullopt;
    return table->parts.at(name);
  };
  {
    CRunningEditor editor(m_program, m_folder.Path(), arguments);
    ASSERT_TRUE(Started(editor)) << Seen(editor, "start");
    ASSERT_TRUE(openColumns(editor)) << Seen(editor, "columns dialog");
    // Its title colour is a colour row (six hex digits), not the plain number 13421772.
    EXPECT_EQ(RowShows(editor.Places(), "Title Color"), std::string("CCCCCC")) << Seen(editor, "title colour");
    ASSERT_TRUE(ClickUntil(editor, [&] { return PlaceOf(editor, kColumnsAddId, "Button"); },
                           [&](const std::string&) { return cell(editor, "cell 1 1").has_value(); }))
        << Seen(editor, "add");
    // The cell opens its list; the list dropped shows the item lit, and a click takes it.
    ASSERT_TRUE(ClickUntil(editor, [&] { return cell(editor, "cell 1 1"); },
                           [](const std::string& places) { return Showing(places, kCellListId); }))
        << Seen(editor, "cell list");
    ASSERT_TRUE(ClickUntil(editor, [&] { return PlaceOf(editor, kCellListId, "ComboBox"); }, [&](const std::string&) {
      const std::optional<tagShownWindow> open = Shown(editor, kCellListId);
      return open && open->parts.count("row 0");
    })) << Seen(editor, "list dropped");
    ASSERT_TRUE(ClickUntil(editor, [&]() -> std::optional<RECT> {
      const std::optional<tagShownWindow> open = Shown(editor, kCellListId);
      if (!open || !open->parts.count("row 0")) return std::nullopt;
      return open->parts.at("row 0");
    },
                           [&](const std::string&) {
                             const std::optional<tagShownWindow> open = Shown(editor, kCellListId);
                             return open && !open->parts.count("row 0");
                           }))
        << Seen(editor, "item chosen");
    ASSERT_TRUE(ClickUntil(editor, [&] { return PlaceOf(editor, "1", "Button"); },
                           [](const std::string& places) { return !Showing(places, kColumnsAddId); }))
        << Seen(editor, "OK");
    EXPECT_TRUE(SaveUntil([&](CProject& project) {
      CControlBase* control = project.GetScreensList()->GetScreenAt(list.screen)->FindControlById(list.id);
      auto* history = dynamic_cast<CControlHistoryList*>(control);
      const tagHistoryListData* columns = history ? history->GetDetailData() : nullptr;
      return columns && columns->entries.size() == 2 && columns->entries[1].nodeId == columns->entries[0].nodeId &&
             std::string(columns->entries[1].title) == columns->entries[0].title;
    })) << Seen(editor, "save");
    editor.Signal(SIGTERM);
    EXPECT_GE(editor.WaitForExit(), 0);
  }
  // The project opens again on the page it was saved on, the list's.
  CRunningEditor reopened(m_program, m_folder.Path(), {m_project});
  ASSERT_TRUE(Started(reopened)) << Seen(reopened, "reopen");
  ASSERT_TRUE(openColumns(reopened)) << Seen(reopened, "columns dialog again");
  EXPECT_TRUE(reopened.WaitForPlaces([&](const std::string&) { return cell(reopened, "cell 1 1").has_value(); }))
      << Seen(reopened, "second column shown");
  reopened.Signal(SIGTERM);
  EXPECT_GE(reopened.WaitForExit(), 0);
}

}  // namespace
}  // namespace edits_kept
}  // namespace editor_test
