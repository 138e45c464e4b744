#include "controls/NumberDrawing.h"

#include "controls/ControlParts.h"
#include "controls/DigitFont.h"
#include "controls/InsideFont.h"
#include "foundation/gui/GUIEXDC.h"
#include "project/ControlBase.h"

namespace number_drawing {

namespace {
constexpr BYTE kShadowAlpha = 51;
constexpr BYTE kShadowWidth = 2;
}  // namespace

RECT DrawShadowBox(COM_GUI_EX::CGUIEXDC* surface, CControlBase* control, int x, int y, COLORREF fill) {
  const int width = control->GetWidth(), height = control->GetHeight();
  surface->DrawShadowRoundRect(x + 2, y + 2, width - 5, height - 5, control->GetLineColor(), fill, kShadowAlpha,
                               kShadowWidth);
  return RECT{x + 2, y + 2, x + width - 3, y + height - 3};
}

RECT DrawBackground(COM_GUI_EX::CGUIEXDC* surface, CControlBase* control, int x, int y, CAttributeBase* pictureData) {
  const int width = control->GetWidth(), height = control->GetHeight();
  if (control->IsTransparent()) return RECT{x + 2, y + 2, x + width - 3, y + height - 3};
  if (control_parts::DrawPictureBytes(surface, pictureData, x, y, width - 1, height - 1, false))
    return RECT{x, y, x + width - 1, y + height - 1};
  return DrawShadowBox(surface, control, x, y, control->GetBackColor());
}

void DrawNumberText(COM_GUI_EX::CGUIEXDC* surface, CControlBase* control, const RECT& rect, LPCSTR text,
                    int insideFont) {
  if (!text || !*text) return;
  if (insideFont > inside_font::kLastDigitFont)
    inside_font::DrawSystemFontText(surface, control, rect, text, control->GetForeColor(), 1);
  else DrawDigitFontText(surface, rect, control->GetForeColor(), insideFont, text);
}

int SampleOrigin(CControlBase* control, LPCSTR sample, int font, int& x, int& y) {
  const RECT rect{0, 0, control->GetWidth() - 1, control->GetHeight() - 1};
  return GetDigitFontTextOrigin(rect, font, sample, &x, &y);
}

}  // namespace number_drawing
