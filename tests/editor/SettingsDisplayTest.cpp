// The project settings and the password jump pages in the real `tavolex` on an X server of
// its own, as a person uses them: Ctrl+N asks for the panel model, a model and a PLC are
// chosen with the mouse, and the new project's screen takes that model's size; Ctrl+J's
// password pages take a page and typed digits, and the saved project holds them.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "editor/TavolexApp.h"
#include "editor/settings/DlgPwdJumpPage.h"
#include "editor/support/EditorOnDisplay.h"
#include "project/Project.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"
#include "support/ToolRun.h"

namespace editor_test {
namespace {

// The 1024 x 600 panel is the fifth model of the catalogue's list.
constexpr const char* kModelRow = "row 4";
constexpr const char* kPLCRow = "row 1";

std::string SettingsDisplayDump(const std::string& project) { return tool_test::RunProgram(TAVOLEX_TVX, "dump '" + project + "'").output; }

// The OK button of the dialog that holds `control`: the first window with id 1 after it.
std::optional<tagShownWindow> OkAfter(const CRunningEditor& editor, const std::string& control) {
  bool seen = false;
  for (const tagShownWindow& window : editor.Windows()) {
    seen = seen || window.id == control;
    if (seen && window.id == "1") return window;
  }
  return std::nullopt;
}

// The OK button made just before `control` in its dialog: the last window with id 1 before it.
std::optional<tagShownWindow> OkBefore(const CRunningEditor& editor, const std::string& control) {
  std::optional<tagShownWindow> ok;
  for (const tagShownWindow& window : editor.Windows()) {
    if (window.id == control) return ok;
    if (window.id == "1") ok = window;
  }
  return std::nullopt;
}

// An 800 x 480 project of three screens named A, B and C.
void WriteThreeScreens(const std::string& path) {
  CProject project;
  theApp.SetCurrentProject(&project);
  project.ReplaceDevice(2020);
  project.AttachDevice();
  project.AddScreen();
  project.AddScreen();
  const char* names[] = {"A", "B", "C"};
  for (int i = 0; i < 3; ++i) project.GetScreensList()->GetScreenAt(i)->SetPageName(names[i]);
  const int size = project.Save(nullptr, 0);
  std::vector<BYTE> bytes(static_cast<std::size_t>(size));
  project.Save(bytes.data(), static_cast<UINT>(size));
  theApp.SetCurrentProject(nullptr);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), size);
}

// The place of a part of whichever window has it.
std::function<std::optional<RECT>()> PartOf(const CRunningEditor& editor, const std::string& part) {
  return [&editor, part]() -> std::optional<RECT> {
    const auto window = WindowWithPart(editor.Windows(), part);
    return window ? std::optional<RECT>(window->parts.at(part)) : std::nullopt;
  };
}

// Keys go to the window the server shows: waits until it shows the frame where the editor
// said, before a key meant for it is sent.
bool FrameShown(CRunningEditor& editor) {
  const std::optional<tagShownWindow> frame = WindowWithPart(editor.Windows(), "menu 0");
  return frame && editor.ShownOnServer(frame->place);
}

using SettingsDisplay = EditorDisplay;

TEST_F(SettingsDisplay, NewAsksForThePanelModelAndPasswordPagesAreSaved) {
  const std::string project = m_folder / "new.RVLM";
  CRunningEditor editor(m_program, m_folder.Path());
  ASSERT_TRUE(editor.WaitForPlaces(ShowsFrame)) << editor.Places();
  ASSERT_TRUE(FrameShown(editor)) << editor.Places() << ScreenAt("started");

  // Ctrl+N: the project settings (its register rows are 6030 on).
  ASSERT_TRUE(SendKeysWhenFocused(editor, "ctrl+n")) << editor.Places();
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) { return Lists(places, "6030 "); }))
      << editor.Places();
  ASSERT_TRUE(ChooseRow(editor, "6001", kModelRow)) << editor.Places();
  ASSERT_TRUE(ChooseRow(editor, "6002", kPLCRow)) << editor.Places();
  ASSERT_TRUE(ClickUntil(
      editor, [&]() -> std::optional<RECT> {
        const auto ok = OkAfter(editor, "6030");
        return ok ? std::optional<RECT>(ok->place) : std::nullopt;
      },
      [](const std::string& places) { return !Lists(places, "6030 ") && Lists(places, "65280 "); }))
      << editor.Places();

  // Saved under a name: the screen has the chosen model's size. The file dialog proposes a
  // name, selected, which the typed path replaces.
  ASSERT_TRUE(FrameShown(editor)) << editor.Places() << ScreenAt("project-made");
  ASSERT_TRUE(SendKeysWhenFocused(editor, "ctrl+s")) << editor.Places();
  ASSERT_TRUE(editor.WaitForPlaces(ShowsOpenDialog)) << editor.Places() << ScreenAt("save-dialog");
  const std::optional<tagShownWindow> name = Shown(editor, "1152");
  ASSERT_TRUE(name && editor.HolderShownOnServer(name->place)) << editor.Places() << ScreenAt("save-dialog");
  ASSERT_TRUE(WaitForKeys(editor)) << editor.Places();
  ASSERT_EQ(test::Shell("xdotool type --delay 20 '" + project + "'"), 0);
  ASSERT_TRUE(SendKeysWhenFocused(editor, "Return")) << editor.Places();
  ASSERT_TRUE(editor.WaitForPlaces([&](const std::string&) { return std::filesystem::exists(project); }))
      << editor.Places() << ScreenAt("saved");
  const std::string dumped = SettingsDisplayDump(project);
  EXPECT_NE(dumped.find("device: type 2030 "), std::string::npos) << dumped;
  EXPECT_NE(dumped.find("\"NewScreen_0\" 1024x600"), std::string::npos) << dumped;

  // Ctrl+J: the first page for entry 0, twelve digits typed, OK, saved.
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) { return !ShowsOpenDialog(places); }));
  ASSERT_TRUE(FrameShown(editor)) << editor.Places() << ScreenAt("saved-as");
  ASSERT_TRUE(SendKeysWhenFocused(editor, "ctrl+j")) << editor.Places();
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) { return Lists(places, "2261 "); }))
      << editor.Places();
  ASSERT_TRUE(ChooseRow(editor, "2261", "row 1")) << editor.Places();
  const auto password = Shown(editor, "2231");
  ASSERT_TRUE(password);
  ASSERT_EQ(test::Shell("xdotool mousemove " + Centre(password->place) + " click 1"), 0);
  ASSERT_TRUE(WaitForKeys(editor)) << editor.Places();
  ASSERT_EQ(test::Shell("xdotool type --delay 20 123456789012"), 0);
  ASSERT_TRUE(ClickUntil(
      editor, [&]() -> std::optional<RECT> {
        const auto ok = OkAfter(editor, "2261");
        return ok ? std::optional<RECT>(ok->place) : std::nullopt;
      },
      [](const std::string& places) { return !Lists(places, "2261 "); }))
      << editor.Places();
  ASSERT_TRUE(FrameShown(editor)) << editor.Places() << ScreenAt("pages-closed");
  ASSERT_TRUE(SendKeysWhenFocused(editor, "ctrl+s")) << editor.Places();
  ASSERT_TRUE(editor.WaitForPlaces([&](const std::string&) { return SettingsDisplayDump(project).find("\n112=1\n") != std::string::npos; }))
      << SettingsDisplayDump(project) << ScreenAt("pages-saved");
  std::ifstream file(project, std::ios::binary);
  const std::vector<BYTE> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  CProject saved;
  ASSERT_GT(saved.Load(bytes.data(), static_cast<UINT>(bytes.size())), 0);
  EXPECT_EQ(std::string(CDlgPwdJumpPage::ReadPassword(saved, CDlgPwdJumpPage::kFirstPageParam + 1)), "123456789012");
  editor.Signal(SIGTERM);
  EXPECT_GE(editor.WaitForExit(), 0);
}

// The toolbar's screen sorting: the third screen's "Up" moves it above the second, OK, and the
// saved project holds A, C, B. The edit UI settings: the flat look chosen in the list, the
// dialog closed with its close box, and the saved project's parameter 18 is 1, so its package
// carries the flat pictures.
TEST_F(SettingsDisplay, ScreenSortingAndEditUILookWithTheMouse) {
  const std::string project = m_folder / "three.RVLM";
  WriteThreeScreens(project);
  CRunningEditor editor(m_program, m_folder.Path(), {project});
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) { return ShowsFrame(places) && Lists(places, "button 1011 "); }))
      << editor.Places();

  ASSERT_TRUE(ClickUntil(editor, PartOf(editor, "button 1011"),
                         [](const std::string& places) { return Lists(places, "cell 2 2 "); }))
      << editor.Places();
  const auto up = PartOf(editor, "cell 2 2")();
  ASSERT_TRUE(up && editor.HolderShownOnServer(*up));
  ASSERT_EQ(test::Shell("xdotool mousemove " + Centre(*up) + " click 1"), 0);
  ASSERT_TRUE(ClickUntil(
      editor, [&]() -> std::optional<RECT> {
        const auto ok = OkBefore(editor, "2111");
        return ok ? std::optional<RECT>(ok->place) : std::nullopt;
      },
      [](const std::string& places) { return !Lists(places, "2111 "); }))
      << editor.Places();
  ASSERT_TRUE(SendKeysWhenFocused(editor, "ctrl+s")) << editor.Places();
  const auto order = [&](const std::string&) {
    const std::string dumped = SettingsDisplayDump(project);
    const std::size_t a = dumped.find("\"A\""), b = dumped.find("\"B\""), c = dumped.find("\"C\"");
    return a != std::string::npos && b != std::string::npos && c != std::string::npos && a < c && c < b;
  };
  ASSERT_TRUE(editor.WaitForPlaces(order)) << SettingsDisplayDump(project);

  ASSERT_TRUE(ClickUntil(editor, PartOf(editor, "button 1361"),
                         [](const std::string& places) { return Lists(places, "6252 "); }))
      << editor.Places();
  // The field opens its list at a click; the keys choose in it (a click on a row of the open
  // list is not taken on this server yet).
  ASSERT_TRUE(ClickUntil(editor, [&]() -> std::optional<RECT> {
    const auto list = Shown(editor, "6252");
    return list ? std::optional<RECT>(list->place) : std::nullopt;
  }, [](const std::string& places) { return Lists(places, "row 1 "); }))
      << editor.Places();
  ASSERT_TRUE(SendKeysWhenFocused(editor, "Down Return")) << editor.Places();
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) { return !Lists(places, "row 1 "); }));
  ASSERT_TRUE(ClickUntil(
      editor, [&]() -> std::optional<RECT> {
        const auto dialog = CaptionedWindowHolding(editor.Windows(), "6252");
        return dialog ? std::optional<RECT>(dialog->parts.at("close")) : std::nullopt;
      },
      [](const std::string& places) { return !Lists(places, "6252 "); }))
      << editor.Places();
  ASSERT_TRUE(SendKeysWhenFocused(editor, "ctrl+s")) << editor.Places();
  ASSERT_TRUE(editor.WaitForPlaces([&](const std::string&) { return SettingsDisplayDump(project).find("\n18=1\n") != std::string::npos; }))
      << SettingsDisplayDump(project);
  editor.Signal(SIGTERM);
  EXPECT_GE(editor.WaitForExit(), 0);

  const std::string package = m_folder / "three.bin";
  ASSERT_EQ(tool_test::RunProgram(TAVOLEX_TVX, "compile '" + project + "' '" + package + "'").exitCode, 0);
  const std::string records = tool_test::RunProgram(TAVOLEX_TVX, "dump-package --records '" + package + "'").output;
  EXPECT_NE(records.find("\"Stde\""), std::string::npos) << records;
}

}  // namespace
}  // namespace editor_test
