/*
 * Shows one serial line's settings as a column of labelled lists and number edits and writes them
 * back to the caller's record on OK. OnInitDialog builds the rows from top to bottom through
 * AddList and AddEdit, which share AddRow and a running top position; FillLists then selects what
 * the record holds. OnOK checks the two number edits before it stores anything, so a refused entry
 * leaves the record as it was. In compact mode the port, time-out, delay and interface controls
 * are not created and their pointers stay null.
 */
#include "comm/DlgCommSettings.h"

#include <algorithm>
#include <cstdlib>

#include "comm/SerialLists.h"
#include "foundation/common/DialogText.h"
#include "foundation/common/HADEXSerialAttri.h"
#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/gui/DesignManagement.h"
#include "foundation/gui/GUIEXImageLbl.h"
#include "foundation/gui/GUIEXSmoothBtn.h"
#include "foundation/gui/ReportDialogParts.h"
#include "platform/gdi/DC.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/MessageBox.h"

using COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri;

namespace {

constexpr UINT kCommSettingsTitleText = 10200;
constexpr UINT kCommSettingsPortText = 10201;
constexpr UINT kBaudText = 10202;
constexpr UINT kDataBitsText = 10203;
constexpr UINT kParityText = 10204;
constexpr UINT kStopBitsText = 10205;
constexpr UINT kOkText = 10207;
constexpr UINT kCancelText = 10208;
constexpr UINT kTimeoutText = 10210;
constexpr UINT kDelayText = 10211;
constexpr UINT kMinimumText = 10212;
constexpr UINT kInterfaceText = 10213;
constexpr int kPortCount = 10;
constexpr int kInterfaceCount = 2;
constexpr int kTimeoutDigits = 5;
constexpr int kDelayDigits = 3;
constexpr int kCommSettingsWidth = 320;
// Full mode has four rows more than compact mode (port, time-out, delay and interface); at a row
// pitch of 30 they account for the difference of 120.
constexpr int kFullHeight = 355;
constexpr int kCompactHeight = 235;
constexpr int kHeaderHeight = 40;
constexpr int kRowPitch = 30;
constexpr int kCommSettingsRowHeight = 24;
constexpr int kMargin = 20;
constexpr int kLabelWidth = 130;
// The record's fields: the time-out is 16 bits, the access delay 8.
constexpr int kMaxTimeout = 0xFFFF;
constexpr int kMaxDelay = 0xFF;

using dialog_text::Scale;
using dialog_text::Text;

}  // namespace

BEGIN_MESSAGE_MAP(CDlgCommSettings, CDialog)
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CDlgCommSettings::CDlgCommSettings(CHADEXSerialAttri* record, CWnd* parent)
    : CDialog(kTemplateId, parent), m_record(record) {}

// Defined here, where the control classes are complete: the header only forward-declares them, and
// the unique_ptr members need the full types to delete them.
CDlgCommSettings::~CDlgCommSettings() = default;

// The flag is kept for FillLists, and a port list that already has a window is switched at once.
// In compact mode there is no list, so only the flag changes.
void CDlgCommSettings::EnablePortChoice(BOOL enable) {
  m_portChoice = enable;
  if (m_port && m_port->GetSafeHwnd() != nullptr) m_port->EnableWindow(enable);
}

BOOL CDlgCommSettings::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(Text(kCommSettingsTitleText));
  COM_GUI_EX::PlaceCentred(*this, Scale(kCommSettingsWidth), Scale(m_compact ? kCompactHeight : kFullHeight));
  CRect client;
  GetClientRect(&client);
  CDesignManagement* design = CDesignManagement::GetInstance();
  m_header = std::make_unique<COM_GUI_EX::CGUIEXImageLbl>();
  design->CreateHeaderLabel(m_header.get(), CRect(0, 0, client.right, Scale(kHeaderHeight)), Text(kCommSettingsTitleText), this);

  // Each AddList or AddEdit call moves top down one row, so the order of the calls is the order on
  // screen: before scaling, the rows start at 50, 80, 110 and so on.
  int top = Scale(kHeaderHeight + 10);
  if (!m_compact) m_port.reset(AddList(top, kCommSettingsPortText, kPortId));
  m_baud.reset(AddList(top, kBaudText, kBaudId));
  m_dataBits.reset(AddList(top, kDataBitsText, kDataBitsId));
  m_parity.reset(AddList(top, kParityText, kParityId));
  m_stopBits.reset(AddList(top, kStopBitsText, kStopBitsId));
  if (!m_compact) {
    m_timeout.reset(AddEdit(top, kTimeoutText, kTimeoutId, kTimeoutDigits, m_record->GetTimeout()));
    m_delay.reset(AddEdit(top, kDelayText, kDelayId, kDelayDigits, m_record->GetAccessDelay()));
    m_interface.reset(AddList(top, kInterfaceText, kInterfaceId));
  }
  FillLists();

  const int buttonWidth = Scale(80);
  const int buttonHeight = Scale(28);
  const int buttonTop = client.bottom - Scale(12) - buttonHeight;
  const int centre = client.right / 2;
  const CRect okPlace(centre - Scale(10) - buttonWidth, buttonTop, centre - Scale(10), buttonTop + buttonHeight);
  const CRect cancelPlace(centre + Scale(10), buttonTop, centre + Scale(10) + buttonWidth, buttonTop + buttonHeight);
  m_ok = std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>();
  m_cancel = std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>();
  m_ok->CreateText(Text(kOkText), &okPlace, this, IDOK, nullptr, false);
  m_cancel->CreateText(Text(kCancelText), &cancelPlace, this, IDCANCEL, nullptr, false);
  return TRUE;
}

// Adds the label and moves top on to the next row. m_labels keeps the labels alive as long as the
// dialog. AddEdit passes a null control, which skips the font step.
void CDlgCommSettings::AddRow(int& top, UINT labelText, CWnd* control) {
  auto label = std::make_unique<COM_GUI_EX::CGUIEXImageLbl>();
  const CRect labelPlace(Scale(kMargin), top, Scale(kMargin + kLabelWidth), top + Scale(kCommSettingsRowHeight));
  CDesignManagement::GetInstance()->CreateLabel(label.get(), labelPlace, Text(labelText), this, 1);
  m_labels.push_back(std::move(label));
  if (control != nullptr) CDesignManagement::GetInstance()->ApplyFont(control, 0);
  top += Scale(kRowPitch);
}

// The caller takes ownership of the returned list. Its place is worked out before AddRow runs,
// because AddRow moves top on to the next row.
CComboBox* CDlgCommSettings::AddList(int& top, UINT labelText, UINT id) {
  CRect client;
  GetClientRect(&client);
  auto list = std::make_unique<CComboBox>();
  // The open list is a popup of its own: the window is only the selection field.
  const CRect place(Scale(kMargin + kLabelWidth), top, client.right - Scale(kMargin), top + Scale(kCommSettingsRowHeight));
  list->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, place, this, id);
  AddRow(top, labelText, list.get());
  return list.release();
}

CEdit* CDlgCommSettings::AddEdit(int& top, UINT labelText, UINT id, int limit, int value) {
  CRect client;
  GetClientRect(&client);
  auto edit = std::make_unique<CEdit>();
  const CRect place(Scale(kMargin + kLabelWidth), top, client.right - Scale(kMargin), top + Scale(kCommSettingsRowHeight));
  CDesignManagement::GetInstance()->CreateNumberEdit(edit.get(), place, id, this, 1);
  // Limits the number of characters, not the value: five digits let 99999 through for the
  // time-out, which OnOK then brings down to 65535.
  edit->LimitText(limit);
  CString text;
  text.Format("%d", value);
  edit->SetWindowText(text);
  AddRow(top, labelText, nullptr);
  return edit.release();
}

void CDlgCommSettings::FillLists() {
  if (m_port) {
    serial_lists::FillPorts(*m_port, kPortCount);
    // A name that is not in the list gives -1 and so no selection, and OnOK then leaves the port
    // alone. FindString matches the start of an entry and takes the first that fits.
    m_port->SetCurSel(m_port->FindString(-1, m_record->GetPortName()));
    m_port->EnableWindow(m_portChoice);
  }
  serial_lists::FillBaudRates(*m_baud);
  serial_lists::SelectNumber(*m_baud, m_record->GetBaudRate());
  serial_lists::FillDataBits(*m_dataBits);
  serial_lists::SelectNumber(*m_dataBits, m_record->GetDataBits());
  serial_lists::FillParities(*m_parity);
  // Parity, stop bits and interface are stored as list positions, whereas baud rate and data bits
  // are matched by number. The order of the entries in those lists is therefore part of the
  // record's meaning.
  m_parity->SetCurSel(m_record->GetParity());
  serial_lists::FillStopBits(*m_stopBits);
  m_stopBits->SetCurSel(m_record->GetStopBits());
  if (m_interface) {
    for (int index = 0; index < kInterfaceCount; ++index) m_interface->AddString(CHADEXSerialAttri::InterfaceText(index));
    m_interface->SetCurSel(m_record->GetInterface());
  }
}

// An empty edit reads as 0 through atoi, which is below both minimums (100 and 3), so it is
// refused like any number too small. The value is overwritten even on false.
bool CDlgCommSettings::ReadAtLeast(CEdit* edit, UINT labelText, int minimum, int& value) {
  CString text;
  edit->GetWindowText(text);
  value = std::atoi(text);
  if (value >= minimum) return true;
  CString message;
  message.Format(Text(kMinimumText), Text(labelText), minimum);
  AfxMessageBox(message, MB_OK | MB_ICONWARNING);
  GotoDlgCtrl(edit);
  return false;
}

void CDlgCommSettings::OnOK() {
  int timeout = 0;
  int delay = 0;
  if (!m_compact) {
    // Both checks come before the first setter; returning here skips CDialog::OnOK, so the dialog
    // stays open.
    if (!ReadAtLeast(m_timeout.get(), kTimeoutText, kMinTimeout, timeout)) return;
    if (!ReadAtLeast(m_delay.get(), kDelayText, kMinDelay, delay)) return;
    // A port the list does not offer stays as the record has it.
    if (m_port->GetCurSel() >= 0) {
      CString port;
      m_port->GetLBText(m_port->GetCurSel(), port);
      m_record->SetPortName(port);
    }
  }
  m_record->SetBaudRate(serial_lists::ChosenNumber(*m_baud, m_record->GetBaudRate()));
  m_record->SetDataBits(serial_lists::ChosenNumber(*m_dataBits, m_record->GetDataBits()));
  if (m_parity->GetCurSel() >= 0) m_record->SetParity(m_parity->GetCurSel());
  if (m_stopBits->GetCurSel() >= 0) m_record->SetStopBits(m_stopBits->GetCurSel());
  if (!m_compact) {
    // The edits take more than the record's fields hold: larger values stay at the field's top.
    m_record->SetTimeout(static_cast<WORD>(std::min(timeout, kMaxTimeout)));
    // A delay of 999 is stored as 255; the cast alone would keep just the low byte, 231.
    m_record->SetAccessDelay(static_cast<BYTE>(std::min(delay, kMaxDelay)));
    if (m_interface->GetCurSel() >= 0) m_record->SetInterface(static_cast<BYTE>(m_interface->GetCurSel()));
  }
  CDialog::OnOK();
}

// TRUE tells Windows that the background is done, so it does not erase it again with the class
// brush.
BOOL CDlgCommSettings::OnEraseBkgnd(CDC* dc) {
  COM_GUI_EX::PaintWhiteBackground(*this, dc);
  return TRUE;
}
