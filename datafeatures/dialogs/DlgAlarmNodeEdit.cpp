#include "datafeatures/dialogs/DlgAlarmNodeEdit.h"

#include <cstdlib>
#include <cstring>

#include "datafeatures/AlarmDataNode.h"
#include "datafeatures/dialogs/DataDialogForm.h"
#include "devices/DeviceBase.h"
#include "devices/compiler/UnicodeStringMG.h"
#include "editor/TavolexAppState.h"
#include "editor/settings/SettingsDialogParts.h"
#include "platform/gdi/DC.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/gui/AdvEdit.h"
#include "foundation/gui/DesignManagement.h"
#include "foundation/gui/GUIEXSmoothBtn.h"
#include "foundation/gui/ReportDialogParts.h"
#include "foundation/gui/UnicodeEdit.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/EditControl.h"
#include "platform/ui/WindowMessages.h"
#include "project/Project.h"

namespace {

constexpr UINT kCaptionText = 10900;
constexpr UINT kCategoryText = 10903;
constexpr UINT kPriorityText = 10904;
constexpr UINT kPortText = 10905;
constexpr UINT kStationText = 10906;
constexpr UINT kDataTypeText = 10913;
constexpr UINT kTriggerText = 10911;
constexpr UINT kPrintSettingText = 10809;
constexpr UINT kEventText = 10912;
constexpr UINT kFirstPriorityText = 10914;
constexpr UINT kFirstPrintSettingText = 10810;
constexpr int kPriorityCount = 4;
constexpr int kPrintSettingCount = 5;
constexpr int kCategoryCount = 256;
constexpr int kWidth = 390;
constexpr int kHeight = 430;
constexpr int kValueLimit = 10;
constexpr int kConditionWidth = 70;
constexpr int kValueLeft = 76;
constexpr int kEventHeight = 56;
constexpr int kAllConditions = 6;
constexpr int kBitConditions = 1;
// The record's text field keeps its terminator.
constexpr int kLongestStoredText = tagAlarmInfoNode::kTextSize - 1;
// An inline marker: its prefix, four count digits, then four hex digits a unit.
constexpr int kInlineHeadLength = CUnicodeStringMG::kMarkerPrefixLength + 4;
constexpr int kInlineUnitDigits = 4;
constexpr data_dialog::tagFormGrid kGrid{20, 130, 160, 360, 14, 31};

enum Row {
  kCategoryRow,
  kPriorityRow,
  kPortRow,
  kStationRow,
  kDataTypeRow,
  kTypeRow,
  kAddressRow,
  kTriggerRow,
  kPrintSettingRow,
  kEventRow,
};

int Parameter(int index) {
  CProject* project = theApp.GetCurrentProject();
  return project != nullptr ? project->GetSystemParameter(index) : 0;
}

void FillTexts(CComboBox& list, UINT firstText, int count) {
  for (int i = 0; i < count; ++i) list.AddString(data_dialog::Text(firstText + static_cast<UINT>(i)));
  list.SetCurSel(0);
}

bool IsHighSurrogate(WCHAR unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

}  // namespace

BEGIN_MESSAGE_MAP(CDlgAlarmNodeEdit, CDialogEx)
  ON_WM_ERASEBKGND()
  ON_CBN_SELCHANGE(CDlgAlarmNodeEdit::kDataTypeId, OnDataTypeChanged)
  ON_CBN_SELCHANGE(CDlgAlarmNodeEdit::kCoilTypeId, OnCoilTypeChanged)
END_MESSAGE_MAP()

CDlgAlarmNodeEdit::CDlgAlarmNodeEdit(CAlarmDataNode* alarm, CWnd* parent)
    : CDialogEx(kTemplateId, parent), m_alarm(alarm), m_caption(data_dialog::Text(kCaptionText)) {}

CDlgAlarmNodeEdit::~CDlgAlarmNodeEdit() = default;

CString CDlgAlarmNodeEdit::StoredEventText(const CStringW& typed) {
  CStringW text = typed;
  text.Trim();
  text.Replace(u"\r", u"");
  text.Replace(u"\n", u"");
  CUnicodeStringMG& strings = CUnicodeStringMG::GetInstance();
  CString encoded;
  strings.EncodeText(text, encoded, TRUE);
  if (encoded.GetLength() <= kLongestStoredText) return encoded;
  if (!CUnicodeStringMG::IsInlineMarker(encoded)) {
    return encoded.Left(static_cast<int>(data_dialog::WholeCharacterLength(encoded, kLongestStoredText)));
  }
  // A marker cut in the middle of a unit, or one whose count claims more units than it holds,
  // would not decode to the text typed: it is made again of the units that fit.
  int units = (kLongestStoredText - kInlineHeadLength) / kInlineUnitDigits;
  if (IsHighSurrogate(text[units - 1])) --units;
  strings.EncodeText(text.Left(units), encoded, TRUE);
  return encoded;
}

BOOL CDlgAlarmNodeEdit::OnInitDialog() {
  CDialogEx::OnInitDialog();
  SetWindowText(m_caption);
  COM_GUI_EX::PlaceCentred(*this, data_dialog::Scale(kWidth), data_dialog::Scale(kHeight));
  CreateControls();
  FillLists();
  ApplyDataTypeRule();
  OnCoilTypeChanged();
  if (m_alarm != nullptr && m_alarm->Info().number > 0) ShowAlarm();
  const bool focused = FocusErrorLocation();
  return focused ? FALSE : TRUE;
}

void CDlgAlarmNodeEdit::CreateControls() {
  m_form = std::make_unique<data_dialog::CForm>(*this, kGrid);
  m_form->Label(kCategoryRow, kCategoryText);
  m_category = m_form->List(kCategoryRow, kCategoryId);
  m_form->Label(kPriorityRow, kPriorityText);
  m_priority = m_form->List(kPriorityRow, kPriorityId);
  m_form->Label(kPortRow, kPortText);
  m_port = m_form->List(kPortRow, kPortId);
  m_form->Label(kStationRow, kStationText);
  m_station = m_form->Edit(kStationRow, kStationId, 0, FALSE);
  m_form->Label(kDataTypeRow, kDataTypeText);
  m_dataType = m_form->List(kDataTypeRow, kDataTypeId);
  // The type lists are those of the default port's PLC whichever port is chosen.
  m_address = std::make_unique<data_dialog::CPlcAddressRows>();
  m_address->Create(*m_form, kTypeRow, {kCoilTypeId, kRegisterTypeId, kCoilAddressId, kRegisterAddressId},
                    Parameter(CDeviceBase::kDefaultComParam));
  m_form->Label(kTriggerRow, kTriggerText);
  m_condition = m_form->List(kTriggerRow, kConditionId, 0, kConditionWidth);
  const int valueWidth = kGrid.controlRight - kGrid.controlLeft - kValueLeft;
  m_onOff = m_form->List(kTriggerRow, kOnOffId, kValueLeft, valueWidth);
  m_integerValue = m_form->AdvEdit(kTriggerRow, kIntegerValueId, CAdvEdit::kInteger, kValueLimit, kValueLeft, valueWidth);
  m_floatValue = m_form->AdvEdit(kTriggerRow, kFloatValueId, CAdvEdit::kDecimal, kValueLimit, kValueLeft, valueWidth);
  m_form->Label(kPrintSettingRow, kPrintSettingText);
  m_printSetting = m_form->List(kPrintSettingRow, kPrintSettingId);
  m_form->Label(kEventRow, kEventText);
  m_eventText = std::make_unique<CUnicodeEdit>();
  CRect eventPlace = m_form->Place(kEventRow, 22);
  eventPlace.bottom = eventPlace.top + data_dialog::Scale(kEventHeight);
  m_eventText->Create(WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL, eventPlace,
                      this, kEventTextId);
  m_eventText->SendMessage(EM_LIMITTEXT, kEventCharacters);
  CDesignManagement::GetInstance()->ApplyFont(m_eventText.get(), 0);
  settings_dialog::CreateOkCancel(*this, m_ok, m_cancel, data_dialog::Scale(14));
}

void CDlgAlarmNodeEdit::FillLists() {
  for (int category = 0; category < kCategoryCount; ++category) {
    CString text;
    text.Format("%d", category);
    m_category->AddString(text);
  }
  m_category->SetCurSel(0);
  FillTexts(*m_priority, kFirstPriorityText, kPriorityCount);
  data_dialog::SetUpPortAndStation(*m_port, *m_station);
  data_dialog::FillNumberTypes(*m_dataType);
  m_dataType->SetCurSel(kBit);
  data_dialog::FillOffOn(*m_onOff);
  m_onOff->SetCurSel(1);
  m_integerValue->SetWindowText("0");
  m_floatValue->SetWindowText("0");
  FillTexts(*m_printSetting, kFirstPrintSettingText, kPrintSettingCount);
}

void CDlgAlarmNodeEdit::ShowAlarm() {
  const tagAlarmInfoNode& info = m_alarm->Info();
  m_category->SetCurSel(info.type);
  m_priority->SetCurSel(info.priority);
  m_port->SetCurSel(info.port);
  data_dialog::SetNumber(*m_station, info.station);
  m_dataType->SetCurSel(info.dataType);
  ApplyDataTypeRule();
  const BOOL bit = DataType() == kBit;
  m_address->Set(bit, info.addressType, info.address);
  OnCoilTypeChanged();
  m_condition->SetCurSel(info.condition);
  const BYTE* value = info.triggerValue;
  if (bit) {
    m_onOff->SetCurSel(value[0] != 0 ? 1 : 0);
  } else if (DataType() == kFloat) {
    float number = 0;
    std::memcpy(&number, value, sizeof number);
    CString text;
    text.Format("%.3f", static_cast<double>(number));
    m_floatValue->SetWindowText(text);
  } else {
    const WORD word = static_cast<WORD>(value[0] | value[1] << 8);
    DWORD whole = 0;
    std::memcpy(&whole, value, sizeof whole);
    CString text;
    if (DataType() == kSignedWord) text.Format("%d", static_cast<short>(word));
    else if (DataType() == kUnsignedWord) text.Format("%u", word);
    else if (DataType() == kUnsignedDoubleWord) text.Format("%u", static_cast<unsigned int>(whole));
    else text.Format("%d", static_cast<int>(whole));
    m_integerValue->SetWindowText(text);
  }
  if (LPCWSTR text = CUnicodeStringMG::GetInstance().DecodeText(m_alarm->GetText(), TRUE)) m_eventText->SetText(text);
  m_printSetting->SetCurSel(info.printSetting);
}

bool CDlgAlarmNodeEdit::FocusErrorLocation() {
  CProject* project = theApp.GetCurrentProject();
  if (project == nullptr) return false;
  const bool addressError = project->GetErrorFocus()[2] == kAddressErrorKind;
  project->ClearErrorFocus();
  if (!addressError) return false;
  // The shown address edit, whatever it holds.
  CWnd* edit = GetDlgItem(static_cast<int>(DataType() == kBit ? kCoilAddressId : kRegisterAddressId));
  if (edit == nullptr) return false;
  edit->SetFocus();
  edit->SendMessage(EM_SETSEL, 0, -1);
  return true;
}

int CDlgAlarmNodeEdit::DataType() const { return m_dataType->GetCurSel(); }

CEdit& CDlgAlarmNodeEdit::ValueEdit() const {
  return DataType() == kFloat ? static_cast<CEdit&>(*m_floatValue) : *m_integerValue;
}

void CDlgAlarmNodeEdit::ApplyDataTypeRule() {
  const int dataType = DataType();
  const BOOL bit = dataType == kBit;
  m_address->ShowFor(bit);
  data_dialog::FillComparisons(*m_condition, bit ? kBitConditions : kAllConditions);
  m_onOff->ShowWindow(bit ? SW_SHOW : SW_HIDE);
  m_integerValue->ShowWindow(!bit && dataType != kFloat ? SW_SHOW : SW_HIDE);
  m_floatValue->ShowWindow(dataType == kFloat ? SW_SHOW : SW_HIDE);
}

void CDlgAlarmNodeEdit::OnDataTypeChanged() {
  ApplyDataTypeRule();
  OnCoilTypeChanged();
}

void CDlgAlarmNodeEdit::OnCoilTypeChanged() { m_address->ApplyCoilBase(m_port->GetCurSel()); }

bool CDlgAlarmNodeEdit::RefusedField() {
  using data_dialog::Text;
  if (data_dialog::Trimmed(*m_station).IsEmpty()) {
    data_dialog::RefuseField(*m_station, Text(kStationText));
    return true;
  }
  const BOOL bit = DataType() == kBit;
  UINT addressName = 0;
  if (CWnd* empty = m_address->EmptyAddress(bit, addressName)) {
    data_dialog::RefuseField(*empty, Text(addressName));
    return true;
  }
  if (!bit && data_dialog::Trimmed(ValueEdit()).IsEmpty()) {
    data_dialog::RefuseField(ValueEdit(), Text(kTriggerText));
    return true;
  }
  CStringW event = m_eventText->GetText();
  if (event.Trim().IsEmpty()) {
    data_dialog::RefuseField(*m_eventText, Text(kEventText));
    return true;
  }
  return false;
}

void CDlgAlarmNodeEdit::WriteAlarm() {
  tagAlarmInfoNode& info = m_alarm->Info();
  const int dataType = DataType();
  const BOOL bit = dataType == kBit;
  info.type = m_category->GetCurSel();
  info.priority = static_cast<BYTE>(m_priority->GetCurSel());
  info.port = m_port->GetCurSel();
  info.station = std::atoi(data_dialog::Trimmed(*m_station));
  info.dataType = dataType;
  info.addressType = m_address->Type(bit);
  info.address = m_address->Address(bit);
  // Only the bytes the data type uses are written; the others keep what they held.
  if (bit) {
    info.triggerValue[0] = static_cast<BYTE>(m_onOff->GetCurSel());
  } else if (dataType == kFloat) {
    const float number = static_cast<float>(std::atof(data_dialog::Trimmed(*m_floatValue)));
    std::memcpy(info.triggerValue, &number, sizeof number);
  } else {
    const DWORD number = static_cast<DWORD>(std::strtoll(data_dialog::Trimmed(*m_integerValue), nullptr, 10));
    const size_t width = dataType == kSignedWord || dataType == kUnsignedWord ? 2 : 4;
    for (size_t i = 0; i < width; ++i) info.triggerValue[i] = static_cast<BYTE>(number >> (8 * i));
  }
  info.condition = m_condition->GetCurSel();
  info.printSetting = static_cast<BYTE>(m_printSetting->GetCurSel());
  m_alarm->SetText(StoredEventText(m_eventText->GetText()));
}

void CDlgAlarmNodeEdit::OnOK() {
  if (RefusedField()) return;
  if (m_alarm != nullptr) WriteAlarm();
  CDialogEx::OnOK();
}

BOOL CDlgAlarmNodeEdit::OnEraseBkgnd(CDC* dc) {
  COM_GUI_EX::PaintWhiteBackground(*this, dc);
  return TRUE;
}
