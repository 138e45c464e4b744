#include "foundation/gui/GUIEXCtrlList.h"

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DC.h"
#include "platform/ui/HeaderControl.h"

namespace COM_GUI_EX {

BEGIN_MESSAGE_MAP(CGUIEXCtrlList, CListCtrl)
  ON_WM_CREATE()
  ON_WM_LBUTTONDOWN()
  ON_WM_MEASUREITEM_REFLECT()
  ON_NOTIFY_REFLECT(LVN_BEGINLABELEDIT, OnBeginLabelEdit)
  ON_NOTIFY_REFLECT(LVN_ENDLABELEDIT, OnEndLabelEdit)
  ON_CBN_SELCHANGE(kComboId, OnComboSelChange)
  // The list opens with the first entry lit on an empty cell; choosing that entry is no
  // change of selection, yet it is the person's choice.
  ON_CBN_SELENDOK(kComboId, OnComboSelChange)
  ON_EN_CHANGE(kUnicodeEditId, OnUnicodeEditChange)
  ON_WM_MOUSEWHEEL()
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

CGUIEXCtrlList::CGUIEXCtrlList() = default;

CGUIEXCtrlList::~CGUIEXCtrlList() {
  if (m_pCacheDC && m_pCacheOldBitmap) m_pCacheDC->SelectObject(m_pCacheOldBitmap);
}

void CGUIEXCtrlList::PreSubclassWindow() {
  CListCtrl::PreSubclassWindow();
  ModifyStyle(0, LVS_OWNERDRAWFIXED);
  SubclassHeader();
}

// A list being created has no header yet: it is taken over once the list control made it.
void CGUIEXCtrlList::SubclassHeader() {
  if (m_header.GetSafeHwnd()) return;
  const HWND header = reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER));
  if (header) m_header.SubclassWindow(header);
}

int CGUIEXCtrlList::OnCreate(LPCREATESTRUCT create) {
  if (CListCtrl::OnCreate(create) == -1) return -1;
  SubclassHeader();
  ModifyStyle(0, LVS_REPORT | LVS_SINGLESEL | LVS_EDITLABELS | LVS_ALIGNLEFT);
  if (!m_combo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(), this, kComboId)) return -1;
  m_combo.SetFont(GetFont(), FALSE);
  m_combo.ShowWindow(SW_HIDE);
  if (!m_unicodeCombo.Create(WS_VSCROLL, CRect(), this, kComboId)) return -1;
  m_unicodeCombo.SetFont(GetFont(), FALSE);
  m_unicodeCombo.ShowWindow(SW_HIDE);
  CHeaderCtrl* header = GetHeaderCtrl();
  m_cells.ResizeColumnTypes(header ? header->GetItemCount() : 0);
  if (!m_unicodeEdit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(), this, kUnicodeEditId))
    return -1;
  m_unicodeEdit.SetFont(GetFont(), FALSE);
  m_unicodeEdit.ShowWindow(SW_HIDE);
  return 0;
}

// Column widths change only through the owner: the user can neither drag a divider nor
// double-click it to fit the column.
BOOL CGUIEXCtrlList::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header) {
    switch (header->code) {
      case HDN_BEGINTRACKA:
      case HDN_BEGINTRACKW:
      case HDN_DIVIDERDBLCLICKA:
      case HDN_DIVIDERDBLCLICKW:
        *result = TRUE;
        return TRUE;
      default: break;
    }
  }
  return CListCtrl::OnNotify(wParam, lParam, result);
}

int CGUIEXCtrlList::InsertColumn(int column, const LVCOLUMN* info) {
  const int inserted = CListCtrl::InsertColumn(column, info);
  if (inserted < 0) return -1;
  m_cells.InsertColumn(inserted);
  CHeaderCtrl* header = GetHeaderCtrl();
  if (header) m_cells.ResizeColumnTypes(header->GetItemCount());
  return inserted;
}

BOOL CGUIEXCtrlList::DeleteColumn(int column) {
  const BOOL deleted = CListCtrl::DeleteColumn(column);
  if (!deleted) return deleted;
  m_cells.DeleteColumn(column);
  CHeaderCtrl* header = GetHeaderCtrl();
  if (header) m_cells.ResizeColumnTypes(header->GetItemCount());
  return deleted;
}

// Owners build their tables by position and read no row number back, hence 0.
int CGUIEXCtrlList::InsertItem(int row, LPCSTR text) {
  const int inserted = CListCtrl::InsertItem(row, text);
  if (inserted >= 0) m_cells.InsertRow(inserted);
  HideEditors();
  return 0;
}

BOOL CGUIEXCtrlList::DeleteItem(int row) {
  if (row >= 0 && row < GetItemCount()) m_cells.DeleteRow(row);
  const BOOL deleted = CListCtrl::DeleteItem(row);
  HideEditors();
  return deleted;
}

// A rebuilt table starts from plain cells, not the last table's colours and pictures.
BOOL CGUIEXCtrlList::DeleteAllItems() {
  m_cells.DeleteAllRows();
  const BOOL deleted = CListCtrl::DeleteAllItems();
  HideEditors();
  return deleted;
}

void CGUIEXCtrlList::SetRowBkColor(int row, COLORREF color) {
  CHeaderCtrl* header = GetHeaderCtrl();
  const int columns = header ? header->GetItemCount() : 0;
  for (int column = 0; column < columns; ++column) m_cells.SetCellBkColor(row, column, color);
}

// The list control asks for the row height again when its position changes.
void CGUIEXCtrlList::SetRowHeight(int height) {
  m_nRowHeight = height;
  CRect window;
  GetWindowRect(&window);
  WINDOWPOS place{};
  place.hwnd = m_hWnd;
  place.cx = window.Width();
  place.cy = window.Height();
  place.flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
  SendMessage(WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&place));
}

void CGUIEXCtrlList::MeasureItem(LPMEASUREITEMSTRUCT item) {
  if (item && m_nRowHeight > 0) item->itemHeight = static_cast<UINT>(m_nRowHeight);
}

void CGUIEXCtrlList::RedrawItem(int row) {
  CRect bounds;
  if (GetItemRect(row, &bounds, LVIR_BOUNDS)) InvalidateRect(&bounds, TRUE);
}

BOOL CGUIEXCtrlList::OnMouseWheel(UINT flags, short delta, CPoint point) {
  HideEditors();
  return CListCtrl::OnMouseWheel(flags, delta, point);
}

void CGUIEXCtrlList::OnVScroll(UINT code, UINT position, CScrollBar* bar) {
  HideEditors();
  CListCtrl::OnVScroll(code, position, bar);
}

}  // namespace COM_GUI_EX
