// The editor on a desktop with a window manager (openbox), driven from the keyboard as far as
// a person does: Alt and the arrows through the menus, letters for the items they mark, the
// letters of a message box's buttons, Escape for an armed control tool, the page list taken
// by Enter; and the sample's alarm list, which closes.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "editor/support/EditorOnDisplay.h"
#include "support/ToolRun.h"

namespace editor_test {
namespace {

void SkipWithout(const char* program) { GTEST_SKIP() << program << " is not installed (scripts/setup installs it)"; }

// The editor's display set up as for the other display tests, with openbox on it; the test
// drives it. (The suite's tests are plain tests: the display is made here.)
class CKeysDesktop : public EditorDisplay {
 public:
  // False when the test cannot run here (it is then skipped) or the display did not come.
  bool Start() {
    SetUp();  // skips without Xvfb, xdotool or xwd
    if (::testing::Test::HasFatalFailure() || ::testing::Test::IsSkipped()) return false;
    for (const char* program : {"openbox", "xprop"}) {
      if (test::OnPath(program)) continue;
      SkipWithout(program);
      return false;
    }
    const bool managed = test::StartWindowManager(m_server, m_folder / "openbox.txt");
    EXPECT_TRUE(managed) << "openbox did not come";
    return managed;
  }
  ~CKeysDesktop() override { TearDown(); }

  std::string Folder() const { return m_folder.Path(); }
  const std::string& Program() const { return m_program; }
  std::string Failure(const CRunningEditor& editor, const std::string& step) { return SeenAtFailure(editor, step); }
  void Chinese(bool chinese) { UseLanguage(chinese ? 1 : 0); }

 private:
  void TestBody() override {}
};

std::string Sample(const std::string& folder, const std::string& model, const std::string& plc) {
  const std::string project = folder + "/s.RVLM";
  const tool_test::ToolRun made =
      tool_test::RunProgram(TAVOLEX_TVX, "new --device " + model + " --plc " + plc + " --sample '" + project + "'");
  EXPECT_EQ(made.exitCode, 0) << made.output;
  return project;
}

std::string Dump(const std::string& project) { return tool_test::RunProgram(TAVOLEX_TVX, "dump '" + project + "'").output; }

bool Key(const std::string& keys) { return test::Shell("xdotool key " + keys) == 0; }

// The window whose line the "focus" part follows has the keys.
std::optional<tagShownWindow> Focused(const std::string& places) { return WindowWithPart(ParsePlaces(places), "focus"); }

bool ViewHasTheKeys(const std::string& places) {
  const auto focused = Focused(places);
  return focused && focused->id == "59648" && focused->className != "MDICLIENT";
}

// A click on the view beside the page, as a person gives a window the keyboard (the window
// manager gives it the display's keys, the editor its view); true once the view has them.
bool ClickIntoView(CRunningEditor& editor) {
  const auto corner = [&]() -> std::optional<RECT> {
    for (const tagShownWindow& window : editor.Windows())
      if (window.id == "59648" && window.className != "MDICLIENT")
        return RECT{window.place.right - 30, window.place.bottom - 30, window.place.right - 10, window.place.bottom - 10};
    return std::nullopt;
  };
  return editor.WaitForPlaces([&](const std::string&) { return corner().has_value(); }) &&
         ClickUntil(editor, corner, ViewHasTheKeys);
}

// A message box asks, its buttons with the keys.
bool AskedToSave(const std::string& places) {
  const auto focused = Focused(places);
  return Lists(places, "text ") && focused && focused->className == "Button";
}

// The controls the view shows selected, with their places.
std::map<std::string, RECT> Selection(const std::string& places) {
  std::map<std::string, RECT> selected;
  for (const tagShownWindow& window : ParsePlaces(places))
    for (const auto& [part, place] : window.parts)
      if (part.rfind("selected ", 0) == 0) selected[part] = place;
  return selected;
}

bool Same(const std::map<std::string, RECT>& a, const std::map<std::string, RECT>& b) {
  if (a.size() != b.size()) return false;
  for (const auto& [name, place] : a) {
    const auto other = b.find(name);
    if (other == b.end() || other->second.left != place.left || other->second.top != place.top) return false;
  }
  return true;
}

// The row a drop-down list shows chosen in its field (the "chosen" line after its own), or -1.
int ChosenRow(const std::string& places, const std::string& id) {
  const std::size_t line = places.find("\n" + id + " ");
  if (line == std::string::npos) return -1;
  const std::size_t next = places.find('\n', line + 1);
  if (next == std::string::npos || places.compare(next + 1, 7, "chosen ") != 0) return -1;
  return std::atoi(places.c_str() + next + 8);
}

bool Highlighted(const std::string& places, int item) { return Lists(places, "highlighted menu " + std::to_string(item) + " "); }
bool MenuShows(const std::string& places, UINT command) { return Lists(places, "item " + std::to_string(command) + " "); }

constexpr UINT kCut = 57635;
constexpr UINT kLine = 1100;
constexpr UINT kRectangleTool = 1101;
constexpr UINT kAlarmSettings = 1264;
constexpr const char* kAlarmRtcEdit = "6032";

}  // namespace

// Alt alone selects the menu bar and the arrows after it go along the bar and into its menus,
// never to the page, whose selected controls stay where they are; a letter then chooses the
// item it marks. A menu opened by the keys under the mouse pointer starts from its first
// item: Alt+F and Down five times reach the fifth item, "Save as".
TEST(DesktopHabitsDisplay, AltArrowsAndLettersGoThroughTheMenus) {
  CKeysDesktop desktop;
  if (!desktop.Start()) return;
  const std::string project = Sample(desktop.Folder(), "2020", "2001");
  CRunningEditor editor(desktop.Program(), desktop.Folder(), {project});
  ASSERT_TRUE(ClickIntoView(editor)) << desktop.Failure(editor, "view");
  ASSERT_TRUE(Key("ctrl+a"));
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) { return Selection(places).size() > 5; }))
      << desktop.Failure(editor, "all selected");
  const std::map<std::string, RECT> selected = Selection(editor.Places());

  ASSERT_TRUE(Key("alt"));
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) { return Highlighted(places, 0); }))
      << desktop.Failure(editor, "bar selected");
  ASSERT_TRUE(Key("Right"));
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) { return Highlighted(places, 1); }))
      << desktop.Failure(editor, "Edit selected");
  ASSERT_TRUE(Key("Down"));
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) { return MenuShows(places, kCut); }))
      << desktop.Failure(editor, "Edit open");
  ASSERT_TRUE(Key("Right"));
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) {
    return Highlighted(places, 2) && MenuShows(places, kLine) && !MenuShows(places, kCut);
  })) << desktop.Failure(editor, "Controls open");
  ASSERT_TRUE(Key("Left"));
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) { return Highlighted(places, 1) && MenuShows(places, kCut); }))
      << desktop.Failure(editor, "Edit again");
  EXPECT_TRUE(Same(Selection(editor.Places()), selected)) << "the arrows moved the selected controls\n" << editor.Places();
  // "Delete(&D)" of the Edit menu.
  ASSERT_TRUE(Key("d"));
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) { return Selection(places).empty() && !MenuShows(places, kCut); }))
      << desktop.Failure(editor, "deleted by its letter");

  // The pointer rests where the File menu's first row comes.
  const std::optional<tagShownWindow> frame = WindowWithPart(editor.Windows(), "menu 0");
  ASSERT_TRUE(frame);
  const RECT file = frame->parts.at("menu 0");
  ASSERT_EQ(test::Shell("xdotool mousemove " + std::to_string(file.left + 20) + " " + std::to_string(file.bottom + 10)), 0);
  ASSERT_TRUE(editor.WaitForPlaces(ViewHasTheKeys)) << desktop.Failure(editor, "keys back in the view");
  ASSERT_TRUE(Key("alt+f"));
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) { return MenuShows(places, 57604); }))
      << desktop.Failure(editor, "File open");
  ASSERT_TRUE(Key("Down Down Down Down Down Return"));
  ASSERT_TRUE(editor.WaitForPlaces(ShowsOpenDialog)) << desktop.Failure(editor, "Save as");
  ASSERT_TRUE(Key("Escape"));
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) { return !ShowsOpenDialog(places) && ViewHasTheKeys(places); }))
      << desktop.Failure(editor, "Save as closed");
  // Closed as a person closes it, the deletion not kept.
  ASSERT_TRUE(Key("alt+F4"));
  ASSERT_TRUE(editor.WaitForPlaces(AskedToSave)) << desktop.Failure(editor, "asked to save");
  ASSERT_TRUE(Key("n"));
  EXPECT_EQ(editor.WaitForExit(), 0);
}

// The "Save changes?" box takes Y (the project is saved) and N (it is not), as its buttons
// mark them, in English and in Chinese.
TEST(DesktopHabitsDisplay, SaveChangesBoxTakesYAndN) {
  CKeysDesktop desktop;
  if (!desktop.Start()) return;
  const std::string project = Sample(desktop.Folder(), "2020", "2001");
  struct Case {
    bool chinese;
    const char* letter;
    bool saved;
  } const cases[] = {{true, "n", false}, {false, "y", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.letter);
    desktop.Chinese(c.chinese);
    const std::string before = Dump(project);
    CRunningEditor editor(desktop.Program(), desktop.Folder(), {project});
    ASSERT_TRUE(ClickIntoView(editor)) << desktop.Failure(editor, "view");
    ASSERT_TRUE(Key("ctrl+a"));
    ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) { return !Selection(places).empty(); }))
        << desktop.Failure(editor, "selected");
    ASSERT_TRUE(Key("Delete"));
    ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) { return Selection(places).empty(); }))
        << desktop.Failure(editor, "deleted");
    ASSERT_TRUE(Key("alt+F4"));
    ASSERT_TRUE(editor.WaitForPlaces(AskedToSave)) << desktop.Failure(editor, "asked");
    ASSERT_TRUE(Key(c.letter));
    EXPECT_EQ(editor.WaitForExit(), 0);
    const std::string after = Dump(project);
    EXPECT_EQ(after != before, c.saved) << after;
  }
}

// Escape puts an armed control tool down wherever the keys are (here in the attribute pane);
// the page list opens at the first arrow and switches the page only once Enter takes a row.
TEST(DesktopHabitsDisplay, EscapeDisarmsAToolAndThePageListWaitsForEnter) {
  CKeysDesktop desktop;
  if (!desktop.Start()) return;
  const std::string project = Sample(desktop.Folder(), "2020", "2001");
  CRunningEditor editor(desktop.Program(), desktop.Folder(), {project});
  ASSERT_TRUE(editor.WaitForPlaces(ViewHasTheKeys)) << desktop.Failure(editor, "view");
  // The value field of the pane's first row takes the keys.
  const auto field = [&]() -> std::optional<RECT> {
    const std::optional<tagShownWindow> value = ValueField(editor.Windows(), "Device Type");
    return value ? std::optional<RECT>(value->place) : std::nullopt;
  };
  const auto fieldHasTheKeys = [&](const std::string& places) {
    const auto focused = Focused(places);
    const std::optional<RECT> place = field();
    return focused && place && focused->place.left == place->left && focused->place.top == place->top;
  };
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) { return ValueField(ParsePlaces(places), "Device Type").has_value(); }))
      << desktop.Failure(editor, "pane filled");
  ASSERT_TRUE(ClickUntil(editor, field, fieldHasTheKeys)) << desktop.Failure(editor, "pane field");
  const auto tool = [&]() -> std::optional<RECT> {
    for (const tagShownWindow& window : editor.Windows())
      if (window.parts.count("button " + std::to_string(kRectangleTool)))
        return window.parts.at("button " + std::to_string(kRectangleTool));
    return std::nullopt;
  };
  const std::string armed = "checked " + std::to_string(kRectangleTool) + " ";
  ASSERT_TRUE(ClickUntil(editor, tool, [&](const std::string& places) { return Lists(places, armed); }))
      << desktop.Failure(editor, "armed");
  ASSERT_TRUE(editor.WaitForPlaces(fieldHasTheKeys)) << desktop.Failure(editor, "keys still in the pane");
  ASSERT_TRUE(Key("Escape"));
  ASSERT_TRUE(editor.WaitForPlaces([&](const std::string& places) { return !Lists(places, armed); }))
      << desktop.Failure(editor, "disarmed");

  // The page list: a click opens it, Escape closes it with the keys on it.
  const auto listHasTheKeys = [](const std::string& places) {
    const auto focused = Focused(places);
    return focused && focused->id == "6501" && !focused->parts.count("row 0");
  };
  const auto list = [&]() -> std::optional<RECT> {
    const auto window = Shown(editor, "6501");
    return window ? std::optional<RECT>(window->place) : std::nullopt;
  };
  ASSERT_TRUE(ClickUntil(editor, list, [&](const std::string&) {
    const auto window = Shown(editor, "6501");
    return window && window->parts.count("row 1");
  })) << desktop.Failure(editor, "list open");
  ASSERT_TRUE(Key("Escape"));
  ASSERT_TRUE(editor.WaitForPlaces(listHasTheKeys)) << desktop.Failure(editor, "list closed");
  const auto pageOnSave = [&](int page) {
    return [&, page](const std::string&) { return Dump(project).find("(current " + std::to_string(page) + ",") != std::string::npos; };
  };
  const auto rowLit = [&](const std::string& places) {
    const auto window = Shown(editor, "6501");
    return window && window->parts.count("row 1") && ChosenRow(places, "6501") == 1;
  };
  ASSERT_TRUE(Key("Down"));
  ASSERT_TRUE(editor.WaitForPlaces(rowLit)) << desktop.Failure(editor, "next row lit");
  ASSERT_TRUE(Key("Escape"));
  ASSERT_TRUE(editor.WaitForPlaces(listHasTheKeys)) << desktop.Failure(editor, "list closed again");
  ASSERT_TRUE(Key("ctrl+s"));
  ASSERT_TRUE(editor.WaitForPlaces(pageOnSave(0))) << Dump(project);
  ASSERT_TRUE(Key("Down"));
  ASSERT_TRUE(editor.WaitForPlaces(rowLit)) << desktop.Failure(editor, "next row lit again");
  ASSERT_TRUE(Key("Return"));
  ASSERT_TRUE(editor.WaitForPlaces(ViewHasTheKeys)) << desktop.Failure(editor, "page taken");
  ASSERT_TRUE(Key("ctrl+s"));
  ASSERT_TRUE(editor.WaitForPlaces(pageOnSave(1))) << Dump(project);
  editor.Signal(SIGTERM);
  EXPECT_GE(editor.WaitForExit(), 0);
}

// The sample on a model and PLC that have no clock register of their own holds an alarm: it
// gives the project a clock register, so its alarm list shows it and closes on Escape.
TEST(DesktopHabitsDisplay, SampleAlarmListCloses) {
  CKeysDesktop desktop;
  if (!desktop.Start()) return;
  const std::string project = Sample(desktop.Folder(), "3100", "9000");
  CRunningEditor editor(desktop.Program(), desktop.Folder(), {project});
  ASSERT_TRUE(editor.WaitForPlaces(ViewHasTheKeys)) << desktop.Failure(editor, "view");
  const auto button = [&]() -> std::optional<RECT> {
    for (const tagShownWindow& window : editor.Windows())
      if (window.parts.count("button " + std::to_string(kAlarmSettings)))
        return window.parts.at("button " + std::to_string(kAlarmSettings));
    return std::nullopt;
  };
  const auto listHasTheKeys = [](const std::string& places) {
    const auto holder = CaptionedWindowHolding(ParsePlaces(places), kAlarmRtcEdit);
    const auto focused = Focused(places);
    return Lists(places, std::string(kAlarmRtcEdit) + " ") && holder && focused && focused->place.left >= holder->place.left &&
           focused->place.right <= holder->place.right && focused->place.top >= holder->place.top;
  };
  ASSERT_TRUE(ClickUntil(editor, button, listHasTheKeys)) << desktop.Failure(editor, "alarm list");
  ASSERT_TRUE(Key("Escape"));
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) { return !Lists(places, std::string(kAlarmRtcEdit) + " ") && ViewHasTheKeys(places); }))
      << desktop.Failure(editor, "alarm list closed");
  editor.Signal(SIGTERM);
  EXPECT_GE(editor.WaitForExit(), 0);
}

}  // namespace editor_test
