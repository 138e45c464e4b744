/*
 * Fits a polygon's points to its control after a resize. The general size handler runs first, then
 * the path is unpacked from bytes, each axis is stretched on its own, and the result is packed
 * back. The order matters, because the width and height used for stretching are read after the
 * size handler has run.
 */
#include "project/events/EventPolygonSizeChanged.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "project/events/EventAttributes.h"
#include "project/events/EventControlSizeChanged.h"

namespace {
constexpr UINT kPointSize = 8;

struct tagPathPoint {
  std::int32_t x, y;
};

// The lowest point stays put and the others scale from it. From 10 to 108 the divisor is 100, so
// size 200 moves 108 to 206, while size 100 leaves it at 108. The added 2 also keeps the divisor
// above zero when all points share one coordinate.
int Stretch(int value, int low, int high, int size) {
  return low + static_cast<int>(static_cast<double>(value - low) * size / (high - low + 2) + 0.5);
}

std::vector<tagPathPoint> ReadPath(CAttributeBase* path) {
  UINT length = static_cast<UINT>(path->GetBytesLength());
  std::vector<BYTE> bytes(length);
  path->GetBytes(bytes.data(), length);
  // A point takes 8 bytes, x then y, and an incomplete one at the end is dropped: 20 bytes give 2
  // points.
  std::vector<tagPathPoint> points(length / kPointSize);
  for (std::size_t i = 0; i < points.size(); ++i) {
    const BYTE* point = bytes.data() + i * kPointSize;
    // The low byte comes first. The top byte is made unsigned before its shift, so that negative
    // coordinates are rebuilt without shifting into the sign of an int.
    points[i].x = static_cast<std::int32_t>(point[0] | point[1] << 8 | point[2] << 16 | static_cast<UINT>(point[3]) << 24);
    points[i].y = static_cast<std::int32_t>(point[4] | point[5] << 8 | point[6] << 16 | static_cast<UINT>(point[7]) << 24);
  }
  return points;
}

// The byte order must mirror ReadPath, or the path would change with each resize.
void WritePath(CAttributeBase* path, const std::vector<tagPathPoint>& points) {
  std::vector<BYTE> bytes(points.size() * kPointSize);
  for (std::size_t i = 0; i < points.size(); ++i) {
    const UINT coordinates[2] = {static_cast<UINT>(points[i].x), static_cast<UINT>(points[i].y)};
    for (int c = 0; c < 2; ++c)
      for (int b = 0; b < 4; ++b) bytes[i * kPointSize + c * 4 + b] = static_cast<BYTE>(coordinates[c] >> (8 * b));
  }
  path->SetBytes(bytes.data(), static_cast<UINT>(bytes.size()));
}
}  // namespace

CEventPolygonSizeChanged* CEventPolygonSizeChanged::GetInstance() {
  static CEventPolygonSizeChanged instance;
  return &instance;
}

int CEventPolygonSizeChanged::Execute(CAttributeBase* attribute, const VARIANT& value) {
  if (!IsEnabled() || !attribute) return 0;
  CControlBase* control = attribute->GetOwnerControl();
  if (!control) return 0;
  {
    // The guard lives only for this block: it covers the size handler's run and is gone before the
    // points are stretched.
    CEventSwitchOff self(this);
    CEventControlSizeChanged::GetInstance()->Execute(attribute, value);
  }
  CAttributeBase* path = EventAttributes::Find(control, EventNames::kPolygonPath);
  if (!path) return 1;
  std::vector<tagPathPoint> points = ReadPath(path);
  // Without points there is no smallest or largest one to read below.
  if (points.empty()) return 1;
  auto [minX, maxX] = std::minmax_element(points.begin(), points.end(), [](auto& a, auto& b) { return a.x < b.x; });
  auto [minY, maxY] = std::minmax_element(points.begin(), points.end(), [](auto& a, auto& b) { return a.y < b.y; });
  // These are copied out because the iterators point into the vector that the loop overwrites;
  // read through them, the bounds would shift midway.
  const int lowX = minX->x, highX = maxX->x, lowY = minY->y, highY = maxY->y;
  const int width = control->GetWidth(), height = control->GetHeight();
  for (tagPathPoint& point : points) {
    point.x = Stretch(point.x, lowX, highX, width);
    point.y = Stretch(point.y, lowY, highY, height);
  }
  WritePath(path, points);
  return 1;
}
