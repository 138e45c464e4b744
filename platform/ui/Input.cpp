#include "platform/ui/Input.h"

#include <cstdlib>
#include <map>

#include "platform/ui/Message.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/PresenterHooks.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowClass.h"
#include "platform/ui/WindowInternals.h"
#include "platform/ui/WindowMessages.h"
#include "platform/ui/WindowRecord.h"
#include "platform/ui/WindowTable.h"
#include "platform/win/Clock.h"
#include "platform/win/LastError.h"
#include "platform/win/Thread.h"

using platform::ui::CWindowTable;
using platform::ui::WindowPtr;

namespace {

constexpr UINT kDoubleClickTime = 500;
constexpr LONG kDoubleClickHalfWidth = 2;  // of the 4×4 double-click rectangle
constexpr UINT kHoverTime = 400;
constexpr LONG kHoverHalfWidth = 2;

// GetKeyState answers from the keys as the thread's retrieved messages left them, so that
// a key handler sees the modifiers of its own key press; GetAsyncKeyState answers from now.
struct ThreadInput {
  HWND focus = nullptr;
  HWND active = nullptr;
  BYTE keys[256]{};
  // Alt or F10 pressed with no other key or button since: its release selects the menu bar.
  UINT loneMenuKey = 0;
  // The next release of Alt is the layer's own, made up as the program lost the keyboard.
  bool menuKeyReleaseMadeUp = false;
};

struct LastClick {
  HWND hwnd = nullptr;
  UINT downMessage = 0;
  ULONGLONG time = 0;
  POINT point{};
};

struct Tracking {
  HWND hwnd = nullptr;
  DWORD flags = 0;
  UINT hoverTime = kHoverTime;
  POINT hoverOrigin{};
};

// Guarded by the window table's lock.
struct InputState {
  std::map<DWORD, ThreadInput> threads;
  HWND foreground = nullptr;
  HWND capture = nullptr;
  // The window a held button went down on: beyond our windows the mouse stays its, as the
  // display keeps it for the window pressed until the buttons go up.
  HWND pressed = nullptr;
  POINT cursor{};
  BYTE keys[256]{};
  LastClick lastClick;
  Tracking tracking;
};

InputState& SharedInputState() {
  static auto* state = new InputState;
  return *state;
}

ThreadInput& CurrentThreadInput() { return SharedInputState().threads[GetCurrentThreadId()]; }

DWORD ThreadOf(HWND hwnd) { return GetWindowThreadProcessId(hwnd, nullptr); }

HWND TopLevelOf(HWND hwnd) { return GetAncestor(hwnd, GA_ROOT); }

// The window and every parent up to its top-level window are enabled.
bool CanTakeFocus(HWND hwnd) {
  for (HWND window = hwnd; window; window = GetParent(window)) {
    const LONG style = GetWindowLongA(window, GWL_STYLE);
    if (style & WS_DISABLED) return false;
    if (!(style & WS_CHILD)) return true;
  }
  return true;
}

ULONGLONG NowMilliseconds() { return platform::MonotonicNanoseconds() / 1000000ULL; }

bool KeyDown(UINT vk) { return (SharedInputState().keys[vk & 0xFF] & 0x80) != 0; }

WPARAM MouseKeyFlagsLocked() {
  WPARAM flags = 0;
  if (KeyDown(VK_LBUTTON)) flags |= MK_LBUTTON;
  if (KeyDown(VK_RBUTTON)) flags |= MK_RBUTTON;
  if (KeyDown(VK_MBUTTON)) flags |= MK_MBUTTON;
  if (KeyDown(VK_LSHIFT) || KeyDown(VK_RSHIFT) || KeyDown(VK_SHIFT)) flags |= MK_SHIFT;
  if (KeyDown(VK_LCONTROL) || KeyDown(VK_RCONTROL) || KeyDown(VK_CONTROL)) flags |= MK_CONTROL;
  return flags;
}

void PostInput(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto queue = platform::ui::CMessageQueue::OfThread(ThreadOf(hwnd));
  if (!queue) return;
  POINT cursor{};
  GetCursorPos(&cursor);
  queue->PostInput(MSG{hwnd, message, wParam, lParam, 0, cursor});
}

LPARAM PointParam(POINT point) { return MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)); }

POINT ToClient(HWND hwnd, POINT screen) {
  ScreenToClient(hwnd, &screen);
  return screen;
}

bool ClassWantsDoubleClicks(HWND hwnd) { return (GetClassLongPtrA(hwnd, GCL_STYLE) & CS_DBLCLKS) != 0; }

// A second press of the same button on the same window, soon enough and close enough, is
// a double click; the press after a double click starts over.
UINT ButtonDownMessage(HWND hwnd, UINT downMessage, UINT doubleMessage, POINT screen, bool anyClass) {
  auto lock = CWindowTable::Instance().Lock();
  LastClick& last = SharedInputState().lastClick;
  const ULONGLONG now = NowMilliseconds();
  const bool isDouble = last.hwnd == hwnd && last.downMessage == downMessage &&
                        now - last.time <= kDoubleClickTime && std::labs(screen.x - last.point.x) <= kDoubleClickHalfWidth &&
                        std::labs(screen.y - last.point.y) <= kDoubleClickHalfWidth;
  if (isDouble && (anyClass || ClassWantsDoubleClicks(hwnd))) {
    last = LastClick{};
    return doubleMessage;
  }
  last = LastClick{hwnd, downMessage, now, screen};
  return downMessage;
}

void CheckMouseLeave(HWND target, POINT screen) {
  Tracking tracking;
  {
    auto lock = CWindowTable::Instance().Lock();
    tracking = SharedInputState().tracking;
    if (!tracking.hwnd) return;
    if (tracking.hwnd == target) {
      // Moving beyond the hover rectangle starts the hover time again.
      const bool outside = std::labs(screen.x - tracking.hoverOrigin.x) > kHoverHalfWidth ||
                           std::labs(screen.y - tracking.hoverOrigin.y) > kHoverHalfWidth;
      if (!(tracking.flags & TME_HOVER) || !outside) return;
      SharedInputState().tracking.hoverOrigin = screen;
    } else {
      SharedInputState().tracking = Tracking{};
    }
  }
  auto queue = platform::ui::CMessageQueue::OfThread(ThreadOf(tracking.hwnd));
  if (!queue) return;
  if (tracking.hwnd == target) {
    queue->SetHoverTimer(tracking.hwnd, tracking.hoverTime, ToClient(tracking.hwnd, screen));
    return;
  }
  queue->CancelHoverTimer(tracking.hwnd);
  if (tracking.flags & TME_LEAVE) PostInput(tracking.hwnd, WM_MOUSELEAVE, 0, 0);
}

bool AnyButtonDownLocked() { return KeyDown(VK_LBUTTON) || KeyDown(VK_RBUTTON) || KeyDown(VK_MBUTTON); }

// A press arrives before the message it posts is handled; the window's drag loop (sizing,
// a button's press) takes the capture only then. Moves and the release in between, beyond
// our windows, still belong to the pressed window rather than to nobody.
HWND MouseTarget(POINT screen, LRESULT& hitCode, bool buttonWasDown) {
  HWND pressed = nullptr;
  {
    auto lock = CWindowTable::Instance().Lock();
    if (SharedInputState().capture) {
      hitCode = HTCLIENT;
      return SharedInputState().capture;
    }
    pressed = buttonWasDown ? SharedInputState().pressed : nullptr;
  }
  const HWND under = platform::ui::HitTestScreenPoint(screen, hitCode);
  if (under || !pressed || !IsWindow(pressed)) return under;
  hitCode = HTCLIENT;
  return pressed;
}

void RememberPress(platform::ui::MouseAction action, HWND target) {
  using platform::ui::MouseAction;
  auto lock = CWindowTable::Instance().Lock();
  const bool press = action == MouseAction::kLeftDown || action == MouseAction::kRightDown ||
                     action == MouseAction::kMiddleDown;
  if (press && target) SharedInputState().pressed = target;
}

void ForgetPressWhenButtonsUp() {
  auto lock = CWindowTable::Instance().Lock();
  if (!AnyButtonDownLocked()) SharedInputState().pressed = nullptr;
}

void SetButton(UINT vk, bool down) {
  auto lock = CWindowTable::Instance().Lock();
  SharedInputState().keys[vk] = down ? static_cast<BYTE>(SharedInputState().keys[vk] | 0x80) : static_cast<BYTE>(SharedInputState().keys[vk] & ~0x80);
}

// Client-area messages for HTCLIENT, their non-client counterparts elsewhere.
void PostMouseMessage(HWND target, LRESULT hitCode, UINT clientMessage, POINT screen) {
  WPARAM flags = 0;
  {
    auto lock = CWindowTable::Instance().Lock();
    flags = MouseKeyFlagsLocked();
  }
  if (hitCode == HTCLIENT) {
    PostInput(target, clientMessage, flags, PointParam(ToClient(target, screen)));
    return;
  }
  const UINT offset = WM_MOUSEMOVE - WM_NCMOUSEMOVE;
  if (clientMessage > WM_MBUTTONDBLCLK) return;
  PostInput(target, clientMessage - offset, static_cast<WPARAM>(hitCode), PointParam(screen));
}

void PressButton(HWND target, LRESULT hitCode, POINT screen, UINT vk, UINT down, UINT doubleClick) {
  SetButton(vk, true);
  const HWND top = TopLevelOf(target);
  // A window that never takes activation (an open drop-down list) leaves the focus where it is,
  // so that the control that opened it still hears of the click.
  const bool activates = top && !(GetWindowLongA(top, GWL_EXSTYLE) & WS_EX_NOACTIVATE);
  if (activates && GetActiveWindow() != top && ThreadOf(top) == GetCurrentThreadId()) SetActiveWindow(top);
  // Every window gets double clicks on its frame (a caption double click maximises); in the
  // client area only a class that asks for them.
  const UINT message = ButtonDownMessage(target, down, doubleClick, screen, hitCode != HTCLIENT);
  PostMouseMessage(target, hitCode, message, screen);
}

UINT CharacterOfKey(UINT vk, bool shift, bool caps, bool control) {
  if (vk == VK_RETURN && control) return '\n';
  if (vk >= 'A' && vk <= 'Z') {
    if (control) return vk - 'A' + 1;
    return (shift != caps) ? vk : vk - 'A' + 'a';
  }
  if (control) return 0;
  if (vk >= '0' && vk <= '9') return shift ? static_cast<UINT>(")!@#$%^&*("[vk - '0']) : vk;
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return '0' + (vk - VK_NUMPAD0);
  struct Pair {
    UINT vk;
    char plain;
    char shifted;
  };
  static constexpr Pair kKeys[] = {
      {VK_SPACE, ' ', ' '},      {VK_RETURN, '\r', '\r'},   {VK_BACK, '\b', '\b'},     {VK_TAB, '\t', '\t'},
      {VK_ESCAPE, 27, 27},       {VK_OEM_1, ';', ':'},      {VK_OEM_PLUS, '=', '+'},   {VK_OEM_COMMA, ',', '<'},
      {VK_OEM_MINUS, '-', '_'},  {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},      {VK_OEM_3, '`', '~'},
      {VK_OEM_4, '[', '{'},      {VK_OEM_5, '\\', '|'},     {VK_OEM_6, ']', '}'},      {VK_OEM_7, '\'', '"'},
      {VK_MULTIPLY, '*', '*'},   {VK_ADD, '+', '+'},        {VK_SUBTRACT, '-', '-'},   {VK_DECIMAL, '.', '.'},
      {VK_DIVIDE, '/', '/'},
  };
  for (const Pair& pair : kKeys)
    if (pair.vk == vk) return static_cast<UCHAR>(shift ? pair.shifted : pair.plain);
  return 0;
}

// The generic key a left or right key stands for in messages.
UINT GenericKey(UINT vk) {
  if (vk == VK_LSHIFT || vk == VK_RSHIFT) return VK_SHIFT;
  if (vk == VK_LCONTROL || vk == VK_RCONTROL) return VK_CONTROL;
  if (vk == VK_LMENU || vk == VK_RMENU) return VK_MENU;
  return vk;
}

// Called with the lock held; returns whether the key was down before.
bool UpdateKey(BYTE* keys, UINT vk, bool down) {
  const bool wasDown = (keys[vk] & 0x80) != 0;
  if (down) {
    if (!wasDown) keys[vk] ^= 0x01;
    keys[vk] |= 0x80;
  } else {
    keys[vk] &= static_cast<BYTE>(~0x80);
  }
  return wasDown;
}

// The thread whose focus window takes keyboard input: the foreground window's.
DWORD KeyboardThread() {
  auto lock = CWindowTable::Instance().Lock();
  const HWND foreground = SharedInputState().foreground;
  return foreground ? ThreadOf(foreground) : 0;
}

void PostKeyboardInput(UINT message, WPARAM wParam, LPARAM lParam) {
  const DWORD thread = KeyboardThread();
  auto queue = thread ? platform::ui::CMessageQueue::OfThread(thread) : nullptr;
  if (!queue) return;
  POINT cursor{};
  GetCursorPos(&cursor);
  queue->PostInput(MSG{platform::ui::KeyboardFocusMarker(), message, wParam, lParam, 0, cursor});
}

}  // namespace

namespace platform::ui {

void OnInputRetrieved(const MSG& message) {
  if (message.message == WM_KEYDOWN || message.message == WM_KEYUP || message.message == WM_SYSKEYDOWN ||
      message.message == WM_SYSKEYUP) {
    const bool down = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
    const UINT specific = static_cast<UINT>((message.lParam >> 16) & 0xFF);
    auto lock = CWindowTable::Instance().Lock();
    ThreadInput& input = CurrentThreadInput();
    const UINT key = static_cast<UINT>(message.wParam & 0xFF);
    const bool repeat = (message.lParam & (LPARAM{1} << 30)) != 0;
    // Any other key (or the same one again) ends what the last Alt or F10 that reached its
    // window started.
    if (down && !(repeat && key == input.loneMenuKey)) input.loneMenuKey = 0;
    if (!down && key == VK_MENU && input.menuKeyReleaseMadeUp) {
      input.menuKeyReleaseMadeUp = false;
      input.loneMenuKey = 0;
    }
    UpdateKey(input.keys, specific ? specific : key, down);
    UpdateKey(input.keys, key, down);
    return;
  }
  if (message.message == WM_LBUTTONDOWN || message.message == WM_RBUTTONDOWN || message.message == WM_MBUTTONDOWN ||
      message.message == WM_NCLBUTTONDOWN || message.message == WM_NCRBUTTONDOWN) {
    auto lock = CWindowTable::Instance().Lock();
    CurrentThreadInput().loneMenuKey = 0;
  }
  const bool frame = message.message >= WM_NCMOUSEMOVE && message.message <= WM_NCMBUTTONDBLCLK;
  const bool client = message.message >= WM_MOUSEFIRST && message.message <= WM_MBUTTONDBLCLK;
  if ((!frame && !client) || !IsWindow(message.hwnd)) return;
  const WORD hitCode = frame ? static_cast<WORD>(message.wParam) : static_cast<WORD>(HTCLIENT);
  SendMessageA(message.hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(message.hwnd),
               MAKELPARAM(hitCode, static_cast<WORD>(message.message)));
}

// The window a mouse message goes to was found when the mouse acted, but a press queued ahead
// of it may have taken the mouse since (a drag whose moves and release came before the press
// was handled): the message then goes to the window that holds the mouse, as in the desktop
// platform, where the holder is looked up as each message is taken.
void AddressMouseInputToCapture(MSG& message) {
  const bool frame = message.message >= WM_NCMOUSEMOVE && message.message <= WM_NCMBUTTONDBLCLK;
  const bool client = message.message >= WM_MOUSEFIRST && message.message <= WM_MBUTTONDBLCLK;
  if (!frame && !client) return;
  const HWND capture = GetCapture();
  if (!capture || capture == message.hwnd || !IsWindow(capture)) return;
  message.hwnd = capture;
  if (frame) {
    message.message += WM_MOUSEMOVE - WM_NCMOUSEMOVE;
    message.wParam = CurrentMouseKeyFlags();
  }
  message.lParam = PointParam(ToClient(capture, message.pt));
}

POINT CurrentCursorPosition() {
  POINT point{};
  GetCursorPos(&point);
  return point;
}

WPARAM CurrentMouseKeyFlags() {
  auto lock = CWindowTable::Instance().Lock();
  return MouseKeyFlagsLocked();
}

void ForgetWindowInInput(HWND hwnd) {
  auto lock = CWindowTable::Instance().Lock();
  InputState& state = SharedInputState();
  for (auto& [thread, input] : state.threads) {
    if (input.focus == hwnd) input.focus = nullptr;
    if (input.active == hwnd) input.active = nullptr;
  }
  if (state.foreground == hwnd) state.foreground = nullptr;
  if (state.capture == hwnd) state.capture = nullptr;
  if (state.lastClick.hwnd == hwnd) state.lastClick = LastClick{};
  if (state.tracking.hwnd == hwnd) state.tracking = Tracking{};
}

void OnHoverDelivered(HWND hwnd) {
  auto lock = CWindowTable::Instance().Lock();
  if (SharedInputState().tracking.hwnd == hwnd) SharedInputState().tracking.flags &= ~TME_HOVER;
}

void ActivateWindow(HWND hwnd) {
  HWND previous = nullptr;
  {
    auto lock = CWindowTable::Instance().Lock();
    ThreadInput& input = CurrentThreadInput();
    if (input.active == hwnd) return;
    previous = input.active;
    input.active = hwnd;
    SharedInputState().foreground = hwnd;
  }
  if (hwnd) BringToTop(hwnd);
  if (previous && IsWindow(previous))
    SendMessageA(previous, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, static_cast<WORD>(IsIconic(previous))),
                 reinterpret_cast<LPARAM>(hwnd));
  if (hwnd && GetActiveWindow() == hwnd)
    SendMessageA(hwnd, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, static_cast<WORD>(IsIconic(hwnd))),
                 reinterpret_cast<LPARAM>(previous));
}

// A hidden window gives up activation to its owner, and the focus inside it goes back to
// its parent.
void OnWindowHidden(HWND hwnd) {
  if (GetActiveWindow() == hwnd) {
    HWND owner = GetWindow(hwnd, GW_OWNER);
    const bool ownerUsable = owner && IsWindowVisible(owner) && IsWindowEnabled(owner);
    ActivateWindow(ownerUsable ? owner : nullptr);
  }
  const HWND focus = GetFocus();
  if (focus && (focus == hwnd || IsChild(hwnd, focus))) {
    const HWND parent = (GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD) ? GetParent(hwnd) : nullptr;
    SetFocus(parent);
  }
}

void InjectMouse(MouseAction action, POINT screen, int wheelDelta) {
  bool buttonWasDown = false;
  {
    auto lock = CWindowTable::Instance().Lock();
    SharedInputState().cursor = screen;
    buttonWasDown = AnyButtonDownLocked();
  }
  LRESULT hitCode = HTNOWHERE;
  const HWND target = MouseTarget(screen, hitCode, buttonWasDown);
  RememberPress(action, target);
  if (action == MouseAction::kMove) CheckMouseLeave(target, screen);
  // A button let go over no window (beyond the display's windows) is up all the same.
  if (action == MouseAction::kLeftUp) SetButton(VK_LBUTTON, false);
  if (action == MouseAction::kRightUp) SetButton(VK_RBUTTON, false);
  if (action == MouseAction::kMiddleUp) SetButton(VK_MBUTTON, false);
  if (action == MouseAction::kLeftUp || action == MouseAction::kRightUp || action == MouseAction::kMiddleUp)
    ForgetPressWhenButtonsUp();
  if (!target) return;
  switch (action) {
    case MouseAction::kMove: PostMouseMessage(target, hitCode, WM_MOUSEMOVE, screen); break;
    case MouseAction::kLeftDown: PressButton(target, hitCode, screen, VK_LBUTTON, WM_LBUTTONDOWN, WM_LBUTTONDBLCLK); break;
    case MouseAction::kRightDown: PressButton(target, hitCode, screen, VK_RBUTTON, WM_RBUTTONDOWN, WM_RBUTTONDBLCLK); break;
    case MouseAction::kLeftUp: PostMouseMessage(target, hitCode, WM_LBUTTONUP, screen); break;
    case MouseAction::kRightUp: PostMouseMessage(target, hitCode, WM_RBUTTONUP, screen); break;
    case MouseAction::kMiddleDown:
      PressButton(target, hitCode, screen, VK_MBUTTON, WM_MBUTTONDOWN, WM_MBUTTONDBLCLK);
      break;
    case MouseAction::kMiddleUp: PostMouseMessage(target, hitCode, WM_MBUTTONUP, screen); break;
    case MouseAction::kWheel:
    case MouseAction::kHorizontalWheel: {
      const WPARAM flags = CurrentMouseKeyFlags();
      const UINT message = action == MouseAction::kWheel ? WM_MOUSEWHEEL : WM_MOUSEHWHEEL;
      PostKeyboardInput(message, MAKEWPARAM(static_cast<WORD>(flags), static_cast<WORD>(wheelDelta)),
                        PointParam(screen));
      break;
    }
  }
}

void InjectClick(POINT screen) {
  InjectMouse(MouseAction::kMove, screen);
  InjectMouse(MouseAction::kLeftDown, screen);
  InjectMouse(MouseAction::kLeftUp, screen);
}

void InjectKey(UINT virtualKey, bool down) {
  virtualKey &= 0xFF;
  bool wasDown = false;
  bool alt = false;
  {
    auto lock = CWindowTable::Instance().Lock();
    wasDown = UpdateKey(SharedInputState().keys, virtualKey, down);
    const UINT generic = GenericKey(virtualKey);
    if (generic != virtualKey) UpdateKey(SharedInputState().keys, generic, down);
    alt = KeyDown(VK_MENU) || KeyDown(VK_LMENU) || KeyDown(VK_RMENU);
  }
  const UINT generic = GenericKey(virtualKey);
  const bool system = alt || generic == VK_F10 || generic == VK_MENU;
  const UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  // The scan-code field carries the left or right key, for the thread's own key state.
  LPARAM lParam = 1 | (static_cast<LPARAM>(virtualKey) << 16);
  if (alt) lParam |= LPARAM{1} << 29;
  if (wasDown) lParam |= LPARAM{1} << 30;
  if (!down) lParam |= (LPARAM{1} << 30) | (LPARAM{1} << 31);
  PostKeyboardInput(message, generic, lParam);
}

void InjectKeyPress(UINT virtualKey) {
  InjectKey(virtualKey, true);
  InjectKey(virtualKey, false);
}

void InjectCharacters(LPCSTR text) {
  if (!text) return;
  for (const char* c = text; *c; ++c) PostKeyboardInput(WM_CHAR, static_cast<UCHAR>(*c), 1);
}

void InjectWideCharacters(LPCWSTR text) {
  if (!text) return;
  for (LPCWSTR c = text; *c; ++c) PostKeyboardInput(WM_CHAR, static_cast<WPARAM>(*c), 1);
}

void InjectUnicodeCharacter(UINT codePoint) { PostKeyboardInput(WM_UNICHAR, static_cast<WPARAM>(codePoint), 1); }

HWND KeyboardFocusOfThread() {
  auto lock = CWindowTable::Instance().Lock();
  const auto it = SharedInputState().threads.find(GetCurrentThreadId());
  if (it == SharedInputState().threads.end()) return nullptr;
  return it->second.focus ? it->second.focus : it->second.active;
}

void ResetInputState() {
  auto lock = CWindowTable::Instance().Lock();
  InputState& state = SharedInputState();
  for (BYTE& key : state.keys) key = 0;
  for (auto& [thread, input] : state.threads)
    for (BYTE& key : input.keys) key = 0;
  state.lastClick = LastClick{};
  state.tracking = Tracking{};
  state.capture = nullptr;
  state.pressed = nullptr;
}

// TranslateMessage's half: the character a key press types, or 0.
void MarkLoneMenuKey(UINT key) {
  auto lock = CWindowTable::Instance().Lock();
  ThreadInput& input = CurrentThreadInput();
  const bool modified = (input.keys[VK_SHIFT] & 0x80) || (input.keys[VK_CONTROL] & 0x80);
  input.loneMenuKey = key == VK_MENU || !modified ? key : 0;
}

bool TakeLoneMenuKey(UINT key) {
  auto lock = CWindowTable::Instance().Lock();
  ThreadInput& input = CurrentThreadInput();
  const bool lone = input.loneMenuKey != 0 && input.loneMenuKey == key;
  input.loneMenuKey = 0;
  return lone;
}

void ForgetLoneMenuKey() {
  auto lock = CWindowTable::Instance().Lock();
  ThreadInput& input = CurrentThreadInput();
  input.loneMenuKey = 0;
  input.menuKeyReleaseMadeUp = true;
}

UINT CharacterForKeyMessage(UINT vk) {
  auto lock = CWindowTable::Instance().Lock();
  const BYTE* keys = CurrentThreadInput().keys;
  const bool shift = (keys[VK_SHIFT] & 0x80) != 0;
  const bool control = (keys[VK_CONTROL] & 0x80) != 0;
  const bool caps = (keys[VK_CAPITAL] & 0x01) != 0;
  const bool alt = (keys[VK_MENU] & 0x80) != 0;
  const UINT character = CharacterOfKey(vk, shift, caps, control);
  // The display's text input types the printable ones (in the user's keyboard layout).
  if (CharactersFromTextInput() && !alt && character >= 0x20 && character != 0x7F) return 0;
  return character;
}

}  // namespace platform::ui

HWND SetFocus(HWND hwnd) {
  if (hwnd && !IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  if (hwnd && ThreadOf(hwnd) != GetCurrentThreadId()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  // A window that cannot take input, or one inside a window that cannot (the owner a modal
  // dialog disabled), does not take the keys either: the focus stays where it is, so that
  // nothing under a modal dialog takes the keyboard from it (nor activates its window).
  if (hwnd && !CanTakeFocus(hwnd)) return nullptr;
  if (hwnd) {
    const HWND top = TopLevelOf(hwnd);
    if (top && GetActiveWindow() != top) platform::ui::ActivateWindow(top);
  }
  HWND previous = nullptr;
  {
    auto lock = CWindowTable::Instance().Lock();
    ThreadInput& input = CurrentThreadInput();
    previous = input.focus;
    if (previous == hwnd) return previous;
    input.focus = hwnd;
  }
  if (previous && IsWindow(previous)) SendMessageA(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  if (hwnd && GetFocus() == hwnd) SendMessageA(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
  return previous;
}

HWND GetFocus() {
  auto lock = CWindowTable::Instance().Lock();
  return CurrentThreadInput().focus;
}

HWND SetActiveWindow(HWND hwnd) {
  if (hwnd && !IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  const HWND previous = GetActiveWindow();
  platform::ui::ActivateWindow(hwnd ? TopLevelOf(hwnd) : nullptr);
  return previous;
}

HWND GetActiveWindow() {
  auto lock = CWindowTable::Instance().Lock();
  return CurrentThreadInput().active;
}

BOOL SetForegroundWindow(HWND hwnd) {
  if (!IsWindow(hwnd)) return FALSE;
  const HWND top = TopLevelOf(hwnd);
  if (ThreadOf(top) == GetCurrentThreadId()) {
    platform::ui::ActivateWindow(top);
    return TRUE;
  }
  auto lock = CWindowTable::Instance().Lock();
  SharedInputState().foreground = top;
  return TRUE;
}

HWND GetForegroundWindow() {
  auto lock = CWindowTable::Instance().Lock();
  return SharedInputState().foreground;
}

HWND SetCapture(HWND hwnd) {
  HWND previous = nullptr;
  {
    auto lock = CWindowTable::Instance().Lock();
    if (hwnd && !CWindowTable::Instance().Find(hwnd)) return nullptr;
    previous = SharedInputState().capture;
    SharedInputState().capture = hwnd;
  }
  if (previous && previous != hwnd) SendMessageA(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  return previous;
}

BOOL ReleaseCapture() {
  HWND previous = nullptr;
  {
    auto lock = CWindowTable::Instance().Lock();
    previous = SharedInputState().capture;
    SharedInputState().capture = nullptr;
  }
  if (previous) SendMessageA(previous, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture() {
  auto lock = CWindowTable::Instance().Lock();
  const HWND capture = SharedInputState().capture;
  return capture && ThreadOf(capture) == GetCurrentThreadId() ? capture : nullptr;
}

SHORT GetKeyState(int virtualKey) {
  auto lock = CWindowTable::Instance().Lock();
  const BYTE state = CurrentThreadInput().keys[virtualKey & 0xFF];
  return static_cast<SHORT>(((state & 0x80) ? 0x8000 : 0) | (state & 0x01));
}

SHORT GetAsyncKeyState(int virtualKey) {
  auto lock = CWindowTable::Instance().Lock();
  return static_cast<SHORT>((SharedInputState().keys[virtualKey & 0xFF] & 0x80) ? 0x8000 : 0);
}

BOOL GetCursorPos(LPPOINT point) {
  if (!point) return FALSE;
  auto lock = CWindowTable::Instance().Lock();
  *point = SharedInputState().cursor;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  auto lock = CWindowTable::Instance().Lock();
  SharedInputState().cursor = POINT{x, y};
  return TRUE;
}

UINT GetDoubleClickTime() { return kDoubleClickTime; }

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT track) {
  if (!track || track->cbSize != sizeof(TRACKMOUSEEVENT)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (track->dwFlags & TME_QUERY) {
    auto lock = CWindowTable::Instance().Lock();
    track->dwFlags = SharedInputState().tracking.flags;
    track->hwndTrack = SharedInputState().tracking.hwnd;
    track->dwHoverTime = SharedInputState().tracking.hoverTime;
    return TRUE;
  }
  if (!IsWindow(track->hwndTrack)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  const HWND hwnd = track->hwndTrack;
  auto queue = platform::ui::CMessageQueue::OfThread(ThreadOf(hwnd));
  if (track->dwFlags & TME_CANCEL) {
    auto lock = CWindowTable::Instance().Lock();
    if (SharedInputState().tracking.hwnd == hwnd) SharedInputState().tracking.flags &= ~(track->dwFlags & (TME_HOVER | TME_LEAVE));
    if (queue && (track->dwFlags & TME_HOVER)) queue->CancelHoverTimer(hwnd);
    return TRUE;
  }
  POINT cursor{};
  GetCursorPos(&cursor);
  LRESULT hitCode = 0;
  if (platform::ui::HitTestScreenPoint(cursor, hitCode) != hwnd) {
    // The mouse is elsewhere already: the leave comes at once, as on the desktop platform.
    if (track->dwFlags & TME_LEAVE) PostInput(hwnd, WM_MOUSELEAVE, 0, 0);
    return TRUE;
  }
  const UINT hoverTime = track->dwHoverTime == HOVER_DEFAULT ? kHoverTime : track->dwHoverTime;
  {
    auto lock = CWindowTable::Instance().Lock();
    Tracking& tracking = SharedInputState().tracking;
    if (tracking.hwnd != hwnd) tracking = Tracking{hwnd, 0, hoverTime, cursor};
    tracking.flags |= track->dwFlags & (TME_HOVER | TME_LEAVE);
    tracking.hoverTime = hoverTime;
    tracking.hoverOrigin = cursor;
  }
  if ((track->dwFlags & TME_HOVER) && queue) queue->SetHoverTimer(hwnd, hoverTime, ToClient(hwnd, cursor));
  return TRUE;
}
