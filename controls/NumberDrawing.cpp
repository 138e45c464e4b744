/*
 * Holds the common setup and drawing of number controls. BindShared attaches fillers and change
 * handlers to the attributes and sets the grid flags. For drawing, DrawBackground paints what lies
 * behind and returns the rectangle left for the text, which a caller can hand to DrawNumberText;
 * that picks the system font or a digit font by index. SampleOrigin computes a text position
 * without drawing.
 */
#include "controls/NumberDrawing.h"

#include "controls/ControlParts.h"
#include "controls/DigitFont.h"
#include "controls/InsideFont.h"
#include "foundation/gui/GUIEXDC.h"
#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "project/events/EventImageChanged.h"
#include "project/events/EventNumberCountChanged.h"
#include "project/events/EventNumberFloatCountPreChange.h"
#include "project/events/EventNumberFormatChanged.h"
#include "project/events/EventNumberVarTypeChanged.h"
#include "properties/InsideCtrlLayoutDspF.h"
#include "properties/InsideFontDspF.h"
#include "properties/NumberFloatCountDspF.h"
#include "properties/NumberIntCountDspF.h"
#include "properties/NumberShowTypeDspF.h"
#include "properties/NumberVarTypeDspF.h"

namespace number_drawing {

namespace {
constexpr BYTE kShadowAlpha = 51;
constexpr BYTE kShadowWidth = 2;
}  // namespace

// Each attribute is tested on its own, so a control that lacks some of them can pass null for
// those and still have the rest bound. The grid flags are set in any case.
void BindShared(CControlBase* control, const tagNumberAttributes& a) {
  if (a.varType) {
    a.varType->SetFiller(CNumberVarTypeDspF::GetInstance());
    a.varType->SetPostChangeHandler(CEventNumberVarTypeChanged::GetInstance());
  }
  if (a.displayMode) a.displayMode->SetFiller(CNumberShowTypeDspF::GetInstance());
  if (a.integerCount) {
    a.integerCount->SetFiller(CNumberIntCountDspF::GetInstance());
    a.integerCount->SetPostChangeHandler(CEventNumberCountChanged::GetInstance());
  }
  if (a.floatCount) {
    a.floatCount->SetFiller(CNumberFloatCountDspF::GetInstance());
    // The decimal count is the one attribute here with a handler before the change as well as
    // after it. After the change it shares its handler with the integer count.
    a.floatCount->SetPreChangeHandler(CEventNumberFloatCountPreChange::GetInstance());
    a.floatCount->SetPostChangeHandler(CEventNumberCountChanged::GetInstance());
  }
  if (a.format) a.format->SetPostChangeHandler(CEventNumberFormatChanged::GetInstance());
  if (a.backImage) a.backImage->SetPostChangeHandler(CEventImageChanged::GetInstance());
  if (a.insideFont) a.insideFont->SetFiller(CInsideFontDspF::GetInstance());
  if (a.displayAlign) a.displayAlign->SetFiller(CInsideCtrlLayoutDspF::GetInstance());
  control_parts::SetShown(control,
                          {&CControlBase::ShowLineWidth, &CControlBase::ShowLineStyle,
                           &CControlBase::ShowTransparentColor, &CControlBase::ShowFillStyle,
                           &CControlBase::ShowReservedStation, &CControlBase::ShowCoil, &CControlBase::ShowCoilAddr},
                          0);
  control_parts::SetShown(control,
                          {&CControlBase::ShowFontName, &CControlBase::ShowFontSize, &CControlBase::ShowTransparent,
                           &CControlBase::ShowCOMPort, &CControlBase::ShowRegister, &CControlBase::ShowRegisterAddr},
                          1);
}

RECT DrawShadowBox(COM_GUI_EX::CGUIEXDC* surface, CControlBase* control, int x, int y, COLORREF fill) {
  const int width = control->GetWidth(), height = control->GetHeight();
  // The width less 5 from an offset of 2 ends at width - 3, the right edge of the rectangle
  // returned: a control 100 wide gets a box from 2 to 97. Change the two lines together or the
  // text no longer matches the box.
  surface->DrawShadowRoundRect(x + 2, y + 2, width - 5, height - 5, control->GetLineColor(), fill, kShadowAlpha,
                               kShadowWidth);
  return RECT{x + 2, y + 2, x + width - 3, y + height - 3};
}

RECT DrawBackground(COM_GUI_EX::CGUIEXDC* surface, CControlBase* control, int x, int y, CAttributeBase* pictureData) {
  const int width = control->GetWidth(), height = control->GetHeight();
  // The same inset as the shadow box leaves, so text keeps its place when a control without a
  // picture is switched to transparent.
  if (control->IsTransparent()) return RECT{x + 2, y + 2, x + width - 3, y + height - 3};
  // A picture that cannot be drawn falls through to the box. A drawn one has no border to keep
  // clear of, so the text gets nearly the whole control.
  if (control_parts::DrawPictureBytes(surface, pictureData, x, y, width - 1, height - 1, false))
    return RECT{x, y, x + width - 1, y + height - 1};
  return DrawShadowBox(surface, control, x, y, control->GetBackColor());
}

void DrawNumberText(COM_GUI_EX::CGUIEXDC* surface, CControlBase* control, const RECT& rect, LPCSTR text,
                    int insideFont) {
  if (!text || !*text) return;
  // Index 8 is still a digit font; 9 and above use the control's own font, with the digit cell
  // chosen by the final 1.
  if (insideFont > inside_font::kLastDigitFont)
    inside_font::DrawSystemFontText(surface, control, rect, text, control->GetForeColor(), 1);
  else DrawDigitFontText(surface, rect, control->GetForeColor(), insideFont, text);
}

int SampleOrigin(CControlBase* control, LPCSTR sample, int font, int& x, int& y) {
  // Starts at 0, 0, so the origin found is relative to the control, and a caller drawing on a
  // surface must add the control's position.
  const RECT rect{0, 0, control->GetWidth() - 1, control->GetHeight() - 1};
  return GetDigitFontTextOrigin(rect, font, sample, &x, &y);
}

}  // namespace number_drawing
