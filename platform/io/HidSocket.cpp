/*
 * Carries the reports of one HID device between two processes over a local packet socket, with a
 * client half and a serving half. On the client side, listing and opening both go through Connect,
 * which gives out a descriptor only after the socket file, the peer and the hello have passed its
 * checks. Listing closes that descriptor again, while opening hands it to a CHidSocketDevice,
 * which then owns it. The serving half needs a listener first and then takes clients from it,
 * sending each the hello before returning it. Encoder and decoder share one byte layout and must
 * change together.
 */
#include "platform/io/HidSocket.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/io/PeerCredentials.h"
#include "platform/win/LastError.h"

namespace platform::io {

namespace {

constexpr std::uint8_t kMagic[4] = {'T', 'H', 'I', 'D'};
constexpr std::size_t kHelloHead = 8;
constexpr int kHelloWaitMs = 2000;
constexpr int kWriteWaitMs = 2000;

bool FillAddress(const std::string& path, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  // The path must leave room for its terminating zero, which the copy below includes. An empty
  // path, as from an unset variable, fails here, so no device is listed.
  if (path.empty() || path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

// A socket file someone else made could lead to a server of theirs: only our own is used.
bool IsOwnSocket(const std::string& path) {
  struct stat status {};
  // lstat does not follow links, so a symbolic link fails the socket test even when it points to a
  // socket of this user.
  return lstat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode) && status.st_uid == geteuid();
}

bool WaitFor(int socket, short events, int timeoutMs) {
  for (;;) {
    pollfd entry{socket, events, 0};
    const int ready = poll(&entry, 1, timeoutMs);
    // poll also reports a hang-up or an error here, so true means only that the next recv or send
    // will not block; that call finds out which it was.
    if (ready > 0) return true;
    if (ready == 0 || errno != EINTR) return false;
  }
}

// A connection to the server with its hello read, or -1.
int Connect(const std::string& path, HidSocketHello& hello) {
  sockaddr_un address{};
  if (!FillAddress(path, address) || !IsOwnSocket(path)) return -1;
  const int connection = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  if (connection < 0) return -1;
  std::uint8_t packet[kHelloHead + 2 * kMaxHidSocketProduct] = {};
  // The order matters: the peer is checked before any byte of its hello is read, and the wait
  // keeps a silent server from holding the caller beyond the limit.
  bool ready = connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
               CheckPeerCredentials(connection, 0) && WaitFor(connection, POLLIN, kHelloWaitMs);
  if (ready) {
    const ssize_t got = recv(connection, packet, sizeof packet, MSG_DONTWAIT);
    ready = got > 0 && DecodeHidSocketHello(packet, static_cast<std::size_t>(got), hello);
  }
  if (!ready) {
    close(connection);
    return -1;
  }
  return connection;
}

class CHidSocketDevice : public CHidDevice {
 public:
  CHidSocketDevice(int connection, HidSocketHello hello) : m_connection(connection), m_hello(std::move(hello)) {}
  ~CHidSocketDevice() override { close(m_connection); }
  // Two copies would close the same descriptor number twice, and the second close could hit an
  // unrelated file opened in between.
  CHidSocketDevice(const CHidSocketDevice&) = delete;
  CHidSocketDevice& operator=(const CHidSocketDevice&) = delete;

  int WriteReport(const BYTE* report, std::size_t length) override {
    // An empty packet would look like a closed connection to the receiver, since recv returns 0
    // for both.
    if (length == 0 || length > kMaxHidSocketReport) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return -1;
    }
    for (;;) {
      const ssize_t sent = send(m_connection, report, length, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (sent == static_cast<ssize_t>(length)) return static_cast<int>(length);
      // A full socket buffer gets up to kWriteWaitMs to make room before the send is tried again;
      // if none appears, the device counts as disconnected.
      if (sent < 0 && (errno == EINTR || ((errno == EAGAIN || errno == EWOULDBLOCK) &&
                                          WaitFor(m_connection, POLLOUT, kWriteWaitMs))))
        continue;
      SetLastError(ERROR_DEVICE_NOT_CONNECTED);
      return -1;
    }
  }

  int ReadReport(BYTE* report, std::size_t size, DWORD timeoutMs) override {
    pollfd entry{m_connection, POLLIN, 0};
    // A timeout of 0xFFFFFFFF becomes -1 in this cast, which makes poll wait without limit.
    const int ready = poll(&entry, 1, static_cast<int>(timeoutMs));
    // 0 means no report yet, and the caller may simply read again; -1 is kept for a lost device.
    if (ready == 0 || (ready < 0 && errno == EINTR)) return 0;
    const ssize_t got = ready > 0 ? recv(m_connection, report, size, MSG_DONTWAIT) : -1;
    if (got > 0) return static_cast<int>(got);
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) return 0;
    // The server went away: as a panel pulled out.
    SetLastError(ERROR_DEVICE_NOT_CONNECTED);
    return -1;
  }

  WORD VendorId() const override { return m_hello.vendorId; }
  WORD ProductId() const override { return m_hello.productId; }
  std::u16string ProductString() const override { return m_hello.productString; }

 private:
  const int m_connection;
  const HidSocketHello m_hello;
};

}  // namespace

std::vector<std::uint8_t> EncodeHidSocketHello(const HidSocketHello& hello) {
  std::vector<std::uint8_t> packet(kMagic, kMagic + 4);
  // Low byte first whatever the machine's own order: id 0x1234 goes out as 34 12.
  packet.push_back(static_cast<std::uint8_t>(hello.vendorId & 0xFF));
  packet.push_back(static_cast<std::uint8_t>(hello.vendorId >> 8));
  packet.push_back(static_cast<std::uint8_t>(hello.productId & 0xFF));
  packet.push_back(static_cast<std::uint8_t>(hello.productId >> 8));
  const std::size_t units = std::min(hello.productString.size(), kMaxHidSocketProduct);
  for (std::size_t i = 0; i < units; ++i) {
    packet.push_back(static_cast<std::uint8_t>(hello.productString[i] & 0xFF));
    packet.push_back(static_cast<std::uint8_t>(hello.productString[i] >> 8));
  }
  return packet;
}

bool DecodeHidSocketHello(const std::uint8_t* data, std::size_t size, HidSocketHello& hello) {
  if (size < kHelloHead || std::memcmp(data, kMagic, 4) != 0) return false;
  // Cannot wrap below zero, because shorter packets were refused above. A 12-byte packet leaves 4
  // bytes, a string of two units.
  const std::size_t stringBytes = size - kHelloHead;
  if (stringBytes % 2 != 0 || stringBytes / 2 > kMaxHidSocketProduct) return false;
  hello.vendorId = static_cast<WORD>(data[4] | (data[5] << 8));
  hello.productId = static_cast<WORD>(data[6] | (data[7] << 8));
  hello.productString.clear();
  for (std::size_t at = kHelloHead; at < size; at += 2)
    hello.productString.push_back(static_cast<char16_t>(data[at] | (data[at + 1] << 8)));
  return true;
}

std::string CHidSocketBackend::SocketPath() {
  const char* path = std::getenv(kHidSocketVariable);
  return path != nullptr ? std::string(path) : std::string();
}

std::vector<HidDeviceInfo> CHidSocketBackend::Enumerate() {
  HidSocketHello hello;
  const int connection = Connect(SocketPath(), hello);
  if (connection < 0) return {};
  // The connection served only to fetch the hello; the server sees a client that leaves at once.
  close(connection);
  HidDeviceInfo info;
  info.vendorId = hello.vendorId;
  info.productId = hello.productId;
  info.productString = hello.productString;
  info.path = HidDevicePath(hello.vendorId, hello.productId, kHidSocketInstance);
  return {info};
}

std::unique_ptr<CHidDevice> CHidSocketBackend::Open(const std::string& path) {
  HidSocketHello hello;
  const int connection = Connect(SocketPath(), hello);
  // The hello decides which device this is, so a path listed earlier no longer opens once the
  // server presents other ids.
  if (connection >= 0 && path == HidDevicePath(hello.vendorId, hello.productId, kHidSocketInstance))
    return std::make_unique<CHidSocketDevice>(connection, std::move(hello));
  if (connection >= 0) close(connection);
  SetLastError(ERROR_FILE_NOT_FOUND);
  return nullptr;
}

int ListenHidSocket(const std::string& path) {
  sockaddr_un address{};
  if (!FillAddress(path, address)) return -1;
  const int listener = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  if (listener < 0) return -1;
  // bind fails on a path that already exists, even if no process listens there any more. The
  // address was checked first, so an unusable path removes nothing.
  unlink(path.c_str());
  // Whoever connects before the chmod is still refused by the credential check.
  if (bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      chmod(path.c_str(), 0600) != 0 || listen(listener, 16) != 0) {
    close(listener);
    return -1;
  }
  return listener;
}

int AcceptHidSocketClient(int listener, const HidSocketHello& hello) {
  const std::vector<std::uint8_t> packet = EncodeHidSocketHello(hello);
  for (;;) {
    const int connection = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) {
      // A signal, or a client that gave up while still queued, says nothing against the listener,
      // so the wait goes on.
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return -1;
    }
    if (CheckPeerCredentials(connection, 0) &&
        send(connection, packet.data(), packet.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(packet.size()))
      return connection;
    close(connection);
  }
}

}  // namespace platform::io
