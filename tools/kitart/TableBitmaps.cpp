// The bitmaps of the table dialogs' cells: the picture list's open folder and red cross,
// and the frame table's chosen (green tick) and not chosen (red sign) marks at two sizes.
// Cells draw them on white, so each is drawn on white, without transparency.
#include "tools/kitart/KitPicture.h"

using Gdiplus::RectF;
using namespace kit_colour;

namespace {

void WhiteGround(CKitCanvas& c, float size) { c.Box(RectF(0, 0, size, size), kWhite); }

void OpenFolder(CKitCanvas& c) {
  WhiteGround(c, 36);
  c.Polygon({{5, 9}, {14, 9}, {17, 12}, {29, 12}, {29, 27}, {5, 27}}, kYellowDark);
  c.Polygon({{9, 16}, {33, 16}, {28, 28}, {4, 28}}, kYellow);
  c.Line(9, 16, 33, 16, kOrangeDark, 1);
}

void RedCross(CKitCanvas& c) {
  WhiteGround(c, 36);
  c.Line(10, 10, 26, 26, kRed, 4);
  c.Line(26, 10, 10, 26, kRed, 4);
}

// A green disc with a white tick, filling `size` with a small margin.
void Tick(CKitCanvas& c, float size) {
  WhiteGround(c, size);
  const float u = size / 60;
  c.Circle(RectF(8 * u, 8 * u, 44 * u, 44 * u), Flat(kGreen), kGreenDark, 2 * u);
  c.Line(19 * u, 31 * u, 27 * u, 39 * u, kWhite, 5 * u);
  c.Line(27 * u, 39 * u, 42 * u, 22 * u, kWhite, 5 * u);
}

// A red disc with a white bar: not chosen.
void RedSign(CKitCanvas& c, float size) {
  WhiteGround(c, size);
  const float u = size / 60;
  c.Circle(RectF(8 * u, 8 * u, 44 * u, 44 * u), Flat(kRed), kRedDark, 2 * u);
  c.Box(RectF(18 * u, 27 * u, 24 * u, 6 * u), kWhite);
}

void TickSmall(CKitCanvas& c) { Tick(c, 60); }
void TickLarge(CKitCanvas& c) { Tick(c, 120); }
void RedSignSmall(CKitCanvas& c) { RedSign(c, 60); }
void RedSignLarge(CKitCanvas& c) { RedSign(c, 120); }

}  // namespace

const std::vector<KitPicture>& TableBitmaps() {
  static const std::vector<KitPicture> pictures = {
      {224, "red-cross", 36, 36, RedCross},
      {225, "open-folder", 36, 36, OpenFolder},
      {226, "frame-chosen-large", 120, 120, TickLarge},
      {227, "frame-not-chosen-large", 120, 120, RedSignLarge},
      {228, "frame-chosen", 60, 60, TickSmall},
      {229, "frame-not-chosen", 60, 60, RedSignSmall},
  };
  return pictures;
}
