// The download windows' pictures: the progress bar's ends, track and fill; the channel
// icons and the pass-through choice of the download settings.
#include "tools/kitart/KitGif.h"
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

// The cloud relay: a cloud with a link arrow.
void RelayIcon(CKitCanvas& canvas) {
  canvas.Circle(Gdiplus::RectF(3, 9, 10, 10), Flat(kBlueBright), 0, 0);
  canvas.Circle(Gdiplus::RectF(8, 4, 12, 12), Flat(kBlueBright), 0, 0);
  canvas.Circle(Gdiplus::RectF(13, 8, 9, 9), Flat(kBlueBright), 0, 0);
  canvas.RoundBox(Gdiplus::RectF(6, 12, 13, 7), 2, Flat(kBlueBright), 0, 0);
  canvas.Line(8, 15, 16, 15, kWhite, 1.5f);
  canvas.Polygon({{16, 12.5f}, {19, 15}, {16, 17.5f}}, kWhite);
}

// The serial line: a nine-pin plug seen from the front.
void SerialIcon(CKitCanvas& canvas) {
  canvas.Polygon({{2, 7}, {22, 7}, {19, 17}, {5, 17}}, kGreyDark);
  for (int pin = 0; pin < 5; ++pin) canvas.Circle(Gdiplus::RectF(4.5f + 3.3f * pin, 9, 2, 2), Flat(kYellow), 0, 0);
  for (int pin = 0; pin < 4; ++pin) canvas.Circle(Gdiplus::RectF(6.2f + 3.3f * pin, 13, 2, 2), Flat(kYellow), 0, 0);
}

// USB: the trident.
void UsbIcon(CKitCanvas& canvas) {
  canvas.Line(12, 3, 12, 20, kGreyDark, 2);
  canvas.Polygon({{9, 6}, {12, 2}, {15, 6}}, kGreyDark);
  canvas.Line(12, 15, 6, 10, kGreyDark, 2);
  canvas.Line(12, 13, 18, 9, kGreyDark, 2);
  canvas.Circle(Gdiplus::RectF(4, 8, 4, 4), Flat(kGreyDark), 0, 0);
  canvas.Box(Gdiplus::RectF(16.5f, 6, 4, 4), kGreyDark);
  canvas.Circle(Gdiplus::RectF(9.5f, 18, 5, 5), Flat(kGreyDark), 0, 0);
}

void ChoiceOn(CKitCanvas& canvas) {
  canvas.Circle(Gdiplus::RectF(1, 1, 16, 16), Flat(kWhite), kBlue, 1.5f);
  canvas.Circle(Gdiplus::RectF(5, 5, 8, 8), Flat(kBlue), 0, 0);
}

void ChoiceOff(CKitCanvas& canvas) { canvas.Circle(Gdiplus::RectF(1, 1, 16, 16), Flat(kWhite), kGreyLine, 1.5f); }

}  // namespace

const std::vector<KitPicture>& DownloadPictures() {
  static const std::vector<KitPicture> pictures = {
      {5610, "bar-left", 2, 15, BarLeft},
      {5611, "bar-fill", 1, 13, BarFill},
      {5612, "bar-track", 1, 15, BarTrack},
      {5613, "bar-right", 2, 15, BarRight},
      {234, "channel-relay", 24, 24, RelayIcon},
      {235, "channel-serial", 24, 24, SerialIcon},
      {236, "channel-usb", 24, 24, UsbIcon},
      {303, "choice-on", 18, 18, ChoiceOn},
      {304, "choice-off", 18, 18, ChoiceOff},
  };
  return pictures;
}

namespace {

// The remote download: a panel whose screen fills while a ring of arcs turns around it.
void RemoteFrame(CKitCanvas& canvas, int frame) {
  using namespace kit_colour;
  canvas.RoundBox(Gdiplus::RectF(40, 44, 48, 36), 4, Flat(kGreyDark), 0, 0);
  canvas.RoundBox(Gdiplus::RectF(44, 48, 40, 28), 2, Flat(kBluePale), 0, 0);
  canvas.Box(Gdiplus::RectF(44, 48, 5.0f * (frame + 1), 28), kBlueLight);
  canvas.Box(Gdiplus::RectF(58, 80, 12, 6), kGreyDark);
  for (int arc = 0; arc < 3; ++arc) {
    const float start = 45.0f * frame + 120.0f * arc;
    canvas.Arc(Gdiplus::RectF(14, 14, 100, 100), start, 70, arc == 0 ? kBlueBright : kBlueLine, 8);
  }
}

}  // namespace

const std::vector<KitAnimation>& DownloadAnimations() {
  static const std::vector<KitAnimation> animations = {
      {281, "remote-progress", 128, 128, 8, 12, RemoteFrame},
  };
  return animations;
}
