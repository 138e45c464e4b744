// The report list's in-place editing: clicks that open a cell, the drop-down lists and the
// label editor.
#include "foundation/gui/GUIEXCtrlList.h"

#include <vector>

#include "devices/compiler/UnicodeStringMG.h"
#include "foundation/gui/ListCellText.h"

namespace COM_GUI_EX {

namespace {

enum ColumnType {
  kTextOnly = 0,
  kLabelEdit = 1,
  kNarrowList = 2,
  kUnicodeInline = 5,
  kUnicodeReference = 6,
  kUnicodeList = 8
};

bool IsUnicodeEditType(int type) { return type == kUnicodeInline || type == kUnicodeReference; }

}  // namespace

// A click on a cell of a later column that is not the current one opens that cell; any
// other click is the list control's own.
void CGUIEXCtrlList::OnLButtonDown(UINT flags, CPoint point) {
  LVHITTESTINFO hit{};
  hit.pt = point;
  SubItemHitTest(&hit);
  const bool onItem = hit.iItem >= 0 && (hit.flags & LVHT_ONITEM);
  const bool newCell = hit.iItem != m_nCurrentRow || hit.iSubItem != m_nCurrentColumn;
  if (!onItem || hit.iSubItem <= 0 || !newCell) {
    CListCtrl::OnLButtonDown(flags, point);
    return;
  }
  // The list's own handling tells the parent of the click (NM_CLICK with the cell): a second
  // notice here would open a cell's dialog (file, colour) twice.
  CListCtrl::OnLButtonDown(flags, point);
  SetSelectionMark(hit.iItem);
  m_nCurrentRow = hit.iItem;
  m_nCurrentColumn = hit.iSubItem;
  HideComboLists();
  OpenCellEditor(hit.iItem, hit.iSubItem);
}

void CGUIEXCtrlList::OpenCellEditor(int row, int column) {
  const int type = GetColumnType(column);
  if (IsUnicodeEditType(type)) {
    OpenUnicodeEditor(row, column);
    return;
  }
  if (type == kLabelEdit) StartLabelEdit(row);
  if (type == kNarrowList) OpenComboList(row, column);
  if (type == kUnicodeList) OpenUnicodeComboList(row, column);
  CloseUnicodeEditor();
}

void CGUIEXCtrlList::EditCell(int row, int column) {
  const bool valid = row >= 0 && row < GetItemCount() && column >= 0 && column < m_cells.GetColumnTypeCount();
  if (!valid) {
    HideComboLists();
    return;
  }
  m_nCurrentRow = row;
  m_nCurrentColumn = column;
  OpenComboList(row, column);
}

void CGUIEXCtrlList::BeginCellEdit(int row, int column) {
  const int type = GetColumnType(column);
  if (type == kLabelEdit) StartLabelEdit(row);
  if (type == kUnicodeInline) OpenUnicodeEditor(row, column);
}

void CGUIEXCtrlList::HideEditors() {
  CloseUnicodeEditor();
  HideComboLists();
  m_nCurrentColumn = -1;
}

void CGUIEXCtrlList::HideComboLists() {
  if (m_combo.GetSafeHwnd()) m_combo.ShowWindow(SW_HIDE);
  if (m_unicodeCombo.GetSafeHwnd()) m_unicodeCombo.ShowWindow(SW_HIDE);
}

// The editor is given its text before it takes the cell, so that opening it does not store
// the cell again.
void CGUIEXCtrlList::PlaceUnicodeEditor(int row, int column) {
  if (!m_unicodeEdit.GetSafeHwnd()) return;
  m_nUnicodeRow = m_nUnicodeColumn = -1;
  CRect cell;
  GetSubItemRect(row, column, LVIR_LABEL, cell);
  m_unicodeEdit.MoveWindow(&cell);
  m_unicodeEdit.SetText(DecodeCellText(GetItemText(row, column)));
  m_unicodeEdit.ShowWindow(SW_SHOW);
}

void CGUIEXCtrlList::OpenUnicodeEditor(int row, int column) {
  PlaceUnicodeEditor(row, column);
  if (!m_unicodeEdit.GetSafeHwnd()) return;
  m_nUnicodeRow = row;
  m_nUnicodeColumn = column;
  m_unicodeCellBefore = GetItemText(row, column);
  m_unicodeEdit.SetFocus();
  m_unicodeEdit.SetSel(0, -1);
  m_unicodeEdit.SendMessage(EM_SCROLLCARET);
}

void CGUIEXCtrlList::CloseUnicodeEditor() {
  m_nUnicodeRow = m_nUnicodeColumn = -1;
  if (m_unicodeEdit.GetSafeHwnd()) m_unicodeEdit.ShowWindow(SW_HIDE);
}

void CGUIEXCtrlList::CommitUnicodeEditor() {
  const int row = m_nUnicodeRow;
  const int column = m_nUnicodeColumn;
  if (row < 0 || column < 0) return;
  const CStringW text = m_unicodeEdit.GetText();
  CloseUnicodeEditor();
  StoreUnicodeText(row, column, text);
  NotifyCellChanged(row, column);
  SetFocus();
}

void CGUIEXCtrlList::CancelUnicodeEditor() {
  const int row = m_nUnicodeRow;
  const int column = m_nUnicodeColumn;
  if (row < 0 || column < 0) return;
  CloseUnicodeEditor();
  SetCellText(row, column, m_unicodeCellBefore);
  SetFocus();
}

BOOL CGUIEXCtrlList::PreTranslateMessage(MSG* message) {
  const bool inEditor = message->message == WM_KEYDOWN && m_nUnicodeRow >= 0 && message->hwnd == m_unicodeEdit.GetSafeHwnd();
  if (inEditor && message->wParam == VK_RETURN) {
    CommitUnicodeEditor();
    return TRUE;
  }
  if (inEditor && message->wParam == VK_ESCAPE) {
    CancelUnicodeEditor();
    return TRUE;
  }
  return CListCtrl::PreTranslateMessage(message);
}

// Type 5 may keep the code units in the cell itself; type 6 refers to the string table.
void CGUIEXCtrlList::StoreUnicodeText(int row, int column, const CStringW& text) {
  if (text.IsEmpty()) {
    SetCellText(row, column, "");
    return;
  }
  CString stored;
  CUnicodeStringMG::GetInstance().EncodeText(text, stored, GetColumnType(column) == kUnicodeInline);
  SetCellText(row, column, stored);
}

// Live re-storing while the user types: no notification until the edit ends.
void CGUIEXCtrlList::OnUnicodeEditChange() {
  if (m_nUnicodeRow < 0 || m_nUnicodeColumn < 0) return;
  StoreUnicodeText(m_nUnicodeRow, m_nUnicodeColumn, m_unicodeEdit.GetText());
}

// The list control opens its editor over the first column; it is moved over the cell and
// given the cell's text.
void CGUIEXCtrlList::StartLabelEdit(int row) {
  CEdit* edit = EditLabel(row);
  if (!edit || m_nCurrentColumn <= 0) return;
  CRect cell;
  if (!GetSubItemRect(row, m_nCurrentColumn, LVIR_LABEL, cell)) return;
  m_autoEdit.m_rect = cell;
  if (m_autoEdit.GetSafeHwnd()) m_autoEdit.UnsubclassWindow();
  m_autoEdit.SubclassWindow(edit->GetSafeHwnd());
  edit->MoveWindow(&cell);
  edit->SetWindowText(GetItemText(row, m_nCurrentColumn));
  edit->SetSel(0, -1);
}

// The list shows the texts of the list the row uses in the column, with the cell's text
// chosen (the last of equal texts; the first entry when none matches).
void CGUIEXCtrlList::OpenComboList(int row, int column) {
  if (GetColumnType(column) != kNarrowList) {
    m_combo.ResetContent();
    m_combo.ShowWindow(SW_HIDE);
    m_unicodeCombo.ResetContent();
    m_unicodeCombo.ShowWindow(SW_HIDE);
    return;
  }
  CRect cell;
  GetSubItemRect(row, column, LVIR_LABEL, cell);
  m_combo.MoveWindow(cell.left, cell.top, cell.Width(), kComboDropHeight);
  m_combo.ResetContent();
  const std::vector<CString>* texts = m_cells.GetCellComboStrings(row, column);
  if (texts && !texts->empty()) {
    const CString current = GetItemText(row, column);
    int chosen = 0;
    for (const CString& text : *texts) {
      const int index = m_combo.AddString(text);
      if (text == current) chosen = index;
    }
    m_combo.SetCurSel(chosen);
  }
  OnComboSelChange();
  m_combo.SetFocus();
  m_combo.ShowWindow(SW_SHOW);
}

// The entries are shown converted, and chosen by their stored form.
void CGUIEXCtrlList::OpenUnicodeComboList(int row, int column) {
  CRect cell;
  GetSubItemRect(row, column, LVIR_LABEL, cell);
  m_unicodeCombo.MoveWindow(cell.left, cell.top, cell.Width(), kComboDropHeight);
  m_unicodeCombo.ResetContent();
  const std::vector<CString>* texts = m_cells.GetCellComboStrings(row, column);
  if (texts && !texts->empty()) {
    const CString current = GetItemText(row, column);
    int chosen = 0;
    for (const CString& text : *texts) {
      const int index = m_unicodeCombo.AddString(ConvertCellTextReferenceAware(text));
      if (text == current) chosen = index;
    }
    m_unicodeCombo.SetCurSel(chosen);
  }
  OnComboSelChange();
  m_unicodeCombo.SetFocus();
  m_unicodeCombo.ShowWindow(SW_SHOW);
}

void CGUIEXCtrlList::OnComboSelChange() {
  TakeUnicodeComboChoice();
  if (!m_combo.IsWindowVisible()) return;
  const int selected = m_combo.GetCurSel();
  if (selected < 0) return;
  CString text;
  m_combo.GetLBText(selected, text);
  // Opening the list on a cell chooses the cell's own text; that is no change to report, and
  // a report of it could arrive after the owner has moved the row's data elsewhere.
  if (text == GetItemText(m_nCurrentRow, m_nCurrentColumn)) return;
  SetCellText(m_nCurrentRow, m_nCurrentColumn, text);
  NotifyCellChanged(m_nCurrentRow, m_nCurrentColumn);
}

// The cell takes the stored text of the first entry that shows as the chosen one.
void CGUIEXCtrlList::TakeUnicodeComboChoice() {
  if (!m_unicodeCombo.GetSafeHwnd() || !m_unicodeCombo.IsWindowVisible()) return;
  const int selected = m_unicodeCombo.GetCurSel();
  if (selected < 0) return;
  CStringW shown;
  m_unicodeCombo.GetLBText(selected, shown);
  CString stored;
  if (const std::vector<CString>* texts = m_cells.GetCellComboStrings(m_nCurrentRow, m_nCurrentColumn)) {
    for (const CString& text : *texts) {
      if (ConvertCellTextReferenceAware(text) != shown) continue;
      stored = text;
      break;
    }
  }
  SetCellText(m_nCurrentRow, m_nCurrentColumn, stored);
  NotifyCellChanged(m_nCurrentRow, m_nCurrentColumn);
}

void CGUIEXCtrlList::SetCellText(int row, int column, LPCSTR text) {
  SetItemText(row, column, text);
  RedrawItem(row);
}

void CGUIEXCtrlList::NotifyCellChanged(int row, int column) {
  if (CWnd* parent = GetParent())
    parent->PostMessage(UWM_LIST_CELL_CHANGED, static_cast<WPARAM>(row), static_cast<LPARAM>(column));
}

void CGUIEXCtrlList::OnBeginLabelEdit(NMHDR* header, LRESULT* result) {
  const auto* info = reinterpret_cast<const NMLVDISPINFO*>(header);
  *result = FALSE;
  if (m_nCurrentColumn == 0) return;
  const int type = m_cells.HasColumnTypes() ? GetColumnType(m_nCurrentColumn) : -1;
  if (type == kLabelEdit) return;
  if (IsUnicodeEditType(type)) {
    PlaceUnicodeEditor(info->item.iItem, m_nCurrentColumn);
    return;
  }
  *result = TRUE;
}

// After an edit of a later column the list control keeps its own first-column text.
void CGUIEXCtrlList::OnEndLabelEdit(NMHDR* header, LRESULT* result) {
  const auto* info = reinterpret_cast<const NMLVDISPINFO*>(header);
  *result = TRUE;
  if (m_nCurrentColumn <= 0 || !m_cells.HasColumnTypes()) return;
  const int type = GetColumnType(m_nCurrentColumn);
  if (type == kLabelEdit) {
    if (info->item.pszText) {
      SetCellText(info->item.iItem, m_nCurrentColumn, info->item.pszText);
      NotifyCellChanged(info->item.iItem, m_nCurrentColumn);
    }
    if (m_autoEdit.GetSafeHwnd()) m_autoEdit.UnsubclassWindow();
  } else if (IsUnicodeEditType(type)) {
    const CStringW text = m_unicodeEdit.GetText();
    CloseUnicodeEditor();
    StoreUnicodeText(info->item.iItem, m_nCurrentColumn, text);
    NotifyCellChanged(info->item.iItem, m_nCurrentColumn);
  } else {
    return;
  }
  m_nCurrentColumn = 0;
  *result = FALSE;
}

}  // namespace COM_GUI_EX
