/*
 * Edits a project's history data: how sampling is started, its interval, an optional start/stop
 * condition, and the list of recorded items. Settings go straight into the project's system
 * parameters and its CHistoryDataMG as the controls change, so closing takes nothing back and
 * OnCancel merely checks what is stored. The mode and start/stop boxes both lead to
 * ApplyStartStopRule, which decides which fields are visible, where they stand and what they are
 * called. The Run methods add, delete, edit and copy items and then have the list filled again by
 * Refill. Header data belonging to an item is kept apart, in CHistoryTitleExtraMG under the item's
 * node id, and has to be kept in step.
 */
#include "datafeatures/dialogs/DlgHistoryDataLists.h"

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "datafeatures/HistoryDataMG.h"
#include "datafeatures/HistoryDataNode.h"
#include "datafeatures/HistoryTitleExtraMG.h"
#include "datafeatures/dialogs/DataDialogForm.h"
#include "datafeatures/dialogs/DlgHistoryDataNodeEdit.h"
#include "datafeatures/dialogs/DlgHistoryDataTriggerEdit.h"
#include "devices/DeviceBase.h"
#include "devices/compiler/UnicodeStringMG.h"
#include "foundation/gui/DesignManagement.h"
#include "foundation/gui/GUIEXCtrlList.h"
#include "foundation/gui/GUIEXImageLbl.h"
#include "foundation/gui/GUIEXSmoothBtn.h"
#include "foundation/gui/ReportDialogParts.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListViewControl.h"
#include "platform/ui/MessageBox.h"
#include "platform/win/CodePage.h"
#include "project/Project.h"

namespace history_lists_dialog {

constexpr UINT kCaptionText = 11050;
constexpr UINT kModeText = 11040;
constexpr UINT kFixedTimeText = 11041;
constexpr UINT kTriggerModeText = 11042;
constexpr UINT kIntervalText = 11043;
constexpr UINT kStartStopText = 11044;
constexpr UINT kNoText = 11045;
constexpr UINT kYesText = 11046;
constexpr UINT kTriggerAddressText = 11031;
constexpr UINT kTriggerConditionText = 11047;
constexpr UINT kStartStopAddressText = 11073;
constexpr UINT kStartStopConditionText = 11048;
constexpr UINT kNoteText = 11049;
constexpr UINT kInsertCaptionText = 11004;
constexpr UINT kEditCaptionText = 11005;
constexpr UINT kReferencedDeleteText = 11062;
constexpr UINT kIntervalInvalidText = 11063;
constexpr UINT kNeedRtcText = 11064;
constexpr UINT kConfirmDeleteText = 10932;
constexpr UINT kCloseText = 10828;
constexpr UINT kSetText = 10105;
constexpr UINT kPortNameText = 10114;
constexpr UINT kFirstDataTypeText = 6601;
constexpr UINT kOffText = 7321;
constexpr UINT kOnText = 7324;
constexpr int kWidth = 912;
constexpr int kHeight = 550;
constexpr int kHeaderHeight = 20;
constexpr int kMargin = 10;
constexpr int kRowsTop = 28;
constexpr int kRowPitch = 28;
constexpr int kFieldHeight = 24;
constexpr int kLabelWidth = 160;
constexpr int kControlWidth = 200;
constexpr int kSetWidth = 60;
constexpr int kRtcLeft = 460;
// Leaves room for the five setting rows: 28 + 5 * 28 + 4 puts the command buttons at 172 and the
// list at 212.
constexpr int kCommandsTop = kRowsTop + 5 * kRowPitch + 4;
constexpr int kListTop = kCommandsTop + 40;
constexpr int kListBottomGap = 70;
constexpr int kShortestInterval = 1;
constexpr int kNameColumn = 1;
constexpr int kDecodedTextColumnType = 7;

// The places and header data columns are as wide as their captions in the interface face, the
// data type column as its longest entry ("Unsigned Double Word"); the two name columns give
// the pixels, so the table keeps its width.
constexpr COM_GUI_EX::tagReportColumn kColumns[] = {
    {10802, 39, LVCFMT_LEFT, true},  {11001, 105, LVCFMT_LEFT, true}, {11060, 105, LVCFMT_LEFT, true},
    {10807, 110, LVCFMT_LEFT, true}, {10913, 124, LVCFMT_LEFT, true},  {11002, 74, LVCFMT_LEFT, true},
    {11003, 81, LVCFMT_LEFT, true},  {11067, 70, LVCFMT_LEFT, true},  {11080, 161, LVCFMT_LEFT, true},
};

// The order is that of kColumns, since Refill addresses the cells by these values.
enum Column { kNumber, kName, kExportName, kAddress, kDataType, kIntegerPlaces, kDecimalPlaces, kExported, kHeaderData };
// These index m_labels and follow the order of labelTexts in CreateControls.
enum Label { kModeLabel, kIntervalLabel, kStartStopLabel, kAddressLabel, kConditionLabel };

using data_dialog::Scale;
using data_dialog::Text;

CString Number(int value) {
  CString text;
  text.Format("%d", value);
  return text;
}

// Folds a missing project into a null table, so callers have a single pointer to test.
CHistoryDataMG* Table(CProject* project) { return project != nullptr ? project->GetHistoryDataMG() : nullptr; }

// Takes layout units and returns scaled pixels. Row 3 spans 112 to 136 before scaling.
CRect Row(int row, int left, int width) {
  const int top = kRowsTop + row * kRowPitch;
  return CRect(Scale(left), Scale(top), Scale(left + width), Scale(top + kFieldHeight));
}

}  // namespace history_lists_dialog

BEGIN_MESSAGE_MAP(CDlgHistoryDataLists, CDataListDialog)
  ON_CBN_SELCHANGE(CDlgHistoryDataLists::kModeId, OnModeChanged)
  ON_CBN_SELCHANGE(CDlgHistoryDataLists::kStartStopId, OnStartStopChanged)
  ON_EN_CHANGE(CDlgHistoryDataLists::kIntervalId, OnIntervalChanged)
  ON_BN_CLICKED(CDlgHistoryDataLists::kConditionSetId, OnConditionSet)
END_MESSAGE_MAP()

CDlgHistoryDataLists::CDlgHistoryDataLists(CProject* project, CWnd* parent) : CDataListDialog(project, parent) {}

CDlgHistoryDataLists::~CDlgHistoryDataLists() = default;

// Puts the stored condition into words: the address as port, station, then type and address, and
// the condition as comparison sign and value. Station 1, type name M and address 100 give a text
// ending in ",1,M100". Without a device, or without a PLC on the port, it returns false and leaves
// both strings untouched.
bool CDlgHistoryDataLists::ConditionTexts(const CProject& project, CString& address, CString& condition) {
  using namespace history_lists_dialog;
  using Trigger = CDlgHistoryDataTriggerEdit;
  const int port = project.GetSystemParameter(Trigger::kPortParam);
  const CDeviceBase* device = project.GetDevice();
  if (device == nullptr || device->GetPLC(port) == nullptr) return false;
  const int dataType = project.GetSystemParameter(Trigger::kDataTypeParam);
  const int type = project.GetSystemParameter(Trigger::kTypeParam);
  const std::vector<CString> names = data_dialog::TypeNames(*device, port, dataType == Trigger::kBit);
  // A stored type outside the list of names gives an empty name instead of an access past the
  // vector's end.
  const CString typeName = type >= 0 && static_cast<size_t>(type) < names.size() ? names[static_cast<size_t>(type)] : CString();
  CString portName;
  // Ports are stored from 0 and shown from 1.
  portName.Format(Text(kPortNameText), port + 1);
  address.Format("%s,%d,%s%d", portName.GetString(), project.GetSystemParameter(Trigger::kStationParam),
                 typeName.GetString(), project.GetSystemParameter(Trigger::kAddressParam));
  // The 32-bit value is stored as two 16-bit halves: high 1 and low 2 make 65538. The masks matter
  // for negative parameters, as a low half of -1 would otherwise set the upper 16 bits too.
  const DWORD value = static_cast<DWORD>(project.GetSystemParameter(Trigger::kValueHighParam) & 0xFFFF) << 16 |
                      static_cast<DWORD>(project.GetSystemParameter(Trigger::kValueLowParam) & 0xFFFF);
  CString shown;
  if (dataType == Trigger::kBit) {
    shown = Text(value == 1 ? kOnText : kOffText);
  } else if (dataType == Trigger::kSignedWord) {
    // The low word is read by sign: 0xFFFF is shown as -1 here and as 65535 in the unsigned
    // branch. Types other than bit and word hand all 32 bits to ShownValue.
    shown.Format("%d", static_cast<short>(value & 0xFFFF));
  } else if (dataType == Trigger::kUnsignedWord) {
    shown.Format("%u", static_cast<unsigned int>(value & 0xFFFF));
  } else {
    shown = Trigger::ShownValue(dataType, value);
  }
  condition = CString(data_dialog::ComparisonSign(project.GetSystemParameter(Trigger::kComparisonParam))) + shown;
  return true;
}

BOOL CDlgHistoryDataLists::OnInitDialog() {
  using namespace history_lists_dialog;
  CDialogEx::OnInitDialog();
  SetWindowText(Text(kCaptionText));
  COM_GUI_EX::PlaceCentred(*this, Scale(kWidth), Scale(kHeight));
  CreateControls();
  if (m_project != nullptr) {
    // Both boxes must hold the stored settings before OnModeChanged is called below, because that
    // call writes the settings back from the boxes. With nothing selected it would store fixed
    // time without start/stop.
    m_mode->SetCurSel(m_project->GetSystemParameter(kModeParam) != 0 ? kTrigger : kFixedTime);
    m_startStop->SetCurSel(m_project->GetSystemParameter(kStartStopParam) != 0 ? 1 : 0);
    if (CHistoryDataMG* table = Table(m_project)) {
      CString interval;
      interval.Format("%u", static_cast<unsigned int>(table->GetInterval()));
      // This write raises EN_CHANGE, but OnIntervalChanged finds the same number in the table and
      // returns.
      m_interval->SetWindowText(interval);
    }
  }
  OnModeChanged();
  ShowConditionTexts();
  ShowRtc();
  Refill();
  // Opening is no change, whatever the rules above wrote.
  MarkUnchanged();
  // The interval has a flag of its own beside the general one, so it needs its own reset.
  m_intervalChanged = FALSE;
  StartErrorTimer();
  return TRUE;
}

void CDlgHistoryDataLists::CreateControls() {
  using namespace history_lists_dialog;
  CRect client;
  GetClientRect(&client);
  // Turns client pixels back into layout units, as the rectangles for labels, buttons and the list
  // are given unscaled. If Scale(100) is 125, a client 1140 wide counts as 912, and right becomes
  // 902.
  const int right = client.Width() * 100 / Scale(100) - kMargin;
  const int bottom = client.Height() * 100 / Scale(100);
  m_header = data_dialog::MakeHeader(*this, kHeaderHeight);
  const UINT labelTexts[] = {kModeText, kIntervalText, kStartStopText, kTriggerAddressText, kTriggerConditionText};
  for (int i = 0; i < 5; ++i) {
    const int top = kRowsTop + i * kRowPitch;
    m_labels[i] = AddLabel(CRect(kMargin, top, kMargin + kLabelWidth, top + kFieldHeight), labelTexts[i]);
  }
  const int controlLeft = kMargin + kLabelWidth;
  auto list = [&](int row, UINT id) {
    auto combo = std::make_unique<CComboBox>();
    CRect place = Row(row, controlLeft, kControlWidth);
    // The height of a drop-down combo box includes its opened list, so the extra 120 makes room
    // for the entries.
    place.bottom += Scale(120);
    combo->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL, place, this, id);
    CDesignManagement::GetInstance()->ApplyFont(combo.get(), 0);
    return combo;
  };
  auto edit = [&](int row, UINT id, int width) {
    auto field = std::make_unique<CEdit>();
    CDesignManagement::GetInstance()->CreateEdit(field.get(), Row(row, controlLeft, width), id, this);
    return field;
  };
  m_mode = list(0, kModeId);
  // The order of the two entries has to match kFixedTime and kTrigger, which are used as selection
  // indexes. Likewise "Yes" must stay at index 1 in the start/stop box below.
  m_mode->AddString(Text(kFixedTimeText));
  m_mode->AddString(Text(kTriggerModeText));
  m_interval = std::make_unique<CEdit>();
  CDesignManagement::GetInstance()->CreateNumberEdit(m_interval.get(), Row(1, controlLeft, kControlWidth), kIntervalId,
                                                     this, 1);
  m_interval->SetLimitText(kIntervalDigits);
  m_startStop = list(2, kStartStopId);
  m_startStop->AddString(Text(kNoText));
  m_startStop->AddString(Text(kYesText));
  m_conditionAddress = edit(3, kConditionAddressId, kControlWidth);
  // Address and condition are shown here but not typed in; they are changed through the Set button
  // and its editor.
  m_conditionAddress->SetReadOnly(TRUE);
  m_conditionSet = MakeButton(CRect(controlLeft + kControlWidth + 6, kRowsTop + 3 * kRowPitch,
                                    controlLeft + kControlWidth + 6 + kSetWidth, kRowsTop + 3 * kRowPitch + kFieldHeight),
                              kConditionSetId, kSetText);
  m_condition = edit(4, kConditionId, kControlWidth);
  m_condition->SetReadOnly(TRUE);
  CreateRtcRow(kRtcLeft, kRowsTop, 150, right - kRtcLeft - 150 - kSetWidth - 6);

  CreateCommandButtons(kMargin, kCommandsTop);
  CreateList(CRect(kMargin, kListTop, right, bottom - kListBottomGap), kColumns, static_cast<int>(std::size(kColumns)));
  List().SetColumnType(kNameColumn, kDecodedTextColumnType);
  AddLabel(CRect(kMargin, bottom - kListBottomGap + 6, right, bottom - kListBottomGap + 6 + kFieldHeight), kNoteText);
  // Centred between the margins: with right at 902 the middle is 456 and the button runs from 411
  // to 501. Its id leads to OnCancel and the checks made there.
  m_close = MakeButton(CRect((right + kMargin) / 2 - 45, bottom - 38, (right + kMargin) / 2 + 45, bottom - 10), IDCANCEL,
                       kCloseText);
}

// Moves a label and its control to the same row, so the pair stays together when
// ApplyStartStopRule shifts it. Left and width are in layout units.
void CDlgHistoryDataLists::PlaceRow(int row, int labelIndex, CWnd& control, int left, int width) {
  using namespace history_lists_dialog;
  const CRect label = Row(row, kMargin, kLabelWidth);
  const CRect place = Row(row, left, width);
  m_labels[labelIndex]->MoveWindow(&label);
  control.MoveWindow(&place);
}

// Also called while the dialog opens, to bring the fields in line with the stored mode. Anything
// but kTrigger counts as fixed time, including a box without a selection.
void CDlgHistoryDataLists::OnModeChanged() {
  using namespace history_lists_dialog;
  const BOOL fixedTime = m_mode->GetCurSel() != kTrigger;
  if (m_project != nullptr) m_project->SetSystemParameter(kModeParam, fixedTime ? kFixedTime : kTrigger);
  MarkChanged();
  const int how = fixedTime ? SW_SHOW : SW_HIDE;
  m_labels[kIntervalLabel]->ShowWindow(how);
  m_interval->ShowWindow(how);
  m_labels[kStartStopLabel]->ShowWindow(how);
  m_startStop->ShowWindow(how);
  // Trigger mode has no start/stop control: it is "No" when fixed time comes back.
  if (!fixedTime) m_startStop->SetCurSel(0);
  // Comes last because it reads both boxes: a switch to trigger mode has just set start/stop to
  // "No", and this call stores that in the project.
  ApplyStartStopRule();
}

void CDlgHistoryDataLists::OnStartStopChanged() { ApplyStartStopRule(); }

// One pair of fields, address and condition, serves two purposes. In trigger mode it describes the
// trigger, in fixed time with start/stop it describes that condition, and in fixed time without
// start/stop it is hidden.
void CDlgHistoryDataLists::ApplyStartStopRule() {
  using namespace history_lists_dialog;
  const BOOL fixedTime = m_mode->GetCurSel() != kTrigger;
  const BOOL startStop = fixedTime && m_startStop->GetCurSel() == 1;
  const BOOL shown = !fixedTime || startStop;
  const int how = shown ? SW_SHOW : SW_HIDE;
  // Start/stop uses rows 3 and 4, below its own box. Trigger mode uses rows 1 and 2, which are
  // free because OnModeChanged has hidden the interval and start/stop fields there.
  const int firstRow = startStop ? 3 : 1;
  CDesignManagement::GetInstance()->SetLabelText(m_labels[kAddressLabel],
                                                 Text(startStop ? kStartStopAddressText : kTriggerAddressText));
  CDesignManagement::GetInstance()->SetLabelText(m_labels[kConditionLabel],
                                                 Text(startStop ? kStartStopConditionText : kTriggerConditionText));
  const int controlLeft = kMargin + kLabelWidth;
  PlaceRow(firstRow, kAddressLabel, *m_conditionAddress, controlLeft, kControlWidth);
  const CRect setPlace = Row(firstRow, controlLeft + kControlWidth + 6, kSetWidth);
  m_conditionSet->MoveWindow(&setPlace);
  PlaceRow(firstRow + 1, kConditionLabel, *m_condition, controlLeft, kControlWidth);
  m_labels[kAddressLabel]->ShowWindow(how);
  m_conditionAddress->ShowWindow(how);
  m_conditionSet->ShowWindow(how);
  m_labels[kConditionLabel]->ShowWindow(how);
  m_condition->ShowWindow(how);
  // The stored value follows the combined rule, not the box alone, so it can be 1 only in fixed
  // time mode.
  if (m_project != nullptr) m_project->SetSystemParameter(kStartStopParam, startStop ? 1 : 0);
  MarkChanged();
  Invalidate();
}

void CDlgHistoryDataLists::ShowConditionTexts() {
  CString address, condition;
  // If the condition cannot be put into words, the two boxes keep their present text.
  if (m_project == nullptr || !ConditionTexts(*m_project, address, condition)) return;
  m_conditionAddress->SetWindowText(address);
  m_condition->SetWindowText(condition);
}

void CDlgHistoryDataLists::OnIntervalChanged() {
  CHistoryDataMG* table = history_lists_dialog::Table(m_project);
  if (table == nullptr || !m_interval) return;
  // An emptied box reads as 0, which is stored like any other number; OnCancel then refuses to
  // close because 0 is below the shortest interval.
  const DWORD interval = static_cast<DWORD>(std::strtoul(data_dialog::Trimmed(*m_interval), nullptr, 10));
  // The stored number is compared, not the text, so typing 010 over 10 is no change.
  if (interval == table->GetInterval()) return;
  table->SetInterval(interval);
  MarkChanged();
  m_intervalChanged = TRUE;
}

void CDlgHistoryDataLists::OnConditionSet() {
  CDlgHistoryDataTriggerEdit editor(this);
  // The same editor serves the trigger and the start/stop condition; just its title differs.
  if (m_project != nullptr && m_project->GetSystemParameter(kStartStopParam) != 0) {
    editor.SetTitle(data_dialog::Text(history_lists_dialog::kStartStopAddressText));
  }
  if (editor.DoModal() != IDOK) return;
  MarkChanged();
  // The texts are built anew from the project's system parameters, not taken from the editor.
  ShowConditionTexts();
}

void CDlgHistoryDataLists::Refill() {
  using namespace history_lists_dialog;
  CHistoryDataMG* table = Table(m_project);
  if (table == nullptr) return;
  CHistoryTitleExtraMG* titles = m_project->GetHistoryTitleExtraMG();
  const CDeviceBase* device = m_project->GetDevice();
  // ClearRows returns the selection that RestoreSelection needs once the rows are back.
  const int remembered = ClearRows();
  COM_GUI_EX::CGUIEXCtrlList& list = List();
  for (int i = 0; i < table->GetCount(); ++i) {
    const CHistoryDataNode* node = table->GetNodeAt(i);
    const tagHistoryDataNode& info = node->Info();
    // One byte longer than the name size and zeroed, so a name that fills its field without a
    // terminator still ends properly.
    char name[tagHistoryDataNode::kNameSize + 1] = {};
    std::memcpy(name, info.name, sizeof info.name);
    CString exportName;
    // The export name is the decoded form of the name, converted to the ANSI code page. If
    // decoding yields null, the cell stays empty.
    if (LPCWSTR decoded = CUnicodeStringMG::GetInstance().DecodeText(name, TRUE)) {
      exportName = platform::WideToAnsi(std::u16string_view(decoded, platform::WideLength(decoded))).c_str();
    }
    CString address;
    CHistoryDataMG::FormatNodeAddress(info, address, device);
    // Header data is looked up by node id, not by row, so it does not depend on the order of the
    // items. An item without an entry gets an empty cell.
    const CHistoryTitleExtraMG::HisTitleExtraNode* entry = titles != nullptr ? titles->FindEntry(info.nodeId) : nullptr;
    const int row = list.GetItemCount();
    list.InsertItem(row, Number(info.number));
    list.SetItemText(row, kName, name);
    list.SetItemText(row, kExportName, exportName);
    list.SetItemText(row, kAddress, address);
    // The type names are consecutive texts starting at 6601, so data type 1 shows text 6602.
    list.SetItemText(row, kDataType, Text(kFirstDataTypeText + static_cast<UINT>(info.dataType)));
    list.SetItemText(row, kIntegerPlaces, Number(info.integerPlaces));
    list.SetItemText(row, kDecimalPlaces, Number(info.decimalPlaces));
    list.SetItemText(row, kExported, Text(node->IsExported() ? kYesText : kNoText));
    list.SetItemText(row, kHeaderData,
                     entry != nullptr ? CDlgHistoryDataNodeEdit::HeaderDataText(*entry, device) : CString());
  }
  RestoreSelection(remembered);
}

void CDlgHistoryDataLists::RunAdd(int position, BOOL insert) {
  auto node = std::make_unique<CHistoryDataNode>();
  CDlgHistoryDataNodeEdit editor(node.get(), this);
  if (insert) editor.SetTitle(data_dialog::Text(history_lists_dialog::kInsertCaptionText));
  if (editor.DoModal() != IDOK) return;
  MarkChanged();
  // The plain pointer is taken before the move leaves node empty. It is used afterwards only if
  // the table has accepted the item, as a refused one does not belong to the table.
  CHistoryDataNode* added = node.get();
  CHistoryDataMG* table = m_project->GetHistoryDataMG();
  const BOOL taken = insert ? table->InsertNode(std::move(node), position) : table->AppendNode(std::move(node));
  // The new item's id becomes the current key of the header data table. It is read after the table
  // has taken the node.
  if (taken) m_project->GetHistoryTitleExtraMG()->SetCurrentKey(added->Info().nodeId);
  // The refill is posted, so it runs after this command, and it is posted even if the table
  // refused the node.
  PostMessage(UWM_REFILL_LIST, 0, 0);
}

void CDlgHistoryDataLists::RunDelete(int position) {
  using namespace history_lists_dialog;
  CHistoryDataMG* table = m_project->GetHistoryDataMG();
  const CHistoryDataNode* node = table->GetNodeAt(position);
  // The id is copied before the removal, since the node must not be read after it; the later test
  // of node compares just the pointer. A position without a node gives -1 and the ordinary
  // question.
  const int id = node != nullptr ? node->Info().nodeId : -1;
  const bool referenced = node != nullptr && m_project->IsHistoryItemReferenced(id) != 0;
  // A referenced item is not protected from deletion; the user is merely asked with a different
  // text.
  if (AfxMessageBox(Text(referenced ? kReferencedDeleteText : kConfirmDeleteText), MB_OKCANCEL) != IDOK) return;
  MarkChanged();
  if (table->RemoveNodeAt(position) && node != nullptr) {
    // References and header data are cleared only once the item has really gone, so a failed
    // removal leaves them intact.
    m_project->RemoveHistoryItemReferences(id);
    m_project->GetHistoryTitleExtraMG()->RemoveEntry(id);
  }
  PostMessage(UWM_REFILL_LIST, 0, 0);
}

void CDlgHistoryDataLists::RunEdit(int position) {
  CHistoryDataMG* table = m_project->GetHistoryDataMG();
  CHistoryDataNode* node = table->GetNodeAt(position);
  if (node == nullptr) return;
  CDlgHistoryDataNodeEdit editor(node, this);
  editor.SetTitle(data_dialog::Text(history_lists_dialog::kEditCaptionText));
  if (editor.DoModal() != IDOK) return;
  // The editor works on the node in place, without going through the table, so the table's list id
  // is renewed here. A cancelled edit leaves the id as it was.
  table->RenewListId();
  MarkChangedAndRefill();
}

void CDlgHistoryDataLists::RunCopy(int position, BOOL toEnd) {
  m_project->GetHistoryDataMG()->CopyNode(position, toEnd);
  MarkChangedAndRefill();
}

void CDlgHistoryDataLists::AfterCommand() {
  // RunAdd sets no key when its editor is cancelled or the table refuses the node; an entry still
  // pending is dropped here.
  if (m_project != nullptr) m_project->GetHistoryTitleExtraMG()->DropPendingEntry();
}

// Accepts just the two error kinds that the item editor defines, one for the address and one for
// the header data.
BOOL CDlgHistoryDataLists::OpensErrorKind(DWORD kind) const {
  return kind == CDlgHistoryDataNodeEdit::kAddressErrorKind || kind == CDlgHistoryDataNodeEdit::kHeaderErrorKind;
}

void CDlgHistoryDataLists::OnCancel() {
  using namespace history_lists_dialog;
  CHistoryDataMG* table = Table(m_project);
  if (table != nullptr) {
    // The check looks at the number stored in the table, which OnIntervalChanged keeps equal to
    // the box. Both limits are allowed values, and the message names them.
    const DWORD interval = table->GetInterval();
    if (interval < kShortestInterval || interval > kLongestInterval) {
      CString message;
      message.Format(Text(kIntervalInvalidText), kShortestInterval, kLongestInterval);
      AfxMessageBox(message, MB_OK);
      m_interval->SetFocus();
      return;
    }
    // The clock requirement applies once there is something to record; an empty list may be closed
    // without it.
    if (table->GetCount() > 0 && RefusedWithoutRtc(kNeedRtcText)) return;
  }
  CDialogEx::OnCancel();
}
