// The real `tavolex` on the desktops people run: a Wayland compositor, a window manager that
// moves windows itself, a laptop's small screen with a panel, a screen at twice the usual
// resolution, a German keyboard.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "editor/support/EditorOnDisplay.h"
#include "platform/ui/SysColors.h"
#include "support/ToolRun.h"

#include <X11/Xlib.h>  // last: its macros (None, Status…) would rename what follows it

namespace editor_test {
namespace {

// The editor on an X server of the test's own, of the size and resolution a test asks for.
class CDesktop : public EditorDisplay {
 public:
  ~CDesktop() override { TearDown(); }
  // False when the test was skipped (a program missing) or failed on the way.
  bool Start(const std::string& screen = "1280x1024", int dpi = 96) {
    m_server.UseScreen(screen, dpi);
    SetUp();
    return !IsSkipped() && !HasFatalFailure();
  }
  bool StartManager() {
    StartWindowManager();
    return !IsSkipped() && !HasFatalFailure();
  }
  const std::string& Program() const { return m_program; }
  std::string Folder() const { return m_folder.Path(); }
  std::string In(const std::string& name) const { return m_folder / name; }
  std::string Failed(const CRunningEditor& editor, const std::string& step) { return SeenAtFailure(editor, step); }
  void Set(const std::string& name, const std::string& value) { m_environment.Set(name, value); }
  void Language(int chinese) { UseLanguage(chinese); }

 private:
  void TestBody() override {}
};

std::string Click(POINT at) { return "xdotool mousemove " + std::to_string(at.x) + " " + std::to_string(at.y) + " click 1"; }

LONG Width(const RECT& r) { return r.right - r.left; }
LONG Height(const RECT& r) { return r.bottom - r.top; }

std::optional<tagShownWindow> MainWindow(const CRunningEditor& editor) { return WindowWithPart(editor.Windows(), "menu 0"); }

std::optional<RECT> PartOf(const tagShownWindow& window, const std::string& part) {
  const auto it = window.parts.find(part);
  if (it == window.parts.end()) return std::nullopt;
  return it->second;
}

// ---------------------------------------------------------------------------------------------
// Wayland: weston in the test's X server (its X11 backend gives it a seat, which its headless
// backend has none of), drawing with its own software renderer, its screenshots taken with
// its screenshot client.

class CWayland {
 public:
  ~CWayland() { test::EndIfRunning(m_pid); }

  // False, with the reason in `why`, when weston or its screenshot client is not installed or
  // the compositor does not come up.
  bool Start(CDesktop& desktop, std::string& why) {
    for (const char* program : {"weston", "weston-screenshooter"})
      if (!test::OnPath(program)) {
        why = std::string(program) + " is not installed (scripts/setup installs it)";
        return false;
      }
    m_runtime = desktop.In("runtime");
    std::filesystem::create_directories(m_runtime);
    chmod(m_runtime.c_str(), 0700);
    desktop.Set("XDG_RUNTIME_DIR", m_runtime);
    m_socket = "tavolex-test-" + std::to_string(getpid());
    m_log = desktop.In("weston.txt");
    m_shots = desktop.In("shots");
    std::filesystem::create_directories(m_shots);
    m_pid = test::Spawn({"weston", "--no-config", "--backend=x11-backend.so", "--use-pixman", "--socket=" + m_socket,
                         "--width=1024", "--height=768", "--debug", "--idle-time=0"},
                        m_log);
    if (m_pid <= 0 || !test::WaitFor([&] { return Shot().has_value(); }, 60)) {
      why = "weston did not start: " + ReadAll(m_log);
      return false;
    }
    return true;
  }
  const std::string& Socket() const { return m_socket; }

  // A screenshot of the compositor's output, or nothing when it could not be taken.
  std::optional<test::Picture> Shot() {
    std::error_code ignored;
    std::filesystem::remove_all(m_shots, ignored);
    std::filesystem::create_directories(m_shots);
    const std::string take = "cd '" + m_shots + "' && WAYLAND_DISPLAY=" + m_socket +
                             " timeout 20 weston-screenshooter > /dev/null 2>&1";
    if (test::Shell(take) != 0) return std::nullopt;
    for (const auto& entry : std::filesystem::directory_iterator(m_shots)) {
      test::Picture picture;
      if (test::ReadPng(entry.path().string(), picture)) {
        m_last = entry.path().string();
        return picture;
      }
    }
    return std::nullopt;
  }
  // Keeps the last screenshot beside the test's folder for a person to look at.
  std::string KeepLast(const std::string& name) const {
    const std::string kept = "/tmp/tavolex-wayland-" + name + "-" + std::to_string(getpid()) + ".png";
    std::error_code ignored;
    std::filesystem::copy_file(m_last, kept, std::filesystem::copy_options::overwrite_existing, ignored);
    return kept;
  }

 private:
  pid_t m_pid = -1;
  std::string m_runtime;
  std::string m_socket;
  std::string m_log;
  std::string m_shots;
  std::string m_last;
};

// Pixels of the screenshot in the interface's face colour: the editor's bars and a dialog's
// face are drawn in it, the compositor's desktop and panel are not.
int FacePixels(const test::Picture& picture) {
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const std::uint32_t rgb = (GetRValue(face) << 16) | (GetGValue(face) << 8) | GetBValue(face);
  int count = 0;
  for (std::uint32_t pixel : picture.pixels)
    if (pixel == rgb) ++count;
  return count;
}

constexpr int kDrawnFacePixels = 20000;

TEST(DesktopsDisplay, EditorAndADialogDrawnUnderWayland) {
  CDesktop desktop;
  if (!desktop.Start()) return;
  CWayland wayland;
  std::string why;
  if (!wayland.Start(desktop, why)) GTEST_SKIP() << why;
  const std::optional<test::Picture> empty = wayland.Shot();
  ASSERT_TRUE(empty.has_value());
  ASSERT_LT(FacePixels(*empty), kDrawnFacePixels) << "the desktop itself is in the face colour";

  const std::map<std::string, std::string> onWayland = {
      {"WAYLAND_DISPLAY", wayland.Socket()}, {"SDL_VIDEODRIVER", "wayland"}, {"DISPLAY", ""}};
  {
    CRunningEditor editor(desktop.Program(), desktop.Folder(), {}, onWayland);
    ASSERT_TRUE(editor.WaitForPlaces(ShowsFrame)) << editor.Places();
    std::optional<test::Picture> shot;
    EXPECT_TRUE(test::WaitFor([&] { return (shot = wayland.Shot()) && FacePixels(*shot) >= kDrawnFacePixels; },
                              kWaitLimitMs / 1000))
        << "the editor is not drawn: " << wayland.KeepLast("editor");
    editor.Signal(SIGTERM);
    EXPECT_EQ(editor.WaitForExit(), 0);
  }
  ASSERT_TRUE(test::WaitFor([&] {
    const std::optional<test::Picture> shot = wayland.Shot();
    return shot && FacePixels(*shot) < kDrawnFacePixels;
  }, kWaitLimitMs / 1000));

  // A dialog: every standard control, drawn until the tool is ended.
  const std::string output = desktop.In("dialog.txt");
  test::ScopedEnvironment environment;
  for (const auto& [name, value] : onWayland) environment.Set(name, value);
  const pid_t dialog = test::Spawn({TAVOLEX_TVX, "demo-dialog", "--show"}, output);
  ASSERT_GT(dialog, 0);
  ASSERT_TRUE(test::WaitFor([&] { return ReadAll(output).find("shown at=") != std::string::npos; }, kWaitLimitMs / 1000))
      << ReadAll(output);
  std::optional<test::Picture> shot;
  EXPECT_TRUE(test::WaitFor([&] { return (shot = wayland.Shot()) && FacePixels(*shot) >= kDrawnFacePixels; },
                            kWaitLimitMs / 1000))
      << "the dialog is not drawn: " << wayland.KeepLast("dialog");
  kill(dialog, SIGTERM);
  test::WaitForExit(dialog, kWaitLimitMs / 1000);
}

// ---------------------------------------------------------------------------------------------
// A laptop's 1366 x 768 screen with a panel along its bottom: the maximised main window takes
// what the desktop leaves it, with its close button and status bar on the screen.

TEST(DesktopsDisplay, MainWindowWithinTheWorkAreaOfASmallScreen) {
  CDesktop desktop;
  if (!desktop.Start("1366x768")) return;
  // What a desktop's panel of 28 pixels along the bottom leaves the windows.
  ASSERT_EQ(test::Shell("xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA '0, 0, 1366, 740'"), 0);
  CRunningEditor editor(desktop.Program(), desktop.Folder());
  ASSERT_TRUE(editor.WaitForPlaces(ShowsFrame)) << editor.Places();
  const tagShownWindow frame = *MainWindow(editor);
  const RECT work{0, 0, 1366, 740};
  EXPECT_TRUE(Inside(frame.place, work)) << desktop.Failed(editor, "main window");
  EXPECT_GE(Width(frame.place), 1366 - 8) << "the maximised window should fill the work area's width";
  EXPECT_GE(Height(frame.place), 740 - 8);
  const std::optional<RECT> close = PartOf(frame, "close");
  ASSERT_TRUE(close.has_value());
  EXPECT_TRUE(Inside(*close, work));
  EXPECT_TRUE(editor.ShownOnServer(frame.place)) << desktop.Failed(editor, "on the server");
}

// ---------------------------------------------------------------------------------------------
// The caption drag under a window manager: the program asks the manager to move the window
// (which a manager that places windows itself does, and the program's own moves it may
// refuse), and the program then has its window where the server shows it.

// The client messages sent to the root window that a window manager receives (a program's
// requests of it), heard beside the manager on a connection of the test's own.
class CRootRequests {
 public:
  ~CRootRequests() {
    if (m_display) XCloseDisplay(m_display);
  }
  bool Open() {
    m_display = XOpenDisplay(nullptr);
    if (!m_display) return false;
    XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureNotifyMask);
    XSync(m_display, False);
    return true;
  }
  // Whether a request of that name has come by now.
  bool Seen(const char* name) {
    const Atom wanted = XInternAtom(m_display, name, False);
    while (XPending(m_display) > 0) {
      XEvent event{};
      XNextEvent(m_display, &event);
      if (event.type == ClientMessage && event.xclient.message_type == wanted) m_seen = true;
    }
    return m_seen;
  }

 private:
  Display* m_display = nullptr;
  bool m_seen = false;
};

TEST(DesktopsDisplay, CaptionDragIsTheWindowManagers) {
  CDesktop desktop;
  if (!desktop.Start() || !desktop.StartManager()) return;
  CRunningEditor editor(desktop.Program(), desktop.Folder());
  ASSERT_TRUE(editor.WaitForPlaces(ShowsFrame)) << editor.Places();
  tagShownWindow frame = *MainWindow(editor);
  ASSERT_TRUE(editor.ShownOnServer(frame.place)) << desktop.Failed(editor, "started");
  // Restored by its caption button, as a person does before dragging it.
  const RECT maximise = *PartOf(frame, "maximise");
  const RECT maximised = frame.place;
  ASSERT_EQ(test::Shell(Click(POINT{(maximise.left + maximise.right) / 2, (maximise.top + maximise.bottom) / 2})), 0);
  ASSERT_TRUE(editor.WaitForPlaces([&](const std::string&) {
    const std::optional<tagShownWindow> now = MainWindow(editor);
    return now && Width(now->place) < Width(maximised);
  })) << desktop.Failed(editor, "restored");
  frame = *MainWindow(editor);
  ASSERT_TRUE(editor.ShownOnServer(frame.place)) << desktop.Failed(editor, "restored on the server");

  // The requests sent to the root window's manager, as the manager receives them.
  CRootRequests requests;
  ASSERT_TRUE(requests.Open());

  // The button goes down on the caption and stays down until the manager has the request: a
  // person's drag goes on for longer than the program takes to ask.
  const POINT grab{frame.place.left + Width(frame.place) / 2, frame.place.top + 8};
  ASSERT_EQ(test::Shell("xdotool mousemove " + std::to_string(grab.x) + " " + std::to_string(grab.y) + " mousedown 1"), 0);
  const bool asked = test::WaitFor([&] { return requests.Seen("_NET_WM_MOVERESIZE"); }, 30);
  EXPECT_TRUE(asked) << "no move asked of the window manager";
  ASSERT_EQ(test::Shell("xdotool mousemove_relative -- 40 30 sleep 0.2 mousemove_relative -- 40 30 sleep 0.2 "
                        "mousemove_relative -- 40 30 sleep 0.2 mouseup 1"),
            0);
  const RECT moved{frame.place.left + 120, frame.place.top + 90, frame.place.right + 120, frame.place.bottom + 90};
  EXPECT_TRUE(editor.WaitForPlaces([&](const std::string&) {
    const std::optional<tagShownWindow> now = MainWindow(editor);
    return now && now->place.left == moved.left && now->place.top == moved.top;
  })) << desktop.Failed(editor, "moved");
  EXPECT_TRUE(editor.ShownOnServer(moved)) << desktop.Failed(editor, "moved on the server");

  // Where the program believes the window is, a click there reaches it: File opens.
  const RECT file = *PartOf(*MainWindow(editor), "menu 0");
  ASSERT_EQ(test::Shell(Click(POINT{(file.left + file.right) / 2, (file.top + file.bottom) / 2})), 0);
  EXPECT_TRUE(editor.WaitForPlaces([](const std::string& places) { return places.find("\nitem ") != std::string::npos; }))
      << desktop.Failed(editor, "File opened");
}

// ---------------------------------------------------------------------------------------------
// A screen at 192 DPI, as its desktop says (Xft.dpi): the interface at twice its size at 96.

struct Measured {
  LONG menuHeight = 0;
  LONG paneWidth = 0;
  SIZE settings{};
};

void MeasureAt(int dpi, int chinese, Measured& measured) {
  SCOPED_TRACE(std::to_string(dpi) + " DPI");
  CDesktop desktop;
  if (!desktop.Start("2880x1800", dpi)) return;
  desktop.Language(chinese);
  const std::string resources = "Xft.dpi:\t" + std::to_string(dpi) + "\n";
  ASSERT_EQ(test::Shell("xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER '" + resources + "'"), 0);
  CRunningEditor editor(desktop.Program(), desktop.Folder());
  ASSERT_TRUE(editor.WaitForPlaces(ShowsFrame)) << editor.Places();
  const tagShownWindow frame = *MainWindow(editor);
  measured.menuHeight = Height(*PartOf(frame, "menu 0"));
  const std::optional<tagShownWindow> pane = Shown(editor, "204");
  ASSERT_TRUE(pane.has_value()) << editor.Places();
  measured.paneWidth = Width(pane->place);
  ASSERT_TRUE(SendKeysWithin(editor, frame.place, "ctrl+n")) << desktop.Failed(editor, "keys for ctrl+n");
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) { return Lists(places, "6005 Edit "); }))
      << desktop.Failed(editor, "ctrl+n");
  const RECT settings = CaptionedWindowHolding(editor.Windows(), "6005")->place;
  measured.settings = SIZE{Width(settings), Height(settings)};
  desktop.Failed(editor, "settings at " + std::to_string(dpi));  // the picture, for a person to look at
  ASSERT_TRUE(Inside(settings, frame.place)) << desktop.Failed(editor, "settings inside the screen");
}

void ExpectTwice(LONG at192, LONG at96, const char* what) {
  EXPECT_NEAR(static_cast<double>(at192) / at96, 2.0, 0.08) << what << ": " << at96 << " at 96 DPI, " << at192 << " at 192";
}

class DesktopsDisplayAtDpi : public ::testing::TestWithParam<int> {};

TEST_P(DesktopsDisplayAtDpi, InterfaceTwiceAsLargeAt192Dpi) {
  Measured at96;
  Measured at192;
  MeasureAt(96, GetParam(), at96);
  if (HasFatalFailure() || IsSkipped()) return;
  MeasureAt(192, GetParam(), at192);
  if (HasFatalFailure() || IsSkipped()) return;
  ExpectTwice(at192.menuHeight, at96.menuHeight, "menu bar");
  ExpectTwice(at192.paneWidth, at96.paneWidth, "attribute pane");
  ExpectTwice(at192.settings.cx, at96.settings.cx, "project settings' width");
  ExpectTwice(at192.settings.cy, at96.settings.cy, "project settings' height");
}

INSTANTIATE_TEST_SUITE_P(DesktopsDisplay, DesktopsDisplayAtDpi, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) { return info.param ? "Chinese" : "English"; });

// ---------------------------------------------------------------------------------------------
// A German keyboard: AltGr pressed and let go alone is no Alt, so the next letter is no
// mnemonic of the menu bar.

TEST(DesktopsDisplay, AltGrAloneLeavesTheMenuBarAlone) {
  CDesktop desktop;
  if (!desktop.Start()) return;
  if (!test::OnPath("setxkbmap")) GTEST_SKIP() << "setxkbmap is not installed";
  ASSERT_EQ(test::Shell("setxkbmap de"), 0);
  CRunningEditor editor(desktop.Program(), desktop.Folder());
  ASSERT_TRUE(editor.WaitForPlaces(ShowsFrame)) << editor.Places();
  const tagShownWindow frame = *MainWindow(editor);
  // A lone Alt then "f" opens File: the keys reach the editor and the check below can fail.
  ASSERT_TRUE(SendKeysWithin(editor, frame.place, "alt f")) << desktop.Failed(editor, "keys for alt f");
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) { return places.find("\nitem ") != std::string::npos; }))
      << desktop.Failed(editor, "alt f");
  ASSERT_TRUE(SendKeysWithin(editor, frame.place, "Escape Escape")) << desktop.Failed(editor, "escape");
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) { return places.find("\nitem ") == std::string::npos; }))
      << desktop.Failed(editor, "menu closed");

  // AltGr alone, then "f", then Ctrl+N: the project settings open, no menu on the way.
  ASSERT_TRUE(SendKeysWithin(editor, frame.place, "ISO_Level3_Shift f ctrl+n")) << desktop.Failed(editor, "keys");
  bool menuSeen = false;
  EXPECT_TRUE(editor.WaitForPlaces([&](const std::string& places) {
    menuSeen = menuSeen || places.find("\nitem ") != std::string::npos;
    return Lists(places, "6005 Edit ");
  })) << desktop.Failed(editor, "ctrl+n after altgr");
  EXPECT_FALSE(menuSeen) << "AltGr opened the menu bar";
}

}  // namespace
}  // namespace editor_test
