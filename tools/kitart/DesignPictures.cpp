// The pictures of the dialog look: round-cornered check boxes, the settings gear, the blue skin
// buttons, a dialog header's band, the main frame's backdrop and the about box's picture.
#include <cmath>

#include "tools/kitart/KitPicture.h"

using Gdiplus::RectF;
using namespace kit_colour;

namespace {

// Every one of these boxes is an on/off choice of its own: a box with round corners and a tick
// when on, never a ring with a dot, which reads as one of a group of exclusive choices.
void RoundUnchecked(CKitCanvas& c) { c.RoundBox(RectF(2, 2, 16, 16), 3, Flat(kWhite), kGrey, 1.5f); }
void RoundChecked(CKitCanvas& c) {
  c.RoundBox(RectF(2, 2, 16, 16), 3, Flat(kBlue), kBlue, 1.5f);
  c.Line(5.5f, 10.5f, 8.5f, 13.5f, kWhite, 2.2f);
  c.Line(8.5f, 13.5f, 14.5f, 6.5f, kWhite, 2.2f);
}

// The marker column of the editor's tables: a blue arrow on the current row, nothing on the
// others (the cell's white shows through).
void RowMarkerCurrent(CKitCanvas& c) {
  c.Box(RectF(0, 0, 36, 36), kWhite);
  c.Polygon({{11, 9}, {26, 18}, {11, 27}}, kBlue);
}
void RowMarkerOther(CKitCanvas& c) { c.Box(RectF(0, 0, 36, 36), kWhite); }

// Eight teeth around a ring with a hole.
void Gear(CKitCanvas& c) {
  constexpr float kPi = 3.14159265f;
  for (int tooth = 0; tooth < 8; ++tooth) {
    const float a = tooth * kPi / 4;
    const float x = 24 + 17 * std::cos(a), y = 24 + 17 * std::sin(a);
    const float dx = 4 * std::cos(a + kPi / 2), dy = 4 * std::sin(a + kPi / 2);
    const float ox = 5 * std::cos(a), oy = 5 * std::sin(a);
    c.Polygon({{x - dx - ox, y - dy - oy}, {x + dx - ox, y + dy - oy}, {x + dx + ox, y + dy + oy},
               {x - dx + ox, y - dy + oy}},
              kGreyDark);
  }
  c.Circle(RectF(8, 8, 32, 32), Flat(kGreyDark), 0, 0);
  c.Circle(RectF(17, 17, 14, 14), Flat(kWhite), kGreyDark, 1);
}

void SkinButton(CKitCanvas& c) { c.RoundBox(RectF(1, 1, 94, 36), 6, KitFill{kBlueBright, kBlue}, kBlueDark, 1); }
void SkinButtonHot(CKitCanvas& c) {
  c.RoundBox(RectF(1, 1, 94, 36), 6, KitFill{Rgb(110, 196, 255), kBlueBright}, kBlue, 1);
}

// Pale blue at the top fading to white, one row at a time.
void HeaderBand(CKitCanvas& c) {
  for (int y = 0; y < 142; ++y) {
    const BYTE r = static_cast<BYTE>(216 + 39 * y / 141), g = static_cast<BYTE>(237 + 18 * y / 141);
    c.Box(RectF(0, static_cast<float>(y), 1, 1), Rgb(r, g, 255));
  }
}

// A quiet panel outline with two screens on it: the empty main window's backdrop.
void Backdrop(CKitCanvas& c) {
  c.RoundBox(RectF(75, 40, 400, 260), 16, KitFill{kBlueFace, kBlueSoft}, kBlueLine, 3);
  c.RoundBox(RectF(105, 70, 340, 200), 6, Flat(kWhite), kBlueLine, 2);
  c.Box(RectF(125, 95, 140, 12), kBlueLight);
  c.Box(RectF(125, 120, 220, 12), kBlueLight);
  c.Box(RectF(125, 145, 180, 12), kBlueLight);
  c.Circle(RectF(255, 290, 40, 40), Flat(kBlueLight), kBlueLine, 2);
}

// The about box and start-up splash: a deep blue sky over a touch panel with a screen of
// bars, and a band of light along the bottom where the about box shows its release notes.
void AboutPicture(CKitCanvas& c) {
  c.RoundBox(RectF(0, 0, 635, 378), 0, {kBlueNight, kBlue}, 0, 0);
  for (int arc = 0; arc < 5; ++arc) {
    const float size = 120.0f + 90.0f * arc;
    c.Arc(RectF(560 - size / 2, 40 - size / 2, size, size), 90, 90, kBlueDark, 3);
  }
  c.RoundBox(RectF(60, 40, 250, 150), 12, KitFill{kGreyDark, kGreyDark}, kGreyLight, 3);
  c.RoundBox(RectF(76, 54, 218, 122), 4, KitFill{kBlueFace, kWhite}, kBlueLine, 1);
  c.Box(RectF(92, 70, 120, 12), kBlueBright);
  c.Box(RectF(92, 94, 180, 10), kBlueLight);
  c.Box(RectF(92, 114, 150, 10), kBlueLight);
  c.Circle(RectF(240, 134, 28, 28), Flat(kBlueBright), kWhite, 2);
  c.Box(RectF(340, 70, 240, 18), kWhite);
  c.Box(RectF(340, 100, 160, 8), kBlueLight);
  c.Box(RectF(340, 118, 200, 8), kBlueLine);
  c.RoundBox(RectF(0, 189, 635, 189), 0, {kBluePale, kWhite}, 0, 0);
}

// The backdrop of the small boxes that make their controls themselves (the USB upgrade
// password, the remote progress): a pale sky fading to white with faint signal arcs on the
// right. The boxes stretch its upper three quarters over their client area.
void DialogBackdrop(CKitCanvas& c) {
  c.RoundBox(RectF(0, 0, 480, 192), 0, {kBluePale, kWhite}, 0, 0);
  c.Box(RectF(0, 192, 480, 64), kWhite);
  for (int arc = 0; arc < 4; ++arc) {
    const float size = 40.0f + 36.0f * arc;
    c.Arc(RectF(420 - size / 2, 96 - size / 2, size, size), 200, 140, kBlueSoft, 4);
  }
}

}  // namespace

const std::vector<KitPicture>& DesignPictures() {
  static const std::vector<KitPicture> pictures = {
      {179, "round-checked", 20, 20, RoundChecked},
      {180, "round-unchecked", 20, 20, RoundUnchecked},
      {189, "row-marker-current", 36, 36, RowMarkerCurrent},
      {190, "row-marker-other", 36, 36, RowMarkerOther},
      {340, "settings-gear", 48, 48, Gear},
      {1026, "skin-button", 96, 39, SkinButton},
      {1025, "skin-button-hot", 96, 39, SkinButtonHot},
      {5101, "header-band", 1, 142, HeaderBand},
      {5102, "backdrop", 550, 350, Backdrop},
      {5100, "about", 635, 378, AboutPicture},
      {256, "dialog-backdrop", 480, 256, DialogBackdrop},
  };
  return pictures;
}
