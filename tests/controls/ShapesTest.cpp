#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "ControlsTestSupport.h"
#include "controls/ControlArc.h"
#include "controls/ControlLine.h"
#include "controls/ControlPolygon.h"
#include "controls/ControlRectangle.h"
#include "foundation/gui/BasicColours.h"
#include "project/EventBase.h"
#include "project/FirstGenerationTables.h"
#include "project/ScreenBase.h"
#include "support/BoundedMemory.h"

using namespace controls_test;

namespace {

class ShapesTest : public ControlsTest {};

using basic_colours::kWhite;
constexpr COLORREF kRed = RGB(255, 0, 0);

}  // namespace

// A drag that is nearly flat draws a flat line at the start point's height (or x).
TEST_F(ShapesTest, NearlyStraightLinesSnapToTheStartPoint) {
  struct Case {
    int x1, y1, x2, y2;
    POINT inked, blank;
  } cases[] = {
      {10, 10, 100, 11, {60, 10}, {60, 11}},
      {10, 10, 11, 100, {10, 60}, {11, 60}},
      {10, 10, 100, 60, {55, 35}, {55, 10}},
  };
  for (const Case& c : cases) {
    auto line = Make<CControlLine>();
    line->SetLineColor(RGB(0, 0, 0));
    line->SetBounds(c.x1, c.y1, c.x2, c.y2);
    CProbeSurface surface;
    line->DrawDesign(surface.get(), line->GetX(), line->GetY());
    EXPECT_NE(surface.At(c.inked.x, c.inked.y), kWhite) << c.x2 << "," << c.y2;
    EXPECT_EQ(surface.At(c.blank.x, c.blank.y), kWhite) << c.x2 << "," << c.y2;
  }
}

TEST_F(ShapesTest, LineBoundsMoveTheRectangleOnlyWhenTheLastCoordinateChanges) {
  auto line = Make<CControlLine>();
  EXPECT_EQ(line->SetBounds(10, 10, 100, 50), 0);
  EXPECT_EQ(line->GetX(), 10);
  EXPECT_EQ(line->GetY(), 10);
  EXPECT_EQ(line->GetEndX(), 100);
  EXPECT_EQ(line->GetEndY(), 50);
  const int width = line->GetWidth(), height = line->GetHeight();
  EXPECT_GT(width, 90);
  // Only the start moves: the end is written unchanged, so the rectangle stays put.
  line->SetBounds(40, 30, 100, 50);
  EXPECT_EQ(line->GetStartX(), 40);
  EXPECT_EQ(line->GetStartY(), 30);
  EXPECT_EQ(line->GetX(), 10);
  EXPECT_EQ(line->GetWidth(), width);
  EXPECT_EQ(line->GetHeight(), height);
  // A new end runs the handler once, which takes both points in.
  line->SetBounds(40, 30, 60, 50);
  EXPECT_EQ(line->GetX(), 40);
  EXPECT_EQ(line->GetY(), 30);
}

// A one-pixel line keeps its thickness on a larger panel; its length and place scale.
TEST_F(ShapesTest, LinesRescaleAllButTheirThickness) {
  constexpr int k800x480 = 2020, k1024x600 = 2030;
  auto horizontal = Make<CControlLine>();
  horizontal->SetBounds(100, 100, 300, 100);
  ASSERT_EQ(horizontal->GetHeight(), 1);
  const int width = horizontal->GetWidth();
  horizontal->Rescale(k800x480, k1024x600);
  EXPECT_EQ(horizontal->GetX(), 128);
  EXPECT_EQ(horizontal->GetY(), 125);
  EXPECT_EQ(horizontal->GetHeight(), 1);
  EXPECT_EQ(horizontal->GetWidth(), static_cast<int>(width * 1024.0 / 800 + 0.5));
  horizontal->Rescale(k1024x600, 0);
  EXPECT_EQ(horizontal->GetX(), 128) << "a panel without a size leaves the line";
}

// Files before 2.18 could hold a line of no width; the panel needs one pixel.
TEST_F(ShapesTest, FlatLinesOfOlderFilesGainOnePixel) {
  auto line = Make<CControlLine>();
  CEventBase::SetGlobalEnabled(0);
  line->SetWidth(0);
  line->SetHeight(-3);
  CEventBase::SetGlobalEnabled(1);
  const Bytes record = SaveOf(*line);
  struct Case {
    int version, width, height;
  } cases[] = {{217, 1, 1}, {210, 1, 1}, {218, 0, -3}, {230, 0, -3}};
  for (const Case& c : cases) {
    SetFileVersion(c.version);
    auto loaded = LoadControl(CControlLine::kType, record, Page());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetWidth(), c.width) << c.version;
    EXPECT_EQ(loaded->GetHeight(), c.height) << c.version;
  }
}

// Corners are rounded only while they fit and the pen is thinner than the radius.
TEST_F(ShapesTest, RoundedCornersNeedRoomAndAThinPen) {
  struct Case {
    int width, lineWidthIndex, rounded;
  } cases[] = {{60, 0, 1}, {60, 9, 0}, {19, 0, 0}, {20, 0, 1}};
  for (const Case& c : cases) {
    auto rectangle = Make<CControlRectangle>(20, 20, c.width, 40);
    rectangle->SetLineColor(RGB(0, 0, 0));
    SetNamed(*rectangle, "Line Width", c.lineWidthIndex);
    SetNamed(*rectangle, "Rounded Corner", 1);
    ASSERT_EQ(rectangle->IsRoundedCorner(), 1);
    ASSERT_EQ(rectangle->GetRadius(), CControlRectangle::kDefaultRadius);
    CProbeSurface surface;
    rectangle->DrawDesign(surface.get(), 20, 20);
    EXPECT_EQ(surface.At(20, 20) == kWhite, c.rounded == 1) << c.width << " " << c.lineWidthIndex;
  }
}

TEST_F(ShapesTest, RoundedRectangleWithoutOutlineIsOnlyFilled) {
  auto rectangle = Make<CControlRectangle>(20, 20, 60, 40);
  rectangle->SetLineColor(RGB(0, 0, 0));
  rectangle->SetBackColor(kRed);
  rectangle->SetTransparent(0);
  SetNamed(*rectangle, "Line Style", 5);
  SetNamed(*rectangle, "Rounded Corner", 1);
  CProbeSurface surface;
  rectangle->DrawDesign(surface.get(), 20, 20);
  EXPECT_EQ(surface.CountOf(RECT{20, 20, 80, 60}, RGB(0, 0, 0)), 0);
  EXPECT_EQ(surface.At(50, 21), kRed);
  EXPECT_EQ(surface.At(50, 40), kRed);
}

TEST_F(ShapesTest, PolygonPointsBecomeItsRectangleAndARelativePath) {
  auto polygon = Make<CControlPolygon>();
  const POINT points[] = {{5, 5}, {25, 5}, {15, 20}};
  EXPECT_EQ(polygon->SetPathPoints(points, 3, 0), 0);
  EXPECT_EQ(polygon->GetX(), 5);
  EXPECT_EQ(polygon->GetY(), 5);
  EXPECT_EQ(polygon->GetWidth(), 20);
  EXPECT_EQ(polygon->GetHeight(), 15);
  const std::vector<POINT> path = polygon->GetPathPoints();
  ASSERT_EQ(path.size(), 3u);
  EXPECT_EQ(path[1].x, 20);
  EXPECT_EQ(path[1].y, 0);
  EXPECT_EQ(path[2].x, 10);
  EXPECT_EQ(path[2].y, 15);
  EXPECT_EQ(polygon->IsClosed(), 0);
  polygon->SetPathPoints(points, 3, 1);
  EXPECT_EQ(polygon->IsClosed(), 1);
  polygon->SetPathPoints(points, 2, 0);
  EXPECT_EQ(polygon->IsClosed(), 1) << "finishing is never undone here";
  EXPECT_EQ(polygon->SetPathPoints(nullptr, 0, 0), 1);
}

// The panel reads 16-bit points in the first half of a block as long as the stored path;
// each block starts where the ones before it end, padded to four bytes.
TEST_F(ShapesTest, PolygonCompileDataIsSixteenBitPoints) {
  auto polygon = Make<CControlPolygon>();
  const BYTE path[] = {0, 0, 0, 0, 0, 0, 0, 0, 20, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 15, 0, 1, 0};
  polygon->SetPolygonPath(path, sizeof path);
  auto empty = Make<CControlPolygon>();
  tagFirstGenerationData data;
  EXPECT_EQ(empty->AppendCompileData(tagFirstGenerationData::kBlocks, data), 0);
  EXPECT_EQ(polygon->AppendCompileData(tagFirstGenerationData::kTexts, data), 0);
  EXPECT_EQ(polygon->AppendCompileData(tagFirstGenerationData::kBlocks, data), 24);
  ASSERT_EQ(data.blocks.size(), 1u);
  const Bytes block(data.blocks[0].data, data.blocks[0].data + data.blocks[0].length);
  const Bytes expected = {0, 0, 0, 0, 20, 0, 0, 0, 0xFF, 0xFF, 15, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(block, expected);
  EXPECT_EQ(polygon->GetCompileDataOffset(), 0u);
  auto second = Make<CControlPolygon>();
  const POINT points[] = {{0, 0}, {3, 3}};
  second->SetPathPoints(points, 2, 1);
  EXPECT_EQ(second->AppendCompileData(tagFirstGenerationData::kBlocks, data), 16);
  EXPECT_EQ(second->GetCompileDataOffset(), 24u);
}

TEST_F(ShapesTest, ArcDirectionFollowsTheDrag) {
  struct Case {
    int x1, y1, x2, y2, direction;
  } cases[] = {{0, 0, 10, 10, 2}, {0, 10, 10, 0, 1}, {0, 0, 10, 0, 1}, {10, 0, 0, 10, 3},
               {0, 0, 0, 10, 3},  {10, 10, 0, 0, 4}, {5, 5, 5, 5, 4}};
  for (const Case& c : cases) {
    auto arc = Make<CControlArc>();
    EXPECT_EQ(arc->GetArcDirection(), 0);
    arc->SetBounds(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(arc->GetArcDirection(), c.direction) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
  }
}

// Direction 2 is the upper-right quarter of an ellipse centred on the bottom-left corner;
// an arc never dragged draws a whole ellipse at the surface's origin.
TEST_F(ShapesTest, ArcDrawsItsQuarterOrTheWholeEllipseWithoutDirection) {
  auto arc = Make<CControlArc>(100, 50, 40, 20);
  arc->SetLineColor(RGB(0, 0, 0));
  arc->SetBounds(100, 50, 139, 69);
  ASSERT_EQ(arc->GetArcDirection(), 2);
  CProbeSurface quarter;
  arc->DrawDesign(quarter.get(), 100, 50);
  EXPECT_NE(quarter.InkIn(RECT{100, 49, 104, 53}), 0);
  EXPECT_EQ(quarter.InkIn(RECT{100, 60, 110, 70}), 0);
  auto undirected = Make<CControlArc>(100, 50, 40, 20);
  undirected->SetLineColor(RGB(0, 0, 0));
  CProbeSurface origin;
  undirected->DrawDesign(origin.get(), 100, 50);
  EXPECT_NE(origin.InkIn(RECT{0, 0, 81, 41}), 0);
}

namespace {

constexpr int kFarAway = 1766588416;

// The controls' records as the page's loader meets them, with one point changed past what
// the editor writes (events off, so that nothing else moves with it).
Bytes LineRecordWithEnd(CControlLine& line, int endX, int endY) {
  line.SetLineColor(RGB(0, 0, 0));
  line.SetBounds(10, 10, 100, 60);
  CEventBase::SetGlobalEnabled(0);
  SetNamed(line, "End X", endX);
  SetNamed(line, "End Y", endY);
  CEventBase::SetGlobalEnabled(1);
  return SaveOf(line);
}

Bytes PolygonRecordWithThirdPoint(CControlPolygon& polygon, int x, int y) {
  polygon.SetLineColor(RGB(0, 0, 0));
  const POINT points[] = {{10, 10}, {100, 10}, {55, 60}};
  polygon.SetPathPoints(points, 3, 1);
  const int path[] = {0, 0, 90, 0, x, y};
  Bytes bytes;
  for (int value : path)
    for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<BYTE>(static_cast<unsigned>(value) >> (8 * b)));
  polygon.SetPolygonPath(bytes.data(), static_cast<UINT>(bytes.size()));
  return SaveOf(polygon);
}

// A paste's payload from its count on: one record.
Bytes PayloadOf(const Bytes& record) {
  Bytes payload = {1, 0, 0, 0};
  payload.insert(payload.end(), record.begin(), record.end());
  return payload;
}

std::vector<int> PointsOf(CControlBase& control) {
  if (auto* line = dynamic_cast<CControlLine*>(&control))
    return {line->GetStartX(), line->GetStartY(), line->GetEndX(), line->GetEndY()};
  std::vector<int> values;
  for (const POINT& point : static_cast<CControlPolygon&>(control).GetPathPoints())
    values.insert(values.end(), {point.x, point.y});
  return values;
}

}  // namespace

// A point from a file or a paste may lie billions of pixels off the page: it is pulled in to
// a page's length past the page (960 below an 800 x 480 page), and one just past the edge,
// as the editor places them, is kept. Loading keeps the rectangle as stored.
TEST_F(ShapesTest, FarPointsAreHeldToThePageOnLoad) {
  ASSERT_EQ(Page()->GetHeight(), 480);
  struct Case {
    const char* what;
    int type;
    Bytes record;
    std::vector<int> points;
  };
  auto line = Make<CControlLine>();
  auto polygon = Make<CControlPolygon>();
  const Case cases[] = {
      {"far line", CControlLine::kType, LineRecordWithEnd(*line, 100, kFarAway), {10, 10, 100, 960}},
      {"line far up and left", CControlLine::kType, LineRecordWithEnd(*line, -kFarAway, -kFarAway), {10, 10, -800, -480}},
      {"line just past the page", CControlLine::kType, LineRecordWithEnd(*line, 801, 481), {10, 10, 801, 481}},
      {"far polygon", CControlPolygon::kType, PolygonRecordWithThirdPoint(*polygon, 45, kFarAway), {0, 0, 90, 0, 45, 960}},
      {"polygon just past the page", CControlPolygon::kType, PolygonRecordWithThirdPoint(*polygon, 45, 500),
       {0, 0, 90, 0, 45, 500}},
  };
  for (const Case& c : cases) {
    auto loaded = LoadControl(c.type, c.record, Page());
    ASSERT_TRUE(loaded) << c.what;
    EXPECT_EQ(PointsOf(*loaded), c.points) << c.what;
    EXPECT_EQ(loaded->GetX(), 10) << c.what;
    EXPECT_EQ(loaded->GetY(), 10) << c.what;
  }
}

// The same records drawn as the page draws them after a load and after a paste: the work is
// that of the page (the child has 256 MB to spare; a pixel kept for each pixel of the far
// line would need gigabytes), and the figure shows from its first point on.
TEST_F(ShapesTest, FarPointsDrawFromALoadOrAPasteAtThePagesCost) {
  auto line = Make<CControlLine>();
  auto polygon = Make<CControlPolygon>();
  const struct {
    const char* what;
    int type;
    Bytes record;
  } cases[] = {{"line", CControlLine::kType, LineRecordWithEnd(*line, 100, kFarAway)},
               {"polygon", CControlPolygon::kType, PolygonRecordWithThirdPoint(*polygon, 45, kFarAway)}};
  bounded_memory::ExpectBounded(std::size_t{256} << 20, [&] {
    bool right = true;
    for (const auto& c : cases) {
      std::unique_ptr<CControlBase> loaded = LoadControl(c.type, c.record, Page());
      const Bytes payload = PayloadOf(c.record);
      CScreenBase* page = Page();
      const int used = page->PasteControls(payload.data(), static_cast<UINT>(payload.size()));
      CControlBase* pasted = page->GetZOrder().GetTail() ? page->GetZOrder().GetTail()->pItem : nullptr;
      if (!loaded || used != static_cast<int>(payload.size()) || !pasted) {
        std::fprintf(stderr, "%s: not loaded or not pasted (%d bytes used)\n", c.what, used);
        return false;
      }
      for (CControlBase* control : {loaded.get(), pasted}) {
        CProbeSurface surface(800, 480);
        control->DrawDesign(surface.get(), control->GetX(), control->GetY());
        const int first = surface.InkIn(RECT{control->GetX(), control->GetY(), control->GetX() + 3, control->GetY() + 3});
        if (first == 0) {
          std::fprintf(stderr, "%s %s: nothing drawn at its first point\n", c.what, control == pasted ? "pasted" : "loaded");
          right = false;
        }
      }
    }
    return right;
  });
}

namespace {

// A polygon record whose points are (0, 0), (20, 0) and one far below, with a pen from a file.
Bytes FarPolygonRecord(CControlPolygon& polygon, int lineWidth, int closed) {
  polygon.SetLineColor(RGB(0, 0, 0));
  const POINT points[] = {{0, 0}, {20, 0}, {10, 40}};
  polygon.SetPathPoints(points, 3, closed);
  const int path[] = {0, 0, 20, 0, 10, kFarAway};
  Bytes bytes;
  for (int value : path)
    for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<BYTE>(static_cast<unsigned>(value) >> (8 * b)));
  polygon.SetPolygonPath(bytes.data(), static_cast<UINT>(bytes.size()));
  SetNamed(polygon, "Line Width", lineWidth);
  return SaveOf(polygon);
}

Bytes LineRecordWithWidth(CControlLine& line, int lineWidth) {
  line.SetLineColor(RGB(0, 0, 0));
  line.SetBounds(10, 10, 100, 60);
  SetNamed(line, "Line Width", lineWidth);
  return SaveOf(line);
}

}  // namespace

// Line Width is the pen's width less one. The pane offers 0 to 8 and a file may say anything:
// what a picture can show is kept, a width past the widest picture or below 0 is held, on a
// page or on none.
TEST_F(ShapesTest, AFilesLineWidthIsHeldToWhatThePictureShows) {
  auto line = Make<CControlLine>();
  auto polygon = Make<CControlPolygon>();
  const struct {
    const char* what;
    int type;
    Bytes record;
    int held;
  } cases[] = {
      {"line, widest in the pane", CControlLine::kType, LineRecordWithWidth(*line, 8), 8},
      {"line, wider than the pane", CControlLine::kType, LineRecordWithWidth(*line, 300), 300},
      {"line, below nothing", CControlLine::kType, LineRecordWithWidth(*line, -7), 0},
      {"line, largest number", CControlLine::kType, LineRecordWithWidth(*line, 0x7FFFFFFF), 8192},
      {"polygon, millions", CControlPolygon::kType, FarPolygonRecord(*polygon, 6778445, 1), 8192},
      {"open polyline", CControlPolygon::kType, FarPolygonRecord(*polygon, 196608, 0), 8192},
  };
  for (const auto& c : cases) {
    for (CScreenBase* page : {Page(), static_cast<CScreenBase*>(nullptr)}) {
      auto loaded = LoadControl(c.type, c.record, page);
      ASSERT_TRUE(loaded) << c.what;
      EXPECT_EQ(loaded->GetLineWidth(), c.held) << c.what << (page ? " on a page" : " on no page");
    }
  }
}

// The two records a fuzzer found, drawn after a load on no page (where the far point stays as
// stored), after a load on the page and after a paste: the work is that of the surface (the
// child has 256 MB to spare; the pen's nib set down at each pixel of its reach would need
// gigabytes), and the pen covers the surface at the figure's first point.
TEST_F(ShapesTest, PensMillionsWideWithAFarPointDrawAtTheSurfacesCost) {
  auto polygon = Make<CControlPolygon>();
  const Bytes records[] = {FarPolygonRecord(*polygon, 6778445, 1), FarPolygonRecord(*polygon, 196608, 0)};
  bounded_memory::ExpectBounded(std::size_t{256} << 20, [&] {
    bool right = true;
    for (const Bytes& record : records) {
      std::vector<std::unique_ptr<CControlBase>> loaded;
      loaded.push_back(LoadControl(CControlPolygon::kType, record, nullptr));
      loaded.push_back(LoadControl(CControlPolygon::kType, record, Page()));
      const Bytes payload = PayloadOf(record);
      const int used = Page()->PasteControls(payload.data(), static_cast<UINT>(payload.size()));
      CControlBase* pasted = Page()->GetZOrder().GetTail() ? Page()->GetZOrder().GetTail()->pItem : nullptr;
      if (!loaded[0] || !loaded[1] || used != static_cast<int>(payload.size()) || !pasted) {
        std::fprintf(stderr, "not loaded or not pasted (%d bytes used)\n", used);
        return false;
      }
      for (CControlBase* control : {loaded[0].get(), loaded[1].get(), pasted}) {
        CProbeSurface surface(96, 96);
        control->DrawDesign(surface.get(), 2, 2);
        const int ink = surface.CountOf(RECT{0, 0, 96, 96}, RGB(0, 0, 0));
        if (ink != 96 * 96) {
          std::fprintf(stderr, "width %d: %d of the surface's pixels inked\n", control->GetLineWidth(), ink);
          right = false;
        }
      }
    }
    return right;
  });
}
