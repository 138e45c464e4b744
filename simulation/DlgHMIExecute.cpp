/*
 * Shows a running project in a borderless window and ties that window's life to the workers behind
 * it. Initialisation computes the layout, draws the fixed background, creates the buttons and
 * hands the window's handle to the workers, which report back through window messages. A one-shot
 * timer starts the host, and a repeating tick waits until the host has started, then configures
 * the communication master and starts the logic and, where needed, printing. Painting goes through
 * off-screen surfaces that are copied to the window in one step. Destruction runs in a strict
 * order: the workers stop first, then the shared pointers to the window and project are cleared,
 * and the project is freed last.
 */
#include "simulation/DlgHMIExecute.h"

#include "platform/win/LastError.h"

#include <algorithm>

#include "cloud/MQTTDataTransMG.h"
#include "datafeatures/AutoPrintMG.h"
#include "devices/DeviceCollection.h"
#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/gui/DesignManagement.h"
#include "foundation/gui/GUIEXDC.h"
#include "foundation/gui/GUIEXSmoothBtn.h"
#include "platform/gdi/DC.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/Message.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PaintDC.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowMessages.h"
#include "platform/win/Display.h"
#include "platform/win/LastError.h"
#include "platform/win/Resources.h"
#include "platform/win/StateFolders.h"
#include "project/ControlBase.h"
#include "project/DefaultAttributes.h"
#include "project/Project.h"
#include "project/ScreenBase.h"
#include "simulation/HMIAutoPrintMG.h"
#include "simulation/HMICommInsideManager.h"
#include "simulation/HMICommManager.h"
#include "simulation/HMIControlsCommMG.h"
#include "simulation/HMIControlsDataMG.h"
#include "simulation/HMIExecuteDrawMG.h"
#include "simulation/HMIExecuteLogicProcess.h"
#include "simulation/HMIExecuteMG.h"

namespace {

constexpr UINT kWindowWindowTitleText = 720;
constexpr UINT kWindowDisconnectedText = 710;
constexpr UINT kWindowExportDoneText = 11960;
constexpr UINT kWindowExportFailedText = 322;
constexpr UINT kWindowLogoPicture = 260;
constexpr UINT kWindowStatusPictures[3] = {257, 258, 259};
constexpr UINT kWindowStartupPicture = 278;
constexpr int kWindowStartupPictureWidth = 180;
constexpr int kWindowStartupPictureHeight = 158;
constexpr int kWindowIconSize = 32;

constexpr int kWindowMinimumPanelWidth = 480;
constexpr int kWindowFallbackPanelWidth = 1024;
constexpr int kWindowFallbackPanelHeight = 600;
constexpr int kWindowSmallPanelBelow = 800;
constexpr COLORREF kWindowDarkGrey = RGB(0x33, 0x33, 0x33);
constexpr COLORREF kWindowBarColour = RGB(0xEE, 0xEE, 0xEE);
// One colour for each one-pixel ring, from the outer edge inwards. Six rings fill exactly the
// 6-pixel margin at which the title and status bars begin.
constexpr COLORREF kWindowBevel[6] = {RGB(0xC5, 0xC5, 0xC5), RGB(0xCE, 0xCE, 0xCE), RGB(0xD0, 0xD0, 0xD0),
                                RGB(0xD2, 0xD2, 0xD2), RGB(0xD0, 0xD0, 0xD0), RGB(0xC0, 0xC0, 0xC0)};
constexpr COLORREF kWindowStatusInk = RGB(51, 51, 51);

// Button order in the geometry: 257 exit, 256 communication, 258 data saving, 272 printer;
// the pictures of each, large then small, normal then pressed.
constexpr UINT kWindowButtonIds[4] = {CDlgHMIExecute::kExitButtonId, CDlgHMIExecute::kSettingsButtonId,
                                CDlgHMIExecute::kDataSettingsButtonId, CDlgHMIExecute::kPrinterButtonId};
// Indexed as [button][size][state], with the button in the order of kWindowButtonIds. For example
// [0][1][1] is 249, the small pressed picture of the exit button.
constexpr UINT kWindowButtonPictures[4][2][2] = {
    {{248, 247}, {250, 249}}, {{253, 251}, {254, 252}}, {{264, 262}, {265, 263}}, {{292, 290}, {293, 291}}};
// Index of the printer button in the button arrays. It must follow any reordering of
// kWindowButtonIds, because the button is hidden and shown through this index.
constexpr int kWindowPrinterButton = 3;

// Blink: the icon changes every 8th tick; animations every 2nd tick; everything every 10th.
constexpr int kWindowBlinkTicks = 8;
constexpr int kWindowRedrawTicks = 10;

LPCSTR SimulationText(UINT id) { return CLanguage::GetInstance().LoadText(id); }

DWORD NetworkOrderAddress(const BYTE address[4]) {
  return static_cast<DWORD>(address[0]) | static_cast<DWORD>(address[1]) << 8 |
         static_cast<DWORD>(address[2]) << 16 | static_cast<DWORD>(address[3]) << 24;
}

}  // namespace

// Several actions have two command ids, one of them belonging to a frame button, and both lead to
// the same handler. The UWM_SIM messages carry results to the window through the handle that
// OnInitDialog gives out.
BEGIN_MESSAGE_MAP(CDlgHMIExecute, CDialog)
  ON_WM_TIMER()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_RBUTTONUP()
  ON_WM_DESTROY()
  ON_MESSAGE(UWM_SIM_COMM_STATUS, OnCommStatus)
  ON_MESSAGE(UWM_SIM_EXPORT_DONE, OnExportFinished)
  ON_MESSAGE(UWM_SIM_NUMBER_INPUT, OnNumberInput)
  ON_MESSAGE(UWM_SIM_LIST_INPUT, OnListInput)
  ON_CBN_SELCHANGE(CDlgHMIExecute::kListBoxId, OnListChosen)
  ON_COMMAND(CDlgHMIExecute::kExitCommand, OnExit)
  ON_COMMAND(CDlgHMIExecute::kExitButtonId, OnExit)
  ON_COMMAND(CDlgHMIExecute::kExportSavedCommand, OnExportSaved)
  ON_COMMAND(CDlgHMIExecute::kExportPageCommand, OnExportPage)
  ON_COMMAND(CDlgHMIExecute::kImportCommand, OnImport)
  ON_COMMAND(CDlgHMIExecute::kFullScreenCommand, OnToggleFullScreen)
  ON_COMMAND(CDlgHMIExecute::kBorderCommand, OnToggleBorder)
  ON_COMMAND(CDlgHMIExecute::kDataSettingsCommand, OnDataSettings)
  ON_COMMAND(CDlgHMIExecute::kDataSettingsButtonId, OnDataSettings)
  ON_COMMAND(CDlgHMIExecute::kCommSettingsCommand, OnCommSettings)
  ON_COMMAND(CDlgHMIExecute::kSettingsButtonId, OnCommSettings)
  ON_COMMAND(CDlgHMIExecute::kPrinterButtonId, OnPrinterSettings)
END_MESSAGE_MAP()

CDlgHMIExecute::tagGeometry CDlgHMIExecute::ComputeGeometry(int panelWidth, int panelHeight, bool frameShown) {
  // All rectangles are in client coordinates of a window without caption. An 800 x 480 panel with
  // the frame gives a window of 872 x 680. Without the frame it is 872 x 558, and the bar, icon
  // and button rectangles are not computed, so callers must check m_frameShown before using them.
  tagGeometry g;
  // Only the width is tested, and a width of exactly 480 is kept. A size still at 0 x 0 because no
  // resolution was found also ends up as 1024 x 600.
  if (panelWidth < kWindowMinimumPanelWidth) {
    panelWidth = kWindowFallbackPanelWidth;
    panelHeight = kWindowFallbackPanelHeight;
  }
  g.panelWidth = panelWidth;
  g.panelHeight = panelHeight;
  // A width of 799 gets the small frame, 800 the large one. The same flag later selects the logo
  // size and the button pictures.
  g.small = panelWidth < kWindowSmallPanelBelow;
  g.width = panelWidth + 72;
  g.height = panelHeight + 78 + (frameShown ? (g.small ? 61 : 122) : 0);
  g.panel = CRect(36, 39, g.width - 36, g.height - 39);
  if (!frameShown) return g;
  g.panel.top = g.small ? 75 : 111;
  g.panel.bottom = g.height - (g.small ? 61 : 86);
  g.titleHeight = g.small ? 42 : 78;
  g.titleBar = CRect(6, 6, g.width - 6, 6 + g.titleHeight);
  g.statusBar = CRect(6, g.height - (g.small ? 42 : 50), g.width - 6, g.height - 6);
  // Centres the icon in the bar: the large bar is 44 pixels high, which leaves 6 above the icon,
  // and the small one is 36 high, which leaves 2.
  const int iconTop = g.statusBar.top + (g.statusBar.Height() - kWindowIconSize) / 2;
  g.statusIcon = CRect(22, iconTop, 22 + kWindowIconSize, iconTop + kWindowIconSize);
  g.statusText = CRect(74, g.statusBar.top, g.statusBar.right, g.statusBar.bottom);
  g.buttonSide = g.small ? 40 : 64;
  // The gap above a button is reused as the gap between buttons and to the window's right edge. In
  // the large frame it is (78 - 64) / 2 + 6 = 13.
  const int top = (g.titleHeight - g.buttonSide) / 2 + 6;
  for (int i = 0; i < 4; ++i) {
    // Places the buttons from right to left, so index 0 is the rightmost. In a large frame 872
    // wide, button 0 starts at 872 - 77 = 795 and button 1 at 718.
    const int left = g.width - (i + 1) * (top + g.buttonSide);
    g.buttons[i] = CRect(left, top, left + g.buttonSide, top + g.buttonSide);
  }
  return g;
}

// Makes a page name usable as a single file name: separators become underscores so that it cannot
// name another folder, and so does a leading dot. "../a" becomes "_._a". Dots further on stay, and
// a null name gives an empty string.
CString CDlgHMIExecute::SafeFileName(LPCSTR pageName) {
  CString name(pageName != nullptr ? pageName : "");
  for (int i = 0; i < name.GetLength(); ++i) {
    const char c = name[i];
    if (c == '/' || c == '\\' || (i == 0 && c == '.')) name.SetAt(i, '_');
  }
  return name;
}

// An empty worker set makes every accessor below fall back to the shared instance.
CDlgHMIExecute::CDlgHMIExecute(int deviceType, CWnd* parent) : CDlgHMIExecute(deviceType, tagWorkers{}, parent) {}

CDlgHMIExecute::CDlgHMIExecute(int deviceType, const tagWorkers& workers, CWnd* parent)
    : CDialog(kTemplateId, parent), m_deviceType(deviceType), m_workers(workers) {
  m_statusText = SimulationText(kWindowDisconnectedText);
}

CDlgHMIExecute::~CDlgHMIExecute() = default;

// Each worker accessor prefers the instance passed to the constructor and otherwise uses the
// process-wide one. Code in this class should go through these accessors, or it would act on a
// different worker than the rest of the window.
CHMICommManager& CDlgHMIExecute::Master() const {
  return m_workers.master != nullptr ? *m_workers.master : CHMICommManager::GetInstance();
}
CHMIExecuteDrawMG& CDlgHMIExecute::Screens() const {
  return m_workers.screens != nullptr ? *m_workers.screens : CHMIExecuteDrawMG::GetInstance();
}
CHMIExecuteLogicProcess& CDlgHMIExecute::Logic() const {
  return m_workers.logic != nullptr ? *m_workers.logic : CHMIExecuteLogicProcess::GetInstance();
}
CHMICommInsideManager& CDlgHMIExecute::Clock() const {
  return m_workers.clock != nullptr ? *m_workers.clock : CHMICommInsideManager::GetInstance();
}
CHMIAutoPrintMG& CDlgHMIExecute::Printing() const {
  return m_workers.printing != nullptr ? *m_workers.printing : CHMIAutoPrintMG::GetInstance();
}

// Must be called before the window is initialised, since LoadConnectionSettings reads the flag
// there and then leaves these values alone. The four address bytes are copied, so the caller's
// array need not outlive the call.
void CDlgHMIExecute::OverrideConnection(int type, COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri& serial,
                                        int station, const BYTE address[4], WORD port) {
  m_connectionOverridden = true;
  m_connectionType = type;
  m_serial.Copy(serial);
  m_station = station;
  std::copy(address, address + 4, m_address);
  m_port = port;
  // With pass-through off, UsesCloudKey is false, so an overridden connection never goes through
  // the cloud link.
  m_passThrough = 0;
}

BOOL CDlgHMIExecute::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(SimulationText(kWindowWindowTitleText));
  std::string folder = platform::ProgramFilesFolder();
  if (folder.empty() || folder.back() != '/') folder += '/';
  m_folder = folder.c_str();
  m_savedExportPath.Format("%sDataExport.csv", m_folder.GetString());
  // The display options decide whether there is a frame, which the geometry needs. The geometry in
  // turn must exist before the background and the children are made.
  ReadDisplayOptions();

  int width = 0, height = 0;
  CDeviceCollection::GetResolution(m_deviceType, &width, &height);
  m_geometry = ComputeGeometry(width, height, m_frameShown);
  // The geometry serves both as the window's size and as client coordinates for drawing. A caption
  // would take room from the client area and shift the two apart.
  ModifyStyle(WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, SWP_FRAMECHANGED);
  const int left = (GetSystemMetrics(SM_CXSCREEN) - m_geometry.width) / 2;
  const int top = (GetSystemMetrics(SM_CYSCREEN) - m_geometry.height) / 2;
  MoveWindow(left, top, m_geometry.width, m_geometry.height, FALSE);

  PaintBackground();
  CreateChildren();
  LoadConnectionSettings();
  CDefaultAttributes::GetInstance().GetAutoSaveOptions(m_autoSave, m_autoSavePath);

  // From here on the workers know this window's handle. OnDestroy takes it back from each of them,
  // so a new registration here needs its counterpart there.
  Screens().SetMainWindow(m_hWnd);
  CHMIExecuteMG& host = CHMIExecuteMG::GetInstance();
  if (Screens().GetProject() != host.GetProject()) Screens().SetProject(host.GetProject());
  Master().SetNotifyWindow(m_hWnd);
  Logic().SetNotifyWindow(m_hWnd);
  Logic().SetAutoSave(m_autoSave != 0, m_autoSavePath.GetString());
  CDefaultAttributes::GetInstance().GetAutoPrintSerialParams(m_printerSerial);
  Printing().SetNotifyWindow(m_hWnd);
  Logic().SetPrinting(&Printing());
  // This lookup is static and shared by all controls, so it outlasts the window unless OnDestroy
  // resets it.
  CControlBase::SetRuntimeLookup(CHMIControlsCommMG::Lookup);

  ::SetWindowPos(m_hWnd, HWND_TOPMOST, left, top, m_geometry.width, m_geometry.height, SWP_SHOWWINDOW);
  // The start is left to a timer so that this method can return and the message loop can show the
  // window first. The same timer ends the topmost state set just above.
  SetTimer(kStartTimer, kStartDelayMs);
  SetTimer(kTickTimer, kTickMs);
  return TRUE;
}

// Full screen wins over the border option: the frame is shown only when full screen is off and the
// border is on.
void CDlgHMIExecute::ReadDisplayOptions() {
  CDefaultAttributes::GetInstance().GetRunDisplayOptions(m_fullScreen, m_border);
  m_frameShown = m_fullScreen == 0 && m_border != 0;
}

// Prepares what does not change from frame to frame, so that Compose only has to copy it. The
// geometry must already be computed.
void CDlgHMIExecute::PaintBackground() {
  const tagGeometry& g = m_geometry;
  CClientDC reference(this);
  m_background = std::make_unique<COM_GUI_EX::CGUIEXDC>(&reference, g.width, g.height);
  m_backBuffer = std::make_unique<COM_GUI_EX::CGUIEXDC>(&reference, g.width, g.height);
  m_panelSurface = std::make_unique<COM_GUI_EX::CGUIEXDC>(&reference, g.panelWidth, g.panelHeight);
  for (COM_GUI_EX::CGUIEXDC* surface : {m_background.get(), m_backBuffer.get(), m_panelSurface.get()})
    surface->Clear(kWindowDarkGrey);
  // Without a frame the icon strip is never created, so m_icons stays null. Compose returns before
  // using it in that case.
  if (!m_frameShown) return;
  COM_GUI_EX::CGUIEXDC& back = *m_background;
  for (int i = 0; i < 6; ++i) {
    const CRect ring(i, i, g.width - i, g.height - i);
    back.DrawRect(&ring, kWindowBevel[i], 1);
  }
  back.FillSolidRect(&g.titleBar, kWindowBarColour);
  if (g.small) {
    back.DrawResourceImage(kWindowLogoPicture, "PNG", nullptr, 9, 9, 175, 30, false);
  } else {
    back.DrawResourceImage(kWindowLogoPicture, "PNG", nullptr, 12, 12, 350, 60, false);
  }
  back.FillSolidRect(&g.statusBar, kWindowBarColour);
  // The three status icons lie side by side in one 96 x 32 strip, and Compose picks one by its
  // horizontal offset.
  m_icons = std::make_unique<COM_GUI_EX::CGUIEXDC>(&reference, 3 * kWindowIconSize, kWindowIconSize);
  m_icons->Clear(kWindowBarColour);
  for (int i = 0; i < 3; ++i)
    m_icons->DrawResourceImage(kWindowStatusPictures[i], "PNG", nullptr, i * kWindowIconSize, 0, kWindowIconSize, kWindowIconSize, false);
}

void CDlgHMIExecute::CreateChildren() {
  const HINSTANCE module = GetModuleHandle(nullptr);
  const int size = m_geometry.small ? 1 : 0;
  for (int i = 0; i < 4; ++i) {
    m_buttons[i] = std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>();
    // Frameless windows still get all four button objects, hidden and one pixel large, so the
    // pointers in m_buttons are valid either way.
    const CRect place = m_frameShown ? m_geometry.buttons[i] : CRect(0, 0, 1, 1);
    const UINT normal = kWindowButtonPictures[i][size][0];
    const UINT pressed = kWindowButtonPictures[i][size][1];
    m_buttons[i]->Create("", &place, this, kWindowButtonIds[i], module, module, "PNG", normal, pressed, normal, normal,
                         normal);
    m_buttons[i]->SetImageMode(COM_GUI_EX::IMAGE_MODE_STRETCH);
    // The printer button starts hidden even with a frame. StartSimulation shows it once the
    // project turns out to have print sets.
    m_buttons[i]->ShowWindow(m_frameShown && i != kWindowPrinterButton ? SW_SHOW : SW_HIDE);
  }
  m_list = std::make_unique<CComboBox>();
  m_list->Create(WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(0, 0, 100, 300), this, kListBoxId);
  CDesignManagement::GetInstance()->ApplyFont(m_list.get(), 0);
  m_arrow = LoadCursor(nullptr, IDC_ARROW);
  m_hand = LoadCursor(nullptr, IDC_HAND);
}

// Connecting the cloud link already during initialisation gives it time to identify itself before
// ConfigureMaster waits for the answer.
void CDlgHMIExecute::LoadConnectionSettings() {
  if (!m_connectionOverridden) {
    CDefaultAttributes::GetInstance().GetRunParams(m_connectionType, m_serial, m_station, m_passThrough, m_keys,
                                                   m_address, m_port);
  }
  if (UsesCloudKey()) {
    if (CMQTTDataTransMG* link = CMQTTDataTransMG::GetInstance()) link->ConnectDevice(m_keys[0], TRUE);
  }
}

// The key count is tested here because the caller reads the first key right after a true result.
bool CDlgHMIExecute::UsesCloudKey() const {
  return m_connectionType == kConnectKLNet && m_passThrough != 0 && m_keys.GetSize() > 0;
}

// Runs before the logic starts, so that the master has its connection by then. The wait must come
// before Configure, and it can hold up the window's thread for its whole duration.
void CDlgHMIExecute::ConfigureMaster() {
  if (UsesCloudKey()) {
    // The link waits at most 2000 ms for the relay's answer to the identification.
    if (CMQTTDataTransMG* link = CMQTTDataTransMG::GetInstance()) link->WaitForReply();
  }
  // Only a serial connection uses the station from the settings; the other types get the fixed
  // forwarding station.
  m_configuredStation = m_connectionType == kConnectSerial ? m_station : kForwardingStation;
  const DWORD address = NetworkOrderAddress(m_address);
  const WORD port = m_port;
  Master().Configure(m_connectionType, &m_serial, m_configuredStation, address, port);
}

// Sees only messages taken from the message queue, so a cancel that is sent rather than posted
// does not end the run here. The window handle is compared so that commands addressed to child
// windows pass through untouched.
BOOL CDlgHMIExecute::PreTranslateMessage(MSG* message) {
  // A cancel posted to the window ends the run even though Escape does not.
  if (message->hwnd == m_hWnd && message->message == WM_COMMAND && LOWORD(message->wParam) == IDCANCEL) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  return CDialog::PreTranslateMessage(message);
}

void CDlgHMIExecute::OnTimer(UINT_PTR id) {
  if (id == kStartTimer) {
    // A window timer repeats until it is killed, so this makes the start happen once.
    KillTimer(kStartTimer);
    CRect place;
    GetWindowRect(&place);
    ::SetWindowPos(m_hWnd, HWND_NOTOPMOST, place.left, place.top, place.Width(), place.Height(), SWP_SHOWWINDOW);
    // The collector is given the logic only together with a substituted master; otherwise both
    // arguments are null. It is a local object and ends with this block.
    CHMIControlsDataMG collector(m_workers.master, m_workers.master != nullptr ? &Logic() : nullptr);
    CHMIExecuteMG& host = CHMIExecuteMG::GetInstance();
    host.OnStartTimer(&collector);
    // A first run of a single-station project asks for the connection.
    if (host.UsesSeveralStations() == 0 && m_station == 0) {
      Invalidate(FALSE);
      OnCommSettings();
    }
    return;
  }
  if (id != kTickTimer) {
    CDialog::OnTimer(id);
    return;
  }
  CScreenBase* current = Screens().GetCurrentScreen();
  // The page is remembered before the null check below. When no page is shown m_followed becomes
  // null, so the next page counts as new even if it is the same one as before.
  const bool newPage = m_followed == nullptr || current != m_followed;
  if (newPage) m_followed = current;
  // Without a page nothing below runs, so the simulation does not start until a current page
  // exists.
  if (current == nullptr) return;
  // The counter keeps running across page changes, so the icon blinks evenly whichever page is
  // shown.
  if (++m_blinkCount % kWindowBlinkTicks == 0) {
    m_blinkPhase ^= 1;
    if (m_frameShown) InvalidateRect(&m_geometry.statusIcon, FALSE);
  }
  if (newPage) {
    // The page gives its animation area in panel coordinates, hence the shift by the panel's
    // corner. It is read once per page, not on each tick.
    RECT area{};
    m_animationValid = current->GetAnimationArea(area);
    m_animation = CRect(area);
    m_animation.OffsetRect(m_geometry.panel.left, m_geometry.panel.top);
  }
  if (!m_startPending) {
    // Ticks 2, 4, 6 and 8 repaint only the animation area. The 10th repaints the whole panel and
    // starts the count again. Counting begins only after the simulation has started.
    if (++m_tickCount >= kWindowRedrawTicks) {
      m_tickCount = 0;
      current->SetModified();
      Screens().SetRedraw(true);
    } else if (m_tickCount % 2 == 0 && m_animationValid) {
      current->SetModified();
      InvalidateRect(&m_animation, FALSE);
    }
  }
  // The host may need several ticks before it reports that it has started. StartSimulation clears
  // m_startPending, so it runs once.
  if (m_startPending && CHMIExecuteMG::GetInstance().IsStarted()) StartSimulation();
  if (Screens().NeedsRedraw()) {
    // The flag is cleared before the repaint is requested, so a redraw asked for during painting
    // is kept for the next tick.
    Screens().SetRedraw(false);
    InvalidateRect(&m_geometry.panel, FALSE);
  }
}

// Brings the parts up in dependency order: connection first, then the clock, then the logic with
// its project. Printing comes last and only when the project has at least one print set.
void CDlgHMIExecute::StartSimulation() {
  m_startPending = false;
  m_started = true;
  InvalidateRect(&m_geometry.panel, FALSE);
  ConfigureMaster();
  Clock().SetRunning(true);
  CProject* project = CHMIExecuteMG::GetInstance().GetProject();
  Logic().SetProject(project);
  Logic().Start();
  // The printing worker comes with automatic printing; its button shows once a project has
  // print sets.
  CAutoPrintMG* printing = project != nullptr ? project->GetAutoPrintMG() : nullptr;
  if (printing == nullptr || printing->GetCount() == 0) return;
  if (m_frameShown) m_buttons[kWindowPrinterButton]->ShowWindow(SW_SHOW);
  Printing().Start(m_printerSerial, project);
}

// Before the start the panel shows a centred picture on black; for an 800 x 480 panel it lies at
// (310, 161). After the start, if there is no current page, nothing is drawn and the surface keeps
// its last content.
void CDlgHMIExecute::ComposePanel() {
  COM_GUI_EX::CGUIEXDC& panel = *m_panelSurface;
  const tagGeometry& g = m_geometry;
  if (!m_started) {
    panel.Clear(RGB(0, 0, 0));
    panel.DrawResourceImage(kWindowStartupPicture, "PNG", nullptr, (g.panelWidth - kWindowStartupPictureWidth) / 2,
                            (g.panelHeight - kWindowStartupPictureHeight) / 2, kWindowStartupPictureWidth, kWindowStartupPictureHeight,
                            false);
  } else if (CScreenBase* page = Screens().GetCurrentScreen()) {
    page->DrawBackground(&panel);
    page->DrawControls(&panel);
  }
  panel.BltTo(m_backBuffer->GetDC(), g.panel.left, g.panel.top);
}

void CDlgHMIExecute::Compose() {
  // Copying the whole background first wipes the previous frame, including the old status text and
  // icon.
  m_background->BltTo(m_backBuffer->GetDC(), 0, 0);
  ComposePanel();
  if (!m_frameShown) return;
  // In phase 0 the icon is left out and the plain bar shows through, which makes the blinking. The
  // offset selects the icon: status 2 starts at x = 64. The status must therefore stay between 0
  // and 2.
  if (m_blinkPhase == 1) {
    const CRect& icon = m_geometry.statusIcon;
    m_backBuffer->GetDC()->BitBlt(icon.left, icon.top, kWindowIconSize, kWindowIconSize, m_icons->GetDC(), m_status * kWindowIconSize, 0,
                                  SRCCOPY);
  }
  COM_GUI_EX::CGUIEXDC& back = *m_backBuffer;
  back.SetFont(CDesignManagement::GetInstance()->GetFaceName(), CParametersBase::GetInstance().Unscale(16));
  back.SetBrushColor(kWindowStatusInk);
  back.DrawText(m_statusText, &m_geometry.statusText, COM_GUI_EX::GUIEX_ALIGN_LEFT, true);
}

// The full frame is composed even when only a small area was invalidated; the paint context clips
// the copy to that area. The frame sink, if set, receives the finished buffer after the window has
// it.
void CDlgHMIExecute::OnPaint() {
  CPaintDC dc(this);
  Compose();
  m_backBuffer->BltTo(&dc, 0, 0);
  ++m_paints;
  if (m_frameSink) m_frameSink(*m_backBuffer);
}

// Reports the background as erased without drawing. OnPaint covers the window with a finished
// frame, and an erase before it would flicker.
BOOL CDlgHMIExecute::OnEraseBkgnd(CDC*) { return TRUE; }

POINT CDlgHMIExecute::PanelPoint(CPoint point) const {
  return POINT{point.x - m_geometry.panel.left, point.y - m_geometry.panel.top};
}

void CDlgHMIExecute::OnLButtonDown(UINT, CPoint point) {
  const POINT inPanel = PanelPoint(point);
  // PressAt is asked first, and the press is passed on only if it answers yes. Before the host has
  // started, a press in the panel is treated like one outside it.
  if (m_geometry.panel.PtInRect(point) && CHMIExecuteMG::GetInstance().IsStarted() && Screens().PressAt(inPanel)) {
    Screens().OnPress(inPanel);
    return;
  }
  // Anywhere else the borderless window moves with the mouse.
  PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
}

// Unlike the press, the release is forwarded without checking the panel, so a control pressed
// inside is also released when the mouse has moved off the panel.
void CDlgHMIExecute::OnLButtonUp(UINT, CPoint point) {
  if (!CHMIExecuteMG::GetInstance().IsStarted()) return;
  if (Screens().OnRelease(PanelPoint(point))) SetCursor(m_hand);
}

void CDlgHMIExecute::OnMouseMove(UINT, CPoint point) {
  if (!CHMIExecuteMG::GetInstance().IsStarted()) return;
  // While a control is held down the arrow stays and no hit test is made.
  if (Screens().GetPressedControl() != nullptr) {
    SetCursor(m_arrow);
    return;
  }
  SetCursor(Screens().HitTestOperable(PanelPoint(point)) ? m_hand : m_arrow);
}

// Other status values are ignored and leave the display as it is. If neither status nor text
// changed, nothing is repainted, so repeated reports cost little.
LRESULT CDlgHMIExecute::OnCommStatus(WPARAM wParam, LPARAM) {
  int status = m_status;
  if (wParam == CHMICommManager::kCommStatusError) {
    status = kStatusError;
  } else if (wParam == CHMICommManager::kCommStatusGood) {
    status = kStatusCommunicating;
  } else {
    return 0;
  }
  // An error names what does not answer, which may change while the status stays.
  const std::string text = CommStatusText(wParam, Master());
  if (status == m_status && m_statusText == text.c_str()) return 0;
  m_status = status;
  m_statusText = text.c_str();
  // Only the text is repainted at once; a changed icon follows with the next blink.
  if (m_frameShown) InvalidateRect(&m_geometry.statusText, FALSE);
  return 0;
}

// wParam tells which export ended, and so which path to name; other requests are ignored. lParam
// is 0 on success and otherwise the system error code, which is turned into readable text.
LRESULT CDlgHMIExecute::OnExportFinished(WPARAM wParam, LPARAM lParam) {
  const CString* path = wParam == CHMIExecuteLogicProcess::kRequestSavedExport  ? &m_savedExportPath
                        : wParam == CHMIExecuteLogicProcess::kRequestPageExport ? &m_pageExportPath
                                                                                : nullptr;
  if (path == nullptr) return 0;
  if (lParam != 0) {
    // The file that could not be written and why; the last export there is still whole.
    CString message;
    message.Format(SimulationText(kWindowExportFailedText), path->GetString(),
                   platform::LastErrorText(static_cast<DWORD>(lParam)).c_str());
    AfxMessageBox(message, MB_OK | MB_ICONERROR);
    return 0;
  }
  CString message(SimulationText(kWindowExportDoneText));
  message += *path;
  AfxMessageBox(message, MB_OK);
  return 0;
}

// Stops the workers in the same order as OnDestroy but leaves the window, its timers and the
// project in place.
void CDlgHMIExecute::StopWorkersForSessionEnd() {
  Logic().Stop();
  Printing().Stop();
  Master().Stop();
}

// The timers go first so that no further tick can reach a page or surface while they are being
// taken down.
void CDlgHMIExecute::OnDestroy() {
  KillTimer(kStartTimer);
  KillTimer(kTickTimer);
  // Each stop waits until its worker has let go of the project and its pages.
  Logic().Stop();
  // The logic holds a pointer to the printing worker. It is cleared only after the logic has
  // stopped, and before printing itself is stopped.
  Logic().SetPrinting(nullptr);
  Printing().Stop();
  Printing().SetNotifyWindow(nullptr);
  Clock().SetRunning(false);
  Master().Stop();
  if (CMQTTDataTransMG* link = CMQTTDataTransMG::GetInstance()) link->Disconnect();
  Master().SetNotifyWindow(nullptr);
  Logic().SetNotifyWindow(nullptr);
  Screens().SetMainWindow(nullptr);
  m_background.reset();
  m_backBuffer.reset();
  m_panelSurface.reset();
  m_icons.reset();
  CControlBase::SetRuntimeLookup(nullptr);
  // The control list, plan and jobs are emptied after the workers have stopped and before the
  // project is freed, so that none of them is left holding entries for a project that is gone.
  Master().GetControlsCommMG()->Clear();
  Master().ClearPlan();
  Logic().ClearJobs();
  CHMIExecuteMG& host = CHMIExecuteMG::GetInstance();
  // The screens drop the project only if it is the host's own, which is freed next. A different
  // project set there is left alone.
  if (Screens().GetProject() == host.GetProject()) Screens().SetProject(nullptr);
  host.FreeProject();
  CDialog::OnDestroy();
}
