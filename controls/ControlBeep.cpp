/*
 * Adds a beep interval and a stop interval to the common control attributes and draws the control
 * as one centred picture in the editor. Creation runs in a fixed order: the attributes are
 * appended, then looked up and bound, then given their defaults. The two getters read through the
 * pointers that the binding sets.
 */
#include "controls/ControlBeep.h"

#include "controls/ControlParts.h"
#include "foundation/gui/PictureManagement.h"
#include "project/AttrList.h"
#include "project/AttributeBase.h"

using namespace control_parts;

namespace {

constexpr UINT kBeepIntervalName = 7970;
constexpr UINT kStopIntervalName = 7971;

// Halves rounded down, also below zero: a picture larger than the control overlaps it
// evenly.
int HalfDown(int value) { return value >= 0 ? value / 2 : -((-value + 1) / 2); }

}  // namespace

// With make at 0 this constructor sets no type, attributes or defaults, and both interval pointers
// stay null until BindAttributes runs.
CControlBeep::CControlBeep(CScreenBase* owner, int make) : CControlBase(owner, make) {
  if (!make) return;
  SetType(kType);
  CreateAttributeGroups();
  BindAttributes();
  CControlBeep::ResetDefaults();
}

void CControlBeep::CreateAttributeGroups() {
  Append(GetCustomAttributes(), this, CAttributeBase::kTypeInt, kBeepIntervalName);
  Append(GetCustomAttributes(), this, CAttributeBase::kTypeInt, kStopIntervalName);
}

void CControlBeep::BindAttributes() {
  // The lookup goes by the same name numbers that CreateAttributeGroups appends with, so the two
  // must change together.
  m_pBeepInterval = FindNamed(GetCustomAttributes(), {kBeepIntervalName});
  m_pStopInterval = FindNamed(GetCustomAttributes(), {kStopIntervalName});
  SetShown(this,
           {&CControlBase::ShowOpePermissions, &CControlBase::ShowDspPermissions, &CControlBase::ShowDisplayControl,
            &CControlBase::ShowLineColor, &CControlBase::ShowLineWidth, &CControlBase::ShowLineStyle,
            &CControlBase::ShowFontSize, &CControlBase::ShowFontName, &CControlBase::ShowBold,
            &CControlBase::ShowItalic, &CControlBase::ShowUnderline, &CControlBase::ShowForeColor,
            &CControlBase::ShowBackColor, &CControlBase::ShowTransparent, &CControlBase::ShowTransparentColor,
            &CControlBase::ShowFillStyle, &CControlBase::ShowReservedStation, &CControlBase::ShowRegister,
            &CControlBase::ShowRegisterAddr},
           0);
  SetShown(this, {&CControlBase::ShowCOMPort, &CControlBase::ShowCoil, &CControlBase::ShowCoilAddr}, 1);
  CControlBase::BindAttributes();
}

void CControlBeep::ResetDefaults() {
  CControlBase::ResetDefaults();
  ResetStationDefaults(this);
  SetIntOf(m_pBeepInterval, kBeepInterval);
  SetIntOf(m_pStopInterval, kStopInterval);
}

int CControlBeep::SetBounds(int x1, int y1, int x2, int y2) { return SetCommonBounds(this, x1, y1, x2, y2); }

void CControlBeep::DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) {
  const int width = GetWidth(), height = GetHeight();
  if (GetCurrentItem() != -1 || IsSimulationRunning() || width <= 0 || height <= 0) return;
  int w = 0, h = 0;
  if (!CPictureManagement::GetInstance()->GetImageSize(kBuzzerSkin, &w, &h)) return;
  // A picture 63 wide in a control 40 wide starts at HalfDown(-23), which is -12, so it stands out
  // 12 pixels on the left and 11 on the right.
  DrawSkinPicture(surface, kBuzzerSkin, x + HalfDown(width - w), y + HalfDown(height - h), w, h, false);
}

int CControlBeep::GetBeepInterval() { return IntOf(m_pBeepInterval); }
int CControlBeep::GetStopInterval() { return IntOf(m_pStopInterval); }
