/*
 * Checks how CSystemDevUsbMG keeps a list of HID device paths that match one vendor and product,
 * with a loopback backend in place of real USB devices. Devices are added to the backend first;
 * then Refresh enumerates them, or AddDevicePath takes one path at a time. Display names, look-up
 * and selection all work from those paths. The backend is installed through a global call, so each
 * test installs its own and takes it out again before it is destroyed.
 */
#include <gtest/gtest.h>

#include "ivrana/SystemDevUsbMG.h"
#include "platform/io/HidLoopback.h"

namespace {

constexpr WORD kVendor = 0x0483;
constexpr WORD kProduct = 0x70D8;

class SystemDevUsbMGTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::io::InstallHidBackend(&m_backend); }
  void TearDown() override { platform::io::InstallHidBackend(nullptr); }

  platform::io::CHidLoopbackBackend m_backend;
  CSystemDevUsbMG m_list;
};

TEST_F(SystemDevUsbMGTest, RefreshListsPanelsInEnumerationOrder) {
  auto first = m_backend.AddDevice(kVendor, kProduct, u"HMI", "0003:0483:70d8.0001");
  // This device and the next match in just one of the two ids, so a filter that compared one id
  // alone would list three devices.
  m_backend.AddDevice(kVendor, 0x5750, u"Other product", "0003:0483:5750.0002");
  m_backend.AddDevice(0x046D, kProduct, u"Other vendor", "0003:046d:70d8.0003");
  auto second = m_backend.AddDevice(kVendor, kProduct, u"HMI", "0003:0483:70d8.0004");
  m_list.Refresh();
  ASSERT_EQ(m_list.GetCount(), 2);
  EXPECT_STREQ(m_list.GetPath(0), first->Info().path.c_str());
  EXPECT_STREQ(m_list.GetPath(1), second->Info().path.c_str());
  EXPECT_EQ(m_list.GetPath(2), nullptr);
  EXPECT_EQ(m_list.GetPath(-1), nullptr);
  CStringArray paths;
  paths.Add(CString("kept"));
  // CopyPaths appends: the result counts the two paths added, and the array keeps its old entry,
  // which makes three.
  EXPECT_EQ(m_list.CopyPaths(paths), 2);
  EXPECT_EQ(paths.GetSize(), 3);

  m_list.Select(1);
  m_list.Select(2);  // the count: nothing changes
  EXPECT_EQ(m_list.GetSelectedPath(), second->Info().path.c_str());
  second->Remove();
  // The list shrinks to one path, so index 1 is gone, yet the selection still gives the path; a
  // stored index could not do that.
  m_list.Refresh();
  EXPECT_EQ(m_list.GetCount(), 1);
  EXPECT_EQ(m_list.GetSelectedPath(), second->Info().path.c_str());  // survives the refresh
  m_list.ClearSelection();
  EXPECT_TRUE(m_list.GetSelectedPath().IsEmpty());
}

TEST_F(SystemDevUsbMGTest, DisplayNamesAndLookUp) {
  // The name is the text between the leading \\?\hid# and the #{ that opens the class part.
  // Without that lead, as in ab#{x}, it begins at the start of the path.
  const struct {
    const char* path;
    const char* name;  // "" when no name is produced
  } cases[] = {
      {"\\\\?\\hid#vid_0483&pid_70d8#0003:0483:70d8.0001#{4d1e55b2-f16f-11cf-88cb-001111000030}",
       "vid_0483&pid_70d8#0003:0483:70d8.0001"},
      {"\\\\?\\hid#vid_0483&pid_70d8#abc", ""},      // no class part
      {"\\\\?\\hid#vid_0483&pid_70d8#abc{x}", ""},   // the brace not after '#'
      {"\\\\?\\hid##{x}", ""},                       // the brace at position 1
      {"ab#{x}", "ab"},
  };
  for (const auto& entry : cases) {
    // A path that yields no name must leave the output as it was, which the preset text makes
    // visible.
    CString name("unchanged");
    CSystemDevUsbMG::GetDisplayName(entry.path, name);
    EXPECT_STREQ(name.GetString(), *entry.name ? entry.name : "unchanged") << entry.path;
  }

  auto panel = m_backend.AddDevice(kVendor, kProduct, u"HMI", "0003:0483:70d8.0007");
  m_list.Refresh();
  CString name;
  CSystemDevUsbMG::GetDisplayName(panel->Info().path.c_str(), name);
  CString found("none");
  // The display name is a part of the path, so it leads back to the full path it was made from.
  m_list.FindDevicePath(name, found);
  EXPECT_EQ(found, panel->Info().path.c_str());
  CString atStart("none");
  m_list.FindDevicePath("\\\\?\\hid#", atStart);  // found only at position 0
  EXPECT_EQ(atStart, "none");
}

TEST_F(SystemDevUsbMGTest, AddAndRemovePaths) {
  auto panel = m_backend.AddDevice(kVendor, kProduct, u"HMI", "0003:0483:70d8.0001");
  auto mouse = m_backend.AddDevice(0x046D, 0xC077, u"Mouse", "0003:046d:c077.0002");
  m_list.AddDevicePath(panel->Info().path.c_str());
  m_list.AddDevicePath(panel->Info().path.c_str());  // already listed
  m_list.AddDevicePath(mouse->Info().path.c_str());  // not a panel
  m_list.AddDevicePath("\\\\?\\hid#gone");           // cannot be opened
  EXPECT_EQ(m_list.GetCount(), 1);
  EXPECT_TRUE(CSystemDevUsbMG::IsPanelDevice(panel->Info().path.c_str()));
  EXPECT_FALSE(CSystemDevUsbMG::IsPanelDevice(mouse->Info().path.c_str()));
  // Checking a path opens the device, and no handle may stay open afterwards.
  EXPECT_EQ(panel->OpenHandles(), 0);

  // Removing one path keeps the others in order.
  m_list.Refresh();
  auto other = m_backend.AddDevice(kVendor, kProduct, u"HMI", "0003:0483:70d8.0003");
  m_list.AddDevicePath(other->Info().path.c_str());
  // Refresh rebuilds the list instead of adding to it: the first panel counts once, and the new
  // one makes two.
  ASSERT_EQ(m_list.GetCount(), 2);
  m_list.RemoveDevicePath(panel->Info().path.c_str());
  ASSERT_EQ(m_list.GetCount(), 1);
  EXPECT_STREQ(m_list.GetPath(0), other->Info().path.c_str());
}

}  // namespace
