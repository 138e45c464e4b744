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
constexpr UINT kOkText = 10207;
constexpr UINT kCancelText = 10208;
constexpr int kWidth = 300;
constexpr int kHeight = 180;
constexpr int kMargin = 15;
constexpr int kHeaderHeight = 30;
constexpr int kFirstRowTop = 44;
constexpr int kRowPitch = 34;
constexpr int kRowHeight = 24;
constexpr int kLabelWidth = 80;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 28;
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

CDlgRenameStyle::~CDlgRenameStyle() = default;

void CDlgRenameStyle::CreateRow(int row, COM_GUI_EX::CGUIEXImageLbl* label, UINT textId, CEdit* edit, UINT editId) {
  CRect client;
  GetClientRect(&client);
  const int top = Scale(kFirstRowTop + row * kRowPitch);
  const CRect labelPlace(Scale(kMargin), top, Scale(kMargin + kLabelWidth), top + Scale(kRowHeight));
  CDesignManagement::GetInstance()->CreateLabel(label, labelPlace, Text(textId), this, 0);
  const CRect editPlace(Scale(kMargin + kLabelWidth), top, client.right - Scale(kMargin), top + Scale(kRowHeight));
  CDesignManagement::GetInstance()->CreateEdit(edit, editPlace, editId, this);
  edit->SetLimitText(kNameLimit);
}

BOOL CDlgRenameStyle::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(Text(kTitleText));
  COM_GUI_EX::PlaceCentred(*this, kWidth, kHeight);
  CRect client;
  GetClientRect(&client);
  const CRect header(0, 0, client.right, Scale(kHeaderHeight));
  CDesignManagement::GetInstance()->CreateLabel(m_pHeader.get(), header, "", this, 1);
  CreateRow(0, m_pOldLabel.get(), kOldNameText, m_pOldName.get(), kOldNameId);
  CreateRow(1, m_pNewLabel.get(), kNewNameText, m_pNewName.get(), kNewNameId);
  m_pOldName->SetWindowText(m_oldName);
  m_pOldName->SetReadOnly(TRUE);

  const int top = client.bottom - Scale(kGap) - Scale(kButtonHeight);
  const int centre = client.right / 2;
  const CRect okPlace(centre - Scale(kButtonWidth), top, centre, top + Scale(kButtonHeight));
  const CRect cancelPlace(centre + Scale(kGap), top, centre + Scale(kGap + kButtonWidth), top + Scale(kButtonHeight));
  m_pOk->CreateText(Text(kOkText), &okPlace, this, IDOK, nullptr, false);
  m_pCancel->CreateText(Text(kCancelText), &cancelPlace, this, IDCANCEL, nullptr, false);
  m_pNewName->SetFocus();
  return FALSE;
}

void CDlgRenameStyle::OnOK() {
  m_pNewName->GetWindowText(m_newName);
  m_newName.Trim();
  CDialog::OnOK();
}

BOOL CDlgRenameStyle::OnEraseBkgnd(CDC* dc) {
  COM_GUI_EX::PaintWhiteBackground(*this, dc);
  return TRUE;
}
