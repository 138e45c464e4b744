// The stand-in device (`fakeloader`) as its own process: started with a pipe on its output,
// whose first line is its port (a pty's path or the HID socket's); later lines are read on
// request. Ended by SIGTERM to its pid.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

extern char** environ;

namespace tool_test {

class CFakeLoaderProcess {
 public:
  // `options` are fakeloader's words separated by single blanks, "--pty" or "--hid-socket PATH"
  // among them.
  explicit CFakeLoaderProcess(const std::string& options) {
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
    std::string program = TAVOLEX_FAKELOADER;
    std::vector<std::string> words = {program};
    for (std::size_t at = 0; at < options.size();) {
      const std::size_t space = options.find(' ', at);
      words.push_back(options.substr(at, space - at));
      at = space == std::string::npos ? options.size() : space + 1;
    }
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    if (posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    m_output = pipe[0];
    if (m_pid > 0) m_path = NextLine(20000);
  }
  ~CFakeLoaderProcess() {
    if (m_pid > 0) {
      ::kill(m_pid, SIGTERM);
      int status = 0;
      ::waitpid(m_pid, &status, 0);
    }
    if (m_output >= 0) ::close(m_output);
  }
  CFakeLoaderProcess(const CFakeLoaderProcess&) = delete;
  CFakeLoaderProcess& operator=(const CFakeLoaderProcess&) = delete;

  const std::string& Path() const { return m_path; }

  // The next line it printed, waited for up to `timeoutMs`; empty when none came.
  std::string NextLine(int timeoutMs) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (m_pending.find('\n') == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(limit - std::chrono::steady_clock::now());
      pollfd entry{m_output, POLLIN, 0};
      if (left.count() <= 0 || ::poll(&entry, 1, static_cast<int>(left.count())) <= 0) return std::string();
      char chunk[128];
      const ssize_t got = ::read(m_output, chunk, sizeof chunk);
      if (got <= 0) return std::string();
      m_pending.append(chunk, static_cast<std::size_t>(got));
    }
    const std::size_t end = m_pending.find('\n');
    std::string line = m_pending.substr(0, end);
    m_pending.erase(0, end + 1);
    return line;
  }

 private:
  pid_t m_pid = -1;
  int m_output = -1;
  std::string m_path;
  std::string m_pending;
};

}  // namespace tool_test
