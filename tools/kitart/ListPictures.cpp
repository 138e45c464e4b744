// The screens order list's pictures: a blue rounded key with a white arrow, up and down.
#include "tools/kitart/KitGlyphs.h"
#include "tools/kitart/KitPicture.h"

using namespace kit_colour;

namespace {

void ArrowKey(CKitCanvas& canvas, KitDirection direction) {
  canvas.RoundBox(Gdiplus::RectF(4, 4, 28, 28), 6, {kBlueBright, kBlue}, kBlueDark, 1);
  DrawTriangle(canvas, 18, direction == KitDirection::Up ? 17 : 19, 14, direction, kWhite);
}

void DownKey(CKitCanvas& canvas) { ArrowKey(canvas, KitDirection::Down); }
void UpKey(CKitCanvas& canvas) { ArrowKey(canvas, KitDirection::Up); }

}  // namespace

const std::vector<KitPicture>& ListBitmapPictures() {
  static const std::vector<KitPicture> pictures = {
      {351, "list-down", 36, 36, DownKey},
      {352, "list-up", 36, 36, UpKey},
  };
  return pictures;
}
