/*
 * Shows a style's present name beside a field for the new one and keeps the trimmed entry for the
 * caller. The constructor only makes the control objects; their windows come in OnInitDialog,
 * which builds both rows through one helper. OK copies the text out of the edit field into a
 * member, so the caller can fetch it after the dialog's windows are gone.
 */
#include "editor/DlgRenameStyle.h"

#include "foundation/common/DialogText.h"
#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/gui/DesignManagement.h"
#include "foundation/gui/GUIEXImageLbl.h"
#include "foundation/gui/GUIEXSmoothBtn.h"
#include "foundation/gui/ReportDialogParts.h"
#include "platform/ui/Edit.h"
#include "platform/ui/PaintDC.h"

namespace {

constexpr UINT kTitleText = 11300;
constexpr UINT kOldNameText = 11301;
constexpr UINT kNewNameText = 11302;
constexpr UINT kRenameStyleOkText = 10207;
constexpr UINT kRenameStyleCancelText = 10208;
constexpr int kRenameStyleWidth = 300;
constexpr int kRenameStyleHeight = 180;
constexpr int kRenameStyleMargin = 15;
constexpr int kRenameStyleHeaderHeight = 30;
constexpr int kRenameStyleFirstRowTop = 44;
constexpr int kRenameStyleRowPitch = 34;
constexpr int kRenameStyleRowHeight = 24;
constexpr int kLabelWidth = 80;
constexpr int kRenameStyleButtonWidth = 80;
constexpr int kRenameStyleButtonHeight = 28;
constexpr int kGap = 10;

using dialog_text::Scale;
using dialog_text::Text;

}  // namespace

BEGIN_MESSAGE_MAP(CDlgRenameStyle, CDialog)
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CDlgRenameStyle::CDlgRenameStyle(LPCSTR oldName, CWnd* parent)
    : CDialog(kTemplateId, parent),
      m_oldName(oldName ? oldName : ""),
      m_pHeader(std::make_unique<COM_GUI_EX::CGUIEXImageLbl>()),
      m_pOldLabel(std::make_unique<COM_GUI_EX::CGUIEXImageLbl>()),
      m_pNewLabel(std::make_unique<COM_GUI_EX::CGUIEXImageLbl>()),
      m_pOldName(std::make_unique<CEdit>()),
      m_pNewName(std::make_unique<CEdit>()),
      m_pOk(std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>()),
      m_pCancel(std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>()) {}

// The control types are complete here, as deleting them through unique_ptr requires.
CDlgRenameStyle::~CDlgRenameStyle() = default;

// Row 1 starts at 44 + 1 * 34 = 78 before scaling. The label spans 15 to 95 and the edit begins
// where it ends, stretching to the right margin, so a wider dialog widens only the edit.
void CDlgRenameStyle::CreateRow(int row, COM_GUI_EX::CGUIEXImageLbl* label, UINT textId, CEdit* edit, UINT editId) {
  CRect client;
  GetClientRect(&client);
  const int top = Scale(kRenameStyleFirstRowTop + row * kRenameStyleRowPitch);
  const CRect labelPlace(Scale(kRenameStyleMargin), top, Scale(kRenameStyleMargin + kLabelWidth), top + Scale(kRenameStyleRowHeight));
  CDesignManagement::GetInstance()->CreateLabel(label, labelPlace, Text(textId), this, 0);
  const CRect editPlace(Scale(kRenameStyleMargin + kLabelWidth), top, client.right - Scale(kRenameStyleMargin), top + Scale(kRenameStyleRowHeight));
  CDesignManagement::GetInstance()->CreateFramedEdit(edit, editPlace, editId, this);
  // This limits typing, not SetWindowText, so a longer old name still shows whole.
  edit->SetLimitText(kNameLimit);
}

BOOL CDlgRenameStyle::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(Text(kTitleText));
  // Must precede the layout below, which measures the client area.
  COM_GUI_EX::PlaceCentred(*this, dialog_text::Scale(kRenameStyleWidth), dialog_text::Scale(kRenameStyleHeight));
  CRect client;
  GetClientRect(&client);
  const CRect header(0, 0, client.right, Scale(kRenameStyleHeaderHeight));
  CDesignManagement::GetInstance()->CreateLabel(m_pHeader.get(), header, "", this, 1);
  CreateRow(0, m_pOldLabel.get(), kOldNameText, m_pOldName.get(), kOldNameId);
  CreateRow(1, m_pNewLabel.get(), kNewNameText, m_pNewName.get(), kNewNameId);
  m_pOldName->SetWindowText(m_oldName);
  m_pOldName->SetReadOnly(TRUE);

  // The buttons hang from the bottom edge: in a client area 180 high, unscaled, they start at 180
  // - 10 - 28 = 142.
  const int top = client.bottom - Scale(kGap) - Scale(kRenameStyleButtonHeight);
  const int centre = client.right / 2;
  const CRect okPlace(centre - Scale(kRenameStyleButtonWidth), top, centre, top + Scale(kRenameStyleButtonHeight));
  const CRect cancelPlace(centre + Scale(kGap), top, centre + Scale(kGap + kRenameStyleButtonWidth), top + Scale(kRenameStyleButtonHeight));
  m_pOk->CreateText(Text(kRenameStyleOkText), &okPlace, this, IDOK, nullptr, false);
  m_pCancel->CreateText(Text(kRenameStyleCancelText), &cancelPlace, this, IDCANCEL, nullptr, false);
  // The user can type the new name at once. Returning FALSE keeps this focus; TRUE would let the
  // dialog manager move it to the first control.
  m_pNewName->SetFocus();
  return FALSE;
}

void CDlgRenameStyle::OnOK() {
  // Read while the edit window still exists. An entry of blanks trims to an empty string and still
  // closes with IDOK, so the caller has to expect one.
  m_pNewName->GetWindowText(m_newName);
  m_newName.Trim();
  CDialog::OnOK();
}

BOOL CDlgRenameStyle::OnEraseBkgnd(CDC* dc) {
  COM_GUI_EX::PaintWhiteBackground(*this, dc);
  // TRUE tells Windows that the background is done, so it is not erased again.
  return TRUE;
}
