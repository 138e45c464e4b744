// What the tests of programs on a real display share: an X server of their own (Xvfb on a
// free display number), starting and awaiting helper programs, bounded waits, and reading
// pictures back (the X window dump of a screenshot, a PNG the program wrote).
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/win/WinTypes.h"

namespace test {

bool OnPath(const std::string& program);
// Starts a program with its standard output in a file and, when asked, a pipe to its input
// (the write end is returned in `input`). The pid, or -1.
pid_t Spawn(const std::vector<std::string>& arguments, const std::string& output, int* input = nullptr);
// The exit code, or -1 when the program did not end in time or ended by a signal (it is
// then killed and reaped).
int WaitForExit(pid_t pid, int seconds);
// Kills and reaps a program that still runs (a failed step leaves it running).
void EndIfRunning(pid_t pid);
// Polls the condition until it holds or the seconds are over.
bool WaitFor(const std::function<bool()>& condition, int seconds);
int Shell(const std::string& command);
// Waits until the X server shows a visible window of the program at `place` (screen
// coordinates): a program says where it put a window as soon as it has, which can be before
// the server (or a window manager) has mapped or moved it there, and a click sent before
// then lands elsewhere. `scratch` is a file the answer is read through.
bool ServerShowsWindowAt(pid_t program, const RECT& place, const std::string& scratch, int seconds = 30);
// The same for whichever of the places comes first: a control is no window of the server, so a
// click on it waits for the top-level window that holds it, one of the windows around it.
bool ServerShowsOneOf(pid_t program, const std::vector<RECT>& places, const std::string& scratch, int seconds = 30);

// Xvfb on the first free display number it finds itself (-displayfd); ended, by its pid,
// with the object, together with the programs started inside it through StartInside.
class CDisplayServer {
 public:
  CDisplayServer() = default;
  ~CDisplayServer();
  CDisplayServer(const CDisplayServer&) = delete;
  CDisplayServer& operator=(const CDisplayServer&) = delete;

  bool Start();
  // A screen of another size ("1366x768") or resolution, for a server not yet started.
  void UseScreen(const std::string& size, int dpi) {
    m_screen = size;
    m_dpi = dpi;
  }
  const std::string& Display() const { return m_display; }
  // The server still runs and takes connections on its display.
  bool Answers() const;
  // Ends the server, as a person's logout does; what was started inside ends with it.
  void End();
  // Starts a program on this display (a window manager, a second client) that ends with it.
  pid_t StartInside(const std::vector<std::string>& arguments, const std::string& output);

 private:
  bool StartOnce();
  bool Running() const;

  pid_t m_pid = -1;
  int m_number = -1;
  std::string m_display;
  std::string m_screen = "1280x1024";
  int m_dpi = 96;
  std::vector<pid_t> m_inside;
};

// openbox on the server's display, as a person's desktop has a window manager, waited for
// until it manages the display (it names itself on the root window); false when it did not
// come. It ends with the server.
bool StartWindowManager(CDisplayServer& server, const std::string& output);

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0xRRGGBB
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// A screenshot in the X window dump format, 24 or 32 bits a pixel.
bool ReadWindowDump(const std::string& path, Picture& picture);
bool ReadPng(const std::string& path, Picture& picture);
// Pixels of `expected` that differ from `screen` at (left, top); -1 when it does not fit.
int DifferentPixels(const Picture& screen, int left, int top, const Picture& expected);

}  // namespace test
