// The surface's pixels for the panel: the members over the pixel export, glyph and raw-bits
// routines, which take the surface's DC, bitmap, font and brush.
#include "foundation/gui/GUIEXDC.h"

#include "foundation/gui/GlyphRender.h"
#include "foundation/gui/MonoBits.h"
#include "foundation/gui/PixelCapture.h"
#include "foundation/gui/PixelExport.h"
#include "foundation/gui/SurfaceBits.h"
#include "platform/gdi/Gdiplus.h"
#include "platform/win/LastError.h"

namespace COM_GUI_EX {

BOOL CGUIEXDC::ExportRGB565(BYTE** data, int* size, int x, int y, int w, int h, int rotation, int blueHigh) {
  // The namespace qualifier is needed here: inside the class the plain name finds this member
  // first and hides the free function. The same holds for the other members that share a name with
  // their routine.
  return COM_GUI_EX::ExportRGB565(Hdc(), data, size, x, y, w, h, rotation, blueHigh);
}

BOOL CGUIEXDC::ExportRGB565AroundPlain(const CGUIEXDC& plain, const RECT* areas, int areaCount, BYTE** data, int* size,
                                       int x, int y, int w, int h, int blueHigh) {
  // Both device contexts are handed over, this surface's first and the plain surface's second; the
  // order decides which one counts as plain.
  return COM_GUI_EX::ExportRGB565AroundPlain(Hdc(), plain.Hdc(), areas, areaCount, data, size, x, y, w, h, blueHigh);
}

BOOL CGUIEXDC::EncodeJpeg(BYTE** data, int* size, int x, int y, int w, int h, int quality, int rotation) {
  return COM_GUI_EX::EncodeJpeg(Hdc(), data, size, x, y, w, h, quality, rotation);
}

BOOL CGUIEXDC::BeginPixelCapture(int w, int h, int rotation, int blueHigh) {
  // The capture object is made on the first call and kept. A second begin without an end reuses it
  // with the new size, rotation and channel order.
  if (!m_pCapture) m_pCapture = std::make_unique<CPixelCapture>();
  return m_pCapture->BeginPixelCapture(w, h, rotation, blueHigh);
}

BOOL CGUIEXDC::CapturePixels565(WORD* buffer, int bufferBytes, int x, int y) {
  // A capture needs BeginPixelCapture first. Without it the buffer is left alone, and the caller
  // gets FALSE with ERROR_INVALID_FUNCTION as the last error.
  if (!m_pCapture) {
    SetLastError(ERROR_INVALID_FUNCTION);
    return FALSE;
  }
  return m_pCapture->CapturePixels565(Hdc(), buffer, bufferBytes, x, y);
}

// After this CapturePixels565 fails until the next begin. Ending with no capture open does
// nothing.
void CGUIEXDC::EndPixelCapture() { m_pCapture.reset(); }

BOOL CGUIEXDC::DrawPixels565(const WORD* pixels, int count, int x, int y, int w, int h, const COLORREF* key) {
  return COM_GUI_EX::DrawPixels565(Hdc(), pixels, count, x, y, w, h, key);
}

BOOL CGUIEXDC::RenderGlyphs(LPCSTR text, int cellWidth, int cellHeight, BYTE** data, int* size, bool halfDot) {
  // The brush is dereferenced below, so a surface without one returns FALSE here and leaves data
  // and size unwritten.
  if (!m_pTextBrush) return FALSE;
  return COM_GUI_EX::RenderGlyphs(Hdc(), *TextFont(), *m_pTextBrush, text, cellWidth, cellHeight, data, size, halfDot);
}

BOOL CGUIEXDC::ReadMonoBits(int x, int y, int w, int h, COLORREF background, BYTE** data, int* size) {
  return COM_GUI_EX::ReadMonoBits(Hdc(), x, y, w, h, background, data, size);
}

BOOL CGUIEXDC::MeasureText(LPCSTR text, int* width, int* height, bool average) {
  return COM_GUI_EX::MeasureText(Hdc(), *TextFont(), text, width, height, average);
}

void CGUIEXDC::GetBits(BYTE** block, int* size) {
  // Works on the bitmap's handle, not on the device context that the drawing and export members
  // use.
  COM_GUI_EX::GetBits(static_cast<HBITMAP>(m_bitmap.GetSafeHandle()), block, size);
}

int CGUIEXDC::SetBits(const BYTE* block, int size) {
  return COM_GUI_EX::SetBits(static_cast<HBITMAP>(m_bitmap.GetSafeHandle()), block, size);
}

}  // namespace COM_GUI_EX
