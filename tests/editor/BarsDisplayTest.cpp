// The main window's bars in the real `tavolex` on an X server of its own, as a person uses
// them: a toolbar button says what it does when the mouse rests on it, the New Page button
// opens a window for the new page and a choice in the page list brings the first page's window
// back to the front; the zoom bar and Ctrl with the wheel over the screen zoom the screen; a
// click on the status bar's channel opens the download settings.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "editor/support/EditorOnDisplay.h"
#include "support/ToolRun.h"

namespace editor_test {
namespace {

constexpr const char* kNewPageButton = "button 1003";
constexpr const char* kPageList = "6501";
constexpr const char* kZoomList = "6401";
constexpr int kHundredPercentRow = 3;
constexpr const char* kStatusBar = "207";
// The download settings' Test button.
constexpr const char* kDownloadSettingsTest = "6121 ";

// The screen windows shown: the MDI children (ids from 65280 on, one per window) listed in
// the places.
int ShownScreenWindows(const std::string& places) {
  std::set<int> children;
  for (const tagShownWindow& window : ParsePlaces(places)) {
    const int id = std::atoi(window.id.c_str());
    if (id >= 65280 && id < 65535 && window.className == "AfxWnd") children.insert(id);
  }
  return static_cast<int>(children.size());
}

// The screen window in front: the first MDI child listed.
int FrontScreenWindow(const std::string& places) {
  for (const tagShownWindow& window : ParsePlaces(places)) {
    const int id = std::atoi(window.id.c_str());
    if (id >= 65280 && id < 65535 && window.className == "AfxWnd") return id;
  }
  return 0;
}

// The place of a shown control by id, for a click.
std::optional<RECT> PlaceOf(const CRunningEditor& editor, const std::string& id) {
  const std::optional<tagShownWindow> shown = Shown(editor, id);
  return shown ? std::optional<RECT>(shown->place) : std::nullopt;
}

// A row of the open list of the drop-down list `id`.
std::optional<RECT> RowOf(const CRunningEditor& editor, const std::string& id, int row) {
  const std::optional<tagShownWindow> shown = Shown(editor, id);
  const std::string part = "row " + std::to_string(row);
  if (!shown || !shown->parts.count(part)) return std::nullopt;
  return shown->parts.at(part);
}

// The row the drop-down list `id` shows chosen, or -1.
int ChosenRow(const std::string& places, const std::string& id) {
  const std::size_t line = places.find("\n" + id + " ");
  if (line == std::string::npos) return -1;
  const std::size_t next = places.find('\n', line + 1);
  if (next == std::string::npos || places.compare(next + 1, 7, "chosen ") != 0) return -1;
  return std::atoi(places.c_str() + next + 8);
}

// The screen view's window: the pane (59648) that is not the MDI client.
RECT ViewPlace(const CRunningEditor& editor) {
  RECT place{};
  for (const tagShownWindow& window : editor.Windows())
    if (window.id == "59648" && window.className != "MDICLIENT") place = window.place;
  return place;
}

using BarsDisplay = EditorDisplay;

TEST_F(BarsDisplay, NewPageButtonAndPageList) {
  const std::string project = m_folder / "s.RVLM";
  ASSERT_EQ(tool_test::RunProgram(TAVOLEX_TVX, "new --device 2020 --plc 2001 --sample '" + project + "'").exitCode, 0);
  CRunningEditor editor(m_program, m_folder.Path(), {project});
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) {
    return ShownScreenWindows(places) == 1 && places.find(kNewPageButton) != std::string::npos;
  })) << editor.Places();

  const std::optional<tagShownWindow> frame = WindowWithPart(editor.Windows(), "menu 0");
  ASSERT_TRUE(frame);
  ASSERT_TRUE(editor.ShownOnServer(frame->place)) << editor.Places();

  // The mouse rests on the New Page button: its tip says so; the mouse moved off the bars
  // takes it away. (A move that came before the editor took input is made again.)
  const RECT newPage = WindowWithPart(editor.Windows(), kNewPageButton)->parts.at(kNewPageButton);
  bool tipShown = false;
  for (int attempt = 0; attempt < 3 && !tipShown; ++attempt) {
    ASSERT_EQ(test::Shell("xdotool mousemove " + std::to_string(newPage.left + 3) + " " +
                          std::to_string(newPage.top + 3) + " mousemove " + Centre(newPage)),
              0);
    tipShown = editor.WaitForPlaces([](const std::string& places) { return Lists(places, "text New Page"); });
  }
  ASSERT_TRUE(tipShown) << SeenAtFailure(editor, "tip");
  ASSERT_EQ(test::Shell("xdotool mousemove " + Centre(ViewPlace(editor))), 0);
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) { return !Lists(places, "text New Page"); }))
      << SeenAtFailure(editor, "tip gone");

  // The New Page button: a second screen window shows (a click that missed is made again).
  bool added = false;
  for (int attempt = 0; attempt < 3 && !added; ++attempt) {
    const RECT button = WindowWithPart(editor.Windows(), kNewPageButton)->parts.at(kNewPageButton);
    ASSERT_EQ(test::Shell("xdotool mousemove " + Centre(button) + " click 1"), 0);
    added = editor.WaitForPlaces([](const std::string& places) { return ShownScreenWindows(places) >= 2; });
  }
  ASSERT_TRUE(added) << editor.Places();

  // The page list: opened with a click, its first page chosen with the mouse; the first page's
  // window comes to the front (the children are listed front first).
  std::optional<tagShownWindow> list;
  for (const tagShownWindow& window : editor.Windows())
    if (window.id == kPageList) list = window;
  ASSERT_TRUE(list) << editor.Places();
  // The new page's window is in front: not the first page's (each window has its own number,
  // the sample's other pages' hidden windows theirs).
  ASSERT_GT(FrontScreenWindow(editor.Places()), 65280) << editor.Places();
  ASSERT_TRUE(ClickUntil(editor, [&] { return PlaceOf(editor, kPageList); },
                         [](const std::string& places) { return Lists(places, "row 0 "); }))
      << SeenAtFailure(editor, "page list opened");
  ASSERT_TRUE(ClickUntil(editor, [&] { return RowOf(editor, kPageList, 0); }, [](const std::string& places) {
    return !Lists(places, "row 0 ") && FrontScreenWindow(places) == 65280;
  })) << SeenAtFailure(editor, "first page chosen");
  // The project now has an unsaved page, so a polite end would wait on the save question:
  // the test ends the editor it started outright.
  editor.Signal(SIGKILL);
  editor.WaitForExit();
}

// Pixels of the screen view's window that differ from `before` (the view's pixels taken
// earlier), or -1 when no screenshot could be read.
int ViewPixelsChanged(const std::string& dump, const RECT& view, const std::vector<std::uint32_t>& before,
                      std::vector<std::uint32_t>* now = nullptr) {
  test::Picture screen;
  if (test::Shell("xwd -root -silent -out '" + dump + "'") != 0 || !test::ReadWindowDump(dump, screen)) return -1;
  std::vector<std::uint32_t> pixels;
  for (LONG y = view.top; y < view.bottom && y < static_cast<LONG>(screen.height); ++y)
    for (LONG x = view.left; x < view.right && x < static_cast<LONG>(screen.width); ++x)
      pixels.push_back(screen.At(static_cast<int>(x), static_cast<int>(y)));
  int changed = 0;
  for (std::size_t i = 0; i < pixels.size(); ++i) changed += i >= before.size() || pixels[i] != before[i] ? 1 : 0;
  if (now) *now = std::move(pixels);
  return changed;
}

// A rate chosen in the zoom bar zooms the screen; a click on the status bar's channel opens
// the download settings, which Escape closes.
TEST_F(BarsDisplay, ZoomBarAndTheStatusBarsChannel) {
  const std::string project = m_folder / "s.RVLM";
  ASSERT_EQ(tool_test::RunProgram(TAVOLEX_TVX, "new --device 2020 --plc 2001 --sample '" + project + "'").exitCode, 0);
  CRunningEditor editor(m_program, m_folder.Path(), {project});
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) {
    return ShownScreenWindows(places) == 1 && ChosenRow(places, kZoomList) == kHundredPercentRow;
  })) << SeenAtFailure(editor, "open");
  const std::optional<tagShownWindow> frame = WindowWithPart(editor.Windows(), "menu 0");
  ASSERT_TRUE(frame && editor.ShownOnServer(frame->place)) << SeenAtFailure(editor, "frame shown");
  const RECT view = ViewPlace(editor);
  const std::string dump = m_folder / "screen.xwd";
  std::vector<std::uint32_t> atHundred;
  ASSERT_GE(ViewPixelsChanged(dump, view, {}, &atHundred), 0);

  // 200 % from the zoom bar's list, with the mouse.
  ASSERT_TRUE(ClickUntil(editor, [&] { return PlaceOf(editor, kZoomList); },
                         [](const std::string& places) { return Lists(places, "row 5 "); }))
      << SeenAtFailure(editor, "zoom list opened");
  ASSERT_TRUE(ClickUntil(editor, [&] { return RowOf(editor, kZoomList, 5); }, [](const std::string& places) {
    return ChosenRow(places, kZoomList) == 5 && !Lists(places, "row 5 ");
  })) << SeenAtFailure(editor, "200 % chosen");
  // The screen shows larger: much of the view changes (the wait ends as soon as it has).
  ASSERT_TRUE(test::WaitFor([&] { return ViewPixelsChanged(dump, view, atHundred) > 1000; }, 30))
      << SeenAtFailure(editor, "screen zoomed from the bar");

  // The status bar's channel (its left part) opens the download settings.
  ASSERT_TRUE(ClickUntil(
      editor,
      [&]() -> std::optional<RECT> {
        const std::optional<RECT> bar = PlaceOf(editor, kStatusBar);
        if (!bar) return std::nullopt;
        return RECT{bar->left + 20, bar->top + 5, bar->left + 40, bar->bottom - 5};
      },
      [](const std::string& places) { return Lists(places, kDownloadSettingsTest); }))
      << SeenAtFailure(editor, "channel clicked");
  ASSERT_TRUE(SendKeysWhenFocused(editor, "Escape")) << editor.Places();
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) { return !Lists(places, kDownloadSettingsTest); }))
      << SeenAtFailure(editor, "download settings closed");
  editor.Signal(SIGTERM);
  EXPECT_GE(editor.WaitForExit(), 0);
}

// Ctrl with the wheel over the screen steps the zoom bar's rate (up: larger) and the screen
// follows.
TEST_F(BarsDisplay, CtrlWheelOverTheScreenStepsTheZoom) {
  const std::string project = m_folder / "s.RVLM";
  ASSERT_EQ(tool_test::RunProgram(TAVOLEX_TVX, "new --device 2020 --plc 2001 --sample '" + project + "'").exitCode, 0);
  CRunningEditor editor(m_program, m_folder.Path(), {project});
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) {
    return ShownScreenWindows(places) == 1 && ChosenRow(places, kZoomList) == kHundredPercentRow;
  })) << SeenAtFailure(editor, "open");
  const std::optional<tagShownWindow> frame = WindowWithPart(editor.Windows(), "menu 0");
  ASSERT_TRUE(frame && editor.ShownOnServer(frame->place)) << SeenAtFailure(editor, "frame shown");
  const RECT view = ViewPlace(editor);
  const std::string dump = m_folder / "screen.xwd";
  std::vector<std::uint32_t> atHundred;
  ASSERT_GE(ViewPixelsChanged(dump, view, {}, &atHundred), 0);
  // Ctrl and the wheel up over the screen: 150 %; a notch that went nowhere is turned again.
  bool stepped = false;
  for (int attempt = 0; attempt < 3 && !stepped; ++attempt) {
    ASSERT_EQ(test::Shell("xdotool mousemove " + Centre(view) + " keydown ctrl click 4 keyup ctrl"), 0);
    stepped = editor.WaitForPlaces([](const std::string& places) { return ChosenRow(places, kZoomList) >= 4; });
  }
  ASSERT_TRUE(stepped) << SeenAtFailure(editor, "ctrl+wheel");
  EXPECT_EQ(ChosenRow(editor.Places(), kZoomList), 4);
  EXPECT_TRUE(test::WaitFor([&] { return ViewPixelsChanged(dump, view, atHundred) > 1000; }, 30))
      << SeenAtFailure(editor, "screen zoomed by the wheel");

  editor.Signal(SIGTERM);
  EXPECT_GE(editor.WaitForExit(), 0);
}

// Where a bar shows, by id.
std::optional<RECT> BarPlace(const std::vector<tagShownWindow>& windows, const std::string& id) {
  for (const tagShownWindow& window : windows)
    if (window.id == id) return window.place;
  return std::nullopt;
}

// The bars in their fixed arrangement: rows 200 | 203; 201 | page list | zoom | 208 | 209;
// 202, each row under the one before. In a row each bar lies right of the one before it, or,
// where the frame is too narrow for the row, starts a line of its own under it at the left
// edge of the bars; every bar ends inside `frame` when one is given.
std::string ArrangementFault(const std::string& places, const std::optional<RECT>& frame = std::nullopt) {
  const std::vector<tagShownWindow> windows = ParsePlaces(places);
  const std::vector<std::vector<std::string>> rows = {{"200", "203"}, {"201", "206", "205", "208", "209"}, {"202"}};
  const std::optional<RECT> first = BarPlace(windows, "200");
  if (!first) return "bar 200 does not show";
  LONG rowBottom = 0;
  for (const std::vector<std::string>& row : rows) {
    std::optional<RECT> before;
    LONG bottom = 0;
    for (const std::string& id : row) {
      const std::optional<RECT> place = BarPlace(windows, id);
      if (!place) return "bar " + id + " does not show";
      if (place->top < rowBottom) return "bar " + id + " is not under the row before";
      if (frame && (place->left < frame->left || place->right > frame->right))
        return "bar " + id + " reaches past the frame";
      const bool sameLine = before && place->top == before->top && place->left >= before->right;
      const bool newLine = before && place->top >= before->bottom && place->left == first->left;
      if (before && !sameLine && !newLine) return "bar " + id + " is neither right of the one before nor under it";
      before = place;
      bottom = std::max(bottom, place->bottom);
    }
    rowBottom = bottom;
  }
  return "";
}

// The toolbars' buttons in the places that lie outside `frame`, or "".
std::string ButtonsOutside(const std::vector<tagShownWindow>& windows, const RECT& frame) {
  std::string outside;
  int buttons = 0;
  for (const tagShownWindow& window : windows) {
    if (window.className != "ToolbarWindow32") continue;
    for (const auto& [part, place] : window.parts) {
      if (part.rfind("button ", 0) != 0) continue;
      ++buttons;
      if (place.left < frame.left || place.right > frame.right || place.top < frame.top || place.bottom > frame.bottom)
        outside += " " + part;
    }
  }
  return buttons == 0 ? "no toolbar button listed" : outside;
}

// F10 after the frame was made smaller (its restore button) lays the bars out in their fixed
// arrangement in the smaller frame (wrapped where it is narrower than the arrangement) and
// forgets the frame's place: closed by its button, the editor starts maximised again.
TEST_F(BarsDisplay, F10AfterTheFrameWasResizedPutsTheBarsBack) {
  const std::string project = m_folder / "s.RVLM";
  ASSERT_EQ(tool_test::RunProgram(TAVOLEX_TVX, "new --device 2020 --plc 2001 --sample '" + project + "'").exitCode, 0);
  RECT maximised{};
  {
    CRunningEditor editor(m_program, m_folder.Path(), {project});
    ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) {
      const std::optional<tagShownWindow> frame = WindowWithPart(ParsePlaces(places), "menu 0");
      return ShownScreenWindows(places) == 1 && frame && ArrangementFault(places, frame->place).empty();
    })) << ArrangementFault(editor.Places()) << SeenAtFailure(editor, "open");
    const tagShownWindow frame = *WindowWithPart(editor.Windows(), "menu 0");
    maximised = frame.place;
    ASSERT_TRUE(editor.ShownOnServer(frame.place)) << SeenAtFailure(editor, "frame shown");
    ASSERT_TRUE(ClickUntil(editor, [&]() -> std::optional<RECT> { return frame.parts.at("maximise"); },
                           [&](const std::string& places) {
                             const std::optional<tagShownWindow> now = WindowWithPart(ParsePlaces(places), "menu 0");
                             return now && now->place.right - now->place.left < maximised.right - maximised.left;
                           }))
        << SeenAtFailure(editor, "restored");
    const tagShownWindow restored = *WindowWithPart(editor.Windows(), "menu 0");
    ASSERT_TRUE(editor.ShownOnServer(restored.place)) << SeenAtFailure(editor, "restored shown");
    // F10; a key that went nowhere is pressed again. The bars then lie in their arrangement
    // inside the smaller frame.
    bool reset = false;
    for (int attempt = 0; attempt < 3 && !reset; ++attempt) {
      ASSERT_TRUE(SendKeysWhenFocused(editor, "F10")) << editor.Places();
      reset = editor.WaitForPlaces(
          [&](const std::string& places) { return ArrangementFault(places, restored.place).empty(); });
    }
    ASSERT_TRUE(reset) << ArrangementFault(editor.Places(), restored.place) << SeenAtFailure(editor, "F10");
    const RECT close = WindowWithPart(editor.Windows(), "menu 0")->parts.at("close");
    ASSERT_EQ(test::Shell("xdotool mousemove " + Centre(close) + " click 1"), 0);
    ASSERT_EQ(editor.WaitForExit(), 0);
  }
  CRunningEditor again(m_program, m_folder.Path(), {project});
  ASSERT_TRUE(again.WaitForPlaces([](const std::string& places) { return ShownScreenWindows(places) == 1; }))
      << SeenAtFailure(again, "second start");
  const RECT place = WindowWithPart(again.Windows(), "menu 0")->place;
  EXPECT_TRUE(place.left == maximised.left && place.top == maximised.top && place.right == maximised.right &&
              place.bottom == maximised.bottom)
      << again.Places();
  EXPECT_EQ(ArrangementFault(again.Places(), place), "");
  again.Signal(SIGTERM);
  EXPECT_GE(again.WaitForExit(), 0);
}

// A frame narrower than the bars' arrangement wraps them: at its normal width (1,260) and at
// its smallest (900, its corner dragged far up and left) every toolbar button lies inside
// the frame, the rows keep their order, and the last button of the last bar (Customized print
// settings) opens its dialog when clicked.
TEST_F(BarsDisplay, BarsWrapSoEveryButtonIsInsideANarrowFrame) {
  const std::string project = m_folder / "s.RVLM";
  ASSERT_EQ(tool_test::RunProgram(TAVOLEX_TVX, "new --device 2020 --plc 2001 --sample '" + project + "'").exitCode, 0);
  CRunningEditor editor(m_program, m_folder.Path(), {project});
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) { return ShownScreenWindows(places) == 1; }))
      << SeenAtFailure(editor, "open");
  const tagShownWindow maximised = *WindowWithPart(editor.Windows(), "menu 0");
  ASSERT_TRUE(editor.ShownOnServer(maximised.place)) << SeenAtFailure(editor, "frame shown");
  ASSERT_TRUE(ClickUntil(editor, [&]() -> std::optional<RECT> { return maximised.parts.at("maximise"); },
                         [&](const std::string& places) {
                           const std::optional<tagShownWindow> now = WindowWithPart(ParsePlaces(places), "menu 0");
                           return now && now->place.right - now->place.left == 1260;
                         }))
      << SeenAtFailure(editor, "restored");
  const RECT normal = WindowWithPart(editor.Windows(), "menu 0")->place;
  const RECT smallest{normal.left, normal.top, normal.left + 900, normal.top + 600};
  for (const RECT& frame : {normal, smallest}) {
    const std::string width = std::to_string(frame.right - frame.left);
    SCOPED_TRACE(width);
    if (frame.right != normal.right) {
      ASSERT_TRUE(editor.ShownOnServer(normal)) << SeenAtFailure(editor, "before the drag");
      const std::string corner = std::to_string(normal.right - 2) + " " + std::to_string(normal.bottom - 2);
      ASSERT_EQ(test::Shell("xdotool mousemove --sync " + corner +
                            " mousedown 1 mousemove --sync 400 300 mousemove --sync 10 10 mouseup 1"),
                0);
    }
    ASSERT_TRUE(editor.WaitForPlaces([&](const std::string& places) {
      const std::vector<tagShownWindow> windows = ParsePlaces(places);
      const std::optional<tagShownWindow> now = WindowWithPart(windows, "menu 0");
      return now && now->place.right == frame.right && now->place.bottom == frame.bottom &&
             ButtonsOutside(windows, frame).empty() && ArrangementFault(places, frame).empty();
    })) << ButtonsOutside(editor.Windows(), frame) << ArrangementFault(editor.Places(), frame)
        << SeenAtFailure(editor, "bars at " + width);
  }
  ASSERT_TRUE(editor.ShownOnServer(smallest)) << SeenAtFailure(editor, "smallest shown");
  const auto lastButton = [&]() -> std::optional<RECT> {
    const std::optional<tagShownWindow> bar = WindowWithPart(editor.Windows(), "button 1170");
    return bar ? std::optional<RECT>(bar->parts.at("button 1170")) : std::nullopt;
  };
  ASSERT_TRUE(ClickUntil(editor, lastButton, [](const std::string& places) { return Lists(places, "2291 "); }))
      << SeenAtFailure(editor, "last button clicked");
  ASSERT_TRUE(SendKeysWhenFocused(editor, "Escape")) << editor.Places();
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) { return !Lists(places, "2291 "); }))
      << SeenAtFailure(editor, "print settings closed");
  editor.Signal(SIGTERM);
  EXPECT_GE(editor.WaitForExit(), 0);
}

// On the screen the six toolbars, the page list and the zoom bar are exactly the picture the
// developers' tool draws of the editor with the same project, in the same language (the status
// bar is left out: its channel picture blinks).
class BarsAsDrawn : public EditorDisplay, public ::testing::WithParamInterface<const char*> {};

// The picture is drawn for a desktop the size of the test's screen, where the editor shows
// maximised with its rows wrapped; both show the buttons as their update handlers leave them.
TEST_P(BarsAsDrawn, BarsOnTheScreenAreAsDrawn) {
  const std::string language = GetParam();
  UseLanguage(language == "zh" ? 1 : 0);
  const std::string project = m_folder / "s.RVLM";
  ASSERT_EQ(tool_test::RunProgram(TAVOLEX_TVX, "new --device 2020 --plc 2001 --sample '" + project + "'").exitCode, 0);
  const std::string dump = m_folder / "screen.xwd";
  test::Picture screenSize;
  ASSERT_EQ(test::Shell("xwd -root -silent -out '" + dump + "'"), 0);
  ASSERT_TRUE(test::ReadWindowDump(dump, screenSize));
  const std::string desktop = std::to_string(screenSize.width) + "x" + std::to_string(screenSize.height);
  const std::string drawn = m_folder / "drawn.png";
  ASSERT_EQ(tool_test::RunProgram(TAVOLEX_TVX, "render-editor '" + project + "' '" + drawn + "' --lang " + language +
                                                   " --desktop " + desktop)
                .exitCode,
            0);
  CRunningEditor editor(m_program, m_folder.Path(), {project});
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) {
    return ShownScreenWindows(places) == 1 && ChosenRow(places, kZoomList) == kHundredPercentRow;
  })) << SeenAtFailure(editor, "open");
  const std::optional<tagShownWindow> frame = WindowWithPart(editor.Windows(), "menu 0");
  ASSERT_TRUE(frame && editor.ShownOnServer(frame->place)) << SeenAtFailure(editor, "frame shown");
  // The mouse away from the bars, so no button shows hot and no tip shows.
  ASSERT_EQ(test::Shell("xdotool mousemove " + Centre(ViewPlace(editor))), 0);

  test::Picture expected;
  ASSERT_TRUE(test::ReadPng(drawn, expected));
  // Each bar as the picture shows it at its place in the frame.
  auto differing = [&](const tagShownWindow& bar) {
    const int left = static_cast<int>(bar.place.left - frame->place.left);
    const int top = static_cast<int>(bar.place.top - frame->place.top);
    test::Picture part;
    part.width = static_cast<int>(bar.place.right - bar.place.left);
    part.height = static_cast<int>(bar.place.bottom - bar.place.top);
    if (left < 0 || top < 0 || left + part.width > expected.width || top + part.height > expected.height) return -1;
    for (int y = 0; y < part.height; ++y)
      for (int x = 0; x < part.width; ++x) part.pixels.push_back(expected.At(left + x, top + y));
    test::Picture screen;
    if (test::Shell("xwd -root -silent -out '" + dump + "'") != 0 || !test::ReadWindowDump(dump, screen)) return -1;
    return test::DifferentPixels(screen, static_cast<int>(bar.place.left), static_cast<int>(bar.place.top), part);
  };
  int bars = 0;
  for (const tagShownWindow& bar : editor.Windows()) {
    const bool toolbar = bar.className == "ToolbarWindow32";
    if (!toolbar && bar.id != "205" && bar.id != "206") continue;
    ++bars;
    SCOPED_TRACE(bar.id);
    // The server may show the last paint a moment after the program made it.
    int different = -1;
    EXPECT_TRUE(test::WaitFor([&] { return (different = differing(bar)) == 0; }, 30))
        << different << " pixels differ; " << SeenAtFailure(editor, "bar " + bar.id);
  }
  EXPECT_EQ(bars, 8) << editor.Places();
  editor.Signal(SIGTERM);
  EXPECT_GE(editor.WaitForExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, BarsAsDrawn, ::testing::Values("en", "zh"));

}  // namespace
}  // namespace editor_test
