/*
 * Shows the project's alarms in a filterable table and edits them along with the settings all
 * alarms share. Opening reads the address type names, creates the controls, loads the settings and
 * fills the rows. Commands from the base class arrive in the Run overrides, which change the
 * project's CAlarmDataMG and request a refill. FillRows rebuilds the table from that object and,
 * when asked, the category filter too. Settings are stored as soon as their control changes, so
 * closing saves nothing but can be refused while the RTC register is missing.
 */
#include "datafeatures/dialogs/DlgAlarmLists.h"

#include <cstdlib>
#include <cstring>
#include <iterator>

#include "datafeatures/AlarmDataMG.h"
#include "datafeatures/AlarmDataNode.h"
#include "datafeatures/dialogs/DataDialogForm.h"
#include "datafeatures/dialogs/DlgAlarmNodeEdit.h"
#include "datafeatures/dialogs/DlgAlarmPrinterSet.h"
#include "devices/DeviceBase.h"
#include "foundation/gui/DesignManagement.h"
#include "foundation/gui/GUIEXCtrlList.h"
#include "foundation/gui/GUIEXImageLbl.h"
#include "foundation/gui/GUIEXSmoothBtn.h"
#include "foundation/gui/ReportDialogParts.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListViewControl.h"
#include "platform/ui/MessageBox.h"
#include "project/Project.h"
#include "properties/FontNameDspF.h"
#include "properties/FontSizeDspF.h"

namespace alarm_lists_dialog {

constexpr UINT kCaptionText = 10800;
constexpr UINT kFilterText = 10801;
constexpr UINT kTypeText = 10803;
constexpr UINT kAllText = 10826;
constexpr UINT kQuantityText = 10827;
constexpr UINT kCloseText = 10828;
constexpr UINT kBacklightText = 10829;
constexpr UINT kHistorySizeText = 10830;
constexpr UINT kDisplayFontText = 10831;
constexpr UINT kNeedRtcText = 10832;
constexpr UINT kPrinterText = 10833;
constexpr UINT kInsertCaptionText = 10901;
constexpr UINT kEditCaptionText = 10902;
constexpr UINT kFirstPriorityText = 10914;
constexpr UINT kFirstPrintSettingText = 10810;
constexpr UINT kFirstDataTypeText = 6601;
constexpr UINT kConfirmDeleteText = 10932;
constexpr UINT kOffText = 7321;
constexpr UINT kOnText = 7324;
constexpr int kWidth = 980;
constexpr int kHeight = 480;
constexpr int kMargin = 6;
constexpr int kListTop = 70;
constexpr int kListBottomGap = 110;
constexpr int kFieldHeight = 24;
constexpr int kBoxSize = 18;
// The event text column draws the stored text decoded to UTF-16.
constexpr int kDecodedTextColumnType = 7;
// Has to equal kInformation in the Column enum, the column that receives the event text.
constexpr int kInformationColumn = 3;

// The priority and data type columns hold their longest entries ("Emergency", "Unsigned
// Double Word") in the interface face; the information column gives the pixels, so the table
// keeps its width.
constexpr COM_GUI_EX::tagReportColumn kColumns[] = {
    {10802, 39, LVCFMT_LEFT, true},  {10803, 40, LVCFMT_LEFT, true},  {10808, 66, LVCFMT_LEFT, true},
    {10804, 389, LVCFMT_LEFT, true}, {10805, 125, LVCFMT_LEFT, true}, {10806, 65, LVCFMT_LEFT, true},
    {10807, 65, LVCFMT_LEFT, true},  {10809, 140, LVCFMT_LEFT, true},
};

// Indexes the columns in the order of kColumns; a change to one needs the same change to the
// other.
enum Column { kNumber, kType, kPriority, kInformation, kDataType, kTrigger, kAddress, kPrintSetting };

// The values also serve as offsets from kFirstDataTypeText, so their order is tied to the text
// ids. A type above 4 is handled as a float by TriggerText.
enum DataType { kBit = 0, kSignedWord = 1, kUnsignedWord = 2, kSignedDoubleWord = 3, kUnsignedDoubleWord = 4 };

using data_dialog::Text;

CString Number(int value) {
  CString text;
  text.Format("%d", value);
  return text;
}

// The prefix "Type:" that every category item of the filter starts with.
CString CategoryPrefix() { return CString(Text(kTypeText)) + ":"; }

}  // namespace alarm_lists_dialog

// Chains to CDataListDialog, whose map handles the list, the editing buttons, the error timer and
// the RTC button.
BEGIN_MESSAGE_MAP(CDlgAlarmLists, CDataListDialog)
  ON_CBN_SELCHANGE(CDlgAlarmLists::kFilterId, OnFilterChanged)
  ON_BN_CLICKED(CDlgAlarmLists::kPrinterId, OnPrinter)
  ON_BN_CLICKED(CDlgAlarmLists::kBacklightId, OnBacklight)
  ON_EN_CHANGE(CDlgAlarmLists::kHistorySizeId, OnHistorySizeChanged)
  ON_CBN_SELCHANGE(CDlgAlarmLists::kFontNameId, OnFontChanged)
  ON_CBN_SELCHANGE(CDlgAlarmLists::kFontSizeId, OnFontChanged)
END_MESSAGE_MAP()

CDlgAlarmLists::CDlgAlarmLists(CProject* project, CWnd* parent) : CDataListDialog(project, parent) {}

CDlgAlarmLists::~CDlgAlarmLists() = default;

// The trigger value is raw bytes whose meaning depends on the data type. The bytes FE FF give the
// word 0xFFFE, shown as -2 when signed and as 65534 when unsigned. The comparison sign of the
// condition goes in front.
CString CDlgAlarmLists::TriggerText(const tagAlarmInfoNode& info) {
  using namespace alarm_lists_dialog;
  const BYTE* value = info.triggerValue;
  DWORD whole = 0;
  // Copied with memcpy because the byte array need not be aligned for a DWORD.
  std::memcpy(&whole, value, sizeof whole);
  const WORD word = static_cast<WORD>(value[0] | value[1] << 8);
  CString shown;
  switch (info.dataType) {
    // Only the value 1 counts as on; any other first byte shows the off text.
    case kBit: shown = Text(value[0] == 1 ? kOnText : kOffText); break;
    case kSignedWord: shown.Format("%d", static_cast<short>(word)); break;
    case kUnsignedWord: shown.Format("%u", static_cast<unsigned int>(word)); break;
    case kSignedDoubleWord: shown.Format("%d", static_cast<int>(whole)); break;
    case kUnsignedDoubleWord: shown.Format("%u", static_cast<unsigned int>(whole)); break;
    default: {
      float number = 0;
      std::memcpy(&number, value, sizeof number);
      shown.Format("%.3f", static_cast<double>(number));
    }
  }
  return CString(data_dialog::ComparisonSign(info.condition)) + shown;
}

// Bit alarms take their name from the coil types, all others from the register types. A type index
// outside its table gives an empty cell. For a coil type marked octal, address 8 appears as 10
// after the name.
CString CDlgAlarmLists::AddressText(const tagAlarmInfoNode& info) const {
  CString text;
  const size_t type = static_cast<size_t>(info.addressType);
  if (info.addressType < 0) return text;
  if (info.dataType != alarm_lists_dialog::kBit) {
    if (type < m_registerTypes.size()) text.Format("%s%d", m_registerTypes[type].GetString(), info.address);
  } else if (type < m_coilTypes.size()) {
    text.Format(m_coilTypes[type].octal ? "%s%o" : "%s%d", m_coilTypes[type].name.GetString(), info.address);
  }
  return text;
}

// The order matters: FillRows needs the type names for its address column and the list and filter
// for its output, and ShowSettings needs the controls. The timer starts last because OnTimer looks
// up a row in the filled list.
BOOL CDlgAlarmLists::OnInitDialog() {
  using namespace alarm_lists_dialog;
  CDialogEx::OnInitDialog();
  SetWindowText(Text(kCaptionText));
  COM_GUI_EX::PlaceCentred(*this, data_dialog::Scale(kWidth), data_dialog::Scale(kHeight));
  ReadTypeTables();
  CreateControls();
  ShowSettings();
  FillRows(TRUE);
  StartErrorTimer();
  return TRUE;
}

void CDlgAlarmLists::ReadTypeTables() {
  // Every alarm's address is named after the PLC of the first port, whichever it uses.
  const CDeviceBase* device = m_project != nullptr ? m_project->GetDevice() : nullptr;
  // Without a device both name tables stay empty, and AddressText then leaves the address column
  // blank.
  if (device == nullptr) return;
  const std::vector<CString> coils = data_dialog::TypeNames(*device, 0, TRUE);
  for (size_t i = 0; i < coils.size(); ++i)
    m_coilTypes.push_back({coils[i], device->IsOctalCoilType(0, static_cast<int>(i))});
  m_registerTypes = data_dialog::TypeNames(*device, 0, FALSE);
}

void CDlgAlarmLists::CreateControls() {
  using namespace alarm_lists_dialog;
  using data_dialog::Scale;
  CRect client;
  GetClientRect(&client);
  // The layout is in unscaled units; the client's own size decides where the right and
  // bottom edges are.
  const int right = client.Width() * 100 / Scale(100) - kMargin;
  // Dividing by Scale(100) turns pixels back into layout units. If Scale(100) is 125, a client
  // 1225 pixels wide is 980 units, which puts the right edge at 974 after the margin.
  const int bottom = client.Height() * 100 / Scale(100);
  CreateCommandButtons(kMargin, 2);
  AddLabel(CRect(kMargin, 40, kMargin + 100, 40 + kFieldHeight), kFilterText);
  m_filter = std::make_unique<CComboBox>();
  // The height of 200 units includes the dropped-down list, as Windows expects for this combo box
  // style; the closed box is only as high as its font needs.
  m_filter->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL,
                   CRect(Scale(kMargin + 100), Scale(40), Scale(kMargin + 300), Scale(240)), this, kFilterId);
  CDesignManagement::GetInstance()->ApplyFont(m_filter.get(), 0);
  m_printer = MakeButton(CRect(right - 130, 38, right, 38 + 28), kPrinterId, kPrinterText);
  CreateList(CRect(kMargin, kListTop, right, bottom - kListBottomGap), kColumns, static_cast<int>(std::size(kColumns)));
  List().SetColumnType(kInformationColumn, kDecodedTextColumnType);

  // The rows below the list hang from the bottom edge. With bottom = 480 the list ends at 370, the
  // check box starts at 382, the history and RTC row at 412 and the Close button at 442.
  const int boxTop = bottom - kListBottomGap + 12;
  m_backlight = std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>();
  CDesignManagement::GetInstance()->CreateRoundCheckBox(
      m_backlight.get(), CRect(Scale(kMargin), Scale(boxTop), Scale(kMargin + kBoxSize), Scale(boxTop + kBoxSize)),
      kBacklightId, this);
  AddLabel(CRect(kMargin + kBoxSize + 6, boxTop - 3, kMargin + 340, boxTop + kBoxSize + 3), kBacklightText);

  const int rowTop = boxTop + 30;
  AddLabel(CRect(kMargin, rowTop, kMargin + 190, rowTop + kFieldHeight), kHistorySizeText);
  m_historySize = std::make_unique<CEdit>();
  CDesignManagement::GetInstance()->CreateNumberEdit(
      m_historySize.get(), CRect(Scale(kMargin + 190), Scale(rowTop), Scale(kMargin + 290), Scale(rowTop + kFieldHeight)),
      kHistorySizeId, this, 1);
  m_historySize->SetLimitText(kHistorySizeDigits);

  // Kept for the stored font, which the alarm controls draw with; never shown.
  AddLabel(CRect(360, boxTop - 3, 460, boxTop + kBoxSize + 3), kDisplayFontText)->ShowWindow(SW_HIDE);
  m_fontName = std::make_unique<CComboBox>();
  m_fontName->Create(WS_CHILD | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL,
                     CRect(Scale(460), Scale(boxTop), Scale(640), Scale(boxTop + 200)), this, kFontNameId);
  m_fontSize = std::make_unique<CComboBox>();
  m_fontSize->Create(WS_CHILD | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL,
                     CRect(Scale(650), Scale(boxTop), Scale(720), Scale(boxTop + 200)), this, kFontSizeId);

  CreateRtcRow(360, rowTop, 150, 240);
  // Using IDCANCEL sends the Close button through OnCancel, the same way as the Escape key, so the
  // RTC check there covers both.
  m_close = MakeButton(CRect((right + kMargin) / 2 - 45, bottom - 38, (right + kMargin) / 2 + 45, bottom - 10), IDCANCEL,
                       kCloseText);
}

// Loads the stored values into the controls. Setting the edit text raises EN_CHANGE, but
// OnHistorySizeChanged finds the stored size unchanged and does not mark the project. SetCurSel
// raises no selection message, so OnFontChanged stays quiet.
void CDlgAlarmLists::ShowSettings() {
  CAlarmDataMG* alarms = m_project != nullptr ? m_project->GetAlarmDataMG() : nullptr;
  if (alarms == nullptr) return;
  ShowBacklight();
  CString size;
  size.Format("%u", static_cast<unsigned int>(alarms->GetHistorySize()));
  m_historySize->SetWindowText(size);
  CString name;
  int points = 0;
  alarms->GetFont(name, &points);
  CFontNameDspF* names = CFontNameDspF::GetInstance();
  for (int i = 0; i < names->GetFontCount(); ++i) m_fontName->AddString(names->GetFontName(i));
  m_fontName->SetCurSel(names->FindFontIndex(name));
  CFontSizeDspF::GetInstance()->Fill(nullptr, m_fontSize.get(), 1);
  m_fontSize->SetCurSel(CFontSizeDspF::PointSizeToIndex(points));
  ShowRtc();
}

// Expects the alarm object to exist; ShowSettings tests for it before calling.
void CDlgAlarmLists::ShowBacklight() {
  CAlarmDataMG* alarms = m_project->GetAlarmDataMG();
  if (alarms->GetBacklightOnAlarm()) CDesignManagement::GetInstance()->ShowChecked(m_backlight.get());
  else CDesignManagement::GetInstance()->ShowUnchecked(m_backlight.get());
}

// Gets the category from the item's text, since the item index says nothing about the type number.
// From "Type:3 [" and what follows, the prefix is removed and atoi reads 3, stopping at the space.
// The first item stands for all alarms and gives -1, as does an empty filter.
int CDlgAlarmLists::ShownCategory() const {
  const int chosen = m_filter->GetCurSel();
  if (chosen <= 0) return -1;
  CString text;
  m_filter->GetLBText(chosen, text);
  text.Replace(alarm_lists_dialog::CategoryPrefix(), "");
  return std::atoi(text);
}

void CDlgAlarmLists::Refill() { FillRows(TRUE); }

void CDlgAlarmLists::FillRows(BOOL refillFilter) {
  using namespace alarm_lists_dialog;
  CAlarmDataMG* alarms = m_project != nullptr ? m_project->GetAlarmDataMG() : nullptr;
  if (alarms == nullptr) return;
  // On the first fill the filter has no items yet, so this is -1 and every alarm is shown.
  const int shown = ShownCategory();
  const int remembered = ClearRows();
  m_categories.clear();
  m_total = 0;
  COM_GUI_EX::CGUIEXCtrlList& list = List();
  for (int i = 0; i < alarms->GetCount(); ++i) {
    const CAlarmDataNode* alarm = alarms->GetNodeAt(i);
    const tagAlarmInfoNode& info = alarm->Info();
    // Counting comes before the filter test, so the total and the category counts cover the whole
    // table even when only one category is shown.
    ++m_total;
    auto category = m_categories.begin();
    while (category != m_categories.end() && category->type != info.type) ++category;
    // Categories are kept in order of first appearance, and that becomes their order in the
    // filter. Types 5, 2, 5 give two entries: 5 with count 2, then 2 with count 1.
    if (category == m_categories.end()) m_categories.push_back({info.type, 1});
    else ++category->count;
    if (shown >= 0 && info.type != shown) continue;
    // The row index falls behind the table index i once the filter has skipped an alarm, so rows
    // are appended at the current item count.
    const int row = list.GetItemCount();
    // SelectedPosition turns this number back into a table position, so info.number has to be the
    // position + 1.
    list.InsertItem(row, Number(info.number));
    list.SetItemText(row, kType, Number(info.type));
    // The stored value is an offset into consecutive texts: priority 2 selects text 10916. The
    // data type and print setting columns work the same way.
    list.SetItemText(row, kPriority, Text(kFirstPriorityText + info.priority));
    list.SetItemText(row, kInformation, alarm->GetText());
    list.SetItemText(row, kDataType, Text(kFirstDataTypeText + static_cast<UINT>(info.dataType)));
    list.SetItemText(row, kTrigger, TriggerText(info));
    list.SetItemText(row, kAddress, AddressText(info));
    list.SetItemText(row, kPrintSetting, Text(kFirstPrintSettingText + info.printSetting));
  }
  RestoreSelection(remembered);
  // A change of the filter only alters which rows are shown, not the categories or counts, so its
  // items can stay.
  if (!refillFilter) return;
  const int chosen = m_filter->GetCurSel();
  m_filter->ResetContent();
  CString item;
  item.Format("%s[%d]", Text(kAllText), m_total);
  m_filter->AddString(item);
  const CString quantity = CString("%d [") + Text(kQuantityText) + ":%d]";
  for (const tagCategory& category : m_categories) {
    // Type comes first and count second, matching the two %d. The prefix must be the one that
    // ShownCategory strips, or the type can no longer be read back.
    item.Format(CategoryPrefix() + quantity, category.type, category.count);
    m_filter->AddString(item);
  }
  m_filter->SetCurSel(chosen >= 0 && chosen < m_filter->GetCount() ? chosen : 0);
}

void CDlgAlarmLists::OnFilterChanged() { FillRows(FALSE); }

// The new alarm belongs to this function until the editor returns IDOK; on cancel it is destroyed
// and the table stays untouched. Only then does ownership move to the alarm table, at the given
// position or at the end. A table that does not accept it causes no refill.
void CDlgAlarmLists::RunAdd(int position, BOOL insert) {
  auto alarm = std::make_unique<CAlarmDataNode>();
  CDlgAlarmNodeEdit editor(alarm.get(), this);
  if (insert) editor.SetTitle(data_dialog::Text(alarm_lists_dialog::kInsertCaptionText));
  if (editor.DoModal() != IDOK) return;
  CAlarmDataMG* alarms = m_project->GetAlarmDataMG();
  const BOOL added = insert ? alarms->InsertNode(std::move(alarm), position) : alarms->AppendNode(std::move(alarm));
  if (added) MarkChangedAndRefill();
}

void CDlgAlarmLists::RunDelete(int position) {
  // Asks before anything is removed; every answer but OK leaves the table and the modified flag
  // alone.
  if (AfxMessageBox(data_dialog::Text(alarm_lists_dialog::kConfirmDeleteText), MB_OKCANCEL) != IDOK) return;
  if (m_project->GetAlarmDataMG()->RemoveNodeAt(position)) MarkChangedAndRefill();
}

void CDlgAlarmLists::RunEdit(int position) {
  CAlarmDataNode* alarm = m_project->GetAlarmDataMG()->GetNodeAt(position);
  if (alarm == nullptr) return;
  // The editor works on the node held by the table, so an accepted edit needs no writing back,
  // only a refill to show it.
  CDlgAlarmNodeEdit editor(alarm, this);
  editor.SetTitle(data_dialog::Text(alarm_lists_dialog::kEditCaptionText));
  if (editor.DoModal() == IDOK) MarkChangedAndRefill();
}

void CDlgAlarmLists::RunCopy(int position, BOOL toEnd) {
  if (m_project->GetAlarmDataMG()->CopyNode(position, toEnd)) MarkChangedAndRefill();
}

void CDlgAlarmLists::OnPrinter() {
  CDlgAlarmPrinterSet printer(this);
  printer.SetAutoPrintMG(m_project->GetAutoPrintMG());
  // Marks the project without a refill, because the dialog was given only the automatic print
  // settings and no alarm.
  if (printer.DoModal() == IDOK) MarkChanged();
}

void CDlgAlarmLists::OnBacklight() {
  CAlarmDataMG* alarms = m_project->GetAlarmDataMG();
  // Flips the stored flag and then redraws the box from it, so the project and not the control
  // decides what is shown.
  alarms->SetBacklightOnAlarm(alarms->GetBacklightOnAlarm() ? 0 : 1);
  ShowBacklight();
  MarkChanged();
}

// Runs for each change of the text, so typing 250 stores 2, 25 and 250 in turn. An emptied field
// reads as 0.
void CDlgAlarmLists::OnHistorySizeChanged() {
  CAlarmDataMG* alarms = m_project != nullptr ? m_project->GetAlarmDataMG() : nullptr;
  // The edit can be missing if a notification arrives before CreateControls has made it.
  if (alarms == nullptr || !m_historySize) return;
  const int size = static_cast<int>(std::strtoul(data_dialog::Trimmed(*m_historySize), nullptr, 10));
  if (size == alarms->GetHistorySize()) return;
  alarms->SetHistorySize(size);
  MarkChanged();
}

void CDlgAlarmLists::OnFontChanged() {
  CAlarmDataMG* alarms = m_project->GetAlarmDataMG();
  const CString name = CFontNameDspF::GetInstance()->GetFontName(m_fontName->GetCurSel());
  const int points = static_cast<int>(CFontSizeDspF::IndexToPointSize(m_fontSize->GetCurSel(), 0));
  CString storedName;
  int storedPoints = 0;
  alarms->GetFont(storedName, &storedPoints);
  // Choosing the stored font and size again must not mark the project as changed.
  if (name == storedName && points == storedPoints) return;
  alarms->SetFont(name, points);
  MarkChanged();
}

// With at least one alarm in the table, an empty RTC register shows a message and keeps the dialog
// open. An empty table, or no project, closes without the register.
void CDlgAlarmLists::OnCancel() {
  CAlarmDataMG* alarms = m_project != nullptr ? m_project->GetAlarmDataMG() : nullptr;
  if (alarms != nullptr && alarms->GetCount() > 0 && RefusedWithoutRtc(alarm_lists_dialog::kNeedRtcText)) return;
  CDialogEx::OnCancel();
}
