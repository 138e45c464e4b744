// The framework's list box. An owner-drawn list box measures and draws its items in
// MeasureItem and DrawItem when its parent passes the requests back to it.
#pragma once

#include "platform/ui/ListBoxControl.h"
#include "platform/ui/Wnd.h"

// The wrappers send LB_ messages and keep no list state here, so failures come back as the
// control's own LB_ERR (-1) or LB_ERRSPACE (-2).
class CListBox : public CWnd {
  DECLARE_DYNAMIC(CListBox)

 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  // With LBS_SORT the returned index is the sorted place, not the end. An owner-drawn list without
  // LBS_HASSTRINGS stores the pointer itself as item data.
  int AddString(LPCSTR text) { return Int(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text))); }
  // An index of -1 appends; LBS_SORT has no effect here.
  int InsertString(int index, LPCSTR text) {
    return Int(SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
  }
  // Returns the number of items left.
  int DeleteString(UINT index) { return Int(SendMessage(LB_DELETESTRING, index)); }
  void ResetContent() { SendMessage(LB_RESETCONTENT); }
  int GetCount() const { return Int(SendMessage(LB_GETCOUNT)); }
  int GetCurSel() const { return Int(SendMessage(LB_GETCURSEL)); }
  int SetCurSel(int index) { return Int(SendMessage(LB_SETCURSEL, static_cast<WPARAM>(index))); }
  // The buffer's size is not passed on: a text needs GetTextLen(index) + 1 bytes.
  int GetText(int index, LPSTR buffer) const {
    return Int(SendMessage(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer)));
  }
  void GetText(int index, CString& text) const;
  int GetTextLen(int index) const { return Int(SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(index))); }
  // Finds a text that begins with `text`, ignoring case; a start of -1 begins at the first item.
  int FindString(int start, LPCSTR text) const {
    return Int(SendMessage(LB_FINDSTRING, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
  }
  int FindStringExact(int start, LPCSTR text) const {
    return Int(SendMessage(LB_FINDSTRINGEXACT, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
  }
  // Selects the first prefix match after `start`; without a match the old selection stays.
  int SelectString(int start, LPCSTR text) {
    return Int(SendMessage(LB_SELECTSTRING, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
  }
  // A stored value of -1 reads the same as LB_ERR.
  DWORD_PTR GetItemData(int index) const { return static_cast<DWORD_PTR>(SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(index))); }
  int SetItemData(int index, DWORD_PTR data) {
    return Int(SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
  }
  void* GetItemDataPtr(int index) const { return reinterpret_cast<void*>(GetItemData(index)); }
  int SetItemDataPtr(int index, void* data) { return SetItemData(index, reinterpret_cast<DWORD_PTR>(data)); }
  // The control ignores the index and gives all rows the one height.
  int SetItemHeight(int index, UINT height) { return Int(SendMessage(LB_SETITEMHEIGHT, static_cast<WPARAM>(index), height)); }
  int GetItemHeight(int index) const { return Int(SendMessage(LB_GETITEMHEIGHT, static_cast<WPARAM>(index))); }
  int GetTopIndex() const { return Int(SendMessage(LB_GETTOPINDEX)); }
  int SetTopIndex(int index) { return Int(SendMessage(LB_SETTOPINDEX, static_cast<WPARAM>(index))); }

  // Reached through OnChildNotify, with a DC and rectangle that the control prepared for one row.
  virtual void DrawItem(LPDRAWITEMSTRUCT item);
  virtual void MeasureItem(LPMEASUREITEMSTRUCT item);
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  static int Int(LRESULT value) { return static_cast<int>(value); }
};
