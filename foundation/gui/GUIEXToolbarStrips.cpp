/*
 * Builds the toolbar's pictures in off-screen DCs and copies them to the bar when it paints. The
 * builders go through MakeStrip, which empties the slot before refilling it; a failed build leaves
 * it empty, and the draw methods skip an empty slot. Order matters: the grey images are made from
 * the image strip and the state frames are painted over the background strip, so those two come
 * first. The mask colour ties building to drawing, since it is filled in around the pictures and
 * left out again by TransparentBlt.
 */
#include "foundation/gui/GUIEXToolbarStrips.h"

#include "foundation/gui/GUIEXImageHelpers.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiDraw.h"
#include "platform/gdi/Gdiplus.h"

using namespace Gdiplus;

namespace COM_GUI_EX {

namespace {

// The state strip holds four cells; the hot and pressed frames use the first two.
constexpr int kStateCells = 4;

// COLORREF keeps red in its low byte and GDI+ ARGB keeps blue there, so the channels are passed
// one by one.
Color OpaqueColor(COLORREF color) { return Color(255, GetRValue(color), GetGValue(color), GetBValue(color)); }

}  // namespace

// The bitmap is declared first so that the DC, which holds it selected, goes first.
struct CGUIEXToolbarStrips::Cache {
  CBitmap bitmap;
  CDC dc;
  CSize size;
};

CGUIEXToolbarStrips::CGUIEXToolbarStrips() = default;
CGUIEXToolbarStrips::~CGUIEXToolbarStrips() = default;

void CGUIEXToolbarStrips::SetBkColors(ARGB color1, ARGB color2) {
  m_bkColor1 = color1;
  m_bkColor2 = color2;
  m_solidBackground = color1 == color2;
}

CDC* CGUIEXToolbarStrips::StripDC(Strip strip) const { return m_strips[strip] ? &m_strips[strip]->dc : nullptr; }

CSize CGUIEXToolbarStrips::StripSize(Strip strip) const {
  return m_strips[strip] ? m_strips[strip]->size : CSize(0, 0);
}

CRect CGUIEXToolbarStrips::FrameCell(Frame frame) const {
  if (frame == kHotFrame) return m_frameCells[0];
  if (frame == kPressedFrame) return m_frameCells[1];
  return CRect(0, 0, 0, 0);
}

// The old strip goes first, so after a failure HasStrip reports false and a caller that checks it
// can build again. The new cache enters the slot only once its DC and bitmap both exist.
CGUIEXToolbarStrips::Cache* CGUIEXToolbarStrips::MakeStrip(Strip strip, CDC* reference, CSize size) {
  m_strips[strip].reset();
  auto cache = std::make_unique<Cache>();
  if (!reference || size.cx <= 0 || size.cy <= 0) return nullptr;
  if (!cache->dc.CreateCompatibleDC(reference)) return nullptr;
  if (!cache->bitmap.CreateCompatibleBitmap(reference, size.cx, size.cy)) return nullptr;
  cache->dc.SelectObject(&cache->bitmap);
  cache->size = size;
  m_strips[strip] = std::move(cache);
  return m_strips[strip].get();
}

// The strip must already exist; the slot is not tested here.
void CGUIEXToolbarStrips::FillWithMask(Strip strip) const {
  Cache& cache = *m_strips[strip];
  cache.dc.FillSolidRect(0, 0, cache.size.cx, cache.size.cy, m_maskColor);
}

void CGUIEXToolbarStrips::CreateBackground(CDC* dc, const CRect& client, bool vertical) {
  const CSize size = vertical ? CSize(client.Width(), kGradientLength) : CSize(kGradientLength, client.Height());
  Cache* cache = MakeStrip(kBackground, dc, size);
  if (!cache) return;
  Graphics graphics(cache->dc.GetSafeHdc());
  if (m_solidBackground) {
    SolidBrush solid{Color(m_bkColor1)};
    graphics.FillRectangle(&solid, 0, 0, size.cx, size.cy);
    return;
  }
  // The strip is one pixel thick because the colour changes along its other side only. A
  // horizontal bar 30 high gets a 1x30 strip with the gradient running from (0,0) to (1,30), and
  // DrawBackground stretches it over the whole width.
  const Point end = vertical ? Point(size.cx, kGradientLength) : Point(kGradientLength, size.cy);
  LinearGradientBrush gradient(Point(0, 0), end, Color(m_bkColor1), Color(m_bkColor2));
  graphics.FillRectangle(&gradient, 0, 0, size.cx, size.cy);
}

void CGUIEXToolbarStrips::DrawBackground(CDC* dc, const CRect& client) const {
  Cache* cache = m_strips[kBackground].get();
  if (!cache) return;
  dc->StretchBlt(client.left, client.top, client.Width(), client.Height(), &cache->dc, 0, 0,
                 cache->size.cx, cache->size.cy, SRCCOPY);
}

void CGUIEXToolbarStrips::LoadButtonImages(CDC* dc, Bitmap* bitmap, int buttonCount, CSize button) {
  if (!bitmap) return;
  // Ten buttons of 24x22 give a strip of 240x22; picture pixels beyond that are clipped.
  if (!MakeStrip(kImages, dc, CSize(buttonCount * button.cx, button.cy))) return;
  FillWithMask(kImages);
  const Color mask = OpaqueColor(m_maskColor);
  ImageAttributes keyed;
  keyed.SetColorKey(mask, mask);
  const INT width = static_cast<INT>(bitmap->GetWidth());
  const INT height = static_cast<INT>(bitmap->GetHeight());
  Graphics graphics(m_strips[kImages]->dc.GetSafeHdc());
  graphics.DrawImage(bitmap, Rect(0, 0, width, height), 0, 0, width, height, UnitPixel, &keyed);
}

void CGUIEXToolbarStrips::MakeDisabledImages(CDC* dc) {
  Cache* images = m_strips[kImages].get();
  if (!images) return;
  const CSize size = images->size;
  // The images on black: black is the key of the grey copy, so the mask colour comes back
  // around the grey pictures.
  Bitmap onBlack(size.cx, size.cy, PixelFormat32bppARGB);
  {
    Bitmap strip(static_cast<HBITMAP>(images->bitmap), nullptr);
    ImageAttributes keyed;
    keyed.SetColorKey(OpaqueColor(m_maskColor), OpaqueColor(m_maskColor));
    Graphics graphics(&onBlack);
    graphics.Clear(Color(255, 0, 0, 0));
    graphics.DrawImage(&strip, Rect(0, 0, size.cx, size.cy), 0, 0, size.cx, size.cy, UnitPixel, &keyed);
  }
  std::unique_ptr<Bitmap> grey(MakeGrayBitmap(&onBlack));
  // The grey copy is tested before MakeStrip runs, so when it is missing the previous disabled
  // strip survives.
  if (!grey || !MakeStrip(kDisabledImages, dc, size)) return;
  FillWithMask(kDisabledImages);
  ImageAttributes blackKeyed;
  blackKeyed.SetColorKey(Color(255, 0, 0, 0), Color(255, 0, 0, 0));
  Graphics graphics(m_strips[kDisabledImages]->dc.GetSafeHdc());
  graphics.DrawImage(grey.get(), Rect(0, 0, size.cx, size.cy), 0, 0, size.cx, size.cy, UnitPixel, &blackKeyed);
}

// One strip serves both directions: row 0 holds the horizontal line and column 0 the vertical one,
// and DrawSeparator copies just that row or column. With a margin of 6 and a button 40 wide, the
// horizontal line runs from 12 to 28.
void CGUIEXToolbarStrips::MakeSeparatorImage(CDC* dc, CSize button) {
  if (!MakeStrip(kSeparator, dc, button)) return;
  FillWithMask(kSeparator);
  const int inset = 2 * m_itemMargin;
  Pen pen(Color(kSeparatorColor), 1.0f);
  Graphics graphics(m_strips[kSeparator]->dc.GetSafeHdc());
  graphics.DrawLine(&pen, inset, 0, button.cx - inset, 0);
  graphics.DrawLine(&pen, 0, inset, 0, button.cy - inset);
}

void CGUIEXToolbarStrips::MakeStateFrames(CDC* dc, CSize button, bool vertical) {
  const CSize size = vertical ? CSize(button.cx, kStateCells * button.cy) : CSize(kStateCells * button.cx, button.cy);
  Cache* cache = MakeStrip(kStateFrames, dc, size);
  if (!cache) return;
  // The bar's background goes under the cells so that the margin around each frame matches the bar
  // when DrawButton copies the cell opaquely.
  DrawBackground(&cache->dc, CRect(0, 0, size.cx, size.cy));
  const int w = button.cx;
  const int h = button.cy;
  // For 24x22 buttons in a horizontal bar the strip is 96x22, the hot cell is (0,0)-(22,21) and
  // the pressed cell (24,0)-(46,21).
  m_frameCells[0] = CRect(0, 0, w - 2, h - 1);
  m_frameCells[1] = vertical ? CRect(0, h, w - 2, 2 * h - 2) : CRect(w, 0, 2 * w - 2, h - 1);
  DrawFrameCell(&cache->dc, m_frameCells[0], kHotFillColor, kHotFrameColor);
  DrawFrameCell(&cache->dc, m_frameCells[1], kPressedFillColor, kPressedFrameColor);
}

void CGUIEXToolbarStrips::DrawFrameCell(CDC* dc, const CRect& cell, ARGB fill, ARGB frame) const {
  const int m = m_itemMargin;
  // A 22x21 cell with a margin of 6 leaves a 10x9 rectangle at offset (6,6). The outline is drawn
  // after the fill so that it stays on top.
  const Rect inner(cell.left + m, cell.top + m, cell.Width() - 2 * m, cell.Height() - 2 * m);
  Graphics graphics(dc->GetSafeHdc());
  SolidBrush brush{Color(fill)};
  Pen pen(Color(frame), 1.0f);
  graphics.FillRectangle(&brush, inner);
  graphics.DrawRectangle(&pen, inner);
}

void CGUIEXToolbarStrips::DrawButton(CDC* dc, const CRect& item, Frame frame, bool greyImage, int imageIndex,
                                     CSize image) const {
  Cache* frames = m_strips[kStateFrames].get();
  if (frame != kNoFrame && frames) {
    const CRect cell = FrameCell(frame);
    dc->BitBlt(item.left, item.top, item.Width(), item.Height(), &frames->dc, cell.left, cell.top,
               SRCCOPY);
  }
  Cache* images = m_strips[greyImage ? kDisabledImages : kImages].get();
  if (!images) return;
  // The image is centred in the item: a 16-pixel image in a 24-pixel item starting at 48 lands at
  // 52. In the strip, images follow each other at the image width, so index 3 is read from x = 48.
  const int x = item.left + ((item.Width() - image.cx) >> 1);
  const int y = item.top + ((item.Height() - image.cy) >> 1);
  dc->TransparentBlt(x, y, image.cx, image.cy, &images->dc, image.cx * imageIndex, 0, image.cx,
                     image.cy, m_maskColor);
}

void CGUIEXToolbarStrips::DrawSeparator(CDC* dc, const CRect& client, const CRect& item, BarLayout layout) const {
  Cache* separator = m_strips[kSeparator].get();
  if (!separator) return;
  bool vertical = layout.vertical;
  if (layout.floating) {
    // A floating bar narrower than two buttons is treated as a single column: with 24-pixel
    // buttons, a client width of 40 is below 48 and gets horizontal lines. In a wider one, a
    // separator at the left edge starts a row and divides nothing, so it is not drawn.
    vertical = client.Width() < 2 * separator->size.cx;
    if (!vertical && item.left == 0) return;
  }
  CDC* source = &separator->dc;
  if (vertical) {
    dc->TransparentBlt(item.left, item.bottom - item.Width() / 2 - 1, separator->size.cx, 1, source, 0, 0,
                       separator->size.cx, 1, m_maskColor);
    return;
  }
  // The line stands just left of the item's middle: an item from 48 to 56 gets it at x = 51.
  dc->TransparentBlt((item.left + item.right) / 2 - 1, item.top, 1, separator->size.cy, source, 0, 0, 1,
                     separator->size.cy, m_maskColor);
}

}  // namespace COM_GUI_EX
