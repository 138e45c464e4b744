// What the editor fills in on a 480 x 272 panel whose Modbus PLC counts its registers from
// 40001 and its coils from 1, driven as a person would in the real `tavolex` on an X server of
// its own: the recipe's block of controls placed with "Add Controls" fits the low page and
// compiles, a Curves control drawn on the page reads registers the PLC has, and a new Bit
// recipe variable starts on a coil the PLC has.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "controls/ControlCurve.h"
#include "datafeatures/FormulaDataList.h"
#include "datafeatures/FormulaDataMG.h"
#include "datafeatures/FormulaDataNode.h"
#include "devices/DeviceBase.h"
#include "devices/compiler/CompileError.h"
#include "devices/plc/PLCBase.h"
#include "devices/plc/PLCCollection.h"
#include "editor/TavolexAppState.h"
#include "editor/support/DialogsKeptDisplay.h"
#include "editor/support/EditorOnDisplay.h"
#include "project/ControlBase.h"
#include "project/Project.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"
#include "support/ToolRun.h"

namespace editor_test {
namespace {

constexpr int kLowPanel = 2040;  // 480 x 272
constexpr int kPlcFrom40001 = 9002;
constexpr int kCurveType = 20;
constexpr DWORD kFirstRegister = 40001;

std::string Point(long x, long y) { return std::to_string(x) + " " + std::to_string(y); }

// The shown window `id` of this class (recipe pages and their editors share ids with the pane).
std::optional<RECT> PlaceOf(const CRunningEditor& editor, const std::string& id, const std::string& className) {
  for (const tagShownWindow& window : editor.Windows())
    if (window.id == id && window.className == className) return window.place;
  return std::nullopt;
}

bool Showing(const std::string& places, const std::string& id) { return Lists(places, id + " "); }

// The three recipe pages by the buttons only each has: the variables page's Delete Formula,
// the controls page's Add with its Add Controls, the parameters page's Next without an Add.
bool ShowsVariablesPage(const std::string& places) { return Showing(places, "2298"); }
bool ShowsParamsPage(const std::string& places) { return Showing(places, "2548") && !Showing(places, "2291"); }
bool ShowsControlsPage(const std::string& places) { return Showing(places, "2548") && Showing(places, "2291"); }

// The suite's fixture is shared with its other file (one fixture class per suite); the steps
// of these tests are kept in this helper.

// A 480 x 272 project on the PLC that counts from 40001, the editor run on it, and what the
// saved project and its compile say.
class CLowPanelRun {
 public:
  explicit CLowPanelRun(const std::string& folder) : m_folder(folder), m_project(folder + "/low.RVLM") {}

  const std::string& Project() const { return m_project; }

  // The PLC on every port and one page, as `prepare` leaves it.
  void WriteProject(const std::function<void(CProject&)>& prepare = {}) const {
    CProject project;
    theApp.SetCurrentProject(&project);
    EXPECT_EQ(project.ReplaceDevice(kLowPanel), 1);
    for (int port = 0; port < 3; ++port)
      project.GetDevice()->SetPLC(port, CPLCCollection::GetInstance().CreatePLC(kPlcFrom40001));
    project.AttachDevice();
    if (project.GetScreensList()->GetScreenCount() == 0) project.AddScreen();
    if (prepare) prepare(project);
    std::vector<BYTE> bytes(static_cast<std::size_t>(project.Save(nullptr, 0)));
    project.Save(bytes.data(), static_cast<UINT>(bytes.size()));
    theApp.SetCurrentProject(nullptr);
    std::ofstream(m_project, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  // Waits for the page's window and for the server to show the frame where the editor said.
  bool Started(CRunningEditor& editor) {
    if (!editor.WaitForPlaces([](const std::string& places) { return Showing(places, "65280"); })) return false;
    const std::optional<tagShownWindow> frame = WindowWithPart(editor.Windows(), "menu 0");
    if (!frame || !editor.ShownOnServer(frame->place)) return false;
    for (const tagShownWindow& window : editor.Windows())
      if (window.id == "59648" && window.className != "MDICLIENT") m_view = window.place;
    return m_view.right > m_view.left;
  }
  // A display point of a page point (zoom 1): past the view's border and the page's margin.
  std::string At(int x, int y) const { return Point(m_view.left + 2 + x, m_view.top + 2 + y); }

  // Clicks the button `id` until `shown`.
  static bool Press(CRunningEditor& editor, const std::string& id, const std::function<bool(const std::string&)>& shown) {
    return ClickUntil(editor, [&] { return PlaceOf(editor, id, "Button"); }, shown);
  }

  // The saved project loaded here.
  bool SavedProjectIs(const std::function<bool(CProject&)>& done) const {
    const std::string bytes = ReadAll(m_project);
    CProject project;
    theApp.SetCurrentProject(&project);
    const bool shown =
        project.Load(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<UINT>(bytes.size())) > 0 && done(project);
    theApp.SetCurrentProject(nullptr);
    return shown;
  }
  // Ctrl+S until the saved project shows what `done` wants.
  bool SavedProjectShows(CRunningEditor& editor, const std::function<bool(CProject&)>& done) const {
    for (int attempt = 0; attempt < 3; ++attempt) {
      if (!SendKeysWhenFocused(editor, "ctrl+s")) return false;
      if (test::WaitFor([&] { return SavedProjectIs(done); }, 20)) return true;
    }
    return false;
  }

  // What the compile of the saved project says: its exit and output, or nothing when it passed.
  std::string CompileErrors() const {
    const std::string package = m_folder + "/low.bin";
    const tool_test::ToolRun run = tool_test::RunProgram(TAVOLEX_TVX, "compile '" + m_project + "' '" + package + "'");
    return run.exitCode == 0 ? std::string() : "exit " + std::to_string(run.exitCode) + ":\n" + run.output;
  }

 private:
  std::string m_folder;
  std::string m_project;
  RECT m_view{};
};

// Three word variables on the first registers, six recipes, all variables chosen: "Add
// Controls" places the block, every control inside the 480 x 272 page and none too small, and
// the saved project compiles.
TEST_F(DialogsKeptDisplay, AddControlsOnALowPageCompiles) {
  CLowPanelRun run(m_folder.Path());
  run.WriteProject([](CProject& project) {
    auto* recipe = new CFormulaDataList;
    recipe->SetName("Mix");
    std::vector<DWORD> chosen;
    DWORD address = kFirstRegister;
    for (const char* name : {"Flow", "Pressure long name", "Valve"}) {
      tagFormulaVariable variable;
      std::strncpy(variable.name, name, sizeof(variable.name) - 1);
      variable.dataType = kFormulaUnsignedWord;
      variable.address = address++;
      variable.integerPlaces = 4;
      recipe->AppendNode(new CFormulaDataNode(variable));
      chosen.push_back(recipe->GetNodeAt(recipe->GetNodeCount() - 1)->GetRecord().id);
    }
    recipe->SetChosenIds(chosen);
    recipe->SetRecipeCount(6);
    project.GetFormulaDataMG()->AddList(recipe);
  });
  CRunningEditor editor(m_program, m_folder.Path(), {run.Project(), "--do", "formula-settings"});
  ASSERT_TRUE(editor.WaitForPlaces(ShowsVariablesPage)) << SeenAtFailure(editor, "variables page");
  ASSERT_TRUE(CLowPanelRun::Press(editor, "2547", ShowsParamsPage)) << SeenAtFailure(editor, "parameters page");
  ASSERT_TRUE(CLowPanelRun::Press(editor, "2548", ShowsControlsPage)) << SeenAtFailure(editor, "controls page");
  ASSERT_TRUE(CLowPanelRun::Press(editor, "2548", [](const std::string& places) { return !ShowsControlsPage(places); }))
      << SeenAtFailure(editor, "add controls");

  std::vector<std::string> outside;
  const bool saved = run.SavedProjectShows(editor, [&](CProject& project) {
    CScreenBase* page = project.GetScreensList()->GetScreenAt(0);
    if (!page || page->GetControlCount() < 20) return false;
    outside.clear();
    for (auto* node = page->GetControls().GetHead(); node; node = node->pNext) {
      CControlBase* control = node->pItem;
      if (control->GetX() < 0 || control->GetY() < 0 || control->GetX() + control->GetWidth() > 480 ||
          control->GetY() + control->GetHeight() > 272 || control->GetHeight() < 16)
        outside.push_back("type " + std::to_string(control->GetType()) + " at " + std::to_string(control->GetX()) + "," +
                          std::to_string(control->GetY()) + " size " + std::to_string(control->GetWidth()) + "x" +
                          std::to_string(control->GetHeight()));
    }
    return true;
  });
  ASSERT_TRUE(saved) << SeenAtFailure(editor, "saved block");
  ScreenAt("block");
  EXPECT_EQ(outside, std::vector<std::string>{});
  EXPECT_EQ(run.CompileErrors(), "");
  editor.Signal(SIGTERM);
  EXPECT_GE(editor.WaitForExit(), 0);
}

// A Curves control drawn on the page through the Controls menu: its channels read the
// PLC's first registers, and the project compiles.
TEST_F(DialogsKeptDisplay, NewCurveChannelsReadRegistersThePlcHas) {
  CLowPanelRun run(m_folder.Path());
  run.WriteProject();
  CRunningEditor editor(m_program, m_folder.Path(), {run.Project()});
  ASSERT_TRUE(run.Started(editor)) << SeenAtFailure(editor, "start");

  std::vector<DWORD> addresses;
  const auto curveSaved = [&](CProject& project) {
    CScreenBase* page = project.GetScreensList()->GetScreenAt(0);
    for (auto* node = page ? page->GetControls().GetHead() : nullptr; node; node = node->pNext) {
      auto* curve = dynamic_cast<CControlCurve*>(node->pItem);
      if (!curve || !curve->GetCurveData()) continue;
      addresses.clear();
      for (const tagCurveChannel& channel : curve->GetCurveData()->channels) addresses.push_back(channel.address);
      return true;
    }
    return false;
  };
  bool done = false;
  for (int attempt = 0; attempt < 3 && !done; ++attempt) {
    // The menu bar's third item is Controls.
    const std::optional<tagShownWindow> frame = WindowWithPart(editor.Windows(), "menu 2");
    ASSERT_TRUE(frame.has_value()) << editor.Places();
    ASSERT_EQ(test::Shell("xdotool mousemove " + Centre(frame->parts.at("menu 2")) + " click 1"), 0);
    if (!editor.WaitForPlaces([](const std::string& places) { return places.find("item 1119 ") != std::string::npos; }))
      continue;
    const std::optional<tagShownWindow> menu = WindowWithPart(editor.Windows(), "item 1119");
    ASSERT_TRUE(menu.has_value());
    ASSERT_EQ(test::Shell("xdotool mousemove " + Centre(menu->parts.at("item 1119")) + " click 1"), 0);
    ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) { return places.find("item 1119 ") == std::string::npos; }));
    ASSERT_EQ(test::Shell("xdotool mousemove " + run.At(40, 30) + " mousedown 1 mousemove " + run.At(200, 130) +
                          " mousemove " + run.At(360, 230) + " mouseup 1"),
              0);
    done = run.SavedProjectShows(editor, curveSaved);
  }
  ASSERT_TRUE(done) << SeenAtFailure(editor, "curve saved");
  EXPECT_EQ(addresses, (std::vector<DWORD>{kFirstRegister, kFirstRegister + 1, kFirstRegister + 2}));
  EXPECT_EQ(run.CompileErrors(), "");
  editor.Signal(SIGTERM);
  EXPECT_GE(editor.WaitForExit(), 0);
}

// A new recipe variable made a Bit in its editor starts on coil 1, and the project compiles.
TEST_F(DialogsKeptDisplay, NewBitRecipeVariableStartsOnACoilThePlcHas) {
  CLowPanelRun run(m_folder.Path());
  run.WriteProject();
  CRunningEditor editor(m_program, m_folder.Path(), {run.Project(), "--do", "formula-settings"});
  ASSERT_TRUE(editor.WaitForPlaces(ShowsVariablesPage)) << SeenAtFailure(editor, "variables page");
  // New Variable opens its editor (its default value box is 2235).
  ASSERT_TRUE(CLowPanelRun::Press(editor, "2291", [](const std::string& places) { return Showing(places, "2235"); }))
      << SeenAtFailure(editor, "variable editor");
  ASSERT_TRUE(ChooseRow(editor, "2262", "row 0")) << SeenAtFailure(editor, "bit chosen");
  const std::optional<RECT> name = PlaceOf(editor, "2232", "Edit");
  ASSERT_TRUE(name && editor.HolderShownOnServer(*name)) << editor.Places();
  ASSERT_EQ(test::Shell("xdotool mousemove " + Centre(*name) + " click 1"), 0);
  ASSERT_TRUE(WaitForKeys(editor, [&](const tagShownWindow& holder) { return Inside(holder.place, *name); }))
      << SeenAtFailure(editor, "name field");
  ASSERT_EQ(test::Shell("xdotool key ctrl+a type --delay 20 Valve"), 0);
  ASSERT_TRUE(CLowPanelRun::Press(editor, "1", [](const std::string& places) { return !Showing(places, "2235"); }))
      << SeenAtFailure(editor, "variable stored");
  ASSERT_TRUE(CLowPanelRun::Press(editor, "2", [](const std::string& places) { return !ShowsVariablesPage(places); }))
      << SeenAtFailure(editor, "page closed");

  tagFormulaVariable stored;
  const bool saved = run.SavedProjectShows(editor, [&](CProject& project) {
    CFormulaDataList* recipe = project.GetFormulaDataMG()->GetListAt(0);
    if (!recipe || recipe->GetNodeCount() != 1) return false;
    stored = recipe->GetNodeAt(0)->GetRecord();
    return true;
  });
  ASSERT_TRUE(saved) << SeenAtFailure(editor, "saved variable");
  EXPECT_STREQ(stored.name, "Valve");
  EXPECT_EQ(stored.dataType, static_cast<DWORD>(kFormulaBit));
  EXPECT_EQ(stored.address, 1u);
  EXPECT_EQ(run.CompileErrors(), "");
  editor.Signal(SIGTERM);
  EXPECT_GE(editor.WaitForExit(), 0);
}

}  // namespace
}  // namespace editor_test
