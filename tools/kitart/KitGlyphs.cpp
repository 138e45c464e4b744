/*
 * Builds the small signs from canvas strokes, with nearly all measures taken as fractions of
 * `size` so that they scale. Larger signs reuse smaller ones: the warning sign puts an exclamation
 * mark on two triangles, the question sign a question mark on a disc. Backgrounds are painted
 * first because later strokes cover them.
 */
#include "tools/kitart/KitGlyphs.h"

#include "tools/kitart/KitPicture.h"

using Gdiplus::PointF;
using Gdiplus::RectF;
using namespace kit_colour;

void DrawTriangle(CKitCanvas& canvas, float cx, float cy, float size, KitDirection direction, Gdiplus::ARGB colour) {
  // The triangle fills a square of side `size`: pointing left with size 10, its tip is at cx - 5
  // and its upright edge at cx + 5.
  const float h = size / 2;
  switch (direction) {
    case KitDirection::Left: canvas.Polygon({{cx + h, cy - h}, {cx + h, cy + h}, {cx - h, cy}}, colour); break;
    case KitDirection::Right: canvas.Polygon({{cx - h, cy - h}, {cx - h, cy + h}, {cx + h, cy}}, colour); break;
    case KitDirection::Up: canvas.Polygon({{cx - h, cy + h}, {cx + h, cy + h}, {cx, cy - h}}, colour); break;
    case KitDirection::Down: canvas.Polygon({{cx - h, cy - h}, {cx + h, cy - h}, {cx, cy + h}}, colour); break;
  }
}

void DrawDoubleTriangle(CKitCanvas& canvas, float cx, float cy, float size, KitDirection direction,
                        Gdiplus::ARGB colour) {
  // At size 10 the centres are 6 apart and each triangle is 7.2 wide, so the two overlap by 1.2.
  const float half = size * 0.6f;
  DrawTriangle(canvas, cx - half / 2, cy, half * 1.2f, direction, colour);
  DrawTriangle(canvas, cx + half / 2, cy, half * 1.2f, direction, colour);
}

void DrawPauseBars(CKitCanvas& canvas, float cx, float cy, float size, Gdiplus::ARGB colour) {
  const float bar = size / 3, gap = size / 3;
  canvas.Box(RectF(cx - gap / 2 - bar, cy - size / 2, bar, size), colour);
  canvas.Box(RectF(cx + gap / 2, cy - size / 2, bar, size), colour);
}

void DrawCross(CKitCanvas& canvas, float cx, float cy, float size, float width, Gdiplus::ARGB colour) {
  const float h = size / 2;
  // The round caps reach half of `width` beyond each end.
  canvas.Line(cx - h, cy - h, cx + h, cy + h, colour, width);
  canvas.Line(cx - h, cy + h, cx + h, cy - h, colour, width);
}

void DrawExclamation(CKitCanvas& canvas, float cx, float cy, float size, Gdiplus::ARGB colour) {
  const float width = size * 0.14f;
  canvas.Line(cx, cy - size * 0.36f, cx, cy + size * 0.1f, colour, width);
  canvas.Circle(RectF(cx - width * 0.6f, cy + size * 0.26f, width * 1.2f, width * 1.2f), Flat(colour), 0, 0);
}

void DrawQuestion(CKitCanvas& canvas, float cx, float cy, float size, Gdiplus::ARGB colour) {
  const float width = size * 0.13f, r = size * 0.2f, top = cy - size * 0.4f;
  // Starts at the left and sweeps 270 degrees clockwise over the top to the lowest point, exactly
  // where the stem begins.
  canvas.Arc(RectF(cx - r, top, 2 * r, 2 * r), 180, 270, colour, width);
  canvas.Line(cx, top + 2 * r, cx, top + 2 * r + size * 0.12f, colour, width);
  canvas.Circle(RectF(cx - width * 0.6f, cy + size * 0.28f, width * 1.2f, width * 1.2f), Flat(colour), 0, 0);
}

void DrawWarningSign(CKitCanvas& canvas, float cx, float cy, float size) {
  const float h = size / 2;
  canvas.Polygon({{cx, cy - h}, {cx + h, cy + h * 0.85f}, {cx - h, cy + h * 0.85f}}, kYellowDark);
  const float in = size * 0.08f;
  // The dark triangle stays visible as a border. At size 44 the tip moves down 6.7, the lower
  // corners move in 6 and the base rises 3.5.
  canvas.Polygon({{cx, cy - h + in * 1.9f}, {cx + h - in * 1.7f, cy + h * 0.85f - in}, {cx - h + in * 1.7f, cy + h * 0.85f - in}},
                 kYellow);
  DrawExclamation(canvas, cx, cy + size * 0.14f, size * 0.55f, kInk);
}

void DrawQuestionSign(CKitCanvas& canvas, float cx, float cy, float size) {
  const float h = size / 2;
  canvas.Circle(RectF(cx - h, cy - h, size, size), Flat(kBlue), kBlueDark, size > 30 ? 2.0f : 1.0f);
  DrawQuestion(canvas, cx, cy, size * 0.62f, kWhite);
}
