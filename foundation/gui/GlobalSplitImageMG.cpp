/*
 * Sizes and paints a message box in two passes that have to agree. MeasureMessageBox measures the
 * title and text, and PlaceMessageBox turns those sizes into a centred, capped rectangle;
 * DrawMessageBox then paints a box of the given width and height at the surface's origin. Both
 * passes work out the title bar's height from the same 36-pixel minimum and 12-pixel margin, so a
 * change to one needs the same change in the other. The object keeps no data between calls.
 */
#include "foundation/gui/GlobalSplitImageMG.h"

#include <algorithm>

#include "foundation/gui/BasicColours.h"
#include "foundation/gui/GUIEXDC.h"
#include "foundation/gui/MessageBoxPictures.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "project/ControlBase.h"
#include "project/ScreenBase.h"
#include "properties/FontNameDspF.h"
#include "properties/FontSizeDspF.h"

CGlobalSplitImageMG* CGlobalSplitImageMG::GetInstance() {
  static CGlobalSplitImageMG instance;
  return &instance;
}

void CGlobalSplitImageMG::DrawMessageBoxIcon(int type, COM_GUI_EX::CGUIEXDC* surface, int x, int y,
                                             const COLORREF* key) {
  const MessageBoxPicture* picture = GetMessageBoxPicture(type);
  if (!picture || !surface) return;
  surface->DrawPixels565(picture->pixels, picture->width * picture->height, x, y, picture->width, picture->height,
                         key);
}

void CGlobalSplitImageMG::RecolorCorners(COM_GUI_EX::CGUIEXDC* surface, int width, int height, int cornerWidth,
                                         int cornerHeight, COLORREF from, COLORREF to) {
  if (!surface) return;
  // For a 288 × 160 box with 12-pixel corners the origins are (0, 0), (276, 0), (0, 148) and (276,
  // 148).
  const POINT origins[4] = {
      {0, 0}, {width - cornerWidth, 0}, {0, height - cornerHeight}, {width - cornerWidth, height - cornerHeight}};
  for (const POINT& origin : origins) {
    const RECT corner = {origin.x, origin.y, origin.x + cornerWidth, origin.y + cornerHeight};
    surface->ReplaceColor(&corner, from, to);
  }
}

namespace {

constexpr int kDefaultScreenWidth = 480;
constexpr int kDefaultScreenHeight = 272;
constexpr int kBoxWidth = 288;
constexpr int kBoxHeight = 160;
constexpr int kTitleHeight = 36;
constexpr int kLargestSizeIndex = 16;
constexpr int kLargestButtonSizeIndex = 6;
constexpr COLORREF kFrameGrey = RGB(176, 176, 176);
constexpr COLORREF kBarFill = RGB(247, 243, 255);
constexpr COLORREF kCloseRed = RGB(198, 40, 24);
using basic_colours::kWhite;
using basic_colours::kBlack;
constexpr int kCorner = 12;
constexpr int kIconSide = 86;  // the icon's band: 50 pixels and its margins

void SelectBoxFont(COM_GUI_EX::CGUIEXDC& surface, int fontIndex, int fontSizeIndex, int style) {
  const CString face = CFontNameDspF::GetInstance()->GetFontName(fontIndex);
  // Only the upper end is limited: index 20 is read as 16, while a negative index passes through
  // unchanged.
  const int index = fontSizeIndex > kLargestSizeIndex ? kLargestSizeIndex : fontSizeIndex;
  const int points = static_cast<int>(CFontSizeDspF::IndexToPointSize(index, 1));
  surface.SetFontStyle(face.GetString(), points, style);
}

bool HasText(LPCSTR text) { return text && *text; }

}  // namespace

// A text of 250 × 80 without a title needs 336 × 176, which is 48 wider and 16 higher than the
// basic box. On a 480 × 272 screen that stays below the limit of 360 × 204, so the box is placed
// at (72, 48) to (408, 224) and the answer is 36.
int CGlobalSplitImageMG::PlaceMessageBox(int screenWidth, int screenHeight, const SIZE* title, const SIZE* text,
                                         RECT* out) {
  int extraWidth = 0, extraHeight = 0, titleHeight = kTitleHeight;
  if (title) {
    const int width = title->cx + 60, height = title->cy + 12;
    if (width > kBoxWidth) extraWidth = width - kBoxWidth;
    // A title 30 pixels high needs a bar of 42, so the box grows by 6 and the body keeps its
    // height.
    if (height > kTitleHeight) {
      titleHeight = height;
      extraHeight = titleHeight - kTitleHeight;
    }
  }
  if (text) {
    const int width = text->cx + 86, height = text->cy + 96 + extraHeight;
    if (width > kBoxWidth) extraWidth += width - kBoxWidth;
    if (height > kBoxHeight) extraHeight += height - kBoxHeight;
  }
  const int boxWidth = std::min(screenWidth * 3 / 4, kBoxWidth + extraWidth);
  const int boxHeight = std::min(screenHeight * 3 / 4, kBoxHeight + extraHeight);
  // Without a rectangle to fill, the call still answers the title bar's height.
  if (out) {
    out->left = (screenWidth - boxWidth) >> 1;
    out->top = (screenHeight - boxHeight) >> 1;
    out->right = out->left + boxWidth;
    out->bottom = out->top + boxHeight;
  }
  return titleHeight;
}

// The desktop's DC stands for the main window's; the measuring surface needs no more than a
// pixel, since measuring draws nothing.
int CGlobalSplitImageMG::MeasureMessageBox(const CControlBase* box, int fontIndex, int fontSizeIndex, LPCSTR title,
                                           LPCSTR text, RECT* out) {
  int screenWidth = kDefaultScreenWidth, screenHeight = kDefaultScreenHeight;
  if (const CScreenBase* screen = box ? box->GetOwnerScreen() : nullptr) {
    screenWidth = screen->GetWidth();
    screenHeight = screen->GetHeight();
  }
  SIZE titleSize{0, 0}, textSize{0, 0};
  CDC reference;
  // The inner block ends the measuring surface before the DC it was made on is given back.
  reference.Attach(GetDC(nullptr));
  {
    COM_GUI_EX::CGUIEXDC surface(&reference, 1, 1);
    SelectBoxFont(surface, fontIndex, fontSizeIndex, 0);
    int w = 0, h = 0;
    if (HasText(title)) {
      surface.MeasureTextEx(title, &w, &h);
      titleSize = SIZE{w, h};
    }
    if (HasText(text)) {
      surface.MeasureTextEx(text, &w, &h);
      textSize = SIZE{w, h};
    }
  }
  // Detach takes the handle away from the CDC, because a DC from GetDC must be released and not
  // deleted by the destructor.
  ReleaseDC(nullptr, reference.Detach());
  return PlaceMessageBox(screenWidth, screenHeight, HasText(title) ? &titleSize : nullptr,
                         HasText(text) ? &textSize : nullptr, out);
}

// Paints from back to front: the bars, the body over their inner edges, the corner pictures, the
// recolouring, and last the icon, texts and buttons. Later steps rely on covering earlier ones, so
// the order matters.
void CGlobalSplitImageMG::DrawMessageBox(COM_GUI_EX::CGUIEXDC* surface, int width, int height, COLORREF background,
                                         int fontIndex, int fontSizeIndex, int fontStyle, LPCSTR title, LPCSTR text,
                                         int iconType, bool secondButton, LPCSTR secondLabel, bool firstButton,
                                         LPCSTR firstLabel) {
  if (!surface) return;
  const int w = width, h = height;
  SelectBoxFont(*surface, fontIndex, fontSizeIndex, fontStyle);
  surface->SetBrushColor(kBlack);
  int titleWidth = 0, titleHeight = kTitleHeight;
  if (HasText(title)) {
    int measured = 0;
    surface->MeasureTextEx(title, &titleWidth, &measured);
    if (measured + 12 > titleHeight) titleHeight = measured + 12;
  }
  const int th = titleHeight;
  const RECT titleBar{0, 0, w, th};
  surface->FillFramedRect(&titleBar, kFrameGrey, kBarFill);
  const RECT closeArea{w - 48, 1, w - 1, th - 1};
  surface->FillFramedRect(&closeArea, kCloseRed, kCloseRed);
  const RECT buttonBar{0, h - 37, w, h};
  surface->FillFramedRect(&buttonBar, kFrameGrey, kBarFill);
  // The body overlaps each bar by one row and so hides the frame lines between them: with a height
  // of 160 and a title bar of 36 it fills rows 35 to 123, and the button bar begins at row 123.
  const RECT body{0, th - 1, w, h - 36};
  surface->FillSolidRect(&body, kWhite);
  // The white body runs the full width, so the frame's left and right sides are drawn again over
  // it.
  surface->DrawLine(0, th - 1, 0, h - 36, kFrameGrey, 1, 0);
  surface->DrawLine(w - 1, th - 1, w - 1, h - 36, kFrameGrey, 1, 0);
  DrawMessageBoxIcon(2, surface, 0, 0, nullptr);
  DrawMessageBoxIcon(3, surface, 0, h - kCorner, nullptr);
  DrawMessageBoxIcon(4, surface, w - kCorner, h - kCorner, nullptr);
  DrawMessageBoxIcon(5, surface, w - 33, 0, nullptr);
  // Pure black in the corner squares counts as outside the box. This has to follow the corner
  // pictures but come before the buttons, whose area reaches into the bottom right square, where
  // black label pixels would be recoloured too.
  RecolorCorners(surface, w, h, kCorner, kCorner, kBlack, background);
  // With a height of 160 and a title bar of 36 the icon starts at row 55, which puts its 50 rows
  // midway between the two bars.
  DrawMessageBoxIcon(iconType, surface, 12, ((h - th - kIconSide) >> 1) + th, nullptr);
  surface->SetBrushColor(kBlack);
  if (HasText(title)) {
    // The title's area ends where its text does, or at the close area when the text is longer.
    const RECT area{12, 0, std::min(w - 48, titleWidth + 12), th};
    surface->DrawText(title, &area, COM_GUI_EX::GUIEX_ALIGN_LEFT, true);
  }
  if (HasText(text)) {
    // A text longer than the box holds is cut at the body's edges, leaving the title bar, the
    // close box and the buttons whole.
    const RECT area{74, th, w - 12, h - 36};
    surface->DrawClippedText(text, &area, COM_GUI_EX::GUIEX_ALIGN_LEFT);
  }
  // The buttons stay 80 × 28 whatever the text size, so their labels use size index 6 at most:
  // index 10 becomes 6, index 4 stays.
  SelectBoxFont(*surface, fontIndex, fontSizeIndex < 7 ? fontSizeIndex : kLargestButtonSizeIndex, fontStyle);
  surface->SetBrushColor(kBlack);
  auto drawButton = [&](int right, LPCSTR label) {
    const RECT button{right - 80, h - 32, right, h - 4};
    surface->DrawRect(&button, kFrameGrey, 1);
    if (HasText(label)) surface->DrawText(label, &button, 0, true);
  };
  if (firstButton) drawButton(w - 8, firstLabel);
  // Beside the first button the second leaves a gap of 4 pixels: in a box 288 wide they span 200
  // to 280 and 116 to 196. Alone, it takes the first one's place.
  if (secondButton) drawButton(firstButton ? w - 92 : w - 8, secondLabel);
}
