// Editing a screen in the real `tavolex` on an X server of its own with the mouse and the keys,
// as a person does: drag a control, draw a band, copy with Ctrl held, nudge with the arrows,
// pick the Rectangle tool from the menu and draw one; Ctrl+S after each step saves the project,
// whose controls then show the step's result. The project lies in the folder whose rewrites
// the running editor's waits watch, so a save wakes them too.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "editor/EditorStartup.h"
#include "editor/support/EditorOnDisplay.h"
#include "editor/support/GestureProject.h"
#include "support/ToolRun.h"

namespace editor_test {
namespace {

class ScreenEditingDisplay : public EditorDisplay {
 protected:
  // The screen view's window: the pane (59648) that is not the MDI client.
  RECT ViewPlace(CRunningEditor& editor) const {
    RECT place{};
    for (const tagShownWindow& window : editor.Windows())
      if (window.id == "59648" && window.className != "MDICLIENT") place = window.place;
    return place;
  }
  // The display point of a point of the panel's screen (zoom 1, the view not scrolled): past
  // the view's 1-pixel border and the screen's 1-pixel margin in the view.
  std::string At(int x, int y) const {
    return std::to_string(m_view.left + 2 + x) + " " + std::to_string(m_view.top + 2 + y);
  }
  // The main window (the one with a menu bar) shown by the server where the program said.
  static bool ShownWhereSaid(CRunningEditor& editor) {
    const std::optional<tagShownWindow> frame = WindowWithPart(editor.Windows(), "menu 0");
    return frame && editor.ShownOnServer(frame->place);
  }
  bool SaveAndWaitFor(CRunningEditor& editor, const std::function<bool(const std::vector<tagSaved>&)>& condition) {
    if (!SendKeysWhenFocused(editor, "ctrl+s")) return false;
    return editor.WaitForPlaces([&](const std::string&) { return condition(SavedControls(m_project, m_scratch)); });
  }

  // What the saved file holds, for a failure's message.
  std::string Listing() const {
    std::string out;
    for (const tagSaved& c : SavedControls(m_project, m_scratch))
      out += std::to_string(c.type) + " at " + std::to_string(c.x) + "," + std::to_string(c.y) + " size " +
             std::to_string(c.width) + "x" + std::to_string(c.height) + "\n";
    return out;
  }

  std::string m_project;
  std::string m_scratch;
  RECT m_view{};
};

TEST_F(ScreenEditingDisplay, DragBandCopyNudgeAndInsertWithTheMouse) {
  m_project = m_folder / "s.RVLM";
  m_scratch = m_folder / "scratch/listed.RVLM";
  std::filesystem::create_directories(m_folder / "scratch");
  StartEditorServices({.chinese = 0, .displayFactor = 1.0});
  WriteProjectWith(m_project, {{100, 100, 60, 40}, {300, 100, 60, 40}, {100, 300, 60, 40}});
  CRunningEditor editor(m_program, m_folder.Path(), {m_project});
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) { return Lists(places, "65280 "); }))
      << editor.Places();
  m_view = ViewPlace(editor);
  ASSERT_GT(m_view.right, m_view.left) << editor.Places();
  ASSERT_TRUE(ShownWhereSaid(editor)) << editor.Places();

  // Select the first control, then drag it by (50, 30); the press lands away from the click
  // so the two do not make a double click. The editor's first input can come before it takes
  // input: while the control has not moved, the person tries again.
  const auto dragged = [](const std::vector<tagSaved>& c) { return c.size() == 3 && c[0].x == 150 && c[0].y == 130; };
  bool moved = false;
  for (int attempt = 0; attempt < 3 && !moved; ++attempt) {
    ASSERT_EQ(test::Shell("xdotool mousemove " + At(120, 110) + " click 1 mousemove " + At(130, 120) +
                          " mousedown 1 mousemove " + At(150, 130) + " mousemove " + At(180, 150) +
                          " mouseup 1 key ctrl+s"),
              0);
    moved = test::WaitFor([&] { return dragged(SavedControls(m_project, m_scratch)); }, 20);
  }
  ASSERT_TRUE(moved) << Listing() << Screenshot("drag");

  // A band round the second control selects it alone: the person sees it selected before
  // copying it (a band that went nowhere is drawn again). Ctrl held while dragging copies it.
  const std::string second = "selected " + std::to_string(SavedControls(m_project, m_scratch).at(1).id) + " ";
  const auto selectedAlone = [&](const std::string& places) {
    const std::size_t at = places.find("selected ");
    return at != std::string::npos && places.compare(at, second.size(), second) == 0 &&
           places.find("selected ", at + 1) == std::string::npos;
  };
  bool banded = false;
  for (int attempt = 0; attempt < 3 && !banded; ++attempt) {
    ASSERT_EQ(test::Shell("xdotool mousemove " + At(280, 80) + " mousedown 1 mousemove " + At(330, 120) +
                          " mousemove " + At(380, 160) + " mouseup 1"),
              0);
    banded = editor.WaitForPlaces(selectedAlone);
  }
  ASSERT_TRUE(banded) << editor.Places() << Screenshot("band");
  ASSERT_EQ(test::Shell("xdotool mousemove " + At(330, 120) + " keydown ctrl mousedown 1 mousemove " + At(330, 170) +
                        " mousemove " + At(330, 220) + " mouseup 1 keyup ctrl"),
            0);
  ASSERT_TRUE(SaveAndWaitFor(editor, [](const std::vector<tagSaved>& c) {
    return c.size() == 4 && c[1].x == 300 && c[1].y == 100 && c[3].x == 300 && c[3].y == 200;
  })) << Listing() << Screenshot("copy");

  // The copy is selected: five presses of the right arrow move it five pixels.
  ASSERT_TRUE(SendKeysWhenFocused(editor, "Right Right Right Right Right")) << editor.Places();
  ASSERT_TRUE(SaveAndWaitFor(editor, [](const std::vector<tagSaved>& c) { return c.size() == 4 && c[3].x == 305; }))
      << Listing() << Screenshot("nudge");

  // Controls(&C) → Rectangle(&R), then a drag draws one. The popup menu says where its items
  // are as soon as it has placed them, which can be before the server shows it; a click that
  // missed the item closes the menu without choosing the tool, and the drag after it only draws
  // a band: the person then picks the tool again. The drag stays inside the part of the screen
  // that the view shows under the bars.
  const auto inserted = [](const std::vector<tagSaved>& c) {
    return c.size() == 5 && c[4].type == kRectangleType && c[4].x == 500 && c[4].y == 150 && c[4].width == 101 &&
           c[4].height == 81;
  };
  bool done = false;
  for (int attempt = 0; attempt < 3 && !done; ++attempt) {
    // The menu bar's third item is Controls.
    const std::optional<tagShownWindow> frame = WindowWithPart(editor.Windows(), "menu 2");
    ASSERT_TRUE(frame.has_value()) << editor.Places();
    ASSERT_EQ(test::Shell("xdotool mousemove " + Centre(frame->parts.at("menu 2")) + " click 1"), 0);
    if (!editor.WaitForPlaces([](const std::string& places) { return places.find("item 1101 ") != std::string::npos; }))
      continue;
    const std::optional<tagShownWindow> menu = WindowWithPart(editor.Windows(), "item 1101");
    ASSERT_TRUE(menu.has_value());
    ASSERT_EQ(test::Shell("xdotool mousemove " + Centre(menu->parts.at("item 1101")) + " click 1"), 0);
    ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) { return places.find("item 1101 ") == std::string::npos; }));
    ASSERT_EQ(test::Shell("xdotool mousemove " + At(500, 150) + " mousedown 1 mousemove " + At(550, 190) +
                          " mousemove " + At(600, 230) + " mouseup 1 key ctrl+s"),
              0);
    done = test::WaitFor([&] { return inserted(SavedControls(m_project, m_scratch)); }, 20);
  }
  ASSERT_TRUE(done) << Listing() << Screenshot("insert");

  editor.Signal(SIGTERM);
  EXPECT_GE(editor.WaitForExit(), 0);
}

}  // namespace
}  // namespace editor_test
