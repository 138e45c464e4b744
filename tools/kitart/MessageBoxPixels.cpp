/*
 * Draws the message box's icons, corners and close box on canvases, turns each into 16-bit pixels
 * and returns them as the text of a C++ source. MessageBoxPicturesSource collects one NamedPixels
 * per picture, and every picture passes through Pixels565 on the way. It then goes over that list
 * twice, first for the pixel arrays and then for the table that points at them. The order of the
 * list becomes the index by which the written GetMessageBoxPicture finds a picture.
 */
#include "tools/kitart/MessageBoxPixels.h"

#include <cstdio>
#include <vector>

#include "foundation/gui/MessageBoxPictures.h"
#include "foundation/gui/PixelExport.h"
#include "tools/kitart/KitGlyphs.h"
#include "tools/kitart/KitPicture.h"

using Gdiplus::RectF;
using namespace kit_colour;

namespace {

// The frame's colours where the pieces sit: the title and button bars' fill and border, the
// close area's red.
constexpr Gdiplus::ARGB kBarFill = Rgb(247, 243, 255);
constexpr Gdiplus::ARGB kBarBorder = Rgb(176, 176, 176);
constexpr Gdiplus::ARGB kCloseRed = Rgb(198, 40, 24);
constexpr float kCornerRadius = 8;

// The name is used twice, for the array and for its table entry. The array's length is written as
// width * height while its contents come from pixels, so the two must agree.
struct NamedPixels {
  const char* name;
  int width;
  int height;
  std::vector<WORD> pixels;
};

// Rows run from the top, each from left to right. A mirrored axis is read from its far end: in a
// canvas 10 wide, x = 0 takes column 9.
std::vector<WORD> Pixels565(CKitCanvas& canvas, bool mirrorX, bool mirrorY) {
  canvas.Graphics().Flush();
  std::vector<WORD> out;
  for (int y = 0; y < canvas.Height(); ++y)
    for (int x = 0; x < canvas.Width(); ++x) {
      Gdiplus::Color colour;
      canvas.Bitmap().GetPixel(mirrorX ? canvas.Width() - 1 - x : x, mirrorY ? canvas.Height() - 1 - y : y, &colour);
      out.push_back(COM_GUI_EX::PackRGB565(colour.GetR(), colour.GetG(), colour.GetB(), 0));
    }
  return out;
}

// A piece rounded at its top-left corner: pure black outside the rounding, a border of one
// pixel along the top and left edges, the fill inside. Drawn without smoothing, so that
// every pixel outside is exactly black and can be recoloured.
void DrawTopLeftRounded(CKitCanvas& canvas, Gdiplus::ARGB border, Gdiplus::ARGB fill) {
  Gdiplus::Graphics& g = canvas.Graphics();
  g.Clear(Gdiplus::Color(255, 0, 0, 0));
  g.SetSmoothingMode(Gdiplus::SmoothingModeNone);
  const float w = static_cast<float>(canvas.Width()), h = static_cast<float>(canvas.Height()), r = kCornerRadius;
  Gdiplus::SolidBrush borderBrush{Gdiplus::Color(border)}, fillBrush{Gdiplus::Color(fill)};
  // The disc is 16 across, and the two rectangles start at 8, so only the corner of the 8 x 8
  // square outside the disc stays black.
  g.FillEllipse(&borderBrush, 0.0f, 0.0f, 2 * r, 2 * r);
  g.FillRectangle(&borderBrush, r, 0.0f, w - r, h);
  g.FillRectangle(&borderBrush, 0.0f, r, w, h - r);
  // The same shape again, moved in by one pixel and drawn over the first, leaves the border
  // showing at the top and left but not at the right and bottom.
  g.FillEllipse(&fillBrush, 1.0f, 1.0f, 2 * r - 2, 2 * r - 2);
  g.FillRectangle(&fillBrush, r, 1.0f, w - r, h - 1);
  g.FillRectangle(&fillBrush, 1.0f, r, w - 1, h - r);
  // Smoothing comes back on for what is drawn next, such as the close box's cross.
  g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
}

std::vector<WORD> Corner(bool mirrorX, bool mirrorY) {
  CKitCanvas canvas(kMessageBoxCornerSize, kMessageBoxCornerSize);
  DrawTopLeftRounded(canvas, kBarBorder, kBarFill);
  return Pixels565(canvas, mirrorX, mirrorY);
}

// White cross on red, rounded at the top-right corner.
std::vector<WORD> CloseBox() {
  CKitCanvas canvas(kMessageBoxCloseWidth, kMessageBoxCloseHeight);
  DrawTopLeftRounded(canvas, kCloseRed, kCloseRed);
  // Drawn mirrored, so the cross is placed from the right edge.
  DrawCross(canvas, kMessageBoxCloseWidth - 16.5f, 12.5f, 9, 2.5f, kWhite);
  return Pixels565(canvas, true, false);
}

// Icons sit on the white body of the box.
std::vector<WORD> Icon(bool warning) {
  CKitCanvas canvas(kMessageBoxIconSize, kMessageBoxIconSize);
  canvas.Graphics().Clear(Gdiplus::Color(kWhite));
  if (warning)
    DrawWarningSign(canvas, 25, 25, 44);
  else
    DrawQuestionSign(canvas, 25, 25, 44);
  return Pixels565(canvas, false, false);
}

void AppendArray(std::string& out, const NamedPixels& picture) {
  char line[96];
  std::snprintf(line, sizeof line, "const WORD %s[%d] = {\n", picture.name, picture.width * picture.height);
  out += line;
  for (size_t i = 0; i < picture.pixels.size(); ++i) {
    std::snprintf(line, sizeof line, "%s0x%04X,", i % 12 == 0 ? "    " : " ", picture.pixels[i]);
    out += line;
    // Twelve values go on a line: 30 pixels break after indexes 11, 23 and 29.
    if (i % 12 == 11 || i + 1 == picture.pixels.size()) out += '\n';
  }
  out += "};\n\n";
}

}  // namespace

std::string MessageBoxPicturesSource() {
  // Type 2 is the top-left corner, for example, so moving an entry changes what callers get.
  const std::vector<NamedPixels> pictures = {
      {"kWarningIcon", kMessageBoxIconSize, kMessageBoxIconSize, Icon(true)},
      {"kQuestionIcon", kMessageBoxIconSize, kMessageBoxIconSize, Icon(false)},
      {"kTopLeftCorner", kMessageBoxCornerSize, kMessageBoxCornerSize, Corner(false, false)},
      {"kBottomLeftCorner", kMessageBoxCornerSize, kMessageBoxCornerSize, Corner(false, true)},
      {"kBottomRightCorner", kMessageBoxCornerSize, kMessageBoxCornerSize, Corner(true, true)},
      {"kCloseBox", kMessageBoxCloseWidth, kMessageBoxCloseHeight, CloseBox()},
  };
  std::string out =
      "// Written by tools/kitart (kitart --write): the message box's pictures as 5-6-5 pixels,\n"
      "// red in the high bits. Change the drawing there, not the numbers here.\n"
      "#include \"foundation/gui/MessageBoxPictures.h\"\n\n"
      "namespace {\n\n";
  for (const NamedPixels& picture : pictures) AppendArray(out, picture);
  out += "const MessageBoxPicture kPictures[kMessageBoxPictureCount] = {\n";
  for (const NamedPixels& picture : pictures) {
    char line[96];
    std::snprintf(line, sizeof line, "    {%d, %d, %s},\n", picture.width, picture.height, picture.name);
    out += line;
  }
  out +=
      "};\n\n"
      "}  // namespace\n\n"
      "const MessageBoxPicture* GetMessageBoxPicture(int type) {\n"
      "  if (type < 0 || type >= kMessageBoxPictureCount) return nullptr;\n"
      "  return &kPictures[type];\n"
      "}\n";
  return out;
}
