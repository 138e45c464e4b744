// The simulation window's pictures: its logo, its three status icons (no link, link error,
// communicating) and its four frame buttons (exit, communication settings, data saving,
// printer), each large and small, normal and pressed; and the browse button of the data
// saving settings.
#include "tools/kitart/KitGlyphs.h"
#include "tools/kitart/KitPicture.h"

using Gdiplus::RectF;
using namespace kit_colour;

namespace {

// A panel's front with a lit screen and three signal bars: the program's mark, 350 x 60.
void SimulationLogo(CKitCanvas& c) {
  c.RoundBox(RectF(4, 4, 72, 52), 8, {kGreyLight, kGreyDark}, kGrey, 2);
  c.RoundBox(RectF(12, 11, 56, 38), 3, {kBlueBright, kBlue}, 0, 0);
  for (int bar = 0; bar < 3; ++bar) c.Box(RectF(20, 18.0f + 10 * bar, 34.0f - 9 * bar, 5), kBlueLight);
  for (int bar = 0; bar < 7; ++bar) {
    const float height = 14.0f + 5 * bar;
    c.RoundBox(RectF(96.0f + 34 * bar, 56 - height, 24, height), 3, {kBlueBright, kBlueDark}, 0, 0);
  }
}

// A round lamp: grey without a link, red on an error, green while communicating.
void StatusLamp(CKitCanvas& c, Gdiplus::ARGB light, Gdiplus::ARGB dark) {
  c.Circle(RectF(2, 2, 28, 28), {light, dark}, kGreyDark, 1.5f);
  c.Circle(RectF(9, 6, 10, 7), Flat(Gdiplus::Color::MakeARGB(150, 255, 255, 255)), 0, 0);
}
void StatusDisconnected(CKitCanvas& c) { StatusLamp(c, kGreyLight, kGrey); }
void StatusError(CKitCanvas& c) { StatusLamp(c, Rgb(255, 120, 110), Rgb(200, 20, 20)); }
void StatusCommunicating(CKitCanvas& c) { StatusLamp(c, Rgb(140, 230, 120), Rgb(20, 150, 40)); }

// The frame button's face, `side` pixels square; pressed faces are darker.
void ButtonFace(CKitCanvas& c, float side, bool pressed) {
  const KitFill face = pressed ? KitFill{kBlueLight, kBlueLine} : KitFill{kWhite, kGreyPale};
  c.RoundBox(RectF(1, 1, side - 2, side - 2), side / 8, face, pressed ? kBlue : kGreyLine, 1);
}

// Exit: a door's frame with an arrow leaving it.
void ExitGlyph(CKitCanvas& c, float side) {
  const float u = side / 16;
  c.RoundBox(RectF(3 * u, 3 * u, 6 * u, 10 * u), u / 2, Flat(0), kGreyDark, u);
  c.Line(7 * u, 8 * u, 13 * u, 8 * u, kRed, 1.5f * u);
  c.Polygon({{14 * u, 8 * u}, {11 * u, 5.5f * u}, {11 * u, 10.5f * u}}, kRed);
}

// Communication settings: two plugs facing each other over a cable.
void LinkGlyph(CKitCanvas& c, float side) {
  const float u = side / 16;
  c.RoundBox(RectF(2.5f * u, 5.5f * u, 4 * u, 5 * u), u / 2, Flat(kBlue), 0, 0);
  c.RoundBox(RectF(9.5f * u, 5.5f * u, 4 * u, 5 * u), u / 2, Flat(kBlueBright), 0, 0);
  c.Line(6.5f * u, 7 * u, 9.5f * u, 7 * u, kGreyDark, u);
  c.Line(6.5f * u, 9 * u, 9.5f * u, 9 * u, kGreyDark, u);
  c.Line(1 * u, 8 * u, 2.5f * u, 8 * u, kBlue, u);
  c.Line(13.5f * u, 8 * u, 15 * u, 8 * u, kBlueBright, u);
}

// Data saving: a stack of three discs.
void DataGlyph(CKitCanvas& c, float side) {
  const float u = side / 16;
  for (int disc = 2; disc >= 0; --disc)
    c.Circle(RectF(3.5f * u, (3 + 3.5f * disc) * u, 9 * u, 4 * u), {kBlueBright, kBlue}, kBlueDark, u / 2);
}

// Printer: the body, the paper coming out of it, and a lamp.
void PrinterGlyph(CKitCanvas& c, float side) {
  const float u = side / 16;
  c.Box(RectF(5 * u, 2.5f * u, 6 * u, 4 * u), kWhite);
  c.RoundBox(RectF(2.5f * u, 6 * u, 11 * u, 5 * u), u, {kGreyLight, kGrey}, kGreyDark, u / 2);
  c.Box(RectF(4.5f * u, 10 * u, 7 * u, 4 * u), kWhite);
  c.Line(5.5f * u, 12 * u, 10.5f * u, 12 * u, kGrey, u / 2);
  c.Circle(RectF(11 * u, 7 * u, 1.5f * u, 1.5f * u), Flat(kGreen), 0, 0);
}

// Browse: an open folder on a small button face, 24 x 24.
template <bool kPressed>
void BrowseButton(CKitCanvas& c) {
  ButtonFace(c, 24, kPressed);
  c.Polygon({{4, 8}, {9, 8}, {11, 10}, {20, 10}, {20, 18}, {4, 18}}, Rgb(230, 180, 60));
  c.Polygon({{6, 12}, {22, 12}, {19, 18}, {4, 18}}, Rgb(250, 210, 90));
}

template <void (*Glyph)(CKitCanvas&, float), int kSide, bool kPressed>
void FrameButton(CKitCanvas& c) {
  ButtonFace(c, kSide, kPressed);
  Glyph(c, kSide);
}

}  // namespace

const std::vector<KitPicture>& SimulationPictures() {
  static const std::vector<KitPicture> pictures = {
      {260, "simulation-logo", 350, 60, SimulationLogo},
      {257, "simulation-status-disconnected", 32, 32, StatusDisconnected},
      {258, "simulation-status-error", 32, 32, StatusError},
      {259, "simulation-status-communicating", 32, 32, StatusCommunicating},
      {248, "simulation-exit", 64, 64, FrameButton<ExitGlyph, 64, false>},
      {247, "simulation-exit-pressed", 64, 64, FrameButton<ExitGlyph, 64, true>},
      {250, "simulation-exit-small", 40, 40, FrameButton<ExitGlyph, 40, false>},
      {249, "simulation-exit-small-pressed", 40, 40, FrameButton<ExitGlyph, 40, true>},
      {253, "simulation-link", 64, 64, FrameButton<LinkGlyph, 64, false>},
      {251, "simulation-link-pressed", 64, 64, FrameButton<LinkGlyph, 64, true>},
      {254, "simulation-link-small", 40, 40, FrameButton<LinkGlyph, 40, false>},
      {252, "simulation-link-small-pressed", 40, 40, FrameButton<LinkGlyph, 40, true>},
      {264, "simulation-data", 64, 64, FrameButton<DataGlyph, 64, false>},
      {262, "simulation-data-pressed", 64, 64, FrameButton<DataGlyph, 64, true>},
      {265, "simulation-data-small", 40, 40, FrameButton<DataGlyph, 40, false>},
      {263, "simulation-data-small-pressed", 40, 40, FrameButton<DataGlyph, 40, true>},
      {292, "simulation-printer", 64, 64, FrameButton<PrinterGlyph, 64, false>},
      {290, "simulation-printer-pressed", 64, 64, FrameButton<PrinterGlyph, 64, true>},
      {293, "simulation-printer-small", 40, 40, FrameButton<PrinterGlyph, 40, false>},
      {291, "simulation-printer-small-pressed", 40, 40, FrameButton<PrinterGlyph, 40, true>},
      {338, "simulation-browse", 24, 24, BrowseButton<false>},
      {337, "simulation-browse-pressed", 24, 24, BrowseButton<true>},
  };
  return pictures;
}
