// GDI's scan conversion of aliased shapes, as pure geometry: which pixels a line, an outline
// or a fill covers. Drawing (pens, styles, mix modes) is laid over these in GdiDraw.cpp.
//
// The rules, which reach the panel package and so must not drift:
//  - Lines: the start pixel is drawn, the end pixel is not. At each step along the major
//    axis the minor coordinate is the nearest pixel; where the line passes exactly between two
//    (a tie) the pixel diamond owns its bottom and left corners, so x-major lines take the
//    smaller y and y-major lines the larger x. A line and its reverse may differ in ties, as
//    on the desktop platform.
//  - Fills (polygons, ellipses) cover the pixels whose centres lie inside the shape; for
//    polygons a centre exactly on an edge is inside on the left and top edges only.
//  - Ellipses in a box (left, top, right, bottom) with right and bottom exclusive: the interior
//    is the pixels whose centres lie inside the ellipse inscribed in the box, and the outline
//    is the interior pixels with a side-neighbour outside it (one pixel thick, 8-connected).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/win/WinTypes.h"

namespace platform {

// Pixels [left, right) of row y.
struct PixelSpan {
  LONG y;
  LONG left;
  LONG right;
};

// The pixels [left, right) x [top, bottom) a drawing can reach (wide enough for any LONG).
struct PixelWindow {
  std::int64_t left, top, right, bottom;
};

// The pixels of a line from `from` towards `to`, end pixel excluded, in drawing order.
void AppendLinePixels(POINT from, POINT to, std::vector<POINT>& pixels);
// The same line's pixels that lie within `window`, in drawing order, and how many of its pixels
// come before them (`before`) and after them (`after`), so that a pen's pattern keeps its
// phase. A line's points may lie anywhere: the work is that of the pixels within the window.
void AppendLinePixelsWithin(POINT from, POINT to, const PixelWindow& window, std::vector<POINT>& pixels,
                            std::int64_t& before, std::int64_t& after);

// One span per row of the ellipse's interior, top to bottom (into `spans`, emptied first).
void EllipseSpans(const RECT& box, std::vector<PixelSpan>& spans);
std::vector<PixelSpan> EllipseSpans(const RECT& box);
// The interior pixels of row `row` of an ellipse's spans that are not on its outline, as
// [left, right); false when there are none.
bool EllipseInner(const std::vector<PixelSpan>& spans, std::size_t row, LONG& left, LONG& right);
// The outline pixels, in counter-clockwise order on the screen starting at the middle row's
// right end (the order in which pen styles advance): by the angle of their centres round the
// box centre, pixels of equal angle in reading order. The second form takes the box's spans
// and fills `pixels`.
std::vector<POINT> EllipseOutline(const RECT& box);
void EllipseOutline(const RECT& box, const std::vector<PixelSpan>& spans, std::vector<POINT>& pixels);
// The outline pixels between the rays from the box centre through `start` and `end`,
// counter-clockwise on the screen unless `clockwise`, in drawing order from `start`. Equal
// rays give the whole outline.
std::vector<POINT> ArcPixels(const RECT& box, POINT start, POINT end, bool clockwise);

// The interior of a closed polygon under ALTERNATE (even-odd) or WINDING (non-zero) filling.
std::vector<PixelSpan> PolygonSpans(const POINT* points, int count, bool winding);
// Only the interior's rows and columns within `window`: a polygon's points may lie anywhere,
// and the work is that of the rows within the window.
std::vector<PixelSpan> PolygonSpans(const POINT* points, int count, bool winding, const PixelWindow& window);

// The row `dy` of the pixels a round pen of `width` (2 or more) covers around the pixel (0, 0):
// false when the nib has no pixel on that row, else its columns [left, right). Odd widths are
// centred on the pixel; even widths reach one pixel further right and down.
bool PenNibRow(LONG width, LONG dy, LONG& left, LONG& right);
// How far a nib of `width` can reach from its pixel, in rows and columns.
inline LONG PenNibReach(LONG width) { return width / 2 + 1; }

}  // namespace platform
