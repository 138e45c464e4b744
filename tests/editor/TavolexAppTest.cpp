// The application object: the state it owns, its place among the framework's applications,
// the project file check, New refused, Help and the splash.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "editor/AboutDlg.h"
#include "editor/TavolexApp.h"
#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/gui/DesignManagement.h"
#include "platform/TempFolder.h"
#include "platform/ui/ButtonControl.h"
#include "platform/ui/DialogApi.h"
#include "platform/ui/Message.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/Window.h"
#include "platform/win/Clock.h"
#include "project/Project.h"
#include "simulation/QuickSave.h"

namespace {

// Records the text of every message box shown while it lives and answers it by default.
class CMessageBoxRecorder {
 public:
  CMessageBoxRecorder() {
    m_previous = platform::ui::SetModalHook([this](HWND box) {
      char text[1024] = {};
      GetDlgItemTextA(box, kMessageBoxTextId, text, sizeof text);
      m_texts.push_back(text);
      EndDialog(box, platform::ui::DefaultAnswer(box));
    });
  }
  ~CMessageBoxRecorder() { platform::ui::SetModalHook(m_previous); }
  CMessageBoxRecorder(const CMessageBoxRecorder&) = delete;
  CMessageBoxRecorder& operator=(const CMessageBoxRecorder&) = delete;

  std::vector<std::string> m_texts;

 private:
  platform::ui::ModalHook m_previous;
};

std::string Header(const std::string& key, const std::string& company, char after) {
  std::string bytes(50, '\0');
  bytes.replace(0, key.size(), key);
  bytes.replace(11, company.size(), company);
  bytes[11 + company.size()] = after;
  return bytes;
}

}  // namespace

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

// Worker threads ask for the dialog look too: two asking first get one manager.
TEST(TavolexApp, DesignManagerMadeOnceForTwoThreads) {
  CParametersBase::GetInstance().Init(1.0);
  theApp.DeleteDesignManager();
  CDesignManagement* seen[2] = {};
  std::thread first([&] { seen[0] = CDesignManagement::GetInstance(); });
  std::thread second([&] { seen[1] = CDesignManagement::GetInstance(); });
  first.join();
  second.join();
  EXPECT_NE(seen[0], nullptr);
  EXPECT_EQ(seen[0], seen[1]);
  EXPECT_EQ(theApp.GetDesignManager(), seen[0]);
  theApp.DeleteDesignManager();
}

// The program's application object is the framework's current one again once a test's own
// application has gone.
TEST(TavolexApp, TestsOwnApplicationGivesTheProgramsBack) {
  CWinApp* program = &CTavolexApp::GetApp();
  EXPECT_EQ(AfxGetApp(), program);
  EXPECT_EQ(&theApp, static_cast<CTavolexAppState*>(&CTavolexApp::GetApp()));
  {
    CWinApp own("Own");
    EXPECT_EQ(AfxGetApp(), &own);
  }
  EXPECT_EQ(AfxGetApp(), program);
}

TEST(TavolexApp, RememberedFoldersDefaultToTheDocumentsFolder) {
  test::TempFolder home;
  test::ScopedEnvironment environment;
  environment.Set("TAVOLEX_HOME", home / "state");
  environment.Set("HOME", home.Path());
  environment.Set("XDG_CONFIG_HOME", home / "config");

  CString folder;
  theApp.GetQuickSaveFolder(folder, kQuickSaveProjectFolder);
  EXPECT_EQ(std::string(folder), home / "state/Documents");

  ASSERT_TRUE(theApp.SetQuickSaveFolder("/srv/projects", kQuickSaveProjectFolder));
  theApp.GetQuickSaveFolder(folder, kQuickSaveProjectFolder);
  EXPECT_EQ(folder, "/srv/projects");
  theApp.GetQuickSaveFolder(folder, kQuickSaveStyleFolder);
  EXPECT_EQ(std::string(folder), home / "state/Documents");

  // Open and Save remember the file itself; the next dialog starts in its folder.
  std::filesystem::create_directories(home / "work");
  std::ofstream(home / "work/p.RVLM") << "KVZ";
  ASSERT_TRUE(theApp.SetQuickSaveFolder((home / "work/p.RVLM").c_str(), kQuickSaveProjectFolder));
  theApp.GetQuickSaveFolder(folder, kQuickSaveProjectFolder);
  EXPECT_EQ(std::string(folder), home / "work");
}

TEST(TavolexApp, ProjectFileHeader) {
  struct Case {
    std::string bytes;
    bool accepted;
  };
  const Case cases[] = {
      {Header("KVZ", "Orvalen", '\0'), true},
      {Header("KVZ", "Orvalen", 'x'), false},  // the company text must end there
      {Header("KVX", "Orvalen", '\0'), false},
      {Header("KVZ", "Orvalem", '\0'), false},
      {std::string("KVZ"), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CTavolexApp::IsProjectHeader(reinterpret_cast<const BYTE*>(c.bytes.data()), c.bytes.size()), c.accepted)
        << c.bytes;
}

// A file that is not a project, or that cannot be read at all, is refused with the path
// named; nothing is thrown and no document comes.
// A file that is not a project is refused as one; a file that is not there is said to be
// missing, not damaged.
TEST(TavolexApp, OpenRefusesFilesThatAreNotProjects) {
  test::TempFolder folder;
  std::ofstream(folder / "notes.RVLM") << "plain text, not a project";
  const struct {
    std::string path;
    std::string says;
  } cases[] = {
      {folder / "notes.RVLM", "Open file error: (" + folder / "notes.RVLM" + ")"},
      {folder / "missing.RVLM", folder / "missing.RVLM" + " was not found."},
      {folder.Path(), "Open file error: (" + folder.Path() + ")"},
  };
  for (const auto& c : cases) {
    CMessageBoxRecorder boxes;
    EXPECT_EQ(CTavolexApp::GetApp().OpenDocumentFile(c.path.c_str()), nullptr) << c.path;
    ASSERT_EQ(boxes.m_texts.size(), 1u) << c.path;
    EXPECT_EQ(boxes.m_texts[0].rfind(c.says, 0), 0u) << boxes.m_texts[0];
  }
}

namespace {

// An application whose open document has changes the user will not save; it counts the
// save questions.
class CRefusingApp : public CTavolexApp {
 public:
  BOOL SaveAllModified() override {
    ++questions;
    return FALSE;
  }
  int questions = 0;

 protected:
  BOOL IsActiveDocumentModified() override { return TRUE; }
};

}  // namespace

// New asks for the panel model first: cancelled there, nothing else is asked; accepted, a
// refusal at the save question keeps the open project current. Neither leaves a new project
// behind (the leak checker sees one).
TEST(TavolexApp, NewCancelledOrRefusedKeepsTheOpenProject) {
  CParametersBase::GetInstance().Init(1.0);
  for (const int answer : {IDCANCEL, IDOK}) {
    CRefusingApp app;
    CProject open;
    app.SetCurrentProject(&open);
    std::string caption;
    const auto previous = platform::ui::SetModalHook([&](HWND modal) {
      char text[256] = {};
      GetWindowTextA(modal, text, sizeof text);
      caption = text;
      SendDlgItemMessageA(modal, answer, BM_CLICK, 0, 0);
    });
    app.OnFileNew();
    platform::ui::SetModalHook(previous);
    EXPECT_EQ(caption, CLanguage::GetInstance().LoadText(10100));
    EXPECT_EQ(app.questions, answer == IDOK ? 1 : 0);
    EXPECT_EQ(app.GetCurrentProject(), &open);
    EXPECT_EQ(app.TakeNewProject(), nullptr);
  }
}

// Help opens the manual beside the program with the desktop's opener, the path as one
// argument whatever the current folder is.
TEST(TavolexApp, HelpOpensTheManualBesideTheProgram) {
  char self[4096] = {};
  const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(length, 0);
  const std::string executable(self, static_cast<std::size_t>(length));
  const std::string manual = executable.substr(0, executable.rfind('/') + 1) + "Manual.pdf";
  std::ofstream(manual) << "%PDF-1.4";

  test::TempFolder folder;
  test::ScopedEnvironment environment;
  const std::string record = folder / "opened";
  ASSERT_EQ(::mkfifo(record.c_str(), 0600), 0);
  {
    std::ofstream opener(folder / "xdg-open");
    opener << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" > '" << record << "'\n";
  }
  ::chmod((folder / "xdg-open").c_str(), 0755);
  environment.Set("PATH", folder.Path() + ":" + ::getenv("PATH"));
  const int reader = ::open(record.c_str(), O_RDWR);  // a writer of its own: no end of file before the opener writes
  ASSERT_GE(reader, 0);
  CTavolexApp::GetApp().OnHelp();
  // The opener's line arrives through the fifo; the long limit only keeps a broken run from
  // hanging.
  std::string line;
  for (char c = 0; line.empty() || line.back() != '\n';) {
    pollfd ready{reader, POLLIN, 0};
    if (::poll(&ready, 1, 60000) <= 0) break;
    const ssize_t got = ::read(reader, &c, 1);
    if (got == 1) line.push_back(c);
  }
  ::close(reader);
  std::remove(manual.c_str());
  EXPECT_EQ(line, "1|" + manual + "\n");
}

// Without the manual beside the program, Help says so once and starts no opener.
TEST(TavolexApp, HelpWithoutTheManualSaysSo) {
  char self[4096] = {};
  const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(length, 0);
  const std::string executable(self, static_cast<std::size_t>(length));
  const std::string manual = executable.substr(0, executable.rfind('/') + 1) + "Manual.pdf";
  std::remove(manual.c_str());
  test::TempFolder folder;
  test::ScopedEnvironment environment;
  {
    std::ofstream opener(folder / "xdg-open");
    opener << "#!/bin/sh\ntouch '" << folder / "opened" << "'\n";
  }
  ::chmod((folder / "xdg-open").c_str(), 0755);
  environment.Set("PATH", folder.Path() + ":" + ::getenv("PATH"));
  CMessageBoxRecorder boxes;
  CTavolexApp::GetApp().OnHelp();
  ASSERT_EQ(boxes.m_texts.size(), 1u);
  EXPECT_EQ(boxes.m_texts[0], "The manual is not installed.\n[" + manual + "]");
  EXPECT_FALSE(std::filesystem::exists(folder / "opened"));
}

// The splash takes no Enter or Escape and closes itself once 1.5 seconds have passed.
TEST(TavolexApp, SplashIgnoresKeysAndClosesAfterItsTime) {
  CParametersBase::GetInstance().Init(1.0);
  platform::SetManualClock(1000, 1710495012);
  bool openAfterKeys = false;
  bool openBeforeItsTime = false;
  const auto previous = platform::ui::SetModalHook([&](HWND splash) {
    SendMessageA(splash, WM_COMMAND, IDOK, 0);
    SendMessageA(splash, WM_COMMAND, IDCANCEL, 0);
    INT_PTR result = 0;
    openAfterKeys = !platform::ui::IsDialogEnded(splash, &result);
    platform::AdvanceManualClock(1499);
    MSG message{};
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    openBeforeItsTime = !platform::ui::IsDialogEnded(splash, &result);
    platform::AdvanceManualClock(1);
  });
  CAboutDlg splash(TRUE);
  EXPECT_EQ(splash.DoModal(), IDOK);
  platform::ui::SetModalHook(previous);
  platform::UseSystemClock();
  EXPECT_TRUE(openAfterKeys);
  EXPECT_TRUE(openBeforeItsTime);
  theApp.DeleteDesignManager();
}
