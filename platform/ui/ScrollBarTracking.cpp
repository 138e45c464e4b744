#include "platform/ui/ScrollBarTracking.h"

#include "platform/ui/Input.h"
#include "platform/ui/Message.h"
#include "platform/ui/ScrollBarLayout.h"
#include "platform/ui/ScrollBarPaint.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowMessages.h"
#include "platform/ui/WindowRecord.h"
#include "platform/ui/WindowTable.h"

namespace platform::ui {

namespace {

// An arrow or the track held down repeats its request: first after a pause, then at a
// steady rate, on the window's timer (and so on the process clock).
constexpr UINT_PTR kRepeatTimer = 0xFFFF5C01;
constexpr UINT kFirstRepeatDelay = 400;
constexpr UINT kRepeatInterval = 50;

struct Tracking {
  HWND hwnd = nullptr;
  int bar = SB_VERT;
  ScrollBarPart part = ScrollBarPart::kNone;
  int grab = 0;   // from the thumb's leading edge to the mouse, along the bar
  POINT mouse{};  // where the mouse is, in window coordinates
};

// One mouse, one capture: at most one bar is tracked at a time (guarded by the table's lock).
Tracking& Current() {
  static Tracking tracking;
  return tracking;
}

void Notify(HWND hwnd, int bar, WORD code, int position = 0) {
  const UINT message = bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
  SendMessageA(hwnd, message, MAKEWPARAM(code, static_cast<WORD>(position)), 0);
}

int Along(POINT point, int bar) { return bar == SB_VERT ? point.y : point.x; }

WORD CodeOf(ScrollBarPart part) {
  switch (part) {
    case ScrollBarPart::kLineUp: return SB_LINEUP;
    case ScrollBarPart::kLineDown: return SB_LINEDOWN;
    case ScrollBarPart::kPageUp: return SB_PAGEUP;
    default: return SB_PAGEDOWN;
  }
}

// A point of the window (screen or client coordinates) in window coordinates.
POINT InWindow(HWND hwnd, POINT point, bool fromClient) {
  if (fromClient) ClientToScreen(hwnd, &point);
  RECT outer{};
  GetWindowRect(hwnd, &outer);
  return POINT{point.x - outer.left, point.y - outer.top};
}

// Starts or ends the thumb drag in the window's bar state; returns the track position.
int SetDragging(HWND hwnd, int bar, bool dragging, int trackPosition) {
  auto lock = CWindowTable::Instance().Lock();
  const WindowPtr window = CWindowTable::Instance().Find(hwnd);
  if (!window) return 0;
  ScrollBarState& state = window->scrollBars[bar];
  state.dragging = dragging;
  state.trackPosition = dragging ? trackPosition : state.position;
  return state.trackPosition;
}

void Forget() {
  HWND hwnd = nullptr;
  {
    auto lock = CWindowTable::Instance().Lock();
    hwnd = Current().hwnd;
    Current() = Tracking{};
  }
  if (hwnd) KillTimer(hwnd, kRepeatTimer);
}

// A held arrow stops at the end it scrolls towards; a held track stops once the thumb has
// come under the mouse, because the mouse is then no longer over the part that was pressed.
bool ShouldRepeat(const Tracking& tracking) {
  RECT rect{};
  ScrollBarState state;
  if (!ReadWindowScrollBar(tracking.hwnd, tracking.bar, rect, state) || state.disabled) return false;
  const ScrollBarLayout layout = LayOutScrollBar(rect, tracking.bar == SB_VERT, state);
  if (ScrollBarPartAt(layout, tracking.mouse) != tracking.part) return false;
  const bool towardsStart = tracking.part == ScrollBarPart::kLineUp || tracking.part == ScrollBarPart::kPageUp;
  return towardsStart ? state.position > state.minimum : state.position < HighestScrollPosition(state);
}

void Repeat(const Tracking& tracking) {
  SetTimer(tracking.hwnd, kRepeatTimer, kRepeatInterval, nullptr);
  if (ShouldRepeat(tracking)) Notify(tracking.hwnd, tracking.bar, CodeOf(tracking.part));
}

void FollowThumb(const Tracking& tracking, POINT inWindow) {
  RECT rect{};
  ScrollBarState state;
  if (!ReadWindowScrollBar(tracking.hwnd, tracking.bar, rect, state)) return;
  const ScrollBarLayout layout = LayOutScrollBar(rect, tracking.bar == SB_VERT, state);
  const int position = PositionForThumbStart(layout, state, Along(inWindow, tracking.bar) - tracking.grab);
  if (position == state.trackPosition) return;
  SetDragging(tracking.hwnd, tracking.bar, true, position);
  RedrawWindowScrollBars(tracking.hwnd);
  Notify(tracking.hwnd, tracking.bar, SB_THUMBTRACK, position);
}

void Release(const Tracking& tracking) {
  Forget();
  if (tracking.part == ScrollBarPart::kThumb) {
    RECT rect{};
    ScrollBarState state;
    if (ReadWindowScrollBar(tracking.hwnd, tracking.bar, rect, state))
      Notify(tracking.hwnd, tracking.bar, SB_THUMBPOSITION, state.trackPosition);
    SetDragging(tracking.hwnd, tracking.bar, false, 0);
  }
  if (GetCapture() == tracking.hwnd) ReleaseCapture();
  if (!IsWindow(tracking.hwnd)) return;
  Notify(tracking.hwnd, tracking.bar, SB_ENDSCROLL);
  RedrawWindowScrollBars(tracking.hwnd);
}

}  // namespace

void BeginScrollBarTracking(HWND hwnd, int bar, POINT screen) {
  RECT rect{};
  ScrollBarState state;
  if (!ReadWindowScrollBar(hwnd, bar, rect, state)) return;
  const ScrollBarLayout layout = LayOutScrollBar(rect, bar == SB_VERT, state);
  const POINT point = InWindow(hwnd, screen, false);
  const ScrollBarPart part = ScrollBarPartAt(layout, point);
  if (part == ScrollBarPart::kNone) return;
  const int thumbStart = bar == SB_VERT ? layout.thumb.top : layout.thumb.left;
  {
    auto lock = CWindowTable::Instance().Lock();
    Current() = Tracking{hwnd, bar, part, Along(point, bar) - thumbStart, point};
  }
  SetCapture(hwnd);
  if (part != ScrollBarPart::kThumb) {
    Notify(hwnd, bar, CodeOf(part));
    SetTimer(hwnd, kRepeatTimer, kFirstRepeatDelay, nullptr);
    return;
  }
  const int position = SetDragging(hwnd, bar, true, state.position);
  RedrawWindowScrollBars(hwnd);
  Notify(hwnd, bar, SB_THUMBTRACK, position);
}

bool IsRepeatTimer(const MSG& message) { return message.message == WM_TIMER && message.wParam == kRepeatTimer; }

bool RouteToScrollBarTracking(const MSG& message) {
  if (message.message != WM_MOUSEMOVE && message.message != WM_LBUTTONUP && !IsRepeatTimer(message)) return false;
  Tracking tracking;
  {
    auto lock = CWindowTable::Instance().Lock();
    tracking = Current();
  }
  if (IsRepeatTimer(message) && tracking.hwnd != message.hwnd) {
    KillTimer(message.hwnd, kRepeatTimer);  // left over from a bar no longer held
    return true;
  }
  if (!tracking.hwnd || tracking.hwnd != message.hwnd) return false;
  if (GetCapture() != tracking.hwnd) {
    // The capture went elsewhere mid-drag: the drag ends where it stands.
    Forget();
    SetDragging(tracking.hwnd, tracking.bar, false, 0);
    return false;
  }
  if (IsRepeatTimer(message)) {
    Repeat(tracking);
    return true;
  }
  const POINT client{static_cast<SHORT>(LOWORD(message.lParam)), static_cast<SHORT>(HIWORD(message.lParam))};
  if (message.message == WM_LBUTTONUP) {
    Release(tracking);
    return true;
  }
  const POINT inWindow = InWindow(tracking.hwnd, client, true);
  if (tracking.part == ScrollBarPart::kThumb) {
    FollowThumb(tracking, inWindow);
    return true;
  }
  auto lock = CWindowTable::Instance().Lock();
  if (Current().hwnd == tracking.hwnd) Current().mouse = inWindow;
  return true;
}

}  // namespace platform::ui
