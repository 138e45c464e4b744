/*
 * Shows a push button whose picture, text and text colour depend on an ON or OFF state, and lets
 * it write to a coil other than the one it reads. DrawnState reduces simulation words, the
 * selected item or the display status to -1, 0 or 1, and DrawDesign picks picture, skin, text and
 * colour from that. BindAttributes finds the attributes and adds missing ones for the write
 * address; FixAfterLoad repairs older layouts and relies on the pointers bound before. The write
 * coil is converted and checked only while IsRWAddressDiff holds.
 */
#include "controls/ControlBButton.h"

#include <vector>

#include "controls/ControlParts.h"
#include "datafeatures/GlobalAttributes.h"
#include "devices/compiler/CompileError.h"
#include "devices/plc/PLCAddressConvert.h"
#include "foundation/common/Language.h"
#include "foundation/gui/GUIEXDC.h"
#include "project/AttrList.h"
#include "project/AttributeBase.h"
#include "project/AttributeInt.h"
#include "project/ScreenBase.h"
#include "project/events/EventCoilChanged.h"
#include "project/events/EventCoilSameAddrChanged.h"
#include "project/events/EventImageChanged.h"
#include "properties/BitStatusDspF.h"
#include "properties/CoilCommandTypeDspF.h"
#include "properties/CurrentCoilDspF.h"

using namespace control_parts;

namespace {

constexpr UINT kOnPictureDataName = 7328;
constexpr UINT kOffPictureDataName = 7326;
constexpr UINT kDisplayStatusName = 8800;
constexpr UINT kSetValueName = 7322;
constexpr UINT kOffTextColorName = 7581;
constexpr UINT kOnTextColorName = 7584;
// The ids marked Old are handed to FindRenamed together with the current ones, so that attributes
// carrying the former name still bind.
constexpr UINT kOldOnTextColorName = 8803;
constexpr UINT kOffPictureName = 7380;
constexpr UINT kOldOffPictureName = 7325;
constexpr UINT kOnPictureName = 7382;
constexpr UINT kOldOnPictureName = 7327;
constexpr UINT kOffTextName = 7320;
constexpr UINT kOffTextDefault = 7321;
constexpr UINT kOnTextName = 7323;
constexpr UINT kOnTextDefault = 7324;
constexpr UINT kRWAddressDiffName = 7329;
constexpr UINT kWriteCoilName = 7330;
constexpr UINT kWriteCoilAddressName = 7331;
constexpr WORD kPictureOrderSince = 210;
constexpr int kOffSkin = 0;
constexpr int kOnSkin = 1;

}  // namespace

CControlBButton::CControlBButton(CScreenBase* owner, int make) : CControlBase(owner, make) {
  if (!make) return;
  SetType(kType);
  CreateAttributeGroups();
  BindAttributes();
  CControlBButton::ResetDefaults();
}

int CControlBButton::Compile(BYTE* out, UINT capacity) { return ZeroRecord(out, capacity, kRecordSize); }

void CControlBButton::CreateAttributeGroups() {
  CLanguage& language = CLanguage::GetInstance();
  // ON before OFF matters: BindAttributes counts from the end of this group and takes the last
  // entry as OFF and the one before it as ON. Swapping the two lines would swap the pictures.
  Append(GetHideAttributes(), this, CAttributeBase::kTypeBytesArray, kOnPictureDataName);
  Append(GetHideAttributes(), this, CAttributeBase::kTypeBytesArray, kOffPictureDataName);
  Append(GetCustomAttributes(), this, CAttributeBase::kTypeEnum, kDisplayStatusName);
  Append(GetDataAttributes(), this, CAttributeBase::kTypeEnum, kSetValueName);
  Append(GetDisplayAttributes(), this, CAttributeBase::kTypeInt, kOffTextColorName);
  Append(GetDisplayAttributes(), this, CAttributeBase::kTypeInt, kOnTextColorName);
  Append(GetDisplayAttributes(), this, CAttributeBase::kTypeString, kOffPictureName);
  Append(GetDisplayAttributes(), this, CAttributeBase::kTypeString, kOnPictureName);
  SetTextOf(Append(GetDisplayAttributes(), this, CAttributeBase::kTypeString, kOffTextName),
            language.LoadText(kOffTextDefault));
  SetTextOf(Append(GetDisplayAttributes(), this, CAttributeBase::kTypeString, kOnTextName),
            language.LoadText(kOnTextDefault));
  Append(GetDataAttributes(), this, CAttributeBase::kTypeBool, kRWAddressDiffName);
  ShowOf(Append(GetDataAttributes(), this, CAttributeBase::kTypeEnum, kWriteCoilName), 0);
  ShowOf(Append(GetDataAttributes(), this, CAttributeBase::kTypeInt, kWriteCoilAddressName), 0);
}

void CControlBButton::BindAttributes() {
  // Found by position, not by name, so an attribute appended to Custom after this one would be
  // taken for the display status.
  m_pDisplayStatus = FromEnd(GetCustomAttributes(), 0);
  Rename(m_pDisplayStatus, kDisplayStatusName);
  if (m_pDisplayStatus) m_pDisplayStatus->SetFiller(CBitStatusDspF::GetInstance());

  CAttrList* display = GetDisplayAttributes();
  m_pOffTextColor = FindNamed(display, {kOffTextColorName});
  m_pOnTextColor = FindRenamed(display, kOnTextColorName, kOldOnTextColorName);
  m_pOffPicture = FindRenamed(display, kOffPictureName, kOldOffPictureName);
  m_pOnPicture = FindRenamed(display, kOnPictureName, kOldOnPictureName);
  m_pOffText = FindNamed(display, {kOffTextName});
  m_pOnText = FindNamed(display, {kOnTextName});
  for (CAttributeBase* picture : {m_pOffPicture, m_pOnPicture}) {
    if (picture) picture->SetPostChangeHandler(CEventImageChanged::GetInstance());
  }

  CAttrList* data = GetDataAttributes();
  m_pSetValue = FindNamed(data, {kSetValueName});
  if (m_pSetValue) m_pSetValue->SetFiller(CCoilCommandTypeDspF::GetInstance());
  BindWriteCoil();

  // Nothing may be appended to this group behind the picture data, because both entries are taken
  // by their distance from its end and then renamed.
  m_pOffPictureData = FromEnd(GetHideAttributes(), 0);
  m_pOnPictureData = FromEnd(GetHideAttributes(), 1);
  Rename(m_pOffPictureData, kOffPictureDataName);
  Rename(m_pOnPictureData, kOnPictureDataName);

  // The button works on its coil alone: the register it carries is left out of the grid, so
  // the address it shows, checks and counts from copy to copy (multiple copy) is the coil's.
  SetShown(this,
           {&CControlBase::ShowLineWidth, &CControlBase::ShowLineStyle, &CControlBase::ShowLineColor,
            &CControlBase::ShowForeColor, &CControlBase::ShowBackColor, &CControlBase::ShowTransparentColor,
            &CControlBase::ShowFillStyle, &CControlBase::ShowReservedStation, &CControlBase::ShowRegister,
            &CControlBase::ShowRegisterAddr},
           0);
  SetShown(this,
           {&CControlBase::ShowTransparent, &CControlBase::ShowCOMPort, &CControlBase::ShowCoil,
            &CControlBase::ShowCoilAddr, &CControlBase::ShowBold},
           1);
  CControlBase::BindAttributes();
}

// Buttons saved before the write address existed gain it, named as the panel's PLC names
// its coils where it does.
void CControlBButton::BindWriteCoil() {
  CAttrList* data = GetDataAttributes();
  CScreenBase* screen = GetOwnerScreen();
  // Without an owner screen both labels are null, and only the built-in names are searched and
  // given.
  LPCSTR coilLabel = screen ? screen->GetPortText1() : nullptr;
  LPCSTR addressLabel = screen ? screen->GetPortText2() : nullptr;
  m_pRWAddressDiff = FindNamed(data, {kRWAddressDiffName});
  m_pWriteCoil = FindNamed(data, {kWriteCoilName});
  // An attribute renamed to the PLC's label no longer answers to the built-in name, so the label
  // is tried second; without this step a duplicate would be appended below.
  if (!m_pWriteCoil && coilLabel && *coilLabel && data) m_pWriteCoil = data->FindAttribute(coilLabel);
  m_pWriteCoilAddress = FindNamed(data, {kWriteCoilAddressName});
  if (!m_pWriteCoilAddress && addressLabel && *addressLabel && data) m_pWriteCoilAddress = data->FindAttribute(addressLabel);
  if (!m_pRWAddressDiff) m_pRWAddressDiff = Append(data, this, CAttributeBase::kTypeBool, kRWAddressDiffName);
  if (!m_pWriteCoil) {
    m_pWriteCoil = Append(data, this, CAttributeBase::kTypeEnum, kWriteCoilName);
    if (m_pWriteCoil && coilLabel && *coilLabel) m_pWriteCoil->SetName(coilLabel);
    ShowOf(m_pWriteCoil, 0);
  }
  if (!m_pWriteCoilAddress) {
    m_pWriteCoilAddress = Append(data, this, CAttributeBase::kTypeInt, kWriteCoilAddressName);
    if (m_pWriteCoilAddress && addressLabel && *addressLabel) m_pWriteCoilAddress->SetName(addressLabel);
    ShowOf(m_pWriteCoilAddress, 0);
  }
  // Handlers and the filler are attached to found and newly added attributes alike, hence after
  // the additions.
  if (m_pRWAddressDiff) m_pRWAddressDiff->SetPostChangeHandler(CEventCoilSameAddrChanged::GetInstance());
  if (m_pWriteCoil) {
    m_pWriteCoil->SetFiller(CCurrentCoilDspF::GetInstance());
    m_pWriteCoil->SetPostChangeHandler(CEventCoilChanged::GetInstance());
  }
  // The type test guards the static_cast, as an attribute found by its label could be of another
  // type. Octal numbering follows the coil type stored in m_pWriteCoil, so that pointer has to be
  // set first.
  if (m_pWriteCoilAddress && m_pWriteCoilAddress->GetType() == CAttributeBase::kTypeInt && screen) {
    static_cast<CAttributeInt*>(m_pWriteCoilAddress)->SetOctal(screen->IsPortOctalCoilType(GetCOMPort(), GetWriteCoil()));
  }
}

void CControlBButton::ResetDefaults() {
  CControlBase::ResetDefaults();
  ResetStationDefaults(this);
}

// Older files lack the OFF text colour (the fore colour served) and, before 2.10, kept the
// OFF picture and text in another order.
void CControlBButton::FixAfterLoad() {
  CAttrList* display = GetDisplayAttributes();
  // The pointer is null when binding found no such attribute. The new one goes in front of the ON
  // colour and starts with the fore colour, so the OFF text looks as before.
  if (!m_pOffTextColor) {
    m_pOffTextColor = InsertBefore(display, this, CAttributeBase::kTypeInt, kOffTextColorName, m_pOnTextColor);
    SetIntOf(m_pOffTextColor, static_cast<int>(GetForeColor()));
  }
  if (CGlobalAttributes::GetInstance().IsProjectVersionAbove(kPictureOrderSince) || !display) return;
  if (m_pOffPicture && m_pOnTextColor) display->MoveAttribute(m_pOffPicture, m_pOnTextColor, 1);
  if (m_pOffText && m_pOnText) display->MoveAttribute(m_pOffText, m_pOnText, 0);
}

int CControlBButton::IsAppearanceExempt(CAttributeBase* attribute) {
  // The null test comes first so that a null argument does not match a text attribute that was not
  // found.
  return attribute && (attribute == m_pOffText || attribute == m_pOnText) ? 1 : 0;
}

int CControlBButton::SetBounds(int x1, int y1, int x2, int y2) { return SetCommonBounds(this, x1, y1, x2, y2); }

// Writes the text of the displayed state only. With ON displayed and an empty ON text, GetText
// returns the OFF text while SetText fills the ON text, so writing back what was read gives ON a
// text of its own.
void CControlBButton::SetText(LPCSTR text) { SetTextOf(GetDisplayStatus() ? m_pOnText : m_pOffText, text); }
LPCSTR CControlBButton::GetText() { return GetDisplayStatus() ? GetOnTextOrOff() : GetOffText(); }
void CControlBButton::SetTextW(LPCWSTR text) { StoreWideText(GetDisplayStatus() ? m_pOnText : m_pOffText, text); }
LPCWSTR CControlBButton::GetTextW() { return GetDisplayStatus() ? GetOnTextW() : DecodedText(m_pOffText); }

void CControlBButton::ConvertAddresses(int sourceProtocolId, int targetProtocolId) {
  if (!IsRWAddressDiff() || !m_pWriteCoil || !m_pWriteCoilAddress) return;
  // Local copies take the result, so a failed conversion leaves both attributes as they were.
  int type = GetWriteCoil(), address = GetWriteCoilAddress();
  if (!CPLCAddressConvert::GetInstance().Convert(FALSE, sourceProtocolId, type, address, targetProtocolId, &type,
                                                  &address))
    return;
  // The same coil type on another model may differ in octal numbering all the same.
  if (type == GetWriteCoil()) CEventCoilChanged::GetInstance()->Execute(m_pWriteCoil, m_pWriteCoil->Value());
  else m_pWriteCoil->SetInt(type);
  // The stored address is read again here, after the coil type was handled, and written last.
  if (address != GetWriteCoilAddress()) m_pWriteCoilAddress->SetInt(address);
}

int CControlBButton::CheckAddresses(CCompileError* errors) {
  // The base's result is kept: a good write address does not hide a failure found there, and a bad
  // one returns 0 whatever the base found.
  const int valid = CControlBase::CheckAddresses(errors);
  if (!IsRWAddressDiff()) return valid;
  CScreenBase* screen = GetOwnerScreen();
  int panel = 0;
  if (screen && screen->CheckCoilAddress(GetCOMPort(), GetWriteCoil(), GetWriteCoilAddress(), &panel)) return valid;
  if (errors) errors->Add(screen, this, panel ? CCompileError::kInsideCoilAddress : CCompileError::kCoilAddress);
  return 0;
}

int CControlBButton::PrepareSave() {
  DropPictureWithoutName(m_pOffPicture, m_pOffPictureData);
  DropPictureWithoutName(m_pOnPicture, m_pOnPictureData);
  return 0;
}

// A transparent button without texts shows nothing to compile a picture of.
int CControlBButton::GetItemCount() {
  // One non-empty text or an opaque face is enough for the full three items, the numbers 0 to 2
  // that DrawnState maps.
  if (IsTransparent() && *TextOf(m_pOffText) == '\0' && *TextOf(m_pOnText) == '\0') return 0;
  return 3;
}

// Item 0 is the pressed look without a state, items 1 and 2 OFF and ON.
int CControlBButton::DrawnState() {
  if (IsSimulationRunning()) {
    std::vector<WORD> words;
    GetRuntimeData(0, words);
    // Only the first word counts: 5 gives 1, while 0 or no data gives 0.
    return words.empty() ? 0 : (words[0] != 0 ? 1 : 0);
  }
  // Items lie one above the states: item 2 gives 1, item 0 gives -1. Other values, such as -1,
  // fall back to the display status.
  switch (GetCurrentItem()) {
    case 0: return -1;
    case 1: return 0;
    case 2: return 1;
    default: return GetDisplayStatus() != 0 ? 1 : 0;
  }
}

void CControlBButton::DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) {
  const int state = DrawnState();
  const int width = GetWidth(), height = GetHeight();
  // The picture comes first, and the skin is drawn only if no picture was. State -1 takes the OFF
  // picture but, without one, the ON skin, since only state 0 selects the OFF skin.
  if (!IsTransparent() &&
      !DrawPictureBytes(surface, state == 1 ? m_pOnPictureData : m_pOffPictureData, x, y, width - 1, height - 1, false))
    DrawSkinPicture(surface, state == 0 ? kOffSkin : kOnSkin, x, y, width - 1, height - 1, false);
  if (state < 0) return;
  // The text area is moved down one pixel: at (10, 20) with a size of 80 by 40 it is (10, 21, 89,
  // 60).
  const RECT area{x, y + 1, x + width - 1, y + height};
  // An empty ON text shows the OFF words, but still in the ON colour.
  if (state == 1) DrawControlText(surface, this, GetOnTextW(), area, static_cast<COLORREF>(IntOf(m_pOnTextColor)), FontStyleOf(this), 0);
  else DrawControlText(surface, this, DecodedText(m_pOffText), area, static_cast<COLORREF>(IntOf(m_pOffTextColor)), FontStyleOf(this), 0);
}

LPCSTR CControlBButton::GetOffText() { return TextOf(m_pOffText); }

LPCSTR CControlBButton::GetOnTextOrOff() {
  LPCSTR on = TextOf(m_pOnText);
  return *on ? on : TextOf(m_pOffText);
}

LPCWSTR CControlBButton::GetOnTextW() { return DecodeStored(GetOnTextOrOff()); }
int CControlBButton::GetDisplayStatus() { return IntOf(m_pDisplayStatus); }
int CControlBButton::GetSetValue() { return IntOf(m_pSetValue); }
void CControlBButton::SetSetValue(int value) { SetIntOf(m_pSetValue, value); }
void CControlBButton::SetOffText(LPCSTR text) { SetTextOf(m_pOffText, text); }
void CControlBButton::SetOnText(LPCSTR text) { SetTextOf(m_pOnText, text); }
int CControlBButton::GetOnPictureData(BYTE* buffer, UINT length) { return CopyBytesOf(m_pOnPictureData, buffer, length); }
void CControlBButton::SetOffPicture(LPCSTR name) { SetTextOf(m_pOffPicture, name); }
void CControlBButton::SetOnPicture(LPCSTR name) { SetTextOf(m_pOnPicture, name); }
void CControlBButton::SetOffTextW(LPCWSTR text) { StoreWideText(m_pOffText, text); }
void CControlBButton::SetOnTextW(LPCWSTR text) { StoreWideText(m_pOnText, text); }
int CControlBButton::IsRWAddressDiff() { return IntOf(m_pRWAddressDiff) != 0 ? 1 : 0; }
int CControlBButton::GetWriteCoil() { return IntOf(m_pWriteCoil); }
int CControlBButton::GetWriteCoilAddress() { return IntOf(m_pWriteCoilAddress); }
// Changes the coil type's row alone; the write address keeps its own visibility.
void CControlBButton::ShowWriteCoil(int shown) { ShowOf(m_pWriteCoil, shown); }
