// The surface's pictures: resource pictures, decoded records, GIF frames and the pie
// composite of two pictures.
#include <cmath>
#include <memory>

#include "foundation/gui/GUIEXDC.h"
#include "foundation/gui/GUIEXDCPie.h"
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

// An enlarged picture shows its pixels as larger squares of their own colours, out to its
// edges; blending neighbours would turn a small picture into a blur that fades at its border.
// Reduced pictures keep the blend.
void KeepPixelsWhenEnlarged(Graphics& graphics, int dstW, int dstH, int srcW, int srcH) {
  if (srcW <= 0 || srcH <= 0) return;
  if ((dstW > srcW && dstH >= srcH) || (dstH > srcH && dstW >= srcW))
    graphics.SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
}

}  // namespace

void CGUIEXDC::DrawBitmap(Gdiplus::Bitmap* bitmap, int dstX, int dstY, int dstW, int dstH, bool grey, int srcX, int srcY,
                          int srcW, int srcH) {
  if (srcW <= 0) srcW = static_cast<int>(bitmap->GetWidth());
  if (srcH <= 0) srcH = static_cast<int>(bitmap->GetHeight());
  if (grey) SetGrayMode(true);
  Graphics graphics(Hdc());
  KeepPixelsWhenEnlarged(graphics, dstW, dstH, srcW, srcH);
  graphics.DrawImage(bitmap, Rect(dstX, dstY, dstW, dstH), srcX, srcY, srcW, srcH, UnitPixel, PictureAttributes());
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
  Graphics graphics(Hdc());
  KeepPixelsWhenEnlarged(graphics, w, h, gif->GetWidth(), gif->GetHeight());
  graphics.DrawImage(gif->GetImage(), Rect(x, y, w, h), 0, 0, gif->GetWidth(), gif->GetHeight(), UnitPixel,
                     PictureAttributes());
  if (advance) gif->SelectFrame(gif->GetCurrentFrame() + 1);
}

namespace {

// The square the pie sectors are cut from: the region's diagonal, centred on the region, so
// that the sectors reach its corners. Relative to the region's corner.
Rect PieSquare(int w, int h) {
  const int d = static_cast<int>(std::sqrt(static_cast<double>(w) * w + static_cast<double>(h) * h));
  return Rect(-((d - w) >> 1), -((d - h) >> 1), d, d);
}

// The outside sector in one brush, then the inside sector over it in the other, in a world
// moved to the region's corner (brushes that hold the region are anchored there).
void FillPieSectors(HDC surface, const Brush& outside, const Brush& inside, double startAngle, double sweepAngle,
                    int x, int y, int w, int h) {
  const Rect pie = PieSquare(w, h);
  Graphics graphics(surface);
  graphics.TranslateTransform(static_cast<REAL>(x), static_cast<REAL>(y));
  graphics.FillPie(&outside, pie, static_cast<REAL>(startAngle + sweepAngle), static_cast<REAL>(360.0 - sweepAngle));
  graphics.FillPie(&inside, pie, static_cast<REAL>(startAngle), static_cast<REAL>(sweepAngle));
}

}  // namespace

void CGUIEXDC::DrawImagePie(CGUIEXImageData* outside, CGUIEXImageData* inside, double startAngle, double sweepAngle,
                            int x, int y, int w, int h) {
  if (!m_pDC || w <= 0 || h <= 0) return;
  std::unique_ptr<Gdiplus::Bitmap> outer = RegionWithPicture(Hdc(), x, y, w, h, outside);
  std::unique_ptr<Gdiplus::Bitmap> inner = RegionWithPicture(Hdc(), x, y, w, h, inside);
  TextureBrush outerBrush(outer.get(), WrapModeClamp);
  TextureBrush innerBrush(inner.get(), WrapModeClamp);
  FillPieSectors(Hdc(), outerBrush, innerBrush, startAngle, sweepAngle, x, y, w, h);
}

void FillImagePieLayer(CGUIEXDC& surface, CGUIEXImageData* outside, CGUIEXImageData* inside, bool outsideCovers,
                       bool insideCovers, int x, int y, int w, int h) {
  HDC dc = surface.GetDC() ? surface.GetDC()->GetSafeHdc() : nullptr;
  if (!dc || w <= 0 || h <= 0) return;
  std::unique_ptr<Gdiplus::Bitmap> outer = RegionWithPicture(dc, x, y, w, h, outside);
  std::unique_ptr<Gdiplus::Bitmap> inner = RegionWithPicture(dc, x, y, w, h, inside);
  TextureBrush outerBrush(outer.get(), WrapModeClamp);
  TextureBrush innerBrush(inner.get(), WrapModeClamp);
  Graphics graphics(dc);
  // A fill past the region, clipped to it, covers each of its pixels whatever the rule for
  // pixel centres on a shape's edge.
  graphics.SetClip(Rect(x, y, w, h));
  graphics.TranslateTransform(static_cast<REAL>(x), static_cast<REAL>(y));
  if (outsideCovers) graphics.FillRectangle(&outerBrush, -1, -1, w + 2, h + 2);
  if (insideCovers) graphics.FillRectangle(&innerBrush, -1, -1, w + 2, h + 2);
}

void FillPieSectorColours(CGUIEXDC& surface, DWORD outsideArgb, DWORD insideArgb, double startAngle,
                          double sweepAngle, int x, int y, int w, int h) {
  HDC dc = surface.GetDC() ? surface.GetDC()->GetSafeHdc() : nullptr;
  if (!dc || w <= 0 || h <= 0) return;
  const SolidBrush outerBrush{Color(outsideArgb)};
  const SolidBrush innerBrush{Color(insideArgb)};
  FillPieSectors(dc, outerBrush, innerBrush, startAngle, sweepAngle, x, y, w, h);
}

}  // namespace COM_GUI_EX
