// Small pictures for the kit's image and surface tests: raw records, PNG bytes, GIF files
// assembled byte by byte, and a surface reference DC.
#pragma once

#include <memory>
#include <vector>

#include "foundation/gui/GUIEXDC.h"
#include "foundation/gui/GUIEXImageHelpers.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Gdiplus.h"

namespace kit_test {

// A surface's pixels, row by row.
inline std::vector<COLORREF> SurfacePixels(COM_GUI_EX::CGUIEXDC& surface) {
  std::vector<COLORREF> out;
  const CSize size = surface.GetSize();
  for (int y = 0; y < size.cy; ++y)
    for (int x = 0; x < size.cx; ++x) out.push_back(surface.GetDC()->GetPixel(x, y));
  return out;
}

inline void PutU32(std::vector<BYTE>& out, DWORD value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<BYTE>(value >> (8 * i)));
}
inline void PutU16(std::vector<BYTE>& out, WORD value) {
  out.push_back(static_cast<BYTE>(value));
  out.push_back(static_cast<BYTE>(value >> 8));
}

// An image record: header, the rows as given, and the three bytes of slack.
inline std::vector<BYTE> Record(DWORD sizeField, DWORD width, DWORD height, DWORD format, const std::vector<BYTE>& rows,
                                bool slack = true) {
  std::vector<BYTE> out;
  PutU32(out, sizeField);
  PutU32(out, width);
  PutU32(out, height);
  PutU32(out, format);
  out.insert(out.end(), rows.begin(), rows.end());
  if (slack) out.insert(out.end(), 3, 0xEE);
  return out;
}

// A 32-bit ARGB bitmap filled with one colour per pixel from `colours` (row by row).
inline std::unique_ptr<Gdiplus::Bitmap> Picture(int width, int height, const std::vector<Gdiplus::ARGB>& colours) {
  auto bitmap = std::make_unique<Gdiplus::Bitmap>(width, height, Gdiplus::PixelFormat32bppARGB);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      bitmap->SetPixel(x, y, Gdiplus::Color(colours[static_cast<size_t>((y * width + x) % colours.size())]));
  return bitmap;
}

// One frame of a GIF: every pixel the same index of the four-colour table, shown for
// `delay` hundredths of a second.
struct GifFrame {
  BYTE index;
  WORD delay;
};

// LZW data that never grows the code width: a clear code after every two pixels keeps
// the table short, so every code is 3 bits (minimum code size 2).
inline std::vector<BYTE> UncompressedLzw(BYTE index, int pixels) {
  std::vector<int> codes;
  for (int i = 0; i < pixels; ++i) {
    if (i % 2 == 0) codes.push_back(4);
    codes.push_back(index);
  }
  codes.push_back(5);
  std::vector<BYTE> packed;
  unsigned bits = 0, count = 0;
  for (int code : codes) {
    bits |= static_cast<unsigned>(code) << count;
    count += 3;
    while (count >= 8) {
      packed.push_back(static_cast<BYTE>(bits));
      bits >>= 8;
      count -= 8;
    }
  }
  if (count) packed.push_back(static_cast<BYTE>(bits));
  return packed;
}

// Colours of the table: 0 red, 1 green, 2 blue, 3 white.
inline std::vector<BYTE> Gif(WORD width, WORD height, const std::vector<GifFrame>& frames) {
  std::vector<BYTE> out = {'G', 'I', 'F', '8', '9', 'a'};
  PutU16(out, width);
  PutU16(out, height);
  out.insert(out.end(), {0x81, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255});
  for (const GifFrame& frame : frames) {
    out.insert(out.end(), {0x21, 0xF9, 0x04, 0x00});
    PutU16(out, frame.delay);
    out.insert(out.end(), {0, 0, 0x2C, 0, 0, 0, 0});
    PutU16(out, width);
    PutU16(out, height);
    out.insert(out.end(), {0x00, 0x02});
    std::vector<BYTE> data = UncompressedLzw(frame.index, width * height);
    for (size_t at = 0; at < data.size(); at += 255) {
      size_t n = std::min<size_t>(255, data.size() - at);
      out.push_back(static_cast<BYTE>(n));
      out.insert(out.end(), data.begin() + static_cast<long>(at), data.begin() + static_cast<long>(at + n));
    }
    out.push_back(0);
  }
  out.push_back(0x3B);
  return out;
}

// The desktop DC as the reference that surfaces are made compatible with (a fresh memory DC
// would make them monochrome, as on the platform).
class DesktopDC {
 public:
  DesktopDC() { m_dc.Attach(GetDC(nullptr)); }
  ~DesktopDC() { ReleaseDC(nullptr, m_dc.Detach()); }
  CDC* get() { return &m_dc; }

 private:
  CDC m_dc;
};

}  // namespace kit_test
