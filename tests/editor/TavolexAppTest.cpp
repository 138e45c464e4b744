// The application's window-free state: the current project and the remembered folders.
#include <gtest/gtest.h>

#include <string>

#include "editor/TavolexApp.h"
#include "platform/TempFolder.h"
#include "simulation/QuickSave.h"

TEST(TavolexApp, CurrentProjectIsNullUntilOneIsOpened) {
  EXPECT_EQ(theApp.GetCurrentProject(), nullptr);
  auto* project = reinterpret_cast<CProject*>(&theApp);  // only the pointer is kept, never used
  theApp.SetCurrentProject(project);
  EXPECT_EQ(theApp.GetCurrentProject(), project);
  theApp.SetCurrentProject(nullptr);
  EXPECT_EQ(theApp.GetCurrentProject(), nullptr);
}

TEST(TavolexApp, RememberedFoldersDefaultToTheDocumentsFolder) {
  test::TempFolder home;
  test::ScopedEnvironment environment;
  environment.Set("TAVOLEX_HOME", home / "state");
  environment.Set("HOME", home.Path());
  environment.Set("XDG_CONFIG_HOME", home / "config");

  CString folder;
  theApp.GetQuickSaveFolder(folder, kQuickSaveProjectFolder);
  EXPECT_EQ(std::string(folder), home / "Documents");

  ASSERT_TRUE(theApp.SetQuickSaveFolder("/srv/projects", kQuickSaveProjectFolder));
  theApp.GetQuickSaveFolder(folder, kQuickSaveProjectFolder);
  EXPECT_EQ(folder, "/srv/projects");
  theApp.GetQuickSaveFolder(folder, kQuickSaveStyleFolder);
  EXPECT_EQ(std::string(folder), home / "Documents");
}
