// The application's window-free state: the dialog look it owns and the remembered folders.
#include <gtest/gtest.h>

#include <string>

#include "editor/TavolexApp.h"
#include "foundation/gui/DesignManagement.h"
#include "platform/TempFolder.h"
#include "simulation/QuickSave.h"

// The application owns the dialog look it is handed: setting the one it holds again keeps
// it, a replacement frees the one before, and the application's end frees the last (the
// address and leak checkers see a double free or a lost manager).
TEST(TavolexApp, OwnsItsDesignManager) {
  CTavolexApp app;
  EXPECT_EQ(app.GetDesignManager(), nullptr);
  auto* first = new CDesignManagement;
  app.SetDesignManager(first);
  app.SetDesignManager(first);
  EXPECT_EQ(app.GetDesignManager(), first);
  auto* second = new CDesignManagement;
  app.SetDesignManager(second);
  EXPECT_EQ(app.GetDesignManager(), second);
  app.DeleteDesignManager();
  EXPECT_EQ(app.GetDesignManager(), nullptr);
  app.SetDesignManager(new CDesignManagement);  // freed with the application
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
