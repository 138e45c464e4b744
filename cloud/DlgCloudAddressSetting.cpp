/*
 * Lets the user choose between the built-in cloud host and a custom one with its own port and
 * security setting. OnInitDialog builds the controls row by row, loads the stored choice from
 * CDefaultAttributes and selects it; the combo indexes serve directly as the stored 0 or 1 values.
 * UpdateEnabledStates opens the address, port and security fields for a custom host only. OnOK
 * checks the port before it changes any member, then saves to the profile and closes, so a refused
 * port leaves the stored choice as it was.
 */
#include "cloud/DlgCloudAddressSetting.h"

#include <cctype>
#include <cstdio>
#include <string>

#include "foundation/common/DialogText.h"
#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/gui/DesignManagement.h"
#include "foundation/gui/GUIEXImageLbl.h"
#include "foundation/gui/GUIEXSmoothBtn.h"
#include "foundation/gui/ReportDialogParts.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PaintDC.h"
#include "project/DefaultAttributes.h"

namespace {

constexpr UINT kTitleText = 13700;
constexpr UINT kDomainTypeText = 13701;
constexpr UINT kAddressText = 13702;
constexpr UINT kPortText = 13703;
constexpr UINT kDefaultText = 13704;
constexpr UINT kCustomText = 13705;
constexpr UINT kSecureText = 13706;
constexpr UINT kInvalidDataText = 13708;
constexpr UINT kNoText = 7001;
constexpr UINT kYesText = 7002;
constexpr UINT kOkText = 10207;
constexpr UINT kCancelText = 10208;
constexpr int kWidth = 360;
constexpr int kHeight = 245;
constexpr int kMargin = 15;
constexpr int kFirstRowTop = 42;
constexpr int kRowPitch = 32;
constexpr int kRowHeight = 24;
constexpr int kCaptionWidth = 110;

using dialog_text::Scale;
using dialog_text::Text;

// Strips blanks and tabs at both ends and keeps those inside; a text of nothing else comes back
// empty.
CString Trimmed(const CString& text) {
  std::string value = text.GetString();
  const auto first = value.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  const auto last = value.find_last_not_of(" \t");
  return value.substr(first, last - first + 1).c_str();
}

// The port as typed: blanks left out, then the leading digits; -1 when there are none or
// they do not make a port.
long PortOf(const CString& text) {
  // Blanks go first, so "80 80" is read as 8080, and reading then stops at the first character
  // that is no digit, so "443abc" gives 443.
  std::string digits;
  for (int i = 0; i < text.GetLength(); ++i)
    if (text[i] != ' ' && text[i] != '\t') digits += text[i];
  long value = 0;
  std::size_t i = 0;
  // Testing the value before each further digit stops the loop as soon as it passes 65535, so a
  // long row of digits cannot overflow: "999999" stops at 99999 and is refused below.
  for (; i < digits.size() && std::isdigit(static_cast<unsigned char>(digits[i])) && value <= 65535; ++i)
    value = value * 10 + (digits[i] - '0');
  return i == 0 || value < 1 || value > 65535 ? -1 : value;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgCloudAddressSetting, CDialog)
ON_WM_ERASEBKGND()
ON_CBN_SELCHANGE(CDlgCloudAddressSetting::kDomainTypeId, OnDomainTypeChanged)
END_MESSAGE_MAP()

CDlgCloudAddressSetting::CDlgCloudAddressSetting(CWnd* parent)
    : CDialog(kTemplateId, parent),
      m_pDomainType(std::make_unique<CComboBox>()),
      m_pAddress(std::make_unique<CEdit>()),
      m_pPort(std::make_unique<CEdit>()),
      m_pSecure(std::make_unique<CComboBox>()),
      m_pOk(std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>()),
      m_pCancel(std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>()) {
  for (auto& caption : m_pCaptions) caption = std::make_unique<COM_GUI_EX::CGUIEXImageLbl>();
}

CDlgCloudAddressSetting::~CDlgCloudAddressSetting() = default;

// The combo flag must match the real class of the field, since the pointer is cast by it without a
// check.
void CDlgCloudAddressSetting::CreateRow(int row, COM_GUI_EX::CGUIEXImageLbl* caption, UINT textId, CWnd* field,
                                        UINT fieldId, bool combo) {
  CRect client;
  GetClientRect(&client);
  // Before scaling, row 0 starts at 42 and row 3 at 42 + 3 * 32 = 138.
  const int top = Scale(kFirstRowTop + row * kRowPitch);
  const CRect captionPlace(Scale(kMargin), top, Scale(kMargin + kCaptionWidth), top + Scale(kRowHeight));
  CDesignManagement::GetInstance()->CreateLabel(caption, captionPlace, Text(textId), this, 0);
  // The height given to a drop-down combo box includes its opened list, hence the extra 100; the
  // closed box does not use it.
  const CRect fieldPlace(Scale(kMargin + kCaptionWidth), top, client.right - Scale(kMargin),
                         top + Scale(combo ? kRowHeight + 100 : kRowHeight));
  if (combo) {
    static_cast<CComboBox*>(field)->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST,
                                           fieldPlace, this, fieldId);
  } else {
    CDesignManagement::GetInstance()->CreateEdit(static_cast<CEdit*>(field), fieldPlace, fieldId, this);
  }
}

BOOL CDlgCloudAddressSetting::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(Text(kTitleText));
  // Without a call to SetPosition x is still -1, which leads to the centred placement.
  if (m_nX > 0) {
    MoveWindow(m_nX, m_nY, Scale(kWidth), Scale(kHeight));
  } else {
    COM_GUI_EX::PlaceCentred(*this, kWidth, kHeight);
  }
  CRect client;
  GetClientRect(&client);
  const CRect band(Scale(kMargin), Scale(8), client.right - Scale(kMargin), Scale(34));
  CDesignManagement::GetInstance()->CreateLabel(m_pCaptions[0].get(), band, Text(kTitleText), this, 1);
  CreateRow(0, m_pCaptions[1].get(), kDomainTypeText, m_pDomainType.get(), kDomainTypeId, true);
  CreateRow(1, m_pCaptions[2].get(), kAddressText, m_pAddress.get(), kAddressId, false);
  CreateRow(2, m_pCaptions[3].get(), kPortText, m_pPort.get(), kPortId, false);
  CreateRow(3, m_pCaptions[4].get(), kSecureText, m_pSecure.get(), kSecureId, true);
  const int buttonWidth = Scale(80);
  const int buttonHeight = Scale(28);
  // The buttons are placed from the bottom and right edges: Cancel ends at the margin and OK lies
  // 10 to its left.
  const int top = client.bottom - Scale(10) - buttonHeight;
  const CRect cancelPlace(client.right - Scale(kMargin) - buttonWidth, top, client.right - Scale(kMargin),
                          top + buttonHeight);
  const CRect okPlace(cancelPlace.left - Scale(10) - buttonWidth, top, cancelPlace.left - Scale(10),
                      top + buttonHeight);
  m_pOk->CreateText(Text(kOkText), &okPlace, this, IDOK, nullptr, false);
  m_pCancel->CreateText(Text(kCancelText), &cancelPlace, this, IDCANCEL, nullptr, false);

  // The profile call fills a WORD while the member is an int, so the value passes through this
  // local.
  WORD secure = 1;
  CDefaultAttributes::GetInstance().GetCloudDomain(m_nCustom, m_strDomain, m_wPort, secure);
  m_nSecure = secure;
  // The order of the strings fixes the meaning of the index: 0 is the built-in host and 1 the
  // custom one. The security box below follows the same pattern with no and yes.
  m_pDomainType->AddString(Text(kDefaultText));
  m_pDomainType->AddString(Text(kCustomText));
  m_pDomainType->SetCurSel(m_nCustom ? 1 : 0);
  m_pAddress->SetWindowText(m_strDomain);
  char port[16];
  std::snprintf(port, sizeof port, "%u", static_cast<unsigned>(m_wPort));
  m_pPort->SetWindowText(port);
  m_pSecure->AddString(Text(kNoText));
  m_pSecure->AddString(Text(kYesText));
  m_pSecure->SetCurSel(m_nSecure ? 1 : 0);
  // Selecting an entry from code sends no change notification, so the fields must be brought in
  // line by hand.
  UpdateEnabledStates();
  return TRUE;
}

void CDlgCloudAddressSetting::UpdateEnabledStates() {
  // No selection gives -1 and so counts as the built-in host.
  const BOOL custom = m_pDomainType->GetCurSel() == 1 ? TRUE : FALSE;
  m_pAddress->EnableWindow(custom);
  m_pPort->EnableWindow(custom);
  m_pSecure->EnableWindow(custom);
}

void CDlgCloudAddressSetting::OnDomainTypeChanged() { UpdateEnabledStates(); }

void CDlgCloudAddressSetting::OnOK() {
  const int custom = m_pDomainType->GetCurSel() == 1 ? 1 : 0;
  CString address, portText;
  m_pAddress->GetWindowText(address);
  m_pPort->GetWindowText(portText);
  const long port = PortOf(portText);
  // A port that is no port would be cut to another one: the user is asked to mend it. Only a
  // custom host uses it; for the built-in host the stored port is never read.
  if (custom && port < 0) {
    char message[256];
    // The port row's own caption fills the message, so the user sees which field is meant.
    std::snprintf(message, sizeof message, Text(kInvalidDataText), Trimmed(Text(kPortText)).GetString());
    AfxMessageBox(message, MB_OK | MB_ICONWARNING);
    m_pPort->SetFocus();
    // Returning without the base call keeps the dialog open, with the members and the profile
    // unchanged.
    return;
  }
  m_nCustom = custom;
  m_strDomain = Trimmed(address);
  // A bad port gets this far only with the built-in host, where 443 is stored in its place.
  m_wPort = static_cast<WORD>(port < 0 ? 443 : port);
  m_nSecure = m_pSecure->GetCurSel() == 1 ? 1 : 0;
  // Saved before the dialog ends, because the upload dialog reads the profile again as soon as it
  // sees IDOK.
  CDefaultAttributes::GetInstance().SaveCloudDomain(m_nCustom, m_strDomain, m_wPort, static_cast<WORD>(m_nSecure));
  CDialog::OnOK();
}

BOOL CDlgCloudAddressSetting::OnEraseBkgnd(CDC* dc) {
  COM_GUI_EX::PaintWhiteBackground(*this, dc);
  // TRUE tells Windows that the background is done, so it is not erased a second time.
  return TRUE;
}
