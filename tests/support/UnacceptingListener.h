// A TCP listener on 127.0.0.1 that never accepts and whose queue of waiting connections is
// full: the kernel drops every further connection request unanswered, as a firewall that
// drops them does, so a client's connect hangs in its retries instead of being refused.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace test {

class CUnacceptingListener {
 public:
  CUnacceptingListener() {
    m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (m_listener < 0 || bind(m_listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        listen(m_listener, 0) != 0 || getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
      m_error = "cannot listen on 127.0.0.1";
      return;
    }
    m_port = ntohs(address.sin_port);
    // Connections the kernel completes for nobody fill the queue; a listener's TCP_INFO gives
    // the queue's length (unacked) and its limit (sacked).
    for (int i = 0; i < 16 && !QueueFull(); ++i) {
      if (!AddFiller(address)) return;
    }
    if (!QueueFull()) m_error = "the listener's queue did not fill";
  }
  ~CUnacceptingListener() {
    for (const int filler : m_fillers) close(filler);
    if (m_listener >= 0) close(m_listener);
  }
  CUnacceptingListener(const CUnacceptingListener&) = delete;
  CUnacceptingListener& operator=(const CUnacceptingListener&) = delete;

  // Empty once the listener drops every further connection request.
  const std::string& Error() const { return m_error; }
  int Port() const { return m_port; }
  std::string HostAndPort() const { return "127.0.0.1:" + std::to_string(m_port); }

 private:
  bool QueueFull() const {
    tcp_info info{};
    socklen_t size = sizeof info;
    if (getsockopt(m_listener, IPPROTO_TCP, TCP_INFO, &info, &size) != 0) return false;
    return info.tcpi_unacked > info.tcpi_sacked;
  }

  bool AddFiller(const sockaddr_in& address) {
    const int filler = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (filler < 0) {
      m_error = "no socket for a filler";
      return false;
    }
    m_fillers.push_back(filler);
    connect(filler, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    // Until the connection has landed in the queue (a dropped one never does: the queue was full).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!QueueFull() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return true;
  }

  int m_listener = -1;
  int m_port = 0;
  std::vector<int> m_fillers;
  std::string m_error;
};

}  // namespace test
