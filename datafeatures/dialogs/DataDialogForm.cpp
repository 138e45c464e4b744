/*
 * Gives dialogs their run-time controls and the rules that tie them together. CForm turns row
 * numbers into scaled rectangles and creates the controls there; the row classes own those
 * controls and need their Create call before any other use. In CTriggerRows the chosen data type
 * decides which address pair and value control are visible, and it also decides how value bytes
 * are read and written. A stored condition goes in through Show and then ShowValue; on the way out
 * RefusedField checks the fields before StoreValue writes the bytes. Defaults, type names and
 * number bases come from the open project and its device.
 */
#include "datafeatures/dialogs/DataDialogForm.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "devices/DeviceBase.h"
#include "devices/plc/PLCBase.h"
#include "editor/TavolexAppState.h"
#include "editor/settings/SettingsDialogParts.h"
#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/gui/AdvEdit.h"
#include "foundation/gui/DesignManagement.h"
#include "foundation/gui/GUIEXImageLbl.h"
#include "foundation/gui/OctOrDecEdit.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/EditControl.h"
#include "platform/ui/MessageBox.h"
#include "platform/win/CodePage.h"
#include "project/Project.h"
#include "properties/NumberVarTypeDspF.h"

namespace data_dialog {

namespace {

constexpr UINT kInvalidDataText = 10930;
constexpr UINT kOutOfRangeText = 802;  // "The value is out of range [%.2f, %.2f], Please re-enter!"
constexpr UINT kStationRangeText = 12352;
constexpr int kHighestStation = 255;
constexpr UINT kCoilTypeText = 10907;
constexpr UINT kCoilAddressText = 10908;
constexpr UINT kRegisterTypeText = 10909;
constexpr UINT kRegisterAddressText = 10910;
constexpr UINT kOffText = 7321;
constexpr UINT kOnText = 7324;
constexpr UINT kPortText = 10905;
constexpr UINT kStationText = 10906;
constexpr UINT kTriggerText = 10911;
constexpr UINT kDataTypeText = 10913;
constexpr int kAllComparisons = 6;
constexpr int kComparisonWidth = 70;
// Counted from the left of the control column, like the comparison list's width of 70, so the
// value control starts 6 units after that list.
constexpr int kValueLeft = 76;
constexpr int kValueLimit = 10;
constexpr int kPortCount = 3;
constexpr int kRowHeight = 26;
constexpr int kListHeight = 24;
constexpr int kEditHeight = 22;
constexpr int kDropHeight = 200;

// A stored index outside the list (a damaged or older file) shows the nearest entry, so that
// the list always has a choice and OK never writes "none".
void ChooseNearest(CComboBox& list, int index) {
  // Index 9 in a list of three chooses 2, and -1 chooses 0. The inner max keeps the upper bound at
  // 0 for an empty list, as clamp needs bounds in order.
  list.SetCurSel(std::clamp(index, 0, std::max(0, list.GetCount() - 1)));
}

}  // namespace

LPCSTR Text(UINT id) { return CLanguage::GetInstance().LoadText(id); }

int Scale(int n) { return CParametersBase::GetInstance().Scale(n); }

// Keeps a reference to the dialog but a copy of the grid, so the dialog has to outlive the form
// while the grid may be a temporary.
CForm::CForm(CWnd& dialog, const tagFormGrid& grid) : m_dialog(dialog), m_grid(grid) {}

CForm::~CForm() = default;

// The form owns the label. The returned pointer stays good as more labels are added, because the
// vector moves only the owning pointers, but it ends with the form; row classes that keep such
// pointers must not be used after that.
COM_GUI_EX::CGUIEXImageLbl* CForm::Label(int row, LPCSTR text) {
  const int top = Scale(m_grid.firstTop + row * m_grid.pitch);
  auto label = std::make_unique<COM_GUI_EX::CGUIEXImageLbl>();
  CDesignManagement::GetInstance()->CreateLabel(
      label.get(), CRect(Scale(m_grid.labelLeft), top, Scale(m_grid.labelLeft + m_grid.labelWidth), top + Scale(kRowHeight)),
      text, &m_dialog, 1);
  m_labels.push_back(std::move(label));
  return m_labels.back().get();
}

COM_GUI_EX::CGUIEXImageLbl* CForm::Label(int row, UINT textId) { return Label(row, Text(textId)); }

// Centres the control in its row: at a scale of 1 an edit of height 22 in a row of 26 starts 2
// below the row's top, and a list of height 24 starts 1 below.
CRect CForm::Place(int row, int height, int left, int width) const {
  const int top = Scale(m_grid.firstTop + row * m_grid.pitch) + (Scale(kRowHeight) - Scale(height)) / 2;
  const int start = m_grid.controlLeft + left;
  const int end = width > 0 ? start + width : m_grid.controlRight;
  return CRect(Scale(start), top, Scale(end), top + Scale(height));
}

std::unique_ptr<CComboBox> CForm::List(int row, UINT id, int left, int width) {
  CRect place = Place(row, kListHeight, left, width);
  // A combo box's creation rectangle includes its dropped list. The extra height is added after
  // placing, so that the closed box is still centred by its own height.
  place.bottom += Scale(kDropHeight);
  auto list = std::make_unique<CComboBox>();
  list->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL, place, &m_dialog, id);
  CDesignManagement::GetInstance()->ApplyFont(list.get(), 0);
  return list;
}

// A limit of 0 leaves the edit's built-in text limit in place.
std::unique_ptr<CEdit> CForm::Edit(int row, UINT id, int limit, BOOL digitsOnly) {
  auto edit = std::make_unique<CEdit>();
  edit->CreateEx(0, "EDIT", nullptr,
                 WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | (digitsOnly ? ES_NUMBER : 0),
                 Place(row, kEditHeight), &m_dialog, id);
  CDesignManagement::GetInstance()->ApplyFont(edit.get(), 0);
  if (limit > 0) edit->SetLimitText(static_cast<UINT>(limit));
  return edit;
}

std::unique_ptr<COctOrDecEdit> CForm::OctOrDecEdit(int row, UINT id) {
  auto edit = std::make_unique<COctOrDecEdit>();
  edit->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, Place(row, kEditHeight), &m_dialog, id);
  CDesignManagement::GetInstance()->ApplyFont(edit.get(), 0);
  return edit;
}

std::unique_ptr<CAdvEdit> CForm::AdvEdit(int row, UINT id, int mode, int limit, int left, int width) {
  auto edit = std::make_unique<CAdvEdit>();
  edit->Create(id, 0, mode, &m_dialog, nullptr);
  const CRect place = Place(row, kEditHeight, left, width);
  // Create takes no rectangle here, so the edit is moved to its place afterwards.
  edit->MoveWindow(&place, FALSE);
  CDesignManagement::GetInstance()->ApplyFont(edit.get(), 0);
  if (limit > 0) edit->SetLimitText(static_cast<UINT>(limit));
  return edit;
}

// The width is the dialog's client width at the time of the call, already in pixels, so only the
// height is scaled.
std::unique_ptr<COM_GUI_EX::CGUIEXImageLbl> MakeHeader(CWnd& dialog, int height) {
  CRect client;
  dialog.GetClientRect(&client);
  auto header = std::make_unique<COM_GUI_EX::CGUIEXImageLbl>();
  CDesignManagement::GetInstance()->CreateHeaderLabel(header.get(), CRect(0, 0, client.right, Scale(height)), "",
                                                      &dialog);
  return header;
}

CString Trimmed(const CWnd& window) {
  CString text;
  window.GetWindowText(text);
  text.Trim();
  return text;
}

void RefuseField(CWnd& field, LPCSTR name) {
  CString message;
  message.Format(Text(kInvalidDataText), name);
  AfxMessageBox(message, MB_OK);
  field.SetFocus();
}

void RefuseOutOfRange(CWnd& field, double low, double high) {
  // The string table lends one buffer: the pattern is copied before it is filled.
  const CString pattern(Text(kOutOfRangeText));
  CString message;
  message.Format(pattern.GetString(), low, high);
  AfxMessageBox(message, MB_OK);
  field.SetFocus();
  field.SendMessage(EM_SETSEL, 0, -1);
}

namespace {

// Digits only, three at most after leading zeros, so that a long run of them cannot wrap
// into the range.
bool IsStationNumber(const CString& text) {
  // Skips leading zeros but keeps the last character: "000" is read as 0 and "0255" as 255, while
  // "1000" still has four digits and is refused.
  int first = 0;
  while (first + 1 < text.GetLength() && text[first] == '0') ++first;
  if (text.GetLength() - first > 3) return false;
  for (int i = first; i < text.GetLength(); ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return std::atoi(text.GetString() + first) <= kHighestStation;
}

}  // namespace

bool RefusedStation(CWnd& station, LPCSTR name) {
  const CString text = Trimmed(station);
  // An empty text has to be caught here: IsStationNumber finds no wrong character in it and would
  // accept it as station 0.
  if (text.IsEmpty()) {
    RefuseField(station, name);
    return true;
  }
  if (IsStationNumber(text)) return false;
  // The string table lends one buffer: the pattern is copied before it is filled.
  const CString pattern(Text(kStationRangeText));
  CString message;
  message.Format(pattern.GetString(), 0, kHighestStation);
  AfxMessageBox(message, MB_OK);
  station.SetFocus();
  return true;
}

void SetNumber(CWnd& window, int value) {
  CString text;
  text.Format("%d", value);
  window.SetWindowText(text);
}

// Callers may use the device of a non-null result without testing it again.
CProject* ProjectWithDevice() {
  CProject* project = theApp.GetCurrentProject();
  return project != nullptr && project->GetDevice() != nullptr ? project : nullptr;
}

// The position in this table is the comparison's stored number, and lists are filled in the same
// order, so a list's selection can be used as that number directly.
LPCSTR ComparisonSign(int comparison) {
  static const char* const kComparisons[] = {"==", "<>", ">", "<=", "<", ">="};
  return comparison >= 0 && comparison < 6 ? kComparisons[comparison] : "";
}

void FillComparisons(CComboBox& list, int count) {
  // Read before the list is emptied, which drops the selection. With "<=" (3) chosen and a new
  // count of 2 the first sign is chosen; with "<>" (1) the choice stays.
  const int chosen = list.GetCurSel();
  list.ResetContent();
  for (int i = 0; i < count && i < 6; ++i) list.AddString(ComparisonSign(i));
  list.SetCurSel(chosen >= 0 && chosen < list.GetCount() ? chosen : 0);
}

// The text must not be null. One single-byte character followed by two double-byte ones, with
// maxBytes 4, gives 3, because the last character would end at 5.
size_t WholeCharacterLength(LPCSTR text, size_t maxBytes) {
  size_t length = 0;
  while (text[length] != '\0') {
    const bool lead = IsDBCSLeadByte(static_cast<BYTE>(text[length])) && text[length + 1] != '\0';
    const size_t width = lead ? 2 : 1;
    if (length + width > maxBytes) break;
    length += width;
  }
  return length;
}

// OFF has to come first: StoreValue writes the list position as the stored byte, so 0 is off and 1
// is on.
void FillOffOn(CComboBox& list) {
  list.ResetContent();
  list.AddString(Text(kOffText));
  list.AddString(Text(kOnText));
}

// Adds to what the list already holds. The position becomes the data type number that CTriggerRows
// compares with kBit to kFloat, so nothing may be put in front of these entries.
void FillNumberTypes(CComboBox& list) {
  CStringArray types;
  CNumberVarTypeDspF::GetInstance()->AddTypeTexts(types, 0);
  for (int i = 0; i < types.GetSize(); ++i) list.AddString(types[i]);
}

void SetUpPortAndStation(CComboBox& ports, CEdit& station) {
  int port = 0, number = 0;
  settings_dialog::DefaultPortAndStation(port, number);
  settings_dialog::FillPortNames(ports, kPortCount);
  ports.SetCurSel(port);
  SetNumber(station, number);
  CProject* project = ProjectWithDevice();
  // Without a project or device both controls stay enabled; only a device that reports no external
  // PLC disables them, and they still show the defaults then.
  const BOOL portChoice = project == nullptr || project->GetDevice()->HasExternalPLC() != 0;
  ports.EnableWindow(portChoice);
  station.EnableWindow(portChoice);
}

CPlcAddressRows::CPlcAddressRows() = default;

CPlcAddressRows::~CPlcAddressRows() = default;

// Both pairs are created visible in the same two rows, so a caller has to follow with ShowFor to
// hide one of them.
void CPlcAddressRows::Create(CForm& form, int typeRow, const tagIds& ids, int port) {
  m_coilLabels[0] = form.Label(typeRow, kCoilTypeText);
  m_registerLabels[0] = form.Label(typeRow, kRegisterTypeText);
  m_coilTypes = form.List(typeRow, ids.coilTypes);
  m_registerTypes = form.List(typeRow, ids.registerTypes);
  m_coilLabels[1] = form.Label(typeRow + 1, kCoilAddressText);
  m_registerLabels[1] = form.Label(typeRow + 1, kRegisterAddressText);
  m_coilAddress = form.OctOrDecEdit(typeRow + 1, ids.coilAddress);
  m_registerAddress = form.Edit(typeRow + 1, ids.registerAddress, 0, TRUE);
  // The type lists are filled before the addresses are set, because the first valid address is
  // asked for the type chosen in them.
  FillCoilTypeCombo(port, m_coilTypes.get());
  FillRegisterTypeCombo(port, m_registerTypes.get());
  // A new row starts on the first address its PLC takes: 0 is none on a PLC whose numbers
  // start at 1 or 40001.
  CProject* project = ProjectWithDevice();
  const CDeviceBase* device = project != nullptr ? project->GetDevice() : nullptr;
  m_coilAddress->SetValue(device != nullptr ? device->FirstCoilAddress(port, m_coilTypes->GetCurSel()) : 0);
  SetNumber(*m_registerAddress, device != nullptr ? device->FirstRegisterAddress(port, m_registerTypes->GetCurSel()) : 0);
}

void CPlcAddressRows::ShowFor(BOOL bit) {
  const int coil = bit ? SW_SHOW : SW_HIDE;
  const int reg = bit ? SW_HIDE : SW_SHOW;
  for (auto* label : m_coilLabels) label->ShowWindow(coil);
  for (auto* label : m_registerLabels) label->ShowWindow(reg);
  m_coilTypes->ShowWindow(coil);
  m_coilAddress->ShowWindow(coil);
  m_registerTypes->ShowWindow(reg);
  m_registerAddress->ShowWindow(reg);
}

void CPlcAddressRows::ApplyCoilBase(int port) {
  // The number is read under the old base and written back under the new one, so the address stays
  // the same while its digits change: 15 is shown as 17 once the edit is octal.
  const int value = m_coilAddress->GetValue();
  CProject* project = ProjectWithDevice();
  const BOOL octal = project != nullptr && project->GetDevice()->IsOctalCoilType(port, m_coilTypes->GetCurSel());
  m_coilAddress->SetMode(octal ? COctOrDecEdit::kOctal : COctOrDecEdit::kDecimal);
  m_coilAddress->SetValue(value);
}

// Fills one pair and leaves the other as it was. The address goes in under the edit's present
// base, so ApplyCoilBase belongs after this call when the coil type may have changed.
void CPlcAddressRows::Set(BOOL bit, int type, int address) {
  if (bit) {
    ChooseNearest(*m_coilTypes, type);
    m_coilAddress->SetValue(address);
    return;
  }
  ChooseNearest(*m_registerTypes, type);
  SetNumber(*m_registerAddress, address);
}

int CPlcAddressRows::Type(BOOL bit) const { return bit ? m_coilTypes->GetCurSel() : m_registerTypes->GetCurSel(); }

// A blank register field reads as 0, the same as a typed 0; EmptyAddress tells the two apart.
int CPlcAddressRows::Address(BOOL bit) const {
  return bit ? m_coilAddress->GetValue() : std::atoi(Trimmed(*m_registerAddress));
}

CWnd* CPlcAddressRows::EmptyAddress(BOOL bit, UINT& nameText) const {
  CWnd* edit = bit ? static_cast<CWnd*>(m_coilAddress.get()) : m_registerAddress.get();
  // The name is set in both cases, even when the address is filled and null is returned.
  nameText = bit ? kCoilAddressText : kRegisterAddressText;
  return Trimmed(*edit).IsEmpty() ? edit : nullptr;
}

CPlacesRows::CPlacesRows() = default;

CPlacesRows::~CPlacesRows() = default;

// Both lists must exist before Attach, and the other methods work through m_lists, so Create comes
// first.
void CPlacesRows::Create(CForm& form, int integerRow, const tagIds& ids, UINT integerText, UINT decimalText) {
  m_labels[0] = form.Label(integerRow, integerText);
  m_integerList = form.List(integerRow, ids.integerPlaces);
  m_labels[1] = form.Label(integerRow + 1, decimalText);
  m_decimalList = form.List(integerRow + 1, ids.decimalPlaces);
  m_lists.Attach(*m_integerList, *m_decimalList);
}

void CPlacesRows::ApplyDataType(int dataType) { m_lists.ApplyType(dataType); }

void CPlacesRows::Set(int integerPlaces, int decimalPlaces) { m_lists.Show(integerPlaces, decimalPlaces); }

void CPlacesRows::OnIntegerChanged() { m_lists.OnIntegerChanged(); }

void CPlacesRows::OnDecimalChanged() { m_lists.OnDecimalChanged(); }

// Changes visibility only; Integer and Decimal can still be read while the rows are hidden.
void CPlacesRows::Show(BOOL show) {
  const int how = show ? SW_SHOW : SW_HIDE;
  for (auto* label : m_labels) label->ShowWindow(how);
  m_integerList->ShowWindow(how);
  m_decimalList->ShowWindow(how);
}

int CPlacesRows::Integer() const { return m_lists.IntegerPlaces(); }

int CPlacesRows::Decimal() const { return m_lists.DecimalPlaces(); }

CTriggerRows::CTriggerRows() = default;

CTriggerRows::~CTriggerRows() = default;

// Takes rows portRow to portRow + 5: port, station, data type, two address rows and the trigger.
// The OFF/ON list and both value edits share one place in the last row, where the data type shows
// a single one of them.
void CTriggerRows::Create(CForm& form, int portRow, const tagIds& ids, int bitComparisons) {
  m_bitComparisons = bitComparisons;
  form.Label(portRow, ids.portText != 0 ? ids.portText : kPortText);
  m_port = form.List(portRow, ids.port);
  form.Label(portRow + 1, ids.stationText != 0 ? ids.stationText : kStationText);
  m_station = form.Edit(portRow + 1, ids.station, 0, FALSE);
  form.Label(portRow + 2, ids.dataTypeText != 0 ? ids.dataTypeText : kDataTypeText);
  m_dataType = form.List(portRow + 2, ids.dataType);
  CProject* project = theApp.GetCurrentProject();
  // The address rows take the port from the project's parameter because the port list is not
  // filled yet; without a project it is 0.
  m_address.Create(form, portRow + 3, ids.address,
                   project != nullptr ? project->GetSystemParameter(CDeviceBase::kDefaultComParam) : 0);
  const int triggerRow = portRow + 5;
  form.Label(triggerRow, kTriggerText);
  m_comparison = form.List(triggerRow, ids.comparison, 0, kComparisonWidth);
  m_onOff = form.List(triggerRow, ids.offOn, kValueLeft);
  m_integerValue = form.AdvEdit(triggerRow, ids.integerValue, CAdvEdit::kInteger, kValueLimit, kValueLeft);
  m_decimalValue = form.AdvEdit(triggerRow, ids.decimalValue, CAdvEdit::kDecimal, kValueLimit, kValueLeft);

  SetUpPortAndStation(*m_port, *m_station);
  FillNumberTypes(*m_dataType);
  // The type has to be chosen before ApplyDataTypeRule reads it, and the port before ApplyCoilBase
  // does.
  m_dataType->SetCurSel(kBit);
  FillOffOn(*m_onOff);
  m_onOff->SetCurSel(1);
  m_integerValue->SetWindowText("0");
  m_decimalValue->SetWindowText("0");
  ApplyDataTypeRule();
  ApplyCoilBase();
}

int CTriggerRows::DataType() const { return m_dataType->GetCurSel(); }

CEdit& CTriggerRows::IntegerValue() const { return *m_integerValue; }

CEdit& CTriggerRows::DecimalValue() const { return *m_decimalValue; }

CEdit& CTriggerRows::ValueEdit() const { return DataType() == kFloat ? DecimalValue() : IntegerValue(); }

void CTriggerRows::ApplyDataTypeRule() {
  const int dataType = DataType();
  const BOOL bit = dataType == kBit;
  m_address.ShowFor(bit);
  // Refilling keeps the comparison if it is still offered. With two bit comparisons, a change from
  // a word type with "<=" to Bit falls back to "==".
  FillComparisons(*m_comparison, bit ? m_bitComparisons : kAllComparisons);
  m_onOff->ShowWindow(bit ? SW_SHOW : SW_HIDE);
  m_integerValue->ShowWindow(!bit && dataType != kFloat ? SW_SHOW : SW_HIDE);
  m_decimalValue->ShowWindow(dataType == kFloat ? SW_SHOW : SW_HIDE);
}

void CTriggerRows::ApplyCoilBase() { m_address.ApplyCoilBase(m_port->GetCurSel()); }

void CTriggerRows::OnDataTypeChanged() {
  ApplyDataTypeRule();
  ApplyCoilBase();
}

// Reads the bytes as the type now chosen in the list, so the type has to be set first. All types
// but Bit need four readable bytes, even the 16-bit ones.
void CTriggerRows::ShowValue(const BYTE* value) {
  const int dataType = DataType();
  if (dataType == kBit) {
    ShowOffOn(value[0] != 0);
    return;
  }
  CString text;
  if (dataType == kFloat) {
    float number = 0;
    std::memcpy(&number, value, sizeof number);
    text.Format("%.3f", static_cast<double>(number));
    m_decimalValue->SetWindowText(text);
    return;
  }
  // Low byte first: 0x34, 0x12 gives 0x1234, or 4660. The bytes FF FF 00 00 show as -1 for a
  // signed word, and as 65535 for an unsigned word or either double word.
  const WORD word = static_cast<WORD>(value[0] | value[1] << 8);
  DWORD whole = 0;
  std::memcpy(&whole, value, sizeof whole);
  if (dataType == kSignedWord) text.Format("%d", static_cast<short>(word));
  else if (dataType == kUnsignedWord) text.Format("%u", word);
  else if (dataType == kUnsignedDoubleWord) text.Format("%u", static_cast<unsigned int>(whole));
  else text.Format("%d", static_cast<int>(whole));
  m_integerValue->SetWindowText(text);
}

// Does not check the range: a number too large for the type loses its high bytes, so RefusedField
// has to pass first.
void CTriggerRows::StoreValue(BYTE* value) const {
  const int dataType = DataType();
  if (dataType == kBit) {
    value[0] = static_cast<BYTE>(m_onOff->GetCurSel());
    return;
  }
  if (dataType == kFloat) {
    const float number = static_cast<float>(std::atof(Trimmed(*m_decimalValue)));
    std::memcpy(value, &number, sizeof number);
    return;
  }
  // Parsed in 64 bits so that 4294967295 is not clipped to a signed 32-bit limit. The cast keeps
  // the two's complement bits: -2 becomes 0xFFFFFFFE, and a signed word stores FE FF.
  const DWORD number = static_cast<DWORD>(std::strtoll(Trimmed(*m_integerValue), nullptr, 10));
  const size_t width = dataType == kSignedWord || dataType == kUnsignedWord ? 2 : 4;
  for (size_t i = 0; i < width; ++i) value[i] = static_cast<BYTE>(number >> (8 * i));
}

// Checks in row order and stops at the first refusal, so one attempt brings up a single message.
// True means the dialog must stay open with nothing stored.
bool CTriggerRows::RefusedField() const {
  if (RefusedStation(*m_station, Text(kStationText))) return true;
  const BOOL bit = IsBit();
  UINT addressName = 0;
  if (CWnd* empty = m_address.EmptyAddress(bit, addressName)) {
    RefuseField(*empty, Text(addressName));
    return true;
  }
  if (!bit && Trimmed(ValueEdit()).IsEmpty()) {
    RefuseField(ValueEdit(), Text(kTriggerText));
    return true;
  }
  double low = 0, high = 0;
  // A bit is finished here, since its value comes from the OFF/ON list. For the other types this
  // call also fills the range that the refusal shows.
  if (bit || TriggerFits(DataType(), Trimmed(ValueEdit()), low, high)) return false;
  RefuseOutOfRange(ValueEdit(), low, high);
  return true;
}

// The range is set before the text is looked at, so it can be shown even when the text is refused.
// "40000" fits an unsigned word but not a signed one. Whole numbers in these 32-bit ranges are
// exact as doubles, so the limits compare exactly.
bool CTriggerRows::TriggerFits(int dataType, const CString& text, double& low, double& high) {
  switch (dataType) {
    case kUnsignedWord:
      low = 0, high = 65535.0;
      break;
    case kSignedDoubleWord:
      low = -2147483648.0, high = 2147483647.0;
      break;
    case kUnsignedDoubleWord:
      low = 0, high = 4294967295.0;
      break;
    case kFloat:
      low = -static_cast<double>(FLT_MAX), high = static_cast<double>(FLT_MAX);
      break;
    // Covers the signed word, and any type number without a case of its own.
    default:
      low = -32768.0, high = 32767.0;
      break;
  }
  if (text.IsEmpty()) return false;
  char* end = nullptr;
  errno = 0;
  // A whole number of the type: digits (after a minus sign) only, which the integer field
  // would otherwise cut at the first other character and wrap into the type's width.
  const double value = dataType == kFloat ? std::strtod(text.GetString(), &end)
                                          : static_cast<double>(std::strtoll(text.GetString(), &end, 10));
  // Refuses "12a", where parsing stops early, and numbers that overflow the parser. strtod also
  // accepts words such as "inf" and "nan", which the finite test turns away.
  if (end == nullptr || *end != 0 || errno != 0 || !std::isfinite(value)) return false;
  // strtoll skips leading blanks and takes a plus sign without complaint, so whole numbers need
  // this extra test.
  if (dataType != kFloat && (text[0] == '+' || std::isspace(static_cast<unsigned char>(text[0])))) return false;
  return value >= low && value <= high;
}

// The order matters: the data type decides which address pair is filled and how many comparisons
// are listed, and the coil base depends on the port and coil type just chosen. A stored comparison
// of 4 on a bit that offers two shows as 1. The value itself is left to ShowValue or ShowOffOn.
void CTriggerRows::Show(int port, int station, int dataType, int addressType, int address, int comparison) {
  ChooseNearest(*m_port, port);
  SetNumber(*m_station, station);
  ChooseNearest(*m_dataType, dataType);
  ApplyDataTypeRule();
  m_address.Set(IsBit(), addressType, address);
  ApplyCoilBase();
  ChooseNearest(*m_comparison, comparison);
}

void CTriggerRows::ShowOffOn(BOOL on) { m_onOff->SetCurSel(on ? 1 : 0); }

// A blank field gives 0, so RefusedField has to be asked first.
int CTriggerRows::StationNumber() const { return std::atoi(Trimmed(*m_station)); }

}  // namespace data_dialog

namespace data_dialog {

std::vector<CString> TypeNames(const CDeviceBase& device, int port, BOOL coils) {
  using TypeReader = int (CDeviceBase::*)(int, int*, char (*)[20], int*, int*, int) const;
  const TypeReader read = coils ? &CDeviceBase::GetCoilTypes : &CDeviceBase::GetRegisterTypes;
  std::vector<CString> result;
  // Asked once for the count, then for the names.
  const int count = (device.*read)(port, nullptr, nullptr, nullptr, nullptr, 0);
  if (count <= 0) return result;
  const size_t size = static_cast<size_t>(count);
  // The reader also fills these two extra arrays; they are needed for the call, but only the names
  // are used.
  std::vector<int> codes(size), extraA(size), extraB(size);
  std::vector<char[tagPLCTypeEntry::kNameSize]> names(size);
  const int filled = (device.*read)(port, codes.data(), names.data(), extraA.data(), extraB.data(), count);
  // Stops at the smaller number, so a second answer that differs from the first count neither adds
  // blank names nor reads past the arrays.
  for (int i = 0; i < filled && i < count; ++i) result.emplace_back(names[static_cast<size_t>(i)]);
  return result;
}

}  // namespace data_dialog

namespace {

void FillTypeCombo(int port, CComboBox* combo, BOOL coils) {
  CProject* project = theApp.GetCurrentProject();
  // Leaves before the list is emptied, so its entries and choice stay when there is nothing to
  // fill it from.
  if (combo == nullptr || project == nullptr || project->GetActiveScreen() == nullptr) return;
  const CDeviceBase* device = project->GetDevice();
  if (device == nullptr) return;
  combo->ResetContent();
  // Names go in as the device orders them, and the position is what CPlcAddressRows returns as the
  // address type.
  for (const CString& name : data_dialog::TypeNames(*device, port, coils)) combo->AddString(name);
  combo->SetCurSel(0);
}

}  // namespace

void FillCoilTypeCombo(int port, CComboBox* combo) { FillTypeCombo(port, combo, TRUE); }

void FillRegisterTypeCombo(int port, CComboBox* combo) { FillTypeCombo(port, combo, FALSE); }
