/*
 * Puts the rich edit's messages on top of the plain edit control: both share one EditState per
 * window, and whatever is not handled here goes on to EditWindowProc. Key messages may first go to
 * the parent, which can drop or rewrite them; the selection, event mask, limit and background
 * messages then work on the shared state.
 */
#include "platform/ui/RichEditControl.h"

#include "platform/ui/EditScrolling.h"
#include "platform/ui/EditState.h"
#include "platform/ui/Message.h"
#include "platform/ui/Paint.h"
#include "platform/ui/SysColors.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowMessages.h"

namespace {

using platform::ui::EditState;
using platform::ui::EditStateOf;

// The rich edit's own default limit, smaller than the edit's.
constexpr LPARAM kRichDefaultLimit = 32767;

COLORREF CurrentBackground(const EditState& state) {
  return state.systemBackground ? GetSysColor(COLOR_WINDOW) : state.background;
}

LRESULT SetBackground(HWND hwnd, WPARAM useSystem, LPARAM color) {
  EditState& state = EditStateOf(hwnd);
  // Taken before the fields change; while the system colour is in use this is COLOR_WINDOW's
  // colour, not the stored one.
  const COLORREF previous = CurrentBackground(state);
  state.systemBackground = useSystem != 0;
  state.background = static_cast<COLORREF>(color);
  InvalidateRect(hwnd, nullptr, TRUE);
  return static_cast<LRESULT>(previous);
}

LRESULT SetEventMask(HWND hwnd, LPARAM mask) {
  EditState& state = EditStateOf(hwnd);
  const DWORD previous = state.eventMask;
  state.eventMask = static_cast<DWORD>(mask);
  return static_cast<LRESULT>(previous);
}

// True when the parent took the key message: the rich edit then leaves it alone.
bool FilteredByParent(HWND hwnd, UINT& message, WPARAM& wParam, LPARAM& lParam) {
  if (!(EditStateOf(hwnd).eventMask & ENM_KEYEVENTS)) return false;
  const HWND parent = GetParent(hwnd);
  if (!parent) return false;
  MSGFILTER filter{};
  filter.nmhdr.hwndFrom = hwnd;
  filter.nmhdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd));
  filter.nmhdr.code = EN_MSGFILTER;
  filter.msg = message;
  filter.wParam = wParam;
  filter.lParam = lParam;
  if (SendMessageA(parent, WM_NOTIFY, filter.nmhdr.idFrom, reinterpret_cast<LPARAM>(&filter))) return true;
  // The arguments are references, so the parent's changes reach the switch in RichEditWindowProc
  // and the edit's own handling.
  message = filter.msg;
  wParam = filter.wParam;
  lParam = filter.lParam;
  return false;
}

// A start of -1 leaves the caret at the end of the text, so a log appends there with
// EM_REPLACESEL; the rich edit shows the caret wherever the selection goes.
LRESULT SetSelection(HWND hwnd, WPARAM start, LPARAM end) {
  // Narrowing to int recognises -1 whether the caller sent it as 32 or 64 bits; end is ignored in
  // this case.
  if (static_cast<int>(start) == -1) {
    EditState& state = EditStateOf(hwnd);
    // Anchor and caret at the same place make the selection empty.
    state.anchor = state.caret = state.text.size();
    state.caretAtLineEnd = false;
    InvalidateRect(hwnd, nullptr, FALSE);
  } else {
    EditWindowProc(hwnd, EM_SETSEL, start, end);
  }
  platform::ui::ScrollEditCaretIntoView(hwnd);
  return 0;
}

bool IsKeyMessage(UINT message) {
  return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR || message == WM_SYSKEYDOWN ||
         message == WM_SYSKEYUP;
}

}  // namespace

LRESULT RichEditWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsKeyMessage(message) && FilteredByParent(hwnd, message, wParam, lParam)) return 0;
  switch (message) {
    // Marks the state as rich before the edit sees the message; break, not return, lets
    // EditWindowProc take its part in the creation.
    case WM_NCCREATE: {
      EditState& state = EditStateOf(hwnd);
      state.rich = true;
      state.limit = kRichDefaultLimit;
      break;
    }
    case EM_SETSEL: return SetSelection(hwnd, wParam, lParam);
    case EM_SETEVENTMASK: return SetEventMask(hwnd, lParam);
    case EM_GETEVENTMASK: return static_cast<LRESULT>(EditStateOf(hwnd).eventMask);
    // Zero is replaced by 32767 here, so the edit's handler receives a nonzero count for it.
    case EM_EXLIMITTEXT: return EditWindowProc(hwnd, EM_LIMITTEXT, static_cast<WPARAM>(lParam ? lParam : kRichDefaultLimit), 0);
    case EM_SETBKGNDCOLOR: return SetBackground(hwnd, wParam, lParam);
    default: break;
  }
  return EditWindowProc(hwnd, message, wParam, lParam);
}
