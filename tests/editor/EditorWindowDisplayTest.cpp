// The editor's main window handled as a person would on a real X server: the about box
// reached through the Help menu in both languages, the caption's close button that ends the
// program with exit code 0, the restore button and the place the next start gives the
// frame, the frame's corner dragged with the mouse, a window manager started after it, and
// one that sizes the frame itself.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdio>
#include <optional>
#include <string>

#include "editor/support/EditorOnDisplay.h"
#include "platform/win/CodePage.h"

namespace {

using editor_test::CaptionedWindowHolding;
using editor_test::Centre;
using editor_test::CRunningEditor;
using editor_test::EditorDisplay;
using editor_test::ShowsAbout;
using editor_test::ShowsFrame;
using editor_test::tagShownWindow;
using editor_test::WindowWithPart;
using test::Shell;

constexpr char kAboutItem[] = "item 57664";

bool ShowsFramesMenu(const std::string& places) {
  return ShowsFrame(places) && WindowWithPart(editor_test::ParsePlaces(places), "menu 0").has_value();
}
bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
std::string Describe(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

class EditorWindowDisplay : public EditorDisplay, public ::testing::WithParamInterface<const char*> {};

// On the screen the frame shows its caption in the active colour and the workspace its own
// grey: the program draws its frame and its MDI client by itself, without being asked for a
// picture.
TEST_F(EditorDisplay, TheFrameAndTheWorkspaceShowOnTheScreen) {
  CRunningEditor editor(m_program, m_folder.Path());
  ASSERT_TRUE(editor.WaitForPlaces(ShowsFramesMenu)) << editor.Places();
  const tagShownWindow frame = *WindowWithPart(editor.Windows(), "menu 0");
  ASSERT_TRUE(editor.ShownOnServer(frame.place)) << editor.Places();
  const std::optional<tagShownWindow> workspace = [&]() -> std::optional<tagShownWindow> {
    for (const tagShownWindow& window : editor.Windows())
      if (window.id == "59648") return window;
    return std::nullopt;
  }();
  ASSERT_TRUE(workspace) << editor.Places();
  const RECT minimise = frame.parts.at("minimise");
  const POINT caption{minimise.left - 20, (minimise.top + minimise.bottom) / 2};
  const POINT inside{(workspace->place.left + workspace->place.right) / 2,
                     (workspace->place.top + workspace->place.bottom) / 2};
  const std::string dump = m_folder / "screen.xwd";
  test::Picture screen;
  EXPECT_TRUE(test::WaitFor(
      [&] {
        return Shell("xwd -root -silent -out '" + dump + "'") == 0 && test::ReadWindowDump(dump, screen) &&
               screen.At(caption.x, caption.y) == 0x005FB8u && screen.At(inside.x, inside.y) == 0xABABABu;
      },
      30))
      << std::hex << screen.At(caption.x, caption.y) << " " << screen.At(inside.x, inside.y);
}

// The Help menu is the bar's last, its last item opens the about box; Escape closes it and
// the caption's close button ends the program.
TEST_P(EditorWindowDisplay, AboutFromTheHelpMenuAndTheCloseButtonEnds) {
  UseLanguage(std::string(GetParam()) == "zh" ? 1 : 0);
  CRunningEditor editor(m_program, m_folder.Path());
  ASSERT_TRUE(editor.WaitForPlaces(ShowsFramesMenu)) << editor.Places();
  const tagShownWindow frame = *WindowWithPart(editor.Windows(), "menu 0");
  ASSERT_TRUE(editor.ShownOnServer(frame.place)) << editor.Places();
  int last = 0;
  while (frame.parts.count("menu " + std::to_string(last + 1))) ++last;
  ASSERT_EQ(Shell("xdotool mousemove " + Centre(frame.parts.at("menu " + std::to_string(last))) + " click 1"), 0);
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& p) { return p.find(kAboutItem) != std::string::npos; }))
      << editor.Places();
  const std::optional<tagShownWindow> menu = WindowWithPart(editor.Windows(), kAboutItem);
  ASSERT_TRUE(menu);
  ASSERT_EQ(Shell("xdotool mousemove " + Centre(menu->parts.at(kAboutItem)) + " click 1"), 0);
  ASSERT_TRUE(editor.WaitForPlaces(ShowsAbout)) << editor.Places();

  ASSERT_TRUE(SendKeysWhenFocused(editor, "Escape")) << editor.Places();
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& p) { return !ShowsAbout(p) && ShowsFrame(p); }))
      << editor.Places();
  ASSERT_EQ(Shell("xdotool mousemove " + Centre(frame.parts.at("close")) + " click 1"), 0);
  EXPECT_EQ(editor.WaitForExit(), 0);
}

// On the screen the about box is exactly the picture the developers' tool draws of it in the
// same language.
TEST_P(EditorWindowDisplay, AboutBoxOnTheScreenIsAsDrawn) {
  const std::string language = GetParam();
  UseLanguage(language == "zh" ? 1 : 0);
  CRunningEditor editor(m_program, m_folder.Path(), {"--do", "about"});
  ASSERT_TRUE(editor.WaitForPlaces(ShowsAbout)) << editor.Places();
  const std::string drawn = m_folder / "about.png";
  ASSERT_EQ(Shell(std::string("'") + TAVOLEX_TVX + "' render-dialog about --lang " + language + " '" + drawn + "'"), 0);
  const std::string dump = m_folder / "screen.xwd";
  ASSERT_EQ(Shell("xwd -root -silent -out '" + dump + "'"), 0);
  test::Picture screen, expected;
  ASSERT_TRUE(test::ReadWindowDump(dump, screen));
  ASSERT_TRUE(test::ReadPng(drawn, expected));
  const std::optional<tagShownWindow> about = CaptionedWindowHolding(editor.Windows(), "2231");
  ASSERT_TRUE(about) << editor.Places();
  EXPECT_EQ(expected.width, about->place.right - about->place.left);
  EXPECT_EQ(expected.height, about->place.bottom - about->place.top);
  EXPECT_EQ(test::DifferentPixels(screen, about->place.left, about->place.top, expected), 0);
}

// The bytes of a text as `xprop -f NAME 8x` lists them.
std::string HexList(const std::string& text) {
  std::string out;
  for (const unsigned char byte : text) {
    char one[8];
    std::snprintf(one, sizeof one, "0x%x", byte);
    out += (out.empty() ? "" : ", ") + std::string(one);
  }
  return out;
}

// In Chinese the frame's title reaches the display in UTF-8 under both of its names, the one
// a window manager reads first and the older one, each labelled as UTF-8: no reader sees the
// program's code page or UTF-8 taken for Latin-1.
TEST_F(EditorDisplay, ChineseFrameTitleIsUtf8OnTheDisplay) {
  if (!test::OnPath("xprop")) GTEST_SKIP() << "xprop is not installed (scripts/setup installs it)";
  UseLanguage(1);
  CRunningEditor editor(m_program, m_folder.Path());
  ASSERT_TRUE(editor.WaitForPlaces(ShowsFramesMenu)) << editor.Places();
  const std::string title = HexList(platform::WideToUtf8(u"人机界面软件"));
  const std::string properties = m_folder / "title.txt";
  const auto labelled = [&](const std::string& text, const char* name) {
    const std::string start = std::string(name) + "(UTF8_STRING) = ";
    for (std::size_t at = text.find(start); at != std::string::npos; at = text.find(start, at + 1)) {
      const std::string line = text.substr(at, text.find('\n', at) - at);
      if (line.find(title) != std::string::npos) return true;
    }
    return false;
  };
  EXPECT_TRUE(test::WaitFor(
      [&] {
        Shell("for w in $(xdotool search --pid " + std::to_string(editor.Pid()) +
              "); do xprop -id $w -f WM_NAME 8x -f _NET_WM_NAME 8x WM_NAME _NET_WM_NAME; done > '" + properties +
              "' 2>/dev/null");
        const std::string text = editor_test::ReadAll(properties);
        return labelled(text, "WM_NAME") && labelled(text, "_NET_WM_NAME");
      },
      60))
      << editor_test::ReadAll(properties);
  editor.Signal(SIGTERM);
  EXPECT_GE(editor.WaitForExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, EditorWindowDisplay, ::testing::Values("en", "zh"));

// A corner dragged with the left button from where the mouse is to where it goes.
int DragCorner(POINT from, POINT to) {
  const std::string start = std::to_string(from.x) + " " + std::to_string(from.y);
  const std::string halfway = std::to_string((from.x + to.x) / 2) + " " + std::to_string((from.y + to.y) / 2);
  const std::string end = std::to_string(to.x) + " " + std::to_string(to.y);
  return Shell("xdotool mousemove --sync " + start + " mousedown 1 mousemove --sync " + halfway + " mousemove --sync " +
               end + " mouseup 1");
}

// The first start shows the frame maximised; its restore button gives it its normal place,
// and closed by its button it comes back there, not maximised, at the next start.
TEST_F(EditorDisplay, RestoredFrameClosedByItsButtonStartsThereAgain) {
  RECT normal{};
  {
    CRunningEditor editor(m_program, m_folder.Path());
    ASSERT_TRUE(editor.WaitForPlaces(ShowsFramesMenu)) << editor.Places();
    const tagShownWindow maximised = *WindowWithPart(editor.Windows(), "menu 0");
    ASSERT_TRUE(editor.ShownOnServer(maximised.place)) << editor.Places();
    ASSERT_EQ(Shell("xdotool mousemove " + Centre(maximised.parts.at("maximise")) + " click 1"), 0);
    std::optional<tagShownWindow> restored;
    ASSERT_TRUE(editor.WaitForPlaces([&](const std::string& p) {
      restored = WindowWithPart(editor_test::ParsePlaces(p), "menu 0");
      return restored && !Same(restored->place, maximised.place);
    })) << editor.Places();
    normal = restored->place;
    ASSERT_TRUE(editor.ShownOnServer(normal)) << editor.Places();
    ASSERT_EQ(Shell("xdotool mousemove " + Centre(restored->parts.at("close")) + " click 1"), 0);
    ASSERT_EQ(editor.WaitForExit(), 0);
  }
  CRunningEditor again(m_program, m_folder.Path());
  ASSERT_TRUE(again.WaitForPlaces(ShowsFramesMenu)) << again.Places();
  EXPECT_TRUE(Same(WindowWithPart(again.Windows(), "menu 0")->place, normal)) << Describe(normal) << "\n"
                                                                              << again.Places();
}

// The restored frame's bottom right corner dragged by a person: far up and left it stops at
// the smallest size (900 × 600 on this 96-dpi screen) with the top left kept, then out again
// to a place the next start restores. The second drag comes back into the frame as it grows
// under the mouse and ends beyond its edge: the release still ends the drag, and the close
// button's press after it still counts.
TEST_F(EditorDisplay, CornerDragResizesTheFrameAndThePlacementComesBackAtTheNextStart) {
  RECT last{};
  {
    CRunningEditor editor(m_program, m_folder.Path());
    ASSERT_TRUE(editor.WaitForPlaces(ShowsFramesMenu)) << editor.Places();
    const tagShownWindow maximised = *WindowWithPart(editor.Windows(), "menu 0");
    ASSERT_TRUE(editor.ShownOnServer(maximised.place)) << editor.Places();
    ASSERT_EQ(Shell("xdotool mousemove " + Centre(maximised.parts.at("maximise")) + " click 1"), 0);
    RECT normal{};
    ASSERT_TRUE(editor.WaitForPlaces([&](const std::string& p) {
      const std::optional<tagShownWindow> frame = WindowWithPart(editor_test::ParsePlaces(p), "menu 0");
      normal = frame ? frame->place : RECT{};
      return frame && !Same(frame->place, maximised.place);
    })) << editor.Places();

    const RECT smallest{normal.left, normal.top, normal.left + 900, normal.top + 600};
    ASSERT_TRUE(editor.ShownOnServer(normal)) << editor.Places();
    ASSERT_EQ(DragCorner({normal.right - 2, normal.bottom - 2}, {10, 10}), 0);
    ASSERT_TRUE(editor.WaitForPlaces([&](const std::string& p) {
      const std::optional<tagShownWindow> frame = WindowWithPart(editor_test::ParsePlaces(p), "menu 0");
      return frame && Same(frame->place, smallest);
    })) << Describe(normal) << "\n" << editor.Places();

    // The next start restores only a frame as wide as the editor's first width.
    last = RECT{normal.left, normal.top, normal.left + 1262, normal.top + 650};
    ASSERT_TRUE(editor.ShownOnServer(smallest)) << editor.Places();
    ASSERT_EQ(DragCorner({smallest.right - 2, smallest.bottom - 2}, {last.right - 2, last.bottom - 2}), 0);
    ASSERT_TRUE(editor.WaitForPlaces([&](const std::string& p) {
      const std::optional<tagShownWindow> frame = WindowWithPart(editor_test::ParsePlaces(p), "menu 0");
      return frame && Same(frame->place, last);
    })) << editor.Places();

    const RECT close = WindowWithPart(editor.Windows(), "menu 0")->parts.at("close");
    ASSERT_TRUE(editor.ShownOnServer(last)) << editor.Places();
    ASSERT_EQ(Shell("xdotool mousemove " + Centre(close) + " click 1"), 0);
    ASSERT_EQ(editor.WaitForExit(), 0);
  }
  CRunningEditor again(m_program, m_folder.Path());
  ASSERT_TRUE(again.WaitForPlaces(ShowsFramesMenu)) << again.Places();
  EXPECT_TRUE(Same(WindowWithPart(again.Windows(), "menu 0")->place, last)) << again.Places();
}

// The frame's extents as the window manager reports them for the editor's window ("left,
// right, top, bottom"), or "" while it reports none.
std::string ReportedFrameExtents(pid_t editor, const std::string& scratch) {
  const std::string command = "for w in $(xdotool search --pid " + std::to_string(editor) +
                              "); do xprop -id $w _NET_FRAME_EXTENTS; done 2>/dev/null | grep ' = ' | head -1 | "
                              "sed 's/.* = //' > '" + scratch + "'";
  if (Shell(command) != 0) return "";
  std::string text = editor_test::ReadAll(scratch);
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

// A window manager (openbox) started after the editor takes its maximised frame over: it
// reports a frame of its own round the window only as wide as it draws one (none: the editor
// asked for no decorations, so one title bar shows), and the frame, its manager's frame and
// the status bar stay on the screen, where the editor says the frame is.
TEST_F(EditorDisplay, AWindowManagerStartedLaterKeepsTheFrameOnTheScreen) {
  for (const char* program : {"openbox", "xprop"})
    if (!test::OnPath(program)) GTEST_SKIP() << program << " is not installed (scripts/setup installs it)";
  CRunningEditor editor(m_program, m_folder.Path());
  ASSERT_TRUE(editor.WaitForPlaces(ShowsFramesMenu)) << editor.Places();
  const tagShownWindow before = *WindowWithPart(editor.Windows(), "menu 0");
  ASSERT_TRUE(editor.ShownOnServer(before.place)) << SeenAtFailure(editor, "shown");

  ASSERT_GT(m_server.StartInside({"openbox", "--sm-disable"}, m_folder / "openbox.txt"), 0);
  const std::string scratch = m_folder / "extents.txt";
  std::string extents;
  ASSERT_TRUE(test::WaitFor([&] { return !(extents = ReportedFrameExtents(editor.Pid(), scratch)).empty(); }, 60))
      << SeenAtFailure(editor, "taken over");
  EXPECT_EQ(extents, "0, 0, 0, 0");
  long left = 0, top = 0, right = 0, bottom = 0;
  ASSERT_EQ(std::sscanf(extents.c_str(), "%ld, %ld, %ld, %ld", &left, &right, &top, &bottom), 4) << extents;

  test::Picture screen;
  const std::string dump = m_folder / "screen.xwd";
  ASSERT_EQ(Shell("xwd -root -silent -out '" + dump + "'"), 0);
  ASSERT_TRUE(test::ReadWindowDump(dump, screen));
  const auto onTheScreen = [&](const std::string& places) {
    const std::optional<tagShownWindow> frame = WindowWithPart(editor_test::ParsePlaces(places), "menu 0");
    const std::optional<tagShownWindow> status = editor_test::Shown(editor, "207");
    return frame && status && frame->place.left - left >= 0 && frame->place.top - top >= 0 &&
           frame->place.right + right <= screen.width && frame->place.bottom + bottom <= screen.height &&
           status->place.bottom <= frame->place.bottom;
  };
  ASSERT_TRUE(editor.WaitForPlaces(onTheScreen)) << extents << SeenAtFailure(editor, "on the screen");
  const RECT after = WindowWithPart(editor.Windows(), "menu 0")->place;
  EXPECT_TRUE(editor.ShownOnServer(after)) << SeenAtFailure(editor, "where the editor says");
  editor.Signal(SIGTERM);
  EXPECT_GE(editor.WaitForExit(), 0);
}

// The frame's size as the editor says it is.
SIZE FrameSize(const std::string& places) {
  const std::optional<tagShownWindow> frame = WindowWithPart(editor_test::ParsePlaces(places), "menu 0");
  if (!frame) return SIZE{};
  return SIZE{frame->place.right - frame->place.left, frame->place.bottom - frame->place.top};
}

// Under a window manager (openbox) the restored frame is sized by the manager as a person's
// manager does it, by its own border or keys (here its configure requests): any size from the
// frame's minimum (900 × 600 on this 96-dpi screen) up to the screen, and the editor lays itself
// out at the size the manager gave. Maximised, the frame is held at the screen's size.
TEST_F(EditorDisplay, UnderAWindowManagerTheRestoredFrameSizesFromItsMinimumToTheScreen) {
  for (const char* program : {"openbox", "xwininfo", "xprop"})
    if (!test::OnPath(program)) GTEST_SKIP() << program << " is not installed (scripts/setup installs it)";
  ASSERT_GT(m_server.StartInside({"openbox", "--sm-disable"}, m_folder / "openbox.txt"), 0);
  CRunningEditor editor(m_program, m_folder.Path());
  ASSERT_TRUE(editor.WaitForPlaces(ShowsFramesMenu)) << editor.Places();
  const tagShownWindow maximised = *WindowWithPart(editor.Windows(), "menu 0");
  ASSERT_TRUE(editor.ShownOnServer(maximised.place)) << SeenAtFailure(editor, "shown");
  ASSERT_EQ(Shell("xdotool mousemove " + Centre(maximised.parts.at("maximise")) + " click 1"), 0);
  ASSERT_TRUE(editor.WaitForPlaces([&](const std::string& p) {
    const std::optional<tagShownWindow> frame = WindowWithPart(editor_test::ParsePlaces(p), "menu 0");
    return frame && !Same(frame->place, maximised.place);
  })) << SeenAtFailure(editor, "restored");
  const RECT normal = WindowWithPart(editor.Windows(), "menu 0")->place;
  ASSERT_TRUE(editor.ShownOnServer(normal)) << SeenAtFailure(editor, "restored on the server");

  test::Picture screen;
  const std::string dump = m_folder / "screen.xwd";
  ASSERT_EQ(Shell("xwd -root -silent -out '" + dump + "'"), 0);
  ASSERT_TRUE(test::ReadWindowDump(dump, screen));
  // The display's window of the frame: the editor's window as big as the frame is.
  const std::string found = m_folder / "frame-window.txt";
  ASSERT_EQ(Shell("for w in $(xdotool search --onlyvisible --pid " + std::to_string(editor.Pid()) +
                  "); do xwininfo -id $w | grep -q 'Width: " + std::to_string(normal.right - normal.left) +
                  "$' && echo $w; done | head -1 > '" + found + "'"),
            0);
  std::string window = editor_test::ReadAll(found);
  while (!window.empty() && window.back() == '\n') window.pop_back();
  ASSERT_FALSE(window.empty()) << SeenAtFailure(editor, "frame's window");

  struct Case {
    const char* step;
    SIZE asked;
    SIZE given;
  };
  const Case cases[] = {
      {"larger", {1000, 700}, {1000, 700}},
      {"below the minimum", {300, 200}, {900, 600}},
      {"beyond the screen", {screen.width + 400, screen.height + 300}, {screen.width, screen.height}},
  };
  for (const Case& k : cases) {
    ASSERT_EQ(Shell("xdotool windowsize " + window + " " + std::to_string(k.asked.cx) + " " + std::to_string(k.asked.cy)), 0);
    ASSERT_TRUE(editor.WaitForPlaces([&](const std::string& p) {
      const SIZE size = FrameSize(p);
      return size.cx == k.given.cx && size.cy == k.given.cy;
    })) << k.step << ": " << SeenAtFailure(editor, k.step);
  }

  // Maximised again, it fills the screen and the manager's border leaves it so.
  const RECT maximise = WindowWithPart(editor.Windows(), "menu 0")->parts.at("maximise");
  ASSERT_EQ(Shell("xdotool mousemove " + Centre(maximise) + " click 1"), 0);
  const std::string screenSize = std::to_string(screen.width) + " by " + std::to_string(screen.height);
  const std::string hints = m_folder / "hints.txt";
  EXPECT_TRUE(test::WaitFor(
      [&] {
        Shell("xprop -id " + window + " WM_NORMAL_HINTS > '" + hints + "'");
        const std::string text = editor_test::ReadAll(hints);
        return text.find("minimum size: " + screenSize) != std::string::npos &&
               text.find("maximum size: " + screenSize) != std::string::npos;
      },
      60))
      << editor_test::ReadAll(hints) << SeenAtFailure(editor, "maximised");
  editor.Signal(SIGTERM);
  EXPECT_GE(editor.WaitForExit(), 0);
}

}  // namespace
