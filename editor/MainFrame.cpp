/*
 * Runs the main window from its creation through sizing, key filtering, timer ticks and dropped
 * files to its end. Creation makes the bars, docks them, and only then starts the device watch and
 * the clock; a bar that cannot be made stops it. Messages meant for other windows are passed on:
 * posted to the active view or to the document's views, but sent directly to the attribute pane.
 * Choices such as the language and the firmware update option are kept in the shared
 * CDefaultAttributes, not in the frame.
 */
#include "editor/MainFrame.h"

#include <algorithm>
#include <cstring>

#include "datafeatures/GifManagement.h"
#include "devices/compiler/DlgCompileImageQuality.h"
#include "editor/AutoBackupMG.h"
#include "editor/DlgAttributesSet.h"
#include "editor/DlgCustomStatus.h"
#include "editor/DlgScreensList.h"
#include "editor/DlgZoom.h"
#include "properties/DlgCtrlStyles.h"
#include "editor/EditorMessages.h"
#include "editor/TavolexApp.h"
#include "editor/TavolexDoc.h"
#include "editor/TavolexView.h"
#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/gui/ColorStyleBase.h"
#include "foundation/gui/GUIEXDC.h"
#include "foundation/gui/GUIEXToolbar.h"
#include "platform/framework/CmdUI.h"
#include "platform/framework/DockState.h"
#include "platform/framework/Document.h"
#include "platform/framework/FrameworkIds.h"
#include "platform/framework/MDIChildWnd.h"
#include "platform/framework/StatusBar.h"
#include "platform/framework/ToolBar.h"
#include "platform/framework/View.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DropFiles.h"
#include "platform/ui/Input.h"
#include "platform/ui/MessageBox.h"
#include "project/DefaultAttributes.h"

namespace {

// These are indices into the UI metrics, not pixels; Metric() turns them into sizes, so the
// metrics must be initialised before the frame is created.
constexpr UINT kMinimumWidthMetric = 3;
constexpr UINT kMinimumHeightMetric = 4;
constexpr UINT kInitialWidthMetric = 513;
// The saved layout is restored only when it lists every bar the frame makes.
constexpr int kBarsOfTheFrame = 11;
constexpr UINT kStyleCommandSystem = 2802;
constexpr UINT kStyleCommandFirst = 2810;

int Metric(UINT index) { return CParametersBase::GetInstance().GetUIParam(index); }

// A corner counts for both of its sides: WMSZ_TOPLEFT is a top and a left side, so one corner drag
// can be corrected in height and width.
bool IsTopSide(UINT side) { return side == WMSZ_TOP || side == WMSZ_TOPLEFT || side == WMSZ_TOPRIGHT; }
bool IsBottomSide(UINT side) { return side == WMSZ_BOTTOM || side == WMSZ_BOTTOMLEFT || side == WMSZ_BOTTOMRIGHT; }
bool IsRightSide(UINT side) { return side == WMSZ_RIGHT || side == WMSZ_TOPRIGHT || side == WMSZ_BOTTOMRIGHT; }
bool IsLeftSide(UINT side) { return side == WMSZ_LEFT || side == WMSZ_TOPLEFT || side == WMSZ_BOTTOMLEFT; }

}  // namespace

IMPLEMENT_DYNCREATE(CMainFrame, CMDIFrameWnd)

template <UINT Message>
LRESULT CMainFrame::OnRelayToActiveViewThenFocus(WPARAM wParam, LPARAM lParam) {
  // Both messages are posted, and the view's goes first, so on the same thread the view handles
  // its request before the focus moves.
  PostToActiveView(Message, wParam, lParam);
  PostMessage(UWM_STYLE_POPUP_FOCUS, 0, 0);
  return 0;
}

// The language range spans just 3500 and 3501, which lets OnLanguage take any id other than the
// Chinese one as English.
BEGIN_MESSAGE_MAP(CMainFrame, COM_GUI_EX::CGUIEXFrameWnd)
  ON_WM_CREATE()
  ON_WM_SIZING()
  ON_WM_TIMER()
  ON_WM_DROPFILES()
  ON_WM_DESTROY()
  ON_WM_DEVICECHANGE()
  ON_COMMAND(CMainFrame::kFirmwareUpdateCommand, OnFirmwareUpdate)
  ON_UPDATE_COMMAND_UI(CMainFrame::kFirmwareUpdateCommand, OnUpdateAlwaysEnabled)
  ON_COMMAND(CMainFrame::kRemoteProgressCommand, OnRemoteProgress)
  ON_UPDATE_COMMAND_UI(CMainFrame::kRemoteProgressCommand, OnUpdateRemoteProgress)
  ON_MESSAGE(UWM_DOWNLOAD_PROJECT, OnDownloadProject)
  ON_MESSAGE(UWM_FWUPDATE_DONE, OnFirmwareUpdateDone)
  ON_MESSAGE(UWM_DEVICE_MISMATCH, OnDeviceMismatch)
  ON_MESSAGE(UWM_SHOW_REMOTE_PROGRESS, OnShowRemoteProgress)
  ON_MESSAGE(UWM_COMM_SETTINGS_CHANGED, OnCommSettingsChanged)
  ON_MESSAGE(UWM_OPEN_ALARM_SETTINGS, OnOpenAlarmSettings)
  ON_COMMAND_RANGE(CMainFrame::kChineseCommand, CMainFrame::kEnglishCommand, OnLanguage)
  ON_UPDATE_COMMAND_UI_RANGE(CMainFrame::kChineseCommand, CMainFrame::kEnglishCommand, OnUpdateLanguage)
  ON_COMMAND(CMainFrame::kFirmwareOnDownloadCommand, OnFirmwareOnDownload)
  ON_UPDATE_COMMAND_UI(CMainFrame::kFirmwareOnDownloadCommand, OnUpdateFirmwareOnDownload)
  ON_COMMAND(CMainFrame::kCompileQualityCommand, OnCompileQuality)
  ON_UPDATE_COMMAND_UI(CMainFrame::kCompileQualityCommand, OnUpdateAlwaysEnabled)
  ON_COMMAND(CMainFrame::kResetLayoutCommand, OnResetLayout)
  ON_COMMAND(CMainFrame::kDefaultSettingsCommand, OnDefaultSettings)
  ON_UPDATE_COMMAND_UI(CMainFrame::kDefaultSettingsCommand, OnUpdateAlwaysEnabled)
  ON_UPDATE_COMMAND_UI(CMainFrame::kResetLayoutCommand, OnUpdateAlwaysEnabled)
  ON_MESSAGE(UWM_SELECT_SCREEN, OnRelayToActiveViewThenFocus<UWM_SELECT_SCREEN>)
  ON_MESSAGE(UWM_SELECT_CONTROL, OnRelayToActiveView<UWM_SELECT_CONTROL>)
  ON_MESSAGE(UWM_GOTO_PAGE, OnRelayToActiveViewThenFocus<UWM_GOTO_PAGE>)
  ON_MESSAGE(UWM_ATTR_CHANGED, OnRelayToActiveView<UWM_ATTR_CHANGED>)
  ON_MESSAGE(UWM_OPEN_PROJECT_SETTINGS, OnRelayToActiveView<UWM_OPEN_PROJECT_SETTINGS>)
  ON_MESSAGE(UWM_TITLE_CHANGED, OnTitleChanged)
  ON_COMMAND(CMainFrame::kStatusBarCommand, OnStatusBar)
  ON_UPDATE_COMMAND_UI(CMainFrame::kStatusBarCommand, OnUpdateStatusBar)
  ON_MESSAGE(UWM_REFRESH_PANES, OnRefreshPanes)
  ON_MESSAGE(UWM_ZOOM_WHEEL, OnZoomWheel)
  ON_MESSAGE(UWM_DEVICE_PRESENCE, OnDevicePresence)
  ON_MESSAGE(UWM_ZOOM_RATE, OnRelayToViewsOfDocument)
  ON_MESSAGE(UWM_REFRESH_ATTR_VALUES, OnRelayToAttributesBar<UWM_REFRESH_ATTR_VALUES>)
  ON_MESSAGE(UWM_OPEN_ATTR_EDITOR, OnRelayToAttributesBar<UWM_OPEN_ATTR_EDITOR>)
  ON_MESSAGE(UWM_RESET_ATTR_PANE, OnRelayToAttributesBar<UWM_RESET_ATTR_PANE>)
  ON_MESSAGE(UWM_RELEASE_ATTR_PANE, OnRelayToAttributesBar<UWM_RELEASE_ATTR_PANE>)
  ON_MESSAGE(UWM_APPLY_STYLE, OnApplyStyle)
  ON_MESSAGE(UWM_SHOW_STYLE_POPUP, OnShowStylePopup)
  ON_MESSAGE(UWM_STYLE_POPUP_FOCUS, OnStylePopupFocus)
END_MESSAGE_MAP()

CMainFrame::CMainFrame() = default;

// Defined here because the header only forward-declares the types that its unique_ptr members have
// to delete.
CMainFrame::~CMainFrame() = default;

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& create) {
  CTavolexApp& app = CTavolexApp::GetApp();
  m_strTitle = app.GetVersionTitle();
  create.lpszName = app.GetVersionTitle();
  // The starting width is never below the minimum that OnSizing enforces; the starting height is
  // that minimum itself.
  create.cx = std::max(Metric(kMinimumWidthMetric), Metric(kInitialWidthMetric));
  create.cy = Metric(kMinimumHeightMetric);
  return CGUIEXFrameWnd::PreCreateWindow(create);
}

// Returning -1 makes the creation of the window fail. The scratch list is the exception: if it
// cannot be created, the frame still opens.
int CMainFrame::OnCreate(LPCREATESTRUCT create) {
  if (CGUIEXFrameWnd::OnCreate(create) == -1) return -1;
  if (!CreateToolbars()) return -1;
  // The attribute pane stays at the right edge: it is not dockable.
  m_pAttributesBar = std::make_unique<CDlgAttributesSet>();
  if (!m_pAttributesBar->CreateBar(this)) return -1;
  if (!CreatePageListAndZoomBars()) return -1;
  if (!CreateStatusBars()) return -1;
  // Must follow the creation of the page list and zoom bars, since DockBars returns without
  // placing anything when either is absent. FALSE leaves the project toolbar where it is and
  // arranges the others around it.
  DockBars(FALSE);
  StartDeviceWatch();
  m_pScratchList = std::make_unique<CComboBox>();
  if (m_pScratchList->Create(CBS_DROPDOWNLIST | WS_VSCROLL | WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this,
                             kScratchListId))
    m_pScratchList->ShowWindow(SW_HIDE);
  // Comes after CreateStatusBars because the result is reported to the status bar.
  RefreshAttachedPanels();
  SetTimer(kAutoSaveTimer, kAutoSavePeriod, nullptr);
  return 0;
}

void CMainFrame::ActivateFrame(int cmdShow) {
  CGUIEXFrameWnd::ActivateFrame(cmdShow);
  // Hiding comes after the base call, so it has the last word on this bar whatever the activation
  // did to it. It is repeated at each activation.
  if (m_pStandardStatusBar && m_pStandardStatusBar->GetSafeHwnd()) ShowControlBar(m_pStandardStatusBar.get(), FALSE, FALSE);
}

// Reads the saved state into a temporary object just to count its entries. The count must exceed
// 11: a state with 11 entries is refused, one with 12 is accepted. Without a profile name there is
// nothing to read, so the answer is FALSE.
BOOL CMainFrame::CanLoadBarState() {
  CWinApp* app = AfxGetApp();
  if (!app || !app->m_pszProfileName) return FALSE;
  CDockState state;
  state.LoadState(app->m_pszProfileName);
  return state.m_arrBarInfo.GetSize() > kBarsOfTheFrame;
}

// Corrects the proposed rectangle in place by moving the dragged edge back, so the opposite edge
// stays still. With a minimum height of 400, dragging the top edge to 400 over a bottom of 700
// leaves 300, and top is set to 300.
void CMainFrame::OnSizing(UINT side, LPRECT rect) {
  CGUIEXFrameWnd::OnSizing(side, rect);
  const int minimumWidth = Metric(kMinimumWidthMetric);
  const int minimumHeight = Metric(kMinimumHeightMetric);
  if (rect->bottom - rect->top < minimumHeight) {
    if (IsTopSide(side)) rect->top = rect->bottom - minimumHeight;
    else if (IsBottomSide(side)) rect->bottom = rect->top + minimumHeight;
  }
  if (rect->right - rect->left < minimumWidth) {
    if (IsRightSide(side)) rect->right = rect->left + minimumWidth;
    else if (IsLeftSide(side)) rect->left = rect->right - minimumWidth;
  }
}

BOOL CMainFrame::BypassesAccelerators(UINT message, WPARAM key, bool ctrlDown, LPCSTR targetClassName) {
  if (message != WM_KEYDOWN && message != WM_SYSKEYDOWN) return FALSE;
  // The class name is the runtime class name, not the window class. A null name does not count as
  // the view, so the edit keys then bypass the accelerators.
  if (targetClassName && std::strcmp(targetClassName, "CTavolexView") == 0) return FALSE;
  // Ctrl+A in a field selects its text, not every control of the page behind it.
  const bool editKey = key == 'X' || key == 'C' || key == 'V' || key == 'Z' || key == 'A';
  // The Ctrl test applies only to the letters; Delete bypasses with or without Ctrl. Other
  // combinations, such as Ctrl+S, still reach the accelerators.
  return (ctrlDown && editKey) || key == VK_DELETE ? TRUE : FALSE;
}

BOOL CMainFrame::PreTranslateMessage(MSG* message) {
  // An armed control tool is put down by Escape wherever the keys are (the attribute pane, a
  // bar), as the tool's button shows it armed whatever has the focus.
  if (message->message == WM_KEYDOWN && message->wParam == VK_ESCAPE) {
    CMDIChildWnd* child = MDIGetActive();
    auto* view = child ? dynamic_cast<CTavolexView*>(child->GetActiveView()) : nullptr;
    // Escape is consumed only when a tool is really armed; otherwise it goes on through the normal
    // handling, for example to close a dialog or leave a field.
    if (view && view->IsInsertMode()) {
      view->CancelInsertMode();
      return TRUE;
    }
  }
  if (message->message == WM_KEYDOWN || message->message == WM_SYSKEYDOWN) {
    CWnd* target = CWnd::FromHandle(message->hwnd);
    LPCSTR className = target ? target->GetRuntimeClass()->m_lpszClassName : nullptr;
    // GetKeyState returns a negative value while the key is down, as the high bit is the pressed
    // state.
    const bool ctrlDown = GetKeyState(VK_LCONTROL) < 0 || GetKeyState(VK_RCONTROL) < 0;
    // FALSE without calling the base skips its accelerator translation, and the message is then
    // dispatched to the focused window as usual.
    if (BypassesAccelerators(message->message, message->wParam, ctrlDown, className)) return FALSE;
  }
  return CGUIEXFrameWnd::PreTranslateMessage(message);
}

void CMainFrame::OnTimer(UINT_PTR id) {
  if (id == kAutoSaveTimer) OnAutoSaveTick();
  if (id == kPanelRefreshTimer) {
    // Timers repeat until killed, so this makes the refresh happen once per SetTimer.
    KillTimer(kPanelRefreshTimer);
    RefreshAttachedPanels();
  }
  CGUIEXFrameWnd::OnTimer(id);
}

// The limit is worked out again on each tick, so a changed setting takes effect within a second.
// For 5 minutes it is 300, and the request goes out on tick 301, when the count first exceeds it.
// With 0 minutes the limit is 0: each tick resets the count and nothing is posted, but the backup
// check still runs.
void CMainFrame::OnAutoSaveTick() {
  const int minutes = CDefaultAttributes::GetInstance().GetAutoSaveMinutes();
  m_nAutoSaveLimit = 60 * minutes;
  if (++m_nAutoSaveTicks > m_nAutoSaveLimit) {
    m_nAutoSaveTicks = 0;
    if (minutes > 0) PostToActiveView(UWM_AUTO_SAVE, 0, 0);
  }
  // The project is copied here, on the thread that edits it; the backup thread only zips.
  CAutoBackupMG::GetInstance().TakeDueBackup();
}

void CMainFrame::OnDropFiles(HDROP drop) {
  CDocument* document = GetActiveDocument();
  // The question appears only for a modified project; Cancel keeps it open and drops the files
  // unused.
  if (document && document->IsModified() &&
      AfxMessageBox(CLanguage::GetInstance().LoadText(kCloseUnsavedText), MB_OKCANCEL | MB_ICONQUESTION) != IDOK) {
    DragFinish(drop);
    return;
  }
  // One project per process: of several dropped files only the first is opened.
  char path[MAX_PATH] = {};
  // The index 0xFFFFFFFF asks for the number of files rather than a name; index 0 then fetches the
  // first path.
  if (DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0) > 0 && DragQueryFile(drop, 0, path, MAX_PATH) > 0)
    CTavolexApp::GetApp().OpenInPlaceOfProject(path);
  else
    CTavolexApp::GetApp().CloseAllDocuments(FALSE);
  // Releases the memory the shell allocated for the drop; the early return above has to do the
  // same.
  DragFinish(drop);
}

void CMainFrame::OnDestroy() {
  // The GIF store is a process-wide singleton, so it would not be emptied by destroying the
  // frame's own members.
  CGifManagement::GetInstance().RemoveAll();
  CGUIEXFrameWnd::OnDestroy();
}

void CMainFrame::OnLanguage(UINT id) {
  const int chinese = id == kChineseCommand ? 1 : 0;
  if (CLanguage::GetInstance().IsChinese() != chinese) CDefaultAttributes::GetInstance().SaveLanguage(chinese);
  AfxMessageBox(CLanguage::GetInstance().LoadText(kLanguageChangedText), MB_OK);
}

void CMainFrame::OnUpdateLanguage(CCmdUI* cmdUI) {
  cmdUI->Enable(TRUE);
  const int chinese = cmdUI->m_nID == kChineseCommand ? 1 : 0;
  // IsChinese is compared as a number with 1 or 0, so a different non-zero value would leave both
  // language items unchecked.
  cmdUI->SetCheck(CLanguage::GetInstance().IsChinese() == chinese ? 1 : 0);
}

// Acts as a toggle, but only switching off asks for confirmation. The return after switching on
// keeps that question from following at once.
void CMainFrame::OnFirmwareOnDownload() {
  CDefaultAttributes& defaults = CDefaultAttributes::GetInstance();
  if (!defaults.IsFirmwareAutoUpdate()) {
    defaults.SetFirmwareAutoUpdate(1);
    return;
  }
  if (AfxMessageBox(CLanguage::GetInstance().LoadText(kCancelFirmwareUpdateText), MB_OKCANCEL | MB_ICONQUESTION) ==
      IDOK)
    defaults.SetFirmwareAutoUpdate(0);
}

void CMainFrame::OnUpdateFirmwareOnDownload(CCmdUI* cmdUI) {
  cmdUI->Enable(TRUE);
  cmdUI->SetCheck(CDefaultAttributes::GetInstance().IsFirmwareAutoUpdate() ? 1 : 0);
}

void CMainFrame::OnCompileQuality() {
  CDlgCompileImageQuality dialog(nullptr);
  dialog.DoModal();
}

void CMainFrame::OnUpdateAlwaysEnabled(CCmdUI* cmdUI) { cmdUI->Enable(TRUE); }

// Posting returns before the view has acted, so a pointer passed in either parameter must stay
// valid until then. Without an active child, view or window the message is dropped silently.
void CMainFrame::PostToActiveView(UINT message, WPARAM wParam, LPARAM lParam) {
  CMDIChildWnd* child = MDIGetActive();
  CView* view = child ? child->GetActiveView() : nullptr;
  if (view && view->GetSafeHwnd()) view->PostMessage(message, wParam, lParam);
}

// Unlike PostToActiveView this waits for the bar to handle the message, so its effects are
// complete when the call returns.
void CMainFrame::SendToAttributesBar(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_pAttributesBar && m_pAttributesBar->GetSafeHwnd()) m_pAttributesBar->SendMessage(message, wParam, lParam);
}

LRESULT CMainFrame::OnApplyStyle(WPARAM wParam, LPARAM lParam) {
  // An lParam of 1 selects command 2802 and ignores wParam; otherwise wParam is an offset from
  // 2810, so 3 gives command 2813.
  const UINT command = lParam == 1 ? kStyleCommandSystem : kStyleCommandFirst + static_cast<UINT>(wParam);
  // As a menu command: a WM_COMMAND whose lParam is not 0 would name a control window.
  PostToActiveView(WM_COMMAND, command, 0);
  return 0;
}

// Reaches all the document's views, not just the active one. It always posts UWM_ZOOM_RATE, so
// mapping another message to this handler would change that message on the way.
LRESULT CMainFrame::OnRelayToViewsOfDocument(WPARAM wParam, LPARAM lParam) {
  CDocument* document = GetActiveDocument();
  if (!document) return 0;
  POSITION position = document->GetFirstViewPosition();
  while (position) {
    // GetNextView also advances the position and sets it to null after the last view, which ends
    // the loop.
    CView* view = document->GetNextView(position);
    if (view && view->GetSafeHwnd()) view->PostMessage(UWM_ZOOM_RATE, wParam, lParam);
  }
  return 0;
}

void CMainFrame::PaintViewBackdrop(COM_GUI_EX::CGUIEXDC* surface, const RECT& rect) {
  if (!surface) return;
  constexpr int kBackdropColor = 513;
  // The picture is decoded once, at the first paint, because its surface needs a device context to
  // be created from. Later paints only copy it, so the background colour of that first paint
  // stays.
  if (!m_pBackdrop) {
    m_pBackdrop = std::make_unique<COM_GUI_EX::CGUIEXDC>(surface->GetDC(), kBackdropWidth, kBackdropHeight);
    m_pBackdrop->Clear(GetStyleColor(kBackdropColor));
    m_pBackdrop->DrawResourceImage(kBackdropPicture, "PNG", AfxGetResourceHandle(), 0, 0, kBackdropWidth,
                                   kBackdropHeight, false);
  }
  // Only the right and bottom of the rectangle are used: 1000 and 700 put the picture at 560, 420.
  // A rectangle narrower than 440 starts it left of the rectangle's own edge.
  m_pBackdrop->BltTo(surface->GetDC(), rect.right - kBackdropWidth, rect.bottom - kBackdropHeight);
}

LRESULT CMainFrame::OnOpenAlarmSettings(WPARAM, LPARAM) {
  // The cast gives null when there is no active document or it is of another type, and the request
  // is then ignored.
  if (auto* document = dynamic_cast<CTavolexDoc*>(GetActiveDocument())) document->OnAlarmSettings();
  return 0;
}
