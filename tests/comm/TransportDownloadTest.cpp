// The download on the real drivers: the panel's image equals the package on a serial line (a
// pty), Modbus/TCP, the USB HID double and the cloud relay's fixture link.
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <memory>
#include <vector>

#include "comm/JVQCommLogic.h"
#include "comm/ModbusRtuCodec.h"
#include "comm/drivers/KLNETDriver.h"
#include "comm/drivers/KlHidDrive.h"
#include "comm/drivers/NetTCPDrive.h"
#include "comm/drivers/SerialComm.h"
#include "comm/support/DownloadHarness.h"
#include "comm/support/FixtureLink.h"
#include "comm/support/PtyPair.h"
#include "fixtures/fakepanel/FakePanel.h"
#include "platform/io/HidDevice.h"
#include "platform/io/HidLoopback.h"
#include "platform/io/SerialPort.h"

namespace {

using fake_panel::Bytes;

// The relay's far end: frames reach the panel, batches are taken record by record and
// answered "ok".
class CRelayPanel : public comm_test::CFixtureLink {
 public:
  explicit CRelayPanel(fake_panel::CFakePanel& panel) : m_panel(panel) {}
  void Publish(const BYTE* payload, int length) override {
    CFixtureLink::Publish(payload, length);
    if (length < 6) return;
    Bytes reply;
    if (payload[2] == 0 && payload[3] == 0) {
      Bytes frame(payload + 6, payload + length);
      frame.resize(frame.size() + 2);
      ModbusAppendCrc(frame.data(), static_cast<int>(frame.size()));
      reply = m_panel.Answer(frame.data(), frame.size());
      if (reply.size() < 4) return;
      reply.resize(reply.size() - 2);
    } else {
      const int record = payload[2] + payload[3];
      for (int at = 6; at + record <= length; at += record) {
        const std::size_t frameLength = fake_panel::CFakePanel::RequestLength(payload + at, payload[2]);
        m_panel.Answer(payload + at, frameLength);
      }
      reply = {'o', 'k'};
    }
    Bytes answer{payload[0], payload[1], 0, 0, 0, 0};
    answer.insert(answer.end(), reply.begin(), reply.end());
    Deliver(answer);
  }

 private:
  fake_panel::CFakePanel& m_panel;
};

class TransportDownload : public ::testing::Test {
 protected:
  int Download(int type, std::unique_ptr<DriveInterface> driver, const Bytes& package, bool remote = false) {
    auto channels = comm_test::ChannelWith(type, std::move(driver));
    CJVQCommLogic logic(0, nullptr);
    logic.SetChannelManager(channels.get());
    if (m_address != 0) logic.SetTarget(m_address, m_port);
    logic.SetCommandData(package.data(), static_cast<DWORD>(package.size()));
    int report = 0;
    return logic.Process(remote ? UWM_COMM_REMOTE_DOWNLOAD : UWM_COMM_DOWNLOAD, 0, 0, report);
  }
  static Bytes Package(std::size_t size) {
    Bytes package(size);
    for (std::size_t i = 0; i < size; ++i) package[i] = static_cast<std::uint8_t>((i * 31 + 17) & 0xFF);
    return package;
  }
  void ExpectImageIsPackage() {
    const Bytes image = m_panel.Image();
    ASSERT_GE(image.size(), m_package.size());
    EXPECT_TRUE(std::equal(m_package.begin(), m_package.end(), image.begin()));
    for (std::size_t i = m_package.size(); i < image.size(); ++i) ASSERT_EQ(image[i], 0);
  }

  fake_panel::CFakePanel m_panel;
  const Bytes m_package = Package(3 * 240 + 90);
  DWORD m_address = 0;
  WORD m_port = 0;
};

TEST_F(TransportDownload, SerialLine) {
  comm_test::CPtyPair pty;
  auto server = fake_panel::CFakePanelServer::ServeStream(m_panel, pty.PeerFd());
  constexpr int kPort = 9801;
  platform::io::CSerialPort::SetPathOverride(kPort, pty.PortPath());
  auto line = std::make_unique<CSerialComm>();
  line->Configure(kPort, 115200, 8, 2, 0, 0);
  m_panel.faults.splitReplies = true;
  EXPECT_EQ(Download(kDriveSerial, std::move(line), m_package), kCommOk);
  ExpectImageIsPackage();
}

TEST_F(TransportDownload, ModbusTcp) {
  auto server = fake_panel::CFakePanelServer::ServeTcp(m_panel);
  m_address = htonl(INADDR_LOOPBACK);
  m_port = server->Port();
  EXPECT_EQ(Download(kDriveModbusTcp, std::make_unique<NetTCPDrive>(), m_package), kCommOk);
  ExpectImageIsPackage();
}

// The editor names no address: the download goes where the settings point the channel's
// driver, not to this machine's port 502.
TEST_F(TransportDownload, ModbusTcpToTheAddressTheChannelHolds) {
  auto server = fake_panel::CFakePanelServer::ServeTcp(m_panel);
  auto driver = std::make_unique<NetTCPDrive>();
  driver->SetAddress(htonl(INADDR_LOOPBACK), static_cast<WORD>(server->Port()));
  EXPECT_EQ(Download(kDriveModbusTcp, std::move(driver), m_package), kCommOk);
  ExpectImageIsPackage();
}

TEST_F(TransportDownload, UsbHid) {
  platform::io::CHidLoopbackBackend backend;
  platform::io::InstallHidBackend(&backend);
  auto device = backend.AddDevice(kPanelVendorId, kPanelProductId, u"HMI Panel", "0003:0483:70d8.0001");
  fake_panel::AttachHid(m_panel, *device);
  EXPECT_EQ(Download(kDriveUsbHid, std::make_unique<CKl_Hid_Drive>(), m_package), kCommOk);
  ExpectImageIsPackage();
  platform::io::InstallHidBackend(nullptr);
  g_noPanelAttached = 1;
}

TEST_F(TransportDownload, CloudRelayInBatches) {
  CRelayPanel relay(m_panel);
  EXPECT_EQ(Download(kDriveKLNet, std::make_unique<KLNETDriver>(), m_package, true), kCommOk);
  ExpectImageIsPackage();
  // The finish record went with the batch.
  EXPECT_EQ(m_panel.Finishes(), 1);
}

}  // namespace

namespace {

// A device name gets a driver of its own for the command, made and released by the logic;
// the channel's shared driver is not touched, and serves again once the name is cleared.
TEST(TransportDownloadPrivateDriver, DeviceNameGetsItsOwnDriver) {
  fake_panel::CFakePanel panel;
  auto server = fake_panel::CFakePanelServer::ServeTcp(panel);
  auto shared = std::make_unique<fake_panel::CFakePanelDriver>(panel, kDriveModbusTcp);
  fake_panel::CFakePanelDriver* sharedDriver = shared.get();
  auto channels = comm_test::ChannelWith(kDriveModbusTcp, std::move(shared));
  CJVQCommLogic logic(0, nullptr);
  logic.SetChannelManager(channels.get());
  logic.SetTarget(htonl(INADDR_LOOPBACK), server->Port());
  const Bytes package(500, 0x5A);
  logic.SetCommandData(package.data(), static_cast<DWORD>(package.size()));
  logic.SetDeviceName("panel");
  int report = 0;
  EXPECT_EQ(logic.Process(UWM_COMM_DOWNLOAD, 0, 0, report), kCommOk);
  EXPECT_EQ(sharedDriver->m_opens, 0);
  EXPECT_EQ(logic.GetDriver(), nullptr);  // released by the close step
  logic.SetDeviceName("");
  EXPECT_EQ(logic.Process(UWM_COMM_DOWNLOAD, 0, 0, report), kCommOk);
  EXPECT_EQ(sharedDriver->m_opens, 1);
  EXPECT_EQ(logic.GetDriver(), sharedDriver);  // a borrowed driver is kept between commands
  EXPECT_EQ(panel.Finishes(), 6);
}

}  // namespace
