// The report list's in-place editing: clicks that open a cell, the drop-down lists and the
// label editor.
#include "foundation/gui/GUIEXCtrlList.h"

#include <vector>

namespace COM_GUI_EX {

namespace {

enum ColumnType { kTextOnly = 0, kLabelEdit = 1, kNarrowList = 2, kUnicodeInline = 5, kUnicodeReference = 6 };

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
  CListCtrl::OnLButtonDown(flags, point);
  if (GetParent()) {
    SetSelectionMark(hit.iItem);
    SendClickToParent(hit.iItem, hit.iSubItem, point);
  }
  m_nCurrentRow = hit.iItem;
  m_nCurrentColumn = hit.iSubItem;
  m_combo.ShowWindow(SW_HIDE);
  OpenCellEditor(hit.iItem, hit.iSubItem);
}

void CGUIEXCtrlList::SendClickToParent(int row, int column, CPoint point) {
  NMITEMACTIVATE info{};
  info.hdr.hwndFrom = m_hWnd;
  info.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
  info.hdr.code = NM_CLICK;
  info.iItem = row;
  info.iSubItem = column;
  info.ptAction = point;
  GetParent()->SendMessage(WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
}

void CGUIEXCtrlList::OpenCellEditor(int row, int column) {
  switch (GetColumnType(column)) {
    case kLabelEdit: StartLabelEdit(row); break;
    case kNarrowList: OpenComboList(row, column); break;
    default: break;
  }
}

void CGUIEXCtrlList::EditCell(int row, int column) {
  const bool valid = row >= 0 && row < GetItemCount() && column >= 0 && column < m_cells.GetColumnTypeCount();
  if (!valid) {
    m_combo.ShowWindow(SW_HIDE);
    return;
  }
  m_nCurrentRow = row;
  m_nCurrentColumn = column;
  OpenComboList(row, column);
}

void CGUIEXCtrlList::BeginCellEdit(int row, int column) {
  if (GetColumnType(column) == kLabelEdit) StartLabelEdit(row);
}

void CGUIEXCtrlList::HideEditors() {
  if (m_combo.GetSafeHwnd()) m_combo.ShowWindow(SW_HIDE);
  m_nCurrentColumn = -1;
}

// The list control opens its editor over the first column; it is moved over the cell and
// given the cell's text.
void CGUIEXCtrlList::StartLabelEdit(int row) {
  CEdit* edit = EditLabel(row);
  if (!edit || m_nCurrentColumn <= 0) return;
  CRect cell;
  if (GetSubItemRect(row, m_nCurrentColumn, LVIR_LABEL, cell)) edit->MoveWindow(&cell);
  edit->SetWindowText(GetItemText(row, m_nCurrentColumn));
  edit->SetSel(0, -1);
}

// The list shows the texts of the list the row uses in the column, with the cell's text
// chosen (the last of equal texts; the first entry when none matches).
void CGUIEXCtrlList::OpenComboList(int row, int column) {
  if (GetColumnType(column) != kNarrowList) {
    m_combo.ResetContent();
    m_combo.ShowWindow(SW_HIDE);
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

void CGUIEXCtrlList::OnComboSelChange() {
  if (!m_combo.IsWindowVisible()) return;
  const int selected = m_combo.GetCurSel();
  if (selected < 0) return;
  CString text;
  m_combo.GetLBText(selected, text);
  SetCellText(m_nCurrentRow, m_nCurrentColumn, text);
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

void CGUIEXCtrlList::OnBeginLabelEdit(NMHDR*, LRESULT* result) {
  *result = FALSE;
  if (m_nCurrentColumn == 0) return;
  if (m_cells.HasColumnTypes() && GetColumnType(m_nCurrentColumn) == kLabelEdit) return;
  *result = TRUE;
}

// After an edit of a later column the list control keeps its own first-column text.
void CGUIEXCtrlList::OnEndLabelEdit(NMHDR* header, LRESULT* result) {
  const auto* info = reinterpret_cast<const NMLVDISPINFO*>(header);
  *result = TRUE;
  if (m_nCurrentColumn <= 0 || !m_cells.HasColumnTypes()) return;
  if (GetColumnType(m_nCurrentColumn) != kLabelEdit) return;
  if (info->item.pszText) {
    SetCellText(info->item.iItem, m_nCurrentColumn, info->item.pszText);
    NotifyCellChanged(info->item.iItem, m_nCurrentColumn);
  }
  m_nCurrentColumn = 0;
  *result = FALSE;
}

}  // namespace COM_GUI_EX
