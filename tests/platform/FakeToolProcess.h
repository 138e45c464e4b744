// Starts the stand-in firmware tool (tests/fixtures/fake_tool) as a real second process and
// reads the log it keeps of what it was asked to do. The tool is ended with the test.
#pragma once

#include <chrono>
#include <string>
#include <thread>

#include "platform/TempFolder.h"
#include "platform/win/KernelObject.h"
#include "platform/win/Process.h"

namespace test {

class FakeToolProcess {
 public:
  // The environment (TAVOLEX_HOME among it) must be set before; the child inherits it.
  FakeToolProcess(const std::string& program, const std::string& mode, const std::string& panel,
                  const std::string& logPath)
      : m_logPath(logPath) {
    ScopedEnvironment environment;
    environment.Set("TAVOLEX_FAKE_TOOL_MODE", mode);
    environment.Set("TAVOLEX_FAKE_TOOL_PANEL", panel);
    environment.Set("TAVOLEX_FAKE_TOOL_LOG", logPath);
    std::string commandLine = program;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    m_started = CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                               &m_process) != FALSE;
  }
  ~FakeToolProcess() {
    if (!m_started) return;
    TerminateProcess(m_process.hProcess, 1);
    CloseHandle(m_process.hProcess);
    CloseHandle(m_process.hThread);
  }
  FakeToolProcess(const FakeToolProcess&) = delete;
  FakeToolProcess& operator=(const FakeToolProcess&) = delete;

  bool Started() const { return m_started; }
  DWORD ProcessId() const { return m_process.dwProcessId; }
  HANDLE Process() const { return m_process.hProcess; }
  std::string Log() const { return ReadText(m_logPath); }

  // Waits (in real time, at most 20 s) until the log holds the line.
  bool WaitForLog(const std::string& line) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      if (("\n" + Log()).find("\n" + line + "\n") != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  bool HasExited() const {
    DWORD code = 0;
    return GetExitCodeProcess(m_process.hProcess, &code) && code != 259;
  }

 private:
  std::string m_logPath;
  PROCESS_INFORMATION m_process{};
  bool m_started = false;
};

}  // namespace test
