/*
 * Shows one fixed text over a background picture, a plain colour or nothing. The text, the picture
 * bytes and the picture name are separate attributes; BindAttributes finds or adds them, and the
 * accessors and the drawing then work through the bound pointers. Narrow text goes to the
 * attribute directly, while wide text passes through a storing and a decoding helper.
 */
#include "controls/ControlText.h"

#include "controls/ControlParts.h"
#include "foundation/common/Language.h"
#include "foundation/gui/GUIEXDC.h"
#include "project/AttrList.h"
#include "project/AttributeBase.h"
#include "project/events/EventImageChanged.h"

using namespace control_parts;

namespace {

constexpr UINT kTextName = 7520;
constexpr UINT kDefaultText = 7521;
constexpr UINT kPictureDataName = 7545;
constexpr UINT kBackImageName = 7546;
constexpr int kCentred = 4;

}  // namespace

CControlText::CControlText(CScreenBase* owner, int make) : CControlBase(owner, make) {
  // With make 0 the attributes are neither created nor bound here, so the pointers are null until
  // BindAttributes is called.
  if (!make) return;
  SetType(kType);
  CreateAttributeGroups();
  BindAttributes();
  CControlText::ResetDefaults();
}

// The helper receives only the buffer and the sizes, not the control, so no text or colour can
// reach the 32-byte record.
int CControlText::Compile(BYTE* out, UINT capacity) { return ZeroRecord(out, capacity, kRecordSize); }

// The geometry of a drag, but the answer tells the screen to size the text itself.
int CControlText::SetBounds(int x1, int y1, int x2, int y2) {
  SetCommonBounds(this, x1, y1, x2, y2);
  return 1;
}

void CControlText::CreateAttributeGroups() {
  Append(GetCustomAttributes(), this, CAttributeBase::kTypeString, kTextName);
  Append(GetHideAttributes(), this, CAttributeBase::kTypeBytesArray, kPictureDataName);
  Append(GetDisplayAttributes(), this, CAttributeBase::kTypeString, kBackImageName);
}

// Texts saved before the background picture existed gain its two attributes here.
void CControlText::BindAttributes() {
  m_pPictureData = FindNamed(GetHideAttributes(), {kPictureDataName});
  if (!m_pPictureData) m_pPictureData = Append(GetHideAttributes(), this, CAttributeBase::kTypeBytesArray, kPictureDataName);
  // The text is taken by place, not by name: it must be the last custom attribute when this runs.
  // An attribute appended after it would be bound, and renamed, in its stead.
  m_pText = FromEnd(GetCustomAttributes(), 0);
  Rename(m_pText, kTextName);
  m_pBackImage = FindNamed(GetDisplayAttributes(), {kBackImageName});
  if (!m_pBackImage) m_pBackImage = Append(GetDisplayAttributes(), this, CAttributeBase::kTypeString, kBackImageName);
  // Attached after the lookup and the append, so that a name attribute added just now gets the
  // handler as well.
  if (m_pBackImage) m_pBackImage->SetPostChangeHandler(CEventImageChanged::GetInstance());
  SetShown(this,
           {&CControlBase::ShowLineColor, &CControlBase::ShowLineWidth, &CControlBase::ShowLineStyle,
            &CControlBase::ShowTransparentColor, &CControlBase::ShowFillStyle},
           0);
  SetShown(this, {&CControlBase::ShowTransparent, &CControlBase::ShowTextAlign, &CControlBase::ShowBold}, 1);
  CControlBase::BindAttributes();
}

void CControlText::ResetDefaults() {
  CControlBase::ResetDefaults();
  SetTextOf(m_pText, CLanguage::GetInstance().LoadText(kDefaultText));
  SetBackColor(0xFFFFFF);
  // White is stored as the back colour, but a new text starts transparent, so the colour is not
  // painted until transparency is turned off.
  SetTransparent(1);
  SetTextAlign(kCentred);
}

void CControlText::SetText(LPCSTR text) { SetTextOf(m_pText, text); }
LPCSTR CControlText::GetText() { return TextOf(m_pText); }
void CControlText::SetTextW(LPCWSTR text) { StoreWideText(m_pText, text); }
LPCWSTR CControlText::GetTextW() { return DecodedText(m_pText); }

void CControlText::FitToPicture() {
  int width = 0, height = 0;
  // Without a picture the size of the control stays as it is.
  if (GetPictureSize(width, height)) FitIntoScreen(width, height);
}

int CControlText::GetPictureSize(int& width, int& height) { return PictureSizeOf(m_pPictureData, width, height) ? 1 : 0; }
int CControlText::GetPictureData(BYTE* buffer, UINT length) { return CopyBytesOf(m_pPictureData, buffer, length); }
void CControlText::SetPictureData(const BYTE* bytes, UINT length) { SetBytesOf(m_pPictureData, bytes, length); }
void CControlText::SetBackImage(LPCSTR name) { SetTextOf(m_pBackImage, name); }

void CControlText::DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) {
  const RECT area{x, y, x + GetWidth(), y + GetHeight()};
  const LPCWSTR text = GetTextW();
  // The picture is tried first and is drawn even on a transparent text; transparency only holds
  // back the plain fill that replaces a picture that was not drawn. The text comes last, so it
  // lies on top of either.
  if (!DrawPictureBytes(surface, m_pPictureData, x, y, GetWidth(), GetHeight(), false) && !IsTransparent())
    surface->FillSolidRect(&area, GetBackColor());
  DrawControlText(surface, this, text, area, GetForeColor(), FontStyleOf(this), AlignmentOf(GetTextAlign()));
}
