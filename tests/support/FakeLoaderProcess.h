// The stand-in device (`fakeloader`) as its own process: its first line is its port (a pty's
// path or the HID socket's); what it prints later is read on request. Ended by SIGTERM to its
// pid.
#pragma once

#include <string>
#include <vector>

#include "support/ToolChild.h"

namespace tool_test {

class CFakeLoaderProcess {
 public:
  // `options` are fakeloader's words separated by single blanks, "--pty" or "--hid-socket PATH"
  // among them.
  explicit CFakeLoaderProcess(const std::string& options) : m_child(TAVOLEX_FAKELOADER, Words(options)) {
    // The first line, within a bound that holds under load.
    if (m_child.WaitForText("\n", 20000)) m_path = m_child.Output().substr(0, m_child.Output().find('\n'));
  }
  ~CFakeLoaderProcess() { m_child.Finish(20000, true); }
  CFakeLoaderProcess(const CFakeLoaderProcess&) = delete;
  CFakeLoaderProcess& operator=(const CFakeLoaderProcess&) = delete;

  const std::string& Path() const { return m_path; }
  // Waits up to `waitMs` for `text` among what it printed.
  bool WaitForText(const std::string& text, int waitMs) { return m_child.WaitForText(text, waitMs); }
  const std::string& Output() const { return m_child.Output(); }

 private:
  static std::vector<std::string> Words(const std::string& options) {
    std::vector<std::string> words;
    for (std::size_t at = 0; at < options.size();) {
      const std::size_t space = options.find(' ', at);
      words.push_back(options.substr(at, space - at));
      at = space == std::string::npos ? options.size() : space + 1;
    }
    return words;
  }

  CToolChild m_child;
  std::string m_path;
};

}  // namespace tool_test
