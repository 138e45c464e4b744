// The message box's own pictures: the two icons, three rounded corners and the close box.
// The message box packs them into 5-6-5 pixels when it loads them.
#include "foundation/gui/MessageBoxPictures.h"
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

// Copies `source` into `target` turned over left to right and/or top to bottom.
void Mirrored(CKitCanvas& source, CKitCanvas& target, bool mirrorX, bool mirrorY) {
  source.Graphics().Flush();
  for (int y = 0; y < source.Height(); ++y)
    for (int x = 0; x < source.Width(); ++x) {
      Gdiplus::Color colour;
      source.Bitmap().GetPixel(mirrorX ? source.Width() - 1 - x : x, mirrorY ? source.Height() - 1 - y : y, &colour);
      target.Bitmap().SetPixel(x, y, colour);
    }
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
  g.FillEllipse(&borderBrush, 0.0f, 0.0f, 2 * r, 2 * r);
  g.FillRectangle(&borderBrush, r, 0.0f, w - r, h);
  g.FillRectangle(&borderBrush, 0.0f, r, w, h - r);
  g.FillEllipse(&fillBrush, 1.0f, 1.0f, 2 * r - 2, 2 * r - 2);
  g.FillRectangle(&fillBrush, r, 1.0f, w - r, h - 1);
  g.FillRectangle(&fillBrush, 1.0f, r, w - 1, h - r);
  g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
}

void Corner(CKitCanvas& canvas, bool mirrorX, bool mirrorY) {
  CKitCanvas drawn(kMessageBoxCornerSize, kMessageBoxCornerSize);
  DrawTopLeftRounded(drawn, kBarBorder, kBarFill);
  Mirrored(drawn, canvas, mirrorX, mirrorY);
}

void TopLeftCorner(CKitCanvas& canvas) { Corner(canvas, false, false); }
void BottomLeftCorner(CKitCanvas& canvas) { Corner(canvas, false, true); }
void BottomRightCorner(CKitCanvas& canvas) { Corner(canvas, true, true); }

// White cross on red, rounded at the top-right corner.
void CloseBox(CKitCanvas& canvas) {
  CKitCanvas drawn(kMessageBoxCloseWidth, kMessageBoxCloseHeight);
  DrawTopLeftRounded(drawn, kCloseRed, kCloseRed);
  // Drawn mirrored, so the cross is placed from the right edge.
  DrawCross(drawn, kMessageBoxCloseWidth - 16.5f, 12.5f, 9, 2.5f, kWhite);
  Mirrored(drawn, canvas, true, false);
}

// Icons sit on the white body of the box.
void WarningIcon(CKitCanvas& canvas) {
  canvas.Graphics().Clear(Gdiplus::Color(kWhite));
  DrawWarningSign(canvas, 25, 25, 44);
}

void QuestionIcon(CKitCanvas& canvas) {
  canvas.Graphics().Clear(Gdiplus::Color(kWhite));
  DrawQuestionSign(canvas, 25, 25, 44);
}

}  // namespace

const std::vector<KitPicture>& MessageBoxPictures() {
  constexpr UINT first = kMessageBoxFirstPictureId;
  constexpr int icon = kMessageBoxIconSize, corner = kMessageBoxCornerSize;
  static const std::vector<KitPicture> pictures = {
      {first + kMessageBoxWarningIcon, "message-box-warning", icon, icon, WarningIcon},
      {first + kMessageBoxQuestionIcon, "message-box-question", icon, icon, QuestionIcon},
      {first + kMessageBoxTopLeftCorner, "message-box-top-left", corner, corner, TopLeftCorner},
      {first + kMessageBoxBottomLeftCorner, "message-box-bottom-left", corner, corner, BottomLeftCorner},
      {first + kMessageBoxBottomRightCorner, "message-box-bottom-right", corner, corner, BottomRightCorner},
      {first + kMessageBoxCloseBox, "message-box-close", kMessageBoxCloseWidth, kMessageBoxCloseHeight, CloseBox},
  };
  return pictures;
}
