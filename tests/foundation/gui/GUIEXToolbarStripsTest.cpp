/*
 * Checks the prebuilt pictures a toolbar is painted from: background, button images, grey copies,
 * separator and state frames. Tests build strips from a desktop DC and read their pixels back, or
 * draw them onto a white canvas and read that. Colours, margin and pictures go in before the
 * strips that depend on them are built. The mask colour marks the pixels that drawing leaves out,
 * so many probes sit just inside and just outside a shape's edge.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "KitImageSupport.h"
#include "KitWindowSupport.h"
#include "foundation/gui/BasicColours.h"
#include "foundation/gui/GUIEXToolbarStrips.h"
#include "platform/gdi/Bitmap.h"

using namespace COM_GUI_EX;
using namespace kit_test;
using Strips = CGUIEXToolbarStrips;

namespace {

using basic_colours::kWhite;
constexpr COLORREF kMask = RGB(255, 0, 255);

// ARGB keeps red in the high colour byte, while COLORREF keeps it in the lowest, so the channels
// are taken apart and repacked. Alpha is dropped: 0xFF336699 becomes RGB(0x33, 0x66, 0x99).
COLORREF Ref(Gdiplus::ARGB argb) { return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF); }

using kit_test::Near;

// The separator pen is half transparent: its pixels are the pen colour over the mask colour.
COLORREF SeparatorOver(COLORREF under) {
  const int alpha = Strips::kSeparatorColor >> 24;
  // Adding 127 before the division rounds to the nearest value. With alpha 128, pen 0 over base
  // 255 gives (0 + 255 * 127 + 127) / 255 = 127.
  auto mix = [&](int pen, int base) { return (pen * alpha + base * (255 - alpha) + 127) / 255; };
  const COLORREF pen = Ref(Strips::kSeparatorColor);
  return RGB(mix(GetRValue(pen), GetRValue(under)), mix(GetGValue(pen), GetGValue(under)),
             mix(GetBValue(pen), GetBValue(under)));
}

// A white picture to draw the strips onto.
class Canvas {
 public:
  Canvas(CDC* reference, int width, int height) {
    m_dc.CreateCompatibleDC(reference);
    // Made from the reference DC because a new memory DC holds a monochrome bitmap, and a bitmap
    // compatible with that would lose the colours.
    m_bitmap.CreateCompatibleBitmap(reference, width, height);
    m_dc.SelectObject(&m_bitmap);
    m_dc.FillSolidRect(0, 0, width, height, kWhite);
  }
  // The DC goes first, so the bitmap is no longer selected anywhere when its own destructor
  // deletes it.
  ~Canvas() { m_dc.DeleteDC(); }
  CDC* dc() { return &m_dc; }
  COLORREF at(int x, int y) { return m_dc.GetPixel(x, y); }

 private:
  CBitmap m_bitmap;
  CDC m_dc;
};

// Button pictures of 16 × 16, one colour each inside a one-pixel mask-coloured border; the
// last one has a black centre pixel.
constexpr Gdiplus::ARGB kImageColours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
constexpr int kImage = 16;

std::unique_ptr<Gdiplus::Bitmap> ButtonPictures() {
  auto bitmap = std::make_unique<Gdiplus::Bitmap>(3 * kImage, kImage, Gdiplus::PixelFormat32bppARGB);
  for (int y = 0; y < kImage; ++y)
    for (int x = 0; x < 3 * kImage; ++x) {
      // Column within one picture, while x / kImage picks the picture. For x = 40 that is picture
      // 2, column 8, where the black pixel sits at y = 8.
      const int inImage = x % kImage;
      const bool border = inImage == 0 || inImage == kImage - 1 || y == 0 || y == kImage - 1;
      // The border has the same colour as kMask, so it is keyed out when the image is drawn.
      Gdiplus::ARGB colour = border ? 0xFFFF00FF : kImageColours[x / kImage];
      if (x / kImage == 2 && inImage == 8 && y == 8) colour = 0xFF000000;
      bitmap->SetPixel(x, y, Gdiplus::Color(colour));
    }
  return bitmap;
}

class ToolbarStrips : public ::testing::Test {
 protected:
  COLORREF StripPixel(Strips::Strip strip, int x, int y) { return strips.StripDC(strip)->GetPixel(x, y); }
  // Order matters: the grey copies are made from the button images, and the state frames are laid
  // over the background, so both sources are built first.
  void BuildAll(CSize button, bool vertical, const CRect& client) {
    auto pictures = ButtonPictures();
    strips.CreateBackground(desktop.get(), client, vertical);
    // Asks for four images although the picture holds three, which leaves part of the strip in
    // plain mask colour.
    strips.LoadButtonImages(desktop.get(), pictures.get(), 4, button);
    strips.MakeDisabledImages(desktop.get());
    strips.MakeSeparatorImage(desktop.get(), button);
    strips.MakeStateFrames(desktop.get(), button, vertical);
  }

  DesktopDC desktop;
  // Each test gets a new object, but the cases looped over inside a test share it. Margin and
  // colours set for one case stay in force until they are set again.
  Strips strips;
};

}  // namespace

TEST_F(ToolbarStrips, BackgroundIsAOnePixelGradientStretchedOverTheBar) {
  const struct {
    bool vertical;
    CRect client;
    CSize strip;
  } cases[] = {{false, CRect(0, 0, 300, 30), CSize(1, 30)}, {true, CRect(0, 0, 28, 200), CSize(28, 1)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.vertical);
    strips.CreateBackground(desktop.get(), c.client, c.vertical);
    ASSERT_EQ(strips.StripSize(Strips::kBackground), c.strip);
    // The gradient runs across the bar's thickness: down the height of a horizontal bar (last =
    // 29) and along the width of a vertical one (last = 27).
    const int last = (c.vertical ? c.strip.cx : c.strip.cy) - 1;
    auto stripAt = [&](int along) { return c.vertical ? StripPixel(Strips::kBackground, along, 0)
                                                       : StripPixel(Strips::kBackground, 0, along); };
    EXPECT_TRUE(Near(stripAt(0), Ref(Strips::kDefaultBkColor1), 6)) << std::hex << stripAt(0);
    EXPECT_TRUE(Near(stripAt(last), Ref(Strips::kDefaultBkColor2), 6)) << std::hex << stripAt(last);
    // Red alone is enough to show a steady fall from the first colour to the second, since it must
    // lie strictly between the two ends.
    const int middle = GetRValue(stripAt(last / 2));
    EXPECT_LT(middle, GetRValue(stripAt(0)));
    EXPECT_GT(middle, GetRValue(stripAt(last)));

    Canvas canvas(desktop.get(), c.client.Width(), c.client.Height());
    strips.DrawBackground(canvas.dc(), c.client);
    // The one-pixel strip is repeated along the bar's length, so the start, an inner point and the
    // far end must all match the same strip pixel.
    for (int across : {0, 7, (c.vertical ? c.client.Height() : c.client.Width()) - 1})
      for (int along : {0, last / 2, last}) {
        const COLORREF drawn = c.vertical ? canvas.at(along, across) : canvas.at(across, along);
        EXPECT_EQ(drawn, stripAt(along)) << across << "," << along;
      }
  }
}

TEST_F(ToolbarStrips, EqualBackgroundColoursGiveAFlatBar) {
  strips.SetBkColors(0xFF336699, 0xFF336699);
  EXPECT_TRUE(strips.IsSolidBackground());
  strips.CreateBackground(desktop.get(), CRect(0, 0, 100, 24), false);
  for (int y = 0; y < 24; ++y) EXPECT_EQ(StripPixel(Strips::kBackground, 0, y), RGB(0x33, 0x66, 0x99)) << y;
  // One step of blue is enough to make the background a gradient again.
  strips.SetBkColors(0xFF336699, 0xFF336698);
  EXPECT_FALSE(strips.IsSolidBackground());
}

TEST_F(ToolbarStrips, ButtonImagesSitOnTheMaskColourAndTheirGreyCopiesToo) {
  // The button cell is larger than a 16 × 16 picture. The strip is sized by the cell, but the
  // picture is copied whole to its top left, so images stay 16 pixels apart, not 24.
  const CSize button(24, 22);
  BuildAll(button, false, CRect(0, 0, 200, 26));
  EXPECT_EQ(strips.StripSize(Strips::kImages), CSize(4 * 24, 22));
  EXPECT_EQ(strips.StripSize(Strips::kDisabledImages), CSize(4 * 24, 22));
  // Grey is the weighted sum of the channels, rounded: 255 * 0.3 = 76.5 gives 77, 255 * 0.59 =
  // 150.45 gives 150 and 255 * 0.11 = 28.05 gives 28. Black would give 0, which is the key, so it
  // ends up as mask colour.
  const struct {
    int x, y;
    COLORREF image;
    COLORREF grey;
  } probes[] = {
      {0, 0, kMask, kMask},                             // the picture's keyed border
      {1, 1, RGB(255, 0, 0), RGB(77, 77, 77)},          // red, 0.3
      {kImage + 5, 9, RGB(0, 255, 0), RGB(150, 150, 150)},  // green, 0.59
      {2 * kImage + 3, 14, RGB(0, 0, 255), RGB(28, 28, 28)},  // blue, 0.11
      {2 * kImage + 8, 8, RGB(0, 0, 0), kMask},         // black is the grey copy's key
      {3 * kImage + 2, 3, kMask, kMask},                // beyond the picture
      {4 * 24 - 1, 21, kMask, kMask},                   // the strip is wider than the picture
      {5, kImage + 2, kMask, kMask},                    // below the picture
  };
  for (const auto& p : probes) {
    EXPECT_EQ(StripPixel(Strips::kImages, p.x, p.y), p.image) << p.x << "," << p.y;
    EXPECT_TRUE(Near(StripPixel(Strips::kDisabledImages, p.x, p.y), p.grey, 1))
        << p.x << "," << p.y << " " << std::hex << StripPixel(Strips::kDisabledImages, p.x, p.y);
  }
}

TEST_F(ToolbarStrips, AMissingPictureKeepsTheImagesAlreadyBuilt) {
  strips.LoadButtonImages(desktop.get(), nullptr, 3, CSize(24, 22));
  EXPECT_FALSE(strips.HasStrip(Strips::kImages));
  // With no image strip to copy from, this call must leave the grey strip absent as well.
  strips.MakeDisabledImages(desktop.get());
  EXPECT_FALSE(strips.HasStrip(Strips::kDisabledImages));

  auto pictures = ButtonPictures();
  strips.LoadButtonImages(desktop.get(), pictures.get(), 3, CSize(24, 22));
  // The new count and size are ignored along with the null picture: the strip stays 3 * 24 = 72
  // wide, not 5 * 30.
  strips.LoadButtonImages(desktop.get(), nullptr, 5, CSize(30, 30));
  EXPECT_EQ(strips.StripSize(Strips::kImages), CSize(72, 22));
  EXPECT_EQ(StripPixel(Strips::kImages, 1, 1), RGB(255, 0, 0));
}

TEST_F(ToolbarStrips, SeparatorLinesRunAlongRowAndColumnZeroInsideTwiceTheMargin) {
  const struct {
    int margin;
    CSize button;
  } cases[] = {{3, CSize(30, 28)}, {2, CSize(23, 30)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.margin);
    strips.SetItemMargin(c.margin);
    strips.MakeSeparatorImage(desktop.get(), c.button);
    ASSERT_EQ(strips.StripSize(Strips::kSeparator), c.button);
    // For margin 3 and a width of 30 the inset is 6, so row 0 is lined from x = 6 to 23, while 5
    // and 25 are mask colour. The end point itself, x = 24, is not probed.
    const int inset = 2 * c.margin;
    const COLORREF line = SeparatorOver(kMask);
    EXPECT_TRUE(Near(StripPixel(Strips::kSeparator, inset, 0), line, 2));
    EXPECT_TRUE(Near(StripPixel(Strips::kSeparator, c.button.cx - inset - 1, 0), line, 2));
    EXPECT_EQ(StripPixel(Strips::kSeparator, inset - 1, 0), kMask);
    EXPECT_EQ(StripPixel(Strips::kSeparator, c.button.cx - inset + 1, 0), kMask);
    EXPECT_TRUE(Near(StripPixel(Strips::kSeparator, 0, inset), line, 2));
    EXPECT_TRUE(Near(StripPixel(Strips::kSeparator, 0, c.button.cy - inset - 1), line, 2));
    EXPECT_EQ(StripPixel(Strips::kSeparator, 0, inset - 1), kMask);
    EXPECT_EQ(StripPixel(Strips::kSeparator, 0, c.button.cy - inset + 1), kMask);
    // One pixel in from the corner is already clear of both lines, and so is the middle of the
    // cell.
    EXPECT_EQ(StripPixel(Strips::kSeparator, 1, 1), kMask);
    EXPECT_EQ(StripPixel(Strips::kSeparator, c.button.cx / 2, c.button.cy / 2), kMask);
  }
}

TEST_F(ToolbarStrips, StateFramesAreInsetByTheMarginInTheirCells) {
  const struct {
    bool vertical;
    CSize button;
    int margin;
    CSize strip;
    CRect hot, pressed;
  } cases[] = {
      {false, CSize(24, 22), 2, CSize(96, 22), CRect(0, 0, 22, 21), CRect(24, 0, 46, 21)},
      {true, CSize(24, 22), 3, CSize(24, 88), CRect(0, 0, 22, 21), CRect(0, 22, 22, 42)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.vertical);
    strips.SetItemMargin(c.margin);
    // A flat background makes every pixel outside the frames the same grey, so the probes around
    // them can compare exactly.
    strips.SetBkColors(0xFF808080, 0xFF808080);
    strips.CreateBackground(desktop.get(), CRect(0, 0, 200, 200), c.vertical);
    strips.MakeStateFrames(desktop.get(), c.button, c.vertical);
    ASSERT_EQ(strips.StripSize(Strips::kStateFrames), c.strip);
    EXPECT_EQ(strips.FrameCell(Strips::kHotFrame), c.hot);
    EXPECT_EQ(strips.FrameCell(Strips::kPressedFrame), c.pressed);
    EXPECT_EQ(strips.FrameCell(Strips::kNoFrame), CRect(0, 0, 0, 0));
    const COLORREF grey = RGB(128, 128, 128);
    const struct {
      CRect cell;
      Gdiplus::ARGB fill, frame;
    } frames[] = {{c.hot, Strips::kHotFillColor, Strips::kHotFrameColor},
                  {c.pressed, Strips::kPressedFillColor, Strips::kPressedFrameColor}};
    for (const auto& f : frames) {
      const int m = c.margin;
      // The outline includes its right and bottom edge. For the cell 0..22 by 0..21 with margin 2,
      // right is 0 + 2 + 18 = 20 and bottom is 0 + 2 + 17 = 19, so column 21 and row 20 are grey
      // again.
      const int right = f.cell.left + m + (f.cell.Width() - 2 * m);
      const int bottom = f.cell.top + m + (f.cell.Height() - 2 * m);
      EXPECT_EQ(StripPixel(Strips::kStateFrames, f.cell.left + m, f.cell.top + m), Ref(f.frame));
      EXPECT_EQ(StripPixel(Strips::kStateFrames, right, bottom), Ref(f.frame));
      EXPECT_EQ(StripPixel(Strips::kStateFrames, f.cell.left + m + 2, f.cell.top + m + 2), Ref(f.fill));
      EXPECT_EQ(StripPixel(Strips::kStateFrames, f.cell.left + m - 1, f.cell.top + m), grey);
      EXPECT_EQ(StripPixel(Strips::kStateFrames, right + 1, bottom), grey);
      EXPECT_EQ(StripPixel(Strips::kStateFrames, right, bottom + 1), grey);
    }
    // The two unused cells keep the background.
    EXPECT_EQ(StripPixel(Strips::kStateFrames, c.strip.cx - 3, c.strip.cy - 3), grey);
  }
}

TEST_F(ToolbarStrips, ButtonsCopyTheirFrameAndCentreTheirImage) {
  const CSize button(24, 22);
  // Set before BuildAll, because the frames take their inset from the margin when they are built.
  strips.SetItemMargin(2);
  BuildAll(button, false, CRect(0, 0, 200, 22));
  const CRect item(30, 4, 54, 26);
  // Odd leftovers are shifted down: (24 - 16) / 2 = 4, (22 - 16) / 2 = 3.
  const CPoint image(34, 7);
  const struct {
    Strips::Frame frame;
    bool grey;
    int imageIndex;
    COLORREF corner, centre;
  } cases[] = {
      {Strips::kNoFrame, false, 0, kWhite, RGB(255, 0, 0)},
      {Strips::kHotFrame, false, 1, Ref(Strips::kHotFrameColor), RGB(0, 255, 0)},
      {Strips::kPressedFrame, false, 2, Ref(Strips::kPressedFrameColor), RGB(0, 0, 255)},
      {Strips::kNoFrame, true, 0, kWhite, RGB(77, 77, 77)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.imageIndex);
    Canvas canvas(desktop.get(), 80, 40);
    strips.DrawButton(canvas.dc(), item, c.frame, c.grey, c.imageIndex, CSize(kImage, kImage));
    // With margin 2 this is the first pixel of the frame's outline, or bare canvas when there is
    // no frame.
    EXPECT_EQ(canvas.at(item.left + 2, item.top + 2), c.corner);
    // Both probes lie one pixel inside the keyed border, at opposite corners, and so avoid the
    // third picture's black centre.
    EXPECT_TRUE(Near(canvas.at(image.x + 1, image.y + 1), c.centre, 1));
    EXPECT_TRUE(Near(canvas.at(image.x + kImage - 2, image.y + kImage - 2), c.centre, 1));
    // The image's mask-coloured border lets the frame or the canvas through.
    const COLORREF under = c.frame == Strips::kNoFrame ? kWhite
                           : c.frame == Strips::kHotFrame ? Ref(Strips::kHotFillColor)
                                                          : Ref(Strips::kPressedFillColor);
    // The image starts 4 right and 3 down from the item's corner. The outline is at 2, so the fill
    // shows through here.
    EXPECT_EQ(canvas.at(image.x, image.y), under);
    EXPECT_EQ(canvas.at(item.left - 1, item.top + 5), kWhite);
  }
}

TEST_F(ToolbarStrips, SeparatorsFollowTheBarsLayout) {
  const CSize button(24, 22);
  strips.SetItemMargin(2);
  strips.MakeSeparatorImage(desktop.get(), button);
  // The half transparent pen was blended into the strip over the mask colour, so the drawn line
  // keeps that tint even on a white canvas.
  const COLORREF line = SeparatorOver(kMask);
  const CRect horizontalItem(40, 2, 48, 24);
  const CRect verticalItem(2, 60, 26, 68);
  // A floating bar's direction comes from its client size, not from the first layout flag. At 48
  // wide, two buttons of 24, it still runs in rows although it is 60 high; 47 by 300 is treated as
  // a column. A separator at the left edge of a floating row has nothing before it to divide and
  // is not drawn.
  const struct {
    const char* name;
    Strips::BarLayout layout;
    CRect client, item;
    bool vertical, drawn;
  } cases[] = {
      {"docked top", {false, false}, CRect(0, 0, 300, 26), horizontalItem, false, true},
      {"docked left", {true, false}, CRect(0, 0, 28, 300), verticalItem, true, true},
      {"floating wide", {false, true}, CRect(0, 0, 48, 60), horizontalItem, false, true},
      {"floating narrow", {false, true}, CRect(0, 0, 47, 300), verticalItem, true, true},
      {"floating wide, first in a row", {false, true}, CRect(0, 0, 48, 60), CRect(0, 30, 8, 52), false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas canvas(desktop.get(), 100, 100);
    strips.DrawSeparator(canvas.dc(), c.client, c.item, c.layout);
    if (!c.drawn) {
      // Looks where the line would have been: x = (0 + 8) / 2 - 1 = 3.
      EXPECT_EQ(canvas.at((c.item.left + c.item.right) / 2 - 1, c.item.top + 8), kWhite);
      continue;
    }
    if (c.vertical) {
      const int y = c.item.bottom - c.item.Width() / 2 - 1;
      EXPECT_TRUE(Near(canvas.at(c.item.left + 10, y), line, 2));
      EXPECT_EQ(canvas.at(c.item.left + 10, y - 1), kWhite);
      EXPECT_EQ(canvas.at(c.item.left + 10, y + 1), kWhite);
      EXPECT_EQ(canvas.at(c.item.left + 1, y), kWhite);
    } else {
      // The line is one pixel wide, just left of the slot's middle: (40 + 48) / 2 - 1 = 43.
      const int x = (c.item.left + c.item.right) / 2 - 1;
      EXPECT_TRUE(Near(canvas.at(x, c.item.top + 10), line, 2));
      EXPECT_EQ(canvas.at(x - 1, c.item.top + 10), kWhite);
      EXPECT_EQ(canvas.at(x + 1, c.item.top + 10), kWhite);
      // The line keeps its inset of twice the margin, 4 pixels here, so one pixel below the item's
      // top is still bare canvas.
      EXPECT_EQ(canvas.at(x, c.item.top + 1), kWhite);
    }
  }
}
