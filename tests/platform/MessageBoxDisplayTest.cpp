// Message boxes on a real X server: the box shows as the layer draws it, holds all of its
// text however long a line or a word is (wrapped, the box growing in height), shows the
// picture of its kind left of the text, in both languages, and is drawn again where another
// window that covered it closed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "TempFolder.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/GdiText.h"
#include "platform/win/CodePage.h"
#include "platform/gdi/FontResolver.h"
#include "support/DisplayServer.h"
#include "support/ToolRun.h"

namespace {

using test::Picture;

constexpr int kTextId = 0xFFFF;

// "ID CLASS at=L,T,R,B" lines, and the box's own "shown at=…" line (id -1).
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

bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}

bool Overlap(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The size the text needs when wrapped to `width` in the font of a message box, measured here
// (not by the program that shows it).
SIZE WrappedSize(const std::string& utf8, LONG width) {
  const HDC dc = CreateCompatibleDC(nullptr);
  // The box's template font: "MS Shell Dlg" at 9 points, drawn in the interface's face.
  const std::string face = platform::InterfaceFace("MS Shell Dlg");
  const HFONT font = CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face.c_str());
  const HGDIOBJ old = SelectObject(dc, font);
  const std::string text = platform::Utf8ToAnsi(utf8);
  RECT rect{0, 0, width, 0};
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &rect, DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
  SelectObject(dc, old);
  DeleteObject(font);
  DeleteDC(dc);
  return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

enum class Hue { kRed, kAmber, kBlue };

bool HasHue(std::uint32_t pixel, Hue hue) {
  const int r = static_cast<int>(pixel >> 16 & 0xFF), g = static_cast<int>(pixel >> 8 & 0xFF), b = static_cast<int>(pixel & 0xFF);
  switch (hue) {
    case Hue::kRed: return r > 180 && g < 90 && b < 90;
    case Hue::kAmber: return r > 220 && g > 150 && b < 60;
    case Hue::kBlue: return b > 180 && r < 60 && g < 150;
  }
  return false;
}

// Pixels of the hue in the square left of the text (where the box's picture goes).
int PixelsOfHue(const Picture& screen, const RECT& box, const RECT& text, Hue hue) {
  int count = 0;
  for (LONG y = text.top - 16; y < text.bottom + 16; ++y)
    for (LONG x = box.left; x < text.left; ++x)
      if (y >= box.top && y < box.bottom && HasHue(screen.At(x, y), hue)) ++count;
  return count;
}

struct BoxCase {
  const char* name;
  const char* lang;
  const char* icon;
  Hue hue;
  const char* text;  // UTF-8
};

const BoxCase kCases[] = {
    {"long line", "en", "error", Hue::kRed,
     "HMI Cloud Login Error, Error Code(12029) [Failed to connect to 127.0.0.1 port 19443 after 0 ms: Couldn't "
     "connect to server]"},
    {"short text", "en", "information", Hue::kBlue, "Download OK!"},
    {"word longer than a line", "en", "warning", Hue::kAmber,
     "Open file error: (/home/operator/projects/line_7/packaging_station_with_a_very_long_folder_name_that_goes_on_and_"
     "on/recipes/2026/Packaging_Line_Seven_Final_Version.RVLM)."},
    {"Chinese", "zh", "question", Hue::kBlue,
     "工程已被修改，是否保存对“包装线七号工位最终版本”的修改？如果不保存，自上次保存以来所做的全部修改都将丢失，且无法恢复。"},
};

// An X server of the test's own for boxes shown by `tvx message-box --show`.
template <typename Base>
class BoxesOnDisplay : public Base {
 protected:
  void SetUp() override {
    for (const char* program : {"Xvfb", "xwd"})
      if (!test::OnPath(program)) GTEST_SKIP() << program << " is not installed (scripts/setup installs it)";
    ASSERT_TRUE(m_server.Start());
    m_environment.Set("DISPLAY", m_server.Display());
    m_environment.Unset("WAYLAND_DISPLAY");
    m_environment.Unset("TAVOLEX_NO_WINDOWS");
    m_environment.Set("LSAN_OPTIONS", std::string("print_suppressions=0:suppressions=") + TAVOLEX_TEST_FIXTURES +
                                          "/../support/DisplayLeaks.supp");
  }

  test::TempFolder m_folder;
  test::ScopedEnvironment m_environment;
  test::CDisplayServer m_server;
};

using MessageBoxDisplayTest = BoxesOnDisplay<::testing::TestWithParam<BoxCase>>;
using MessageBoxUncoveredTest = BoxesOnDisplay<::testing::Test>;

// A box shown by another program, ended by the pid when it goes out of scope.
struct ShownBox {
  pid_t pid = -1;
  std::string output;
  ~ShownBox() { test::EndIfRunning(pid); }
  std::map<int, RECT> Places() const { return ::Places(test::ReadText(output)); }
};

// Pixels of `rect` (in the box) where the screen differs from the box as drawn; -1 when no
// screenshot could be read.
int DifferingIn(const std::string& dump, const Picture& drawn, const RECT& shown, const RECT& rect) {
  Picture screen;
  if (test::Shell("xwd -root -silent -out '" + dump + "'") != 0 || !test::ReadWindowDump(dump, screen)) return -1;
  Picture part;
  part.width = static_cast<int>(rect.right - rect.left);
  part.height = static_cast<int>(rect.bottom - rect.top);
  for (LONG y = rect.top; y < rect.bottom; ++y)
    for (LONG x = rect.left; x < rect.right; ++x)
      part.pixels.push_back(drawn.At(static_cast<int>(x - shown.left), static_cast<int>(y - shown.top)));
  return test::DifferentPixels(screen, static_cast<int>(rect.left), static_cast<int>(rect.top), part);
}

}  // namespace

// A modal box covered by a larger box of another program, which then closes: the box shows
// its picture again where it was uncovered (its icon and text as drawn, not the display's
// black), without a window manager and under one.
TEST_F(MessageBoxUncoveredTest, AModalBoxUncoveredIsDrawnAgain) {
  const std::string drawn = m_folder / "drawn.png";
  ShownBox box{-1, m_folder / "box.txt"};
  box.pid = test::Spawn({TAVOLEX_TVX, "message-box", "--show", "--png", drawn, "--icon", "warning",
                         "The project was changed. Save it?"},
                        box.output);
  // Its place, its text's and last its OK button's (1): every line of them is there.
  std::map<int, RECT> places;
  const auto listed = [&places] { return places.count(-1) != 0 && places.count(kTextId) != 0 && places.count(1) != 0; };
  ASSERT_TRUE(test::WaitFor([&] { return (places = box.Places(), listed()); }, 60))
      << test::ReadText(box.output);
  const RECT shown = places.at(-1);
  const RECT text = places.at(kTextId);
  // The icon left of the text and the text itself: what an activation does not change.
  const RECT body{shown.left + 4, std::max(text.top - 16, shown.top), text.right, std::min(text.bottom + 16, shown.bottom)};
  ASSERT_TRUE(test::ServerShowsWindowAt(box.pid, shown, m_folder / "scratch.txt"));
  Picture picture;
  ASSERT_TRUE(test::ReadPng(drawn, picture));
  const std::string dump = m_folder / "screen.xwd";
  int differing = -1;
  ASSERT_TRUE(test::WaitFor([&] { return (differing = DifferingIn(dump, picture, shown, body)) == 0; }, 30)) << differing;

  for (const bool manager : {false, true}) {
    SCOPED_TRACE(manager ? "under a window manager" : "without a window manager");
    if (manager) {
      if (!test::OnPath("openbox")) GTEST_SKIP() << "openbox is not installed (scripts/setup installs it)";
      ASSERT_GT(m_server.StartInside({"openbox", "--sm-disable"}, m_folder / "openbox.txt"), 0);
    }
    ShownBox cover{-1, m_folder / "cover.txt"};
    cover.pid = test::Spawn({TAVOLEX_TVX, "message-box", "--show", "--icon", "error",
                             "A longer message, in a box wider and taller than the first one, that lies over all of "
                             "it while it waits for its answer. A longer message, in a box wider and taller than the "
                             "first one, that lies over all of it while it waits for its answer."},
                            cover.output);
    ASSERT_TRUE(test::WaitFor([&] { return (places = cover.Places(), listed()); }, 60))
        << test::ReadText(cover.output);
    const RECT over = places.at(-1);
    ASSERT_TRUE(over.left <= body.left && over.top <= body.top && over.right >= body.right && over.bottom >= body.bottom)
        << "the second box does not cover the first";
    ASSERT_TRUE(test::ServerShowsWindowAt(cover.pid, over, m_folder / "scratch.txt"));
    ASSERT_TRUE(test::WaitFor([&] { return DifferingIn(dump, picture, shown, body) > 0; }, 30))
        << "the first box never looked covered";
    kill(cover.pid, SIGTERM);
    ASSERT_GE(test::WaitForExit(cover.pid, 60), 0);
    cover.pid = -1;
    EXPECT_TRUE(test::WaitFor([&] { return (differing = DifferingIn(dump, picture, shown, body)) == 0; }, 30))
        << differing << " pixels of the uncovered box are not drawn";
  }
}

TEST_P(MessageBoxDisplayTest, ShowsAllItsTextAndThePictureOfItsKind) {
  const BoxCase& box = GetParam();
  const std::string output = m_folder / "box.txt";
  const std::string drawn = m_folder / "drawn.png";
  const pid_t tvx = test::Spawn({TAVOLEX_TVX, "message-box", "--show", "--png", drawn, "--icon", box.icon, "--lang",
                                 box.lang, box.text},
                                output);
  const std::unique_ptr<void, std::function<void(void*)>> stop(reinterpret_cast<void*>(1),
                                                               [tvx](void*) { test::EndIfRunning(tvx); });
  ASSERT_TRUE(test::WaitFor([&] { return Places(test::ReadText(output)).count(kTextId) != 0; }, 60))
      << test::ReadText(output);
  const std::map<int, RECT> places = Places(test::ReadText(output));
  const RECT shown = places.at(-1);
  const RECT text = places.at(kTextId);
  const RECT ok = places.count(1) ? places.at(1) : places.at(6);  // IDOK, or IDYES of a question
  ASSERT_TRUE(test::ServerShowsWindowAt(tvx, shown, m_folder / "scratch.txt"));

  // All of the text fits its place: wrapped to the place's width, it is no taller than the
  // place, and the place lies inside the box, clear of the buttons.
  const SIZE needed = WrappedSize(box.text, text.right - text.left);
  EXPECT_LE(needed.cx, text.right - text.left) << box.name;
  EXPECT_LE(needed.cy, text.bottom - text.top) << box.name;
  EXPECT_TRUE(Inside(text, shown)) << box.name;
  EXPECT_FALSE(Overlap(text, ok)) << box.name;
  EXPECT_LE(shown.right - shown.left, 1600) << box.name;  // never wider than the screen

  // The screen shows what the layer drew, the picture of the box's kind left of the text.
  const std::string dump = m_folder / "screen.xwd";
  Picture screen, expected;
  ASSERT_TRUE(test::WaitFor([&] {
    return test::Shell("xwd -root -silent -out " + dump) == 0 && test::ReadWindowDump(dump, screen) &&
           test::ReadPng(drawn, expected) && test::DifferentPixels(screen, shown.left, shown.top, expected) == 0;
  }, 30)) << box.name << ": the screen does not show the box as drawn";
  EXPECT_GT(PixelsOfHue(screen, shown, text, box.hue), 150) << box.name;
}

INSTANTIATE_TEST_SUITE_P(Boxes, MessageBoxDisplayTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BoxCase>& info) {
                           std::string name;
                           for (const char* c = info.param.name; *c; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           return name;
                         });

// Drawn without a display, the box ends with its default answer, whichever buttons it has,
// and a picture that cannot be written is a failure of the tool.
TEST(MessageBoxTool, EndsWithTheDefaultAnswerAndFailsWhenThePictureIsNotWritten) {
  test::TempFolder folder;
  struct Case {
    const char* name;
    std::string arguments;
    int exitCode;
    const char* answer;
  } const cases[] = {
      {"OK box", "--png '" + folder / "ok.png" + "' 'Download OK!'", 0, "answer 1\n"},
      {"yes/no box", "--buttons yesno --png '" + folder / "yesno.png" + "' 'Save the changes?'", 0, "answer 6\n"},
      {"picture into a missing folder", "--png '" + folder / "missing/x.png" + "' 'Download OK!'", 1, "answer 1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const tool_test::ToolRun run = tool_test::RunProgram(
        std::string("TAVOLEX_NO_WINDOWS=1 timeout 60 ") + TAVOLEX_TVX, "message-box " + c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
    EXPECT_NE(run.output.find(c.answer), std::string::npos) << run.output;
  }
}
