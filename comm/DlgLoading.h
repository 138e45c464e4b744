// The small modal window every download runs in: it asks the project's panel model for its
// download logic and starts the command (or, for the first-generation panel, which has no
// logic, sends the package itself over the maker's USB driver from a worker of its own),
// shows an animation, a progress bar and the percentage, and turns the result into a
// message. Afterwards the owner reads whether the panel's firmware is too old and whether
// the download succeeded.
#pragma once

#include <memory>
#include <thread>

#include "platform/ui/Dialog.h"
#include "platform/win/String.h"

class CDeviceBase;
class CDeviceCommLogic;

namespace COM_GUI_EX {
class CGUIEXDC;
}

// From the USB worker (and the dialog itself) to the dialog.
constexpr UINT UWM_LOAD_NO_FILE = 0x800;
constexpr UINT UWM_LOAD_BAD_SIZE = 0x801;
constexpr UINT UWM_LOAD_USB_FAILED = 0x802;
constexpr UINT UWM_LOAD_SEND_FAILED = 0x803;
constexpr UINT UWM_LOAD_DONE = 0x810;
// To the application's main window: wParam the project's model code, lParam the panel's.
constexpr UINT UWM_DEVICE_MISMATCH = 0x1409;

class CDlgLoading : public CDialog {
 public:
  static constexpr UINT kTemplateId = 5600;
  static constexpr UINT kFirstFrameId = 5602;
  static constexpr UINT kBarLeftId = 5610;
  static constexpr UINT kBarFillId = 5611;
  static constexpr UINT kBarTrackId = 5612;
  static constexpr UINT kBarRightId = 5613;
  static constexpr UINT_PTR kAnimationTimer = 1;
  static constexpr UINT_PTR kStartTimer = 2;
  static constexpr UINT kStartDelayMs = 500;
  static constexpr int kBlockSize = 240;
  // The first-generation path: at most 256 KiB, sent in chunks behind a 32-bit header.
  static constexpr DWORD kUsbMaxSize = 262144;
  static constexpr DWORD kUsbChunkSize = 2048;
  static constexpr DWORD kUsbChunkBase = 0x40000;
  static constexpr DWORD kUsbLastChunkFlag = 0x80000000;
  static constexpr DWORD kUsbReplyTimeoutMs = 1000;

  explicit CDlgLoading(CWnd* parent = nullptr);
  ~CDlgLoading() override;

  // The package in memory (owned by the caller); clears the file path.
  void SetPackage(const BYTE* data, DWORD size);
  // The package as a compiled file; clears the memory package.
  void SetPackageFile(LPCSTR path);
  // A PLC BIN image in memory (owned by the caller): the PLC BIN command is used.
  void SetPlcBin(const BYTE* data, DWORD size);
  // HID device path or COM port of the panel, handed to the logic; empty: the channel's.
  void SetDeviceName(LPCSTR name);

  // Read by the owner once DoModal returned.
  BOOL IsFirmwareTooOld() const { return m_firmwareTooOld; }
  BOOL IsDownloadSucceeded() const { return m_succeeded; }

  // What the window shows, for tests and the developers' tool.
  double GetProgress() const { return m_progress; }
  int GetStepTotal() const { return m_stepTotal; }
  BOOL MayClose() const { return m_mayClose; }
  CDeviceCommLogic* GetLogic() const { return m_logic; }
  // The window's picture as painting makes it.
  void Compose(CDC* target);

  BOOL OnInitDialog() override;
  // Enter and Esc end the dialog only once a result has been shown.
  void OnOK() override;
  void OnCancel() override;

 protected:
  void OnTimer(UINT_PTR id);
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnDestroy();
  LRESULT OnDownloadProgress(WPARAM wParam, LPARAM lParam);
  LRESULT OnCommResult(WPARAM wParam, LPARAM lParam);
  LRESULT OnLoadNoFile(WPARAM wParam, LPARAM lParam);
  LRESULT OnLoadBadSize(WPARAM wParam, LPARAM lParam);
  LRESULT OnLoadUsbFailed(WPARAM wParam, LPARAM lParam);
  LRESULT OnLoadSendFailed(WPARAM wParam, LPARAM lParam);
  LRESULT OnLoadDone(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void PlaceParts();
  void CreateCommLogic();
  static bool IsRelayChannel();
  // The cloud relay carries this download: channel type 2, the built-in pass-through and a
  // remembered panel key.
  static bool UsesRelay(CString* panelKey = nullptr);
  void ConnectRemote();
  void Start();
  void StartTransfer();
  void ShowResult(UINT textId, UINT icon);
  void Finish(const CString& text, UINT icon);
  // The first-generation path, on the USB worker.
  void UsbDownload();
  bool SendUsbLength(DWORD size);
  bool SendUsbImage(const BYTE* image, DWORD size);
  void ReportFromWorker(int step, int total);

  int m_frame = 0;
  std::unique_ptr<COM_GUI_EX::CGUIEXDC> m_frames;
  std::unique_ptr<COM_GUI_EX::CGUIEXDC> m_composition;
  double m_progress = 0;
  CRect m_iconRect;
  CRect m_barRect;
  CRect m_captionRect;
  CRect m_textRect;
  CString m_packageFile;
  const BYTE* m_packageData = nullptr;
  DWORD m_packageSize = 0;
  BOOL m_mayClose = FALSE;
  std::thread m_usbWorker;
  CString m_deviceName;
  // The panel model this window makes itself when no project is open (an exported download
  // program); its logic is the one used then.
  std::unique_ptr<CDeviceBase> m_ownDevice;
  CDeviceCommLogic* m_logic = nullptr;
  std::unique_ptr<BYTE[]> m_fileBuffer;
  DWORD m_size = 0;
  BOOL m_firmwareTooOld = FALSE;
  BOOL m_plcBin = FALSE;
  BOOL m_succeeded = FALSE;
  int m_stepTotal = 0;
};
