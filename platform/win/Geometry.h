// Rectangles, points and sizes with the members the system calls. Right and bottom edges
// are exclusive, as on the desktop platform.
#pragma once

#include "platform/win/WinTypes.h"

// A POINT with no fields of its own, so it can be copied to or built from a plain POINT without
// losing anything.
class CPoint : public POINT {
 public:
  CPoint() : POINT{0, 0} {}
  CPoint(LONG xValue, LONG yValue) : POINT{xValue, yValue} {}
  CPoint(const POINT& point) : POINT(point) {}  // NOLINT: converts as the framework does

  void Offset(LONG dx, LONG dy) { x += dx, y += dy; }
  bool operator==(const POINT& other) const { return x == other.x && y == other.y; }
  CPoint operator+(const POINT& other) const { return {x + other.x, y + other.y}; }
  CPoint operator-(const POINT& other) const { return {x - other.x, y - other.y}; }
};

class CSize : public SIZE {
 public:
  CSize() : SIZE{0, 0} {}
  CSize(LONG width, LONG height) : SIZE{width, height} {}
  CSize(const SIZE& size) : SIZE(size) {}  // NOLINT

  bool operator==(const SIZE& other) const { return cx == other.cx && cy == other.cy; }
};

// Stores the four edges only; width, height and centre are computed on each call. No constructor
// or setter orders the edges, so a rectangle may be inverted, with negative Width or Height, until
// NormalizeRect is called.
class CRect : public RECT {
 public:
  CRect() : RECT{0, 0, 0, 0} {}
  CRect(LONG l, LONG t, LONG r, LONG b) : RECT{l, t, r, b} {}
  CRect(const RECT& rect) : RECT(rect) {}  // NOLINT
  // The size is added to the corner, so the far edges stay exclusive: (10,10) with size 5 by 5
  // covers 10 to 14 each way.
  CRect(POINT topLeft, SIZE size) : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy} {}

  LONG Width() const { return right - left; }
  LONG Height() const { return bottom - top; }
  CSize Size() const { return {Width(), Height()}; }
  CPoint TopLeft() const { return {left, top}; }
  CPoint BottomRight() const { return {right, bottom}; }
  // Halves round toward zero: edges -3 and 0 give -1.
  CPoint CenterPoint() const { return {(left + right) / 2, (top + bottom) / 2}; }

  // Inverted rectangles count as empty too, while IsRectNull asks for four zeros: (5,5,5,9) is
  // empty but not null.
  bool IsRectEmpty() const { return right <= left || bottom <= top; }
  bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  // With the far edges left out, a point on the border of two adjoining rectangles lies in just
  // one of them, and an empty rectangle holds none.
  bool PtInRect(POINT point) const { return point.x >= left && point.x < right && point.y >= top && point.y < bottom; }

  void SetRect(LONG l, LONG t, LONG r, LONG b) { left = l, top = t, right = r, bottom = b; }
  void SetRectEmpty() { SetRect(0, 0, 0, 0); }
  void OffsetRect(LONG dx, LONG dy) { left += dx, right += dx, top += dy, bottom += dy; }
  void OffsetRect(POINT delta) { OffsetRect(delta.x, delta.y); }
  // Both opposite sides move, so a dx of 2 widens the rectangle by 4. Negative amounts shrink it
  // and can invert it.
  void InflateRect(LONG dx, LONG dy) { left -= dx, right += dx, top -= dy, bottom += dy; }
  void InflateRect(LONG l, LONG t, LONG r, LONG b) { left -= l, top -= t, right += r, bottom += b; }
  void DeflateRect(LONG dx, LONG dy) { InflateRect(-dx, -dy); }
  void DeflateRect(LONG l, LONG t, LONG r, LONG b) { InflateRect(-l, -t, -r, -b); }
  void MoveToXY(LONG x, LONG y) { OffsetRect(x - left, y - top); }
  // Puts the edges in order, so that left <= right and top <= bottom.
  void NormalizeRect();
  // Both return false and leave an empty rectangle when the result is empty, as the
  // platform does.
  bool IntersectRect(const RECT& a, const RECT& b);
  bool UnionRect(const RECT& a, const RECT& b);

  bool operator==(const RECT& other) const {
    return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
  }
  bool operator!=(const RECT& other) const { return !(*this == other); }
};

BOOL PtInRect(const RECT* rect, POINT point);
BOOL IntersectRect(RECT* out, const RECT* a, const RECT* b);
BOOL UnionRect(RECT* out, const RECT* a, const RECT* b);
BOOL IsRectEmpty(const RECT* rect);
BOOL SetRect(RECT* rect, int left, int top, int right, int bottom);
BOOL OffsetRect(RECT* rect, int dx, int dy);
BOOL InflateRect(RECT* rect, int dx, int dy);
