/*
 * Paints a button in two layers, background and then text on top, and answers whether the button
 * has anything to show and which name its limit bears.
 */
#include "controls/PictureButtonDrawing.h"

#include "controls/ControlParts.h"
#include "project/AttributeBase.h"
#include "project/ControlBase.h"

namespace picture_button {

void Draw(COM_GUI_EX::CGUIEXDC* surface, CControlBase* control, int x, int y, CAttributeBase* picture,
          CAttributeBase* text, bool grey) {
  const int width = control->GetWidth(), height = control->GetHeight();
  // The skin is drawn only when DrawPictureBytes returns false; a transparent control skips both.
  if (!control->IsTransparent() && !control_parts::DrawPictureBytes(surface, picture, x, y, width, height, grey))
    control_parts::DrawSkinPicture(surface, kButtonSkin, x, y, width, height, grey);
  // Both edges move down, so the height is kept: y 10 and height 40 give rows 11 to 51.
  const RECT area{x, y + 1, x + width, y + height + 1};
  control_parts::DrawControlText(surface, control, control_parts::DecodedText(text), area, control->GetForeColor(),
                                 control_parts::FontStyleOf(control), 0);
}

int ItemCount(CControlBase* control, CAttributeBase* text) {
  return control->IsTransparent() && *control_parts::TextOf(text) == '\0' ? 0 : 1;
}

void NameLimit(CAttributeBase* limit, int isMax) { control_parts::Rename(limit, isMax ? kMaxNameId : kMinNameId); }

}  // namespace picture_button
