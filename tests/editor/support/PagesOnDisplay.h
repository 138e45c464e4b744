// The running editor's screen windows and pages as a person sees them: which screen window is
// in front and its view, the page the page list names, and whether the view shows the page as
// `tvx render-editor` draws it; the page list and Ctrl+S driven until they took.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "editor/support/EditorOnDisplay.h"
#include "support/ToolRun.h"

namespace editor_test {

// The helpers are the fixture's own: a test file of another fixture may have helpers of the same
// names in its own namespace, and the test files are compiled in batches.
class PagesDisplay : public EditorDisplay {
 protected:
  static constexpr char kPageList[] = "6501";
  // Longer than any black line of the bars; the page's frame is as wide as the panel's screen.
  static constexpr LONG kFrameRun = 400;
  // The sample's pages show clocks and the times of saved samples: a few digits that differ
  // between the drawing and the display.
  static constexpr int kClockPixels = 3000;

  // The front screen window (the first MDI child listed, ids from 65280) and the view inside it.
  struct tagScreenWindow {
    RECT frame{};
    RECT view{};
  };

  static std::optional<tagScreenWindow> FrontScreen(const std::vector<tagShownWindow>& windows) {
    for (std::size_t i = 0; i < windows.size(); ++i) {
      const int id = std::atoi(windows[i].id.c_str());
      if (id < 65280 || id >= 65535 || windows[i].className != "AfxWnd") continue;
      for (std::size_t j = i + 1; j < windows.size(); ++j)
        if (windows[j].id == "59648") return tagScreenWindow{windows[i].place, windows[j].place};
      return std::nullopt;
    }
    return std::nullopt;
  }

  static std::optional<RECT> MdiClient(const std::vector<tagShownWindow>& windows) {
    for (const tagShownWindow& window : windows)
      if (window.id == "59648" && window.className == "MDICLIENT") return window.place;
    return std::nullopt;
  }

  // A maximised screen window fills the main window's client area, up to its own border.
  static bool FillsTheClientArea(const std::vector<tagShownWindow>& windows) {
    constexpr LONG kBorder = 2;
    const std::optional<tagScreenWindow> front = FrontScreen(windows);
    const std::optional<RECT> client = MdiClient(windows);
    return front && client && front->frame.left <= client->left + kBorder && front->frame.top <= client->top + kBorder &&
           front->frame.right >= client->right - kBorder && front->frame.bottom >= client->bottom - kBorder;
  }

  // The row a drop-down list (by id) shows chosen; -1 when none is or the list does not show.
  static int ChosenRow(const std::string& places, const std::string& id) {
    const std::size_t line = places.find("\n" + id + " ");
    if (line == std::string::npos) return -1;
    const std::size_t next = places.find('\n', line + 1);
    if (next == std::string::npos || places.compare(next + 1, 7, "chosen ") != 0) return -1;
    return std::atoi(places.c_str() + next + 8);
  }

  bool Started(CRunningEditor& editor) {
    // The window of the page the project was left on, whichever that is.
    if (!editor.WaitForPlaces([](const std::string& places) { return FrontScreen(ParsePlaces(places)).has_value(); }))
      return false;
    const std::optional<tagShownWindow> frame = WindowWithPart(editor.Windows(), "menu 0");
    if (!frame || !editor.ShownOnServer(frame->place)) return false;
    m_frame = frame->place;
    return true;
  }
  RECT View(const CRunningEditor& editor) const {
    const std::optional<tagScreenWindow> front = FrontScreen(editor.Windows());
    return front ? front->view : RECT{};
  }
  // A display point of a panel point (zoom 1, not scrolled): past the view's border and the
  // screen's margin.
  std::string At(const CRunningEditor& editor, int x, int y) const {
    const RECT view = View(editor);
    return std::to_string(view.left + 2 + x) + " " + std::to_string(view.top + 2 + y);
  }
  // The mouse away from the view, so that no control shows hot.
  bool MouseAway() const {
    return test::Shell("xdotool mousemove " + std::to_string(m_frame.right - 5) + " " + std::to_string(m_frame.bottom - 5)) ==
           0;
  }

  // Pixels of the page, as the front view shows it, that differ from `tvx render-editor`'s
  // drawing of the screen; -1 when either picture could not be had. The drawing's window is of
  // another size than the one on the display: the page is found in each by the black frame the
  // view draws around it, the first long black line from the top.
  int ViewDiffersFromDrawing(const CRunningEditor& editor, int screen) {
    const std::string drawn = m_folder / ("drawn-" + std::to_string(screen) + ".png");
    if (!std::filesystem::exists(drawn) &&
        tool_test::RunProgram(TAVOLEX_TVX, "render-editor '" + m_project + "' '" + drawn + "' --screen " +
                                               std::to_string(screen))
                .exitCode != 0)
      return -1;
    test::Picture expected;
    if (!test::ReadPng(drawn, expected)) return -1;
    const std::string dump = m_folder / "screen.xwd";
    test::Picture shown;
    if (test::Shell("xwd -root -silent -out '" + dump + "'") != 0 || !test::ReadWindowDump(dump, shown)) return -1;
    const RECT view = View(editor);
    const std::optional<RECT> onScreen = PageFrame(shown, view);
    const std::optional<RECT> inDrawing = PageFrame(expected, RECT{0, 0, expected.width, expected.height});
    if (!onScreen || !inDrawing) return -1;
    test::Picture page;
    page.width = static_cast<int>(std::min(onScreen->right - onScreen->left, inDrawing->right - inDrawing->left));
    page.height = static_cast<int>(std::min(onScreen->bottom - onScreen->top, inDrawing->bottom - inDrawing->top));
    for (int y = 0; y < page.height; ++y)
      for (int x = 0; x < page.width; ++x)
        page.pixels.push_back(expected.At(static_cast<int>(inDrawing->left) + x, static_cast<int>(inDrawing->top) + y));
    return test::DifferentPixels(shown, static_cast<int>(onScreen->left), static_cast<int>(onScreen->top), page);
  }
  // The first black line of at least kFrameRun pixels inside `area`, from the top: its left end,
  // and how far it and the black line down from there reach.
  static std::optional<RECT> PageFrame(const test::Picture& picture, RECT area) {
    area.right = std::min<LONG>(area.right, picture.width);
    area.bottom = std::min<LONG>(area.bottom, picture.height);
    const auto black = [&](LONG x, LONG y) { return picture.At(static_cast<int>(x), static_cast<int>(y)) == 0; };
    for (LONG y = std::max<LONG>(area.top, 0); y < area.bottom; ++y)
      for (LONG x = std::max<LONG>(area.left, 0); x < area.right; ++x) {
        if (!black(x, y)) continue;
        LONG right = x;
        while (right < area.right && black(right, y)) ++right;
        if (right - x < kFrameRun) {
          x = right;
          continue;
        }
        LONG bottom = y;
        while (bottom < area.bottom && black(x, bottom)) ++bottom;
        return RECT{x, y, right, bottom};
      }
    return std::nullopt;
  }
  // Waits until the front view shows what the drawing of the screen shows (the page list then
  // names it): the repaint follows the switch by a moment.
  bool ShowsScreen(CRunningEditor& editor, int screen) {
    int differing = -1;
    // The screen is read again and again: a repaint does not rewrite the places.
    const bool shown = test::WaitFor(
        [&] {
          if (ChosenRow(editor.Places(), kPageList) != screen) return false;
          differing = ViewDiffersFromDrawing(editor, screen);
          return differing >= 0 && differing <= kClockPixels;
        },
        kWaitLimitMs / 1000);
    if (!shown) std::printf("screen %d: %d pixels of the view differ from its drawing\n", screen, differing);
    return shown;
  }

  // The page list opened with a click and its row `screen` chosen.
  static bool PickPage(CRunningEditor& editor, int screen) {
    for (int attempt = 0; attempt < 3 && ChosenRow(editor.Places(), kPageList) != screen; ++attempt)
      if (ChooseRow(editor, kPageList, "row " + std::to_string(screen)))
        editor.WaitForPlaces([&](const std::string& places) { return ChosenRow(places, kPageList) == screen; });
    return ChosenRow(editor.Places(), kPageList) == screen;
  }

  // Ctrl+S until the saved project has `screen` as its current one.
  bool SavedOnScreen(CRunningEditor& editor, int screen) {
    const std::string current = "(current " + std::to_string(screen) + ",";
    for (int attempt = 0; attempt < 3; ++attempt) {
      if (!SendKeysWhenFocused(editor, "ctrl+s")) return false;
      if (editor.WaitForPlaces([&](const std::string&) {
            return tool_test::RunProgram(TAVOLEX_TVX, "dump '" + m_project + "'").output.find(current) != std::string::npos;
          }))
        return true;
    }
    return false;
  }

  std::string m_project;
  RECT m_frame{};
};

}  // namespace editor_test
