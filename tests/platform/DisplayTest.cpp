/*
 * Checks a desktop layout from both ends: it goes in through platform::SetDisplay and is read back
 * through GetDisplayCaps and the Win32 metric, device, settings and monitor calls. The layout
 * outlives a single test, so the fixture resets it after each one, and the first test relies on
 * that to see the default. Expected values follow from the monitors' rectangles, given as left,
 * top, right, bottom.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/win/Display.h"
#include "platform/win/DisplayModel.h"

namespace {

class Display : public ::testing::Test {
 protected:
  void TearDown() override { platform::ResetDisplay(); }

  // A primary 1280×1024 monitor and a 1920×1080 one at 120 DPI to its right, raised by 200.
  static void SetTwoMonitors() {
    // The second rectangle is 3200 - 1280 = 1920 wide and 880 - (-200) = 1080 high. A failed
    // assertion here returns from this helper only, not from the test that called it.
    ASSERT_TRUE(platform::SetDisplay({{{0, 0, 1280, 1024}, 96, 96}, {{1280, -200, 3200, 880}, 120, 120}}));
  }
};

}  // namespace

TEST_F(Display, HeadlessDefaultIsOneFullHdMonitorAt96Dpi) {
  // The last pair is an index with no metric behind it, which must read as 0.
  const int expected[][2] = {{SM_CXSCREEN, 1920}, {SM_CYSCREEN, 1080},        {SM_CMONITORS, 1},
                             {SM_CXVIRTUALSCREEN, 1920}, {SM_CYVIRTUALSCREEN, 1080}, {SM_CXBORDER, 1},
                             {SM_CYBORDER, 1},  {SM_CXDLGFRAME, 3},        {SM_CYDLGFRAME, 3},
                             {SM_CYCAPTION, 22}, {SM_CYMENU, 20},           {SM_CXVSCROLL, 17},
                             {SM_CYHSCROLL, 17}, {9999, 0}};
  for (const auto& [index, value] : expected) EXPECT_EQ(GetSystemMetrics(index), value) << "metric " << index;
  platform::DisplayCaps caps{};
  ASSERT_TRUE(platform::GetDisplayCaps(nullptr, &caps));
  EXPECT_EQ(caps.dpiX, 96u);
  EXPECT_EQ(caps.width, 1920);
  EXPECT_EQ(caps.height, 1080);
}

TEST_F(Display, TwoMonitorsShowInMetricsDevicesAndSettings) {
  SetTwoMonitors();
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
  EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 2);
  EXPECT_EQ(GetSystemMetrics(SM_YVIRTUALSCREEN), -200);
  EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), 3200);
  // The desktop runs from the second monitor's top at -200 to the primary's bottom at 1024, which
  // makes 1224.
  EXPECT_EQ(GetSystemMetrics(SM_CYVIRTUALSCREEN), 1224);

  DISPLAY_DEVICEA device{};
  device.cb = sizeof device;
  ASSERT_TRUE(EnumDisplayDevicesA(nullptr, 0, &device, 0));
  EXPECT_STREQ(device.DeviceName, "\\\\.\\DISPLAY1");
  EXPECT_EQ(device.StateFlags, DISPLAY_DEVICE_ATTACHED_TO_DESKTOP | DISPLAY_DEVICE_PRIMARY_DEVICE);
  ASSERT_TRUE(EnumDisplayDevicesA(nullptr, 1, &device, 0));
  EXPECT_STREQ(device.DeviceName, "\\\\.\\DISPLAY2");
  EXPECT_EQ(device.StateFlags, DISPLAY_DEVICE_ATTACHED_TO_DESKTOP);
  EXPECT_FALSE(EnumDisplayDevicesA(nullptr, 2, &device, 0));
  // Given an adapter's name instead of null, the call lists the monitors on that adapter.
  ASSERT_TRUE(EnumDisplayDevicesA("\\\\.\\DISPLAY2", 0, &device, 0));
  EXPECT_STREQ(device.DeviceName, "\\\\.\\DISPLAY2\\Monitor0");

  DEVMODEA mode{};
  mode.dmSize = sizeof mode;
  ASSERT_TRUE(EnumDisplaySettingsA("\\\\.\\DISPLAY2", ENUM_CURRENT_SETTINGS, &mode));
  EXPECT_EQ(mode.dmPosition.x, 1280);
  EXPECT_EQ(mode.dmPosition.y, -200);
  EXPECT_EQ(mode.dmPelsWidth, 1920u);
  EXPECT_EQ(mode.dmPelsHeight, 1080u);
  EXPECT_FALSE(EnumDisplaySettingsA("\\\\.\\DISPLAY2", 1, &mode));
  EXPECT_FALSE(EnumDisplaySettingsA("\\\\.\\DISPLAY3", ENUM_CURRENT_SETTINGS, &mode));

  platform::DisplayCaps caps{};
  ASSERT_TRUE(platform::GetDisplayCaps("\\\\.\\DISPLAY2", &caps));
  EXPECT_EQ(caps.dpiY, 120u);
  EXPECT_EQ(caps.width, 1920);
  EXPECT_FALSE(platform::GetDisplayCaps("\\\\.\\DISPLAY9", &caps));
}

TEST_F(Display, MonitorFromPointFindsTheMonitorOrTheNearest) {
  SetTwoMonitors();
  MONITORINFOEXA info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetMonitorInfoA(MonitorFromPoint({1500, -100}, MONITOR_DEFAULTTONULL), &info));
  EXPECT_EQ(info.rcMonitor.left, 1280);
  EXPECT_EQ(info.dwFlags, 0u);
  EXPECT_STREQ(info.szDevice, "\\\\.\\DISPLAY2");

  EXPECT_EQ(MonitorFromPoint({100, -100}, MONITOR_DEFAULTTONULL), nullptr);  // above the primary
  // The point is 976 below the primary, but 1180 left of the second monitor and 1120 below it, so
  // the primary is nearer.
  ASSERT_TRUE(GetMonitorInfoA(MonitorFromPoint({100, 2000}, MONITOR_DEFAULTTONEAREST), &info));
  EXPECT_EQ(info.dwFlags, MONITORINFOF_PRIMARY);
  EXPECT_FALSE(GetMonitorInfoA(reinterpret_cast<HMONITOR>(3), &info));
}

TEST_F(Display, RefusesLayoutsThePlatformCannotHave) {
  // Each layout breaks one rule: no monitor at all, a primary away from (0, 0), no width, no
  // horizontal DPI.
  EXPECT_FALSE(platform::SetDisplay({}));
  EXPECT_FALSE(platform::SetDisplay({{{100, 0, 1380, 1024}, 96, 96}}));  // primary off the origin
  EXPECT_FALSE(platform::SetDisplay({{{0, 0, 0, 1024}, 96, 96}}));
  EXPECT_FALSE(platform::SetDisplay({{{0, 0, 800, 600}, 0, 96}}));
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);  // unchanged
}
