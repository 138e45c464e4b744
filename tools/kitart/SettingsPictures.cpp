// The settings dialogs' pictures: the panel's built-in start-up picture, shown centred on
// black when a project has none of its own.
#include "tools/kitart/KitPicture.h"

using namespace kit_colour;

namespace {

// A touch panel seen from the front, a finger's ring on its lit screen, and a stand.
void StartupPicture(CKitCanvas& canvas) {
  canvas.RoundBox(Gdiplus::RectF(10, 8, 160, 112), 10, {kGreyLight, kGreyDark}, kGrey, 2);
  canvas.RoundBox(Gdiplus::RectF(20, 18, 140, 92), 4, {kBlueBright, kBlue}, 0, 0);
  for (int bar = 0; bar < 4; ++bar)
    canvas.Box(Gdiplus::RectF(32, 30.0f + 14 * bar, 50.0f - 8 * bar, 6), kBlueLight);
  canvas.Circle(Gdiplus::RectF(104, 50, 36, 36), Flat(Rgb(255, 255, 255)), kBluePale, 3);
  canvas.Circle(Gdiplus::RectF(114, 60, 16, 16), Flat(kBlueBright), 0, 0);
  canvas.Polygon({{78, 120}, {102, 120}, {110, 142}, {70, 142}}, kGreyDark);
  canvas.RoundBox(Gdiplus::RectF(50, 140, 80, 10), 4, Flat(kGrey), 0, 0);
}

}  // namespace

const std::vector<KitPicture>& SettingsPictures() {
  static const std::vector<KitPicture> pictures = {
      {278, "startup-picture", 180, 158, StartupPicture},
  };
  return pictures;
}
