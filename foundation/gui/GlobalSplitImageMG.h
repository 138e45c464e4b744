// The frame of the panel's message box as the editor previews it: its pictures (icons,
// rounded corners, close box) and the recolouring of the corners to what lies behind.
#pragma once

#include "platform/win/WinTypes.h"

class CControlBase;
namespace COM_GUI_EX {
class CGUIEXDC;
}

class CGlobalSplitImageMG {
 public:
  static CGlobalSplitImageMG* GetInstance();

  // Places the message box centred on the box control's screen (480 × 272 without one),
  // grown by what its title and text measure in the font, at most three quarters of the
  // screen; answers the title bar's height.
  int MeasureMessageBox(const CControlBase* box, int fontIndex, int fontSizeIndex, LPCSTR title, LPCSTR text,
                        RECT* out);
  // The same from measured sizes (null for an empty title or text).
  static int PlaceMessageBox(int screenWidth, int screenHeight, const SIZE* title, const SIZE* text, RECT* out);
  // The box at the surface's origin: title bar with its close area, body with the icon and
  // the text, button bar with up to two buttons; its rounded corners show `background`.
  void DrawMessageBox(COM_GUI_EX::CGUIEXDC* surface, int width, int height, COLORREF background, int fontIndex,
                      int fontSizeIndex, int fontStyle, LPCSTR title, LPCSTR text, int iconType, bool secondButton,
                      LPCSTR secondLabel, bool firstButton, LPCSTR firstLabel);
  // Type 0 and 1 the icons (50 × 50), 2 to 4 the top-left, bottom-left and bottom-right
  // corners (12 × 12), 5 the close box (33 × 25); any other type draws nothing. With a key,
  // pixels of exactly that colour are left out.
  void DrawMessageBoxIcon(int type, COM_GUI_EX::CGUIEXDC* surface, int x, int y, const COLORREF* key);
  // Replaces `from` by `to` in the four cornerWidth × cornerHeight corners of the
  // width × height box at the surface's origin.
  void RecolorCorners(COM_GUI_EX::CGUIEXDC* surface, int width, int height, int cornerWidth, int cornerHeight,
                      COLORREF from, COLORREF to);
};
