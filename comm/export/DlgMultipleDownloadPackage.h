// The production executable's only window: it downloads the embedded project to up to five
// panels attached by USB at the same time, one progress pane per slot. A slot keeps its
// panel while that panel stays attached.
#pragma once

#include <array>
#include <memory>

#include "platform/ui/Dialog.h"
#include "platform/win/Collections.h"
#include "platform/win/String.h"

class CPartLoadingWnd;
namespace COM_GUI_EX {
class CGUIEXImageLbl;
class CGUIEXSmoothBtn;
}  // namespace COM_GUI_EX

class CDlgMultipleDownloadPackage : public CDialog {
 public:
  static constexpr UINT kTemplateId = 161;
  static constexpr int kSlotCount = 5;
  static constexpr UINT kFirstSlotButtonId = 1280;
  static constexpr UINT kFirstPaneId = 1296;
  static constexpr UINT_PTR kRefreshTimer = 10006;
  static constexpr UINT kRefreshDelayMs = 30;

  explicit CDlgMultipleDownloadPackage(CWnd* parent = nullptr);
  ~CDlgMultipleDownloadPackage() override;

  BOOL OnInitDialog() override;
  void OnOK() override;
  // Ends the dialog only while no download runs.
  void OnCancel() override;
  void AssignPanels();
  static bool FindAndRemovePath(const CString& path, CStringArray& paths, bool remove);

  CPartLoadingWnd* GetPane(int slot) const { return m_panes[static_cast<std::size_t>(slot)].get(); }
  int GetRunningCount() const { return m_nRunning; }
  DWORD GetPackageSize() const { return m_dwPackageSize; }

 protected:
  BOOL OnEraseBkgnd(CDC* dc);
  void OnTimer(UINT_PTR id);
  BOOL OnDeviceChange(UINT eventType, DWORD_PTR data);
  LRESULT OnPaneDone(WPARAM wParam, LPARAM lParam);
  LRESULT OnDeviceMismatch(WPARAM wParam, LPARAM lParam);
  LRESULT OnFirmwareUpdateDone(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void RefreshPanels();

  std::unique_ptr<COM_GUI_EX::CGUIEXImageLbl> m_pHeader;
  std::unique_ptr<COM_GUI_EX::CGUIEXImageLbl> m_pProjectTitle;
  std::unique_ptr<COM_GUI_EX::CGUIEXImageLbl> m_pProjectName;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_pDownload;
  std::array<std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn>, kSlotCount> m_slotButtons;
  std::array<std::unique_ptr<CPartLoadingWnd>, kSlotCount> m_panes;
  std::unique_ptr<BYTE[]> m_pPackage;
  DWORD m_dwPackageSize = 0;
  int m_nRunning = 0;
};
