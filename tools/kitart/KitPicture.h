// One picture that kitart draws: its resource id, its file under resources/kit/, its size
// and how it is drawn; and the colours the kit's pictures share with the colour table.
#pragma once

#include <memory>
#include <vector>

#include "tools/kitart/KitCanvas.h"

struct KitPicture {
  UINT id;
  const char* name;  // the file is resources/kit/<id>-<name>.png
  int width;
  int height;
  void (*draw)(CKitCanvas& canvas);
};

const std::vector<KitPicture>& SkinPictures();
const std::vector<KitPicture>& ButtonPictures();
const std::vector<KitPicture>& DesignPictures();
const std::vector<KitPicture>& MessageBoxPictures();
const std::vector<KitPicture>& WaitingPictures();
const std::vector<KitPicture>& DownloadPictures();
// The program's icon and its own cursors.
const std::vector<KitPicture>& PointerPictures();
// The status bar's channel pictures and section icons.
const std::vector<KitPicture>& StatusBarPictures();
// The screen colour picker's panel.
const std::vector<KitPicture>& ColorPickerPictures();
// The settings dialogs' pictures.
const std::vector<KitPicture>& SettingsPictures();
// The table dialogs' cell bitmaps, written as BMP files (resources/kit/bitmap-<id>-<name>.bmp)
// and stored as bitmap resources: their numbers are taken by pictures of another kind.
const std::vector<KitPicture>& TableBitmaps();
// The simulation window's logo, status icons and frame buttons.
const std::vector<KitPicture>& SimulationPictures();
// The flat and 3D looks of the panel's number entry screen, at each panel size, with Chinese
// and English texts.
const std::vector<KitPicture>& EditUIPictures();
// Pictures kept as bitmaps (resources/kit/<id>-<name>.bmp) on white: the screens order
// list's "Up" and "Down".
const std::vector<KitPicture>& ListBitmapPictures();
// A toolbar's pictures side by side on its mask colour, written as a BMP file
// (resources/kit/toolbar-<id>.bmp).
struct KitToolbarStrip {
  UINT id;
  std::unique_ptr<CKitCanvas> canvas;
};
std::vector<KitToolbarStrip> ToolbarStrips();
// The source file of the panel's digit fonts (controls/DigitFontGlyphs.cpp).
std::vector<BYTE> DigitFontSource();

namespace kit_colour {
constexpr Gdiplus::ARGB Rgb(BYTE r, BYTE g, BYTE b) { return Gdiplus::Color::MakeARGB(255, r, g, b); }

constexpr Gdiplus::ARGB kWhite = Rgb(255, 255, 255);
constexpr Gdiplus::ARGB kInk = Rgb(51, 51, 51);
constexpr Gdiplus::ARGB kBluePale = Rgb(238, 246, 255);
constexpr Gdiplus::ARGB kBlueFace = Rgb(216, 237, 255);
constexpr Gdiplus::ARGB kBlueSoft = Rgb(230, 238, 248);
constexpr Gdiplus::ARGB kBlueLight = Rgb(199, 226, 248);
constexpr Gdiplus::ARGB kBlueLine = Rgb(167, 194, 232);
constexpr Gdiplus::ARGB kBlueBright = Rgb(54, 168, 255);
constexpr Gdiplus::ARGB kBlue = Rgb(0, 96, 160);
constexpr Gdiplus::ARGB kBlueDark = Rgb(0, 80, 144);
constexpr Gdiplus::ARGB kBlueNight = Rgb(0, 34, 102);
constexpr Gdiplus::ARGB kGreyPale = Rgb(238, 238, 238);
constexpr Gdiplus::ARGB kGreyLight = Rgb(192, 192, 192);
constexpr Gdiplus::ARGB kGreyLine = Rgb(176, 176, 176);
constexpr Gdiplus::ARGB kGrey = Rgb(136, 136, 136);
constexpr Gdiplus::ARGB kGreyDark = Rgb(102, 102, 102);
constexpr Gdiplus::ARGB kGreen = Rgb(40, 160, 70);
constexpr Gdiplus::ARGB kGreenLight = Rgb(135, 216, 162);
constexpr Gdiplus::ARGB kGreenDark = Rgb(30, 120, 50);
constexpr Gdiplus::ARGB kRed = Rgb(210, 40, 30);
constexpr Gdiplus::ARGB kRedLight = Rgb(250, 130, 120);
constexpr Gdiplus::ARGB kRedDark = Rgb(150, 20, 20);
constexpr Gdiplus::ARGB kYellow = Rgb(255, 211, 86);
constexpr Gdiplus::ARGB kYellowDark = Rgb(200, 140, 0);
constexpr Gdiplus::ARGB kOrange = Rgb(240, 140, 30);
constexpr Gdiplus::ARGB kOrangeLight = Rgb(255, 200, 130);
constexpr Gdiplus::ARGB kOrangeDark = Rgb(170, 80, 0);
}  // namespace kit_colour
