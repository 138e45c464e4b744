#include "datafeatures/dialogs/DlgAlarmPrinterSet.h"

#include <cstdlib>
#include <cstring>

#include "datafeatures/AutoPrintMG.h"
#include "datafeatures/dialogs/DataDialogForm.h"
#include "editor/settings/SettingsDialogParts.h"
#include "platform/gdi/DC.h"
#include "foundation/gui/GUIEXSmoothBtn.h"
#include "foundation/gui/ReportDialogParts.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"

namespace {

constexpr UINT kCaptionText = 10833;
constexpr UINT kUseText = 12600;
constexpr UINT kPrinterPortText = 12601;
constexpr UINT kPrinterTypeText = 12602;
constexpr UINT kFirstTypeText = 12603;
constexpr UINT kLastTypeText = 12604;
constexpr UINT kTitleText = 12605;
constexpr UINT kPortWordText = 12606;
constexpr UINT kNotUseText = 12610;
constexpr UINT kUseItemText = 12611;
constexpr UINT kFirstParityText = 12620;
constexpr UINT kDefaultTitleText = 12700;
constexpr UINT kEscPosText = 20000;
constexpr UINT kBaudRateText = 10202;
constexpr UINT kDataBitsText = 10203;
constexpr UINT kParityText = 10204;
constexpr UINT kStopBitsText = 10205;
constexpr int kParityCount = 5;
constexpr int kPortCount = 3;
constexpr int kDefaultPort = 2;
constexpr int kWidth = 320;
constexpr int kHeight = 410;
constexpr data_dialog::tagFormGrid kGrid{14, 122, 136, 306, 14, 31};
constexpr int kBaudRates[] = {110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000, 57600, 115200, 128000, 256000};
constexpr int kDataBits[] = {5, 6, 7, 8};
constexpr double kStopBits[] = {1.0, 1.5, 2.0};

enum Row {
  kUseRow,
  kPortRow,
  kBaudRateRow,
  kDataBitsRow,
  kParityRow,
  kStopBitsRow,
  kPrinterTypeRow,
  kFirstTypeRow,
  kLastTypeRow,
  kTitleRow,
};

CString PortSetting(UINT settingText) {
  CString text;
  text.Format("%s %s", data_dialog::Text(kPortWordText), data_dialog::Text(settingText));
  return text;
}

void SelectNumber(CComboBox& list, DWORD number) {
  CString text;
  text.Format("%d", static_cast<int>(number));
  const int found = list.FindStringExact(-1, text);
  if (found >= 0) list.SetCurSel(found);
}

int ChosenNumber(const CComboBox& list) {
  CString text;
  list.GetLBText(list.GetCurSel(), text);
  return std::atoi(text);
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgAlarmPrinterSet, CDialogEx)
  ON_WM_ERASEBKGND()
  ON_CBN_SELCHANGE(CDlgAlarmPrinterSet::kUseId, OnUseChanged)
END_MESSAGE_MAP()

CDlgAlarmPrinterSet::CDlgAlarmPrinterSet(CWnd* parent) : CDialogEx(kTemplateId, parent) {}

CDlgAlarmPrinterSet::~CDlgAlarmPrinterSet() = default;

BOOL CDlgAlarmPrinterSet::OnInitDialog() {
  CDialogEx::OnInitDialog();
  SetWindowText(data_dialog::Text(kCaptionText));
  COM_GUI_EX::PlaceCentred(*this, data_dialog::Scale(kWidth), data_dialog::Scale(kHeight));
  CreateControls();
  FillLists();
  ShowStoredSet();
  OnUseChanged();
  return TRUE;
}

void CDlgAlarmPrinterSet::CreateControls() {
  m_form = std::make_unique<data_dialog::CForm>(*this, kGrid);
  m_form->Label(kUseRow, kUseText);
  m_useList = m_form->List(kUseRow, kUseId);
  m_form->Label(kPortRow, kPrinterPortText);
  m_port = m_form->List(kPortRow, kPortId);
  m_form->Label(kBaudRateRow, PortSetting(kBaudRateText));
  m_baudRate = m_form->List(kBaudRateRow, kBaudRateId);
  m_form->Label(kDataBitsRow, PortSetting(kDataBitsText));
  m_dataBits = m_form->List(kDataBitsRow, kDataBitsId);
  m_form->Label(kParityRow, PortSetting(kParityText));
  m_parity = m_form->List(kParityRow, kParityId);
  m_form->Label(kStopBitsRow, PortSetting(kStopBitsText));
  m_stopBits = m_form->List(kStopBitsRow, kStopBitsId);
  m_form->Label(kPrinterTypeRow, kPrinterTypeText);
  m_printerType = m_form->List(kPrinterTypeRow, kPrinterTypeId);
  m_form->Label(kFirstTypeRow, kFirstTypeText);
  m_firstType = m_form->Edit(kFirstTypeRow, kFirstTypeId, 0, FALSE);
  m_form->Label(kLastTypeRow, kLastTypeText);
  m_lastType = m_form->Edit(kLastTypeRow, kLastTypeId, 0, FALSE);
  m_form->Label(kTitleRow, kTitleText);
  m_title = m_form->Edit(kTitleRow, kTitleId, kTitleCharacters, FALSE);
  settings_dialog::CreateOkCancel(*this, m_ok, m_cancel, data_dialog::Scale(14));
}

void CDlgAlarmPrinterSet::FillLists() {
  m_useList->AddString(data_dialog::Text(kNotUseText));
  m_useList->AddString(data_dialog::Text(kUseItemText));
  m_useList->SetCurSel(0);
  settings_dialog::FillPortNames(*m_port, kPortCount);
  m_port->SetCurSel(kDefaultPort);
  for (int rate : kBaudRates) {
    CString text;
    text.Format("%d", rate);
    m_baudRate->AddString(text);
  }
  SelectNumber(*m_baudRate, 9600);
  for (int bits : kDataBits) {
    CString text;
    text.Format("%d", bits);
    m_dataBits->AddString(text);
  }
  SelectNumber(*m_dataBits, 8);
  for (int parity = 0; parity < kParityCount; ++parity) m_parity->AddString(data_dialog::Text(kFirstParityText + parity));
  m_parity->SetCurSel(0);
  for (double bits : kStopBits) {
    CString text;
    text.Format("%g", bits);
    m_stopBits->AddString(text);
  }
  m_stopBits->SetCurSel(0);
  m_printerType->AddString(data_dialog::Text(kEscPosText));
  m_printerType->SetCurSel(0);
  m_firstType->SetWindowText("0");
  m_lastType->SetWindowText("255");
  m_title->SetWindowText(data_dialog::Text(kDefaultTitleText));
}

void CDlgAlarmPrinterSet::ShowStoredSet() {
  CAutoPrintMG::tagAutoPrintNode set;
  if (m_table == nullptr || !m_table->GetSet(CAutoPrintMG::kAlarmPrinterKey, &set)) return;
  m_useList->SetCurSel(1);
  m_port->SetCurSel(static_cast<int>(set.port));
  SelectNumber(*m_baudRate, set.baudRate);
  SelectNumber(*m_dataBits, set.dataBits);
  m_parity->SetCurSel(static_cast<int>(set.parity));
  m_stopBits->SetCurSel(static_cast<int>(set.stopBits));
  m_printerType->SetCurSel(static_cast<int>(set.printerType) - 1);
  data_dialog::SetNumber(*m_firstType, set.firstAlarmType);
  data_dialog::SetNumber(*m_lastType, set.lastAlarmType);
  char title[sizeof set.title + 1] = {};
  std::memcpy(title, set.title, sizeof set.title);
  m_title->SetWindowText(title);
}

void CDlgAlarmPrinterSet::OnUseChanged() {
  m_use = m_useList->GetCurSel() == 1 ? 1 : 0;
  CWnd* settings[] = {m_port.get(),        m_baudRate.get(),  m_dataBits.get(), m_parity.get(), m_stopBits.get(),
                      m_printerType.get(), m_firstType.get(), m_lastType.get(), m_title.get()};
  for (CWnd* setting : settings) setting->EnableWindow(m_use);
}

void CDlgAlarmPrinterSet::WriteSet() {
  CAutoPrintMG::tagAutoPrintNode set;
  set.key = CAutoPrintMG::kAlarmPrinterKey;
  set.port = static_cast<DWORD>(m_port->GetCurSel());
  set.baudRate = static_cast<DWORD>(ChosenNumber(*m_baudRate));
  set.dataBits = static_cast<DWORD>(ChosenNumber(*m_dataBits));
  set.parity = static_cast<DWORD>(m_parity->GetCurSel());
  set.stopBits = static_cast<DWORD>(m_stopBits->GetCurSel());
  set.printerType = static_cast<DWORD>(m_printerType->GetCurSel() + 1);
  set.firstAlarmType = static_cast<BYTE>(std::atoi(data_dialog::Trimmed(*m_firstType)));
  set.lastAlarmType = static_cast<BYTE>(std::atoi(data_dialog::Trimmed(*m_lastType)));
  CString title;
  m_title->GetWindowText(title);
  if (title.IsEmpty()) title = data_dialog::Text(kDefaultTitleText);
  // The field keeps its terminator; a double-byte character that would not fit whole is left
  // out rather than split.
  std::memcpy(set.title, title.GetString(), data_dialog::WholeCharacterLength(title, sizeof set.title - 1));
  m_table->SetSet(CAutoPrintMG::kAlarmPrinterKey, set);
}

void CDlgAlarmPrinterSet::OnOK() {
  if (m_table != nullptr) {
    if (m_use)
      WriteSet();
    else
      m_table->RemoveSet(CAutoPrintMG::kAlarmPrinterKey);
  }
  CDialogEx::OnOK();
}

BOOL CDlgAlarmPrinterSet::OnEraseBkgnd(CDC* dc) {
  COM_GUI_EX::PaintWhiteBackground(*this, dc);
  return TRUE;
}
