/*
 * Runs a modal form that edits where one printed variable is read from and how it is formatted.
 * CreateControls builds the rows with their defaults, ShowRecord loads an existing record over
 * them, and OnOK copies the fields back once RefusedField has found nothing to refuse. The data
 * type list steers the form: ApplyDataTypeRule picks the rows that show, then OnCoilTypeChanged
 * reapplies the coil base for the chosen port. The record stays untouched until OK, so Cancel
 * needs no undo.
 */
#include "datafeatures/dialogs/DlgCustomPrintNodeVariable.h"

#include <algorithm>
#include <cstdlib>

#include "datafeatures/dialogs/DataDialogForm.h"
#include "devices/DeviceBase.h"
#include "editor/settings/SettingsDialogParts.h"
#include "platform/gdi/DC.h"
#include "foundation/gui/GUIEXImageLbl.h"
#include "foundation/gui/GUIEXSmoothBtn.h"
#include "foundation/gui/ReportDialogParts.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "project/Project.h"
#include "properties/PrintDataVarTypeDspF.h"

namespace {

constexpr UINT kCaptionText = 10920;
constexpr UINT kPortText = 10905;
constexpr UINT kStationText = 10906;
constexpr UINT kDataTypeText = 10913;
constexpr UINT kIntegerPlacesText = 10921;
constexpr UINT kDecimalPlacesText = 10922;
constexpr UINT kStringLengthText = 10923;
constexpr UINT kStringTooShortText = 10924;
constexpr UINT kStringTooLongText = 10925;
constexpr int kWidth = 390;
constexpr int kHeight = 310;
constexpr int kDefaultStringLength = 12;
constexpr data_dialog::tagFormGrid kGrid{20, 130, 160, 360, 14, 32};

// The values are row positions on the form. The string length has no row of its own: it is placed
// on kIntegerRow together with the integer places, and ApplyDataTypeRule keeps one of the two
// visible.
enum Row { kPortRow, kStationRow, kDataTypeRow, kTypeRow, kAddressRow, kIntegerRow, kDecimalRow };

}  // namespace

BEGIN_MESSAGE_MAP(CDlgCustomPrintNodeVariable, CDialogEx)
  ON_WM_ERASEBKGND()
  ON_CBN_SELCHANGE(CDlgCustomPrintNodeVariable::kDataTypeId, OnDataTypeChanged)
  ON_CBN_SELCHANGE(CDlgCustomPrintNodeVariable::kCoilTypeId, OnCoilTypeChanged)
  ON_CBN_SELCHANGE(CDlgCustomPrintNodeVariable::kIntegerPlacesId, OnIntegerPlacesChanged)
  ON_CBN_SELCHANGE(CDlgCustomPrintNodeVariable::kDecimalPlacesId, OnDecimalPlacesChanged)
END_MESSAGE_MAP()

CDlgCustomPrintNodeVariable::CDlgCustomPrintNodeVariable(CCustomPrintNode::tagPrintLine* record, CWnd* parent)
    : CDialogEx(kTemplateId, parent), m_record(record), m_caption(data_dialog::Text(kCaptionText)) {}

// Defined here, where the control classes are complete; the header only forward-declares the types
// that its unique_ptr members delete.
CDlgCustomPrintNodeVariable::~CDlgCustomPrintNodeVariable() = default;

BOOL CDlgCustomPrintNodeVariable::OnInitDialog() {
  CDialogEx::OnInitDialog();
  SetWindowText(m_caption);
  COM_GUI_EX::PlaceCentred(*this, data_dialog::Scale(kWidth), data_dialog::Scale(kHeight));
  CreateControls();
  // The defaults are brought into line before any record is loaded, because with a null record
  // nothing later would do it.
  ApplyDataTypeRule();
  OnCoilTypeChanged();
  if (m_record != nullptr) ShowRecord();
  return TRUE;
}

void CDlgCustomPrintNodeVariable::CreateControls() {
  using data_dialog::Text;
  m_form = std::make_unique<data_dialog::CForm>(*this, kGrid);
  m_form->Label(kPortRow, kPortText);
  m_port = m_form->List(kPortRow, kPortId);
  m_form->Label(kStationRow, kStationText);
  m_station = m_form->Edit(kStationRow, kStationId, 0, FALSE);
  m_form->Label(kDataTypeRow, kDataTypeText);
  m_dataType = m_form->List(kDataTypeRow, kDataTypeId);
  // m_port is not set up until further down, so the address rows are created with the default port
  // instead of the list's selection.
  int port = 0, station = 0;
  settings_dialog::DefaultPortAndStation(port, station);
  m_address = std::make_unique<data_dialog::CPlcAddressRows>();
  m_address->Create(*m_form, kTypeRow, {kCoilTypeId, kRegisterTypeId, kCoilAddressId, kRegisterAddressId}, port);
  m_places = std::make_unique<data_dialog::CPlacesRows>();
  m_places->Create(*m_form, kIntegerRow, {kIntegerPlacesId, kDecimalPlacesId}, kIntegerPlacesText, kDecimalPlacesText);
  m_lengthLabel = m_form->Label(kIntegerRow, kStringLengthText);
  m_stringLength = m_form->Edit(kIntegerRow, kStringLengthId, 2, TRUE);
  settings_dialog::CreateOkCancel(*this, m_ok, m_cancel, data_dialog::Scale(14));

  data_dialog::SetUpPortAndStation(*m_port, *m_station);
  CStringArray types;
  CPrintDataVarTypeDspF::GetInstance()->AddTypeTexts(types);
  for (int i = 0; i < types.GetSize(); ++i) m_dataType->AddString(types[i]);
  // The list position is what OnOK stores as the data type, so the entries must stay in type code
  // order. Position 1 is not kBit, so a new variable starts on the register side of the address
  // rows.
  m_dataType->SetCurSel(1);
}

void CDlgCustomPrintNodeVariable::ShowRecord() {
  const CCustomPrintNode::tagPrintLine& record = *m_record;
  m_port->SetCurSel(record.port);
  data_dialog::SetNumber(*m_station, record.station);
  m_dataType->SetCurSel(record.dataType);
  const BOOL bit = DataType() == kBit;
  m_address->Set(bit, record.addressType, record.address);
  // SetCurSel sends no CBN_SELCHANGE, so the rules are run by hand. They must come before the
  // length and places are filled in, because ApplyDataTypeRule writes its own defaults: a stored
  // length of 40 would otherwise end up shown as 12.
  ApplyDataTypeRule();
  OnCoilTypeChanged();
  if (DataType() == kString) {
    data_dialog::SetNumber(*m_stringLength, record.integerPlaces);
    return;
  }
  m_places->Set(record.integerPlaces, record.decimalPlaces);
}

int CDlgCustomPrintNodeVariable::DataType() const { return m_dataType->GetCurSel(); }

void CDlgCustomPrintNodeVariable::ApplyDataTypeRule() {
  const int dataType = DataType();
  m_address->ShowFor(dataType == kBit);
  const BOOL text = dataType == kString;
  m_places->Show(!text);
  m_lengthLabel->ShowWindow(text ? SW_SHOW : SW_HIDE);
  m_stringLength->ShowWindow(text ? SW_SHOW : SW_HIDE);
  // Each switch to the string type starts again at 12 and drops a length typed earlier.
  if (text) {
    data_dialog::SetNumber(*m_stringLength, kDefaultStringLength);
    return;
  }
  m_places->ApplyDataType(dataType);
}

void CDlgCustomPrintNodeVariable::OnDataTypeChanged() {
  ApplyDataTypeRule();
  OnCoilTypeChanged();
}

void CDlgCustomPrintNodeVariable::OnCoilTypeChanged() { m_address->ApplyCoilBase(m_port->GetCurSel()); }

void CDlgCustomPrintNodeVariable::OnIntegerPlacesChanged() { m_places->OnIntegerChanged(); }

void CDlgCustomPrintNodeVariable::OnDecimalPlacesChanged() { m_places->OnDecimalChanged(); }

// Checks the station, the address and then the string length, and stops at the first failure, so
// one field is refused at a time. The places are picked from lists and are not checked here.
bool CDlgCustomPrintNodeVariable::RefusedField() {
  using data_dialog::Text;
  if (data_dialog::RefusedStation(*m_station, Text(kStationText))) return true;
  UINT addressName = 0;
  if (CWnd* empty = m_address->EmptyAddress(DataType() == kBit, addressName)) {
    data_dialog::RefuseField(*empty, Text(addressName));
    return true;
  }
  if (DataType() != kString) return false;
  // An empty box reads as 0 and gets the too-short text, 121 gets the too-long text, and 1 to 120
  // pass.
  const int length = std::atoi(data_dialog::Trimmed(*m_stringLength));
  if (length < 1 || length > kLongestString) {
    data_dialog::RefuseField(*m_stringLength, Text(length < 1 ? kStringTooShortText : kStringTooLongText));
    return true;
  }
  return false;
}

void CDlgCustomPrintNodeVariable::OnOK() {
  // Returning before the base OnOK keeps the dialog open and the record unchanged.
  if (RefusedField()) return;
  if (m_record != nullptr) {
    const int dataType = DataType();
    const BOOL bit = dataType == kBit;
    m_record->port = static_cast<BYTE>(m_port->GetCurSel());
    m_record->station = static_cast<BYTE>(std::atoi(data_dialog::Trimmed(*m_station)));
    m_record->dataType = static_cast<BYTE>(dataType);
    m_record->addressType = static_cast<BYTE>(m_address->Type(bit));
    m_record->address = static_cast<WORD>(m_address->Address(bit));
    // A string keeps its length in the integerPlaces byte, where ShowRecord looks for it; the
    // limit of 120 fits a BYTE.
    if (dataType == kString) {
      m_record->integerPlaces = static_cast<BYTE>(std::atoi(data_dialog::Trimmed(*m_stringLength)));
      m_record->decimalPlaces = 0;
    } else {
      m_record->integerPlaces = static_cast<BYTE>(m_places->Integer());
      m_record->decimalPlaces = static_cast<BYTE>(m_places->Decimal());
    }
    // Bit 1 is the event editor's kHasVariable. It is or-ed in so that the line's preamble,
    // postfix and line feed bits survive: flags of 10 become 11.
    m_record->flags |= 1;
  }
  CDialogEx::OnOK();
}

BOOL CDlgCustomPrintNodeVariable::OnEraseBkgnd(CDC* dc) {
  COM_GUI_EX::PaintWhiteBackground(*this, dc);
  return TRUE;
}
