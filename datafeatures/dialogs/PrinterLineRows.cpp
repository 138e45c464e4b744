/*
 * Builds six labelled drop-down lists for a printer's connection and translates between their
 * selections and a tagLine. Create has to run first, because it makes the lists, fills them and
 * selects the defaults that the other methods build on. Show then moves the selections to a stored
 * line, and Chosen reads them back into a new one. Port, parity, stop bits and printer type travel
 * as list positions, while baud rate and data bits travel as the numbers shown and are matched by
 * text.
 */
#include "datafeatures/dialogs/PrinterLineRows.h"

#include <cstdlib>

#include "datafeatures/dialogs/DataDialogForm.h"
#include "editor/settings/SettingsDialogParts.h"
#include "platform/ui/ComboBox.h"

namespace data_dialog {

namespace {

constexpr UINT kPrinterPortText = 12601;
constexpr UINT kPrinterTypeText = 12602;
constexpr UINT kPortWordText = 12606;
constexpr UINT kFirstParityText = 12620;
constexpr UINT kEscPosText = 20000;
constexpr UINT kBaudRateText = 10202;
constexpr UINT kDataBitsText = 10203;
constexpr UINT kParityText = 10204;
constexpr UINT kStopBitsText = 10205;
constexpr int kPrinterParityCount = 5;
constexpr int kPrinterPortCount = 3;
constexpr int kPrinterBaudRates[] = {110,   300,   600,   1200,  2400,   4800,   9600,  14400,
                                     19200, 38400, 56000, 57600, 115200, 128000, 256000};
constexpr int kPrinterDataBits[] = {5, 6, 7, 8};
constexpr double kPrinterStopBits[] = {1.0, 1.5, 2.0};

// Puts the shared port word before the setting's own name, so the four serial settings need no
// full label texts of their own.
CString PortSettingLabel(UINT settingText) {
  CString text;
  text.Format("%s %s", Text(kPortWordText), Text(settingText));
  return text;
}

void AddNumbers(CComboBox& list, const int* numbers, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    CString text;
    text.Format("%d", numbers[i]);
    list.AddString(text);
  }
}

void SelectPosition(CComboBox& list, int position) {
  if (position >= 0 && position < list.GetCount()) list.SetCurSel(position);
}

// With kPrefix a stored 1920 selects "19200", the first entry starting with those digits; with
// kExact it finds nothing. Without a match the selection stays where it was.
void SelectNumber(CComboBox& list, DWORD number, CPrinterLineRows::NumberMatch match) {
  CString text;
  text.Format("%u", static_cast<unsigned>(number));
  const int found = match == CPrinterLineRows::NumberMatch::kPrefix ? list.FindString(-1, text)
                                                                    : list.FindStringExact(-1, text);
  if (found >= 0) list.SetCurSel(found);
}

// Needs a selected entry, which Create provides. The number comes from the entry's text, so it
// does not depend on the entry's position.
DWORD ChosenNumber(const CComboBox& list) {
  CString text;
  list.GetLBText(list.GetCurSel(), text);
  return static_cast<DWORD>(std::atoi(text));
}

}  // namespace

// Constructor and destructor are defined here because the header only forward-declares CComboBox,
// and the unique_ptr members need the complete type to delete it.
CPrinterLineRows::CPrinterLineRows() = default;

CPrinterLineRows::~CPrinterLineRows() = default;

void CPrinterLineRows::Create(CForm& form, int firstRow) {
  // The row advances only after the list is placed, so a label and its list share one row.
  int row = firstRow;
  form.Label(row, kPrinterPortText);
  m_port = form.List(row++, kPortId);
  form.Label(row, PortSettingLabel(kBaudRateText));
  m_baudRate = form.List(row++, kBaudRateId);
  form.Label(row, PortSettingLabel(kDataBitsText));
  m_dataBits = form.List(row++, kDataBitsId);
  form.Label(row, PortSettingLabel(kParityText));
  m_parity = form.List(row++, kParityId);
  form.Label(row, PortSettingLabel(kStopBitsText));
  m_stopBits = form.List(row++, kStopBitsId);
  form.Label(row, kPrinterTypeText);
  m_printerType = form.List(row, kPrinterTypeId);

  settings_dialog::FillPortNames(*m_port, kPrinterPortCount);
  AddNumbers(*m_baudRate, kPrinterBaudRates, std::size(kPrinterBaudRates));
  AddNumbers(*m_dataBits, kPrinterDataBits, std::size(kPrinterDataBits));
  for (int parity = 0; parity < kPrinterParityCount; ++parity) m_parity->AddString(Text(kFirstParityText + parity));
  for (double bits : kPrinterStopBits) {
    CString text;
    // "%g" drops a zero fraction, so the entries read 1, 1.5 and 2.
    text.Format("%g", bits);
    m_stopBits->AddString(text);
  }
  m_printerType->AddString(Text(kEscPosText));
  // A default tagLine supplies the starting selections, so the lists must already be filled here.
  const tagLine defaults;
  m_port->SetCurSel(defaults.port);
  SelectNumber(*m_baudRate, defaults.baudRate, NumberMatch::kExact);
  SelectNumber(*m_dataBits, defaults.dataBits, NumberMatch::kExact);
  m_parity->SetCurSel(defaults.parity);
  m_stopBits->SetCurSel(defaults.stopBits);
  m_printerType->SetCurSel(defaults.printerType);
}

void CPrinterLineRows::Show(const tagLine& line, NumberMatch match) {
  SelectPosition(*m_port, line.port);
  SelectNumber(*m_baudRate, line.baudRate, match);
  SelectNumber(*m_dataBits, line.dataBits, match);
  SelectPosition(*m_parity, line.parity);
  SelectPosition(*m_stopBits, line.stopBits);
  SelectPosition(*m_printerType, line.printerType);
}

CPrinterLineRows::tagLine CPrinterLineRows::Chosen() const {
  tagLine line;
  line.port = m_port->GetCurSel();
  line.baudRate = ChosenNumber(*m_baudRate);
  line.dataBits = ChosenNumber(*m_dataBits);
  line.parity = m_parity->GetCurSel();
  line.stopBits = m_stopBits->GetCurSel();
  line.printerType = m_printerType->GetCurSel();
  return line;
}

// Disabling a list keeps its selection, so Chosen still returns the line while the rows are greyed
// out.
void CPrinterLineRows::Enable(BOOL enable) {
  for (CComboBox* list : {m_port.get(), m_baudRate.get(), m_dataBits.get(), m_parity.get(), m_stopBits.get(),
                          m_printerType.get()})
    list->EnableWindow(enable);
}

}  // namespace data_dialog
