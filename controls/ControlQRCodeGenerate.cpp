/*
 * Encodes a sample text of the configured length and paints its modules inside the control. A new
 * control appends its two attributes, binds pointers to them by name and then writes defaults
 * through those pointers, so the three steps must keep that order. With make at zero the
 * constructor does none of this, and the pointers stay null until BindAttributes runs.
 */
#include "controls/ControlQRCodeGenerate.h"

#include <algorithm>

#include "controls/ControlParts.h"
#include "controls/QRModules.h"
#include "foundation/gui/GUIEXDC.h"
#include "project/AttrList.h"
#include "project/AttributeBase.h"
#include "properties/DisplayPixelsSizeDspF.h"

using namespace control_parts;

namespace {

constexpr UINT kTextLengthName = 7653;
constexpr UINT kDotSizeName = 7930;
constexpr char kSample[] = "sample-qrcode-string-";
constexpr int kShortestSample = 8;
constexpr int kLongestSample = 512;

}  // namespace

CControlQRCodeGenerate::CControlQRCodeGenerate(CScreenBase* owner, int make) : CControlBase(owner, make) {
  if (!make) return;
  SetType(kType);
  CreateAttributeGroups();
  BindAttributes();
  CControlQRCodeGenerate::ResetDefaults();
}

int CControlQRCodeGenerate::SetBounds(int x1, int y1, int x2, int y2) { return SetCommonBounds(this, x1, y1, x2, y2); }

void CControlQRCodeGenerate::CreateAttributeGroups() {
  Append(GetDataAttributes(), this, CAttributeBase::kTypeInt, kTextLengthName);
  Append(GetDisplayAttributes(), this, CAttributeBase::kTypeEnum, kDotSizeName);
}

void CControlQRCodeGenerate::BindAttributes() {
  m_pTextLength = FindNamed(GetDataAttributes(), {kTextLengthName});
  m_pDotSize = FindNamed(GetDisplayAttributes(), {kDotSizeName});
  if (m_pDotSize) m_pDotSize->SetFiller(CDisplayPixelsSizeDspF::GetInstance());
  SetShown(this,
           {&CControlBase::ShowLineColor, &CControlBase::ShowLineWidth, &CControlBase::ShowLineStyle,
            &CControlBase::ShowTransparent, &CControlBase::ShowTransparentColor, &CControlBase::ShowFontName,
            &CControlBase::ShowFontSize, &CControlBase::ShowFillStyle, &CControlBase::ShowReservedStation,
            &CControlBase::ShowCOMPort, &CControlBase::ShowPLCStation, &CControlBase::ShowCoil, &CControlBase::ShowCoilAddr},
           0);
  SetShown(this, {&CControlBase::ShowRegister, &CControlBase::ShowRegisterAddr}, 1);
  CControlBase::BindAttributes();
}

void CControlQRCodeGenerate::ResetDefaults() {
  CControlBase::ResetDefaults();
  SetIntOf(m_pTextLength, 20);
  // COLORREF keeps blue in the high byte, so this is red 0, green 0x35 and blue 0x62, a dark blue
  // on the white ground set next.
  SetForeColor(0x00623500);
  SetBackColor(0x00FFFFFF);
  SetTransparent(0);
}

int CControlQRCodeGenerate::GetTextLength() { return IntOf(m_pTextLength); }
int CControlQRCodeGenerate::GetDisplayDotSize() { return IntOf(m_pDotSize); }
// A dot size of 0 gives 2 pixels and 3 gives 8; 5 would give 12 and is held to 10.
int CControlQRCodeGenerate::GetModuleSize() { return std::clamp(2 * GetDisplayDotSize() + 2, 2, 10); }

void CControlQRCodeGenerate::GetSampleText(int length, CString& text) {
  const int n = std::clamp(length, kShortestSample, kLongestSample);
  // Whole copies of the 21-character sample are joined until they cover n, and the surplus is cut
  // off below. A length of 50 takes three copies, 63 characters, cut to 50; a length of 5 is first
  // raised to 8.
  std::string sample;
  while (static_cast<int>(sample.size()) < n) sample += kSample;
  text = CString(sample.c_str(), n);
}

void CControlQRCodeGenerate::DrawModules(COM_GUI_EX::CGUIEXDC* surface, const RECT& rect, const BYTE* bytes, int width,
                                         COLORREF colour) {
  qr_modules::DrawModules(surface, rect, bytes, width, GetModuleSize(), GetWidth(), GetHeight(), colour);
}

void CControlQRCodeGenerate::DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) {
  const RECT area{x, y, x + GetWidth(), y + GetHeight()};
  const int state = GetCurrentItem();
  // Item -1 gets the ground and the code, item 0 the ground alone, and other items draw nothing.
  if ((state == -1 || state == 0) && !IsTransparent()) surface->FillSolidRect(&area, GetBackColor());
  if (state != -1) return;
  CString sample;
  GetSampleText(GetTextLength(), sample);
  const qr_modules::tagCode code = qr_modules::Encode(sample.GetString());
  // A width of zero means there are no modules to draw, so only the ground remains.
  if (code.width > 0) DrawModules(surface, area, code.modules.data(), code.width, GetForeColor());
}
