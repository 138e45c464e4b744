#include "foundation/gui/GlobalSplitImageMG.h"

#include "foundation/gui/GUIEXDC.h"
#include "foundation/gui/MessageBoxPictures.h"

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
  const POINT origins[4] = {
      {0, 0}, {width - cornerWidth, 0}, {0, height - cornerHeight}, {width - cornerWidth, height - cornerHeight}};
  for (const POINT& origin : origins) {
    const RECT corner = {origin.x, origin.y, origin.x + cornerWidth, origin.y + cornerHeight};
    surface->ReplaceColor(&corner, from, to);
  }
}
