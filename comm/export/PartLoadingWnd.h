// One slot's progress pane of the production download: it owns a device of the embedded
// model and that device's own download logic, bound to its panel's HID path, so that each
// panel's download runs on its own worker and reports only here.
#pragma once

#include <memory>

#include "foundation/gui/GUIEXWnd.h"
#include "platform/win/String.h"

class CDeviceBase;
class CDeviceCommLogic;
namespace COM_GUI_EX {
class CGUIEXImageLbl;
}

// From the dialog to a pane (posted), and from a pane to its dialog: wParam 0 (done), 483
// (model mismatch) or 1638 (firmware too old).
constexpr UINT UWM_PANE_START = 0xC00;
constexpr UINT UWM_PANE_DONE = 0xC01;

class CPartLoadingWnd : public COM_GUI_EX::CGUIEXWnd {
 public:
  static constexpr COLORREF kStatusColour = 0x220000;
  static constexpr COLORREF kErrorColour = 0x000099;

  CPartLoadingWnd(const RECT& rect, UINT id, CWnd* parent);
  ~CPartLoadingWnd() override;

  void SetPackage(const BYTE* data, DWORD size);
  void SetDevicePath(LPCSTR path);
  void GetDevicePath(CString& path) const { path = m_devicePath; }
  void Reset();
  void StartPaneDownload();

  CString GetStatusText() const;
  double GetProgress() const { return m_progress; }
  CDeviceCommLogic* GetLogic() const { return m_pLogic; }
  void DrawContent(COM_GUI_EX::CGUIEXDC* surface, const RECT* client) override;

 protected:
  LRESULT OnPaneStart(WPARAM wParam, LPARAM lParam);
  LRESULT OnDownloadProgress(WPARAM wParam, LPARAM lParam);
  LRESULT OnThreadResult(WPARAM wParam, LPARAM lParam);
  LRESULT OnLoadResult(WPARAM wParam, LPARAM lParam);
  BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

 private:
  void SetStatus(UINT textId, COLORREF colour);
  void ReportDone(WPARAM code);

  int m_bBarShown = 1;
  double m_progress = 0;
  CRect m_barRect;
  const BYTE* m_pPackage = nullptr;
  DWORD m_dwPackageSize = 0;
  std::unique_ptr<CDeviceBase> m_pDevice;
  CDeviceCommLogic* m_pLogic = nullptr;  // the device's
  DWORD m_dwTransferred = 0;
  int m_bFirmwareTooOld = 0;
  CString m_devicePath;
  std::unique_ptr<COM_GUI_EX::CGUIEXImageLbl> m_pStatus;
  int m_nStepCount = 0;
};
