#include "datafeatures/dialogs/DlgHistoryDataTriggerEdit.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "datafeatures/dialogs/DataDialogForm.h"
#include "devices/DeviceBase.h"
#include "editor/TavolexAppState.h"
#include "editor/settings/SettingsDialogParts.h"
#include "platform/gdi/DC.h"
#include "foundation/gui/AdvEdit.h"
#include "foundation/gui/GUIEXImageLbl.h"
#include "foundation/gui/GUIEXSmoothBtn.h"
#include "foundation/gui/ReportDialogParts.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "project/Project.h"

namespace {

constexpr UINT kCaptionText = 11030;
constexpr UINT kPortText = 10905;
constexpr UINT kStationText = 10906;
constexpr UINT kDataTypeText = 10913;
constexpr UINT kTriggerText = 10911;
constexpr int kWidth = 360;
constexpr int kHeight = 270;
constexpr int kHeaderHeight = 20;
constexpr int kValueLimit = 10;
constexpr int kComparisonWidth = 70;
constexpr int kValueLeft = 76;
constexpr int kAllComparisons = 6;
constexpr int kBitComparisons = 2;
constexpr data_dialog::tagFormGrid kGrid{20, 120, 150, 330, 26, 29};

enum Row { kPortRow, kStationRow, kDataTypeRow, kTypeRow, kAddressRow, kTriggerRow };

int Parameter(int index) {
  CProject* project = theApp.GetCurrentProject();
  return project != nullptr ? project->GetSystemParameter(index) : 0;
}

void SetParameter(int index, int value) {
  if (CProject* project = theApp.GetCurrentProject()) project->SetSystemParameter(index, value);
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgHistoryDataTriggerEdit, CDialogEx)
  ON_WM_ERASEBKGND()
  ON_CBN_SELCHANGE(CDlgHistoryDataTriggerEdit::kDataTypeId, OnDataTypeChanged)
  ON_CBN_SELCHANGE(CDlgHistoryDataTriggerEdit::kCoilTypeId, OnCoilTypeChanged)
END_MESSAGE_MAP()

CDlgHistoryDataTriggerEdit::CDlgHistoryDataTriggerEdit(CWnd* parent)
    : CDialogEx(kTemplateId, parent), m_caption(data_dialog::Text(kCaptionText)) {}

CDlgHistoryDataTriggerEdit::~CDlgHistoryDataTriggerEdit() = default;

DWORD CDlgHistoryDataTriggerEdit::StoredValue(int dataType, LPCSTR entered) {
  if (dataType == kFloat) {
    const float value = static_cast<float>(std::atof(entered));
    DWORD bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
  }
  const long long number = std::strtoll(entered, nullptr, 10);
  if (dataType == kSignedWord) return static_cast<DWORD>(static_cast<int>(static_cast<short>(number)));
  if (dataType == kUnsignedWord) return static_cast<DWORD>(number) & 0xFFFF;
  return static_cast<DWORD>(number);
}

CString CDlgHistoryDataTriggerEdit::ShownValue(int dataType, DWORD stored) {
  CString text;
  if (dataType == kFloat) {
    float value = 0;
    std::memcpy(&value, &stored, sizeof value);
    text.Format("%.3f", static_cast<double>(value));
  } else if (dataType == kUnsignedDoubleWord) {
    // Shown as stored: a signed reading would turn 4000000000 negative.
    text.Format("%u", static_cast<unsigned int>(stored));
  } else {
    text.Format("%d", static_cast<int>(stored));
  }
  return text;
}

BOOL CDlgHistoryDataTriggerEdit::OnInitDialog() {
  CDialogEx::OnInitDialog();
  SetWindowText(m_caption);
  COM_GUI_EX::PlaceCentred(*this, data_dialog::Scale(kWidth), data_dialog::Scale(kHeight));
  CreateControls();
  ApplyDataTypeRule();
  OnCoilTypeChanged();
  if (Parameter(kSetParam) != 0) ShowStoredCondition();
  return TRUE;
}

void CDlgHistoryDataTriggerEdit::CreateControls() {
  m_header = data_dialog::MakeHeader(*this, kHeaderHeight);
  m_form = std::make_unique<data_dialog::CForm>(*this, kGrid);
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
  m_comparison = m_form->List(kTriggerRow, kComparisonId, 0, kComparisonWidth);
  const int valueWidth = kGrid.controlRight - kGrid.controlLeft - kValueLeft;
  m_onOff = m_form->List(kTriggerRow, kOnOffId, kValueLeft, valueWidth);
  m_integerValue = m_form->AdvEdit(kTriggerRow, kIntegerValueId, CAdvEdit::kInteger, kValueLimit, kValueLeft, valueWidth);
  m_decimalValue = m_form->AdvEdit(kTriggerRow, kDecimalValueId, CAdvEdit::kDecimal, kValueLimit, kValueLeft, valueWidth);
  settings_dialog::CreateOkCancel(*this, m_ok, m_cancel, data_dialog::Scale(12));

  data_dialog::SetUpPortAndStation(*m_port, *m_station);
  data_dialog::FillNumberTypes(*m_dataType);
  m_dataType->SetCurSel(kBit);
  data_dialog::FillOffOn(*m_onOff);
  m_onOff->SetCurSel(1);
  m_integerValue->SetWindowText("0");
  m_decimalValue->SetWindowText("0");
}

void CDlgHistoryDataTriggerEdit::ShowStoredCondition() {
  m_port->SetCurSel(Parameter(kPortParam));
  data_dialog::SetNumber(*m_station, Parameter(kStationParam));
  m_dataType->SetCurSel(Parameter(kDataTypeParam));
  ApplyDataTypeRule();
  const BOOL bit = DataType() == kBit;
  m_address->Set(bit, Parameter(kTypeParam), Parameter(kAddressParam));
  OnCoilTypeChanged();
  m_comparison->SetCurSel(Parameter(kComparisonParam));
  const DWORD value = static_cast<DWORD>(Parameter(kValueHighParam) & 0xFFFF) << 16 |
                      static_cast<DWORD>(Parameter(kValueLowParam) & 0xFFFF);
  if (bit) {
    m_onOff->SetCurSel(value != 0 ? 1 : 0);
    return;
  }
  ValueEdit().SetWindowText(ShownValue(DataType(), value));
}

int CDlgHistoryDataTriggerEdit::DataType() const { return m_dataType->GetCurSel(); }

CEdit& CDlgHistoryDataTriggerEdit::ValueEdit() const {
  return DataType() == kFloat ? static_cast<CEdit&>(*m_decimalValue) : *m_integerValue;
}

void CDlgHistoryDataTriggerEdit::ApplyDataTypeRule() {
  const int dataType = DataType();
  const BOOL bit = dataType == kBit;
  m_address->ShowFor(bit);
  data_dialog::FillComparisons(*m_comparison, bit ? kBitComparisons : kAllComparisons);
  m_onOff->ShowWindow(bit ? SW_SHOW : SW_HIDE);
  m_integerValue->ShowWindow(!bit && dataType != kFloat ? SW_SHOW : SW_HIDE);
  m_decimalValue->ShowWindow(dataType == kFloat ? SW_SHOW : SW_HIDE);
}

void CDlgHistoryDataTriggerEdit::OnDataTypeChanged() {
  ApplyDataTypeRule();
  OnCoilTypeChanged();
}

void CDlgHistoryDataTriggerEdit::OnCoilTypeChanged() { m_address->ApplyCoilBase(m_port->GetCurSel()); }

bool CDlgHistoryDataTriggerEdit::RefusedField() {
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
  return false;
}

void CDlgHistoryDataTriggerEdit::OnOK() {
  if (RefusedField()) return;
  const int dataType = DataType();
  const BOOL bit = dataType == kBit;
  SetParameter(kPortParam, m_port->GetCurSel());
  SetParameter(kStationParam, std::atoi(data_dialog::Trimmed(*m_station)));
  SetParameter(kDataTypeParam, dataType);
  SetParameter(kTypeParam, m_address->Type(bit));
  SetParameter(kAddressParam, m_address->Address(bit));
  const DWORD value = bit ? static_cast<DWORD>(m_onOff->GetCurSel())
                          : StoredValue(dataType, data_dialog::Trimmed(ValueEdit()));
  SetParameter(kValueLowParam, static_cast<int>(value & 0xFFFF));
  SetParameter(kValueHighParam, static_cast<int>(value >> 16));
  SetParameter(kComparisonParam, m_comparison->GetCurSel());
  SetParameter(kSetParam, 1);
  CDialogEx::OnOK();
}

BOOL CDlgHistoryDataTriggerEdit::OnEraseBkgnd(CDC* dc) {
  COM_GUI_EX::PaintWhiteBackground(*this, dc);
  return TRUE;
}
