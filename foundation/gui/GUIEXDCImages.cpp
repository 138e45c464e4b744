// The surface's pictures: resource pictures, decoded records, GIF frames and the pie
// composite of two pictures.
#include <cmath>
#include <memory>

#include "foundation/gui/GUIEXDC.h"
#include "foundation/gui/GUIEXGIF.h"
#include "foundation/gui/GUIEXImage.h"
#include "foundation/gui/GUIEXImageData.h"
#include "foundation/gui/GUIEXImageHelpers.h"
#include "platform/gdi/GdiDraw.h"
#include "platform/gdi/Gdiplus.h"

using namespace Gdiplus;

namespace COM_GUI_EX {

namespace {

// A copy of the surface's pixels at (x, y, w, h) with `picture` drawn stretched over it.
std::unique_ptr<Gdiplus::Bitmap> RegionWithPicture(HDC surface, int x, int y, int w, int h, CGUIEXImageData* picture) {
  auto region = std::make_unique<Gdiplus::Bitmap>(w, h, PixelFormat32bppARGB);
  Graphics graphics(region.get());
  HDC dc = graphics.GetHDC();
  BitBlt(dc, 0, 0, w, h, surface, x, y, SRCCOPY);
  graphics.ReleaseHDC(dc);
  CGUIEXImage drawable(picture);
  if (drawable.GetBitmap()) graphics.DrawImage(drawable.GetBitmap(), 0, 0, w, h);
  return region;
}

}  // namespace

void CGUIEXDC::DrawBitmap(Gdiplus::Bitmap* bitmap, int dstX, int dstY, int dstW, int dstH, bool grey, int srcX, int srcY,
                          int srcW, int srcH) {
  if (srcW <= 0) srcW = static_cast<int>(bitmap->GetWidth());
  if (srcH <= 0) srcH = static_cast<int>(bitmap->GetHeight());
  if (grey) SetGrayMode(true);
  Graphics(Hdc()).DrawImage(bitmap, Rect(dstX, dstY, dstW, dstH), srcX, srcY, srcW, srcH, UnitPixel,
                            PictureAttributes());
  if (grey) SetGrayMode(false);
}

void CGUIEXDC::DrawResourceImage(UINT id, LPCSTR type, HINSTANCE module, int dstX, int dstY, int dstW, int dstH,
                                 bool grey, int srcX, int srcY, int srcW, int srcH) {
  if (!m_pDC) return;
  Gdiplus::Bitmap* picture = nullptr;
  if (!LoadResourceImage(module, id, type, &picture)) return;
  DrawBitmap(picture, dstX, dstY, dstW, dstH, grey, srcX, srcY, srcW, srcH);
  delete picture;
}

void CGUIEXDC::DrawImage(CGUIEXImageData* image, int dstX, int dstY, int dstW, int dstH, bool grey, int srcX, int srcY,
                         int srcW, int srcH) {
  if (!m_pDC || !image || !image->GetRecord()) return;
  // Without a colour key the picture is drawn from its kept bitmap, plain or grey; a key is
  // applied to the straight pixels at each draw.
  const bool plain = !m_pImageAttributes || !m_pImageAttributes->ChangesPixels();
  Gdiplus::Bitmap* paint = plain ? image->GetPaintBitmap(grey) : nullptr;
  if (paint) {
    DrawBitmap(paint, dstX, dstY, dstW, dstH, false, srcX, srcY, srcW, srcH);
    return;
  }
  CGUIEXImage drawable(image);
  if (!drawable.GetBitmap()) return;
  DrawBitmap(drawable.GetBitmap(), dstX, dstY, dstW, dstH, grey, srcX, srcY, srcW, srcH);
}

void CGUIEXDC::DrawGIFFrame(CGUIEXGIF* gif, int x, int y, int w, int h, bool advance) {
  if (!m_pDC || !gif || !gif->GetImage()) return;
  Graphics(Hdc()).DrawImage(gif->GetImage(), Rect(x, y, w, h), 0, 0, gif->GetWidth(), gif->GetHeight(), UnitPixel,
                            PictureAttributes());
  if (advance) gif->SelectFrame(gif->GetCurrentFrame() + 1);
}

void CGUIEXDC::DrawImagePie(CGUIEXImageData* outside, CGUIEXImageData* inside, double startAngle, double sweepAngle,
                            int x, int y, int w, int h) {
  if (!m_pDC || w <= 0 || h <= 0) return;
  std::unique_ptr<Gdiplus::Bitmap> outer = RegionWithPicture(Hdc(), x, y, w, h, outside);
  std::unique_ptr<Gdiplus::Bitmap> inner = RegionWithPicture(Hdc(), x, y, w, h, inside);
  TextureBrush outerBrush(outer.get(), WrapModeClamp);
  TextureBrush innerBrush(inner.get(), WrapModeClamp);
  const int d = static_cast<int>(std::sqrt(static_cast<double>(w) * w + static_cast<double>(h) * h));
  // The textures hold the region, so they are anchored at its corner: drawing at (x, y) in a
  // world moved there. For a region at (0, 0) this is the surface's origin.
  const Rect pie(-((d - w) >> 1), -((d - h) >> 1), d, d);
  Graphics graphics(Hdc());
  graphics.TranslateTransform(static_cast<REAL>(x), static_cast<REAL>(y));
  graphics.FillPie(&outerBrush, pie, static_cast<REAL>(startAngle + sweepAngle), static_cast<REAL>(360.0 - sweepAngle));
  graphics.FillPie(&innerBrush, pie, static_cast<REAL>(startAngle), static_cast<REAL>(sweepAngle));
}

}  // namespace COM_GUI_EX
