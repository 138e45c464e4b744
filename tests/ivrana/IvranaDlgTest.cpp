// The firmware tool's dialog without a display: driven by its messages as the editor and a
// person drive it, against the stand-in device on a HID loopback panel.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "ivrana/DeviceModels.h"
#include "ivrana/DownloadRecorder.h"
#include "ivrana/IapSession.h"
#include "ivrana/IapSharedValues.h"
#include "ivrana/KlHidDrive.h"
#include "ivrana/LoaderValues.h"
#include "ivrana/Modbus.h"
#include "ivrana/SystemDevUsbMG.h"
#include "ivrana/ivranadlg/AboutDlg.h"
#include "ivrana/ivranadlg/FirmwareCatalogue.h"
#include "ivrana/ivranadlg/IvranaDlg.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/GdiText.h"
#include "platform/gdi/Surface.h"
#include "platform/io/HidLoopback.h"
#include "platform/io/SerialPort.h"
#include "platform/ui/ControlClasses.h"
#include "platform/ui/DeviceNotification.h"
#include "platform/ui/DialogApi.h"
#include "platform/ui/MenuApi.h"
#include "platform/ui/Message.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/QueryDragIcon.h"
#include "platform/ui/Render.h"
#include "platform/ui/StaticControl.h"
#include "platform/ui/Window.h"
#include "platform/win/CodePage.h"
#include "platform/win/Locale.h"
#include "platform/win/Resources.h"
#include "platform/win/SystemTime.h"
#include "support/FakeIapLoader.h"
#include "support/ToolRun.h"

namespace {

using ivrana::CIvranaDlg;
using ivrana_test::FakeChipInfo;
using ivrana_test::FakeIapLoader;

constexpr ULONGLONG kBoundMs = 120000;

std::string Text(HWND hwnd) {
  std::string text(static_cast<size_t>(GetWindowTextLengthA(hwnd)) + 1, '\0');
  text.resize(static_cast<size_t>(GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size()))));
  return platform::AnsiToUtf8(text);
}

std::string ItemText(HWND combo, int index) {
  const auto length = SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length < 0) return "";
  std::string text(static_cast<size_t>(length) + 1, '\0');
  SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  return platform::AnsiToUtf8(text);
}

int Count(HWND combo) { return static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0)); }
int Selected(HWND combo) { return static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0)); }
bool Checked(HWND button) { return SendMessageA(button, BM_GETCHECK, 0, 0) == BST_CHECKED; }

class IvranaDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui::EnsureSystemClasses();
    platform::ui::UseInjectedDevicesOnly();
    platform::io::InstallHidBackend(&m_backend);
    ivrana::CIapSharedValues::Instance().statusCode = 0;
    ivrana::CIapSharedValues::Instance().massProduction = 0;
  }
  void TearDown() override {
    if (m_dialog) m_dialog->DestroyWindow();
    m_dialog.reset();
    if (m_device) m_device->Stop();
    platform::io::InstallHidBackend(nullptr);
    CSystemDevUsbMG::Instance().ClearSelection();
  }

  std::shared_ptr<platform::io::CHidLoopbackPanel> AddPanel(const std::string& instance) {
    return m_backend.AddDevice(ivrana::kPanelVendorId, ivrana::kPanelProductId, u"HMI", instance);
  }

  // A panel with the stand-in device behind it.
  void AttachDevice(FakeChipInfo chip) {
    m_panel = AddPanel("0003:0483:70d8.0001");
    m_device = std::make_unique<FakeIapLoader>(chip);
    m_device->AttachTo(*m_panel);
  }

  void Open(const std::string& programPath = "/opt/tavolex/ivrana") {
    m_dialog = std::make_unique<CIvranaDlg>();
    m_dialog->SetProgramPath(programPath);
    m_dialog->SetCyclePeriod(0);
    ASSERT_TRUE(m_dialog->Create(CIvranaDlg::kTemplateId));
    m_dialog->ShowWindow(SW_SHOW);
    m_dialog->Session()->Master().SetTimeout(300);
    m_dialog->Session()->SetReplyWait(3000);
  }

  HWND Item(int id) const { return GetDlgItem(m_dialog->m_hWnd, id); }
  void Click(int id) {
    SendMessageA(m_dialog->m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(Item(id)));
  }
  void SetCheck(int id, bool checked) {
    SendMessageA(Item(id), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    Click(id);
  }
  void SelectPort(int index) {
    SendMessageA(Item(1002), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageA(m_dialog->m_hWnd, WM_COMMAND, MAKEWPARAM(1002, CBN_SELCHANGE), reinterpret_cast<LPARAM>(Item(1002)));
  }

  bool PumpUntil(const std::function<bool()>& done) {
    const ULONGLONG deadline = GetTickCount64() + kBoundMs;
    while (!done()) {
      if (GetTickCount64() > deadline) return false;
      platform::ui::PumpMessages();
      Sleep(2);
    }
    platform::ui::PumpMessages();
    return true;
  }
  bool Idle() { return PumpUntil([this] { return m_dialog->Session()->IsIdle(); }); }

  platform::io::CHidLoopbackBackend m_backend;
  std::shared_ptr<platform::io::CHidLoopbackPanel> m_panel;
  std::unique_ptr<FakeIapLoader> m_device;
  std::unique_ptr<CIvranaDlg> m_dialog;
};

TEST_F(IvranaDlgTest, OpensWithItsTextsListsAndHiddenFileMode) {
  Open();
  EXPECT_EQ(Text(m_dialog->m_hWnd), "Download software for Zezo ZOV");
  const struct {
    int id;
    const char* text;
  } captions[] = {{1023, "PORT"},   {1019, "TO DOWM"}, {1020, "Firmware"}, {1018, "TO APP"}, {1017, "STOP"},
                  {1022, "Massage:"}, {1029, "MAN"},   {1036, "Auto"},     {1009, "0"},      {1014, "10000"}};
  for (const auto& caption : captions) EXPECT_EQ(Text(Item(caption.id)), caption.text) << caption.id;

  EXPECT_EQ(Count(Item(1003)), 97);
  EXPECT_EQ(Count(Item(1005)), 221);
  EXPECT_EQ(ItemText(Item(1005), 0), "站号:10");
  EXPECT_EQ(ItemText(Item(1005), 220), "站号:220");
  ASSERT_EQ(Count(Item(1006)), 268);
  EXPECT_EQ(ItemText(Item(1006), 0), " 00 |Tavolex2020人机界面 V2.16a");
  EXPECT_EQ(ItemText(Item(1006), 5).substr(0, 5), " 05 |");
  EXPECT_EQ(ItemText(Item(1006), 267).substr(0, 5), "267 |");
  EXPECT_EQ(Selected(Item(1006)), 0);
  EXPECT_FALSE(IsWindowEnabled(Item(1006))) << "the catalogue is chosen only in manual mode";
  EXPECT_FALSE(Checked(Item(1036)));
  EXPECT_FALSE(IsWindowVisible(Item(1031)));
  EXPECT_TRUE(Checked(Item(1031)));
  for (int id : {1011, 1009, 1014, 1000, 1001, 1007, 1012, 1013, 1016, 1003, 1004, 1005, 1027, 1030})
    EXPECT_FALSE(IsWindowVisible(Item(id))) << id;
  for (int id : {1002, 1006, 1029, 1036, 1019, 1020, 1018, 1017, 1015, 1022, 1023})
    EXPECT_TRUE(IsWindowVisible(Item(id))) << id;

  // Hidden file-mode buttons reached by messages only tease.
  Click(1013);
  EXPECT_EQ(Text(Item(1015)), "你太调皮了,说了没有这个功能的吗！");
  // Manual mode enables the catalogue and back.
  SetCheck(1036, true);
  EXPECT_EQ(Text(Item(1036)), "Manual");
  EXPECT_TRUE(IsWindowEnabled(Item(1006)));
  SetCheck(1036, false);
  EXPECT_EQ(Text(Item(1036)), "Auto");
  EXPECT_FALSE(IsWindowEnabled(Item(1006)));
  // The system menu carries the about item.
  const HMENU system = GetSystemMenu(m_dialog->m_hWnd, FALSE);
  ASSERT_NE(system, nullptr);
  char item[128] = {};
  GetMenuStringA(system, CIvranaDlg::kAboutCommand, item, sizeof item, MF_BYCOMMAND);
  EXPECT_EQ(platform::AnsiToUtf8(item), "关于固件升级软件(&A)...");
  // Minimised and dragged, the dialog shows the tool's icon, the one on its caption.
  const LRESULT icon = SendMessageA(m_dialog->m_hWnd, WM_GETICON, ICON_BIG, 0);
  EXPECT_NE(icon, 0);
  EXPECT_EQ(SendMessageA(m_dialog->m_hWnd, WM_QUERYDRAGICON, 0, 0), icon);
}

TEST_F(IvranaDlgTest, PortListFollowsTheAttachedPanels) {
  Open();
  EXPECT_EQ(m_dialog->Session() != nullptr, true);
  // No panel: the COM ports, and the status line shows the chosen item.
  EXPECT_EQ(Text(Item(1015)), Text(Item(1002)));
  EXPECT_EQ(Text(Item(1002)).find("USB"), std::string::npos);

  auto first = AddPanel("0003:0483:70d8.0001");
  auto second = AddPanel("0003:0483:70d8.0002");
  SendMessageA(m_dialog->m_hWnd, WM_COMMAND, MAKEWPARAM(1002, CBN_DROPDOWN), reinterpret_cast<LPARAM>(Item(1002)));
  ASSERT_EQ(Count(Item(1002)), 2);
  EXPECT_EQ(ItemText(Item(1002), 0), "Orvalen USB #1 [vid_0483&pid_70d8#0003:0483:70d8.0001]");
  EXPECT_EQ(ItemText(Item(1002), 1), "Orvalen USB #2 [vid_0483&pid_70d8#0003:0483:70d8.0002]");
  EXPECT_EQ(Selected(Item(1002)), 0);

  // As the editor picks a panel: the index stays and that panel becomes the transport's.
  SelectPort(1);
  EXPECT_EQ(Selected(Item(1002)), 1);
  EXPECT_EQ(Text(Item(1015)), "Orvalen USB #2 [vid_0483&pid_70d8#0003:0483:70d8.0002]");
  EXPECT_EQ(CSystemDevUsbMG::Instance().GetSelectedPath(), second->Info().path.c_str());

  // Fewer panels than the remembered index: nothing selected, an empty status line.
  second->Remove();
  SelectPort(1);
  EXPECT_EQ(Count(Item(1002)), 1);
  EXPECT_EQ(Selected(Item(1002)), -1);
  EXPECT_EQ(Text(Item(1015)), "");
  first->Remove();
}

// The status line shows the chosen port's text as it is: the '&' of a USB path is drawn, not
// taken for a mnemonic (which would hide it and underline the letter after it).
TEST_F(IvranaDlgTest, StatusLineDrawsAUsbPathsAmpersand) {
  auto panel = AddPanel("0003:0483:70d8.0001");
  Open();
  SendMessageA(m_dialog->m_hWnd, WM_COMMAND, MAKEWPARAM(1002, CBN_DROPDOWN), reinterpret_cast<LPARAM>(Item(1002)));
  SelectPort(0);
  const std::string shown = Text(Item(1015));
  ASSERT_NE(shown.find("vid_0483&pid_70d8"), std::string::npos) << shown;
  const auto asData = platform::ui::RenderWindow(Item(1015));
  // The same line drawn by a label that takes '&&' for an ampersand.
  const LONG style = GetWindowLongA(Item(1015), GWL_STYLE);
  SetWindowLongA(Item(1015), GWL_STYLE, style & ~static_cast<LONG>(SS_NOPREFIX));
  std::string doubled;
  for (char c : shown) doubled += c == '&' ? std::string("&&") : std::string(1, c);
  SetWindowTextA(Item(1015), doubled.c_str());
  const auto asCaption = platform::ui::RenderWindow(Item(1015));
  ASSERT_TRUE(asData && asCaption);
  int differing = 0;
  for (int y = 0; y < asData->Height(); ++y)
    for (int x = 0; x < asData->Width(); ++x) differing += asData->PixelAt(x, y) != asCaption->PixelAt(x, y);
  EXPECT_EQ(differing, 0) << "the status line did not draw \"" << shown << "\" as it is";
  panel->Remove();
}

TEST_F(IvranaDlgTest, FileNameFixesTheCatalogueRow) {
  const struct {
    const char* path;
    int row;  // -1: the catalogue is left alone
  } cases[] = {
      {"/opt/tavolex/Tavolex_Frameware005.exe", 5},
      {"/opt/tavolex/tool267.exe", 267},
      {"/opt/tavolex/tool268.exe", -1},
      {"/opt/tavolex/tool999.exe", -1},
      {"/opt/tavolex/tool.exe", -1},
      {"/opt/tavolex/ivrana", -1},
  };
  for (const auto& entry : cases) {
    Open(entry.path);
    const bool fixed = entry.row >= 0;
    EXPECT_EQ(Selected(Item(1006)), fixed ? entry.row : 0) << entry.path;
    EXPECT_EQ(Checked(Item(1036)), fixed) << entry.path;
    EXPECT_EQ(Text(Item(1036)), fixed ? "Manual" : "Auto") << entry.path;
    EXPECT_EQ(IsWindowEnabled(Item(1036)) != FALSE, !fixed) << entry.path;
    EXPECT_FALSE(IsWindowEnabled(Item(1006))) << entry.path;
    EXPECT_EQ(IsWindowEnabled(Item(1003)) != FALSE, !fixed) << entry.path;
    if (fixed) {
      // The cycle's end does not free a row the file name fixed.
      SetCheck(1029, true);
      SetCheck(1029, false);
      EXPECT_FALSE(IsWindowEnabled(Item(1006))) << entry.path;
      EXPECT_FALSE(IsWindowEnabled(Item(1036))) << entry.path;
    }
    m_dialog->DestroyWindow();
    m_dialog.reset();
  }
}

TEST(IvranaTables, ImagesAndLaunchValuesByDevice) {
  const struct {
    int type;
    WORD version;
    WORD subType;
    int image;
  } images[] = {{72, 642, 10005, 0}, {72, 643, 10005, 5}, {124, 0, 0, 1},      {125, 900, 7, 2},
                {126, 1, 1, 3},      {127, 700, 10001, 1}, {73, 643, 10008, 8}, {73, 643, 10009, 0},
                {72, 643, 10000, 0}, {71, 900, 10001, 0}};
  for (const auto& entry : images)
    EXPECT_EQ(ivrana::FirmwareImageFor(entry.type, entry.version, entry.subType), entry.image)
        << entry.type << " " << entry.version << " " << entry.subType;

  const struct {
    WORD version;
    int type;
    WORD subType;
    bool chosen;
    WORD value;
    bool noDefault;
  } launches[] = {
      {604, 23, 0, true, ivrana::kLaunchValueFirst, false},   {700, 23, 0, true, ivrana::kLaunchValueSecond, true},
      {239, 19, 0, true, ivrana::kLaunchValueFirst, false},   {700, 57, 0, true, ivrana::kLaunchValueFirst, false},
      {700, 68, 101, true, ivrana::kLaunchValueFirst, false}, {700, 68, 11, false, 0, false},
      {642, 72, 0, true, ivrana::kLaunchValueSecond, true},   {641, 72, 0, true, ivrana::kLaunchValueFirst, false},
  };
  for (const auto& entry : launches) {
    const ivrana::LaunchChoice choice = ivrana::ChooseLaunchValue(entry.version, entry.type, entry.subType);
    EXPECT_EQ(choice.chosen, entry.chosen) << entry.version << " " << entry.type;
    if (entry.chosen) {
      EXPECT_EQ(choice.value, entry.value) << entry.version << " " << entry.type;
    }
    EXPECT_EQ(choice.noForcedDefault, entry.noDefault) << entry.version << " " << entry.type;
  }

  // Every image the table names is carried, 64 KiB with its own number last.
  for (int number = 1; number <= ivrana::kFirmwareImages; ++number) {
    const HRSRC image = FindResourceA(nullptr, MAKEINTRESOURCE(300 + number), "BIN");
    ASSERT_NE(image, nullptr) << number;
    ASSERT_EQ(SizeofResource(nullptr, image), 65536u);
    const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, image)));
    EXPECT_EQ(bytes[65535], number);
  }
}

TEST_F(IvranaDlgTest, DownloadStepSwitchesToTheHmiProgramOnlyInManualModeWithRowZero) {
  FakeChipInfo chip;  // a panel (type 72)
  AttachDevice(chip);
  Open();
  WORD info[11] = {chip.version, 0, 0, 0, chip.transformXor, chip.transformAdd, chip.stamp, 0,
                   chip.typeWord, chip.subType, chip.board};
  const std::string loaderName = ivrana::LoaderModelName(info).substr(1);
  std::string hmiName = ivrana::HmiModelName(ivrana::DeviceType(chip.typeWord), chip.subType);
  if (!hmiName.empty() && hmiName[0] == ' ') hmiName.erase(0, 1);
  ASSERT_FALSE(hmiName.empty());

  Click(1019);
  ASSERT_TRUE(Idle());
  EXPECT_EQ(ivrana::CIapSharedValues::Instance().statusCode.load(), 1);
  EXPECT_EQ(ivrana::CIapSharedValues::Instance().Description(), loaderName);

  SetCheck(1036, true);
  ivrana::CIapSharedValues::Instance().statusCode = 0;
  Click(1019);
  ASSERT_TRUE(Idle());
  EXPECT_EQ(ivrana::CIapSharedValues::Instance().statusCode.load(), 1);
  EXPECT_EQ(ivrana::CIapSharedValues::Instance().Description(), hmiName);

  // Another row than the HMI firmware enters the plain download mode again.
  SendMessageA(Item(1006), CB_SETCURSEL, 3, 0);
  Click(1019);
  ASSERT_TRUE(Idle());
  EXPECT_EQ(ivrana::CIapSharedValues::Instance().Description(), loaderName);
}

TEST_F(IvranaDlgTest, FirmwareAndLaunchFollowTheIdentifiedDevice) {
  FakeChipInfo chip;
  chip.typeWord = 0x0200 | 23;  // no image, no forced default
  chip.version = 700;
  AttachDevice(chip);
  Open();
  Click(1019);
  ASSERT_TRUE(Idle());
  const std::string identified = Text(Item(1015));
  m_device->ForgetHeard();
  Click(1020);
  EXPECT_TRUE(m_dialog->Session()->IsIdle()) << "no image fits: nothing starts";
  EXPECT_EQ(Text(Item(1015)), identified);

  Click(1018);
  ASSERT_TRUE(Idle());
  EXPECT_EQ(Text(Item(1030)), "此版无强制默认") << Text(Item(1015));
  EXPECT_TRUE(m_device->InApplication());
  bool launchedWithSecond = false;
  for (const auto& heard : m_device->Heard())
    if (heard.address == ivrana::kCommandRegister && heard.count == ivrana::kLaunchValueSecond)
      launchedWithSecond = true;
  EXPECT_TRUE(launchedWithSecond);
}

// How many of this process's descriptors have `path` open.
int DescriptorsOn(const std::string& path) {
  int count = 0;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
    std::error_code unreadable;
    if (std::filesystem::read_symlink(entry.path(), unreadable).string() == path) ++count;
  }
  return count;
}

// STOP is pressed while the master's thread is in a transaction on a COM port, after a USB
// panel came and the port list went over to it. The master keeps its link until the port it
// opened has been closed (under the thread sanitizer: no thread touches the link while the
// other uses it), and the next operation goes out over the panel.
TEST_F(IvranaDlgTest, StopDuringATransactionLeavesTheMastersThreadItsLink) {
  constexpr int kComPort = 46;
  FakeIapLoader serialDevice;
  ASSERT_TRUE(serialDevice.StartPty());
  platform::io::CSerialPort::SetPathOverride(kComPort, serialDevice.PortPath());
  const int heldByTheDevice = DescriptorsOn(serialDevice.PortPath());
  Open();
  int comItem = -1;
  for (int i = 0; i < Count(Item(1002)); ++i)
    if (ItemText(Item(1002), i).rfind("COM46 ", 0) == 0) comItem = i;
  ASSERT_GE(comItem, 0) << Text(Item(1002));
  SelectPort(comItem);
  // The device on the COM port stays silent: every request waits out the master's time-out.
  serialDevice.DropReplies(100000);
  Click(1019);
  ASSERT_TRUE(PumpUntil([&] { return serialDevice.RequestsHeard() >= 1; }));
  EXPECT_EQ(DescriptorsOn(serialDevice.PortPath()), heldByTheDevice + 1);

  FakeChipInfo chip;
  AttachDevice(chip);
  SendMessageA(m_dialog->m_hWnd, WM_COMMAND, MAKEWPARAM(1002, CBN_DROPDOWN), reinterpret_cast<LPARAM>(Item(1002)));
  SelectPort(0);
  ASSERT_NE(Text(Item(1002)).find("USB"), std::string::npos) << Text(Item(1002));
  // STOP once the master has taken another request, so that it is inside a transaction.
  const int heard = serialDevice.RequestsHeard();
  ASSERT_TRUE(PumpUntil([&] { return serialDevice.RequestsHeard() > heard; }));
  Click(1017);
  ASSERT_TRUE(Idle());
  EXPECT_EQ(Text(Item(1015)), "The mission was aborted and completed...");
  EXPECT_EQ(DescriptorsOn(serialDevice.PortPath()), heldByTheDevice) << "the COM port was left open";

  const int heardOnCom = serialDevice.RequestsHeard();
  Click(1019);
  ASSERT_TRUE(Idle());
  EXPECT_EQ(ivrana::CIapSharedValues::Instance().statusCode.load(), 1) << Text(Item(1015));
  EXPECT_EQ(serialDevice.RequestsHeard(), heardOnCom);
  serialDevice.Stop();
  platform::io::CSerialPort::SetPathOverride(kComPort, "");
}

TEST_F(IvranaDlgTest, MassProductionRunsAWholeCycleAndStartsAgain) {
  FakeChipInfo chip;
  chip.typeWord = 124;  // image 1
  AttachDevice(chip);
  Open();
  SetCheck(1029, true);
  EXPECT_EQ(Text(Item(1029)), "AUTO");
  EXPECT_TRUE(IsWindowVisible(Item(1030)));
  EXPECT_EQ(ivrana::CIapSharedValues::Instance().massProduction.load(), 1);
  for (int id : {1019, 1020, 1018, 1017, 1002, 1036, 1006}) EXPECT_FALSE(IsWindowEnabled(Item(id))) << id;

  // Ticks come as the clock would give them, but only once the awaited status is there and the
  // session has closed its operation, as 200 ms ticks allow; so a slow machine never runs into
  // the failure limit.
  const struct {
    DWORD state;
    BYTE awaited;
  } waits[] = {{10, 1}, {9, 2}, {11, 3}, {12, 4}};
  auto awaitedNow = [&](BYTE& awaited) {
    for (const auto& wait : waits)
      if (wait.state == m_dialog->CycleState()) {
        awaited = wait.awaited;
        return true;
      }
    return false;
  };
  bool sawWriting = false, removed = false, passedMeterTest = false;
  const ULONGLONG deadline = GetTickCount64() + kBoundMs;
  for (int tick = 0; tick < 2000 && GetTickCount64() < deadline; ++tick) {
    BYTE awaited = 0;
    if (awaitedNow(awaited)) {
      if (awaited == 4 && !removed) {
        m_device->DropReplies(1000);  // the programmed meter is taken off the line
        removed = true;
      }
      ASSERT_TRUE(PumpUntil([&] {
        const BYTE status = ivrana::CIapSharedValues::Instance().statusCode.load();
        sawWriting = sawWriting || status == 6;
        // The real clock leaves the session time to close between the ticks.
        return status == awaited && m_dialog->Session()->IsIdle();
      })) << "state " << m_dialog->CycleState() << " " << Text(Item(1015)) << " status "
          << int(ivrana::CIapSharedValues::Instance().statusCode.load()) << " command " << std::hex
          << m_dialog->Session()->CommandWord();
    }
    const DWORD before = m_dialog->CycleState();
    m_dialog->CycleStep();
    if (before == 12 && m_dialog->CycleState() == 4) {
      passedMeterTest = true;
      break;
    }
  }
  EXPECT_TRUE(passedMeterTest);
  EXPECT_TRUE(sawWriting);
  EXPECT_FALSE(Text(Item(1030)).empty());
  int writes = 0;
  for (const auto& heard : m_device->Heard()) writes += heard.function == 0x59 ? 1 : 0;
  EXPECT_GT(writes, 300) << "the whole 64 KiB image went out in chunks";

  // Unchecking stops the cycle, aborts and gives the controls back.
  SetCheck(1029, false);
  EXPECT_EQ(Text(Item(1029)), "MAN");
  EXPECT_FALSE(IsWindowVisible(Item(1030)));
  EXPECT_EQ(ivrana::CIapSharedValues::Instance().massProduction.load(), 0);
  for (int id : {1019, 1020, 1018, 1017, 1002, 1036}) EXPECT_TRUE(IsWindowEnabled(Item(id))) << id;
  EXPECT_FALSE(IsWindowEnabled(Item(1006))) << "auto mode keeps the catalogue locked";
  EXPECT_TRUE(Idle());
}

TEST_F(IvranaDlgTest, CycleStartsOverAfterEightyOneTicksWithoutStatus) {
  Open();  // no panel: the device never answers
  SetCheck(1029, true);
  m_dialog->CycleStep();
  EXPECT_EQ(m_dialog->CycleState(), 4u);
  m_dialog->CycleStep();
  EXPECT_EQ(m_dialog->CycleState(), 10u);
  for (int tick = 1; tick <= 80; ++tick) {
    ivrana::CIapSharedValues::Instance().statusCode = 0;
    m_dialog->CycleStep();
    ASSERT_EQ(m_dialog->CycleState(), 10u) << tick;
  }
  m_dialog->CycleStep();
  EXPECT_EQ(m_dialog->CycleState(), 1u);
  SetCheck(1029, false);
  EXPECT_TRUE(Idle());
}

TEST_F(IvranaDlgTest, AboutBoxFromTheSystemMenuSwitchesTheRecorder) {
  Open();
  ivrana::CDownloadRecorder::Instance().SetEnabled(false);
  std::string title, notes;
  bool openedUnchecked = false, enabledByClick = false, disabledByClick = false;
  auto previous = platform::ui::SetModalHook([&](HWND about) {
    title = Text(about);
    notes = Text(GetDlgItem(about, ivrana::CAboutDlg::kNotesId));
    const HWND recorder = GetDlgItem(about, ivrana::CAboutDlg::kRecorderId);
    openedUnchecked = !Checked(recorder);
    SendMessageA(recorder, BM_CLICK, 0, 0);
    enabledByClick = ivrana::CDownloadRecorder::Instance().IsEnabled();
    SendMessageA(recorder, BM_CLICK, 0, 0);
    disabledByClick = !ivrana::CDownloadRecorder::Instance().IsEnabled();
    SendMessageA(GetDlgItem(about, IDOK), BM_CLICK, 0, 0);
  });
  SendMessageA(m_dialog->m_hWnd, WM_SYSCOMMAND, CIvranaDlg::kAboutCommand, 0);
  platform::ui::SetModalHook(previous);
  EXPECT_EQ(title, "关于固件升级软件");
  EXPECT_EQ(notes.rfind("  Orvalen定制PLC固件V3.16a\r\n", 0), 0u) << notes;
  EXPECT_NE(notes.find(std::string(71, '-') + "\r\n"), std::string::npos);
  EXPECT_TRUE(openedUnchecked);
  EXPECT_TRUE(enabledByClick);
  EXPECT_TRUE(disabledByClick);
}

// The dialog and the about box as pictures, in both UI languages (the tool's texts stay the
// same; the Chinese ones must still be drawn). TAVOLEX_IVRANA_PNG names a folder to keep them.
// Every text the status line and the description can show fits its control whole, in either
// language: measured with the control's own font, wrapped at its width, within its height.
TEST_F(IvranaDlgTest, StatusAndDescriptionTextsShowWhole) {
  const struct {
    int id;
    const char* text;  // UTF-8
  } cases[] = {
      {1015, "IAP firmware burned successfully in 83.045seconds!V216"},
      {1015, "Downloaded successfully, please change to a new meter!"},
      {1015, "No response, please check the connection of the download device..."},
      {1015, "Message reading timeout, please check the line connection..."},
      {1015, "Download mode, version: V65535 | IVP motion controller-65535"},
      {1015, "Download mode, version: V65535| TX-100C 1024x600"},
      {1015, "IAP Writting...888888/888888"},
      {1015, "\xE4\xBD\xA0\xE5\xA4\xAA\xE8\xB0\x83\xE7\x9A\xAE\xE4\xBA\x86,\xE8\xAF\xB4\xE4\xBA\x86\xE6\xB2\xA1"
             "\xE6\x9C\x89\xE8\xBF\x99\xE4\xB8\xAA\xE5\x8A\x9F\xE8\x83\xBD\xE7\x9A\x84\xE5\x90\x97\xEF\xBC\x81"},
      {1030, "TX-43 4.3 inch panel"},
      {1030, "TX-100 10.0 inch panel"},
      {1030, "IVP motion controller-65535"},
      {1030, "IVC2 controller(65535)"},
      {1030, "\xE6\xAD\xA4\xE7\x89\x88\xE6\x97\xA0\xE5\xBC\xBA\xE5\x88\xB6\xE9\xBB\x98\xE8\xAE\xA4"},
  };
  for (LANGID language : {LANGID{1033}, LANGID{2052}}) {
    const LANGID before = SetThreadUILanguage(language);
    Open();
    for (const auto& item : cases) {
      const HWND control = Item(item.id);
      RECT client{};
      GetClientRect(control, &client);
      const std::string text = platform::Utf8ToAnsi(item.text);
      HDC dc = GetDC(control);
      const HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)));
      RECT needed{0, 0, client.right, 0};
      DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &needed, DT_CALCRECT | DT_WORDBREAK);
      SelectObject(dc, previous);
      ReleaseDC(control, dc);
      EXPECT_LE(needed.right, client.right) << language << " " << item.text;
      EXPECT_LE(needed.bottom, client.bottom) << language << " " << item.text;
    }
    // With TAVOLEX_IVRANA_PNG the dialog is kept as a picture, showing the longest texts.
    if (const char* keep = std::getenv("TAVOLEX_IVRANA_PNG")) {
      SetWindowTextA(Item(1015), cases[2].text);
      SetWindowTextA(Item(1030), platform::Utf8ToAnsi(cases[language == 1033 ? 10 : 12].text).c_str());
      ShowWindow(Item(1030), SW_SHOW);
      const std::string tag = language == 1033 ? "en" : "zh";
      EXPECT_TRUE(platform::ui::RenderWindowToPng(m_dialog->m_hWnd,
                                                  (std::filesystem::path(keep) / ("ivrana-texts-" + tag + ".png")).string()));
    }
    m_dialog->DestroyWindow();
    m_dialog.reset();
    SetThreadUILanguage(before);
  }
}

// A panel whose flash is smaller than its image refuses the write that passes it: the status
// line says the device refused it, in either language of the dialog.
TEST_F(IvranaDlgTest, ALoadersRefusalShowsOnTheStatusLine) {
  const char* keep = std::getenv("TAVOLEX_IVRANA_PNG");
  FakeChipInfo chip;
  chip.typeWord = 124;  // image 1, 64 KiB
  chip.flashBytes = 32768;
  AttachDevice(chip);
  for (LANGID language : {LANGID{1033}, LANGID{2052}}) {
    const LANGID before = SetThreadUILanguage(language);
    Open();
    Click(1019);
    ASSERT_TRUE(Idle());
    m_device->ForgetHeard();
    Click(1020);
    ASSERT_TRUE(Idle());
    EXPECT_EQ(Text(Item(1015)), "Data download refused by the device (Modbus exception 02: illegal data address)...");
    EXPECT_FALSE(m_device->Heard().empty());
    if (keep) {
      const std::string name = std::string("ivrana-refused-") + (language == 1033 ? "en" : "zh") + ".png";
      EXPECT_TRUE(platform::ui::RenderWindowToPng(m_dialog->m_hWnd, (std::filesystem::path(keep) / name).string()));
    }
    m_dialog->DestroyWindow();
    m_dialog.reset();
    SetThreadUILanguage(before);
  }
}

// A person who closes the tool while it writes firmware (Escape, Enter, the close button or
// Alt+F4) is asked first, in the desktop's language: No leaves the write running, Yes stops it
// and closes. The editor's close message, and a close while nothing is written, end the tool
// at once without a question.
TEST_F(IvranaDlgTest, ClosingWhileFirmwareIsWrittenAsksFirst) {
  const char* keep = std::getenv("TAVOLEX_IVRANA_PNG");
  FakeChipInfo chip;
  chip.typeWord = 124;  // image 1
  AttachDevice(chip);
  const auto key = [this](WPARAM virtualKey) {
    return [this, virtualKey] {
      MSG message{m_dialog->m_hWnd, WM_KEYDOWN, virtualKey, 0, 0, {}};
      IsDialogMessageA(m_dialog->m_hWnd, &message);
    };
  };
  const auto closeButton = [this] { SendMessageA(m_dialog->m_hWnd, WM_SYSCOMMAND, SC_CLOSE, 0); };
  const struct {
    const char* way;
    std::function<void()> close;
    LANGID language;
    const char* asks;  // the question's beginning
  } ways[] = {
      {"escape", key(VK_ESCAPE), 1033, "Firmware is being written to the device. Closing now stops the write"},
      {"enter", key(VK_RETURN), 1033, "Firmware is being written to the device. Closing now stops the write"},
      {"close button", closeButton, 2052, "正在向设备写入固件。现在关闭会中断写入"},
  };
  for (const auto& way : ways) {
    const LANGID before = SetThreadUILanguage(way.language);
    Open();
    Click(1019);
    ASSERT_TRUE(Idle());
    // The device takes its time over each write, so that the write is still running when the
    // person closes; the master waits long enough never to give up meanwhile.
    m_device->IgnoreWrites(true);
    m_dialog->Session()->Master().SetTimeout(20000);
    m_device->ForgetHeard();
    Click(1020);
    ASSERT_TRUE(PumpUntil([this] {
      for (const auto& heard : m_device->Heard())
        if (heard.function == 0x59) return true;
      return false;
    }));
    int asked = 0;
    std::string question, caption;
    UINT type = 0;
    int answer = IDNO;
    auto previous = platform::ui::SetModalHook([&](HWND box) {
      ++asked;
      question = Text(GetDlgItem(box, kMessageBoxTextId));
      caption = Text(box);
      type = platform::ui::MessageBoxType(box);
      if (keep && answer == IDNO) {
        const std::string name = std::string("ivrana-close-") + (way.language == 1033 ? "en" : "zh") + ".png";
        platform::ui::RenderWindowToPng(box, (std::filesystem::path(keep) / name).string());
      }
      SendMessageA(GetDlgItem(box, answer), BM_CLICK, 0, 0);
    });
    way.close();
    EXPECT_EQ(asked, 1) << way.way;
    EXPECT_EQ(question.rfind(way.asks, 0), 0u) << way.way << ": " << question;
    EXPECT_EQ(caption, "Download software for Zezo ZOV");
    EXPECT_EQ(type & MB_DEFMASK, static_cast<UINT>(MB_DEFBUTTON2)) << "No is the default answer";
    EXPECT_FALSE(platform::ui::IsDialogEnded(m_dialog->m_hWnd)) << way.way;
    EXPECT_EQ(m_dialog->Session()->CommandWord(), ivrana::IAP_CMD_DOWNLOAD) << way.way << ": the write goes on";

    answer = IDYES;
    way.close();
    platform::ui::SetModalHook(previous);
    EXPECT_EQ(asked, 2) << way.way;
    EXPECT_TRUE(platform::ui::IsDialogEnded(m_dialog->m_hWnd)) << way.way;
    ASSERT_TRUE(Idle());
    EXPECT_EQ(Text(Item(1015)), "The mission was aborted and completed...") << way.way;
    m_device->IgnoreWrites(false);
    m_dialog->DestroyWindow();
    m_dialog.reset();
    SetThreadUILanguage(before);
  }

  int asked = 0;
  auto previous = platform::ui::SetModalHook([&](HWND box) {
    ++asked;
    EndDialog(box, IDNO);
  });
  // The editor's close message during a write.
  Open();
  Click(1019);
  ASSERT_TRUE(Idle());
  m_device->IgnoreWrites(true);
  m_device->ForgetHeard();
  Click(1020);
  ASSERT_EQ(m_dialog->Session()->CommandWord(), ivrana::IAP_CMD_DOWNLOAD);
  SendMessageA(m_dialog->m_hWnd, WM_CLOSE, 0, 0);
  EXPECT_TRUE(platform::ui::IsDialogEnded(m_dialog->m_hWnd));
  m_dialog->DestroyWindow();
  m_dialog.reset();
  m_device->IgnoreWrites(false);
  // Escape with nothing being written.
  Open();
  key(VK_ESCAPE)();
  EXPECT_TRUE(platform::ui::IsDialogEnded(m_dialog->m_hWnd));
  platform::ui::SetModalHook(previous);
  EXPECT_EQ(asked, 0);
}

TEST_F(IvranaDlgTest, RendersInBothLanguages) {
  const char* keep = std::getenv("TAVOLEX_IVRANA_PNG");
  const std::filesystem::path folder = keep ? keep : std::filesystem::temp_directory_path();
  for (LANGID language : {LANGID{1033}, LANGID{2052}}) {
    const LANGID before = SetThreadUILanguage(language);
    Open();
    SetWindowTextA(Item(1015), platform::Utf8ToAnsi("你太调皮了,说了没有这个功能的吗！").c_str());
    const std::string tag = language == 1033 ? "en" : "zh";
    const auto dialogPng = folder / ("ivrana-" + tag + "-" + std::to_string(getpid()) + ".png");
    EXPECT_TRUE(platform::ui::RenderWindowToPng(m_dialog->m_hWnd, dialogPng.string()));
    EXPECT_GT(std::filesystem::file_size(dialogPng), 1000u);
    const auto aboutPng = folder / ("ivrana-about-" + tag + "-" + std::to_string(getpid()) + ".png");
    bool rendered = false;
    LRESULT aboutIcon = 0;
    auto previous = platform::ui::SetModalHook([&](HWND about) {
      // The box's first control shows the tool's icon.
      aboutIcon = SendMessageA(GetWindow(about, GW_CHILD), STM_GETIMAGE, IMAGE_ICON, 0);
      rendered = platform::ui::RenderWindowToPng(about, aboutPng.string());
      EndDialog(about, IDOK);
    });
    SendMessageA(m_dialog->m_hWnd, WM_SYSCOMMAND, CIvranaDlg::kAboutCommand, 0);
    platform::ui::SetModalHook(previous);
    EXPECT_TRUE(rendered);
    EXPECT_NE(aboutIcon, 0);
    if (!keep) {
      std::filesystem::remove(dialogPng);
      std::filesystem::remove(aboutPng);
    }
    m_dialog->DestroyWindow();
    m_dialog.reset();
    SetThreadUILanguage(before);
  }
}

// The developers' tool draws both from the tool's own resources, although it carries the
// editor's about box under the same number as the tool's.
TEST(IvranaRenderDialog, DrawsTheToolsDialogsBesideTheEditorsResources) {
  for (const char* name : {"ivrana", "ivrana-about"}) {
    const auto png = std::filesystem::temp_directory_path() /
                     (std::string(name) + "-tvx-" + std::to_string(getpid()) + ".png");
    const tool_test::ToolRun run =
        tool_test::RunProgram(TAVOLEX_TVX, std::string("render-dialog ") + name + " --lang zh " + png.string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    std::ifstream in(png, std::ios::binary);
    std::string head(8, '\0');
    in.read(head.data(), 8);
    EXPECT_EQ(head, "\x89PNG\r\n\x1a\n") << name;
    std::filesystem::remove(png);
  }
}

}  // namespace
