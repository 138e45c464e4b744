// The program's icon and its two own mouse cursors: the copy cursor shown while controls are
// dragged with Ctrl held, and the eyedropper that picks a colour off the screen. A cursor's
// hot spot is given beside its file in the resource manifest.
#include "tools/kitart/KitPicture.h"

using Gdiplus::RectF;
using namespace kit_colour;

namespace {

// A small touch panel on a stand with a bar chart on its screen: the editor's own icon.
void ProgramIcon(CKitCanvas& c) {
  c.RoundBox(RectF(1, 3, 30, 22), 3, KitFill{kBlueBright, kBlue}, kBlueNight, 1);
  c.Box(RectF(4, 6, 24, 16), kWhite);
  c.Box(RectF(7, 14, 4, 6), kGreen);
  c.Box(RectF(14, 10, 4, 10), kOrange);
  c.Box(RectF(21, 12, 4, 8), kBlueBright);
  c.Polygon({{12, 25}, {20, 25}, {22, 29}, {10, 29}}, kGreyDark);
  c.Box(RectF(7, 29, 18, 2), kGreyDark);
}

// The arrow: black with a white outline, its tip at (1, 1).
void Arrow(CKitCanvas& c) {
  c.Polygon({{0, 0}, {0, 21}, {5, 16}, {9, 25}, {13, 23}, {9, 15}, {16, 15}}, kWhite);
  c.Polygon({{1.5f, 3}, {1.5f, 18}, {5.5f, 14}, {9.5f, 23}, {11, 22.5f}, {7, 13.5f}, {12.5f, 13.5f}},
            Rgb(0, 0, 0));
}

// The arrow with a plus in a box below it on the right.
void CopyCursor(CKitCanvas& c) {
  Arrow(c);
  c.RoundBox(RectF(16, 18, 13, 13), 1, Flat(kWhite), Rgb(0, 0, 0), 1);
  c.Box(RectF(19, 24, 7, 1), Rgb(0, 0, 0));
  c.Box(RectF(22, 21, 1, 7), Rgb(0, 0, 0));
}

// A pipette lying from the bottom left up to the top right: the tip at (2, 29) picks.
void EyedropperCursor(CKitCanvas& c) {
  c.Line(3, 28, 15, 16, kWhite, 5);
  c.Line(3, 28, 15, 16, kGreyDark, 2.5f);
  c.Polygon({{13, 14}, {18, 19}, {22, 15}, {17, 10}}, Rgb(0, 0, 0));
  c.Circle(RectF(18, 4, 10, 10), Flat(Rgb(0, 0, 0)), kWhite, 1);
  c.Line(2, 29, 3, 28, Rgb(0, 0, 0), 2);
}

}  // namespace

const std::vector<KitPicture>& PointerPictures() {
  static const std::vector<KitPicture> pictures = {
      {5000, "program-icon", 32, 32, ProgramIcon},
      {160, "copy-cursor", 32, 32, CopyCursor},
      {175, "eyedropper-cursor", 32, 32, EyedropperCursor},
  };
  return pictures;
}
