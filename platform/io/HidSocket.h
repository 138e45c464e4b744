// One HID device served by another process of this user over a Unix-domain socket, so that a
// second program (the firmware tool started by the editor) reaches the same stand-in panel
// as the first. Chosen by TAVOLEX_HID_SOCKET=PATH; off unless that is set.
//
// The socket is SOCK_SEQPACKET: every packet is one whole report with its id byte. The
// serving side opens each connection with a hello packet:
//
//   0  4  magic "THID"
//   4  2  vendor id (little-endian)
//   6  2  product id (little-endian)
//   8  …  product string, UTF-16LE, at most kMaxHidSocketProduct units
//
// Both sides check who is at the other end (SO_PEERCRED): only a process of this user is
// served or believed, and the client uses only a socket file that belongs to this user.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/io/HidDevice.h"

namespace platform::io {

constexpr const char* kHidSocketVariable = "TAVOLEX_HID_SOCKET";
constexpr std::size_t kMaxHidSocketProduct = 126;
constexpr std::size_t kMaxHidSocketReport = 1024;
// The instance part of the one device's path.
constexpr const char* kHidSocketInstance = "socket";

struct HidSocketHello {
  WORD vendorId = 0;
  WORD productId = 0;
  std::u16string productString;
};

std::vector<std::uint8_t> EncodeHidSocketHello(const HidSocketHello& hello);
// False for a packet that is not a whole hello (wrong magic, odd or overlong string).
bool DecodeHidSocketHello(const std::uint8_t* data, std::size_t size, HidSocketHello& hello);

// The backend TAVOLEX_HID_SOCKET selects: the socket path is read from the variable each
// time, so one device is listed while a server of this user answers there, none otherwise.
class CHidSocketBackend : public CHidBackend {
 public:
  std::vector<HidDeviceInfo> Enumerate() override;
  std::unique_ptr<CHidDevice> Open(const std::string& path) override;

  // The socket path, empty when the variable is unset.
  static std::string SocketPath();
};

// The serving side. A listening socket at the path, reachable by this user only (a leftover
// file is replaced), or -1.
int ListenHidSocket(const std::string& path);
// The next connection from a process of this user, after the hello was sent; -1 when the
// listener failed. Connections from anyone else are closed and skipped.
int AcceptHidSocketClient(int listener, const HidSocketHello& hello);

}  // namespace platform::io
