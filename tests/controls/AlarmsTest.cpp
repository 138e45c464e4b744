// Alarm bar and alarm list: their attributes and the ones older records gain, one state per
// alarm with the text area only for alarms of the control's range, the row layout, grid and
// scroll bar of the list, and what both show while the simulation runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "ControlsTestSupport.h"
#include "controls/ControlAlarmBase.h"
#include "controls/ControlAlarmList.h"
#include "datafeatures/AlarmDataMG.h"
#include "datafeatures/AlarmDataNode.h"
#include "devices/compiler/CompileExASCIIFontMG.h"
#include "editor/TavolexAppState.h"
#include "foundation/gui/BasicColours.h"
#include "platform/win/Clock.h"
#include "platform/win/Geometry.h"
#include "project/AttrList.h"
#include "project/AttributeBase.h"
#include "project/ControlFactory.h"
#include "project/DataAttributes.h"
#include "project/DisplayAttributes.h"
#include "project/Project.h"
#include "properties/FontNameDspF.h"
#include "properties/FontSizeDspF.h"
#include "simulation/HMIExecuteLogicProcess.h"

using namespace controls_test;

namespace {

// The pixel positions in the tests follow from this cell. A time of 19 characters and a space take
// 20 * 8 = 160 pixels; a row is 12 + 6 = 18 high, a wrapped one 2 * 12 + 9 = 33. Changing the cell
// moves the sample points written as plain numbers.
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 12;  // rows of 18, or 33 when they wrap
// A size no other control test measures, so that the fixed cell stays this file's own.
constexpr int kFontSizeIndex = 1;
using basic_colours::kWhite;
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);

// Makes a control take its live path without a simulation being started, and opens its live text
// to the tests. The base is a template parameter, so the inherited method has to be reached
// through `this`.
template <typename Control>
class CLiveAlarm : public Control {
 public:
  using Control::Control;
  int IsSimulationRunning() override { return 1; }
  auto Live() { return this->GetLiveAlarmText(); }
};

std::vector<std::string> NamesOf(CAttrList* group) {
  std::vector<std::string> names;
  for (int i = 0; i < group->GetCount(); ++i) names.emplace_back(group->GetAttributeAt(i)->GetName());
  return names;
}

// Gives the first match, or -1 when the group has no attribute of that name.
int IndexOf(CAttrList* group, const std::string& name) {
  const std::vector<std::string> names = NamesOf(group);
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  return -1;
}

// Pixels of the rectangle whose colour leans to the one primary: anti-aliased text in red,
// blue or green over white.
int TintIn(CProbeSurface& surface, const RECT& area, COLORREF primary) {
  int count = 0;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) {
      const COLORREF c = surface.At(x, y);
      const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
      // The primary must exceed both other channels by more than 60, so white and greys, whose
      // channels are equal, never count. For red, (255, 180, 180) counts with a lead of 75 and
      // (255, 200, 200) does not with 55. A primary other than kRed or kBlue is measured as green.
      const bool lean = primary == kRed ? r - std::max(g, b) > 60
                        : primary == kBlue ? b - std::max(r, g) > 60
                                           : g - std::max(r, b) > 60;
      count += lean ? 1 : 0;
    }
  return count;
}

// The event log and the current project are shared by the whole process, so the fixture empties
// the log on both sides of a test and takes its project out of the application before the project
// is destroyed.
class AlarmsTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    CHMIExecuteLogicProcess::GetInstance().ClearAlarms();
  }
  void TearDown() override {
    // m_project dies only with the fixture, after this method. Without this line the application
    // would keep a pointer to a destroyed project.
    theApp.SetCurrentProject(nullptr);
    CHMIExecuteLogicProcess::GetInstance().ClearAlarms();
    // Done here and not in the test that sets a manual clock, so that it also happens when an
    // assertion ends that test early.
    platform::UseSystemClock();
    ControlsTest::TearDown();
  }

  // Five alarms of types 1, 4, 9, 4, 200; texts "A0".."A4", the first one empty.
  CProject& OpenProject() {
    m_project = std::make_unique<CProject>();
    EXPECT_NE(m_project->ReplaceDevice(2020), 0);
    m_project->AttachDevice();
    // A range of 3 to 9 holds the types 4, 9 and 4 and leaves out 1 and 200. Type 4 comes twice so
    // that a search for the first match can be told from one for the last.
    const int types[] = {1, 4, 9, 4, 200};
    for (int i = 0; i < 5; ++i) {
      auto alarm = std::make_unique<CAlarmDataNode>();
      alarm->Info().type = types[i];
      if (i > 0) alarm->SetText(("A" + std::to_string(i)).c_str());
      // Nodes are appended in order, so GetNodeAt(2) is the alarm with the text "A2".
      m_project->GetAlarmDataMG()->AppendNode(std::move(alarm));
    }
    // The controls find the alarms through the application's current project, not through a
    // pointer given to them, so a test calls OpenProject before it looks at states or draws them.
    theApp.SetCurrentProject(m_project.get());
    return *m_project;
  }

  template <typename Control>
  std::unique_ptr<Control> MakeAlarm(int width, int height) {
    auto control = Make<Control>(0, 0, width, height);
    FixCell(*control);
    return control;
  }
  // The compiler's cell of the control's font, fixed so that the layout is known.
  static void FixCell(CControlBase& control) {
    control.SetFontSizeIndex(kFontSizeIndex);
    const CString face = CFontNameDspF::GetInstance()->GetFontName(control.GetFontNameIndex());
    const float points = static_cast<float>(CFontSizeDspF::IndexToPointSize(kFontSizeIndex, 1));
    // The cell is set on a font entry of a process-wide manager, looked up by face and point size,
    // and not on the control. The size index therefore has to be set on the control first, so that
    // its font is the one looked up here.
    CCompileExASCIIFontMG::GetInstance().FindOrAddFont(face.GetString(), points, 0, 0, 0)->SetCell(kCellWidth,
                                                                                                   kCellHeight);
  }

  std::unique_ptr<CProject> m_project;
};

TEST_F(AlarmsTest, NewControlsTakeTheirAttributesAndDefaults) {
  auto bar = Make<CControlAlarmBase>();
  auto list = Make<CControlAlarmList>();
  EXPECT_EQ(bar->GetType(), 21);
  EXPECT_EQ(list->GetType(), 22);
  const std::vector<std::string> data = {"Alarm Add",       "Alarm Start Type", "Alarm End Type",
                                         "Time Mode",       "Display Valid",    "Display Confirm",
                                         "Display Removed", "Removed Hide",     "Alarm display mode"};
  std::vector<std::string> barData = NamesOf(bar->GetDataAttributes());
  // Only the last nine names are compared; the attributes in front of them are not this test's
  // concern.
  barData.erase(barData.begin(), barData.end() - static_cast<long>(data.size()));
  EXPECT_EQ(barData, data);
  std::vector<std::string> listData = NamesOf(list->GetDataAttributes());
  // An assertion that stops the test, because the iterator arithmetic on the next line needs the
  // names to be there.
  ASSERT_GE(listData.size(), data.size() + 2);
  EXPECT_EQ(std::vector<std::string>(listData.end() - 2, listData.end()),
            (std::vector<std::string>{"Display Table", "Wraps Display"}));

  // A braced list needs elements of one type, hence the cast of the second pointer to the base
  // class.
  for (CControlAlarmBase* control : {bar.get(), static_cast<CControlAlarmBase*>(list.get())}) {
    EXPECT_EQ(control->GetBackColor(), 0x00E6E6E6u);
    // COLORREF holds blue, green and red from the high byte down, so this value is red D1, green
    // B0, blue 00, and the one below is red 1E, green 5B, blue 39.
    EXPECT_EQ(control->GetConfirmColor(), 0x0000B0D1u);
    EXPECT_EQ(control->GetRemovedColor(), 0x00395B1Eu);
    EXPECT_EQ(control->GetAlarmEndType(), 255);
    EXPECT_EQ(control->IsDisplayValid(), 1);
    EXPECT_EQ(control->IsDisplayRemoved(), 1);
    // Time mode 0 shows date and time: "YYYY/MM/DD hh:mm:ss".
    EXPECT_EQ(std::string(control->GetDisplayFormat()).size(), 19u);
    EXPECT_EQ(control->GetItemCount(), 1);  // no project
    EXPECT_FALSE(FindNamed(*control, "Removed Hide")->IsShown());
  }
  // The two types differ in this default, and the visibility of "Confirm Color" goes with it:
  // hidden on the bar, where the value is 0, shown on the list, where it is 1.
  EXPECT_EQ(bar->IsDisplayConfirm(), 0);
  EXPECT_FALSE(FindNamed(*bar, "Confirm Color")->IsShown());
  EXPECT_TRUE(FindNamed(*bar, "Alarm display mode")->IsShown());
  EXPECT_EQ(list->IsDisplayConfirm(), 1);
  EXPECT_EQ(list->IsDisplayTable(), 1);
  EXPECT_EQ(list->GetScrollBlockColor(), 0x00A6A6A6u);
  EXPECT_TRUE(FindNamed(*list, "Confirm Color")->IsShown());
  EXPECT_TRUE(FindNamed(*list, "Display Confirm")->IsShown());
  EXPECT_FALSE(FindNamed(*list, "Scroll Block Color")->IsShown());
  EXPECT_FALSE(FindNamed(*list, "Alarm display mode")->IsShown());
  EXPECT_EQ(bar->GetDataBlockAttribute(), FindNamed(*bar, "Alarm Add"));
  // Turning "Display Removed" off offers "Removed Hide" on the bar.
  SetNamed(*bar, "Display Removed", 0);
  EXPECT_TRUE(FindNamed(*bar, "Removed Hide")->IsShown());
}

TEST_F(AlarmsTest, BothTypesRoundTripThroughTheFactory) {
  for (int type : {21, 22}) {
    std::unique_ptr<CControlBase> control(CreateControl(type, Page(), 1, 0));
    ASSERT_TRUE(control) << type;
    // A value other than the default, so that a load which merely built a fresh control would not
    // pass.
    SetNamed(*control, "Alarm Start Type", 3);
    const Bytes first = SaveOf(*control);
    auto loaded = LoadControl(type, first, Page());
    ASSERT_TRUE(loaded) << type;
    EXPECT_EQ(loaded->GetType(), type);
    EXPECT_EQ(static_cast<CControlAlarmBase*>(loaded.get())->GetAlarmStartType(), 3);
    // Comparing the bytes of a second save covers the attributes that are not checked one by one.
    EXPECT_EQ(SaveOf(*loaded), first) << type;
  }
}

// An older list lacks the attributes later versions added: each comes back at its place.
TEST_F(AlarmsTest, OlderRecordsGainTheMissingAttributesInPlace) {
  auto list = Make<CControlAlarmList>();
  CAttrList* data = list->GetDataAttributes();
  CAttrList* display = list->GetDisplayAttributes();
  const int idColour = IndexOf(display, "ID Color");
  // The constant is the index of the attribute before "ID Color", hence the + 1 here and in the
  // checks after loading.
  ASSERT_EQ(idColour, CControlAlarmList::kIdColorPosition + 1);  // after the 15th attribute
  // The neighbour's name is kept so that the place is checked by what stands before it as well as
  // by its index.
  const std::string beforeId = NamesOf(display)[static_cast<std::size_t>(idColour - 1)];
  // An older record is imitated by taking the attributes out of a fresh control and saving what is
  // left.
  for (LPCSTR name : {"Alarm Add", "Removed Hide", "Alarm display mode", "Wraps Display"})
    data->RemoveAttribute(data->FindAttribute(name));
  display->RemoveAttribute(display->FindAttribute("ID Color"));
  display->RemoveAttribute(display->FindAttribute("Scroll Block Color"));

  auto loaded = LoadControl(22, SaveOf(*list), Page());
  ASSERT_TRUE(loaded);
  CAttrList* loadedData = loaded->GetDataAttributes();
  CAttrList* loadedDisplay = loaded->GetDisplayAttributes();
  EXPECT_EQ(IndexOf(loadedData, "Alarm Add") + 1, IndexOf(loadedData, "Alarm Start Type"));
  EXPECT_EQ(IndexOf(loadedData, "Display Removed") + 1, IndexOf(loadedData, "Removed Hide"));
  // Two neighbours were missing together, so this also checks the order in which they come back.
  EXPECT_EQ(IndexOf(loadedData, "Removed Hide") + 1, IndexOf(loadedData, "Alarm display mode"));
  EXPECT_NE(IndexOf(loadedData, "Wraps Display"), -1);
  EXPECT_EQ(IndexOf(loadedDisplay, "ID Color"), CControlAlarmList::kIdColorPosition + 1);
  EXPECT_EQ(NamesOf(loadedDisplay)[CControlAlarmList::kIdColorPosition], beforeId);
  auto* alarmList = static_cast<CControlAlarmList*>(loaded.get());
  EXPECT_EQ(alarmList->GetScrollBlockColor(), 0x00A6A6A6u);
  // The attribute gained on loading is off, so an older list keeps its single-line rows.
  EXPECT_EQ(alarmList->IsWrapsDisplay(), 0);
  // Saved again, the record now keeps them.
  auto again = LoadControl(22, SaveOf(*loaded), Page());
  ASSERT_TRUE(again);
  EXPECT_EQ(SaveOf(*again), SaveOf(*loaded));
}

// A Display group shorter than the place of "ID Color" (a damaged record) still gives it an
// owner: it goes last.
TEST_F(AlarmsTest, ShortDisplayGroupTakesIdColourLast) {
  auto list = Make<CControlAlarmList>();
  CAttrList* display = list->GetDisplayAttributes();
  // Removed before the group is cut down to ten, so that none of the ten is "ID Color". Its usual
  // place, after the 15th attribute, then does not exist in the saved record.
  display->RemoveAttribute(display->FindAttribute("ID Color"));
  while (display->GetCount() > 10) display->RemoveAttribute(display->GetAttributeAt(0));
  auto loaded = LoadControl(22, SaveOf(*list), Page());
  ASSERT_TRUE(loaded);
  CAttrList* loadedDisplay = loaded->GetDisplayAttributes();
  EXPECT_EQ(IndexOf(loadedDisplay, "ID Color"), loadedDisplay->GetCount() - 1);
  // Written through the attribute group and read through the control's getter: the two agree only
  // if the attribute in the group is the one the control uses.
  SetNamed(*loaded, "ID Color", 0x123456);
  EXPECT_EQ(static_cast<CControlAlarmList*>(loaded.get())->GetIdColor(), 0x123456u);
}

TEST_F(AlarmsTest, StatesFollowTheAlarmTableAndTheRange) {
  OpenProject();
  auto bar = MakeAlarm<CControlAlarmBase>(200, 30);
  SetNamed(*bar, "Alarm Start Type", 3);
  SetNamed(*bar, "Alarm End Type", 9);
  // State 0 is the background and each alarm adds one state, whether or not its type is in the
  // range: 1 + 5 = 6.
  EXPECT_EQ(bar->GetItemCount(), 6);
  EXPECT_STREQ(bar->GetSampleAlarmText(), "A1");  // the first alarm of type 4
  // GetAlarmText counts alarms from 0, one less than the state number, and does not look at the
  // range: "A4" has type 200, beyond the end type 9.
  EXPECT_STREQ(bar->GetAlarmText(4), "A4");
  EXPECT_EQ(bar->GetAlarmText(0), nullptr);  // no text
  EXPECT_EQ(bar->GetAlarmText(5), nullptr);
  // Starts at -1, so the check for a positive value shows that the calls filled it in. The return
  // value tells the background (1) from an alarm's state (0).
  int quality = -1;
  EXPECT_EQ(bar->GetImageQuality(0, quality), 1);
  EXPECT_EQ(bar->GetImageQuality(2, quality), 0);
  EXPECT_GT(quality, 0);
  EXPECT_EQ(bar->GetItemBackColor(0), bar->GetBackColor());
  EXPECT_EQ(bar->GetItemBackColor(3), kWhite);

  CProbeSurface surface(220, 60);
  bar->DrawDesign(surface.get(), 0, 0);
  // The time's 19 characters and a space give 20 * 8 = 160, so the text areas below start at 160 +
  // 3 = 163.
  const int prefix = (19 + 1) * kCellWidth;
  EXPECT_EQ(bar->GetPrefixWidth(), prefix);
  // Kinds are state numbers, one above the alarm's index. The background and -1 cover the whole
  // control. States 2 and 3 are alarms of types 4 and 9, inside the range, and get the part right
  // of the prefix. States 1 and 5 are types 1 and 200, outside it, and get an empty rectangle.
  const struct {
    int kind;
    CRect area;
  } cases[] = {{0, CRect(0, 0, 200, 30)},         {1, CRect(0, 0, 0, 0)},          {2, CRect(prefix + 3, 0, 200, 30)},
               {3, CRect(prefix + 3, 0, 200, 30)}, {5, CRect(0, 0, 0, 0)},         {-1, CRect(0, 0, 200, 30)}};
  for (const auto& c : cases) {
    CRect area;
    bar->GetAreaRect(c.kind, area);
    EXPECT_EQ(area, c.area) << c.kind;
  }
  bar->SetDisplayFormat("");
  EXPECT_STREQ(bar->GetSampleAlarmText(), "A1");
  // The same control is asked again without being rebuilt: the count and the sample text follow
  // the application's project at the time of the call.
  theApp.SetCurrentProject(nullptr);
  EXPECT_EQ(bar->GetItemCount(), 1);
  EXPECT_EQ(bar->GetSampleAlarmText(), nullptr);
}

// The list's text area lies right of the time, or under it on the second line of a wrapped row.
TEST_F(AlarmsTest, ListAreasFollowTheRowLayout) {
  OpenProject();
  // On one line the text starts after 4 cells of number and 20 of time, at 24 * 8 + 3 = 195, and
  // spans 3 to 3 + 12 = 15. Wrapped, it starts after the number alone, at 4 * 8 + 3 = 35, and lies
  // one cell and 3 pixels lower, from 18 to 30. Both end 34 pixels before the right edge, where
  // the scroll bar stands.
  const struct {
    int wraps;
    int rowHeight;
    CRect area;
  } cases[] = {{0, 18, CRect((4 + 20) * kCellWidth + 3, 3, 300 - 34, 15)},
               {1, 33, CRect(4 * kCellWidth + 3, 18, 300 - 34, 30)}};
  for (const auto& c : cases) {
    auto list = MakeAlarm<CControlAlarmList>(300, 100);
    SetNamed(*list, "Wraps Display", c.wraps);
    CProbeSurface surface(320, 120);
    list->DrawDesign(surface.get(), 0, 0);
    EXPECT_EQ(list->GetRowHeight(), c.rowHeight);
    CRect area;
    list->GetAreaRect(2, area);
    EXPECT_EQ(area, c.area) << c.wraps;
    list->GetAreaRect(5, area);  // type 200
    EXPECT_FALSE(area.IsRectEmpty());
    // The default end type 255 lets type 200 in. Lowering it to 100 empties the area at the next
    // call, with no drawing in between.
    SetNamed(*list, "Alarm End Type", 100);
    list->GetAreaRect(5, area);
    EXPECT_TRUE(area.IsRectEmpty());
  }
}

// 100 high with rows of 18: on the editor's page the background reaches the control's frame,
// below the five whole rows too (no blank band inside the selection); the package's background
// (state 0) keeps to the whole rows (90 pixels), the panel showing no part row. Sample rows as
// far as the height holds them.
TEST_F(AlarmsTest, ListDrawsWholeRowsAndItsSampleRows) {
  OpenProject();
  // `rows` says how many of the first three rows carry a number. Height 40 holds two rows of 18
  // and height 30 one; height 100 holds five, so all three that are looked at are filled.
  const struct {
    int height;
    int rows;
  } cases[] = {{100, 3}, {40, 2}, {30, 1}};
  for (const auto& c : cases) {
    auto list = MakeAlarm<CControlAlarmList>(300, c.height);
    SetNamed(*list, "ID Color", static_cast<int>(kRed));
    CProbeSurface surface(320, 120);
    list->DrawDesign(surface.get(), 0, 0);
    // Rounds down to whole rows: 100 - 10 = 90, 40 - 4 = 36, 30 - 12 = 18.
    const int whole = c.height - c.height % 18;
    EXPECT_EQ(surface.At(250, whole - 2), 0x00E6E6E6u) << c.height;
    EXPECT_EQ(surface.At(250, c.height - 2), 0x00E6E6E6u) << c.height << ": the band under the whole rows";
    EXPECT_NE(surface.At(282, c.height - 2), kWhite) << c.height << ": the scroll bar down to the frame";
    EXPECT_EQ(surface.At(250, c.height + 1), kWhite) << c.height;
    // The current item chooses what DrawDesign paints: -1 the whole picture as in the editor, 0
    // the background alone, a higher number the text of that alarm's state.
    list->SetCurrentItem(0);
    CProbeSurface package(320, 120);
    list->DrawDesign(package.get(), 0, 0);
    EXPECT_EQ(package.At(250, whole - 2), 0x00E6E6E6u) << c.height;
    // Holds for the three heights above. It matters once a height is a multiple of 18, where there
    // is no part row and the point would lie below the control.
    if (whole + 1 < c.height) {
      EXPECT_EQ(package.At(250, whole + 1), kWhite) << c.height;
    }
    list->SetCurrentItem(-1);
    for (int row = 0; row < 3; ++row) {
      // The number column of one row: 4 cells wide, one cell high, with tops at 3, 21 and 39. Only
      // the numbers are red, so any tint found here is a number drawn in the first picture,
      // `surface`.
      const RECT number{3, 3 + row * 18, 3 + 4 * kCellWidth, 3 + row * 18 + kCellHeight};
      EXPECT_EQ(TintIn(surface, number, kRed) > 0, row < c.rows) << c.height << " row " << row;
    }
  }
}

TEST_F(AlarmsTest, GridLinesAndScrollBarFollowTheLayout) {
  auto list = MakeAlarm<CControlAlarmList>(300, 100);
  // Eight characters and a space follow the 4 cells of the number, which puts the end of the time
  // at 13 * 8 = 104 pixels.
  list->SetDisplayFormat("12345678");  // time end (4 + 9) cells
  list->SetLineColor(kGreen);
  SetNamed(*list, "Scroll Block Color", static_cast<int>(kBlue));
  CProbeSurface surface(320, 120);
  list->DrawDesign(surface.get(), 0, 0);
  const int n = 4 * kCellWidth, t = 13 * kCellWidth;
  // The column lines do not stand exactly at the column ends: for n = 32 the line is at 32 - 4 + 3
  // = 31, and for t = 104 at 104 - 13 + 3 = 94.
  EXPECT_EQ(surface.At(n - n / 8 + 3, 50), kGreen);
  EXPECT_EQ(surface.At(t - n / 8 + 3, 50), kGreen);
  for (int lineY : {18, 36, 54, 72}) EXPECT_EQ(surface.At(150, lineY), kGreen) << lineY;
  // Halfway between the row lines at 36 and 54, so green here would mean that the fill and not the
  // lines has the colour.
  EXPECT_NE(surface.At(150, 45), kGreen);
  // The bar from x 265: the block under the upper arrow, and its line left.
  EXPECT_EQ(surface.At(280, 1 + 50), kBlue);
  EXPECT_EQ(surface.At(265, 50), kGreen);
  // State 0 is the background alone: the bar without its block.
  list->SetCurrentItem(0);
  CProbeSurface plain(320, 120);
  list->DrawDesign(plain.get(), 0, 0);
  EXPECT_EQ(plain.At(280, 51), 0x00F0F0F0u);

  // Wrapped rows: one column line, and a line between the two lines of each row.
  SetNamed(*list, "Wraps Display", 1);
  // Leaves the background state chosen above, so that the whole picture is drawn again.
  list->SetCurrentItem(-1);
  CProbeSurface wrapped(320, 120);
  list->DrawDesign(wrapped.get(), 0, 0);
  EXPECT_EQ(list->GetRowHeight(), 2 * kCellHeight + 9);
  // The line that closed the time column at x 94 is gone, because the alarm text now shares that
  // column's width with the time.
  EXPECT_NE(wrapped.At(t - n / 8 + 3, 40), kGreen);
  // Integer division puts the middle line at 33 - 16 = 17, and the row's own line follows at 33.
  EXPECT_EQ(wrapped.At(150, 33 - 33 / 2), kGreen);
  EXPECT_EQ(wrapped.At(150, 33), kGreen);
  EXPECT_NE(wrapped.At(n / 2, 33 - 33 / 2), kGreen);  // the half lines start at the column
}

// Wrapped, the alarm text takes the row's second line, under the time.
TEST_F(AlarmsTest, WrappedRowsPutTheTextOnTheSecondLine) {
  OpenProject();
  for (int wraps : {0, 1}) {
    auto list = MakeAlarm<CControlAlarmList>(300, 40);
    // Without a background and a table, the rows' own contents are what is left to look at.
    list->SetTransparent(1);
    SetNamed(*list, "Display Table", 0);
    SetNamed(*list, "Wraps Display", wraps);
    SetNamed(*list, "Valid Color", static_cast<int>(kRed));
    CProbeSurface surface(320, 60);
    list->DrawDesign(surface.get(), 0, 0);
    const RECT firstLine{3, 3, 260, 3 + kCellHeight};
    // One cell and 3 pixels below the first line: 18 to 30 against 3 to 15, so the two do not
    // overlap. Unwrapped, the second sample row (21 to 33) reaches into this rectangle too, which
    // is why only red, the Valid colour, is counted.
    const RECT secondLine{3, 3 + 15, 260, 3 + 15 + kCellHeight};
    EXPECT_EQ(TintIn(surface, firstLine, kRed) > 0, wraps == 0) << wraps;
    EXPECT_EQ(TintIn(surface, secondLine, kRed) > 0, wraps == 1) << wraps;
  }
}

TEST_F(AlarmsTest, BarWithoutShownStatesDrawsOnlyThePrefix) {
  OpenProject();
  // The pass with the flags on shows that the text area does receive ink, which gives the empty
  // area of the second pass its meaning.
  for (int shown : {1, 0}) {
    auto bar = MakeAlarm<CControlAlarmBase>(300, 30);
    // An opaque background could count as ink over the whole bar; transparent, only what is
    // written on it does.
    bar->SetTransparent(1);
    for (LPCSTR flag : {"Display Valid", "Display Confirm", "Display Removed"}) SetNamed(*bar, flag, shown);
    CProbeSurface surface(320, 40);
    bar->DrawDesign(surface.get(), 0, 0);
    const int prefix = bar->GetPrefixWidth();
    EXPECT_GT(surface.InkIn(RECT{3, 0, 3 + prefix, 30}), 0);
    EXPECT_EQ(surface.InkIn(RECT{3 + prefix, 0, 300, 30}) > 0, shown == 1) << shown;
  }
}

// A state of an alarm is its text alone, in black on white, where the state area lies.
TEST_F(AlarmsTest, AlarmStatesDrawTheirTextOnWhite) {
  OpenProject();
  auto bar = MakeAlarm<CControlAlarmBase>(300, 30);
  CProbeSurface surface(320, 40);
  // State 2 is the alarm at index 1, with the text "A1". State 1 would not do, since its alarm has
  // no text.
  bar->SetCurrentItem(2);
  bar->DrawDesign(surface.get(), 0, 0);
  const int prefix = bar->GetPrefixWidth();
  // The strip where the time would stand has to stay blank, so the prefix belongs to the
  // background and not to an alarm's state.
  EXPECT_EQ(surface.InkIn(RECT{0, 0, prefix + 3, 40}), 0);
  EXPECT_GT(surface.InkIn(RECT{prefix + 3, 0, 300, 30}), 0);
}

TEST_F(AlarmsTest, LiveListShowsTheNewestEventsFirstAsFarAsRowsFit) {
  CProject& project = OpenProject();
  CAlarmDataMG* alarms = project.GetAlarmDataMG();
  CHMIExecuteLogicProcess& logic = CHMIExecuteLogicProcess::GetInstance();
  // A record is the time, 1 for occurring or 0 for removed, and the alarm. Here the odd events
  // occur and the even ones are removed.
  for (int i = 1; i <= 4; ++i) logic.RecordAlarmEvent({1000 + i, i % 2, alarms->GetNodeAt(i)});
  auto list = std::make_unique<CLiveAlarm<CControlAlarmList>>(Page(), 1);
  Place(*list, 0, 0, 300, 60);  // three rows of 18
  FixCell(*list);
  SetNamed(*list, "ID Color", static_cast<int>(kRed));
  SetNamed(*list, "Valid Color", static_cast<int>(kBlue));
  SetNamed(*list, "Removed Color", static_cast<int>(kGreen));
  CProbeSurface surface(320, 80);
  list->DrawDesign(surface.get(), 0, 0);
  const int textLeft = 3 + list->GetTimeEnd();
  for (int row = 0; row < 4; ++row) {
    const RECT number{3, 3 + row * 18, 3 + 4 * kCellWidth, 3 + row * 18 + kCellHeight};
    const RECT text{textLeft, 3 + row * 18, 260, 3 + row * 18 + kCellHeight};
    // Four events meet three rows, so the fourth row, which would start at y 57, must show no
    // number.
    EXPECT_EQ(TintIn(surface, number, kRed) > 0, row < 3) << row;
    if (row == 3) continue;
    // Newest first: events 4 (removed), 3 (occurring), 2 (removed).
    const COLORREF expected = row == 1 ? kBlue : kGreen;
    EXPECT_GT(TintIn(surface, text, expected), 0) << row;
  }
}

// More events than rows: the scroll bar's arrows show, and a touch on them moves the rows
// by one, no further than the oldest event.
TEST_F(AlarmsTest, LiveListScrollsToTheOlderEventsByItsArrows) {
  CProject& project = OpenProject();
  CAlarmDataMG* alarms = project.GetAlarmDataMG();
  CHMIExecuteLogicProcess& logic = CHMIExecuteLogicProcess::GetInstance();
  // 1 + i % 4 runs through the nodes 2, 3, 4, 1, 2, 3, 4 and so leaves out node 0, whose empty
  // text would give a row nothing to tint.
  for (int i = 1; i <= 7; ++i) logic.RecordAlarmEvent({1000 + i, i % 2, alarms->GetNodeAt(1 + i % 4)});
  auto list = std::make_unique<CLiveAlarm<CControlAlarmList>>(Page(), 1);
  Place(*list, 0, 0, 300, 90);  // five rows of 18; the bar 265..298 by 1..89
  FixCell(*list);
  SetNamed(*list, "Valid Color", static_cast<int>(kBlue));
  SetNamed(*list, "Removed Color", static_cast<int>(kGreen));
  SetNamed(*list, "Scroll Block Color", static_cast<int>(kRed));
  const RECT bar{266, 1, 299, 90};
  // Draws the list afresh and turns each row into a letter: v for the Valid colour, r for the
  // Removed colour, - for neither. One string then shows which events are in view, since the odd
  // ones occur and the even ones are removed.
  auto textColours = [&] {
    CProbeSurface surface(320, 100);
    list->DrawDesign(surface.get(), 0, 0);
    EXPECT_GT(TintIn(surface, bar, kRed), 0) << "the scroll bar shows where the rows lie";
    std::string colours;
    for (int row = 0; row < 5; ++row) {
      const RECT text{3 + list->GetTimeEnd(), 3 + row * 18, 260, 3 + row * 18 + kCellHeight};
      colours += TintIn(surface, text, kBlue) > 0 ? 'v' : TintIn(surface, text, kGreen) > 0 ? 'r' : '-';
    }
    return colours;
  };
  EXPECT_EQ(textColours(), "vrvrv") << "events 7 to 3";
  EXPECT_EQ(list->OnSimulationTouch({280, 85}), 1);
  EXPECT_EQ(textColours(), "rvrvr") << "events 6 to 2";
  // One row has been scrolled already, and three more touches would make four. Seven events in
  // five rows leave 7 - 5 = 2 as the last first row.
  for (int i = 0; i < 3; ++i) list->OnSimulationTouch({280, 85});
  EXPECT_EQ(list->GetLiveFirstRow(), 2) << "no further than the oldest event";
  EXPECT_EQ(list->OnSimulationTouch({100, 10}), 0) << "not on the bar";
  // Two touches on the upper arrow undo the two rows, back to event 7 at the top.
  EXPECT_EQ(list->OnSimulationTouch({280, 3}), 1);
  EXPECT_EQ(list->OnSimulationTouch({280, 3}), 1);
  EXPECT_EQ(textColours(), "vrvrv");
}

TEST_F(AlarmsTest, LiveBarHidesARemovedAlarmWhenAskedTo) {
  CProject& project = OpenProject();
  CAlarmDataMG* alarms = project.GetAlarmDataMG();
  CHMIExecuteLogicProcess& logic = CHMIExecuteLogicProcess::GetInstance();
  CLiveAlarm<CControlAlarmBase> bar(Page(), 1);
  auto empty = bar.Live();
  // With no event the bar shows one space and not an empty string. Event texts end in a space as
  // well, hence "A2 " below.
  EXPECT_STREQ(empty.time.GetString(), " ");
  EXPECT_STREQ(empty.text.GetString(), " ");

  logic.RecordAlarmEvent({2000, 1, alarms->GetNodeAt(2)});
  logic.RecordAlarmEvent({2001, 0, alarms->GetNodeAt(2)});
  // The last event is a removal, yet the text stays, because "Display Removed" is on by default.
  EXPECT_STREQ(bar.Live().text.GetString(), "A2 ");
  SetNamed(bar, "Display Removed", 0);
  SetNamed(bar, "Removed Hide", 1);
  EXPECT_STREQ(bar.Live().text.GetString(), " ");
  logic.RecordAlarmEvent({2002, 1, alarms->GetNodeAt(2)});
  const auto occurring = bar.Live();
  EXPECT_STREQ(occurring.text.GetString(), "A2 ");
  // The time is that of the new event, 2002, and not of the first occurrence at 2000.
  EXPECT_EQ(occurring.time, CControlAlarmBase::FormatEventTime(2002, 0) + " ");
}

TEST_F(AlarmsTest, ScrollingBarMovesOnAtMostEveryThreeSeconds) {
  CProject& project = OpenProject();
  CAlarmDataMG* alarms = project.GetAlarmDataMG();
  CHMIExecuteLogicProcess& logic = CHMIExecuteLogicProcess::GetInstance();
  // Set before the bar is asked for the first time, so that the steps below are measured from a
  // known tick.
  platform::SetManualClock(0, 4000000000LL);
  logic.RecordAlarmEvent({10, 1, alarms->GetNodeAt(1)});
  logic.RecordAlarmEvent({11, 1, alarms->GetNodeAt(2)});
  CLiveAlarm<CControlAlarmBase> bar(Page(), 1);
  SetNamed(bar, "Alarm display mode", 1);
  const std::string first = bar.Live().text.GetString();
  // Which of the two alarms comes first is left open; the test fixes only that they take turns.
  EXPECT_TRUE(first == "A1 " || first == "A2 ") << first;
  const std::string second = first == "A1 " ? "A2 " : "A1 ";
  // Asking after 2000 ms changes nothing and does not restart the interval: 1000 ms more complete
  // the 3000 and bring the other alarm.
  platform::AdvanceManualClock(2000);
  EXPECT_EQ(std::string(bar.Live().text.GetString()), first);
  platform::AdvanceManualClock(1000);
  EXPECT_EQ(std::string(bar.Live().text.GetString()), second);
  // After the second of two alarms the turn goes back to the first.
  platform::AdvanceManualClock(3000);
  EXPECT_EQ(std::string(bar.Live().text.GetString()), first);
  // None occurring: the current event goes at the next fetch.
  logic.RecordAlarmEvent({12, 0, alarms->GetNodeAt(1)});
  logic.RecordAlarmEvent({13, 0, alarms->GetNodeAt(2)});
  platform::AdvanceManualClock(3000);
  EXPECT_STREQ(bar.Live().text.GetString(), " ");
}

TEST_F(AlarmsTest, EventLogKeepsTheRunAndTheOccurringAlarms) {
  CAlarmDataNode a, b;
  CHMIExecuteLogicProcess& logic = CHMIExecuteLogicProcess::GetInstance();
  logic.RecordAlarmEvent({1, 1, &a});
  EXPECT_EQ(logic.GetAlarmInfoNodes().size(), 1u);
  logic.RecordAlarmEvent({2, 1, &b});
  logic.RecordAlarmEvent({3, 0, &a});
  EXPECT_EQ(logic.GetAlarmInfoNodes().size(), 3u);  // the snapshot keeps every event
  // The alarm's address alone identifies it: the time and state in the query are 0, while b was
  // recorded with time 2 and state 1.
  EXPECT_EQ(logic.IsAlarmActive({0, 0, &a}), 0);
  EXPECT_EQ(logic.IsAlarmActive({0, 0, &b}), 1);
  int cursor = 0;
  tagAlarmEventRecord event;
  ASSERT_EQ(logic.GetNextActiveAlarm(cursor, event), 1);
  EXPECT_EQ(event.alarm, &b);
  EXPECT_EQ(cursor, 0);  // wrapped: b is the only one
  // Neither the snapshot nor the occurring alarms reach index 5. The call then reports 0 and
  // leaves the event as it was, which is why it is reset first.
  cursor = 5;
  event = {};
  EXPECT_EQ(logic.GetNextActiveAlarm(cursor, event), 0);
  EXPECT_EQ(event.alarm, nullptr);
}

TEST_F(AlarmsTest, EventTimesFollowTheTimeMode) {
  std::tm local{};
  // std::tm counts years from 1900 and months from 0, so 1 is February. The hour 13 shows the
  // 24-hour clock, and the minute 5 and second 9 show the leading zeros.
  local.tm_year = 2024 - 1900;
  local.tm_mon = 1;
  local.tm_mday = 29;
  local.tm_hour = 13;
  local.tm_min = 5;
  local.tm_sec = 9;
  // A negative value lets mktime work out daylight saving time itself. The fields are local time,
  // so the expected texts hold in whatever time zone the test runs.
  local.tm_isdst = -1;
  const LONGLONG time = static_cast<LONGLONG>(std::mktime(&local));
  // Mode 0 gives both parts, 1 the date, 2 the time of day; 3 gives the same text as 0.
  const struct {
    int mode;
    const char* text;
  } cases[] = {{0, "2024/02/29 13:05:09"}, {1, "2024/02/29"}, {2, "13:05:09"}, {3, "2024/02/29 13:05:09"}};
  for (const auto& c : cases) EXPECT_STREQ(CControlAlarmBase::FormatEventTime(time, c.mode).GetString(), c.text);
}

}  // namespace
