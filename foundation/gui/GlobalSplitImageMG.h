// The frame of the panel's message box as the editor previews it: its pictures (icons,
// rounded corners, close box) and the recolouring of the corners to what lies behind.
#pragma once

#include "platform/win/WinTypes.h"

namespace COM_GUI_EX {
class CGUIEXDC;
}

class CGlobalSplitImageMG {
 public:
  static CGlobalSplitImageMG* GetInstance();

  // Type 0 and 1 the icons (50 × 50), 2 to 4 the top-left, bottom-left and bottom-right
  // corners (12 × 12), 5 the close box (33 × 25); any other type draws nothing. With a key,
  // pixels of exactly that colour are left out.
  void DrawMessageBoxIcon(int type, COM_GUI_EX::CGUIEXDC* surface, int x, int y, const COLORREF* key);
  // Replaces `from` by `to` in the four cornerWidth × cornerHeight corners of the
  // width × height box at the surface's origin.
  void RecolorCorners(COM_GUI_EX::CGUIEXDC* surface, int width, int height, int cornerWidth, int cornerHeight,
                      COLORREF from, COLORREF to);
};
