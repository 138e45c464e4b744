// The component and style libraries reached from the main menu of the real `tavolex` on an X
// server of its own, as a person reaches them: Components → a group's submenu → a component,
// twice; Styles → "Set all controls' style" → a style of the user's style folder. Ctrl+S after
// each step saves the project, whose controls then show the step's result. A press on the page
// closes the menus left open.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "editor/EditorStartup.h"
#include "editor/TavolexApp.h"
#include "editor/support/EditorOnDisplay.h"
#include "editor/support/GestureProject.h"
#include "project/ControlBase.h"
#include "project/Project.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"
#include "support/ToolRun.h"

namespace editor_test {
namespace library_menus_display {

constexpr int kNumberType = 13;
constexpr int kWordButtonType = 9;         // "Login Word Button" is one word button
constexpr UINT kLoginWordButton = 2503;    // in the third group, "Common Component"
constexpr int kCommonGroup = 2;
constexpr int kComponentsMenu = 3;         // on the menu bar
constexpr int kStylesMenu = 5;
constexpr int kSetAllStylesSubmenu = 1;    // "Set all controls' style"
constexpr UINT kFirstFurtherStyle = 3010;  // the first style of the folder in that submenu
constexpr COLORREF kScreenRed = 255;
constexpr COLORREF kNumberBlue = 0xFF0000;

// The first screen's back colour and its controls' back colours, as the saved file holds them.
struct tagSavedLooks {
  bool read = false;
  COLORREF screen = 0;
  std::vector<COLORREF> controls;
};

tagSavedLooks ReadSavedLooks(const std::string& path) {
  tagSavedLooks looks;
  const std::string bytes = ReadAll(path);
  CProject project;
  theApp.SetCurrentProject(&project);
  if (!bytes.empty() &&
      project.Load(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<UINT>(bytes.size())) > 0) {
    if (CScreenBase* screen = project.GetScreensList()->GetScreenAt(0)) {
      looks.read = true;
      looks.screen = screen->GetBackColor();
      for (auto* node = screen->GetZOrder().GetHead(); node; node = node->pNext)
        looks.controls.push_back(node->pItem->GetBackColor());
    }
  }
  theApp.SetCurrentProject(nullptr);
  return looks;
}

class LibraryMenusDisplay : public EditorDisplay {
 protected:
  void StartOn(const std::vector<tagPlaced>& controls) {
    m_project = m_folder / "s.RVLM";
    m_scratch = m_folder / "scratch/listed.RVLM";
    std::filesystem::create_directories(m_folder / "scratch");
    // A style of the user's own, beside the favourite the editor writes there itself.
    std::filesystem::create_directories(m_folder / "state/ControlsStyle");
    std::ofstream(m_folder / "state/ControlsStyle/blue.XML")
        << "<tavolex_ctrls_style><style name=\"Blue\"><screen><attribute name=\"Back Color\">" << kScreenRed
        << "</attribute></screen><control type=\"" << kNumberType << "\"><attribute name=\"Back color\">"
        << kNumberBlue << "</attribute></control></style></tavolex_ctrls_style>";
    StartEditorServices({.chinese = 0, .displayFactor = 1.0});
    WriteProjectWith(m_project, controls);
    m_editor = std::make_unique<CRunningEditor>(m_program, m_folder.Path(), std::vector<std::string>{m_project});
    ASSERT_TRUE(m_editor->WaitForPlaces([](const std::string& places) { return Lists(places, "65280 "); }))
        << m_editor->Places();
    const std::optional<tagShownWindow> frame = WindowWithPart(m_editor->Windows(), "menu 0");
    ASSERT_TRUE(frame.has_value()) << m_editor->Places();
    ASSERT_TRUE(m_editor->ShownOnServer(frame->place)) << m_editor->Places();
  }

  static bool MenuOpen(const std::string& places) {
    return places.find("\nitem ") != std::string::npos || places.find("\nsubmenu ") != std::string::npos;
  }
  bool ListsPart(const std::string& part) const { return WindowWithPart(m_editor->Windows(), part).has_value(); }
  RECT PartPlace(const std::string& part) const { return WindowWithPart(m_editor->Windows(), part)->parts.at(part); }

  // Menu bar item → the submenu's row (the mouse rests on it) → the item, clicked. False, with
  // what was seen in `m_seen`, when a step did not show within its wait.
  bool ChooseFromSubmenu(int barItem, int submenuRow, UINT id) {
    const std::string bar = "menu " + std::to_string(barItem);
    const std::string row = "submenu " + std::to_string(submenuRow);
    const std::string item = "item " + std::to_string(id);
    // A menu left open by a try that missed closes first.
    for (int escape = 0; escape < 3 && MenuOpen(m_editor->Places()); ++escape) {
      SendKeysWhenFocused(*m_editor, "Escape");
      m_editor->WaitForPlaces([](const std::string& places) { return !MenuOpen(places); });
    }
    if (!ListsPart(bar)) return Seen("no " + bar);
    if (test::Shell("xdotool mousemove " + Centre(PartPlace(bar)) + " click 1") != 0) return Seen("xdotool");
    if (!m_editor->WaitForPlaces([&](const std::string&) { return ListsPart(row); })) return Seen("no " + row);
    if (!m_editor->HolderShownOnServer(PartPlace(row))) return Seen("menu not shown");
    if (test::Shell("xdotool mousemove " + Centre(PartPlace(row))) != 0) return Seen("xdotool");
    if (!m_editor->WaitForPlaces([&](const std::string&) { return ListsPart(item); })) return Seen("no " + item);
    if (!m_editor->HolderShownOnServer(PartPlace(item))) return Seen("submenu not shown");
    if (test::Shell("xdotool mousemove " + Centre(PartPlace(item)) + " click 1") != 0) return Seen("xdotool");
    return m_editor->WaitForPlaces([](const std::string& places) { return !MenuOpen(places); }) ||
           Seen("the menus stayed open");
  }
  bool Seen(const std::string& what) {
    m_seen = what + "\n" + m_editor->Places();
    return false;
  }

  // Chooses until the saved project shows `done` (a choice that missed is made again from
  // the places said last).
  bool ChooseUntilSaved(int barItem, int submenuRow, UINT id, const std::function<bool()>& done) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      if (!ChooseFromSubmenu(barItem, submenuRow, id)) continue;
      if (!SendKeysWhenFocused(*m_editor, "ctrl+s")) return false;
      if (test::WaitFor(done, 30)) return true;
    }
    return false;
  }

  std::string Listing() const {
    std::string out;
    for (const tagSaved& c : SavedControls(m_project, m_scratch))
      out += std::to_string(c.type) + " at " + std::to_string(c.x) + "," + std::to_string(c.y) + "\n";
    return out;
  }

  std::string m_project;
  std::string m_scratch;
  std::string m_seen;
  std::unique_ptr<CRunningEditor> m_editor;
};

TEST_F(LibraryMenusDisplay, AComponentInsertsFromItsSubmenuAndAStyleAppliesToAllControls) {
  ASSERT_NO_FATAL_FAILURE(StartOn({{100, 100, 60, 40, false, kNumberType}, {300, 100, 60, 40, false, kNumberType}}));

  // The component lands at its own place, the second one 6 further right and down.
  const auto buttons = [&](std::size_t count) {
    std::vector<tagSaved> found;
    for (const tagSaved& c : SavedControls(m_project, m_scratch))
      if (c.type == kWordButtonType) found.push_back(c);
    return found.size() == count ? found : std::vector<tagSaved>{};
  };
  ASSERT_TRUE(ChooseUntilSaved(kComponentsMenu, kCommonGroup, kLoginWordButton, [&] { return !buttons(1).empty(); }))
      << m_seen << "\n" << Listing() << Screenshot("component");
  ASSERT_TRUE(ChooseUntilSaved(kComponentsMenu, kCommonGroup, kLoginWordButton, [&] { return !buttons(2).empty(); }))
      << m_seen << "\n" << Listing() << Screenshot("component-again");
  const std::vector<tagSaved> inserted = buttons(2);
  EXPECT_EQ(inserted[1].x, inserted[0].x + 6) << Listing();
  EXPECT_EQ(inserted[1].y, inserted[0].y + 6) << Listing();

  // "Blue" gives the screen its red and both Number controls their blue; the buttons, which
  // the style says nothing of, keep theirs.
  const COLORREF buttonColour = ReadSavedLooks(m_project).controls.back();
  ASSERT_TRUE(ChooseUntilSaved(kStylesMenu, kSetAllStylesSubmenu, kFirstFurtherStyle,
                               [&] { return ReadSavedLooks(m_project).screen == kScreenRed; }))
      << m_seen << Screenshot("style");
  const tagSavedLooks looks = ReadSavedLooks(m_project);
  ASSERT_TRUE(looks.read);
  EXPECT_EQ(looks.controls, (std::vector<COLORREF>{kNumberBlue, kNumberBlue, buttonColour, buttonColour}));

  m_editor->Signal(SIGTERM);
  EXPECT_GE(m_editor->WaitForExit(), 0);
}

// A press on the page closes the open menus, a submenu and the menu it opened from alike, and
// nothing lands on the page; then the menu bar's menu opens again as before.
TEST_F(LibraryMenusDisplay, APressOnThePageClosesTheOpenMenus) {
  ASSERT_NO_FATAL_FAILURE(StartOn({{100, 100, 60, 40, false, kNumberType}}));
  const std::optional<tagShownWindow> view = Shown(*m_editor, "59648");
  ASSERT_TRUE(view.has_value()) << m_editor->Places();
  // Near the page's far corner, clear of the menus, which open from the bar's left.
  const std::string onPage = std::to_string(view->place.right - 30) + " " + std::to_string(view->place.bottom - 30);
  const std::string bar = "menu " + std::to_string(kComponentsMenu);
  const std::string row = "submenu " + std::to_string(kCommonGroup);
  const std::string item = "item " + std::to_string(kLoginWordButton);
  ASSERT_EQ(test::Shell("xdotool mousemove " + Centre(PartPlace(bar)) + " click 1"), 0);
  ASSERT_TRUE(m_editor->WaitForPlaces([&](const std::string&) { return ListsPart(row); })) << m_editor->Places();
  ASSERT_TRUE(m_editor->HolderShownOnServer(PartPlace(row))) << m_editor->Places();
  ASSERT_EQ(test::Shell("xdotool mousemove " + Centre(PartPlace(row))), 0);
  ASSERT_TRUE(m_editor->WaitForPlaces([&](const std::string&) { return ListsPart(item); })) << m_editor->Places();
  ASSERT_TRUE(m_editor->HolderShownOnServer(PartPlace(item))) << m_editor->Places();
  ASSERT_EQ(test::Shell("xdotool mousemove " + onPage + " click 1"), 0);
  EXPECT_TRUE(m_editor->WaitForPlaces([](const std::string& places) { return !MenuOpen(places); }))
      << "the menus stayed open after a press on the page\n" << m_editor->Places() << Screenshot("menus-stayed");
  // The menu closed by the press is no hindrance: chosen again, its component is inserted.
  ASSERT_TRUE(ChooseUntilSaved(kComponentsMenu, kCommonGroup, kLoginWordButton, [&] {
    for (const tagSaved& c : SavedControls(m_project, m_scratch))
      if (c.type == kWordButtonType) return true;
    return false;
  })) << m_seen << "\n" << Listing() << Screenshot("component-after-close");
  EXPECT_EQ(SavedControls(m_project, m_scratch).size(), 2u) << Listing();

  m_editor->Signal(SIGTERM);
  EXPECT_GE(m_editor->WaitForExit(), 0);
}

}  // namespace library_menus_display
}  // namespace editor_test
