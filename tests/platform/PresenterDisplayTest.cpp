// The presenter on a real X server (Xvfb, started here on a free display number): the demo
// dialog shows as the layer draws it, answers clicks and typing sent through xdotool, and
// text copied in one process is pasted in another.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TempFolder.h"
#include "platform/gdi/ImageCodecs.h"
#include "platform/gdi/PngCodec.h"
#include "platform/gdi/Surface.h"

namespace {

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');)
    if (!folder.empty() && access((folder + "/" + program).c_str(), X_OK) == 0) return true;
  return false;
}

// Starts a program with its output in a file and, when asked, a pipe to its input.
pid_t Spawn(const std::vector<std::string>& arguments, const std::string& output, int* input = nullptr) {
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

// The exit code, or -1 when the program did not end in time (it is then killed).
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

bool WaitFor(const std::function<bool()>& condition, int seconds) {
  for (int waited = 0; waited < seconds * 20; ++waited) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return condition();
}

int Shell(const std::string& command) { return std::system(command.c_str()); }

// Xvfb on the first free display number it finds itself (-displayfd).
class CDisplayServer {
 public:
  bool Start() {
    int fds[2];
    if (pipe(fds) != 0) return false;
    m_pid = fork();
    if (m_pid == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-dpi", "96", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    // The number comes when the server is ready, then a line end in a write of its own.
    std::string number;
    pollfd ready{fds[0], POLLIN, 0};
    char c = 0;
    while (number.find('\n') == std::string::npos && poll(&ready, 1, 20000) > 0 && read(fds[0], &c, 1) == 1)
      number.push_back(c);
    close(fds[0]);
    if (number.empty() || number.back() != '\n') return false;
    m_display = ":" + std::to_string(std::atoi(number.c_str()));
    return true;
  }
  ~CDisplayServer() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
  }
  const std::string& Display() const { return m_display; }

 private:
  pid_t m_pid = -1;
  std::string m_display;
};

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0xRRGGBB
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

int Shift(std::uint32_t mask) {
  int shift = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

// A screenshot in the X window dump format, 24 or 32 bits a pixel.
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

// "ID CLASS at=L,T,R,B" lines of the demo dialog, and its own "shown at=…" line (id -1).
std::map<int, RECT> Places(const std::string& output) {
  std::map<int, RECT> places;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t at = line.find(" at=");
    if (at == std::string::npos) continue;
    RECT r{};
    if (std::sscanf(line.c_str() + at + 4, "%d,%d,%d,%d", &r.left, &r.top, &r.right, &r.bottom) != 4) continue;
    places[line.rfind("shown", 0) == 0 ? -1 : std::atoi(line.c_str())] = r;
  }
  return places;
}

std::string Centre(const RECT& r) {
  return std::to_string((r.left + r.right) / 2) + " " + std::to_string((r.top + r.bottom) / 2);
}

class PresenterDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* program : {"Xvfb", "xdotool", "xwd"})
      if (!OnPath(program)) GTEST_SKIP() << program << " is not installed (scripts/setup installs it)";
    ASSERT_TRUE(m_server.Start());
    m_environment.Set("DISPLAY", m_server.Display());
    m_environment.Unset("WAYLAND_DISPLAY");
    m_environment.Unset("TAVOLEX_NO_WINDOWS");
    m_environment.Set("LSAN_OPTIONS", std::string("print_suppressions=0:suppressions=") + TAVOLEX_TEST_FIXTURES + "/../support/DisplayLeaks.supp");
  }

  test::TempFolder m_folder;
  test::ScopedEnvironment m_environment;
  CDisplayServer m_server;
};

}  // namespace

TEST_F(PresenterDisplayTest, TheDemoDialogShowsAsDrawnAndAnswersClicksAndTyping) {
  const std::string output = m_folder / "dialog.txt";
  const std::string drawn = m_folder / "drawn.png";
  const pid_t tvx = Spawn({TAVOLEX_TVX, "demo-dialog", "--show", "--png", drawn}, output);
  // A failed step leaves the tool running; it goes with the test.
  const std::unique_ptr<void, std::function<void(void*)>> stop(reinterpret_cast<void*>(1), [tvx](void*) {
    if (waitpid(tvx, nullptr, WNOHANG) == 0) {
      kill(tvx, SIGKILL);
      waitpid(tvx, nullptr, 0);
    }
  });
  ASSERT_TRUE(WaitFor([&] { return Places(test::ReadText(output)).count(-1) != 0; }, 60)) << test::ReadText(output);
  const std::map<int, RECT> places = Places(test::ReadText(output));
  const RECT dialog = places.at(-1);

  // What the display shows is what the layer drew.
  const std::string dump = m_folder / "screen.xwd";
  ASSERT_EQ(Shell("xwd -root -silent -out " + dump), 0);
  Picture screen;
  Picture expected;
  ASSERT_TRUE(ReadWindowDump(dump, screen));
  ASSERT_TRUE(ReadPng(drawn, expected));
  ASSERT_EQ(expected.width, dialog.right - dialog.left);
  ASSERT_EQ(expected.height, dialog.bottom - dialog.top);
  int different = 0;
  for (int y = 0; y < expected.height; ++y)
    for (int x = 0; x < expected.width; ++x)
      if (screen.At(dialog.left + x, dialog.top + y) != expected.At(x, y)) ++different;
  EXPECT_EQ(different, 0);

  // The check box (105) goes off, the edit (113) takes typing at its end, OK (101) ends it.
  const auto click = [&](int id) { return Shell("xdotool mousemove " + Centre(places.at(id)) + " click 1"); };
  ASSERT_EQ(click(105), 0);
  ASSERT_EQ(click(113), 0);
  ASSERT_EQ(Shell("xdotool key End && xdotool type --delay 20 ' typed 42'"), 0);
  ASSERT_EQ(click(101), 0);
  ASSERT_EQ(WaitForExit(tvx, 60), 0);
  const std::string state = test::ReadText(output);
  EXPECT_NE(state.find("closed by ok"), std::string::npos) << state;
  EXPECT_NE(state.find("105 Button check=0 "), std::string::npos) << state;
  EXPECT_NE(state.find("107 Button check=1 "), std::string::npos) << state;  // untouched
  EXPECT_NE(state.find("113 Edit check=0 text=Editable 可编辑 typed 42\n"), std::string::npos) << state;
}

TEST_F(PresenterDisplayTest, TextCopiedInOneProcessIsPastedInAnother) {
  int keepOffering = -1;
  const std::string putOutput = m_folder / "put.txt";
  const pid_t owner = Spawn({TAVOLEX_CLIPBOARD_PROBE, "put", "复制 between processes"}, putOutput, &keepOffering);
  ASSERT_TRUE(WaitFor([&] { return test::ReadText(putOutput) == "put\n"; }, 60));
  const std::string getOutput = m_folder / "get.txt";
  const pid_t reader = Spawn({TAVOLEX_CLIPBOARD_PROBE, "get"}, getOutput);
  EXPECT_EQ(WaitForExit(reader, 60), 0);
  EXPECT_EQ(test::ReadText(getOutput), "复制 between processes\n");
  close(keepOffering);
  EXPECT_EQ(WaitForExit(owner, 60), 0);
}
