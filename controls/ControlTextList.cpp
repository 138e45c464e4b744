/*
 * Draws the chosen entry of a list as text or, when a hidden switch is on, as a QR code of that
 * text. The entry, its colour and the list storage come from the base class; this class adds the
 * switch, the QR drawing and the way wide text is stored. Drawing depends on the current item: -1
 * is the editor view with background and entry together, 0 the background alone, and higher
 * numbers single entries rendered by themselves.
 */
#include "controls/ControlTextList.h"

#include <algorithm>

#include "controls/ControlParts.h"
#include "controls/QRModules.h"
#include "devices/compiler/CompileExImageMG.h"
#include "devices/compiler/UnicodeStringMG.h"
#include "foundation/common/Language.h"
#include "foundation/gui/BasicColours.h"
#include "foundation/gui/DesignManagement.h"
#include "foundation/gui/GUIEXDC.h"
#include "platform/win/CodePage.h"
#include "project/AttrList.h"
#include "project/AttributeBase.h"

using namespace control_parts;

namespace {

constexpr UINT kQRCodeModeName = 7547;
constexpr UINT kNoDataText = 7548;
constexpr COLORREF kTextListBack = 0x00FFFFAA;
using basic_colours::kWhite;
constexpr BYTE kShadowAlpha = 51;
constexpr BYTE kShadowWidth = 2;

}  // namespace

CControlTextList::CControlTextList(CScreenBase* owner, int make) : CControlTextListBase(owner, make) {
  if (!make) return;
  SetType(kType);
  CreateAttributeGroups();
  BindAttributes();
  CControlTextList::ResetDefaults();
}

int CControlTextList::Compile(BYTE* out, UINT capacity) { return ZeroRecord(out, capacity, kRecordSize); }

void CControlTextList::CreateAttributeGroups() {
  CControlTextListBase::CreateAttributeGroups();
  // Goes into the hidden list, which the base class searches by name. The data list is bound by
  // position from its end, so an attribute added there would shift the base class's bindings.
  Append(GetHideAttributes(), this, CAttributeBase::kTypeBool, kQRCodeModeName);
}

// Lists saved before the QR-code form existed gain its switch, off.
void CControlTextList::BindAttributes() {
  m_pQRCodeMode = FindNamed(GetHideAttributes(), {kQRCodeModeName});
  if (!m_pQRCodeMode) m_pQRCodeMode = Append(GetHideAttributes(), this, CAttributeBase::kTypeBool, kQRCodeModeName);
  CControlTextListBase::BindAttributes();
}

void CControlTextList::ResetDefaults() {
  ResetListDefaults(kTextListBack);
  SetBoolOf(m_pQRCodeMode, 0);
}

// Has to follow the constructor, which sets the plain type, the plain back colour and the switch
// to off.
void CControlTextList::SetupAsQRCodeList() {
  SetBoolOf(m_pQRCodeMode, 1);
  SetType(kQRCodeType);
  SetShown(this, {&CControlBase::ShowLineColor, &CControlBase::ShowFontName, &CControlBase::ShowFontSize}, 0);
  SetBackColor(kWhite);
}

int CControlTextList::IsQRCodeMode() { return IntOf(m_pQRCodeMode); }

// Holds only for a QR list during a web export; GetImageQuality then reports the entries as
// pictures instead of masks.
int CControlTextList::IsPictureOnly() { return IsQRCodeMode() && CCompileExImageMG::GetInstance().GetWebExport(); }

// A QR code is encoded from the narrow text as it stands; a text list keeps what the code
// page cannot hold in the Unicode string table.
void CControlTextList::SetTextW(LPCWSTR text) {
  // Null is stored as an empty text in both forms.
  if (IsQRCodeMode()) {
    ReplaceShownText(CString(platform::WideToAnsi(text ? text : u"", CP_THREAD_ACP)));
    return;
  }
  CString encoded;
  CUnicodeStringMG::GetInstance().EncodeText(text ? text : u"", encoded, TRUE);
  ReplaceShownText(encoded);
}

int CControlTextList::GetAreaRect(int item, CRect& out) {
  // Item 0 is the background, and a transparent list has none to place: the rectangle is emptied
  // and 0 returned.
  if (item == 0 && IsTransparent()) {
    out = CRect(0, 0, 0, 0);
    return 0;
  }
  return CControlBase::GetAreaRect(item, out);
}

void CControlTextList::DrawQRModules(COM_GUI_EX::CGUIEXDC* surface, const RECT& rect, const BYTE* bytes, int width,
                                     COLORREF colour) {
  // Also keeps the division below from dividing by zero.
  if (width <= 0) return;
  // The shorter side sets the module size: a 100 by 80 control with 25 modules gets 80 / 25 = 3.
  // With 40 by 40 and 29 modules the quotient 1 is raised to 2.
  const int moduleSize = std::max(2, std::min(GetWidth(), GetHeight()) / width);
  qr_modules::DrawModules(surface, rect, bytes, width, moduleSize, GetWidth(), GetHeight(), colour);
}

void CControlTextList::DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) {
  const int width = GetWidth(), height = GetHeight();
  RECT area{x, y, x + width, y + height};
  const int state = GetCurrentItem();
  const bool qrCode = IsQRCodeMode() != 0;
  if (!IsTransparent() && (state == -1 || state == 0)) {
    // A picture that was drawn replaces both fills, and the area for the entry stays the whole
    // control.
    if (DrawPictureBytes(surface, m_pPictureData, x, y, width, height, false)) {
    } else if (qrCode) {
      surface->FillSolidRect(&area, GetBackColor());
    } else {
      // The text area shrinks to match the rounded box: for width 100 it runs from 2 to 97, the
      // same 95 that is passed as width - 5.
      area = RECT{x + 2, y + 2, x + width - 3, y + height - 3};
      surface->DrawShadowRoundRect(x + 2, y + 2, width - 5, height - 5, GetLineColor(), GetBackColor(), kShadowAlpha,
                                   kShadowWidth);
    }
  }
  // For item 0 outside the simulation this gives index -1, so the background is rendered without
  // any text.
  const tagShownEntry shown = ChooseEntry();
  if (shown.index >= 0 && shown.text && *shown.text) {
    if (state != -1) {
      if (qrCode && CCompileExImageMG::GetInstance().GetWebExport()) {
        if (!IsTransparent()) surface->FillSolidRect(&area, GetBackColor());
      } else {
        // The ground is the complement of the entry's colour, the same rule as in
        // GetItemBackColor: text 0x00333333 stands on 0x00CCCCCC. The two must agree, since the
        // entry is a mask against that background.
        surface->Clear(~shown.colour & 0x00FFFFFF);
      }
    }
    if (qrCode) {
      const std::string narrow = platform::WideToAnsi(shown.text, CP_THREAD_ACP);
      const qr_modules::tagCode code = qr_modules::Encode(narrow.c_str());
      // A width of 0 means there are no modules to draw, and the entry then stays without a code.
      if (code.width > 0) DrawQRModules(surface, area, code.modules.data(), code.width, shown.colour);
    } else {
      const RECT text{area.left, area.top + 1, area.right, area.bottom + 1};
      DrawControlText(surface, this, shown.text, text, shown.colour, 0, 0);
    }
    return;
  }
  // Only the editor view shows the frame and the message for a QR list without text; rendered
  // items stay free of them.
  if (state == -1 && qrCode) {
    surface->DrawRect(&area, GetForeColor(), 1);
    const RECT text{area.left, area.top + 1, area.right, area.bottom + 1};
    CDesignManagement::GetInstance()->SelectTextFaceFont(surface);
    surface->SetBrushColor(0);
    surface->DrawStringW(DecodeStored(CLanguage::GetInstance().LoadText(kNoDataText)), &text, 0, false);
  }
}
