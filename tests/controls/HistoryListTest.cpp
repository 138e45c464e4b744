// The day curves and the history list: their layout from the font cell, the time labels of a
// day, the parts the permissions add, the column block and its hostile forms, the references
// to data-saving items, the used marks and paste renumbering of column titles, older records.
// Then what the three data-saving displays (with the history curves) draw while a simulation
// runs: the recorded samples, the day's start, the cursor's read-out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "ControlsTestSupport.h"
#include "controls/ControlHistoryCurve.h"
#include "controls/ControlHistoryCurveDay.h"
#include "controls/ControlHistoryCurveHMIOperate.h"
#include "controls/ControlHistoryList.h"
#include "datafeatures/HistoryDataMG.h"
#include "datafeatures/HistoryDataNode.h"
#include "devices/compiler/CompileExASCIIFontMG.h"
#include "devices/compiler/UnicodeIdxStringCopyControlsMG.h"
#include "devices/compiler/UnicodeStringMG.h"
#include "editor/TavolexAppState.h"
#include "foundation/gui/GUIEXDC.h"
#include "foundation/gui/PictureManagement.h"
#include "project/AttrList.h"
#include "project/AttributeBase.h"
#include "project/ControlFactory.h"
#include "project/CustomAttributes.h"
#include "project/DisplayAttributes.h"
#include "project/HideAttributes.h"
#include "project/Project.h"
#include "properties/FontNameDspF.h"
#include "properties/FontSizeDspF.h"
#include "simulation/HMICombinScrsNumberGroup.h"
#include "simulation/HMIExecuteLogicProcess.h"

using namespace controls_test;

namespace {

constexpr int kHistoryListCellWidth = 8;
constexpr int kHistoryListCellHeight = 14;  // rows of 20, a top band of 20

class HistoryControls : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    ASSERT_NE(m_project.ReplaceDevice(2020), 0);
    m_project.AttachDevice();
    theApp.SetCurrentProject(&m_project);
    m_project.GetHistoryDataMG()->SetInterval(600);
  }
  void TearDown() override {
    theApp.SetCurrentProject(nullptr);
    ControlsTest::TearDown();
  }
  // The compiler's cell of the control font, fixed so that the layout is known.
  static void FixCell(CControlBase& control, int width = kHistoryListCellWidth, int height = kHistoryListCellHeight) {
    const CString face = CFontNameDspF::GetInstance()->GetFontName(control.GetFontNameIndex());
    const float points = static_cast<float>(CFontSizeDspF::IndexToPointSize(control.GetFontSizeIndex(), 0));
    CCompileExASCIIFontMG::GetInstance().FindOrAddFont(face.GetString(), points, 0, 0, 0)->SetCell(width, height);
  }
  // The id the table gives the new item.
  DWORD AddItem(const char* name, int dataType, int integerPlaces, int decimalPlaces) {
    auto node = std::make_unique<CHistoryDataNode>();
    tagHistoryDataNode& info = node->Info();
    std::strncpy(info.name, name, sizeof info.name - 1);
    info.dataType = dataType;
    info.integerPlaces = integerPlaces;
    info.decimalPlaces = decimalPlaces;
    CHistoryDataNode* added = node.get();
    EXPECT_TRUE(m_project.GetHistoryDataMG()->AppendNode(std::move(node)));
    return static_cast<DWORD>(added->Info().nodeId);
  }
  static void SetPermissions(CControlBase& control, int value) {
    control.GetCustomAttributes()->GetBound(CCustomAttributes::kDspPermissions)->SetInt(value);
  }
  static tagHistoryCurveData CurveEntries(std::initializer_list<COLORREF> colours) {
    tagHistoryCurveData data;
    DWORD id = 1;
    for (COLORREF colour : colours) {
      tagHistoryCurveEntry entry;
      entry.nodeId = id++;
      entry.colour = colour;
      data.entries.push_back(entry);
    }
    return data;
  }
  // One data-saving sample of the item per value (a register word), `step` seconds apart, each
  // taken by a pass of the simulation's logic on a manual clock from `start`. The logic is the
  // process's own and keeps the records of every test: a test reads the last ones.
  void RecordSamples(DWORD item, const std::vector<WORD>& values, LONGLONG start, LONGLONG step) {
    static LONGLONG now = 0;
    static ULONGLONG tick = 0;
    now = start;
    CHMIExecuteLogicProcess& logic = CHMIExecuteLogicProcess::GetInstance();
    CHistoryDataMG* history = m_project.GetHistoryDataMG();
    const DWORD interval = history->GetInterval();
    history->SetInterval(0);  // a sample at every pass
    CHMICombinScrsNumberGroup memory;
    CNumberGroup::tagNumberNode* run = memory.AddRegisterRange(1, 0, 1);
    logic.SetClocks([] { return tick; }, [] { return now; });
    logic.SetProject(&m_project);
    logic.AddParameterJob(CHMIExecuteLogicProcess::kJobDataSaving, history->FindNode(static_cast<int>(item)), 0, 0,
                          &memory, run);
    for (WORD value : values) {
      memory.Store(1, true, 0, &value, 1);
      const std::size_t before = logic.GetDataSaveRecords().size();
      // The first pass the logic ever makes only notes the time.
      for (int pass = 0; pass < 2 && logic.GetDataSaveRecords().size() == before; ++pass) {
        now += step;
        tick += 200;
        logic.Tick();
      }
      EXPECT_EQ(logic.GetDataSaveRecords().size(), before + 1);
    }
    logic.ClearJobs();
    logic.SetProject(nullptr);
    logic.SetClocks({}, {});
    history->SetInterval(interval);
  }
  static tagHistoryListEntry Column(DWORD nodeId, const std::string& title, COLORREF colour = 0) {
    tagHistoryListEntry entry;
    entry.nodeId = nodeId;
    std::memcpy(entry.title, title.data(), std::min(title.size(), sizeof entry.title));
    entry.colour = colour;
    return entry;
  }

  CProject m_project;
};

// --- day curves ---

TEST_F(HistoryControls, DayLabelsStopAtTheEndOfTheDay) {
  const struct {
    int timeScale;
    std::vector<std::string> first;  // the first labels, left to right
    int count;                       // labels in all
    int secondAt;                    // x of the second grid line
  } cases[] = {
      {120, {"00:00", "20:00"}, 2, 120},  // 600 s × 120 = 72000 s a line; 144000 is past the day
      {2, {"00:00", "00:50", "01:40"}, 29, 5},  // drawn as a 5-pixel step: 3000 s a line
      {600, {"00:00"}, 1, 600},
  };
  for (const auto& c : cases) {
    auto curve = Make<CControlHistoryCurveDay>(0, 0, 700, 300);
    FixCell(*curve);
    SetNamed(*curve, "Time Scale", c.timeScale);
    CProbeSurface surface(720, 320);
    curve->DrawDesign(surface.get(), 0, 0);
    const int left = curve->GetLeftMargin();
    ASSERT_EQ(left, 3 * kHistoryListCellWidth + 6);  // "100"
    const auto& labels = curve->GetTimeLabels();
    ASSERT_EQ(static_cast<int>(labels.size()), c.count) << c.timeScale;
    for (std::size_t i = 0; i < c.first.size(); ++i) EXPECT_EQ(std::string(labels[i].text.GetString()), c.first[i]);
    EXPECT_EQ(labels[0].area.left, left) << "the first label starts at its line";
    if (c.count > 1) {
      const RECT& second = labels[1].area;
      EXPECT_EQ((second.left + second.right) / 2, left + c.secondAt) << "later labels are centred on their line";
    }
    // Grid lines in the main grid colour, one per step, between the top band and the margin.
    EXPECT_EQ(surface.At(left + c.secondAt, 100), 0x888888u) << c.timeScale;
  }
  EXPECT_STREQ(CControlHistoryCurveDay::TimeLabel(86400).GetString(), "24:00");
  EXPECT_STREQ(CControlHistoryCurveDay::TimeLabel(86401).GetString(), "");
}

TEST_F(HistoryControls, DayLabelsOnlyInTheEditorWithDisplayTime) {
  auto curve = Make<CControlHistoryCurveDay>(0, 0, 400, 240);
  FixCell(*curve);
  CProbeSurface surface(420, 260);
  SetNamed(*curve, "Display Time", 0);
  curve->DrawDesign(surface.get(), 0, 0);
  EXPECT_TRUE(curve->GetTimeLabels().empty());
  SetNamed(*curve, "Display Time", 1);
  SetPermissions(*curve, 1);
  curve->SetCurrentItem(1);
  curve->DrawDesign(surface.get(), 0, 0);
  EXPECT_TRUE(curve->GetTimeLabels().empty());
}

// "Mode" places the legend: bottom (a band kept below the plot), top (in the top band), none.
TEST_F(HistoryControls, DayModeSetsLegendBandAndParts) {
  const struct {
    int mode;
    int parts;       // extra parts with permissions
    int plotBottom;  // of the default area
    bool swatchBelow, swatchAbove;
  } cases[] = {{0, 3, 300 - 20, true, false}, {1, 2, 300, false, true}, {2, 2, 300, false, false}};
  for (const auto& c : cases) {
    auto curve = Make<CControlHistoryCurveDay>(0, 0, 500, 300);
    FixCell(*curve);
    SetNamed(*curve, "Mode", c.mode);
    curve->SetCurveData(CurveEntries({0x00FF00}));
    EXPECT_EQ(curve->GetExtraPartCount(), 0);
    EXPECT_EQ(curve->GetItemCount(), 1);
    SetPermissions(*curve, 1);
    EXPECT_EQ(curve->GetExtraPartCount(), c.parts) << c.mode;
    EXPECT_EQ(curve->GetItemCount(), c.parts + 1) << c.mode;
    EXPECT_EQ(curve->HasExtraParts(), 1);
    SetPermissions(*curve, 0);
    CProbeSurface surface(520, 320);
    curve->DrawDesign(surface.get(), 0, 0);
    CRect area;
    curve->GetAreaRect(0, area);
    EXPECT_EQ(area.top, 20);
    EXPECT_EQ(area.bottom, c.plotBottom) << c.mode;
    CRect legend;
    EXPECT_EQ(curve->GetAreaRect(3, legend) && legend.top == 280, c.mode == 0) << c.mode;
    EXPECT_EQ(surface.CountOf(RECT{0, 280, 500, 300}, 0x00FF00) > 0, c.swatchBelow) << c.mode;
    EXPECT_EQ(surface.CountOf(RECT{0, 0, 500, 20}, 0x00FF00) > 0, c.swatchAbove) << c.mode;
  }
}

TEST_F(HistoryControls, DayPreviewTooSmallAndItemReferences) {
  auto curve = Make<CControlHistoryCurveDay>(0, 0, 500, 300);
  FixCell(*curve);
  curve->SetCurveData(CurveEntries({0x0000FF, 0x0000FF}));
  CProbeSurface surface(520, 320);
  curve->DrawDesign(surface.get(), 0, 0);
  EXPECT_GT(surface.CountOf(RECT{30, 20, 500, 240}, 0x0000FF), 0);
  EXPECT_EQ(curve->GetCurveData()->entries[1].previewValid, 0u) << "drawing leaves the block as it was";

  EXPECT_EQ(curve->UsesHistoryGroup(2), 1);
  curve->RemoveHistoryGroup(2);
  EXPECT_EQ(curve->UsesHistoryGroup(2), 0);
  EXPECT_EQ(curve->GetCurveData()->entries.size(), 1u);

  auto small = Make<CControlHistoryCurveDay>(0, 0, 299, 300);
  FixCell(*small);
  CProbeSurface tiny(320, 320);
  small->DrawDesign(tiny.get(), 0, 0);
  EXPECT_EQ(tiny.CountOf(RECT{0, 0, 320, 320}, 0x888888), 0);
  EXPECT_GT(tiny.InkIn(RECT{0, 0, 299, 300}), 0) << "the too-small text";
}

// --- history list ---

TEST_F(HistoryControls, ListTableHoldsWholeRowsAboveTheButtonBand) {
  const struct {
    int height, cell;
    int table;     // rows in pixels
    bool drawn;    // the table, or the too-small text
  } cases[] = {{240, 14, 200, true}, {250, 14, 200, true}, {259, 14, 200, true}, {260, 14, 220, true},
               {100, 14, 60, false}, {101, 14, 60, false}, {121, 14, 80, true},  {30, 14, 0, false}};
  const DWORD flow = AddItem("Flow", 1, 3, 0);
  for (const auto& c : cases) {
    auto list = Make<CControlHistoryList>(0, 0, 400, c.height);
    EXPECT_EQ(list->GetRowHeight(), 0) << "unknown before the first drawing";
    EXPECT_EQ(list->GetTableHeight(), std::max(0, c.height - 40));
    FixCell(*list, kHistoryListCellWidth, c.cell);
    tagHistoryListData data;
    data.entries.push_back(Column(flow, "Flow"));
    list->SetDetailData(data);
    CProbeSurface surface(420, 280);
    list->DrawDesign(surface.get(), 0, 0);
    EXPECT_EQ(list->GetRowHeight(), c.cell + 6);
    EXPECT_EQ(list->GetTableHeight(), c.table) << c.height;
    EXPECT_EQ(list->GetColumnCount(), c.drawn ? 2 : 0) << c.height;
    CRect area;
    list->GetAreaRect(0, area);
    EXPECT_EQ(area, CRect(0, 20, 400, c.table)) << c.height;
    list->GetAreaRect(2, area);
    EXPECT_EQ(area, CRect(0, 0, 400, 20));
  }
}

TEST_F(HistoryControls, ListColumnsFollowFormatTitlesAndSamples) {
  const DWORD flow = AddItem("Flow", 1, 3, 0);    // sample "-123"
  const DWORD level = AddItem("Level", 2, 2, 2);  // sample "12.34": less half a cell for the point
  const DWORD t = AddItem("T", 2, 1, 0);          // sample "1": a long title is wider
  auto list = Make<CControlHistoryList>(0, 0, 700, 240);
  FixCell(*list);
  list->SetDisplayTextFormat("2026/12/14 09:30");  // 16 characters
  tagHistoryListData data;
  // Untitled columns take the sample's width; a long title widens its column.
  data.entries = {Column(flow, "", 0x0000FF), Column(level, "", 0xFF0000),
                  Column(t, "A title a good deal wider", 0x00AA00)};
  list->SetDetailData(data);
  CProbeSurface surface(720, 260);
  list->DrawDesign(surface.get(), 0, 0);
  ASSERT_EQ(list->GetColumnCount(), 4);
  EXPECT_EQ(list->GetColumnLeft(0), 3);
  const int timeRight = 3 + 16 * kHistoryListCellWidth + 3;
  EXPECT_EQ(list->GetColumnLeft(1), timeRight + 3);
  EXPECT_EQ(list->GetColumnLeft(2) - list->GetColumnLeft(1), 4 * kHistoryListCellWidth + 3 + 3);
  EXPECT_EQ(list->GetColumnLeft(3) - list->GetColumnLeft(2), 5 * kHistoryListCellWidth - kHistoryListCellWidth / 2 + 3 + 3);
  EXPECT_EQ(list->GetColumnLeft(4), 0) << "beyond the list";
  EXPECT_EQ(list->GetColumnLeft(-1), 0);
  // The sample row and the titles in each column's colour; the title row in "Title Color".
  EXPECT_GT(surface.CountOf(RECT{list->GetColumnLeft(1), 20, list->GetColumnLeft(2), 40}, 0x0000FF), 0);
  EXPECT_GT(surface.CountOf(RECT{list->GetColumnLeft(0), 20, list->GetColumnLeft(1), 40}, 0x000000), 0)
      << "the format text in the time column";
  EXPECT_GT(surface.CountOf(RECT{list->GetColumnLeft(3), 0, 700, 20}, 0x00AA00), 0);
  EXPECT_GT(surface.CountOf(RECT{0, 0, 700, 20}, 0xCCCCCC), 0);
  // Grid lines only with "Display Table".
  const COLORREF line = list->GetLineColor();
  const int gridX = list->GetColumnLeft(2) - 3;
  EXPECT_EQ(surface.At(gridX, 100), line);
  SetNamed(*list, "Display Table", 0);
  CProbeSurface plain(720, 260);
  list->DrawDesign(plain.get(), 0, 0);
  EXPECT_NE(plain.At(gridX, 100), line);
}

// The time zone for one test: the labels then read as the records' UTC times.
class CFixedTimeZone {
 public:
  explicit CFixedTimeZone(const char* zone) {
    if (const char* previous = std::getenv("TZ")) m_previous = previous;
    m_hadZone = std::getenv("TZ") != nullptr;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~CFixedTimeZone() {
    if (m_hadZone) setenv("TZ", m_previous.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }
  CFixedTimeZone(const CFixedTimeZone&) = delete;
  CFixedTimeZone& operator=(const CFixedTimeZone&) = delete;

 private:
  std::string m_previous;
  bool m_hadZone = false;
};

// The UTC time as the format prints it.
std::string UtcText(LONGLONG seconds, const char* format) {
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm utcTime{};
  gmtime_r(&time, &utcTime);
  char text[32] = {};
  std::strftime(text, sizeof text, format, &utcTime);
  return std::string(text);
}

template <typename Control>
class CLiveControl : public Control {
 public:
  using Control::Control;
  int IsSimulationRunning() override { return 1; }
};

// While the simulation runs the rows come from the logic's data-saving records: the last
// ones that fit, oldest first, or the newest first with "Order DESC".
// The dates and values are drawn one glyph per cell: the text-cut inspector is told of each
// whole, cut when it runs past the list's right edge (a list narrower than its columns).
TEST_F(HistoryControls, ListCellTextsAreInspectedWholeAgainstTheListsEdge) {
  const DWORD flow = AddItem("Flow", 1, 3, 0);  // sample "-123"
  for (const int width : {400, 100}) {
    auto list = Make<CControlHistoryList>(0, 0, width, 240);
    FixCell(*list);
    list->SetDisplayTextFormat("2026/12/14 09:30");  // 16 cells: 3 + 128 + 3 wide
    tagHistoryListData data;
    data.entries = {Column(flow, "", 0x0000FF)};
    list->SetDetailData(data);
    std::vector<COM_GUI_EX::tagTextCut> told;
    const auto previous = COM_GUI_EX::SetTextCutInspector([&told](const COM_GUI_EX::tagTextCut& text) {
      if (text.neededWidth > kHistoryListCellWidth + 1) told.push_back(text);
    });
    CProbeSurface surface(420, 260);
    list->DrawDesign(surface.get(), 0, 0);
    COM_GUI_EX::SetTextCutInspector(previous);
    const COM_GUI_EX::tagTextCut* date = nullptr;
    for (const auto& text : told)
      if (text.text == u"2026/12/14 09:30") date = &text;
    ASSERT_NE(date, nullptr) << width << ": the date told whole, not glyph by glyph";
    EXPECT_EQ(date->drawn.left, 3) << width;
    EXPECT_EQ(date->drawn.right, 3 + 16 * kHistoryListCellWidth) << width;
    EXPECT_EQ(date->cut, width < 3 + 16 * kHistoryListCellWidth) << width;
  }
}

TEST_F(HistoryControls, ListRowsShowTheSimulationsRecords) {
  const DWORD flow = AddItem("Flow", 1, 3, 0);
  RecordSamples(flow, {111, 222, 333, 444, 555}, 1700000000, 1);

  CLiveControl<CControlHistoryList> list(Page(), 1);
  Place(list, 0, 0, 400, 4 * 20 + CControlHistoryList::kButtonBand + 2);  // four rows
  FixCell(list);
  SetNamed(list, "Display Title", 0);
  SetNamed(list, "Display Table", 0);
  tagHistoryListData data;
  data.entries = {Column(flow, "", 0x0000FF)};
  list.SetDetailData(data);
  auto draw = [&](int orderDesc) {
    SetNamed(list, "Order DESC", orderDesc);
    auto surface = std::make_unique<CProbeSurface>(420, 140);
    list.DrawDesign(surface->get(), 0, 0);
    return surface;
  };
  const auto oldestFirst = draw(0);
  const auto newestFirst = draw(1);
  const int left = list.GetColumnLeft(1), r = list.GetRowHeight();
  ASSERT_GT(r, 0);
  auto cell = [&](const CProbeSurface& surface, int row) {
    std::vector<COLORREF> pixels;
    for (int y = row * r; y < (row + 1) * r; ++y)
      for (int x = left; x < left + 4 * kHistoryListCellWidth; ++x) pixels.push_back(surface.At(x, y));
    return pixels;
  };
  for (int row = 0; row < 4; ++row) {
    EXPECT_GT(oldestFirst->CountOf(RECT{left, row * r, 400, (row + 1) * r}, 0x0000FF), 0) << row;
    EXPECT_GT(oldestFirst->CountOf(RECT{0, row * r, left, (row + 1) * r}, list.GetTimeColor()), 0) << row;
  }
  // Four of the five records fit: 222 to 555 oldest first, 555 to 222 newest first.
  for (int row = 0; row < 4; ++row) EXPECT_EQ(cell(*oldestFirst, row), cell(*newestFirst, 3 - row)) << row;
  EXPECT_NE(cell(*oldestFirst, 0), cell(*oldestFirst, 1));
}

// While the simulation runs the date box shows no date, and the page buttons are drawn as in
// the editor.
TEST_F(HistoryControls, ListDateBoxAndButtonsDuringTheSimulation) {
  auto draw = [&](CControlHistoryList& list) {
    Place(list, 0, 0, 600, 240);
    FixCell(list);
    SetNamed(list, "Date Search", 1);
    auto surface = std::make_unique<CProbeSurface>(620, 260);
    list.DrawDesign(surface->get(), 0, 0);
    return surface;
  };
  CControlHistoryList editor(Page(), 1);
  CLiveControl<CControlHistoryList> live(Page(), 1);
  const auto editorSurface = draw(editor);
  const auto liveSurface = draw(live);
  CRect bounds;
  ASSERT_EQ(live.GetButtonsBounds(bounds), 1);
  for (int i = 0; i < 4; ++i) {
    const RECT& button = live.GetButton(i);
    EXPECT_GT(liveSurface->InkIn(button), 0) << i;
    EXPECT_EQ(liveSurface->InkIn(button), editorSurface->InkIn(editor.GetButton(i))) << i;
  }
  const RECT box = live.GetDateBox();
  ASSERT_GT(box.right - box.left, 0);
  // "----/--/--" has no digit where the format's first ten characters have letters.
  EXPECT_GT(liveSurface->CountOf(box, 0x000000), 0);
  EXPECT_NE(liveSurface->CountOf(box, 0x000000), editorSurface->CountOf(box, 0x000000));
}

// The day curves plot the last records that fit, one a pixel, each on its entry's range; the
// first drawn record starts the day the time labels count from.
TEST_F(HistoryControls, DayCurvesPlotTheRecordsFromTheDaysStart) {
  const CFixedTimeZone utc("UTC0");
  const DWORD level = AddItem("Level", 1, 3, 1);  // 250 reads 25.0
  std::vector<WORD> values(400, 250);
  std::fill(values.begin() + 200, values.end(), 750);
  RecordSamples(level, values, 1710000000, 60);
  CLiveControl<CControlHistoryCurveDay> day(Page(), 1);
  Place(day, 0, 0, 400, 240);
  FixCell(day);
  SetNamed(day, "Mode", 2);  // no legend
  tagHistoryCurveData data = CurveEntries({0x0000FF});
  data.entries[0].nodeId = level;
  data.entries[0].max = 100.0;
  data.entries[0].min = 0.0;
  day.SetCurveData(data);
  CProbeSurface surface(420, 260);
  day.DrawDesign(surface.get(), 0, 0);

  const int left = day.GetLeftMargin(), right = 399, top = day.GetTopBand(), bottom = 239 - 40;
  const int width = right - left;
  const auto& records = CHMIExecuteLogicProcess::GetInstance().GetDataSaveRecords();
  ASSERT_GE(records.size(), static_cast<std::size_t>(width));
  const LONGLONG start = records[records.size() - static_cast<std::size_t>(width)]->time;
  EXPECT_EQ(day.GetDayStartTime(), start);
  // The oldest records drawn hold 25, the newest 75: 200 records of each, the last 369 drawn.
  auto yOf = [&](double value) { return bottom - static_cast<int>((bottom - top) * value / 100.0); };
  auto inkNear = [&](int x, int y) { return surface.CountOf(RECT{x - 1, y - 1, x + 2, y + 2}, 0x0000FF); };
  EXPECT_GT(inkNear(left + 10, yOf(25)), 0);
  EXPECT_EQ(inkNear(left + 10, yOf(75)), 0);
  EXPECT_GT(inkNear(right - 10, yOf(75)), 0);
  EXPECT_EQ(inkNear(right - 10, yOf(25)), 0);
  // Labels: "%H:%M" of the day's start, then 600 s × 120 pixels = 20 hours later; none past
  // the day.
  auto clock = [](LONGLONG seconds) { return UtcText(seconds, "%H:%M"); };
  const auto& labels = day.GetTimeLabels();
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(std::string(labels[0].text.GetString()), clock(start));
  EXPECT_EQ(std::string(labels[1].text.GetString()), clock(start + 72000));
  EXPECT_STREQ(CControlHistoryCurveDay::LiveTimeLabel(start, 86401).GetString(), "");
}

// The history curves plot the same way; the bar's time names the first or the last record
// drawn ("Curve Time Type"), and the cursor reads the record under it, in the item's places.
TEST_F(HistoryControls, HistoryCurvesPlotTheRecordsAndTheCursorReadsThem) {
  const CFixedTimeZone utc("UTC0");
  const DWORD level = AddItem("Level", 1, 3, 1);
  std::vector<WORD> values(400, 250);
  std::fill(values.begin() + 200, values.end(), 755);
  RecordSamples(level, values, 1720000000, 60);
  CLiveControl<CControlHistoryCurve> curve(Page(), 1);
  Place(curve, 0, 0, 400, 300);
  FixCell(curve);
  SetNamed(curve, "Mode", 4);  // no legend, time at the left
  SetNamed(curve, "Cursor Display", 1);
  tagHistoryCurveData data = CurveEntries({0x0000FF});
  data.entries[0].nodeId = level;
  curve.SetCurveData(data);
  auto draw = [&] {
    auto surface = std::make_unique<CProbeSurface>(420, 320);
    curve.DrawDesign(surface->get(), 0, 0);
    return surface;
  };
  auto surface = draw();
  const int left = curve.GetLeftMargin(), right = 399, top = curve.GetTopBand(), bottom = 299 - 40;
  const auto drawn = curve.GetDrawnRecords();
  ASSERT_EQ(drawn.count, static_cast<std::size_t>(right - left));
  const auto& records = CHMIExecuteLogicProcess::GetInstance().GetDataSaveRecords();
  ASSERT_EQ(drawn.first + drawn.count, records.size()) << "the newest records";
  auto yOf = [&](double value) { return bottom - static_cast<int>((bottom - top) * value / 100.0); };
  auto inkNear = [&](const CProbeSurface& on, int x, int y) {
    return on.CountOf(RECT{x - 1, y - 1, x + 2, y + 2}, 0x0000FF);
  };
  EXPECT_GT(inkNear(*surface, left + 10, yOf(25)), 0);
  EXPECT_GT(inkNear(*surface, right - 10, yOf(75.5)), 0);
  EXPECT_EQ(inkNear(*surface, right - 10, yOf(25)), 0);

  auto stamp = UtcText;
  EXPECT_EQ(std::string(curve.GetTimeText()), stamp(records[drawn.first]->time, "%y/%m/%d %H:%M"));
  SetNamed(curve, "Curve Time Type", 1);
  surface = draw();
  EXPECT_EQ(std::string(curve.GetTimeText()), stamp(records.back()->time, "%y/%m/%d %H:%M"));

  // No cursor yet: nothing read. A touch on the plot puts it on a record.
  CControlHistoryCurveHMIOperate* cursor = curve.GetCursor();
  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ(cursor->IsCursorValid(), 0);
  CRect plot;
  ASSERT_EQ(curve.GetCursorArea(plot), 1);
  for (const int index : {5, 300}) {
    curve.HandleCursorTouch(POINT{plot.left + index, plot.top + 150}, plot);
    surface = draw();
    ASSERT_EQ(cursor->IsCursorValid(), 1) << index;
    const LONGLONG time = records[drawn.first + static_cast<std::size_t>(index)]->time;
    EXPECT_EQ(std::string(cursor->GetCursorTimeText()), stamp(time, "%y/%m/%d %H:%M:%S"));
    // This test's 400 records are the last ones; its first 200 hold 25.0.
    const std::size_t ofThisTest = drawn.first + static_cast<std::size_t>(index) - (records.size() - 400);
    EXPECT_DOUBLE_EQ(cursor->GetCursorValue(0), ofThisTest < 200 ? 25.0 : 75.5) << index;
    EXPECT_EQ(surface->At(left + index, (top + bottom) / 2 + 40), 0xFF9900u) << "the cursor line";
  }
  // A cursor past the drawn records reads nothing.
  curve.HandleCursorTouch(POINT{plot.right + 50, plot.top + 150}, plot);
  surface = draw();
  EXPECT_EQ(cursor->IsCursorValid(), 0);
  EXPECT_EQ(cursor->GetCursorValue(0), 0.0);
}

TEST_F(HistoryControls, ListButtonBarPerSizeAndDateSearch) {
  int lone = 0, loneHeight = 0, dated = 0, datedHeight = 0;
  CPictureManagement::GetInstance()->GetImageSize(11, &lone, &loneHeight);
  CPictureManagement::GetInstance()->GetImageSize(7, &dated, &datedHeight);
  ASSERT_GT(lone, 0);
  ASSERT_GT(dated, 0);
  const struct {
    int size, date;
    int width, spacing;  // one button, the gap between two
  } cases[] = {{0, 0, lone, 20},         {1, 0, lone * 4 / 5, 20}, {2, 0, lone * 3 / 5, 20},
               {0, 1, dated, 15},        {2, 1, dated * 3 / 5, 15}};
  for (const auto& c : cases) {
    auto list = Make<CControlHistoryList>(0, 0, 600, 240);
    FixCell(*list);
    SetNamed(*list, "Control Button Size", c.size);
    SetNamed(*list, "Date Search", c.date);
    CProbeSurface surface(620, 260);
    list->DrawDesign(surface.get(), 0, 0);
    const RECT& first = list->GetButton(0);
    EXPECT_EQ(first.right - first.left, c.width) << c.size << "/" << c.date;
    EXPECT_EQ(list->GetButton(1).left - first.right, c.spacing);
    EXPECT_EQ(first.top, 200 + 3);
    CRect bounds;
    EXPECT_EQ(list->GetButtonsBounds(bounds), c.date);
    const int group = (c.date ? 4 * c.width + c.spacing : 0) + 4 * c.width + 3 * c.spacing;
    EXPECT_EQ(bounds.left, (600 - group) / 2) << "centred";
    EXPECT_EQ(bounds.right - bounds.left, group);
    if (c.date) {
      EXPECT_EQ(list->GetDateBox().right - list->GetDateBox().left, 4 * c.width);
      EXPECT_EQ(list->GetDateBox().right + c.spacing, first.left);
    }
    CRect area;
    list->GetAreaRect(1, area);
    EXPECT_EQ(area, bounds);
  }
  // A group wider than the control starts at its left edge.
  auto narrow = Make<CControlHistoryList>(0, 0, 120, 240);
  FixCell(*narrow);
  SetNamed(*narrow, "Date Search", 1);
  CProbeSurface surface(140, 260);
  narrow->DrawDesign(surface.get(), 0, 0);
  EXPECT_EQ(narrow->GetDateBox().left, 0);
}

// The buttons are read (by the compiler, by the editor's hit areas) without a drawing in
// between: after a resize they lie in the new band, where a new drawing puts them.
TEST_F(HistoryControls, ListButtonsFollowAResize) {
  auto list = Make<CControlHistoryList>(0, 0, 600, 240);
  FixCell(*list);
  SetNamed(*list, "Date Search", 1);
  CProbeSurface surface(620, 260);
  list->DrawDesign(surface.get(), 0, 0);
  ASSERT_EQ(list->GetButton(0).top, 200 + 3);

  list->SetBounds(0, 0, 499, 159);
  CRect moved;
  list->GetButtonsBounds(moved);
  EXPECT_LE(moved.right, 500);
  EXPECT_LE(moved.bottom, 160);
  RECT resized[4];
  for (int i = 0; i < 4; ++i) resized[i] = list->GetButton(i);
  const RECT dateBox = list->GetDateBox();
  CProbeSurface redrawn(520, 180);
  list->DrawDesign(redrawn.get(), 0, 0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(CRect(resized[i]), CRect(list->GetButton(i))) << i;
  EXPECT_EQ(CRect(dateBox), CRect(list->GetDateBox()));

  // Too small for the band: no buttons where there is no room for them.
  list->SetBounds(0, 0, 499, 39);
  CRect none;
  list->GetButtonsBounds(none);
  EXPECT_TRUE(none.IsRectEmpty());
}

TEST_F(HistoryControls, ListPartsFollowTheTitleRow) {
  auto list = Make<CControlHistoryList>(0, 0, 400, 240);
  EXPECT_EQ(list->GetItemCount(), 1);
  EXPECT_EQ(list->HasExtraParts(), 0);
  SetPermissions(*list, 1);
  EXPECT_EQ(list->GetItemCount(), 3);
  EXPECT_EQ(list->GetExtraPartCount(), 2);
  SetNamed(*list, "Display Title", 0);
  EXPECT_EQ(list->GetItemCount(), 2);
  EXPECT_EQ(list->GetExtraPartCount(), 1);
}

TEST_F(HistoryControls, ListBlockReadsOnlyWhatItsBytesHold) {
  tagHistoryListData data;
  data.entries = {Column(7, std::string(28, 'A'), 0x123456)};  // a title filling its 28 bytes
  std::vector<BYTE> bytes = data.Write();
  ASSERT_EQ(bytes.size(), 52u);
  const struct {
    DWORD storedCount;
    std::size_t length;
    std::size_t entries;
  } cases[] = {{1, 52, 1}, {1000, 52, 1}, {0xFFFFFFFF, 51, 0}, {1, 12, 0}, {0, 52, 0}};
  for (const auto& c : cases) {
    std::vector<BYTE> block(bytes.begin(), bytes.begin() + static_cast<long>(c.length));
    std::memcpy(block.data() + 4, &c.storedCount, 4);
    tagHistoryListData read;
    ASSERT_TRUE(read.Read(block.data(), static_cast<UINT>(block.size())));
    EXPECT_EQ(read.entries.size(), c.entries) << c.storedCount << "/" << c.length;
  }
  tagHistoryListData read;
  EXPECT_FALSE(read.Read(bytes.data(), 11));
  ASSERT_TRUE(read.Read(bytes.data(), 52));
  EXPECT_EQ(read.entries[0].Title().GetLength(), 28);
  EXPECT_EQ(read.entries[0].colour, 0x123456u);
}

TEST_F(HistoryControls, ListRemovingItemsKeepsTheBlockAtLeastFiftyTwoBytes) {
  auto list = Make<CControlHistoryList>(0, 0, 400, 240);
  tagHistoryListData data;
  data.entries = {Column(5, "a"), Column(6, "b"), Column(5, "c")};
  list->SetDetailData(data);
  CAttributeBase* block = FindNamed(*list, "Detail Data");
  EXPECT_EQ(block->GetBytesLength(), 12 + 3 * 40);
  EXPECT_EQ(list->UsesHistoryGroup(5), 1);
  list->RemoveHistoryGroup(5);
  EXPECT_EQ(list->UsesHistoryGroup(5), 0);
  EXPECT_EQ(block->GetBytesLength(), 52);
  list->RemoveHistoryGroup(6);
  EXPECT_EQ(block->GetBytesLength(), 52);
  ASSERT_NE(list->GetDetailData(), nullptr);
  EXPECT_TRUE(list->GetDetailData()->entries.empty());
}

TEST_F(HistoryControls, ListValuesFormatByTypeAndPlaces) {
  const struct {
    int type, places;
    std::vector<BYTE> raw;
    const char* text;
  } cases[] = {
      {0, 0, {0xFF}, "-1"},
      {1, 2, {0x2E, 0xFB}, "-12.34"},  // -1234
      {2, 1, {0xFF, 0xFF}, "6553.5"},
      {3, 0, {0x00, 0x00, 0x00, 0x80}, "-2.14748e+09"},
      {4, 3, {0x40, 0xE2, 0x01, 0x00}, "123.456"},
      {5, 0, {0x00, 0x00, 0xC0, 0x3F}, "1.5"},
      {5, 2, {0x00, 0x00, 0xC0, 0x3F}, "1.50"},  // floats are not divided
      {1, 2, {0x05}, "0.05"},                    // short bytes read as zeros above
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(CControlHistoryList::FormatRecordValue(c.type, c.places, c.raw.data(), static_cast<UINT>(c.raw.size())),
                 c.text)
        << c.type << "/" << c.places;
  }
  // Places from a damaged item: a bounded text, never a format built from them.
  const BYTE one[] = {1, 0};
  EXPECT_LE(CControlHistoryList::FormatRecordValue(1, 1 << 30, one, 2).GetLength(), 40);
  EXPECT_STREQ(CControlHistoryList::FormatRecordValue(1, -3, one, 2), "1");
}

TEST_F(HistoryControls, ListFormatIsCutOnLoadAndMissingAttributesAreMade) {
  auto list = Make<CControlHistoryList>(0, 0, 400, 240);
  list->SetDisplayTextFormat("%Y/%m/%d %H:%M:%S...");  // 20 characters
  CAttrList* display = list->GetDisplayAttributes();
  for (LPCSTR name : {"Title Color", "Order DESC", "Time Title", "Date Search", "Control Button Size"})
    display->RemoveAttribute(display->FindAttribute(name));
  const Bytes older = SaveOf(*list);
  std::unique_ptr<CControlBase> loaded = LoadControl(CControlHistoryList::kType, older, Page());
  ASSERT_NE(loaded, nullptr);
  auto* history = static_cast<CControlHistoryList*>(loaded.get());
  EXPECT_STREQ(history->GetDisplayTextFormat(), "%Y/%m/%d %H:%M:%");
  CAttrList* made = loaded->GetDisplayAttributes();
  const CAttributeBase* timeColour = made->FindAttribute("Time Color");
  ASSERT_NE(timeColour, nullptr);
  CAttrList::Node* node = made->FindNode(timeColour);
  ASSERT_NE(node->pNext, nullptr);
  EXPECT_STREQ(node->pNext->pItem->GetName(), "Time Title");
  CString timeTitle;
  node->pNext->pItem->ToText(timeTitle);
  EXPECT_STREQ(timeTitle.GetString(), "Time");
  ASSERT_NE(node->pNext->pNext, nullptr);
  EXPECT_STREQ(node->pNext->pNext->pItem->GetName(), "Title Color");
  EXPECT_EQ(node->pNext->pNext->pItem->ToInt(), 0xCCCCCC);
  for (LPCSTR name : {"Order DESC", "Date Search", "Control Button Size"}) {
    ASSERT_NE(FindNamed(*loaded, name), nullptr) << name;
    EXPECT_EQ(FindNamed(*loaded, name)->ToInt(), 0) << name;
  }
  EXPECT_EQ(FindNamed(*loaded, "Display Time")->IsShown(), 0);
}

TEST_F(HistoryControls, RoundTripsThroughTheFactory) {
  const DWORD flow = AddItem("Flow", 1, 3, 0);
  for (int type : {CControlHistoryList::kType, CControlHistoryCurveDay::kType}) {
    std::unique_ptr<CControlBase> made(CreateControl(type, Page(), 1, 0));
    ASSERT_NE(made, nullptr) << type;
    Place(*made, 0, 0, 400, 240);
    if (auto* list = dynamic_cast<CControlHistoryList*>(made.get())) {
      tagHistoryListData data;
      data.entries = {Column(flow, "Flow", 0xFF)};
      list->SetDetailData(data);
    } else {
      static_cast<CControlHistoryCurveDay*>(made.get())->SetCurveData(CurveEntries({0xFF}));
    }
    CProbeSurface surface(420, 260);
    made->DrawDesign(surface.get(), 0, 0);
    EXPECT_GT(surface.InkIn(RECT{0, 0, 400, 240}), 0) << type;
    const Bytes saved = SaveOf(*made);
    std::unique_ptr<CControlBase> loaded = LoadControl(type, saved, Page());
    ASSERT_NE(loaded, nullptr) << type;
    EXPECT_EQ(SaveOf(*loaded), saved) << type;
    EXPECT_EQ(loaded->UsesHistoryGroup(static_cast<int>(type == CControlHistoryList::kType ? flow : 1)), 1) << type;
  }
}

TEST_F(HistoryControls, SavingMarksColumnTitlesAndPasteRenumbersThemOnce) {
  CUnicodeStringMG& table = CUnicodeStringMG::GetInstance();
  const Bytes project = UnicodeTableBytes({{1, u"\u0E01"}, {2, u"\u0E02"}});
  ASSERT_GT(table.Load(project.data(), static_cast<UINT>(project.size())), 0);

  auto list = Make<CControlHistoryList>(0, 0, 400, 240);
  tagHistoryListData data;
  data.entries = {Column(1, IndexMarker(2)), Column(2, IndexMarker(3)), Column(3, "Plain")};
  list->SetDetailData(data);
  table.ClearUsedMarks();
  list->PrepareSave();
  EXPECT_TRUE(table.IsIdUsed(2));
  EXPECT_FALSE(table.IsIdUsed(1));

  CUnicodeIdxStringCopyControlsMG& copies = CUnicodeIdxStringCopyControlsMG::GetInstance();
  copies.Clear();
  copies.RegisterControl(list.get());
  // Pasted 2 becomes 3 and pasted 3 is the project's 1: each title moves once.
  const Bytes pasted = UnicodeTableBytes({{2, u"\u0E20"}, {3, u"\u0E01"}});
  ASSERT_GT(table.MergeLoad(pasted.data(), static_cast<UINT>(pasted.size())), 0);
  const tagHistoryListData* after = list->GetDetailData();
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(std::string(after->entries[0].Title().GetString()), IndexMarker(3));
  EXPECT_EQ(std::string(after->entries[1].Title().GetString()), IndexMarker(1));
  EXPECT_EQ(std::string(after->entries[2].Title().GetString()), "Plain");
  copies.Clear();
}

}  // namespace
