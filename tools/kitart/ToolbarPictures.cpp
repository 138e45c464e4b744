// The main frame's toolbar pictures, 32 x 32 each, side by side in button order on white
// (the toolbars' mask colour, so nothing inside a picture is pure white), and the status
// bar's channel and section icons.
#include <map>
#include <memory>
#include <utility>

#include "tools/kitart/KitGlyphs.h"
#include "tools/kitart/KitPicture.h"

using namespace kit_colour;
using Gdiplus::RectF;

namespace {

// Near white: the toolbar keys pure white out.
constexpr Gdiplus::ARGB kPaper = Rgb(252, 252, 250);

// Like the other helpers that take x, this draws into a 32 wide cell whose left edge is x, while y
// is fixed because a strip is one cell high. For the cell at x = 64 the sheet spans 70 to 90.
void Page(CKitCanvas& c, float x, Gdiplus::ARGB band) {
  c.RoundBox(RectF(x + 6, 3, 20, 26), 2, Flat(kPaper), kGrey, 1.5f);
  c.Box(RectF(x + 8, 6, 16, 4), band);
  // The text lines sit at y = 14, 18 and 22, inside the sheet, which ends at 29.
  for (int line = 0; line < 3; ++line) c.Box(RectF(x + 9, 14 + 4.0f * line, 14, 1.5f), kGreyLine);
}
// Unlike most helpers this takes the centre and not the cell's edge, so callers add their own
// offset, such as x + 24. The arms reach 4 pixels each way.
void Plus(CKitCanvas& c, float cx, float cy, Gdiplus::ARGB colour) {
  c.Line(cx - 4, cy, cx + 4, cy, colour, 3);
  c.Line(cx, cy - 4, cx, cy + 4, colour, 3);
}
void Folder(CKitCanvas& c, float x) {
  // The back with its tab goes down first; the lighter front then covers its lower part and leans
  // out to x + 31, just inside the cell.
  c.Polygon({{x + 3, 9}, {x + 12, 9}, {x + 15, 12}, {x + 29, 12}, {x + 29, 27}, {x + 3, 27}}, kYellowDark);
  c.Polygon({{x + 6, 15}, {x + 31, 15}, {x + 27, 27}, {x + 3, 27}}, kYellow);
}
void Disk(CKitCanvas& c, float x) {
  c.RoundBox(RectF(x + 4, 4, 24, 24), 3, Flat(kBlue), 0, 0);
  c.Box(RectF(x + 9, 4, 14, 8), kBluePale);
  // The label ends at y = 28, level with the bottom of the body.
  c.Box(RectF(x + 8, 17, 16, 11), kBlueFace);
}
void Gear(CKitCanvas& c, float x, Gdiplus::ARGB colour) {
  // Each of the four steps of 45 degrees draws one tooth and the one opposite it, which makes
  // eight, from 0 to 315 degrees. A pen 7 wide on a radius of 10 makes a tooth reach from 6.5 to
  // 13.5 from the centre, so the disc of radius 8 hides the inner ends.
  for (int tooth = 0; tooth < 4; ++tooth) {
    const float angle = 45.0f * tooth;
    c.Arc(RectF(x + 6, 6, 20, 20), angle, 12, colour, 7);
    c.Arc(RectF(x + 6, 6, 20, 20), angle + 180, 12, colour, 7);
  }
  c.Circle(RectF(x + 8, 8, 16, 16), Flat(colour), 0, 0);
  // The hole is painted in the paper colour and does not let through what lies below, as when the
  // gear is drawn over a panel.
  c.Circle(RectF(x + 12.5f, 12.5f, 7, 7), Flat(kPaper), 0, 0);
}
void Panel(CKitCanvas& c, float x, Gdiplus::ARGB screen) {
  c.RoundBox(RectF(x + 3, 5, 26, 19), 2, Flat(kGreyDark), 0, 0);
  // The screen is inset by 2 on every side, which leaves the dark box as its frame.
  c.Box(RectF(x + 5, 7, 22, 15), screen);
  c.Box(RectF(x + 13, 24, 6, 3), kGreyDark);
  c.Box(RectF(x + 9, 27, 14, 2), kGreyDark);
}
// The head is centred on the end point (x2, y2). Its direction is not worked out from the line, so
// the caller must pass the one that matches. The pointer pictures have an Arrow of their own; the
// unnamed namespaces keep the two apart.
void Arrow(CKitCanvas& c, float x1, float y1, float x2, float y2, Gdiplus::ARGB colour, KitDirection head) {
  c.Line(x1, y1, x2, y2, colour, 3);
  DrawTriangle(c, x2, y2, 10, head, colour);
}
void TurnArrow(CKitCanvas& c, float x, bool back) {
  // Angles run clockwise from the right. Going back, the arc starts at 180 on the left and passes
  // over the top to 20 degrees; the other way it starts at 0 and passes over the top to 160
  // degrees. The two pictures are mirror images about x + 16.
  c.Arc(RectF(x + 7, 8, 18, 16), back ? 180 : 0, back ? 200 : -200, kBlue, 3);
  // The head belongs to the start of the arc, not to its end: near the left end going back, near
  // the right end otherwise.
  if (back) DrawTriangle(c, x + 8, 14, 10, KitDirection::Down, kBlue);
  else DrawTriangle(c, x + 24, 14, 10, KitDirection::Down, kBlue);
}
void Scissors(CKitCanvas& c, float x) {
  // The blades cross at (x + 16, 13.6) and lead down to the opposite handles.
  c.Line(x + 10, 4, x + 20, 20, kGreyDark, 2);
  c.Line(x + 22, 4, x + 12, 20, kGreyDark, 2);
  c.Circle(RectF(x + 5, 19, 8, 8), Flat(kRed), 0, 0);
  c.Circle(RectF(x + 19, 19, 8, 8), Flat(kRed), 0, 0);
  // A paper disc of 4 on a red one of 8 leaves a ring 2 thick, so these must follow the red discs.
  c.Circle(RectF(x + 7, 21, 4, 4), Flat(kPaper), 0, 0);
  c.Circle(RectF(x + 21, 21, 4, 4), Flat(kPaper), 0, 0);
}
void TwoSheets(CKitCanvas& c, float x) {
  c.RoundBox(RectF(x + 4, 3, 16, 20), 2, Flat(kPaper), kGrey, 1.5f);
  // The second sheet is moved by 8 and 6 and drawn last, so it covers the first where they
  // overlap.
  c.RoundBox(RectF(x + 12, 9, 16, 20), 2, Flat(kBluePale), kBlue, 1.5f);
}
void Clipboard(CKitCanvas& c, float x) {
  c.RoundBox(RectF(x + 5, 5, 20, 24), 2, Flat(kOrangeLight), kOrangeDark, 1.5f);
  // The clip and then the sheet are painted over the board; the sheet reaches beyond its right
  // edge to x + 28.
  c.RoundBox(RectF(x + 10, 3, 10, 5), 1, Flat(kGreyDark), 0, 0);
  c.RoundBox(RectF(x + 14, 13, 14, 16), 1, Flat(kPaper), kBlue, 1.5f);
}
// Two stacked boxes, the front one `front` coloured; `up` puts the coloured one on top.
void Stack(CKitCanvas& c, float x, bool frontOnTop, bool oneStep) {
  // The boxes stay in the same places in all four pictures; only the one drawn last changes. They
  // overlap from x + 12 to x + 20 and from y = 13 to 18, and there the later one wins. A single
  // step differs only in the lighter blue.
  const Gdiplus::ARGB coloured = oneStep ? kBlueBright : kBlue;
  if (frontOnTop) {
    c.RoundBox(RectF(x + 4, 4, 16, 14), 1, Flat(kGreyLight), kGrey, 1);
    c.RoundBox(RectF(x + 12, 13, 16, 14), 1, Flat(coloured), 0, 0);
  } else {
    c.RoundBox(RectF(x + 12, 13, 16, 14), 1, Flat(coloured), 0, 0);
    c.RoundBox(RectF(x + 4, 4, 16, 14), 1, Flat(kGreyLight), kGrey, 1);
  }
}
// Alignment: a guide line and two bars against it.
void AlignBars(CKitCanvas& c, float x, char side) {
  // For the four edges the guide stands one pixel clear of the bars. With 'l' it covers x + 4 to x
  // + 6 and both bars start at x + 7; with 'r' both bars end at x + 25 and the guide starts at x +
  // 26.
  switch (side) {
    case 'l':
      c.Box(RectF(x + 4, 3, 2, 26), kRed);
      c.Box(RectF(x + 7, 7, 20, 6), kBlue);
      c.Box(RectF(x + 7, 18, 12, 6), kBlueBright);
      break;
    case 'r':
      c.Box(RectF(x + 26, 3, 2, 26), kRed);
      c.Box(RectF(x + 5, 7, 20, 6), kBlue);
      c.Box(RectF(x + 13, 18, 12, 6), kBlueBright);
      break;
    case 't':
      c.Box(RectF(x + 3, 4, 26, 2), kRed);
      c.Box(RectF(x + 7, 7, 6, 20), kBlue);
      c.Box(RectF(x + 18, 7, 6, 12), kBlueBright);
      break;
    case 'b':
      c.Box(RectF(x + 3, 26, 26, 2), kRed);
      c.Box(RectF(x + 7, 5, 6, 20), kBlue);
      c.Box(RectF(x + 18, 13, 6, 12), kBlueBright);
      break;
    case 'v':
      // The guide is upright and both bars are centred on it: x + 6 to x + 26 and x + 10 to x + 22
      // share the middle x + 16. The bars come later and cover the guide where they cross.
      c.Box(RectF(x + 15, 3, 2, 26), kRed);
      c.Box(RectF(x + 6, 7, 20, 6), kBlue);
      c.Box(RectF(x + 10, 18, 12, 6), kBlueBright);
      break;
    // The command table passes 'h' for this picture, a level guide with the bars centred on y =
    // 16. Any other letter without a case also ends up here.
    default:
      c.Box(RectF(x + 3, 15, 26, 2), kRed);
      c.Box(RectF(x + 7, 6, 6, 20), kBlue);
      c.Box(RectF(x + 18, 10, 6, 12), kBlueBright);
      break;
  }
}
void Spacing(CKitCanvas& c, float x, bool across) {
  for (int i = 0; i < 3; ++i) {
    // Boxes of 6 at steps of 9 leave equal gaps of 3. The first starts at 4 and the last ends at
    // 28, and the other direction uses the same numbers for y.
    if (across) c.Box(RectF(x + 4 + 9.0f * i, 8, 6, 16), i == 1 ? kBlueBright : kBlue);
    else c.Box(RectF(x + 8, 4 + 9.0f * i, 16, 6), i == 1 ? kBlueBright : kBlue);
  }
}
void SameSize(CKitCanvas& c, float x, bool width, bool height) {
  // The lower box is always 22 x 10. The upper one takes over the side that is made equal and
  // stays smaller in the other: width alone gives 22 x 6, height alone 14 x 10, both 22 x 10.
  c.Box(RectF(x + 4, 5, width ? 22.0f : 14.0f, height ? 10.0f : 6.0f), kBlue);
  c.Box(RectF(x + 4, 18, 22, 10), kBlueBright);
  // A red line marks each side that is made equal, below the boxes for the width and to their
  // right for the height.
  if (width) c.Line(x + 4, 30, x + 26, 30, kRed, 1.5f);
  if (height) c.Line(x + 29, 5, x + 29, 28, kRed, 1.5f);
}
void Button(CKitCanvas& c, float x, Gdiplus::ARGB face, const char* mark) {
  c.RoundBox(RectF(x + 3, 7, 26, 18), 4, {kBlueLight, face}, kBlueDark, 1.5f);
  // Only the first letter of the mark counts: b is a dot, w three small bars, p a triangle
  // pointing right. Any other letter leaves the face plain.
  if (mark[0] == 'b') c.Circle(RectF(x + 12, 12, 8, 8), Flat(kPaper), 0, 0);
  if (mark[0] == 'w') for (int i = 0; i < 3; ++i) c.Box(RectF(x + 9 + 5.0f * i, 13, 3, 6), kPaper);
  if (mark[0] == 'p') DrawTriangle(c, x + 16, 16, 10, KitDirection::Right, kPaper);
}
void Lamp(CKitCanvas& c, float x, Gdiplus::ARGB colour, bool ring) {
  // The ring is 26 across and the lamp 18, so a bezel of 4 shows all round.
  if (ring) c.Circle(RectF(x + 3, 3, 26, 26), Flat(kGreyLight), kGrey, 1.5f);
  // Only the second gradient colour follows the parameter; the light end and the rim are green
  // whatever is passed.
  c.Circle(RectF(x + 7, 7, 18, 18), {kGreenLight, colour}, kGreenDark, 1);
}
void Bar(CKitCanvas& c, float x, float fill, Gdiplus::ARGB colour, bool limits) {
  c.RoundBox(RectF(x + 2, 11, 28, 10), 2, Flat(kGreyPale), kGrey, 1);
  // The fill is a share of the 26 pixels inside the frame: 0.6 gives 15.6. It is not clamped, so
  // values must stay between 0 and 1.
  c.Box(RectF(x + 3, 12, 26 * fill, 8), colour);
  if (limits) {
    // The limit marks run from y = 8 to 24 and so stick out 3 above and below the bar. They are
    // drawn after the fill to stay visible on it.
    c.Box(RectF(x + 8, 8, 1.5f, 16), kRed);
    c.Box(RectF(x + 23, 8, 1.5f, 16), kRed);
  }
}
void Curve(CKitCanvas& c, float x, Gdiplus::ARGB colour, bool history) {
  c.RoundBox(RectF(x + 3, 4, 26, 24), 1, Flat(kBluePale), kBlueLine, 1);
  // Each piece starts at the point where the one before it ended; move such a point in both calls
  // or the curve breaks.
  c.Line(x + 5, 22, x + 11, 14, colour, 2);
  c.Line(x + 11, 14, x + 17, 19, colour, 2);
  c.Line(x + 17, 19, x + 26, 8, colour, 2);
  if (history) c.Arc(RectF(x + 17, 18, 10, 10), 0, 360, kGreyDark, 1.5f);
}
void ListBox(CKitCanvas& c, float x, Gdiplus::ARGB mark) {
  c.RoundBox(RectF(x + 4, 4, 24, 24), 1, Flat(kPaper), kGrey, 1.5f);
  // The rows start at y = 8, 13, 18 and 23, and the last mark ends at 26, inside the box that ends
  // at 28.
  for (int row = 0; row < 4; ++row) {
    c.Box(RectF(x + 7, 8 + 5.0f * row, 3, 3), mark);
    c.Box(RectF(x + 12, 8.5f + 5.0f * row, 13, 2), kGreyDark);
  }
}
void QrSquares(CKitCanvas& c, float x, float y, float size) {
  // The whole sign lies on a grid of 7 x 7 cells, so a size of 24 makes a cell of about 3.4 pixels
  // and a size of 11 one of about 1.6.
  const float cell = size / 7;
  // Three corners get a dark block of 3 x 3 cells with its middle cell in paper colour; the three
  // small pieces below fill the fourth corner. Cells in between are not painted and show what is
  // already there.
  for (const auto& corner : {std::pair<float, float>{0, 0}, {4, 0}, {0, 4}}) {
    c.Box(RectF(x + corner.first * cell, y + corner.second * cell, 3 * cell, 3 * cell), kInk);
    c.Box(RectF(x + (corner.first + 1) * cell, y + (corner.second + 1) * cell, cell, cell), kPaper);
  }
  c.Box(RectF(x + 4 * cell, y + 4 * cell, cell, cell), kInk);
  c.Box(RectF(x + 6 * cell, y + 5 * cell, cell, 2 * cell), kInk);
  c.Box(RectF(x + 5 * cell, y + 6 * cell, cell, cell), kInk);
}
void Dial(CKitCanvas& c, float x, bool picture) {
  c.Circle(RectF(x + 3, 3, 26, 26), picture ? KitFill{kOrangeLight, kOrange} : Flat(kBluePale), kBlueDark, 1.5f);
  // The scale goes from 150 degrees at the lower left over the top to 30 degrees at the lower
  // right, which leaves a gap of 120 degrees at the bottom.
  c.Arc(RectF(x + 7, 7, 18, 18), 150, 240, kBlueLine, 2);
  c.Line(x + 16, 16, x + 23, 10, kRed, 2);
  // The hub comes last and hides the needle's inner end.
  c.Circle(RectF(x + 14, 14, 4, 4), Flat(kGreyDark), 0, 0);
}
void Cloud(CKitCanvas& c, float x, Gdiplus::ARGB colour) {
  // All four shapes have one flat colour and no rim, so their overlaps do not show and they read
  // as one outline. A see-through colour would reveal them.
  c.Circle(RectF(x + 3, 12, 12, 12), Flat(colour), 0, 0);
  c.Circle(RectF(x + 9, 6, 14, 14), Flat(colour), 0, 0);
  c.Circle(RectF(x + 17, 11, 12, 12), Flat(colour), 0, 0);
  c.RoundBox(RectF(x + 8, 16, 16, 8), 2, Flat(colour), 0, 0);
}
void Bell(CKitCanvas& c, float x, Gdiplus::ARGB colour) {
  // The points mirror each other about x + 16, which is also the centre of the clapper drawn over
  // the lower edge.
  c.Polygon({{x + 9, 22}, {x + 10, 12}, {x + 16, 6}, {x + 22, 12}, {x + 23, 22}, {x + 26, 25}, {x + 6, 25}}, colour);
  c.Circle(RectF(x + 13.5f, 24, 5, 5), Flat(kGreyDark), 0, 0);
}
void Label(CKitCanvas& c, float x, Gdiplus::ARGB colour) {
  // The bar and the stem are both centred on x + 16, forming a T.
  c.Box(RectF(x + 7, 6, 18, 4), colour);
  c.Box(RectF(x + 14, 6, 4, 21), colour);
}

// The picture of every command of the six toolbars.
const std::map<UINT, void (*)(CKitCanvas&, float)>& Commands() {
  // The table goes from a command id to the function that draws it at a given x. The entries are
  // plain function pointers, so their lambdas cannot capture anything. If an id is listed twice,
  // the map silently keeps the first entry.
  static const std::map<UINT, void (*)(CKitCanvas&, float)> commands = {
      {57600, [](CKitCanvas& c, float x) { Page(c, x, kBlueBright); Plus(c, x + 24, 24, kGreen); }},
      {57601, [](CKitCanvas& c, float x) { Folder(c, x); }},
      {57603, [](CKitCanvas& c, float x) { Disk(c, x); }},
      {1252, [](CKitCanvas& c, float x) {
         c.RoundBox(RectF(x + 3, 6, 26, 20), 2, Flat(kBlueFace), kBlue, 1.5f);
         c.Polygon({{x + 5, 24}, {x + 13, 13}, {x + 19, 20}, {x + 22, 16}, {x + 27, 24}}, kGreen);
         c.Circle(RectF(x + 20, 8, 5, 5), Flat(kYellow), 0, 0);
       }},
      {1260, [](CKitCanvas& c, float x) { Gear(c, x, kBlue); }},
      {1266, [](CKitCanvas& c, float x) { Panel(c, x, kBluePale); Gear(c, x + 8, kOrange); }},
      {1261, [](CKitCanvas& c, float x) { Panel(c, x, kBluePale); Arrow(c, x + 16, 3, x + 16, 15, kGreen, KitDirection::Down); }},
      {1283, [](CKitCanvas& c, float x) { Panel(c, x, kBlueFace); DrawTriangle(c, x + 16, 14, 12, KitDirection::Right, kGreen); }},
      {1263, [](CKitCanvas& c, float x) { Page(c, x, kBlue); Gear(c, x + 9, kGreyDark); }},
      {57643, [](CKitCanvas& c, float x) { TurnArrow(c, x, true); }},
      {57644, [](CKitCanvas& c, float x) { TurnArrow(c, x, false); }},
      {57635, [](CKitCanvas& c, float x) { Scissors(c, x); }},
      {57634, [](CKitCanvas& c, float x) { TwoSheets(c, x); }},
      {57637, [](CKitCanvas& c, float x) { Clipboard(c, x); }},
      {2100, [](CKitCanvas& c, float x) { DrawCross(c, x + 16, 16, 20, 5, kRed); }},
      {12510, [](CKitCanvas& c, float x) {
         c.RoundBox(RectF(x + 3, 4, 26, 24), 2, Flat(kBluePale), kBlue, 1.5f);
         c.Box(RectF(x + 3, 4, 26, 6), kBlue);
         c.Box(RectF(x + 5, 12, 8, 14), kBlueLight);
         // Moved right by 4, the arrow sits mostly on the main area, clear of the pane on the
         // left.
         TurnArrow(c, x + 4, true);
       }},
      {57664, [](CKitCanvas& c, float x) { DrawQuestionSign(c, x + 16, 16, 26); }},
      {1222, [](CKitCanvas& c, float x) { Stack(c, x, true, false); }},
      {1225, [](CKitCanvas& c, float x) { Stack(c, x, false, false); }},
      {1226, [](CKitCanvas& c, float x) { Stack(c, x, true, true); }},
      {1227, [](CKitCanvas& c, float x) { Stack(c, x, false, true); }},
      {2200, [](CKitCanvas& c, float x) { AlignBars(c, x, 'l'); }},
      {1220, [](CKitCanvas& c, float x) { AlignBars(c, x, 'r'); }},
      {2201, [](CKitCanvas& c, float x) { AlignBars(c, x, 't'); }},
      {2202, [](CKitCanvas& c, float x) { AlignBars(c, x, 'b'); }},
      {2203, [](CKitCanvas& c, float x) { AlignBars(c, x, 'v'); }},
      {2204, [](CKitCanvas& c, float x) { AlignBars(c, x, 'h'); }},
      {2206, [](CKitCanvas& c, float x) { Spacing(c, x, true); }},
      {2205, [](CKitCanvas& c, float x) { Spacing(c, x, false); }},
      {1228, [](CKitCanvas& c, float x) { SameSize(c, x, true, false); }},
      {1229, [](CKitCanvas& c, float x) { SameSize(c, x, false, true); }},
      {1230, [](CKitCanvas& c, float x) { SameSize(c, x, true, true); }},
      {1003, [](CKitCanvas& c, float x) { Page(c, x, kGreen); Plus(c, x + 24, 24, kGreen); }},
      {1004, [](CKitCanvas& c, float x) { Page(c, x - 3, kGrey); Page(c, x + 3, kBlue); }},
      {1005, [](CKitCanvas& c, float x) { Page(c, x, kGrey); DrawCross(c, x + 24, 24, 10, 3, kRed); }},
      {1006, [](CKitCanvas& c, float x) { Page(c, x, kBlue); DrawTriangle(c, x + 10, 22, 12, KitDirection::Left, kGreen); }},
      {1007, [](CKitCanvas& c, float x) { Page(c, x, kBlue); DrawTriangle(c, x + 22, 22, 12, KitDirection::Right, kGreen); }},
      {1011, [](CKitCanvas& c, float x) {
         for (int i = 0; i < 3; ++i) c.Box(RectF(x + 4, 5 + 8.0f * i, 14, 5), i == 1 ? kBlueBright : kBlue);
         Arrow(c, x + 24, 6, x + 24, 22, kGreen, KitDirection::Down);
       }},
      {1360, [](CKitCanvas& c, float x) { Panel(c, x, kOrangeLight); c.Circle(RectF(x + 12, 10, 8, 8), Flat(kOrange), 0, 0); }},
      {1361, [](CKitCanvas& c, float x) { Panel(c, x, kBlueFace); c.Box(RectF(x + 7, 9, 18, 3), kBlue); c.Box(RectF(x + 7, 14, 8, 6), kBlueBright); }},
      {1010, [](CKitCanvas& c, float x) {
         c.RoundBox(RectF(x + 3, 8, 26, 16), 2, Flat(kBluePale), kBlue, 1.5f);
         // Four bars, 3 wide and 5 apart, from x + 7 to x + 25.
         c.Box(RectF(x + 7, 13, 3, 6), kBlueDark);
         c.Box(RectF(x + 12, 13, 3, 6), kBlueDark);
         c.Box(RectF(x + 17, 13, 3, 6), kBlueDark);
         c.Box(RectF(x + 22, 13, 3, 6), kBlueDark);
       }},
      {1264, [](CKitCanvas& c, float x) { Bell(c, x, kYellowDark); Gear(c, x + 9, kGreyDark); }},
      {1120, [](CKitCanvas& c, float x) { c.RoundBox(RectF(x + 2, 11, 28, 10), 2, Flat(kRed), 0, 0); DrawExclamation(c, x + 8, 16, 8, kYellow); }},
      {1121, [](CKitCanvas& c, float x) { ListBox(c, x, kRed); }},
      {1265, [](CKitCanvas& c, float x) { Disk(c, x); c.Line(x + 10, 22, x + 22, 22, kGreen, 2); }},
      {1122, [](CKitCanvas& c, float x) { Curve(c, x, kRed, true); }},
      {1132, [](CKitCanvas& c, float x) { Curve(c, x, kOrange, false); c.Circle(RectF(x + 20, 7, 6, 6), Flat(kYellow), 0, 0); }},
      {1123, [](CKitCanvas& c, float x) { ListBox(c, x, kBlue); c.Arc(RectF(x + 18, 18, 10, 10), 0, 360, kGreyDark, 1.5f); }},
      {1129, [](CKitCanvas& c, float x) { Bell(c, x, kOrange); }},
      {1180, [](CKitCanvas& c, float x) {
         c.Arc(RectF(x + 3, 10, 14, 12), 0, 360, kBlue, 3);
         // The rings overlap between x + 15 and x + 17, and the green one lies on top, so they
         // look like joined links.
         c.Arc(RectF(x + 15, 10, 14, 12), 0, 360, kGreen, 3);
       }},
      {3630, [](CKitCanvas& c, float x) { Cloud(c, x, kBlueBright); Label(c, x + 2, kPaper); }},
      {3620, [](CKitCanvas& c, float x) { Cloud(c, x, kBlueLine); DrawCross(c, x + 24, 24, 10, 3, kRed); }},
      {12100, [](CKitCanvas& c, float x) { Cloud(c, x, kBlueBright); Arrow(c, x + 16, 27, x + 16, 13, kPaper, KitDirection::Up); }},
      {1100, [](CKitCanvas& c, float x) { c.Line(x + 5, 27, x + 27, 5, kInk, 2.5f); }},
      {1101, [](CKitCanvas& c, float x) { c.RoundBox(RectF(x + 4, 7, 24, 18), 0, Flat(kBlueLight), kBlue, 2); }},
      {1102, [](CKitCanvas& c, float x) {
         c.Polygon({{x + 5, 25}, {x + 9, 7}, {x + 20, 4}, {x + 28, 15}, {x + 20, 28}}, kBlue);
         // Polygon takes no rim, so a smaller polygon on top of a darker one makes the outline.
         c.Polygon({{x + 8, 23}, {x + 11, 10}, {x + 19, 7.5f}, {x + 25, 15}, {x + 19, 25}}, kBlueLight);
       }},
      {1103, [](CKitCanvas& c, float x) { c.Circle(RectF(x + 4, 4, 24, 24), Flat(kBlueLight), kBlue, 2); }},
      {1104, [](CKitCanvas& c, float x) { c.Arc(RectF(x + 4, 6, 24, 24), 180, 180, kInk, 2.5f); }},
      {1105, [](CKitCanvas& c, float x) { Label(c, x, kInk); }},
      {1106, [](CKitCanvas& c, float x) {
         c.RoundBox(RectF(x + 3, 5, 26, 22), 1, Flat(kBluePale), kGreyDark, 1.5f);
         c.Polygon({{x + 5, 25}, {x + 13, 14}, {x + 19, 21}, {x + 22, 17}, {x + 27, 25}}, kGreen);
         c.Circle(RectF(x + 20, 8, 5, 5), Flat(kOrange), 0, 0);
       }},
      {1126, [](CKitCanvas& c, float x) {
         c.RoundBox(RectF(x + 3, 5, 26, 22), 0, Flat(kPaper), kGreyDark, 1.5f);
         c.Box(RectF(x + 3, 5, 26, 6), kBlue);
         // One line across and one down divide the area into cells; the column line also runs
         // through the blue heading.
         c.Box(RectF(x + 3, 18, 26, 1.5f), kGreyDark);
         c.Box(RectF(x + 15, 5, 1.5f, 22), kGreyDark);
       }},
      {1116, [](CKitCanvas& c, float x) { Lamp(c, x, kGreen, false); }},
      {1111, [](CKitCanvas& c, float x) { Lamp(c, x, kGreen, true); }},
      {1107, [](CKitCanvas& c, float x) { Button(c, x, kBlue, "b"); }},
      {1108, [](CKitCanvas& c, float x) { Button(c, x, kBlue, "w"); }},
      {1109, [](CKitCanvas& c, float x) { Button(c, x, kBlueDark, "p"); }},
      {1112, [](CKitCanvas& c, float x) {
         c.RoundBox(RectF(x + 2, 8, 28, 16), 2, Flat(kBlueNight), 0, 0);
         // The digits start at 6, 13 and 20 and are 5 wide, so 2 pixels stay between them.
         for (int digit = 0; digit < 3; ++digit) c.RoundBox(RectF(x + 6 + 7.0f * digit, 11, 5, 10), 1, Flat(kGreenLight), 0, 0);
       }},
      {1113, [](CKitCanvas& c, float x) {
         c.RoundBox(RectF(x + 2, 9, 28, 14), 1, Flat(kPaper), kBlue, 1.5f);
         c.Box(RectF(x + 6, 12, 1.5f, 8), kInk);
       }},
      {1118, [](CKitCanvas& c, float x) {
         c.Circle(RectF(x + 4, 4, 24, 24), Flat(kBluePale), kBlue, 2);
         // Both hands start at the centre of the face, (x + 16, 16); this one is the longer, 8
         // against about 6.7.
         c.Line(x + 16, 16, x + 16, 8, kInk, 2);
         c.Line(x + 16, 16, x + 22, 19, kInk, 2);
       }},
      {1130, [](CKitCanvas& c, float x) {
         c.RoundBox(RectF(x + 2, 9, 28, 14), 1, Flat(kPaper), kBlue, 1.5f);
         c.Box(RectF(x + 20, 10.5f, 8.5f, 11), kBlueLight);
         DrawTriangle(c, x + 24, 16, 6, KitDirection::Down, kBlueDark);
       }},
      {1115, [](CKitCanvas& c, float x) { ListBox(c, x, kGreen); }},
      {1124, [](CKitCanvas& c, float x) { ListBox(c, x, kInk); QrSquares(c, x + 17, 17, 11); }},
      {1136, [](CKitCanvas& c, float x) { QrSquares(c, x + 4, 4, 24); }},
      {1128, [](CKitCanvas& c, float x) {
         c.RoundBox(RectF(x + 3, 3, 18, 16), 1, Flat(kGreenLight), kGreyDark, 1);
         c.RoundBox(RectF(x + 11, 13, 18, 16), 1, Flat(kOrangeLight), kGreyDark, 1);
       }},
      {1160, [](CKitCanvas& c, float x) {
         c.RoundBox(RectF(x + 3, 6, 26, 20), 2, Flat(kOrange), 0, 0);
         DrawTriangle(c, x + 16, 16, 12, KitDirection::Right, kPaper);
       }},
      {1131, [](CKitCanvas& c, float x) { Dial(c, x, false); }},
      {1135, [](CKitCanvas& c, float x) { Dial(c, x, true); }},
      {1114, [](CKitCanvas& c, float x) { Bar(c, x, 0.6f, kGreen, false); }},
      {1125, [](CKitCanvas& c, float x) { Bar(c, x, 0.7f, kOrange, true); }},
      {1127, [](CKitCanvas& c, float x) { Bar(c, x, 0.5f, kBlueBright, false); c.Circle(RectF(x + 14, 12, 8, 8), Flat(kYellow), 0, 0); }},
      {1134, [](CKitCanvas& c, float x) {
         c.RoundBox(RectF(x + 3, 14, 26, 4), 2, Flat(kGreyLight), 0, 0);
         // The thumb spans y = 8 to 24 and the track 14 to 18, so both are centred on 16. The
         // thumb is drawn later and covers the track.
         c.RoundBox(RectF(x + 16, 8, 7, 16), 2, {kBlueLight, kBlue}, kBlueDark, 1);
       }},
      {1119, [](CKitCanvas& c, float x) { Curve(c, x, kBlue, false); }},
      {1137, [](CKitCanvas& c, float x) {
         c.RoundBox(RectF(x + 2, 5, 28, 22), 2, Flat(kPaper), kBlue, 1.5f);
         c.Box(RectF(x + 2, 5, 28, 6), kBlue);
         DrawExclamation(c, x + 16, 19, 10, kOrange);
       }},
      {2037, [](CKitCanvas& c, float x) {
         c.RoundBox(RectF(x + 5, 3, 22, 26), 2, Flat(kBluePale), kBlue, 1.5f);
         for (int row = 0; row < 3; ++row) c.Box(RectF(x + 8, 8 + 6.0f * row, 16, 3), kBlue);
       }},
      {1170, [](CKitCanvas& c, float x) {
         c.RoundBox(RectF(x + 9, 3, 14, 9), 0, Flat(kPaper), kGrey, 1.5f);
         // The body is painted between the two sheets: it covers the lower edge of the upper one,
         // while the lower sheet is painted over the body from y = 20 on.
         c.RoundBox(RectF(x + 3, 11, 26, 12), 2, Flat(kGreyDark), 0, 0);
         c.RoundBox(RectF(x + 9, 20, 14, 9), 0, Flat(kPaper), kGrey, 1.5f);
         c.Circle(RectF(x + 24, 14, 3, 3), Flat(kGreen), 0, 0);
       }},
  };
  return commands;
}

// The strips in button order, as the toolbar scripts list their buttons.
struct Strip {
  // The id is passed on unchanged to the finished strip. Every command listed must have an entry
  // in Commands(), because ToolbarStrips looks it up with at().
  UINT id;
  std::vector<UINT> commands;
};

const std::vector<Strip>& Strips() {
  // A command's place in its list fixes its picture's place in the strip: the third one of a strip
  // starts at x = 64. A button added to a script must therefore be added here at the same place.
  static const std::vector<Strip> strips = {
      {5000, {57600, 57601, 57603, 1252, 1260, 1266, 1261, 1283, 1263, 57643, 57644, 57635, 57634, 57637, 2100, 12510,
              57664}},
      {5002, {1003, 1004, 1005, 1006, 1007, 1011, 1360, 1361, 1010}},
      {5003, {1100, 1101, 1102, 1103, 1104, 1105, 1106, 1126, 1116, 1111, 1107, 1108, 1109, 1112, 1113, 1118, 1130,
              1115, 1124, 1136, 1128, 1160, 1131, 1135, 1114, 1125, 1127, 1134, 1119, 1137, 2037, 1170}},
      {5004, {1222, 1225, 1226, 1227, 2200, 1220, 2201, 2202, 2203, 2204, 2206, 2205, 1228, 1229, 1230}},
      {5005, {1264, 1120, 1121, 1265, 1122, 1132, 1123, 1129, 1180}},
      {5006, {3630, 3620, 12100}},
  };
  return strips;
}

// The channel pictures are as wide as the channel section (metrics 640 x 641).
constexpr int kChannelWidth = 115;
// Half of this height is y = 20, where the connecting lines run.
constexpr int kChannelHeight = 40;

// The panel's left edge at x = 70 is where the connecting lines end, so move both together.
void ChannelPanel(CKitCanvas& c, Gdiplus::ARGB screen) {
  c.RoundBox(RectF(70, 5, 40, 28), 3, Flat(kGreyDark), 0, 0);
  c.Box(RectF(73, 8, 34, 22), screen);
}
void UsbPlug(CKitCanvas& c, Gdiplus::ARGB colour) {
  c.RoundBox(RectF(8, 13, 22, 14), 2, Flat(colour), 0, 0);
  // The metal end stops at x = 40, where UsbOn starts its line.
  c.Box(RectF(30, 16, 10, 8), colour);
  c.Box(RectF(32, 18, 3, 4), kPaper);
}
void UsbOff(CKitCanvas& c) {
  UsbPlug(c, kGrey);
  ChannelPanel(c, kGreyPale);
  // No line is drawn here; the cross stands at x = 55, halfway between the plug's end at 40 and
  // the panel at 70.
  DrawCross(c, 55, 20, 12, 3, kRed);
}
// The lit and dark pictures differ only in the colour of the line, which leaves everything else in
// place when one replaces the other.
void UsbOn(CKitCanvas& c, Gdiplus::ARGB link) {
  UsbPlug(c, kBlue);
  c.Line(40, 20, 70, 20, link, 3);
  ChannelPanel(c, kBlueLight);
}
void UsbLit(CKitCanvas& c) { UsbOn(c, kGreen); }
void UsbDark(CKitCanvas& c) { UsbOn(c, kGreyLine); }
void SerialChannel(CKitCanvas& c) {
  c.Polygon({{6, 11}, {36, 11}, {32, 29}, {10, 29}}, kGreyDark);
  for (int pin = 0; pin < 5; ++pin) c.Circle(RectF(9 + 5.0f * pin, 14, 3, 3), Flat(kYellow), 0, 0);
  // The second row has four pins and is shifted by 2.5, half of the step of 5, so each pin falls
  // between two above it.
  for (int pin = 0; pin < 4; ++pin) c.Circle(RectF(11.5f + 5.0f * pin, 21, 3, 3), Flat(kYellow), 0, 0);
  c.Line(36, 20, 70, 20, kGreen, 3);
  ChannelPanel(c, kBlueLight);
}
void RemoteChannel(CKitCanvas& c) {
  c.Circle(RectF(6, 14, 14, 14), Flat(kBlueBright), 0, 0);
  c.Circle(RectF(13, 7, 18, 18), Flat(kBlueBright), 0, 0);
  c.Circle(RectF(24, 13, 14, 14), Flat(kBlueBright), 0, 0);
  // The base fills the space under the discs and ends at y = 28, level with the left one; the
  // shared flat colour hides the joins.
  c.RoundBox(RectF(12, 19, 20, 9), 2, Flat(kBlueBright), 0, 0);
  c.Line(40, 20, 70, 20, kGreen, 3);
  ChannelPanel(c, kBlueLight);
}
void DeviceIcon(CKitCanvas& c) {
  c.RoundBox(RectF(2, 4, 18, 13), 2, Flat(kGreyDark), 0, 0);
  // The screen is inset by 2 all round; the stand below joins the box at y = 17.
  c.Box(RectF(4, 6, 14, 9), kBlueLight);
  c.Box(RectF(8, 17, 6, 3), kGreyDark);
}
void ControlsIcon(CKitCanvas& c) {
  c.RoundBox(RectF(2, 3, 10, 7), 1, Flat(kBlue), 0, 0);
  c.RoundBox(RectF(10, 12, 10, 7), 1, Flat(kGreen), 0, 0);
  c.Circle(RectF(13, 2, 7, 7), Flat(kOrange), 0, 0);
}
void PackageIcon(CKitCanvas& c) {
  c.Polygon({{11, 2}, {20, 6}, {11, 10}, {2, 6}}, kOrangeLight);
  // The side faces keep one pixel away from the top face and from each other, between 10.5 and
  // 11.5, so the edges show as thin gaps. The colours darken from the top to the left to the right
  // face.
  c.Polygon({{2, 7}, {10.5f, 11}, {10.5f, 20}, {2, 16}}, kOrange);
  c.Polygon({{20, 7}, {11.5f, 11}, {11.5f, 20}, {20, 16}}, kOrangeDark);
}

}  // namespace

const std::vector<KitPicture>& StatusBarPictures() {
  // Built once, on the first call. The five channel pictures share one size, and their drawings
  // use fixed positions, so changing the width or height constants does not move anything inside
  // them.
  static const std::vector<KitPicture> pictures = {
      {165, "status-serial", kChannelWidth, kChannelHeight, SerialChannel},
      {166, "status-usb-lit", kChannelWidth, kChannelHeight, UsbLit},
      {167, "status-usb-off", kChannelWidth, kChannelHeight, UsbOff},
      {168, "status-usb", kChannelWidth, kChannelHeight, UsbDark},
      {306, "status-remote", kChannelWidth, kChannelHeight, RemoteChannel},
      {171, "status-device", 22, 22, DeviceIcon},
      {172, "status-controls", 22, 22, ControlsIcon},
      {173, "status-package", 22, 22, PackageIcon},
  };
  return pictures;
}

// Unlike the picture lists, the strips are drawn anew on each call, and the caller owns the
// canvases it gets.
std::vector<KitToolbarStrip> ToolbarStrips() {
  std::vector<KitToolbarStrip> out;
  for (const Strip& strip : Strips()) {
    // A strip is 32 pixels wide per command: the 17 commands of strip 5000 make 544, the three of
    // strip 5006 make 96.
    auto canvas = std::make_unique<CKitCanvas>(32 * static_cast<int>(strip.commands.size()), 32);
    // The white ground goes down before any picture, since it would cover whatever was there.
    canvas->Box(RectF(0, 0, static_cast<float>(canvas->Width()), 32), kWhite);
    float x = 0;
    for (UINT command : strip.commands) {
      // An id without an entry makes at() throw std::out_of_range, so a missing picture stops the
      // run and does not leave a blank cell.
      Commands().at(command)(*canvas, x);
      x += 32;
    }
    // The canvas is held by a unique_ptr and has to be moved into the result; it must not be used
    // in this pass afterwards.
    out.push_back({strip.id, std::move(canvas)});
  }
  return out;
}
