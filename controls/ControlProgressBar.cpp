/*
 * Gives the progress bars their shared binding, defaults and text, and implements the plain bar on
 * top of that. A derived class binds the two ends of the range itself and then calls the shared
 * BindAttributes, which finds the rest by name. Defaults are written through those pointers, so
 * they have to follow the binding. For drawing, a ratio comes from the selected state or, during
 * simulation, from the running value, and the same ratio feeds both the bar and its text.
 */
#include "controls/ControlProgressBar.h"

#include "controls/BarAttributeNames.h"
#include "controls/ControlParts.h"
#include "controls/ProgressBarParts.h"
#include "project/AttrList.h"
#include "project/AttributeBase.h"
#include "properties/ProgressBarDisplayProcess.h"
#include "properties/ProgressBarModeDspF.h"

using namespace control_parts;

namespace {

constexpr int kNewCurrentVal = 65;

}  // namespace

int CControlProgressBarBase::SetBounds(int x1, int y1, int x2, int y2) { return SetCommonBounds(this, x1, y1, x2, y2); }

// Bars saved before the progress text existed gain its two attributes.
void CControlProgressBarBase::BindAttributes() {
  // Lookup by name makes these independent of the order in their groups. The range pointers are
  // not set here: each derived class binds m_pMax and m_pMin before calling this method.
  m_pMode = FindNamed(GetDisplayAttributes(), {bar_names::kModeName});
  m_pReserved = FindNamed(GetHideAttributes(), {bar_names::kReservedName});
  m_pCurrentVal = FindNamed(GetHideAttributes(), {bar_names::kCurrentValName});
  m_pProgressDisplay = FindNamed(GetDisplayAttributes(), {bar_names::kProgressDisplayName});
  if (!m_pProgressDisplay)
    m_pProgressDisplay = Append(GetDisplayAttributes(), this, CAttributeBase::kTypeEnum, bar_names::kProgressDisplayName);
  m_pProgressDisplayColor = FindNamed(GetDisplayAttributes(), {bar_names::kProgressDisplayColorName});
  if (!m_pProgressDisplayColor)
    m_pProgressDisplayColor = Append(GetDisplayAttributes(), this, CAttributeBase::kTypeInt, bar_names::kProgressDisplayColorName);
  // The fillers are set after the missing attributes have been appended, so an attribute gained
  // just now gets its filler as well.
  if (m_pMode) m_pMode->SetFiller(CProgressBarModeDspF::GetInstance());
  if (m_pProgressDisplay) m_pProgressDisplay->SetFiller(CProgressBarDisplayProcess::GetInstance());
  SetShown(this,
           {&CControlBase::ShowLineWidth, &CControlBase::ShowLineStyle, &CControlBase::ShowBold,
            &CControlBase::ShowItalic, &CControlBase::ShowUnderline, &CControlBase::ShowTransparent,
            &CControlBase::ShowTransparentColor, &CControlBase::ShowFillStyle, &CControlBase::ShowReservedStation,
            &CControlBase::ShowCoil, &CControlBase::ShowCoilAddr},
           0);
  SetShown(this,
           {&CControlBase::ShowFontSize, &CControlBase::ShowFontName, &CControlBase::ShowCOMPort,
            &CControlBase::ShowRegister, &CControlBase::ShowRegisterAddr},
           1);
  CControlBase::BindAttributes();
}

void CControlProgressBarBase::ResetDefaults() {
  CControlBase::ResetDefaults();
  ResetStationDefaults(this);
  RefreshDataFlags();
  SetIntOf(m_pMin, 0);
  SetIntOf(m_pMax, 100);
  SetIntOf(m_pCurrentVal, kNewCurrentVal);
}

int CControlProgressBarBase::GetMode() { return IntOf(m_pMode); }
int CControlProgressBarBase::GetMax() { return IntOf(m_pMax); }
int CControlProgressBarBase::GetMin() { return IntOf(m_pMin); }
int CControlProgressBarBase::GetProgressDisplay() { return IntOf(m_pProgressDisplay); }
COLORREF CControlProgressBarBase::GetProgressDisplayColor() { return static_cast<COLORREF>(IntOf(m_pProgressDisplayColor)); }

double CControlProgressBarBase::StateRatio() {
  const int state = GetCurrentItem();
  // The -1 of no selected state falls under a half, so outside simulation a plain bar is drawn
  // half full.
  return state == 0 ? 0.0 : state == 1 ? 1.0 : 0.5;
}

void CControlProgressBarBase::DrawProgressText(COM_GUI_EX::CGUIEXDC* surface, int left, int top, LPCSTR text) {
  // The text cell covers the whole control, whatever part of it is filled.
  const RECT rect{left, top, left + GetWidth(), top + GetHeight()};
  progress_bar::DrawCellText(surface, this, rect, text, GetProgressDisplayColor());
}

void CControlProgressBarBase::DrawProgressTextAt(COM_GUI_EX::CGUIEXDC* surface, int left, int top, double ratio) {
  // With a state selected the text is left out.
  if (GetCurrentItem() != -1) return;
  const CString text = progress_bar::ProgressText(GetProgressDisplay(), ratio, GetMin(), GetMax());
  if (!text.IsEmpty()) DrawProgressText(surface, left, top, text.GetString());
}

CControlProgressBar::CControlProgressBar(CScreenBase* owner, int make) : CControlProgressBarBase(owner, make) {
  if (!make) return;
  SetType(kType);
  CreateAttributeGroups();
  BindAttributes();
  CControlProgressBar::ResetDefaults();
}

int CControlProgressBar::Compile(BYTE* out, UINT capacity) { return ZeroRecord(out, capacity, kRecordSize); }

void CControlProgressBar::CreateAttributeGroups() {
  progress_bar::AppendRangeAttributes(this);
  // Because these two are appended here, the shared BindAttributes finds them by name and does not
  // append them a second time.
  Append(GetDisplayAttributes(), this, CAttributeBase::kTypeEnum, bar_names::kProgressDisplayName);
  Append(GetDisplayAttributes(), this, CAttributeBase::kTypeInt, bar_names::kProgressDisplayColorName);
}

void CControlProgressBar::BindAttributes() {
  // The range attributes are taken by position, Max second to last and Min last, so nothing may be
  // appended to the data group after them. Renaming then gives both their present names, whatever
  // name they were bound under.
  m_pMax = FromEnd(GetDataAttributes(), 1);
  m_pMin = FromEnd(GetDataAttributes(), 0);
  Rename(m_pMax, bar_names::kMaxName);
  Rename(m_pMin, bar_names::kMinName);
  CControlProgressBarBase::BindAttributes();
}

void CControlProgressBar::ResetDefaults() {
  CControlProgressBarBase::ResetDefaults();
  SetLineColor(0x00FFFFFF);
  // A COLORREF holds blue, green and red from high to low, so this is red 22, green 188 and blue
  // 179.
  SetForeColor(0x00B3BC16);
  SetBackColor(0x00FFFFFF);
}

void CControlProgressBar::DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) {
  double ratio = StateRatio();
  // The state's ratio is handed on as the last argument, and the result replaces it for the bar
  // and the text alike.
  if (IsSimulationRunning()) ratio = progress_bar::RuntimeRatio(this, GetMin(), GetMax(), ratio);
  progress_bar::DrawBar(surface, this, x, y, ratio, GetMode() != 0, true, GetForeColor());
  DrawProgressTextAt(surface, x, y, ratio);
}
