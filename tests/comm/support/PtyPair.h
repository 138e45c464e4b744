// A pseudo-terminal pair standing in for a serial line: the driver opens the port side by
// its path, the test talks through the other side.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace comm_test {

class CPtyPair {
 public:
  CPtyPair() {
    char name[256] = {};
    if (::openpty(&m_peer, &m_port, name, nullptr, nullptr) == 0) m_path = name;
  }
  ~CPtyPair() {
    if (m_peer >= 0) ::close(m_peer);
    if (m_port >= 0) ::close(m_port);
  }
  CPtyPair(const CPtyPair&) = delete;
  CPtyPair& operator=(const CPtyPair&) = delete;

  const std::string& PortPath() const { return m_path; }
  // The far side, for a peer that serves the line itself.
  int PeerFd() const { return m_peer; }
  // The port side's line settings as the driver left them.
  termios PortLines() const {
    termios lines{};
    ::tcgetattr(m_port, &lines);
    return lines;
  }
  void PeerWrite(const std::vector<unsigned char>& bytes) const {
    const ssize_t written = ::write(m_peer, bytes.data(), bytes.size());
    (void)written;
  }
  // What reached the peer: the expected count, or less when nothing more came within the
  // time-out for a piece (a bound for a broken driver, not a wait).
  std::vector<unsigned char> PeerRead(std::size_t expected, int timeoutMs = 60000) const {
    std::vector<unsigned char> bytes;
    while (bytes.size() < expected) {
      pollfd entry{m_peer, POLLIN, 0};
      if (::poll(&entry, 1, timeoutMs) <= 0) break;
      unsigned char chunk[256];
      const ssize_t got = ::read(m_peer, chunk, sizeof chunk);
      if (got <= 0) break;
      bytes.insert(bytes.end(), chunk, chunk + got);
    }
    return bytes;
  }

 private:
  int m_peer = -1;
  int m_port = -1;
  std::string m_path;
};

}  // namespace comm_test
