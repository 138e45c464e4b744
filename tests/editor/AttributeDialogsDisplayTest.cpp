// The attribute pane's dialogs in the real `tavolex` on an X server of its own, driven with
// xdotool as a person would: a click selects the trend curve, the "Curve Data" row's button
// opens the channel dialog, Add, a typed address in the new row, "Up" clicked in the legend's
// drop-down list and OK give the curve a fourth channel that its legend shows; Esc on the
// permission dialog keeps a ticked level out; the text list's "List Value" dialog takes a
// typed state text. Every step waits on the places the editor writes (or on the saved
// project), and a click that may have missed is given again from the places said last.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editor/support/EditorOnDisplay.h"
#include "controls/ControlCurve.h"
#include "controls/ControlTextListBase.h"
#include "devices/DeviceBase.h"
#include "devices/plc/PLCBase.h"
#include "devices/plc/PLCCollection.h"
#include "editor/EditorStartup.h"
#include "editor/TavolexApp.h"
#include "editor/support/GestureProject.h"
#include "foundation/common/MNEXList.h"
#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "project/CustomAttributes.h"
#include "project/Project.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"

namespace editor_test {
namespace attribute_dialogs {
namespace {

constexpr int kCurveType = 20;
constexpr int kTextListType = 16;
constexpr int kPLC = 2001;
// The permission dialog's first level box.
constexpr int kFirstLevelId = 2291;
// The channel dialog's legend position list.
constexpr char kLabelPosId[] = "2121";
// The channel table and the state table have the same id.
constexpr char kTableId[] = "2111";
// The colour the channel dialog gives a fourth channel: magenta, which none of the curve's
// own three channels has.
constexpr std::uint32_t kFourthChannelColour = 0xFF00FF;
// The middles of the channel table's address column and of the state table's text column,
// and the tables' row height.
constexpr int kAddressColumnMiddle = 20 + 60 + 50 + 85 + 70 + 35;
constexpr int kStateTextColumnMiddle = 20 + 45 + 40;
constexpr int kTableRowHeight = 18;

std::string Point(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }

// The first visible child of the class inside the place: a table's header, an open editor.
std::optional<tagShownWindow> WindowInside(const std::vector<tagShownWindow>& windows, const RECT& place,
                                           const std::string& className) {
  for (const tagShownWindow& window : windows)
    if (window.className == className && window.place.left >= place.left && window.place.right <= place.right &&
        window.place.top >= place.top && window.place.bottom <= place.bottom)
      return window;
  return std::nullopt;
}

class AttributeDialogsDisplay : public EditorDisplay {
 protected:
  void SetUp() override {
    EditorDisplay::SetUp();
    if (IsSkipped()) return;
    StartEditorServices({.chinese = 0, .displayFactor = 1.0});
    m_project = m_folder / "s.RVLM";
    WriteProject();
  }

  // A curve and a text list on the first screen of an 800 x 480 panel with a PLC on each port,
  // so that the channels name the PLC's areas.
  void WriteProject() {
    CProject project;
    theApp.SetCurrentProject(&project);
    project.ReplaceDevice(kGesturePanelType);
    for (int port = 0; port < 3; ++port) project.GetDevice()->SetPLC(port, CPLCCollection::GetInstance().CreatePLC(kPLC));
    project.AttachDevice();
    CScreenBase* screen = project.GetScreensList()->GetScreenAt(0);
    const struct {
      int type, x, y, width, height;
    } placed[] = {{kCurveType, 40, 40, 320, 220}, {kTextListType, 460, 60, 150, 50}};
    for (const auto& p : placed) {
      CControlBase* control = screen->CreateControl(p.type);
      control->SetX(p.x);
      control->SetY(p.y);
      control->SetWidth(p.width);
      control->SetHeight(p.height);
    }
    screen->ClearSelection(nullptr);
    std::vector<BYTE> bytes(static_cast<std::size_t>(project.Save(nullptr, 0)));
    project.Save(bytes.data(), static_cast<UINT>(bytes.size()));
    theApp.SetCurrentProject(nullptr);
    std::ofstream(m_project, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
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
  std::string At(int x, int y) const { return Point(m_view.left + 2 + x, m_view.top + 2 + y); }

  // Clicks the control at the panel point until the pane shows the row, then clicks the row's
  // button (at its right end) until a window with `awaited` shows.
  bool OpenRowDialog(CRunningEditor& editor, int x, int y, const std::string& row, const std::string& awaited) {
    const std::string part = "attribute " + row;
    for (int attempt = 0; attempt < 3; ++attempt) {
      if (test::Shell("xdotool mousemove " + At(x, y) + " click 1") != 0) return false;
      if (!editor.WaitForPlaces([&](const std::string& places) { return places.find(part + " at=") != std::string::npos; }))
        continue;
      // The row is no window of the server's own: the frame that holds it was shown at the start.
      const std::optional<tagShownWindow> shown = WindowWithPart(editor.Windows(), part);
      if (!shown) continue;
      const RECT place = shown->parts.at(part);
      if (test::Shell("xdotool mousemove " + Point(place.right - 10, place.top + 9) + " click 1") != 0) return false;
      if (editor.WaitForPlaces([&](const std::string& places) { return Lists(places, awaited); })) return true;
    }
    return false;
  }

  // The open dialog: the dialog window that holds the table (it has no close button).
  static std::optional<tagShownWindow> TableDialog(const std::vector<tagShownWindow>& windows) {
    std::optional<tagShownWindow> table;
    for (const tagShownWindow& window : windows)
      if (window.id == kTableId && window.className == "SysListView32") table = window;
    if (!table) return std::nullopt;
    for (const tagShownWindow& window : windows)
      if (window.className == "#32770" && Holds(window.place, table->place)) return window;
    return std::nullopt;
  }
  static bool Holds(const RECT& outer, const RECT& inner) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top && inner.bottom <= outer.bottom;
  }
  // A control of the open dialog by its id.
  static std::optional<tagShownWindow> DialogPart(const std::vector<tagShownWindow>& windows, const std::string& id) {
    const std::optional<tagShownWindow> dialog = TableDialog(windows);
    if (!dialog) return std::nullopt;
    for (const tagShownWindow& window : windows)
      if (window.id == id && window.className != "#32770" && Holds(dialog->place, window.place)) return window;
    return std::nullopt;
  }

  // Clicks the cell (after the skin button `before`, when given) until its editor opens,
  // then types the text into it.
  bool TypeIntoCell(CRunningEditor& editor, const std::string& before, int row, int columnMiddle, const std::string& text,
                    bool pressReturn) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      const std::vector<tagShownWindow> windows = editor.Windows();
      const std::optional<tagShownWindow> dialog = TableDialog(windows);
      const std::optional<tagShownWindow> table = DialogPart(windows, kTableId);
      if (!dialog || !table || !editor.ShownOnServer(dialog->place)) return false;
      std::string steps;
      if (!before.empty()) {
        const std::optional<tagShownWindow> button = DialogPart(windows, before);
        if (!button) return false;
        steps = "mousemove " + Centre(button->place) + " click 1 ";
      }
      const std::optional<tagShownWindow> header = WindowInside(windows, table->place, "SysHeader32");
      const int headerBottom = header ? header->place.bottom : table->place.top + kTableRowHeight;
      const int rowMiddle = headerBottom + row * kTableRowHeight + kTableRowHeight / 2;
      steps += "mousemove " + Point(table->place.left + 2 + columnMiddle, rowMiddle) + " click 1";
      if (test::Shell("xdotool " + steps) != 0) return false;
      const bool editing = editor.WaitForPlaces(
          [&](const std::string& places) { return WindowInside(ParsePlaces(places), table->place, "Edit").has_value(); });
          if (!editing) continue;
      if (test::Shell("xdotool type '" + text + "'") != 0) return false;
      return !pressReturn || test::Shell("xdotool key Return") == 0;
    }
    return false;
  }

  // Opens the dialog's drop-down list with a click and clicks its row until the list closes
  // (a click that chose nothing leaves it open).
  bool PickFromList(CRunningEditor& editor, const std::string& id, int index) {
    const std::string row = "row " + std::to_string(index);
    for (int attempt = 0; attempt < 3; ++attempt) {
      const std::optional<tagShownWindow> list = DialogPart(editor.Windows(), id);
      if (!list) return false;
      if (test::Shell("xdotool mousemove " + Centre(list->place) + " click 1") != 0) return false;
      if (!editor.WaitForPlaces([&](const std::string&) {
            const std::optional<tagShownWindow> open = DialogPart(editor.Windows(), id);
            return open && open->parts.count(row);
          }))
        continue;
      const RECT place = DialogPart(editor.Windows(), id)->parts.at(row);
      if (test::Shell("xdotool mousemove " + Centre(place) + " click 1") != 0) return false;
      if (editor.WaitForPlaces([&](const std::string&) {
            const std::optional<tagShownWindow> closed = DialogPart(editor.Windows(), id);
            return closed && !closed->parts.count(row);
          }))
        return true;
    }
    return false;
  }

  // OK until the dialog is gone.
  bool ConfirmDialog(CRunningEditor& editor) {
    const std::string table = std::string(kTableId) + " ";
    for (int attempt = 0; attempt < 3; ++attempt) {
      const std::optional<tagShownWindow> ok = DialogPart(editor.Windows(), "1");
      if (!ok) return !Lists(editor.Places(), table);
      if (test::Shell("xdotool mousemove " + Centre(ok->place) + " click 1") != 0) return false;
      if (editor.WaitForPlaces([&](const std::string& places) { return !Lists(places, table); })) return true;
    }
    return false;
  }

  // Ticks the first level's box, then Esc until the dialog is gone.
  bool TickThenEscape(CRunningEditor& editor) {
    const std::string first = std::to_string(kFirstLevelId);
    for (int attempt = 0; attempt < 3; ++attempt) {
      std::optional<tagShownWindow> box;
      for (const tagShownWindow& window : editor.Windows())
        if (window.id == first) box = window;
      if (!box) return true;
      if (test::Shell("xdotool mousemove " + Centre(box->place) + " click 1 key Escape") != 0) return false;
      if (editor.WaitForPlaces([&](const std::string& places) { return !Lists(places, first + " "); })) return true;
    }
    return false;
  }

  // Ctrl+S until the saved project shows what `done` wants of its first screen's control of
  // the type.
  bool SavedShows(int type, const std::function<bool(CControlBase&)>& done) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      if (test::Shell("xdotool key ctrl+s") != 0) return false;
      if (test::WaitFor([&] { return SavedControlIs(type, done); }, 20)) return true;
    }
    return false;
  }
  bool SavedControlIs(int type, const std::function<bool(CControlBase&)>& done) {
    const std::string bytes = ReadAll(m_project);
    CProject project;
    theApp.SetCurrentProject(&project);
    bool shown = false;
    if (project.Load(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<UINT>(bytes.size())) > 0) {
      CScreenBase* screen = project.GetScreensList()->GetScreenAt(0);
      for (auto* node = screen ? screen->GetControls().GetHead() : nullptr; node; node = node->pNext)
        if (node->pItem && node->pItem->GetType() == type) shown = shown || done(*node->pItem);
    }
    theApp.SetCurrentProject(nullptr);
    return shown;
  }

  // Pixels of the colour inside the view, as the server shows them now.
  int ViewPixelsOf(std::uint32_t colour) {
    const std::string dump = m_folder / "view.xwd";
    test::Picture screen;
    if (test::Shell("xwd -root -silent -out '" + dump + "'") != 0 || !test::ReadWindowDump(dump, screen)) return -1;
    int count = 0;
    for (int y = std::max<int>(0, m_view.top); y < std::min<int>(screen.height, m_view.bottom); ++y)
      for (int x = std::max<int>(0, m_view.left); x < std::min<int>(screen.width, m_view.right); ++x)
        count += screen.At(x, y) == colour ? 1 : 0;
    return count;
  }

  std::string m_project;
  RECT m_view{};
};

TEST_F(AttributeDialogsDisplay, CurveChannelAndListTextAreEditedFromThePane) {
  CRunningEditor editor(m_program, m_folder.Path(), {m_project});
  ASSERT_TRUE(Started(editor)) << editor.Places();
  EXPECT_EQ(ViewPixelsOf(kFourthChannelColour), 0);

  // A fourth channel on address 250: stored, and its colour shows in the curve's legend.
  ASSERT_TRUE(OpenRowDialog(editor, 200, 150, "Curve Data", std::string(kTableId) + " ")) << editor.Places();
  ASSERT_TRUE(TypeIntoCell(editor, "2112", 3, kAddressColumnMiddle, "250", true)) << editor.Places();
  ASSERT_TRUE(PickFromList(editor, kLabelPosId, 1)) << editor.Places();
  ASSERT_TRUE(ConfirmDialog(editor)) << editor.Places();
  EXPECT_TRUE(test::WaitFor([&] { return ViewPixelsOf(kFourthChannelColour) > 0; }, 30));
  EXPECT_TRUE(SavedShows(kCurveType, [](CControlBase& control) {
    const tagCurveData* data = static_cast<CControlCurve&>(control).GetCurveData();
    return data && data->channels.size() == 4 && data->channels[3].address == 250 && data->labelPos == 1;
  }));

  // The display permissions: a level ticked, then Esc; the next save still has none.
  ASSERT_TRUE(OpenRowDialog(editor, 200, 150, "Dsp Permissions", std::to_string(kFirstLevelId) + " ")) << editor.Places();
  ASSERT_TRUE(TickThenEscape(editor)) << editor.Places();

  // The text list's first state text typed over.
  ASSERT_TRUE(OpenRowDialog(editor, 535, 85, "List Value", std::string(kTableId) + " ")) << editor.Places();
  ASSERT_TRUE(TypeIntoCell(editor, "", 0, kStateTextColumnMiddle, "Pump on", false)) << editor.Places();
  ASSERT_TRUE(ConfirmDialog(editor)) << editor.Places();
  EXPECT_TRUE(SavedShows(kTextListType, [](CControlBase& control) {
    CStringArray texts;
    static_cast<CControlTextListBase&>(control).GetListTexts(texts);
    return texts.GetSize() > 0 && texts[0] == "Pump on";
  }));
  EXPECT_TRUE(SavedControlIs(kCurveType, [](CControlBase& control) {
    CAttributeBase* permission = control.GetCustomAttributes()->GetBound(CCustomAttributes::kDspPermissions);
    return permission && permission->ToInt() == 0;
  }));

  editor.Signal(SIGTERM);
  EXPECT_GE(editor.WaitForExit(), 0);
}

}  // namespace
}  // namespace attribute_dialogs
}  // namespace editor_test
