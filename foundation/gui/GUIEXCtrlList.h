// The kit's table: a report list that draws every row itself, cell by cell, and edits single
// cells in place. A column's type decides what its cells show and how they are edited:
//   0 text, not editable            1 text, in the list's label editor
//   2 text, narrow drop-down list   3 picture from the small image list
//   4 frame n of the cell's GIF (n is the cell text)
//   5, 6 UTF-16 text kept in the narrow cell text (5 stores inline code units, 6 a
//        string-table reference when the text needs one), edited in the UTF-16 editor
//   7 UTF-16 text, not editable     8 reference-aware text, UTF-16 drop-down list
// When the user has changed a cell the list posts UWM_LIST_CELL_CHANGED (wParam row, lParam
// column) to its parent.
#pragma once

#include <memory>

#include "foundation/gui/AutoEdit.h"
#include "foundation/gui/GUIEXHeaderCtrl.h"
#include "foundation/gui/ListCellTable.h"
#include "foundation/gui/UnicodeComboBox.h"
#include "foundation/gui/UnicodeEdit.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ListCtrl.h"

class CBitmap;
class CDC;

namespace COM_GUI_EX {

constexpr UINT UWM_LIST_CELL_CHANGED = 0x8401;

class CGUIEXGIF;

class CGUIEXCtrlList : public CListCtrl {
 public:
  static constexpr UINT kComboId = 272;
  static constexpr UINT kUnicodeEditId = 257;
  static constexpr int kComboDropHeight = 300;

  CGUIEXCtrlList();
  ~CGUIEXCtrlList() override;

  int InsertColumn(int column, const LVCOLUMN* info);
  BOOL DeleteColumn(int column);
  int GetColumnType(int column) const { return m_cells.GetColumnType(column); }
  void SetColumnType(int column, int type) { m_cells.SetColumnType(column, type); }
  int InsertItem(int row, LPCSTR text);
  BOOL DeleteItem(int row);
  // Every row goes, with the colours, pictures, GIFs and list choices kept for its cells.
  BOOL DeleteAllItems();

  void SetCellBkColor(int row, int column, COLORREF color) { m_cells.SetCellBkColor(row, column, color); }
  void SetRowBkColor(int row, COLORREF color);
  COLORREF GetCellBkColor(int row, int column) const { return m_cells.GetCellBkColor(row, column); }
  void SetCellImage(int row, int column, int index) { m_cells.SetCellImage(row, column, index); }
  int GetCellImage(int row, int column) const { return m_cells.GetCellImage(row, column); }
  // The GIF stays its owner's.
  void SetCellGIF(int row, int column, CGUIEXGIF* gif) { m_cells.SetCellGIF(row, column, gif); }
  CGUIEXGIF* GetCellGIF(int row, int column) const { return m_cells.GetCellGIF(row, column); }
  void AddComboString(int column, LPCSTR text, WORD key) { m_cells.AddComboString(column, text, key); }
  void RemoveComboStrings(int column) { m_cells.RemoveComboStrings(column); }
  void SetCellComboList(int row, int column, WORD key) { m_cells.SetCellComboList(row, column, key); }

  void SetRowHeight(int height);
  int GetRowHeight() const { return m_nRowHeight; }
  void RedrawItem(int row);
  void EditCell(int row, int column);
  void BeginCellEdit(int row, int column);
  CEdit* EditLabel(int row) { return CListCtrl::EditLabel(row); }
  void HideEditors();

  int GetCurrentRow() const { return m_nCurrentRow; }
  int GetCurrentColumn() const { return m_nCurrentColumn; }
  CComboBox& GetComboBox() { return m_combo; }
  CUnicodeComboBox& GetUnicodeComboBox() { return m_unicodeCombo; }
  CUnicodeEdit& GetUnicodeEdit() { return m_unicodeEdit; }
  // The cell the UTF-16 editor is open on; -1, -1 when it is closed.
  int GetUnicodeEditRow() const { return m_nUnicodeRow; }
  int GetUnicodeEditColumn() const { return m_nUnicodeColumn; }

  void DrawItem(LPDRAWITEMSTRUCT item) override;
  // Enter in the UTF-16 cell editor ends that cell's edit and Escape takes it back, as they do
  // in the label editor, instead of reaching the dialog as its default or cancel button.
  BOOL PreTranslateMessage(MSG* message) override;

 protected:
  void PreSubclassWindow() override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  int OnCreate(LPCREATESTRUCT create);
  void OnLButtonDown(UINT flags, CPoint point);
  void MeasureItem(LPMEASUREITEMSTRUCT item);
  void OnBeginLabelEdit(NMHDR* header, LRESULT* result);
  void OnEndLabelEdit(NMHDR* header, LRESULT* result);
  void OnComboSelChange();
  void OnUnicodeEditChange();
  BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
  void OnVScroll(UINT code, UINT position, CScrollBar* bar);

  DECLARE_MESSAGE_MAP()

 private:
  void OpenCellEditor(int row, int column);
  void OpenComboList(int row, int column);
  void OpenUnicodeComboList(int row, int column);
  void HideComboLists();
  void OpenUnicodeEditor(int row, int column);
  void PlaceUnicodeEditor(int row, int column);
  void CloseUnicodeEditor();
  // Stores the open editor's text, tells the parent and gives the keys back to the list.
  void CommitUnicodeEditor();
  // Closes the open editor and puts back the text the cell had when it opened.
  void CancelUnicodeEditor();
  void StoreUnicodeText(int row, int column, const CStringW& text);
  void TakeUnicodeComboChoice();
  void StartLabelEdit(int row);
  void SetCellText(int row, int column, LPCSTR text);
  void NotifyCellChanged(int row, int column);
  void SubclassHeader();

  void EnsureDrawingCache(CDC* itemDC);
  void DrawCell(CDC* dc, int row, int column, const LVCOLUMN& info, const CRect& cell);
  void DrawCellGIF(CDC* dc, int row, int column, const CRect& cell);
  void DrawCellImage(CDC* dc, int row, int column, const CRect& cell);
  void DrawCellText(CDC* dc, int row, int column, int format, const CRect& cell);

  CListCellTable m_cells;
  CComboBox m_combo;
  CUnicodeComboBox m_unicodeCombo;
  CUnicodeEdit m_unicodeEdit;
  CAutoEdit m_autoEdit;
  CGUIEXHeaderCtrl m_header;
  int m_nCurrentRow = 0;
  int m_nCurrentColumn = 0;
  int m_nRowHeight = -1;
  int m_nUnicodeRow = -1;
  int m_nUnicodeColumn = -1;
  CString m_unicodeCellBefore;  // the edited cell's text as it opened: typing stores as it goes
  std::unique_ptr<CDC> m_pCacheDC;
  std::unique_ptr<CBitmap> m_pCacheBitmap;
  CBitmap* m_pCacheOldBitmap = nullptr;
};

}  // namespace COM_GUI_EX
