/*
 * Draws one PNG with the toolbar drawing code at work, so that a person can judge it by eye.
 * RunRenderToolbar checks the arguments, starts and shuts down the GUI kit around the work, and
 * calls Render, which puts two bars and the enlarged strips on one white canvas. DrawBar and
 * DrawStrips each build their own strips through BuildStrips, from the same four painted pictures.
 * The screen DC serves as the reference for the compatible bitmaps and the strips, and is given
 * back at the end.
 */
#include "tools/tvx/RenderToolbar.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "foundation/gui/GUIEXToolbarStrips.h"
#include "foundation/gui/GUIKit.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Gdiplus.h"

using namespace COM_GUI_EX;

namespace {

constexpr int kWidth = 420;
constexpr int kHeight = 260;
constexpr int kImage = 16;
constexpr int kPictures = 4;
const CSize kButton(24, 22);

// Four 16 × 16 pictures on the mask colour: a red disc, a green square, a blue triangle and a
// black-outlined yellow bar (its black outline drops out of the grey copy).
std::unique_ptr<Gdiplus::Bitmap> SamplePictures() {
  // Picture n starts at x = 16 * n, so the triangle of picture 2 has its tip at 2 * 16 + 8 = 40.
  // No smoothing mode is set, so the edges do not blend into the mask colour.
  auto bitmap = std::make_unique<Gdiplus::Bitmap>(kPictures * kImage, kImage, Gdiplus::PixelFormat32bppARGB);
  Gdiplus::Graphics graphics(bitmap.get());
  graphics.Clear(Gdiplus::Color(255, 255, 0, 255));
  Gdiplus::SolidBrush red(Gdiplus::Color(255, 220, 40, 40));
  Gdiplus::SolidBrush green(Gdiplus::Color(255, 40, 160, 60));
  Gdiplus::SolidBrush blue(Gdiplus::Color(255, 40, 80, 220));
  Gdiplus::SolidBrush yellow(Gdiplus::Color(255, 250, 210, 40));
  Gdiplus::Pen black(Gdiplus::Color(255, 0, 0, 0));
  graphics.FillEllipse(&red, 2, 2, 12, 12);
  graphics.FillRectangle(&green, kImage + 3, 3, 10, 10);
  const Gdiplus::Point triangle[] = {{2 * kImage + 8, 2}, {2 * kImage + 14, 13}, {2 * kImage + 2, 13}};
  graphics.FillPolygon(&blue, triangle, 3);
  graphics.FillRectangle(&yellow, 3 * kImage + 2, 5, 12, 6);
  // The pen also covers the far edge: a width of 11 from x = 50 reaches x = 61, the last column of
  // the 12 pixel fill.
  graphics.DrawRectangle(&black, 3 * kImage + 2, 5, 11, 6);
  return bitmap;
}

void BuildStrips(CGUIEXToolbarStrips& strips, CDC* reference, const CRect& client, bool vertical) {
  auto pictures = SamplePictures();
  strips.SetItemMargin(2);
  strips.CreateBackground(reference, client, vertical);
  strips.LoadButtonImages(reference, pictures.get(), kPictures, kButton);
  // Takes no bitmap of its own, so the button images have to be loaded before the grey copies are
  // made.
  strips.MakeDisabledImages(reference);
  strips.MakeSeparatorImage(reference, kButton);
  strips.MakeStateFrames(reference, kButton, vertical);
}

// For a separator DrawBar reads neither the frame, the grey flag nor the image index.
struct Item {
  bool separator;
  CGUIEXToolbarStrips::Frame frame;
  bool grey;
  int image;
};
// Normal, hot, pressed, a separator, then disabled (grey, no frame even when hot) and checked.
const Item kItems[] = {{false, CGUIEXToolbarStrips::kNoFrame, false, 0},
                       {false, CGUIEXToolbarStrips::kHotFrame, false, 1},
                       {false, CGUIEXToolbarStrips::kPressedFrame, false, 2},
                       {true, CGUIEXToolbarStrips::kNoFrame, false, 0},
                       {false, CGUIEXToolbarStrips::kNoFrame, true, 3},
                       {false, CGUIEXToolbarStrips::kNoFrame, true, 0},
                       {false, CGUIEXToolbarStrips::kPressedFrame, false, 3}};
constexpr int kSeparatorWidth = 8;

// Draws a bar with its own strips at `origin` of the canvas and returns its client rectangle.
CRect DrawBar(CDC* canvas, CDC* reference, CPoint origin, bool vertical) {
  int length = 0;
  // A button takes its width along a horizontal bar and its height along a vertical one: 6 * 24 +
  // 8 = 152 or 6 * 22 + 8 = 140. With a margin of 2 on every side the client is 156 x 26 or 28 x
  // 144.
  for (const Item& item : kItems) length += item.separator ? kSeparatorWidth : (vertical ? kButton.cy : kButton.cx);
  const CRect client(0, 0, vertical ? kButton.cx + 4 : length + 4, vertical ? length + 4 : kButton.cy + 4);
  CGUIEXToolbarStrips strips;
  BuildStrips(strips, reference, client, vertical);
  CDC bar;
  CBitmap bitmap;
  bar.CreateCompatibleDC(reference);
  // Made from the reference, because a new memory DC holds a monochrome bitmap and one compatible
  // with it would be monochrome too.
  bitmap.CreateCompatibleBitmap(reference, client.Width(), client.Height());
  bar.SelectObject(&bitmap);
  strips.DrawBackground(&bar, client);
  int at = 2;
  for (const Item& item : kItems) {
    const int size = item.separator ? kSeparatorWidth : (vertical ? kButton.cy : kButton.cx);
    const CRect place = vertical ? CRect(2, at, 2 + kButton.cx, at + size) : CRect(at, 2, at + size, 2 + kButton.cy);
    if (item.separator)
      strips.DrawSeparator(&bar, client, place, {vertical, false});
    else
      strips.DrawButton(&bar, place, item.frame, item.grey, item.image, CSize(kImage, kImage));
    at += size;
  }
  canvas->BitBlt(origin.x, origin.y, client.Width(), client.Height(), &bar, 0, 0, SRCCOPY);
  // Locals are destroyed in reverse order, the bitmap before the DC, and GDI does not delete a
  // bitmap that is still selected into a DC. So the DC goes first.
  bar.DeleteDC();
  return client;
}

// The strips of a horizontal bar themselves, one under the other, three times enlarged.
void DrawStrips(CDC* canvas, CDC* reference, CPoint origin) {
  CGUIEXToolbarStrips strips;
  BuildStrips(strips, reference, CRect(0, 0, 200, kButton.cy + 4), false);
  const CGUIEXToolbarStrips::Strip shown[] = {CGUIEXToolbarStrips::kImages, CGUIEXToolbarStrips::kDisabledImages,
                                              CGUIEXToolbarStrips::kStateFrames, CGUIEXToolbarStrips::kSeparator};
  int y = origin.y;
  for (CGUIEXToolbarStrips::Strip strip : shown) {
    const CSize size = strips.StripSize(strip);
    canvas->StretchBlt(origin.x, y, 3 * size.cx, 3 * size.cy, strips.StripDC(strip), 0, 0, size.cx, size.cy, SRCCOPY);
    y += 3 * size.cy + 4;
  }
}

bool Render(const char* path) {
  CDC reference;
  reference.Attach(GetDC(nullptr));
  CDC canvas;
  CBitmap bitmap;
  canvas.CreateCompatibleDC(&reference);
  bitmap.CreateCompatibleBitmap(&reference, kWidth, kHeight);
  canvas.SelectObject(&bitmap);
  canvas.FillSolidRect(0, 0, kWidth, kHeight, RGB(255, 255, 255));
  const CRect horizontal = DrawBar(&canvas, &reference, CPoint(8, 8), false);
  // Starts at y = 8 + 26 + 8 = 42 and ends at x = 36, which leaves the strips, from x = 52, clear
  // of it.
  DrawBar(&canvas, &reference, CPoint(8, 8 + horizontal.Height() + 8), true);
  DrawStrips(&canvas, &reference, CPoint(8 + kButton.cx + 20, 8 + horizontal.Height() + 8));
  const bool written = platform::WriteDcPng(canvas.GetSafeHdc(), path);
  canvas.DeleteDC();
  // Detached so that the wrapper does not delete a DC that came from GetDC and has to be released
  // instead.
  ReleaseDC(nullptr, reference.Detach());
  return written;
}

}  // namespace

int RunRenderToolbar(int argc, char** argv) {
  if (argc < 2 || std::strcmp(argv[0], "--png") != 0) {
    std::fprintf(stderr, "usage: tvx render-toolbar --png OUT.png\n");
    return 2;
  }
  StartupGUIKit(nullptr);
  const bool written = Render(argv[1]);
  // The strips and bitmaps are locals of Render and its helpers, so they are gone before the kit
  // shuts down.
  ShutdownGUIKit();
  if (written) return 0;
  std::fprintf(stderr, "tvx: cannot write %s\n", argv[1]);
  return 1;
}
