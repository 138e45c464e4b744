/*
 * Strokes and fills shapes with Cairo on a surface taken from a DC or an image. The draw calls
 * build or take a GraphicsPath and pass it to StrokePath or FillShape, which open a
 * CGdiplusDrawScope for that one call; the scope reads the surface, the device clip and m_state,
 * and finishes the surface when it is destroyed. Setters, transforms and clips change m_state,
 * which Save copies and Restore puts back. Without a surface drawing returns InvalidParameter, and
 * the last failure stays in m_lastStatus until GetLastStatus reads it.
 */
#include "platform/gdi/GdiplusGraphics.h"

#include <cairo.h>

#include <cmath>

#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/GdiplusBrush.h"
#include "platform/gdi/GdiplusDrawScope.h"
#include "platform/gdi/GdiplusGraphicsPath.h"
#include "platform/gdi/GdiplusImage.h"
#include "platform/gdi/GdiplusPen.h"
#include "platform/gdi/Surface.h"
#include "platform/win/DisplayModel.h"

namespace Gdiplus {

namespace {

using platform::CGdiplusDrawScope;

void SetPatternSource(cairo_t* context, const Brush& brush, bool halfPixel) {
  cairo_pattern_t* pattern = brush.CreatePattern(halfPixel);
  // Cairo takes its own reference and fixes the pattern to the user space of this moment, so the
  // world matrix must be set before this call. The reference that CreatePattern gave is then
  // dropped.
  cairo_set_source(context, pattern);
  cairo_pattern_destroy(pattern);
}

cairo_line_cap_t CapOf(LineCap cap) {
  if (cap == LineCapRound) return CAIRO_LINE_CAP_ROUND;
  if (cap == LineCapSquare) return CAIRO_LINE_CAP_SQUARE;
  // Cairo has three caps; the other GDI+ caps are drawn flat.
  return CAIRO_LINE_CAP_BUTT;
}

cairo_line_join_t JoinOf(LineJoin join) {
  if (join == LineJoinRound) return CAIRO_LINE_JOIN_ROUND;
  if (join == LineJoinBevel) return CAIRO_LINE_JOIN_BEVEL;
  return CAIRO_LINE_JOIN_MITER;
}

// The pen's width in user units, at least one device pixel.
double StrokeWidth(cairo_t* context, double width) {
  double dx = 1, dy = 0, ex = 0, ey = 1;
  cairo_user_to_device_distance(context, &dx, &dy);
  cairo_user_to_device_distance(context, &ex, &ey);
  // Mean length of the two unit vectors on the device: a rotation leaves it at 1, and scaling by 3
  // across and 1 down gives 2.
  double scale = (std::hypot(dx, dy) + std::hypot(ex, ey)) / 2;
  if (scale <= 0) return width;
  // With a scale of 0.5 a pen of width 1 would cover half a pixel, so it becomes 1 / 0.5 = 2
  // units, one pixel on the device.
  return width * scale < 1 ? 1 / scale : width;
}

void SetPen(cairo_t* context, const Pen& pen, bool halfPixel) {
  SetPatternSource(context, pen.PlatformBrush(), halfPixel);
  double width = StrokeWidth(context, pen.GetWidth());
  cairo_set_line_width(context, width);
  // Cairo has one cap style for a whole stroke, so the start cap serves both ends.
  cairo_set_line_cap(context, CapOf(pen.GetStartCap()));
  cairo_set_line_join(context, JoinOf(pen.GetLineJoin()));
  cairo_set_miter_limit(context, pen.GetMiterLimit());
  std::vector<double> dashes = pen.DashPattern();
  // Dash lengths are multiples of the pen's width: 3 and 1 with a width of 2 become 6 and 2 units.
  // They use the widened value, so a hairline's dashes keep their proportions. An empty pattern
  // gives a solid line.
  for (double& dash : dashes) dash *= width;
  cairo_set_dash(context, dashes.data(), static_cast<int>(dashes.size()), pen.GetDashOffset() * width);
}

constexpr double kPi = 3.14159265358979323846;

}  // namespace

Graphics::Graphics(HDC dc) : m_dc(dc) {
  platform::DcTarget target{};
  if (!platform::GetDcTarget(dc, &target) || !target.surface) {
    // m_surface stays null, so later drawing calls fail in Ready instead of reaching Cairo.
    m_lastStatus = InvalidParameter;
    return;
  }
  m_surface = target.surface;
  // Origin and clip are read once, here; a later change to the DC's own does not reach this
  // Graphics.
  m_origin = target.origin;
  m_deviceClip = target.clip;
  m_monochrome = target.monochrome;
}

Graphics::Graphics(Image* image) {
  if (!image || !image->PlatformSurface()) {
    m_lastStatus = InvalidParameter;
    return;
  }
  m_surface = image->PlatformSurface();
  // An image has no DC clip, so its whole surface may be drawn on.
  m_deviceClip = RECT{0, 0, m_surface->Width(), m_surface->Height()};
  image->KeepDrawingCopy(false);  // its pixels may change with any call from now on
}

// The caller deletes the result. A bad DC shows in GetLastStatus, not as a null pointer.
Graphics* Graphics::FromHDC(HDC dc) { return new Graphics(dc); }

Graphics* Graphics::FromImage(Image* image) { return new Graphics(image); }

Graphics::~Graphics() {
  // A DC still lent out is taken back here, or it and its bitmap would outlive the Graphics.
  if (m_lentDc) ReleaseHDC(m_lentDc);
}

Status Graphics::SetStatus(Status status) const {
  // Ok does not wipe out an earlier failure. The status is passed through so that callers can
  // record and return it in one step.
  if (status != Ok) m_lastStatus = status;
  return status;
}

Status Graphics::GetLastStatus() const {
  Status last = m_lastStatus;
  m_lastStatus = Ok;
  return last;
}

Status Graphics::Ready() const { return m_surface ? Ok : SetStatus(InvalidParameter); }

HDC Graphics::GetHDC() {
  // A Graphics made from a DC hands back that same DC, and ReleaseHDC then has nothing to undo,
  // since m_lentDc stays null.
  if (m_dc) return m_dc;
  // One DC is lent at a time; a second call before ReleaseHDC gets null.
  if (!m_surface || m_lentDc) return nullptr;
  // The bitmap sits on the Graphics' own surface, so GDI calls on the lent DC draw into the same
  // pixels.
  m_lentBitmap = platform::CreateBitmapOnSurface(m_surface);
  m_lentDc = CreateCompatibleDC(nullptr);
  m_lentPrevious = SelectObject(m_lentDc, m_lentBitmap);
  return m_lentDc;
}

void Graphics::ReleaseHDC(HDC dc) {
  if (!dc || dc != m_lentDc) return;
  // The order matters: GDI does not delete a bitmap that is selected into a DC, so the previous
  // one goes back first.
  SelectObject(m_lentDc, m_lentPrevious);
  DeleteDC(m_lentDc);
  DeleteObject(m_lentBitmap);
  m_lentDc = nullptr;
  m_lentBitmap = nullptr;
  m_lentPrevious = nullptr;
}

// Nothing is left pending to flush, as StrokePath, FillShape and Clear finish the surface before
// they return.
Status Graphics::Flush(FlushIntention) { return Ready(); }

REAL Graphics::GetDpiX() const {
  platform::DisplayCaps caps{};
  // The DPI is the display's, whatever DC or image is drawn on, with 96 when the display cannot be
  // read.
  return platform::GetDisplayCaps(nullptr, &caps) ? static_cast<REAL>(caps.dpiX) : 96.0f;
}

REAL Graphics::GetDpiY() const {
  platform::DisplayCaps caps{};
  return platform::GetDisplayCaps(nullptr, &caps) ? static_cast<REAL>(caps.dpiY) : 96.0f;
}

Status Graphics::SetSmoothingMode(SmoothingMode mode) {
  if (mode < SmoothingModeDefault || mode > SmoothingModeAntiAlias8x8) return SetStatus(InvalidParameter);
  // The platform answers None for Default and HighSpeed, AntiAlias for HighQuality.
  if (mode == SmoothingModeDefault || mode == SmoothingModeHighSpeed) mode = SmoothingModeNone;
  if (mode == SmoothingModeHighQuality) mode = SmoothingModeAntiAlias;
  m_state.smoothing = mode;
  return Ok;
}

Status Graphics::SetTextRenderingHint(TextRenderingHint hint) {
  if (hint < TextRenderingHintSystemDefault || hint > TextRenderingHintClearTypeGridFit) return SetStatus(InvalidParameter);
  m_state.textHint = hint;
  return Ok;
}

Status Graphics::SetInterpolationMode(InterpolationMode mode) {
  if (mode < InterpolationModeDefault || mode > InterpolationModeHighQualityBicubic) return SetStatus(InvalidParameter);
  // The general choices are replaced by definite filters before they are stored, so the state
  // never holds Default, LowQuality or HighQuality from this call.
  if (mode == InterpolationModeDefault || mode == InterpolationModeLowQuality) mode = InterpolationModeBilinear;
  if (mode == InterpolationModeHighQuality) mode = InterpolationModeHighQualityBicubic;
  m_state.interpolation = mode;
  return Ok;
}

Status Graphics::SetPixelOffsetMode(PixelOffsetMode mode) {
  if (mode < PixelOffsetModeDefault || mode > PixelOffsetModeHalf) return SetStatus(InvalidParameter);
  // Kept as given; CGdiplusDrawScope treats Half and HighQuality alike and puts whole coordinates
  // on pixel centres for shapes in the other modes.
  m_state.pixelOffset = mode;
  return Ok;
}

Status Graphics::SetCompositingMode(CompositingMode mode) {
  if (mode != CompositingModeSourceOver && mode != CompositingModeSourceCopy) return SetStatus(InvalidParameter);
  // SourceCopy makes the draw scope replace pixels, alpha included, where SourceOver blends.
  m_state.compositing = mode;
  return Ok;
}

Status Graphics::SetCompositingQuality(CompositingQuality quality) {
  if (quality < CompositingQualityDefault || quality > CompositingQualityAssumeLinear) return SetStatus(InvalidParameter);
  m_state.compositingQuality = quality;
  return Ok;
}

// Combines the world matrix with one step. With a world that moves by 10, a scale of 2 prepended
// takes x = 1 to 1 * 2 + 10 = 12; appended, it gives (1 + 10) * 2 = 22.
Status Graphics::Transform(const double op[6], MatrixOrder order) {
  cairo_matrix_t world, change, result;
  cairo_matrix_init(&world, m_state.world[0], m_state.world[1], m_state.world[2], m_state.world[3], m_state.world[4],
                    m_state.world[5]);
  cairo_matrix_init(&change, op[0], op[1], op[2], op[3], op[4], op[5]);
  // Prepend: the new step applies to world coordinates first.
  if (order == MatrixOrderPrepend) cairo_matrix_multiply(&result, &change, &world);
  else cairo_matrix_multiply(&result, &world, &change);
  // Inverting overwrites the step, so this must follow the product. A step that cannot be
  // inverted, such as a scale by 0, is refused and the world matrix stays as it was.
  if (cairo_matrix_invert(&change) != CAIRO_STATUS_SUCCESS) return SetStatus(InvalidParameter);
  const double values[6] = {result.xx, result.yx, result.xy, result.yy, result.x0, result.y0};
  std::copy(values, values + 6, m_state.world);
  return Ok;
}

Status Graphics::TranslateTransform(REAL dx, REAL dy, MatrixOrder order) {
  const double op[6] = {1, 0, 0, 1, dx, dy};
  return Transform(op, order);
}

Status Graphics::ScaleTransform(REAL sx, REAL sy, MatrixOrder order) {
  const double op[6] = {sx, 0, 0, sy, 0, 0};
  return Transform(op, order);
}

Status Graphics::RotateTransform(REAL angle, MatrixOrder order) {
  const double radians = angle * kPi / 180, c = std::cos(radians), s = std::sin(radians);
  // The angle is in degrees. A turn of 90 takes (1, 0) to (0, 1), which is clockwise on a surface
  // whose y runs down.
  const double op[6] = {c, s, -s, c, 0, 0};
  return Transform(op, order);
}

Status Graphics::ResetTransform() {
  const double identity[6] = {1, 0, 0, 1, 0, 0};
  std::copy(identity, identity + 6, m_state.world);
  return Ok;
}

GraphicsState Graphics::Save() {
  GraphicsState id = m_nextState++;
  // Copies the transformation, clips and drawing modes, but not the surface or its device clip.
  m_saved.emplace_back(id, m_state);
  return id;
}

Status Graphics::Restore(GraphicsState state) {
  for (std::size_t i = m_saved.size(); i-- > 0;) {
    if (m_saved[i].first != state) continue;
    m_state = m_saved[i].second;
    // Drops the restored state and those saved after it: with A, B and C saved, restoring B leaves
    // A, and the identifiers of B and C are refused from then on.
    m_saved.resize(i);
    return Ok;
  }
  return SetStatus(InvalidParameter);
}

Status Graphics::SetClip(const RectF& rect, CombineMode mode) {
  // The draw scope applies the clip list by intersecting its entries in turn, which can express
  // these two modes and no others.
  if (mode != CombineModeReplace && mode != CombineModeIntersect) return SetStatus(InvalidParameter);
  if (mode == CombineModeReplace) m_state.clips.clear();
  Clip clip{{}, rect, nullptr};
  // The clip keeps the world matrix of this moment, so later transforms do not move it: 0 to 10
  // set under a shift of 5 stays at 5 to 15 after ResetTransform.
  std::copy(m_state.world, m_state.world + 6, clip.matrix);
  m_state.clips.push_back(clip);
  return Ok;
}

Status Graphics::SetClip(const GraphicsPath* path, CombineMode mode) {
  if (!path || (mode != CombineModeReplace && mode != CombineModeIntersect)) return SetStatus(InvalidParameter);
  if (mode == CombineModeReplace) m_state.clips.clear();
  // The path is cloned, so the caller may change or delete its own. States copied by Save share
  // the clone.
  Clip clip{{}, RectF(), std::shared_ptr<GraphicsPath>(path->Clone())};
  std::copy(m_state.world, m_state.world + 6, clip.matrix);
  m_state.clips.push_back(clip);
  return Ok;
}

Status Graphics::ResetClip() {
  // The device clip from the DC or image still holds.
  m_state.clips.clear();
  return Ok;
}

Status Graphics::Clear(const Color& color) {
  // Ready has already recorded the failure, so the plain status is enough here.
  if (Ready() != Ok) return InvalidParameter;
  // The Clear kind replaces pixels whatever the compositing mode, so a colour with alpha 0 leaves
  // them transparent on a surface with alpha. Clips still limit the area.
  CGdiplusDrawScope scope(*this, CGdiplusDrawScope::Kind::Clear);
  cairo_t* context = scope.Context();
  cairo_identity_matrix(context);
  cairo_set_source_rgba(context, color.GetR() / 255.0, color.GetG() / 255.0, color.GetB() / 255.0, color.GetA() / 255.0);
  cairo_paint(context);
  return Ok;
}

Status Graphics::StrokePath(const Pen* pen, const GraphicsPath& path) {
  if (!pen) return SetStatus(InvalidParameter);
  if (Ready() != Ok) return InvalidParameter;
  // The scope must live until the stroke is done: its destructor ends the Cairo context and
  // restores the surface's form.
  CGdiplusDrawScope scope(*this, CGdiplusDrawScope::Kind::Shape);
  cairo_t* context = scope.Context();
  // AppendShape puts the matrix back after any shift, so SetPen measures the width and places the
  // brush in unshifted world coordinates.
  scope.AppendShape(path);
  SetPen(context, *pen, scope.HalfPixel());
  cairo_stroke(context);
  return Ok;
}

// The common end of the Fill calls. The path brings its own fill rule, and the scope's half-pixel
// flag goes to the brush so that its pattern lines up with the shape.
Status Graphics::FillShape(const Brush* brush, const GraphicsPath& path) {
  if (!brush) return SetStatus(InvalidParameter);
  if (Ready() != Ok) return InvalidParameter;
  CGdiplusDrawScope scope(*this, CGdiplusDrawScope::Kind::Shape);
  cairo_t* context = scope.Context();
  scope.AppendShape(path);
  cairo_set_fill_rule(context, path.GetFillMode() == FillModeWinding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
  SetPatternSource(context, *brush, scope.HalfPixel());
  cairo_fill(context);
  return Ok;
}

Status Graphics::DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2) {
  GraphicsPath path;
  path.AddLine(x1, y1, x2, y2);
  return StrokePath(pen, path);
}

Status Graphics::DrawLine(const Pen* pen, INT x1, INT y1, INT x2, INT y2) {
  return DrawLine(pen, static_cast<REAL>(x1), static_cast<REAL>(y1), static_cast<REAL>(x2), static_cast<REAL>(y2));
}

Status Graphics::DrawLines(const Pen* pen, const PointF* points, INT count) {
  GraphicsPath path;
  // A path that refuses its points ends the call before anything is drawn, and its status is
  // reported as InvalidParameter.
  if (path.AddLines(points, count) != Ok) return SetStatus(InvalidParameter);
  return StrokePath(pen, path);
}

Status Graphics::DrawLines(const Pen* pen, const Point* points, INT count) {
  GraphicsPath path;
  if (path.AddLines(points, count) != Ok) return SetStatus(InvalidParameter);
  return StrokePath(pen, path);
}

Status Graphics::DrawRectangle(const Pen* pen, REAL x, REAL y, REAL width, REAL height) {
  GraphicsPath path;
  // The stroke is centred on the outline: a rectangle 10 wide with a pen 2 wide covers 12 units,
  // one more on each side.
  if (path.AddRectangle(RectF(x, y, width, height)) != Ok) return SetStatus(InvalidParameter);
  return StrokePath(pen, path);
}

Status Graphics::DrawRectangle(const Pen* pen, INT x, INT y, INT width, INT height) {
  return DrawRectangle(pen, static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width), static_cast<REAL>(height));
}

Status Graphics::DrawRectangles(const Pen* pen, const RectF* rects, INT count) {
  GraphicsPath path;
  if (path.AddRectangles(rects, count) != Ok) return SetStatus(InvalidParameter);
  return StrokePath(pen, path);
}

Status Graphics::DrawRectangles(const Pen* pen, const Rect* rects, INT count) {
  // Checked before the copy, which would otherwise read through a null pointer or take a negative
  // count as a range.
  if (!rects || count < 1) return SetStatus(InvalidParameter);
  std::vector<RectF> converted(rects, rects + count);
  return DrawRectangles(pen, converted.data(), count);
}

Status Graphics::FillRectangle(const Brush* brush, REAL x, REAL y, REAL width, REAL height) {
  GraphicsPath path;
  if (path.AddRectangle(RectF(x, y, width, height)) != Ok) return SetStatus(InvalidParameter);
  return FillShape(brush, path);
}

Status Graphics::FillRectangle(const Brush* brush, INT x, INT y, INT width, INT height) {
  return FillRectangle(brush, static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width), static_cast<REAL>(height));
}

Status Graphics::FillRectangles(const Brush* brush, const RectF* rects, INT count) {
  // With the even-odd rule the overlap of two rectangles would count as outside and stay empty;
  // winding fills it when both run the same way. As one path they are painted once, so a
  // translucent brush does not darken the overlap.
  GraphicsPath path(FillModeWinding);
  if (path.AddRectangles(rects, count) != Ok) return SetStatus(InvalidParameter);
  return FillShape(brush, path);
}

Status Graphics::FillRectangles(const Brush* brush, const Rect* rects, INT count) {
  if (!rects || count < 1) return SetStatus(InvalidParameter);
  std::vector<RectF> converted(rects, rects + count);
  return FillRectangles(brush, converted.data(), count);
}

Status Graphics::DrawEllipse(const Pen* pen, REAL x, REAL y, REAL width, REAL height) {
  GraphicsPath path;
  // The ellipse is given by the rectangle around it, not by centre and radii.
  if (path.AddEllipse(x, y, width, height) != Ok) return SetStatus(InvalidParameter);
  return StrokePath(pen, path);
}

Status Graphics::DrawEllipse(const Pen* pen, INT x, INT y, INT width, INT height) {
  return DrawEllipse(pen, static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width), static_cast<REAL>(height));
}

Status Graphics::FillEllipse(const Brush* brush, REAL x, REAL y, REAL width, REAL height) {
  GraphicsPath path;
  if (path.AddEllipse(x, y, width, height) != Ok) return SetStatus(InvalidParameter);
  return FillShape(brush, path);
}

Status Graphics::FillEllipse(const Brush* brush, INT x, INT y, INT width, INT height) {
  return FillEllipse(brush, static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width), static_cast<REAL>(height));
}

Status Graphics::DrawArc(const Pen* pen, REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle) {
  GraphicsPath path;
  if (path.AddArc(x, y, width, height, startAngle, sweepAngle) != Ok) return SetStatus(InvalidParameter);
  return StrokePath(pen, path);
}

Status Graphics::DrawArc(const Pen* pen, INT x, INT y, INT width, INT height, REAL startAngle, REAL sweepAngle) {
  return DrawArc(pen, static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width), static_cast<REAL>(height),
                 startAngle, sweepAngle);
}

Status Graphics::DrawPie(const Pen* pen, REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle) {
  GraphicsPath path;
  // Unlike an arc, a pie also has the two straight edges to the centre, and they are stroked with
  // it.
  if (path.AddPie(x, y, width, height, startAngle, sweepAngle) != Ok) return SetStatus(InvalidParameter);
  return StrokePath(pen, path);
}

Status Graphics::DrawPie(const Pen* pen, INT x, INT y, INT width, INT height, REAL startAngle, REAL sweepAngle) {
  return DrawPie(pen, static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width), static_cast<REAL>(height),
                 startAngle, sweepAngle);
}

Status Graphics::FillPie(const Brush* brush, REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle) {
  GraphicsPath path;
  if (path.AddPie(x, y, width, height, startAngle, sweepAngle) != Ok) return SetStatus(InvalidParameter);
  return FillShape(brush, path);
}

Status Graphics::FillPie(const Brush* brush, INT x, INT y, INT width, INT height, REAL startAngle, REAL sweepAngle) {
  return FillPie(brush, static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width), static_cast<REAL>(height),
                 startAngle, sweepAngle);
}

Status Graphics::DrawPolygon(const Pen* pen, const PointF* points, INT count) {
  // The fill mode is left at its default because StrokePath does not read it.
  GraphicsPath path;
  if (path.AddPolygon(points, count) != Ok) return SetStatus(InvalidParameter);
  return StrokePath(pen, path);
}

Status Graphics::DrawPolygon(const Pen* pen, const Point* points, INT count) {
  GraphicsPath path;
  if (path.AddPolygon(points, count) != Ok) return SetStatus(InvalidParameter);
  return StrokePath(pen, path);
}

Status Graphics::FillPolygon(const Brush* brush, const PointF* points, INT count, FillMode fillMode) {
  // The mode matters where the outline crosses itself: the middle of a five-pointed star drawn in
  // one stroke has winding number 2, so winding fills it and alternate leaves it empty.
  GraphicsPath path(fillMode);
  if (path.AddPolygon(points, count) != Ok) return SetStatus(InvalidParameter);
  return FillShape(brush, path);
}

Status Graphics::FillPolygon(const Brush* brush, const Point* points, INT count, FillMode fillMode) {
  GraphicsPath path(fillMode);
  if (path.AddPolygon(points, count) != Ok) return SetStatus(InvalidParameter);
  return FillShape(brush, path);
}

Status Graphics::DrawBezier(const Pen* pen, const PointF& p1, const PointF& p2, const PointF& p3, const PointF& p4) {
  GraphicsPath path;
  // The curve runs from p1 to p4; p2 and p3 are control points that it need not touch.
  path.AddBezier(p1, p2, p3, p4);
  return StrokePath(pen, path);
}

Status Graphics::DrawPath(const Pen* pen, const GraphicsPath* path) {
  // The path is checked here because StrokePath takes a reference; a null pen is caught there.
  if (!path) return SetStatus(InvalidParameter);
  return StrokePath(pen, *path);
}

Status Graphics::FillPath(const Brush* brush, const GraphicsPath* path) {
  if (!path) return SetStatus(InvalidParameter);
  return FillShape(brush, *path);
}

}  // namespace Gdiplus
