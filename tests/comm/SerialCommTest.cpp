/*
 * Runs the serial driver against a pseudo-terminal, with the test acting as the device at the
 * other end. The fixture leads a port number to the terminal's path and configures the driver;
 * Open then applies the settings, which are read back from the terminal itself. Failures are told
 * apart by the last error that the driver keeps beside its return value. The path overrides are
 * static and outlive a test, so whatever sets one has to clear it again.
 */
#include <gtest/gtest.h>

#include <vector>

#include "comm/drivers/SerialComm.h"
#include "comm/support/PtyPair.h"
#include "platform/io/SerialPort.h"
#include "platform/win/LastError.h"

namespace {

// Without an override this number would lead to /dev/ttyS6, a real port on some machines.
constexpr int kPort = 7;

class SerialCommTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An empty path would clear the override instead of setting it and send the tests to the real
    // port, so the test stops here when no pseudo-terminal could be had.
    ASSERT_FALSE(m_pty.PortPath().empty());
    platform::io::CSerialPort::SetPathOverride(kPort, m_pty.PortPath());
    m_driver.Configure(kPort, 9600, 8, 0, 0, 0);
  }
  void TearDown() override { platform::io::CSerialPort::SetPathOverride(kPort, ""); }

  comm_test::CPtyPair m_pty;
  CSerialComm m_driver;
};

TEST_F(SerialCommTest, CarriesBytesBothWays) {
  ASSERT_EQ(m_driver.Open(), 1);
  const std::vector<BYTE> request = {0x01, 0x03, 0x00, 0x10, 0x00, 0x02, 0xC5, 0xCE};
  EXPECT_EQ(m_driver.Write(request.data(), static_cast<int>(request.size()), 0), 8);
  EXPECT_EQ(m_pty.PeerRead(request.size()), std::vector<unsigned char>(request.begin(), request.end()));

  m_pty.PeerWrite({0x01, 0x03, 0x04, 0x00, 0x2A, 0x00, 0x07});
  ASSERT_EQ(m_driver.WaitForData(2000), 1);
  std::vector<BYTE> reply;
  // The seven bytes may arrive in pieces and Read returns only what is there, so the pieces are
  // collected. At most 200 rounds of 20 ms bound the loop to about four seconds if bytes are lost.
  for (int attempt = 0; attempt < 200 && reply.size() < 7; ++attempt) {
    BYTE chunk[16];
    const int got = m_driver.Read(chunk, sizeof chunk, 0);
    reply.insert(reply.end(), chunk, chunk + got);
    if (got == 0) m_driver.WaitForData(20);
  }
  EXPECT_EQ(reply, (std::vector<BYTE>{0x01, 0x03, 0x04, 0x00, 0x2A, 0x00, 0x07}));
}

TEST_F(SerialCommTest, EmptyPortReadsNothingAndWaitTimesOut) {
  ASSERT_EQ(m_driver.Open(), 1);
  BYTE buffer[8];
  // Reads take what is buffered and never wait, whatever time-out is given.
  EXPECT_EQ(m_driver.Read(buffer, sizeof buffer, 60000), 0);
  EXPECT_EQ(m_driver.GetLastError(), 0);
  // Unlike the empty read, which is no error, a wait that runs out returns 0 and leaves
  // ERROR_TIMEOUT.
  EXPECT_EQ(m_driver.WaitForData(50), 0);
  EXPECT_EQ(m_driver.GetLastError(), static_cast<int>(ERROR_TIMEOUT));
}

// Opening an open port still returns 1 and only the last error tells the difference, whereas a
// second Close, or a transfer on a closed port, leaves ERROR_INVALID_HANDLE. A Close that succeeds
// resets the error to 0.
TEST_F(SerialCommTest, OpenStatesAndClosedPort) {
  BYTE byte = 0;
  EXPECT_EQ(m_driver.Read(&byte, 1, 0), 0);
  EXPECT_EQ(m_driver.GetLastError(), static_cast<int>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(m_driver.Write(&byte, 1, 0), 0);
  EXPECT_EQ(m_driver.GetLastError(), static_cast<int>(ERROR_INVALID_HANDLE));

  ASSERT_EQ(m_driver.Open(), 1);
  EXPECT_EQ(m_driver.Open(), 1);
  EXPECT_EQ(m_driver.GetLastError(), static_cast<int>(ERROR_ALREADY_INITIALIZED));
  m_driver.Close();
  EXPECT_EQ(m_driver.GetLastError(), 0);
  m_driver.Close();
  EXPECT_EQ(m_driver.GetLastError(), static_cast<int>(ERROR_INVALID_HANDLE));

  CSerialComm missing;
  platform::io::CSerialPort::SetPathOverride(kPort + 1, "/dev/tavolex-no-such-port");
  missing.Configure(kPort + 1, 9600, 8, 0, 0, 0);
  EXPECT_EQ(missing.Open(), 0);
  EXPECT_EQ(missing.GetLastError(), static_cast<int>(ERROR_FILE_NOT_FOUND));
  platform::io::CSerialPort::SetPathOverride(kPort + 1, "");
}

// One row of settings with the terminal flags they must produce. The "Set" flags must all be on
// and the "Clear" flags all off; a flag named in neither is not looked at.
struct LineCase {
  int dataBits, parity, stopBits, flowType;
  bool accepted;
  tcflag_t controlSet, controlClear, inputSet, inputClear;
};

// A pseudo-terminal always reports eight bits without parity (the kernel's pty driver sets
// them), so the table looks at the flags it keeps: odd, mark/space, stop bits, parity check
// and flow control.
TEST_F(SerialCommTest, LineSettingsReachTheLineOrAreRefused) {
  // Parity runs 0 none, 1 odd, 2 even, 3 mark, 4 space. Mark and space are odd and even with
  // CMSPAR added, so mark needs both flags. Stop bits are coded 0 for one, 1 for one and a half
  // and 2 for two; flow type 2 is XON/XOFF.
  const LineCase cases[] = {
      {8, 0, 0, 0, true, 0, PARODD | CMSPAR | CSTOPB | CRTSCTS, 0, INPCK | IXON | IXOFF},
      {7, 1, 0, 0, true, PARODD, CMSPAR, INPCK, 0},
      {8, 2, 2, 0, true, CSTOPB, PARODD | CMSPAR, INPCK, 0},
      {8, 3, 0, 0, true, PARODD | CMSPAR, 0, INPCK, 0},
      {8, 4, 0, 0, true, CMSPAR, PARODD, INPCK, 0},
      {5, 0, 0, 2, true, 0, CRTSCTS, IXON | IXOFF, INPCK},
      {8, 0, 1, 0, false, 0, 0, 0, 0},  // one and a half stop bits
      {8, 0, 0, 1, false, 0, 0, 0, 0},  // output flow by DSR
  };
  for (const LineCase& line : cases) {
    SCOPED_TRACE(::testing::Message() << "bits " << line.dataBits << " parity " << line.parity << " stop "
                                      << line.stopBits << " flow " << line.flowType);
    CSerialComm driver;
    driver.Configure(kPort, 19200, line.dataBits, line.parity, line.stopBits, line.flowType);
    if (!line.accepted) {
      EXPECT_EQ(driver.Open(), 0);
      EXPECT_EQ(driver.GetLastError(), static_cast<int>(ERROR_INVALID_PARAMETER));
      // The refused port is not left open: the next Open tries again.
      EXPECT_EQ(driver.Open(), 0);
      EXPECT_EQ(driver.GetLastError(), static_cast<int>(ERROR_INVALID_PARAMETER));
      continue;
    }
    ASSERT_EQ(driver.Open(), 1);
    const termios lines = m_pty.PortLines();
    // Compared with the full mask and not just with zero, because mark parity with only one of its
    // two flags would be another parity.
    EXPECT_EQ(lines.c_cflag & line.controlSet, line.controlSet);
    EXPECT_EQ(lines.c_cflag & line.controlClear, 0u);
    EXPECT_EQ(lines.c_iflag & line.inputSet, line.inputSet);
    EXPECT_EQ(lines.c_iflag & line.inputClear, 0u);
    EXPECT_EQ(cfgetospeed(&lines), static_cast<speed_t>(B19200));
  }
}

// Works on CSerialPort directly. 250000 has no B constant, so the rate is read back through
// GetState. The first GetState fills the block, so that only the rate differs when it is set
// again.
TEST_F(SerialCommTest, RateWithoutTermiosConstantIsKept) {
  platform::io::CSerialPort port;
  ASSERT_EQ(port.Open(m_pty.PortPath()), ERROR_SUCCESS);
  DCB dcb;
  ASSERT_EQ(port.GetState(dcb), ERROR_SUCCESS);
  dcb.BaudRate = 250000;
  ASSERT_EQ(port.SetState(dcb), ERROR_SUCCESS);
  DCB read;
  ASSERT_EQ(port.GetState(read), ERROR_SUCCESS);
  EXPECT_EQ(read.BaudRate, 250000u);
}

// SetParams on a closed port reports ERROR_INVALID_HANDLE yet keeps the values, and the following
// Open applies them.
TEST_F(SerialCommTest, SettingsOfAClosedPortWaitForOpenAndReconfigureDropsFlowControl) {
  m_driver.SetParams(38400, 7, 2, 2, 2);
  EXPECT_EQ(m_driver.GetLastError(), static_cast<int>(ERROR_INVALID_HANDLE));
  ASSERT_EQ(m_driver.Open(), 1);
  termios lines = m_pty.PortLines();
  EXPECT_EQ(cfgetospeed(&lines), static_cast<speed_t>(B38400));
  EXPECT_NE(lines.c_iflag & (IXON | INPCK), 0u);
  EXPECT_NE(lines.c_cflag & CSTOPB, 0u);

  // Reconfigure takes no flow type, so the XON/XOFF set before is switched off together with the
  // parity check and the second stop bit.
  ASSERT_EQ(m_driver.Reconfigure(9600, 8, 0, 0), 1);
  lines = m_pty.PortLines();
  EXPECT_EQ(cfgetospeed(&lines), static_cast<speed_t>(B9600));
  EXPECT_EQ(lines.c_iflag & (IXON | IXOFF | INPCK), 0u);
  EXPECT_EQ(lines.c_cflag & CSTOPB, 0u);
  int port, baud, bits, parity, stop;
  m_driver.GetParams(port, baud, bits, parity, stop);
  EXPECT_EQ(port, kPort);
  EXPECT_EQ(baud, 9600);
}

// A name starting with COM, in either case and with or without the device prefix, sets the number.
// "COMx" has no digits and gives 0, while a text without COM leaves the configured 5.
TEST(SerialCommNames, PortNumberFromText) {
  const struct {
    const char* text;
    int port;
  } cases[] = {{"com12", 12}, {"COM3", 3}, {"\\\\.\\COM4", 4}, {"COMx", 0}, {"USB", 5}, {"", 5}};
  for (const auto& entry : cases) {
    CSerialComm driver;
    driver.Configure(5, 9600, 8, 0, 0, 0);
    driver.SetPortName(entry.text);
    EXPECT_EQ(driver.GetPortNumber(), entry.port) << entry.text;
  }
}

// An override wins over the default path, which counts from zero: port 3 is ttyS2. Port 0 has no
// path.
TEST(SerialPortPaths, OverrideThenProfileThenTtyS) {
  EXPECT_EQ(platform::io::CSerialPort::PathForPort(3), "/dev/ttyS2");
  platform::io::CSerialPort::SetPathOverride(3, "/tmp/line");
  EXPECT_EQ(platform::io::CSerialPort::PathForPort(3), "/tmp/line");
  platform::io::CSerialPort::SetPathOverride(3, "");
  EXPECT_EQ(platform::io::CSerialPort::PathForPort(0), "");
}

}  // namespace
