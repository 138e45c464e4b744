// A transparent 32-bit picture to draw one kit picture on, with the few strokes the kit's
// flat look is made of: rounded boxes with a border, circles, polygons and round-capped
// lines, flat or with a gentle top-to-bottom gradient. Drawn anti-aliased with pixel edges
// on whole coordinates, so a box on whole coordinates has crisp sides.
#pragma once

#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/gdi/Gdiplus.h"

// A fill: one colour, or a gradient from `top` to `bottom` (left to right when across).
struct KitFill {
  Gdiplus::ARGB top;
  Gdiplus::ARGB bottom;
  bool across = false;
};
inline KitFill Flat(Gdiplus::ARGB colour) { return {colour, colour, false}; }

class CKitCanvas {
 public:
  CKitCanvas(int width, int height);
  CKitCanvas(const CKitCanvas&) = delete;
  CKitCanvas& operator=(const CKitCanvas&) = delete;

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  Gdiplus::Bitmap& Bitmap() { return *m_bitmap; }
  Gdiplus::Graphics& Graphics() { return *m_graphics; }

  // A box whose border of `borderWidth` lies inside the rectangle; no border when 0.
  void RoundBox(const Gdiplus::RectF& r, float radius, const KitFill& fill, Gdiplus::ARGB border, float borderWidth);
  void Circle(const Gdiplus::RectF& r, const KitFill& fill, Gdiplus::ARGB border, float borderWidth);
  void Polygon(std::initializer_list<Gdiplus::PointF> points, Gdiplus::ARGB fill);
  void Line(float x1, float y1, float x2, float y2, Gdiplus::ARGB colour, float width);
  void Arc(const Gdiplus::RectF& r, float start, float sweep, Gdiplus::ARGB colour, float width);
  void Box(const Gdiplus::RectF& r, Gdiplus::ARGB colour);
  // One line of text in the kit's sans-serif face, `size` pixels high, centred in the
  // rectangle or left-aligned and centred vertically.
  void Text(const Gdiplus::RectF& r, const char16_t* text, float size, Gdiplus::ARGB colour, bool bold,
            bool centred = true);

  // The picture as PNG file bytes.
  std::vector<BYTE> Png();
  // The picture as BMP file bytes (a toolbar's image well).
  std::vector<BYTE> Bmp();

 private:
  std::unique_ptr<Gdiplus::Brush> MakeBrush(const Gdiplus::RectF& r, const KitFill& fill) const;

  int m_width;
  int m_height;
  std::unique_ptr<Gdiplus::Bitmap> m_bitmap;
  std::unique_ptr<Gdiplus::Graphics> m_graphics;
};

Gdiplus::RectF Inset(const Gdiplus::RectF& r, float by);
