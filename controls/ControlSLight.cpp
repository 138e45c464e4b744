/*
 * Draws one of four shapes in the border and fill colours of the current state and puts that
 * state's text over it. CreateAttributeGroups appends the attributes, BindAttributes sorts the
 * colours into an OFF and an ON set, and ResetDefaults fills those sets, so it has to come after
 * binding. The display status is the shared switch: the text methods and the drawing both use it
 * to pick a side.
 */
#include "controls/ControlSLight.h"

#include "controls/ControlParts.h"
#include "controls/LightNames.h"
#include "foundation/gui/BasicColours.h"
#include "foundation/gui/GUIEXDC.h"
#include "project/AttrList.h"
#include "project/AttributeBase.h"
#include "properties/BitStatusDspF.h"
#include "properties/SLightModeDspF.h"

using namespace control_parts;

namespace {

constexpr UINT kOffBorderColorName = 7582;
constexpr UINT kOffFillColorName = 7583;
constexpr UINT kOnBorderColorName = 7585;
constexpr UINT kOnFillColorName = 7586;
constexpr UINT kLightStyleName = 7580;
// COLORREF holds red in the low byte and blue in the high one, so 0x0000FF below is red.
constexpr COLORREF kGreen = 0x00FF00;
constexpr COLORREF kRed = 0x0000FF;
using basic_colours::kWhite;

}  // namespace

CControlSLight::CControlSLight(CScreenBase* owner, int make) : CControlBase(owner, make) {
  if (!make) return;
  SetType(kType);
  CreateAttributeGroups();
  BindAttributes();
  CControlSLight::ResetDefaults();
}

int CControlSLight::Compile(BYTE* out, UINT capacity) { return ZeroRecord(out, capacity, kRecordSize); }

void CControlSLight::CreateAttributeGroups() {
  CAttrList* display = GetDisplayAttributes();
  for (UINT name : {light_names::kOffTextColorName, kOffBorderColorName, kOffFillColorName, light_names::kOnTextColorName, kOnBorderColorName,
                    kOnFillColorName})
    Append(display, this, CAttributeBase::kTypeInt, name);
  Append(display, this, CAttributeBase::kTypeString, light_names::kOffTextName);
  Append(display, this, CAttributeBase::kTypeString, light_names::kOnTextName);
  Append(display, this, CAttributeBase::kTypeEnum, kLightStyleName);
  // Must stay the last entry of the custom list, because BindAttributes takes it by its position
  // from the end.
  Append(GetCustomAttributes(), this, CAttributeBase::kTypeEnum, light_names::kDisplayStatusName);
}

void CControlSLight::BindAttributes() {
  // Found by position and then renamed, so the binding does not depend on the name the attribute
  // had before.
  m_pDisplayStatus = FromEnd(GetCustomAttributes(), 0);
  Rename(m_pDisplayStatus, light_names::kDisplayStatusName);
  if (m_pDisplayStatus) m_pDisplayStatus->SetFiller(CBitStatusDspF::GetInstance());
  CAttrList* display = GetDisplayAttributes();
  light_names::FindTexts(display, m_pOffText, m_pOnText);
  m_off = {FindNamed(display, {light_names::kOffTextColorName}), FindNamed(display, {kOffBorderColorName}),
           FindNamed(display, {kOffFillColorName})};
  m_on = {FindNamed(display, {light_names::kOnTextColorName}), FindNamed(display, {kOnBorderColorName}),
          FindNamed(display, {kOnFillColorName})};
  m_pLightStyle = FindNamed(display, {kLightStyleName});
  if (m_pLightStyle) m_pLightStyle->SetFiller(CSLightModeDspF::GetInstance());
  light_names::SetLightGridFlags(this);
  CControlBase::BindAttributes();
}

void CControlSLight::ResetDefaults() {
  CControlBase::ResetDefaults();
  ResetStationDefaults(this);
  // A new light has black text and border on green when OFF, and white text with a black border on
  // red when ON.
  SetIntOf(m_off.text, 0);
  SetIntOf(m_off.border, 0);
  SetIntOf(m_off.fill, static_cast<int>(kGreen));
  SetIntOf(m_on.text, static_cast<int>(kWhite));
  SetIntOf(m_on.border, 0);
  SetIntOf(m_on.fill, static_cast<int>(kRed));
  SetIntOf(m_pLightStyle, kRoundedRectangle);
}

int CControlSLight::IsAppearanceExempt(CAttributeBase* attribute) {
  // The null test matters: a text pointer that is not bound is null as well, and would otherwise
  // match a null argument.
  return attribute && (attribute == m_pOffText || attribute == m_pOnText) ? 1 : 0;
}

int CControlSLight::SetBounds(int x1, int y1, int x2, int y2) { return SetCommonBounds(this, x1, y1, x2, y2); }
// Writes the text of the state being displayed and leaves the other one alone. To set both texts,
// the display status has to change between the calls.
void CControlSLight::SetText(LPCSTR text) { SetTextOf(GetDisplayStatus() ? m_pOnText : m_pOffText, text); }
void CControlSLight::SetTextW(LPCWSTR text) { StoreWideText(GetDisplayStatus() ? m_pOnText : m_pOffText, text); }
// Adds no fallback to the OFF text, unlike GetText.
LPCWSTR CControlSLight::GetTextW() { return DecodedText(GetDisplayStatus() ? m_pOnText : m_pOffText); }

// An ON state without a text of its own names itself by the OFF text.
LPCSTR CControlSLight::GetText() {
  if (!GetDisplayStatus()) return TextOf(m_pOffText);
  LPCSTR on = TextOf(m_pOnText);
  return *on ? on : TextOf(m_pOffText);
}

void CControlSLight::DrawShape(COM_GUI_EX::CGUIEXDC* surface, const RECT& area, COLORREF border, COLORREF fill) {
  const int width = area.right - area.left, height = area.bottom - area.top;
  switch (GetLightStyle()) {
    case kRectangle: surface->FillFramedRect(&area, border, fill); break;
    case kCircle:
      // The fill goes first so that the outline, drawn over the same bounds, stays visible on top.
      surface->FillEllipse(area.left, area.top, width, height, fill);
      surface->DrawEllipse(area.left, area.top, width, height, border);
      break;
    case kRoundedRectangle:
      surface->FillRoundRect(area.left, area.top, width, height, fill);
      surface->DrawRoundRect(area.left, area.top, width, height, border);
      break;
    case kDiamond: surface->DrawDiamond(area.left, area.top, width, height, border, fill); break;
    // A style outside the four draws no shape, though DrawDesign still draws the text.
    default: break;
  }
}

void CControlSLight::DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) {
  // Colours and text are both picked by this one flag, so they cannot show different states.
  const bool on = TwoStateOf(this, GetDisplayStatus()) != 0;
  const tagStateColors& colors = on ? m_on : m_off;
  // Right and bottom stand one pixel inside the control's size: a control 100 wide at x 10 gives a
  // right edge of 109, and DrawShape works with a width of 99.
  const RECT area{x, y, x + GetWidth() - 1, y + GetHeight() - 1};
  DrawShape(surface, area, static_cast<COLORREF>(IntOf(colors.border)), static_cast<COLORREF>(IntOf(colors.fill)));
  // Starts one pixel lower than the shape but shares its other three edges.
  const RECT textArea{x, y + 1, x + GetWidth() - 1, y + GetHeight() - 1};
  DrawControlText(surface, this, DecodedText(on ? m_pOnText : m_pOffText), textArea,
                  static_cast<COLORREF>(IntOf(colors.text)), 0, 0);
}

int CControlSLight::GetDisplayStatus() { return IntOf(m_pDisplayStatus); }
int CControlSLight::GetLightStyle() { return IntOf(m_pLightStyle); }
