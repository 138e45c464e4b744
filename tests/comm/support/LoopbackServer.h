// A TCP server on 127.0.0.1 and a free port that accepts one connection and runs a session
// on it in its own thread; every wait is bounded.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <thread>
#include <vector>

namespace comm_test {

class CLoopbackServer {
 public:
  using Session = std::function<void(int connection)>;

  explicit CLoopbackServer(Session session) {
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length);
    ::listen(m_listener, 1);
    ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this, session = std::move(session)] {
      pollfd entry{m_listener, POLLIN, 0};
      if (::poll(&entry, 1, 60000) <= 0) return;  // a client program may start slowly under load
      const int connection = ::accept(m_listener, nullptr, nullptr);
      if (connection < 0) return;
      session(connection);
      ::close(connection);
    });
  }
  ~CLoopbackServer() {
    Join();
    ::close(m_listener);
  }
  // Waits for the session's end (before a test looks at what it recorded).
  void Join() {
    if (m_thread.joinable()) m_thread.join();
  }
  CLoopbackServer(const CLoopbackServer&) = delete;
  CLoopbackServer& operator=(const CLoopbackServer&) = delete;

  unsigned short Port() const { return m_port; }

  // Up to `count` bytes; each piece is awaited until it comes or the peer closes, bounded
  // only so that a broken peer cannot hang the test (a loaded machine may be slow).
  static std::vector<unsigned char> ReadBytes(int connection, std::size_t count) {
    std::vector<unsigned char> bytes;
    while (bytes.size() < count) {
      pollfd entry{connection, POLLIN, 0};
      if (::poll(&entry, 1, 60000) <= 0) break;
      unsigned char chunk[512];
      const ssize_t got = ::recv(connection, chunk, std::min(sizeof chunk, count - bytes.size()), 0);
      if (got <= 0) break;
      bytes.insert(bytes.end(), chunk, chunk + got);
    }
    return bytes;
  }
  static void Send(int connection, const std::vector<unsigned char>& bytes) {
    ::send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  }

 private:
  int m_listener = -1;
  unsigned short m_port = 0;
  std::thread m_thread;
};

// A port on 127.0.0.1 that nobody listens on (bound, then let go).
inline unsigned short UnusedLoopbackPort() {
  const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ::bind(probe, reinterpret_cast<sockaddr*>(&address), length);
  ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(probe);
  return ntohs(address.sin_port);
}

}  // namespace comm_test
