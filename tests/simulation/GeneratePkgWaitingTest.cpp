// The editor's "please wait" window of a simulation run, without a display: the name of the
// runtime copy, a copy that cannot be written, and the idle window. Starting, stopping and
// deleting a real copy are driven on a display (tests/editor/SimulationOnDisplayTest.cpp),
// where the copy is the editor and not this test program.
#include "simulation/DlgGeneratePkgWaiting.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <regex>
#include <string>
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

// A project whose saving waits until the test lets it go, and then fails: the copy is being
// written meanwhile (the window is busy), and is never started.
class CHeldProject : public COM_INTERFACE_EX::ISerialize {
 public:
  int Save(BYTE*, UINT) override {
    std::unique_lock<std::mutex> lock(m_lock);
    m_entered = true;
    m_changed.notify_all();
    m_changed.wait_for(lock, std::chrono::seconds(60), [this] { return m_released; });
    return 0;
  }
  bool WaitUntilSaving() {
    std::unique_lock<std::mutex> lock(m_lock);
    return m_changed.wait_for(lock, std::chrono::seconds(60), [this] { return m_entered; });
  }
  void Release() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_released = true;
    m_changed.notify_all();
  }

 private:
  std::mutex m_lock;
  std::condition_variable m_changed;
  bool m_entered = false;
  bool m_released = false;
};

// Enter and Escape while the copy is being made leave the window open; it closes by itself once
// the run is over (here: the copy could not be completed, and is not left behind).
TEST(GeneratePkgWaiting, EnterAndEscapeAreIgnoredWhileBusy) {
  resource_test::CTemporaryFolder folder;
  CHeldProject project;
  CDlgGeneratePkgWaiting dialog(&project, CDlgGeneratePkgWaiting::kRunMode);
  dialog.SetRuntimeFolder((folder.Path().string() + "/").c_str());
  bool saving = false, stayedOpen = false, busy = false;
  std::vector<std::string> texts;
  const platform::ui::ModalHook previous = platform::ui::SetModalHook([&](HWND window) {
    if (GetDlgItem(window, kMessageBoxTextId) != nullptr) {
      char text[1024] = {};
      GetDlgItemTextA(window, kMessageBoxTextId, text, sizeof text);
      texts.emplace_back(text);
      EndDialog(window, IDOK);
      return;
    }
    saving = project.WaitUntilSaving();
    busy = dialog.IsBusy();
    SendMessageA(window, WM_COMMAND, IDOK, 0);
    SendMessageA(window, WM_COMMAND, IDCANCEL, 0);
    stayedOpen = IsWindow(window) && IsWindowVisible(window);
    project.Release();
  });
  const INT_PTR answer = dialog.DoModal();
  platform::ui::SetModalHook(previous);
  EXPECT_TRUE(saving);
  EXPECT_TRUE(busy);
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(answer, IDOK);
  EXPECT_EQ(texts.size(), 1u);
  EXPECT_EQ(dialog.GetStatusText(), CLanguage::GetInstance().LoadText(12301));
  EXPECT_FALSE(std::filesystem::exists(dialog.GetRuntimePath().GetString()));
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
