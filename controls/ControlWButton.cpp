/*
 * Keeps the settings of a button that acts on a register: value type, command, operating value,
 * limit and an optional reset, together with a text and a picture. BindAttributes ties the
 * attributes to members, adds the reset pair where it is absent and runs two change handlers so
 * that the shown settings fit the stored values. Counting the states and drawing them are left to
 * the shared picture_button functions. Part of the binding goes by position, so the order of the
 * data list must be kept.
 */
#include "controls/ControlWButton.h"

#include "controls/ControlParts.h"
#include "controls/PictureButtonDrawing.h"
#include "foundation/common/Language.h"
#include "project/AttrList.h"
#include "project/AttributeBase.h"
#include "project/events/EventImageChanged.h"
#include "project/events/EventWButtonResetOverLimitChanged.h"
#include "project/events/EventWButtonTypeChanged.h"
#include "properties/NumberVarTypeDspF.h"
#include "properties/RegisterCommandTypeDspF.h"

using namespace control_parts;

namespace {

constexpr UINT kWButtonPictureDataName = 7566;
constexpr UINT kWButtonVarTypeName = 7568;
constexpr UINT kSetValueName = 7562;
constexpr UINT kResetOverLimitName = 7569;
constexpr UINT kResetValueName = 7570;
constexpr UINT kOperateValueName = 7563;
constexpr UINT kPictureName = 7567;
constexpr UINT kWButtonTextName = 7560;
constexpr UINT kTextDefault = 7561;

}  // namespace

CControlWButton::CControlWButton(CScreenBase* owner, int make) : CControlBase(owner, make) {
  // With make 0 the members stay unbound until BindAttributes is called.
  if (!make) return;
  SetType(kType);
  CreateAttributeGroups();
  BindAttributes();
  CControlWButton::ResetDefaults();
}

int CControlWButton::Compile(BYTE* out, UINT capacity) { return ZeroRecord(out, capacity, kRecordSize); }

void CControlWButton::CreateAttributeGroups() {
  CAttrList* data = GetDataAttributes();
  Append(GetHideAttributes(), this, CAttributeBase::kTypeBytesArray, kWButtonPictureDataName);
  // The members are not bound yet at this point, so the starting value goes through the pointer
  // that Append returns.
  SetIntOf(Append(data, this, CAttributeBase::kTypeEnum, kWButtonVarTypeName), 1);
  Append(data, this, CAttributeBase::kTypeEnum, kSetValueName);
  ShowOf(Append(data, this, CAttributeBase::kTypeBool, kResetOverLimitName), 0);
  ShowOf(Append(data, this, CAttributeBase::kTypeDouble, kResetValueName), 0);
  // The operating value and the limit must stay the last two data attributes, in this order;
  // BindAttributes counts them from the end.
  Append(data, this, CAttributeBase::kTypeDouble, kOperateValueName);
  Append(data, this, CAttributeBase::kTypeDouble, picture_button::kMaxNameId);
  Append(GetDisplayAttributes(), this, CAttributeBase::kTypeString, kPictureName);
  SetTextOf(Append(GetDisplayAttributes(), this, CAttributeBase::kTypeString, kWButtonTextName),
            CLanguage::GetInstance().LoadText(kTextDefault));
}

void CControlWButton::BindAttributes() {
  CAttrList* display = GetDisplayAttributes();
  m_pPicture = FindNamed(display, {kPictureName});
  m_pText = FindNamed(display, {kWButtonTextName});
  if (m_pPicture) m_pPicture->SetPostChangeHandler(CEventImageChanged::GetInstance());

  CAttrList* data = GetDataAttributes();
  // Found by place because its name is not constant: SetLimitIsMax names it anew. A lookup by one
  // fixed name could therefore miss it.
  m_pLimit = FromEnd(data, 0);
  m_pOperateValue = FromEnd(data, 1);
  Rename(m_pOperateValue, kOperateValueName);
  m_pSetValue = FindNamed(data, {kSetValueName});
  m_pVarType = FindNamed(data, {kWButtonVarTypeName});
  m_pResetOverLimit = FindNamed(data, {kResetOverLimitName});
  m_pResetValue = FindNamed(data, {kResetValueName});
  if (m_pSetValue) {
    m_pSetValue->SetFiller(CRegisterCommandTypeDspF::GetInstance());
    m_pSetValue->SetPostChangeHandler(CEventWButtonTypeChanged::GetInstance());
  }
  if (m_pVarType) m_pVarType->SetFiller(CNumberVarTypeDspF::GetInstance());

  // Also taken by place, so the picture bytes must be the last hidden attribute.
  m_pPictureData = FromEnd(GetHideAttributes(), 0);
  Rename(m_pPictureData, kWButtonPictureDataName);

  // Buttons saved before the reset existed gain it in front of the operate value.
  if (!m_pResetOverLimit) {
    // Inserted, not appended: an append would push the limit and the operating value away from the
    // end, and the next binding would pick the wrong ones. The new switch starts hidden.
    m_pResetOverLimit = InsertBefore(data, this, CAttributeBase::kTypeBool, kResetOverLimitName, m_pOperateValue);
    ShowOf(m_pResetOverLimit, 0);
  }
  if (!m_pResetValue) {
    // The switch was inserted first, so the value lands between it and the operating value, the
    // same order as in CreateAttributeGroups.
    m_pResetValue = InsertBefore(data, this, CAttributeBase::kTypeDouble, kResetValueName, m_pOperateValue);
    ShowOf(m_pResetValue, 0);
  }
  // Attached only now, so that a switch inserted just above has its handler too.
  if (m_pResetOverLimit) m_pResetOverLimit->SetPostChangeHandler(CEventWButtonResetOverLimitChanged::GetInstance());

  SetShown(this,
           {&CControlBase::ShowLineWidth, &CControlBase::ShowLineStyle, &CControlBase::ShowLineColor,
            &CControlBase::ShowBackColor, &CControlBase::ShowTransparentColor, &CControlBase::ShowFillStyle,
            &CControlBase::ShowReservedStation, &CControlBase::ShowCoil, &CControlBase::ShowCoilAddr},
           0);
  SetShown(this,
           {&CControlBase::ShowTransparent, &CControlBase::ShowCOMPort, &CControlBase::ShowRegister,
            &CControlBase::ShowRegisterAddr, &CControlBase::ShowBold},
           1);
  // Binding changes no value, so nothing else would set these handlers off here. They run after
  // the members are bound, because ShowLimit, ShowResetValue and SetLimitIsMax work through
  // m_pLimit and m_pResetValue.
  RunPostChangeHandler(m_pSetValue);
  RunPostChangeHandler(m_pResetOverLimit);
  CControlBase::BindAttributes();
}

void CControlWButton::ResetDefaults() {
  CControlBase::ResetDefaults();
  ResetStationDefaults(this);
  // Repeats the value type given at creation, so a later reset restores it as well; the text is
  // not touched here.
  SetIntOf(m_pVarType, 1);
}

// The null test comes first, as a null argument would otherwise match an unbound m_pText. Only the
// text attribute gives 1.
int CControlWButton::IsAppearanceExempt(CAttributeBase* attribute) { return attribute && attribute == m_pText ? 1 : 0; }
int CControlWButton::SetBounds(int x1, int y1, int x2, int y2) { return SetCommonBounds(this, x1, y1, x2, y2); }
void CControlWButton::SetText(LPCSTR text) { SetTextOf(m_pText, text); }
LPCSTR CControlWButton::GetText() { return TextOf(m_pText); }
void CControlWButton::SetTextW(LPCWSTR text) { StoreWideText(m_pText, text); }
LPCWSTR CControlWButton::GetTextW() { return DecodedText(m_pText); }

int CControlWButton::PrepareSave() {
  // Name and picture bytes are separate attributes, so emptying the name leaves the bytes in
  // place; the helper is given both to bring them into line before the save.
  DropPictureWithoutName(m_pPicture, m_pPictureData);
  return 0;
}

// The count and the drawing are both given m_pText, so they work from the same text.
int CControlWButton::GetItemCount() { return picture_button::ItemCount(this, m_pText); }

void CControlWButton::DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) {
  picture_button::Draw(surface, this, x, y, m_pPictureData, m_pText, false);
}

int CControlWButton::GetVarType() { return IntOf(m_pVarType); }
int CControlWButton::GetSetValue() { return IntOf(m_pSetValue); }
double CControlWButton::GetOperateValue() { return DoubleOf(m_pOperateValue); }
double CControlWButton::GetLimit() { return DoubleOf(m_pLimit); }
double CControlWButton::GetResetValue() { return DoubleOf(m_pResetValue); }
// Reduces any stored value other than zero to 1.
int CControlWButton::IsResetOverLimit() { return IntOf(m_pResetOverLimit) != 0 ? 1 : 0; }
int CControlWButton::GetPictureData(BYTE* buffer, UINT length) { return CopyBytesOf(m_pPictureData, buffer, length); }
void CControlWButton::SetPicture(LPCSTR name) { SetTextOf(m_pPicture, name); }
// Changes the name of the limit attribute, not its value.
void CControlWButton::SetLimitIsMax(int isMax) { picture_button::NameLimit(m_pLimit, isMax); }
void CControlWButton::ShowLimit(int shown) { ShowOf(m_pLimit, shown); }
void CControlWButton::ShowResetValue(int shown) { ShowOf(m_pResetValue, shown); }
