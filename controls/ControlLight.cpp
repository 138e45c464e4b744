/*
 * Keeps two sets of picture, text, text colour and transparency, and draws the set that belongs to
 * the present state. The attributes are appended, bound to member pointers and then given
 * defaults; loaded projects may also pass through FixAfterLoad, which moves old picture names and
 * binds again. The picture bytes are found by their place at the end of the Hide group, so the
 * order of creation matters. The plain text accessors follow the display status, while the On and
 * Off setters address one state directly.
 */
#include "controls/ControlLight.h"

#include "controls/ControlParts.h"
#include "controls/LightNames.h"
#include "datafeatures/GlobalAttributes.h"
#include "foundation/gui/GUIEXDC.h"
#include "project/AttrList.h"
#include "project/AttributeBase.h"
#include "project/events/EventLightPic0Changed.h"
#include "project/events/EventLightPic1Changed.h"
#include "properties/BitStatusDspF.h"

using namespace control_parts;

namespace {

// The picture name and the picture bytes are separate attributes: the names are shown in the
// Display group, the bytes lie in the Hide group.
constexpr UINT kOnPictureDataName = 7383;
constexpr UINT kOffPictureDataName = 7381;
constexpr UINT kOffPictureName = 7380;
constexpr UINT kOnPictureName = 7382;
constexpr UINT kOffTransparentName = 7386;
constexpr UINT kOnTransparentName = 7387;
constexpr WORD kPicturesInDisplaySince = 210;
constexpr int kOffSkin = 3;
constexpr int kOnSkin = 4;

}  // namespace

// With make zero nothing is created here, and the pointers stay null until BindAttributes runs.
CControlLight::CControlLight(CScreenBase* owner, int make) : CControlBase(owner, make) {
  if (!make) return;
  SetType(kType);
  CreateAttributeGroups();
  BindAttributes();
  CControlLight::ResetDefaults();
}

int CControlLight::Compile(BYTE* out, UINT capacity) { return ZeroRecord(out, capacity, kRecordSize); }

void CControlLight::CreateAttributeGroups() {
  CAttrList* display = GetDisplayAttributes();
  // The On bytes must go in before the Off bytes, and both must stay last in the Hide group,
  // because BindAttributes counts them from the end.
  Append(GetHideAttributes(), this, CAttributeBase::kTypeBytesArray, kOnPictureDataName);
  Append(GetHideAttributes(), this, CAttributeBase::kTypeBytesArray, kOffPictureDataName);
  Append(GetCustomAttributes(), this, CAttributeBase::kTypeEnum, light_names::kDisplayStatusName);
  Append(display, this, CAttributeBase::kTypeInt, light_names::kOffTextColorName);
  Append(display, this, CAttributeBase::kTypeInt, light_names::kOnTextColorName);
  Append(display, this, CAttributeBase::kTypeString, kOffPictureName);
  Append(display, this, CAttributeBase::kTypeString, kOnPictureName);
  Append(display, this, CAttributeBase::kTypeString, light_names::kOffTextName);
  Append(display, this, CAttributeBase::kTypeString, light_names::kOnTextName);
  Append(display, this, CAttributeBase::kTypeBool, kOffTransparentName);
  Append(display, this, CAttributeBase::kTypeBool, kOnTransparentName);
}

// Must be able to run twice on the same control, since FixAfterLoad calls it again after moving
// attributes.
void CControlLight::BindAttributes() {
  CAttrList* custom = GetCustomAttributes();
  CAttrList* display = GetDisplayAttributes();
  m_pDisplayStatus = FindNamed(custom, {light_names::kDisplayStatusName});
  if (m_pDisplayStatus) m_pDisplayStatus->SetFiller(CBitStatusDspF::GetInstance());
  light_names::FindTexts(display, m_pOffText, m_pOnText);
  m_pOnTextColor = FindNamed(display, {light_names::kOnTextColorName});
  m_pOffTextColor = FindNamed(display, {light_names::kOffTextColorName});
  // Files before 2.10 keep the pictures in the Custom group until FixAfterLoad moves them.
  m_pOffPicture = FindNamed(display, {kOffPictureName});
  if (!m_pOffPicture) m_pOffPicture = FindNamed(custom, {kOffPictureName});
  m_pOnPicture = FindNamed(display, {kOnPictureName});
  if (!m_pOnPicture) m_pOnPicture = FindNamed(custom, {kOnPictureName});
  m_pOffTransparent = FindNamed(display, {kOffTransparentName});
  m_pOnTransparent = FindNamed(display, {kOnTransparentName});
  if (m_pOffPicture) m_pOffPicture->SetPostChangeHandler(CEventLightPic0Changed::GetInstance());
  if (m_pOnPicture) m_pOnPicture->SetPostChangeHandler(CEventLightPic1Changed::GetInstance());
  // A list that lacks the two transparency flags gets them here; a second run finds them by name
  // and appends nothing.
  if (!m_pOffTransparent) m_pOffTransparent = Append(display, this, CAttributeBase::kTypeBool, kOffTransparentName);
  if (!m_pOnTransparent) m_pOnTransparent = Append(display, this, CAttributeBase::kTypeBool, kOnTransparentName);
  // Position 0 from the end is the Off data and position 1 the On data, the reverse of the order
  // in which they were appended. Renaming them afterwards gives both their proper ids whatever
  // name they carried.
  m_pOffPictureData = FromEnd(GetHideAttributes(), 0);
  m_pOnPictureData = FromEnd(GetHideAttributes(), 1);
  Rename(m_pOffPictureData, kOffPictureDataName);
  Rename(m_pOnPictureData, kOnPictureDataName);
  light_names::SetLightGridFlags(this);
  CControlBase::BindAttributes();
}

void CControlLight::ResetDefaults() {
  CControlBase::ResetDefaults();
  ResetStationDefaults(this);
}

// Files before 2.10 kept both picture names among the Custom attributes.
void CControlLight::FixAfterLoad() {
  // Newer projects already have the names in the Display group and need no move.
  if (CGlobalAttributes::GetInstance().IsProjectVersionAbove(kPicturesInDisplaySince)) return;
  CAttrList* custom = GetCustomAttributes();
  CAttrList* display = GetDisplayAttributes();
  if (!custom || !display) return;
  bool moved = false;
  for (UINT name : {kOffPictureName, kOnPictureName}) {
    CAttributeBase* stored = FindNamed(custom, {name});
    if (!stored) continue;
    // The copy is taken and placed before the stored attribute is removed, so the picture name is
    // not lost on the way.
    CAttributeBase* copy = stored->Clone(this);
    // The copy goes next to the Off text if that is bound and the move succeeds; otherwise it is
    // added to the Display list without a chosen place.
    if (!m_pOffText || !display->MoveAttribute(copy, m_pOffText, 0)) display->AddAttribute(copy);
    custom->RemoveAttribute(stored);
    moved = true;
  }
  // The picture pointers may still refer to the attributes just removed from Custom, so they have
  // to be looked up again.
  if (moved) BindAttributes();
}

// The null test matters: an unbound text pointer is null as well and would otherwise match a null
// argument.
int CControlLight::IsAppearanceExempt(CAttributeBase* attribute) {
  return attribute && (attribute == m_pOffText || attribute == m_pOnText) ? 1 : 0;
}

int CControlLight::SetBounds(int x1, int y1, int x2, int y2) { return SetCommonBounds(this, x1, y1, x2, y2); }
// The text accessors here read or write the text of the state chosen by the display status, so the
// same call reaches a different attribute once that status changes.
void CControlLight::SetText(LPCSTR text) { SetTextOf(GetDisplayStatus() ? m_pOnText : m_pOffText, text); }
LPCSTR CControlLight::GetText() { return TextOf(GetDisplayStatus() ? m_pOnText : m_pOffText); }
void CControlLight::SetTextW(LPCWSTR text) { StoreWideText(GetDisplayStatus() ? m_pOnText : m_pOffText, text); }
LPCWSTR CControlLight::GetTextW() { return DecodedText(GetDisplayStatus() ? m_pOnText : m_pOffText); }

// Each name has to be paired with the data of its own state, or the wrong picture would be judged.
int CControlLight::PrepareSave() {
  DropPictureWithoutName(m_pOffPicture, m_pOffPictureData);
  DropPictureWithoutName(m_pOnPicture, m_pOnPictureData);
  return 0;
}

// The Off picture alone decides the size. If its size cannot be read, the control keeps its
// bounds.
void CControlLight::FitToPicture() {
  int width = 0, height = 0;
  if (PictureSizeOf(m_pOffPictureData, width, height)) FitIntoScreen(width, height);
}

void CControlLight::DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) {
  const bool on = TwoStateOf(this, GetDisplayStatus()) != 0;
  const int width = GetWidth() - 1, height = GetHeight() - 1;
  // The order of the tests counts: a transparent state draws no picture at all, and the built-in
  // skin is drawn just when the state's own picture was not.
  if (IntOf(on ? m_pOnTransparent : m_pOffTransparent) == 0 &&
      !DrawPictureBytes(surface, on ? m_pOnPictureData : m_pOffPictureData, x, y, width, height, false))
    DrawSkinPicture(surface, on ? kOnSkin : kOffSkin, x, y, width, height, false);
  // The text comes after the picture and so lies on top of it; it is drawn for a transparent state
  // as well.
  const RECT area{x, y + 1, x + width, y + height};
  DrawControlText(surface, this, DecodedText(on ? m_pOnText : m_pOffText), area,
                  static_cast<COLORREF>(IntOf(on ? m_pOnTextColor : m_pOffTextColor)), 0, 0);
}

// This is the stored choice; DrawDesign passes it through TwoStateOf first, so the drawn state can
// differ from it.
int CControlLight::GetDisplayStatus() { return IntOf(m_pDisplayStatus); }
int CControlLight::GetOffPictureData(BYTE* buffer, UINT length) { return CopyBytesOf(m_pOffPictureData, buffer, length); }
int CControlLight::GetOnPictureData(BYTE* buffer, UINT length) { return CopyBytesOf(m_pOnPictureData, buffer, length); }
void CControlLight::SetOffPictureData(const BYTE* bytes, UINT length) { SetBytesOf(m_pOffPictureData, bytes, length); }
void CControlLight::SetOnPictureData(const BYTE* bytes, UINT length) { SetBytesOf(m_pOnPictureData, bytes, length); }
void CControlLight::SetOnPicture(LPCSTR name) { SetTextOf(m_pOnPicture, name); }
// Writes the On text whatever state is displayed, unlike SetTextW.
void CControlLight::SetOnTextW(LPCWSTR text) { StoreWideText(m_pOnText, text); }
void CControlLight::SetOffTextW(LPCWSTR text) { StoreWideText(m_pOffText, text); }
