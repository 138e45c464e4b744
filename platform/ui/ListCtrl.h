// The framework's list view control (report mode). Owner-drawn rows (LVS_OWNERDRAWFIXED) are
// drawn in DrawItem when the list's parent passes the request back to it.
#pragma once

#include "platform/ui/Edit.h"
#include "platform/ui/HeaderCtrl.h"
#include "platform/ui/ListViewControl.h"
#include "platform/ui/Wnd.h"

class CImageList;
// Only pointers to it are formed here, so the incomplete type is enough. A list position carries a
// number in that pointer and must not be dereferenced.
struct CollectionPosition;  // as the collections declare it
using POSITION = CollectionPosition*;

// Holds no rows or columns of its own: the window keeps them, and each accessor asks it by
// message, so these calls need the window to exist. The two wrappers at the end are the only data
// added to CWnd.
class CListCtrl : public CWnd {
  DECLARE_DYNAMIC(CListCtrl)

 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  BOOL CreateEx(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id);

  int InsertColumn(int column, const LVCOLUMN* info);
  int InsertColumn(int column, LPCSTR heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
  BOOL DeleteColumn(int column) { return Bool(SendMessage(LVM_DELETECOLUMN, static_cast<WPARAM>(column))); }
  // The caller sets the mask first, and for LVCF_TEXT also a buffer and its size; only the fields
  // asked for are filled.
  BOOL GetColumn(int column, LVCOLUMN* info) const { return Bool(SendMessage(LVM_GETCOLUMN, Index(column), Ptr(info))); }
  BOOL SetColumn(int column, const LVCOLUMN* info) { return Bool(SendMessage(LVM_SETCOLUMN, Index(column), Ptr(info))); }
  int GetColumnWidth(int column) const { return Int(SendMessage(LVM_GETCOLUMNWIDTH, Index(column))); }
  // LVSCW_AUTOSIZE and LVSCW_AUTOSIZE_USEHEADER may be passed as width; the control then measures
  // the text itself.
  BOOL SetColumnWidth(int column, int width) { return Bool(SendMessage(LVM_SETCOLUMNWIDTH, Index(column), width)); }

  // Returns the index the row really got, or -1 on failure. An index past the end appends, so use
  // the result and not the index asked for.
  int InsertItem(const LVITEM* item) { return Int(SendMessage(LVM_INSERTITEM, 0, Ptr(item))); }
  int InsertItem(int index, LPCSTR text);
  int InsertItem(int index, LPCSTR text, int image);
  BOOL DeleteItem(int index) { return Bool(SendMessage(LVM_DELETEITEM, Index(index))); }
  BOOL DeleteAllItems() { return Bool(SendMessage(LVM_DELETEALLITEMS)); }
  int GetItemCount() const { return Int(SendMessage(LVM_GETITEMCOUNT)); }
  // An in-out call: iItem, iSubItem, mask, stateMask and the text buffer are read, the other
  // fields written as the mask asks.
  BOOL GetItem(LVITEM* item) const { return Bool(SendMessage(LVM_GETITEM, 0, Ptr(item))); }
  BOOL SetItem(const LVITEM* item) { return Bool(SendMessage(LVM_SETITEM, 0, Ptr(item))); }
  BOOL SetItemText(int index, int subItem, LPCSTR text);
  CString GetItemText(int index, int subItem) const;
  int GetItemText(int index, int subItem, LPSTR buffer, int size) const;
  BOOL SetItemData(int index, DWORD_PTR data);
  DWORD_PTR GetItemData(int index) const;
  BOOL SetItemState(int index, UINT state, UINT mask);
  UINT GetItemState(int index, UINT mask) const { return static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, Index(index), mask)); }
  // The search begins after start, so start itself is never returned; -1 begins at the first row.
  // The result is -1 when no row matches.
  int GetNextItem(int start, int flags) const { return Int(SendMessage(LVM_GETNEXTITEM, Index(start), flags)); }
  UINT GetSelectedCount() const { return static_cast<UINT>(SendMessage(LVM_GETSELECTEDCOUNT)); }
  int GetSelectionMark() const { return Int(SendMessage(LVM_GETSELECTIONMARK)); }
  // Returns the previous mark. Selection itself does not change, only the row from which a Shift
  // range is counted.
  int SetSelectionMark(int index) { return Int(SendMessage(LVM_SETSELECTIONMARK, 0, index)); }
  // Positions are item indexes plus one; null after the last selected item.
  POSITION GetFirstSelectedItemPosition() const;
  int GetNextSelectedItem(POSITION& position) const;
  BOOL GetCheck(int index) const;
  BOOL SetCheck(int index, BOOL check = TRUE);

  // The mask in wParam is 0, which means all bits: the given style replaces the old one. To add a
  // bit, combine it with GetExtendedStyle first, or check boxes and the like that were on go off.
  // Returns the previous style.
  DWORD SetExtendedStyle(DWORD style) { return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, style)); }
  DWORD GetExtendedStyle() const { return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE)); }
  CImageList* SetImageList(CImageList* images, int which);
  CImageList* GetImageList(int which) const;
  // A default colour comes back as the current system colour, not as CLR_DEFAULT.
  COLORREF GetBkColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETBKCOLOR)); }
  BOOL SetBkColor(COLORREF color) { return Bool(SendMessage(LVM_SETBKCOLOR, 0, static_cast<LPARAM>(color))); }
  COLORREF GetTextColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETTEXTCOLOR)); }
  BOOL SetTextColor(COLORREF color) { return Bool(SendMessage(LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(color))); }
  COLORREF GetTextBkColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETTEXTBKCOLOR)); }
  BOOL SetTextBkColor(COLORREF color) { return Bool(SendMessage(LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(color))); }

  BOOL GetItemRect(int index, LPRECT rect, UINT code) const;
  BOOL GetSubItemRect(int index, int subItem, int code, CRect& rect) const;
  // Takes the point from info and writes the findings back into it; the CPoint overload builds the
  // struct for the caller.
  int HitTest(LVHITTESTINFO* info) const { return Int(SendMessage(LVM_HITTEST, 0, Ptr(info))); }
  int HitTest(CPoint point, UINT* flags = nullptr) const;
  int SubItemHitTest(LVHITTESTINFO* info) { return Int(SendMessage(LVM_SUBITEMHITTEST, 0, Ptr(info))); }
  int GetTopIndex() const { return Int(SendMessage(LVM_GETTOPINDEX)); }
  int GetCountPerPage() const { return Int(SendMessage(LVM_GETCOUNTPERPAGE)); }
  BOOL EnsureVisible(int index, BOOL partialOK) {
    return Bool(SendMessage(LVM_ENSUREVISIBLE, Index(index), partialOK));
  }
  // The size is in pixels, but the list moves by whole rows: with rows 16 high, a cy of 40 moves
  // two rows, and 10 moves none.
  BOOL Scroll(CSize size) { return Bool(SendMessage(LVM_SCROLL, static_cast<WPARAM>(size.cx), size.cy)); }
  // Both ends are included, so one row is redrawn with first equal to last.
  BOOL RedrawItems(int first, int last) { return Bool(SendMessage(LVM_REDRAWITEMS, Index(first), last)); }
  // The label editor while an edit runs (a wrapper owned by the list object), else null.
  CEdit* EditLabel(int index);
  // Does not start an edit, unlike EditLabel; it only reports the one that is running.
  CEdit* GetEditControl() const;
  // The list's header (its own object when one is attached to it, else a wrapper).
  CHeaderCtrl* GetHeaderCtrl() const;

  virtual void DrawItem(LPDRAWITEMSTRUCT item);
  // Receives messages the parent passes back to the list that sent them; the route by which
  // DrawItem gets called.
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  // Narrows the message result to 32 bits, which keeps the -1 that stands for failure or no item.
  static int Int(LRESULT value) { return static_cast<int>(value); }
  static BOOL Bool(LRESULT value) { return value ? TRUE : FALSE; }
  // A -1 widens to the largest WPARAM and turns into -1 again when the control casts it back to
  // int, so "all items" and "from the start" survive the trip.
  static WPARAM Index(int value) { return static_cast<WPARAM>(value); }
  // Drops const because LPARAM cannot carry it. The control casts the pointers of its insert and
  // set messages back to const and only reads through them.
  static LPARAM Ptr(const void* value) { return reinterpret_cast<LPARAM>(value); }
  CEdit* WrapEdit(HWND edit) const;

  // Mutable because the const getters point them at the current window. There is one of each per
  // list, so pointers handed out share it and must not outlive the list.
  mutable CHeaderCtrl m_headerWrapper;
  mutable CEdit m_editWrapper;
};
