// The editor's main window: an MDI frame that reopens where it was closed. It is the hub of
// the editor's own messages (panes, views, the document and worker threads post to it and
// it passes each to the window that acts on it), owns the one-second auto-save clock, and
// switches the UI language setting and the firmware-update-on-download option.
#pragma once

#include <memory>

#include "foundation/gui/GUIEXFrameWnd.h"
#include "platform/win/String.h"

class CComboBox;
class CControlBar;
class CDlgCustomStatus;
class CDlgScreensList;
class CDlgZoom;
class CDlgLoading;
class CDlgAttributesSet;
class CDlgCtrlStyles;
class CStatusBar;
namespace COM_GUI_EX {
class CGUIEXDC;
class CGUIEXToolbar;
}

class CMainFrame : public COM_GUI_EX::CGUIEXFrameWnd {
  DECLARE_DYNCREATE(CMainFrame)

 public:
  static constexpr UINT kResourceId = 5000;
  static constexpr UINT kDocumentMenuId = 5001;
  static constexpr UINT kAutoSaveTimer = 10005;
  static constexpr UINT kAutoSavePeriod = 1000;
  static constexpr int kScratchListId = 2261;
  static constexpr UINT kChineseCommand = 3500;
  static constexpr UINT kEnglishCommand = 3501;
  static constexpr UINT kCompileQualityCommand = 1252;
  static constexpr UINT kFirmwareOnDownloadCommand = 12500;
  static constexpr UINT kResetLayoutCommand = 12510;
  static constexpr UINT kDefaultSettingsCommand = 1251;
  static constexpr UINT kLanguageChangedText = 315;
  static constexpr UINT kCancelFirmwareUpdateText = 12501;
  static constexpr UINT kCloseUnsavedText = 5002;
  static constexpr UINT kStatusBarCommand = 59393;
  // The toolbars' control bar ids in creation order, and their button resources.
  static constexpr int kToolbarCount = 6;
  static constexpr UINT kToolbarIds[kToolbarCount] = {200, 201, 202, 208, 203, 209};
  static constexpr UINT kToolbarResources[kToolbarCount] = {5000, 5002, 5003, 5005, 5004, 5006};

  // Download, firmware update and the watch on attached panels (MainFrameDownload.cpp).
  static constexpr UINT kFirmwareUpdateCommand = 3300;
  static constexpr UINT kRemoteProgressCommand = 3650;
  static constexpr UINT kPanelRefreshTimer = 10006;
  static constexpr UINT kPanelRefreshDelay = 30;
  static constexpr UINT kCustomStatusBarId = 207;
  static constexpr UINT kFirmwareUpdateFailedText = 11605;
  static constexpr UINT kFirmwareUpdateNoPanelText = 11610;
  static constexpr UINT kDeviceMismatchText = 10419;
  static constexpr int kRemoteChannelType = 2;

  CMainFrame();
  ~CMainFrame() override;

  // The package file the next download sends when the document holds no bytes.
  void SetDownloadFile(LPCSTR path) { m_strDownloadFile = path ? path : ""; }
  const CString& GetDownloadFile() const { return m_strDownloadFile; }
  // The download window while a download runs, else null.
  CDlgLoading* GetRunningDownload() const { return m_pRunningDownload.get(); }
  BOOL IsFirmwareUpdatePending() const { return m_bFirmwareUpdatePending; }
  // Reads the attached panels again, sets the process-wide no-panel flag and tells the status
  // bar and a running download window whether a panel is there.
  void RefreshAttachedPanels();
  // A panel of an odd (second-language) type gets the odd type of the panel's family.
  static int MismatchTargetType(int projectType, int panelType);

  BOOL PreCreateWindow(CREATESTRUCT& create) override;
  BOOL PreTranslateMessage(MSG* message) override;
  void ActivateFrame(int cmdShow = -1) override;
  // Only a layout that lists every bar of the frame is restored.
  BOOL CanLoadBarState() override;

  // Whether a key message goes to the focused window as it is, past the accelerators: the
  // edit keys (Ctrl+X/C/V/Z with either Ctrl key, Delete) outside the screen editor view, so
  // an edit with the focus undoes its own typing rather than the view's last edit.
  // `ctrlDown`: the left or the right Ctrl key is held.
  static BOOL BypassesAccelerators(UINT message, WPARAM key, bool ctrlDown, LPCSTR targetClassName);
  // The option texts of an attribute are collected in this hidden list.
  CComboBox* GetScratchList() const { return m_pScratchList.get(); }
  CDlgAttributesSet* GetAttributesBar() const { return m_pAttributesBar.get(); }
  // The one-second clock: the tick that posts the auto-save request, and the due backup.
  void OnAutoSaveTick();
  int GetAutoSaveTicks() const { return m_nAutoSaveTicks; }
  // The logo behind the screen views: copied into `surface` with its bottom-right corner at
  // the rectangle's.
  void PaintViewBackdrop(COM_GUI_EX::CGUIEXDC* surface, const RECT& rect);
  static constexpr int kBackdropWidth = 440;
  static constexpr int kBackdropHeight = 280;
  static constexpr UINT kBackdropPicture = 5102;

  // The bars in their fixed arrangement: the first row project (200) and layout (203), the
  // second pages (201), page list, zoom, data features (208) and cloud (209), the third the
  // controls (202). Without reset the first toolbar stays where it is.
  void DockBars(BOOL reset);
  // A toolbar by its control bar id (null for another id).
  COM_GUI_EX::CGUIEXToolbar* GetToolbar(UINT id) const;
  CDlgZoom* GetZoomBar() const { return m_pZoomBar.get(); }
  CDlgScreensList* GetPageListBar() const { return m_pPageListBar.get(); }
  CDlgCustomStatus* GetCustomStatusBar() const { return m_pCustomStatusBar.get(); }

 protected:
  int OnCreate(LPCREATESTRUCT create);
  void OnSizing(UINT side, LPRECT rect);
  void OnTimer(UINT_PTR id);
  void OnDropFiles(HDROP drop);
  void OnDestroy();
  void OnLanguage(UINT id);
  void OnUpdateLanguage(CCmdUI* cmdUI);
  void OnFirmwareOnDownload();
  void OnUpdateFirmwareOnDownload(CCmdUI* cmdUI);
  void OnCompileQuality();
  void OnResetLayout();
  // The editor's preferences (MainFrameSettings.cpp).
  void OnDefaultSettings();
  void OnStatusBar();
  void OnUpdateStatusBar(CCmdUI* cmdUI);
  LRESULT OnRefreshPanes(WPARAM wParam, LPARAM lParam);
  LRESULT OnZoomWheel(WPARAM wParam, LPARAM lParam);
  LRESULT OnDevicePresence(WPARAM wParam, LPARAM lParam);
  LRESULT OnCommSettingsChanged(WPARAM wParam, LPARAM lParam);
  // The property grid's alarm row asks for the alarm settings of the active document.
  LRESULT OnOpenAlarmSettings(WPARAM wParam, LPARAM lParam);
  LRESULT OnTitleChanged(WPARAM wParam, LPARAM lParam);
  void OnUpdateAlwaysEnabled(CCmdUI* cmdUI);
  BOOL OnDeviceChange(UINT eventType, DWORD_PTR data);
  void OnFirmwareUpdate();
  void OnRemoteProgress();
  void OnUpdateRemoteProgress(CCmdUI* cmdUI);
  LRESULT OnDownloadProject(WPARAM wParam, LPARAM lParam);
  LRESULT OnFirmwareUpdateDone(WPARAM wParam, LPARAM lParam);
  LRESULT OnDeviceMismatch(WPARAM wParam, LPARAM lParam);
  LRESULT OnShowRemoteProgress(WPARAM wParam, LPARAM lParam);
  // The message goes on, with its arguments, to the active view (nowhere without one).
  template <UINT Message>
  LRESULT OnRelayToActiveView(WPARAM wParam, LPARAM lParam) {
    PostToActiveView(Message, wParam, lParam);
    return 0;
  }
  LRESULT OnRelayToViewsOfDocument(WPARAM wParam, LPARAM lParam);
  // The message goes on to the attribute pane's bar, which passes it to the pane.
  template <UINT Message>
  LRESULT OnRelayToAttributesBar(WPARAM wParam, LPARAM lParam) {
    SendToAttributesBar(Message, wParam, lParam);
    return 0;
  }
  LRESULT OnApplyStyle(WPARAM wParam, LPARAM lParam);
  // The page list and the pane's object list hand the keyboard back to the screen afterwards.
  template <UINT Message>
  LRESULT OnRelayToActiveViewThenFocus(WPARAM wParam, LPARAM lParam);
  // The style gallery (MainFrameStyles.cpp): shown for a control left of the attribute pane.
  LRESULT OnShowStylePopup(WPARAM wParam, LPARAM lParam);
  LRESULT OnStylePopupFocus(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 public:
  CDlgCtrlStyles* GetStylePopup() const { return m_pStylePopup.get(); }

 private:
  void PostToActiveView(UINT message, WPARAM wParam, LPARAM lParam);
  // Creation steps of the bars (MainFrameBars.cpp); each FALSE when a bar cannot be made.
  BOOL CreateToolbars();
  BOOL CreatePageListAndZoomBars();
  BOOL CreateStatusBars();
  void DockRightOf(CControlBar* left, CControlBar* bar);
  void DockUnder(CControlBar* above, CControlBar* bar);
  void PostToBar(CControlBar* bar, UINT message, WPARAM wParam, LPARAM lParam);

  std::unique_ptr<COM_GUI_EX::CGUIEXToolbar> m_toolbars[kToolbarCount];
  std::unique_ptr<CDlgZoom> m_pZoomBar;
  std::unique_ptr<CDlgScreensList> m_pPageListBar;
  std::unique_ptr<CDlgCustomStatus> m_pCustomStatusBar;
  void StartDeviceWatch();
  void PostToStatusBar(UINT message, WPARAM wParam, LPARAM lParam);
  void SendToAttributesBar(UINT message, WPARAM wParam, LPARAM lParam);

  std::unique_ptr<CDlgAttributesSet> m_pAttributesBar;
  std::unique_ptr<CDlgCtrlStyles> m_pStylePopup;
  std::unique_ptr<CStatusBar> m_pStandardStatusBar;
  std::unique_ptr<CComboBox> m_pScratchList;
  std::unique_ptr<COM_GUI_EX::CGUIEXDC> m_pBackdrop;
  std::unique_ptr<CDlgLoading> m_pRunningDownload;
  CString m_strDownloadFile;
  BOOL m_bFirmwareUpdatePending = FALSE;
  int m_nAutoSaveTicks = 0;
  int m_nAutoSaveLimit = 0;
};
