/*
 * Injects device arrivals and removals and checks which windows hear of them, with which bytes and
 * on which thread; a second group checks how device nodes are sorted into kinds and how a folder
 * scan finds changes. Windows of one recorder class copy each WM_DEVICECHANGE into a shared list,
 * and the tests filter that list by window. The fixture empties the list before each test and
 * afterwards releases the registrations and windows it was given. The scanner tests need no window
 * and work on a temporary folder that stands for /dev.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "TempFolder.h"
#include "platform/ui/DeviceNodeScanner.h"
#include "platform/ui/DeviceNotification.h"
#include "platform/ui/Message.h"
#include "platform/ui/Window.h"
#include "platform/win/Event.h"
#include "platform/win/KernelObject.h"
#include "platform/win/Thread.h"
#include "platform/win/Wait.h"

namespace {

using platform::ui::DeviceEvent;
using platform::ui::DeviceKind;

// One received message, copied out of its block so that it can be checked after the window
// procedure has returned.
struct Seen {
  HWND hwnd;
  WPARAM event;
  DWORD size;
  DWORD deviceType;
  // Stays all zero for a port broadcast, which carries no class.
  GUID classAtByte12;
  std::string name;
  DWORD thread;
};

// Taken for each push, since recorder windows may live on different threads. The tests read the
// list without it, so they must read only once nothing can be delivered any more: after the
// injection on their own thread, or after joining the other one.
std::mutex g_mutex;
std::vector<Seen> g_seen;

LRESULT DeviceRecorderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_DEVICECHANGE) return DefWindowProcA(hwnd, message, wParam, lParam);
  const auto* bytes = reinterpret_cast<const BYTE*>(lParam);
  Seen seen{hwnd, wParam, 0, 0, {}, {}, GetCurrentThreadId()};
  // The header is read at fixed byte offsets instead of through the struct's fields, so the test
  // pins the binary layout a receiver relies on: size at 0, device type at 4, class at 12.
  std::memcpy(&seen.size, bytes, 4);
  std::memcpy(&seen.deviceType, bytes + 4, 4);
  if (seen.deviceType == DBT_DEVTYP_DEVICEINTERFACE) {
    std::memcpy(&seen.classAtByte12, bytes + 12, sizeof(GUID));
    seen.name = reinterpret_cast<const DEV_BROADCAST_DEVICEINTERFACE_A*>(lParam)->dbcc_name;
  } else {
    seen.name = reinterpret_cast<const DEV_BROADCAST_PORT_A*>(lParam)->dbcp_name;
  }
  std::lock_guard<std::mutex> lock(g_mutex);
  g_seen.push_back(seen);
  return TRUE;
}

HWND MakeWindow() {
  // A static local registers the class once per process, however many tests and threads ask for a
  // window; registering the same name a second time would fail.
  static const bool registered = [] {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DeviceRecorderProc;
    windowClass.lpszClassName = "DeviceRecorder";
    return RegisterClassA(&windowClass) != 0;
  }();
  EXPECT_TRUE(registered);
  return CreateWindowExA(0, "DeviceRecorder", "devices", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                         nullptr, nullptr);
}

DEV_BROADCAST_DEVICEINTERFACE_A FilterFor(const GUID& interfaceClass) {
  DEV_BROADCAST_DEVICEINTERFACE_A filter{};
  filter.dbcc_size = sizeof filter;
  filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
  filter.dbcc_classguid = interfaceClass;
  return filter;
}

class DeviceNotificationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui::UseInjectedDevicesOnly();
    g_seen.clear();
  }
  void TearDown() override {
    // Registrations are released before the windows they refer to are destroyed.
    for (HDEVNOTIFY handle : m_handles) UnregisterDeviceNotification(handle);
    for (HWND hwnd : m_windows) DestroyWindow(hwnd);
  }

  HWND Registered(const GUID& interfaceClass, DWORD flags = DEVICE_NOTIFY_WINDOW_HANDLE) {
    HWND hwnd = MakeWindow();
    m_windows.push_back(hwnd);
    DEV_BROADCAST_DEVICEINTERFACE_A filter = FilterFor(interfaceClass);
    HDEVNOTIFY handle = RegisterDeviceNotificationA(hwnd, &filter, flags);
    EXPECT_NE(handle, nullptr);
    m_handles.push_back(handle);
    return hwnd;
  }

  std::vector<Seen> SeenBy(HWND hwnd) {
    std::vector<Seen> seen;
    for (const Seen& entry : g_seen)
      if (entry.hwnd == hwnd) seen.push_back(entry);
    return seen;
  }

  std::vector<HWND> m_windows;
  std::vector<HDEVNOTIFY> m_handles;
};

TEST_F(DeviceNotificationTest, ArrivalAndRemovalReachWindowsOfTheirClass) {
  HWND usb = Registered(GUID_DEVINTERFACE_USB_DEVICE);
  HWND hid = Registered(GUID_DEVINTERFACE_HID);
  // The flag overrides the class in the filter: this window asks for HID and still gets both USB
  // events.
  HWND all = Registered(GUID_DEVINTERFACE_HID, DEVICE_NOTIFY_ALL_INTERFACE_CLASSES);

  platform::ui::InjectDeviceChange({DeviceKind::kUsbDevice, true, "/dev/bus/usb/001/004"});
  platform::ui::InjectDeviceChange({DeviceKind::kUsbDevice, false, "/dev/bus/usb/001/004"});

  const std::vector<Seen> seen = SeenBy(usb);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].event, DBT_DEVICEARRIVAL);
  EXPECT_EQ(seen[1].event, DBT_DEVICEREMOVECOMPLETE);
  for (const Seen& entry : seen) {
    EXPECT_EQ(entry.deviceType, DBT_DEVTYP_DEVICEINTERFACE);
    EXPECT_TRUE(entry.classAtByte12 == GUID_DEVINTERFACE_USB_DEVICE);
    EXPECT_EQ(entry.name, "/dev/bus/usb/001/004");
    // The name starts at byte 28, after three DWORDs and a 16-byte GUID, and its closing zero
    // counts: 28 + 20 + 1 = 49 here.
    EXPECT_EQ(entry.size, 28u + entry.name.size() + 1);
  }
  EXPECT_TRUE(SeenBy(hid).empty());
  EXPECT_EQ(SeenBy(all).size(), 2u);
}

TEST_F(DeviceNotificationTest, ASerialPortAlsoGoesOutAsAPortBroadcast) {
  HWND ports = Registered(GUID_DEVINTERFACE_COMPORT);
  HWND bystander = MakeWindow();  // top-level, registered for nothing
  m_windows.push_back(bystander);

  platform::ui::InjectDeviceChange({DeviceKind::kSerialPort, true, "/dev/ttyUSB0"});

  const std::vector<Seen> registered = SeenBy(ports);
  // The registered window hears of one arrival twice, first as its interface class and then as the
  // port broadcast that goes to top-level windows.
  ASSERT_EQ(registered.size(), 2u);
  EXPECT_EQ(registered[0].deviceType, DBT_DEVTYP_DEVICEINTERFACE);
  EXPECT_TRUE(registered[0].classAtByte12 == GUID_DEVINTERFACE_COMPORT);
  EXPECT_EQ(registered[1].deviceType, DBT_DEVTYP_PORT);
  const std::vector<Seen> other = SeenBy(bystander);
  ASSERT_EQ(other.size(), 1u);
  EXPECT_EQ(other[0].deviceType, DBT_DEVTYP_PORT);
  EXPECT_EQ(other[0].name, "/dev/ttyUSB0");
  // A port block has no class, so its name starts at byte 12: 12 + 12 + 1 = 25.
  EXPECT_EQ(other[0].size, 12u + std::strlen("/dev/ttyUSB0") + 1);
}

TEST_F(DeviceNotificationTest, UnregisteredAndInvalidRequestsGetNothing) {
  HWND hwnd = Registered(GUID_DEVINTERFACE_HID);
  ASSERT_TRUE(UnregisterDeviceNotification(m_handles.back()));
  EXPECT_FALSE(UnregisterDeviceNotification(m_handles.back()));
  // The handle is already released, so it must leave the list or TearDown would release it again.
  m_handles.pop_back();
  platform::ui::InjectDeviceChange({DeviceKind::kHid, true, "/dev/hidraw0"});
  EXPECT_TRUE(SeenBy(hwnd).empty());

  DEV_BROADCAST_DEVICEINTERFACE_A filter = FilterFor(GUID_DEVINTERFACE_HID);
  // Each of the three requests below has one fault: a filter of the wrong device type, a service
  // handle as the recipient, and no window at all.
  filter.dbcc_devicetype = DBT_DEVTYP_PORT;
  EXPECT_EQ(RegisterDeviceNotificationA(hwnd, &filter, 0), nullptr);
  filter = FilterFor(GUID_DEVINTERFACE_HID);
  EXPECT_EQ(RegisterDeviceNotificationA(hwnd, &filter, DEVICE_NOTIFY_SERVICE_HANDLE), nullptr);
  EXPECT_EQ(RegisterDeviceNotificationA(nullptr, &filter, 0), nullptr);
}

// The window is made, pumped and destroyed inside the owner thread, because a window belongs to
// the thread that created it. It is therefore kept out of m_windows, which TearDown destroys from
// the test's thread.
TEST_F(DeviceNotificationTest, AWindowOfAnotherThreadGetsTheMessageOnItsThread) {
  HWND hwnd = nullptr;
  DWORD windowThread = 0;
  HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  std::thread owner([&] {
    windowThread = GetCurrentThreadId();
    hwnd = MakeWindow();
    DEV_BROADCAST_DEVICEINTERFACE_A filter = FilterFor(GUID_DEVINTERFACE_HID);
    HDEVNOTIFY handle = RegisterDeviceNotificationA(hwnd, &filter, 0);
    // Signalled only after registration, so the injection cannot come too early; it also makes
    // windowThread ready for the main thread to read.
    SetEvent(ready);
    MSG message{};
    while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
    UnregisterDeviceNotification(handle);
    DestroyWindow(hwnd);
  });
  WaitForSingleObject(ready, INFINITE);
  platform::ui::InjectDeviceChange({DeviceKind::kHid, true, "/dev/hidraw3"});
  // Makes GetMessageA return 0 and so ends the owner's loop. It follows the injection because the
  // device message has to be handled while that loop still runs.
  PostThreadMessageA(windowThread, WM_QUIT, 0, 0);
  owner.join();
  CloseHandle(ready);
  ASSERT_EQ(g_seen.size(), 1u);
  EXPECT_EQ(g_seen[0].thread, windowThread);
  EXPECT_EQ(g_seen[0].name, "/dev/hidraw3");
}

TEST(DeviceNodeTest, NodesAreSortedIntoKinds) {
  struct Case {
    const char* node;
    bool known;
    DeviceKind kind;
  };
  // A known prefix is not enough, a number has to follow: ttyUSB0 is a serial port, ttyUSBx is
  // nothing. The kind in the rows marked false is a filler that is not compared.
  const Case cases[] = {{"/dev/ttyUSB0", true, DeviceKind::kSerialPort},
                        {"/dev/ttyACM12", true, DeviceKind::kSerialPort},
                        {"/dev/ttyS3", true, DeviceKind::kSerialPort},
                        {"/dev/hidraw2", true, DeviceKind::kHid},
                        {"/dev/bus/usb/002/007", true, DeviceKind::kUsbDevice},
                        {"/dev/tty", false, DeviceKind::kUsbDevice},
                        {"/dev/tty1", false, DeviceKind::kUsbDevice},
                        {"/dev/ttyUSBx", false, DeviceKind::kUsbDevice},
                        {"/dev/null", false, DeviceKind::kUsbDevice}};
  for (const Case& c : cases) {
    DeviceKind kind = DeviceKind::kUsbDevice;
    EXPECT_EQ(platform::ui::DeviceKindOfNode(c.node, kind), c.known) << c.node;
    if (c.known) {
      EXPECT_EQ(kind, c.kind) << c.node;
    }
  }
}

TEST(DeviceNodeTest, TheScannerReportsNodesThatComeAndGo) {
  test::TempFolder dev;
  test::WriteText(dev / "ttyS0", "");
  test::WriteText(dev / "null", "");
  platform::ui::CDeviceNodeScanner scanner(dev.Path());
  // ttyS0 is there already and is still not reported: the first scan only sets what later ones are
  // compared with.
  EXPECT_TRUE(scanner.Scan().empty());  // taking stock

  test::WriteText(dev / "ttyUSB0", "");
  ASSERT_EQ(mkdir((dev / "bus").c_str(), 0700), 0);
  ASSERT_EQ(mkdir((dev / "bus/usb").c_str(), 0700), 0);
  ASSERT_EQ(mkdir((dev / "bus/usb/001").c_str(), 0700), 0);
  test::WriteText(dev / "bus/usb/001/004", "");
  test::WriteText(dev / "unrelated", "");
  std::vector<DeviceEvent> events = scanner.Scan();
  ASSERT_EQ(events.size(), 2u);
  // The events come in path order, not in order of creation: ttyUSB0 was written first but is
  // second. The new directories and "unrelated" give no event.
  EXPECT_EQ(events[0].node, dev / "bus/usb/001/004");
  EXPECT_EQ(events[0].kind, DeviceKind::kUsbDevice);
  EXPECT_EQ(events[1].node, dev / "ttyUSB0");
  EXPECT_EQ(events[1].kind, DeviceKind::kSerialPort);
  EXPECT_TRUE(events[1].arrived);

  std::remove((dev / "ttyUSB0").c_str());
  events = scanner.Scan();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_FALSE(events[0].arrived);
  EXPECT_EQ(events[0].node, dev / "ttyUSB0");
  // A removal is reported once; the next scan compares with the folder as it is now.
  EXPECT_TRUE(scanner.Scan().empty());
}

}  // namespace
