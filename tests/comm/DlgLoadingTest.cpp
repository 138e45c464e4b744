/*
 * Runs the download window against a simulated panel and checks its progress reports, message
 * boxes, result flags and the bytes that arrive. The fixture installs a fake driver for the chosen
 * channel, gives the project a panel model and hooks modal windows, so Run can take a download to
 * its end without a user. Channel, model and panel faults have to be set before Run, and the
 * package is given to the dialog before that too. The last group of tests uses a first-generation
 * model, for which the window sends the chunks itself and a responder answers each USB fragment.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "comm/DlgLoading.h"
#include "comm/JVQCommLogic.h"
#include "comm/SystemCommDevMG.h"
#include "comm/drivers/USBOpt.h"
#include "comm/support/DownloadHarness.h"
#include "comm/support/FixtureLink.h"
#include "comm/support/UsbDriverDouble.h"
#include "devices/DeviceBase.h"
#include "devices/DeviceCollection.h"
#include "devices/support/DeviceTestEnvironment.h"
#include "editor/TavolexAppState.h"
#include "fixtures/fakepanel/FakePanel.h"
#include "foundation/common/Language.h"
#include "platform/ResourceTestSupport.h"
#include "platform/framework/WinApp.h"
#include "platform/ui/ButtonControl.h"
#include "platform/ui/DialogApi.h"
#include "platform/ui/Message.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalLoop.h"
#include "project/DefaultAttributes.h"
#include "project/Project.h"
#include "tests/support/LanguageText.h"

namespace {

using fake_panel::Bytes;

// The bytes run 5, 18, 31 and so on, wrapping at 256 (index 20 gives 265, stored as 9). The
// pattern repeats only after 256 bytes, so neighbouring blocks of 240 bytes differ and a misplaced
// one shows.
Bytes Package(std::size_t size) {
  Bytes package(size);
  for (std::size_t i = 0; i < size; ++i) package[i] = static_cast<std::uint8_t>((i * 13 + 5) & 0xFF);
  return package;
}

using test_text::Text;

// The download window with every progress report kept as (step, total known afterwards).
class CRecordingLoading : public CDlgLoading {
 public:
  std::vector<std::pair<int, int>> reports;
  std::function<void(int step)> onReport;

 protected:
  // The base handler runs first, because the total is read only after it has taken in the report.
  // The step is the high word of lParam. A test's onReport runs inside this handler and can
  // therefore change the panel in the middle of a download.
  LRESULT OnReport(WPARAM wParam, LPARAM lParam) {
    const LRESULT result = OnDownloadProgress(wParam, lParam);
    const int step = HIWORD(static_cast<std::uintptr_t>(lParam));
    reports.emplace_back(step, GetStepTotal());
    if (onReport) onReport(step);
    return result;
  }
  DECLARE_MESSAGE_MAP()
};

// This entry is found before the one in the base class; messages without an entry here go on to
// CDlgLoading.
BEGIN_MESSAGE_MAP(CRecordingLoading, CDlgLoading)
  ON_MESSAGE(UWM_DOWNLOAD_PROGRESS, OnReport)
END_MESSAGE_MAP()

// The application's main window: keeps the model mismatches posted to it.
class CMainWindow {
 public:
  CMainWindow() {
    // A window class can be registered only once under its name, while each test builds a new main
    // window, so the static initializer does it a single time.
    static const bool registered = [] {
      WNDCLASSA windowClass{};
      windowClass.lpfnWndProc = &CMainWindow::Procedure;
      windowClass.lpszClassName = "DownloadMainWindow";
      return RegisterClassA(&windowClass) != 0;
    }();
    (void)registered;
    m_window.Attach(
        CreateWindowExA(0, "DownloadMainWindow", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr));
    Current() = this;
  }
  ~CMainWindow() {
    // Cleared before the window is destroyed, so that messages sent during destruction no longer
    // reach this object.
    Current() = nullptr;
    DestroyWindow(m_window.Detach());
  }
  CMainWindow(const CMainWindow&) = delete;
  CMainWindow& operator=(const CMainWindow&) = delete;

  CWnd* Window() { return &m_window; }
  std::vector<std::pair<int, int>> mismatches;

 private:
  // The window procedure is static and has no object of its own; it finds the living main window
  // through this pointer, which allows one at a time.
  static CMainWindow*& Current() {
    static CMainWindow* current = nullptr;
    return current;
  }
  static LRESULT Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // wParam carries the project's model and lParam the model found in the panel, for example 2020
    // and 2040.
    if (message == UWM_DEVICE_MISMATCH && Current() != nullptr)
      Current()->mismatches.emplace_back(static_cast<int>(wParam), static_cast<int>(lParam));
    return DefWindowProcA(hwnd, message, wParam, lParam);
  }
  CWnd m_window;
};

// The window under test is handed to its script once shown; the message boxes it opens are
// confirmed and their texts kept.
class CModalWindows {
 public:
  CModalWindows() {
    // Only a message box has the text control, and its absence marks the window under test. That
    // window is remembered and given to the script; a box has its text stored and its OK button
    // clicked at once, so DoModal never waits for a user. The hook captures this, which is why the
    // class cannot be copied.
    m_previous = platform::ui::SetModalHook([this](HWND modal) {
      const HWND text = GetDlgItem(modal, kMessageBoxTextId);
      if (text == nullptr) {
        window = modal;
        if (script) script(modal);
        return;
      }
      char content[1024] = {};
      GetWindowTextA(text, content, sizeof content);
      boxes.push_back(content);
      SendDlgItemMessageA(modal, IDOK, BM_CLICK, 0, 0);
    });
  }
  // Puts back the hook that was there before, since the captured object is about to go.
  ~CModalWindows() { platform::ui::SetModalHook(m_previous); }
  CModalWindows(const CModalWindows&) = delete;
  CModalWindows& operator=(const CModalWindows&) = delete;

  std::function<void(HWND)> script;
  std::vector<std::string> boxes;
  HWND window = nullptr;

 private:
  platform::ui::ModalHook m_previous;
};

class DlgLoadingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The option lives in a singleton, so its value is kept here and put back in TearDown.
    m_firmwareOption = CDefaultAttributes::GetInstance().IsFirmwareAutoUpdate();
    CDefaultAttributes::GetInstance().SetFirmwareAutoUpdate(1);
    UseModel(2020);
    theApp.SetCurrentProject(&m_project);
    m_app.m_pMainWnd = m_main.Window();
    UseChannel(kDriveUsbHid);
  }
  void TearDown() override {
    theApp.SetCurrentProject(nullptr);
    m_app.m_pMainWnd = nullptr;
    CSystemCommDevMG& channels = CSystemCommDevMG::GetInstance();
    channels.SetKLNetHistory(1, CStringArray());
    // The fake drivers work on m_panel, which is destroyed with the fixture, so they are taken out
    // of the manager first.
    for (int type : {kDriveUsbHid, kDriveKLNet}) channels.InstallDriver(type, nullptr);
    channels.UseType(kDriveUsbHid);
    CDefaultAttributes::GetInstance().SetFirmwareAutoUpdate(m_firmwareOption);
  }
  void UseModel(int type) { m_project.InstallDevice(CDeviceCollection::GetInstance().CreateDevice(type)); }
  void UseChannel(int type) {
    auto driver = std::make_unique<fake_panel::CFakePanelDriver>(m_panel, type);
    // The manager takes ownership in the next line. The plain pointer is kept for setting faults
    // and is good only until another driver is installed for the same channel.
    m_driver = driver.get();
    CSystemCommDevMG::GetInstance().InstallDriver(type, std::move(driver));
    CSystemCommDevMG::GetInstance().UseType(type);
  }
  // The cloud relay with the built-in pass-through and a remembered panel key.
  void UseRelay() {
    UseChannel(kDriveKLNet);
    CStringArray history;
    history.Add("panel-7");
    CSystemCommDevMG::GetInstance().SetKLNetHistory(1, history);
  }
  // Runs the window to its end; message boxes are confirmed and kept.
  void Run(CDlgLoading& dialog, std::function<void(HWND)> script = {}) {
    // Boxes are cleared so that they belong to this run alone, and an omitted script replaces the
    // one of an earlier run. The pump after DoModal delivers messages still queued, such as a
    // mismatch for the main window.
    m_dialogs.boxes.clear();
    m_dialogs.script = std::move(script);
    dialog.DoModal();
    platform::ui::PumpMessages();
  }

  device_test::CDeviceTestEnvironment m_environment;
  CWinApp m_app{"Tavolex"};
  // Held by pointer so that a test can exchange it for a clock made with the other argument.
  std::unique_ptr<comm_test::CManualTime> m_time = std::make_unique<comm_test::CManualTime>(true);
  CMainWindow m_main;
  CProject m_project;
  fake_panel::CFakePanel m_panel;
  fake_panel::CFakePanelDriver* m_driver = nullptr;
  CModalWindows m_dialogs;
  int m_firmwareOption = 1;
};

TEST_F(DlgLoadingTest, BarPassesEveryStepThenTheWhole) {
  // The total is size / 240 + 3, here 1000 / 240 + 3 = 7. Steps 1 to 3 come first, then one report
  // for each of the five blocks, starting again at 3, so step 3 appears twice.
  std::vector<std::pair<int, int>> thousand = {{1, 7}, {2, 7}, {3, 7}};
  for (int step = 3; step <= 7; ++step) thousand.emplace_back(step, 7);
  const struct {
    std::size_t size;
    std::vector<std::pair<int, int>> reports;  // all of them, or the first and the last
    std::size_t count;
  } cases[] = {
      {1000, thousand, thousand.size()},
      {24000, {{1, 103}, {102, 103}}, 3 + 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    m_panel.Reset();
    const Bytes package = Package(c.size);
    CRecordingLoading dialog;
    dialog.SetPackage(package.data(), static_cast<DWORD>(package.size()));
    // Halfway through, Enter, Esc and the close box do nothing.
    bool endedWhileRunning = true;
    dialog.onReport = [&](int step) {
      if (step != 50) return;
      SendMessageA(m_dialogs.window, WM_COMMAND, IDOK, 0);
      SendMessageA(m_dialogs.window, WM_COMMAND, IDCANCEL, 0);
      SendMessageA(m_dialogs.window, WM_CLOSE, 0, 0);
      endedWhileRunning = platform::ui::IsDialogEnded(m_dialogs.window) || dialog.MayClose();
    };
    Run(dialog);
    ASSERT_EQ(dialog.reports.size(), c.count);
    if (c.reports.size() == c.count) {
      EXPECT_EQ(dialog.reports, c.reports);
    } else {
      EXPECT_EQ(dialog.reports.front(), c.reports.front());
      EXPECT_EQ(dialog.reports.back(), c.reports.back());
      EXPECT_FALSE(endedWhileRunning);
    }
    EXPECT_DOUBLE_EQ(dialog.GetProgress(), 1.0);
    EXPECT_EQ(m_dialogs.boxes, std::vector<std::string>{Text(10418)});
    EXPECT_TRUE(dialog.IsDownloadSucceeded());
    EXPECT_FALSE(dialog.IsFirmwareTooOld());
    const Bytes image = m_panel.Image();
    // The panel's image may be longer than the package, so only its beginning is compared.
    ASSERT_GE(image.size(), package.size());
    EXPECT_TRUE(std::equal(package.begin(), package.end(), image.begin()));
  }
}

TEST_F(DlgLoadingTest, ResultsOfTheThreeCommands) {
  enum Mode { kDownload, kPlcBin, kRemote };
  enum Panel { kGood, kOtherClass, kUnknownClass, kOldFirmware, kRefusing, kUnreachable };
  CString remoteMismatch, unknownClass;
  const CDeviceCollection& catalogue = CDeviceCollection::GetInstance();
  remoteMismatch.Format(Text(10424).c_str(), catalogue.GetDeviceName(2020), catalogue.GetDeviceName(2040));
  // A class without a model in the catalogue is named by its number, and no switch is offered.
  unknownClass.Format(Text(10424).c_str(), catalogue.GetDeviceName(2020), "class 250");
  // Over USB a model mismatch goes to the main window and old firmware only sets a flag, both
  // without a box. Through the relay the window tells both itself in a box and leaves the flag
  // unset. Refusal and a failed open give text 10417 in all three modes.
  const struct {
    Mode mode;
    Panel panel;
    std::vector<std::string> boxes;
    bool mismatchPosted;
    bool tooOld;
    bool succeeded;
  } cases[] = {
      {kDownload, kGood, {Text(10418)}, false, false, true},
      {kDownload, kOtherClass, {}, true, false, false},
      {kDownload, kUnknownClass, {unknownClass.GetString()}, false, false, false},
      {kDownload, kOldFirmware, {}, false, true, false},
      {kDownload, kRefusing, {Text(10417)}, false, false, false},
      {kDownload, kUnreachable, {Text(10417)}, false, false, false},
      {kPlcBin, kGood, {Text(10418)}, false, false, true},
      {kPlcBin, kRefusing, {Text(10417)}, false, false, false},
      {kPlcBin, kUnreachable, {Text(10417)}, false, false, false},
      // Through the relay a success closes quietly; the mismatch is told here with names.
      {kRemote, kGood, {}, false, false, true},
      {kRemote, kOtherClass, {remoteMismatch.GetString()}, false, false, false},
      {kRemote, kUnknownClass, {unknownClass.GetString()}, false, false, false},
      {kRemote, kOldFirmware, {Text(10425)}, false, false, false},
      {kRemote, kRefusing, {Text(10417)}, false, false, false},
      {kRemote, kUnreachable, {Text(10417)}, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", panel " << c.panel);
    // A new link for each case, so its connection records start empty.
    comm_test::CFixtureLink link;
    m_panel.Reset();
    m_main.mismatches.clear();
    // This installs a new driver, so it must come before the lines that set m_relayAnswer and
    // m_failOpen on it. Faults of the previous case's driver vanish the same way.
    c.mode == kRemote ? UseRelay() : UseChannel(kDriveUsbHid);
    if (c.panel == kOtherClass) m_panel.identity.hardwareClass = 101;
    if (c.panel == kUnknownClass) m_panel.identity.hardwareClass = 250;
    if (c.panel == kOldFirmware) m_panel.identity.firmwareMajor = 200;
    if (c.panel == kRefusing) {
      // Both ways of refusing are set: the panel turns down block 0 up to 1000 times, and the
      // relay driver answers "no". The case then works for any of the modes.
      m_panel.faults.refuseBlock = 0;
      m_panel.faults.refuseTimes = 1000;
      m_driver->m_relayAnswer = {'n', 'o'};
    }
    m_driver->m_failOpen = c.panel == kUnreachable;
    const Bytes package = Package(700);
    CDlgLoading dialog;
    c.mode == kPlcBin ? dialog.SetPlcBin(package.data(), 700) : dialog.SetPackage(package.data(), 700);
    Run(dialog);
    EXPECT_EQ(m_dialogs.boxes, c.boxes);
    EXPECT_EQ(m_main.mismatches.size(), c.mismatchPosted ? 1u : 0u);
    if (c.mismatchPosted) {
      EXPECT_EQ(m_main.mismatches[0], std::make_pair(2020, 2040));
    }
    EXPECT_EQ(dialog.IsFirmwareTooOld() != 0, c.tooOld);
    EXPECT_EQ(dialog.IsDownloadSucceeded() != 0, c.succeeded);
    if (c.succeeded) {
      EXPECT_DOUBLE_EQ(dialog.GetProgress(), 1.0);
    }
    // The relay connection is opened for the remembered key and closed with the result.
    EXPECT_EQ(link.connected, c.mode == kRemote ? std::vector<std::string>{"panel-7"} : std::vector<std::string>{});
    EXPECT_EQ(link.disconnects, c.mode == kRemote ? 1 : 0);
  }
}

// Results the panel cannot bring about for a command are the failure text; results of other
// commands leave the window running.
TEST_F(DlgLoadingTest, ResultsOfOtherCodesAndCommands) {
  m_time = std::make_unique<comm_test::CManualTime>(false);  // the download never starts
  const struct {
    UINT command;
    int result;
    bool ends;
  } cases[] = {
      {UWM_COMM_PLCBIN, kCommModelMismatch, true},
      {UWM_COMM_PLCBIN, kCommFirmwareTooOld, true},
      {UWM_COMM_REMOTE_DOWNLOAD, kCommRefused, true},
      {UWM_COMM_TRANSFER, kCommOk, false},
      {UWM_COMM_CYCLIC, kCommRefused, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    const Bytes package = Package(10);
    CDlgLoading dialog;
    dialog.SetPackage(package.data(), 10);
    bool ended = false;
    Run(dialog, [&](HWND window) {
      SendMessageA(window, UWM_THREAD_RESULT, c.command, c.result);
      ended = dialog.MayClose() != 0;
      // A result that was ignored leaves the window running with no download to finish it, so it
      // is ended by hand. That brings the success text, and the first box therefore tells the two
      // outcomes apart.
      if (!ended) SendMessageA(window, UWM_LOAD_DONE, 0, 0);
    });
    EXPECT_EQ(ended, c.ends);
    EXPECT_EQ(m_dialogs.boxes.front(), c.ends ? Text(10417) : Text(10418));
    EXPECT_FALSE(dialog.IsFirmwareTooOld());
    EXPECT_TRUE(m_main.mismatches.empty());
  }
}

// A download whose finishing writes the panel never answered may not have put the package in
// place: it is not reported as a success.
TEST_F(DlgLoadingTest, UnansweredFinishIsAFailure) {
  const Bytes package = Package(1000);
  CRecordingLoading dialog;
  dialog.SetPackage(package.data(), 1000);
  dialog.onReport = [&](int step) {
    // For 1000 bytes step 7 is the fifth and last block. From here on the panel keeps silent, so
    // only the finishing writes go unanswered.
    if (step == 7) m_panel.faults.silent = true;  // after the last block was confirmed
  };
  Run(dialog);
  EXPECT_EQ(m_panel.Finishes(), 0);
  EXPECT_EQ(m_dialogs.boxes, std::vector<std::string>{Text(10417)});
  EXPECT_FALSE(dialog.IsDownloadSucceeded());
}

TEST_F(DlgLoadingTest, PackageProblemsEndWithTheirText) {
  resource_test::CTemporaryFolder folder;
  const std::string empty = (folder / "empty.bin").string();
  std::ofstream(empty, std::ios::binary).close();
  // A file whose stated size is more than can be read from it.
  const std::string shortRead = "/sys/devices/system/cpu/online";
  struct stat status {};
  // Make sure the file suits the case: it must exist and state a size above 64 bytes, more than
  // its short content.
  ASSERT_EQ(::stat(shortRead.c_str(), &status), 0);
  ASSERT_GT(status.st_size, 64);
  const BYTE byte = 0;
  // A memory package needs both a pointer and a size, and each is left out once. An empty file has
  // its own text, 10415; the other problems give 10414. In no case may a request reach the panel.
  const struct {
    const char* what;
    const char* file;
    const BYTE* data;
    DWORD size;
    UINT text;
  } cases[] = {
      {"memory package of size 0", nullptr, &byte, 0, 10414},
      {"no memory package", nullptr, nullptr, 10, 10414},
      {"empty file", empty.c_str(), nullptr, 0, 10415},
      {"missing file", "/nonexistent/package.bin", nullptr, 0, 10414},
      {"file that cannot be read whole", shortRead.c_str(), nullptr, 0, 10414},
      {"folder", folder.Path().c_str(), nullptr, 0, 10414},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    m_panel.Reset();
    CDlgLoading dialog;
    c.file != nullptr ? dialog.SetPackageFile(c.file) : dialog.SetPackage(c.data, c.size);
    Run(dialog);
    EXPECT_EQ(m_dialogs.boxes, std::vector<std::string>{Text(c.text)});
    EXPECT_EQ(m_panel.Requests(), 0);
    EXPECT_FALSE(dialog.IsDownloadSucceeded());
  }
}

TEST_F(DlgLoadingTest, PackageFileIsSent) {
  resource_test::CTemporaryFolder folder;
  const std::string path = (folder / "project.bin").string();
  const Bytes package = Package(5000);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(package.data()), 5000);
  CRecordingLoading dialog;
  dialog.SetPackageFile(path.c_str());
  Run(dialog);
  // 5000 / 240 + 3 = 23 steps in total, the same count as for a package in memory.
  EXPECT_EQ(dialog.reports.front(), std::make_pair(1, 5000 / 240 + 3));
  EXPECT_EQ(m_dialogs.boxes, std::vector<std::string>{Text(10418)});
  const Bytes image = m_panel.Image();
  ASSERT_GE(image.size(), package.size());
  EXPECT_TRUE(std::equal(package.begin(), package.end(), image.begin()));
}

// The panel model's one logic serves one window after the other, and reports to the one
// that runs.
TEST_F(DlgLoadingTest, LogicIsSharedBetweenWindows) {
  const Bytes package = Package(480);
  CRecordingLoading first;
  first.SetPackage(package.data(), 480);
  Run(first);
  CRecordingLoading second;
  second.SetPackage(package.data(), 480);
  Run(second);
  ASSERT_NE(first.GetLogic(), nullptr);
  EXPECT_EQ(first.GetLogic(), second.GetLogic());
  // Asking the device again returns the existing logic, so the windows and this call must all see
  // one object.
  EXPECT_EQ(first.GetLogic(), m_project.GetDevice()->CreateCommLogic(nullptr));
  // 480 bytes make exactly two blocks: the total is 480 / 240 + 3 = 5, and the blocks report steps
  // 3 and 4.
  const std::vector<std::pair<int, int>> reports = {{1, 5}, {2, 5}, {3, 5}, {3, 5}, {4, 5}};
  EXPECT_EQ(first.reports, reports);
  EXPECT_EQ(second.reports, reports);
  EXPECT_EQ(m_dialogs.boxes, std::vector<std::string>{Text(10418)});
  EXPECT_TRUE(second.IsDownloadSucceeded());
}

// An exported download program opens no project: the window makes the panel model of the
// embedded model code itself and downloads through that model's logic.
TEST_F(DlgLoadingTest, WithoutAProjectTheEmbeddedModelDownloads) {
  theApp.SetCurrentProject(nullptr);
  const Bytes package = Package(480);
  CRecordingLoading dialog;
  dialog.SetPackage(package.data(), 480);
  Run(dialog);
  ASSERT_NE(dialog.GetLogic(), nullptr);
  // The project still has its own device although it is no longer current; a different logic shows
  // that the window did not use it.
  EXPECT_NE(dialog.GetLogic(), m_project.GetDevice()->CreateCommLogic(nullptr));
  EXPECT_EQ(m_dialogs.boxes, std::vector<std::string>{Text(10418)});
  EXPECT_TRUE(dialog.IsDownloadSucceeded());
}

// The first-generation panel: the window sends the package itself through the maker's USB
// driver, announced by its length, in chunks that the panel confirms one by one.
class DlgLoadingUsbTest : public DlgLoadingTest {
 protected:
  void SetUp() override {
    // The base class sets model 2020 and its channel first, so the first-generation model has to
    // be chosen afterwards. The backend must be installed before Connect, which is to use it.
    DlgLoadingTest::SetUp();
    UseModel(100);
    platform::io::InstallUsbDriverBackend(&m_usb);
    CUSBOpt::GetInstance().Connect();
    m_usb.SetResponder([this](const Bytes& fragment) { return Answer(fragment); });
  }
  void TearDown() override {
    // Reverse order of SetUp: the connection is closed while the backend it uses is still
    // installed.
    CUSBOpt::GetInstance().Disconnect();
    platform::io::InstallUsbDriverBackend(nullptr);
    DlgLoadingTest::TearDown();
  }
  // Puts the messages together from their fragments and answers them as the panel does.
  std::vector<Bytes> Answer(const Bytes& fragment) {
    // The first byte of a fragment is a flag byte and not part of the message; its bit 0x80 marks
    // the last fragment. Until that arrives the parts are collected and nothing is answered. The
    // exchange below then empties the buffer for the next message.
    m_message.insert(m_message.end(), fragment.begin() + 1, fragment.end());
    if ((fragment[0] & 0x80) == 0) return {};
    const Bytes message = std::exchange(m_message, {});
    // Exactly four bytes are the announced length, which is echoed to confirm it. A refusal flips
    // the lowest bit of the echo: 3000 is 0x0BB8, and its first byte B8 comes back as B9.
    if (message.size() == 4) {
      Bytes echo = {0x80};
      echo.insert(echo.end(), message.begin(), message.end());
      if (refuseLength) echo[1] ^= 1;
      return {echo};
    }
    // A chunk starts with a four-byte header, low byte first, followed by its data. It is recorded
    // before the answer is decided, so an unanswered chunk still counts.
    headers.push_back(static_cast<DWORD>(message[0] | message[1] << 8 | message[2] << 16 | message[3] << 24));
    image.insert(image.end(), message.begin() + 4, message.end());
    // Chunks are counted from 1, so the default of 0 matches none and all are confirmed.
    if (static_cast<int>(headers.size()) == unansweredChunk) return {};
    return {{0x80, 1}};
  }
  std::string WriteFile(std::size_t size) {
    const std::string path = (m_folder / "first.bin").string();
    m_package = Package(size);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // window reads it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(m_package.data()),
                                                static_cast<std::streamsize>(size));
    return path;
  }

  comm_test::CUsbDriverDouble m_usb;
  resource_test::CTemporaryFolder m_folder;
  Bytes m_message;
  Bytes m_package;
  std::vector<DWORD> headers;
  Bytes image;
  int unansweredChunk = 0;
  bool refuseLength = false;
};

TEST_F(DlgLoadingUsbTest, LongestPackageGoesOutIn128Chunks) {
  CRecordingLoading dialog;
  dialog.SetPackageFile(WriteFile(262144).c_str());
  Run(dialog);
  // For this model the window does the sending itself and no logic object is made.
  EXPECT_EQ(dialog.GetLogic(), nullptr);
  ASSERT_EQ(headers.size(), 128u);
  // 262144 bytes are 128 chunks of 2048. Headers start at 0x40000 and grow by 2048 with each
  // chunk; the last one also has its top bit set.
  EXPECT_EQ(headers.front(), 0x40000u);
  EXPECT_EQ(headers[1], 0x40000u + 2048);
  EXPECT_EQ(headers.back(), (0x40000u + 127 * 2048) | 0x80000000u);
  EXPECT_EQ(image, m_package);
  ASSERT_EQ(dialog.reports.size(), 129u);
  // One step before the chunks and one for each of them: 1 + 128 = 129.
  EXPECT_EQ(dialog.reports.front(), std::make_pair(1, 129));
  EXPECT_EQ(dialog.reports.back(), std::make_pair(129, 129));
  EXPECT_EQ(m_dialogs.boxes, std::vector<std::string>{Text(10418)});
}

TEST_F(DlgLoadingUsbTest, RefusalsAndBrokenTransfers) {
  // 262145 bytes is one over the limit, and nothing is sent. An unconfirmed length also stops
  // before the first chunk. 5000 bytes make three chunks (2048, 2048, 904); leaving the second
  // unanswered ends the transfer after two, and leaving the last unanswered is a failure as well.
  // 3000 bytes make two.
  const struct {
    const char* what;
    std::size_t size;
    int unanswered;
    bool refuseLength;
    UINT text;
    std::size_t chunks;
  } cases[] = {
      {"one byte too many", 262145, 0, false, 10415, 0},
      {"length not confirmed", 3000, 0, true, 10416, 0},
      {"middle chunk unanswered", 5000, 2, false, 10417, 2},
      {"last chunk unanswered", 5000, 3, false, 10417, 3},
      {"short package", 3000, 0, false, 10418, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The responder keeps adding to these records, so they are emptied before each case.
    headers.clear();
    image.clear();
    unansweredChunk = c.unanswered;
    refuseLength = c.refuseLength;
    CDlgLoading dialog;
    dialog.SetPackageFile(WriteFile(c.size).c_str());
    Run(dialog);
    EXPECT_EQ(m_dialogs.boxes, std::vector<std::string>{Text(c.text)});
    EXPECT_EQ(headers.size(), c.chunks);
  }
}

TEST_F(DlgLoadingUsbTest, MemoryPackageIsNotAFile) {
  const Bytes package = Package(100);
  CDlgLoading dialog;
  dialog.SetPackage(package.data(), 100);
  Run(dialog);
  // A package in memory is turned down for this model with the text used for a missing file,
  // before any chunk goes out.
  EXPECT_EQ(m_dialogs.boxes, std::vector<std::string>{Text(10414)});
  EXPECT_TRUE(headers.empty());
}

}  // namespace
