/*
 * Runs the main dialog, whose step buttons read the port text, hand the current transport to the
 * session and start one operation there. RefreshPortList decides between the USB and the serial
 * transport. In mass production a timer calls the same button handlers through a small state
 * machine, which learns the outcome from the status code in the shared values. The session works
 * with the handles of the dialog's controls, so it is created after they are attached and released
 * when the window is destroyed.
 */
#include "ivrana/ivranadlg/IvranaDlg.h"

#include <cstdio>
#include <cstring>

#include "ivrana/DeviceModels.h"
#include "ivrana/IapSession.h"
#include "ivrana/IapSharedValues.h"
#include "ivrana/LoaderValues.h"
#include "ivrana/SystemDevUsbMG.h"
#include "ivrana/ivranadlg/AboutDlg.h"
#include "ivrana/ivranadlg/FirmwareCatalogue.h"
#include "ivrana/ivranadlg/ToolResources.h"
#include "platform/framework/WinApp.h"
#include "platform/ui/ButtonControl.h"
#include "platform/ui/ComboBoxControl.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Icon.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuApi.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PaintDC.h"
#include "platform/ui/QueryDragIcon.h"
#include "platform/win/CodePage.h"
#include "platform/win/Locale.h"
#include "platform/win/PathApi.h"
#include "platform/win/Resources.h"

namespace ivrana {

namespace {

constexpr char kTitle[] = "Download software for Zezo ZOV";
constexpr char kNoSuchFeature[] = "你太调皮了,说了没有这个功能的吗！";
constexpr char kNoForcedDefault[] = "此版无强制默认";
// Asked before a person's close stops a firmware write (UTF-8), in the language of the desktop.
constexpr char kCloseDuringWrite[] =
    "Firmware is being written to the device. Closing now stops the write and leaves the device without a "
    "whole program: it must be written again before it can run.\n\nStop the write and close?";
constexpr char kCloseDuringWriteChinese[] =
    "正在向设备写入固件。现在关闭会中断写入，设备中的程序将不完整，须重新写入后才能运行。\n\n中断写入并关闭吗？";
// The embedded images are BIN resources 301 to 308, in the order of the image table.
constexpr UINT kFirstImageResource = 301;

// The controls the cycle locks while it runs, as the person must not start steps of their own.
constexpr int kStepControls[] = {1019, 1020, 1018, 1017, 1003, 1002, 1031, 1005, 1004};

// Where each visible control goes, in layout units (the rich edit's size / 461 × 281).
struct Place {
  // The id selects the control; positions and sizes are turned into pixels by ArrangeControls.
  int id;
  int x, y, width, height;
};
// The status line has two lines and the description the room of the longest model name, so
// that every text they show is seen whole.
constexpr Place kPlaces[] = {
    {1006, 10, 8, 370, 200},  {1029, 392, 10, 70, 18},  {1023, 10, 44, 40, 18},    {1002, 52, 40, 170, 200},
    {1036, 230, 42, 60, 18},  {1030, 296, 44, 166, 18}, {1019, 10, 72, 104, 26},   {1020, 126, 72, 104, 26},
    {1018, 242, 72, 104, 26}, {1017, 358, 72, 104, 26}, {1022, 10, 112, 56, 18},   {1015, 68, 112, 394, 36},
    {1010, 10, 156, 452, 16},
};
// Size of the client area in the same units. Apart from the combo boxes, whose height of 200 takes
// in the drop-down list, the controls end at 462 across and 172 down, leaving margins of 8 and 10.
constexpr int kLayoutWidth = 470;
constexpr int kLayoutHeight = 182;
// Hidden at start by ArrangeControls; the log, 1011, is among them although its size sets the
// scale.
constexpr int kFileModeControls[] = {1011, 1009, 1014, 1000, 1001, 1007, 1012, 1013, 1016, 1024, 1025, 1026};

std::string Ansi(const std::string& utf8) { return platform::Utf8ToAnsi(utf8); }

}  // namespace

// Opening the port list and choosing from it share one handler, because RefreshPortList both
// rebuilds the list and applies the chosen entry.
BEGIN_MESSAGE_MAP(CIvranaDlg, CDialog)
ON_WM_SYSCOMMAND()
ON_WM_CLOSE()
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
ON_WM_DEVICECHANGE()
ON_BN_CLICKED(1001, OnNoSuchFeature)
ON_BN_CLICKED(1007, OnNoSuchFeature)
ON_BN_CLICKED(1012, OnNoSuchFeature)
ON_BN_CLICKED(1013, OnNoSuchFeature)
ON_BN_CLICKED(1016, OnNoSuchFeature)
ON_WM_DROPFILES()
ON_BN_CLICKED(1017, OnBnClickedStop)
ON_WM_DESTROY()
ON_BN_CLICKED(1018, OnBnClickedToApp)
ON_BN_CLICKED(1019, OnBnClickedToDownload)
ON_BN_CLICKED(1020, OnBnClickedFirmware)
ON_BN_CLICKED(1029, OnBnClickedMassProduction)
ON_WM_TIMER()
ON_CBN_SELCHANGE(1005, OnStationChanged)
ON_BN_CLICKED(1036, OnBnClickedManualMode)
ON_CBN_DROPDOWN(1002, RefreshPortList)
ON_CBN_SELCHANGE(1002, RefreshPortList)
ON_CBN_SELCHANGE(1006, OnNothing)
ON_CBN_SELCHANGE(1003, OnNothing)
ON_CBN_SELCHANGE(1004, OnStampingSelectorChanged)
END_MESSAGE_MAP()

CIvranaDlg::CIvranaDlg(CWnd* parent) : CDialog(kTemplateId, parent) {
  if (const LPCDLGTEMPLATE handed = ToolDialogTemplate(kTemplateId)) InitModalIndirect(handed, parent);
  // The tool's own icon, from its resources.
  m_hIcon = ::LoadIconA(AfxGetInstanceHandle(), MAKEINTRESOURCE(kIconId));
}

CIvranaDlg::~CIvranaDlg() {
  // A dialog destroyed without its window's destroy message still stops the session first.
  m_session.reset();
}

void CIvranaDlg::DoDataExchange(CDataExchange* exchange) {
  CDialog::DoDataExchange(exchange);
  DDX_Control(exchange, 1011, m_log);
  DDX_Control(exchange, 1002, m_port);
  DDX_Control(exchange, 1015, m_status);
  DDX_Control(exchange, 1009, m_address);
  DDX_Control(exchange, 1014, m_length);
  DDX_Control(exchange, 1000, m_filePath);
  DDX_Control(exchange, 1010, m_progress);
  DDX_Control(exchange, 1013, m_write);
  // The labels have consecutive ids, 1022 to 1026, for entries 0 to 4.
  for (int i = 0; i < 5; ++i) DDX_Control(exchange, 1022 + i, m_labels[i]);
  DDX_Control(exchange, 1019, m_toDownload);
  DDX_Control(exchange, 1012, m_read);
  DDX_Control(exchange, 1018, m_toApp);
  DDX_Control(exchange, 1017, m_stop);
  DDX_Control(exchange, 1016, m_hex);
  DDX_Control(exchange, 1007, m_load);
  DDX_Control(exchange, 1001, m_browse);
  DDX_Control(exchange, 1020, m_firmware);
  DDX_Control(exchange, 1027, m_version);
  DDX_Control(exchange, 1003, m_parameterSets);
  DDX_Control(exchange, 1029, m_cycle);
  DDX_Control(exchange, 1030, m_description);
  DDX_Control(exchange, 1005, m_station);
  DDX_Control(exchange, 1031, m_forceDefaults);
  DDX_Control(exchange, 1004, m_stampingSelector);
  DDX_Control(exchange, 1006, m_catalogue);
  DDX_Control(exchange, 1036, m_manual);
}

BOOL CIvranaDlg::OnInitDialog() {
  // Has to come first: it runs the data exchange that attaches the control members used from here
  // on.
  CDialog::OnInitDialog();
  AddAboutItem();
  SetIcon(m_hIcon, TRUE);
  SetIcon(m_hIcon, FALSE);
  m_description.ShowWindow(SW_HIDE);

  // Asks for messages about HID devices coming and going. The returned handle is kept, as
  // OnDestroy needs it to end the registration.
  DEV_BROADCAST_DEVICEINTERFACE filter{};
  filter.dbcc_size = sizeof filter;
  filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
  filter.dbcc_classguid = GUID_DEVINTERFACE_HID;
  m_deviceNotification = RegisterDeviceNotification(m_hWnd, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);

  m_address.SetWindowText("0");
  m_length.SetWindowText("10000");
  m_cycle.SetWindowText("MAN");

  ArrangeControls();
  m_station.ShowWindow(SW_HIDE);
  m_forceDefaults.ShowWindow(SW_HIDE);
  m_forceDefaults.SetCheck(BST_CHECKED);

  FillParameterSets();
  FillStations();

  // The session receives window handles, so the controls must exist by now, and it must itself
  // exist before RefreshPortList can give it a panel's path.
  m_session = std::make_unique<CIapSession>(m_hWnd, m_progress.m_hWnd, m_status.m_hWnd, m_log.m_hWnd,
                                            m_address.m_hWnd);
  CIapSharedValues::Instance().iapBaudRate = 38400;

  m_manual.SetWindowText("Auto");
  m_manual.SetCheck(BST_UNCHECKED);
  // Called directly to bring the catalogue into line with the unchecked button, as changing the
  // check by code sends no click.
  OnBnClickedManualMode();
  m_forceDefaults.SetCheck(BST_CHECKED);

  FillCatalogue();
  // Needs the filled catalogue to select a row in, and follows the manual mode call above, which
  // would otherwise undo its "Manual" state.
  ApplyFileNameRule();
  m_parameterSets.ShowWindow(SW_HIDE);
  m_version.ShowWindow(SW_HIDE);
  m_stampingSelector.ShowWindow(SW_HIDE);

  SetWindowText(kTitle);
  SetCaptions();
  RefreshPortList();
  // RefreshPortList only chooses the transport; without this call the session would not hear of it
  // until the first step.
  HandTransportToSession();
  return TRUE;
}

// Does nothing when the text resource is absent, so the system menu gets no empty entry.
void CIvranaDlg::AddAboutItem() {
  char text[128] = {};
  ::LoadStringA(nullptr, 101, text, sizeof text);
  const HMENU menu = ::GetSystemMenu(m_hWnd, FALSE);
  if (!menu || text[0] == 0) return;
  ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  ::AppendMenuA(menu, MF_STRING, kAboutCommand, text);
}

void CIvranaDlg::ArrangeControls() {
  // Measured while the log still has its template size, which makes the layout follow the font and
  // scaling of the desktop. A log 922 pixels wide gives 2 pixels per unit, so a button of 104
  // units becomes 208 wide.
  CRect logPlace;
  m_log.GetWindowRect(&logPlace);
  const double unitX = logPlace.Width() / 461.0;
  const double unitY = logPlace.Height() / 281.0;
  // Adding a half before the cut rounds to the nearest pixel.
  auto scaleX = [unitX](int units) { return static_cast<int>(units * unitX + 0.5); };
  auto scaleY = [unitY](int units) { return static_cast<int>(units * unitY + 0.5); };
  for (int id : kFileModeControls) ::ShowWindow(::GetDlgItem(m_hWnd, id), SW_HIDE);
  for (const Place& place : kPlaces)
    ::MoveWindow(::GetDlgItem(m_hWnd, place.id), scaleX(place.x), scaleY(place.y), scaleX(place.width),
                 scaleY(place.height), TRUE);
  // The window around the compact client area.
  CRect window, client;
  GetWindowRect(&window);
  GetClientRect(&client);
  // The difference between window and client is the frame: with a window of 500 and a client of
  // 484, 16 pixels are added to the scaled width.
  const int width = scaleX(kLayoutWidth) + window.Width() - client.Width();
  const int height = scaleY(kLayoutHeight) + window.Height() - client.Height();
  MoveWindow(window.left, window.top, width, height);
  // Centred again at its compact size, as the template centred it at its full one.
  CenterWindow();
}

void CIvranaDlg::FillParameterSets() {
  std::memset(m_parameterIndex, 0, sizeof m_parameterIndex);
  // Only the third family holds sets in this tool; their numbers go beside the items.
  for (const ParameterSetItem& item : ParameterSetItems()) {
    const int position = m_parameterSets.AddString(Ansi(item.text).c_str());
    // Filed under the position AddString reports, so an item the list refuses leaves no number
    // behind. Positions beyond 999 are not recorded.
    if (position >= 0 && position < 1000) m_parameterIndex[2][position] = static_cast<WORD>(item.setNumber);
  }
  m_parameterSets.SetCurSel(0);
}

void CIvranaDlg::FillStations() {
  for (const std::string& item : StationItems()) m_station.AddString(Ansi(item).c_str());
  m_station.SetCurSel(0);
}

void CIvranaDlg::FillCatalogue() {
  // Added in row order because the list index is used as the row number, both by ApplyFileNameRule
  // and by OnBnClickedToDownload; a sorted list would break that.
  for (int row = 0; row < kCatalogueRows; ++row) m_catalogue.AddString(Ansi(CatalogueRow(row)).c_str());
  m_catalogue.SetCurSel(0);
}

// Lets a copy of the tool be tied to one firmware by its name: a file ending in "117.exe" selects
// row 117 and locks the choice. A path already set in m_programPath is used in place of the
// running program's own.
void CIvranaDlg::ApplyFileNameRule() {
  std::string path = m_programPath;
  if (path.empty()) {
    char own[4096] = {};
    ::GetModuleFileNameA(nullptr, own, sizeof own);
    path = own;
  }
  const int row = CatalogueRowOfFileName(path);
  if (row < 0) return;
  m_catalogue.SetCurSel(row);
  m_manual.SetWindowText("Manual");
  m_manual.SetCheck(BST_CHECKED);
  m_catalogue.EnableWindow(FALSE);
  m_manual.EnableWindow(FALSE);
  // Remembers the lock, so that OnBnClickedMassProduction does not enable the catalogue and the
  // mode button again when the cycle ends.
  m_catalogueChoice = false;
  m_parameterSets.EnableWindow(FALSE);
}

void CIvranaDlg::SetCaptions() {
  SetDlgItemText(1023, "PORT");
  SetDlgItemText(1019, "TO DOWM");
  SetDlgItemText(1020, "Firmware");
  SetDlgItemText(1018, "TO APP");
  SetDlgItemText(1017, "STOP");
  SetDlgItemText(1022, "Massage:");
}

CString CIvranaDlg::PortText() const {
  CString text;
  m_port.GetWindowText(text);
  return text;
}

// Called at the start of a step, so a link chosen since the last one takes effect before the
// operation begins.
void CIvranaDlg::HandTransportToSession() {
  if (m_session) m_session->SelectTransport(m_transport, m_usb);
}

// Attached panels go before COM ports, which are listed only when the refresh finds no panel. The
// transport and its USB flag are set together with the list, so that they match what it shows.
void CIvranaDlg::RefreshPortList() {
  // Taken before the list is emptied. It is -1 when nothing was selected, which later becomes the
  // first item.
  int remembered = m_port.GetCurSel();
  m_port.ResetContent();
  CSystemDevUsbMG& panels = CSystemDevUsbMG::Instance();
  panels.Refresh();
  if (panels.GetCount() > 0) {
    CStringArray paths;
    panels.CopyPaths(paths);
    for (int i = 0; i < static_cast<int>(paths.GetSize()); ++i) {
      CString name;
      CSystemDevUsbMG::GetDisplayName(paths[i], name);
      char item[512];
      // Panels are numbered from 1 for the reader while the list counts from 0. A name too long
      // for the buffer is cut, not overrun.
      std::snprintf(item, sizeof item, "Orvalen USB #%d [%s]", i + 1, name.GetString());
      m_port.AddString(item);
    }
    if (remembered < 0) remembered = 0;
    panels.Select(remembered);
    // The panel goes to the transport through the session, which hands it over only while
    // the master is idle: the list may be refreshed while a transaction runs.
    if (m_session) m_session->SetDevicePath(panels.GetSelectedPath());
    m_port.SetCurSel(remembered);
    m_transport = &m_usbDrive;
    m_usb = 1;
  } else {
    m_serial.FillPortList(m_port);
    if (remembered < 0) remembered = 0;
    m_port.SetCurSel(remembered);
    m_transport = &m_serial;
    m_usb = 0;
  }
  m_status.SetWindowText(PortText());
}

void CIvranaDlg::OnBnClickedStop() {
  // Pressed while an operation runs: it only stops it. The link stays the one in use until the
  // port has been closed, so that the close reaches the port that is open.
  if (!m_session) return;
  m_session->Abort();
}

void CIvranaDlg::OnBnClickedToDownload() {
  if (!m_session) return;
  const CString port = PortText();
  HandTransportToSession();
  // Three things must hold for the HMI switch: a USB link, manual mode, and row 0, the panels' HMI
  // firmware. In all other cases, automatic mode included, the general way into download mode is
  // taken.
  if (m_usb && m_manual.GetCheck() == BST_CHECKED && m_catalogue.GetCurSel() == 0)
    m_session->SwitchToHmiProgram(port);
  else
    m_session->EnterDownloadMode(port);
}

bool CIvranaDlg::LoadImage(int number, DWORD& length) {
  // Image 1 is resource 301 and image 8 is resource 308.
  const HRSRC found = ::FindResourceA(nullptr, MAKEINTRESOURCE(kFirstImageResource + number - 1), "BIN");
  if (!found) return false;
  const auto* bytes = static_cast<const BYTE*>(::LockResource(::LoadResource(nullptr, found)));
  length = ::SizeofResource(nullptr, found);
  if (!bytes || length == 0) return false;
  // The images are stored plain: unscrambling them is the identity.
  m_image.assign(bytes, bytes + length);
  return true;
}

void CIvranaDlg::OnBnClickedFirmware() {
  if (!m_session) return;
  const CString port = PortText();
  HandTransportToSession();
  // Zeroed, so that words ChipInfo does not fill read as 0 and not as leftover stack content.
  WORD chip[kChipInfoCount] = {};
  m_session->ChipInfo(chip);
  const int image = FirmwareImageFor(DeviceType(chip[kChipTypeWord]), chip[kChipVersion], chip[kChipSubType]);
  DWORD length = 0;
  // No image for the device, or none carried for it: the button does nothing.
  if (image == 0 || !LoadImage(image, length)) return;
  m_session->DownloadFirmware(port, m_image.data(), length);
}

// With forced defaults the launch value depends on the identified device; without them it is the
// second value. It must be set before LaunchApplication is called.
void CIvranaDlg::OnBnClickedToApp() {
  if (!m_session) return;
  const CString port = PortText();
  HandTransportToSession();
  if (m_forceDefaults.GetCheck() == BST_CHECKED) {
    WORD chip[kChipInfoCount] = {};
    m_session->ChipInfo(chip);
    const LaunchChoice choice =
        ChooseLaunchValue(chip[kChipVersion], DeviceType(chip[kChipTypeWord]), chip[kChipSubType]);
    // The description line is shown only during mass production, so this note is not seen after a
    // single launch by hand.
    if (choice.noForcedDefault) m_description.SetWindowText(Ansi(kNoForcedDefault).c_str());
    // Where no value is settled the session keeps the one it holds (the second one at first).
    if (choice.chosen) m_session->SetLaunchCode(choice.value);
  } else {
    m_session->SetLaunchCode(kLaunchValueSecond);
  }
  m_session->LaunchApplication(port);
}

// The button's check is the state, and its text and the catalogue follow it. The selected row
// stays as it is when the catalogue is locked.
void CIvranaDlg::OnBnClickedManualMode() {
  if (m_manual.GetCheck() == BST_CHECKED) {
    m_manual.SetWindowText("Manual");
    m_catalogue.EnableWindow(TRUE);
    return;
  }
  m_manual.SetCheck(BST_UNCHECKED);
  m_manual.SetWindowText("Auto");
  m_catalogue.EnableWindow(FALSE);
}

void CIvranaDlg::EnableCycleControls(BOOL enable) {
  for (int id : kStepControls) ::EnableWindow(::GetDlgItem(m_hWnd, id), enable);
}

// Called for both directions of the button. Switching on locks the manual controls before the
// timer starts, so that no click can mix with a step of the cycle.
void CIvranaDlg::OnBnClickedMassProduction() {
  CIapSharedValues& shared = CIapSharedValues::Instance();
  if (m_cycle.GetCheck() == BST_CHECKED) {
    m_cycle.SetWindowText("AUTO");
    EnableCycleControls(FALSE);
    m_manual.EnableWindow(FALSE);
    m_catalogue.EnableWindow(FALSE);
    // A new cycle starts at the beginning, wherever the previous one was stopped.
    m_cycleState = 1;
    shared.massProduction = 1;
    // With a period of 0 no timer is started, and the cycle does not advance by itself.
    if (m_cyclePeriodMs) SetTimer(kCycleTimer, m_cyclePeriodMs, nullptr);
    m_description.ShowWindow(SW_SHOW);
    return;
  }
  // The timer goes first, so that it starts no further step after the running one has been stopped
  // below.
  KillTimer(kCycleTimer);
  m_cycle.SetWindowText("MAN");
  EnableCycleControls(TRUE);
  if (m_catalogueChoice) {
    m_manual.EnableWindow(TRUE);
    m_catalogue.EnableWindow(TRUE);
  }
  OnBnClickedStop();
  shared.massProduction = 0;
  m_description.ShowWindow(SW_HIDE);
  const bool manual = m_manual.GetCheck() == BST_CHECKED;
  // The catalogue was enabled above regardless of the mode; in automatic mode it has to be locked
  // again.
  if (!manual) m_catalogue.EnableWindow(FALSE);
  if (manual && m_catalogueChoice) m_catalogue.EnableWindow(TRUE);
}

// One tick of waiting for a status code. The count is compared before it is raised, so a threshold
// of 3 moves on at the fourth match. Matches need not be consecutive, since a miss does not clear
// them. Once misses exceed kCycleFailureLimit the cycle goes back to state 1.
void CIvranaDlg::CountTowards(BYTE awaited, WORD threshold, DWORD next) {
  if (CIapSharedValues::Instance().statusCode.load() == awaited) {
    if (m_cycleSuccesses >= threshold) m_cycleState = next;
    ++m_cycleSuccesses;
    return;
  }
  ++m_cycleFailures;
  if (m_cycleFailures > kCycleFailureLimit) m_cycleState = 1;
}

// Each tick performs one state. States 4, 3, 5 and 6 start an operation, and each is followed by a
// waiting state, 10, 9, 11 and 12, which awaits status 1, 2, 3 and 4. The round runs 4, 10, 3, 9,
// 5, 11, 6, 12 and then 4 again for the next device, without passing through 1.
void CIvranaDlg::CycleStep() {
  switch (m_cycleState) {
    case 1:
      m_cycleFailures = 0;
      m_cycleState = 4;
      break;
    case 4:
      OnBnClickedToDownload();
      m_cycleState = 10;
      // Cleared on entering a waiting state, so that counts of the previous one do not shorten it.
      m_cycleSuccesses = m_cycleFailures = 0;
      break;
    case 10:
      CountTowards(1, 3, 3);
      break;
    case 3:
      m_description.SetWindowText(Ansi(CIapSharedValues::Instance().Description()).c_str());
      // Starts nothing when no image fits the device. State 9 is entered all the same and ends by
      // its counts, usually by too many misses.
      OnBnClickedFirmware();
      m_cycleState = 9;
      m_cycleSuccesses = m_cycleFailures = 0;
      break;
    case 9:
      // While chunks are written the download is neither done nor failing.
      if (CIapSharedValues::Instance().statusCode.load() != 6) CountTowards(2, 5, 5);
      break;
    case 5:
      OnBnClickedToApp();
      m_cycleState = 11;
      m_cycleSuccesses = m_cycleFailures = 0;
      break;
    case 11:
      // With m_launchWait set, the launched status must be seen on 41 ticks, otherwise on 6,
      // before the test begins.
      CountTowards(3, m_launchWait ? 40 : 5, 6);
      break;
    case 6:
      if (m_session) m_session->StartMeterChangeTest(PortText());
      m_cycleState = 12;
      m_cycleSuccesses = m_cycleFailures = 0;
      break;
    case 12:
      // Success leads to state 4 and not 1: the cycle turns straight to the next device.
      CountTowards(4, 6, 4);
      break;
    default:
      break;
  }
}

void CIvranaDlg::OnTimer(UINT_PTR id) {
  if (id == kCycleTimer) CycleStep();
  CDialog::OnTimer(id);
}

void CIvranaDlg::OnSysCommand(UINT id, LPARAM lParam) {
  // Windows uses the low four bits of a system command for itself, so they are masked off before
  // comparing.
  if ((id & 0xFFF0) == kAboutCommand) {
    CAboutDlg about(this);
    about.DoModal();
    return;
  }
  // The close button, Alt+F4 and the system menu's Close: a person's close.
  if ((id & 0xFFF0) == SC_CLOSE && !MayCloseNow()) return;
  CDialog::OnSysCommand(id, lParam);
}

// The Enter key can end a dialog through here without a system command, so the question has to be
// asked here too.
void CIvranaDlg::OnOK() {
  if (MayCloseNow()) CDialog::OnOK();
}

// The same holds for the Escape key, which arrives as Cancel.
void CIvranaDlg::OnCancel() {
  if (MayCloseNow()) CDialog::OnCancel();
}

// Ends the dialog directly and not by way of OnCancel: a person's close has already been answered
// in OnSysCommand and would be asked about twice. A close message sent by a program is therefore
// not held up by a question.
void CIvranaDlg::OnClose() { EndDialog(IDCANCEL); }

bool CIvranaDlg::MayCloseNow() {
  // The question is put only while a download command is current. A hidden window does not ask, as
  // nobody could answer.
  if (!m_session || m_session->CommandWord() != IAP_CMD_DOWNLOAD || !IsWindowVisible()) return true;
  const bool chinese = GetThreadUILanguage() == LANG_CHINESE_SIMPLIFIED;
  const int answer = ::MessageBoxA(m_hWnd, Ansi(chinese ? kCloseDuringWriteChinese : kCloseDuringWrite).c_str(), kTitle,
                                MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2);
  if (answer != IDYES) return false;
  // The write may have ended while the question was open: only a running one is stopped.
  if (!m_session->IsIdle()) m_session->Abort();
  return true;
}

void CIvranaDlg::OnPaint() {
  if (!IsIconic()) {
    CDialog::OnPaint();
    return;
  }
  // A minimised window gets its icon drawn by hand in the middle. The added 1 rounds the half up:
  // a client 35 wide puts the icon at 2.
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  const int size = 32;
  ::DrawIcon(dc.GetSafeHdc(), (client.Width() - size + 1) / 2, (client.Height() - size + 1) / 2, m_hIcon);
}

HCURSOR CIvranaDlg::OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(m_hIcon); }

// The notification is accepted without rebuilding the port list; that happens when the list is
// opened.
BOOL CIvranaDlg::OnDeviceChange(UINT, DWORD_PTR) { return TRUE; }

void CIvranaDlg::OnNoSuchFeature() { m_status.SetWindowText(Ansi(kNoSuchFeature).c_str()); }

// A dropped file is answered like the file buttons, with the notice in the status line, and is not
// loaded.
void CIvranaDlg::OnDropFiles(HDROP drop) {
  OnNoSuchFeature();
  CDialog::OnDropFiles(drop);
}

void CIvranaDlg::OnStationChanged() {
  // Any station but item 0 switches forced defaults on. Going back to item 0 does not switch them
  // off.
  if (m_station.GetCurSel() != 0) m_forceDefaults.SetCheck(BST_CHECKED);
}

void CIvranaDlg::OnStampingSelectorChanged() {
  // With nothing selected the index is -1, which is stored as 65535.
  CIapSharedValues::Instance().stampingSelector = static_cast<WORD>(m_stampingSelector.GetCurSel());
}

// The timer is stopped before the session goes, so no cycle step comes in between. The child
// controls still exist at this message, which lets the session end while the handles it was given
// are valid.
void CIvranaDlg::OnDestroy() {
  CDialog::OnDestroy();
  if (m_deviceNotification) {
    UnregisterDeviceNotification(m_deviceNotification);
    // Cleared so that the registration cannot be ended twice.
    m_deviceNotification = nullptr;
  }
  KillTimer(kCycleTimer);
  m_session.reset();
}

}  // namespace ivrana
