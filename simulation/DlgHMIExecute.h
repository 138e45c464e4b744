// The window of a running simulation: a borderless modal dialog that shows the simulated
// panel's page at the panel's resolution, optionally inside a frame with a title bar, four
// buttons and a status bar. Clicks become touches on the panel (elsewhere they drag the
// window); one timer starts the simulation, the other follows the page, blinks the status
// and redraws. It starts the simulation's workers and stops them before the project goes.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "foundation/common/HADEXSerialAttri.h"
#include "platform/ui/Dialog.h"
#include "platform/win/Collections.h"
#include "platform/win/String.h"

class CComboBox;
class CHMIAutoPrintMG;
class CHMICommInsideManager;
class CHMICommManager;
class CHMIExecuteDrawMG;
class CHMIExecuteLogicProcess;
class CScreenBase;
namespace COM_GUI_EX {
class CGUIEXDC;
class CGUIEXSmoothBtn;
}  // namespace COM_GUI_EX

class CDlgHMIExecute : public CDialog {
 public:
  static constexpr UINT kTemplateId = 161;
  static constexpr UINT_PTR kStartTimer = 10000;
  static constexpr UINT_PTR kTickTimer = 10001;
  static constexpr UINT kStartDelayMs = 200;
  static constexpr UINT kTickMs = 60;
  static constexpr UINT kSettingsButtonId = 256;
  static constexpr UINT kExitButtonId = 257;
  static constexpr UINT kDataSettingsButtonId = 258;
  static constexpr UINT kPrinterButtonId = 272;
  static constexpr UINT kListBoxId = 512;
  static constexpr UINT kContextMenuId = 1090;
  enum : UINT {
    kExportSavedCommand = 3600,
    kCommSettingsCommand = 3601,
    kExitCommand = 3602,
    kExportPageCommand = 3603,
    kImportCommand = 3604,
    kDataSettingsCommand = 3605,
    kBorderCommand = 3606,
    kFullScreenCommand = 3607,
  };
  enum : int { kStatusDisconnected = 0, kStatusError = 1, kStatusCommunicating = 2 };
  enum : int { kConnectSerial = 0, kConnectUsb = 1, kConnectKLNet = 2, kConnectTcp = 3 };
  // The station every connection but a serial line addresses: the panel forwards to its PLC.
  static constexpr int kForwardingStation = 248;

  // Where the window's parts lie, from the panel's size and whether the frame is shown.
  struct tagGeometry {
    int panelWidth = 0;
    int panelHeight = 0;
    bool small = false;
    int width = 0;
    int height = 0;
    CRect panel;
    int titleHeight = 0;  // 0 without the frame
    CRect titleBar;
    CRect statusBar;
    CRect statusIcon;
    CRect statusText;
    int buttonSide = 0;
    CRect buttons[4];  // 257 exit, 256 communication, 258 data saving, 272 printer
  };
  static tagGeometry ComputeGeometry(int panelWidth, int panelHeight, bool frameShown);

  // The simulation's parts; null members are the process's own.
  struct tagWorkers {
    CHMICommManager* master = nullptr;
    CHMIExecuteDrawMG* screens = nullptr;
    CHMIExecuteLogicProcess* logic = nullptr;
    CHMICommInsideManager* clock = nullptr;
    CHMIAutoPrintMG* printing = nullptr;
  };

  explicit CDlgHMIExecute(int deviceType, CWnd* parent = nullptr);
  CDlgHMIExecute(int deviceType, const tagWorkers& workers, CWnd* parent = nullptr);
  ~CDlgHMIExecute() override;

  // Called with the composed window after every paint (the panel as a person sees it).
  void SetFrameSink(std::function<void(const COM_GUI_EX::CGUIEXDC& frame)> sink) { m_frameSink = std::move(sink); }
  // In place of the profile's connection settings (a tool that names its PLC on the command
  // line); kept for this run only.
  void OverrideConnection(int type, COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri& serial, int station,
                          const BYTE address[4], WORD port);

  const tagGeometry& GetGeometry() const { return m_geometry; }
  bool IsFrameShown() const { return m_frameShown; }
  int GetStatus() const { return m_status; }
  const CString& GetStatusText() const { return m_statusText; }
  bool IsStartPending() const { return m_startPending; }
  int GetBlinkPhase() const { return m_blinkPhase; }
  unsigned GetPaintCount() const { return m_paints; }
  const CString& GetPageExportPath() const { return m_pageExportPath; }
  const CString& GetSavedExportPath() const { return m_savedExportPath; }
  // The station the master was last configured with.
  int GetConfiguredStation() const { return m_configuredStation; }
  // The session ends the program: the workers stop where nothing they write is left half done.
  void StopWorkersForSessionEnd();

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* message) override;
  // Enter and Escape do not end the run.
  void OnOK() override {}
  void OnCancel() override {}

  // A page name as a file name in the export folder: separators and a leading dot become "_".
  static CString SafeFileName(LPCSTR pageName);

 protected:
  void OnTimer(UINT_PTR id);
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  void OnDestroy();
  LRESULT OnCommStatus(WPARAM wParam, LPARAM lParam);
  LRESULT OnExportFinished(WPARAM wParam, LPARAM lParam);
  LRESULT OnNumberInput(WPARAM wParam, LPARAM lParam);
  LRESULT OnListInput(WPARAM wParam, LPARAM lParam);
  void OnListChosen();
  void OnExit();
  void OnExportSaved();
  void OnExportPage();
  void OnImport();
  void OnToggleFullScreen();
  void OnToggleBorder();
  void OnDataSettings();
  void OnCommSettings();
  void OnPrinterSettings();
  DECLARE_MESSAGE_MAP()

 private:
  CHMICommManager& Master() const;
  CHMIExecuteDrawMG& Screens() const;
  CHMIExecuteLogicProcess& Logic() const;
  CHMICommInsideManager& Clock() const;
  CHMIAutoPrintMG& Printing() const;
  void ReadDisplayOptions();
  void PaintBackground();
  void CreateChildren();
  void LoadConnectionSettings();
  void StartSimulation();
  // Configures the master for the connection settings: a serial line on its station, any
  // other link on the forwarding station.
  void ConfigureMaster();
  bool UsesCloudKey() const;
  // Under the frame button, its right edge with the button's; nothing without the frame.
  bool ButtonAnchor(int button, int& x, int& y) const;
  void ComposePanel();
  void Compose();
  POINT PanelPoint(CPoint point) const;

  int m_deviceType;
  tagWorkers m_workers;
  int m_fullScreen = 0;
  int m_border = 1;
  bool m_frameShown = false;
  tagGeometry m_geometry;

  std::unique_ptr<COM_GUI_EX::CGUIEXDC> m_background;
  std::unique_ptr<COM_GUI_EX::CGUIEXDC> m_backBuffer;
  std::unique_ptr<COM_GUI_EX::CGUIEXDC> m_panelSurface;
  std::unique_ptr<COM_GUI_EX::CGUIEXDC> m_icons;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_buttons[4];
  std::unique_ptr<CComboBox> m_list;
  HCURSOR m_arrow = nullptr;
  HCURSOR m_hand = nullptr;

  int m_connectionType = kConnectSerial;
  COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri m_serial;
  int m_station = 10;
  int m_passThrough = 1;
  CStringArray m_keys;
  BYTE m_address[4] = {127, 0, 0, 1};
  WORD m_port = 502;
  bool m_connectionOverridden = false;
  int m_configuredStation = -1;
  int m_autoSave = 0;
  CString m_autoSavePath;
  COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri m_printerSerial;

  bool m_startPending = true;
  int m_tickCount = 0;
  CScreenBase* m_followed = nullptr;
  CRect m_animation;
  bool m_animationValid = false;
  int m_status = kStatusDisconnected;
  CString m_statusText;
  int m_blinkCount = 0;
  int m_blinkPhase = 0;
  bool m_started = false;
  unsigned m_paints = 0;

  CString m_folder;
  CString m_savedExportPath;
  CString m_pageExportPath;
  std::function<void(const COM_GUI_EX::CGUIEXDC&)> m_frameSink;
};
