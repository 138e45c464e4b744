// The download executable's only window: it lists the panels attached by USB, offers an
// automatic or a forced firmware update, and downloads the embedded package to the chosen
// panel in the download window, updating the firmware through the firmware tool first when
// asked or when the panel's firmware is too old.
#pragma once

#include <memory>

#include "platform/ui/Dialog.h"
#include "platform/win/String.h"

class CComboBox;
namespace COM_GUI_EX {
class CGUIEXImageLbl;
class CGUIEXSmoothBtn;
}  // namespace COM_GUI_EX

class CDlgDownloadPackage : public CDialog {
 public:
  static constexpr UINT kTemplateId = 161;
  static constexpr UINT kFirmwareChoiceId = 2261;
  static constexpr UINT kDeviceListId = 2262;
  static constexpr UINT_PTR kRefreshTimer = 10006;
  static constexpr UINT kRefreshDelayMs = 30;

  explicit CDlgDownloadPackage(CWnd* parent = nullptr);
  ~CDlgDownloadPackage() override;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void RefreshDeviceList();
  void GetSelectedDevicePath(CString& path) const;
  void StartDownload(int useFirmwareChoice);
  void EnableControls();
  // Text 10421 with the panel's model (lParam) and the package's (wParam); the production
  // and PLC BIN windows answer the same message with it.
  static LRESULT ShowDeviceMismatch(CWnd* owner, WPARAM wParam, LPARAM lParam);

  DWORD GetPackageSize() const { return m_dwPackageSize; }

 protected:
  BOOL OnEraseBkgnd(CDC* dc);
  void OnTimer(UINT_PTR id);
  BOOL OnDeviceChange(UINT eventType, DWORD_PTR data);
  LRESULT OnDeviceMismatch(WPARAM wParam, LPARAM lParam);
  LRESULT OnFirmwareUpdateDone(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void RefreshPanels();
  void StartFirmwareUpdate(const CString& path);

  std::unique_ptr<COM_GUI_EX::CGUIEXImageLbl> m_pHeader;
  std::unique_ptr<COM_GUI_EX::CGUIEXImageLbl> m_pProject;
  std::unique_ptr<COM_GUI_EX::CGUIEXImageLbl> m_pDeviceLabel;
  std::unique_ptr<COM_GUI_EX::CGUIEXImageLbl> m_pFirmwareLabel;
  std::unique_ptr<CComboBox> m_pFirmwareChoice;
  std::unique_ptr<CComboBox> m_pDeviceList;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_pDownload;
  std::unique_ptr<BYTE[]> m_pPackage;
  DWORD m_dwPackageSize = 0;
};
