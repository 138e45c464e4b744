/*
 * Edits a project's password-jump entries and its preload flag, holding the changes in the
 * controls until OK. OnInitDialog builds the rows, fills the page lists from the project's
 * screens, then selects what the system parameters hold, decoding digits with ReadPassword. OnOK
 * lets Validate check the rows before it writes anything, then stores pages, passwords (through
 * WritePassword) and the flag, and may mark the chosen screens as not loaded. A list position and
 * a stored page number are the same value throughout, which ties the order of the lists to that of
 * the screens.
 */
#include "editor/settings/DlgPwdJumpPage.h"

#include "editor/settings/SettingsDialogParts.h"
#include "foundation/common/DialogText.h"
#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/gui/DesignManagement.h"
#include "foundation/gui/GUIEXImageLbl.h"
#include "foundation/gui/GUIEXSmoothBtn.h"
#include "foundation/gui/ReportDialogParts.h"
#include "platform/gdi/DC.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/MessageBox.h"
#include "project/Project.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"

namespace {

constexpr UINT kPwdJumpPageTitleText = 13600;
constexpr UINT kPageText = 13601;
constexpr UINT kPasswordText = 13602;
constexpr UINT kNotUsedText = 13603;
constexpr UINT kTooShortText = 13604;
constexpr UINT kNoPreloadText = 13605;
constexpr UINT kInvalidDataText = 10930;
constexpr int kPwdJumpPageWidth = 470;  // room for 16 digits in the password edit
constexpr int kPwdJumpPageHeight = 250;
constexpr int kPwdJumpPageHeaderHeight = 20;
constexpr int kPwdJumpPageFirstRowTop = 30;
constexpr int kPwdJumpPageRowPitch = 30;
constexpr int kPwdJumpPageFieldHeight = 24;
constexpr int kPwdJumpPageMargin = 20;
constexpr int kPwdJumpPageLabelWidth = 50;
constexpr int kPwdJumpPageListWidth = 150;
constexpr int kBoxSize = 18;

using dialog_text::Scale;
using dialog_text::Text;

constexpr bool IsDigitRange(int low, int high) { return low >= '0' && high <= '9'; }

}  // namespace

BEGIN_MESSAGE_MAP(CDlgPwdJumpPage, CDialog)
  ON_WM_ERASEBKGND()
  ON_BN_CLICKED(kNoPreloadBoxId, OnNoPreloadClicked)
END_MESSAGE_MAP()

CDlgPwdJumpPage::CDlgPwdJumpPage(CProject* project, CWnd* parent) : CDialog(kTemplateId, parent), m_project(project) {}

// Defined here because the header only forward-declares the control classes, and the unique_ptr
// members need complete types to delete them.
CDlgPwdJumpPage::~CDlgPwdJumpPage() = default;

// A zero high byte marks an odd length: "123" is held as 0x3231, 0x0033, so the second parameter
// yields '3' and ends the text. After an even length the next parameter is 0 and fails the digit
// test; a full 16 digits end with the loop.
CString CDlgPwdJumpPage::ReadPassword(const CProject& project, int firstParam) {
  CString text;
  for (int k = 0; k < kPasswordParams; ++k) {
    const int value = project.GetSystemParameter(firstParam + k);
    const int low = value & 0xFF;
    const int high = (value >> 8) & 0xFF;
    if (!IsDigitRange(low, high)) break;
    text += static_cast<char>(low);
    if (high == 0) break;
    text += static_cast<char>(high);
  }
  return text;
}

// Each character replaces one byte of its parameter and keeps the other. For entry 1 the password
// starts at 112 + 9 + 1 = 122, so the character at index 5 goes into the high byte of parameter
// 124.
void CDlgPwdJumpPage::WritePassword(CProject& project, int entry, const CString& text) {
  const int first = kFirstPageParam + kStride * entry + 1;
  // Without this, a shorter password would leave the tail of the old one behind it, and
  // ReadPassword would return both joined.
  for (int k = 0; k < kPasswordParams; ++k) project.SetSystemParameter(first + k, 0);
  // A 17th character would land in the next entry's page number: for entry 1 that is 122 + 8 =
  // 130.
  const int length = text.GetLength() < kMaxPasswordLength ? text.GetLength() : kMaxPasswordLength;
  for (int k = 0; k < length; ++k) {
    const int param = first + k / 2;
    const int value = project.GetSystemParameter(param);
    // The cast keeps a character above 127 from turning into a negative int, whose set upper bits
    // would spoil the value put together below.
    const int byte = static_cast<unsigned char>(text[k]);
    project.SetSystemParameter(param, k % 2 == 0 ? (value & 0xFF00) | byte : (value & 0x00FF) | (byte << 8));
  }
}

BOOL CDlgPwdJumpPage::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(Text(kPwdJumpPageTitleText));
  // Sized before the client rectangle is read, because the header and the right edges of the
  // password edits are taken from that rectangle.
  COM_GUI_EX::PlaceCentred(*this, Scale(kPwdJumpPageWidth), Scale(kPwdJumpPageHeight));
  CRect client;
  GetClientRect(&client);
  CDesignManagement* design = CDesignManagement::GetInstance();
  m_header = std::make_unique<COM_GUI_EX::CGUIEXImageLbl>();
  design->CreateHeaderLabel(m_header.get(), CRect(0, 0, client.right, Scale(kPwdJumpPageHeaderHeight)), "", this);

  // Unscaled this is 20 + 50 + 150 + 10 = 230, ten units right of the page list.
  const int passwordLeft = Scale(kPwdJumpPageMargin + kPwdJumpPageLabelWidth + kPwdJumpPageListWidth + 10);
  for (int entry = 0; entry < kEntries; ++entry) {
    const int top = Scale(kPwdJumpPageFirstRowTop) + entry * Scale(kPwdJumpPageRowPitch);
    auto page = std::make_unique<COM_GUI_EX::CGUIEXImageLbl>();
    design->CreateLabel(page.get(), CRect(Scale(kPwdJumpPageMargin), top, Scale(kPwdJumpPageMargin + kPwdJumpPageLabelWidth), top + Scale(kPwdJumpPageFieldHeight)),
                        Text(kPageText), this, 1);
    m_labels.push_back(std::move(page));
    m_pages[entry] = std::make_unique<CComboBox>();
    // No CBS_SORT here: a sorted list would break the match between list position and page number.
    m_pages[entry]->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST,
                           CRect(Scale(kPwdJumpPageMargin + kPwdJumpPageLabelWidth), top, Scale(kPwdJumpPageMargin + kPwdJumpPageLabelWidth + kPwdJumpPageListWidth),
                                 top + Scale(kPwdJumpPageFieldHeight)),
                           this, kFirstPageListId + entry);
    design->ApplyFont(m_pages[entry].get(), 0);
    auto password = std::make_unique<COM_GUI_EX::CGUIEXImageLbl>();
    design->CreateLabel(password.get(),
                        CRect(passwordLeft, top, passwordLeft + Scale(kPwdJumpPageLabelWidth + 20), top + Scale(kPwdJumpPageFieldHeight)),
                        Text(kPasswordText), this, 1);
    m_labels.push_back(std::move(password));
    m_passwords[entry] = std::make_unique<CEdit>();
    design->CreateNumberEdit(m_passwords[entry].get(),
                             CRect(passwordLeft + Scale(kPwdJumpPageLabelWidth + 20), top, client.right - Scale(kPwdJumpPageMargin),
                                   top + Scale(kPwdJumpPageFieldHeight)),
                             kFirstPasswordId + entry, this, 1);
    // Sixteen characters are what eight parameters hold at two each.
    m_passwords[entry]->LimitText(kMaxPasswordLength);
  }
  const int boxTop = Scale(kPwdJumpPageFirstRowTop) + kEntries * Scale(kPwdJumpPageRowPitch) + Scale(6);
  m_noPreload = std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>();
  design->CreateRoundCheckBox(m_noPreload.get(),
                              CRect(Scale(kPwdJumpPageMargin), boxTop, Scale(kPwdJumpPageMargin + kBoxSize), boxTop + Scale(kBoxSize)),
                              kNoPreloadBoxId, this);
  auto boxLabel = std::make_unique<COM_GUI_EX::CGUIEXImageLbl>();
  design->CreateLabel(boxLabel.get(),
                      CRect(Scale(kPwdJumpPageMargin + kBoxSize + 6), boxTop - Scale(3), client.right - Scale(kPwdJumpPageMargin),
                            boxTop + Scale(kBoxSize + 3)),
                      Text(kNoPreloadText), this, 1);
  m_labels.push_back(std::move(boxLabel));
  settings_dialog::CreateOkCancel(*this, m_ok, m_cancel, Scale(15));

  CScreensList* screens = m_project ? m_project->GetScreensList() : nullptr;
  for (auto& list : m_pages) {
    // The "not used" line takes position 0, so the n-th screen sits at position n, the number the
    // parameter stores.
    list->AddString(Text(kNotUsedText));
    list->SetCurSel(0);
    for (int i = 0; screens != nullptr && i < screens->GetScreenCount(); ++i)
      list->AddString(screens->GetScreenAt(i)->GetPageName());
  }
  // Without a project the value is 1 and the box stays unchecked; any nonzero parameter is
  // likewise taken as 1.
  m_preloadValue = m_project && m_project->GetSystemParameter(kPreloadParam) == 0 ? 0 : 1;
  if (m_preloadValue == 0) design->ShowChecked(m_noPreload.get());
  for (int entry = 0; m_project != nullptr && entry < kEntries; ++entry) {
    const int first = kFirstPageParam + kStride * entry;
    // With five screens the list counts six lines, so pages 1 to 5 are accepted. A stored 6 leaves
    // the row at "not used" with an empty password, and OK then clears that entry's parameters.
    const int page = m_project->GetSystemParameter(first);
    // A page number beyond the list belongs to a screen deleted since.
    if (page == 0 || page >= m_pages[entry]->GetCount()) continue;
    m_pages[entry]->SetCurSel(page);
    m_passwords[entry]->SetWindowText(ReadPassword(*m_project, first + 1));
  }
  return TRUE;
}

void CDlgPwdJumpPage::OnNoPreloadClicked() {
  m_preloadValue = m_preloadValue == 0 ? 1 : 0;
  CDesignManagement* design = CDesignManagement::GetInstance();
  if (m_preloadValue == 0) design->ShowChecked(m_noPreload.get());
  else design->ShowUnchecked(m_noPreload.get());
}

// Validate and OnOK both read the password here, so the length checked is that of the text stored,
// and spaces around it count for neither.
CString CDlgPwdJumpPage::TypedPassword(int entry) const {
  CString text;
  m_passwords[entry]->GetWindowText(text);
  text.Trim();
  return text;
}

// Stops at the first bad row, reports it and puts the focus on the control to correct. A row with
// neither page nor password passes.
bool CDlgPwdJumpPage::Validate() {
  for (int entry = 0; entry < kEntries; ++entry) {
    // A row without a page stores no password: one typed there would be gone unseen, so the
    // row's page is asked for (or the password is to be cleared).
    if (m_pages[entry]->GetCurSel() <= 0 && !TypedPassword(entry).IsEmpty()) {
      CString message;
      message.Format(Text(kInvalidDataText), Text(kPageText));
      AfxMessageBox(message, MB_OK);
      GotoDlgCtrl(m_pages[entry].get());
      return false;
    }
    // A selection of 0 is "not used" and a negative one means nothing is selected; both count as
    // no page, so the length rule covers just rows that jump somewhere.
    if (m_pages[entry]->GetCurSel() <= 0 || TypedPassword(entry).GetLength() >= kMinPasswordLength) continue;
    AfxMessageBox(Text(kTooShortText), MB_OK);
    GotoDlgCtrl(m_passwords[entry].get());
    return false;
  }
  return true;
}

void CDlgPwdJumpPage::OnOK() {
  // Without a project, or with a bad row, the dialog stays open and no parameter has been touched.
  if (m_project == nullptr || !Validate()) return;
  for (int entry = 0; entry < kEntries; ++entry) {
    const int page = m_pages[entry]->GetCurSel() > 0 ? m_pages[entry]->GetCurSel() : 0;
    m_project->SetSystemParameter(kFirstPageParam + kStride * entry, page);
    // An unused row still goes through WritePassword, with empty text, so that its old digits are
    // cleared.
    WritePassword(*m_project, entry, page != 0 ? TypedPassword(entry) : CString());
  }
  m_project->SetSystemParameter(kPreloadParam, m_preloadValue);
  CScreensList* screens = m_project->GetScreensList();
  // Runs after the pages are stored, since it reads them back from the parameters, and only while
  // the box is checked.
  for (int entry = 0; m_preloadValue == 0 && screens != nullptr && entry < kEntries; ++entry) {
    const int page = m_project->GetSystemParameter(kFirstPageParam + kStride * entry);
    if (page == 0) continue;
    // Stored pages count from 1, screens from 0: page 3 is the screen at index 2.
    if (CScreenBase* screen = screens->GetScreenAt(page - 1)) screen->SetStartupPreload(kNoLoad);
  }
  CDialog::OnOK();
}

BOOL CDlgPwdJumpPage::OnEraseBkgnd(CDC* dc) {
  COM_GUI_EX::PaintWhiteBackground(*this, dc);
  return TRUE;
}
