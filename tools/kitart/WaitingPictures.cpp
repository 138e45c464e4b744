// The waiting box's animation: eight frames of a ring of dots whose dark head moves on by
// one dot each frame, with a fading tail behind it.
#include <cmath>

#include "tools/kitart/KitPicture.h"

using namespace kit_colour;

namespace {

constexpr int kDots = 8;
constexpr float kSize = 50;
constexpr float kRingRadius = 17;
constexpr float kDotRadius = 4.5f;

Gdiplus::ARGB Shade(int behindHead) {
  // The head in the kit's dark blue, the tail fading to its palest blue.
  const Gdiplus::ARGB steps[kDots] = {kBlueDark, kBlue, kBlueBright, Rgb(120, 190, 245),
                                      kBlueLine, kBlueLight, kBlueLight, kBlueLight};
  return steps[behindHead];
}

void Frame(CKitCanvas& canvas, int head) {
  const float centre = kSize / 2;
  for (int dot = 0; dot < kDots; ++dot) {
    const double angle = (dot * 2 * M_PI) / kDots - M_PI / 2;
    const float x = centre + kRingRadius * static_cast<float>(std::cos(angle));
    const float y = centre + kRingRadius * static_cast<float>(std::sin(angle));
    const int behind = (head - dot + kDots) % kDots;
    const float radius = behind == 0 ? kDotRadius + 1 : kDotRadius;
    canvas.Circle(Gdiplus::RectF(x - radius, y - radius, 2 * radius, 2 * radius), Flat(Shade(behind)), 0, 0);
  }
}

template <int Head>
void FrameAt(CKitCanvas& canvas) {
  Frame(canvas, Head);
}

}  // namespace

const std::vector<KitPicture>& WaitingPictures() {
  static const std::vector<KitPicture> pictures = {
      {5602, "waiting-1", 50, 50, FrameAt<0>}, {5603, "waiting-2", 50, 50, FrameAt<1>},
      {5604, "waiting-3", 50, 50, FrameAt<2>}, {5605, "waiting-4", 50, 50, FrameAt<3>},
      {5606, "waiting-5", 50, 50, FrameAt<4>}, {5607, "waiting-6", 50, 50, FrameAt<5>},
      {5608, "waiting-7", 50, 50, FrameAt<6>}, {5609, "waiting-8", 50, 50, FrameAt<7>},
  };
  return pictures;
}
