// What the number and date-time controls share about their "Inside Font": the panel's
// digit fonts 0..8, or above them the system font of the control's Font Name and Font Size,
// drawn in the cells the compiled panel font will have.
#pragma once

#include "platform/win/WinTypes.h"

class CAttributeBase;
class CControlBase;
namespace COM_GUI_EX {
class CGUIEXDC;
}

namespace inside_font {

constexpr int kLastDigitFont = 8;

// Draws the text in the rectangle in the colour, in the system font one pixel lower, each
// character in a cell of the compiled font (`digitsOnly` chooses the digit cell, where a
// '.' takes half a cell). Nothing for an empty text.
void DrawSystemFontText(COM_GUI_EX::CGUIEXDC* surface, CControlBase* control, const RECT& rect, LPCSTR text,
                        COLORREF colour, int digitsOnly);

// The factor a new size scales the font by: by the heights when the old box was taller than
// wide, else by the widths; 0 for an old size of nothing.
double RescaleRatio(int newWidth, int oldWidth, int newHeight, int oldHeight);
// The digit font whose height is the old one's scaled, rounded down.
void RescaleDigitFont(CAttributeBase* insideFont, double ratio);
// The control's Font Size scaled, rounded down to whole points.
void RescaleSystemFont(CControlBase* control, double ratio);
// A number's font follows its new size: the system font above the digit fonts, else the
// digit font.
void RescaleNumberFont(CControlBase* control, CAttributeBase* insideFont, int newWidth, int oldWidth, int newHeight,
                       int oldHeight);

}  // namespace inside_font
