// The main window's bars in the real `tavolex` on an X server of its own, as a person uses
// them: the New Page button opens a window for the new page, and a choice in the page list
// brings the first page's window back to the front.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdlib>
#include <set>
#include <string>

#include "editor/support/EditorOnDisplay.h"
#include "support/ToolRun.h"

namespace editor_test {
namespace {

constexpr const char* kNewPageButton = "button 1003";
constexpr const char* kPageList = "6501";

// The screen windows shown: the MDI children (ids from 65280 on, one per window) listed in
// the places.
int ShownScreenWindows(const std::string& places) {
  std::set<int> children;
  for (const tagShownWindow& window : ParsePlaces(places)) {
    const int id = std::atoi(window.id.c_str());
    if (id >= 65280 && id < 65535 && window.className == "AfxWnd") children.insert(id);
  }
  return static_cast<int>(children.size());
}

// The screen window in front: the first MDI child listed.
int FrontScreenWindow(const std::string& places) {
  for (const tagShownWindow& window : ParsePlaces(places)) {
    const int id = std::atoi(window.id.c_str());
    if (id >= 65280 && id < 65535 && window.className == "AfxWnd") return id;
  }
  return 0;
}

using BarsDisplay = EditorDisplay;

TEST_F(BarsDisplay, NewPageButtonAndPageList) {
  const std::string project = m_folder / "s.RVLM";
  ASSERT_EQ(tool_test::RunProgram(TAVOLEX_TVX, "new --device 2020 --plc 2001 --sample '" + project + "'").exitCode, 0);
  CRunningEditor editor(m_program, m_folder.Path(), {project});
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) {
    return ShownScreenWindows(places) == 1 && places.find(kNewPageButton) != std::string::npos;
  })) << editor.Places();

  // The New Page button: a second screen window shows (a click that missed is made again).
  const std::optional<tagShownWindow> frame = WindowWithPart(editor.Windows(), "menu 0");
  ASSERT_TRUE(frame);
  ASSERT_TRUE(editor.ShownOnServer(frame->place)) << editor.Places();
  bool added = false;
  for (int attempt = 0; attempt < 3 && !added; ++attempt) {
    const RECT button = WindowWithPart(editor.Windows(), kNewPageButton)->parts.at(kNewPageButton);
    ASSERT_EQ(test::Shell("xdotool mousemove " + Centre(button) + " click 1"), 0);
    added = editor.WaitForPlaces([](const std::string& places) { return ShownScreenWindows(places) >= 2; });
  }
  ASSERT_TRUE(added) << editor.Places();

  // The page list: opened with a click, its first page chosen by the keys; the first page's
  // window comes to the front (the children are listed front first).
  std::optional<tagShownWindow> list;
  for (const tagShownWindow& window : editor.Windows())
    if (window.id == kPageList) list = window;
  ASSERT_TRUE(list) << editor.Places();
  ASSERT_EQ(FrontScreenWindow(editor.Places()), 65281) << editor.Places();
  ASSERT_EQ(test::Shell("xdotool mousemove " + Centre(list->place) + " click 1"), 0);
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) { return places.find("row 0 ") != std::string::npos; }))
      << editor.Places();
  ASSERT_EQ(test::Shell("xdotool key Home Return"), 0);
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) {
    return places.find("row 0 ") == std::string::npos && FrontScreenWindow(places) == 65280;
  })) << editor.Places();
  // The project now has an unsaved page, so a polite end would wait on the save question:
  // the test ends the editor it started outright.
  editor.Signal(SIGKILL);
  editor.WaitForExit();
}

}  // namespace
}  // namespace editor_test
