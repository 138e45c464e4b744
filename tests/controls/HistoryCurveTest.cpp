// The history curves: the time scale that follows the saving interval, the button bar, the
// cursor, the references to data-saving items, the compile checks and the compiled parts.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ControlsTestSupport.h"
#include "controls/ControlHistoryCurve.h"
#include "controls/ControlHistoryCurveHMIOperate.h"
#include "datafeatures/HistoryDataMG.h"
#include "devices/DeviceCollection.h"
#include "devices/compiler/CompileError.h"
#include "devices/compiler/CompileExASCIIFontMG.h"
#include "editor/TavolexAppState.h"
#include "foundation/gui/ColorStyleBase.h"
#include "project/AttrList.h"
#include "project/AttributeBase.h"
#include "project/DisplayAttributes.h"
#include "project/Project.h"
#include "project/ScreenBase.h"
#include "properties/FontNameDspF.h"
#include "properties/FontSizeDspF.h"

using namespace controls_test;

namespace {

// Checks how a history curve turns its attributes into a time scale, a layout, error codes, a
// stored block and compiled bytes. Apart from the first two tests, each builds a curve through
// MakeCurve, which fixes the font cell, then sets attributes by name. Tests of the button bar, the
// cursor and the compiled parts draw the curve before they read it, because the positions they
// check are those of a drawn curve. The expected pixels all rest on the fixed cell, so a change to
// its size shifts the margins, bands and compiled offsets together.
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;  // a top band of 22

class HistoryCurves : public ControlsTest {
 protected:
  // Fixes the cell before the caller can draw. The font manager is a shared singleton, so the
  // entry must be found under the curve's own face and point size; a test that changes the font
  // afterwards would lose the known layout.
  std::unique_ptr<CControlHistoryCurve> MakeCurve(int x = 0, int y = 0, int width = 600, int height = 300) {
    auto curve = Make<CControlHistoryCurve>(x, y, width, height);
    // The compiler's cell of the control font, fixed so that the layout is known.
    const CString face = CFontNameDspF::GetInstance()->GetFontName(curve->GetFontNameIndex());
    const float points = static_cast<float>(CFontSizeDspF::IndexToPointSize(curve->GetFontSizeIndex(), 0));
    CCompileExASCIIFontMG::GetInstance().FindOrAddFont(face.GetString(), points, 0, 0, 0)->SetCell(kCellWidth, kCellHeight);
    return curve;
  }
  // Draws at the curve's own position. The surface is large enough for the biggest case used here,
  // a 600 x 300 curve at (50, 60), which ends at (650, 360).
  void Draw(CControlHistoryCurve& curve) {
    CProbeSurface surface(820, 500);
    curve.DrawDesign(surface.get(), curve.GetX(), curve.GetY());
  }
};

// The span is in seconds before zooming, and the value is span / zoom expressed in the unit. For
// 21600 s at zoom 6 the span is 2073600 s, so 345600 s or 4 days remain. Minutes are whole
// numbers: a span of 600 s at zoom 12 gives 10 / 12 = 0.
TEST_F(HistoryCurves, TimeScaleFollowsTheIntervalAndZoom) {
  const struct {
    DWORD interval;
    int zoom;
    int span;
    double value;
    const char* unit;
  } cases[] = {{600, 1, 21600, 6, "Hour"},        {600, 12, 21600, 0.5, "Hour"},   {10, 12, 600, 0, "Minutes"},
               {21600, 1, 2592000, 30, "Day"},    {21600, 6, 2073600, 4, "Day"},   {3601, 2, 518400, 3, "Day"},
               {1800, 1, 86400, 1, "Day"},         {1800, 3, 86400, 8, "Hour"},     {60, 1, 3600, 1, "Hour"},
               {300, 6, 3600, 10, "Minutes"},      {4, 1, 60, 60, "Seconds"},      {5, 12, 180, 15, "Seconds"}};
  CLanguage& language = CLanguage::GetInstance();
  for (const auto& c : cases) {
    const tagTimeScale scale = ComputeTimeScale(c.interval, c.zoom);
    EXPECT_EQ(scale.span, c.span) << c.interval << "/" << c.zoom;
    EXPECT_DOUBLE_EQ(scale.value, c.value) << c.interval << "/" << c.zoom;
    EXPECT_STREQ(language.LoadText(scale.unitId), c.unit) << c.interval << "/" << c.zoom;
  }
}

TEST_F(HistoryCurves, TheControlTakesItsScaleFromTheProjectAndRefreshes) {
  CProject project;
  ASSERT_NE(project.ReplaceDevice(2020), 0);
  project.AttachDevice();
  // The curve reads its interval through the current project, so this has to be set before the
  // control is created.
  theApp.SetCurrentProject(&project);
  CScreenBase* screen = project.GetScreensList()->GetFirstScreen();
  ASSERT_NE(screen, nullptr);
  auto* curve = new CControlHistoryCurve(screen, 1);
  screen->AddControl(curve, 1);
  EXPECT_EQ(curve->GetHorizontalScale(), 21600);
  EXPECT_STREQ(curve->GetHorizontalScaleNote(), "Time Scale Value: 6Hour");
  SetNamed(*curve, "Zoom Rate", 4);  // 12 times: the zoom event runs the rule
  EXPECT_STREQ(curve->GetHorizontalScaleNote(), "Time Scale Value: 0.5Hour");
  project.GetHistoryDataMG()->SetInterval(10);
  // The zoom stays at 12 while the interval drops to 10 s, so the span becomes 600 s and the note
  // shows 10 / 12 as 0 minutes.
  project.RefreshHistoryControls();
  EXPECT_EQ(curve->GetHorizontalScale(), 600);
  EXPECT_STREQ(curve->GetHorizontalScaleNote(), "Time Scale Value: 0Minutes");
  // The project is local to this test, so the application state must let go of it before it is
  // destroyed.
  theApp.SetCurrentProject(nullptr);
}

// Navigation buttons, date box and pause button of a 600 x 300 curve (plot from x 30, the
// bar from y 260): pictures 36 x 36 in even modes, 54 x 36 in odd ones.
TEST_F(HistoryCurves, ButtonBarPlacesItsPartsPerModeAndSize) {
  // Even modes centre the buttons and odd modes set them at the right. With no date box or pause
  // button, 36-pixel buttons start at 330 - 2 x (36 + 16) = 226, and 54-pixel ones at 598 - 4 x 54
  // - 56 = 326. A date box starts 160 pixels before whatever follows it, as in 138 and 298. Size 3
  // drops the navigation buttons but keeps the date box and the pause button.
  const struct {
    int mode, size, date, pause;
    int firstButton, dateBox, pauseButton;  // left edges in control coordinates; -1: none
  } cases[] = {
      {0, 0, 0, 0, 226, -1, -1}, {2, 0, 0, 0, 226, -1, -1}, {1, 0, 0, 0, 326, -1, -1}, {0, 0, 0, 1, 200, -1, 408},
      {1, 0, 0, 1, 256, -1, 536}, {0, 0, 1, 0, 298, 138, -1}, {1, 0, 1, 0, 326, 166, -1}, {0, 3, 1, 1, -1, 216, 376},
      {0, 1, 0, 0, 242, -1, -1},  {3, 2, 0, 0, 598 - 4 * 32 - 56, -1, -1},
  };
  for (const auto& c : cases) {
    auto curve = MakeCurve();
    SetNamed(*curve, "Mode", c.mode);
    SetNamed(*curve, "Control Button Size", c.size);
    SetNamed(*curve, "Date Search", c.date);
    SetNamed(*curve, "Display Pause Button", c.pause);
    Draw(*curve);
    ASSERT_EQ(curve->GetLeftMargin(), 30);
    ASSERT_EQ(curve->GetTopBand(), 22);
    const CControlHistoryCurve::tagButtonBar& bar = curve->GetButtonBar();
    const std::string label = "mode " + std::to_string(c.mode) + " size " + std::to_string(c.size);
    EXPECT_EQ(bar.buttonsShown, c.firstButton >= 0) << label;
    if (c.firstButton >= 0) {
      // Button rectangles are relative to the plot, so the left margin of 30 and the top band of
      // 22 are added here. The date box and the pause button are already in control coordinates
      // and are compared as they are.
      EXPECT_EQ(bar.buttons[0].left + 30, c.firstButton) << label;
      EXPECT_EQ(bar.buttons[0].top + 22, 261) << label;
      EXPECT_EQ(bar.buttons[1].left - bar.buttons[0].left, bar.scaled + 16) << label;
    }
    EXPECT_EQ(bar.dateShown, c.dateBox >= 0) << label;
    if (c.dateBox >= 0) {
      EXPECT_EQ(bar.dateBox.left, c.dateBox) << label;
    }
    EXPECT_EQ(bar.pauseShown, c.pauseButton >= 0) << label;
    if (c.pauseButton >= 0) {
      EXPECT_EQ(bar.pause.left, c.pauseButton) << label;
    }
  }
}

// Validate returns 1 for a valid control and 0 otherwise, adding code 170 for a missing maximum
// register and 171 for a missing minimum. With the dynamic scale off, missing registers are
// accepted.
TEST_F(HistoryCurves, DynamicScaleNeedsBothRegisters) {
  auto curve = MakeCurve();
  CCompileError errors;
  EXPECT_EQ(curve->Validate(&errors), 1);
  SetNamed(*curve, "Dynamic vertical coordinate", 1);
  EXPECT_EQ(curve->Validate(&errors), 0);
  std::vector<int> codes;
  for (POSITION at = errors.GetHeadPosition(); at;) codes.push_back(errors.GetNext(at)->code);
  EXPECT_EQ(codes, (std::vector<int>{170, 171}));

  tagHistoryCurveLinkRegs none;  // port -1: nothing chosen
  // A register block that is set but still has port -1 counts as missing, just like one that was
  // never set.
  curve->SetDynamicMaxLinkRegs(none);
  tagHistoryCurveLinkRegs chosen;
  chosen.port = 0;
  chosen.address = 100;
  curve->SetDynamicMinLinkRegs(chosen);
  // Clears the earlier codes so that the count below covers this one call.
  errors.RemoveAll();
  EXPECT_EQ(curve->Validate(&errors), 0);
  ASSERT_EQ(errors.GetCount(), 1);
  EXPECT_EQ(errors.GetAt(errors.GetHeadPosition())->code, 170);
  curve->SetDynamicMaxLinkRegs(chosen);
  errors.RemoveAll();
  EXPECT_EQ(curve->Validate(&errors), 1);
  EXPECT_TRUE(errors.IsEmpty());
}

// The block is an 8-byte header plus 72 bytes an entry. Removing id 5 takes out both of its
// entries, leaving 8 + 2 x 72 = 152 bytes. The size never falls below room for one entry, 80
// bytes, so an empty list has the same length as a list of one and must be told apart by its
// entries.
TEST_F(HistoryCurves, RemovingAnItemKeepsTheBlockAtLeastEightyBytes) {
  auto curve = MakeCurve();
  tagHistoryCurveData data;
  for (DWORD id : {5u, 6u, 5u, 7u}) {
    tagHistoryCurveEntry entry;
    entry.nodeId = id;
    data.entries.push_back(entry);
  }
  curve->SetCurveData(data);
  EXPECT_EQ(curve->UsesHistoryGroup(5), 1);
  curve->RemoveHistoryGroup(5);
  EXPECT_EQ(curve->UsesHistoryGroup(5), 0);
  EXPECT_EQ(FindNamed(*curve, "Curve Data")->GetBytesLength(), 8 + 2 * 72);
  curve->RemoveHistoryGroup(6);
  EXPECT_EQ(FindNamed(*curve, "Curve Data")->GetBytesLength(), 80);
  curve->RemoveHistoryGroup(7);
  const tagHistoryCurveData* left = curve->GetCurveData();
  ASSERT_NE(left, nullptr);
  EXPECT_TRUE(left->entries.empty());
  EXPECT_EQ(FindNamed(*curve, "Curve Data")->GetBytesLength(), 80);
}

TEST_F(HistoryCurves, MinimumSizeFollowsTheOrientation) {
  auto curve = MakeCurve();
  EXPECT_EQ(curve->GetMinWidth(), 300);
  EXPECT_EQ(curve->GetMinHeight(), 200);
  std::unique_ptr<CDeviceBase> vertical = CDeviceCollection::GetInstance().CreateDevice(3101);
  ASSERT_NE(vertical, nullptr);
  Page()->SetDevice(vertical.get());
  EXPECT_EQ(curve->GetMinWidth(), 200);
  EXPECT_EQ(curve->GetMinHeight(), 300);
  // The vertical device is destroyed when the test ends, so the page is pointed back at the
  // fixture's device first.
  Page()->SetDevice(m_device.get());
}

TEST_F(HistoryCurves, CursorTouchesHideMoveAndPlace) {
  auto curve = MakeCurve(50, 60);
  SetNamed(*curve, "Cursor Display", 1);
  // The cursor object appears with the first drawing, so a touch before that has to be harmless.
  curve->HandleCursorTouch(POINT{100, 100}, RECT{80, 80, 600, 300});  // no cursor object yet
  Draw(*curve);
  CControlHistoryCurveHMIOperate* cursor = curve->GetCursor();
  ASSERT_NE(cursor, nullptr);
  const RECT plot{80, 82, 649, 319};
  curve->HandleCursorTouch(POINT{200, 250}, plot);
  // The index is the distance in pixels from the plot's left edge: 200 - 80 = 120.
  EXPECT_EQ(cursor->GetCursorIndex(), 120);
  const RECT second = cursor->GetSecondArrowRect();
  // The second arrow moves the box round the corners in the order 1, 2, 4, 3 and back to 1.
  // Nothing is drawn between the touches, so the copied rectangle keeps being hit.
  for (int expected : {2, 4, 3, 1}) {
    curve->HandleCursorTouch(POINT{second.left + 1, second.top + 1}, plot);
    EXPECT_EQ(cursor->GetCorner(), expected);
  }
  const RECT first = cursor->GetFirstArrowRect();
  curve->HandleCursorTouch(POINT{first.left + 1, first.top + 1}, plot);
  // The first arrow hides the cursor, which is stored as index -1. The next touch, one pixel left
  // of the plot, must not bring it back.
  EXPECT_EQ(cursor->GetCursorIndex(), -1);
  curve->HandleCursorTouch(POINT{79, 250}, plot);  // left of the plot
  EXPECT_EQ(cursor->GetCursorIndex(), -1);
  cursor->AddCursorValue(2.5);
  EXPECT_EQ(cursor->GetCursorValue(0), 2.5);
  // Reading past the values that were added gives 0.0.
  EXPECT_EQ(cursor->GetCursorValue(1), 0.0);
  cursor->ResetCursor();
  EXPECT_EQ(cursor->GetCursorValue(0), 0.0);
  CRect area;
  ASSERT_EQ(curve->GetCursorArea(area), 1);
  EXPECT_EQ(area, CRect(50 + 30, 60 + 22, 50 + 600, 60 + 300 - 40 - 22));  // mode 0 keeps a legend row
}

// Reads as many bytes as the expected list holds, so callers first assert the length of the part.
void ExpectBytes(const BYTE* actual, const std::vector<int>& expected, const char* label) {
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(actual[i], expected[i]) << label << " byte " << i;
}

// Kind 20: the cursor box (400 x 26 at plot left + 1, top band + 1) with its arrows.
TEST_F(HistoryCurves, CompiledCursorBoxPart) {
  auto curve = MakeCurve(50, 60);
  SetNamed(*curve, "Cursor Display", 1);
  Draw(*curve);
  ASSERT_EQ(curve->GetExtraPartCount(), 1);
  ASSERT_EQ(curve->GetExtraPartKind(0), 20);
  curve->SetPartCount(1);  // as the compiler does before it asks for the parts
  const std::vector<int> plain = {20, 0, 0, 0, 81, 0, 83, 0, 0x90, 1, 26, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                  20, 0, 20, 0, 0x60, 1, 4, 0, 0x78, 1, 4, 0, 7, 0, 0, 0};
  // Rotated: (y, screen width - right, h, w); the arrows' sizes swap and offsets move.
  const std::vector<int> rotated = {20, 0, 0, 0, 83, 0, 0x3F, 1, 26, 0, 0x90, 1, 0, 0, 0, 0, 0, 0, 0, 0,
                                    20, 0, 20, 0, 0, 0, 0, 0, 0, 0, 20, 0, 7, 0, 0, 0};
  for (int rotate : {0, 1}) {
    BYTE* part = nullptr;
    // Returns the byte count and hands over an array the caller deletes. The slot read by GetPart
    // holds the same pointer, not a copy.
    ASSERT_EQ(curve->CompileExtraPart(7, 0, rotate, &part), 36);
    ExpectBytes(part, rotate ? rotated : plain, rotate ? "rotated" : "plain");
    BYTE* stored = nullptr;
    UINT size = 0;
    curve->GetPart(0, stored, size);
    EXPECT_EQ(stored, part);
    EXPECT_EQ(size, 36u);
    delete[] part;
  }
  SetNamed(*curve, "Cursor Display", 0);
  BYTE* none = nullptr;
  // With the cursor switched off nothing is compiled: the size is 0 and the caller's pointer is
  // left alone.
  EXPECT_EQ(curve->CompileExtraPart(7, 0, 0, &none), 0);
  EXPECT_EQ(none, nullptr);
}

// Kind 23: the value band (left margin 6 x 8 + 3 = 51) and the last label's place.
TEST_F(HistoryCurves, CompiledDynamicScalePart) {
  auto curve = MakeCurve(50, 60);
  SetNamed(*curve, "Dynamic vertical coordinate", 1);
  Draw(*curve);
  ASSERT_EQ(curve->GetExtraPartKind(0), 23);
  const WORD colour = ColorTo565(curve->GetForeColor());
  std::vector<int> head = {23, 0, 0, 0, 50, 0, 60, 0, 51, 0, 0x2C, 1};
  // The rotated x is 800 - (50 + 51) = 699, stored as 0xBB, 2, and the width and height trade
  // places.
  std::vector<int> rotatedHead = {23, 0, 0, 0, 60, 0, 0xBB, 2, 0x2C, 1, 51, 0};
  // Label: left 50, top 60 + 22 - 8, width 48, cell 16, pitch 47; then 6, colour, font, key.
  const std::vector<int> tail = {50, 0, 74, 0, 48, 0, 16, 0, 47, 0, 6, 0, colour & 0xFF, colour >> 8, 0, 0, 9, 0, 0, 0};
  for (int rotate : {0, 1}) {
    BYTE* part = nullptr;
    ASSERT_EQ(curve->CompileExtraPart(9, 0, rotate, &part), 88);
    ExpectBytes(part, rotate ? rotatedHead : head, "head");
    for (int i = 12; i < 68; ++i) EXPECT_EQ(part[i], 0) << i;
    // The tail is the same in both passes: rotation changes the band's rectangle in the head but
    // not the label's place. The 12-byte head, 56 zero bytes and 20-byte tail make up the 88.
    ExpectBytes(part + 68, tail, "tail");
    delete[] part;
  }
}

// A file from before the pause button and the cursor box gains both on load, unset.
TEST_F(HistoryCurves, OlderRecordsGainTheNewerAttributes) {
  auto curve = MakeCurve();
  CAttrList* display = curve->GetDisplayAttributes();
  for (LPCSTR name : {"Display Pause Button", "Cursor Display"}) display->RemoveAttribute(display->FindAttribute(name));
  const Bytes older = SaveOf(*curve);
  std::unique_ptr<CControlBase> loaded = LoadControl(CControlHistoryCurve::kType, older, Page());
  ASSERT_NE(loaded, nullptr);
  for (LPCSTR name : {"Display Pause Button", "Cursor Display"}) {
    CAttributeBase* attribute = FindNamed(*loaded, name);
    ASSERT_NE(attribute, nullptr) << name;
    EXPECT_EQ(attribute->ToInt(), 0) << name;
  }
  auto* history = static_cast<CControlHistoryCurve*>(loaded.get());
  EXPECT_EQ(history->IsDisplayPauseButton(), 0);
  EXPECT_EQ(history->GetExtraPartCount(), 0);
}

// A width of 299 is one below the minimum of 300, so no grid pixel in 0x888888 may appear.
TEST_F(HistoryCurves, TooSmallAndPreviewLines) {
  auto small = MakeCurve(0, 0, 299, 300);
  CProbeSurface tiny(400, 320);
  small->DrawDesign(tiny.get(), 0, 0);
  EXPECT_EQ(tiny.CountOf(RECT{0, 0, 400, 320}, 0x888888), 0);

  auto curve = MakeCurve();
  tagHistoryCurveData data;
  tagHistoryCurveEntry entry;
  entry.nodeId = 1;
  entry.colour = 0x0000FF;
  data.entries.push_back(entry);
  curve->SetCurveData(data);
  CProbeSurface surface(620, 320);
  curve->DrawDesign(surface.get(), 0, 0);
  const int drawn = surface.CountOf(RECT{30, 22, 600, 240}, 0x0000FF);
  EXPECT_GT(drawn, 0);
  // The lines are the control's: drawing again shows them again and leaves the block as it was.
  const std::vector<BYTE> block = curve->GetCurveData()->Write();
  // The preview must not be written back into the entry, because the block is what gets saved;
  // otherwise merely drawing a control would change its data.
  EXPECT_EQ(curve->GetCurveData()->entries[0].previewValid, 0u);
  CProbeSurface again(620, 320);
  curve->DrawDesign(again.get(), 0, 0);
  EXPECT_EQ(again.CountOf(RECT{30, 22, 600, 240}, 0x0000FF), drawn);
  EXPECT_EQ(curve->GetCurveData()->Write(), block);
}

}  // namespace
