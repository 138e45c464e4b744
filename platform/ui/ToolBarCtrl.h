// The framework's toolbar control: member wrappers of the TB_* messages of a toolbar window.
#pragma once

#include "platform/ui/ToolbarControl.h"
#include "platform/ui/Wnd.h"

class CImageList;

// Keeps no copy of the toolbar's data: each call goes to the window as a message, so results
// reflect its state at that moment. Buttons are addressed in two ways, by index (position,
// separators and hidden buttons counted) or by command, and the parameter name tells which.
class CToolBarCtrl : public CWnd {
  DECLARE_DYNAMIC(CToolBarCtrl)

 public:
  CToolBarCtrl() = default;

  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  int GetButtonCount() const { return static_cast<int>(SendMessage(TB_BUTTONCOUNT)); }
  BOOL GetButton(int index, LPTBBUTTON button) const {
    return static_cast<BOOL>(SendMessage(TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(button)));
  }
  BOOL GetItemRect(int index, LPRECT rect) const {
    return static_cast<BOOL>(SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect)));
  }
  // An unknown command yields -1 converted to UINT, 0xFFFFFFFF, so test for that value and not for
  // a negative one.
  UINT CommandToIndex(UINT command) const { return static_cast<UINT>(SendMessage(TB_COMMANDTOINDEX, command)); }
  BOOL AddButtons(int count, LPTBBUTTON buttons) {
    return static_cast<BOOL>(SendMessage(TB_ADDBUTTONS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(buttons)));
  }
  // An index below 0 or past the end appends the button.
  BOOL InsertButton(int index, LPTBBUTTON button) {
    return static_cast<BOOL>(SendMessage(TB_INSERTBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(button)));
  }
  BOOL DeleteButton(int index) { return static_cast<BOOL>(SendMessage(TB_DELETEBUTTON, static_cast<WPARAM>(index))); }
  // The flag travels in the low word of the LPARAM, where the toolbar looks for it.
  BOOL EnableButton(int command, BOOL enable = TRUE) {
    return static_cast<BOOL>(SendMessage(TB_ENABLEBUTTON, static_cast<WPARAM>(command), MAKELPARAM(enable, 0)));
  }
  BOOL CheckButton(int command, BOOL check = TRUE) {
    return static_cast<BOOL>(SendMessage(TB_CHECKBUTTON, static_cast<WPARAM>(command), MAKELPARAM(check, 0)));
  }
  BOOL HideButton(int command, BOOL hide = TRUE) {
    return static_cast<BOOL>(SendMessage(TB_HIDEBUTTON, static_cast<WPARAM>(command), MAKELPARAM(hide, 0)));
  }
  // The toolbar answers -1 for an unknown command, which would count as true; comparing with TRUE
  // makes it false.
  BOOL IsButtonEnabled(int command) const {
    return SendMessage(TB_ISBUTTONENABLED, static_cast<WPARAM>(command)) == TRUE;
  }
  BOOL IsButtonChecked(int command) const {
    return SendMessage(TB_ISBUTTONCHECKED, static_cast<WPARAM>(command)) == TRUE;
  }
  // The TBSTATE_* bits, or -1 for an unknown command.
  int GetState(int command) const { return static_cast<int>(SendMessage(TB_GETSTATE, static_cast<WPARAM>(command))); }
  // Replaces the whole set of state bits: passing TBSTATE_CHECKED alone also disables the button.
  // Read GetState first to change a single bit.
  BOOL SetState(int command, UINT state) {
    return static_cast<BOOL>(SendMessage(TB_SETSTATE, static_cast<WPARAM>(command), MAKELPARAM(state, 0)));
  }
  // Each side travels as a signed 16-bit word, and the toolbar refuses a negative one.
  BOOL SetButtonSize(CSize size) {
    return static_cast<BOOL>(SendMessage(TB_SETBUTTONSIZE, 0, MAKELPARAM(size.cx, size.cy)));
  }
  BOOL SetBitmapSize(CSize size) {
    return static_cast<BOOL>(SendMessage(TB_SETBITMAPSIZE, 0, MAKELPARAM(size.cx, size.cy)));
  }
  CSize GetButtonSize() const;
  // Takes client coordinates; a separator or an empty spot gives -1.
  int HitTest(LPPOINT point) const {
    return static_cast<int>(SendMessage(TB_HITTEST, 0, reinterpret_cast<LPARAM>(point)));
  }
  int GetHotItem() const { return static_cast<int>(SendMessage(TB_GETHOTITEM)); }
  // Returns the previous hot index; -1 leaves no button hot.
  int SetHotItem(int index) { return static_cast<int>(SendMessage(TB_SETHOTITEM, static_cast<WPARAM>(index))); }
  void AutoSize() { SendMessage(TB_AUTOSIZE); }
  CImageList* SetImageList(CImageList* images);
  CImageList* GetImageList() const;
};
