// Asks for a new name of the favourite style: the old name shown read-only, the new one typed
// (20 characters at most) and handed back trimmed after OK.
#pragma once

#include <memory>

#include "platform/ui/Dialog.h"
#include "platform/win/String.h"

class CEdit;
namespace COM_GUI_EX {
class CGUIEXImageLbl;
class CGUIEXSmoothBtn;
}  // namespace COM_GUI_EX

class CDlgRenameStyle : public CDialog {
 public:
  static constexpr UINT kTemplateId = 6700;
  static constexpr UINT kOldNameId = 6710;
  static constexpr UINT kNewNameId = 6711;
  static constexpr int kNameLimit = 20;

  CDlgRenameStyle(LPCSTR oldName, CWnd* parent);
  ~CDlgRenameStyle() override;

  // The trimmed text entered; valid after IDOK.
  void GetNewName(CString& out) const { out = m_newName; }
  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

 private:
  void CreateRow(int row, COM_GUI_EX::CGUIEXImageLbl* label, UINT textId, CEdit* edit, UINT editId);

  CString m_oldName;
  CString m_newName;
  std::unique_ptr<COM_GUI_EX::CGUIEXImageLbl> m_pHeader;
  std::unique_ptr<COM_GUI_EX::CGUIEXImageLbl> m_pOldLabel;
  std::unique_ptr<COM_GUI_EX::CGUIEXImageLbl> m_pNewLabel;
  std::unique_ptr<CEdit> m_pOldName;
  std::unique_ptr<CEdit> m_pNewName;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_pOk;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_pCancel;
};
