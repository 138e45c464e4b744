/*
 * Supplies the common behaviour of a dialog that edits one project table through a report list.
 * Creation helpers build the buttons, list and RTC row for a derived dialog, whose Run overrides
 * do the actual table work. Button and mouse events meet in OnListCommand, which turns the
 * highlighted row into a table position and calls the matching override. An override that changes
 * something calls MarkChangedAndRefill, and the posted message later reaches Refill. The controls
 * must be created before any method that reads the list or the RTC edit runs.
 */
#include "datafeatures/dialogs/DataListDialog.h"

#include <cstdlib>

#include "datafeatures/dialogs/DataDialogForm.h"
#include "devices/CommAddressRecord.h"
#include "devices/DeviceBase.h"
#include "editor/settings/DlgSystemCtrlArea.h"
#include "foundation/gui/ColorStyleBase.h"
#include "foundation/gui/DesignManagement.h"
#include "foundation/gui/GUIEXCtrlList.h"
#include "foundation/gui/GUIEXImageLbl.h"
#include "foundation/gui/GUIEXSmoothBtn.h"
#include "foundation/gui/ReportDialogParts.h"
#include "platform/gdi/DC.h"
#include "platform/ui/Edit.h"
#include "platform/ui/EditControl.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WindowMessages.h"
#include "project/DefaultAttributes.h"
#include "project/Project.h"
#include "properties/SystemConfigStrAttrDsp.h"

namespace data_list_dialog {

constexpr UINT kFirstCommandText = 10820;
constexpr UINT kRtcText = 10112;
constexpr UINT kSetText = 10105;
constexpr UINT kSelectRowFirstText = 10931;
constexpr int kCommandCount = 6;
constexpr int kCommandWidth = 96;
constexpr int kCommandHeight = 35;
constexpr int kCommandGap = 2;
constexpr int kFieldHeight = 24;
constexpr int kSetWidth = 60;
// Index of the RTC control register among the project's port records. It also decides the smallest
// port count that OnRtcSet leaves behind, index + 1 = 3.
constexpr int kRtcRecord = 2;
// The state a confirmed RTC control register record takes.
constexpr int kRtcRecordSet = 2;

// Each edge is scaled by itself, so two rectangles that share an unscaled edge also share it in
// pixels.
CRect Scaled(const CRect& r) {
  using data_dialog::Scale;
  return CRect(Scale(r.left), Scale(r.top), Scale(r.right), Scale(r.bottom));
}

}  // namespace data_list_dialog

BEGIN_MESSAGE_MAP(CDataListDialog, CDialogEx)
  ON_WM_ERASEBKGND()
  ON_WM_TIMER()
  ON_COMMAND_RANGE(CDataListDialog::kAddId, CDataListDialog::kCopyToEndId, OnListCommand)
  ON_NOTIFY(NM_CLICK, CDataListDialog::kListId, OnListClick)
  ON_NOTIFY(NM_DBLCLK, CDataListDialog::kListId, OnListDoubleClick)
  ON_MESSAGE(CDataListDialog::UWM_REFILL_LIST, OnRefillList)
  ON_BN_CLICKED(CDataListDialog::kRtcSetId, OnRtcSet)
END_MESSAGE_MAP()

CDataListDialog::CDataListDialog(CProject* project, CWnd* parent)
    : CDialogEx(kTemplateId, parent), m_project(project) {}

// Defaulted here rather than in the header, where the control classes are only forward declared;
// unique_ptr needs the complete types to delete them.
CDataListDialog::~CDataListDialog() = default;

// The dialog keeps ownership through m_labels. The returned pointer stays valid when the vector
// grows, because only the unique_ptrs move, not the labels.
COM_GUI_EX::CGUIEXImageLbl* CDataListDialog::AddLabel(const CRect& unscaled, UINT textId) {
  auto label = std::make_unique<COM_GUI_EX::CGUIEXImageLbl>();
  CDesignManagement::GetInstance()->CreateLabel(label.get(), data_list_dialog::Scaled(unscaled),
                                                data_dialog::Text(textId), this, 1);
  m_labels.push_back(std::move(label));
  return m_labels.back().get();
}

std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> CDataListDialog::MakeButton(const CRect& unscaled, UINT id,
                                                                          UINT textId) {
  auto button = std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>();
  const CRect place = data_list_dialog::Scaled(unscaled);
  button->CreateText(data_dialog::Text(textId), &place, this, id, nullptr, false);
  return button;
}

// Ids and text ids both run on from their first value, so the button order must follow the id
// enum. With left = 6, button 3 starts at 6 + 3 * 98 = 300 and gets id 2294, kEditId, with text
// 10823.
void CDataListDialog::CreateCommandButtons(int left, int top) {
  using namespace data_list_dialog;
  for (int i = 0; i < kCommandCount; ++i) {
    const int x = left + i * (kCommandWidth + kCommandGap);
    m_buttons.push_back(MakeButton(CRect(x, top, x + kCommandWidth, top + kCommandHeight),
                                   kAddId + static_cast<UINT>(i), kFirstCommandText + static_cast<UINT>(i)));
  }
}

void CDataListDialog::CreateList(const CRect& place, const COM_GUI_EX::tagReportColumn* columns, int count) {
  m_list = std::make_unique<COM_GUI_EX::CGUIEXCtrlList>();
  COM_GUI_EX::CreateReportList(*m_list, data_list_dialog::Scaled(place), this, kListId, kRowHeight);
  COM_GUI_EX::AddReportColumns(*m_list, columns, count);
}

// Places the three parts from left to right. With left 360, label width 150 and edit width 240,
// the edit spans 510 to 750 and the button 756 to 816. ShowRtc and RefusedWithoutRtc use m_rtc
// untested, so this has to run before them.
void CDataListDialog::CreateRtcRow(int left, int top, int labelWidth, int editWidth) {
  using namespace data_list_dialog;
  AddLabel(CRect(left, top, left + labelWidth, top + kFieldHeight), kRtcText);
  const int editLeft = left + labelWidth;
  m_rtc = std::make_unique<CEdit>();
  CDesignManagement::GetInstance()->CreateEdit(
      m_rtc.get(), Scaled(CRect(editLeft, top, editLeft + editWidth, top + kFieldHeight)), kRtcEditId, this);
  m_rtc->SetReadOnly(TRUE);
  const int setLeft = editLeft + editWidth + 6;
  m_buttons.push_back(MakeButton(CRect(setLeft, top, setLeft + kSetWidth, top + kFieldHeight), kRtcSetId, kSetText));
}

// Returns the old selection for RestoreSelection, since m_selectedRow itself is reset. Without
// that reset the next highlight would start from a row that has been deleted.
int CDataListDialog::ClearRows() {
  const int remembered = m_selectedRow;
  if (m_selectedRow >= 0 && m_selectedRow < m_list->GetItemCount()) {
    m_list->SetRowBkColor(m_selectedRow, GetStyleColor(101));
  }
  m_selectedRow = -1;
  m_list->DeleteAllItems();
  return remembered;
}

void CDataListDialog::RestoreSelection(int row) {
  // After a deletion the remembered row can lie past the end; then nothing is selected.
  if (row >= 0 && row < m_list->GetItemCount()) SelectRow(row);
}

void CDataListDialog::SelectRow(int row) { COM_GUI_EX::HighlightRow(*m_list, m_selectedRow, row); }

// Reads the item's number from column 0 instead of using the row index, because a filtered list
// skips items. If row 0 shows number 7, the result is position 6.
int CDataListDialog::SelectedPosition() const {
  if (m_selectedRow < 0 || m_selectedRow >= m_list->GetItemCount()) return -1;
  return std::atoi(m_list->GetItemText(m_selectedRow, 0)) - 1;
}

// Posted rather than called, so the running command can finish with its rows intact before Refill
// deletes them.
void CDataListDialog::MarkChangedAndRefill() {
  m_modified = TRUE;
  PostMessage(UWM_REFILL_LIST, 0, 0);
}

void CDataListDialog::ShowRtc() { m_rtc->SetWindowText(RtcText()); }

// Stays empty when there is no project or no record, which RefusedWithoutRtc then treats as a
// missing register.
CString CDataListDialog::RtcText() const {
  CString text;
  const tagCommAddressRecord* record = m_project != nullptr ? m_project->GetPortRecord(data_list_dialog::kRtcRecord) : nullptr;
  if (record != nullptr) FormatCommAddress(record, m_project->GetPortPLC(record->port), text, 1);
  return text;
}

// Judges by the text in the edit, not by the record, so ShowRtc must have run first. True means
// the caller has to stop.
bool CDataListDialog::RefusedWithoutRtc(UINT messageText) {
  if (!data_dialog::Trimmed(*m_rtc).IsEmpty()) return false;
  AfxMessageBox(data_dialog::Text(messageText), MB_OK);
  m_rtc->SetFocus();
  return true;
}

void CDataListDialog::StartErrorTimer() { SetTimer(kErrorTimer, kErrorDelay, nullptr); }

void CDataListDialog::OnListCommand(UINT id) {
  const int position = SelectedPosition();
  // Add and insert work without a selection and then get position 0; the other commands need an
  // item and end here, before AfterCommand.
  if (id != kAddId && id != kInsertId && position < 0) {
    AfxMessageBox(data_dialog::Text(data_list_dialog::kSelectRowFirstText), MB_OK);
    return;
  }
  const int at = position < 0 ? 0 : position;
  switch (id) {
    case kAddId: RunAdd(at, FALSE); break;
    case kInsertId: RunAdd(at, TRUE); break;
    case kDeleteId: RunDelete(at); break;
    case kEditId: RunEdit(at); break;
    case kCopyId: RunCopy(at, FALSE); break;
    // The message map lets in only ids from kAddId to kCopyToEndId, so what remains here is
    // kCopyToEndId.
    default: RunCopy(at, TRUE); break;
  }
  AfterCommand();
}

void CDataListDialog::OnListClick(NMHDR* header, LRESULT* result) {
  if (result != nullptr) *result = 0;
  const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(header);
  if (click != nullptr && COM_GUI_EX::IsCellOfList(*m_list, click->iItem, click->iSubItem)) SelectRow(click->iItem);
}

void CDataListDialog::OnListDoubleClick(NMHDR* header, LRESULT* result) {
  if (result != nullptr) *result = 0;
  const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(header);
  if (click == nullptr) return;
  if (click->iItem >= 0 && click->iItem < m_list->GetItemCount()) {
    SelectRow(click->iItem);
    OnListCommand(kEditId);
    return;
  }
  // A double click outside the rows adds an item instead of editing one.
  OnListCommand(kAddId);
}

LRESULT CDataListDialog::OnRefillList(WPARAM, LPARAM) {
  Refill();
  return 0;
}

void CDataListDialog::OnTimer(UINT_PTR id) {
  if (id != kErrorTimer) return;
  // SetTimer repeats until killed, so it is stopped before the editor opens; otherwise it would
  // fire again while the editor is up.
  KillTimer(kErrorTimer);
  if (m_project == nullptr) return;
  const DWORD* focus = m_project->GetErrorFocus();
  // The low word holds a number counted from 1: 0x00010005 gives 5 and so row 4. A low word of 0
  // gives -1 and is rejected below.
  const int row = static_cast<int>(focus[3] & 0xFFFF) - 1;
  if (!OpensErrorKind(focus[2]) || row < 0 || row >= m_list->GetItemCount()) return;
  SelectRow(row);
  OnListCommand(kEditId);
}

void CDataListDialog::OnRtcSet() {
  CDeviceBase* device = m_project != nullptr ? m_project->GetDevice() : nullptr;
  tagCommAddressRecord* record = m_project != nullptr ? m_project->GetPortRecord(data_list_dialog::kRtcRecord) : nullptr;
  // A null project leaves both pointers null, so m_project needs no further test after this line.
  if (device == nullptr || record == nullptr) return;
  CPLCBase* plc = record->port >= 0 ? device->GetPLC(record->port) : nullptr;
  // A record with a negative port, or one whose port has no PLC, starts the picker with the PLC of
  // the default COM port.
  if (plc == nullptr) plc = device->GetPLC(CDefaultAttributes::GetInstance().GetCOMPort());
  CDlgSystemCtrlArea picker(device, plc, record, this);
  picker.SetCaption(data_dialog::Text(data_list_dialog::kRtcText));
  if (picker.DoModal() != IDOK) return;
  record->kind = data_list_dialog::kRtcRecordSet;
  // The device saves only the registers below its count, which a new project leaves at 0:
  // without this the register shows here and is gone once the project is saved.
  if (m_project->GetPortCount() <= data_list_dialog::kRtcRecord) m_project->SetPortCount(data_list_dialog::kRtcRecord + 1);
  ShowRtc();
  MarkChanged();
}

BOOL CDataListDialog::OnEraseBkgnd(CDC* dc) {
  COM_GUI_EX::PaintWhiteBackground(*this, dc);
  // TRUE tells Windows that the background is done, so it does not erase it again.
  return TRUE;
}
