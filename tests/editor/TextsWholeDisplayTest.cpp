// Chinese texts, and characters beyond GBK, in the real `tavolex` with the Chinese interface
// (on an X server of its own, driven with xdotool as a person would): a text pasted into a
// control's text row shows whole, a page name refuses a character the code page cannot hold
// and says why, a project saved under a Chinese name outside GBK keeps that name and opens
// again from the recent files, and Enter in the text list's cell editor ends the cell's edit,
// not the dialog. Texts go in through the display's clipboard (xclip), as a pasted text does.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <sstream>
#include <utility>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "controls/ControlTextListBase.h"
#include "editor/EditorStartup.h"
#include "editor/TavolexApp.h"
#include "editor/support/EditorOnDisplay.h"
#include "editor/support/GestureProject.h"
#include "platform/win/CodePage.h"
#include "project/ControlBase.h"
#include "project/Project.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"
#include "support/LanguageText.h"
#include "support/ToolRun.h"

namespace editor_test {
namespace texts_whole {
namespace {

// A text of the string table as the places file says it (UTF-8).
std::string Text(UINT id) { return platform::AnsiToUtf8(test_text::Text(id)); }

constexpr int kTextType = 6;
constexpr int kTextListType = 16;
constexpr char kViewId[] = "59648";
// The text list's state table and its text column; the frame's first recent file.
constexpr char kTableId[] = "2111";
constexpr int kStateTextColumn = 2;
constexpr UINT kFirstRecentFile = 57616;
// Row names and the refusal's message, in the Chinese interface.
constexpr UINT kTextRow = 7360;
constexpr UINT kPageNameRow = 7202;
constexpr UINT kListValueRow = 7542;
constexpr UINT kUnheldCharactersText = 13069;

std::string Point(LONG x, LONG y) { return std::to_string(x) + " " + std::to_string(y); }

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

// The row's value field: the first window with id 2 after the row's line.
std::optional<tagShownWindow> RowField(const std::vector<tagShownWindow>& windows, const std::string& name) {
  const std::string part = "attribute " + name;
  for (std::size_t i = 0; i < windows.size(); ++i) {
    if (!windows[i].parts.count(part)) continue;
    for (std::size_t j = i + 1; j < windows.size(); ++j)
      if (windows[j].id == "2") return windows[j];
    return std::nullopt;
  }
  return std::nullopt;
}

bool Holds(const RECT& outer, const RECT& inner) {
  return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top && inner.bottom <= outer.bottom;
}

// The window of the class inside the place (a table's open cell editor).
std::optional<tagShownWindow> WindowInside(const std::vector<tagShownWindow>& windows, const RECT& place,
                                           const std::string& className) {
  for (const tagShownWindow& window : windows)
    if (window.className == className && Holds(place, window.place)) return window;
  return std::nullopt;
}

std::optional<tagShownWindow> StateTable(const std::vector<tagShownWindow>& windows) {
  for (const tagShownWindow& window : windows)
    if (window.id == kTableId && window.className == "SysListView32") return window;
  return std::nullopt;
}

// The editor on a display of the test's own, in Chinese, with a project of a static text and
// a text list. Made inside a test, since the suite's tests are plain ones.
class CTextsOnDisplay : public EditorDisplay {
 public:
  void TestBody() override {}
  // False when the display programs are missing (the test is then skipped) or failed.
  bool Start() {
    SetUp();
    if (IsSkipped() || HasFatalFailure()) return false;
    if (!test::OnPath("xclip")) {
      SkipWithoutClipboardProgram();
      return false;
    }
    StartEditorServices({.chinese = 1, .displayFactor = 1.0});
    UseLanguage(1);
    m_project = m_folder / "p.RVLM";
    WriteProjectWith(m_project, {{100, 100, 220, 40, false, kTextType}, {420, 100, 150, 50, false, kTextListType}});
    return true;
  }
  ~CTextsOnDisplay() override {
    for (const pid_t giver : m_givers) test::EndIfRunning(giver);
    TearDown();
  }

  const std::string& Project() const { return m_project; }
  std::string Folder() const { return m_folder.Path(); }
  const std::string& Program() const { return m_program; }

  // The frame and its screen view show where the editor says.
  bool Started(CRunningEditor& editor) {
    if (!editor.WaitForPlaces([](const std::string& places) { return Lists(places, "65280 "); })) return false;
    const std::optional<tagShownWindow> frame = WindowWithPart(editor.Windows(), "menu 0");
    if (!frame || !editor.ShownOnServer(frame->place)) return false;
    for (const tagShownWindow& window : editor.Windows())
      if (window.id == kViewId && window.className != "MDICLIENT") m_view = window.place;
    return m_view.right > m_view.left;
  }
  // A display point of a panel point (zoom 1): past the view's border and the screen's margin.
  std::string At(int x, int y) const { return Point(m_view.left + 2 + x, m_view.top + 2 + y); }

  // Clicks the panel point until the pane shows the row.
  bool ShowRowOf(CRunningEditor& editor, int x, int y, const std::string& row) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      if (test::Shell("xdotool mousemove " + At(x, y) + " click 1") != 0) return false;
      if (editor.WaitForPlaces([&](const std::string& places) { return RowField(ParsePlaces(places), row).has_value(); }))
        return true;
    }
    return false;
  }

  // The display's clipboard holds `text` (UTF-8), offered by xclip until a later owner takes it.
  bool Give(const std::string& text) {
    const std::string file = m_folder / ("clip" + std::to_string(m_givers.size()) + ".txt");
    std::ofstream(file, std::ios::binary) << text;
    const pid_t giver = test::Spawn(
        {"/bin/sh", "-c", "exec xclip -quiet -selection clipboard -t UTF8_STRING -i '" + file + "' 2>/dev/null"},
        m_folder / "xclip.out");
    if (giver <= 0) return false;
    m_givers.push_back(giver);
    return test::WaitFor(
        [&] {
          return tool_test::RunProgram("/bin/sh", "-c 'timeout 20 xclip -selection clipboard -o 2>/dev/null'").output ==
                 text;
        },
        30);
  }

  // Pastes over the row's text until `done` says the places show what came of it.
  bool PasteIntoRow(CRunningEditor& editor, const std::string& row, const std::string& text,
                    const std::function<bool(const std::string&)>& done) {
    if (!Give(text)) return false;
    for (int attempt = 0; attempt < 3; ++attempt) {
      const std::optional<tagShownWindow> field = RowField(editor.Windows(), row);
      if (!field || !editor.HolderShownOnServer(field->place)) return false;
      if (test::Shell("xdotool mousemove " + Centre(field->place) + " click 1 key End shift+Home key ctrl+v") != 0)
        return false;
      if (editor.WaitForPlaces(done)) return true;
    }
    return false;
  }

  // The field's pixels on the screen now, left of `width`: where a text's first characters show.
  std::vector<std::uint32_t> FieldStart(const RECT& field, int width) {
    const std::string dump = m_folder / "field.xwd";
    test::Picture screen;
    std::vector<std::uint32_t> pixels;
    if (test::Shell("xwd -root -silent -out '" + dump + "'") != 0 || !test::ReadWindowDump(dump, screen)) return pixels;
    for (LONG y = field.top + 2; y < field.bottom - 2 && y < screen.height; ++y)
      for (LONG x = field.left + 2; x < field.left + width && x < screen.width; ++x) pixels.push_back(screen.At(x, y));
    return pixels;
  }

  std::string Seen(CRunningEditor& editor, const std::string& step) { return SeenAtFailure(editor, step); }

  // The saved project, loaded; `look` reads it while it is the current project.
  bool Saved(const std::function<bool(CProject&)>& look) const {
    const std::string bytes = ReadAll(m_project);
    CProject project;
    theApp.SetCurrentProject(&project);
    const bool seen =
        project.Load(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<UINT>(bytes.size())) > 0 && look(project);
    theApp.SetCurrentProject(nullptr);
    return seen;
  }
  // Ctrl+S until the saved project is as `done` wants.
  static bool SaveUntil(const std::function<bool()>& done) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      if (test::Shell("xdotool key ctrl+s") != 0) return false;
      if (test::WaitFor(done, 30)) return true;
    }
    return false;
  }

 private:
  static void SkipWithoutClipboardProgram() { GTEST_SKIP() << "xclip is not installed (scripts/setup installs it)"; }

  std::string m_project;
  RECT m_view{};
  std::vector<pid_t> m_givers;
};

bool ShowsText(const std::string& places, const std::string& text) {
  return places.find("\ntext " + text + "\n") != std::string::npos;
}

}  // namespace

// Pasted into the static text's text row, characters outside the BMP and outside GBK show as
// themselves: the row says the text whole, and its first characters draw otherwise than the
// "???" that the code page would make of them. The page name, kept in the code page, refuses
// a pasted name with such a character, says why, and keeps its name.
TEST(TextsWholeDisplay, UnicodeRowShowsWhatItHoldsAndPageNameRefusesWhatGbkCannotHold) {
  CTextsOnDisplay run;
  if (!run.Start()) return;
  CRunningEditor editor(run.Program(), run.Folder(), {run.Project()});
  ASSERT_TRUE(run.Started(editor)) << run.Seen(editor, "start");

  const std::string textRow = Text(kTextRow);
  ASSERT_TRUE(run.ShowRowOf(editor, 210, 120, textRow)) << run.Seen(editor, "text row");
  const std::string whole = "𠀀鿏😀温度T1=85℃";
  ASSERT_TRUE(run.PasteIntoRow(editor, textRow, whole,
                               [&](const std::string& places) { return RowShows(places, textRow) == whole; }))
      << run.Seen(editor, "pasted whole");
  const std::vector<std::uint32_t> shown = run.FieldStart(RowField(editor.Windows(), textRow)->place, 40);
  const std::string marks = "???温度T1=85℃";
  ASSERT_TRUE(run.PasteIntoRow(editor, textRow, marks,
                               [&](const std::string& places) { return RowShows(places, textRow) == marks; }))
      << run.Seen(editor, "pasted marks");
  ASSERT_FALSE(shown.empty());
  EXPECT_NE(shown, run.FieldStart(RowField(editor.Windows(), textRow)->place, 40)) << run.Seen(editor, "drawn as marks");

  const std::string pageRow = Text(kPageNameRow);
  ASSERT_TRUE(run.ShowRowOf(editor, 700, 400, pageRow)) << run.Seen(editor, "page row");
  const std::optional<std::string> name = RowShows(editor.Places(), pageRow);
  ASSERT_TRUE(name && !name->empty());
  const std::string refusal = Text(kUnheldCharactersText);
  ASSERT_TRUE(run.PasteIntoRow(editor, pageRow, "参数鿏设置",
                               [&](const std::string& places) { return ShowsText(places, refusal); }))
      << run.Seen(editor, "refused");
  ASSERT_EQ(test::Shell("xdotool key Return"), 0);
  EXPECT_TRUE(editor.WaitForPlaces([&](const std::string& places) {
    return !ShowsText(places, refusal) && RowShows(places, pageRow) == name;
  })) << run.Seen(editor, "name kept");

  // Saved, the file has the text row's last text and the page's name as it was.
  const auto saved = [&] {
    return run.Saved([&](CProject& project) {
      CScreenBase* page = project.GetScreensList()->GetScreenAt(0);
      if (platform::AnsiToUtf8(page->GetPageName().GetString()) != *name) return false;
      for (auto* node = page->GetZOrder().GetHead(); node; node = node->pNext)
        if (node->pItem->GetType() == kTextType)
          return platform::WideToUtf8(node->pItem->GetTextW() ? node->pItem->GetTextW() : u"") == marks;
      return false;
    });
  };
  EXPECT_TRUE(run.SaveUntil(saved)) << run.Seen(editor, "saved");
  editor.Signal(SIGTERM);
  EXPECT_GE(editor.WaitForExit(), 0);
}

// Saved As a name with a character outside GBK, the file has that name on disk and the
// title says it; a new editor opens it again from the recent files.
TEST(TextsWholeDisplay, ChineseFileNameIsSavedAndOpenedAgainFromTheRecentFiles) {
  CTextsOnDisplay run;
  if (!run.Start()) return;
  const std::string name = "测试鿏";
  const std::string saved = run.Folder() + "/" + name + ".RVLM";
  const auto titled = [&] {
    return !tool_test::RunProgram("/bin/sh", "-c 'xdotool search --name \"" + name + "\" 2>/dev/null'").output.empty();
  };
  {
    CRunningEditor editor(run.Program(), run.Folder(), {run.Project(), "--do", "save-as=" + saved});
    ASSERT_TRUE(run.Started(editor)) << run.Seen(editor, "start");
    ASSERT_TRUE(test::WaitFor([&] { return std::filesystem::exists(saved); }, 120)) << run.Seen(editor, "saved");
    EXPECT_TRUE(test::WaitFor(titled, 60)) << run.Seen(editor, "title after save");
    for (const auto& entry : std::filesystem::directory_iterator(run.Folder()))
      EXPECT_EQ(entry.path().filename().string().find('?'), std::string::npos) << entry.path();
    editor.Signal(SIGTERM);
    EXPECT_GE(editor.WaitForExit(), 0);
  }
  ASSERT_FALSE(titled());
  CRunningEditor reopened(run.Program(), run.Folder(), {});
  ASSERT_TRUE(reopened.WaitForPlaces([](const std::string& places) { return Lists(places, "menu 0 "); }))
      << run.Seen(reopened, "start again");
  const std::string item = "item " + std::to_string(kFirstRecentFile);
  ASSERT_TRUE(ClickUntil(
      reopened,
      [&]() -> std::optional<RECT> {
        const std::optional<tagShownWindow> frame = WindowWithPart(reopened.Windows(), "menu 0");
        return frame ? std::optional<RECT>(frame->parts.at("menu 0")) : std::nullopt;
      },
      [&](const std::string& places) { return places.find(item + " at=") != std::string::npos; }))
      << run.Seen(reopened, "file menu");
  ASSERT_TRUE(ClickUntil(
      reopened,
      [&]() -> std::optional<RECT> {
        const std::optional<tagShownWindow> menu = WindowWithPart(reopened.Windows(), item);
        return menu ? std::optional<RECT>(menu->parts.at(item)) : std::nullopt;
      },
      [&](const std::string& places) { return Lists(places, "65280 "); }))
      << run.Seen(reopened, "recent file");
  EXPECT_TRUE(test::WaitFor(titled, 60)) << run.Seen(reopened, "title after open");
  reopened.Signal(SIGTERM);
  EXPECT_GE(reopened.WaitForExit(), 0);
}

// Enter in the text list's cell editor stores the cell and leaves the dialog open; its OK
// then keeps every state text, the typed one among them.
TEST(TextsWholeDisplay, EnterInTheTextListCellCommitsTheCell) {
  CTextsOnDisplay run;
  if (!run.Start()) return;
  CRunningEditor editor(run.Program(), run.Folder(), {run.Project()});
  ASSERT_TRUE(run.Started(editor)) << run.Seen(editor, "start");

  const std::string row = Text(kListValueRow);
  bool opened = false;
  for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
    ASSERT_TRUE(run.ShowRowOf(editor, 495, 125, row)) << run.Seen(editor, "list row");
    const std::optional<tagShownWindow> holder = WindowWithPart(editor.Windows(), "attribute " + row);
    ASSERT_TRUE(holder);
    const RECT place = holder->parts.at("attribute " + row);
    ASSERT_EQ(test::Shell("xdotool mousemove " + Point(place.right - 10, place.top + 9) + " click 1"), 0);
    opened = editor.WaitForPlaces([](const std::string& places) { return StateTable(ParsePlaces(places)).has_value(); });
  }
  ASSERT_TRUE(opened) << run.Seen(editor, "dialog");

  // Each cell's text, ended with Enter; the dialog stays for the next.
  for (const auto& [index, typed] : {std::pair<int, std::string>{0, "Valve"}, {1, "Pump on"}}) {
    const std::string cell = "cell " + std::to_string(index) + " " + std::to_string(kStateTextColumn);
    bool editing = false;
    for (int attempt = 0; attempt < 3 && !editing; ++attempt) {
      const std::optional<tagShownWindow> table = StateTable(editor.Windows());
      ASSERT_TRUE(table && table->parts.count(cell)) << run.Seen(editor, "cell " + typed);
      ASSERT_EQ(test::Shell("xdotool mousemove " + Centre(table->parts.at(cell)) + " click 1"), 0);
      editing = editor.WaitForPlaces([&](const std::string& places) {
        const std::optional<tagShownWindow> edit = WindowInside(ParsePlaces(places), table->place, "Edit");
        return edit && edit->parts.count("focus");
      });
    }
    ASSERT_TRUE(editing) << run.Seen(editor, "cell editor " + typed);
    ASSERT_EQ(test::Shell("xdotool type '" + typed + "'"), 0);
    ASSERT_EQ(test::Shell("xdotool key Return"), 0);
    ASSERT_TRUE(editor.WaitForPlaces([&](const std::string& places) {
      const std::vector<tagShownWindow> windows = ParsePlaces(places);
      const std::optional<tagShownWindow> table = StateTable(windows);
      return !table || !WindowInside(windows, table->place, "Edit");
    })) << run.Seen(editor, "cell ended " + typed);
    ASSERT_TRUE(StateTable(editor.Windows())) << run.Seen(editor, "dialog after Enter " + typed);
  }

  // The dialog's OK (button 1), then Ctrl+S: the saved list begins with both typed states.
  const auto ok = [&]() -> std::optional<RECT> {
    for (const tagShownWindow& window : editor.Windows())
      if (window.id == "1" && window.className == "Button") return window.place;
    return std::nullopt;
  };
  ASSERT_TRUE(ClickUntil(editor, ok, [](const std::string& places) { return !StateTable(ParsePlaces(places)); }))
      << run.Seen(editor, "OK");
  const auto savedTexts = [&] {
    return run.Saved([](CProject& project) {
      CStringArray texts;
      for (auto* node = project.GetScreensList()->GetScreenAt(0)->GetZOrder().GetHead(); node; node = node->pNext)
        if (node->pItem->GetType() == kTextListType) static_cast<CControlTextListBase*>(node->pItem)->GetListTexts(texts);
      return texts.GetSize() >= 3 && texts[0] == "Valve" && texts[1] == "Pump on";
    });
  };
  const bool saved = run.SaveUntil(savedTexts);
  EXPECT_TRUE(saved) << run.Seen(editor, "saved");
  editor.Signal(SIGTERM);
  EXPECT_GE(editor.WaitForExit(), 0);
}

}  // namespace texts_whole
}  // namespace editor_test
