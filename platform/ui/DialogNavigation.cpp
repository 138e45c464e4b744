// The dialog manager's keyboard: Tab and Shift+Tab between tab stops, arrows within a
// group, Enter for the default button and Escape for IDCANCEL.
#include <cctype>
#include <string>
#include <vector>

#include "platform/ui/ButtonControl.h"
#include "platform/ui/ControlDrawing.h"
#include "platform/ui/DialogApi.h"
#include "platform/ui/DialogState.h"
#include "platform/ui/Input.h"
#include "platform/ui/Message.h"
#include "platform/ui/StaticControl.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowMessages.h"

namespace {

std::vector<HWND> Children(HWND dialog) {
  std::vector<HWND> children;
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) children.push_back(child);
  return children;
}

// The control's own styles count, not its dialog's: WM_INITDIALOG comes before the show.
bool Usable(HWND control) {
  const LONG style = GetWindowLongA(control, GWL_STYLE);
  return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}
bool IsTabStop(HWND control) { return Usable(control) && (GetWindowLongA(control, GWL_STYLE) & WS_TABSTOP); }

// The dialog's own child that holds `control` (a combo box for its edit field).
HWND DirectChild(HWND dialog, HWND control) {
  while (control && GetParent(control) != dialog) control = GetParent(control);
  // This is null when the climb runs out of parents without meeting the dialog, and for a null
  // start. Callers take that as "no starting control".
  return control;
}

// Walks the list as a ring from `from` and returns the first window that `accept` takes. `from`
// itself is tried last, so a lone acceptable control is its own neighbour. An empty list gives
// null before any modulo by zero.
HWND Step(const std::vector<HWND>& list, HWND from, bool previous, bool (*accept)(HWND)) {
  const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(list.size());
  std::ptrdiff_t at = -1;
  for (std::ptrdiff_t i = 0; i < count; ++i)
    if (list[static_cast<std::size_t>(i)] == from) at = i;
  for (std::ptrdiff_t step = 1; step <= count; ++step) {
    // When `from` is not in the list, the walk starts at the first entry going forward, or at the
    // last going back.
    std::ptrdiff_t index = at < 0 ? (previous ? count - step : step - 1) : at + (previous ? -step : step);
    // The remainder of a negative number is negative in C++, so count is added before the second
    // modulo. With four entries and index -1 this gives -1 + 4 = 3, the last entry.
    index = ((index % count) + count) % count;
    HWND candidate = list[static_cast<std::size_t>(index)];
    if (accept(candidate)) return candidate;
  }
  return nullptr;
}

// The high bit of GetKeyState tells that the key is down. The low bit is only the toggle state, so
// the result can't be tested as a whole.
bool KeyHeld(UINT key) { return (GetKeyState(static_cast<int>(key)) & 0x8000) != 0; }

void PressDefault(HWND dialog, HWND focus, LRESULT focusCode) {
  // A focused push button is the default one while it has the focus.
  if (focus && (focusCode & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) && IsWindowEnabled(focus)) {
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(focus)), BN_CLICKED),
                 reinterpret_cast<LPARAM>(focus));
    return;
  }
  // The answer carries DC_HASDEFID in its high word and the button's id in its low word. Without
  // that mark the id falls back to IDOK.
  const LRESULT answer = SendMessageA(dialog, DM_GETDEFID, 0, 0);
  const WORD id = HIWORD(answer) == DC_HASDEFID ? LOWORD(answer) : static_cast<WORD>(IDOK);
  const HWND button = GetDlgItem(dialog, id);
  // A disabled default button swallows Enter. With no such control at all, the command is still
  // sent, with a null handle, so the dialog can act on the id alone.
  if (button && !IsWindowEnabled(button)) return;
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

// True means the key is used up and must not be translated or dispatched. False leaves it to the
// control, either because its dialog code claims the key or because the key means nothing here.
bool HandleKey(HWND dialog, const MSG& message, LRESULT code) {
  const bool wantsAll = (code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) != 0;
  switch (message.wParam) {
    case VK_TAB:
      if (code & DLGC_WANTTAB || wantsAll) return false;
      // A last parameter of 0 makes the first one a direction (1 for back). The arrow case below
      // passes TRUE instead, which makes the first one a window handle.
      SendMessageA(dialog, WM_NEXTDLGCTL, KeyHeld(VK_SHIFT) ? 1 : 0, 0);
      return true;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
      if (code & DLGC_WANTARROWS || wantsAll) return false;
      const bool previous = message.wParam == VK_LEFT || message.wParam == VK_UP;
      const HWND next = GetNextDlgGroupItem(dialog, message.hwnd, previous);
      if (next) SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(next), TRUE);
      return true;
    }
    case VK_RETURN:
      if (wantsAll) return false;
      PressDefault(dialog, message.hwnd, code);
      return true;
    case VK_ESCAPE: {
      if (wantsAll) return false;
      const HWND cancel = GetDlgItem(dialog, IDCANCEL);
      // Escape is used up without a command while the Cancel button is disabled. A dialog with no
      // such button still gets IDCANCEL.
      if (cancel && !IsWindowEnabled(cancel)) return true;
      SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
      return true;
    }
    default: return false;
  }
}

// The letter a control's text marks with '&' ("&&" is an ampersand), lower case; 0 for none.
UINT MnemonicOf(HWND control) {
  const std::string text = platform::ui::WindowTextOf(control);
  // The search resumes two characters on, so that the second half of "&&" is not taken for a mark.
  // In "Save && &Exit" the pair at 5 is skipped, the '&' at 8 is found and the result is 'e'. A
  // '&' at the very end marks nothing.
  for (std::size_t at = text.find('&'); at != std::string::npos && at + 1 < text.size(); at = text.find('&', at + 2)) {
    const unsigned char marked = static_cast<unsigned char>(text[at + 1]);
    if (marked == '&') continue;
    return marked < 0x80 ? static_cast<UINT>(std::tolower(marked)) : 0;
  }
  return 0;
}

// A letter typed where no control takes it (or with Alt) does what the control it marks
// does: a button is pressed, a label gives the keys to the control after it. The search
// starts after the control with the focus, so that a letter two controls share reaches each.
bool PressMnemonic(HWND dialog, UINT character) {
  // Refusing control characters and the space keeps `wanted` from being 0, which MnemonicOf
  // returns for controls without a letter and which would otherwise match them.
  if (character > 0x7F || character <= ' ') return false;
  const UINT wanted = static_cast<UINT>(std::tolower(static_cast<int>(character)));
  const std::vector<HWND> children = Children(dialog);
  const HWND focus = DirectChild(dialog, GetFocus());
  std::size_t start = 0;
  for (std::size_t i = 0; i < children.size(); ++i)
    if (children[i] == focus) start = i + 1;
  for (std::size_t step = 0; step < children.size(); ++step) {
    // With three children and the focus on index 1, start is 2 and the order is 2, 0, 1. The
    // focused control comes last, and a start equal to the size wraps to 0.
    const HWND child = children[(start + step) % children.size()];
    if (!Usable(child)) continue;
    const LRESULT code = SendMessageA(child, WM_GETDLGCODE, 0, 0);
    // With SS_NOPREFIX a label's '&' is plain text, so it marks no letter.
    const bool label = (code & DLGC_STATIC) && !(GetWindowLongA(child, GWL_STYLE) & SS_NOPREFIX);
    if (!(code & DLGC_BUTTON) && !label) continue;
    if (MnemonicOf(child) != wanted) continue;
    if (code & DLGC_BUTTON) {
      // Check boxes and radio buttons take the focus before the click. A push button is clicked
      // with the focus left where it is.
      if (!(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) platform::ui::SetDialogFocus(dialog, child);
      SendMessageA(child, BM_CLICK, 0, 0);
    } else if (const HWND next = GetNextDlgTabItem(dialog, child, FALSE)) {
      platform::ui::SetDialogFocus(dialog, next);
    }
    return true;
  }
  return false;
}

}  // namespace

// A null control begins at the first tab stop, or at the last when going back. If no child is a
// tab stop the starting child is returned, which is null when there was none.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  const std::vector<HWND> children = Children(dialog);
  if (children.empty()) return nullptr;
  const HWND from = control ? DirectChild(dialog, control) : nullptr;
  HWND next = Step(children, from, previous != FALSE, &IsTabStop);
  return next ? next : from;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  const HWND from = DirectChild(dialog, control);
  if (!from) return nullptr;
  const std::vector<HWND> children = Children(dialog);
  std::size_t at = 0;
  while (at < children.size() && children[at] != from) ++at;
  // A group runs from the nearest WS_GROUP control at or before this one up to the control before
  // the next WS_GROUP. For A (group), B, C, D (group), starting at B gives A, B, C, and going
  // forward from C wraps to A.
  std::size_t first = at;
  while (first > 0 && !(GetWindowLongA(children[first], GWL_STYLE) & WS_GROUP)) --first;
  std::size_t last = at;
  while (last + 1 < children.size() && !(GetWindowLongA(children[last + 1], GWL_STYLE) & WS_GROUP)) ++last;
  const std::vector<HWND> group(children.begin() + static_cast<std::ptrdiff_t>(first),
                                children.begin() + static_cast<std::ptrdiff_t>(last) + 1);
  // Only visible and enabled count here, not WS_TABSTOP, so arrows also reach group members that
  // Tab passes by.
  HWND next = Step(group, from, previous != FALSE, &Usable);
  return next ? next : from;
}

// TRUE means the message has been dealt with, dispatch included, so the caller must not dispatch
// it again. FALSE is for messages of windows outside the dialog.
BOOL IsDialogMessageA(HWND dialog, LPMSG message) {
  if (!message || !IsWindow(dialog)) return FALSE;
  if (message->hwnd != dialog && !IsChild(dialog, message->hwnd)) return FALSE;
  // The message goes along with the question so that a control can answer for this very key.
  const LRESULT code = SendMessageA(message->hwnd, WM_GETDLGCODE, message->wParam, reinterpret_cast<LPARAM>(message));
  // Keys are tried before TranslateMessage, so a Tab or Enter used here leaves no character
  // message behind.
  if (message->message == WM_KEYDOWN && HandleKey(dialog, *message, code)) return TRUE;
  const bool takesCharacters = (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) != 0;
  // Alt with a letter is tried as a mnemonic even where the control takes characters. A plain
  // letter is tried only where it does not.
  const bool mnemonic = message->message == WM_SYSCHAR || (message->message == WM_CHAR && !takesCharacters);
  if (mnemonic && PressMnemonic(dialog, static_cast<UINT>(message->wParam))) return TRUE;
  TranslateMessage(message);
  DispatchMessageA(message);
  return TRUE;
}
