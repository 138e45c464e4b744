/*
 * Edits the single comparison that controls data saving, kept as separate system parameters of the
 * current project. OnInitDialog builds the rows and loads the parameters only if a condition was
 * set before; OnOK validates the rows and writes them all back. The compared value is one 32-bit
 * pattern whose meaning depends on the data type, stored as two 16-bit halves. StoredValue and
 * ShownValue convert between that pattern and the text, so a change to one needs the matching
 * change in the other.
 */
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
constexpr int kWidth = 360;
constexpr int kHeight = 270;
constexpr int kHeaderHeight = 20;
constexpr int kBitComparisons = 2;
constexpr data_dialog::tagFormGrid kGrid{20, 120, 150, 330, 26, 29};

// Gives 0 without a project, which for kSetParam reads as no condition set.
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

// Turns the entered text into the 32-bit pattern. A float keeps its IEEE bits, so "1" becomes
// 0x3F800000. A signed word is cut to 16 bits and sign-extended: "-1" gives 0xFFFFFFFF. An
// unsigned word keeps the low 16 bits with a zero upper half, so "65535" gives 0x0000FFFF.
DWORD CDlgHistoryDataTriggerEdit::StoredValue(int dataType, LPCSTR entered) {
  if (dataType == kFloat) {
    const float value = static_cast<float>(std::atof(entered));
    DWORD bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
  }
  // Parsed as 64 bits because 4000000000 does not fit a signed 32-bit integer. Text without digits
  // gives 0.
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
    // Three decimals are shown, so 1.2344 appears as 1.234.
    text.Format("%.3f", static_cast<double>(value));
  } else if (dataType == kUnsignedDoubleWord) {
    // Shown as stored: a signed reading would turn 4000000000 negative.
    text.Format("%u", static_cast<unsigned int>(stored));
  } else {
    // Also right for both word types, since StoredValue has already sign-extended or zero-filled
    // the upper half.
    text.Format("%d", static_cast<int>(stored));
  }
  return text;
}

BOOL CDlgHistoryDataTriggerEdit::OnInitDialog() {
  CDialogEx::OnInitDialog();
  SetWindowText(m_caption);
  COM_GUI_EX::PlaceCentred(*this, data_dialog::Scale(kWidth), data_dialog::Scale(kHeight));
  CreateControls();
  // Without this test, a project that has no condition would show its raw parameters instead of
  // the defaults of the rows.
  if (Parameter(kSetParam) != 0) ShowStoredCondition();
  return TRUE;
}

void CDlgHistoryDataTriggerEdit::CreateControls() {
  m_header = data_dialog::MakeHeader(*this, kHeaderHeight);
  m_form = std::make_unique<data_dialog::CForm>(*this, kGrid);
  m_trigger = std::make_unique<data_dialog::CTriggerRows>();
  m_trigger->Create(*m_form, 0,
                    {kPortId, kStationId, kDataTypeId, {kCoilTypeId, kRegisterTypeId, kCoilAddressId, kRegisterAddressId},
                     kComparisonId, kOnOffId, kIntegerValueId, kDecimalValueId},
                    kBitComparisons);
  settings_dialog::CreateOkCancel(*this, m_ok, m_cancel, data_dialog::Scale(12));
}

void CDlgHistoryDataTriggerEdit::ShowStoredCondition() {
  // Comes first because IsBit and DataType below depend on the type it selects.
  m_trigger->Show(Parameter(kPortParam), Parameter(kStationParam), Parameter(kDataTypeParam), Parameter(kTypeParam),
                  Parameter(kAddressParam), Parameter(kComparisonParam));
  // Each half is masked before joining, so a negative parameter can't spread its sign bits into
  // the other half. High 0xEE6B and low 0x2800 give 0xEE6B2800, which is 4000000000 as an unsigned
  // double word.
  const DWORD value = static_cast<DWORD>(Parameter(kValueHighParam) & 0xFFFF) << 16 |
                      static_cast<DWORD>(Parameter(kValueLowParam) & 0xFFFF);
  if (m_trigger->IsBit()) {
    m_trigger->ShowOffOn(value != 0);
    return;
  }
  m_trigger->ValueEdit().SetWindowText(ShownValue(m_trigger->DataType(), value));
}

void CDlgHistoryDataTriggerEdit::OnDataTypeChanged() { m_trigger->OnDataTypeChanged(); }

void CDlgHistoryDataTriggerEdit::OnCoilTypeChanged() { m_trigger->ApplyCoilBase(); }

// Writes nothing until every row is accepted, so a refusal leaves the stored condition whole.
void CDlgHistoryDataTriggerEdit::OnOK() {
  if (m_trigger->RefusedField()) return;
  const int dataType = m_trigger->DataType();
  SetParameter(kPortParam, m_trigger->Port().GetCurSel());
  SetParameter(kStationParam, m_trigger->StationNumber());
  SetParameter(kDataTypeParam, dataType);
  SetParameter(kTypeParam, m_trigger->AddressType());
  SetParameter(kAddressParam, m_trigger->Address());
  // For a bit the value is the index in the off/on list; ShowStoredCondition reads any nonzero
  // value as on.
  const DWORD value = m_trigger->IsBit() ? static_cast<DWORD>(m_trigger->OffOn().GetCurSel())
                                         : StoredValue(dataType, data_dialog::Trimmed(m_trigger->ValueEdit()));
  SetParameter(kValueLowParam, static_cast<int>(value & 0xFFFF));
  SetParameter(kValueHighParam, static_cast<int>(value >> 16));
  SetParameter(kComparisonParam, m_trigger->Comparison().GetCurSel());
  // Marks the parameters as a real condition; without it the next opening would ignore them.
  SetParameter(kSetParam, 1);
  CDialogEx::OnOK();
}

BOOL CDlgHistoryDataTriggerEdit::OnEraseBkgnd(CDC* dc) {
  COM_GUI_EX::PaintWhiteBackground(*this, dc);
  return TRUE;
}
