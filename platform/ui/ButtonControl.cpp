/*
 * Runs the behaviour of the button window class: mouse, keyboard and messages change a per-window
 * ButtonState, and changes invalidate the window so that PaintButton draws the new look. A press
 * from the mouse, the space bar or BM_CLICK ends in Click, which updates the check state of the
 * automatic types and then tells the parent. The button's type is not in that state: it is read
 * from the window style each time, so a style change takes effect at once.
 */
#include "platform/ui/ButtonControl.h"

#include <vector>

#include "platform/ui/ControlPaint.h"
#include "platform/ui/ControlSupport.h"
#include "platform/ui/Input.h"
#include "platform/ui/Message.h"
#include "platform/ui/Paint.h"
#include "platform/ui/WindowMessages.h"
#include "platform/ui/WindowRecord.h"

namespace {

struct ButtonState : platform::ui::CControlState {
  WPARAM check = BST_UNCHECKED;
  bool pushed = false;
  bool focused = false;
  bool tracking = false;  // the left button went down on us
  bool isDefault = false;  // an owner-drawn button the dialog manager made its default one
  HFONT font = nullptr;
};

ButtonState& State(HWND hwnd) { return platform::ui::StateOf<ButtonState>(hwnd); }
DWORD Type(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)) & BS_TYPEMASK; }

bool IsCheckable(DWORD type) {
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON || type == BS_3STATE ||
         type == BS_AUTO3STATE || type == BS_AUTORADIOBUTTON;
}

void Redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }

// Redraws only on a real change, so mouse moves and key repeats can call it freely.
void SetPushed(HWND hwnd, bool pushed) {
  ButtonState& state = State(hwnd);
  if (state.pushed == pushed) return;
  state.pushed = pushed;
  Redraw(hwnd);
}

// The auto radio buttons of the group: from the control with WS_GROUP at or before this
// one up to the next control with WS_GROUP.
std::vector<HWND> RadioGroup(HWND hwnd) {
  HWND first = hwnd;
  // With no WS_GROUP before this control, the walk ends at the first sibling and the group starts
  // there.
  while (!(GetWindowLongA(first, GWL_STYLE) & WS_GROUP)) {
    HWND previous = GetWindow(first, GW_HWNDPREV);
    if (!previous) break;
    first = previous;
  }
  std::vector<HWND> group;
  for (HWND item = first; item; item = GetWindow(item, GW_HWNDNEXT)) {
    // The first item usually bears WS_GROUP itself and must not end its own group.
    if (item != first && (GetWindowLongA(item, GWL_STYLE) & WS_GROUP)) break;
    // Style bits mean different things in other classes, so the class procedure is checked before
    // the type is trusted.
    if (GetClassLongPtrA(item, GCLP_WNDPROC) == reinterpret_cast<ULONG_PTR>(&ButtonWindowProc) &&
        Type(item) == BS_AUTORADIOBUTTON)
      group.push_back(item);
  }
  return group;
}

// Check changes go through BM_SETCHECK, so they get its redraw and tab stop handling. BN_CLICKED
// comes last, so a parent that reads the check state in its handler sees the new one.
void Click(HWND hwnd) {
  switch (Type(hwnd)) {
    case BS_AUTOCHECKBOX: SendMessageA(hwnd, BM_SETCHECK, State(hwnd).check ? BST_UNCHECKED : BST_CHECKED, 0); break;
    // Cycles unchecked (0), checked (1), indeterminate (2) and back to 0.
    case BS_AUTO3STATE: SendMessageA(hwnd, BM_SETCHECK, (State(hwnd).check + 1) % 3, 0); break;
    case BS_AUTORADIOBUTTON:
      for (HWND other : RadioGroup(hwnd))
        if (other != hwnd) SendMessageA(other, BM_SETCHECK, BST_UNCHECKED, 0);
      SendMessageA(hwnd, BM_SETCHECK, BST_CHECKED, 0);
      break;
    default: break;
  }
  platform::ui::NotifyParent(hwnd, BN_CLICKED);
}

LRESULT DialogCode(HWND hwnd) {
  switch (Type(hwnd)) {
    case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_PUSHBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_OWNERDRAW: return DLGC_BUTTON | (State(hwnd).isDefault ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX: return DLGC_STATIC;
    default: return DLGC_BUTTON;
  }
}

bool InsideClient(HWND hwnd, LPARAM lParam) {
  RECT client{};
  GetClientRect(hwnd, &client);
  // Captured mouse positions can lie left of or above the window: a low word of 0xFFFB must be
  // read as -5, not 65531.
  const POINT point{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
  return point.x >= client.left && point.x < client.right && point.y >= client.top && point.y < client.bottom;
}

LRESULT OnButtonUp(HWND hwnd, LPARAM lParam) {
  ButtonState& state = State(hwnd);
  // Decided before the lines below clear the flags it depends on. Click runs last because the
  // parent's handler may do anything to the window, and the state is not touched afterwards.
  const bool click = state.tracking && state.pushed && InsideClient(hwnd, lParam);
  state.tracking = false;
  SetPushed(hwnd, false);
  if (GetCapture() == hwnd) ReleaseCapture();
  if (click) Click(hwnd);
  return 0;
}

LRESULT OnSetCheck(HWND hwnd, WPARAM check) {
  const DWORD type = Type(hwnd);
  if (!IsCheckable(type)) return 0;
  // A two-state button has no third state to show, so indeterminate is stored as checked.
  if (check == BST_INDETERMINATE && type != BS_3STATE && type != BS_AUTO3STATE) check = BST_CHECKED;
  ButtonState& state = State(hwnd);
  if (state.check != check) {
    state.check = check;
    Redraw(hwnd);
  }
  // A checked radio button becomes the group's tab stop, as the dialog manager expects.
  if (type == BS_AUTORADIOBUTTON || type == BS_RADIOBUTTON) {
    const LONG style = GetWindowLongA(hwnd, GWL_STYLE);
    SetWindowLongA(hwnd, GWL_STYLE, check ? (style | WS_TABSTOP) : (style & ~static_cast<LONG>(WS_TABSTOP)));
  }
  return 0;
}

LRESULT OnFocus(HWND hwnd, bool gained) {
  ButtonState& state = State(hwnd);
  state.focused = gained;
  // Losing the focus abandons a press: a later button-up or space key-up finds the flags cleared
  // and does not click.
  if (!gained) {
    state.tracking = false;
    state.pushed = false;
    if (GetCapture() == hwnd) ReleaseCapture();
  }
  Redraw(hwnd);
  if (GetWindowLongA(hwnd, GWL_STYLE) & BS_NOTIFY) platform::ui::NotifyParent(hwnd, gained ? BN_SETFOCUS : BN_KILLFOCUS);
  return 0;
}

}  // namespace

namespace platform::ui {

UINT ButtonDrawState(HWND button) {
  const ButtonState& state = State(button);
  UINT flags = 0;
  if (state.pushed) flags |= ODS_SELECTED;
  if (state.focused) flags |= ODS_FOCUS;
  // An indeterminate button is not reported as checked.
  if (state.check == BST_CHECKED) flags |= ODS_CHECKED;
  if (!IsWindowEnabled(button)) flags |= ODS_DISABLED | ODS_GRAYED;
  return flags;
}

}  // namespace platform::ui

LRESULT ButtonWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: return platform::ui::PaintButton(hwnd);
    case WM_GETDLGCODE: return DialogCode(hwnd);
    case WM_NCHITTEST:
      // Lets the mouse reach the controls the box surrounds.
      if (Type(hwnd) == BS_GROUPBOX) return HTTRANSPARENT;
      break;
    case BM_GETCHECK: return static_cast<LRESULT>(State(hwnd).check);
    case BM_SETCHECK: return OnSetCheck(hwnd, wParam);
    case BM_GETSTATE: {
      const ButtonState& state = State(hwnd);
      // The check values 0 to 2 lie below the other bits: checked, pushed and focused gives 1 + 4
      // + 8 = 13.
      return static_cast<LRESULT>(state.check | (state.pushed ? BST_PUSHED : 0) | (state.focused ? BST_FOCUS : 0));
    }
    case BM_SETSTATE: SetPushed(hwnd, wParam != 0); return 0;
    case BM_SETSTYLE: {
      const LONG style = GetWindowLongA(hwnd, GWL_STYLE);
      // The dialog manager makes a focused push button its default one; an owner-drawn
      // button stays owner-drawn (as a default push button it would lose its own look) and
      // keeps the state for the dialog manager and its owner to read (WM_GETDLGCODE).
      const bool defaultChange = (wParam & BS_TYPEMASK) == BS_PUSHBUTTON || (wParam & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
      if (Type(hwnd) == BS_OWNERDRAW && defaultChange) {
        State(hwnd).isDefault = (wParam & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
        if (lParam) Redraw(hwnd);
        return 0;
      }
      // Only the type bits are replaced; WS_GROUP, BS_NOTIFY and the other style bits stay.
      SetWindowLongA(hwnd, GWL_STYLE, (style & ~static_cast<LONG>(BS_TYPEMASK)) | static_cast<LONG>(wParam & BS_TYPEMASK));
      if (lParam) Redraw(hwnd);
      return 0;
    }
    case BM_CLICK:
      if (!IsWindowEnabled(hwnd) || Type(hwnd) == BS_GROUPBOX) return 0;
      SetPushed(hwnd, true);
      SetPushed(hwnd, false);
      Click(hwnd);
      return 0;
    case WM_LBUTTONDOWN:
    // The second press of a quick pair arrives as a double-click; treating it as a press keeps
    // fast clicking from losing every other click.
    case WM_LBUTTONDBLCLK:
      if (Type(hwnd) == BS_GROUPBOX) return 0;
      SetFocus(hwnd);
      // With the capture, the button-up arrives here even when the mouse has left the button.
      SetCapture(hwnd);
      State(hwnd).tracking = true;
      SetPushed(hwnd, true);
      return 0;
    case WM_MOUSEMOVE:
      // Sliding off lifts the button but keeps tracking, so sliding back pushes it again;
      // releasing outside does not click.
      if (State(hwnd).tracking) SetPushed(hwnd, InsideClient(hwnd, lParam));
      return 0;
    case WM_LBUTTONUP: return OnButtonUp(hwnd, lParam);
    case WM_KEYDOWN:
      if (wParam == VK_SPACE) SetPushed(hwnd, true);
      return 0;
    case WM_KEYUP:
      // Requires the press to have begun here: a space pressed in another control and released in
      // this one does nothing.
      if (wParam == VK_SPACE && State(hwnd).pushed) {
        SetPushed(hwnd, false);
        Click(hwnd);
      }
      return 0;
    case WM_SETFOCUS: return OnFocus(hwnd, true);
    case WM_KILLFOCUS: return OnFocus(hwnd, false);
    case WM_SETFONT:
      State(hwnd).font = reinterpret_cast<HFONT>(wParam);
      if (lParam) Redraw(hwnd);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(State(hwnd).font);
    case WM_ENABLE: Redraw(hwnd); return 0;
    case WM_SETTEXT: {
      // The default handling stores the text first, so the repaint shows the new caption.
      const LRESULT result = DefWindowProcA(hwnd, message, wParam, lParam);
      Redraw(hwnd);
      return result;
    }
    default: break;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}
