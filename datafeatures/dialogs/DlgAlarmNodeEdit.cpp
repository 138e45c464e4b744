/*
 * Shows one alarm in a form and writes it back once OK is accepted. OnInitDialog builds the
 * controls, fills the lists, loads an existing alarm and then looks for a compile error to focus.
 * That order matters: a list needs its entries before a position can be selected, and the loaded
 * data type decides which address edit takes the focus. The rows from port to condition belong to
 * a shared trigger rows object, which is told of data type and coil type changes. Until OnOK the
 * edits live in the controls alone, so cancelling leaves the alarm as it was.
 */
#include "datafeatures/dialogs/DlgAlarmNodeEdit.h"

#include <algorithm>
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
constexpr UINT kPrintSettingText = 10809;
constexpr UINT kEventText = 10912;
constexpr UINT kFirstPriorityText = 10914;
constexpr UINT kFirstPrintSettingText = 10810;
constexpr int kPriorityCount = 4;
constexpr int kPrintSettingCount = 5;
constexpr int kCategoryCount = 256;
constexpr int kWidth = 390;
constexpr int kHeight = 430;
constexpr int kEventHeight = 56;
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
  // The six trigger rows: port, station, data type, address type, address, condition.
  kPortRow,
  // The trigger block takes rows 2 to 7, which puts the print setting on row 8 and the event text
  // on row 9. The 6 has to follow any change in the number of trigger rows.
  kPrintSettingRow = kPortRow + 6,
  kEventRow,
};

// The texts need consecutive ids in list order, because the list position is the value stored:
// 10914 with a count of 4 loads 10914 to 10917 as positions 0 to 3.
void FillTexts(CComboBox& list, UINT firstText, int count) {
  for (int i = 0; i < count; ++i) list.AddString(data_dialog::Text(firstText + static_cast<UINT>(i)));
  list.SetCurSel(0);
}

// In UTF-16 a character above U+FFFF takes two units, and the first lies in this range: U+1F600 is
// D83D DE00, and D83D is the high half.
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

// The length is checked after encoding, because the typed length says little about the bytes
// needed: a marker spends four digits on a unit, so 72 units take 288 digits besides the head. The
// form of the encoded text then decides how it is cut.
CString CDlgAlarmNodeEdit::StoredEventText(const CStringW& typed) {
  CStringW text = typed;
  text.Trim();
  // Line breaks go without a space in their place: "Pump\r\nstopped" becomes "Pumpstopped".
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
  // If 103 bytes remain after the head, 103 / 4 gives 25 units. Should the 25th open a surrogate
  // pair, its other half would be cut off, so 24 are kept. The full marker was too long, so the
  // text has more units than this and the index stays inside it.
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
  // An alarm whose number is not above 0 counts as new and keeps the defaults from FillLists.
  if (m_alarm != nullptr && m_alarm->Info().number > 0) ShowAlarm();
  const bool focused = FocusErrorLocation();
  // FALSE tells the dialog manager that the focus is already set; TRUE would let it move to the
  // first control.
  return focused ? FALSE : TRUE;
}

void CDlgAlarmNodeEdit::CreateControls() {
  m_form = std::make_unique<data_dialog::CForm>(*this, kGrid);
  m_form->Label(kCategoryRow, kCategoryText);
  m_category = m_form->List(kCategoryRow, kCategoryId);
  m_form->Label(kPriorityRow, kPriorityText);
  m_priority = m_form->List(kPriorityRow, kPriorityId);
  m_trigger = std::make_unique<data_dialog::CTriggerRows>();
  m_trigger->Create(*m_form, kPortRow,
                    {kPortId, kStationId, kDataTypeId, {kCoilTypeId, kRegisterTypeId, kCoilAddressId, kRegisterAddressId},
                     kConditionId, kOnOffId, kIntegerValueId, kFloatValueId},
                    kBitConditions);
  m_form->Label(kPrintSettingRow, kPrintSettingText);
  m_printSetting = m_form->List(kPrintSettingRow, kPrintSettingId);
  m_form->Label(kEventRow, kEventText);
  m_eventText = std::make_unique<CUnicodeEdit>();
  // The row gives the position and width; only the bottom is moved, to make room for several lines
  // of text.
  CRect eventPlace = m_form->Place(kEventRow, 22);
  eventPlace.bottom = eventPlace.top + data_dialog::Scale(kEventHeight);
  m_eventText->Create(WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL, eventPlace,
                      this, kEventTextId);
  m_eventText->SendMessage(EM_LIMITTEXT, kEventCharacters);
  CDesignManagement::GetInstance()->ApplyFont(m_eventText.get(), 0);
  settings_dialog::CreateOkCancel(*this, m_ok, m_cancel, data_dialog::Scale(14));
}

void CDlgAlarmNodeEdit::FillLists() {
  // Entries are added from 0 to 255 in order, so a position in this list is the category number
  // itself.
  for (int category = 0; category < kCategoryCount; ++category) {
    CString text;
    text.Format("%d", category);
    m_category->AddString(text);
  }
  m_category->SetCurSel(0);
  FillTexts(*m_priority, kFirstPriorityText, kPriorityCount);
  FillTexts(*m_printSetting, kFirstPrintSettingText, kPrintSettingCount);
}

void CDlgAlarmNodeEdit::ShowAlarm() {
  const tagAlarmInfoNode& info = m_alarm->Info();
  // Stored indices outside a list (a damaged or older file) show its nearest entry.
  const auto nearest = [](CComboBox& list, int index) {
    // Among the four priorities an index of 9 selects position 3. The inner max keeps the upper
    // bound at 0 for an empty list, since std::clamp needs its bounds in order.
    list.SetCurSel(std::clamp(index, 0, std::max(0, list.GetCount() - 1)));
  };
  nearest(*m_category, info.type);
  nearest(*m_priority, info.priority);
  m_trigger->Show(info.port, info.station, info.dataType, info.addressType, info.address, info.condition);
  m_trigger->ShowValue(info.triggerValue);
  if (LPCWSTR text = CUnicodeStringMG::GetInstance().DecodeText(m_alarm->GetText(), TRUE)) m_eventText->SetText(text);
  nearest(*m_printSetting, info.printSetting);
}

bool CDlgAlarmNodeEdit::FocusErrorLocation() {
  CProject* project = theApp.GetCurrentProject();
  if (project == nullptr) return false;
  // The kind is read before ClearErrorFocus. The request is then cleared whatever its kind, so it
  // is used up by this opening of the dialog.
  const bool addressError = project->GetErrorFocus()[2] == kAddressErrorKind;
  project->ClearErrorFocus();
  if (!addressError) return false;
  // The shown address edit, whatever it holds.
  CWnd* edit = GetDlgItem(static_cast<int>(m_trigger->IsBit() ? kCoilAddressId : kRegisterAddressId));
  if (edit == nullptr) return false;
  edit->SetFocus();
  edit->SendMessage(EM_SETSEL, 0, -1);
  return true;
}

void CDlgAlarmNodeEdit::OnDataTypeChanged() { m_trigger->OnDataTypeChanged(); }

void CDlgAlarmNodeEdit::OnCoilTypeChanged() { m_trigger->ApplyCoilBase(); }

// Checks the trigger rows first, then the event text. Text of blanks alone is refused too, because
// StoredEventText would trim it to nothing. The trim here works on a local copy and leaves the
// edit as typed.
bool CDlgAlarmNodeEdit::RefusedField() {
  if (m_trigger->RefusedField()) return true;
  CStringW event = m_eventText->GetText();
  if (event.Trim().IsEmpty()) {
    data_dialog::RefuseField(*m_eventText, data_dialog::Text(kEventText));
    return true;
  }
  return false;
}

// Needs an alarm and fields that RefusedField has let through. List positions are stored as the
// values, which is why the lists must keep their order. The alarm's number is not touched here.
void CDlgAlarmNodeEdit::WriteAlarm() {
  tagAlarmInfoNode& info = m_alarm->Info();
  const int dataType = m_trigger->DataType();
  info.type = m_category->GetCurSel();
  info.priority = static_cast<BYTE>(m_priority->GetCurSel());
  info.port = m_trigger->Port().GetCurSel();
  info.station = m_trigger->StationNumber();
  info.dataType = dataType;
  info.addressType = m_trigger->AddressType();
  info.address = m_trigger->Address();
  m_trigger->StoreValue(info.triggerValue);
  info.condition = m_trigger->Comparison().GetCurSel();
  info.printSetting = static_cast<BYTE>(m_printSetting->GetCurSel());
  m_alarm->SetText(StoredEventText(m_eventText->GetText()));
}

void CDlgAlarmNodeEdit::OnOK() {
  // Returning without the base call keeps the dialog open with everything typed still in place.
  if (RefusedField()) return;
  if (m_alarm != nullptr) WriteAlarm();
  CDialogEx::OnOK();
}

BOOL CDlgAlarmNodeEdit::OnEraseBkgnd(CDC* dc) {
  COM_GUI_EX::PaintWhiteBackground(*this, dc);
  // TRUE reports the background as painted, so Windows does not erase it again.
  return TRUE;
}
