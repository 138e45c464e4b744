// The framework's rich edit control (plain text, see RichEditControl.h).
#pragma once

#include "platform/ui/RichEditControl.h"
#include "platform/ui/Wnd.h"

// A thin wrapper that turns its calls into messages to the control's window. The text, selection,
// limit and colours live with that window and the object adds no fields of its own, so Create has
// to succeed before the other methods have anything to act on.
class CRichEditCtrl : public CWnd {
  DECLARE_DYNAMIC(CRichEditCtrl)

 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  DWORD SetEventMask(DWORD mask) { return static_cast<DWORD>(SendMessage(EM_SETEVENTMASK, 0, static_cast<LPARAM>(mask))); }
  DWORD GetEventMask() const { return static_cast<DWORD>(SendMessage(EM_GETEVENTMASK)); }
  // A count of 0 selects the control's default limit of 32767, not an unlimited text.
  void LimitText(long count = 0) { SendMessage(EM_EXLIMITTEXT, 0, count); }
  long GetLimitText() const { return static_cast<long>(SendMessage(EM_GETLIMITTEXT)); }
  COLORREF SetBackgroundColor(BOOL useSystemColor, COLORREF color) {
    return static_cast<COLORREF>(SendMessage(EM_SETBKGNDCOLOR, static_cast<WPARAM>(useSystemColor), static_cast<LPARAM>(color)));
  }
  BOOL SetReadOnly(BOOL readOnly = TRUE) { return static_cast<BOOL>(SendMessage(EM_SETREADONLY, static_cast<WPARAM>(readOnly))); }
  // SetSel(-1, -1) puts the caret at the end, ready for ReplaceSel to append.
  void SetSel(long start, long end) { SendMessage(EM_SETSEL, static_cast<WPARAM>(start), end); }
  void GetSel(long& start, long& end) const;
  void ReplaceSel(LPCSTR text, BOOL canUndo = FALSE) {
    SendMessage(EM_REPLACESEL, static_cast<WPARAM>(canUndo), reinterpret_cast<LPARAM>(text));
  }
  long GetTextLength() const { return static_cast<long>(SendMessage(WM_GETTEXTLENGTH)); }
};
