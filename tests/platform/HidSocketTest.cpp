// The panel another process serves over a Unix socket: TAVOLEX_HID_SOCKET makes it the HID
// layer's one device while a server of this user answers there, and its reports pass whole.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/TempFolder.h"
#include "platform/io/HidSocket.h"
#include "platform/win/LastError.h"

namespace {

using platform::io::HidSocketHello;

// A server of one connection at a time that answers every report with its bytes reversed.
class ReversingServer {
 public:
  explicit ReversingServer(const std::string& path) {
    // Listening starts before the thread does, so a client can connect as soon as the constructor
    // returns, and Listening() gives a settled answer.
    m_listener = platform::io::ListenHidSocket(path);
    m_thread = std::thread([this] { Run(); });
  }
  ~ReversingServer() { Stop(); }

  // The flag is set first, then both sockets are shut down to wake the thread from accept or recv.
  // They are closed only after it has let go of them: a descriptor closed earlier could be reused
  // while the thread still holds its number. A second call, as from the destructor, finds nothing
  // left to do.
  void Stop() {
    m_stopping = true;
    if (m_listener >= 0) shutdown(m_listener, SHUT_RDWR);
    const int served = m_served.load();
    if (served >= 0) shutdown(served, SHUT_RDWR);
    if (m_thread.joinable()) m_thread.join();
    if (m_listener >= 0) close(m_listener);
    m_listener = -1;
  }
  bool Listening() const { return m_listener >= 0; }

 private:
  void Run() {
    HidSocketHello hello;
    hello.vendorId = 0x0483;
    hello.productId = 0x70D8;
    hello.productString = u"面板 HMI";
    for (;;) {
      const int connection = platform::io::AcceptHidSocketClient(m_listener, hello);
      if (connection < 0) return;
      // Stored before the flag is read, while Stop sets the flag before reading this. Whichever
      // comes first, at least one side sees the other, and the connection is shut down.
      m_served = connection;
      // A stop that came between the accept and here did not see this connection.
      if (m_stopping) shutdown(connection, SHUT_RDWR);
      std::vector<std::uint8_t> report(2048);
      for (;;) {
        const ssize_t got = recv(connection, report.data(), report.size(), 0);
        if (got <= 0) break;
        // Reversed, the unused tail of the buffer comes first and is skipped: for 65 bytes that is
        // 2048 - 65 = 1983, leaving bytes 64 down to 0.
        std::vector<std::uint8_t> answer(report.rbegin() + static_cast<std::ptrdiff_t>(report.size() - got),
                                         report.rend());
        // If the client has already gone, MSG_NOSIGNAL turns the signal that would end the test
        // process into a plain error.
        send(connection, answer.data(), answer.size(), MSG_NOSIGNAL);
      }
      m_served = -1;
      close(connection);
    }
  }

  // Needs no atomic: it changes only before the thread starts and after it has been joined.
  int m_listener = -1;
  std::atomic<int> m_served{-1};
  std::atomic<bool> m_stopping{false};
  std::thread m_thread;
};

class HidSocket : public testing::Test {
 protected:
  HidSocket() {
    platform::io::InstallHidBackend(nullptr);
    m_environment.Set(platform::io::kHidSocketVariable, m_path);
  }

  // The order of these members matters: the path is built from the folder, and on the way out the
  // environment is destroyed before the folder it points into.
  test::TempFolder m_folder;
  const std::string m_path = m_folder.Path() + "/panel.sock";
  test::ScopedEnvironment m_environment;
};

}  // namespace

TEST(HidSocketHello, RoundTripsAndRefusesWhatIsNotAHello) {
  HidSocketHello hello;
  hello.vendorId = 0x0483;
  hello.productId = 0x70D8;
  hello.productString = u"CORVANE USB BOOT";
  const std::vector<std::uint8_t> packet = platform::io::EncodeHidSocketHello(hello);
  ASSERT_EQ(packet.size(), 8u + 2 * hello.productString.size());
  // The ids are stored low byte first, so 0x0483 becomes 0x83, 0x04. The name follows the eight
  // bytes with two per character.
  EXPECT_EQ(std::vector<std::uint8_t>(packet.begin(), packet.begin() + 8),
            (std::vector<std::uint8_t>{'T', 'H', 'I', 'D', 0x83, 0x04, 0xD8, 0x70}));
  HidSocketHello back;
  ASSERT_TRUE(platform::io::DecodeHidSocketHello(packet.data(), packet.size(), back));
  EXPECT_EQ(back.vendorId, 0x0483);
  EXPECT_EQ(back.productId, 0x70D8);
  EXPECT_EQ(back.productString, hello.productString);

  // The header is right and the name has an even number of bytes, one character above the limit,
  // so only the length can be the reason for refusal.
  const std::vector<std::uint8_t> overlong = [] {
    std::vector<std::uint8_t> bytes = {'T', 'H', 'I', 'D', 1, 0, 2, 0};
    bytes.resize(8 + 2 * (platform::io::kMaxHidSocketProduct + 1), 'a');
    return bytes;
  }();
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
  } refused[] = {
      {"short", {'T', 'H', 'I', 'D', 1, 0, 2}},
      {"wrong magic", {'T', 'H', 'I', 'X', 1, 0, 2, 0}},
      {"half a character", {'T', 'H', 'I', 'D', 1, 0, 2, 0, 'a'}},
      {"overlong name", overlong},
  };
  for (const auto& entry : refused)
    EXPECT_FALSE(platform::io::DecodeHidSocketHello(entry.bytes.data(), entry.bytes.size(), back)) << entry.what;
}

TEST_F(HidSocket, TheServedPanelIsListedOpenedAndAnswers) {
  ReversingServer server(m_path);
  ASSERT_TRUE(server.Listening());
  platform::io::CHidBackend& backend = platform::io::HidBackend();
  const auto devices = backend.Enumerate();
  ASSERT_EQ(devices.size(), 1u);
  EXPECT_EQ(devices[0].path, "\\\\?\\hid#vid_0483&pid_70d8#socket#{4d1e55b2-f16f-11cf-88cb-001111000030}");
  // The name comes from the server's hello, so listing already involves a connection, which must
  // be over before Open can be served.
  EXPECT_EQ(devices[0].productString, u"面板 HMI");

  auto device = backend.Open(devices[0].path);
  ASSERT_TRUE(device);
  EXPECT_EQ(device->VendorId(), 0x0483);
  EXPECT_EQ(device->ProductId(), 0x70D8);
  // A whole 65-byte report goes out and comes back as one report.
  std::vector<BYTE> report(65);
  for (std::size_t i = 0; i < report.size(); ++i) report[i] = static_cast<BYTE>(i);
  ASSERT_EQ(device->WriteReport(report.data(), report.size()), 65);
  BYTE input[65] = {};
  ASSERT_EQ(device->ReadReport(input, sizeof input, 10000), 65);
  // Byte i was sent as the value i, so the reversed answer starts with 64 and ends with 0.
  EXPECT_EQ(input[0], 64);
  EXPECT_EQ(input[64], 0);
  // Nothing more came: the wait ends with none.
  EXPECT_EQ(device->ReadReport(input, sizeof input, 20), 0);

  // The server serves one connection at a time.
  device.reset();
  // The ids match, but the part after them is "other" and not "socket": the whole path has to fit.
  EXPECT_FALSE(backend.Open("\\\\?\\hid#vid_0483&pid_70d8#other#{4d1e55b2-f16f-11cf-88cb-001111000030}"));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

  // The server goes: as a panel pulled out.
  server.Stop();
  auto after = backend.Enumerate();
  EXPECT_TRUE(after.empty());
}

TEST_F(HidSocket, AReadOnAPanelWhoseServerEndedFails) {
  ReversingServer server(m_path);
  auto device = platform::io::HidBackend().Open(platform::io::HidDevicePath(0x0483, 0x70D8, "socket"));
  ASSERT_TRUE(device);
  server.Stop();
  BYTE input[65] = {};
  // The end of the connection must be reported as a failure, -1, and not as the 0 that a wait
  // without a report gives.
  EXPECT_EQ(device->ReadReport(input, sizeof input, 10000), -1);
  EXPECT_EQ(GetLastError(), ERROR_DEVICE_NOT_CONNECTED);
}

TEST_F(HidSocket, NoServerOrAFileThatIsNoSocketListsNothing) {
  EXPECT_TRUE(platform::io::HidBackend().Enumerate().empty());
  // The temporary stream closes at the end of the statement, so an ordinary file stands at the
  // path when it is tried next.
  std::ofstream(m_path) << "not a socket";
  EXPECT_TRUE(platform::io::HidBackend().Enumerate().empty());
  EXPECT_FALSE(platform::io::HidBackend().Open(platform::io::HidDevicePath(0x0483, 0x70D8, "socket")));
}
