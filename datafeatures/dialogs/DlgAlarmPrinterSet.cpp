/*
 * Edits the alarm printer's set in the automatic print table. Whether the set exists is itself the
 * setting: a stored set shows as "Use", a missing one as "Not Use" with default values.
 * OnInitDialog therefore fills in the defaults first, lays a stored set over them and then calls
 * OnUseChanged to bring m_use and the enabled state into line. OnOK acts on m_use and either
 * writes the whole set or removes it, so nothing reaches the table before that.
 */
#include "datafeatures/dialogs/DlgAlarmPrinterSet.h"

#include <cstdlib>
#include <cstring>

#include "datafeatures/AutoPrintMG.h"
#include "datafeatures/dialogs/DataDialogForm.h"
#include "editor/settings/SettingsDialogParts.h"
#include "platform/gdi/DC.h"
#include "foundation/gui/GUIEXSmoothBtn.h"
#include "foundation/gui/ReportDialogParts.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"

namespace {

constexpr UINT kAlarmPrinterSetCaptionText = 10833;
constexpr UINT kUseText = 12600;
constexpr UINT kFirstTypeText = 12603;
constexpr UINT kLastTypeText = 12604;
constexpr UINT kTitleText = 12605;
constexpr UINT kNotUseText = 12610;
constexpr UINT kUseItemText = 12611;
constexpr UINT kDefaultTitleText = 12700;
constexpr int kAlarmPrinterSetWidth = 340;  // room for "Printer [ESC/POS Command]"
constexpr int kAlarmPrinterSetHeight = 410;
constexpr data_dialog::tagFormGrid kAlarmPrinterSetGrid{14, 122, 136, 326, 14, 31};

enum AlarmPrinterSetRow {
  kUseRow,
  kAlarmPrinterSetPortRow,
  // The rows after the printer line block move with its row count. The dialog height above is a
  // fixed number and does not.
  kFirstTypeRow = kAlarmPrinterSetPortRow + data_dialog::CPrinterLineRows::kRowCount,
  kLastTypeRow,
  kTitleRow,
};

}  // namespace

BEGIN_MESSAGE_MAP(CDlgAlarmPrinterSet, CDialogEx)
  ON_WM_ERASEBKGND()
  ON_CBN_SELCHANGE(CDlgAlarmPrinterSet::kUseId, OnUseChanged)
END_MESSAGE_MAP()

CDlgAlarmPrinterSet::CDlgAlarmPrinterSet(CWnd* parent) : CDialogEx(kTemplateId, parent) {}

CDlgAlarmPrinterSet::~CDlgAlarmPrinterSet() = default;

BOOL CDlgAlarmPrinterSet::OnInitDialog() {
  CDialogEx::OnInitDialog();
  SetWindowText(data_dialog::Text(kAlarmPrinterSetCaptionText));
  COM_GUI_EX::PlaceCentred(*this, data_dialog::Scale(kAlarmPrinterSetWidth), data_dialog::Scale(kAlarmPrinterSetHeight));
  CreateControls();
  FillLists();
  ShowStoredSet();
  // Selecting an entry from code sends no CBN_SELCHANGE, so the handler is called by hand; without
  // this m_use would stay 0 and OK would remove a stored set.
  OnUseChanged();
  return TRUE;
}

void CDlgAlarmPrinterSet::CreateControls() {
  m_form = std::make_unique<data_dialog::CForm>(*this, kAlarmPrinterSetGrid);
  m_form->Label(kUseRow, kUseText);
  m_useList = m_form->List(kUseRow, kUseId);
  m_line.Create(*m_form, kAlarmPrinterSetPortRow);
  m_form->Label(kFirstTypeRow, kFirstTypeText);
  m_firstType = m_form->Edit(kFirstTypeRow, kFirstTypeId, 0, FALSE);
  m_form->Label(kLastTypeRow, kLastTypeText);
  m_lastType = m_form->Edit(kLastTypeRow, kLastTypeId, 0, FALSE);
  m_form->Label(kTitleRow, kTitleText);
  m_title = m_form->Edit(kTitleRow, kTitleId, kTitleCharacters, FALSE);
  settings_dialog::CreateOkCancel(*this, m_ok, m_cancel, data_dialog::Scale(14));
}

void CDlgAlarmPrinterSet::FillLists() {
  m_useList->AddString(data_dialog::Text(kNotUseText));
  m_useList->AddString(data_dialog::Text(kUseItemText));
  // Position 0 is "Not Use" and position 1 "Use"; ShowStoredSet and OnUseChanged rely on this
  // order.
  m_useList->SetCurSel(0);
  m_firstType->SetWindowText("0");
  // 0 to 255 is the whole range of the BYTE that WriteSet converts these numbers to.
  m_lastType->SetWindowText("255");
  m_title->SetWindowText(data_dialog::Text(kDefaultTitleText));
}

void CDlgAlarmPrinterSet::ShowStoredSet() {
  CAutoPrintMG::tagAutoPrintNode set;
  // Without a table or a stored set the defaults from FillLists stay as they are.
  if (m_table == nullptr || !m_table->GetSet(CAutoPrintMG::kAlarmPrinterKey, &set)) return;
  m_useList->SetCurSel(1);
  data_dialog::CPrinterLineRows::tagLine line;
  line.port = static_cast<int>(set.port);
  line.baudRate = set.baudRate;
  line.dataBits = set.dataBits;
  line.parity = static_cast<int>(set.parity);
  line.stopBits = static_cast<int>(set.stopBits);
  // The stored printer type counts from 1 and the list from 0: a stored 2 selects position 1, and
  // WriteSet adds the 1 again.
  line.printerType = static_cast<int>(set.printerType) - 1;
  m_line.Show(line, data_dialog::CPrinterLineRows::NumberMatch::kExact);
  data_dialog::SetNumber(*m_firstType, set.firstAlarmType);
  data_dialog::SetNumber(*m_lastType, set.lastAlarmType);
  // The extra zero byte ends the text even when the stored title fills its whole field.
  char title[sizeof set.title + 1] = {};
  std::memcpy(title, set.title, sizeof set.title);
  m_title->SetWindowText(title);
}

void CDlgAlarmPrinterSet::OnUseChanged() {
  // No selection (-1) counts as "Not Use". Disabling an edit keeps its text, so a switch to "Not
  // Use" and back loses nothing typed in the three edits.
  m_use = m_useList->GetCurSel() == 1 ? 1 : 0;
  m_line.Enable(m_use);
  // The casts give the braced list one element type, which the loop needs in order to deduce it.
  for (CWnd* setting : {static_cast<CWnd*>(m_firstType.get()), static_cast<CWnd*>(m_lastType.get()),
                        static_cast<CWnd*>(m_title.get())})
    setting->EnableWindow(m_use);
}

// Needs a table, which OnOK checks. The set is built completely from the controls and replaces
// what was stored under the key.
void CDlgAlarmPrinterSet::WriteSet() {
  CAutoPrintMG::tagAutoPrintNode set;
  set.key = CAutoPrintMG::kAlarmPrinterKey;
  const data_dialog::CPrinterLineRows::tagLine line = m_line.Chosen();
  set.port = static_cast<DWORD>(line.port);
  set.baudRate = line.baudRate;
  set.dataBits = line.dataBits;
  set.parity = static_cast<DWORD>(line.parity);
  set.stopBits = static_cast<DWORD>(line.stopBits);
  set.printerType = static_cast<DWORD>(line.printerType + 1);
  // Text without digits, an empty edit included, gives 0 from std::atoi.
  set.firstAlarmType = static_cast<BYTE>(std::atoi(data_dialog::Trimmed(*m_firstType)));
  set.lastAlarmType = static_cast<BYTE>(std::atoi(data_dialog::Trimmed(*m_lastType)));
  CString title;
  m_title->GetWindowText(title);
  // An emptied title falls back to the default text; a title of spaces is not empty and is kept.
  if (title.IsEmpty()) title = data_dialog::Text(kDefaultTitleText);
  // The field keeps its terminator; a double-byte character that would not fit whole is left
  // out rather than split.
  std::memcpy(set.title, title.GetString(), data_dialog::WholeCharacterLength(title, sizeof set.title - 1));
  m_table->SetSet(CAutoPrintMG::kAlarmPrinterKey, set);
}

// Confirming "Not Use" drops the line settings along with the title, so the next opening starts
// from the defaults.
void CDlgAlarmPrinterSet::OnOK() {
  if (m_table != nullptr) {
    if (m_use)
      WriteSet();
    else
      m_table->RemoveSet(CAutoPrintMG::kAlarmPrinterKey);
  }
  CDialogEx::OnOK();
}

BOOL CDlgAlarmPrinterSet::OnEraseBkgnd(CDC* dc) {
  COM_GUI_EX::PaintWhiteBackground(*this, dc);
  return TRUE;
}
