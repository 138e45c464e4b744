// The panel of the screen colour picker (220 x 280): a hue wheel whose opening holds the
// preview triangle the picker draws, a grey bar on the right and a grid of fixed colours
// below. Every pixel is a plain colour, so that a click picks exactly what is drawn.
#include <cmath>
#include <numbers>

#include "tools/kitart/KitPicture.h"

using Gdiplus::RectF;
using namespace kit_colour;

namespace {

// The wheel is centred on the picker's triangle (corners (93, 46), (50, 118), (135, 118)).
constexpr double kCentreX = 92.5;
constexpr double kCentreY = 94.0;
constexpr double kInnerRadius = 56.0;
constexpr double kOuterRadius = 86.0;

Gdiplus::Color HueColour(double degrees) {
  const double h = std::fmod(degrees, 360.0) / 60.0;
  const double x = 1.0 - std::fabs(std::fmod(h, 2.0) - 1.0);
  double r = 0, g = 0, b = 0;
  switch (static_cast<int>(h)) {
    case 0: r = 1, g = x; break;
    case 1: r = x, g = 1; break;
    case 2: g = 1, b = x; break;
    case 3: g = x, b = 1; break;
    case 4: r = x, b = 1; break;
    default: r = 1, b = x; break;
  }
  return Gdiplus::Color(255, static_cast<BYTE>(r * 255 + 0.5), static_cast<BYTE>(g * 255 + 0.5),
                        static_cast<BYTE>(b * 255 + 0.5));
}

void HueWheel(CKitCanvas& c) {
  for (int y = 0; y < 190; ++y) {
    for (int x = 0; x < 185; ++x) {
      const double dx = x + 0.5 - kCentreX;
      const double dy = y + 0.5 - kCentreY;
      const double distance = std::sqrt(dx * dx + dy * dy);
      if (distance < kInnerRadius || distance > kOuterRadius) continue;
      const double degrees = std::atan2(-dy, dx) * 180.0 / std::numbers::pi + 360.0;
      c.Bitmap().SetPixel(x, y, HueColour(degrees));
    }
  }
}

// Sixteen steps from white at the top to black at the bottom.
void GreyBar(CKitCanvas& c) {
  constexpr int kSteps = 16;
  for (int step = 0; step < kSteps; ++step) {
    const BYTE level = static_cast<BYTE>(255 - step * 255 / (kSteps - 1));
    c.Box(RectF(192, 10 + step * 10.0f, 20, 10), Rgb(level, level, level));
  }
}

void FixedColours(CKitCanvas& c) {
  static constexpr BYTE kColours[][3] = {
      {0, 0, 0},       {128, 128, 128}, {128, 0, 0},     {128, 128, 0},   {0, 128, 0},     {0, 128, 128},
      {0, 0, 128},     {128, 0, 128},   {255, 255, 255}, {192, 192, 192}, {255, 0, 0},     {255, 255, 0},
      {0, 255, 0},     {0, 255, 255},   {0, 0, 255},     {255, 0, 255},   {255, 128, 64},  {255, 192, 128},
      {128, 64, 0},    {64, 128, 128},  {0, 128, 255},   {128, 128, 255}, {64, 0, 128},    {255, 0, 128},
      {255, 224, 192}, {224, 255, 192}, {192, 224, 255}, {224, 192, 255}, {64, 64, 64},    {160, 160, 164},
      {96, 48, 0},     {0, 64, 64},
  };
  constexpr int kColumns = 8;
  constexpr float kWidth = 24, kHeight = 18, kGap = 2;
  for (int i = 0; i < static_cast<int>(std::size(kColours)); ++i) {
    const float x = 7 + (i % kColumns) * (kWidth + kGap);
    const float y = 196 + (i / kColumns) * (kHeight + kGap);
    c.Box(RectF(x - 1, y - 1, kWidth + 2, kHeight + 2), Rgb(64, 64, 64));
    c.Box(RectF(x, y, kWidth, kHeight), Rgb(kColours[i][0], kColours[i][1], kColours[i][2]));
  }
}

void ColorPickerPanel(CKitCanvas& c) {
  c.Box(RectF(0, 0, 220, 280), Rgb(240, 240, 240));
  HueWheel(c);
  GreyBar(c);
  FixedColours(c);
}

}  // namespace

const std::vector<KitPicture>& ColorPickerPictures() {
  static const std::vector<KitPicture> pictures = {
      {176, "color-picker-panel", 220, 280, ColorPickerPanel},
  };
  return pictures;
}
