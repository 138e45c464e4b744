// The attribute pane of the real `tavolex` on an X server of its own, driven with xdotool as a
// person would, on the sample project: the pane shows the screen's page; a click on a control
// in the view brings that control's rows; a choice in the object list selects another control
// in the view; a number, a text, a list choice and a yes/no choice typed and clicked in the
// rows move and change the control in the view and in the saved file; dragging the splitter
// widens the pane; undo in the view takes the edits back one by one. Every step waits on the
// places the editor writes (or on the saved project), and a click that may have missed is
// given again from the places said last.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "devices/compiler/UnicodeStringMG.h"
#include "editor/EditorStartup.h"
#include "editor/TavolexApp.h"
#include "editor/support/EditorOnDisplay.h"
#include "foundation/common/MNEXList.h"
#include "project/AttrList.h"
#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "project/CustomAttributes.h"
#include "project/DisplayAttributes.h"
#include "project/Project.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"
#include "support/ToolRun.h"

namespace editor_test {
namespace attributes_pane {
namespace {

// The sample's first screen: the rectangle (control 2) at 140,10 and the text (control 6) at
// 600,10, 120 x 30; the object list's entry of control n is entry n (entry 0 is the page).
constexpr int kRectangleEntry = 2;
constexpr RECT kRectangle{140, 10, 260, 70};
constexpr int kTextId = 6;
constexpr RECT kText{600, 10, 720, 40};
// Right of every control of the first row, up to the screen's right edge.
constexpr int kNewX = 680;
constexpr char kNewText[] = "Pump 7";
constexpr char kObjectListId[] = "6201";

std::string PanePoint(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }

// What the "attribute NAME at=… shows=TEXT" line says the row shows; nullopt without the row.
std::optional<std::string> RowShows(const std::string& places, const std::string& name) {
  const std::string start = "attribute " + name + " at=";
  std::istringstream lines(places);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(start, 0) != 0) continue;
    const std::size_t shows = line.find(" shows=");
    return shows == std::string::npos ? std::string() : line.substr(shows + 7);
  }
  return std::nullopt;
}

bool HasRow(const std::string& places, const std::string& name) { return RowShows(places, name).has_value(); }

// The screen view has the keyboard focus: a click on it is done, and keys go to it.
bool ViewHasFocus(const std::string& places) {
  for (const tagShownWindow& window : ParsePlaces(places))
    if (window.id == "59648" && window.className != "MDICLIENT" && window.parts.count("focus")) return true;
  return false;
}

// The saved project's text control, as the file holds it.
struct tagSavedText {
  int x = -1;
  std::u16string text;
  int align = -1;
  int bold = -1;
};

class AttributesPaneDisplay : public EditorDisplay {
 protected:
  void SetUp() override {
    EditorDisplay::SetUp();
    if (IsSkipped()) return;
    StartEditorServices({.chinese = 0, .displayFactor = 1.0});
    m_project = m_folder / "s.RVLM";
    ASSERT_EQ(test::WaitForExit(test::Spawn({TAVOLEX_TVX, "new", "--device", "2020", "--plc", "2001", "--sample", m_project},
                                            m_folder / "new.txt"),
                                120),
              0);
  }

  // Waits for the screen window and for the server to show the frame where the editor said.
  bool Started(CRunningEditor& editor) {
    if (!editor.WaitForPlaces([](const std::string& places) { return Lists(places, "65280 "); })) return false;
    const std::optional<tagShownWindow> frame = WindowWithPart(editor.Windows(), "menu 0");
    if (!frame || !editor.ShownOnServer(frame->place)) return false;
    for (const tagShownWindow& window : editor.Windows())
      if (window.id == "59648" && window.className != "MDICLIENT") m_view = window.place;
    return m_view.right > m_view.left;
  }
  // A display point of a panel point (zoom 1): past the view's border and the screen's margin.
  std::string At(int x, int y) const { return PanePoint(m_view.left + 2 + x, m_view.top + 2 + y); }
  std::string Middle(const RECT& r) const { return At((r.left + r.right) / 2, (r.top + r.bottom) / 2); }

  // Clicks at the display point until the places say what `shown` wants.
  static bool ClickAt(CRunningEditor& editor, const std::function<std::string()>& point,
                      const std::function<bool(const std::string&)>& shown) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      if (test::Shell("xdotool mousemove " + point() + " click 1") != 0) return false;
      if (editor.WaitForPlaces(shown)) return true;
    }
    return false;
  }

  // Types over the row's text, again until the row shows the text. The text is selected with
  // End and Shift+Home: in the editor Ctrl+A selects every control and Tab the next one.
  bool TypeInto(CRunningEditor& editor, const std::string& name, const std::string& text) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      const std::optional<tagShownWindow> field = ValueField(editor.Windows(), name);
      if (!field || !editor.HolderShownOnServer(field->place)) return false;
      if (test::Shell("xdotool mousemove " + Centre(field->place) + " click 1 key End shift+Home type '" + text + "'") != 0)
        return false;
      if (editor.WaitForPlaces([&](const std::string& places) { return RowShows(places, name) == text; })) return true;
    }
    return false;
  }

  // Opens the list with a click and clicks its entry until the places say `chosen`; a click
  // that chose nothing leaves the list open, and the next try closes it first.
  bool PickEntry(CRunningEditor& editor, const std::function<std::optional<tagShownWindow>()>& list, int entry,
                 const std::function<bool(const std::string&)>& chosen) {
    const std::string row = "row " + std::to_string(entry);
    for (int attempt = 0; attempt < 3; ++attempt) {
      const std::optional<tagShownWindow> field = list();
      if (!field || !editor.HolderShownOnServer(field->place)) return false;
      if (field->parts.count(row) && !SendKeysWhenFocused(editor, "Escape")) return false;
      if (test::Shell("xdotool mousemove " + Centre(field->place) + " click 1") != 0) return false;
      if (!editor.WaitForPlaces([&](const std::string&) {
            const std::optional<tagShownWindow> open = list();
            return open && open->parts.count(row);
          }))
        continue;
      const RECT place = list()->parts.at(row);
      if (test::Shell("xdotool mousemove " + Centre(place) + " click 1") != 0) return false;
      if (editor.WaitForPlaces(chosen)) return true;
    }
    return false;
  }
  bool PickRowEntry(CRunningEditor& editor, const std::string& name, int entry, const std::string& shows) {
    return PickEntry(
        editor, [&] { return ValueField(editor.Windows(), name); }, entry,
        [&](const std::string& places) { return RowShows(places, name) == shows; });
  }

  // Ctrl+S until the saved project's text control is as `done` wants.
  bool SavedShows(const std::function<bool(const tagSavedText&)>& done) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      if (test::Shell("xdotool key ctrl+s") != 0) return false;
      if (test::WaitFor([&] { return done(SavedText()); }, 20)) return true;
    }
    return false;
  }
  tagSavedText SavedText() {
    const std::string bytes = ReadAll(m_project);
    CProject project;
    theApp.SetCurrentProject(&project);
    tagSavedText saved;
    CScreenBase* screen = nullptr;
    if (project.Load(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<UINT>(bytes.size())) > 0)
      screen = project.GetScreensList()->GetScreenAt(0);
    if (CControlBase* control = screen ? screen->FindControlById(kTextId) : nullptr) {
      saved.x = control->GetX();
      if (CAttributeBase* text = control->GetCustomAttributes()->FindAttribute("Text")) {
        CString stored;
        text->ToText(stored);
        const LPCWSTR decoded = CUnicodeStringMG::GetInstance().DecodeText(stored, TRUE);
        saved.text = decoded ? std::u16string(decoded) : std::u16string();
      }
      if (CAttributeBase* align = control->GetDisplayAttributes()->FindAttribute("Text Align")) saved.align = align->ToInt();
      if (CAttributeBase* bold = control->GetDisplayAttributes()->FindAttribute("Bold")) saved.bold = bold->ToInt();
    }
    theApp.SetCurrentProject(nullptr);
    return saved;
  }

  // The view's pixels inside the panel rectangle, as the server shows them now.
  std::vector<std::uint32_t> ViewPixels(const RECT& panel) {
    const std::string dump = m_folder / "view.xwd";
    test::Picture screen;
    std::vector<std::uint32_t> pixels;
    if (test::Shell("xwd -root -silent -out '" + dump + "'") != 0 || !test::ReadWindowDump(dump, screen)) return pixels;
    for (int y = m_view.top + 2 + panel.top; y < std::min<int>(m_view.top + 2 + panel.bottom, m_view.bottom); ++y)
      for (int x = m_view.left + 2 + panel.left; x < std::min<int>(m_view.left + 2 + panel.right, m_view.right); ++x)
        if (x >= 0 && y >= 0 && x < screen.width && y < screen.height) pixels.push_back(screen.At(x, y));
    return pixels;
  }

  // A picture of the display beside the test program (the test's folder goes with the test),
  // named in the failure's message.
  std::string Seen(CRunningEditor& editor) {
    const std::string dump = (std::filesystem::current_path() / "AttributesPaneDisplay-failed.xwd").string();
    test::Shell("xwd -root -silent -out '" + dump + "'");
    return "screenshot: " + dump + "\nplaces:\n" + editor.Places();
  }


  // The ids of the selected controls, as the places list them.
  static std::vector<int> Selected(const std::string& places) {
    std::vector<int> ids;
    std::istringstream lines(places);
    for (std::string line; std::getline(lines, line);)
      if (line.rfind("selected ", 0) == 0) ids.push_back(std::atoi(line.c_str() + 9));
    return ids;
  }

  // Pixels of the shown page that differ from the bar the developers' tool draws headless for
  // the same selection (the page's rectangle within that picture); -1 when it cannot tell.
  int PageDiffersFromDrawn(CRunningEditor& editor, const std::vector<int>& controls) {
    std::string ids;
    for (int id : controls) ids += (ids.empty() ? "" : ",") + std::to_string(id);
    const std::string drawn = m_folder / "pane.png";
    // The tool keeps its state apart from the running editor's: it draws the page as a first
    // start shows it.
    const std::string arguments = "TAVOLEX_HOME='" + (m_folder / "headless") + "' '" + TAVOLEX_TVX + "' render-props '" +
                                  m_project + "' --screen 0 --pane" + (ids.empty() ? std::string() : " --control " + ids) +
                                  " '" + drawn + "'";
    test::Picture expected;
    if (tool_test::RunProgram("env", arguments).exitCode != 0 || !test::ReadPng(drawn, expected)) return -1;
    const std::vector<tagShownWindow> windows = editor.Windows();
    std::optional<RECT> bar, page;
    for (const tagShownWindow& window : windows) {
      if (window.id == "204") bar = window.place;
      if (window.id == "6210" || window.id == "6211" || window.id == "6212") page = window.place;
    }
    if (!bar || !page) return -1;
    const std::string dump = m_folder / "pane.xwd";
    test::Picture screen;
    if (test::Shell("xwd -root -silent -out '" + dump + "'") != 0 || !test::ReadWindowDump(dump, screen)) return -1;
    int different = 0;
    RECT where{page->right, page->bottom, page->left, page->top};
    const LONG bottom = std::min<LONG>(page->bottom, bar->top + expected.height);
    for (LONG y = page->top; y < bottom; ++y)
      for (LONG x = page->left; x < page->right; ++x) {
        const LONG px = x - bar->left, py = y - bar->top;
        if (px >= expected.width || x >= screen.width || y >= screen.height) return -1;
        if (screen.At(x, y) == expected.At(px, py)) continue;
        ++different;
        where = RECT{std::min(where.left, x), std::min(where.top, y), std::max(where.right, x + 1), std::max(where.bottom, y + 1)};
      }
    m_differences = different ? "differing pixels within " + std::to_string(where.left) + "," + std::to_string(where.top) +
                                    "," + std::to_string(where.right) + "," + std::to_string(where.bottom)
                              : std::string();
    return different;
  }
  // Waits, generously, until the pane shows the page as drawn for the selection. One glyph's
  // worth of pixels may differ: on the server the screen page's read-only "Page ID" value (58
  // pixels of its "1") is drawn unlike the headless drawing, before and after a page change
  // alike; a page left partly drawn or with rows of the page before differs in thousands.
  bool PaneShowsAsDrawn(CRunningEditor& editor, const std::vector<int>& controls, int& different) {
    constexpr int kOneGlyph = 100;
    return test::WaitFor(
        [&] {
          different = PageDiffersFromDrawn(editor, controls);
          return different >= 0 && different <= kOneGlyph;
        },
        60);
  }

  std::string m_project;
  RECT m_view{};
  std::string m_differences;  // where the last comparison found the pane unlike the drawing
};

TEST_F(AttributesPaneDisplay, APersonEditsTheSelectedControlInThePane) {
  CRunningEditor editor(m_program, m_folder.Path(), {m_project});
  ASSERT_TRUE(Started(editor)) << Seen(editor);
  // With nothing selected the pane shows the screen's page.
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) { return HasRow(places, "Page Name"); })) << Seen(editor);

  // A click on the text control: its rows replace the page's.
  ASSERT_TRUE(ClickAt(editor, [&] { return Middle(kText); }, [](const std::string& places) {
    return HasRow(places, "Text Align") && !HasRow(places, "Page Name");
  })) << Seen(editor);

  // The object list's entry of the rectangle: the pane shows the rectangle's rows and the view
  // draws its selection marks at the rectangle's corner.
  const RECT corner{kRectangle.left - 4, kRectangle.top - 4, kRectangle.left + 4, kRectangle.top + 4};
  const std::vector<std::uint32_t> unselected = ViewPixels(corner);
  ASSERT_TRUE(PickEntry(
      editor, [&] { return Shown(editor, kObjectListId); }, kRectangleEntry,
      [](const std::string& places) { return HasRow(places, "Line Width") && !HasRow(places, "Text Align"); }))
      << Seen(editor);
  EXPECT_TRUE(test::WaitFor([&] { return ViewPixels(corner) != unselected; }, 30)) << Seen(editor);

  // Back to the text control; its layout group opened.
  ASSERT_TRUE(ClickAt(editor, [&] { return Middle(kText); }, [](const std::string& places) {
    return HasRow(places, "Text Align");
  })) << Seen(editor);
  if (!HasRow(editor.Places(), "X")) {
    ASSERT_TRUE(ClickAt(
        editor,
        [&] {
          const std::optional<tagShownWindow> group = WindowWithPart(editor.Windows(), "group Layout");
          return group ? Centre(group->parts.at("group Layout")) : std::string("0 0");
        },
        [](const std::string& places) { return HasRow(places, "X"); }))
        << Seen(editor);
  }
  ASSERT_EQ(RowShows(editor.Places(), "X"), std::to_string(kText.left));

  // A number: the control moves in the view.
  const std::vector<std::uint32_t> before = ViewPixels(kText);
  ASSERT_TRUE(TypeInto(editor, "X", std::to_string(kNewX))) << Seen(editor);
  EXPECT_TRUE(test::WaitFor([&] { return ViewPixels(kText) != before; }, 30)) << Seen(editor);
  // A text, a list's entry and a yes/no choice.
  ASSERT_TRUE(TypeInto(editor, "Text", kNewText)) << Seen(editor);
  ASSERT_TRUE(PickRowEntry(editor, "Text Align", 0, "Top Left")) << Seen(editor);
  ASSERT_TRUE(PickRowEntry(editor, "Bold", 1, "Yes")) << Seen(editor);
  EXPECT_TRUE(SavedShows([](const tagSavedText& saved) {
    return saved.x == kNewX && saved.text == u"Pump 7" && saved.align == 0 && saved.bold == 1;
  })) << Seen(editor);

  // Dragging the splitter strip to the left widens the pane: the moves and the release reach
  // the bar though they come before it has handled the press. (A drag that missed is made
  // again.)
  const std::optional<tagShownWindow> bar = WindowWithPart(editor.Windows(), "splitter");
  ASSERT_TRUE(bar) << Seen(editor);
  const auto widened = [&](const std::string&) {
    const std::optional<tagShownWindow> wider = WindowWithPart(editor.Windows(), "splitter");
    return wider && wider->place.left < bar->place.left - 40;
  };
  bool wider = false;
  for (int attempt = 0; attempt < 3 && !wider; ++attempt) {
    const RECT splitter = WindowWithPart(editor.Windows(), "splitter")->parts.at("splitter");
    const int middle = (splitter.top + splitter.bottom) / 2;
    const int x = (splitter.left + splitter.right) / 2;
    ASSERT_EQ(test::Shell("xdotool mousemove " + PanePoint(x, middle) + " mousedown 1"), 0);
    ASSERT_EQ(test::Shell("xdotool mousemove " + PanePoint(x - 40, middle) + " mousemove " + PanePoint(x - 80, middle) +
                          " mouseup 1"),
              0);
    // A sanitized editor on a loaded machine takes a while to lay the frame out again.
    wider = test::WaitFor([&] { return widened(editor.Places()); }, 60);
  }
  EXPECT_TRUE(wider) << Seen(editor);

  // Undo in the view: the yes/no choice first, then the rest back to where the control was.
  // Undo leaves nothing selected (the pane shows the page); a click on the control shows its
  // rows again.
  const std::string moved = At(kNewX + 60, 25);
  // The pane shows the choice before the click: the click is done once the view has the focus.
  ASSERT_TRUE(ClickAt(editor, [&] { return moved; }, [](const std::string& places) {
    return RowShows(places, "Bold") == std::string("Yes") && ViewHasFocus(places);
  })) << Seen(editor);
  ASSERT_TRUE(SendKeysWhenFocused(editor, "ctrl+z")) << editor.Places();
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) { return HasRow(places, "Page Name"); })) << Seen(editor);
  EXPECT_TRUE(ClickAt(editor, [&] { return moved; }, [](const std::string& places) {
    return RowShows(places, "Bold") == std::string("No") && RowShows(places, "X") == std::to_string(kNewX) &&
           ViewHasFocus(places);
  })) << Seen(editor);
  ASSERT_TRUE(SendKeysWhenFocused(editor, "ctrl+z key ctrl+z key ctrl+z")) << editor.Places();
  EXPECT_TRUE(ClickAt(editor, [&] { return Middle(kText); }, [](const std::string& places) {
    return RowShows(places, "X") == std::to_string(kText.left) && RowShows(places, "Text") == std::string("Static Text") &&
           RowShows(places, "Text Align") == std::string("Middle Center");
  })) << Seen(editor);
  EXPECT_TRUE(SavedShows([](const tagSavedText& saved) { return saved.x == kText.left && saved.bold == 0; }))
      << Seen(editor);

  editor.Signal(SIGTERM);
  EXPECT_GE(editor.WaitForExit(), 0);
}


// A page change in the pane paints the new page whole, with nothing of the page before: after
// a rubber-band selection the multiple-selection page, after a click on an empty spot the
// screen's page again, each as the developers' tool draws it; widened by its splitter, the
// pane lays its rows out to its new width.
TEST_F(AttributesPaneDisplay, APageChangePaintsTheNewPageWhole) {
  CRunningEditor editor(m_program, m_folder.Path(), {m_project});
  ASSERT_TRUE(Started(editor)) << Seen(editor);
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) { return HasRow(places, "Page Name"); })) << Seen(editor);
  int different = -1;
  EXPECT_TRUE(PaneShowsAsDrawn(editor, {}, different)) << different << " pixels differ, " << m_differences << "; " << Seen(editor);

  // A rubber band around the three buttons of the second row.
  std::vector<int> chosen;
  for (int attempt = 0; attempt < 3 && chosen.size() < 2; ++attempt) {
    ASSERT_EQ(test::Shell("xdotool mousemove " + At(95, 68) + " mousedown 1 mousemove " + At(250, 100) +
                          " mousemove " + At(430, 128) + " mouseup 1"),
              0);
    editor.WaitForPlaces([](const std::string& places) { return Selected(places).size() >= 2; });
    chosen = Selected(editor.Places());
  }
  ASSERT_GE(chosen.size(), 2u) << Seen(editor);
  EXPECT_TRUE(PaneShowsAsDrawn(editor, chosen, different)) << different << " pixels differ, " << m_differences << "; " << Seen(editor);

  // An empty spot: the screen's page, whole, with no row of the multiple selection left.
  ASSERT_TRUE(ClickAt(editor, [&] { return At(770, 230); }, [](const std::string& places) {
    return Selected(places).empty() && HasRow(places, "Page Name");
  })) << Seen(editor);
  EXPECT_TRUE(PaneShowsAsDrawn(editor, {}, different)) << different << " pixels differ, " << m_differences << "; " << Seen(editor);

  // Widened by its splitter, the pane lays its rows out to its new width: each value field
  // ends as far short of the pane's right edge as it did before.
  const auto fieldGaps = [](const std::string& places) {
    const std::vector<tagShownWindow> windows = ParsePlaces(places);
    std::vector<LONG> gaps;
    std::optional<RECT> pane;
    for (const tagShownWindow& window : windows)
      if (window.id == "6220") pane = window.place;
    if (!pane) return gaps;
    for (const tagShownWindow& window : windows)
      if ((window.id == "2" || window.id == "3") && window.place.left >= pane->left && window.place.right <= pane->right)
        gaps.push_back(pane->right - window.place.right);
    std::sort(gaps.begin(), gaps.end());
    return gaps;
  };
  const std::vector<LONG> gapsBefore = fieldGaps(editor.Places());
  ASSERT_GT(gapsBefore.size(), 5u) << Seen(editor);
  const std::optional<tagShownWindow> bar = WindowWithPart(editor.Windows(), "splitter");
  ASSERT_TRUE(bar) << Seen(editor);
  const RECT splitter = bar->parts.at("splitter");
  const int middle = (splitter.top + splitter.bottom) / 2;
  const int x = (splitter.left + splitter.right) / 2;
  const auto widened = [&](const std::string&) {
    const std::optional<tagShownWindow> wider = WindowWithPart(editor.Windows(), "splitter");
    return wider && wider->place.left < bar->place.left - 40;
  };
  bool wider = false;
  for (int attempt = 0; attempt < 3 && !wider; ++attempt) {
    ASSERT_EQ(test::Shell("xdotool mousemove " + PanePoint(x, middle) + " mousedown 1"), 0);
    ASSERT_EQ(test::Shell("xdotool mousemove " + PanePoint(x - 40, middle) + " mousemove " + PanePoint(x - 80, middle) +
                          " mouseup 1"),
              0);
    wider = test::WaitFor([&] { return widened(editor.Places()); }, 60);
  }
  ASSERT_TRUE(wider) << Seen(editor);
  EXPECT_TRUE(editor.WaitForPlaces([&](const std::string& places) { return fieldGaps(places) == gapsBefore; }))
      << Seen(editor);

  editor.Signal(SIGTERM);
  EXPECT_GE(editor.WaitForExit(), 0);
}

}  // namespace
}  // namespace attributes_pane
}  // namespace editor_test
