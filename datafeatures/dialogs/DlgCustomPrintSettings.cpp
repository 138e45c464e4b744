/*
 * Lists the project's custom print events and lets the user add, insert, delete, edit and copy
 * them. The table owns the events and the list is a view of it: each successful change goes to the
 * table first, then Changed rebuilds the rows and marks the dialog modified. Buttons, double
 * clicks and the error timer all go through OnCommandButton, which checks the table, the selection
 * and the event limit before the handlers run. m_selectedRow is the dialog's own record of the
 * selection and is moved by SelectRow.
 */
#include "datafeatures/dialogs/DlgCustomPrintSettings.h"

#include <cstdlib>

#include "datafeatures/CustomPrintMG.h"
#include "datafeatures/CustomPrintText.h"
#include "datafeatures/dialogs/DataDialogForm.h"
#include "datafeatures/dialogs/DlgCustomPrintNodeEdit.h"
#include "datafeatures/dialogs/DlgCustomPrintPrinterSet.h"
#include "foundation/gui/ColorStyleBase.h"
#include "foundation/gui/GUIEXCtrlList.h"
#include "foundation/gui/GUIEXSmoothBtn.h"
#include "foundation/gui/ReportDialogParts.h"
#include "platform/gdi/DC.h"
#include "platform/ui/MessageBox.h"
#include "project/Project.h"

namespace {

constexpr UINT kPrintListCaptionText = 12800;
// Button i takes text 13160 + i and command kAddId + i, so texts, ids and the order on screen must
// change together.
constexpr UINT kFirstPrintButtonText = 13160;  // Add, Insert, Delete, Edit, Copy, Copy to last
constexpr UINT kPreviewHeadingText = 13166;
constexpr UINT kTriggerHeadingText = 13167;
constexpr UINT kAddressHeadingText = 13168;
constexpr UINT kMostEventsText = 13169;
constexpr UINT kNewModeText = 13140;
constexpr UINT kInsertModeText = 13157;
constexpr UINT kEditModeText = 13158;
constexpr UINT kPrintSelectRowText = 10931;
constexpr UINT kPrintAskDeleteText = 10932;
constexpr UINT kPrintCloseText = 11052;
constexpr UINT kPrinterSetText = 12640;
constexpr UINT kFirstDataTypeText = 6601;
// Codes looked for in the project's error focus; with any other code OnTimer opens no editor.
constexpr DWORD kTriggerError = 150;
constexpr DWORD kLineError = 151;
constexpr int kNormalPrintRow = 101;
constexpr int kSelectedPrintRow = 102;
constexpr int kPrintListWidth = 820;
constexpr int kPrintListHeight = 480;
constexpr int kPrintMargin = 14;
constexpr int kPrintButtonTop = 14;
constexpr int kPrintButtonWidth = 100;
constexpr int kPrintButtonHeight = 30;
constexpr int kPrintListTop = 56;
constexpr int kPrintFooterHeight = 50;
constexpr int kPrintRowHeight = 36;

// The order must match the column indexes that Refresh writes to, or texts land under the wrong
// heading.
constexpr COM_GUI_EX::tagReportColumn kPrintColumns[] = {
    {11053, 39, LVCFMT_LEFT, true},
    {kPreviewHeadingText, 480, LVCFMT_LEFT, true},
    {11056, 80, LVCFMT_LEFT, true},
    {kTriggerHeadingText, 80, LVCFMT_LEFT, true},
    {kAddressHeadingText, 80, LVCFMT_LEFT, true},
};

const CDeviceBase* DeviceOf(const CProject* project) { return project != nullptr ? project->GetDevice() : nullptr; }

}  // namespace

BEGIN_MESSAGE_MAP(CDlgCustomPrintSettings, CDialogEx)
  ON_WM_ERASEBKGND()
  ON_WM_TIMER()
  ON_COMMAND_RANGE(CDlgCustomPrintSettings::kAddId, CDlgCustomPrintSettings::kCopyToLastId, OnCommandButton)
  ON_BN_CLICKED(CDlgCustomPrintSettings::kPrinterSetId, OnPrinterSet)
  ON_NOTIFY(NM_CLICK, CDlgCustomPrintSettings::kListId, OnListClick)
  ON_NOTIFY(NM_DBLCLK, CDlgCustomPrintSettings::kListId, OnListDoubleClick)
END_MESSAGE_MAP()

CDlgCustomPrintSettings::CDlgCustomPrintSettings(CProject* project, CWnd* parent)
    : CDialogEx(kTemplateId, parent), m_project(project), m_table(project ? project->GetCustomPrintMG() : nullptr) {}

// The header count is brought up to date once, on closing, rather than after each change. The
// error focus is cleared here too, so it is still set while an editor opened by OnTimer is
// running.
CDlgCustomPrintSettings::~CDlgCustomPrintSettings() {
  if (m_table != nullptr) m_table->UpdateHeaderCount();
  if (m_project != nullptr) m_project->ClearErrorFocus();
}

BOOL CDlgCustomPrintSettings::OnInitDialog() {
  CDialogEx::OnInitDialog();
  SetWindowText(data_dialog::Text(kPrintListCaptionText));
  COM_GUI_EX::PlaceCentred(*this, data_dialog::Scale(kPrintListWidth), data_dialog::Scale(kPrintListHeight));
  CreateControls();
  Refresh();
  // The jump to a compile error waits for a timer, because opening the modal editor from here
  // would hold up this dialog before it is shown.
  SetTimer(kErrorTimer, kErrorTimerDelay);
  return TRUE;
}

void CDlgCustomPrintSettings::CreateControls() {
  using data_dialog::Scale;
  CRect client;
  GetClientRect(&client);
  const auto button = [&](std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn>& made, const CRect& place, LPCSTR text, UINT id) {
    made = std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>();
    made->CreateText(text, &place, this, id, nullptr, false);
  };
  for (size_t i = 0; i < m_buttons.size(); ++i) {
    // Buttons are 100 wide with a gap of 8, so button 3 starts at 14 + 3 * 108 = 338 before
    // scaling.
    const int left = kPrintMargin + static_cast<int>(i) * (kPrintButtonWidth + 8);
    button(m_buttons[i],
           CRect(Scale(left), Scale(kPrintButtonTop), Scale(left + kPrintButtonWidth),
                 Scale(kPrintButtonTop + kPrintButtonHeight)),
           data_dialog::Text(kFirstPrintButtonText + static_cast<UINT>(i)), kAddId + static_cast<UINT>(i));
  }
  m_list = std::make_unique<COM_GUI_EX::CGUIEXCtrlList>();
  // The client rectangle is already in real pixels, so just the margins and the footer are scaled.
  COM_GUI_EX::CreateReportList(*m_list,
                               CRect(Scale(kPrintMargin), Scale(kPrintListTop), client.right - Scale(kPrintMargin),
                                     client.bottom - Scale(kPrintFooterHeight)),
                               this, kListId, kPrintRowHeight);
  COM_GUI_EX::AddReportColumns(*m_list, kPrintColumns, static_cast<int>(std::size(kPrintColumns)));
  // The footer buttons start 10 below the list; with a height of 30 they leave 10 of the 50 free
  // underneath.
  const int top = client.bottom - Scale(kPrintFooterHeight) + Scale(10);
  button(m_close, CRect(Scale(kPrintMargin), top, Scale(kPrintMargin + kPrintButtonWidth), top + Scale(kPrintButtonHeight)),
         data_dialog::Text(kPrintCloseText), IDCANCEL);
  button(m_printerSet,
         CRect(client.right - Scale(kPrintMargin + kPrintButtonWidth + 20), top, client.right - Scale(kPrintMargin),
               top + Scale(kPrintButtonHeight)),
         data_dialog::Text(kPrinterSetText), kPrinterSetId);
}

// Rebuilds every row from the table and then selects the old row position again, not the old
// event. After deleting row 2 of five, the new row 2 is selected; after deleting the last one, row
// 4, nothing is.
void CDlgCustomPrintSettings::Refresh() {
  const int remembered = m_selectedRow;
  // Reset before the rows go, so that SelectRow does not recolour a row of the old list and an
  // empty table leaves no selection behind.
  m_selectedRow = -1;
  m_list->DeleteAllItems();
  if (m_table == nullptr) return;
  const CDeviceBase* device = DeviceOf(m_project);
  for (int index = 0; index < m_table->GetCount(); ++index) {
    const CCustomPrintNode::tagPrintEvent& event = m_table->GetNode(index)->GetRecord();
    CString number;
    number.Format("%d", index + 1);
    m_list->InsertItem(index, number);
    m_list->SetItemText(index, kPreviewColumn, FormatPrintPreview(event, device));
    // Data type texts are consecutive from 6601, so type 6 reads text 6607.
    m_list->SetItemText(index, kDataTypeColumn, data_dialog::Text(kFirstDataTypeText + event.dataType));
    m_list->SetItemText(index, kTriggerColumn, FormatPrintCondition(event));
    m_list->SetItemText(index, kAddressColumn, FormatPrintAddress(event, device));
    m_list->SetRowBkColor(index, GetStyleColor(kNormalPrintRow));
  }
  if (remembered >= 0 && remembered < m_list->GetItemCount()) SelectRow(remembered);
}

void CDlgCustomPrintSettings::SelectRow(int row) {
  // A click on empty space arrives as row -1 and leaves the present selection alone.
  if (row < 0 || row >= m_list->GetItemCount()) return;
  // The old row gets its normal colour back before the new one is marked. In this order, selecting
  // the same row twice still leaves it highlighted.
  if (m_selectedRow >= 0 && m_selectedRow < m_list->GetItemCount()) {
    m_list->SetRowBkColor(m_selectedRow, GetStyleColor(kNormalPrintRow));
    m_list->RedrawItem(m_selectedRow);
  }
  m_selectedRow = row;
  m_list->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  m_list->SetRowBkColor(row, GetStyleColor(kSelectedPrintRow));
  m_list->RedrawItem(row);
}

// The editor of the event named by a compile error opens once the dialog shows.
void CDlgCustomPrintSettings::OnTimer(UINT_PTR id) {
  if (id != kErrorTimer) return;
  // Killed first, so the timer fires once; the modal editor below pumps messages and would
  // otherwise let it fire again.
  KillTimer(kErrorTimer);
  if (m_project == nullptr) return;
  const DWORD code = m_project->GetErrorFocus()[2];
  // The low 16 bits give the event's position counted from 0, so 3 means the row numbered 4.
  const int index = static_cast<int>(m_project->GetErrorFocus()[3] & 0xFFFF);
  if ((code != kTriggerError && code != kLineError) || index >= m_list->GetItemCount()) return;
  // The edit command works on the selected row, so the selection has to be made first.
  SelectRow(index);
  OnCommandButton(kEditId);
}

void CDlgCustomPrintSettings::OnListClick(NMHDR* header, LRESULT* result) {
  if (result) *result = 0;
  const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(header);
  if (click != nullptr) SelectRow(click->iItem);
}

void CDlgCustomPrintSettings::OnListDoubleClick(NMHDR* header, LRESULT* result) {
  if (result) *result = 0;
  const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(header);
  // A double click outside the rows adds a new event instead of editing one.
  if (click == nullptr || click->iItem < 0 || click->iItem >= m_list->GetItemCount()) {
    OnCommandButton(kAddId);
    return;
  }
  SelectRow(click->iItem);
  OnCommandButton(kEditId);
}

// Reads the event index back from the number column, where Refresh wrote index + 1: a row showing
// 7 gives 6. Returns -1 when no row is selected.
int CDlgCustomPrintSettings::SelectedEvent() const {
  if (m_selectedRow < 0 || m_selectedRow >= m_list->GetItemCount()) return -1;
  return std::atoi(m_list->GetItemText(m_selectedRow, kNumberColumn)) - 1;
}

// Returns true, after telling the user to select a row, when the command cannot go on.
bool CDlgCustomPrintSettings::NeedsSelection() const {
  if (SelectedEvent() >= 0) return false;
  AfxMessageBox(data_dialog::Text(kPrintSelectRowText), MB_OK);
  return true;
}

// Dereferences m_table, so the caller must have ruled out a null table, as OnCommandButton does.
bool CDlgCustomPrintSettings::RefusedAtTheLimit() const {
  if (m_table->GetCount() < kMostEvents) return false;
  CString message;
  message.Format(data_dialog::Text(kMostEventsText), kMostEvents);
  AfxMessageBox(message, MB_OK);
  return true;
}

void CDlgCustomPrintSettings::Changed() {
  Refresh();
  m_modified = TRUE;
}

void CDlgCustomPrintSettings::OnCommandButton(UINT id) {
  if (m_table == nullptr) return;
  // Insert is left out on purpose of this test: without a selection SelectedEvent gives -1, the
  // same index that Add passes.
  const bool needsRow = id == kDeleteId || id == kEditId || id == kCopyId || id == kCopyToLastId;
  if (needsRow && NeedsSelection()) return;
  // The limit is checked before the editor opens, so nobody fills in an event that cannot be
  // added.
  const bool adds = id == kAddId || id == kInsertId || id == kCopyId || id == kCopyToLastId;
  if (adds && RefusedAtTheLimit()) return;
  switch (id) {
    case kAddId: return AddEvent(kNewModeText, -1);
    case kInsertId: return AddEvent(kInsertModeText, SelectedEvent());
    case kDeleteId: return DeleteEvent();
    case kEditId: return EditEvent();
    case kCopyId:
    case kCopyToLastId:
      if (m_table->DuplicateNode(SelectedEvent(), id == kCopyToLastId)) Changed();
      return;
    default: return;
  }
}

// Edits a fresh event that is not yet in the table, so Cancel simply lets it be destroyed.
void CDlgCustomPrintSettings::AddEvent(UINT modeText, int index) {
  auto event = std::make_unique<CCustomPrintNode>(m_project, DeviceOf(m_project));
  CDlgCustomPrintNodeEdit editor(&event->GetRecord(), this);
  editor.SetModeText(data_dialog::Text(modeText));
  if (editor.DoModal() != IDOK) return;
  // The unique_ptr lets go only after a successful insert. If the table refuses the event, it is
  // still owned here and is deleted on return.
  if (!m_table->InsertNode(event.get(), index)) return;
  event.release();
  Changed();
}

void CDlgCustomPrintSettings::EditEvent() {
  CCustomPrintNode* event = m_table->GetNode(SelectedEvent());
  if (event == nullptr) return;
  // The editor works on its own copy and writes to this record on OK, so a cancelled edit needs
  // neither undo nor refresh.
  CDlgCustomPrintNodeEdit editor(&event->GetRecord(), this);
  editor.SetModeText(data_dialog::Text(kEditModeText));
  if (editor.DoModal() == IDOK) Changed();
}

void CDlgCustomPrintSettings::DeleteEvent() {
  if (AfxMessageBox(data_dialog::Text(kPrintAskDeleteText), MB_OKCANCEL) != IDOK) return;
  m_table->RemoveNode(SelectedEvent());
  Changed();
}

// A null table may be passed, since the printer dialog then shows defaults and writes nothing. The
// rows show no printer settings, so the list is not rebuilt.
void CDlgCustomPrintSettings::OnPrinterSet() {
  CDlgCustomPrintPrinterSet printer(m_table, this);
  printer.DoModal();
}

BOOL CDlgCustomPrintSettings::OnEraseBkgnd(CDC* dc) {
  COM_GUI_EX::PaintWhiteBackground(*this, dc);
  return TRUE;
}
