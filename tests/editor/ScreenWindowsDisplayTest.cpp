// A project in the real `tavolex` on an X server of its own, as a person uses it: the
// screens' windows come, Ctrl+Right moves to the next screen and Ctrl+S saves the project,
// the file then holding the screen shown as its current one. The project lies in the folder
// whose rewrites the running editor's waits watch, so a save wakes them too.
#include <gtest/gtest.h>

#include <signal.h>

#include <string>

#include "editor/support/EditorOnDisplay.h"
#include "support/ToolRun.h"

namespace editor_test {
namespace {

std::string Dump(const std::string& project) { return tool_test::RunProgram(TAVOLEX_TVX, "dump '" + project + "'").output; }

using ScreenWindowsDisplay = EditorDisplay;

TEST_F(ScreenWindowsDisplay, NextScreenAndSaveByKeys) {
  const std::string project = m_folder / "s.RVLM";
  ASSERT_EQ(tool_test::RunProgram(TAVOLEX_TVX, "new --device 2020 --plc 2001 --sample '" + project + "'").exitCode, 0);
  CRunningEditor editor(m_program, m_folder.Path(), {project});
  // The screen window (an MDI child, id 65280) and its view show inside the main window.
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) { return Lists(places, "65280 "); }))
      << editor.Places();
  ASSERT_EQ(test::Shell("xdotool key ctrl+Right"), 0);
  ASSERT_EQ(test::Shell("xdotool key ctrl+s"), 0);
  auto current = [&](int screen) {
    return [&, screen](const std::string&) {
      return Dump(project).find("(current " + std::to_string(screen) + ",") != std::string::npos;
    };
  };
  ASSERT_TRUE(editor.WaitForPlaces(current(1))) << Dump(project);
  ASSERT_EQ(test::Shell("xdotool key ctrl+Right ctrl+s"), 0);
  ASSERT_TRUE(editor.WaitForPlaces(current(2))) << Dump(project);
  const tool_test::ToolRun roundtrip = tool_test::RunProgram(TAVOLEX_TVX, "roundtrip '" + project + "'");
  EXPECT_EQ(roundtrip.exitCode, 0) << roundtrip.output;
  // SIGTERM ends the editor.
  editor.Signal(SIGTERM);
  EXPECT_GE(editor.WaitForExit(), 0);
}

}  // namespace
}  // namespace editor_test
