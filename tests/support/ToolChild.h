// The developers' tool as a child process: its standard input given at start, its output (stdout
// and stderr together, or stderr alone) read as it comes, ended by a signal or awaited for its
// exit code; killed when the test ends before it.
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

class CToolChild {
 public:
  enum class Collect { kOutputAndErrors, kErrorsOnly };

  explicit CToolChild(const std::vector<std::string>& arguments, const std::string& input = "",
                      Collect collect = Collect::kOutputAndErrors) {
    int out[2];
    int in[2];
    if (pipe(out) != 0) return;
    if (pipe(in) != 0) {
      close(out[0]);
      close(out[1]);
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (collect == Collect::kOutputAndErrors) posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    std::vector<std::string> all{TAVOLEX_TVX};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : all) argv.push_back(argument.data());
    argv.push_back(nullptr);
    if (posix_spawn(&m_pid, TAVOLEX_TVX, &actions, nullptr, argv.data(), environ) != 0) m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    close(in[0]);
    m_output = out[0];
    if (!input.empty()) {
      [[maybe_unused]] const ssize_t written = write(in[1], input.data(), input.size());
    }
    close(in[1]);
  }
  ~CToolChild() {
    if (m_pid > 0) {
      kill(m_pid, SIGKILL);
      waitpid(m_pid, nullptr, 0);
    }
    if (m_output >= 0) close(m_output);
  }
  CToolChild(const CToolChild&) = delete;
  CToolChild& operator=(const CToolChild&) = delete;

  // Reads until `text` has come or the output ends; true when it came.
  bool WaitForText(const std::string& text, int waitMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (m_text.find(text) == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0 || !ReadSome(static_cast<int>(left.count()))) return false;
    }
    return true;
  }
  // Sends SIGTERM (when asked), reads the rest and returns the exit code (-1 when killed or
  // still running after `waitMs`).
  int Finish(int waitMs, bool terminate = false) {
    if (m_pid <= 0) return -1;
    if (terminate) kill(m_pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (true) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0 || !ReadSome(static_cast<int>(left.count()))) break;
    }
    // The output has ended: the child is on its way out; reap it within what is left.
    int status = 0;
    while (waitpid(m_pid, &status, WNOHANG) != m_pid) {
      if (std::chrono::steady_clock::now() >= deadline) return -1;
      poll(nullptr, 0, 5);
    }
    m_pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  void Signal(int number) {
    if (m_pid > 0) kill(m_pid, number);
  }
  const std::string& Output() const { return m_text; }

 private:
  bool ReadSome(int waitMs) {
    pollfd ready{m_output, POLLIN, 0};
    if (poll(&ready, 1, waitMs) <= 0) return false;
    char buffer[4096];
    const ssize_t got = read(m_output, buffer, sizeof buffer);
    if (got <= 0) return false;
    m_text.append(buffer, static_cast<std::size_t>(got));
    return true;
  }

  pid_t m_pid = -1;
  int m_output = -1;
  std::string m_text;
};

}  // namespace tool_test
