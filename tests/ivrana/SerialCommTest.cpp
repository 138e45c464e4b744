/*
 * Exercises CSerialComm against a pseudo-terminal that takes the place of a COM port, and checks
 * how it fills a combo box with port names. SetPathOverride maps a port number to the terminal's
 * path, so the class opens COM57 while the test reads the line settings and trades bytes at the
 * other end through CPtyPair. The mapping is static and outlasts a fixture, so each one made here
 * is cleared again. The port list tests create a parent and a combo box window, because
 * FillPortList works on the control as well as on the object.
 */
#include <gtest/gtest.h>

#include <termios.h>

#include <algorithm>
#include <string>
#include <vector>

#include "comm/support/PtyPair.h"
#include "ivrana/SerialComm.h"
#include "platform/io/SerialPort.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Window.h"
#include "platform/win/LastError.h"

namespace {

using ivrana::CSerialComm;

constexpr int kSerialCommPort = 57;

class ToolSerialLinkTest : public ::testing::Test {
 protected:
  // m_pty is built before SetUp runs, so its path is known here; TearDown drops the mapping while
  // the terminal still exists.
  void SetUp() override { platform::io::CSerialPort::SetPathOverride(kSerialCommPort, m_pty.PortPath()); }
  void TearDown() override { platform::io::CSerialPort::SetPathOverride(kSerialCommPort, ""); }

  comm_test::CPtyPair m_pty;
  CSerialComm m_line;
};

TEST_F(ToolSerialLinkTest, OpensTheMappedPortWithItsSettingsAndCarriesBytesBothWays) {
  m_line.SetPortNumber(kSerialCommPort, 38400, 8, EVENPARITY, ONESTOPBIT, 0);
  // The object keeps the Windows name COM57 even though the mapping sends the open to the
  // terminal.
  EXPECT_EQ(m_line.GetPortPath(), "\\\\.\\COM57");
  ASSERT_TRUE(m_line.Open());
  termios lines = m_pty.PortLines();
  EXPECT_EQ(cfgetospeed(&lines), static_cast<speed_t>(B38400));
  // A pseudo-terminal drops the parity enable flag; the parity check flag shows the parity.
  EXPECT_NE(lines.c_iflag & INPCK, 0u);
  // PARODD clear together with INPCK set means even parity, and CRTSCTS clear means no hardware
  // flow control.
  EXPECT_EQ(lines.c_cflag & PARODD, 0u);
  EXPECT_EQ(lines.c_cflag & CRTSCTS, 0u);

  EXPECT_TRUE(m_line.Open());  // open while open: no second open
  // Open returned true and still set this code, so a true result does not mean that LastError is
  // clear.
  EXPECT_EQ(m_line.LastError(), ivrana::kErrorAlreadyOpen);

  const BYTE request[] = {0xDB, 0x03, 0x00, 0x0A, 0x00, 0x0B, 0x37, 0x35};
  EXPECT_EQ(m_line.Write(request, sizeof request, 0), 8);
  EXPECT_EQ(m_pty.PeerRead(8), std::vector<unsigned char>(request, request + 8));
  BYTE buffer[16] = {};
  EXPECT_EQ(m_line.Read(buffer, sizeof buffer, 0), 0);  // nothing there: at once
  m_pty.PeerWrite({1, 2, 3});
  ASSERT_TRUE(m_line.WaitForData(2000));
  // Read is offered 16 bytes and returns with the 3 that have arrived; it does not wait to fill
  // the buffer.
  EXPECT_EQ(m_line.Read(buffer, sizeof buffer, 0), 3);
  EXPECT_EQ(buffer[2], 3);
  EXPECT_FALSE(m_line.WaitForData(20));
  EXPECT_EQ(m_line.LastError(), ivrana::kErrorTimedOut);

  // Settings change an open port at once; the next open takes them too.
  m_line.Configure(57600, 8, ODDPARITY, TWOSTOPBITS, 0);
  lines = m_pty.PortLines();
  EXPECT_EQ(cfgetospeed(&lines), static_cast<speed_t>(B57600));
  EXPECT_EQ(lines.c_cflag & (PARODD | CSTOPB), static_cast<tcflag_t>(PARODD | CSTOPB));
  m_line.Close();
  EXPECT_EQ(m_line.GetHandle(), nullptr);
}

TEST_F(ToolSerialLinkTest, AClosedOrMissingPortFailsWithItsError) {
  BYTE buffer[4] = {};
  EXPECT_EQ(m_line.Write(buffer, 4, 0), 0);
  EXPECT_EQ(m_line.LastError(), ivrana::kErrorNotOpen);
  EXPECT_EQ(m_line.Read(buffer, 4, 0), 0);
  EXPECT_FALSE(m_line.WaitForData(10));
  m_line.Configure(9600, 8, NOPARITY, ONESTOPBIT, 0);
  EXPECT_EQ(m_line.LastError(), ivrana::kErrorNotOpen);
  m_line.Close();
  EXPECT_EQ(m_line.LastError(), ivrana::kErrorNotOpen);

  platform::io::CSerialPort::SetPathOverride(58, "/dev/no-such-port");
  m_line.SetPortNumber(58, 9600, 8, NOPARITY, ONESTOPBIT, 0);
  EXPECT_FALSE(m_line.Open());
  EXPECT_EQ(m_line.LastError(), ERROR_FILE_NOT_FOUND);
  platform::io::CSerialPort::SetPathOverride(58, "");
  // Settings the line cannot take leave the port closed, so that the next open tries again.
  m_line.SetPortNumber(kSerialCommPort, 9600, 8, NOPARITY, ONE5STOPBITS, 0);
  // Port 57 is still mapped to the working terminal, so the refusal comes from the 1.5 stop bits
  // and not from the path.
  EXPECT_FALSE(m_line.Open());
  EXPECT_EQ(m_line.LastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(m_line.GetHandle(), nullptr);
}

class ToolPortListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "parent", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
    ASSERT_TRUE(m_combo.Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(0, 0, 200, 300), &m_parent, 100));
  }
  void TearDown() override {
    // The combo box is a child of m_parent, so it is destroyed while its parent window still
    // exists.
    m_combo.DestroyWindow();
    m_parent.DestroyWindow();
  }
  std::vector<std::string> Items() const {
    std::vector<std::string> items;
    for (int i = 0; i < m_combo.GetCount(); ++i) {
      CString text;
      m_combo.GetLBText(i, text);
      items.emplace_back(text.GetString());
    }
    return items;
  }

  CWnd m_parent;
  CComboBox m_combo;
  CSerialComm m_line;
};

TEST_F(ToolPortListTest, ListsNamedPortsUpTo90AndTakesThePathOfTheSelection) {
  const std::vector<std::string> names = {
      "USB-SERIAL CH340 (COM3)", "Modem (COM91)", "Printer port LPT1", "COM link without a bracket",
      "Bluetooth (link) (COM90)", "Communications Port (COM12)", "(COM5)"};
  ASSERT_TRUE(m_line.FillPortList(m_combo, names));
  // The number comes from the last bracket, as in "Bluetooth (link) (COM90)", and the text before
  // it keeps its trailing space. COM91 is past the limit, and the two names without a bracketed
  // COM number are dropped; the input order stays.
  EXPECT_EQ(Items(), (std::vector<std::string>{"COM3 [USB-SERIAL CH340 ]", "COM90 [Bluetooth (link) ]",
                                               "COM12 [Communications Port ]", "COM5 []"}));
  EXPECT_EQ(m_combo.GetCurSel(), 0);
  EXPECT_EQ(m_line.GetPortPath(), "\\\\.\\COM3");

  // A refill keeps the chosen port where it is still there.
  m_combo.SetCurSel(2);
  // The selection was changed in the control alone, and the stored path is still COM3, so the
  // refill has to read the old choice from the combo box before it empties it.
  ASSERT_TRUE(m_line.FillPortList(m_combo, names));
  EXPECT_EQ(m_combo.GetCurSel(), 2);
  EXPECT_EQ(m_line.GetPortPath(), "\\\\.\\COM12");

  // With no usable name the call fails and also clears the old list and the path, so no stale port
  // stays selected.
  EXPECT_FALSE(m_line.FillPortList(m_combo, {"Modem (COM91)", "LPT1"}));
  EXPECT_EQ(m_combo.GetCount(), 0);
  EXPECT_EQ(m_line.GetPortPath(), "");
}

TEST_F(ToolPortListTest, AMappedPortIsListedWithItsDescription) {
  comm_test::CPtyPair pty;
  platform::io::CSerialPort::SetPathOverride(7, pty.PortPath());
  bool found = false;
  for (const platform::io::SerialPortName& port : platform::io::CSerialPort::ListPorts())
    if (port.number == 7) {
      found = true;
      // A pseudo-terminal has neither a model nor a driver: it is described by its path.
      EXPECT_EQ(port.description, pty.PortPath());
    }
  // Without this check a list lacking port 7 would pass, because the comparison in the loop would
  // not run.
  EXPECT_TRUE(found);
  ASSERT_TRUE(m_line.FillPortList(m_combo));
  const std::vector<std::string> items = Items();
  // The machine may have ports of its own, so the entry is searched for instead of comparing the
  // whole list.
  EXPECT_NE(std::find(items.begin(), items.end(), "COM7 [" + pty.PortPath() + " ]"), items.end());
  platform::io::CSerialPort::SetPathOverride(7, "");
}

}  // namespace
