/*
 * Combines pen, pattern, source and screen words bit by bit and writes the result to a surface.
 * CPixelPainter moves logical coordinates by the origin and then clips them in surface
 * coordinates, so the clip must lie inside the surface: it is the only bounds check before a row
 * is written.
 */
#include "platform/gdi/PixelPainter.h"

#include <algorithm>

#include "platform/gdi/Surface.h"

namespace platform {

std::uint32_t MixPixel(int rop2, std::uint32_t pen, std::uint32_t screen) {
  // The mode less one is a truth table with one bit for each pairing of pen and screen. R2_NOT is
  // 6, so table 5 picks both terms with ~screen, which together invert the screen whatever the
  // pen.
  unsigned table = static_cast<unsigned>(rop2 - 1) & 0xF;
  std::uint32_t result = 0;
  if (table & 1) result |= ~pen & ~screen;
  if (table & 2) result |= ~pen & screen;
  if (table & 4) result |= pen & ~screen;
  if (table & 8) result |= pen & screen;
  return result | 0xFF000000u;
}

std::uint32_t RasterPixel(BYTE table, std::uint32_t pattern, std::uint32_t source, std::uint32_t dest) {
  std::uint32_t result = 0;
  for (int bit = 0; bit < 8; ++bit) {
    if (!(table & (1 << bit))) continue;
    // The bit's number spells out its inputs: 4 for pattern, 2 for source, 1 for dest. Table 0xCC
    // has bits 2, 3, 6 and 7, those with source set, so the result is the source.
    result |= ((bit & 4) ? pattern : ~pattern) & ((bit & 2) ? source : ~source) & ((bit & 1) ? dest : ~dest);
  }
  return result | 0xFF000000u;
}

std::uint32_t MonochromePixel(std::uint32_t pixel) {
  std::uint32_t sum = ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF);
  // The threshold is an unweighted mean of 128: 0x808080 sums to 384 and turns white, 0x7F7F7F to
  // 381 and turns black.
  return sum >= 384 ? 0xFFFFFFFFu : 0xFF000000u;
}

CPixelPainter::CPixelPainter(CSurface& surface, const RECT& clip, POINT origin, int rop2, bool monochrome)
    : m_surface(surface), m_clip(clip), m_origin(origin), m_rop2(rop2), m_monochrome(monochrome) {}

std::uint32_t CPixelPainter::SourcePixel(COLORREF color) const {
  std::uint32_t pixel = PixelFromColor(color);
  return m_monochrome ? MonochromePixel(pixel) : pixel;
}

void CPixelPainter::Plot(LONG x, LONG y, COLORREF color) { Span(y, x, x + 1, color); }

// Takes a word from PenPixel, which has already applied the monochrome rule; it is not applied
// again here.
void CPixelPainter::PlotPixel(LONG x, LONG y, std::uint32_t pen) {
  x += m_origin.x;
  y += m_origin.y;
  if (x < m_clip.left || x >= m_clip.right || y < m_clip.top || y >= m_clip.bottom || m_rop2 == R2_NOP) return;
  std::uint32_t* at = m_surface.Row(y) + x;
  *at = m_rop2 == R2_COPYPEN ? pen : MixPixel(m_rop2, pen, *at);
}

void CPixelPainter::Span(LONG y, LONG left, LONG right, COLORREF color) {
  y += m_origin.y;
  if (y < m_clip.top || y >= m_clip.bottom) return;
  left = std::max(left + m_origin.x, m_clip.left);
  right = std::min(right + m_origin.x, m_clip.right);
  if (left >= right || m_rop2 == R2_NOP) return;
  std::uint32_t pen = SourcePixel(color);
  std::uint32_t* row = m_surface.Row(y);
  if (m_rop2 == R2_COPYPEN) {
    std::fill(row + left, row + right, pen);
    return;
  }
  for (LONG x = left; x < right; ++x) row[x] = MixPixel(m_rop2, pen, row[x]);
}

}  // namespace platform
