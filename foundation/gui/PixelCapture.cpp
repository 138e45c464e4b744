/*
 * Captures screen regions as 5-6-5 pixels between a Begin and an End call. Each capture first
 * tries to read the source surface directly, and otherwise blits into the bitmap that Begin made
 * and converts from there. Begin fixes the region size and colour order for the captures that
 * follow.
 */
#include "foundation/gui/PixelCapture.h"

#include <climits>

#include "foundation/gui/PixelExport.h"
#include "platform/gdi/GdiDraw.h"
#include "platform/gdi/Gdiplus.h"
#include "platform/win/LastError.h"

namespace COM_GUI_EX {

CPixelCapture::CPixelCapture() = default;

CPixelCapture::~CPixelCapture() { EndPixelCapture(); }

BOOL CPixelCapture::BeginPixelCapture(int w, int h, int rotation, int blueHigh) {
  EndPixelCapture();
  // The old capture is already closed here, so a refused size leaves none open. The limit also
  // keeps the byte count in CapturePixels565 within an int.
  if (w <= 0 || h <= 0 || static_cast<long long>(w) * h * 2 > INT_MAX) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  m_bitmap = std::make_unique<Gdiplus::Bitmap>(w, h, Gdiplus::PixelFormat32bppARGB);
  // 450 counts as 90, while 180 and negative angles leave the size alone. For 90, a 320 × 240
  // request becomes a region 240 wide and 320 high, which is why the size is read back from the
  // bitmap below.
  const int angle = rotation % 360;
  if (angle == 90 || angle == 270) m_bitmap->RotateFlip(angle == 90 ? Gdiplus::Rotate90FlipNone : Gdiplus::Rotate270FlipNone);
  m_graphics = std::make_unique<Gdiplus::Graphics>(m_bitmap.get());
  m_width = static_cast<int>(m_bitmap->GetWidth());
  m_height = static_cast<int>(m_bitmap->GetHeight());
  m_blueHigh = blueHigh;
  return TRUE;
}

BOOL CPixelCapture::CapturePixels565(HDC source, WORD* buffer, int bufferBytes, int x, int y) {
  if (!IsOpen()) {
    SetLastError(ERROR_INVALID_FUNCTION);
    return FALSE;
  }
  if (!buffer || bufferBytes < m_width * m_height * 2) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  // A plain copy of an opaque surface's rows; the bitmap only for what that cannot serve.
  if (ReadSurfaceRGB565(source, x, y, m_width, m_height, m_blueHigh, reinterpret_cast<BYTE*>(buffer))) return TRUE;
  HDC dc = m_graphics->GetHDC();
  if (!dc) {
    SetLastError(ERROR_BUSY);
    return FALSE;
  }
  const BOOL copied = BitBlt(dc, 0, 0, m_width, m_height, source, x, y, SRCCOPY);
  // Released before the result is tested, so no path leaves the graphics busy for the next
  // capture.
  m_graphics->ReleaseHDC(dc);
  if (!copied) return FALSE;

  const Gdiplus::Rect region(0, 0, m_width, m_height);
  Gdiplus::BitmapData locked{};
  if (m_bitmap->LockBits(&region, Gdiplus::ImageLockModeRead, Gdiplus::PixelFormat24bppRGB, &locked) != Gdiplus::Ok) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  // The locked rows may be padded, so the stride is passed along with the width; the pixels must
  // be read before UnlockBits.
  WriteRGB565(static_cast<const BYTE*>(locked.Scan0), locked.Stride, m_width, m_height, m_blueHigh,
              reinterpret_cast<BYTE*>(buffer));
  m_bitmap->UnlockBits(&locked);
  return TRUE;
}

void CPixelCapture::EndPixelCapture() {
  // The graphics draws on the bitmap, so it goes first. Calling this with nothing open is
  // harmless.
  m_graphics.reset();
  m_bitmap.reset();
  m_width = 0;
  m_height = 0;
  m_blueHigh = 0;
}

}  // namespace COM_GUI_EX
