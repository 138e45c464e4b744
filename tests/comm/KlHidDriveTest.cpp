/*
 * Exercises the USB HID driver against a loopback backend that records written reports and queues
 * input, so no hardware is needed. Write cuts a frame into reports numbered modulo 128, and Read
 * accepts a reply by the number of the last piece sent, so a reply test first writes and takes
 * that number from the recorded report. The global g_noPanelAttached links driver and user
 * interface: a successful open or probe clears it, and setting it ends a write. The remaining
 * tests cover device change messages and device paths.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "comm/drivers/KlHidDrive.h"
#include "platform/io/HidLoopback.h"
#include "platform/ui/DeviceNotification.h"
#include "platform/ui/Message.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowClass.h"
#include "platform/win/LastError.h"

namespace {

using Report = platform::io::CHidLoopbackPanel::Report;

class KlHidDriveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::io::InstallHidBackend(&m_backend);
    // The flag is global and outlives a test, so it is set to the no-panel state before and after
    // each one.
    g_noPanelAttached = 1;
  }
  void TearDown() override {
    // The backend is a member of the fixture and must be uninstalled before it is destroyed.
    platform::io::InstallHidBackend(nullptr);
    g_noPanelAttached = 1;
  }

  std::shared_ptr<platform::io::CHidLoopbackPanel> AddPanel(const std::u16string& product = u"HMI Panel",
                                                            const char* instance = "0003:0483:70d8.0001") {
    return m_backend.AddDevice(kPanelVendorId, kPanelProductId, product, instance);
  }

  // Lays out an input report: byte 0 stays 0, then the sequence, the count and the payload from
  // byte 3. The copy is not bounded, so the payload must fit into the report's remaining bytes.
  static Report ReplyReport(BYTE sequenceByte, BYTE count, const std::vector<BYTE>& payload) {
    Report report(CKl_Hid_Drive::kReportSize, 0);
    report[1] = sequenceByte;
    report[2] = count;
    std::copy(payload.begin(), payload.end(), report.begin() + 3);
    return report;
  }

  platform::io::CHidLoopbackBackend m_backend;
};

// Bytes count up from 1, so none is zero in the lengths used here and data cannot be mistaken for
// the zero fill behind it.
std::vector<BYTE> Frame(int length) {
  std::vector<BYTE> frame(static_cast<std::size_t>(length));
  for (int i = 0; i < length; ++i) frame[static_cast<std::size_t>(i)] = static_cast<BYTE>(i + 1);
  return frame;
}

TEST_F(KlHidDriveTest, FrameGoesOutInNumberedPiecesOf62Bytes) {
  const struct {
    int length;
    // A report holds 3 header bytes and 62 of the frame. 124 bytes fill two reports without an
    // empty third, and 125 need a third for a single byte at offset 124.
    std::vector<int> offsets;
  } cases[] = {{6, {0}}, {62, {0}}, {124, {0, 62}}, {125, {0, 62, 124}}};
  auto panel = AddPanel();
  CKl_Hid_Drive driver;
  ASSERT_EQ(driver.Open(), 1);
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.length);
    const std::vector<BYTE> frame = Frame(entry.length);
    EXPECT_EQ(driver.Write(frame.data(), entry.length, 0), entry.length);
    const std::vector<Report> reports = panel->TakeWritten();
    ASSERT_EQ(reports.size(), entry.offsets.size());
    for (std::size_t i = 0; i < reports.size(); ++i) {
      const Report& report = reports[i];
      ASSERT_EQ(report.size(), 65u);
      EXPECT_EQ(report[0], 0);
      const bool last = i + 1 == reports.size();
      // Bit 7 of the sequence byte marks the last piece, and the lower seven bits hold the number,
      // which is why the comparisons mask it.
      EXPECT_EQ((report[1] & 0x80) != 0, last);
      EXPECT_EQ(report[2], static_cast<BYTE>(entry.offsets[i]));
      const int piece = std::min(62, entry.length - entry.offsets[i]);
      for (int b = 0; b < 62; ++b) {
        const BYTE expected = b < piece ? frame[static_cast<std::size_t>(entry.offsets[i] + b)] : 0;
        ASSERT_EQ(report[static_cast<std::size_t>(3 + b)], expected) << "report " << i << " byte " << b;
      }
      if (i > 0) {
        EXPECT_EQ(report[1] & 0x7F, ((reports[i - 1][1] & 0x7F) + 1) & 0x7F);
      }
    }
  }
}

TEST_F(KlHidDriveTest, SequenceContinuesAtZeroAfter127) {
  auto panel = AddPanel();
  CKl_Hid_Drive driver;
  ASSERT_EQ(driver.Open(), 1);
  const BYTE request[6] = {248, 3, 0, 0, 0, 1};
  std::vector<int> sequences;
  // Each write is one piece and uses one number. The 130 numbers include 129 steps, more than the
  // 128 values, so the change from 127 to 0 is met wherever the driver starts.
  for (int i = 0; i < 130; ++i) {
    ASSERT_EQ(driver.Write(request, 6, 0), 6);
    sequences.push_back(panel->TakeWritten().at(0)[1] & 0x7F);
  }
  bool wrapped = false;
  for (std::size_t i = 1; i < sequences.size(); ++i) {
    EXPECT_EQ(sequences[i], (sequences[i - 1] + 1) % 128);
    if (sequences[i - 1] == 127 && sequences[i] == 0) wrapped = true;
  }
  EXPECT_TRUE(wrapped);
}

TEST_F(KlHidDriveTest, ReplyCountsOnlyForTheLastPieceAndIsBounded) {
  auto panel = AddPanel();
  CKl_Hid_Drive driver;
  ASSERT_EQ(driver.Open(), 1);
  const BYTE request[6] = {248, 3, 0, 0, 0, 1};
  ASSERT_EQ(driver.Write(request, 6, 0), 6);
  const BYTE sequence = panel->TakeWritten().at(0)[1] & 0x7F;

  BYTE buffer[62] = {};
  // A late answer to the piece before is dropped.
  panel->QueueInput(ReplyReport(static_cast<BYTE>((sequence + 127) & 0x7F), 5, {1, 2, 3, 4, 5}));
  EXPECT_EQ(driver.Read(buffer, sizeof buffer, 0), 0);
  // The right number with bit 7 set is taken.
  panel->QueueInput(ReplyReport(static_cast<BYTE>(sequence | 0x80), 7, {248, 3, 2, 0, 9, 0x11, 0x22}));
  EXPECT_EQ(driver.Read(buffer, sizeof buffer, 0), 7);
  EXPECT_EQ(buffer[0], 248);
  EXPECT_EQ(buffer[4], 9);
  // A count byte beyond the report's payload never claims more than 62 bytes.
  panel->QueueInput(ReplyReport(sequence, 200, {}));
  EXPECT_EQ(driver.Read(buffer, sizeof buffer, 0), 62);
  // Nothing in 200 ms: time-out.
  EXPECT_EQ(driver.Read(buffer, sizeof buffer, 0), 0);
  // The queue is empty by now, as the reports before were consumed, so this error comes from
  // waiting and not from a rejected report.
  EXPECT_EQ(driver.GetLastError(), static_cast<int>(ERROR_TIMEOUT));
}

TEST_F(KlHidDriveTest, RemovalOrAFailedPieceEndsTheWrite) {
  auto panel = AddPanel();
  CKl_Hid_Drive driver;
  ASSERT_EQ(driver.Open(), 1);
  const std::vector<BYTE> frame = Frame(125);

  // A piece that does not go out fails the whole frame with its error.
  int written = 0;
  // The responder refuses the second of the three pieces. The refused report is still recorded, so
  // two are found and the third was never sent.
  panel->SetResponder([&written](platform::io::CHidLoopbackPanel&, const Report&) { return ++written != 2; });
  EXPECT_EQ(driver.Write(frame.data(), 125, 0), 0);
  EXPECT_NE(driver.GetLastError(), 0);
  EXPECT_EQ(panel->TakeWritten().size(), 2u);

  // The user interface marks the panel removed between two pieces.
  panel->SetResponder([](platform::io::CHidLoopbackPanel&, const Report&) {
    // Set while the first piece is being written, so the driver has to look at the flag again
    // before the second one.
    g_noPanelAttached = 1;
    return true;
  });
  EXPECT_EQ(driver.Write(frame.data(), 125, 0), 0);
  EXPECT_EQ(panel->TakeWritten().size(), 1u);
  BYTE buffer[62];
  // The flag also fails a Read, with an invalid handle instead of a time-out.
  EXPECT_EQ(driver.Read(buffer, sizeof buffer, 0), 0);
  EXPECT_EQ(driver.GetLastError(), static_cast<int>(ERROR_INVALID_HANDLE));

  // The stale handle of the removed panel is closed, not kept.
  panel->Remove();
  // Close has to release the handle even though its device is gone; otherwise the count below
  // would stay at one.
  driver.Close();
  EXPECT_EQ(panel->OpenHandles(), 0);
}

TEST_F(KlHidDriveTest, OpenFindsThePanelAndItsBootLoader) {
  // A device with other vendor and product numbers must neither be taken for a panel nor be left
  // open after the search.
  auto other = m_backend.AddDevice(0x046D, 0xC077, u"Mouse", "0003:046d:c077.0001");
  CKl_Hid_Drive none;
  EXPECT_EQ(none.Open(), 0);
  EXPECT_EQ(none.GetLastError(), static_cast<int>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(g_noPanelAttached.load(), 1);

  auto panel = AddPanel(u"corvane usb boot");
  CKl_Hid_Drive driver;
  ASSERT_EQ(driver.Open(), 1);
  // The product name of this panel marks the boot loader. Close resets the mode, so it has to be
  // asked while the driver is open.
  EXPECT_EQ(driver.IsBootMode(), 1);
  EXPECT_EQ(g_noPanelAttached.load(), 0);
  EXPECT_EQ(other->OpenHandles(), 0);
  driver.Close();
  EXPECT_EQ(driver.IsBootMode(), 0);
  EXPECT_EQ(panel->OpenHandles(), 0);

  // A set path is opened as it is and no other device is looked for.
  CKl_Hid_Drive byPath;
  byPath.SetDevicePath(other->Info().path.c_str());
  // Fails although a panel is attached: the panel's handle count of 0 shows that the driver did
  // not fall back to searching.
  EXPECT_EQ(byPath.Open(), 0);
  EXPECT_EQ(panel->OpenHandles(), 0);
  byPath.SetDevicePath(panel->Info().path.c_str());
  EXPECT_EQ(byPath.Open(), 1);
  EXPECT_EQ(panel->OpenHandles(), 1);
}

TEST_F(KlHidDriveTest, ProbeClearsTheNoPanelFlag) {
  EXPECT_EQ(ProbeHidDevice(), 0);
  EXPECT_EQ(g_noPanelAttached.load(), 1);
  auto panel = AddPanel(u"HMI");
  EXPECT_EQ(ProbeHidDevice(), 1);
  EXPECT_EQ(g_noPanelAttached.load(), 0);
  // The probe leaves no handle open behind it.
  EXPECT_EQ(panel->OpenHandles(), 0);
}

// The window procedure is a plain function with no object to count in, so the counter is global.
int g_deviceChanges = 0;

LRESULT CountDeviceChanges(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Other messages must reach the default procedure; window creation depends on its answers.
  if (message != WM_DEVICECHANGE) return DefWindowProcA(hwnd, message, wParam, lParam);
  ++g_deviceChanges;
  return TRUE;
}

TEST(UsbDeviceNotification, TheWindowHearsOfEveryInterfaceClass) {
  // Real devices coming or going on the test machine would otherwise disturb the count.
  platform::ui::UseInjectedDevicesOnly();
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = CountDeviceChanges;
  windowClass.lpszClassName = "PanelPresence";
  ASSERT_NE(RegisterClassA(&windowClass), 0);
  HWND window = CreateWindowExA(0, "PanelPresence", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_EQ(RegisterUsbDeviceNotification(window), 1);
  // Cleared after the registration, so that just the two injected changes count.
  g_deviceChanges = 0;
  platform::ui::InjectDeviceChange({platform::ui::DeviceKind::kHid, true, "/dev/hidraw5"});
  platform::ui::InjectDeviceChange({platform::ui::DeviceKind::kUsbDevice, false, "/dev/bus/usb/001/009"});
  // One arrival of a HID device and one removal of a USB device. No message loop runs here, so
  // both must have reached the window procedure directly.
  EXPECT_EQ(g_deviceChanges, 2);
  DestroyWindow(window);
}

// Device paths have the desktop form whatever backend enumerates them: vendor and product
// in four lower-case hex digits, the instance, the HID interface class; a device is opened by
// the path its enumeration gave.
TEST(HidDevicePaths, EnumeratedPathsHaveTheDesktopFormAndOpen) {
  platform::io::CHidLoopbackBackend backend;
  backend.AddDevice(0x0483, 0x5720, u"Panel", "0003:0483:5720.0001");
  // Checks the formatting of the numbers: 0xABCD must come out in lower case and 0x000F with its
  // leading zeros.
  backend.AddDevice(0xABCD, 0x000F, u"Other", "0003:abcd:000f.0002");
  const std::vector<platform::io::HidDeviceInfo> devices = backend.Enumerate();
  ASSERT_EQ(devices.size(), 2u);
  EXPECT_EQ(devices[0].path, "\\\\?\\hid#vid_0483&pid_5720#0003:0483:5720.0001#{4d1e55b2-f16f-11cf-88cb-001111000030}");
  EXPECT_EQ(devices[1].path, "\\\\?\\hid#vid_abcd&pid_000f#0003:abcd:000f.0002#{4d1e55b2-f16f-11cf-88cb-001111000030}");
  for (const platform::io::HidDeviceInfo& info : devices) EXPECT_NE(backend.Open(info.path), nullptr) << info.path;
  // The same vendor and product with another instance must not open, so the whole path has to
  // match.
  EXPECT_EQ(backend.Open("\\\\?\\hid#vid_0483&pid_5720#0003:0483:5720.0009#{4d1e55b2-f16f-11cf-88cb-001111000030}"),
            nullptr);
}

}  // namespace
