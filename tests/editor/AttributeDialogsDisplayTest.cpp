// The attribute pane's dialogs in the real `tavolex` on an X server of its own, driven with
// xdotool as a person would: a click selects the trend curve, the "Curve Data" row's button
// opens the channel dialog, Add, a typed address in the new row, "Up" clicked in the legend's
// drop-down list and OK give the curve a fourth channel that its legend shows; Esc on the
// permission dialog keeps a ticked level out; the text list's "List Value" dialog takes a
// typed state text. A history curve's channel row takes an item from its drop-down list, a
// picture list's state a picture file and a text, an animation a GIF added to the library
// from its row; the saved project holds all three. The colour row's picker takes another
// program's colour from the desktop, and a picture control's row a typed PNG path. Every
// step waits on the places the editor writes (or on the saved project or the server's
// pixels), and a click that may have missed is given again from the places said last.
#include <gtest/gtest.h>

#include <signal.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/support/EditorOnDisplay.h"
#include "controls/ControlAnimate.h"
#include "controls/ControlCurve.h"
#include "controls/ControlHistoryCurve.h"
#include "controls/ControlImageList.h"
#include "controls/PictureListSet.h"
#include "datafeatures/GifManagement.h"
#include "datafeatures/HistoryDataMG.h"
#include "datafeatures/HistoryDataNode.h"
#include "controls/ControlTextListBase.h"
#include "devices/DeviceBase.h"
#include "devices/plc/PLCBase.h"
#include "devices/plc/PLCCollection.h"
#include "editor/EditorStartup.h"
#include "editor/TavolexApp.h"
#include "editor/support/GestureProject.h"
#include "foundation/common/MNEXList.h"
#include "foundation/gui/KitImageSupport.h"
#include "platform/gdi/PngCodec.h"
#include "platform/gdi/Surface.h"
#include "project/AttrList.h"
#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "project/CustomAttributes.h"
#include "project/DisplayAttributes.h"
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
// The channel table's address column and the state table's text column.
constexpr int kAddressColumn = 5;
constexpr int kStateTextColumn = 2;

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

  struct tagControlPlace {
    int type, x, y, width, height;
  };
  // The project's controls on its first screen, and whatever else the test needs in it.
  virtual std::vector<tagControlPlace> Controls() const {
    return {{kCurveType, 40, 40, 320, 220}, {kTextListType, 460, 60, 150, 50}};
  }
  virtual void Prepare(CProject&) {}

  // The controls on the first screen of an 800 x 480 panel with a PLC on each port, so that
  // the channels name the PLC's areas.
  void WriteProject() {
    CProject project;
    theApp.SetCurrentProject(&project);
    project.ReplaceDevice(kGesturePanelType);
    for (int port = 0; port < 3; ++port) project.GetDevice()->SetPLC(port, CPLCCollection::GetInstance().CreatePLC(kPLC));
    project.AttachDevice();
    Prepare(project);
    CScreenBase* screen = project.GetScreensList()->GetScreenAt(0);
    for (const tagControlPlace& p : Controls()) {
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

  // The place of a cell of the open dialog's table ("cell ROW COLUMN"), once the table shows
  // it whole.
  static std::optional<RECT> TableCell(const std::vector<tagShownWindow>& windows, const std::string& cell) {
    const std::optional<tagShownWindow> table = DialogPart(windows, kTableId);
    if (!table || !table->parts.count(cell)) return std::nullopt;
    return table->parts.at(cell);
  }
  // Clicks the skin button `before` (when given) once and waits for the table to show the
  // cell; clicks the cell until its editor opens with the keys, then types the text into it.
  // The button is never clicked again: a second click would add a second row.
  bool TypeIntoCell(CRunningEditor& editor, const std::string& before, int row, int column, const std::string& text,
                    bool pressReturn) {
    const std::string cell = "cell " + std::to_string(row) + " " + std::to_string(column);
    const std::optional<tagShownWindow> dialog = TableDialog(editor.Windows());
    if (!dialog || !editor.ShownOnServer(dialog->place)) return false;
    if (!before.empty()) {
      const std::optional<tagShownWindow> button = DialogPart(editor.Windows(), before);
      if (!button || test::Shell("xdotool mousemove " + Centre(button->place) + " click 1") != 0) return false;
    }
    if (!editor.WaitForPlaces([&](const std::string& places) { return TableCell(ParsePlaces(places), cell).has_value(); }))
      return false;
    for (int attempt = 0; attempt < 3; ++attempt) {
      const std::vector<tagShownWindow> windows = editor.Windows();
      const std::optional<tagShownWindow> table = DialogPart(windows, kTableId);
      const std::optional<RECT> place = TableCell(windows, cell);
      if (!table || !place || test::Shell("xdotool mousemove " + Centre(*place) + " click 1") != 0) return false;
      const bool editing = editor.WaitForPlaces([&](const std::string& places) {
        const std::optional<tagShownWindow> edit = WindowInside(ParsePlaces(places), table->place, "Edit");
        return edit && edit->parts.count("focus");
      });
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

  // The open dialog that holds a control of this id: the dialog's line and the lines of its
  // controls, up to the next dialog or captioned window (a top-level window's line comes
  // before its controls'); empty while none shows.
  static std::vector<tagShownWindow> DialogWith(const std::vector<tagShownWindow>& windows, const std::string& id) {
    std::vector<tagShownWindow> group;
    bool holds = false;
    for (const tagShownWindow& window : windows) {
      const bool topLevel = window.className == "#32770" || window.parts.count("close") || window.parts.count("menu 0");
      if (topLevel) {
        if (holds) return group;
        group.clear();
        if (window.className == "#32770") group.push_back(window);
        continue;
      }
      if (group.empty()) continue;
      group.push_back(window);
      holds = holds || window.id == id;
    }
    return holds ? group : std::vector<tagShownWindow>{};
  }
  // A control of the dialog that holds `marker`, by its id.
  static std::optional<tagShownWindow> PartOf(const std::vector<tagShownWindow>& windows, const std::string& marker,
                                              const std::string& id) {
    for (const tagShownWindow& window : DialogWith(windows, marker))
      if (window.id == id && window.className != "#32770") return window;
    return std::nullopt;
  }
  // Clicks a control of the dialog that holds `marker` (or a part of it: a cell, a row) until
  // the places show what `shown` wants.
  bool ClickInDialog(CRunningEditor& editor, const std::string& marker, const std::string& id, const std::string& part,
                     const std::function<bool(const std::string&)>& shown) {
    return ClickUntil(
        editor,
        [&]() -> std::optional<RECT> {
          const std::optional<tagShownWindow> window = PartOf(editor.Windows(), marker, id);
          if (!window) return std::nullopt;
          if (part.empty()) return window->place;
          const auto found = window->parts.find(part);
          return found == window->parts.end() ? std::nullopt : std::optional<RECT>(found->second);
        },
        shown);
  }
  // Types a path over the open file dialog's name and clicks Open until the dialog is gone.
  bool AnswerFileDialog(CRunningEditor& editor, const std::string& path) {
    if (!editor.WaitForPlaces(ShowsOpenDialog)) return false;
    for (int attempt = 0; attempt < 3; ++attempt) {
      const std::optional<tagShownWindow> name = PartOf(editor.Windows(), "1152", "1152");
      if (!name) return !ShowsOpenDialog(editor.Places());
      if (!editor.HolderShownOnServer(name->place)) return false;
      if (test::Shell("xdotool mousemove " + Centre(name->place) + " click 1 key ctrl+a") != 0) return false;
      if (!WaitForKeys(editor)) return false;
      if (test::Shell("xdotool type --delay 20 '" + path + "'") != 0) return false;
      const std::optional<tagShownWindow> open = PartOf(editor.Windows(), "1152", "1");
      if (!open) return false;
      if (test::Shell("xdotool mousemove " + Centre(open->place) + " click 1") != 0) return false;
      if (editor.WaitForPlaces([](const std::string& places) { return !ShowsOpenDialog(places); })) return true;
    }
    return false;
  }
  // OK of the dialog that holds `marker`, until the marker is gone.
  bool ConfirmDialogWith(CRunningEditor& editor, const std::string& marker) {
    return ClickInDialog(editor, marker, "1", "", [&](const std::string& places) { return !Lists(places, marker + " "); });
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
    return SavedProjectIs([&](CProject& project) {
      bool shown = false;
      CScreenBase* screen = project.GetScreensList()->GetScreenAt(0);
      for (auto* node = screen ? screen->GetControls().GetHead() : nullptr; node; node = node->pNext)
        if (node->pItem && node->pItem->GetType() == type) shown = shown || done(*node->pItem);
      return shown;
    });
  }
  // The saved project loaded here; the GIF library it loads into is emptied again after.
  bool SavedProjectIs(const std::function<bool(CProject&)>& done) {
    const std::string bytes = ReadAll(m_project);
    CProject project;
    theApp.SetCurrentProject(&project);
    const bool shown =
        project.Load(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<UINT>(bytes.size())) > 0 && done(project);
    theApp.SetCurrentProject(nullptr);
    CGifManagement::GetInstance().RemoveAll();
    return shown;
  }
  // Ctrl+S until the saved project shows what `done` wants.
  bool SavedProjectShows(const std::function<bool(CProject&)>& done) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      if (test::Shell("xdotool key ctrl+s") != 0) return false;
      if (test::WaitFor([&] { return SavedProjectIs(done); }, 20)) return true;
    }
    return false;
  }

  // Pixels of the colour inside the view (or a part of the display), as the server shows them
  // now.
  int ViewPixelsOf(std::uint32_t colour) { return PixelsOf(colour, m_view); }
  int PixelsOf(std::uint32_t colour, const RECT& area) {
    const std::string dump = m_folder / "view.xwd";
    test::Picture screen;
    if (test::Shell("xwd -root -silent -out '" + dump + "'") != 0 || !test::ReadWindowDump(dump, screen)) return -1;
    int count = 0;
    for (int y = std::max<int>(0, area.top); y < std::min<int>(screen.height, area.bottom); ++y)
      for (int x = std::max<int>(0, area.left); x < std::min<int>(screen.width, area.right); ++x)
        count += screen.At(x, y) == colour ? 1 : 0;
    return count;
  }
  // A display rectangle of a panel rectangle (zoom 1).
  RECT OnDisplay(int x, int y, int width, int height) const {
    return RECT{m_view.left + 2 + x, m_view.top + 2 + y, m_view.left + 2 + x + width, m_view.top + 2 + y + height};
  }
  // A screenshot of the display in the test's folder, named in a failure's message.
  // TAVOLEX_TEST_SCREENSHOTS names a folder that keeps them past the test.
  std::string Screenshot(const std::string& name) {
    const char* kept = std::getenv("TAVOLEX_TEST_SCREENSHOTS");
    const std::string dump = (kept && *kept ? std::string(kept) : m_folder.Path()) + "/" + name + ".xwd";
    test::Shell("xwd -root -silent -out '" + dump + "'");
    return "\nscreenshot: " + dump;
  }
  // A picture of a step kept for a person to look at, only when TAVOLEX_TEST_SCREENSHOTS is set.
  void KeepPicture(const std::string& name) {
    const char* kept = std::getenv("TAVOLEX_TEST_SCREENSHOTS");
    if (kept && *kept) Screenshot(name);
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
  ASSERT_TRUE(TypeIntoCell(editor, "2112", 3, kAddressColumn, "250", true)) << editor.Places();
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
  ASSERT_TRUE(TypeIntoCell(editor, "", 0, kStateTextColumn, "Pump on", false)) << editor.Places();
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


// A PNG of one colour (0xRRGGBB), written where the test says.
bool WriteOneColourPng(const std::string& path, std::uint32_t colour) {
  const std::shared_ptr<platform::CSurface> surface = platform::CSurface::Create(24, 24);
  if (!surface) return false;
  surface->Fill(0xFF000000U | colour);
  std::vector<BYTE> png;
  if (platform::EncodePng(*surface, false, 96, &png) != Gdiplus::Ok) return false;
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  return true;
}

// The attribute of a control by its name's text id.
CAttributeBase* AttributeNamed(CControlBase& control, UINT name) {
  for (CAttrList* group :
       {static_cast<CAttrList*>(control.GetDisplayAttributes()), static_cast<CAttrList*>(control.GetCustomAttributes())})
    for (int i = 0; group && i < group->GetCount(); ++i)
      if (group->GetAttributeAt(i)->IsNamed(name)) return group->GetAttributeAt(i);
  return nullptr;
}

constexpr int kHistoryCurveType = 23;
constexpr int kAnimationType = 18;
// The drop-down list a table shows in a cell of a column of choices.
constexpr char kCellComboId[] = "272";
// The channel dialog's table, the picture list's error table, the GIF library's Edit button
// (it has Add 2112 too) and the GIF entry's description.
constexpr char kChannelTableId[] = "2111";
constexpr char kErrorTableId[] = "2110";
constexpr char kGifEditId[] = "2117";
constexpr char kGifAddId[] = "2112";
constexpr char kGifDescriptionId[] = "9201";

// A history curve, a picture list and an animation; the project saves three items of data.
class PaneHistoryPictureGifDisplay : public AttributeDialogsDisplay {
 protected:
  std::vector<tagControlPlace> Controls() const override {
    return {{kHistoryCurveType, 40, 40, 360, 240},
            {CControlImageList::kType, 460, 40, 120, 80},
            {kAnimationType, 460, 200, 80, 80}};
  }
  void Prepare(CProject& project) override {
    for (const char* name : {"Temp", "Flow", "Level"}) {
      auto node = std::make_unique<CHistoryDataNode>();
      node->SetName(name);
      node->Info().dataType = 1;
      project.GetHistoryDataMG()->AppendNode(std::move(node));
    }
  }
  // An editor inside the table of the dialog that holds `marker` (a cell being edited).
  static bool EditsCell(const std::string& places, const std::string& marker, const std::string& table) {
    const std::vector<tagShownWindow> windows = ParsePlaces(places);
    const std::optional<tagShownWindow> list = PartOf(windows, marker, table);
    return list && WindowInside(windows, list->place, "Edit").has_value();
  }
  static std::optional<tagShownWindow> CellCombo(const std::string& places) {
    return PartOf(ParsePlaces(places), kChannelTableId, kCellComboId);
  }
};

TEST_F(PaneHistoryPictureGifDisplay, ChannelPictureStateAndAnimationAreSetThroughThePaneAndSaved) {
  const std::string picture = m_folder / "state1.png";
  ASSERT_TRUE(WriteOneColourPng(picture, 0x30C050));
  const std::string gif = m_folder / "spinner.gif";
  const std::vector<BYTE> gifBytes = kit_test::Gif(8, 8, {{0, 10}, {1, 10}, {2, 10}});
  std::ofstream(gif, std::ios::binary).write(reinterpret_cast<const char*>(gifBytes.data()), static_cast<std::streamsize>(gifBytes.size()));
  CRunningEditor editor(m_program, m_folder.Path(), {m_project});
  ASSERT_TRUE(Started(editor)) << editor.Places();

  // The history curve's first channel row takes the second item from its cell's drop-down list.
  ASSERT_TRUE(OpenRowDialog(editor, 200, 100, "Curve Data", std::string(kChannelTableId) + " "))
      << editor.Places() << Screenshot("curve-row");
  ASSERT_TRUE(ClickInDialog(editor, kChannelTableId, kChannelTableId, "cell 0 1",
                            [](const std::string& places) { return CellCombo(places).has_value(); }))
      << editor.Places() << Screenshot("channel-cell");
  ASSERT_TRUE(ClickInDialog(editor, kChannelTableId, kCellComboId, "", [](const std::string& places) {
    const std::optional<tagShownWindow> combo = CellCombo(places);
    return combo && combo->parts.count("row 1");
  })) << editor.Places() << Screenshot("channel-list");
  ASSERT_TRUE(ClickInDialog(editor, kChannelTableId, kCellComboId, "row 1", [](const std::string& places) {
    const std::optional<tagShownWindow> combo = CellCombo(places);
    return !combo || !combo->parts.count("row 1");
  })) << editor.Places() << Screenshot("channel-choice");
  KeepPicture("59-channel-chosen");
  ASSERT_TRUE(ConfirmDialogWith(editor, kChannelTableId)) << editor.Places() << Screenshot("channel-ok");

  // The picture list's second state takes a picture file through its folder cell, the first
  // state a typed text.
  ASSERT_TRUE(OpenRowDialog(editor, 520, 80, "Set", std::string(kErrorTableId) + " "))
      << editor.Places() << Screenshot("set-row");
  ASSERT_TRUE(ClickInDialog(editor, kErrorTableId, kChannelTableId, "cell 1 2", ShowsOpenDialog))
      << editor.Places() << Screenshot("state-folder");
  ASSERT_TRUE(AnswerFileDialog(editor, picture)) << editor.Places() << Screenshot("state-file");
  ASSERT_TRUE(ClickInDialog(editor, kErrorTableId, kChannelTableId, "cell 0 1", [](const std::string& places) {
    return EditsCell(places, kErrorTableId, kChannelTableId);
  })) << editor.Places() << Screenshot("state-text");
  ASSERT_TRUE(WaitForKeys(editor)) << editor.Places();
  ASSERT_EQ(test::Shell("xdotool type --delay 20 'Open'"), 0);
  KeepPicture("59-states");
  ASSERT_TRUE(ConfirmDialogWith(editor, kErrorTableId)) << editor.Places() << Screenshot("states-ok");

  // The animation's row opens the GIF library to choose from: Add, the GIF file, its entry's
  // OK, and the new entry (current) is the animation's.
  ASSERT_TRUE(OpenRowDialog(editor, 500, 240, "Animate", std::string(kGifEditId) + " "))
      << editor.Places() << Screenshot("animate-row");
  ASSERT_TRUE(ClickInDialog(editor, kGifEditId, kGifAddId, "", ShowsOpenDialog)) << editor.Places() << Screenshot("gif-add");
  ASSERT_TRUE(AnswerFileDialog(editor, gif)) << editor.Places() << Screenshot("gif-file");
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) { return Lists(places, std::string(kGifDescriptionId) + " "); }))
      << editor.Places() << Screenshot("gif-entry");
  KeepPicture("59-gif-entry");
  ASSERT_TRUE(ConfirmDialogWith(editor, kGifDescriptionId)) << editor.Places() << Screenshot("gif-entry-ok");
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) {
    const std::optional<tagShownWindow> table = PartOf(ParsePlaces(places), kGifEditId, kChannelTableId);
    return table && table->parts.count("cell 0 1");
  })) << editor.Places() << Screenshot("gif-listed");
  KeepPicture("59-gif-library");
  ASSERT_TRUE(ConfirmDialogWith(editor, kGifEditId)) << editor.Places() << Screenshot("gif-ok");
  // The view shows the GIF's first frame (red) in the animation.
  EXPECT_TRUE(test::WaitFor([&] { return PixelsOf(0xFF0000, OnDisplay(460, 200, 80, 80)) > 0; }, 30))
      << Screenshot("gif-shown");

  // Saved, and loaded again: all three as set.
  std::string seen;
  EXPECT_TRUE(SavedProjectShows([&](CProject& project) {
    seen.clear();
    CControlHistoryCurve* curve = nullptr;
    CControlImageList* states = nullptr;
    CControlAnimate* animation = nullptr;
    CScreenBase* screen = project.GetScreensList()->GetScreenAt(0);
    for (auto* node = screen ? screen->GetControls().GetHead() : nullptr; node; node = node->pNext) {
      if (!node->pItem) continue;
      if (node->pItem->GetType() == kHistoryCurveType) curve = static_cast<CControlHistoryCurve*>(node->pItem);
      if (node->pItem->GetType() == CControlImageList::kType) states = static_cast<CControlImageList*>(node->pItem);
      if (node->pItem->GetType() == kAnimationType) animation = static_cast<CControlAnimate*>(node->pItem);
    }
    if (!curve || !states || !animation) return false;
    const tagHistoryCurveData* channels = curve->GetCurveData();
    const CHistoryDataNode* flow = project.GetHistoryDataMG()->GetNodeAt(1);
    const bool channelSet = channels && flow && channels->entries.size() == 1 &&
                            channels->entries[0].nodeId == static_cast<DWORD>(flow->Info().nodeId);
    std::vector<BYTE> bytes;
    states->GetImageSet(bytes);
    const CPictureListSet set(bytes);
    tagPictureListEntry first, second;
    const bool statesSet = set.ReadEntry(0, first) && set.ReadEntry(1, second) && first.text == "Open" &&
                           second.path == picture.c_str() && second.image.size() > 8 &&
                           std::memcmp(second.image.data(), "\x89PNG", 4) == 0;
    GUID chosen{};
    CGifManagement& library = CGifManagement::GetInstance();
    const bool animationSet = animation->GetGifGuid(&chosen) == 1 && library.GetCount() == 1 &&
                              std::memcmp(&library.GetAt(0)->guid, &chosen, sizeof chosen) == 0 &&
                              library.GetAt(0)->gif == gifBytes;
    seen = std::string("channel ") + (channelSet ? "set" : "not set") + ", states " + (statesSet ? "set" : "not set") +
           ", animation " + (animationSet ? "set" : "not set");
    return channelSet && statesSet && animationSet;
  })) << seen;

  editor.Signal(SIGTERM);
  EXPECT_GE(editor.WaitForExit(), 0);
}

// A rectangle and a picture control.
class PaneColourAndPictureDisplay : public AttributeDialogsDisplay {
 protected:
  static constexpr int kPictureType = 7;
  static constexpr UINT kBackColorName = 7060;
  static constexpr UINT kPictureName = 7460;
  std::vector<tagControlPlace> Controls() const override {
    return {{kRectangleType, 40, 40, 200, 120}, {kPictureType, 300, 40, 120, 120}};
  }
  void TearDown() override {
    test::EndIfRunning(m_otherProgram);
    AttributeDialogsDisplay::TearDown();
  }
  // Clicks the control at the panel point until the pane shows the row; its place.
  std::optional<RECT> SelectForRow(CRunningEditor& editor, int x, int y, const std::string& row) {
    const std::string part = "attribute " + row;
    for (int attempt = 0; attempt < 3; ++attempt) {
      if (test::Shell("xdotool mousemove " + At(x, y) + " click 1") != 0) return std::nullopt;
      if (!editor.WaitForPlaces([&](const std::string& places) { return places.find(part + " at=") != std::string::npos; }))
        continue;
      if (const std::optional<tagShownWindow> shown = WindowWithPart(editor.Windows(), part)) return shown->parts.at(part);
    }
    return std::nullopt;
  }
  // Another program's window of one colour at a display rectangle (xlogo, its logo drawn in
  // its background colour).
  bool ShowOtherProgram(std::uint32_t colour, const RECT& place) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%06X", colour);
    const std::string geometry = std::to_string(place.right - place.left) + "x" + std::to_string(place.bottom - place.top) +
                                 "+" + std::to_string(place.left) + "+" + std::to_string(place.top);
    m_otherProgram = fork();
    if (m_otherProgram == 0) {
      execlp("xlogo", "xlogo", "-bg", hex, "-fg", hex, "-bw", "0", "-geometry", geometry.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    return m_otherProgram > 0;
  }
  // The picker: the one dialog open, over the whole display.
  static std::optional<tagShownWindow> ShownPicker(const std::vector<tagShownWindow>& windows) {
    for (const tagShownWindow& window : windows)
      if (window.className == "#32770" && window.place.left == 0 && window.place.top == 0) return window;
    return std::nullopt;
  }
  pid_t m_otherProgram = -1;
};

TEST_F(PaneColourAndPictureDisplay, AnotherProgramsColourAndAPictureFileAreSetThroughThePaneAndSaved) {
  if (!test::OnPath("xlogo")) GTEST_SKIP() << "xlogo is not installed (scripts/setup installs it)";
  constexpr std::uint32_t kOtherColour = 0x2080C0;  // 0xRRGGBB, which nothing of the editor shows
  constexpr std::uint32_t kPictureColour = 0x30C050;
  const std::string picture = m_folder / "picture.png";
  ASSERT_TRUE(WriteOneColourPng(picture, kPictureColour));
  CRunningEditor editor(m_program, m_folder.Path(), {m_project});
  ASSERT_TRUE(Started(editor)) << editor.Places();
  const std::optional<RECT> row = SelectForRow(editor, 140, 100, "Back color");
  ASSERT_TRUE(row) << editor.Places();

  // Another program's window over the view, below the rectangle; the server shows it.
  const RECT other = OnDisplay(60, 220, 100, 80);
  ASSERT_TRUE(ShowOtherProgram(kOtherColour, other));
  ASSERT_TRUE(test::WaitFor([&] { return PixelsOf(kOtherColour, other) > 0; }, 60)) << Screenshot("other-program");
  const RECT rectangle = OnDisplay(40, 40, 200, 120);
  EXPECT_EQ(PixelsOf(kOtherColour, rectangle), 0);

  // The row's swatch opens the picker over a picture of the desktop; a click on the other
  // program's window takes its colour.
  ASSERT_TRUE(ClickUntil(
      editor,
      [&]() -> std::optional<RECT> {
        for (const tagShownWindow& window : editor.Windows())
          if (window.id == "7" && window.place.left >= row->left && window.place.right <= row->right &&
              window.place.top >= row->top && window.place.bottom <= row->bottom)
            return window.place;
        return std::nullopt;
      },
      [](const std::string& places) { return ShownPicker(ParsePlaces(places)).has_value(); }))
      << editor.Places() << Screenshot("swatch");
  const std::optional<tagShownWindow> picker = ShownPicker(editor.Windows());
  ASSERT_TRUE(picker && editor.ShownOnServer(picker->place)) << editor.Places() << Screenshot("picker");
  KeepPicture("57-picker");
  ASSERT_EQ(test::Shell("xdotool mousemove " + Centre(other) + " click 1"), 0);
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) { return !ShownPicker(ParsePlaces(places)); }))
      << editor.Places() << Screenshot("picked");
  test::EndIfRunning(m_otherProgram);
  m_otherProgram = -1;
  EXPECT_TRUE(test::WaitFor([&] { return PixelsOf(kOtherColour, rectangle) > 0; }, 30)) << Screenshot("repainted");

  // The picture control's row takes a typed PNG path; the view shows the picture.
  ASSERT_TRUE(OpenRowDialog(editor, 360, 100, "Picture", "1152 ")) << editor.Places() << Screenshot("picture-row");
  ASSERT_TRUE(AnswerFileDialog(editor, picture)) << editor.Places() << Screenshot("picture-file");
  EXPECT_TRUE(test::WaitFor([&] { return PixelsOf(kPictureColour, OnDisplay(300, 40, 120, 120)) > 0; }, 30))
      << Screenshot("picture-shown");

  // Saved and loaded again: both as set (COLORREF is red in the low byte).
  const COLORREF picked = RGB((kOtherColour >> 16) & 0xFF, (kOtherColour >> 8) & 0xFF, kOtherColour & 0xFF);
  EXPECT_TRUE(SavedShows(kRectangleType, [&](CControlBase& control) {
    CAttributeBase* colour = AttributeNamed(control, kBackColorName);
    return colour && static_cast<COLORREF>(colour->ToInt()) == picked;
  }));
  EXPECT_TRUE(SavedControlIs(kPictureType, [&](CControlBase& control) {
    CAttributeBase* file = AttributeNamed(control, kPictureName);
    CString path;
    if (file) file->ToText(path);
    return path == picture.c_str();
  }));

  editor.Signal(SIGTERM);
  EXPECT_GE(editor.WaitForExit(), 0);
}

}  // namespace
}  // namespace attribute_dialogs
}  // namespace editor_test
