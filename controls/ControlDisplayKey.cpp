/*
 * Keeps the attributes of a number display and draws it from them. The attributes are appended to
 * the data, hide and display lists under numeric names, then found again by those names and held
 * as pointers that the getters read. Drawing goes through the shared number_drawing helpers: the
 * background yields the text rectangle, and the text is the live register value in a simulation or
 * the format string otherwise. Creation must come before binding, and binding before the defaults.
 */
#include "controls/ControlDisplayKey.h"

#include <vector>

#include "controls/ControlNumber.h"
#include "controls/ControlParts.h"
#include "controls/InsideFont.h"
#include "controls/NumberDrawing.h"
#include "project/AttrList.h"
#include "project/AttributeBase.h"

using namespace control_parts;

namespace {

// These numbers are the lookup keys of the attributes: CreateAttributeGroups appends under them
// and BindAttributes searches by them, so both must use the same constant and the same list.
constexpr UINT kVarTypeName = 7425;
constexpr UINT kDisplayModeName = 7426;
constexpr UINT kIntegerCountName = 7423;
constexpr UINT kFloatCountName = 7424;
constexpr UINT kMaxName = 7422;
constexpr UINT kMinName = 7421;
constexpr UINT kFormatName = 7420;
constexpr UINT kMaxCountName = 7429;
constexpr UINT kDisplayKeyBackImageDataName = 7432;
constexpr UINT kDisplayKeyBackImageName = 7431;
constexpr UINT kInsideFontName = 7433;
constexpr UINT kDisplayAlignName = 7434;
constexpr int kDefaultVarType = 1;
constexpr int kDefaultCount = 5;

}  // namespace

CControlDisplayKey::CControlDisplayKey(CScreenBase* owner, int make) : CControlBase(owner, make) {
  // With make zero the object has no type or attributes of its own yet, and BindAttributes has not
  // run, so the pointers are not set from here.
  if (!make) return;
  SetType(kType);
  CreateAttributeGroups();
  BindAttributes();
  CControlDisplayKey::ResetDefaults();
}

void CControlDisplayKey::CreateAttributeGroups() {
  CAttrList* data = GetDataAttributes();
  CAttrList* hide = GetHideAttributes();
  CAttrList* display = GetDisplayAttributes();
  // The integer count and the hidden maximum count both start at 5; the fraction count, the limits
  // and the format get no explicit value here.
  SetIntOf(Append(data, this, CAttributeBase::kTypeEnum, kVarTypeName), kDefaultVarType);
  ShowOf(Append(data, this, CAttributeBase::kTypeEnum, kDisplayModeName), 0);
  SetIntOf(Append(data, this, CAttributeBase::kTypeEnum, kIntegerCountName), kDefaultCount);
  Append(data, this, CAttributeBase::kTypeEnum, kFloatCountName);
  Append(data, this, CAttributeBase::kTypeDouble, kMaxName);
  Append(data, this, CAttributeBase::kTypeDouble, kMinName);
  Append(hide, this, CAttributeBase::kTypeString, kFormatName);
  SetIntOf(Append(hide, this, CAttributeBase::kTypeInt, kMaxCountName), kDefaultCount);
  Append(hide, this, CAttributeBase::kTypeBytesArray, kDisplayKeyBackImageDataName);
  Append(display, this, CAttributeBase::kTypeString, kDisplayKeyBackImageName);
  Append(display, this, CAttributeBase::kTypeEnum, kInsideFontName);
  Append(display, this, CAttributeBase::kTypeEnum, kDisplayAlignName);
}

void CControlDisplayKey::BindAttributes() {
  CAttrList* data = GetDataAttributes();
  m_pVarType = FindNamed(data, {kVarTypeName});
  m_pDisplayMode = FindNamed(data, {kDisplayModeName});
  m_pIntegerCount = FindNamed(data, {kIntegerCountName});
  m_pFloatCount = FindNamed(data, {kFloatCountName});
  m_pMax = FindNamed(data, {kMaxName});
  m_pMin = FindNamed(data, {kMinName});
  CAttrList* hide = GetHideAttributes();
  m_pFormat = FindNamed(hide, {kFormatName});
  m_pMaxCount = FindNamed(hide, {kMaxCountName});
  m_pBackImageData = FindNamed(hide, {kDisplayKeyBackImageDataName});
  CAttrList* display = GetDisplayAttributes();
  m_pBackImage = FindNamed(display, {kDisplayKeyBackImageName});
  m_pInsideFont = FindNamed(display, {kInsideFontName});
  m_pDisplayAlign = FindNamed(display, {kDisplayAlignName});
  // A list that lacks the alignment attribute gets one appended here. This must happen before
  // BindShared, which is handed the pointer.
  if (!m_pDisplayAlign) m_pDisplayAlign = Append(display, this, CAttributeBase::kTypeEnum, kDisplayAlignName);

  // The shared drawing code gets these pointers in a fixed order. The limits, the maximum count
  // and the picture data are not among them; DrawDesign passes the picture data itself.
  number_drawing::BindShared(this, {m_pVarType, m_pDisplayMode, m_pIntegerCount, m_pFloatCount, m_pFormat,
                                    m_pBackImage, m_pInsideFont, m_pDisplayAlign});
  CControlBase::BindAttributes();
}

void CControlDisplayKey::ResetDefaults() {
  // The base defaults go first so that the two colours set below are the ones that remain.
  CControlBase::ResetDefaults();
  ResetStationDefaults(this);
  SetLineColor(number_drawing::kLineColor);
  SetBackColor(CControlNumber::kBackColor);
}

int CControlDisplayKey::SetBounds(int x1, int y1, int x2, int y2) { return SetCommonBounds(this, x1, y1, x2, y2); }

// In each pair the new size comes before the old one; all four are plain ints, so the compiler
// would not notice a swap that inverts the scaling.
void CControlDisplayKey::RescaleFont(int newWidth, int oldWidth, int newHeight, int oldHeight) {
  inside_font::RescaleNumberFont(this, m_pInsideFont, newWidth, oldWidth, newHeight, oldHeight);
}

CString CControlDisplayKey::GetLiveText() {
  std::vector<WORD> words;
  // The words are read afresh on each call, so every redraw in a simulation formats the current
  // register content by the variable type, digit counts and limits.
  GetRuntimeData(0, words);
  return number_text::DisplayKeyLiveText(words, {GetVarType(), GetIntegerCount(), GetFloatCount()}, GetMin(), GetMax());
}

void CControlDisplayKey::DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) {
  const RECT textRect = number_drawing::DrawBackground(surface, this, x, y, m_pBackImageData);
  // The background is painted in every state, but the text only when the current item is -1.
  if (GetCurrentItem() != -1) return;
  // Wrapping the format in a CString gives both branches one type and keeps the text alive through
  // the draw call below.
  const CString text = IsSimulationRunning() ? GetLiveText() : CString(GetFormat());
  number_drawing::DrawNumberText(surface, this, textRect, text.GetString(), GetInsideFont());
}

int CControlDisplayKey::GetVarType() { return IntOf(m_pVarType); }
int CControlDisplayKey::GetIntegerCount() { return IntOf(m_pIntegerCount); }
int CControlDisplayKey::GetFloatCount() { return IntOf(m_pFloatCount); }
double CControlDisplayKey::GetMax() { return DoubleOf(m_pMax); }
double CControlDisplayKey::GetMin() { return DoubleOf(m_pMin); }
LPCSTR CControlDisplayKey::GetFormat() { return TextOf(m_pFormat); }
int CControlDisplayKey::GetTextOrigin(int& x, int& y) {
  // The origin is worked out from the format string, even while a simulation shows a live value,
  // so it does not follow the digits on screen.
  return number_drawing::SampleOrigin(this, GetFormat(), GetInsideFont(), x, y);
}
int CControlDisplayKey::GetInsideFont() { return IntOf(m_pInsideFont); }
int CControlDisplayKey::GetDisplayAlign() { return IntOf(m_pDisplayAlign); }
void CControlDisplayKey::SetMaxCount(int count) { SetIntOf(m_pMaxCount, count); }
