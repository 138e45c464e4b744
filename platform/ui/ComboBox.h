// The framework's combo box. An owner-drawn combo box measures and draws its items in
// MeasureItem and DrawItem when its parent passes the requests back to it.
#pragma once

#include "platform/ui/ComboBoxControl.h"
#include "platform/ui/Wnd.h"

// Wraps a combo box window: the methods pack their arguments into CB_ messages, and the window's
// answer comes back, mostly narrowed to int. The class adds no data members, so items, selection
// and heights live in the window and the calls need one that has been created. Failures arrive as
// CB_ERR (-1).
class CComboBox : public CWnd {
  DECLARE_DYNAMIC(CComboBox)

 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  int AddString(LPCSTR text) { return Int(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text))); }
  // An index of -1 appends; unlike AddString, this places the item without regard to sorting.
  int InsertString(int index, LPCSTR text) {
    return Int(SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
  }
  int DeleteString(UINT index) { return Int(SendMessage(CB_DELETESTRING, index)); }
  void ResetContent() { SendMessage(CB_RESETCONTENT); }
  int GetCount() const { return Int(SendMessage(CB_GETCOUNT)); }
  int GetCurSel() const { return Int(SendMessage(CB_GETCURSEL)); }
  // An index of -1 clears the selection and still answers CB_ERR, so that result is no failure
  // there.
  int SetCurSel(int index) { return Int(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index))); }
  // The buffer needs GetLBTextLen(index) + 1 characters, since no size is passed along.
  int GetLBText(int index, LPSTR buffer) const {
    return Int(SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer)));
  }
  void GetLBText(int index, CString& text) const;
  int GetLBTextLen(int index) const { return Int(SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(index))); }
  // Matches a beginning of the text, looking first at the item after `start` and wrapping round;
  // -1 starts at the first item.
  int FindString(int start, LPCSTR text) const {
    return Int(SendMessage(CB_FINDSTRING, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
  }
  int FindStringExact(int start, LPCSTR text) const {
    return Int(SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
  }
  // Searches as FindString does and selects the match; without one the selection stays as it was.
  int SelectString(int start, LPCSTR text) {
    return Int(SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
  }
  // CB_ERR is also what a stored value of all one bits looks like, so check the index first if
  // such values are used.
  DWORD_PTR GetItemData(int index) const { return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(index))); }
  int SetItemData(int index, DWORD_PTR data) {
    return Int(SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
  }
  void* GetItemDataPtr(int index) const { return reinterpret_cast<void*>(GetItemData(index)); }
  int SetItemDataPtr(int index, void* data) { return SetItemData(index, reinterpret_cast<DWORD_PTR>(data)); }
  void ShowDropDown(BOOL show = TRUE) { SendMessage(CB_SHOWDROPDOWN, static_cast<WPARAM>(show)); }
  BOOL GetDroppedState() const { return static_cast<BOOL>(SendMessage(CB_GETDROPPEDSTATE)); }
  // Index -1 means the selection field; other values set the height of the list's rows.
  int SetItemHeight(int index, UINT height) { return Int(SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(index), height)); }
  int GetItemHeight(int index) const { return Int(SendMessage(CB_GETITEMHEIGHT, static_cast<WPARAM>(index))); }
  BOOL LimitText(int count) { return static_cast<BOOL>(SendMessage(CB_LIMITTEXT, static_cast<WPARAM>(count))); }
  int SetDroppedWidth(UINT width) { return Int(SendMessage(CB_SETDROPPEDWIDTH, width)); }
  int GetDroppedWidth() const { return Int(SendMessage(CB_GETDROPPEDWIDTH)); }

  virtual void DrawItem(LPDRAWITEMSTRUCT item);
  virtual void MeasureItem(LPMEASUREITEMSTRUCT item);
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  static int Int(LRESULT value) { return static_cast<int>(value); }
};
