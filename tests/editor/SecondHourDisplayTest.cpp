// A person's second hour with the real `tavolex` on an X server of its own, driven with
// xdotool: a sample on a 1024 x 600 panel opened from its file, its pages switched by the keys,
// the page list, the Pages menu and the page toolbar's arrows, the view showing after every
// switch what `tvx render-editor` draws of the page; the model changed to the attached panel's
// after a download finds another model, the pane and the status bar naming the new one at once;
// one double click on a control that is not selected opens its editor.
#include <gtest/gtest.h>

#include <signal.h>

#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "editor/support/EditorOnDisplay.h"
#include "editor/support/GestureProject.h"
#include "editor/support/PagesOnDisplay.h"
#include "support/ToolChild.h"
#include "support/ToolRun.h"

namespace editor_test {
namespace second_hour {
namespace {

// A panel of 1024 x 600 and a Modbus PLC; the fake panel answers as a panel of 800 x 480.
constexpr int kWidePanel = 2030;
constexpr int kPanelOfTheFakePanel = 2020;
constexpr int kModbusPlc = 9001;
constexpr int kCurveType = 20;
// The menu bar's fifth popup is Pages.
constexpr char kPagesMenu[] = "menu 4";
constexpr char kNextPage[] = "2016";
constexpr char kPreviousPage[] = "2015";
constexpr char kNextButton[] = "1007";
constexpr char kPreviousButton[] = "1006";

// The catalogue's name of a model, as `tvx dump` says it of a project made on it.
std::string ModelName(const std::string& folder, int model) {
  const std::string project = folder + "/model-" + std::to_string(model) + ".RVLM";
  if (tool_test::RunProgram(TAVOLEX_TVX, "new --device " + std::to_string(model) + " '" + project + "'").exitCode != 0)
    return "";
  std::smatch name;
  const std::string dump = tool_test::RunProgram(TAVOLEX_TVX, "dump '" + project + "'").output;
  return std::regex_search(dump, name, std::regex("device: type [0-9]+ \"([^\"]+)\"")) ? name[1].str() : "";
}

// Whether the attribute pane's row `name` shows `value`.
bool RowShows(const std::string& places, const std::string& name, const std::string& value) {
  std::istringstream lines(places);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("attribute " + name + " at=", 0) != 0) continue;
    const std::string shows = " shows=" + value;
    return line.size() >= shows.size() && line.compare(line.size() - shows.size(), shows.size(), shows) == 0;
  }
  return false;
}

bool ShowsDialog(const std::string& places) { return Lists(places, "0 #32770 "); }
bool AnythingSelected(const std::string& places) { return Lists(places, "selected "); }

class SecondHourDisplay : public PagesDisplay {
 protected:
  enum class By { Keys, PageList, PagesMenu, Toolbar };

  // The sample on the wide panel, opened by name; the view is clicked below the page, where it
  // has nothing, as a person does before using the keys.
  bool OpenTheSample(std::optional<CRunningEditor>& editor) {
    m_project = m_folder / "s.RVLM";
    if (tool_test::RunProgram(TAVOLEX_TVX, "new --device " + std::to_string(kWidePanel) + " --plc " +
                                               std::to_string(kModbusPlc) + " --sample '" + m_project + "'")
            .exitCode != 0)
      return false;
    editor.emplace(m_program, m_folder.Path(), std::vector<std::string>{m_project});
    return Started(*editor) && ClickBelowThePage(*editor);
  }

  // A click in the view below the page: nothing is selected, and the view takes the keys.
  bool ClickBelowThePage(CRunningEditor& editor) {
    const auto viewHasTheKeys = [](const std::string& places) {
      const std::optional<tagScreenWindow> front = FrontScreen(ParsePlaces(places));
      const std::optional<tagShownWindow> focus = WindowWithPart(ParsePlaces(places), "focus");
      return front && focus && focus->parts.at("focus").top == front->view.top &&
             focus->parts.at("focus").left == front->view.left;
    };
    for (int attempt = 0; attempt < 3; ++attempt) {
      const RECT view = View(editor);
      // Above the horizontal scroll bar: the page is wider than the view.
      const RECT below{view.left + 20, view.bottom - 60, view.left + 60, view.bottom - 40};
      if (!editor.HolderShownOnServer(below)) return false;
      if (test::Shell("xdotool mousemove " + Centre(below) + " click 1") != 0) return false;
      if (editor.WaitForPlaces([&](const std::string& places) { return viewHasTheKeys(places) && !AnythingSelected(places); }))
        return true;
    }
    return false;
  }

  // Clicks the part (a toolbar button, a menu item) of whichever window shows it.
  static bool ClickPart(CRunningEditor& editor, const std::string& part) {
    const std::optional<tagShownWindow> holder = WindowWithPart(editor.Windows(), part);
    if (!holder || !editor.HolderShownOnServer(holder->parts.at(part))) return false;
    return test::Shell("xdotool mousemove " + Centre(holder->parts.at(part)) + " click 1") == 0;
  }

  // One step to the neighbouring page `to` (or any page by the list), done again only while the
  // page list still names the page it started on: a click that missed changes nothing.
  bool SwitchTo(CRunningEditor& editor, By by, int to) {
    if (by == By::PageList) return PickPage(editor, to);
    const int from = ChosenRow(editor.Places(), kPageList);
    const bool next = to > from;
    for (int attempt = 0; attempt < 3 && ChosenRow(editor.Places(), kPageList) == from; ++attempt) {
      if (by == By::Keys) {
        if (!SendKeysWhenFocused(editor, next ? "ctrl+Right" : "ctrl+Left")) return false;
      } else if (by == By::Toolbar) {
        if (!ClickPart(editor, std::string("button ") + (next ? kNextButton : kPreviousButton))) return false;
      } else {
        const std::string item = std::string("item ") + (next ? kNextPage : kPreviousPage);
        if (!ClickPart(editor, kPagesMenu)) return false;
        if (!editor.WaitForPlaces([&](const std::string& places) { return Lists(places, item + " "); })) continue;
        if (!ClickPart(editor, item)) return false;
      }
      editor.WaitForPlaces([&](const std::string& places) { return ChosenRow(places, kPageList) == to; });
    }
    return ChosenRow(editor.Places(), kPageList) == to;
  }
};

// Every way of switching pages shows the chosen page at once, on a project opened from its
// file (whose windows of the other pages are made at open, hidden), several switches in a row
// each way: the windows left visible behind the front one never show through it.
TEST_F(SecondHourDisplay, EachSwitchOfAnOpenedProjectShowsTheChosenPage) {
  std::optional<CRunningEditor> editor;
  ASSERT_TRUE(OpenTheSample(editor)) << (editor ? SeenAtFailure(*editor, "open") : "tvx new failed");
  ASSERT_TRUE(MouseAway());
  ASSERT_TRUE(ShowsScreen(*editor, 0)) << SeenAtFailure(*editor, "first page");
  const struct {
    By by;
    int to;
    const char* step;
  } switches[] = {
      {By::Keys, 1, "ctrl+Right to page 2"},     {By::Keys, 2, "ctrl+Right to page 3"},
      {By::Keys, 1, "ctrl+Left to page 2"},      {By::Keys, 0, "ctrl+Left to page 1"},
      {By::PageList, 2, "page list, page 3"},   {By::PageList, 1, "page list, page 2"},
      {By::PageList, 0, "page list, page 1"},   {By::PagesMenu, 1, "Pages menu, next"},
      {By::PagesMenu, 2, "Pages menu, next"},   {By::PagesMenu, 1, "Pages menu, previous"},
      {By::Toolbar, 0, "toolbar, previous"},    {By::Toolbar, 1, "toolbar, next"},
      {By::Toolbar, 2, "toolbar, next"},
  };
  for (const auto& step : switches) {
    ASSERT_TRUE(SwitchTo(*editor, step.by, step.to)) << SeenAtFailure(*editor, step.step);
    ASSERT_TRUE(MouseAway());
    ASSERT_TRUE(ShowsScreen(*editor, step.to)) << SeenAtFailure(*editor, std::string(step.step) + " shown");
    EXPECT_TRUE(FillsTheClientArea(editor->Windows())) << SeenAtFailure(*editor, std::string(step.step) + " window");
  }
  ASSERT_TRUE(SavedOnScreen(*editor, 2)) << SeenAtFailure(*editor, "saved");
  editor->Signal(SIGTERM);
  EXPECT_GE(editor->WaitForExit(), 0);
}

// F8 to a panel of another model (`tvx fake-panel` answers as an 800 x 480 panel) asks to switch
// the project to that model; after OK the pane and the status bar name the new model, and the
// pane gives the page its new size, without a click or a compile.
TEST_F(SecondHourDisplay, SwitchingToThePanelsModelShowsInThePaneAndStatusBar) {
  if (const std::string refusal = PanelPortRefusal(); !refusal.empty())
    GTEST_SKIP() << "cannot listen on 127.0.0.1:502 (" << refusal << ")";
  const std::string wide = ModelName(m_folder.Path(), kWidePanel);
  const std::string target = ModelName(m_folder.Path(), kPanelOfTheFakePanel);
  ASSERT_FALSE(wide.empty() || target.empty() || wide == target) << wide << " / " << target;
  const std::string image = m_folder / "panel.bin";
  tool_test::CToolChild panel({"fake-panel", "--tcp", "127.0.0.1:502", "--image", image});
  ASSERT_TRUE(panel.WaitForText("listening on", 30000)) << panel.Output();
  // The download settings as their dialog leaves them for Modbus/TCP to 127.0.0.1.
  std::filesystem::create_directories(m_folder / "state");
  std::ofstream(m_folder / "state/Tavolex.INI", std::ios::binary)
      << "[SYSTEM_LANGUANGE]\r\nKEY_LANGUAGE=0\r\n[DownloadSettings]\r\nType=3\r\nNet=PHAAAABA\r\n";

  std::optional<CRunningEditor> editor;
  ASSERT_TRUE(OpenTheSample(editor)) << (editor ? SeenAtFailure(*editor, "open") : "tvx new failed");
  ASSERT_TRUE(editor->WaitForPlaces([&](const std::string& places) {
    return RowShows(places, "Device Type", wide) && RowShows(places, "Width", "1024") && Lists(places, "label " + wide + " ");
  })) << SeenAtFailure(*editor, "the wide model shown");
  const std::string question = "text Download failed! The current device type do not match.";
  bool asked = false;
  for (int attempt = 0; attempt < 3 && !asked; ++attempt) {
    ASSERT_TRUE(SendKeysWhenFocused(*editor, "F8")) << editor->Places();
    asked = editor->WaitForPlaces([&](const std::string& places) { return Lists(places, question); });
  }
  ASSERT_TRUE(asked) << SeenAtFailure(*editor, "F8") << "\nthe panel said:\n" << panel.Output();
  // OK: the project settings take the panel's model and close by themselves.
  ASSERT_TRUE(SendKeysWhenFocused(*editor, "Return")) << editor->Places();
  ASSERT_TRUE(editor->WaitForPlaces([](const std::string& places) { return !Lists(places, "text ") && !ShowsDialog(places); }))
      << SeenAtFailure(*editor, "switched");
  EXPECT_TRUE(editor->WaitForPlaces([&](const std::string& places) {
    return RowShows(places, "Device Type", target) && RowShows(places, "Width", "800") && RowShows(places, "Height", "480");
  })) << SeenAtFailure(*editor, "the pane after the switch");
  EXPECT_TRUE(editor->WaitForPlaces([&](const std::string& places) { return Lists(places, "label " + target + " "); }))
      << SeenAtFailure(*editor, "the status bar after the switch");
  // Saved, the project is on the panel's model (and the end asks nothing).
  const std::string saved = "device: type " + std::to_string(kPanelOfTheFakePanel) + " ";
  bool done = false;
  std::string dump;
  for (int attempt = 0; attempt < 3 && !done; ++attempt) {
    ASSERT_TRUE(SendKeysWhenFocused(*editor, "ctrl+s")) << editor->Places();
    // The save changes nothing the places file says: the file itself is watched.
    done = test::WaitFor(
        [&] {
          dump = tool_test::RunProgram(TAVOLEX_TVX, "dump '" + m_project + "'").output;
          return dump.find(saved) != std::string::npos;
        },
        60);
  }
  EXPECT_TRUE(done) << SeenAtFailure(*editor, "saved") << "\nthe saved project:\n" << dump;
  editor->Signal(SIGTERM);
  EXPECT_GE(editor->WaitForExit(), 0);
  panel.Finish(30000, true);
}

// One double click on the trend curve while nothing is selected selects it and opens its
// channels dialog, also right after a click elsewhere (the pane then shows the new selection
// only a moment later).
TEST_F(SecondHourDisplay, OneDoubleClickOpensTheEditorOfAControlNotSelected) {
  std::optional<CRunningEditor> editor;
  ASSERT_TRUE(OpenTheSample(editor)) << (editor ? SeenAtFailure(*editor, "open") : "tvx new failed");
  std::optional<tagSaved> curve;
  for (const tagSaved& control : SavedControls(m_project, m_folder / "scratch.RVLM"))
    if (control.type == kCurveType) curve = control;
  ASSERT_TRUE(curve.has_value());
  const std::string selected = "selected " + std::to_string(curve->id) + " ";
  // A double click whose clicks missed the curve selects nothing: it is given again. One that
  // selected the curve must have opened the dialog too.
  bool hit = false;
  for (int attempt = 0; attempt < 3 && !hit; ++attempt) {
    ASSERT_FALSE(AnythingSelected(editor->Places())) << SeenAtFailure(*editor, "nothing selected");
    const RECT view = View(*editor);
    ASSERT_TRUE(editor->HolderShownOnServer(view));
    // A click below the page, then the double click on the curve, as a person does them.
    ASSERT_EQ(test::Shell("xdotool mousemove " + std::to_string(view.left + 40) + " " + std::to_string(view.bottom - 50) +
                          " click 1 mousemove " + At(*editor, curve->x + curve->width / 2, curve->y + curve->height / 2) +
                          " click --repeat 2 --delay 5 1"),
              0);
    hit = editor->WaitForPlaces([&](const std::string& places) { return Lists(places, selected) || ShowsDialog(places); });
  }
  ASSERT_TRUE(hit) << SeenAtFailure(*editor, "double click");
  ASSERT_TRUE(editor->WaitForPlaces(ShowsDialog)) << SeenAtFailure(*editor, "curve dialog");
  ASSERT_TRUE(SendKeysWhenFocused(*editor, "Escape")) << editor->Places();
  EXPECT_TRUE(editor->WaitForPlaces([&](const std::string& places) { return !ShowsDialog(places) && Lists(places, selected); }))
      << SeenAtFailure(*editor, "dialog closed");
  editor->Signal(SIGTERM);
  EXPECT_GE(editor->WaitForExit(), 0);
}

}  // namespace
}  // namespace second_hour
}  // namespace editor_test
