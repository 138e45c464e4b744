// The trend curves: the records they store and their upgrades, the scales they draw, the
// preview and live lines, and the paste renumbering of their texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "simulation/HMIControlsCommMG.h"
#include "ControlsTestSupport.h"
#include "controls/ControlCurve.h"
#include "controls/CurveScaleDrawing.h"
#include "devices/DeviceCollection.h"
#include "devices/plc/PLCAddressConvert.h"
#include "devices/plc/PLCBase.h"
#include "devices/plc/PLCCollection.h"
#include "editor/TavolexAppState.h"
#include "project/Project.h"
#include "project/ScreensList.h"
#include "devices/DeviceBase.h"
#include "devices/compiler/CompileError.h"
#include "devices/compiler/UnicodeIdxStringCopyControlsMG.h"
#include "devices/compiler/UnicodeStringMG.h"
#include "platform/win/Clock.h"
#include "project/AttributeBase.h"
#include "project/EventBase.h"
#include "project/ScreenBase.h"
#include "simulation/HMICurvesDataMG.h"

using namespace controls_test;
using curve_drawing::tagScaleLine;

namespace {

void PutU16(Bytes& bytes, std::size_t at, WORD value) {
  bytes[at] = static_cast<BYTE>(value);
  bytes[at + 1] = static_cast<BYTE>(value >> 8);
}
void PutU32(Bytes& bytes, std::size_t at, DWORD value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<BYTE>(value >> (8 * i));
}
void PutF64(Bytes& bytes, std::size_t at, double value) { std::memcpy(&bytes[at], &value, sizeof value); }
void PutText(Bytes& bytes, std::size_t at, const std::string& text) { std::memcpy(&bytes[at], text.data(), text.size()); }

Bytes BytesOf(CAttributeBase* attribute) {
  Bytes bytes(static_cast<std::size_t>(attribute ? attribute->GetBytesLength() : 0));
  UINT length = static_cast<UINT>(bytes.size());
  if (!bytes.empty()) attribute->GetBytes(bytes.data(), length);
  return bytes;
}

class CCountingEvent : public CEventBase {
 public:
  int Execute(CAttributeBase* /*attribute*/, const VARIANT& /*value*/) override { return ++count; }
  int count = 0;
};

class CLiveCurve : public CControlCurve {
 public:
  using CControlCurve::CControlCurve;
  int IsSimulationRunning() override { return 1; }
};

std::vector<WORD> g_curvesLiveWords;
void CurvesLiveLookup(CHMIControlsCommNode* /*node*/, int /*item*/, std::vector<WORD>& words) { words = g_curvesLiveWords; }

class Curves : public ControlsTest {
 protected:
  std::unique_ptr<CControlCurve> MakeCurve(int width = 320, int height = 240) {
    return Make<CControlCurve>(0, 0, width, height);
  }
  static tagCurveData NoChannels() {
    tagCurveData data;
    return data;
  }
};

TEST_F(Curves, FreshCurveStoresTheDefaultRecords) {
  auto curve = MakeCurve();
  Bytes time(80, 0), value(80, 0);
  for (Bytes* record : {&time, &value}) {
    const bool horizontal = record == &time;
    PutU32(*record, 0, 1);
    PutText(*record, 4, horizontal ? "Sec" : "Temperature");
    PutF64(*record, 40, horizontal ? 300.0 : 100.0);
    PutU32(*record, 56, horizontal ? 120 : 20);
    PutU32(*record, 64, horizontal ? 30 : 10);
    PutU32(*record, 68, 1);
  }
  EXPECT_EQ(BytesOf(FindNamed(*curve, "Horizontal Params")), time);
  EXPECT_EQ(BytesOf(FindNamed(*curve, "Vertical Params")), value);

  Bytes block(304, 0);
  PutU32(block, 0, 304);
  PutU16(block, 4, 1);
  PutU16(block, 6, 2);
  PutU32(block, 12, 3);
  const WORD port = static_cast<WORD>(Page()->GetSysParam16());
  const DWORD colours[] = {0xFF0000, 0x0000FF, 0x00FF00};  // blue, red, green
  for (std::size_t i = 0; i < 3; ++i) {
    const std::size_t at = 16 + 96 * i;
    PutText(block, at, "Data " + std::to_string(i + 1));
    PutU16(block, at + 32, port);
    PutU16(block, at + 34, static_cast<WORD>(Page()->GetSysParam17()));
    PutU32(block, at + 36, static_cast<DWORD>(Page()->GetPortDefaultRegisterType(port)));
    PutU32(block, at + 40, static_cast<DWORD>(i));
    PutU32(block, at + 44, 1);
    PutU32(block, at + 48, colours[i]);
    PutF64(block, at + 64, 100.0);
  }
  EXPECT_EQ(BytesOf(FindNamed(*curve, "Curve Data")), block);
  // The record goes through the control's own save and load unchanged.
  std::unique_ptr<CControlBase> loaded = LoadControl(CControlCurve::kType, SaveOf(*curve), Page());
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(BytesOf(FindNamed(*loaded, "Curve Data")), block);
  EXPECT_EQ(SaveOf(*loaded), SaveOf(*curve));
}

TEST_F(Curves, OlderBlocksAreUpgradedAndStoredBack) {
  for (WORD version : {0, 1}) {
    auto curve = MakeCurve();
    Bytes block(16 + 2 * 96, 0);
    PutU32(block, 0, static_cast<DWORD>(block.size()));
    PutU16(block, 6, version);
    PutU32(block, 12, 2);
    for (std::size_t i = 0; i < 2; ++i) {
      const std::size_t at = 16 + 96 * i;
      PutU16(block, at + 34, 9);       // station
      PutU32(block, at + 44, i == 0 ? 0 : 3);  // a bit channel, a 32-bit one
      PutF64(block, at + 56, 5.0);
      PutF64(block, at + 64, 7.0);
      PutU32(block, at + 72, 1);
      PutU16(block, at + 76, 33);
    }
    CAttributeBase* attribute = FindNamed(*curve, "Curve Data");
    attribute->SetBytes(block.data(), static_cast<UINT>(block.size()));
    CCountingEvent changed;
    attribute->SetPostChangeHandler(&changed);

    const tagCurveData* data = curve->GetCurveData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(changed.count, 1) << version;
    EXPECT_EQ(data->version, 2);
    const WORD station = version == 0 ? static_cast<WORD>(Page()->GetSysParam17()) : 9;
    const double mins[] = {-1.0, 0.0}, maxes[] = {2.0, 100.0};
    for (std::size_t i = 0; i < 2; ++i) {
      const tagCurveChannel& channel = data->channels[i];
      EXPECT_EQ(channel.station, station) << version;
      EXPECT_EQ(channel.minValue, mins[i]);
      EXPECT_EQ(channel.maxValue, maxes[i]);
      EXPECT_EQ(channel.previewValid, 0u);
      EXPECT_EQ(channel.previewX[0], 0);
    }
    const Bytes stored = BytesOf(attribute);
    ASSERT_EQ(stored.size(), block.size());
    EXPECT_EQ(stored[6], 2);
    // Current blocks are read as they are.
    curve->GetCurveData();
    EXPECT_EQ(changed.count, 1);
    attribute->SetPostChangeHandler(nullptr);
  }
}

// The counts come from the file: only what the bytes hold is read.
TEST_F(Curves, StoredCountsBeyondTheBytesReadWhatIsThere) {
  auto curve = MakeCurve();
  Bytes block(16 + 96 + 40, 'x');  // one channel and a piece; names without an end
  PutU32(block, 0, 0xFFFFFFF0);
  PutU16(block, 6, 2);
  PutU32(block, 12, 0x7FFFFFFF);
  FindNamed(*curve, "Curve Data")->SetBytes(block.data(), static_cast<UINT>(block.size()));
  const tagCurveData* data = curve->GetCurveData();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->channels.size(), 1u);
  EXPECT_EQ(curve->PrepareSave(), 0);
  CProbeSurface surface(340, 260);
  curve->DrawDesign(surface.get(), 0, 0);

  FindNamed(*curve, "Curve Data")->SetBytes(block.data(), 15);
  EXPECT_EQ(curve->GetCurveData(), nullptr);
}

TEST_F(Curves, ScaleLabelsDropTwoZeroDecimals) {
  const struct {
    double value;
    const char* text;
  } cases[] = {{2.5, "2.50"}, {40, "40"}, {-3, "-3"}, {100.05, "100.05"}, {1.004, "1"}, {0.1, "0.10"}};
  for (const auto& c : cases) EXPECT_STREQ(curve_drawing::FormatScaleLabel(c.value).GetString(), c.text) << c.value;
}

TEST_F(Curves, ScaleLinesStartOnMultiplesAndStayBounded) {
  using curve_drawing::MainScaleLines;
  using curve_drawing::ScaleLines;
  auto values = [](const std::vector<tagScaleLine>& lines) {
    std::vector<double> out;
    for (const tagScaleLine& line : lines) out.push_back(line.value);
    return out;
  };
  EXPECT_EQ(values(ScaleLines(0, 100, 20, 200)), (std::vector<double>{0, 20, 40, 60, 80, 100}));
  EXPECT_EQ(values(ScaleLines(-15, 30, 20, 90)), (std::vector<double>{-15, 0, 20}));
  EXPECT_EQ(ScaleLines(0, 100, 20, 200)[1].offset, 40);
  // A first step shorter than half a main step keeps the next label off.
  const std::vector<tagScaleLine> lines = MainScaleLines(15, 100, 20, 10, 170);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_TRUE(lines[0].labelled);
  EXPECT_FALSE(lines[1].labelled);
  EXPECT_TRUE(lines[2].labelled);
  // Equal or reversed ranges have no lines; a step far under a pixel stops at the pixels.
  EXPECT_TRUE(ScaleLines(50, 50, 10, 200).empty());
  EXPECT_TRUE(ScaleLines(60, 50, 10, 200).empty());
  EXPECT_EQ(ScaleLines(0, 1e12, 1, 300).size(), 301u);
}

TEST_F(Curves, BandsDoubleAboveFourteenHundredPixels) {
  auto small = MakeCurve();
  EXPECT_EQ(small->GetBands().valueBand, 40);
  EXPECT_EQ(small->GetBands().legend, 30);
  std::unique_ptr<CDeviceBase> large = CDeviceCollection::GetInstance().CreateDevice(3100);  // 1920 x 1080
  ASSERT_NE(large, nullptr);
  Page()->SetDevice(large.get());
  auto curve = MakeCurve(600, 400);
  const CControlCurve::tagBands bands = curve->GetBands();
  EXPECT_EQ(bands.valueBand, 80);
  EXPECT_EQ(bands.gap, 40);
  EXPECT_EQ(bands.labelBand, 80);
  EXPECT_GT(bands.legend, 30) << "the legend kept one row";
  CRect area;
  curve->GetAreaRect(1, area);
  EXPECT_EQ(area, CRect(0, 0, 80, 400));
  curve->GetAreaRect(0, area);  // the plot: less legend, time bands and value band
  EXPECT_EQ(area, CRect(80, 40, 600, 400 - 60 - 80));
  Page()->SetDevice(m_device.get());
}

// A curve of the size it has on a small panel, placed on a 1920 x 1080 page, keeps the plot
// it has there: the doubled bands would leave it a strip about 40 pixels high, with the value
// labels on each other and the legend past the control's edge.
TEST_F(Curves, LargeScreenKeepsThePlotOfAControlTooSmallForDoubledBands) {
  std::unique_ptr<CDeviceBase> large = CDeviceCollection::GetInstance().CreateDevice(3100);
  ASSERT_NE(large, nullptr);
  Page()->SetDevice(large.get());
  auto curve = MakeCurve(320, 220);
  CProbeSurface surface(360, 260);
  curve->DrawDesign(surface.get(), 0, 0);
  CRect plot;
  curve->GetAreaRect(0, plot);
  EXPECT_GE(plot.Height(), 100) << "plot " << plot.top << ".." << plot.bottom;
  EXPECT_EQ(curve->GetBands().valueBand, 40);
  EXPECT_EQ(surface.InkIn(RECT{320, 0, 360, 260}), 0) << "ink past the control's right edge";
  Page()->SetDevice(m_device.get());
}

// From a 480 x 272 panel to 800 x 480 the font grows with the control; the bands grow with
// it, and a time label that would reach into the first one ("0 (Sec)") is left out.
TEST_F(Curves, BandsHoldTheFontAfterThePanelModelChanged) {
  auto curve = MakeCurve(200, 150);
  curve->Rescale(100, 2020);
  // The plot area goes to the panel in the compiled record: the same whether drawn or not.
  CRect compiled;
  curve->GetAreaRect(0, compiled);
  CProbeSurface surface(400, 320);
  curve->DrawDesign(surface.get(), 0, 0);
  CProbeSurface measure(400, 100);
  curve_drawing::UseControlFont(measure.get(), curve.get(), 0);
  int hundredWidth = 0, lineHeight = 0, firstWidth = 0, height = 0;
  measure.get()->MeasureTextEx("100", &hundredWidth, &lineHeight);
  measure.get()->MeasureTextEx("0 (Sec)", &firstWidth, &height);
  ASSERT_GT(lineHeight, 30) << "the font was not scaled up with the control";
  const CControlCurve::tagBands bands = curve->GetBands();
  EXPECT_GE(bands.valueBand, hundredWidth) << "\"100\" is cut in its band";
  EXPECT_GE(bands.gap, lineHeight * 5 / 6) << "the unit's band is lower than its text";
  CRect plot;
  curve->GetAreaRect(0, plot);
  EXPECT_EQ(plot, compiled);
  const RECT afterFirst{plot.left + firstWidth + 2, plot.bottom + 1, plot.left + firstWidth + 8, plot.bottom + bands.labelBand};
  EXPECT_EQ(surface.InkIn(afterFirst), 0) << "a time label runs into the first one";
}

// Eight channels do not fit one row of a 320 pixel wide legend at the top: the entries wrap
// to a second row inside the control instead of running past its edge.
TEST_F(Curves, LegendEntriesWrapInsideTheControl) {
  const COLORREF colours[] = {0x0000FF, 0x00FF00, 0xFF0000, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x000080, 0x008000};
  auto curve = MakeCurve(320, 240);
  tagCurveData data;
  data.displayLabel = 1;
  data.labelPos = 1;
  for (int i = 0; i < 8; ++i) {
    tagCurveChannel channel;
    const std::string name = "Data " + std::to_string(i + 1);
    std::strncpy(channel.name, name.c_str(), sizeof channel.name - 1);
    channel.colour = colours[i];
    data.channels.push_back(channel);
  }
  curve->SetCurveData(data);
  CProbeSurface surface(360, 260);
  curve->DrawDesign(surface.get(), 0, 0);
  const CControlCurve::tagBands bands = curve->GetBands();
  EXPECT_GT(bands.legend, 30) << "the legend kept one row";
  // The swatches, above the plot's lines (which start below the legend and the unit's band).
  for (COLORREF colour : colours) EXPECT_GT(surface.CountOf(RECT{0, 0, 320, bands.legend}, colour), 0) << std::hex << colour;
  EXPECT_EQ(surface.InkIn(RECT{320, 0, 360, 260}), 0) << "ink past the control's right edge";
}

// The value grid in one column of the plot that no time line crosses: one main line per
// step, none for a range the scale cannot divide.
TEST_F(Curves, ValueGridLinesAndRangesThatHaveNone) {
  const struct {
    double min, max;
    int lines;
  } cases[] = {{0, 100, 6}, {50, 50, 0}, {60, 50, 0}, {0, 1e12, -1}};
  for (const auto& c : cases) {
    auto curve = MakeCurve();
    curve->SetCurveData(NoChannels());
    tagCurveScale scale;
    ASSERT_TRUE(curve->GetAxisParams(scale, false));
    scale.min = c.min;
    scale.max = c.max;
    if (c.lines < 0) scale.sub = 1;
    curve->SetAxisParams(scale, false);
    CProbeSurface surface(340, 260);
    curve->DrawDesign(surface.get(), 0, 0);  // returns: a step under a pixel does not stall
    // Plot: x 40..318, y 20..(239 - 30 - 40); time lines at 40 + multiples of 30.
    const int column = surface.CountOf(RECT{85, 20, 86, 170}, curve_drawing::kMainGridColour);
    if (c.lines >= 0) {
      EXPECT_EQ(column, c.lines) << c.min << ".." << c.max;
    }
    EXPECT_EQ(surface.CountOf(RECT{0, 0, 340, 260}, 0x0000FF), 0);
  }
}

TEST_F(Curves, NoChannelsDrawScalesOnlyChannelsDrawTheirPreview) {
  auto curve = MakeCurve();
  curve->SetCurveData(NoChannels());
  CProbeSurface empty(340, 260);
  curve->DrawDesign(empty.get(), 0, 0);
  EXPECT_GT(empty.CountOf(RECT{40, 20, 319, 170}, curve_drawing::kMainGridColour), 0);
  const RECT all{0, 0, 340, 260};
  for (COLORREF colour : {0xFF0000, 0x0000FF, 0x00FF00}) EXPECT_EQ(empty.CountOf(all, colour), 0);

  auto fresh = MakeCurve();
  CProbeSurface preview(340, 260);
  fresh->DrawDesign(preview.get(), 0, 0);
  for (COLORREF colour : {0xFF0000, 0x0000FF, 0x00FF00}) EXPECT_GT(preview.CountOf(all, colour), 0) << colour;
  // The points were kept by the control, not in the block: the same drawing again shows the
  // same lines and the project is as it was.
  EXPECT_EQ(fresh->GetCurveData()->channels[0].previewValid, 0u);
  CProbeSurface again(340, 260);
  fresh->DrawDesign(again.get(), 0, 0);
  EXPECT_EQ(again.CountOf(all, 0xFF0000), preview.CountOf(all, 0xFF0000));

  // A block carrying points that fit the plot (as an older editor stored them) shows them.
  tagCurveData stored = *fresh->GetCurveData();
  stored.channels.resize(1);
  tagCurveChannel& line = stored.channels[0];
  line.previewValid = 1;
  for (int j = 0; j < tagCurveChannel::kPoints; ++j) {
    line.previewX[j] = static_cast<SHORT>(40 + j * ((319 - 40) / 4));
    line.previewY[j] = 100;
  }
  auto loaded = MakeCurve();
  loaded->SetCurveData(stored);
  const Bytes block = BytesOf(FindNamed(*loaded, "Curve Data"));
  CProbeSurface flat(340, 260);
  loaded->DrawDesign(flat.get(), 0, 0);
  EXPECT_GT(flat.CountOf(RECT{45, 99, 300, 102}, line.colour), 200);
  EXPECT_EQ(BytesOf(FindNamed(*loaded, "Curve Data")), block);
}

TEST_F(Curves, TooSmallShowsOnlyTheMessage) {
  auto curve = MakeCurve(149, 240);
  CProbeSurface surface(340, 260);
  curve->DrawDesign(surface.get(), 0, 0);
  EXPECT_EQ(surface.CountOf(RECT{0, 0, 340, 260}, curve_drawing::kMainGridColour), 0);
  EXPECT_GT(surface.InkIn(RECT{0, 0, 149, 240}), 0);
}

// Live points: one per second, from the first word; a range under 1 stays on the minimum.
TEST_F(Curves, LiveCurvesPlotTheSamplesOncePerSecond) {
  platform::SetManualClock(1000, 1700000000);
  CControlBase::SetRuntimeLookup(CurvesLiveLookup);
  const struct {
    double min, max;
    WORD word;
    int expected;  // pixels below the plot's top; plot without a legend: 20..199, 179 high
  } cases[] = {{0, 100, 50, 89}, {0, 0.5, 7, 179}, {0, 100, 250, 0}};
  for (const auto& c : cases) {
    auto curve = std::make_unique<CLiveCurve>(Page(), 1);
    Place(*curve, 0, 0, 320, 240);
    tagCurveData data;
    tagCurveChannel channel;
    channel.colour = 0x0000FF;
    channel.minValue = c.min;
    channel.maxValue = c.max;
    data.displayLabel = 0;
    data.channels.push_back(channel);
    curve->SetCurveData(data);
    curve->SetCommNode(LiveNode());
    g_curvesLiveWords = {c.word};
    CProbeSurface surface(340, 260);
    for (int second = 0; second < 3; ++second) {
      platform::AdvanceManualClock(1000);
      curve->DrawDesign(surface.get(), 0, 0);
    }
    curve->DrawDesign(surface.get(), 0, 0);  // within the second: no new point
    ASSERT_NE(curve->GetSampleStore().GetChannel(0), nullptr);
    EXPECT_EQ(curve->GetSampleStore().GetChannel(0)->size(), 3u);
    const int expected = c.expected;
    EXPECT_EQ(curve->GetSampleStore().GetChannel(0)->front(), expected) << c.max;
    EXPECT_GT(surface.CountOf(RECT{40, 20 + expected - 1, 44, 20 + expected + 2}, 0x0000FF), 0) << c.max;
    curve->ResetRuntimeData();
    EXPECT_TRUE(curve->GetSampleStore().GetChannel(0)->empty());
  }
  CControlBase::SetRuntimeLookup(nullptr);
  platform::UseSystemClock();
}

// Saving keeps the table entries the curve refers to: both units and every channel name.
TEST_F(Curves, SavingMarksTheTextsItRefersTo) {
  auto marker = IndexMarker;
  auto curve = MakeCurve();
  for (bool horizontal : {true, false}) {
    tagCurveScale scale;
    ASSERT_TRUE(curve->GetAxisParams(scale, horizontal));
    std::strcpy(scale.unit, marker(horizontal ? 0x51 : 0x52).c_str());
    curve->SetAxisParams(scale, horizontal);
  }
  tagCurveData data = *curve->GetCurveData();
  std::memcpy(data.channels[2].name, marker(0x53).c_str(), marker(0x53).size());
  curve->SetCurveData(data);
  CUnicodeStringMG& table = CUnicodeStringMG::GetInstance();
  table.ClearUsedMarks();
  SaveOf(*curve);
  for (DWORD id : {0x51u, 0x52u, 0x53u}) EXPECT_TRUE(table.IsIdUsed(id)) << id;
  EXPECT_FALSE(table.IsIdUsed(0x54));
  table.ClearUsedMarks();
}

// After the port's PLC model changed, bit channels convert as coils, word channels as
// registers; a channel on another port stays.
TEST_F(Curves, ChannelsFollowTheirPortToAnotherPLCModel) {
  CProject project;
  ASSERT_NE(project.ReplaceDevice(2020), 0);
  project.AttachDevice();
  project.GetDevice()->SetPLC(0, CPLCCollection::GetInstance().CreatePLC(2001));  // FX2N
  theApp.SetCurrentProject(&project);
  CControlCurve curve(project.GetScreensList()->GetFirstScreen(), 1);
  tagCurveData data = *curve.GetCurveData();
  const DWORD varTypes[] = {0, 1, 1};
  const WORD ports[] = {0, 0, 1};
  for (std::size_t i = 0; i < 3; ++i) {
    data.channels[i].varType = varTypes[i];
    data.channels[i].port = ports[i];
    data.channels[i].dataType = 0;
    data.channels[i].address = 8;
  }
  curve.SetCurveData(data);
  project.GetDevice()->SetPLC(0, CPLCCollection::GetInstance().CreatePLC(9000));  // a Modbus PLC
  project.GetDevice()->SetPLCPreviousProtocolId(0, 2001);
  int coilType = 0, coilAddress = 0, registerType = 0, registerAddress = 0;
  ASSERT_TRUE(CPLCAddressConvert::GetInstance().Convert(FALSE, 2001, 0, 8, 9000, &coilType, &coilAddress));
  ASSERT_TRUE(CPLCAddressConvert::GetInstance().Convert(TRUE, 2001, 0, 8, 9000, &registerType, &registerAddress));
  ASSERT_NE(std::make_pair(coilType, coilAddress), std::make_pair(registerType, registerAddress));
  curve.UpdatePortDefaults();
  const tagCurveData* after = curve.GetCurveData();
  EXPECT_EQ(after->channels[0].dataType, static_cast<DWORD>(coilType));
  EXPECT_EQ(after->channels[0].address, static_cast<DWORD>(coilAddress));
  EXPECT_EQ(after->channels[1].dataType, static_cast<DWORD>(registerType));
  EXPECT_EQ(after->channels[1].address, static_cast<DWORD>(registerAddress));
  EXPECT_EQ(after->channels[2].dataType, 0u);
  EXPECT_EQ(after->channels[2].address, 8u);
  theApp.SetCurrentProject(nullptr);
}

TEST_F(Curves, DefaultColoursFollowTheTable) {
  const COLORREF expected[] = {0x0000FF, 0xFF0000, 0x00FF00, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0xFF7F00,
                               0x007FFF, 0xFF007F, 0x7FFF7F, 0x7F7FFF, 0x0060C0, 0xFF7F7F};
  for (int i = 0; i < 13; ++i) EXPECT_EQ(GetCurveDefaultColor(i), expected[i]) << i;
  EXPECT_LE(GetCurveDefaultColor(40), 0xFFFFFFu);
}

// Pasting merges the copied string table; the curve's markers follow the renumbering once,
// even when an id it moved to is itself renumbered later in the same merge.
TEST_F(Curves, PasteRenumbersUnitsAndNamesExactlyOnce) {
  CUnicodeStringMG table;
  auto marker = IndexMarker;
  auto tableBytes = UnicodeTableBytes;
  const Bytes project = tableBytes({{1, u"\u0E01"}, {2, u"\u0E02"}});
  ASSERT_GT(table.Load(project.data(), static_cast<UINT>(project.size())), 0);

  auto curve = MakeCurve();
  tagCurveScale scale;
  ASSERT_TRUE(curve->GetAxisParams(scale, true));
  std::strcpy(scale.unit, marker(2).c_str());  // pasted id 2 becomes 3
  curve->SetAxisParams(scale, true);
  ASSERT_TRUE(curve->GetAxisParams(scale, false));
  std::strcpy(scale.unit, marker(3).c_str());  // pasted id 3 is the project's 1
  curve->SetAxisParams(scale, false);
  tagCurveData data = *curve->GetCurveData();
  std::memcpy(data.channels[0].name, marker(2).c_str(), marker(2).size());
  std::memcpy(data.channels[1].name, marker(3).c_str(), marker(3).size());
  curve->SetCurveData(data);

  CUnicodeIdxStringCopyControlsMG& copies = CUnicodeIdxStringCopyControlsMG::GetInstance();
  copies.Clear();
  copies.RegisterControl(curve.get());
  const Bytes pasted = tableBytes({{2, u"\u0E20"}, {3, u"\u0E01"}});
  ASSERT_GT(table.MergeLoad(pasted.data(), static_cast<UINT>(pasted.size())), 0);

  ASSERT_TRUE(curve->GetAxisParams(scale, true));
  EXPECT_EQ(std::string(scale.unit), marker(3));
  ASSERT_TRUE(curve->GetAxisParams(scale, false));
  EXPECT_EQ(std::string(scale.unit), marker(1));
  const tagCurveData* after = curve->GetCurveData();
  EXPECT_EQ(std::string(after->channels[0].name), marker(3));
  EXPECT_EQ(std::string(after->channels[1].name), marker(1));
  EXPECT_EQ(std::string(after->channels[2].name), "Data 3");
  copies.Clear();
}

}  // namespace

// On a Modbus PLC whose registers count from 40001 and coils from 1, a new curve's channels
// start on the first registers, and the compile refuses a channel whose address the PLC
// cannot have as it refuses a control's: once per kind, register or coil, naming the curve.
TEST_F(Curves, ChannelsStartAndAreCheckedOnTheAddressesThePlcTakes) {
  CProject project;
  ASSERT_NE(project.ReplaceDevice(2020), 0);
  project.AttachDevice();
  project.GetDevice()->SetPLC(0, CPLCCollection::GetInstance().CreatePLC(9002));
  project.GetDevice()->SetSysParam(CDeviceBase::kDefaultComParam, 0);
  theApp.SetCurrentProject(&project);
  CScreenBase* page = project.GetScreensList()->GetFirstScreen();
  ASSERT_NE(page, nullptr);
  // Inserted as the editor inserts it, its own addresses moved to ones the PLC has.
  auto* inserted = dynamic_cast<CControlCurve*>(page->CreateControl(20));
  ASSERT_NE(inserted, nullptr);
  CControlCurve& curve = *inserted;
  Place(curve, 0, 0, 320, 240);
  tagCurveData data = *curve.GetCurveData();
  ASSERT_EQ(data.channels.size(), 3u);
  for (std::size_t i = 0; i < data.channels.size(); ++i) EXPECT_EQ(data.channels[i].address, 40001u + i) << i;
  CCompileError fresh;
  EXPECT_EQ(curve.Validate(&fresh), 1);
  EXPECT_TRUE(fresh.IsEmpty());

  struct Case {
    const char* what;
    std::vector<std::pair<DWORD, DWORD>> channels;  // variable type (0 bit), address
    std::vector<int> codes;
  };
  const Case cases[] = {
      {"a register channel on W0", {{1, 40001}, {1, 0}, {1, 7}}, {CCompileError::kRegisterAddress}},
      {"a bit channel on coil 0", {{0, 0}, {1, 40002}}, {CCompileError::kCoilAddress}},
      {"both kinds", {{0, 0}, {0, 0}, {3, 40000}, {1, 3}}, {CCompileError::kRegisterAddress, CCompileError::kCoilAddress}},
      {"coil 1 and register 65535", {{0, 1}, {2, 65535}}, {}},
  };
  for (const Case& k : cases) {
    tagCurveData changed = data;
    changed.channels.assign(k.channels.size(), data.channels[0]);
    for (std::size_t i = 0; i < k.channels.size(); ++i) {
      changed.channels[i].varType = k.channels[i].first;
      changed.channels[i].address = k.channels[i].second;
      changed.channels[i].dataType = 0;
    }
    curve.SetCurveData(changed);
    CCompileError errors;
    EXPECT_EQ(curve.Validate(&errors), k.codes.empty() ? 1 : 0) << k.what;
    std::vector<int> codes;
    for (POSITION at = errors.GetHeadPosition(); at;) {
      const tagCompileErrorEntry* entry = errors.GetNext(at);
      EXPECT_EQ(entry->control, &curve) << k.what;
      codes.push_back(entry->code);
    }
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes, k.codes) << k.what;
  }
  theApp.SetCurrentProject(nullptr);
}
