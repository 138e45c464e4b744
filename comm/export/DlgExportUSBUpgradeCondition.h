// Asked before the USB upgrade file is written: whether the upgrade is protected by a
// password, and which one. The dialog only collects the choice; cancelling it cancels the
// export.
#pragma once

#include <memory>

#include "platform/ui/Dialog.h"
#include "platform/win/String.h"

class CComboBox;
class CEdit;
namespace COM_GUI_EX {
class CGUIEXDC;
class CGUIEXSmoothBtn;
}  // namespace COM_GUI_EX

class CDlgExportUSBUpgradeCondition : public CDialog {
 public:
  static constexpr UINT kTemplateId = 6700;
  static constexpr UINT kChoiceId = 4096;
  static constexpr UINT kPasswordId = 4097;
  // The panel's field holds 31 bytes; the edit stays well inside it.
  static constexpr int kPasswordLimit = 30;

  explicit CDlgExportUSBUpgradeCondition(CWnd* parent = nullptr);
  ~CDlgExportUSBUpgradeCondition() override;

  BOOL OnInitDialog() override;
  void OnOK() override;
  // The password when "Yes" was confirmed (possibly empty); returns the use-password flag.
  int GetPassword(CString& password) const;

 protected:
  void OnChoiceChanged();
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

 private:
  void BuildBackground();

  std::unique_ptr<CComboBox> m_pChoice;
  std::unique_ptr<CEdit> m_pPassword;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_pOk;
  std::unique_ptr<COM_GUI_EX::CGUIEXDC> m_pBackground;
  std::unique_ptr<COM_GUI_EX::CGUIEXDC> m_pPaintSurface;
  int m_nUsePassword = 0;
  CString m_password;
};
