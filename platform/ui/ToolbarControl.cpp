/*
 * Runs toolbar windows: a row or column of buttons that answers TB_* messages, follows the mouse
 * and sends WM_COMMAND when a button is clicked. The window procedure offers a message first to
 * ButtonMessage, then to BarMessage, and handles the window's own messages last. They share one
 * ToolbarState per window, in which the pressed, hot and tip fields are indexes into the button
 * list. Positions are not stored: Layout computes them anew for hit testing, for queries and for
 * the copy that painting receives.
 */
#include "platform/ui/ToolbarControl.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "platform/ui/ButtonControl.h"
#include "platform/ui/ControlSupport.h"
#include "platform/ui/Input.h"
#include "platform/ui/Message.h"
#include "platform/ui/Paint.h"
#include "platform/ui/ToolTipWindow.h"
#include "platform/ui/ToolbarPaint.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowRecord.h"
#include "platform/win/Geometry.h"
#include "platform/win/LastError.h"

namespace {

// In the index fields -1 stands for no button. Inserting or deleting buttons shifts the tip
// indexes, so they must change together with the list.
struct ToolbarState : platform::ui::CControlState {
  // In display order, separators and hidden buttons included; TB_* indexes count them too.
  std::vector<TBBUTTON> buttons;
  SIZE imageSize{16, 15};
  // One size for all buttons; its height is also the height of a row.
  SIZE buttonSize{23, 22};
  // Replaced by TB_SETIMAGELIST, which returns the old handle and destroys nothing.
  HIMAGELIST images = nullptr;
  HWND notify = nullptr;  // TB_SETPARENT; the parent when null
  int pressed = -1;       // the button held down by the mouse
  int hot = -1;           // the button under the mouse (flat toolbars)
  bool tracking = false;  // WM_MOUSELEAVE asked for
  int tipWaiting = -1;    // the button the mouse rests on until its tip shows
  int tipShown = -1;      // the button whose tip shows
  HWND tip = nullptr;
};

constexpr UINT_PTR kToolTipTimer = 0x5454;
// The tip shows this far under the mouse, so the pointer never covers its text.
constexpr LONG kToolTipBelowMouse = 20;

// Handlers that send a message to another window fetch the state again afterwards, since the
// receiver may have changed the toolbar.
ToolbarState& State(HWND hwnd) { return platform::ui::StateOf<ToolbarState>(hwnd); }
// Closes the tip that shows and forgets the one waiting to show.
void EndTip(HWND hwnd);
int Count(const ToolbarState& state) { return static_cast<int>(state.buttons.size()); }
bool Valid(const ToolbarState& state, int index) { return index >= 0 && index < Count(state); }
bool IsSeparator(const TBBUTTON& button) { return (button.fsStyle & TBSTYLE_SEP) != 0; }

// A separator has no picture, so its iBitmap carries its width: 12 makes it 12 pixels wide, 0
// takes the default.
int SeparatorWidth(const TBBUTTON& button) { return button.iBitmap > 0 ? button.iBitmap : kToolbarSeparatorWidth; }

// Rows left to right; a wrapped button ends its row. A separator after a wrapped button
// lies across the column, its width becoming its height.
std::vector<RECT> Layout(const ToolbarState& state) {
  // One rectangle per button keeps the indexes aligned with the list. With buttons of 23 by 22, a
  // button, a separator of 8 and a button get x ranges 0 to 23, 23 to 31 and 31 to 54.
  std::vector<RECT> rects(state.buttons.size(), RECT{0, 0, 0, 0});
  int x = 0;
  int y = 0;
  bool rowStart = true;
  for (std::size_t i = 0; i < state.buttons.size(); ++i) {
    const TBBUTTON& button = state.buttons[i];
    // A hidden button keeps its empty rectangle and takes no room; its wrap bit is passed over
    // too, so it ends no row.
    if (button.fsState & TBSTATE_HIDDEN) continue;
    const bool separator = IsSeparator(button);
    // After a wrapped button of 23 by 22, a separator of 8 becomes the strip from y 22 to 30, and
    // the next button starts at y 30. The first entry of the list is excluded and stands upright.
    if (separator && rowStart && i > 0) {
      rects[i] = RECT{0, y, state.buttonSize.cx, y + SeparatorWidth(button)};
      y += SeparatorWidth(button);
    } else {
      const int width = separator ? SeparatorWidth(button) : state.buttonSize.cx;
      rects[i] = RECT{x, y, x + width, y + state.buttonSize.cy};
      x += width;
      rowStart = false;
    }
    if (button.fsState & TBSTATE_WRAP) {
      // A strip has already moved y by its own height and left rowStart set, so a wrap bit on it
      // adds no row height.
      if (!rowStart) y += state.buttonSize.cy;
      x = 0;
      rowStart = true;
    }
  }
  return rects;
}

// The index must be valid, as nothing checks it here.
RECT ItemRect(HWND hwnd, int index) { return Layout(State(hwnd))[static_cast<std::size_t>(index)]; }

// Finds the button under a client point, or -1. Disabled buttons are found as well, so callers
// that need a usable one also ask Clickable.
int ButtonAt(HWND hwnd, POINT point) {
  const ToolbarState& state = State(hwnd);
  const std::vector<RECT> rects = Layout(state);
  for (int i = 0; i < Count(state); ++i) {
    const TBBUTTON& button = state.buttons[static_cast<std::size_t>(i)];
    if ((button.fsState & TBSTATE_HIDDEN) || IsSeparator(button)) continue;
    if (PtInRect(&rects[static_cast<std::size_t>(i)], point)) return i;
  }
  return -1;
}

// The first match wins. Separators are passed over, so one that shares a button's command cannot
// be taken for it.
int CommandToIndex(const ToolbarState& state, WPARAM command) {
  for (int i = 0; i < Count(state); ++i)
    if (static_cast<WPARAM>(state.buttons[static_cast<std::size_t>(i)].idCommand) == command &&
        !IsSeparator(state.buttons[static_cast<std::size_t>(i)]))
      return i;
  return -1;
}

// Repaints the whole bar, since a change to one button can move others; FALSE asks for no erasing.
void Redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }

LRESULT InsertButtons(HWND hwnd, int at, const TBBUTTON* buttons, std::size_t count) {
  ToolbarState& state = State(hwnd);
  if (!buttons) return FALSE;
  // A position outside the list means the end; TB_ADDBUTTONS relies on this by passing -1.
  if (at < 0 || at > Count(state)) at = Count(state);
  try {
    state.buttons.insert(state.buttons.begin() + at, buttons, buttons + count);
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  // The tip stays with its button, further along.
  for (int* tipped : {&state.tipWaiting, &state.tipShown})
    if (*tipped >= at) *tipped += static_cast<int>(count);
  // By now the tip indexes have moved: with one button inserted at 2, a tip on 2 belongs to 3. An
  // index of -1 stays, because `at` is not negative here.
  Redraw(hwnd);
  return TRUE;
}

LRESULT DeleteButton(HWND hwnd, WPARAM index) {
  ToolbarState& state = State(hwnd);
  const int gone = static_cast<int>(index);
  if (!Valid(state, gone)) return FALSE;
  // Only the deleted button's tip goes: an update handler changes a button by deleting and
  // inserting it, which must not take away the tip of the button the mouse rests on.
  if (state.tipWaiting == gone || state.tipShown == gone) EndTip(hwnd);
  // Deleting button 2 turns a tip on 4 into a tip on 3. If the tip was on the deleted button,
  // EndTip has already set both indexes to -1.
  for (int* tipped : {&state.tipWaiting, &state.tipShown})
    if (*tipped > gone) --*tipped;
  state.buttons.erase(state.buttons.begin() + gone);
  // A held or hot index past the new end must go, since it would no longer name a button.
  if (!Valid(state, state.pressed)) state.pressed = -1;
  if (!Valid(state, state.hot)) state.hot = -1;
  Redraw(hwnd);
  return TRUE;
}

// Copies the button out, so changes to the copy do not reach the toolbar.
LRESULT GetButton(HWND hwnd, WPARAM index, TBBUTTON* out) {
  const ToolbarState& state = State(hwnd);
  if (!out || !Valid(state, static_cast<int>(index))) return FALSE;
  *out = state.buttons[index];
  return TRUE;
}

LRESULT GetItemRect(HWND hwnd, WPARAM index, RECT* out) {
  // Validity is checked first because ItemRect indexes the layout directly. A hidden button
  // succeeds with an empty rectangle.
  if (!out || !Valid(State(hwnd), static_cast<int>(index))) return FALSE;
  *out = ItemRect(hwnd, static_cast<int>(index));
  return TRUE;
}

// Changes the state bits `mask` of the button with command `command` to `bits`.
LRESULT ChangeState(HWND hwnd, WPARAM command, BYTE mask, bool on) {
  ToolbarState& state = State(hwnd);
  const int index = CommandToIndex(state, command);
  if (index < 0) return FALSE;
  BYTE& bits = state.buttons[static_cast<std::size_t>(index)].fsState;
  const BYTE before = bits;
  bits = static_cast<BYTE>(on ? (bits | mask) : (bits & ~mask));
  // A disabled button must not stay drawn as pressed.
  if (mask == TBSTATE_ENABLED && !on) bits = static_cast<BYTE>(bits & ~TBSTATE_PRESSED);
  // Setting a state the button already has costs no repaint, so a program may refresh its buttons
  // often.
  if (bits != before) Redraw(hwnd);
  return TRUE;
}

// Three answers: TRUE, FALSE, or -1 for an unknown command. Callers must not treat the result as a
// plain boolean.
LRESULT StateOfCommand(HWND hwnd, WPARAM command, BYTE mask) {
  const ToolbarState& state = State(hwnd);
  const int index = CommandToIndex(state, command);
  if (index < 0) return -1;
  return (state.buttons[static_cast<std::size_t>(index)].fsState & mask) ? TRUE : FALSE;
}

// Overwrites all state bits at once, unlike ChangeState, which leaves the bits outside its mask
// alone.
LRESULT SetWholeState(HWND hwnd, WPARAM command, BYTE bits) {
  ToolbarState& state = State(hwnd);
  const int index = CommandToIndex(state, command);
  if (index < 0) return FALSE;
  const BYTE before = state.buttons[static_cast<std::size_t>(index)].fsState;
  state.buttons[static_cast<std::size_t>(index)].fsState = bits;
  // Showing or hiding a button moves the ones after it.
  if (before != bits) Redraw(hwnd);
  return TRUE;
}

// `size` refers to the button or image size inside the state, so one function serves both
// messages. The words are read as signed, and a negative side changes nothing.
LRESULT SetSize(HWND hwnd, SIZE& size, LPARAM lParam) {
  const int cx = static_cast<SHORT>(LOWORD(lParam));
  const int cy = static_cast<SHORT>(HIWORD(lParam));
  if (cx < 0 || cy < 0) return FALSE;
  size = SIZE{cx, cy};
  Redraw(hwnd);
  return TRUE;
}

// Check buttons of a group are exclusive: checking one clears the others of the run of
// group buttons around it.
void CheckInGroup(ToolbarState& state, int index) {
  // The group style combines several bits, so all of them must be present. Valid also ends both
  // loops at the list's ends.
  auto inGroup = [&](int i) {
    return Valid(state, i) && (state.buttons[static_cast<std::size_t>(i)].fsStyle & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP;
  };
  // The run ends at the first button without the group style. With group buttons at 3, 4 and 5 and
  // 5 checked, a click on 3 clears 4 and 5 and then checks 3.
  for (int i = index - 1; inGroup(i); --i) state.buttons[static_cast<std::size_t>(i)].fsState &= ~TBSTATE_CHECKED;
  for (int i = index + 1; inGroup(i); ++i) state.buttons[static_cast<std::size_t>(i)].fsState &= ~TBSTATE_CHECKED;
  state.buttons[static_cast<std::size_t>(index)].fsState |= TBSTATE_CHECKED;
}

void Toggle(ToolbarState& state, int index) {
  TBBUTTON& button = state.buttons[static_cast<std::size_t>(index)];
  // Tested before the plain check style, whose bit is part of the group style. A click on a
  // checked group button leaves it checked, while a plain check button flips.
  if ((button.fsStyle & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP) {
    CheckInGroup(state, index);
    return;
  }
  if (button.fsStyle & TBSTYLE_CHECK) button.fsState ^= TBSTATE_CHECKED;
}

// Accepts -1, so a result of ButtonAt can be passed straight in.
bool Clickable(const ToolbarState& state, int index) {
  if (!Valid(state, index)) return false;
  const BYTE bits = state.buttons[static_cast<std::size_t>(index)].fsState;
  return (bits & TBSTATE_ENABLED) && !(bits & TBSTATE_HIDDEN);
}

// The words are signed, because a captured mouse can be left of or above the window: 0xFFFB means
// -5, not 65531.
POINT PointOf(LPARAM lParam) { return POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))}; }

// Changes only how the button looks; `pressed` in the state says which button the mouse holds.
void SetPressed(HWND hwnd, int index, bool down) {
  ToolbarState& state = State(hwnd);
  if (!Valid(state, index)) return;
  BYTE& bits = state.buttons[static_cast<std::size_t>(index)].fsState;
  const BYTE before = bits;
  bits = static_cast<BYTE>(down ? (bits | TBSTATE_PRESSED) : (bits & ~TBSTATE_PRESSED));
  if (bits != before) Redraw(hwnd);
}

LRESULT OnButtonDown(HWND hwnd, LPARAM lParam) {
  EndTip(hwnd);
  ToolbarState& state = State(hwnd);
  const int index = ButtonAt(hwnd, PointOf(lParam));
  if (!Clickable(state, index)) return 0;
  state.pressed = index;
  SetPressed(hwnd, index, true);
  // With the capture, the release arrives here even when the mouse has left the toolbar.
  SetCapture(hwnd);
  return 0;
}

void TrackLeave(HWND hwnd) {
  ToolbarState& state = State(hwnd);
  // One request lasts until WM_MOUSELEAVE, which clears the flag. If a request fails, the flag
  // stays false and the next move tries again.
  if (state.tracking) return;
  TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, hwnd, 0};
  state.tracking = TrackMouseEvent(&track) != FALSE;
}

void SetHot(HWND hwnd, int index) {
  ToolbarState& state = State(hwnd);
  // Mouse moves within one button end here and cause no repaint.
  if (state.hot == index) return;
  state.hot = index;
  Redraw(hwnd);
}

bool ShowsTips(HWND hwnd) { return (GetWindowLongA(hwnd, GWL_STYLE) & TBSTYLE_TOOLTIPS) != 0; }

// Can be called at any time: the timer is stopped only while a button waits, and CloseToolTip
// accepts a null handle.
void EndTip(HWND hwnd) {
  ToolbarState& state = State(hwnd);
  if (state.tipWaiting >= 0) KillTimer(hwnd, kToolTipTimer);
  state.tipWaiting = -1;
  state.tipShown = -1;
  platform::ui::CloseToolTip(state.tip);
}

// The mouse is over `index` (or no button): a tip for another button goes, and the new
// button's tip shows once the mouse has rested on it.
void FollowTip(HWND hwnd, int index) {
  ToolbarState& state = State(hwnd);
  // Moves within one button neither restart its delay nor close its tip.
  if (index == state.tipShown || index == state.tipWaiting) return;
  EndTip(hwnd);
  if (index < 0) return;
  state.tipWaiting = index;
  // The delay starts afresh for each new button, so sweeping across the bar opens no tips.
  SetTimer(hwnd, kToolTipTimer, platform::ui::kToolTipDelayMs, nullptr);
}

// Asks the notify target for the waiting button's tip (TTN_NEEDTEXT, by command) and shows
// it under the mouse.
LRESULT OnTipTimer(HWND hwnd) {
  ToolbarState& state = State(hwnd);
  // The timer would repeat otherwise, and one tick is enough.
  KillTimer(hwnd, kToolTipTimer);
  const int index = state.tipWaiting;
  // Cleared before the notify target is asked, so the state no longer shows a wait whose timer has
  // stopped.
  state.tipWaiting = -1;
  // The button may have been deleted during the delay, and a held button shows no tip.
  if (!Valid(state, index) || state.pressed >= 0) return 0;
  NMTTDISPINFOA info{};
  info.hdr.hwndFrom = hwnd;
  info.hdr.idFrom = static_cast<UINT_PTR>(state.buttons[static_cast<std::size_t>(index)].idCommand);
  info.hdr.code = TTN_NEEDTEXTA;
  const HWND target = state.notify ? state.notify : GetParent(hwnd);
  if (!target) return 0;
  SendMessageA(target, WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
  // The target may fill all 80 characters, so the last one is forced to zero before the text is
  // read.
  info.szText[sizeof info.szText - 1] = '\0';
  // Copies the text, which may lie in memory of the target.
  const std::string text = info.lpszText ? info.lpszText : info.szText;
  // The target may have changed the buttons while it answered.
  ToolbarState& after = State(hwnd);
  if (text.empty() || !Valid(after, index)) return 0;
  POINT mouse{};
  // Takes the present mouse position, as the mouse may have moved within the button since the
  // delay began.
  GetCursorPos(&mouse);
  after.tip = platform::ui::OpenToolTip(GetAncestor(hwnd, GA_ROOT), text.c_str(), POINT{mouse.x, mouse.y + kToolTipBelowMouse});
  // If no window could be made, the index stays -1 and the next move over the button starts a new
  // wait.
  after.tipShown = after.tip ? index : -1;
  return 0;
}

LRESULT OnMouseMove(HWND hwnd, LPARAM lParam) {
  ToolbarState& state = State(hwnd);
  const int under = ButtonAt(hwnd, PointOf(lParam));
  // While a button is held, hot tracking and tips stand still.
  if (state.pressed >= 0) {
    // The held button shows pressed only while the mouse is over it.
    SetPressed(hwnd, state.pressed, under == state.pressed);
    return 0;
  }
  const bool flat = (GetWindowLongA(hwnd, GWL_STYLE) & TBSTYLE_FLAT) != 0;
  // A disabled button does not become hot, yet FollowTip below still receives it, so its tip can
  // explain it.
  if (flat) SetHot(hwnd, Clickable(state, under) ? under : -1);
  if (ShowsTips(hwnd)) FollowTip(hwnd, under);
  // Both features need WM_MOUSELEAVE to clear up once the mouse is gone.
  if (flat || ShowsTips(hwnd)) TrackLeave(hwnd);
  return 0;
}

LRESULT OnButtonUp(HWND hwnd, LPARAM lParam) {
  ToolbarState& state = State(hwnd);
  const int pressed = state.pressed;
  if (pressed < 0) return 0;
  // Cleared before the capture is released, so that OnCaptureLost finds no held button and leaves
  // this click alone.
  state.pressed = -1;
  SetPressed(hwnd, pressed, false);
  if (GetCapture() == hwnd) ReleaseCapture();
  // A click counts only when released over the button it began on, and only if that button is
  // still enabled and shown. Dragging off cancels it.
  if (ButtonAt(hwnd, PointOf(lParam)) != pressed || !Clickable(State(hwnd), pressed)) return 0;
  ToolbarState& after = State(hwnd);
  // The check state changes before the command goes out, so the handler reads the new state.
  Toggle(after, pressed);
  Redraw(hwnd);
  const int command = after.buttons[static_cast<std::size_t>(pressed)].idCommand;
  const HWND target = after.notify ? after.notify : GetParent(hwnd);
  // Sending comes last: the handler may change or destroy the toolbar, and the state is not
  // touched after it.
  if (target)
    SendMessageA(target, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(command), BN_CLICKED), reinterpret_cast<LPARAM>(hwnd));
  return 0;
}

LRESULT OnCaptureLost(HWND hwnd, LPARAM newCapture) {
  ToolbarState& state = State(hwnd);
  // Only losing the capture to another window cancels a held button. After a normal release
  // `pressed` is already -1.
  if (reinterpret_cast<HWND>(newCapture) == hwnd || state.pressed < 0) return 0;
  const int pressed = state.pressed;
  state.pressed = -1;
  SetPressed(hwnd, pressed, false);
  return 0;
}

LRESULT OnMouseLeave(HWND hwnd) {
  // The request is used up, so the next mouse move must make a new one.
  State(hwnd).tracking = false;
  EndTip(hwnd);
  SetHot(hwnd, -1);
  return 0;
}

LRESULT HitTest(HWND hwnd, const POINT* point) {
  if (!point) return -1;
  const int index = ButtonAt(hwnd, *point);
  return index >= 0 ? index : -1;
}

// Handles the messages about single buttons. `handled` tells a real result of 0 from a message
// that is not meant for this function.
LRESULT ButtonMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
  handled = true;
  switch (message) {
    // The size is not used; buttons are read as TBBUTTON whatever the program reports.
    case TB_BUTTONSTRUCTSIZE: return 0;
    // The count comes in wParam and the array in lParam.
    case TB_ADDBUTTONSA: return InsertButtons(hwnd, -1, reinterpret_cast<const TBBUTTON*>(lParam), wParam);
    case TB_INSERTBUTTONA:
      return InsertButtons(hwnd, static_cast<int>(wParam), reinterpret_cast<const TBBUTTON*>(lParam), 1);
    case TB_DELETEBUTTON: return DeleteButton(hwnd, wParam);
    case TB_GETBUTTON: return GetButton(hwnd, wParam, reinterpret_cast<TBBUTTON*>(lParam));
    case TB_BUTTONCOUNT: return Count(State(hwnd));
    case TB_COMMANDTOINDEX: return CommandToIndex(State(hwnd), wParam);
    case TB_GETITEMRECT: return GetItemRect(hwnd, wParam, reinterpret_cast<RECT*>(lParam));
    case TB_HITTEST: return HitTest(hwnd, reinterpret_cast<const POINT*>(lParam));
    case TB_ENABLEBUTTON: return ChangeState(hwnd, wParam, TBSTATE_ENABLED, LOWORD(lParam) != 0);
    case TB_CHECKBUTTON: return ChangeState(hwnd, wParam, TBSTATE_CHECKED, LOWORD(lParam) != 0);
    case TB_PRESSBUTTON: return ChangeState(hwnd, wParam, TBSTATE_PRESSED, LOWORD(lParam) != 0);
    case TB_HIDEBUTTON: return ChangeState(hwnd, wParam, TBSTATE_HIDDEN, LOWORD(lParam) != 0);
    case TB_ISBUTTONENABLED: return StateOfCommand(hwnd, wParam, TBSTATE_ENABLED);
    case TB_ISBUTTONCHECKED: return StateOfCommand(hwnd, wParam, TBSTATE_CHECKED);
    case TB_ISBUTTONHIDDEN: return StateOfCommand(hwnd, wParam, TBSTATE_HIDDEN);
    case TB_GETSTATE: {
      const ToolbarState& state = State(hwnd);
      const int index = CommandToIndex(state, wParam);
      // The -1 for an unknown command stays distinct from a button with no state bits, which gives
      // 0.
      return index < 0 ? -1 : state.buttons[static_cast<std::size_t>(index)].fsState;
    }
    case TB_SETSTATE: return SetWholeState(hwnd, wParam, static_cast<BYTE>(LOWORD(lParam)));
    default: handled = false; return 0;
  }
}

// Handles the messages about the bar as a whole, with the same use of `handled` as ButtonMessage.
LRESULT BarMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
  handled = true;
  ToolbarState& state = State(hwnd);
  switch (message) {
    case TB_SETBUTTONSIZE: return SetSize(hwnd, state.buttonSize, lParam);
    case TB_SETBITMAPSIZE: return SetSize(hwnd, state.imageSize, lParam);
    case TB_GETBUTTONSIZE: return MAKELONG(state.buttonSize.cx, state.buttonSize.cy);
    // Only repaints; the window keeps its size.
    case TB_AUTOSIZE: Redraw(hwnd); return 0;
    case TB_SETPARENT: {
      // Until a target is set, the answer is the parent, the window that gets the notifications.
      // Setting null returns to that default.
      const HWND previous = state.notify ? state.notify : GetParent(hwnd);
      state.notify = reinterpret_cast<HWND>(wParam);
      return reinterpret_cast<LRESULT>(previous);
    }
    case TB_SETIMAGELIST: {
      const HIMAGELIST previous = state.images;
      state.images = reinterpret_cast<HIMAGELIST>(lParam);
      Redraw(hwnd);
      return reinterpret_cast<LRESULT>(previous);
    }
    case TB_GETIMAGELIST: return reinterpret_cast<LRESULT>(state.images);
    case TB_GETHOTITEM: return state.hot;
    case TB_SETHOTITEM: {
      const int previous = state.hot;
      // An index outside the list, such as -1, clears the hot button.
      SetHot(hwnd, Valid(state, static_cast<int>(wParam)) ? static_cast<int>(wParam) : -1);
      return previous;
    }
    default: handled = false; return 0;
  }
}

}  // namespace

namespace platform::ui {

// Gives painting its own copy of buttons, rectangles and hot marks, so the drawing code needs no
// access to ToolbarState.
ToolbarPaintState ToolbarStateForPaint(HWND toolbar) {
  const ToolbarState& state = State(toolbar);
  ToolbarPaintState paint;
  paint.images = state.images;
  paint.imageSize = state.imageSize;
  const std::vector<RECT> rects = Layout(state);
  // The bar counts as vertical when every button, hidden ones and separators included, has the
  // wrap bit; one without it makes it horizontal. An empty bar is horizontal.
  bool allWrap = !state.buttons.empty();
  for (std::size_t i = 0; i < state.buttons.size(); ++i) {
    paint.items.push_back(ToolbarPaintItem{state.buttons[i], rects[i], static_cast<int>(i) == state.hot});
    if (!(state.buttons[i].fsState & TBSTATE_WRAP)) allWrap = false;
  }
  paint.vertical = allWrap;
  return paint;
}

}  // namespace platform::ui

LRESULT ToolbarWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  bool handled = false;
  LRESULT result = ButtonMessage(hwnd, message, wParam, lParam, handled);
  if (handled) return result;
  result = BarMessage(hwnd, message, wParam, lParam, handled);
  if (handled) return result;
  switch (message) {
    case WM_PAINT: return platform::ui::PaintToolbar(hwnd);
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN:
    // The second press of a quick double click arrives as this message; treating it as a press
    // keeps fast clicking from losing every other click.
    case WM_LBUTTONDBLCLK: return OnButtonDown(hwnd, lParam);
    case WM_LBUTTONUP: return OnButtonUp(hwnd, lParam);
    case WM_MOUSEMOVE: return OnMouseMove(hwnd, lParam);
    case WM_MOUSELEAVE: return OnMouseLeave(hwnd);
    case WM_CAPTURECHANGED: return OnCaptureLost(hwnd, lParam);
    case WM_TIMER:
      if (wParam == kToolTipTimer) return OnTipTimer(hwnd);
      // Timers with other ids are not the toolbar's own and go on to the default handling.
      return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_DESTROY:
      // The tip is a window of its own, so it and its timer are ended here along with the toolbar.
      EndTip(hwnd);
      return DefWindowProcA(hwnd, message, wParam, lParam);
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}
