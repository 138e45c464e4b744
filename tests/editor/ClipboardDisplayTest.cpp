// Copy and paste between two running editors on an X server of the test's own, and from
// other programs (xclip), driven with xdotool as a person would: Ctrl+C in one editor and
// Ctrl+V in the other gives the same controls at the same places; text put by another
// program pastes as a text control; a PNG replaces the picture of the selected picture
// control; the right button's menu deletes and Ctrl+Z brings the control back. Each step
// ends with Ctrl+S and waits on the saved file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "controls/ControlPicture.h"
#include "editor/ControlsClipboard.h"
#include "editor/EditorStartup.h"
#include "editor/support/EditorOnDisplay.h"
#include "editor/support/GestureProject.h"
#include "support/ToolRun.h"

namespace editor_test {
namespace {

constexpr int kTextType = 6;
constexpr int kPictureType = 7;

// The size of the picture in the saved project's first picture control, or nothing.
std::optional<std::pair<int, int>> SavedPictureSize(const std::string& path) {
  const std::string bytes = ReadAll(path);
  CProject saved;
  if (saved.Load(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<UINT>(bytes.size())) <= 0) return std::nullopt;
  for (auto* node = saved.GetScreensList()->GetScreenAt(0)->GetZOrder().GetHead(); node; node = node->pNext) {
    int width = 0, height = 0;
    if (auto* picture = dynamic_cast<CControlPicture*>(node->pItem); picture && picture->GetPictureSize(width, height))
      return std::make_pair(width, height);
  }
  return std::nullopt;
}

// The size a PNG file's header gives.
std::pair<int, int> PngSize(const std::string& path) {
  const std::string bytes = ReadAll(path);
  const auto word = [&](std::size_t at) {
    int value = 0;
    for (std::size_t i = 0; i < 4 && at + i < bytes.size(); ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
  };
  return {word(16), word(20)};
}

// One editor with its project, profile and places file in a folder of its own.
struct tagEditorOf {
  std::string folder;
  std::string project;
  std::string scratch;
  std::map<std::string, std::string> environment;
};

class ClipboardDisplay : public EditorDisplay {
 protected:
  void SetUp() override {
    EditorDisplay::SetUp();
    if (IsSkipped()) return;
    if (!test::OnPath("xclip")) GTEST_SKIP() << "xclip is not installed (scripts/setup installs it)";
    StartEditorServices({.chinese = 0, .displayFactor = 1.0});
  }
  void TearDown() override {
    for (const pid_t giver : m_givers) test::EndIfRunning(giver);
    EditorDisplay::TearDown();
  }

  tagEditorOf Prepare(const std::string& name, const std::vector<tagPlaced>& controls) {
    const std::string folder = m_folder / name;
    tagEditorOf editor{folder, folder + "/s.RVLM", folder + "/scratch/listed.RVLM",
                       {{"HOME", folder}, {"TAVOLEX_HOME", folder + "/state"}}};
    std::filesystem::create_directories(folder + "/scratch");
    WriteProjectWith(editor.project, controls);
    return editor;
  }
  static RECT ViewPlace(CRunningEditor& editor) {
    RECT place{};
    for (const tagShownWindow& window : editor.Windows())
      if (window.id == "59648" && window.className != "MDICLIENT") place = window.place;
    return place;
  }
  // Waits for the editor's screen window and for the server to show its frame where it said.
  static RECT StartedView(CRunningEditor& editor) {
    if (!editor.WaitForPlaces([](const std::string& places) { return Lists(places, "65280 "); })) return {};
    const std::optional<tagShownWindow> frame = WindowWithPart(editor.Windows(), "menu 0");
    if (!frame || !editor.ShownOnServer(frame->place)) return {};
    return ViewPlace(editor);
  }
  // A display point of a panel point (zoom 1): past the view's border and the screen's margin.
  static std::string At(const RECT& view, int x, int y) {
    return std::to_string(view.left + 2 + x) + " " + std::to_string(view.top + 2 + y);
  }
  static std::string Listing(const tagEditorOf& editor) {
    std::string out = "saved controls:\n";
    for (const tagSaved& c : SavedControls(editor.project, editor.scratch))
      out += std::to_string(c.type) + " at " + std::to_string(c.x) + "," + std::to_string(c.y) + "\n";
    return out;
  }
  // Runs the keys and mouse steps, then Ctrl+S, until the saved file shows what `done` wants;
  // a step sent before the editor took input (or a click the server placed elsewhere) is sent
  // again, at most three times.
  static bool ActUntilSaved(const tagEditorOf& editor, const std::string& steps,
                            const std::function<bool(const std::vector<tagSaved>&)>& done) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      if (test::Shell("xdotool " + steps + " key ctrl+s") != 0) return false;
      if (test::WaitFor([&] { return done(SavedControls(editor.project, editor.scratch)); }, 20)) return true;
    }
    return false;
  }
  // What the display's clipboard offers now; bounded, since a reader waits for the owner's
  // answer.
  static std::string ClipboardTargets() {
    return tool_test::RunProgram("/bin/sh", "-c 'timeout 20 xclip -selection clipboard -o -t TARGETS 2>/dev/null'").output;
  }
  // Another program (xclip) takes the display's clipboard with a file's bytes as `target`;
  // it stays until a later owner takes the clipboard or the test ends. Waits until the server
  // names a new owner, so the editor has been told before the next step.
  bool Give(const std::string& file, const std::string& target) {
    const pid_t giver = test::Spawn(
        {"/bin/sh", "-c", "exec xclip -quiet -selection clipboard -t '" + target + "' -i '" + file + "' 2>/dev/null"},
        m_folder / "xclip.out");
    if (giver <= 0) return false;
    m_givers.push_back(giver);
    return test::WaitFor([&] { return ClipboardTargets().find(target) != std::string::npos; }, 30);
  }

  std::vector<pid_t> m_givers;
};

// Ctrl+A, Ctrl+C in one editor: it owns the display's clipboard with the controls' own
// target; the other editor, started after the copy, takes them with Ctrl+V at the copied
// places, after its own picture.
TEST_F(ClipboardDisplay, ControlsCopiedInOneEditorPasteInAnother) {
  const tagEditorOf first = Prepare("first", {{100, 100, 60, 40}, {300, 150, 80, 30}});
  const tagEditorOf second = Prepare("second", {{500, 300, 100, 80, false, kPictureType}});

  CRunningEditor copying(m_program, first.folder, {first.project}, first.environment);
  const RECT copyView = StartedView(copying);
  ASSERT_GT(copyView.right, copyView.left) << copying.Places() << ScreenAt("copying-started");
  bool offered = false;
  for (int attempt = 0; attempt < 3 && !offered; ++attempt) {
    ASSERT_EQ(test::Shell("xdotool mousemove " + At(copyView, 700, 400) + " click 1 key ctrl+a key ctrl+c"), 0);
    offered = test::WaitFor([] { return ClipboardTargets().find(controls_clipboard::kFormatName) != std::string::npos; }, 20);
  }
  ASSERT_TRUE(offered) << "targets: " << ClipboardTargets() << ScreenAt("copied");

  CRunningEditor pasting(m_program, second.folder, {second.project}, second.environment);
  const RECT view = StartedView(pasting);
  ASSERT_GT(view.right, view.left) << pasting.Places() << ScreenAt("pasting-started");
  ASSERT_TRUE(ActUntilSaved(second, "mousemove " + At(view, 700, 60) + " click 1 key ctrl+v",
                            [](const std::vector<tagSaved>& c) {
                              return c.size() == 3 && c[1].type == kRectangleType && c[1].x == 100 && c[1].y == 100 &&
                                     c[2].x == 300 && c[2].y == 150 && c[2].width == 80;
                            }))
      << Listing(second) << ScreenAt("pasted");
  // The copying editor still answers for the clipboard until it ends.
  EXPECT_NE(ClipboardTargets().find(controls_clipboard::kFormatName), std::string::npos);
  pasting.Signal(SIGTERM);
  copying.Signal(SIGTERM);
  EXPECT_GE(pasting.WaitForExit(), 0);
  EXPECT_GE(copying.WaitForExit(), 0);
}

// Text another program put on the clipboard pastes as a text control of its first line; a
// PNG goes into the selected picture control, adding none; the right button's menu deletes
// the picture and Ctrl+Z brings it back.
TEST_F(ClipboardDisplay, TextAndPicturesFromOtherProgramsAndTheMenusDelete) {
  // The picture lies where the editor's first window shows it (the screen's lower part is
  // scrolled out of that window).
  const tagEditorOf editor = Prepare("editor", {{400, 120, 100, 80, false, kPictureType}});
  CRunningEditor pasting(m_program, editor.folder, {editor.project}, editor.environment);
  const RECT view = StartedView(pasting);
  ASSERT_GT(view.right, view.left) << pasting.Places() << ScreenAt("started");

  const std::string text = m_folder / "text.txt";
  std::ofstream(text) << "Pump 1\nTank 2";
  ASSERT_TRUE(Give(text, "UTF8_STRING")) << ClipboardTargets();
  ASSERT_TRUE(ActUntilSaved(editor, "mousemove " + At(view, 700, 60) + " click 1 key ctrl+v",
                            [](const std::vector<tagSaved>& c) { return c.size() == 2 && c[1].type == kTextType; }))
      << Listing(editor) << ScreenAt("text-pasted");

  const std::string png = std::string(TAVOLEX_TEST_FIXTURES) + "/../../resources/kit/186-button-green.png";
  ASSERT_TRUE(Give(png, "image/png")) << ClipboardTargets();
  ASSERT_FALSE(SavedPictureSize(editor.project));
  ASSERT_TRUE(ActUntilSaved(editor, "mousemove " + At(view, 450, 160) + " click 1 key ctrl+v",
                            [&](const std::vector<tagSaved>& c) {
                              return c.size() == 2 && c[0].type == kPictureType &&
                                     SavedPictureSize(editor.project) == PngSize(png);
                            }))
      << Listing(editor) << ScreenAt("picture-pasted");

  bool deleted = false;
  for (int attempt = 0; attempt < 3 && !deleted; ++attempt) {
    ASSERT_EQ(test::Shell("xdotool mousemove " + At(view, 450, 160) + " click 1 click 3"), 0);
    if (!pasting.WaitForPlaces([](const std::string& places) { return places.find("item 2100 ") != std::string::npos; }))
      continue;
    const std::optional<tagShownWindow> menu = WindowWithPart(pasting.Windows(), "item 2100");
    ASSERT_TRUE(menu.has_value());
    ASSERT_TRUE(pasting.ShownOnServer(menu->place)) << pasting.Places() << ScreenAt("menu-open");
    ASSERT_EQ(test::Shell("xdotool mousemove " + Centre(menu->parts.at("item 2100")) + " click 1"), 0);
    pasting.WaitForPlaces([](const std::string& places) { return places.find("item 2100 ") == std::string::npos; });
    deleted = ActUntilSaved(editor, "", [](const std::vector<tagSaved>& c) { return c.size() == 1 && c[0].type == kTextType; });
  }
  ASSERT_TRUE(deleted) << Listing(editor) << ScreenAt("deleted");
  ASSERT_TRUE(ActUntilSaved(editor, "key ctrl+z", [&](const std::vector<tagSaved>& c) {
    return c.size() == 2 &&
           std::count_if(c.begin(), c.end(), [](const tagSaved& s) { return s.type == kPictureType; }) == 1 &&
           SavedPictureSize(editor.project) == PngSize(png);
  })) << Listing(editor) << ScreenAt("undone");

  pasting.Signal(SIGTERM);
  EXPECT_GE(pasting.WaitForExit(), 0);
}

}  // namespace
}  // namespace editor_test
