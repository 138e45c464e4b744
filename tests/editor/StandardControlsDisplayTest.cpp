// The standard controls of the real `tavolex` on an X server of its own, driven with xdotool
// as a person would through the attribute pane of the sample's text control: a long drop-down
// list shows as many rows as its reach holds and scrolls by keys, wheel and bar to the row a
// person wants; a text row keeps its caret in view while a long text is typed and when Home
// and End move it; the project settings' read-only fields show their texts' descent. Every
// step waits on the places the editor writes, or on the screen.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "editor/support/EditorOnDisplay.h"

namespace editor_test {
namespace standard_controls {
namespace {

// The sample's first screen shows its text control (control 6) at 600,10, 120 x 30.
constexpr int kTextX = 660;
constexpr int kTextY = 25;

// A framed edit's border: the dialog frame, the client edge and the static edge.
constexpr int kFramedEdge = 6;

std::string Point(long x, long y) { return std::to_string(x) + " " + std::to_string(y); }

bool HasRow(const std::string& places, const std::string& name) { return Lists(places, "attribute " + name + " at="); }

// What a drop-down list's line says: the row it shows chosen and the rows its open list shows.
struct tagDropped {
  int chosen = -1;
  std::vector<int> rows;  // by index, top to bottom
  std::vector<RECT> places;
};

// The lines that follow the row's value field (the first edit or list after the row's
// attribute line): its chosen row and its open list's rows.
std::optional<tagDropped> Dropped(const std::string& places, const std::string& name) {
  std::istringstream lines(places);
  const std::string attribute = "attribute " + name + " at=";
  bool rowSeen = false, fieldSeen = false;
  tagDropped dropped;
  for (std::string line; std::getline(lines, line);) {
    if (!rowSeen) {
      rowSeen = line.rfind(attribute, 0) == 0;
      continue;
    }
    if (!fieldSeen) {
      fieldSeen = line.rfind("2 ", 0) == 0 || line.rfind("3 ", 0) == 0;
      continue;
    }
    long l = 0, t = 0, r = 0, b = 0;
    int index = -1;
    if (std::sscanf(line.c_str(), "chosen %d", &index) == 1) dropped.chosen = index;
    else if (std::sscanf(line.c_str(), "row %d at=%ld,%ld,%ld,%ld", &index, &l, &t, &r, &b) == 5) {
      dropped.rows.push_back(index);
      dropped.places.push_back(RECT{static_cast<LONG>(l), static_cast<LONG>(t), static_cast<LONG>(r), static_cast<LONG>(b)});
    } else
      break;
  }
  if (!fieldSeen) return std::nullopt;
  return dropped;
}

class StandardControlsDisplay : public EditorDisplay {
 protected:
  void SetUp() override {
    EditorDisplay::SetUp();
    if (IsSkipped()) return;
    m_project = m_folder / "s.RVLM";
    ASSERT_EQ(test::WaitForExit(test::Spawn({TAVOLEX_TVX, "new", "--device", "2020", "--plc", "2001", "--sample", m_project},
                                            m_folder / "new.txt"),
                                120),
              0);
  }

  // Waits for the frame, then clicks the text control in the view until the pane shows its
  // rows.
  bool TextControlShown(CRunningEditor& editor) {
    if (!editor.WaitForPlaces([](const std::string& places) { return Lists(places, "65280 "); })) return false;
    const std::optional<tagShownWindow> frame = WindowWithPart(editor.Windows(), "menu 0");
    if (!frame || !editor.ShownOnServer(frame->place)) return false;
    RECT view{};
    for (const tagShownWindow& window : editor.Windows())
      if (window.id == "59648" && window.className != "MDICLIENT") view = window.place;
    return ClickUntil(
        editor, [&] { return std::optional<RECT>(RECT{view.left + 2 + kTextX, view.top + 2 + kTextY, view.left + 3 + kTextX, view.top + 3 + kTextY}); },
        [](const std::string& places) { return HasRow(places, "Font Size") && HasRow(places, "Text"); });
  }

  // Waits until the row's list says what `wanted` asks.
  static bool ListShows(CRunningEditor& editor, const std::string& name, const std::function<bool(const tagDropped&)>& wanted) {
    return editor.WaitForPlaces([&](const std::string& places) {
      const std::optional<tagDropped> list = Dropped(places, name);
      return list && wanted(*list);
    });
  }
  static bool Act(const std::string& xdotool) { return test::Shell("xdotool " + xdotool) == 0; }
  // The lowest dark row of any column inside the rectangle, and the lowest dark row that
  // most inked columns share (the line the letters stand on); false without ink.
  bool InkBottoms(const RECT& place, int inset, int& lowest, int& usual) {
    const std::string dump = m_folder / "ink.xwd";
    test::Picture screen;
    if (test::Shell("xwd -root -silent -out '" + dump + "'") != 0 || !test::ReadWindowDump(dump, screen)) return false;
    std::map<int, int> columnsByBottom;
    lowest = -1;
    // Inside the frame.
    for (int x = std::max<int>(place.left + inset, 0); x < std::min<int>(place.right - inset, screen.width); ++x) {
      int bottom = -1;
      for (int y = std::max<int>(place.top + inset, 0); y < std::min<int>(place.bottom - inset, screen.height); ++y) {
        const std::uint32_t pixel = screen.At(x, y);
        if (((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF) < 3 * 128) bottom = y;
      }
      if (bottom < 0) continue;
      ++columnsByBottom[bottom];
      lowest = std::max(lowest, bottom);
    }
    if (columnsByBottom.empty()) return false;
    usual = std::max_element(columnsByBottom.begin(), columnsByBottom.end(),
                             [](const auto& a, const auto& b) { return a.second < b.second; })->first;
    return true;
  }
  // Dark pixels of the screen inside the rectangle: how much text it shows.
  int InkIn(const RECT& place) {
    const std::string dump = m_folder / "ink.xwd";
    test::Picture screen;
    if (test::Shell("xwd -root -silent -out '" + dump + "'") != 0 || !test::ReadWindowDump(dump, screen)) return -1;
    int dark = 0;
    for (int y = std::max<int>(place.top, 0); y < std::min<int>(place.bottom, screen.height); ++y)
      for (int x = std::max<int>(place.left, 0); x < std::min<int>(place.right, screen.width); ++x) {
        const std::uint32_t pixel = screen.At(x, y);
        if (((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF) < 3 * 128) ++dark;
      }
    return dark;
  }

  std::string m_project;
};

TEST_F(StandardControlsDisplay, ALongDropDownListShowsItsReachAndScrollsToEveryRow) {
  CRunningEditor editor(m_program, m_folder.Path(), {m_project});
  ASSERT_TRUE(TextControlShown(editor)) << SeenAtFailure(editor, "text-control");
  const std::string name = "Font Size";
  const auto open = [](const tagDropped& list) { return !list.rows.empty(); };
  ASSERT_TRUE(ClickUntil(
      editor, [&]() -> std::optional<RECT> {
        const std::optional<tagShownWindow> field = ValueField(editor.Windows(), name);
        return field ? std::optional<RECT>(field->place) : std::nullopt;
      },
      [&](const std::string& places) {
        const std::optional<tagDropped> list = Dropped(places, name);
        return list && open(*list);
      }))
      << SeenAtFailure(editor, "open");
  // The row's list reaches 500 pixels down (as far as the screen has room): far more than
  // eight of its rows.
  const tagDropped opened = *Dropped(editor.Places(), name);
  const int shown = static_cast<int>(opened.rows.size());
  ASSERT_GT(shown, 12) << SeenAtFailure(editor, "reach");
  ASSERT_GE(opened.chosen, 0);
  EXPECT_TRUE(std::find(opened.rows.begin(), opened.rows.end(), opened.chosen) != opened.rows.end())
      << SeenAtFailure(editor, "chosen-in-view");

  // End chooses the last row and the list scrolls to show it; Home back to the first.
  ASSERT_TRUE(Act("key End"));
  ASSERT_TRUE(ListShows(editor, name, [&](const tagDropped& list) {
    return !list.rows.empty() && list.rows.front() > 0 && list.chosen == list.rows.back() &&
           static_cast<int>(list.rows.size()) == shown;
  })) << SeenAtFailure(editor, "end");
  const int last = Dropped(editor.Places(), name)->chosen;
  ASSERT_GT(last, shown);
  ASSERT_TRUE(Act("key Home"));
  ASSERT_TRUE(ListShows(editor, name, [](const tagDropped& list) {
    return !list.rows.empty() && list.rows.front() == 0 && list.chosen == 0;
  })) << SeenAtFailure(editor, "home");

  // Down past the last shown row keeps the chosen row in view.
  for (int step = 0; step < shown; ++step) ASSERT_TRUE(Act("key Down"));
  ASSERT_TRUE(ListShows(editor, name, [&](const tagDropped& list) {
    return list.chosen == shown && !list.rows.empty() && list.rows.back() == shown;
  })) << SeenAtFailure(editor, "down");
  ASSERT_TRUE(Act("key Home"));
  ASSERT_TRUE(ListShows(editor, name, [](const tagDropped& list) { return !list.rows.empty() && list.rows.front() == 0; }))
      << SeenAtFailure(editor, "home-again");

  // The wheel scrolls the list without choosing.
  const RECT firstRow = Dropped(editor.Places(), name)->places.front();
  ASSERT_TRUE(Act("mousemove " + Centre(firstRow) + " click --repeat 2 5"));
  ASSERT_TRUE(ListShows(editor, name, [](const tagDropped& list) {
    return !list.rows.empty() && list.rows.front() > 0 && list.chosen == 0;
  })) << SeenAtFailure(editor, "wheel");

  // A press on the bar's track below its thumb pages down.
  const tagDropped wheeled = *Dropped(editor.Places(), name);
  const RECT bottomRow = wheeled.places.back();
  ASSERT_TRUE(Act("mousemove " + Point(bottomRow.right + 8, bottomRow.top - 24) + " click 1"));
  ASSERT_TRUE(ListShows(editor, name, [&](const tagDropped& list) {
    return !list.rows.empty() && list.rows.front() > wheeled.rows.front() + 1;
  })) << SeenAtFailure(editor, "bar");

  // A click on a row far down the list chooses it and closes the list. The first click after
  // the bar let the mouse go can be lost on the way (the display hands the pointer back): a
  // click that chose nothing is made again.
  const tagDropped paged = *Dropped(editor.Places(), name);
  const int wanted = paged.rows[paged.rows.size() / 2];
  ASSERT_GT(wanted, 8);
  bool picked = false;
  for (int attempt = 0; attempt < 3 && !picked; ++attempt) {
    ASSERT_TRUE(Act("mousemove " + Centre(paged.places[paged.rows.size() / 2]) + " click 1"));
    picked = test::WaitFor(
        [&] {
          const std::optional<tagDropped> list = Dropped(editor.Places(), name);
          return list && list->rows.empty();
        },
        30);
  }
  EXPECT_TRUE(picked) << SeenAtFailure(editor, "pick");
  EXPECT_EQ(Dropped(editor.Places(), name)->chosen, wanted) << SeenAtFailure(editor, "picked");
  // The changed project would ask to be saved: the editor is ended with the test.
}

TEST_F(StandardControlsDisplay, ATextRowKeepsItsCaretInViewBothWays) {
  CRunningEditor editor(m_program, m_folder.Path(), {m_project});
  ASSERT_TRUE(TextControlShown(editor)) << SeenAtFailure(editor, "text-control");
  const std::optional<tagShownWindow> field = ValueField(editor.Windows(), "Text");
  ASSERT_TRUE(field && editor.HolderShownOnServer(field->place)) << SeenAtFailure(editor, "field");
  // Heavy letters first, then blanks wider than the field: the field shows ink at the text's
  // start and none but the caret at its end.
  const std::string letters(60, 'W');
  const std::string typed = letters + std::string(150, ' ');
  const auto ink = [&] { return InkIn(field->place); };
  const int before = ink();  // "Static Text"
  ASSERT_GT(before, 0);
  // The keys follow once the click has given the field the focus: a loaded machine may take
  // keys sent with the click before the click itself.
  ASSERT_TRUE(Act("mousemove " + Centre(field->place) + " click 1"));
  ASSERT_TRUE(editor.WaitForPlaces([&](const std::string& places) {
    for (const tagShownWindow& window : ParsePlaces(places))
      if (window.parts.count("focus") && window.place.left >= field->place.left &&
          window.place.right <= field->place.right && window.place.top >= field->place.top &&
          window.place.bottom <= field->place.bottom)
        return true;
    return false;
  })) << SeenAtFailure(editor, "focused");
  ASSERT_TRUE(Act("key End type '" + typed + "'"));
  ASSERT_TRUE(editor.WaitForPlaces([&](const std::string& places) {
    return places.find("shows=Static Text" + letters) != std::string::npos;
  })) << SeenAtFailure(editor, "typed");
  int seen = 0;
  EXPECT_TRUE(test::WaitFor([&] { return (seen = ink()) * 4 < before; }, 30))
      << "ink " << seen << " after typing against " << before << " before; " << SeenAtFailure(editor, "typed-end");
  ASSERT_TRUE(Act("key Home"));
  EXPECT_TRUE(test::WaitFor([&] { return (seen = ink()) > before; }, 30))
      << "ink " << seen << " at the start against " << before << " before; " << SeenAtFailure(editor, "home");
  ASSERT_TRUE(Act("key End"));
  EXPECT_TRUE(test::WaitFor([&] { return (seen = ink()) * 4 < before; }, 30))
      << "ink " << seen << " at the end against " << before << " before; " << SeenAtFailure(editor, "end");
  // The changed project would ask to be saved: the editor is ended with the test.
}

// The project settings (Ctrl+P) show each port's line settings in a read-only framed edit,
// "9600,7,E,1": the commas hang below the line the digits and letters stand on, so some
// column's ink inside the frame reaches further down than the bottom most columns share.
TEST_F(StandardControlsDisplay, ReadOnlyFieldsShowTheirTextsDescent) {
  CRunningEditor editor(m_program, m_folder.Path(), {m_project});
  ASSERT_TRUE(TextControlShown(editor)) << SeenAtFailure(editor, "text-control");
  const std::string firstPort = "6010 ";
  bool opened = false;
  for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
    ASSERT_TRUE(Act("key ctrl+p"));
    opened = test::WaitFor([&] { return Lists(editor.Places(), firstPort); }, 60);
  }
  ASSERT_TRUE(opened) << SeenAtFailure(editor, "project-settings");
  const std::optional<tagShownWindow> port = Shown(editor, "6010");
  ASSERT_TRUE(port && editor.HolderShownOnServer(port->place)) << SeenAtFailure(editor, "settings-shown");
  int lowest = -1, usual = -1;
  EXPECT_TRUE(test::WaitFor([&] { return InkBottoms(port->place, kFramedEdge, lowest, usual) && lowest > usual; }, 30))
      << "lowest ink " << lowest << ", the usual bottom " << usual << "; " << SeenAtFailure(editor, "descent");
  // The dialog is left open: the editor is ended with the test.
}

}  // namespace
}  // namespace standard_controls
}  // namespace editor_test
