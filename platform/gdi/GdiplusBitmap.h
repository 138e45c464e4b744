// Gdiplus::Bitmap: a picture in memory, drawn on through Graphics::FromImage and read and
// written pixel by pixel or through LockBits.
//
// Storage is the drawing layer's CSurface (Surface.h): straight alpha for 32bppARGB and the
// other formats with alpha, premultiplied for 32bppPARGB, opaque for formats without alpha.
// Every format is stored in 32 bits per pixel; GetPixelFormat reports the format the bitmap
// was made with or decoded from. LockBits converts (LockedPixels.h): 16bppRGB555/565/
// ARGB1555, 24bppRGB, 32bppRGB, 32bppARGB and 32bppPARGB; other formats are refused with
// InvalidParameter.
#pragma once

#include <vector>

#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/GdiplusImage.h"

namespace Gdiplus {

class Bitmap : public Image {
 public:
  Bitmap(INT width, INT height, PixelFormat format = PixelFormat32bppARGB);
  Bitmap(const WCHAR* filename, BOOL useEmbeddedColorManagement = FALSE);
  Bitmap(IStream* stream, BOOL useEmbeddedColorManagement = FALSE);
  // A copy of a GDI bitmap's pixels (32bppRGB); the palette is not used.
  Bitmap(HBITMAP bitmap, HPALETTE palette);
  // A DIB given as header (with colour table or masks) and separate bits, as in a DIB
  // section; 32-bit BI_RGB pixels are taken as 32bppRGB (their fourth byte ignored).
  Bitmap(const BITMAPINFO* info, void* bits);
  // An RT_BITMAP resource by name or MAKEINTRESOURCE id.
  Bitmap(HINSTANCE module, const WCHAR* bitmapName);
  ~Bitmap() override;

  static Bitmap* FromFile(const WCHAR* filename, BOOL useEmbeddedColorManagement = FALSE);
  static Bitmap* FromStream(IStream* stream, BOOL useEmbeddedColorManagement = FALSE);
  static Bitmap* FromHBITMAP(HBITMAP bitmap, HPALETTE palette);
  static Bitmap* FromBITMAPINFO(const BITMAPINFO* info, void* bits);
  static Bitmap* FromResource(HINSTANCE module, const WCHAR* bitmapName);

  Bitmap* Clone(const Rect& rect, PixelFormat format) const;
  Bitmap* Clone(INT x, INT y, INT width, INT height, PixelFormat format) const;
  Bitmap* Clone(const RectF& rect, PixelFormat format) const;
  Bitmap* Clone(REAL x, REAL y, REAL width, REAL height, PixelFormat format) const;

  Status GetPixel(INT x, INT y, Color* color) const;
  Status SetPixel(INT x, INT y, const Color& color);
  Status SetResolution(REAL dpiX, REAL dpiY);

  // One lock at a time (WrongState otherwise). With ImageLockModeUserInputBuf the caller's
  // Scan0 and Stride are used; otherwise the bitmap lends a buffer until UnlockBits, which
  // writes the rows back when the lock asked for ImageLockModeWrite.
  Status LockBits(const Rect* rect, UINT flags, PixelFormat format, BitmapData* data);
  Status UnlockBits(BitmapData* data);

  // An opaque 32-bit GDI bitmap of the picture composited over `background`.
  Status GetHBITMAP(const Color& background, HBITMAP* bitmap);

 private:
  Bitmap();
  void LoadBitmapInfo(const BITMAPINFO* info, const void* bits);

  struct Lock {
    Rect rect;
    UINT flags = 0;
    PixelFormat format = PixelFormatUndefined;
    BYTE* scan0 = nullptr;
    INT stride = 0;
    std::vector<BYTE> buffer;
  };
  Lock m_lock;
};

}  // namespace Gdiplus
