/*
 * Builds a control that shows one stored picture, keeping its state in two attributes of its own:
 * a text and a block of bytes. A newly made control appends them, binds pointers to them by
 * position and then takes the shared defaults. The bytes feed both the size queries and the
 * drawing, while the text is the one that carries the change handler. Drawing falls back to a
 * placeholder box when there are no bytes.
 */
#include "controls/ControlPicture.h"

#include "controls/ControlParts.h"
#include "foundation/common/Language.h"
#include "foundation/gui/DesignManagement.h"
#include "foundation/gui/GUIEXDC.h"
#include "project/AttrList.h"
#include "project/AttributeBase.h"
#include "project/events/EventPicChanged.h"

using namespace control_parts;

namespace {

constexpr UINT kPictureName = 7460;
constexpr UINT kPictureDataName = 7461;
constexpr UINT kNoPictureText = 7462;

}  // namespace

CControlPicture::CControlPicture(CScreenBase* owner, int make) : CControlBase(owner, make) {
  // With make at 0 nothing is appended or bound here, so both attribute pointers stay null until
  // BindAttributes is called.
  if (!make) return;
  SetType(kType);
  CreateAttributeGroups();
  BindAttributes();
  CControlPicture::ResetDefaults();
}

int CControlPicture::Compile(BYTE* out, UINT capacity) { return ZeroRecord(out, capacity, kRecordSize); }

int CControlPicture::SetBounds(int x1, int y1, int x2, int y2) { return SetCommonBounds(this, x1, y1, x2, y2); }

void CControlPicture::CreateAttributeGroups() {
  Append(GetCustomAttributes(), this, CAttributeBase::kTypeString, kPictureName);
  Append(GetHideAttributes(), this, CAttributeBase::kTypeBytesArray, kPictureDataName);
}

void CControlPicture::BindAttributes() {
  // Position 0 is the last attribute of a group, so each of the two must still be the last in its
  // group at binding.
  m_pPicture = FromEnd(GetCustomAttributes(), 0);
  m_pPictureData = FromEnd(GetHideAttributes(), 0);
  Rename(m_pPicture, kPictureName);
  Rename(m_pPictureData, kPictureDataName);
  if (m_pPicture) m_pPicture->SetPostChangeHandler(CEventPicChanged::GetInstance());
  SetShown(this,
           {&CControlBase::ShowLineColor, &CControlBase::ShowLineWidth, &CControlBase::ShowLineStyle,
            &CControlBase::ShowFontSize, &CControlBase::ShowFontName, &CControlBase::ShowBold, &CControlBase::ShowItalic,
            &CControlBase::ShowUnderline, &CControlBase::ShowForeColor, &CControlBase::ShowBackColor,
            &CControlBase::ShowFillStyle},
           0);
  SetShown(this, {&CControlBase::ShowTransparent, &CControlBase::ShowTransparentColor}, 1);
  CControlBase::BindAttributes();
}

void CControlPicture::ResetDefaults() { CControlBase::ResetDefaults(); }

// Both outputs are set either way: the picture's own size with 1, or 1 by 1 with 0.
int CControlPicture::ComputeMinimumSize(int& width, int& height) {
  if (GetPictureSize(width, height)) return 1;
  width = 1;
  height = 1;
  return 0;
}

void CControlPicture::FitToPicture() {
  int width = 0, height = 0;
  // Without a picture size the control keeps its present bounds.
  if (GetPictureSize(width, height)) FitIntoScreen(width, height);
}

int CControlPicture::GetPictureSize(int& width, int& height) {
  return PictureSizeOf(m_pPictureData, width, height) ? 1 : 0;
}

void CControlPicture::SetPictureData(const BYTE* bytes, UINT length) { SetBytesOf(m_pPictureData, bytes, length); }

void CControlPicture::DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) {
  const RECT area{x, y, x + GetWidth(), y + GetHeight()};
  if (BytesLengthOf(m_pPictureData) <= 0) {
    DrawEmptyBox(surface, area, kNoPictureText);
    return;
  }
  const bool keyed = IsTransparent() != 0;
  if (keyed) surface->SetColorKey(true, GetTransparentColor());
  DrawPictureBytes(surface, m_pPictureData, x, y, GetWidth(), GetHeight(), false);
  // The colour key is state of the surface, so it is switched off again; otherwise whatever is
  // drawn next would be keyed too.
  if (keyed) surface->SetColorKey(false, 0);
}
