// Two linked pseudo-terminals made by socat: a serial line whose two ends are both real
// devices, so that a libmodbus slave can serve one end and the master open the other.
#pragma once

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

namespace sim_test {

class CSocatPair {
 public:
  explicit CSocatPair(const std::string& folder) : m_a(folder + "/lineA"), m_b(folder + "/lineB") {
    m_pid = ::fork();
    if (m_pid == 0) {
      const std::string a = "pty,raw,echo=0,link=" + m_a;
      const std::string b = "pty,raw,echo=0,link=" + m_b;
      ::execlp("socat", "socat", a.c_str(), b.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // socat makes the links once both terminals exist.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline && !(Exists(m_a) && Exists(m_b))) {
      int status = 0;
      if (m_pid < 0 || ::waitpid(m_pid, &status, WNOHANG) == m_pid) {
        m_pid = -1;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    m_ready = Exists(m_a) && Exists(m_b);
  }
  ~CSocatPair() {
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGTERM);
    int status = 0;
    ::waitpid(m_pid, &status, 0);
  }
  CSocatPair(const CSocatPair&) = delete;
  CSocatPair& operator=(const CSocatPair&) = delete;

  bool Ready() const { return m_ready; }
  const std::string& EndA() const { return m_a; }
  const std::string& EndB() const { return m_b; }

 private:
  static bool Exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
  }
  std::string m_a;
  std::string m_b;
  pid_t m_pid = -1;
  bool m_ready = false;
};

}  // namespace sim_test
