// Writes GDI pixels onto a surface through a mix mode (SetROP2), clipped, at a DC's origin.
// GDI pixels are opaque; on a monochrome bitmap colours become black or white first.
#pragma once

#include <cstdint>

#include "platform/gdi/GdiTypes.h"

namespace platform {

class CSurface;

// Bitwise mix of pen and screen words by an R2_ mode; the alpha byte comes out 0xFF.
std::uint32_t MixPixel(int rop2, std::uint32_t pen, std::uint32_t screen);
// Bitwise ternary raster operation (the truth-table byte of a blit's ROP code).
std::uint32_t RasterPixel(BYTE table, std::uint32_t pattern, std::uint32_t source, std::uint32_t dest);
// The black or white a monochrome bitmap keeps for a pixel.
std::uint32_t MonochromePixel(std::uint32_t pixel);

class CPixelPainter {
 public:
  CPixelPainter(CSurface& surface, const RECT& clip, POINT origin, int rop2, bool monochrome);

  // Logical coordinates.
  void Plot(LONG x, LONG y, COLORREF color);
  void Span(LONG y, LONG left, LONG right, COLORREF color);
  // The surface word `color` paints here, worked out once for many PlotPixel calls.
  std::uint32_t PenPixel(COLORREF color) const { return SourcePixel(color); }
  void PlotPixel(LONG x, LONG y, std::uint32_t pen);
  // The logical rows [top, bottom) the clip lets through.
  void LogicalRows(LONG& top, LONG& bottom) const {
    top = m_clip.top - m_origin.y;
    bottom = m_clip.bottom - m_origin.y;
  }
  // The logical columns [left, right) the clip lets through.
  void LogicalColumns(LONG& left, LONG& right) const {
    left = m_clip.left - m_origin.x;
    right = m_clip.right - m_origin.x;
  }

 private:
  std::uint32_t SourcePixel(COLORREF color) const;

  CSurface& m_surface;
  RECT m_clip;
  POINT m_origin;
  int m_rop2;
  bool m_monochrome;
};

}  // namespace platform
