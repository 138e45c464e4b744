// A pen's pixels along one figure: the style pattern for cosmetic pens (continuing from one
// part of the figure to the next), the round nib for wide pens, gaps in the background colour
// when the background mode is OPAQUE. Pixels are collected first and painted once each, so a
// mix mode such as R2_NOT never meets the same pixel twice within a figure.
#pragma once

#include <vector>

#include "platform/gdi/GdiTypes.h"

namespace platform {

class CPixelPainter;
struct DcState;

class CPenStroke {
 public:
  explicit CPenStroke(const DcState& state);

  bool Draws() const { return m_draws; }
  // Path pixels in drawing order.
  void Add(const std::vector<POINT>& path);
  void Add(POINT point);
  // Path pixels that can paint nothing: the pen's pattern moves on as if they were drawn.
  void Skip(long count);
  // A nib wider than the clip can show is drawn as the widest that shows the same from within
  // it (see the .cpp): a damaged file's pen millions of pixels wide costs what the clip does.
  void HoldToClip(const CPixelPainter& painter);
  // How far from a path pixel the pen can paint.
  LONG Reach() const;
  void Paint(CPixelPainter& painter);

 private:
  void PaintNibs(CPixelPainter& painter);
  bool NibCoversClip(POINT centre, LONG top, LONG bottom, LONG left, LONG right) const;

  struct Dot {
    POINT point;
    bool gap;  // painted in the background colour
  };

  bool m_draws;
  int m_width;
  COLORREF m_color;
  COLORREF m_gapColor;
  bool m_paintGaps;
  const std::vector<int>* m_pattern;  // null for solid
  long m_position = 0;
  std::vector<Dot> m_dots;       // cosmetic pens
  std::vector<POINT> m_centres;  // wide pens: where the nib was set down
};

}  // namespace platform
