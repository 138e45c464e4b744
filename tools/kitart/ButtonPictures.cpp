// The small pictures of the property grid's standard buttons: check box, delete, colour,
// plus and minus.
#include "tools/kitart/KitGlyphs.h"
#include "tools/kitart/KitPicture.h"

using Gdiplus::RectF;
using namespace kit_colour;

namespace {

// The box spans 1 to 17 of an 18-pixel picture, which leaves a pixel on every side for the
// outline.
void CheckBox(CKitCanvas& c) { c.RoundBox(RectF(1, 1, 16, 16), 2, Flat(kWhite), Rgb(112, 112, 112), 1); }
void CheckBoxHighlighted(CKitCanvas& c) { c.RoundBox(RectF(1, 1, 16, 16), 2, Flat(kBluePale), kBlue, 1); }

// 16.5 is the middle of the 33-pixel picture.
void DeleteCross(CKitCanvas& c) { DrawCross(c, 16.5f, 16.5f, 14, 4, kRed); }

// A painter's palette with its thumb hole and four paint dots.
void Palette(CKitCanvas& c) {
  c.Circle(RectF(4, 6, 25, 21), Flat(Rgb(245, 225, 190)), Rgb(150, 110, 60), 1);
  // The hole is painted in the rim's brown, not cut out, so no background shows through it in
  // either palette picture.
  c.Circle(RectF(18, 17, 6, 5), Flat(Rgb(150, 110, 60)), 0, 0);
  c.Circle(RectF(8, 12, 5, 5), Flat(kRed), 0, 0);
  c.Circle(RectF(13, 8, 5, 5), Flat(kYellow), 0, 0);
  c.Circle(RectF(19, 9, 5, 5), Flat(kGreen), 0, 0);
  c.Circle(RectF(9, 19, 5, 5), Flat(kBlueBright), 0, 0);
}
void PaletteOnBlue(CKitCanvas& c) {
  // The blue box goes first because it covers the whole picture and would hide a palette drawn
  // before it.
  c.RoundBox(RectF(0, 0, 33, 33), 3, Flat(kBlueLight), kBlue, 1);
  Palette(c);
}

void Plus(CKitCanvas& c) {
  // Both bars run from 3 to 17 and are 4 thick, so they cross at (10, 10), the centre of the
  // 20-pixel picture.
  c.Box(RectF(8, 3, 4, 14), kGreen);
  c.Box(RectF(3, 8, 14, 4), kGreen);
}
void Minus(CKitCanvas& c) { c.Box(RectF(3, 8, 14, 4), kGreen); }

}  // namespace

const std::vector<KitPicture>& ButtonPictures() {
  // Built on the first call and kept until the program ends, so callers may hold the reference.
  // The painters use fixed coordinates: changing a size here does not rescale its drawing.
  static const std::vector<KitPicture> pictures = {
      {1028, "check-box", 18, 18, CheckBox},
      {1027, "check-box-highlighted", 18, 18, CheckBoxHighlighted},
      {183, "delete", 33, 33, DeleteCross},
      {191, "colour-palette", 33, 33, Palette},
      {208, "colour-palette-on-blue", 33, 33, PaletteOnBlue},
      {1021, "plus", 20, 20, Plus},
      {1022, "minus", 20, 20, Minus},
  };
  return pictures;
}
