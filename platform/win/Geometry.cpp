/*
 * Orders, intersects and joins rectangles, and offers free functions over plain RECT pointers.
 * Those that combine, move or grow a rectangle work in a local CRect and store it only when done,
 * so the output may be the same rectangle as an input. A null pointer makes them return FALSE and
 * write nothing.
 */
#include "platform/win/Geometry.h"

#include <algorithm>
#include <utility>

void CRect::NormalizeRect() {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
}

bool CRect::IntersectRect(const RECT& a, const RECT& b) {
  const CRect first(a);
  const CRect second(b);
  if (first.IsRectEmpty() || second.IsRectEmpty()) {
    SetRectEmpty();
    return false;
  }
  // The overlap runs from the larger left and top to the smaller right and bottom: (0,0,10,10) and
  // (5,5,20,20) give (5,5,10,10). Rectangles that only touch come out with zero width or height.
  SetRect(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom));
  if (IsRectEmpty()) {
    SetRectEmpty();
    return false;
  }
  return true;
}

bool CRect::UnionRect(const RECT& a, const RECT& b) {
  const CRect first(a);
  const CRect second(b);
  if (first.IsRectEmpty() && second.IsRectEmpty()) {
    SetRectEmpty();
    return false;
  }
  // An empty operand must not stretch the result: joining (0,0,0,0) with (5,5,9,9) gives the
  // latter, not (0,0,9,9).
  if (first.IsRectEmpty()) {
    *this = second;
    return true;
  }
  if (second.IsRectEmpty()) {
    *this = first;
    return true;
  }
  SetRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom));
  return true;
}

BOOL PtInRect(const RECT* rect, POINT point) { return rect && CRect(*rect).PtInRect(point) ? TRUE : FALSE; }

BOOL IntersectRect(RECT* out, const RECT* a, const RECT* b) {
  if (!out || !a || !b) return FALSE;
  CRect result;
  const bool overlaps = result.IntersectRect(*a, *b);
  *out = result;
  return overlaps ? TRUE : FALSE;
}

BOOL UnionRect(RECT* out, const RECT* a, const RECT* b) {
  if (!out || !a || !b) return FALSE;
  CRect result;
  const bool nonEmpty = result.UnionRect(*a, *b);
  *out = result;
  return nonEmpty ? TRUE : FALSE;
}

// Null counts as empty.
BOOL IsRectEmpty(const RECT* rect) { return !rect || CRect(*rect).IsRectEmpty() ? TRUE : FALSE; }

BOOL SetRect(RECT* rect, int left, int top, int right, int bottom) {
  if (!rect) return FALSE;
  *rect = RECT{left, top, right, bottom};
  return TRUE;
}

BOOL OffsetRect(RECT* rect, int dx, int dy) {
  if (!rect) return FALSE;
  CRect moved(*rect);
  moved.OffsetRect(dx, dy);
  *rect = moved;
  return TRUE;
}

BOOL InflateRect(RECT* rect, int dx, int dy) {
  if (!rect) return FALSE;
  CRect grown(*rect);
  grown.InflateRect(dx, dy);
  *rect = grown;
  return TRUE;
}
