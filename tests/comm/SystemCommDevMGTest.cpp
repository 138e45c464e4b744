/*
 * Checks how the download settings pass between the profile file, CSystemCommDevMG and the drivers
 * it hands out. A test writes the profile section, has a manager load it and looks at the values
 * that come out, or changes the manager and reads the stored keys back. SetType stores its choice
 * at once, while the history is written by SaveSettings. The shared driver locks the settings from
 * AcquireDriver until ReleaseCurrent; private drivers come from CreateDriver, go back through
 * ReleaseDriver and do not make the manager busy.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "comm/SystemCommDevMG.h"
#include "comm/drivers/SerialComm.h"
#include "platform/ResourceTestSupport.h"
#include "platform/framework/WinApp.h"
#include "platform/win/Profile.h"
#include "platform/win/StateFolders.h"

namespace {

// The framework's binary form: two letters a byte, low nibble first.
std::string Letters(const std::vector<BYTE>& bytes) {
  // Sixteen letters, A to P, stand for the nibbles. The byte 192 is 0xC0 and becomes "AM": A for
  // the low 0, M for the high 12.
  std::string text;
  for (BYTE byte : bytes) {
    text += static_cast<char>('A' + (byte & 0x0F));
    text += static_cast<char>('A' + (byte >> 4));
  }
  return text;
}

// Five values of four bytes each, lowest byte first, make the 20 bytes of a serial record; 9600
// (0x2580) is stored as 80 25 00 00.
std::vector<BYTE> SerialRecord(DWORD port, DWORD baud, DWORD bits, DWORD parity, DWORD stop) {
  std::vector<BYTE> bytes;
  for (DWORD value : {port, baud, bits, parity, stop})
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<BYTE>(value >> (8 * i)));
  return bytes;
}

// A profile with a "DownloadSettings" section of the given lines, and an application to read it.
class DownloadSettingsTest : public ::testing::Test {
 protected:
  // Set before a test body asks for the profile path. The last argument replaces a value already
  // in the environment, and TearDown removes the variable instead of restoring it.
  void SetUp() override { ::setenv("TAVOLEX_HOME", m_home.Path().c_str(), 1); }
  void TearDown() override { ::unsetenv("TAVOLEX_HOME"); }

  // Every call replaces the whole file, so no key of an earlier row is left for the next one.
  // Binary mode keeps the line ends exactly as given.
  void WriteProfile(const std::string& lines) {
    std::ofstream profile(platform::ProfileFilePath(), std::ios::binary | std::ios::trunc);
    profile << "[DownloadSettings]\r\n" << lines;
  }
  static std::string Stored(const char* key) {
    char value[256] = {};
    GetPrivateProfileStringA("DownloadSettings", key, "<none>", value, sizeof value, platform::ProfileFilePath().c_str());
    return value;
  }

  resource_test::CTemporaryFolder m_home;
  CWinApp m_app{"Tavolex"};
};

TEST_F(DownloadSettingsTest, SerialValuesAreCheckedOneByOne) {
  // A value out of range falls back alone: port 0, 9600 baud, 8 bits, parity 2, stop 0. The second
  // row is valid throughout and comes back unchanged. 0xFFFFFFFF would be -1 as a signed number
  // and must not slip below an upper limit. A record of 19 bytes is one short and is dropped
  // whole, after which GetParams returns 0.
  const struct {
    std::vector<BYTE> record;
    bool made;
    int port, baud, bits, parity, stop;
  } cases[] = {
      {SerialRecord(300, 500000, 9, 7, 3), true, 0, 9600, 8, 2, 0},
      {SerialRecord(4, 115200, 7, 1, 2), true, 4, 115200, 7, 1, 2},
      {SerialRecord(0xFFFFFFFF, 0xFFFFFFFF, 4, 0xFFFFFFFF, 0xFFFFFFFF), true, 0, 9600, 8, 2, 0},
      {std::vector<BYTE>(19, 1), false, 0, 0, 0, 0, 0},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(Letters(entry.record));
    WriteProfile("Serial=" + Letters(entry.record) + "\r\n");
    CSystemCommDevMG manager;
    manager.LoadSettings();
    BYTE record[20] = {};
    ASSERT_EQ(manager.GetParams(kDriveSerial, record, sizeof record), entry.made ? 1 : 0);
    if (!entry.made) continue;
    EXPECT_EQ(std::vector<BYTE>(record, record + 20),
              SerialRecord(static_cast<DWORD>(entry.port), static_cast<DWORD>(entry.baud), static_cast<DWORD>(entry.bits),
                           static_cast<DWORD>(entry.parity), static_cast<DWORD>(entry.stop)));
  }
}

// A type outside the known ones becomes 0, on either side of the range. An empty history entry is
// skipped and the later ones move up, so three entries give B7 and C9. The KLNet type is 1 when
// the profile does not name it.
TEST_F(DownloadSettingsTest, TypeAndHistoryAreRead) {
  const struct {
    std::string lines;
    int type;
    std::vector<std::string> history;
  } cases[] = {
      {"Type=5\r\n", 0, {}},
      {"Type=-1\r\n", 0, {}},
      {"Type=2\r\nKLNetHisCnt=3\r\nKLNetHisIdx_0=\r\nKLNetHisIdx_1=B7\r\nKLNetHisIdx_2=C9\r\n", 2, {"B7", "C9"}},
      // A count beyond what the editor writes reads only what can be there.
      {"KLNetHisCnt=2000000000\r\nKLNetHisIdx_0=A1\r\n", 0, {"A1"}},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.lines);
    WriteProfile(entry.lines);
    CSystemCommDevMG manager;
    manager.LoadSettings();
    EXPECT_EQ(manager.GetCurrentType(), entry.type);
    int klNetType = 0;
    CStringArray history;
    manager.GetKLNetHistory(klNetType, history);
    EXPECT_EQ(klNetType, 1);
    ASSERT_EQ(history.GetSize(), static_cast<INT_PTR>(entry.history.size()));
    for (std::size_t i = 0; i < entry.history.size(); ++i)
      EXPECT_STREQ(history[static_cast<INT_PTR>(i)].GetString(), entry.history[i].c_str());
  }
}

TEST_F(DownloadSettingsTest, SaveKeepsTenHistoryEntries) {
  WriteProfile("");
  CSystemCommDevMG manager;
  CStringArray history;
  // Twelve entries go in and the first ten, P0 to P9, are stored under the indexes 0 to 9.
  for (int i = 0; i < 12; ++i) history.Add(CString(("P" + std::to_string(i)).c_str()));
  manager.SetKLNetHistory(0, history);
  manager.SaveSettings();
  EXPECT_EQ(Stored("KLNetHisCnt"), "10");
  EXPECT_EQ(Stored("KLNetHisIdx_9"), "P9");
  EXPECT_EQ(Stored("KLNetHisIdx_10"), "<none>");
  EXPECT_EQ(Stored("KLNetType"), "0");
  EXPECT_EQ(Stored("Type"), "0");
  // No serial record was ever set, so its key is left out and not filled with defaults.
  EXPECT_EQ(Stored("Serial"), "<none>");
}

// Choosing the network panel again keeps the address the settings hold (a download must
// not move to this machine); a record names another; without any, this machine is proposed.
TEST_F(DownloadSettingsTest, ChoosingTcpKeepsTheAddressAndBusyRefusesChanges) {
  WriteProfile("Net=" + Letters({192, 168, 1, 7}) + "\r\n");
  CSystemCommDevMG manager;
  manager.LoadSettings();
  BYTE address[4] = {};
  ASSERT_EQ(manager.GetParams(kDriveModbusTcp, address, sizeof address), 1);
  EXPECT_EQ(std::vector<BYTE>(address, address + 4), (std::vector<BYTE>{192, 168, 1, 7}));

  // A null record means "keep what is there". The key is checked without a call of SaveSettings,
  // since SetType has written it already.
  ASSERT_EQ(manager.SetType(kDriveModbusTcp, nullptr, 0), 1);
  EXPECT_EQ(Stored("Net"), Letters({192, 168, 1, 7}));
  EXPECT_EQ(Stored("Type"), "3");
  const BYTE other[4] = {10, 88, 0, 2};
  ASSERT_EQ(manager.SetType(kDriveModbusTcp, other, sizeof other), 1);
  EXPECT_EQ(Stored("Net"), Letters({10, 88, 0, 2}));
  // This manager has loaded nothing and so holds no address, although the profile does. It
  // proposes this machine and writes that over the stored address.
  CSystemCommDevMG fresh;
  ASSERT_EQ(fresh.SetType(kDriveModbusTcp, nullptr, 0), 1);
  EXPECT_EQ(Stored("Net"), Letters({127, 0, 0, 1}));

  // While the shared driver is out, SetType and GetParams return 0 and change nothing; the current
  // type can still be asked for.
  DriveInterface* driver = manager.AcquireDriver();
  ASSERT_NE(driver, nullptr);
  EXPECT_EQ(driver->GetType(), kDriveModbusTcp);
  EXPECT_EQ(manager.SetType(kDriveSerial, nullptr, 0), 0);
  EXPECT_EQ(manager.GetParams(kDriveModbusTcp, address, sizeof address), 0);
  EXPECT_EQ(manager.GetCurrentType(), kDriveModbusTcp);
  // The driver has to be given back before the type can change; the same choice of the serial line
  // then succeeds.
  manager.ReleaseCurrent();
  const std::vector<BYTE> serial = SerialRecord(2, 19200, 8, 0, 0);
  EXPECT_EQ(manager.SetType(kDriveSerial, serial.data(), 20), 1);
  EXPECT_EQ(Stored("Serial"), Letters(serial));
  // A type beyond the known ones is refused even when the manager is idle.
  EXPECT_EQ(manager.SetType(4, nullptr, 0), 0);
}

// A panel downloaded to by name (a private driver) on Modbus/TCP is the panel the settings
// name, as the channel's own driver is.
TEST_F(DownloadSettingsTest, PrivateTcpDriverTakesTheSettingsAddress) {
  WriteProfile("Type=3\r\nNet=" + Letters({192, 168, 1, 16}) + "\r\n");
  CSystemCommDevMG manager;
  manager.LoadSettings();
  // The empty name asks for a driver with the settings as they stand. It belongs to the caller
  // until ReleaseDriver.
  DriveInterface* tcp = manager.CreateDriver("");
  ASSERT_NE(tcp, nullptr);
  DWORD address = 0;
  WORD port = 0;
  tcp->GetAddress(address, port);
  const BYTE expected[4] = {192, 168, 1, 16};
  // The address keeps its bytes in network order inside the DWORD, so it is compared byte by byte
  // and not as a number.
  EXPECT_EQ(std::memcmp(&address, expected, 4), 0);
  EXPECT_EQ(port, 502);
  manager.ReleaseDriver(tcp);

  // Modbus/TCP chosen with no address stored: the channel still has its driver, on this
  // machine.
  WriteProfile("Type=3\r\n");
  // A second manager is needed to see the rewritten profile without the address that the first one
  // holds.
  CSystemCommDevMG unset;
  unset.LoadSettings();
  DriveInterface* shared = unset.AcquireDriver();
  ASSERT_NE(shared, nullptr);
  shared->GetAddress(address, port);
  EXPECT_EQ(address, htonl(INADDR_LOOPBACK));
  unset.ReleaseCurrent();
}

// CreateDriver makes the kind of driver that the current type asks for, so the type is set before
// each call and the driver released before the next change.
TEST_F(DownloadSettingsTest, PrivateDriversFollowTheCurrentType) {
  WriteProfile("");
  CSystemCommDevMG manager;
  ASSERT_EQ(manager.SetType(kDriveSerial, nullptr, 0), 1);
  DriveInterface* serial = manager.CreateDriver("COM5");
  ASSERT_NE(serial, nullptr);
  // The cast relies on the serial type set above. The given name decides the port number, here 5.
  EXPECT_EQ(static_cast<CSerialComm*>(serial)->GetPortNumber(), 5);
  EXPECT_FALSE(manager.IsBusy());
  manager.ReleaseDriver(serial);

  ASSERT_EQ(manager.SetType(kDriveModbusTcp, nullptr, 0), 1);
  DriveInterface* tcp = manager.CreateDriver("");
  DWORD address = 0;
  WORD port = 0;
  tcp->GetAddress(address, port);
  // With no address in the profile, the private driver too gets this machine and the usual port
  // 502.
  EXPECT_EQ(address, htonl(INADDR_LOOPBACK));
  EXPECT_EQ(port, 502);
  manager.ReleaseDriver(tcp);

  ASSERT_EQ(manager.SetType(kDriveKLNet, nullptr, 0), 1);
  DriveInterface* relay = manager.CreateDriver("");
  EXPECT_EQ(relay->GetType(), kDriveKLNet);
  manager.ReleaseDriver(relay);
}

}  // namespace
