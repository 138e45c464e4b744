#include "support/DisplayServer.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <thread>

#include "platform/gdi/ImageCodecs.h"
#include "platform/gdi/PngCodec.h"
#include "platform/gdi/Surface.h"

namespace test {

namespace {

int Shift(std::uint32_t mask) {
  int shift = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

void EndAndReap(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

}  // namespace

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');)
    if (!folder.empty() && access((folder + "/" + program).c_str(), X_OK) == 0) return true;
  return false;
}

pid_t Spawn(const std::vector<std::string>& arguments, const std::string& output, int* input) {
  int pipeFds[2] = {-1, -1};
  if (input && pipe(pipeFds) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    if (input) {
      dup2(pipeFds[0], STDIN_FILENO);
      close(pipeFds[0]);
      close(pipeFds[1]);
    }
    if (std::FILE* out = std::fopen(output.c_str(), "w")) dup2(fileno(out), STDOUT_FILENO);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  if (input) {
    close(pipeFds[0]);
    *input = pipeFds[1];
  }
  return pid;
}

int WaitForExit(pid_t pid, int seconds) {
  for (int waited = 0; waited < seconds * 20; ++waited) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -1;
}

void EndIfRunning(pid_t pid) {
  if (pid <= 0 || waitpid(pid, nullptr, WNOHANG) != 0) return;
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

// The limit is on the clock, not on the number of looks: a look that itself takes a second
// (a developers' tool run under the sanitizers) would otherwise stretch a 20 s wait to many
// minutes.
bool WaitFor(const std::function<bool()>& condition, int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return condition();
}

int Shell(const std::string& command) { return std::system(command.c_str()); }

bool ServerShowsWindowAt(pid_t program, const RECT& place, const std::string& scratch, int seconds) {
  return ServerShowsOneOf(program, {place}, scratch, seconds);
}

bool ServerShowsOneOf(pid_t program, const std::vector<RECT>& places, const std::string& scratch, int seconds) {
  const std::string ask = "for window in $(xdotool search --onlyvisible --pid " + std::to_string(program) +
                          "); do xdotool getwindowgeometry --shell \"$window\"; done > " + scratch;
  return WaitFor(
      [&] {
        if (Shell(ask) != 0) return false;
        // One block of X=, Y=, WIDTH=, HEIGHT= lines for each window.
        std::map<std::string, long> values;
        std::ifstream lines(scratch);
        for (std::string line; std::getline(lines, line);) {
          const std::size_t equals = line.find('=');
          if (equals == std::string::npos) continue;
          values[line.substr(0, equals)] = std::atol(line.c_str() + equals + 1);
          if (line.rfind("HEIGHT=", 0) != 0) continue;
          for (const RECT& place : places)
            if (values["X"] == place.left && values["Y"] == place.top && values["WIDTH"] == place.right - place.left &&
                values["HEIGHT"] == place.bottom - place.top)
              return true;
        }
        return false;
      },
      seconds);
}

bool CDisplayServer::StartOnce() {
  int fds[2];
  if (pipe(fds) != 0) return false;
  m_pid = fork();
  if (m_pid == 0) {
    close(fds[0]);
    const std::string fd = std::to_string(fds[1]);
    // No key repeat (-r): on a loaded machine a key held past the repeat delay between
    // xdotool's press and release would type twice. No reset (-noreset) when its last client
    // goes: a server resetting refuses connections meanwhile, and on a loaded machine the
    // next program of a test (the editor opened again, the next xclip) came during the reset
    // and found no display, as no desktop's server would do to it.
    const std::string screen = m_screen + "x24";
    const std::string dpi = std::to_string(m_dpi);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-dpi", dpi.c_str(), "-nolisten", "tcp",
           "-r", "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  // The number comes when the server is ready, then a line end in a write of its own.
  std::string number;
  pollfd ready{fds[0], POLLIN, 0};
  char c = 0;
  while (number.find('\n') == std::string::npos && poll(&ready, 1, 60000) > 0 && read(fds[0], &c, 1) == 1)
    number.push_back(c);
  close(fds[0]);
  if (number.empty() || number.back() != '\n') return false;
  m_number = std::atoi(number.c_str());
  m_display = ":" + std::to_string(m_number);
  return true;
}

// A server that has written its number but does not answer on it is ended and another
// started: once, on a loaded machine, the first client of a freshly reported display found
// nothing listening there.
bool CDisplayServer::Start() {
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (StartOnce() && WaitFor([this] { return Answers(); }, 10)) return true;
    EndAndReap(m_pid);
    m_pid = -1;
  }
  return false;
}

bool CDisplayServer::Running() const {
  siginfo_t info{};
  return m_pid > 0 && waitid(P_PID, static_cast<id_t>(m_pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == 0;
}

// Connects to the display's socket, the abstract name first as the X library does, then the
// file, without speaking X: the server sees no client come and go, so it does not reset.
bool CDisplayServer::Answers() const {
  if (!Running()) return false;
  const std::string path = "/tmp/.X11-unix/X" + std::to_string(m_number);
  for (const bool abstract : {true, false}) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + (abstract ? 1 : 0), path.data(), path.size());
    const socklen_t length =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + (abstract ? 1 : 0));
    const int descriptor = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (descriptor < 0) return false;
    const bool connected = connect(descriptor, reinterpret_cast<const sockaddr*>(&address), length) == 0;
    close(descriptor);
    if (connected) return true;
  }
  return false;
}

pid_t CDisplayServer::StartInside(const std::vector<std::string>& arguments, const std::string& output) {
  const pid_t pid = Spawn(arguments, output);
  if (pid > 0) m_inside.push_back(pid);
  return pid;
}

bool StartWindowManager(CDisplayServer& server, const std::string& output) {
  if (server.StartInside({"openbox", "--sm-disable"}, output) <= 0) return false;
  const std::string ask = "DISPLAY='" + server.Display() + "' xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'";
  return WaitFor([&] { return Shell(ask) == 0; }, 60);
}

CDisplayServer::~CDisplayServer() { End(); }

void CDisplayServer::End() {
  for (pid_t pid : m_inside) EndAndReap(pid);
  m_inside.clear();
  EndAndReap(m_pid);
  m_pid = -1;
}

bool ReadWindowDump(const std::string& path, Picture& picture) {
  std::ifstream file(path, std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (bytes.size() < 100) return false;
  const auto field = [&](int index) {
    const unsigned char* p = &bytes[static_cast<std::size_t>(index) * 4];
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
  };
  const std::uint32_t headerSize = field(0), width = field(4), height = field(5), byteOrder = field(7),
                      bitsPerPixel = field(11), bytesPerLine = field(12), red = field(14), green = field(15),
                      blue = field(16), colours = field(19);
  const std::size_t start = headerSize + std::size_t{colours} * 12;
  const std::uint32_t pixelBytes = bitsPerPixel / 8;
  if ((pixelBytes != 3 && pixelBytes != 4) || start + std::size_t{bytesPerLine} * height > bytes.size() ||
      std::size_t{width} * pixelBytes > bytesPerLine)
    return false;
  picture.width = static_cast<int>(width);
  picture.height = static_cast<int>(height);
  picture.pixels.resize(std::size_t{width} * height);
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < width; ++x) {
      const unsigned char* p = &bytes[start + std::size_t{y} * bytesPerLine + x * pixelBytes];
      std::uint32_t value = 0;
      for (std::uint32_t i = 0; i < pixelBytes; ++i)
        value |= std::uint32_t{p[i]} << (8 * (byteOrder == 0 ? i : pixelBytes - 1 - i));
      const std::uint32_t r = (value & red) >> Shift(red), g = (value & green) >> Shift(green),
                          b = (value & blue) >> Shift(blue);
      picture.pixels[std::size_t{y} * width + x] = (r << 16) | (g << 8) | b;
    }
  return true;
}

bool ReadPng(const std::string& path, Picture& picture) {
  std::ifstream file(path, std::ios::binary);
  const std::vector<BYTE> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  platform::DecodedImage image;
  if (platform::DecodePng(bytes.data(), bytes.size(), &image) != Gdiplus::Ok || image.frames.empty()) return false;
  const platform::CSurface& surface = *image.frames[0].surface;
  picture.width = surface.Width();
  picture.height = surface.Height();
  picture.pixels.clear();
  for (int y = 0; y < surface.Height(); ++y)
    for (int x = 0; x < surface.Width(); ++x) picture.pixels.push_back(surface.PixelAt(x, y) & 0xFFFFFF);
  return true;
}

int DifferentPixels(const Picture& screen, int left, int top, const Picture& expected) {
  if (left < 0 || top < 0 || left + expected.width > screen.width || top + expected.height > screen.height) return -1;
  int different = 0;
  for (int y = 0; y < expected.height; ++y)
    for (int x = 0; x < expected.width; ++x)
      if (screen.At(left + x, top + y) != expected.At(x, y)) ++different;
  return different;
}

}  // namespace test
