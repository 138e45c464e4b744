// The skin pictures: the default looks of screen controls in the editor.
#include <algorithm>

#include "tools/kitart/KitGlyphs.h"
#include "tools/kitart/KitPicture.h"

using Gdiplus::ARGB;
using Gdiplus::RectF;
using namespace kit_colour;

namespace {

// Drawings that take their measures from the canvas can serve several sizes: KeyFirst is listed at
// 36 x 36 and at 54 x 36.
RectF Whole(const CKitCanvas& canvas) {
  return RectF(0, 0, static_cast<float>(canvas.Width()), static_cast<float>(canvas.Height()));
}
float CentreX(const CKitCanvas& canvas) { return canvas.Width() / 2.0f; }
float CentreY(const CKitCanvas& canvas) { return canvas.Height() / 2.0f; }

// Large pictures are drawn scaled down in the editor, so their borders grow with them.
float BorderFor(const CKitCanvas& canvas) {
  // The shorter side decides: a 600 x 230 button gets 6, a 498 x 64 bar gets 2 and a 36 x 36 key
  // would get 1.
  const int side = std::min(canvas.Width(), canvas.Height());
  return side >= 200 ? 6.0f : side >= 60 ? 2.0f : 1.0f;
}

// Rounded buttons: a coloured face with a gentle gradient and a darker rim.
void RoundedButton(CKitCanvas& canvas, ARGB light, ARGB base, ARGB rim) {
  // The 48 for the corners is a fixed number that does not follow the canvas; the three buttons
  // that use it are all 600 x 230.
  canvas.RoundBox(Whole(canvas), 48, {light, base}, rim, BorderFor(canvas));
}
void GreenButton(CKitCanvas& c) { RoundedButton(c, Rgb(120, 210, 140), kGreen, kGreenDark); }
void RedButton(CKitCanvas& c) { RoundedButton(c, kRedLight, kRed, kRedDark); }
void BlueButton(CKitCanvas& c) { RoundedButton(c, Rgb(110, 180, 255), Rgb(0, 110, 200), kBlueDark); }

// Round lamps: a grey bezel around a coloured glass with a faint highlight.
void Lamp(CKitCanvas& canvas, ARGB light, ARGB base, ARGB rim) {
  // Bezel, glass and highlight are painted in this order, each over the one before. At 450 x 450
  // the glass is inset by 36.
  const RectF all = Whole(canvas);
  canvas.Circle(all, {kGreyPale, kGreyLight}, kGrey, BorderFor(canvas));
  const RectF glass = Inset(all, all.Width * 0.08f);
  canvas.Circle(glass, {light, base}, rim, BorderFor(canvas));
  // A quarter of the glass lies to the left of the highlight and a quarter to the right, which
  // centres it; it starts 8% down from the top.
  const RectF shine(glass.X + glass.Width * 0.25f, glass.Y + glass.Height * 0.08f, glass.Width * 0.5f,
                    glass.Height * 0.3f);
  // An alpha of 60 out of 255 lets about three quarters of the glass colour through, so this has
  // to come after the glass.
  canvas.Circle(shine, Flat(Gdiplus::Color::MakeARGB(60, 255, 255, 255)), 0, 0);
}
void GreenLamp(CKitCanvas& c) { Lamp(c, Rgb(160, 235, 170), kGreen, kGreenDark); }
void RedLamp(CKitCanvas& c) { Lamp(c, kRedLight, kRed, kRedDark); }

// Keys: a light face with a thin blue rim and a dark blue sign.
void KeyFace(CKitCanvas& canvas) { canvas.RoundBox(Whole(canvas), 4, {kWhite, kBlueSoft}, kBlueLine, 1); }
// Going by the shorter side keeps the signs of normal and wide keys alike: 36 x 36 and 54 x 36
// both give 12.96.
float SignSize(const CKitCanvas& canvas) { return std::min(canvas.Width(), canvas.Height()) * 0.36f; }
// The face covers the whole canvas, so it must be drawn before the sign.
void KeyWithTriangle(CKitCanvas& canvas, KitDirection direction) {
  KeyFace(canvas);
  DrawTriangle(canvas, CentreX(canvas), CentreY(canvas), SignSize(canvas), direction, kBlue);
}
void KeyWithDoubleTriangle(CKitCanvas& canvas, KitDirection direction) {
  KeyFace(canvas);
  DrawDoubleTriangle(canvas, CentreX(canvas), CentreY(canvas), SignSize(canvas), direction, kBlue);
}
void KeyUp(CKitCanvas& c) { KeyWithTriangle(c, KitDirection::Up); }
void KeyDown(CKitCanvas& c) { KeyWithTriangle(c, KitDirection::Down); }
// First and last use the double triangle, previous and next the single one, so the direction alone
// does not tell them apart.
void KeyFirst(CKitCanvas& c) { KeyWithDoubleTriangle(c, KitDirection::Left); }
void KeyPrevious(CKitCanvas& c) { KeyWithTriangle(c, KitDirection::Left); }
void KeyNext(CKitCanvas& c) { KeyWithTriangle(c, KitDirection::Right); }
void KeyLast(CKitCanvas& c) { KeyWithDoubleTriangle(c, KitDirection::Right); }
void KeyPause(CKitCanvas& c) {
  KeyFace(c);
  DrawPauseBars(c, CentreX(c), CentreY(c), SignSize(c), kBlue);
}
void KeyPlain(CKitCanvas& c) { KeyFace(c); }

// Drop-down bars: the arrow sits in a box of its own at the right end.
void ArrowBar(CKitCanvas& canvas, const KitFill& face, ARGB rim, ARGB sign, KitDirection direction) {
  canvas.RoundBox(Whole(canvas), 3, face, rim, 1);
  // On the 286 wide bars the box starts at 258. The dividing line stands there, 3 short of the top
  // and bottom, and the arrow is centred at 272, the middle of the 28 pixels.
  const float boxLeft = canvas.Width() - 28.0f;
  canvas.Box(RectF(boxLeft, 3, 1, canvas.Height() - 6.0f), rim);
  DrawTriangle(canvas, boxLeft + 14, CentreY(canvas), 9, direction, sign);
}
void DarkBarDown(CKitCanvas& c) { ArrowBar(c, {kBlue, kBlueDark}, kBlueNight, kWhite, KitDirection::Down); }
void LightBarDown(CKitCanvas& c) { ArrowBar(c, {kWhite, kBluePale}, kBlueLine, kBlue, KitDirection::Down); }
void DarkBarUp(CKitCanvas& c) { ArrowBar(c, {kBlue, kBlueDark}, kBlueNight, kWhite, KitDirection::Up); }
void LightBarUp(CKitCanvas& c) { ArrowBar(c, {kWhite, kBluePale}, kBlueLine, kBlue, KitDirection::Up); }

// Progress bars: a filled bar, the gradient along the short side.
void FilledBar(CKitCanvas& canvas, ARGB light, ARGB base, ARGB rim, bool vertical) {
  // The third value of the fill is true for upright bars, which turns the gradient so that it
  // still crosses the bar instead of following its length.
  canvas.RoundBox(Whole(canvas), 6, {light, base, vertical}, rim, BorderFor(canvas));
}
void BarBlueH(CKitCanvas& c) { FilledBar(c, kBlueBright, Rgb(0, 120, 210), kBlueDark, false); }
void BarGreyH(CKitCanvas& c) { FilledBar(c, kGreyPale, kGreyLight, kGrey, false); }
void BarBlueV(CKitCanvas& c) { FilledBar(c, kBlueBright, Rgb(0, 120, 210), kBlueDark, true); }
void BarGreyV(CKitCanvas& c) { FilledBar(c, kGreyPale, kGreyLight, kGrey, true); }

void Loudspeaker(CKitCanvas& c) {
  c.Box(RectF(3, 18, 9, 14), kGreyDark);
  // The cone's left edge runs from y = 18 to 32, the same as the box's right edge, so the two join
  // without a step.
  c.Polygon({{12, 18}, {23, 8}, {23, 42}, {12, 32}}, kGreyDark);
  // Each arc sweeps from -50 to 50 degrees, where 0 points right, so the waves open to the right,
  // evenly about y = 25, the middle of the 50 high picture.
  c.Arc(RectF(16, 17, 14, 16), -50, 100, kBlue, 3);
  c.Arc(RectF(12, 10, 26, 30), -50, 100, kBlue, 3);
}

// The points span the full 15 x 8 of the picture and do not scale with the canvas.
void SmallDownTriangle(CKitCanvas& c) { c.Polygon({{0, 0}, {15, 0}, {7.5f, 8}}, kInk); }

// Slider tracks: a thin groove across the middle; the thumb is a small raised block.
void Track(CKitCanvas& canvas, const KitFill& fill, ARGB rim, bool vertical) {
  const float w = static_cast<float>(canvas.Width()), h = static_cast<float>(canvas.Height());
  // The groove is 8 thick at any canvas size: on 256 x 20 it lies from y = 6 to 14 and runs the
  // whole length.
  const RectF groove = vertical ? RectF(w / 2 - 4, 0, 8, h) : RectF(0, h / 2 - 4, w, 8);
  canvas.RoundBox(groove, 4, fill, rim, 1);
}
void TrackH(CKitCanvas& c) { Track(c, Flat(kGreyPale), kGreyLine, false); }
void TrackBlueH(CKitCanvas& c) { Track(c, {kBlueBright, kBlue}, kBlueDark, false); }
void TrackV(CKitCanvas& c) { Track(c, Flat(kGreyPale), kGreyLine, true); }
// As with the upright progress bars, the extra true turns the gradient across the groove.
void TrackBlueV(CKitCanvas& c) { Track(c, {kBlueBright, kBlue, true}, kBlueDark, true); }
// One drawing serves both thumbs, 9 x 20 and 20 x 9, because it simply fills the canvas.
void Thumb(CKitCanvas& c) { c.RoundBox(Whole(c), 2, {kWhite, kBlueFace}, kBlue, 1); }

// A window with a red close badge, drawn at 80 × 80 and scaled for the small one.
void WindowWithBadge(CKitCanvas& canvas) {
  // The scale comes from the width alone, so the canvas must be square. At 40 x 40 it is 0.5.
  const float s = canvas.Width() / 80.0f;
  canvas.RoundBox(RectF(2 * s, 16 * s, 62 * s, 60 * s), 3 * s, Flat(kWhite), kBlueDark, 2 * s);
  canvas.Box(RectF(4 * s, 18 * s, 58 * s, 10 * s), kBlue);
  canvas.Box(RectF(10 * s, 36 * s, 40 * s, 3 * s), kBlueLine);
  canvas.Box(RectF(10 * s, 45 * s, 30 * s, 3 * s), kBlueLine);
  // In the 80 x 80 measures the badge's centre is (64, 16), exactly the window's top-right corner
  // and also the centre of the cross. It comes after the window so that it covers that corner.
  canvas.Circle(RectF(50 * s, 2 * s, 28 * s, 28 * s), Flat(kRed), kWhite, 2 * s);
  DrawCross(canvas, 64 * s, 16 * s, 10 * s, 3 * s, kWhite);
}

// The numbers are for a 20 x 20 canvas, with the centre at (10, 10); they do not scale.
void RedCross(CKitCanvas& c) { DrawCross(c, 10, 10, 10, 3, kRed); }
void BlueRightArrow(CKitCanvas& c) {
  c.Line(3, 10, 11, 10, kBlue, 3);
  DrawTriangle(c, 13.5f, 10, 11, KitDirection::Right, kBlue);
}

// Knobs: a bezel, a face and a pointer towards the top.
void Knob(CKitCanvas& canvas, const KitFill& bezel, const KitFill& face, ARGB rim, ARGB pointer) {
  const RectF all = Whole(canvas);
  canvas.Circle(all, bezel, rim, BorderFor(canvas));
  const RectF inner = Inset(all, all.Width * 0.1f);
  // The face has a rim half as wide as the bezel's, 3 instead of 6 at 476 x 476.
  canvas.Circle(inner, face, rim, BorderFor(canvas) / 2);
  const float cx = CentreX(canvas);
  // The pointer runs from 8% to 30% of the face's height, so it stays in the upper half and stops
  // short of the centre. At 476 x 476 it is about 19 wide.
  canvas.Line(cx, inner.Y + inner.Height * 0.08f, cx, inner.Y + inner.Height * 0.3f, pointer, all.Width * 0.04f);
}
void KnobLight(CKitCanvas& c) { Knob(c, {kGreyPale, kGreyLight}, {kWhite, kGreyPale}, kGrey, kBlue); }
void KnobOrange(CKitCanvas& c) { Knob(c, {kOrangeLight, kOrange}, {Rgb(255, 185, 100), kOrange}, kOrangeDark, kWhite); }

void GreyGradient(CKitCanvas& c) { c.RoundBox(Whole(c), 0, {Rgb(250, 250, 250), Rgb(200, 200, 200)}, 0, 0); }

// Title bar pieces with a sign.
void TitleWithSign(CKitCanvas& canvas, bool warning) {
  // The background fills the canvas and has to come first; the sign's size of 26 is fixed and fits
  // the 40 high picture.
  canvas.RoundBox(Whole(canvas), 0, {kWhite, kBlueLight}, kBlueLine, 1);
  if (warning)
    DrawWarningSign(canvas, CentreX(canvas), CentreY(canvas), 26);
  else
    DrawQuestionSign(canvas, CentreX(canvas), CentreY(canvas), 26);
}
void TitleWarning(CKitCanvas& c) { TitleWithSign(c, true); }
void TitleQuestion(CKitCanvas& c) { TitleWithSign(c, false); }

}  // namespace

const std::vector<KitPicture>& SkinPictures() {
  // The list is built on the first call and kept until the program ends, so the returned reference
  // stays valid. An entry holds the id, the name, the width and height and the drawing function.
  // Several functions place their parts by the canvas, others use fixed numbers, so check the
  // function before changing a size.
  static const std::vector<KitPicture> pictures = {
      {186, "button-green", 600, 230, GreenButton},
      {187, "button-red", 600, 230, RedButton},
      {188, "button-blue", 600, 230, BlueButton},
      {185, "lamp-green", 450, 450, GreenLamp},
      {184, "lamp-red", 450, 450, RedLamp},
      {192, "key-up", 32, 34, KeyUp},
      {193, "key-down", 32, 34, KeyDown},
      {194, "key-first", 36, 36, KeyFirst},
      {197, "key-previous", 36, 36, KeyPrevious},
      {196, "key-next", 36, 36, KeyNext},
      {195, "key-last", 36, 36, KeyLast},
      {198, "wide-key-first", 54, 36, KeyFirst},
      {201, "wide-key-previous", 54, 36, KeyPrevious},
      {200, "wide-key-next", 54, 36, KeyNext},
      {199, "wide-key-last", 54, 36, KeyLast},
      {209, "bar-dark-down", 286, 27, DarkBarDown},
      {210, "bar-light-down", 286, 27, LightBarDown},
      {211, "bar-dark-up", 286, 27, DarkBarUp},
      {212, "bar-light-up", 286, 27, LightBarUp},
      {221, "bar-horizontal-blue", 498, 64, BarBlueH},
      {222, "bar-horizontal-grey", 498, 64, BarGreyH},
      {223, "bar-vertical-blue", 64, 498, BarBlueV},
      {224, "bar-vertical-grey", 64, 498, BarGreyV},
      {238, "loudspeaker", 42, 50, Loudspeaker},
      {239, "small-down-triangle", 15, 8, SmallDownTriangle},
      {272, "key-plain", 144, 36, KeyPlain},
      {284, "track-horizontal", 256, 20, TrackH},
      {285, "track-horizontal-blue", 256, 20, TrackBlueH},
      {286, "thumb-horizontal", 9, 20, Thumb},
      {287, "track-vertical", 20, 256, TrackV},
      {288, "track-vertical-blue", 20, 256, TrackBlueV},
      {289, "thumb-vertical", 20, 9, Thumb},
      {295, "window-close-badge", 80, 80, WindowWithBadge},
      {296, "window-close-badge-small", 40, 40, WindowWithBadge},
      {299, "red-cross", 20, 20, RedCross},
      {300, "blue-right-arrow", 20, 20, BlueRightArrow},
      {1029, "knob-light", 476, 476, KnobLight},
      {1030, "knob-orange", 476, 476, KnobOrange},
      {318, "key-pause", 36, 36, KeyPause},
      {319, "wide-key-pause", 54, 36, KeyPause},
      {347, "grey-gradient", 240, 325, GreyGradient},
      {349, "title-warning", 56, 40, TitleWarning},
      {350, "title-question", 56, 40, TitleQuestion},
  };
  return pictures;
}
