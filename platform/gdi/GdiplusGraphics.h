// Gdiplus::Graphics: drawing with Cairo on the surface of a DC (memory, window or desktop
// DC: the bitmap or surface the DC draws on, at its origin and inside its clip) or of an
// Image (FromImage).
//
// Coordinates: with PixelOffsetModeNone (and Default, HighSpeed) pixel centres lie on whole
// world coordinates, as on the platform: FillRectangle(0, 0, 10, 10) without anti-aliasing
// fills pixels 0…9, DrawRectangle draws an outline 11 pixels wide, and anti-aliased edges on
// whole coordinates are half covered; Half and HighQuality put pixel edges there instead.
// Images and text are placed on pixel edges in every mode. SmoothingModeNone, Default and
// HighSpeed draw aliased: a pixel is painted when its centre lies inside the shape (on an
// edge, inside on the left and top), the rule the GDI core's fills use.
//
// Pixels: drawing on a 32bppARGB bitmap leaves pixels it does not touch byte for byte as
// they were (Surface.h); on GDI surfaces pixels stay opaque. Statuses as Image.h says.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/GdiplusTypes.h"

namespace platform {
class CSurface;
class CGdiplusDrawScope;
}  // namespace platform

namespace Gdiplus {

class Brush;
class Font;
class GraphicsPath;
class Image;
class ImageAttributes;
class Pen;
class StringFormat;

enum FlushIntention { FlushIntentionFlush = 0, FlushIntentionSync = 1 };
using DrawImageAbort = BOOL (*)(void* data);

class Graphics {
 public:
  explicit Graphics(HDC dc);
  explicit Graphics(Image* image);
  static Graphics* FromHDC(HDC dc);
  static Graphics* FromImage(Image* image);
  ~Graphics();
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  Status GetLastStatus() const;
  // A DC on the same pixels (the DC itself for a DC's Graphics); give it back with ReleaseHDC.
  HDC GetHDC();
  void ReleaseHDC(HDC dc);
  Status Flush(FlushIntention intention = FlushIntentionFlush);

  REAL GetDpiX() const;
  REAL GetDpiY() const;
  Status SetSmoothingMode(SmoothingMode mode);
  SmoothingMode GetSmoothingMode() const { return m_state.smoothing; }
  Status SetTextRenderingHint(TextRenderingHint hint);
  TextRenderingHint GetTextRenderingHint() const { return m_state.textHint; }
  Status SetInterpolationMode(InterpolationMode mode);
  InterpolationMode GetInterpolationMode() const { return m_state.interpolation; }
  Status SetPixelOffsetMode(PixelOffsetMode mode);
  PixelOffsetMode GetPixelOffsetMode() const { return m_state.pixelOffset; }
  Status SetCompositingMode(CompositingMode mode);
  CompositingMode GetCompositingMode() const { return m_state.compositing; }
  Status SetCompositingQuality(CompositingQuality quality);
  CompositingQuality GetCompositingQuality() const { return m_state.compositingQuality; }

  Status TranslateTransform(REAL dx, REAL dy, MatrixOrder order = MatrixOrderPrepend);
  Status ScaleTransform(REAL sx, REAL sy, MatrixOrder order = MatrixOrderPrepend);
  Status RotateTransform(REAL angle, MatrixOrder order = MatrixOrderPrepend);
  Status ResetTransform();
  GraphicsState Save();
  Status Restore(GraphicsState state);

  Status SetClip(const RectF& rect, CombineMode mode = CombineModeReplace);
  Status SetClip(const Rect& rect, CombineMode mode = CombineModeReplace) { return SetClip(RectF(rect), mode); }
  Status SetClip(const GraphicsPath* path, CombineMode mode = CombineModeReplace);
  Status IntersectClip(const RectF& rect) { return SetClip(rect, CombineModeIntersect); }
  Status IntersectClip(const Rect& rect) { return SetClip(RectF(rect), CombineModeIntersect); }
  Status ResetClip();

  Status Clear(const Color& color);

  Status DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2);
  Status DrawLine(const Pen* pen, INT x1, INT y1, INT x2, INT y2);
  Status DrawLine(const Pen* pen, const PointF& a, const PointF& b) { return DrawLine(pen, a.X, a.Y, b.X, b.Y); }
  Status DrawLine(const Pen* pen, const Point& a, const Point& b) { return DrawLine(pen, a.X, a.Y, b.X, b.Y); }
  Status DrawLines(const Pen* pen, const PointF* points, INT count);
  Status DrawLines(const Pen* pen, const Point* points, INT count);
  Status DrawRectangle(const Pen* pen, REAL x, REAL y, REAL width, REAL height);
  Status DrawRectangle(const Pen* pen, INT x, INT y, INT width, INT height);
  Status DrawRectangle(const Pen* pen, const RectF& r) { return DrawRectangle(pen, r.X, r.Y, r.Width, r.Height); }
  Status DrawRectangle(const Pen* pen, const Rect& r) { return DrawRectangle(pen, r.X, r.Y, r.Width, r.Height); }
  Status DrawRectangles(const Pen* pen, const RectF* rects, INT count);
  Status DrawRectangles(const Pen* pen, const Rect* rects, INT count);
  Status FillRectangle(const Brush* brush, REAL x, REAL y, REAL width, REAL height);
  Status FillRectangle(const Brush* brush, INT x, INT y, INT width, INT height);
  Status FillRectangle(const Brush* brush, const RectF& r) { return FillRectangle(brush, r.X, r.Y, r.Width, r.Height); }
  Status FillRectangle(const Brush* brush, const Rect& r) { return FillRectangle(brush, r.X, r.Y, r.Width, r.Height); }
  Status FillRectangles(const Brush* brush, const RectF* rects, INT count);
  Status FillRectangles(const Brush* brush, const Rect* rects, INT count);
  Status DrawEllipse(const Pen* pen, REAL x, REAL y, REAL width, REAL height);
  Status DrawEllipse(const Pen* pen, INT x, INT y, INT width, INT height);
  Status DrawEllipse(const Pen* pen, const RectF& r) { return DrawEllipse(pen, r.X, r.Y, r.Width, r.Height); }
  Status DrawEllipse(const Pen* pen, const Rect& r) { return DrawEllipse(pen, r.X, r.Y, r.Width, r.Height); }
  Status FillEllipse(const Brush* brush, REAL x, REAL y, REAL width, REAL height);
  Status FillEllipse(const Brush* brush, INT x, INT y, INT width, INT height);
  Status FillEllipse(const Brush* brush, const RectF& r) { return FillEllipse(brush, r.X, r.Y, r.Width, r.Height); }
  Status FillEllipse(const Brush* brush, const Rect& r) { return FillEllipse(brush, r.X, r.Y, r.Width, r.Height); }
  Status DrawArc(const Pen* pen, REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle);
  Status DrawArc(const Pen* pen, INT x, INT y, INT width, INT height, REAL startAngle, REAL sweepAngle);
  Status DrawArc(const Pen* pen, const RectF& r, REAL start, REAL sweep) { return DrawArc(pen, r.X, r.Y, r.Width, r.Height, start, sweep); }
  Status DrawArc(const Pen* pen, const Rect& r, REAL start, REAL sweep) { return DrawArc(pen, r.X, r.Y, r.Width, r.Height, start, sweep); }
  Status DrawPie(const Pen* pen, REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle);
  Status DrawPie(const Pen* pen, INT x, INT y, INT width, INT height, REAL startAngle, REAL sweepAngle);
  Status DrawPie(const Pen* pen, const RectF& r, REAL start, REAL sweep) { return DrawPie(pen, r.X, r.Y, r.Width, r.Height, start, sweep); }
  Status DrawPie(const Pen* pen, const Rect& r, REAL start, REAL sweep) { return DrawPie(pen, r.X, r.Y, r.Width, r.Height, start, sweep); }
  Status FillPie(const Brush* brush, REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle);
  Status FillPie(const Brush* brush, INT x, INT y, INT width, INT height, REAL startAngle, REAL sweepAngle);
  Status FillPie(const Brush* brush, const RectF& r, REAL start, REAL sweep) { return FillPie(brush, r.X, r.Y, r.Width, r.Height, start, sweep); }
  Status FillPie(const Brush* brush, const Rect& r, REAL start, REAL sweep) { return FillPie(brush, r.X, r.Y, r.Width, r.Height, start, sweep); }
  Status DrawPolygon(const Pen* pen, const PointF* points, INT count);
  Status DrawPolygon(const Pen* pen, const Point* points, INT count);
  Status FillPolygon(const Brush* brush, const PointF* points, INT count, FillMode fillMode = FillModeAlternate);
  Status FillPolygon(const Brush* brush, const Point* points, INT count, FillMode fillMode = FillModeAlternate);
  Status DrawBezier(const Pen* pen, const PointF& p1, const PointF& p2, const PointF& p3, const PointF& p4);
  Status DrawPath(const Pen* pen, const GraphicsPath* path);
  Status FillPath(const Brush* brush, const GraphicsPath* path);

  // Pictures. Without a size, an image is drawn at its physical size: its pixels scaled by
  // this Graphics' DPI over the image's resolution, as on the platform. Source rectangles
  // are in `sourceUnit` (pixels, or physical units at the image's resolution).
  Status DrawImage(Image* image, REAL x, REAL y);
  Status DrawImage(Image* image, INT x, INT y);
  Status DrawImage(Image* image, const PointF& point) { return DrawImage(image, point.X, point.Y); }
  Status DrawImage(Image* image, const Point& point) { return DrawImage(image, point.X, point.Y); }
  Status DrawImage(Image* image, REAL x, REAL y, REAL width, REAL height);
  Status DrawImage(Image* image, INT x, INT y, INT width, INT height);
  Status DrawImage(Image* image, const RectF& r) { return DrawImage(image, r.X, r.Y, r.Width, r.Height); }
  Status DrawImage(Image* image, const Rect& r) { return DrawImage(image, r.X, r.Y, r.Width, r.Height); }
  // The parallelogram of three points: top left, top right, bottom left.
  Status DrawImage(Image* image, const PointF* points, INT count);
  Status DrawImage(Image* image, const Point* points, INT count);
  Status DrawImage(Image* image, REAL x, REAL y, REAL srcX, REAL srcY, REAL srcWidth, REAL srcHeight, Unit sourceUnit);
  Status DrawImage(Image* image, INT x, INT y, INT srcX, INT srcY, INT srcWidth, INT srcHeight, Unit sourceUnit);
  Status DrawImage(Image* image, const RectF& dest, REAL srcX, REAL srcY, REAL srcWidth, REAL srcHeight, Unit sourceUnit,
                   const ImageAttributes* attributes = nullptr, DrawImageAbort callback = nullptr,
                   void* callbackData = nullptr);
  Status DrawImage(Image* image, const Rect& dest, INT srcX, INT srcY, INT srcWidth, INT srcHeight, Unit sourceUnit,
                   const ImageAttributes* attributes = nullptr, DrawImageAbort callback = nullptr,
                   void* callbackData = nullptr);
  Status DrawImage(Image* image, const RectF& dest, const RectF& source, Unit sourceUnit,
                   const ImageAttributes* attributes = nullptr);

  // Text (UTF-16; a length of -1 means up to the zero). See StringFormat.h for layout.
  Status DrawString(const WCHAR* text, INT length, const Font* font, const RectF& layoutRect, const StringFormat* format,
                    const Brush* brush);
  Status DrawString(const WCHAR* text, INT length, const Font* font, const PointF& origin, const StringFormat* format,
                    const Brush* brush);
  Status DrawString(const WCHAR* text, INT length, const Font* font, const PointF& origin, const Brush* brush);
  Status MeasureString(const WCHAR* text, INT length, const Font* font, const RectF& layoutRect, const StringFormat* format,
                       RectF* boundingBox, INT* codepointsFitted = nullptr, INT* linesFilled = nullptr) const;
  Status MeasureString(const WCHAR* text, INT length, const Font* font, const PointF& origin, const StringFormat* format,
                       RectF* boundingBox) const;
  Status MeasureString(const WCHAR* text, INT length, const Font* font, const RectF& layoutRect, RectF* boundingBox) const;
  Status MeasureString(const WCHAR* text, INT length, const Font* font, const PointF& origin, RectF* boundingBox) const;
  Status MeasureString(const WCHAR* text, INT length, const Font* font, const SizeF& layoutSize, const StringFormat* format,
                       SizeF* size, INT* codepointsFitted = nullptr, INT* linesFilled = nullptr) const;

 private:
  friend class platform::CGdiplusDrawScope;

  struct Clip {
    double matrix[6];
    RectF rect;
    std::shared_ptr<GraphicsPath> path;  // instead of the rectangle when set
  };
  struct State {
    double world[6] = {1, 0, 0, 1, 0, 0};  // xx, yx, xy, yy, x0, y0
    std::vector<Clip> clips;
    SmoothingMode smoothing = SmoothingModeNone;
    TextRenderingHint textHint = TextRenderingHintSystemDefault;
    InterpolationMode interpolation = InterpolationModeBilinear;
    PixelOffsetMode pixelOffset = PixelOffsetModeNone;
    CompositingMode compositing = CompositingModeSourceOver;
    CompositingQuality compositingQuality = CompositingQualityDefault;
  };

  Status SetStatus(Status status) const;
  Status Ready() const;
  Status Transform(const double op[6], MatrixOrder order);
  Status StrokePath(const Pen* pen, const GraphicsPath& path);
  Status FillShape(const Brush* brush, const GraphicsPath& path);
  Status DrawImageCore(Image* image, const RectF& source, const PointF destination[3], const ImageAttributes* attributes);
  Status PaintText(const std::u16string& text, const Font* font, const RectF& layout, const StringFormat* format,
                   const Brush* brush);
  Status MeasureText(const std::u16string& text, const Font* font, const RectF& layout, const StringFormat* format,
                     RectF* box, INT* codepointsFitted, INT* linesFilled) const;

  std::shared_ptr<platform::CSurface> m_surface;
  POINT m_origin{0, 0};
  RECT m_deviceClip{0, 0, 0, 0};
  bool m_monochrome = false;
  HDC m_dc = nullptr;
  HDC m_lentDc = nullptr;
  HBITMAP m_lentBitmap = nullptr;
  HGDIOBJ m_lentPrevious = nullptr;
  State m_state;
  std::vector<std::pair<GraphicsState, State>> m_saved;
  GraphicsState m_nextState = 1;
  mutable Status m_lastStatus = Ok;
};

}  // namespace Gdiplus
