// The demo frame on a real X server (Xvfb of its own): the frame the layer draws is
// maximised and restored by its button and closed by its window menu, takes the
// middle button and both wheels, hears when another program takes the focus, follows a
// window manager's minimise and activation, and ends on SIGTERM.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "support/DisplayServer.h"

namespace {

// The last "NAME at=L,T,R,B" line of each name.
std::map<std::string, RECT> Places(const std::string& output) {
  std::map<std::string, RECT> places;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t at = line.find(" at=");
    long l = 0, t = 0, r = 0, b = 0;
    if (at == std::string::npos || std::sscanf(line.c_str() + at + 4, "%ld,%ld,%ld,%ld", &l, &t, &r, &b) != 4) continue;
    places[line.substr(0, at)] = RECT{static_cast<LONG>(l), static_cast<LONG>(t), static_cast<LONG>(r), static_cast<LONG>(b)};
  }
  return places;
}

int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

std::string Centre(const RECT& r) {
  return std::to_string((r.left + r.right) / 2) + " " + std::to_string((r.top + r.bottom) / 2);
}

class DemoFrameDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* program : {"Xvfb", "xdotool", "xwd"})
      if (!test::OnPath(program)) GTEST_SKIP() << program << " is not installed (scripts/setup installs it)";
    ASSERT_TRUE(m_server.Start());
    m_environment.Set("DISPLAY", m_server.Display());
    m_environment.Unset("WAYLAND_DISPLAY");
    m_environment.Unset("TAVOLEX_NO_WINDOWS");
    m_environment.Set("LSAN_OPTIONS", std::string("print_suppressions=0:suppressions=") + TAVOLEX_TEST_FIXTURES +
                                          "/../support/DisplayLeaks.supp");
  }
  void TearDown() override { test::EndIfRunning(m_tvx); }

  // Starts the demo and waits until it says where everything is.
  void Start(const std::vector<std::string>& extra = {}) {
    std::vector<std::string> arguments{TAVOLEX_TVX, "demo-frame", "--show"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    m_tvx = test::Spawn(arguments, m_output);
    ASSERT_GT(m_tvx, 0);
    ASSERT_TRUE(test::WaitFor([&] { return Places(Output()).count("close") != 0; }, 60)) << Output();
    ASSERT_TRUE(test::ServerShowsWindowAt(m_tvx, Place("shown"), m_folder / "geometry.txt")) << Output();
  }
  std::string Output() const { return test::ReadText(m_output); }
  // The picture the demo draws of itself without a display at all.
  bool DrawnHeadless(test::Picture& picture) {
    const std::string headless = m_folder / "headless.png";
    test::ScopedEnvironment noDisplay;
    noDisplay.Set("TAVOLEX_NO_WINDOWS", "1");
    return test::WaitForExit(test::Spawn({TAVOLEX_TVX, "demo-frame", "--png", headless}, m_folder / "headless.txt"), 60) ==
               0 &&
           test::ReadPng(headless, picture);
  }
  RECT Place(const std::string& name) const { return Places(Output()).at(name); }
  // Waits until the output holds `part` more often than `before` times.
  bool WaitForMore(const std::string& part, int before) {
    return test::WaitFor([&] { return Count(Output(), part) > before; }, 30);
  }
  bool Act(const std::string& xdotool, const std::string& awaited) {
    const int before = Count(Output(), awaited);
    return test::Shell("xdotool " + xdotool) == 0 && WaitForMore(awaited, before);
  }
  // Acts as a person does who acts again when the first try brought nothing: the program
  // prints a window's new places as soon as it has moved it, which can be before the X
  // server (or a window manager) has, so a click can land where the window no longer is.
  // `xdotool` is asked for the command anew each try, from the places said last.
  bool ActAgainIfMissed(const std::function<std::string()>& xdotool, const std::string& awaited) {
    const int before = Count(Output(), awaited);
    for (int attempt = 0; attempt < 3; ++attempt) {
      if (test::Shell("xdotool " + xdotool()) != 0) return false;
      if (test::WaitFor([&] { return Count(Output(), awaited) > before; }, 10)) return true;
    }
    return false;
  }
  // Clicks a caption button where the program last said it is.
  bool ClickButton(const std::string& button, const std::string& awaited) {
    return ActAgainIfMissed([&] { return "mousemove " + Centre(Place(button)) + " click 1"; }, awaited);
  }

  void StartWindowManager() {
    ASSERT_GT(m_server.StartInside({"openbox", "--sm-disable"}, m_folder / "openbox.txt"), 0);
    // The manager takes the screen's root before the program starts.
    ASSERT_TRUE(test::WaitFor(
        [] { return test::Shell("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window") == 0; }, 30));
  }
  // Presses the left button at `from`, moves to `to` and lets go there, as a person drags.
  // Under a window manager the display can lose the release of a drag whose window is still
  // growing under the mouse; the person then clicks where the mouse is, which ends the drag
  // there just the same.
  bool Drag(POINT from, POINT to, const std::string& awaited) {
    const auto at = [](POINT p) { return std::to_string(p.x) + " " + std::to_string(p.y); };
    const int before = Count(Output(), awaited);
    if (test::Shell("xdotool mousemove " + at(from) + " mousedown 1 mousemove " +
                    at(POINT{(from.x + to.x) / 2, (from.y + to.y) / 2}) + " mousemove " + at(to) + " mouseup 1") != 0)
      return false;
    if (test::WaitFor([&] { return Count(Output(), awaited) > before; }, 10)) return true;
    return Act("mousemove " + at(to) + " click 1", awaited);
  }
  // Whether the program has the keyboard: a window that another program showed (the probe's)
  // takes it under a window manager, and a click gives it back only once the manager has
  // handled the click; keys sent before then go to the other window.
  bool HasKeyboard() const {
    const std::string output = Output();
    const std::size_t last = output.rfind("activateapp ");
    return last != std::string::npos && output.compare(last, 13, "activateapp 1") == 0;
  }
  // What the display's clipboard holds for a client that shows no window of its own.
  std::string ReadByDisplay() {
    const std::string output = m_folder / "xclip.txt";
    return test::Shell("timeout 30 xclip -selection clipboard -o > '" + output + "' 2>/dev/null") == 0
               ? test::ReadText(output)
               : "(xclip failed)";
  }
  // What another process finds on the clipboard.
  std::string ReadByProbe() {
    const std::string output = m_folder / "get.txt";
    const pid_t reader = test::Spawn({TAVOLEX_CLIPBOARD_PROBE, "get"}, output);
    return test::WaitForExit(reader, 60) == 0 ? test::ReadText(output) : "(probe failed)";
  }

  test::TempFolder m_folder;
  test::ScopedEnvironment m_environment;
  test::CDisplayServer m_server;
  std::string m_output = m_folder / "frame.txt";
  pid_t m_tvx = -1;
};

}  // namespace

TEST_F(DemoFrameDisplayTest, ShowsAsDrawnHeadlessAndEndsOnSigterm) {
  Start();
  const RECT shown = Place("shown");
  const std::string dump = m_folder / "screen.xwd";
  ASSERT_EQ(test::Shell("xwd -root -silent -out " + dump), 0);
  // Frame, caption and menu bar included: the program draws them on the display by itself.
  test::Picture screen, drawn;
  ASSERT_TRUE(test::ReadWindowDump(dump, screen));
  ASSERT_TRUE(DrawnHeadless(drawn));
  EXPECT_EQ(drawn.width, shown.right - shown.left);
  EXPECT_EQ(test::DifferentPixels(screen, shown.left, shown.top, drawn), 0);

  kill(m_tvx, SIGTERM);
  EXPECT_EQ(test::WaitForExit(m_tvx, 60), 0);
  EXPECT_NE(Output().find("close\n"), std::string::npos) << Output();
}

TEST_F(DemoFrameDisplayTest, TheMaximiseButtonMaximisesAndRestoresAndTheCloseButtonCloses) {
  Start();
  const RECT shown = Place("shown");
  ASSERT_TRUE(ClickButton("maximise", "size kind=maximized"));
  ASSERT_TRUE(test::WaitFor([&] { return Place("maximise").left > shown.right; }, 30));
  ASSERT_TRUE(ClickButton("maximise", "size kind=restored"));
  ASSERT_TRUE(test::WaitFor([&] { return Place("close").right <= shown.right; }, 30)) << Output();
  ASSERT_TRUE(ClickButton("close", "syscommand 0xF060")) << Output();
  EXPECT_EQ(test::WaitForExit(m_tvx, 30), 0) << Output();
}

TEST_F(DemoFrameDisplayTest, AltSpaceOpensTheWindowMenuWhoseCloseCloses) {
  Start({"--lang", "zh"});
  ASSERT_TRUE(Act("key alt+space", "menu item 61536 at="));  // SC_CLOSE
  EXPECT_NE(Output().find("initmenupopup system=1"), std::string::npos);
  ASSERT_EQ(test::Shell("xdotool mousemove " + Centre(Place("menu item 61536")) + " click 1"), 0);
  EXPECT_EQ(test::WaitForExit(m_tvx, 30), 0);
  EXPECT_NE(Output().find("syscommand 0xF060"), std::string::npos) << Output();
}

TEST_F(DemoFrameDisplayTest, TheMiddleButtonAndBothWheelsArrive) {
  Start();
  const RECT client = Place("client");
  const std::string empty = std::to_string(client.left + 40) + " " + std::to_string(client.top + 60);
  ASSERT_TRUE(Act("mousemove " + empty + " click 2", "middle up at=40,60"));
  EXPECT_NE(Output().find("middle down at=40,60"), std::string::npos);
  ASSERT_TRUE(Act("click 7", "hwheel delta=120"));
  ASSERT_TRUE(Act("click 6", "hwheel delta=-120"));
  ASSERT_TRUE(Act("click 4", "wheel delta=120"));
}

// A window that moves under a still mouse gets no move of the mouse: a press that follows
// lands where the mouse is, not where it last moved within the window.
TEST_F(DemoFrameDisplayTest, APressAfterTheWindowMovedUnderAStillMouseLandsWhereTheMouseIs) {
  Start();
  const RECT shown = Place("shown");
  const RECT client = Place("client");
  ASSERT_TRUE(Act("mousemove " + std::to_string(client.left + 40) + " " + std::to_string(client.top + 60) + " click 2",
                  "middle up at=40,60"));
  const std::string window = "search --sync --name '^Demo frame$' ";
  ASSERT_TRUE(Act(window + "windowmove " + std::to_string(shown.left - 30) + " " + std::to_string(shown.top - 20),
                  "shown at=" + std::to_string(shown.left - 30) + "," + std::to_string(shown.top - 20)));
  ASSERT_TRUE(Act("click 2", "middle up at=")) << Output();
  EXPECT_NE(Output().find("middle down at=70,80\nmiddle up at=70,80\n"), std::string::npos) << Output();
}

// A program too busy to take its events at once (here: stopped) still sees each move of a
// drag where it happened, not where the mouse is by the time it gets to them.
TEST_F(DemoFrameDisplayTest, TheMovesOfADragTakenLateArriveWhereTheyHappened) {
  Start();
  const RECT client = Place("client");
  const auto at = [&](int x, int y) { return std::to_string(client.left + x) + " " + std::to_string(client.top + y); };
  ASSERT_TRUE(Act("mousemove " + at(40, 60) + " click 2", "middle up at=40,60"));
  ASSERT_EQ(kill(m_tvx, SIGSTOP), 0);
  const int drag = test::Shell("xdotool mousemove " + at(40, 60) + " mousedown 2 mousemove " + at(70, 90) +
                               " mousemove " + at(100, 120) + " mouseup 2 mousemove " + at(160, 180));
  ASSERT_EQ(kill(m_tvx, SIGCONT), 0);
  ASSERT_EQ(drag, 0);
  ASSERT_TRUE(WaitForMore("middle up at=100,120", 0)) << Output();
  const std::string output = Output();
  const std::string dragged = output.substr(output.rfind("middle down at=40,60"));
  EXPECT_NE(dragged.find("middle drag at=70,90\nmiddle drag at=100,120\nmiddle up at=100,120\n"), std::string::npos)
      << dragged;
}

TEST_F(DemoFrameDisplayTest, FocusGoingToAnotherProgramDeactivatesIt) {
  if (!test::OnPath("xlogo")) GTEST_SKIP() << "xlogo is not installed (scripts/setup installs x11-apps)";
  Start();
  ASSERT_GT(m_server.StartInside({"xlogo", "-geometry", "100x100+900+700"}, m_folder / "xlogo.txt"), 0);
  const int before = Count(Output(), "activateapp 0");
  ASSERT_EQ(test::Shell("xdotool search --sync --class xlogo windowfocus --sync"), 0);
  EXPECT_TRUE(WaitForMore("activateapp 0", before)) << Output();
}

TEST_F(DemoFrameDisplayTest, UnderAWindowManagerItShowsAsDrawnAndMinimiseAndActivateGiveTheirSizes) {
  if (!test::OnPath("openbox")) GTEST_SKIP() << "openbox is not installed (scripts/setup installs it)";
  StartWindowManager();
  Start();
  // The manager's configure makes the display's surface anew: frame and client show again.
  test::Picture drawn;
  ASSERT_TRUE(DrawnHeadless(drawn));
  EXPECT_TRUE(test::WaitFor(
      [&] {
        const std::string dump = m_folder / "managed.xwd";
        test::Picture screen;
        const RECT shown = Place("shown");
        return test::Shell("xwd -root -silent -out " + dump) == 0 && test::ReadWindowDump(dump, screen) &&
               test::DifferentPixels(screen, shown.left, shown.top, drawn) == 0;
      },
      30));
  const std::string window = "search --sync --name '^Demo frame$' ";
  ASSERT_TRUE(Act(window + "windowminimize", "size kind=minimized"));
  ASSERT_TRUE(Act(window + "windowactivate", "size kind=restored"));
  kill(m_tvx, SIGTERM);
  EXPECT_EQ(test::WaitForExit(m_tvx, 60), 0);
}

// The sizing loop runs on the program's own messages while the window manager answers every
// resize: the drag ends where the mouse is let go, and the program's minimum holds.
TEST_F(DemoFrameDisplayTest, UnderAWindowManagerACornerDragSizesAndTheMinimumHolds) {
  if (!test::OnPath("openbox")) GTEST_SKIP() << "openbox is not installed (scripts/setup installs it)";
  StartWindowManager();
  Start();
  const RECT shown = Place("shown");
  ASSERT_TRUE(Drag(POINT{shown.right - 2, shown.bottom - 2}, POINT{shown.right + 58, shown.bottom + 38}, "sized at="))
      << Output();
  const RECT grown = Place("sized");
  EXPECT_EQ(grown.right - grown.left, shown.right - shown.left + 60);
  EXPECT_EQ(grown.bottom - grown.top, shown.bottom - shown.top + 40);
  EXPECT_EQ(grown.left, shown.left);

  // The program says its new size before the window manager has shown it: the next press goes
  // to the grown corner only once the server shows the frame there.
  ASSERT_TRUE(test::ServerShowsWindowAt(m_tvx, grown, m_folder / "geometry.txt")) << Output();
  const int before = Count(Output(), "sized at=");
  ASSERT_TRUE(Drag(POINT{grown.right - 2, grown.bottom - 2}, POINT{grown.left + 20, grown.top + 20}, "sized at="))
      << Output();
  ASSERT_EQ(Count(Output(), "sized at="), before + 1) << Output();
  const RECT shrunk = Place("sized");
  EXPECT_EQ(shrunk.right - shrunk.left, 360);  // the demo's minimum
  EXPECT_EQ(shrunk.bottom - shrunk.top, 260);
  EXPECT_EQ(shrunk.left, grown.left);
  kill(m_tvx, SIGTERM);
  EXPECT_EQ(test::WaitForExit(m_tvx, 60), 0);
}

// On a desktop with a window manager, where a click gives the program the keyboard back
// from the other process's window.
TEST_F(DemoFrameDisplayTest, TextIsCopiedToAndPastedFromAnotherProcess) {
  if (!test::OnPath("openbox")) GTEST_SKIP() << "openbox is not installed (scripts/setup installs it)";
  StartWindowManager();
  Start();
  const auto inEdit = [&](const std::string& then) { return "mousemove " + Centre(Place("edit")) + " " + then; };
  ASSERT_TRUE(ActAgainIfMissed([&] { return inEdit("click 1 key ctrl+a type 'typed here'"); }, "edit text=typed here"))
      << Output();
  ASSERT_EQ(test::Shell("xdotool key ctrl+a key ctrl+c"), 0);
  EXPECT_TRUE(test::WaitFor([&] { return ReadByProbe() == "typed here\n"; }, 30));

  // Ctrl+V takes what another process copied.
  int keepOffering = -1;
  const std::string putOutput = m_folder / "put.txt";
  pid_t owner = test::Spawn({TAVOLEX_CLIPBOARD_PROBE, "put", "粘贴 by keys"}, putOutput, &keepOffering);
  ASSERT_TRUE(test::WaitFor([&] { return test::ReadText(putOutput) == "put\n"; }, 60));
  // The probe says "put" once the text is its own clipboard's; its display side offers it a
  // moment later.
  ASSERT_TRUE(test::WaitFor([&] { return ReadByDisplay() == "粘贴 by keys"; }, 60)) << ReadByDisplay();
  // The program takes the offer in the background: a paste before then brings the older text,
  // and the person pastes again.
  ASSERT_TRUE(ActAgainIfMissed(
      [&] {
        test::Shell("xdotool " + inEdit("click 1"));
        test::WaitFor([&] { return HasKeyboard(); }, 30);
        return std::string("key ctrl+a key ctrl+v");
      },
      "edit text=粘贴 by keys"))
      << Output();
  close(keepOffering);
  EXPECT_EQ(test::WaitForExit(owner, 60), 0);

  // Paste in the edit's right-button menu puts back what Ctrl+X cut.
  ASSERT_TRUE(Act("key ctrl+a key ctrl+x", "edit text=\n")) << Output();
  ASSERT_TRUE(ActAgainIfMissed(
      [&] {
        // Each try opens the menu anew: a click that missed it has closed it.
        const int menus = Count(Output(), "menu item 770 at=");  // WM_PASTE
        test::Shell("xdotool " + inEdit("click 3"));
        test::WaitFor([&] { return Count(Output(), "menu item 770 at=") > menus; }, 10);
        return "mousemove " + Centre(Place("menu item 770")) + " click 1";
      },
      "edit text=粘贴 by keys"))
      << Output();
}

// Without a window manager the display gives every window it shows the keyboard: the keys
// typed after a popup menu has closed still reach the program, not the closed menu.
TEST_F(DemoFrameDisplayTest, WithoutAWindowManagerKeysStillArriveAfterAPopupMenuClosed) {
  Start();
  const auto inEdit = [&](const std::string& then) { return "mousemove " + Centre(Place("edit")) + " " + then; };
  ASSERT_TRUE(ActAgainIfMissed([&] { return inEdit("click 1 key ctrl+a type 'cut'"); }, "edit text=cut")) << Output();
  ASSERT_TRUE(Act("key ctrl+a key ctrl+x", "edit text=\n")) << Output();
  ASSERT_TRUE(ActAgainIfMissed(
      [&] {
        const int menus = Count(Output(), "menu item 770 at=");  // WM_PASTE
        test::Shell("xdotool " + inEdit("click 3"));
        test::WaitFor([&] { return Count(Output(), "menu item 770 at=") > menus; }, 10);
        return "mousemove " + Centre(Place("menu item 770")) + " click 1";
      },
      "edit text=cut"))
      << Output();
  EXPECT_TRUE(ActAgainIfMissed([&] { return inEdit("click 1 key ctrl+a type 'typed after the menu'"); },
                               "edit text=typed after the menu"))
      << Output();
}

TEST_F(DemoFrameDisplayTest, FilesDraggedFromAnotherClientArriveAsOneDrop) {
  Start();
  const std::string first = m_folder / "first file.txt";
  const std::string second = m_folder / "第二.txt";
  for (const std::string& path : {first, second}) ASSERT_EQ(test::Shell("touch '" + path + "'"), 0);
  const std::string found = m_folder / "window.txt";
  ASSERT_EQ(test::Shell("xdotool search --sync --name '^Demo frame$' > " + found), 0);
  const std::string window = test::ReadText(found).substr(0, test::ReadText(found).find('\n'));
  const RECT target = Place("drop");
  // A person's drag carries the mouse to where the files go.
  ASSERT_EQ(test::Shell("xdotool mousemove " + Centre(target)), 0);
  const pid_t source = test::Spawn({TAVOLEX_DROP_SOURCE, window, std::to_string((target.left + target.right) / 2),
                                    std::to_string((target.top + target.bottom) / 2), first, second},
                                   m_folder / "source.txt");
  EXPECT_EQ(test::WaitForExit(source, 60), 0) << test::ReadText(m_folder / "source.txt");
  ASSERT_TRUE(test::WaitFor([&] { return Output().find("drop 2: ") != std::string::npos; }, 30)) << Output();
  EXPECT_NE(Output().find("drop 2: " + first + "|" + second + "\n"), std::string::npos) << Output();
}

// A window manager that starts after the program finds the program's windows already shown:
// it reads their hints as it takes them over, adds no frame of its own (the layer draws the
// frame) and leaves them where the program put them.
TEST_F(DemoFrameDisplayTest, AWindowManagerStartedLaterAddsNoFrameOfItsOwn) {
  for (const char* program : {"openbox", "xprop"})
    if (!test::OnPath(program)) GTEST_SKIP() << program << " is not installed (scripts/setup installs it)";
  Start();
  StartWindowManager();
  const std::string extents = m_folder / "extents.txt";
  // The manager says how wide its frame around a window is once it has taken the window over.
  ASSERT_TRUE(test::WaitFor(
      [&] {
        return test::Shell("xprop -id \"$(xdotool search --name '^Demo frame$' | head -1)\" _NET_FRAME_EXTENTS > '" +
                           extents + "' 2>&1") == 0 &&
               test::ReadText(extents).find(" = ") != std::string::npos;
      },
      60))
      << test::ReadText(extents);
  EXPECT_NE(test::ReadText(extents).find(" = 0, 0, 0, 0"), std::string::npos) << test::ReadText(extents);
  EXPECT_TRUE(test::ServerShowsWindowAt(m_tvx, Place("shown"), m_folder / "geometry.txt")) << Output();
  kill(m_tvx, SIGTERM);
  EXPECT_EQ(test::WaitForExit(m_tvx, 60), 0);
}

// Without a window manager the display leaves the keyboard nowhere when the window that had
// it closes (here another program's, shown over this one): a click into this program's
// window gives it the keyboard back, as a manager's click to focus would.
TEST_F(DemoFrameDisplayTest, WithoutAWindowManagerAClickGivesTheKeyboardBackAfterAnotherProgramsWindowClosed) {
  Start();
  const std::string otherOutput = m_folder / "other.txt";
  const pid_t other = test::Spawn({TAVOLEX_TVX, "demo-frame", "--show"}, otherOutput);
  ASSERT_GT(other, 0);
  ASSERT_TRUE(test::WaitFor([&] { return Places(test::ReadText(otherOutput)).count("close") != 0; }, 60));
  ASSERT_TRUE(test::ServerShowsWindowAt(other, Places(test::ReadText(otherOutput)).at("shown"), m_folder / "other-geometry.txt"));
  kill(other, SIGTERM);
  ASSERT_EQ(test::WaitForExit(other, 60), 0);
  const auto inEdit = [&](const std::string& then) { return "mousemove " + Centre(Place("edit")) + " " + then; };
  EXPECT_TRUE(ActAgainIfMissed([&] { return inEdit("click 1 key ctrl+a type 'typed after it closed'"); },
                               "edit text=typed after it closed"))
      << Output();
}

// The caption moves the window while the left button is held, and only then: a click as quick
// as a script's (press and release at one instant, both taken before the press reaches the
// caption) leaves the window where it is when the mouse moves on, and a maximised window does
// not move by its caption at all. Keys typed after each gesture say it has been taken.
TEST_F(DemoFrameDisplayTest, TheCaptionMovesTheWindowOnlyWhileTheButtonIsHeldAndNeverWhenMaximised) {
  Start();
  const auto inEdit = [&](const std::string& then) { return "mousemove " + Centre(Place("edit")) + " " + then; };
  ASSERT_TRUE(ActAgainIfMissed([&] { return inEdit("click 1 key ctrl+a type 'a'"); }, "edit text=a")) << Output();
  // Each gesture at another place of the caption: two presses at one place make a double
  // click, which maximises.
  const auto onCaption = [&](int left) {
    const RECT minimise = Place("minimise");
    return std::to_string(minimise.left - left) + " " + std::to_string((minimise.top + minimise.bottom) / 2);
  };
  const RECT shown = Place("shown");
  ASSERT_TRUE(Act("mousemove " + onCaption(80) + " click 1 type 'b'", "edit text=ab")) << Output();
  ASSERT_TRUE(Act("mousemove_relative 60 40 mousemove_relative 60 40 type 'c'", "edit text=abc")) << Output();
  EXPECT_EQ(Place("shown").left, shown.left) << Output();
  EXPECT_EQ(Place("shown").top, shown.top) << Output();

  // A drag held as a person holds it (the display lets go of a button when the command that
  // pressed it ends, so one command presses, moves and lets go). A busy program may take the
  // press only after the moves: the person drags again.
  const std::string drag =
      " mousedown 1 sleep 0.5 mousemove_relative 30 20 sleep 0.2 mousemove_relative 30 20 sleep 0.2 mouseup 1";
  for (int attempt = 0; attempt < 3 && Place("shown").left == shown.left; ++attempt) {
    ASSERT_EQ(test::Shell("xdotool mousemove " + onCaption(200 + 20 * attempt) + drag), 0);
    test::WaitFor([&] { return Place("shown").left == shown.left + 60; }, 10);
  }
  // The window follows each move; once one move after the press is taken, the last puts it
  // where the drag ends.
  EXPECT_TRUE(test::WaitFor([&] { return Place("shown").left == shown.left + 60; }, 30)) << Output();
  EXPECT_EQ(Place("shown").top, shown.top + 40) << Output();

  ASSERT_TRUE(ClickButton("maximise", "size kind=maximized"));
  ASSERT_TRUE(test::WaitFor([&] { return Place("shown").left <= 0; }, 30)) << Output();
  const RECT maximised = Place("shown");
  ASSERT_TRUE(Act("mousemove " + onCaption(120) + drag + " type 'd'", "edit text=abcd")) << Output();
  EXPECT_EQ(Place("shown").left, maximised.left) << Output();
  EXPECT_EQ(Place("shown").top, maximised.top) << Output();
}
