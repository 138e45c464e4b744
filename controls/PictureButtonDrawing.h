// What the word and page buttons share: one picture (or the plain button skin) under one
// text, and the one limit whose name follows the register operation.
#pragma once

#include "platform/win/WinTypes.h"

class CAttributeBase;
class CControlBase;
namespace COM_GUI_EX {
class CGUIEXDC;
}

namespace picture_button {

constexpr UINT kMaxNameId = 7564;
constexpr UINT kMinNameId = 7565;
// The skin picture of a button without a picture of its own.
constexpr int kButtonSkin = 2;

// Unless transparent: the picture bytes stretched over the control, or the button skin;
// then the text one pixel lower in Fore Color. `grey` greys the picture, never the text.
void Draw(COM_GUI_EX::CGUIEXDC* surface, CControlBase* control, int x, int y, CAttributeBase* picture,
          CAttributeBase* text, bool grey);
// 1, or 0 when a transparent button has no text to show.
int ItemCount(CControlBase* control, CAttributeBase* text);
void NameLimit(CAttributeBase* limit, int isMax);

}  // namespace picture_button
