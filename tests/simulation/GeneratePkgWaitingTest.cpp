// The editor's "please wait" window of a simulation run, without a display: the name of the
// runtime copy, a copy that cannot be written, saving beside the editor, and the idle window. Starting, stopping and
// deleting a real copy are driven on a display (tests/editor/SimulationOnDisplayTest.cpp),
// where the copy is the editor and not this test program.
#include "simulation/DlgGeneratePkgWaiting.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "foundation/common/Language.h"
#include "platform/ResourceTestSupport.h"
#include "platform/ui/DialogApi.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/Window.h"
#include "platform/ui/Message.h"
#include "platform/ui/WindowMessages.h"
#include "foundation/interfaces/ISerialize.h"
#include "datafeatures/CustomPrintMG.h"
#include "datafeatures/CustomPrintNode.h"
#include "devices/compiler/UnicodeStringMG.h"
#include "platform/win/ShellExecute.h"
#include "platform/win/StateFolders.h"
#include "project/Project.h"

namespace {

TEST(GeneratePkgWaiting, RuntimePathIsAFreshHiddenNameInTheFolder) {
  CString path;
  CDlgGeneratePkgWaiting::MakeRuntimePath("/run/tavolex-run-x/", path);
  EXPECT_TRUE(std::regex_match(std::string(path.GetString()),
                               std::regex("/run/tavolex-run-x/~HMIR_[0-9]{12}_[0-9A-F]+\\.exe")))
      << path.GetString();
}

// Every modal window the run shows: the waiting window is left to run, a message box is read
// and answered.
class CShownBoxes {
 public:
  CShownBoxes() {
    m_previous = platform::ui::SetModalHook([this](HWND window) {
      if (GetDlgItem(window, kMessageBoxTextId) == nullptr) {
        waiting = window;
        if (enterAtOnce) SendMessageA(window, WM_COMMAND, IDOK, 0);
        return;
      }
      char text[1024] = {};
      GetDlgItemTextA(window, kMessageBoxTextId, text, sizeof text);
      texts.emplace_back(text);
      EndDialog(window, IDOK);
    });
  }
  ~CShownBoxes() { platform::ui::SetModalHook(m_previous); }
  CShownBoxes(const CShownBoxes&) = delete;
  CShownBoxes& operator=(const CShownBoxes&) = delete;

  bool enterAtOnce = false;
  HWND waiting = nullptr;
  std::vector<std::string> texts;

 private:
  platform::ui::ModalHook m_previous;
};

// The copy cannot be written: the window says which file it was and closes; nothing is left
// and nothing was started.
TEST(GeneratePkgWaiting, ACopyNotWrittenIsNamedAndTheWindowCloses) {
  resource_test::CTemporaryFolder folder;
  const std::string missing = (folder / "no-such-folder").string() + "/";
  CShownBoxes boxes;
  CDlgGeneratePkgWaiting dialog(nullptr, CDlgGeneratePkgWaiting::kRunMode);
  dialog.SetRuntimeFolder(missing.c_str());
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_NE(boxes.waiting, nullptr);
  const std::string path = dialog.GetRuntimePath().GetString();
  EXPECT_EQ(path.rfind(missing + "~HMIR_", 0), 0u) << path;
  ASSERT_EQ(boxes.texts.size(), 1u);
  CString expected;
  expected.Format(CLanguage::GetInstance().LoadText(12304), path.c_str());
  EXPECT_EQ(boxes.texts[0], expected.GetString());
  EXPECT_FALSE(dialog.IsBusy());
  EXPECT_FALSE(std::filesystem::exists(path));
}

// A window whose copy is held until the test lets it go, and then fails: the copy is being
// written meanwhile (the window is busy), and is never started.
class CHeldCopyDialog : public CDlgGeneratePkgWaiting {
 public:
  CHeldCopyDialog() : CDlgGeneratePkgWaiting(nullptr, kRunMode) {}
  bool WaitUntilWriting() {
    std::unique_lock<std::mutex> lock(m_heldLock);
    return m_changed.wait_for(lock, std::chrono::seconds(60), [this] { return m_entered; });
  }
  void Release() {
    std::lock_guard<std::mutex> lock(m_heldLock);
    m_released = true;
    m_changed.notify_all();
  }

 protected:
  bool WriteRuntimeCopy(const std::vector<BYTE>&, LPCSTR) override {
    std::unique_lock<std::mutex> lock(m_heldLock);
    m_entered = true;
    m_changed.notify_all();
    m_changed.wait_for(lock, std::chrono::seconds(60), [this] { return m_released; });
    return false;
  }

 private:
  std::mutex m_heldLock;
  std::condition_variable m_changed;
  bool m_entered = false;
  bool m_released = false;
};

// Enter and Escape while the copy is being made leave the window open; it closes by itself once
// the run is over (here: the copy could not be completed, and is not left behind).
TEST(GeneratePkgWaiting, EnterAndEscapeAreIgnoredWhileBusy) {
  resource_test::CTemporaryFolder folder;
  CHeldCopyDialog dialog;
  dialog.SetRuntimeFolder((folder.Path().string() + "/").c_str());
  bool writing = false, stayedOpen = false, busy = false;
  std::vector<std::string> texts;
  const platform::ui::ModalHook previous = platform::ui::SetModalHook([&](HWND window) {
    if (GetDlgItem(window, kMessageBoxTextId) != nullptr) {
      char text[1024] = {};
      GetDlgItemTextA(window, kMessageBoxTextId, text, sizeof text);
      texts.emplace_back(text);
      EndDialog(window, IDOK);
      return;
    }
    writing = dialog.WaitUntilWriting();
    busy = dialog.IsBusy();
    SendMessageA(window, WM_COMMAND, IDOK, 0);
    SendMessageA(window, WM_COMMAND, IDCANCEL, 0);
    stayedOpen = IsWindow(window) && IsWindowVisible(window);
    dialog.Release();
  });
  const INT_PTR answer = dialog.DoModal();
  platform::ui::SetModalHook(previous);
  EXPECT_TRUE(writing);
  EXPECT_TRUE(busy);
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(answer, IDOK);
  EXPECT_EQ(texts.size(), 1u);
  EXPECT_EQ(dialog.GetStatusText(), CLanguage::GetInstance().LoadText(12301));
  EXPECT_FALSE(std::filesystem::exists(dialog.GetRuntimePath().GetString()));
}

// A project with names in the string table, saved through a recorder of the threads that
// save it. The save does all its work and then reports failure, so that no copy is started.
class CThreadRecordingProject : public COM_INTERFACE_EX::ISerialize {
 public:
  CThreadRecordingProject() {
    CUnicodeStringMG& strings = CUnicodeStringMG::GetInstance();
    strings.RemoveAll();
    m_project.ReplaceDevice(2020);
    m_project.AttachDevice();
    for (int i = 0; i < 40; ++i) {
      const std::u16string name = u"\x0E01" + std::u16string(1, static_cast<char16_t>(0x4E00 + i));
      CString marker;
      strings.EncodeText(name.c_str(), marker, FALSE);
      auto* event = new CCustomPrintNode(&m_project, m_project.GetDevice());
      std::strncpy(event->GetRecord().lines[0].postfix, marker.GetString(), CCustomPrintNode::kTextSize - 1);
      m_project.GetCustomPrintMG()->InsertNode(event, -1);
    }
    m_project.GetCustomPrintMG()->UpdateHeaderCount();
  }
  int Save(BYTE*, UINT) override {
    {
      std::lock_guard<std::mutex> lock(m_lock);
      m_savers.insert(std::this_thread::get_id());
    }
    std::vector<BYTE> bytes(static_cast<std::size_t>(m_project.Save(nullptr, 0)));
    m_project.Save(bytes.data(), static_cast<UINT>(bytes.size()));
    return 0;
  }
  std::set<std::thread::id> Savers() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_savers;
  }
  CProject& Project() { return m_project; }

 private:
  CProject m_project;
  std::mutex m_lock;
  std::set<std::thread::id> m_savers;
};

// The editor keeps saving (its backup and auto-save timers run in the window's modal loop)
// while the copy is made: the project is saved on the window's thread only, and the two never
// save at once.
TEST(GeneratePkgWaiting, TheProjectIsSavedOnlyOnTheWindowsThreadWhileTheEditorSaves) {
  resource_test::CTemporaryFolder folder;
  CThreadRecordingProject project;
  CDlgGeneratePkgWaiting dialog(&project, CDlgGeneratePkgWaiting::kRunMode);
  dialog.SetRuntimeFolder((folder.Path().string() + "/").c_str());
  int uiSaves = 0;
  std::vector<std::string> texts;
  const platform::ui::ModalHook previous = platform::ui::SetModalHook([&](HWND window) {
    if (GetDlgItem(window, kMessageBoxTextId) != nullptr) {
      char text[1024] = {};
      GetDlgItemTextA(window, kMessageBoxTextId, text, sizeof text);
      texts.emplace_back(text);
      EndDialog(window, IDOK);
      return;
    }
    // The editor's own saves, for as long as the worker writes the copy.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while ((dialog.IsBusy() || uiSaves == 0) && std::chrono::steady_clock::now() < deadline) {
      std::vector<BYTE> bytes(static_cast<std::size_t>(project.Project().Save(nullptr, 0)));
      project.Project().Save(bytes.data(), static_cast<UINT>(bytes.size()));
      ++uiSaves;
    }
  });
  const INT_PTR answer = dialog.DoModal();
  platform::ui::SetModalHook(previous);
  EXPECT_EQ(answer, IDOK);
  EXPECT_GT(uiSaves, 0);
  EXPECT_EQ(project.Savers(), std::set<std::thread::id>{std::this_thread::get_id()});
  ASSERT_EQ(texts.size(), 1u);  // the failed save leaves nothing to run
  EXPECT_FALSE(std::filesystem::exists(dialog.GetRuntimePath().GetString()));
  CUnicodeStringMG::GetInstance().RemoveAll();
}

// A folder on a file system mounted noexec. A child process mounts it in a mount namespace of
// its own, so that no one else ever sees the mount, and holds it until the object goes; the
// test reaches it through the child's root. Mounting needs to be root (CI is).
class CNoExecFolder {
 public:
  explicit CNoExecFolder(const std::filesystem::path& mountPoint) : m_mountPoint(mountPoint) {
    int ready[2], hold[2];
    if (pipe(ready) != 0 || pipe(hold) != 0) {
      m_failure = "no pipe";
      return;
    }
    m_child = fork();
    if (m_child == 0) {
      close(ready[0]);
      close(hold[1]);
      int error = 0;
      if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
          mount("tmpfs", mountPoint.c_str(), "tmpfs", MS_NOEXEC | MS_NOSUID, "size=16m") != 0)
        error = errno;
      [[maybe_unused]] const ssize_t told = write(ready[1], &error, sizeof error);
      char end = 0;
      [[maybe_unused]] const ssize_t held = read(hold[0], &end, 1);
      _exit(0);
    }
    close(ready[1]);
    close(hold[0]);
    m_hold = hold[1];
    int error = -1;
    const bool told = m_child > 0 && read(ready[0], &error, sizeof error) == static_cast<ssize_t>(sizeof error);
    close(ready[0]);
    if (!told) m_failure = "the mounting child did not answer";
    else if (error != 0) m_failure = std::string("mounting tmpfs noexec: ") + std::strerror(error);
  }
  ~CNoExecFolder() {
    if (m_hold >= 0) close(m_hold);
    if (m_child > 0) waitpid(m_child, nullptr, 0);
  }
  CNoExecFolder(const CNoExecFolder&) = delete;
  CNoExecFolder& operator=(const CNoExecFolder&) = delete;

  // Empty when mounted.
  const std::string& Failure() const { return m_failure; }
  std::string Path() const { return "/proc/" + std::to_string(m_child) + "/root" + m_mountPoint.string() + "/"; }

 private:
  std::filesystem::path m_mountPoint;
  pid_t m_child = -1;
  int m_hold = -1;
  std::string m_failure;
};

// A window whose copy is a small program that ends at once.
class CShortCopyDialog : public CDlgGeneratePkgWaiting {
 public:
  CShortCopyDialog() : CDlgGeneratePkgWaiting(nullptr, kRunMode) {}

 protected:
  bool WriteRuntimeCopy(const std::vector<BYTE>&, LPCSTR path) override {
    resource_test::WriteFile(path, "#!/bin/sh\nexit 0\n");
    return chmod(path, 0755) == 0;
  }
};

// The copy is started as a program or not at all. In a folder mounted noexec it cannot be: it is
// not handed to the desktop's opener (a probe here, which would leave a mark), the window says
// it was not started and why, and the copy is not left behind. In an ordinary folder it runs.
TEST(GeneratePkgWaiting, ACopyThatCannotRunIsNotOpenedAsAFile) {
  resource_test::CTemporaryFolder folder;
  std::filesystem::create_directory(folder / "noexec");
  CNoExecFolder noExec(folder / "noexec");
  if (!noExec.Failure().empty()) GTEST_SKIP() << "no noexec folder can be mounted here: " << noExec.Failure();
  const std::filesystem::path opened = folder / "opened";
  resource_test::WriteFile(folder / "opener", "#!/bin/sh\necho \"$@\" > '" + opened.string() + "'\n");
  ASSERT_EQ(chmod((folder / "opener").c_str(), 0755), 0);
  platform::SetDocumentOpener((folder / "opener").string());
  const std::string ordinary = folder.Path().string() + "/";
  const struct {
    std::string folder;
    bool started;
  } cases[] = {{noExec.Path(), false}, {ordinary, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    CShownBoxes boxes;
    CShortCopyDialog dialog;
    dialog.SetRuntimeFolder(c.folder.c_str());
    EXPECT_EQ(dialog.DoModal(), IDOK);
    const std::string path = dialog.GetRuntimePath().GetString();
    EXPECT_EQ(path.rfind(c.folder + "~HMIR_", 0), 0u) << path;
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(std::filesystem::exists(opened)) << resource_test::ReadFile(opened);
    if (c.started) {
      EXPECT_TRUE(boxes.texts.empty());
      continue;
    }
    CString expected;
    expected.Format(CLanguage::GetInstance().LoadText(12305), path.c_str());
    expected += '\n';
    expected += CLanguage::GetInstance().LoadText(12306);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], expected.GetString());
  }
  platform::SetDocumentOpener("xdg-open");
}

// Without the private run folder nothing is written anywhere else: the run is refused and says
// where the folder was to be made.
TEST(GeneratePkgWaiting, NoRunFolderRefusesTheRun) {
  resource_test::CTemporaryFolder folder;
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(folder.Path());
  CShownBoxes boxes;
  CDlgGeneratePkgWaiting dialog(nullptr, CDlgGeneratePkgWaiting::kRunMode);
  dialog.SetRuntimeFolder("");
  EXPECT_EQ(dialog.DoModal(), IDOK);
  std::filesystem::current_path(before);
  ASSERT_EQ(boxes.texts.size(), 1u);
  CString expected;
  expected.Format(CLanguage::GetInstance().LoadText(12304), platform::PrivateRunParent().c_str());
  EXPECT_EQ(boxes.texts[0], expected.GetString());
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

// A window with nothing to run says nothing and closes on Enter.
TEST(GeneratePkgWaiting, AnIdleWindowClosesOnEnter) {
  CShownBoxes boxes;
  boxes.enterAtOnce = true;
  CDlgGeneratePkgWaiting dialog(nullptr, 0);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(dialog.GetStatusText().IsEmpty());
  EXPECT_TRUE(dialog.GetRuntimePath().IsEmpty());
  EXPECT_TRUE(boxes.texts.empty());
}

}  // namespace
