// What the number controls share: the fillers and handlers of the attributes both have, the
// grid flags of their base attributes, and how they draw (a shadowed box, or a stretched
// picture, or nothing when transparent, and the sample or live text in the inside font).
#pragma once

#include "platform/win/WinTypes.h"

class CAttributeBase;
class CControlBase;
namespace COM_GUI_EX {
class CGUIEXDC;
}

namespace number_drawing {

// The attributes the number and the number-or-password display both have; any may be null.
struct tagNumberAttributes {
  CAttributeBase* varType;
  CAttributeBase* displayMode;
  CAttributeBase* integerCount;
  CAttributeBase* floatCount;
  CAttributeBase* format;
  CAttributeBase* backImage;
  CAttributeBase* insideFont;
  CAttributeBase* displayAlign;
};
// Attaches their fillers and handlers and sets the grid flags of the control's base
// attributes.
void BindShared(CControlBase* control, const tagNumberAttributes& attributes);

// Dark grey: 0x33 in each of red, green and blue.
constexpr COLORREF kLineColor = 0x333333;

// The shadowed rounded box inside the control at (x, y), bordered in Line Color and filled
// with `fill`; the inset rectangle it leaves for the text.
RECT DrawShadowBox(COM_GUI_EX::CGUIEXDC* surface, CControlBase* control, int x, int y, COLORREF fill);
// Nothing when transparent, else the picture stretched over the control, else the box in
// Back color; the rectangle the text goes in.
RECT DrawBackground(COM_GUI_EX::CGUIEXDC* surface, CControlBase* control, int x, int y, CAttributeBase* pictureData);
// The text in Fore Color: the system font above the digit fonts, else digit font `insideFont`.
void DrawNumberText(COM_GUI_EX::CGUIEXDC* surface, CControlBase* control, const RECT& rect, LPCSTR text,
                    int insideFont);
// Where the sample text starts in the digit font inside (0, 0, Width - 1, Height - 1).
int SampleOrigin(CControlBase* control, LPCSTR sample, int font, int& x, int& y);

}  // namespace number_drawing
