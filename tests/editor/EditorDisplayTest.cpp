// The real `tavolex` on an X server (Xvfb on a free display number), driven with xdotool as a
// person would: the splash, then the main window; F1 opens the manual; Ctrl+O shows the Open
// dialog; the about box closes with Escape. Every wait is on the program's places file being
// rewritten, or on the opener's record arriving (inotify).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "editor/support/EditorOnDisplay.h"

using editor_test::CRunningEditor;
using editor_test::EditorDisplay;
using editor_test::ReadAll;
using editor_test::ShowsAbout;
using editor_test::ShowsFrame;
using editor_test::ShowsOpenDialog;
using test::Shell;

TEST_F(EditorDisplay, StartsWithTheSplashAndAnswersAPersonsKeys) {
  CRunningEditor editor(m_program, m_folder.Path());
  // The splash (the about box's picture, without its notes) comes before the frame.
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& p) { return !p.empty(); })) << editor.Places();
  EXPECT_FALSE(ShowsFrame(editor.Places())) << editor.Places();
  ASSERT_TRUE(editor.WaitForPlaces(ShowsFrame)) << editor.Places();

  // F1: the desktop's opener gets the manual beside the program.
  ASSERT_TRUE(SendKeysWhenFocused(editor, "F1")) << editor.Places();
  ASSERT_TRUE(editor.WaitForPlaces([&](const std::string&) { return std::filesystem::exists(m_folder / "opened"); }));
  EXPECT_EQ(ReadAll(m_folder / "opened"), m_folder / "bin/Manual.pdf\n");

  // Ctrl+O shows the Open dialog; Escape cancels it.
  ASSERT_TRUE(SendKeysWhenFocused(editor, "ctrl+o")) << editor.Places();
  ASSERT_TRUE(editor.WaitForPlaces(ShowsOpenDialog)) << editor.Places();
  ASSERT_TRUE(SendKeysWhenFocused(editor, "Escape")) << editor.Places();
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& p) { return !ShowsOpenDialog(p) && ShowsFrame(p); }))
      << editor.Places();
}

// The about box over the main window, with its release notes; Escape closes it.
TEST_F(EditorDisplay, AboutBoxClosesWithEscape) {
  CRunningEditor editor(m_program, m_folder.Path(), {"--do", "about"});
  ASSERT_TRUE(editor.WaitForPlaces(ShowsAbout)) << editor.Places();
  EXPECT_TRUE(ShowsFrame(editor.Places())) << editor.Places();
  ASSERT_TRUE(SendKeysWhenFocused(editor, "Escape")) << editor.Places();
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& p) { return !ShowsAbout(p) && ShowsFrame(p); }))
      << editor.Places();
}
