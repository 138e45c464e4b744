/*
 * Builds the controls of all connection pages once and then only switches which of them are
 * visible, so what was entered on a page survives a change of type. FillChoices loads the controls
 * from the caller's pointers, OnTypeChanged shows the current page and has PaintPage redraw its
 * labels into m_surface, and OnOK is where the pointers are written. The pass-through choice and
 * the keys live in members instead: the caller hands them over before the dialog opens and fetches
 * them afterwards. A connection test answers later, through one of two window messages.
 */
#include "simulation/SettingDlg.h"

#include <algorithm>
#include <cstdlib>

#include "cloud/MQTTDataTransMG.h"
#include "foundation/common/HADEXSerialAttri.h"
#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/gui/DesignManagement.h"
#include "foundation/gui/GUIEXDC.h"
#include "foundation/gui/GUIEXSmoothBtn.h"
#include "platform/io/SerialPort.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/EditControl.h"
#include "platform/ui/IPAddressControl.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PaintDC.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowMessages.h"
#include "simulation/SimulationDialogLook.h"

namespace {

// The position in this table is the connection type itself, because the list's selection is used
// directly as kSerial, kUsb, kKLNet or kTcp. Reordering it would change the meaning of stored
// types.
constexpr UINT kSettingTypeTexts[4] = {11903, 11902, 11905, 11921};
constexpr UINT kSettingDeviceLabel = 10406;
constexpr UINT kSettingStationLabel = 10405;
// Same order as m_serialLists: label i stands beside list i.
constexpr UINT kSettingSerialLabels[5] = {10201, 10202, 10203, 10204, 10205};
constexpr UINT kSettingPassthroughLabel = 10304;
constexpr UINT kSettingKeyLabel = 10305;
constexpr UINT kSettingTestLabel = 10303;
constexpr UINT kSettingAddressLabel = 11922;
constexpr UINT kSettingTcpPortLabel = 11923;
// Entry 0 is the built-in choice; OnOK and OnPassthroughTypeChanged test for index 0.
constexpr UINT kSettingPassthroughTexts[2] = {10301, 10302};
constexpr UINT kSettingSeveralStationsText = 10126;
constexpr UINT kSettingGoText = 10306;
constexpr UINT kSettingOkText = 10101;
constexpr UINT kSettingCancelText = 10106;
constexpr UINT kSettingEnterKeyText = 11906;
constexpr UINT kSettingConnectedText = 11907;
constexpr UINT kSettingTestFailedText = 11912;

constexpr int kSettingBaudRates[] = {2400, 4800, 9600, 14400, 19200, 38400, 56000, 57600, 115200};
constexpr int kSettingDataBits[] = {5, 6, 7, 8};
constexpr int kSettingParityCount = 5;
// The serial attributes receive the index and not the text: "1.5" is stored as 1 and "2" as 2. New
// entries therefore belong at the end.
constexpr const char* kSettingStopBits[] = {"1", "1.5", "2", "2.5"};

constexpr int kSettingWidth = 260;
constexpr int kSettingHeight = 290;
constexpr int kSettingMargin = 16;
constexpr int kSettingLabelWidth = 96;
constexpr int kSettingRowTop = 14;
constexpr int kSettingRowPitch = 30;
constexpr int kSettingRowHeight = 24;
constexpr int kSettingListDrop = 160;
constexpr int kSettingGoWidth = 60;
constexpr int kSettingButtonWidth = 76;
constexpr int kSettingButtonHeight = 28;
constexpr int kSettingStationCharacters = 3;
constexpr int kSettingTcpPortCharacters = 5;

int SettingScale(int n) { return CParametersBase::GetInstance().Scale(n); }
LPCSTR SettingText(UINT id) { return CLanguage::GetInstance().LoadText(id); }

CString WindowTextOf(CWnd& window) {
  CString text;
  window.GetWindowText(text);
  return text;
}

// Without an exact match the selection stays as it was, which lets callers select a default first
// and then try the stored value.
void SelectText(CComboBox& list, LPCSTR text) {
  const int found = list.FindStringExact(-1, text);
  if (found >= 0) list.SetCurSel(found);
}

// Reads the number from the chosen entry's text, so "9600" gives 9600. With nothing selected the
// fallback is returned, which OnOK uses to keep the present setting.
int ChosenNumber(CComboBox& list, int fallback) {
  const int chosen = list.GetCurSel();
  if (chosen < 0) return fallback;
  CString text;
  list.GetLBText(chosen, text);
  return std::atoi(text);
}

}  // namespace

BEGIN_MESSAGE_MAP(CSettingDlg, CDialog)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_CBN_SELCHANGE(CSettingDlg::kTypeId, OnTypeChanged)
  ON_CBN_SELCHANGE(CSettingDlg::kPassthroughId, OnPassthroughTypeChanged)
  ON_BN_CLICKED(CSettingDlg::kTestId, OnTestConnection)
  ON_MESSAGE(UWM_MQTT_TEST_OK, OnTestAnswered)
  ON_MESSAGE(UWM_MQTT_TEST_TIMEOUT, OnTestTimedOut)
END_MESSAGE_MAP()

CSettingDlg::CSettingDlg(int* type, COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri* serial, int* station,
                         int singleStation, BYTE* address, WORD* port, CWnd* parent)
    : CDialog(kTemplateId, parent),
      m_type(type),
      m_serial(serial),
      m_station(station),
      m_singleStation(singleStation),
      m_address(address),
      m_port(port) {}

// Defined here because the header only forward-declares the classes held by unique_ptr, and
// destroying them needs the complete types.
CSettingDlg::~CSettingDlg() = default;

// Copies the keys, so the caller's array may change afterwards. FillChoices reads them while the
// dialog opens; a later call would not reach the controls.
void CSettingDlg::SetPassthroughState(int builtIn, const CStringArray& keys) {
  m_builtIn = builtIn;
  m_keys.RemoveAll();
  for (INT_PTR i = 0; i < keys.GetSize(); ++i) m_keys.Add(keys[i]);
}

void CSettingDlg::GetPassthroughState(int& builtIn, CStringArray& keys) const {
  builtIn = m_builtIn;
  keys.RemoveAll();
  for (INT_PTR i = 0; i < m_keys.GetSize(); ++i) keys.Add(m_keys[i]);
}

void CSettingDlg::EnumerateComPorts(CComboBox& list) {
  // Taken before ResetContent empties the list, so the port shown can be selected again below.
  const CString shown = WindowTextOf(list);
  list.ResetContent();
  for (const platform::io::SerialPortName& port : platform::io::CSerialPort::ListPorts()) {
    CString name;
    name.Format("COM%d", port.number);
    // A port number reported twice is listed once.
    if (list.FindStringExact(-1, name) < 0) list.AddString(name);
  }
  if (list.GetCount() == 0) {
    for (int number = 1; number <= kFallbackPortCount; ++number) {
      CString name;
      name.Format("COM%d", number);
      list.AddString(name);
    }
  }
  // The first entry is the fallback; the port shown before wins if it is still in the list.
  list.SetCurSel(0);
  if (!shown.IsEmpty()) SelectText(list, shown);
}

// The order matters. Removing the frame and sizing the window settle the client area that RowPlace
// measures, the controls must exist before they are filled, and OnTypeChanged reads the selection
// FillChoices made.
BOOL CSettingDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  simulation_dialog::MakeBorderless(*this);
  Place();
  CreateControls();
  FillChoices();
  OnTypeChanged();
  return TRUE;
}

// Half the height is enough for the printer's two rows: unscaled, the second ends at 14 + 30 + 24
// = 68, while the buttons start at about 145 - 40 = 105.
void CSettingDlg::Place() {
  simulation_dialog::PlaceAtAnchor(*this, SettingScale(kSettingWidth), SettingScale(m_printerMode ? kSettingHeight / 2 : kSettingHeight),
                                   m_anchorX, m_anchorY);
}

// The field area right of the labels. Unscaled, row 2 starts at 14 + 2 * 30 = 74, ends at 98 and
// has its left edge at 16 + 96 = 112. PaintPage uses the same row formula, so labels and fields
// move together.
CRect CSettingDlg::RowPlace(int row) const {
  CRect client;
  GetClientRect(&client);
  const int top = SettingScale(kSettingRowTop + kSettingRowPitch * row);
  return CRect(SettingScale(kSettingMargin + kSettingLabelWidth), top, client.right - SettingScale(kSettingMargin),
               top + SettingScale(kSettingRowHeight));
}

// Fields of different pages share rows: the station, the pass-through list and the address all lie
// in row 1. Only the visibility set by OnTypeChanged keeps them apart, so a new field has to be
// added there too.
void CSettingDlg::CreateControls() {
  CDesignManagement* design = CDesignManagement::GetInstance();
  auto makeList = [&](std::unique_ptr<CComboBox>& list, UINT id, int row, DWORD kind) {
    list = std::make_unique<CComboBox>();
    CRect place = RowPlace(row);
    // A combo box's height at creation includes its opened list, so 160 units are added to the 24
    // of the row.
    place.bottom += SettingScale(kSettingListDrop);
    list->Create(WS_CHILD | WS_TABSTOP | WS_VSCROLL | kind, place, this, id);
    design->ApplyFont(list.get(), 0);
  };
  // In printer mode the port and baud rate come first; otherwise the type heads every page.
  const int serialRow = m_printerMode ? 0 : 2;
  makeList(m_typeList, kTypeId, 0, CBS_DROPDOWNLIST);
  m_stationEdit = std::make_unique<CEdit>();
  design->CreateNumberEdit(m_stationEdit.get(), RowPlace(1), kStationId, this, 1);
  m_stationEdit->LimitText(kSettingStationCharacters);
  design->ApplyFont(m_stationEdit.get(), 0);
  // The ids run from kPortId on and rely on kPortId to kStopBitsId being consecutive and in the
  // order of m_serialLists. Printer mode creates all five as well, but shows only the first two.
  for (int i = 0; i < 5; ++i)
    makeList(m_serialLists[i], kPortId + static_cast<UINT>(i), serialRow + i, CBS_DROPDOWNLIST);
  makeList(m_passthroughList, kPassthroughId, 1, CBS_DROPDOWNLIST);
  // Unlike the other lists this one has an edit field, so a key that isn't in the list can be
  // typed.
  makeList(m_keyList, kKeyId, 2, CBS_DROPDOWN | CBS_AUTOHSCROLL);
  m_test = std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>();
  const CRect row3 = RowPlace(3);
  const CRect goPlace(row3.right - SettingScale(kSettingGoWidth), row3.top, row3.right, row3.bottom + SettingScale(2));
  m_test->CreateText(SettingText(kSettingGoText), &goPlace, this, kTestId, nullptr, false);
  m_addressControl = std::make_unique<CWnd>();
  // The system's IP address control is held as a plain CWnd, so its value is set and read with
  // IPM_ messages.
  m_addressControl->CreateEx(0, WC_IPADDRESSA, "", WS_CHILD | WS_TABSTOP, RowPlace(1), this, kAddressId);
  design->ApplyFont(m_addressControl.get(), 0);
  m_tcpPortEdit = std::make_unique<CEdit>();
  design->CreateNumberEdit(m_tcpPortEdit.get(), RowPlace(2), kTcpPortId, this, 1);
  m_tcpPortEdit->LimitText(kSettingTcpPortCharacters);
  design->ApplyFont(m_tcpPortEdit.get(), 0);

  CRect client;
  GetClientRect(&client);
  const int top = client.bottom - SettingScale(12 + kSettingButtonHeight);
  const int right = client.right - SettingScale(kSettingMargin);
  // The buttons are laid out from the right edge. In a client 260 units wide Cancel spans 168 to
  // 244 and OK 84 to 160.
  const CRect cancelPlace(right - SettingScale(kSettingButtonWidth), top, right, top + SettingScale(kSettingButtonHeight));
  const CRect okPlace(cancelPlace.left - SettingScale(8 + kSettingButtonWidth), top, cancelPlace.left - SettingScale(8),
                      top + SettingScale(kSettingButtonHeight));
  m_ok = std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>();
  m_cancel = std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>();
  m_ok->CreateText(SettingText(kSettingOkText), &okPlace, this, IDOK, nullptr, false);
  m_cancel->CreateText(SettingText(kSettingCancelText), &cancelPlace, this, IDCANCEL, nullptr, false);
}

void CSettingDlg::FillChoices() {
  for (UINT text : kSettingTypeTexts) m_typeList->AddString(SettingText(text));
  // A missing or out-of-range type opens the serial page, and printer mode stays on it.
  m_page = m_printerMode ? kSerial : (m_type != nullptr && *m_type >= 0 && *m_type <= kTcp ? *m_type : kSerial);
  m_typeList->SetCurSel(m_page);

  // Only a single station can be edited. Otherwise the field shows a fixed text and is disabled;
  // OnTypeChanged tests the same condition so that it doesn't enable it again.
  if (m_singleStation && m_station != nullptr) {
    CString station;
    station.Format("%d", *m_station);
    m_stationEdit->SetWindowText(station);
  } else {
    m_stationEdit->SetWindowText(SettingText(kSettingSeveralStationsText));
    m_stationEdit->EnableWindow(FALSE);
  }

  CComboBox& ports = *m_serialLists[0];
  EnumerateComPorts(ports);
  CComboBox& bauds = *m_serialLists[1];
  for (int rate : kSettingBaudRates) {
    CString text;
    text.Format("%d", rate);
    bauds.AddString(text);
  }
  // 9600, and 8 data bits below, stay selected when there are no serial attributes or their value
  // isn't in the list.
  SelectText(bauds, "9600");
  CComboBox& dataBits = *m_serialLists[2];
  for (int bits : kSettingDataBits) {
    CString text;
    text.Format("%d", bits);
    dataBits.AddString(text);
  }
  SelectText(dataBits, "8");
  for (int i = 0; i < kSettingParityCount; ++i)
    m_serialLists[3]->AddString(COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri::ParityText(i));
  for (const char* bits : kSettingStopBits) m_serialLists[4]->AddString(bits);
  if (m_serial != nullptr) {
    SelectText(ports, m_serial->GetPortName());
    CString number;
    number.Format("%d", m_serial->GetBaudRate());
    SelectText(bauds, number);
    number.Format("%d", m_serial->GetDataBits());
    SelectText(dataBits, number);
    // Parity and stop bits are kept as list indexes, so they are selected by position and not by
    // text.
    m_serialLists[3]->SetCurSel(m_serial->GetParity());
    m_serialLists[4]->SetCurSel(m_serial->GetStopBits());
  }

  for (UINT text : kSettingPassthroughTexts) m_passthroughList->AddString(SettingText(text));
  m_passthroughList->SetCurSel(m_builtIn ? 0 : 1);
  for (INT_PTR i = 0; i < m_keys.GetSize(); ++i) m_keyList->AddString(m_keys[i]);
  // OnOK moves the confirmed key to the front, so the first entry is the one used last.
  if (m_keys.GetSize() > 0) m_keyList->SetCurSel(0);
  const DWORD address = m_address != nullptr
                            ? MAKEIPADDRESS(m_address[0], m_address[1], m_address[2], m_address[3])
                            : MAKEIPADDRESS(127, 0, 0, 1);
  m_addressControl->SendMessage(IPM_SETADDRESS, 0, static_cast<LPARAM>(address));
  CString port;
  port.Format("%u", m_port != nullptr ? *m_port : 502u);
  m_tcpPortEdit->SetWindowText(port);
}

// Runs once at opening and after each choice of type. No selection counts as type 0, serial. USB
// shows the same fields as serial but disabled, since only a serial line uses them.
void CSettingDlg::OnTypeChanged() {
  if (!m_printerMode) m_page = std::max(0, m_typeList->GetCurSel());
  const bool serialOrUsb = m_printerMode || m_page == kSerial || m_page == kUsb;
  const bool serial = m_printerMode || m_page == kSerial;
  m_typeList->ShowWindow(m_printerMode ? SW_HIDE : SW_SHOW);
  m_stationEdit->ShowWindow(serialOrUsb && !m_printerMode ? SW_SHOW : SW_HIDE);
  if (m_singleStation && m_station != nullptr) m_stationEdit->EnableWindow(serial);
  for (int i = 0; i < 5; ++i) {
    // Printer mode leaves only the port and the baud rate visible.
    const bool shown = serialOrUsb && (!m_printerMode || i < 2);
    m_serialLists[i]->ShowWindow(shown ? SW_SHOW : SW_HIDE);
    m_serialLists[i]->EnableWindow(serial);
  }
  const int relay = m_page == kKLNet && !m_printerMode ? SW_SHOW : SW_HIDE;
  m_passthroughList->ShowWindow(relay);
  m_keyList->ShowWindow(relay);
  m_test->ShowWindow(relay);
  const int tcp = m_page == kTcp && !m_printerMode ? SW_SHOW : SW_HIDE;
  m_addressControl->ShowWindow(tcp);
  m_tcpPortEdit->ShowWindow(tcp);
  // Showing the relay's fields doesn't settle whether they are enabled; that depends on the
  // pass-through choice.
  OnPassthroughTypeChanged();
  PaintPage();
  // No erase is needed, because OnPaint covers the client area with the new surface.
  Invalidate(FALSE);
}

void CSettingDlg::OnPassthroughTypeChanged() {
  const bool builtIn = m_passthroughList->GetCurSel() == 0;
  m_keyList->EnableWindow(builtIn);
  m_test->Enable(builtIn);
}

// Composes the backdrop and the page's labels off screen, starting from a fresh surface so that
// nothing of the previous page remains. The rows must match those in CreateControls: the serial
// labels start at row 2, or at row 0 in printer mode.
void CSettingDlg::PaintPage() {
  m_surface = simulation_dialog::MakeBackdrop(*this);
  auto label = [&](UINT id, int row) {
    simulation_dialog::DrawLabel(*m_surface, id, SettingScale(kSettingMargin),
                                 SettingScale(kSettingRowTop + kSettingRowPitch * row) + SettingScale(3),
                                 SettingScale(kSettingMargin + kSettingLabelWidth), SettingScale(kSettingRowHeight));
  };
  if (m_printerMode) {
    label(kSettingSerialLabels[0], 0);
    label(kSettingSerialLabels[1], 1);
    return;
  }
  label(kSettingDeviceLabel, 0);
  if (m_page == kKLNet) {
    label(kSettingPassthroughLabel, 1);
    label(kSettingKeyLabel, 2);
    label(kSettingTestLabel, 3);
  } else if (m_page == kTcp) {
    label(kSettingAddressLabel, 1);
    label(kSettingTcpPortLabel, 2);
  } else {
    label(kSettingStationLabel, 1);
    for (int i = 0; i < 5; ++i) label(kSettingSerialLabels[i], 2 + i);
  }
}

void CSettingDlg::OnPaint() {
  CPaintDC dc(this);
  // The surface exists only after the first PaintPage, hence the test.
  if (m_surface) m_surface->BltTo(&dc, 0, 0);
}

// Reports the background as handled, which avoids a flash before OnPaint copies the surface.
BOOL CSettingDlg::OnEraseBkgnd(CDC*) { return TRUE; }

bool CSettingDlg::TakeKey(CString& key) {
  // The window text is read and not the selection, so a typed key counts as well as a chosen one.
  key = WindowTextOf(*m_keyList);
  key.Trim();
  if (!key.IsEmpty()) return true;
  AfxMessageBox(SettingText(kSettingEnterKeyText), MB_OK | MB_ICONWARNING);
  m_keyList->SetFocus();
  return false;
}

// Only starts the test. The link gets this window's handle, and the message map leads the answer
// to OnTestAnswered or OnTestTimedOut. Without a link the failure is reported at once.
void CSettingDlg::OnTestConnection() {
  CString key;
  if (!TakeKey(key)) return;
  CMQTTDataTransMG* link = CMQTTDataTransMG::GetInstance();
  if (link == nullptr) {
    OnTestTimedOut(0, 0);
    return;
  }
  link->TestConnection(key, m_hWnd);
}

LRESULT CSettingDlg::OnTestAnswered(WPARAM, LPARAM) {
  AfxMessageBox(SettingText(kSettingConnectedText), MB_OK | MB_ICONINFORMATION);
  return 0;
}

LRESULT CSettingDlg::OnTestTimedOut(WPARAM, LPARAM) {
  AfxMessageBox(SettingText(kSettingTestFailedText), MB_OK | MB_ICONWARNING);
  return 0;
}

// Writes back what the chosen type uses, and closes the dialog only at the end. In printer mode
// just the port and the baud rate are written; type, station, address and TCP port stay untouched.
void CSettingDlg::OnOK() {
  const int type = m_printerMode ? kSerial : std::max(0, m_typeList->GetCurSel());
  if (m_type != nullptr && !m_printerMode) *m_type = type;
  if (type == kKLNet) {
    m_builtIn = m_passthroughList->GetCurSel() == 0 ? 1 : 0;
    CString key;
    // Without a key nothing further is written and the dialog stays.
    if (!TakeKey(key)) return;
    // Runs backwards so that a removal doesn't shift entries still to be looked at. With keys A,
    // B, C and C confirmed, the list becomes C, A, B, without a duplicate.
    for (INT_PTR i = m_keys.GetSize() - 1; i >= 0; --i)
      if (m_keys[i] == key) m_keys.RemoveAt(i);
    m_keys.InsertAt(0, key);
  }
  if (m_station != nullptr && !m_printerMode) {
    if (m_singleStation) *m_station = std::atoi(WindowTextOf(*m_stationEdit));
    // An empty or zero entry becomes station 10 for USB, relay and TCP, while a serial line keeps
    // 0. This also applies when the field was not editable.
    if (*m_station == 0 && type != kSerial) *m_station = kDefaultStation;
  }
  // For the other types the serial settings stay as they were, even though the USB page shows
  // them.
  if (m_serial != nullptr && type == kSerial) {
    CString port;
    const int chosen = m_serialLists[0]->GetCurSel();
    if (chosen >= 0) m_serialLists[0]->GetLBText(chosen, port);
    m_serial->SetPortName(port);
    m_serial->SetBaudRate(ChosenNumber(*m_serialLists[1], m_serial->GetBaudRate()));
    if (!m_printerMode) {
      m_serial->SetDataBits(ChosenNumber(*m_serialLists[2], m_serial->GetDataBits()));
      // No selection is -1, which is stored as index 0.
      m_serial->SetParity(std::max(0, m_serialLists[3]->GetCurSel()));
      m_serial->SetStopBits(std::max(0, m_serialLists[4]->GetCurSel()));
    }
  }
  // Address and port are written for every type, so changes made on the TCP page are kept even if
  // another type is confirmed.
  if (!m_printerMode) {
    if (m_address != nullptr) {
      DWORD address = 0;
      // The control packs the four fields into one DWORD, the first in the highest byte; a blank
      // field counts as 0.
      m_addressControl->SendMessage(IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address));
      m_address[0] = FIRST_IPADDRESS(address);
      m_address[1] = SECOND_IPADDRESS(address);
      m_address[2] = THIRD_IPADDRESS(address);
      m_address[3] = FOURTH_IPADDRESS(address);
    }
    if (m_port != nullptr) *m_port = static_cast<WORD>(std::atoi(WindowTextOf(*m_tcpPortEdit)));
  }
  CDialog::OnOK();
}
