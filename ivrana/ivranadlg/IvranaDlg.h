// The firmware tool's one dialog: the link to the panel (an attached USB panel or a COM
// port), the firmware row, the four steps (into the loader, firmware, start, stop) and the
// mass-production cycle that repeats them panel after panel. The editor starts the tool hidden
// and drives this dialog through its controls, so their ids, captions and texts are fixed.
#pragma once

#include <memory>
#include <vector>

#include "ivrana/KlHidDrive.h"
#include "ivrana/SerialComm.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DeviceNotification.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/Static.h"

namespace ivrana {

class CIapSession;

class CIvranaDlg : public CDialog {
 public:
  static constexpr UINT kTemplateId = 102;
  static constexpr UINT kIconId = 128;
  static constexpr UINT kAboutCommand = 0x0010;
  static constexpr UINT_PTR kCycleTimer = 1;
  static constexpr UINT kCyclePeriodMs = 200;
  static constexpr WORD kCycleFailureLimit = 80;

  explicit CIvranaDlg(CWnd* parent = nullptr);
  ~CIvranaDlg() override;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* exchange) override;

  // The cycle's timer step; the timer calls it every 200 ms while the cycle runs.
  void CycleStep();
  // With 0 the cycle sets no timer and moves only when CycleStep is called (the tests' clock).
  void SetCyclePeriod(UINT milliseconds) { m_cyclePeriodMs = milliseconds; }
  DWORD CycleState() const { return m_cycleState; }
  CIapSession* Session() const { return m_session.get(); }
  // The tool's own path as the file-name rule reads it; the running program's unless set
  // before the dialog starts.
  void SetProgramPath(const std::string& path) { m_programPath = path; }

  void RefreshPortList();
  void OnBnClickedStop();
  void OnBnClickedToDownload();
  void OnBnClickedFirmware();
  void OnBnClickedToApp();
  void OnBnClickedManualMode();
  void OnBnClickedMassProduction();

 protected:
  void OnSysCommand(UINT id, LPARAM lParam);
  // Enter and Escape end the dialog, but not in the middle of a firmware write unless the
  // person says so.
  void OnOK() override;
  void OnCancel() override;
  // The close message (the editor's, or the close button's once it has been answered) ends
  // the dialog at once.
  void OnClose();
  void OnPaint();
  // The picture of the minimised dialog while it is dragged: the tool's icon.
  HCURSOR OnQueryDragIcon();
  BOOL OnDeviceChange(UINT eventType, DWORD_PTR data);
  void OnDropFiles(HDROP drop);
  void OnDestroy();
  void OnTimer(UINT_PTR id);
  void OnNoSuchFeature();
  void OnStationChanged();
  void OnStampingSelectorChanged();
  void OnNothing() {}
  DECLARE_MESSAGE_MAP()

 private:
  void AddAboutItem();
  void ArrangeControls();
  void FillParameterSets();
  void FillStations();
  void FillCatalogue();
  void ApplyFileNameRule();
  void SetCaptions();
  CString PortText() const;
  void HandTransportToSession();
  void EnableCycleControls(BOOL enable);
  // One waiting tick of the cycle: `next` once `awaited` has been seen `threshold` times before.
  void CountTowards(BYTE awaited, WORD threshold, DWORD next);
  bool LoadImage(int number, DWORD& length);
  // True when the dialog may close now: no firmware is being written, nobody can see the
  // dialog to be asked, or the person asked chose to stop the write and close.
  bool MayCloseNow();

  HICON m_hIcon = nullptr;
  CRichEditCtrl m_log;
  CComboBox m_port;
  CStatic m_status;
  CEdit m_address;
  CEdit m_length;
  CEdit m_filePath;
  CWnd m_progress;
  CButton m_write;
  CStatic m_labels[5];
  CButton m_toDownload;
  CButton m_read;
  CButton m_toApp;
  CButton m_stop;
  CButton m_hex;
  CButton m_load;
  CButton m_browse;
  CButton m_firmware;
  CStatic m_version;
  CComboBox m_parameterSets;
  // The set numbers beside the parameter-set list, one array per parameter family.
  WORD m_parameterIndex[4][1000] = {};
  CButton m_cycle;
  DWORD m_cycleState = 1;
  WORD m_cycleSuccesses = 0;
  WORD m_cycleFailures = 0;
  CStatic m_description;
  // The application start is awaited five ticks; no control asks for the long wait of 40.
  BYTE m_launchWait = 0;
  CComboBox m_station;
  CButton m_forceDefaults;
  CComboBox m_stampingSelector;
  CComboBox m_catalogue;
  CButton m_manual;
  // The transports belong to the dialog, which deletes the session before them.
  CSerialComm m_serial;
  CKl_Hid_Drive m_usbDrive;
  DriveInterface* m_transport = nullptr;
  BYTE m_usb = 0;
  // Set while the catalogue row may be chosen; the tool's file name can fix it for good.
  bool m_catalogueChoice = true;
  std::unique_ptr<CIapSession> m_session;
  std::vector<BYTE> m_image;
  HDEVNOTIFY m_deviceNotification = nullptr;
  UINT m_cyclePeriodMs = kCyclePeriodMs;
  std::string m_programPath;
};

}  // namespace ivrana
