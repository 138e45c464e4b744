/*
 * Fills a form from one recipe variable's record and writes the form back once OK finds nothing to
 * refuse. Opening runs in a fixed order: the controls are created, defaults are put in them, and a
 * variable whose record number is above 0 then replaces those defaults. The other fields follow
 * the data type, which decides between the coil and the register address and which places are
 * offered, so both ways of filling the form go through OnDataTypeChanged. On OK, RefusedField has
 * to pass before StoreFields may run, and until then the record is left as it was.
 */
#include "datafeatures/dialogs/DlgFormulaDataNodeEdit.h"

#include <cstdlib>
#include <cstring>

#include "datafeatures/FormulaDataNode.h"
#include "datafeatures/dialogs/DataDialogForm.h"
#include "editor/settings/SettingsDialogParts.h"
#include "foundation/gui/GUIEXImageLbl.h"
#include "foundation/gui/GUIEXSmoothBtn.h"
#include "foundation/gui/ReportDialogParts.h"
#include "platform/gdi/DC.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"

namespace {

constexpr UINT kNewVariableCaptionText = 13080;
constexpr UINT kVariableNameText = 7012;
constexpr UINT kVariablePortText = 10905;
constexpr UINT kVariableStationText = 10906;
constexpr UINT kVariableDataTypeText = 10913;
constexpr UINT kVariableIntegerText = 10921;
constexpr UINT kVariableDecimalText = 10922;
constexpr UINT kVariableDefaultText = 7298;
constexpr int kVariableDialogWidth = 390;
constexpr int kVariableDialogHeight = 400;
constexpr int kVariableHeaderHeight = 6;
constexpr data_dialog::tagFormGrid kVariableGrid{20, 130, 160, 360, 16, 31};

// The values are grid rows, so their order is the order down the form. The address row is named
// nowhere else: it keeps row 5 free below the type row at which CPlcAddressRows starts, which puts
// the integer places on row 6.
enum VariableRow { kNameRow, kFormulaDataNodeEditPortRow, kFormulaDataNodeEditStationRow, kFormulaDataNodeEditDataTypeRow, kFormulaDataNodeEditTypeRow, kFormulaDataNodeEditAddressRow, kFormulaDataNodeEditIntegerRow, kFormulaDataNodeEditDecimalRow, kDefaultRow };

// The whole text as a decimal number, an empty one as 0; false for text with anything else.
bool ReadDefault(const CString& text, double& value) {
  value = 0.0;
  if (text.IsEmpty()) return true;
  const char* start = text.GetString();
  char* end = nullptr;
  value = std::strtod(start, &end);
  // strtod leaves end at the first character it could not use: "12x" stops at the x and "abc"
  // never moves off start, so both fail, while "1e3" is read whole as 1000. After a failure value
  // may already have changed, so only the result tells whether it counts.
  return end != start && *end == '\0';
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgFormulaDataNodeEdit, CDialogEx)
  ON_WM_ERASEBKGND()
  ON_CBN_SELCHANGE(CDlgFormulaDataNodeEdit::kDataTypeId, OnDataTypeChanged)
  ON_CBN_SELCHANGE(CDlgFormulaDataNodeEdit::kCoilTypeId, OnCoilTypeChanged)
  ON_CBN_SELCHANGE(CDlgFormulaDataNodeEdit::kIntegerPlacesId, OnIntegerPlacesChanged)
  ON_CBN_SELCHANGE(CDlgFormulaDataNodeEdit::kDecimalPlacesId, OnDecimalPlacesChanged)
END_MESSAGE_MAP()

CDlgFormulaDataNodeEdit::CDlgFormulaDataNodeEdit(CFormulaDataNode* variable, CWnd* parent)
    : CDialogEx(kTemplateId, parent), m_variable(variable), m_caption(data_dialog::Text(kNewVariableCaptionText)) {}

// Defined here because the unique_ptr members need their complete types to delete them, and the
// header only forward-declares those.
CDlgFormulaDataNodeEdit::~CDlgFormulaDataNodeEdit() = default;

BOOL CDlgFormulaDataNodeEdit::OnInitDialog() {
  CDialogEx::OnInitDialog();
  // The caption is read once, here, so SetCaption has an effect only before the dialog opens.
  SetWindowText(m_caption);
  COM_GUI_EX::PlaceCentred(*this, data_dialog::Scale(kVariableDialogWidth), data_dialog::Scale(kVariableDialogHeight));
  CreateControls();
  ShowDefaults();
  // Must come after ShowDefaults, which would otherwise overwrite the variable's own values. With
  // a null variable or a record number of 0 the defaults stay.
  if (m_variable != nullptr && m_variable->GetRecord().number > 0) ShowVariable();
  return TRUE;
}

void CDlgFormulaDataNodeEdit::CreateControls() {
  m_header = data_dialog::MakeHeader(*this, kVariableHeaderHeight);
  m_form = std::make_unique<data_dialog::CForm>(*this, kVariableGrid);
  m_form->Label(kNameRow, kVariableNameText);
  m_name = m_form->Edit(kNameRow, kNameId, kNameCharacters, FALSE);
  m_form->Label(kFormulaDataNodeEditPortRow, kVariablePortText);
  m_port = m_form->List(kFormulaDataNodeEditPortRow, kPortId);
  m_form->Label(kFormulaDataNodeEditStationRow, kVariableStationText);
  // Because this box has the same id as the name box, the two are told apart by their member
  // pointers, not by an id lookup.
  m_station = m_form->Edit(kFormulaDataNodeEditStationRow, kStationId, 0, FALSE);
  m_form->Label(kFormulaDataNodeEditDataTypeRow, kVariableDataTypeText);
  m_dataType = m_form->List(kFormulaDataNodeEditDataTypeRow, kDataTypeId);
  // The address rows want a port at creation, but the port list is set up only later in
  // ShowDefaults, so the default is fetched directly.
  int port = 0, station = 0;
  settings_dialog::DefaultPortAndStation(port, station);
  m_address = std::make_unique<data_dialog::CPlcAddressRows>();
  m_address->Create(*m_form, kFormulaDataNodeEditTypeRow, {kCoilTypeId, kRegisterTypeId, kCoilAddressId, kRegisterAddressId}, port);
  m_form->Label(kFormulaDataNodeEditIntegerRow, kVariableIntegerText);
  m_integerPlaces = m_form->List(kFormulaDataNodeEditIntegerRow, kIntegerPlacesId);
  m_form->Label(kFormulaDataNodeEditDecimalRow, kVariableDecimalText);
  m_decimalPlaces = m_form->List(kFormulaDataNodeEditDecimalRow, kDecimalPlacesId);
  // Both lists must exist by now, and ShowDefaults relies on this link when it applies the first
  // type.
  m_places.Attach(*m_integerPlaces, *m_decimalPlaces);
  m_form->Label(kDefaultRow, kVariableDefaultText);
  m_default = m_form->Edit(kDefaultRow, kDefaultId, 0, FALSE);
  settings_dialog::CreateOkCancel(*this, m_ok, m_cancel, data_dialog::Scale(14));
}

// The project's default port and station, a Signed Word, and the places that type offers;
// a model that talks only to its own PLC keeps the port and station fixed.
void CDlgFormulaDataNodeEdit::ShowDefaults() {
  data_dialog::SetUpPortAndStation(*m_port, *m_station);
  data_dialog::FillNumberTypes(*m_dataType);
  m_dataType->SetCurSel(kSignedWord);
  // SetCurSel sends no CBN_SELCHANGE, so the handler is called by hand to bring address and places
  // in line with the type.
  OnDataTypeChanged();
}

void CDlgFormulaDataNodeEdit::ShowVariable() {
  const tagFormulaVariable& record = m_variable->GetRecord();
  // Zeroed and one byte longer than the record's field, so the copied name is terminated even when
  // that field is full.
  char name[tagFormulaVariable::kNameSize + 1] = {};
  std::memcpy(name, record.name, data_dialog::WholeCharacterLength(record.name, kNameCharacters));
  m_name->SetWindowText(name);
  // A port beyond the end of the list leaves the default selected; the data type below is treated
  // the same way.
  if (static_cast<int>(record.port) < m_port->GetCount()) m_port->SetCurSel(static_cast<int>(record.port));
  data_dialog::SetNumber(*m_station, static_cast<int>(record.station));
  if (static_cast<int>(record.dataType) < m_dataType->GetCount()) m_dataType->SetCurSel(static_cast<int>(record.dataType));
  const BOOL bit = DataType() == kBit;
  m_address->Set(bit, static_cast<int>(record.addressType), static_cast<int>(record.address));
  OnDataTypeChanged();
  // Comes after OnDataTypeChanged because the type has to be applied to the lists before the
  // record's places are selected in them.
  m_places.Show(static_cast<int>(record.integerPlaces), static_cast<int>(record.decimalPlaces));
  CString value;
  value.Format("%g", record.defaultValue);
  m_default->SetWindowText(value);
}

// The list position is itself the stored data type, 0 for a bit and 1 for a Signed Word, so the
// list's order must match the record's values.
int CDlgFormulaDataNodeEdit::DataType() const { return m_dataType->GetCurSel(); }

void CDlgFormulaDataNodeEdit::OnDataTypeChanged() {
  m_address->ShowFor(DataType() == kBit);
  m_places.ApplyType(DataType());
  OnCoilTypeChanged();
}

void CDlgFormulaDataNodeEdit::OnCoilTypeChanged() { m_address->ApplyCoilBase(m_port->GetCurSel()); }

void CDlgFormulaDataNodeEdit::OnIntegerPlacesChanged() { m_places.OnIntegerChanged(); }

void CDlgFormulaDataNodeEdit::OnDecimalPlacesChanged() { m_places.OnDecimalChanged(); }

// Stops at the first failure, in the order name, station, address, default, so one field is
// refused at a time.
bool CDlgFormulaDataNodeEdit::RefusedField() {
  using data_dialog::Text;
  if (data_dialog::Trimmed(*m_name).IsEmpty()) {
    data_dialog::RefuseField(*m_name, Text(kVariableNameText));
    return true;
  }
  if (data_dialog::RefusedStation(*m_station, Text(kVariableStationText))) return true;
  UINT addressName = 0;
  if (CWnd* empty = m_address->EmptyAddress(DataType() == kBit, addressName)) {
    data_dialog::RefuseField(*empty, Text(addressName));
    return true;
  }
  // The default is what every new recipe row starts with: a value the recipe cells would
  // refuse, or text with letters, is refused here too rather than cut to the type or read as 0.
  // An empty field is 0.
  tagFormulaVariable probe;
  // The probe takes the type and places chosen in the form, since the variable's record keeps its
  // old ones until StoreFields.
  probe.dataType = static_cast<DWORD>(DataType());
  probe.integerPlaces = static_cast<DWORD>(m_places.IntegerPlaces());
  probe.decimalPlaces = static_cast<DWORD>(m_places.DecimalPlaces());
  double value = 0.0;
  if (ReadDefault(data_dialog::Trimmed(*m_default), value) && probe.Holds(value)) return false;
  double low = 0.0, high = 0.0;
  // Unreadable text and a value out of range both end here, with the limits that apply to the
  // chosen type and places.
  probe.GetRange(low, high);
  data_dialog::RefuseOutOfRange(*m_default, low, high);
  return true;
}

void CDlgFormulaDataNodeEdit::StoreFields() {
  tagFormulaVariable& record = m_variable->GetRecord();
  const CString name = data_dialog::Trimmed(*m_name);
  // The field keeps its terminator and never ends in half a double-byte character.
  std::memset(record.name, 0, sizeof record.name);
  // The bytes behind the copy are already zero, so "Temp" stored over "Temperature" leaves no
  // "erature" behind it.
  std::memcpy(record.name, name.GetString(), data_dialog::WholeCharacterLength(name, kNameCharacters));
  record.port = static_cast<DWORD>(m_port->GetCurSel());
  record.station = static_cast<DWORD>(std::atoi(data_dialog::Trimmed(*m_station)));
  const int dataType = DataType();
  const BOOL bit = dataType == kBit;
  record.dataType = static_cast<DWORD>(dataType);
  record.addressType = static_cast<DWORD>(m_address->Type(bit));
  record.address = static_cast<DWORD>(m_address->Address(bit));
  record.integerPlaces = static_cast<DWORD>(m_places.IntegerPlaces());
  record.decimalPlaces = static_cast<DWORD>(m_places.DecimalPlaces());
  double value = 0.0;
  // The result can be ignored because RefusedField has accepted this same text; an empty field
  // stores 0.
  ReadDefault(data_dialog::Trimmed(*m_default), value);
  record.defaultValue = value;
}

void CDlgFormulaDataNodeEdit::OnOK() {
  if (RefusedField()) return;
  // Without a variable the fields are still checked and the dialog still closes with OK, but
  // nothing is stored.
  if (m_variable != nullptr) StoreFields();
  CDialogEx::OnOK();
}

BOOL CDlgFormulaDataNodeEdit::OnEraseBkgnd(CDC* dc) {
  COM_GUI_EX::PaintWhiteBackground(*this, dc);
  return TRUE;
}
