// The editor's application started and ended in this process (no display): with the English
// UI its message boxes carry the application title while it runs, and at exit the
// framework's own application and profile names come back.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "editor/TavolexApp.h"
#include "platform/TempFolder.h"
#include "platform/ui/DialogApi.h"
#include "platform/ui/Message.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/Window.h"
#include "platform/ui/Wnd.h"

namespace {

// The caption of the framework's message box as a person would read it.
std::string CaptionOfAfxMessageBox() {
  std::string caption;
  const platform::ui::ModalHook previous = platform::ui::SetModalHook([&](HWND box) {
    char text[256] = {};
    GetWindowTextA(box, text, sizeof text);
    caption = text;
    EndDialog(box, IDOK);
  });
  AfxMessageBox("?", MB_OK);
  platform::ui::SetModalHook(previous);
  return caption;
}

TEST(TavolexAppStart, EnglishTitleCaptionsBoxesUntilExitGivesTheNamesBack) {
  test::TempFolder home;
  test::ScopedEnvironment environment;
  environment.Set("TAVOLEX_HOME", home.Path());
  environment.Set("HOME", home.Path());
  environment.Set("TAVOLEX_NO_WINDOWS", "1");
  std::ofstream(home / "Tavolex.INI", std::ios::binary) << "[SYSTEM_LANGUANGE]\r\nKEY_LANGUAGE=0\r\n";

  // The framework's name is the string table's title, the same text in English; a name of
  // its own shows whether the one it started with really comes back.
  CTavolexApp& app = CTavolexApp::GetApp();
  const LPCSTR frameworkName = app.m_pszAppName;
  const std::string appName = "framework's own name";
  app.m_pszAppName = appName.c_str();
  platform::ui::SetApplicationName(app.m_pszAppName);
  const std::string profileName = app.m_pszProfileName ? app.m_pszProfileName : "";
  ASSERT_TRUE(app.InitInstance());
  EXPECT_STREQ(app.m_pszAppName, "HMI Software");
  EXPECT_EQ(CaptionOfAfxMessageBox(), "HMI Software");
  EXPECT_EQ(std::string(app.m_pszProfileName), home / "Tavolex.INI");

  // The main window closes as on its close button; the quit message it leaves is the run
  // loop's, taken here so that nothing else in this process sees it.
  app.m_pMainWnd->SendMessage(WM_CLOSE, 0, 0);
  MSG left{};
  while (PeekMessage(&left, nullptr, 0, 0, PM_REMOVE)) {
  }
  EXPECT_EQ(app.ExitInstance(), 0);
  EXPECT_EQ(app.m_pszAppName, appName.c_str());
  EXPECT_EQ(CaptionOfAfxMessageBox(), appName);
  EXPECT_EQ(app.m_pszProfileName ? app.m_pszProfileName : "", profileName);
  app.m_pszAppName = frameworkName;
  platform::ui::SetApplicationName(frameworkName);
}

}  // namespace
