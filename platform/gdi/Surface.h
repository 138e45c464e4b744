// The one pixel store of the drawing layer: GDI bitmaps and DIB sections, window surfaces, the
// desktop and (built on it) GDI+ bitmaps all keep their pixels in a CSurface.
//
// Pixels are 32-bit words 0xAARRGGBB in the machine's order (bytes B, G, R, A in memory), the
// layout of both a 32-bit DIB and Cairo's ARGB32 image format, so Cairo draws straight into
// the store and a DIB section's bits are the store itself. Rows are addressed top-down
// through Row(y); in memory they run top-down, or bottom-up for a bottom-up DIB section
// (Pitch() < 0), never padded: Stride() is always Width() × 4.
//
// What the alpha byte means is the surface's AlphaForm:
//  - Opaque: GDI's own pixels (compatible bitmaps, DIB sections, windows, the desktop). The
//    alpha byte is always 0xFF, so straight and premultiplied readings are the same word; GDI
//    writes 0xFF into it, and GDI+ drawing on such a surface must leave it 0xFF (ForceOpaque).
//  - Premultiplied: Cairo's own form (GDI+ 32bppPARGB bitmaps).
//  - Straight: GDI+ 32bppARGB bitmaps, which LockBits must hand out and take back byte for
//    byte. Cairo cannot draw on straight pixels, so drawing goes through a
//    CPremultipliedScope, which restores every pixel the drawing did not change exactly.
//
// A surface is used by one thread at a time (like the DC or bitmap that holds it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/win/WinTypes.h"

typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo cairo_t;

namespace platform {

enum class AlphaForm { Opaque, Premultiplied, Straight };

class CSurface {
 public:
  // Null for a size below 1 or too large to allocate. Opaque surfaces start black (0xFF000000),
  // the others transparent (0); an uncleared one starts with whatever its memory held, for a
  // caller that paints every pixel before it reads any.
  static std::shared_ptr<CSurface> Create(int width, int height, AlphaForm form = AlphaForm::Opaque,
                                          bool bottomUp = false, bool cleared = true);
  ~CSurface();
  CSurface(const CSurface&) = delete;
  CSurface& operator=(const CSurface&) = delete;

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  int Stride() const { return m_width * 4; }
  // Bytes from row y to row y + 1 in memory: negative for bottom-up storage.
  std::ptrdiff_t Pitch() const { return m_bottomUp ? -Stride() : Stride(); }
  bool IsBottomUp() const { return m_bottomUp; }
  AlphaForm Form() const { return m_form; }
  // The lowest address of the pixels, as a DIB's bits pointer: for bottom-up storage this is
  // the bottom row.
  BYTE* Bits() { return m_bits.get(); }
  const BYTE* Bits() const { return m_bits.get(); }
  std::size_t ByteSize() const { return static_cast<std::size_t>(Stride()) * m_height; }

  std::uint32_t* Row(int y) { return reinterpret_cast<std::uint32_t*>(m_bits.get() + RowOffset(y)); }
  const std::uint32_t* Row(int y) const {
    return reinterpret_cast<const std::uint32_t*>(m_bits.get() + RowOffset(y));
  }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }
  // The stored word; 0 outside the surface.
  std::uint32_t PixelAt(int x, int y) const { return Contains(x, y) ? Row(y)[x] : 0; }

  // Sets the alpha byte of every pixel of the rectangle (clipped to the surface) to 0xFF.
  void ForceOpaque(const RECT& rect);
  void Fill(std::uint32_t pixel);

  // A Cairo context on the pixels, with a flip for bottom-up storage so that Cairo's y runs
  // down the picture. The caller destroys it; a context for a Straight surface is refused
  // (null): use CPremultipliedScope. Pixels written directly are made known to Cairo here,
  // and Cairo's drawing is in the pixels once the context is destroyed.
  cairo_t* CreateCairo();
  // Destroys a context from CreateCairo and makes its drawing visible in the pixels.
  void FinishCairo(cairo_t* context);
  // The Cairo image surface over the memory block (bottom-up storage appears upside down).
  cairo_surface_t* CairoSurface() const { return m_cairo; }

 private:
  friend class CPremultipliedScope;
  CSurface(int width, int height, AlphaForm form, bool bottomUp, bool cleared);
  std::ptrdiff_t RowOffset(int y) const {
    int memoryRow = m_bottomUp ? m_height - 1 - y : y;
    return static_cast<std::ptrdiff_t>(memoryRow) * Stride();
  }

  int m_width;
  int m_height;
  AlphaForm m_form;
  bool m_bottomUp;
  std::unique_ptr<BYTE[]> m_bits;
  cairo_surface_t* m_cairo = nullptr;
};

// Premultiplies a Straight surface for the scope's length and straightens it afterwards;
// pixels whose premultiplied word the drawing left alone get their original straight word
// back, so nothing is lost outside what was drawn. On other forms it does nothing.
class CPremultipliedScope {
 public:
  explicit CPremultipliedScope(CSurface& surface);
  ~CPremultipliedScope();
  CPremultipliedScope(const CPremultipliedScope&) = delete;
  CPremultipliedScope& operator=(const CPremultipliedScope&) = delete;

 private:
  CSurface& m_surface;
  std::vector<std::uint32_t> m_original;
};

// Conversions between the two readings of a 32-bit pixel (0xAARRGGBB).
std::uint32_t PremultiplyPixel(std::uint32_t straight);
std::uint32_t UnpremultiplyPixel(std::uint32_t premultiplied);

// GDI's colour (0x00BBGGRR) as an opaque pixel, and back.
constexpr std::uint32_t PixelFromColor(COLORREF color) {
  return 0xFF000000u | ((color & 0xFFu) << 16) | (color & 0xFF00u) | ((color >> 16) & 0xFFu);
}
constexpr COLORREF ColorFromPixel(std::uint32_t pixel) {
  return ((pixel >> 16) & 0xFFu) | (pixel & 0xFF00u) | ((pixel & 0xFFu) << 16);
}

}  // namespace platform
