// Modes, shapes and pixels of GdiDraw.h.
#include "platform/gdi/GdiDraw.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjectTable.h"
#include "platform/gdi/PenStroke.h"
#include "platform/gdi/PixelPainter.h"
#include "platform/gdi/ShapeRaster.h"
#include "platform/gdi/Surface.h"
#include "platform/win/LastError.h"

namespace {

using namespace platform;

// Draws lines, shapes and single pixels on a device context and keeps its drawing modes, colours
// and current position. A drawing call opens a Canvas, which holds the context and its surface for
// the length of the call, and makes from it a painter carrying the clip, origin and mix mode.
// Fills reach the painter as spans with an exclusive right end. Outlines are first gathered in a
// CPenStroke, in path order, and painted in one go after the fill. The mode setters and getters
// need no surface and go through SwapMode and ReadMode.
struct Canvas {
  std::shared_ptr<CDeviceContext> dc;
  std::shared_ptr<CSurface> surface;

  // Dereferences the surface, so it may be called only after OpenCanvas has returned true.
  // FillRect, FrameRect and SetPixel pass R2_COPYPEN here to bypass the context's mix mode.
  CPixelPainter Painter(int rop2) const {
    return CPixelPainter(*surface, dc->DeviceClip(), dc->origin, rop2, dc->Monochrome());
  }
  CPixelPainter Painter() const { return Painter(dc->state.rop2); }
};

// Fails for an unknown handle and also for a context that has no surface to draw on.
bool OpenCanvas(HDC dc, Canvas& canvas) {
  canvas.dc = LookupDeviceContext(dc);
  if (!canvas.dc) return false;
  canvas.surface = canvas.dc->Surface();
  return canvas.surface != nullptr;
}

// Returns the previous mode, or 0 on failure with the old mode kept. The modes set through it
// start at 1, so 0 cannot be mistaken for a previous value. Colours have setters of their own
// because 0 is black.
template <typename T>
T SwapMode(HDC dc, T DcState::*member, T value, bool valid) {
  std::shared_ptr<CDeviceContext> context = LookupDeviceContext(dc);
  if (!context) return 0;
  if (!valid) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  T previous = context->state.*member;
  context->state.*member = value;
  return previous;
}

// The caller chooses the failure value: 0 for modes, CLR_INVALID for colours, where 0 would read
// as black.
template <typename T>
T ReadMode(HDC dc, T DcState::*member, T failure) {
  std::shared_ptr<CDeviceContext> context = LookupDeviceContext(dc);
  return context ? context->state.*member : failure;
}

// On false the colour is left untouched and the shape goes unfilled, though its outline is still
// drawn.
bool SolidBrush(const DcState& state, COLORREF* color) {
  if (!state.brush || state.brush->logBrush.lbStyle != BS_SOLID) return false;
  *color = state.brush->logBrush.lbColor;
  return true;
}

void FillSpans(CPixelPainter& painter, const std::vector<PixelSpan>& spans, COLORREF color) {
  for (const PixelSpan& span : spans) painter.Span(span.y, span.left, span.right, color);
}

// Puts swapped corners in order, so that the shape code can rely on left <= right and top <=
// bottom.
RECT Normalized(int left, int top, int right, int bottom) {
  return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

using Window = PixelWindow;

// The logical area a stroke can reach: the clip widened by the pen's reach, which the clip bounds.
Window StrokeWindow(const CPixelPainter& painter, CPenStroke& stroke) {
  // Must come before Reach is read below, as it is what bounds the pen's reach by the clip.
  stroke.HoldToClip(painter);
  RECT clip{};
  painter.LogicalRows(clip.top, clip.bottom);
  painter.LogicalColumns(clip.left, clip.right);
  // Held in 64 bits, so that widening a clip near the end of the LONG range cannot wrap.
  const std::int64_t reach = stroke.Reach();
  return {clip.left - reach, clip.top - reach, clip.right + reach, clip.bottom + reach};
}

// The pixels of the clip's rows and columns.
Window FillWindow(const CPixelPainter& painter) {
  RECT clip{};
  painter.LogicalRows(clip.top, clip.bottom);
  painter.LogicalColumns(clip.left, clip.right);
  return {clip.left, clip.top, clip.right, clip.bottom};
}

// One edge of an outline, from `from` to `to` (inclusive, either direction) along x or y at
// the fixed coordinate `at`. Only the part within [low, high) of the window is handed to the
// stroke; the rest moves the pen's pattern on, so that what shows is what the whole edge shows.
void AddEdge(CPenStroke& stroke, bool alongX, LONG at, LONG from, LONG to, const Window& window) {
  const std::int64_t step = to >= from ? 1 : -1;
  // Both ends count, and the difference of two LONG values may not fit in a LONG, hence the 64-bit
  // arithmetic.
  const std::int64_t length = std::abs(std::int64_t{to} - from) + 1;
  const bool atInside = alongX ? at >= window.top && at < window.bottom : at >= window.left && at < window.right;
  const std::int64_t low = alongX ? window.left : window.top, high = alongX ? window.right : window.bottom;
  const std::int64_t first = std::max<std::int64_t>(std::min(from, to), low);
  const std::int64_t last = std::min<std::int64_t>(std::max(from, to), high - 1);
  // The edge lies wholly outside, but its full length still counts towards the dash pattern of the
  // edges that follow.
  if (!atInside || first > last) {
    stroke.Skip(static_cast<long>(length));
    return;
  }
  // Skipped and added pixels add up to the length. From 0 to 99 with window columns [10, 50), 10
  // are skipped, 10 to 49 are added and 50 are skipped; from 99 to 0, it is 50 skipped, 49 down to
  // 10 added, 10 skipped.
  const std::int64_t begin = step > 0 ? first : last, end = step > 0 ? last : first;
  stroke.Skip(static_cast<long>((begin - from) * step));
  for (std::int64_t v = begin;; v += step) {
    const LONG here = static_cast<LONG>(v);
    stroke.Add(alongX ? POINT{here, at} : POINT{at, here});
    // Tested after the add, so that the inclusive end pixel is stroked; first <= last guarantees
    // at least one pixel.
    if (v == end) break;
  }
  stroke.Skip(static_cast<long>((to - end) * step));
}

// The outline of a rectangle drawn with a cosmetic pen: clockwise from the top left corner,
// right and bottom edges one pixel inside. A rectangle from a damaged file can be far larger
// than the surface: only the pixels within `window` are stroked.
void AddRectangleOutline(CPenStroke& stroke, const RECT& r, const Window& window) {
  // Each edge starts one pixel past the previous one's end, so corners are not added twice. A box
  // (0, 0, 4, 3) gives 4 + 2 + 3 + 1 = 10 pixels. The conditions drop edges that a box one pixel
  // wide or high would otherwise trace a second time.
  const LONG right = r.right - 1, bottom = r.bottom - 1;
  AddEdge(stroke, true, r.top, r.left, right, window);
  if (bottom > r.top) AddEdge(stroke, false, right, r.top + 1, bottom, window);
  if (bottom > r.top && right > r.left) AddEdge(stroke, true, bottom, right - 1, r.left, window);
  if (right > r.left && bottom - 1 > r.top) AddEdge(stroke, false, r.left, bottom - 1, r.top + 1, window);
}

// Takes path pixels already worked out, in drawing order, as Arc supplies them.
bool StrokePath(const Canvas& canvas, const std::vector<POINT>& path) {
  CPenStroke stroke(canvas.dc->state);
  stroke.Add(path);
  CPixelPainter painter = canvas.Painter();
  stroke.Paint(painter);
  return true;
}

// A polyline: each segment without its end point; wide pens also cover the last point. A
// point may lie far off the surface (a damaged file): only the pixels the pen can paint
// from are collected, the others move the pen's pattern on.
bool StrokePolyline(const Canvas& canvas, const POINT* points, int count, bool closed, bool wide) {
  CPenStroke stroke(canvas.dc->state);
  CPixelPainter painter = canvas.Painter();
  // Opened before any pixel is added, since it also holds the stroke to the clip.
  const Window window = StrokeWindow(painter, stroke);
  std::vector<POINT> pixels;
  // Three points make two segments when open and three when closed; the modulo below leads the
  // last one back to the first point.
  const int segments = closed ? count : count - 1;
  for (int i = 0; i < segments; ++i) {
    std::int64_t before = 0, after = 0;
    pixels.clear();
    AppendLinePixelsWithin(points[i], points[(i + 1) % count], window, pixels, before, after);
    // The order of skip, add and skip keeps the dash pattern in step with the whole segment,
    // however little of it is visible.
    stroke.Skip(static_cast<long>(before));
    stroke.Add(pixels);
    stroke.Skip(static_cast<long>(after));
  }
  // The segments leave out their end points, so the last point of an open line would be missing. A
  // closed figure needs no such addition, as its last segment ends where the first began.
  if (wide && !closed && count > 0) stroke.Add(points[count - 1]);
  stroke.Paint(painter);
  return true;
}

// A state without a pen counts as not wide.
bool WidePen(const DcState& state) { return state.pen && state.pen->logPen.lopnWidth.x > 1; }

}  // namespace

int SetROP2(HDC dc, int mode) { return SwapMode(dc, &DcState::rop2, mode, mode >= R2_BLACK && mode <= R2_WHITE); }
int GetROP2(HDC dc) { return ReadMode(dc, &DcState::rop2, 0); }
int SetBkMode(HDC dc, int mode) { return SwapMode(dc, &DcState::bkMode, mode, mode == TRANSPARENT || mode == OPAQUE); }
int GetBkMode(HDC dc) { return ReadMode(dc, &DcState::bkMode, 0); }
int SetArcDirection(HDC dc, int direction) {
  return SwapMode(dc, &DcState::arcDirection, direction, direction == AD_COUNTERCLOCKWISE || direction == AD_CLOCKWISE);
}
int GetArcDirection(HDC dc) { return ReadMode(dc, &DcState::arcDirection, 0); }
int SetPolyFillMode(HDC dc, int mode) {
  return SwapMode(dc, &DcState::polyFillMode, mode, mode == ALTERNATE || mode == WINDING);
}
int GetPolyFillMode(HDC dc) { return ReadMode(dc, &DcState::polyFillMode, 0); }
int SetStretchBltMode(HDC dc, int mode) {
  return SwapMode(dc, &DcState::stretchMode, mode, mode >= BLACKONWHITE && mode <= HALFTONE);
}
int GetStretchBltMode(HDC dc) { return ReadMode(dc, &DcState::stretchMode, 0); }

// Masking to 24 bits means a stored colour can never equal CLR_INVALID, the failure value:
// 0x02336699 is kept as 0x00336699.
COLORREF SetBkColor(HDC dc, COLORREF color) {
  std::shared_ptr<CDeviceContext> context = LookupDeviceContext(dc);
  if (!context) return CLR_INVALID;
  COLORREF previous = context->state.bkColor;
  context->state.bkColor = color & 0x00FFFFFFu;
  return previous;
}
COLORREF GetBkColor(HDC dc) { return ReadMode(dc, &DcState::bkColor, CLR_INVALID); }
COLORREF SetTextColor(HDC dc, COLORREF color) {
  std::shared_ptr<CDeviceContext> context = LookupDeviceContext(dc);
  if (!context) return CLR_INVALID;
  COLORREF previous = context->state.textColor;
  context->state.textColor = color & 0x00FFFFFFu;
  return previous;
}
COLORREF GetTextColor(HDC dc) { return ReadMode(dc, &DcState::textColor, CLR_INVALID); }

// The previous position is optional here, while GetCurrentPositionEx fails without a place to
// write it.
BOOL MoveToEx(HDC dc, int x, int y, POINT* previous) {
  std::shared_ptr<CDeviceContext> context = LookupDeviceContext(dc);
  if (!context) return FALSE;
  if (previous) *previous = context->state.position;
  context->state.position = {x, y};
  return TRUE;
}

BOOL GetCurrentPositionEx(HDC dc, POINT* position) {
  std::shared_ptr<CDeviceContext> context = LookupDeviceContext(dc);
  if (!context || !position) return FALSE;
  *position = context->state.position;
  return TRUE;
}

BOOL LineTo(HDC dc, int x, int y) {
  Canvas canvas;
  if (!OpenCanvas(dc, canvas)) return FALSE;
  // The old position is copied before the next line overwrites it. With a cosmetic pen, a line
  // from (0, 0) to (3, 0) leaves pixel 3 unpainted, and a following LineTo starts on it.
  POINT points[2] = {canvas.dc->state.position, {x, y}};
  canvas.dc->state.position = points[1];
  return StrokePolyline(canvas, points, 2, false, WidePen(canvas.dc->state));
}

BOOL Polyline(HDC dc, const POINT* points, int count) {
  Canvas canvas;
  if (!OpenCanvas(dc, canvas)) return FALSE;
  if (!points || count < 2) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return StrokePolyline(canvas, points, count, false, WidePen(canvas.dc->state));
}

BOOL Polygon(HDC dc, const POINT* points, int count) {
  Canvas canvas;
  if (!OpenCanvas(dc, canvas)) return FALSE;
  // Two points are enough: the closed outline then runs to the second point and back.
  if (!points || count < 2) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  COLORREF brush = 0;
  if (SolidBrush(canvas.dc->state, &brush)) {
    // The fill goes first, so that the outline lies over it. Its spans are limited to the clip,
    // which keeps far-off points from yielding rows that cannot show.
    CPixelPainter painter = canvas.Painter();
    const bool winding = canvas.dc->state.polyFillMode == WINDING;
    FillSpans(painter, PolygonSpans(points, count, winding, FillWindow(painter)), brush);
  }
  return StrokePolyline(canvas, points, count, true, false);
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
  Canvas canvas;
  if (!OpenCanvas(dc, canvas)) return FALSE;
  RECT box = Normalized(left, top, right, bottom);
  CPenStroke stroke(canvas.dc->state);
  COLORREF brush = 0;
  CPixelPainter painter = canvas.Painter();
  RECT window{};
  painter.LogicalRows(window.top, window.bottom);
  painter.LogicalColumns(window.left, window.right);
  if (SolidBrush(canvas.dc->state, &brush)) {
    // For a box (0, 0, 10, 10) with a drawing pen, the fill covers 1 to 8 both ways and a cosmetic
    // outline lies on 0 and 9. With a null pen the inset is 0 and the fill covers 0 to 8.
    LONG inset = stroke.Draws() ? 1 : 0;
    // Rows are cut to the clip here, so that a huge box does not cost one call per row of its full
    // height.
    const LONG first = std::max(box.top + inset, window.top), last = std::min(box.bottom - 1, window.bottom);
    for (LONG y = first; y < last; ++y) painter.Span(y, box.left + inset, box.right - 1, brush);
  }
  // An empty box succeeds but must stop here: with left and right both 5, the top edge would run
  // from 5 back to 4 and stroke two pixels.
  if (box.right <= box.left || box.bottom <= box.top) return TRUE;
  // The fill above used the bare clip; from here the window is widened by the pen's reach, read
  // once the stroke is held to the clip.
  stroke.HoldToClip(painter);
  const std::int64_t reach = stroke.Reach();
  AddRectangleOutline(stroke, box,
                      {window.left - reach, window.top - reach, window.right + reach, window.bottom + reach});
  stroke.Paint(painter);
  return TRUE;
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
  Canvas canvas;
  if (!OpenCanvas(dc, canvas)) return FALSE;
  RECT box = Normalized(left, top, right, bottom);
  CPenStroke stroke(canvas.dc->state);
  // Without a pen the shape loses its last column and row before the spans are made, so the whole
  // of each span can be filled.
  if (!stroke.Draws()) box = {box.left, box.top, box.right - 1, box.bottom - 1};
  std::vector<PixelSpan> spans;
  EllipseSpans(box, spans);
  CPixelPainter painter = canvas.Painter();
  COLORREF brush = 0;
  if (SolidBrush(canvas.dc->state, &brush)) {
    if (!stroke.Draws()) {
      FillSpans(painter, spans, brush);
    } else {
      // Inside the outline only, so that a mix mode meets each pixel once.
      for (std::size_t row = 0; row < spans.size(); ++row) {
        LONG innerLeft = 0, innerRight = 0;
        // A row that is all outline has no inner part and is passed over.
        if (EllipseInner(spans, row, innerLeft, innerRight)) painter.Span(spans[row].y, innerLeft, innerRight, brush);
      }
    }
  }
  if (!stroke.Draws()) return TRUE;
  std::vector<POINT> outline;
  // Built from the same spans as the fill, so that outline and interior meet without a gap.
  EllipseOutline(box, spans, outline);
  stroke.Add(outline);
  stroke.Paint(painter);
  return TRUE;
}

// The brush and the current position play no part; the direction comes from SetArcDirection.
BOOL Arc(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
  Canvas canvas;
  if (!OpenCanvas(dc, canvas)) return FALSE;
  bool clockwise = canvas.dc->state.arcDirection == AD_CLOCKWISE;
  return StrokePath(canvas, ArcPixels(Normalized(left, top, right, bottom), {xStart, yStart}, {xEnd, yEnd}, clockwise));
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  Canvas canvas;
  if (!OpenCanvas(dc, canvas) || !rect) return 0;
  auto data = LookupGdiObjectAs<CBrushData>(brush);
  if (!data) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  if (data->logBrush.lbStyle != BS_SOLID) return 1;
  CPixelPainter painter = canvas.Painter(R2_COPYPEN);
  // The rectangle is not normalised: with bottom at or above top no row is painted, and the call
  // still returns 1.
  for (LONG y = rect->top; y < rect->bottom; ++y) painter.Span(y, rect->left, rect->right, data->logBrush.lbColor);
  return 1;
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
  Canvas canvas;
  if (!OpenCanvas(dc, canvas) || !rect) return 0;
  auto data = LookupGdiObjectAs<CBrushData>(brush);
  if (!data) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  if (data->logBrush.lbStyle != BS_SOLID || rect->right <= rect->left || rect->bottom <= rect->top) return 1;
  CPixelPainter painter = canvas.Painter(R2_COPYPEN);
  COLORREF color = data->logBrush.lbColor;
  painter.Span(rect->top, rect->left, rect->right, color);
  // The test keeps a frame one row high from painting that row twice; the one in the loop does the
  // same for a single column. A 4 by 3 frame paints two full rows and, between them, two pixels.
  if (rect->bottom - 1 > rect->top) painter.Span(rect->bottom - 1, rect->left, rect->right, color);
  for (LONG y = rect->top + 1; y < rect->bottom - 1; ++y) {
    painter.Plot(rect->left, y, color);
    if (rect->right - 1 > rect->left) painter.Plot(rect->right - 1, y, color);
  }
  return 1;
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
  Canvas canvas;
  if (!OpenCanvas(dc, canvas)) return CLR_INVALID;
  RECT clip = canvas.dc->DeviceClip();
  // The clip and PixelAt use device coordinates, while Plot takes logical ones and the painter
  // adds the origin itself. With origin (100, 50), x = 5 is tested and read back at 105 but
  // plotted as 5.
  POINT device{x + canvas.dc->origin.x, y + canvas.dc->origin.y};
  if (device.x < clip.left || device.x >= clip.right || device.y < clip.top || device.y >= clip.bottom) return CLR_INVALID;
  canvas.Painter(R2_COPYPEN).Plot(x, y, color);
  // Read back rather than echoed, so that the caller gets the colour the surface really holds.
  return ColorFromPixel(canvas.surface->PixelAt(device.x, device.y));
}

COLORREF GetPixel(HDC dc, int x, int y) {
  Canvas canvas;
  if (!OpenCanvas(dc, canvas)) return CLR_INVALID;
  RECT clip = canvas.dc->DeviceClip();
  POINT device{x + canvas.dc->origin.x, y + canvas.dc->origin.y};
  // The clip limits reading as well: a pixel on the surface but outside the clip gives
  // CLR_INVALID.
  if (device.x < clip.left || device.x >= clip.right || device.y < clip.top || device.y >= clip.bottom) return CLR_INVALID;
  return ColorFromPixel(canvas.surface->PixelAt(device.x, device.y));
}
