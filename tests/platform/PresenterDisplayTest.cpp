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
#include "platform/gdi/Surface.h"
#include "platform/presenter/X11Desktop.h"
#include "support/DisplayServer.h"

namespace {

using test::CDisplayServer;
using test::OnPath;
using test::Picture;
using test::ReadPng;
using test::ReadWindowDump;
using test::Shell;
using test::Spawn;
using test::WaitFor;
using test::WaitForExit;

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

// The reader reads as soon as it starts, and the owner says "put" as soon as its copy
// returns: neither waits for the display by itself.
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

// The desktop as the colour picker reads it: another program's window (xlogo, its logo drawn
// in its background colour) shows in the root window's pixels; the part of an area past the
// display's edge is black, and an area wholly off it is all black, without an X error.
TEST_F(PresenterDisplayTest, TheDesktopReadsAnotherProgramsWindowAndBlackPastTheEdge) {
  if (!OnPath("xlogo")) GTEST_SKIP() << "xlogo is not installed (scripts/setup installs it)";
  const pid_t other = Spawn({"xlogo", "-bg", "#2080C0", "-fg", "#2080C0", "-bw", "0", "-geometry", "60x40+1240+100"},
                            m_folder / "xlogo.txt");
  const std::unique_ptr<void, std::function<void(void*)>> stop(reinterpret_cast<void*>(1),
                                                               [other](void*) { test::EndIfRunning(other); });
  const auto pixel = [](const std::shared_ptr<platform::CSurface>& picture, int x, int y) {
    return picture ? picture->PixelAt(x, y) : 0U;
  };
  // Shown once the server has mapped it at its size: the reading waits for its first and last
  // pixel on the display, bounded.
  std::shared_ptr<platform::CSurface> picture;
  EXPECT_TRUE(WaitFor(
      [&] {
        picture = platform::presenter::ReadX11Desktop(RECT{1230, 90, 1330, 150});
        return pixel(picture, 10, 10) == 0xFF2080C0U && pixel(picture, 49, 49) == 0xFF2080C0U;
      },
      60))
      << "the window's first and last pixel on the display; the server "
      << (m_server.Answers() ? "answers" : "does not answer") << "; xlogo said: " << test::ReadText(m_folder / "xlogo.txt");
  ASSERT_TRUE(picture);
  ASSERT_EQ(picture->Width(), 100);
  ASSERT_EQ(picture->Height(), 60);
  EXPECT_NE(pixel(picture, 5, 5), 0xFF2080C0U) << "the desktop beside it";
  EXPECT_EQ(pixel(picture, 60, 30), 0xFF000000U) << "past the display's right edge (1280)";
  const std::shared_ptr<platform::CSurface> off = platform::presenter::ReadX11Desktop(RECT{-200, -100, -100, -50});
  ASSERT_TRUE(off);
  EXPECT_EQ(pixel(off, 0, 0), 0xFF000000U);
  EXPECT_EQ(platform::presenter::ReadX11Desktop(RECT{10, 10, 10, 20}), nullptr) << "an empty area";
}
