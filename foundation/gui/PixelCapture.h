// Repeated 5-6-5 captures of one region size from a surface, as an animation's frames are
// taken one after the other: the capture bitmap and its graphics are made once and serve
// every frame until End.
#pragma once

#include <memory>

#include "platform/gdi/GdiTypes.h"

namespace Gdiplus {
class Bitmap;
class Graphics;
}  // namespace Gdiplus

namespace COM_GUI_EX {

class CPixelCapture {
 public:
  CPixelCapture();
  ~CPixelCapture();
  CPixelCapture(const CPixelCapture&) = delete;
  CPixelCapture& operator=(const CPixelCapture&) = delete;

  // Opens the capture for regions of w × h; a capture already open is closed first. The
  // rotation turns the still empty capture bitmap, so 90 and 270 make the region h wide and
  // w tall and no captured pixels are turned.
  BOOL BeginPixelCapture(int w, int h, int rotation, int blueHigh);
  // Copies the region at (x, y) of the source DC into the buffer as a 5-6-5 picture. A buffer
  // of fewer than region width × height × 2 bytes is refused (ERROR_INSUFFICIENT_BUFFER) and
  // left as it was; so is a call with no capture open (ERROR_INVALID_FUNCTION).
  BOOL CapturePixels565(HDC source, WORD* buffer, int bufferBytes, int x, int y);
  void EndPixelCapture();

  bool IsOpen() const { return m_bitmap != nullptr; }
  int RegionWidth() const { return m_width; }
  int RegionHeight() const { return m_height; }

 private:
  std::unique_ptr<Gdiplus::Bitmap> m_bitmap;
  std::unique_ptr<Gdiplus::Graphics> m_graphics;
  int m_width = 0;
  int m_height = 0;
  int m_blueHigh = 0;
};

}  // namespace COM_GUI_EX
