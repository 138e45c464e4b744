// The download windows' pictures: the progress bar's ends, track and fill.
#include "tools/kitart/KitPicture.h"

using namespace kit_colour;

namespace {

constexpr float kBarHeight = 15;

// An end cap: the frame's line on the outer column, the track's face inside.
void BarEnd(CKitCanvas& canvas, float outer, float inner) {
  canvas.Box(Gdiplus::RectF(outer, 0, 1, kBarHeight), kGreyLine);
  canvas.Box(Gdiplus::RectF(inner, 0, 1, kBarHeight), kGreyLine);
  canvas.Box(Gdiplus::RectF(inner, 1, 1, kBarHeight - 2), kGreyPale);
}

void BarLeft(CKitCanvas& canvas) { BarEnd(canvas, 0, 1); }
void BarRight(CKitCanvas& canvas) { BarEnd(canvas, 1, 0); }

void BarTrack(CKitCanvas& canvas) {
  canvas.Box(Gdiplus::RectF(0, 0, 1, kBarHeight), kGreyLine);
  canvas.Box(Gdiplus::RectF(0, 1, 1, kBarHeight - 2), kGreyPale);
}

void BarFill(CKitCanvas& canvas) {
  canvas.RoundBox(Gdiplus::RectF(0, 0, 1, 13), 0, {kBlueBright, kBlue}, 0, 0);
}

}  // namespace

const std::vector<KitPicture>& DownloadPictures() {
  static const std::vector<KitPicture> pictures = {
      {5610, "bar-left", 2, 15, BarLeft},
      {5611, "bar-fill", 1, 13, BarFill},
      {5612, "bar-track", 1, 15, BarTrack},
      {5613, "bar-right", 2, 15, BarRight},
  };
  return pictures;
}
