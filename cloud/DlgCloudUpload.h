// The dialog that uploads the open project to the cloud web configuration service: the user
// logs in, names the element, gateway and plan the upload makes, sets the element's serial
// line and starts the upload, whose progress and result it shows. While it is open it is the
// cloud client's notify window; the login and the upload run on the client's worker.
#pragma once

#include <memory>

#include "cloud/CommNode.h"
#include "foundation/common/HADEXSerialAttri.h"
#include "platform/ui/Dialog.h"
#include "platform/win/String.h"

class CComboBox;
class CEdit;
class CProject;
namespace COM_GUI_EX {
class CGUIEXDC;
class CGUIEXImageLbl;
class CGUIEXSmoothBtn;
}  // namespace COM_GUI_EX

class CDlgCloudUpload : public CDialog {
 public:
  static constexpr UINT kTemplateId = 6702;
  static constexpr UINT kUserNameId = 6850;
  static constexpr UINT kPasswordId = 6851;
  static constexpr UINT kLoginId = 6852;
  static constexpr UINT kLogoutId = 6853;
  static constexpr UINT kElementId = 6854;
  static constexpr UINT kGatewayId = 6855;
  static constexpr UINT kPlanId = 6856;
  static constexpr UINT kComParamsId = 6857;
  static constexpr UINT kSetId = 6858;
  static constexpr UINT kSerialNumberId = 6859;
  static constexpr UINT kSettingsId = 6860;
  static constexpr UINT_PTR kCollectTimer = 10000;
  static constexpr UINT kCollectDelayMs = 50;
  static constexpr int kWidth = 350;
  static constexpr int kCollapsedHeight = 168;
  static constexpr int kExpandedHeight = 470;
  static constexpr int kMaxNameLength = 15;

  explicit CDlgCloudUpload(CProject* project, CWnd* parent = nullptr);
  ~CDlgCloudUpload() override;

  BOOL OnInitDialog() override;
  // Upload data and Enter: the login while logged out, else the upload; nothing while one runs.
  void OnOK() override;
  // Escape, the close box and a posted cancel end the dialog, except while an upload runs.
  void OnCancel() override;
  BOOL PreTranslateMessage(MSG* message) override;

  // 1 when the record was appended (the list owns it); 0 when it was refused or merged, and
  // then the record is already freed.
  int AddCommNode(COMM_NODE* record);
  void CollectCommNodes();

  CCommNodeList& GetNodes() { return m_nodes; }
  int GetScreenCount() const { return m_nScreenCount; }
  int GetWebControlCount() const { return m_nWebControlCount; }
  BOOL IsLoggedIn() const { return m_bLoggedIn; }
  BOOL IsBusy() const { return m_nBusy; }
  double GetProgress() const { return m_dProgress; }
  const CString& GetGreeting() const { return m_strGreeting; }
  // The percent text beside the bar, as it is drawn.
  CString GetProgressText() const;
  // Whether a domain is one of the service's own hosts, where no cover page is needed.
  static bool IsBuiltInCloudHost(LPCSTR domain);

 protected:
  BOOL OnEraseBkgnd(CDC* dc);
  void OnPaint();
  void OnTimer(UINT_PTR id);
  void OnDestroy();
  void OnSettings();
  void OnLogin();
  void OnLogout();
  void OnSet();
  LRESULT OnCloudResult(WPARAM what, LPARAM result);
  DECLARE_MESSAGE_MAP()

 private:
  void ReadCloudAddress();
  void CreateControls();
  void BuildBackground();
  void UpdateLayout();
  void ShowSerialSettings();
  void StartUpload();
  void SetBusy(BOOL busy);
  void OnLoginDone(LPARAM result);
  void OnUploadDone(LPARAM result);
  void PlaceButtons(int clientBottom);
  void PlaceWindow(int windowHeight);
  int ClientHeight(int windowHeight) const;

  CProject* m_pProject;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_pSettings;
  std::unique_ptr<CEdit> m_pUserName;
  std::unique_ptr<CEdit> m_pPassword;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_pLogin;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_pLogout;
  std::unique_ptr<COM_GUI_EX::CGUIEXImageLbl> m_pUserNameCaption;
  std::unique_ptr<COM_GUI_EX::CGUIEXImageLbl> m_pPasswordCaption;
  std::unique_ptr<CEdit> m_pComParams;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_pSet;
  std::unique_ptr<CEdit> m_pElement;
  std::unique_ptr<CEdit> m_pGateway;
  std::unique_ptr<CEdit> m_pPlan;
  std::unique_ptr<CComboBox> m_pSerialNumber;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_pUpload;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_pExit;
  std::unique_ptr<COM_GUI_EX::CGUIEXDC> m_pBackground;
  std::unique_ptr<COM_GUI_EX::CGUIEXDC> m_pComposition;
  CString m_strGreeting;
  int m_nBusy = 0;
  // A close asked for while an upload ran: the upload is cancelled and the dialog ends when its
  // result comes (the worker reads the node list until then).
  BOOL m_bCloseWhenDone = FALSE;
  int m_nCustom = 0;
  CString m_strDomain;
  WORD m_wPort = 443;
  int m_nSecure = 1;
  CString m_strUserName;
  BOOL m_bLoggedIn = FALSE;
  COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri m_serial;
  CString m_strElementName;
  CString m_strGatewayName;
  CString m_strPlanName;
  CCommNodeList m_nodes;
  int m_nScreenCount = 0;
  int m_nWebControlCount = 0;
  double m_dProgress = 0;
};
