// Where the cloud web configuration service is reached: the built-in host, or a host of the
// user's own with its port and whether the connection is secured. OK stores the choice in the
// profile, where the upload dialog reads it again.
#pragma once

#include <memory>

#include "platform/ui/Dialog.h"
#include "platform/win/String.h"

class CComboBox;
class CEdit;
namespace COM_GUI_EX {
class CGUIEXImageLbl;
class CGUIEXSmoothBtn;
}  // namespace COM_GUI_EX

class CDlgCloudAddressSetting : public CDialog {
 public:
  static constexpr UINT kTemplateId = 6700;
  static constexpr UINT kDomainTypeId = 2261;
  static constexpr UINT kAddressId = 2231;
  static constexpr UINT kPortId = 2232;
  static constexpr UINT kSecureId = 2262;

  explicit CDlgCloudAddressSetting(CWnd* parent = nullptr);
  ~CDlgCloudAddressSetting() override;

  // The dialog opens with its top left corner there when x is above 0, else centred.
  void SetPosition(int x, int y) {
    m_nX = x;
    m_nY = y;
  }
  BOOL OnInitDialog() override;
  void OnOK() override;
  virtual void UpdateEnabledStates();

 protected:
  void OnDomainTypeChanged();
  BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

 private:
  void CreateRow(int row, COM_GUI_EX::CGUIEXImageLbl* caption, UINT textId, CWnd* field, UINT fieldId, bool combo);

  std::unique_ptr<COM_GUI_EX::CGUIEXImageLbl> m_pCaptions[5];
  std::unique_ptr<CComboBox> m_pDomainType;
  std::unique_ptr<CEdit> m_pAddress;
  std::unique_ptr<CEdit> m_pPort;
  std::unique_ptr<CComboBox> m_pSecure;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_pOk;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_pCancel;
  int m_nCustom = 0;
  CString m_strDomain;
  WORD m_wPort = 443;
  int m_nSecure = 1;
  int m_nX = -1;
  int m_nY = -1;
};
