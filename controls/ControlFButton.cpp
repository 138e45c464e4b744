/*
 * Stores a function key's text in a single attribute that the narrow and the wide accessors share,
 * so setting one form replaces the other. With make set, the constructor creates the attribute,
 * binds m_pText to it and then applies the defaults; binding must come second because it looks for
 * an attribute that already exists. Compile passes on the buffer and the 64-byte record size, none
 * of the text.
 */
#include "controls/ControlFButton.h"

#include "controls/ControlParts.h"
#include "foundation/common/Language.h"
#include "project/AttrList.h"
#include "project/AttributeBase.h"

using namespace control_parts;

namespace {

constexpr UINT kTextName = 7360;
constexpr UINT kTextDefault = 7361;
constexpr COLORREF kDarkGrey = 0x333333;

}  // namespace

CControlFButton::CControlFButton(CScreenBase* owner, int make) : CControlBase(owner, make) {
  if (!make) return;
  SetType(kType);
  CreateAttributeGroups();
  BindAttributes();
  CControlFButton::ResetDefaults();
}

int CControlFButton::Compile(BYTE* out, UINT capacity) { return ZeroRecord(out, capacity, kRecordSize); }

void CControlFButton::CreateAttributeGroups() {
  SetTextOf(Append(GetDisplayAttributes(), this, CAttributeBase::kTypeString, kTextName),
            CLanguage::GetInstance().LoadText(kTextDefault));
}

void CControlFButton::BindAttributes() {
  // Bound by place, last in the display group: an attribute appended after the text would be taken
  // for it.
  m_pText = FromEnd(GetDisplayAttributes(), 0);
  Rename(m_pText, kTextName);
  SetShown(this,
           {&CControlBase::ShowLineWidth, &CControlBase::ShowLineStyle, &CControlBase::ShowLineColor,
            &CControlBase::ShowTransparent, &CControlBase::ShowTransparentColor, &CControlBase::ShowFillStyle,
            &CControlBase::ShowRegister, &CControlBase::ShowRegisterAddr, &CControlBase::ShowCoil, &CControlBase::ShowCoilAddr},
           0);
  CControlBase::BindAttributes();
}

void CControlFButton::ResetDefaults() {
  CControlBase::ResetDefaults();
  SetLineColor(kDarkGrey);
}

int CControlFButton::SetBounds(int x1, int y1, int x2, int y2) { return SetCommonBounds(this, x1, y1, x2, y2); }
void CControlFButton::SetText(LPCSTR text) { SetTextOf(m_pText, text); }
LPCSTR CControlFButton::GetText() { return TextOf(m_pText); }
void CControlFButton::SetTextW(LPCWSTR text) { StoreWideText(m_pText, text); }
LPCWSTR CControlFButton::GetTextW() { return DecodedText(m_pText); }
