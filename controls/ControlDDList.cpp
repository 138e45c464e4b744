/*
 * Draws a list control in the editor and fills its attributes when it is newly made. Construction
 * sets the type, then creates, binds and defaults the attributes, in that order. Drawing paints a
 * box or picture first and then the entry that ChooseEntry picks, while SetTextW encodes new text
 * and hands it to the base class to replace the shown one.
 */
#include "controls/ControlDDList.h"

#include "controls/ControlParts.h"
#include "devices/compiler/UnicodeStringMG.h"
#include "foundation/gui/BasicColours.h"
#include "foundation/gui/GUIEXDC.h"
#include "foundation/gui/PictureManagement.h"

using namespace control_parts;

namespace {

using basic_colours::kWhite;
constexpr BYTE kShadowAlpha = 51;
constexpr BYTE kShadowWidth = 1;
constexpr int kArrowSkin = 24;

}  // namespace

CControlDDList::CControlDDList(CScreenBase* owner, int make) : CControlTextListBase(owner, make) {
  // With make zero nothing below runs, so the type, attributes and defaults stay unset here.
  if (!make) return;
  SetType(kType);
  CreateAttributeGroups();
  BindAttributes();
  CControlDDList::ResetDefaults();
}

void CControlDDList::ResetDefaults() { ResetListDefaults(kWhite); }

void CControlDDList::AdjustAddressFormat(WORD& format, int& wordCount) {
  AdjustIndexRegisterFormat(GetVarType(), format, wordCount);
}

void CControlDDList::SetTextW(LPCWSTR text) {
  CString encoded;
  // A null pointer is encoded as empty text.
  CUnicodeStringMG::GetInstance().EncodeText(text ? text : u"", encoded, TRUE);
  ReplaceShownText(encoded);
}

void CControlDDList::DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) {
  const int width = GetWidth(), height = GetHeight();
  RECT area{x, y, x + width, y + height};
  const int state = GetCurrentItem();
  if (!IsTransparent() && (state == -1 || state == 0) &&
      !DrawPictureBytes(surface, m_pPictureData, x, y, width, height, false)) {
    // The text area shrinks only when the box is drawn; over a picture it keeps the full bounds.
    area = RECT{x + 1, y + 1, x + width - 2, y + height - 2};
    surface->DrawShadowRoundRect(x + 1, y + 1, width - 3, height - 3, GetLineColor(), GetBackColor(), kShadowAlpha,
                                 kShadowWidth);
    int arrowWidth = 0, arrowHeight = 0;
    // The arrow starts two of its widths from the right edge, leaving one width free. With y 0,
    // height 40 and an arrow 17 high, its top is 1 + (37 - 17) / 2 + 1 = 12.
    if (CPictureManagement::GetInstance()->GetImageSize(kArrowSkin, &arrowWidth, &arrowHeight))
      DrawSkinPicture(surface, kArrowSkin, area.right - 2 * arrowWidth,
                      area.top + ((area.bottom - area.top - arrowHeight) >> 1) + 1, arrowWidth, arrowHeight, false);
  }
  const tagShownEntry shown = ChooseEntry();
  if (shown.index < 0 || !shown.text || !*shown.text) return;
  // The background is the complement of the text colour: 0x000000 gives 0xFFFFFF.
  if (state != -1) surface->Clear(~shown.colour & 0x00FFFFFF);
  const RECT text{area.left + GetTextIndent(), area.top + 1, area.right, area.bottom + 1};
  DrawControlText(surface, this, shown.text, text, shown.colour, 0, COM_GUI_EX::GUIEX_ALIGN_LEFT);
}
