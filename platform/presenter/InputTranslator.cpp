#include "platform/presenter/InputTranslator.h"

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_keyboard.h>
#include <SDL2/SDL_mouse.h>
#include <SDL2/SDL_stdinc.h>
#include <SDL2/SDL_video.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/presenter/KeyMapping.h"
#include "platform/presenter/PresentedWindows.h"
#include "platform/presenter/WindowDecorations.h"
#include "platform/ui/DropFiles.h"
#include "platform/ui/Input.h"
#include "platform/ui/MenuTracking.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/PeerWindows.h"
#include "platform/ui/Message.h"
#include "platform/ui/WideWindow.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowMessages.h"
#include "platform/win/CodePage.h"

namespace platform::presenter {

namespace {

using platform::ui::InjectKey;
using platform::ui::InjectMouse;
using platform::ui::MouseAction;

struct Modifier {
  Uint16 mask;
  UINT virtualKey;
};

constexpr Modifier kModifiers[] = {
    {KMOD_LSHIFT, VK_LSHIFT}, {KMOD_RSHIFT, VK_RSHIFT}, {KMOD_LCTRL, VK_LCONTROL},
    {KMOD_RCTRL, VK_RCONTROL}, {KMOD_LALT, VK_LMENU},   {KMOD_RALT, VK_RMENU},
};

bool IsModifier(UINT virtualKey) {
  for (const Modifier& modifier : kModifiers)
    if (modifier.virtualKey == virtualKey) return true;
  return false;
}

bool Held(UINT virtualKey) { return (GetAsyncKeyState(static_cast<int>(virtualKey)) & 0x8000) != 0; }

// Modifiers pressed or released while another program had the keyboard: the layer's key
// state follows what the display says is held with this key. A right Alt that is the
// layout's AltGr is no Alt: it only chooses the characters the keys type.
void MatchModifiers(Uint16 held, bool rightAltIsAltGr) {
  for (const Modifier& modifier : kModifiers) {
    if (rightAltIsAltGr && modifier.virtualKey == VK_RMENU) continue;
    const bool down = (held & modifier.mask) != 0;
    if (down != Held(modifier.virtualKey)) InjectKey(modifier.virtualKey, down);
  }
}

// The modifiers the display says were held at a press or a release of a button, where
// the layer's key state says otherwise (a modifier pressed while another program had the
// keyboard, held as the click comes): the left key of a pair goes down, and whichever of
// the pair is held goes up.
void MatchModifiers(const DisplayModifiers& held) {
  const struct {
    bool down;
    UINT left;
    UINT right;
  } pairs[] = {{held.shift, VK_LSHIFT, VK_RSHIFT}, {held.control, VK_LCONTROL, VK_RCONTROL}, {held.alt, VK_LMENU, VK_RMENU}};
  for (const auto& pair : pairs) {
    const bool layerHeld = Held(pair.left) || Held(pair.right);
    if (pair.down && !layerHeld) InjectKey(pair.left, true);
    if (pair.down || !layerHeld) continue;
    for (UINT key : {pair.left, pair.right})
      if (Held(key)) InjectKey(key, false);
  }
}

BOOL CollectWindow(HWND hwnd, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
  return TRUE;
}

// WM_ACTIVATEAPP to every top-level window of the program, as the desktop platform says
// when the program as a whole comes forward or goes back.
void TellActivation(bool active) {
  std::vector<HWND> windows;
  platform::ui::EnumLocalWindows(&CollectWindow, reinterpret_cast<LPARAM>(&windows));
  for (HWND hwnd : windows)
    if (IsWindow(hwnd)) SendMessageA(hwnd, WM_ACTIVATEAPP, active ? TRUE : FALSE, 0);
}

}  // namespace

void CInputTranslator::Translate(const SDL_Event& event) {
  // SDL rereads the keyboard just after it says a window has the focus; the keys it hands on
  // from then until its next other event are what it found.
  const bool focusGained = event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
  if (focusGained)
    m_keyboardReread = true;
  else if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP)
    m_keyboardReread = false;
  switch (event.type) {
    case SDL_MOUSEMOTION: TranslateMotion(event); break;
    case SDL_MOUSEBUTTONDOWN: TranslateButton(event, true); break;
    case SDL_MOUSEBUTTONUP: TranslateButton(event, false); break;
    case SDL_MOUSEWHEEL: TranslateWheel(event); break;
    case SDL_KEYDOWN: TranslateKey(event, true); break;
    case SDL_KEYUP: TranslateKey(event, false); break;
    case SDL_TEXTINPUT: TranslateText(event.text.text); break;
    case SDL_WINDOWEVENT: TranslateWindowEvent(event); break;
    case SDL_DROPBEGIN:
    case SDL_DROPFILE:
    case SDL_DROPTEXT:
    case SDL_DROPCOMPLETE: TranslateDrop(event); break;
    case SDL_SYSWMEVENT: {
      // It comes just before SDL's own event of the same press, release or move; a move SDL
      // drops (the same place again) is forgotten at the display's next event.
      if (DisplayButtonEventOf(event, m_displayButton)) m_displayButtonPending = true;
      if (DisplayKeyEventOf(event, m_displayKeyIsAltGr)) m_displayKeyPending = true;
      if (m_buttonsDown > 0 && DisplayEnterEventOf(event)) {
        SDL_Window* holder = SDL_GetKeyboardFocus();
        HoldPointerForHeldButtons(holder ? holder : SDL_GetMouseFocus());
      }
      int x = 0;
      int y = 0;
      m_displayMotionPending = DisplayMotionEventOf(event, x, y);
      if (m_displayMotionPending) m_displayMotion = POINT{x, y};
      // A window moved by its caption keeps the mouse where it was in the window: SDL drops
      // the next move when it lands there again, the display's own event of it does not.
      if (m_displayMotionPending && m_moving && m_globalMouseKnown) FollowMove(MotionOnScreen());
      break;
    }
    default: break;
  }
}

bool CInputTranslator::ScreenPoint(unsigned windowId, int x, int y, POINT& screen) const {
  const HWND hwnd = m_windows.WindowOfDisplayId(windowId);
  RECT place{};
  if (!hwnd || !GetWindowRect(hwnd, &place)) return false;
  screen = POINT{place.left + x, place.top + y};
  return true;
}

bool CInputTranslator::TakeDisplayButtonPlace(int button, bool down, POINT& screen) {
  if (!m_displayButtonPending || m_displayButton.button != button || m_displayButton.down != down) return false;
  m_displayButtonPending = false;
  const POINT origin = m_windows.DisplayOrigin();
  screen = POINT{m_displayButton.rootX - origin.x, m_displayButton.rootY - origin.y};
  return true;
}

POINT CInputTranslator::MouseOnScreen() const {
  POINT screen{};
  GetCursorPos(&screen);
  if (!m_globalMouseKnown) return screen;
  int x = 0;
  int y = 0;
  SDL_GetGlobalMouseState(&x, &y);
  const POINT origin = m_windows.DisplayOrigin();
  return POINT{x - origin.x, y - origin.y};
}

POINT CInputTranslator::MotionOnScreen() {
  if (!m_displayMotionPending) return MouseOnScreen();
  m_displayMotionPending = false;
  const POINT origin = m_windows.DisplayOrigin();
  return POINT{m_displayMotion.x - origin.x, m_displayMotion.y - origin.y};
}

void CInputTranslator::TranslateMotion(const SDL_Event& event) {
  POINT screen{};
  // While a button is held the window may move or size under the mouse (a caption drag, the
  // sizing border): its own coordinates lag behind the display's, the desktop's do not.
  if (m_buttonsDown > 0 && m_globalMouseKnown && !m_moving) {
    InjectMouse(MouseAction::kMove, MotionOnScreen());
    return;
  }
  if (m_moving && m_globalMouseKnown) {
    // The window moves under the mouse: its own coordinates lag behind the display's.
    FollowMove(MotionOnScreen());
    return;
  }
  m_displayMotionPending = false;
  if (!ScreenPoint(event.motion.windowID, event.motion.x, event.motion.y, screen)) return;
  if (m_moving) {
    FollowMove(screen);
    return;
  }
  InjectMouse(MouseAction::kMove, screen);
}

// The left button as the display has it now. Its release may not come as an event of its
// own for the move: a press and release as quick as a script's are both translated before
// the layer gets to the press that starts the move.
bool CInputTranslator::LeftButtonHeld(HWND hwnd) const {
  bool held = false;
  if (DisplayLeftButtonHeld(SDL_GetWindowFromID(m_windows.DisplayIdOf(hwnd)), held)) return held;
  return m_buttonsDown > 0;
}

void CInputTranslator::EndCaptionMove() {
  m_moving = nullptr;
  if (m_buttonsDown == 0) SDL_CaptureMouse(SDL_FALSE);
}

void CInputTranslator::FollowMove(POINT screen) {
  if (!IsWindow(m_moving) || !LeftButtonHeld(m_moving)) {
    EndCaptionMove();
    return;
  }
  m_windows.MoveTogether(m_moving, POINT{screen.x - m_grab.x, screen.y - m_grab.y});
}

void CInputTranslator::TranslateButton(const SDL_Event& event, bool down) {
  MouseAction action;
  if (event.button.button == SDL_BUTTON_LEFT)
    action = down ? MouseAction::kLeftDown : MouseAction::kLeftUp;
  else if (event.button.button == SDL_BUTTON_RIGHT)
    action = down ? MouseAction::kRightDown : MouseAction::kRightUp;
  else if (event.button.button == SDL_BUTTON_MIDDLE)
    action = down ? MouseAction::kMiddleDown : MouseAction::kMiddleUp;
  else
    return;
  // A press on a window that a modal window disables goes no further: it brings that modal
  // window forward with the keyboard, as the desktop does, and its release goes with it.
  if (down && ReachedForModal(m_windows.WindowOfDisplayId(event.button.windowID))) {
    m_swallowedReleases |= 1u << event.button.button;
    return;
  }
  if (!down && (m_swallowedReleases & (1u << event.button.button))) {
    m_swallowedReleases &= ~(1u << event.button.button);
    return;
  }
  POINT screen{};
  const bool inWindow = ScreenPoint(event.button.windowID, event.button.x, event.button.y, screen);
  // The display reports a release beyond the window it last knew without a window when the
  // window was being sized under the mouse and had not yet grown there: the release still
  // ends the drag.
  if (!inWindow && (down || m_buttonsDown == 0)) return;
  // SDL's place is where it last saw the mouse move; the display's own event says where the
  // button went down or up.
  // The display's own event also says which modifiers were held at that moment, in its
  // order, whatever SDL made of the keyboard meanwhile.
  if (TakeDisplayButtonPlace(event.button.button, down, screen))
    MatchModifiers(m_displayButton.held);
  else if (!inWindow)
    screen = MouseOnScreen();
  // Presses and releases follow the mouse beyond the window while a button is held (drags,
  // captured controls), as on the desktop platform.
  m_buttonsDown = down ? m_buttonsDown + 1 : (m_buttonsDown > 0 ? m_buttonsDown - 1 : 0);
  SDL_CaptureMouse(m_buttonsDown > 0 ? SDL_TRUE : SDL_FALSE);
  if (action == MouseAction::kLeftUp) m_moving = nullptr;
  if (down && inWindow) m_windows.TakeKeyboardOnPress(m_windows.WindowOfDisplayId(event.button.windowID));
  InjectMouse(action, screen);
}

// A notch is ±120; the horizontal wheel turns positive to the right, as the display says.
void CInputTranslator::TranslateWheel(const SDL_Event& event) {
  const int sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
  POINT screen{};
  GetCursorPos(&screen);
  if (event.wheel.y != 0) InjectMouse(MouseAction::kWheel, screen, sign * event.wheel.y * WHEEL_DELTA);
  if (event.wheel.x != 0) InjectMouse(MouseAction::kHorizontalWheel, screen, sign * event.wheel.x * WHEEL_DELTA);
}

// The display hands a drop as its files one by one between a begin and a complete; they go
// to the window under the mouse as one WM_DROPFILES, in their order. A name the ANSI code
// page cannot hold would open another file than the one dropped: it is left out.
void CInputTranslator::TranslateDrop(const SDL_Event& event) {
  if (event.type == SDL_DROPBEGIN) {
    m_dropped.clear();
    return;
  }
  if (event.type == SDL_DROPFILE || event.type == SDL_DROPTEXT) {
    if (!event.drop.file) return;
    const std::string utf8 = event.drop.file;
    SDL_free(event.drop.file);
    if (event.type == SDL_DROPTEXT) return;
    const std::string ansi = platform::AnsiPathFromNative(utf8);
    if (platform::NativePath(ansi.c_str()) != utf8) {
      std::fprintf(stderr, "tavolex: the dropped file %s is left out: the ANSI code page cannot hold its name\n",
                   utf8.c_str());
      return;
    }
    m_dropped.push_back(ansi);
    return;
  }
  std::vector<std::string> files;
  files.swap(m_dropped);
  if (!files.empty()) platform::ui::InjectFileDrop(files, MouseOnScreen());
}

void CInputTranslator::TranslateKey(const SDL_Event& event, bool down) {
  const UINT virtualKey = VirtualKeyOf(event.key.keysym);
  if (!virtualKey) return;
  // When a window takes the focus SDL reads the keyboard as it is now and hands on the
  // modifiers it finds held, ahead of the display's events still queued: the Ctrl of a
  // Ctrl+S typed just after a drag came before the drag's own press and release and made the
  // drag a copy. Such a press is left out; each press and release of a button brings the
  // modifiers the display says were held with it, and each other key those SDL says. A key
  // SDL finds let go is let go here too: SDL drops the display's own release that follows.
  if (virtualKey == VK_RMENU && m_displayKeyPending) m_rightAltIsAltGr = m_displayKeyIsAltGr;
  m_displayKeyPending = false;
  // AltGr types the characters of the keys' third level; the program hears it as no key at
  // all, so that alone it does not open the menu bar and with a key it is no Alt shortcut.
  if (virtualKey == VK_RMENU && m_rightAltIsAltGr) return;
  if (down && m_keyboardReread && m_displayEventsKnown && IsModifier(virtualKey)) return;
  if (!IsModifier(virtualKey)) MatchModifiers(event.key.keysym.mod, m_rightAltIsAltGr);
  InjectKey(virtualKey, down);
}

void CInputTranslator::TranslateText(const char* utf8) {
  // Ctrl and Alt combinations type through their key presses (accelerators, mnemonics).
  if (Held(VK_LCONTROL) || Held(VK_RCONTROL) || Held(VK_LMENU)) return;
  const HWND focus = GetFocus();
  if (focus && IsWindowUnicode(focus)) {
    const std::u16string wide = platform::Utf8ToWide(utf8);
    platform::ui::InjectWideCharacters(wide.c_str());
    return;
  }
  // A character the code page cannot hold goes as its code point: the window refuses it or
  // takes it its own way, instead of receiving "?".
  const std::u16string wide = platform::Utf8ToWide(utf8);
  for (std::size_t at = 0; at < wide.size();) {
    const bool pair = wide[at] >= 0xD800 && wide[at] <= 0xDBFF && at + 1 < wide.size() && wide[at + 1] >= 0xDC00 &&
                      wide[at + 1] <= 0xDFFF;
    const std::u16string_view character = std::u16string_view(wide).substr(at, pair ? 2 : 1);
    at += character.size();
    bool unheld = false;
    const std::string ansi = platform::WideToAnsi(character, CP_ACP, &unheld);
    if (!unheld) {
      platform::ui::InjectCharacters(ansi.c_str());
      continue;
    }
    const UINT codePoint = pair ? 0x10000 + ((static_cast<UINT>(character[0]) - 0xD800) << 10) + (character[1] - 0xDC00)
                                : character[0];
    platform::ui::InjectUnicodeCharacter(codePoint);
  }
}

void CInputTranslator::TranslateWindowEvent(const SDL_Event& event) {
  const HWND hwnd = m_windows.WindowOfDisplayId(event.window.windowID);
  if (!hwnd) return;
  switch (event.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      // The display made the window's surface anew (under a window manager this comes after
      // every configure, even to the same size): the whole picture goes up again, frame too.
      m_windows.MarkAllChanged(hwnd);
      [[fallthrough]];
    case SDL_WINDOWEVENT_MOVED:
      if (hwnd != m_moving) m_windows.FollowDisplayPlace(hwnd);
      break;
    case SDL_WINDOWEVENT_EXPOSED: m_windows.MarkAllChanged(hwnd); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: Activate(hwnd); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: m_focusLost = true; break;
    case SDL_WINDOWEVENT_MINIMIZED:
      // An owned window goes down with its owner (a manager iconifies them together, and the
      // owner hears of it too): minimised on its own it would take its owner down with it
      // again each time it showed, and a dialog whose owner comes back would stay away.
      if (!IsIconic(hwnd) && !GetWindow(hwnd, GW_OWNER)) ShowWindow(hwnd, SW_MINIMIZE);
      break;
    case SDL_WINDOWEVENT_MAXIMIZED:
      if (!IsZoomed(hwnd)) ShowWindow(hwnd, SW_SHOWMAXIMIZED);
      break;
    case SDL_WINDOWEVENT_RESTORED:
      if (!IsIconic(hwnd) && !IsZoomed(hwnd)) break;
      ShowWindow(hwnd, SW_RESTORE);
      // The restore activates the window; a dialog waiting over it keeps the activation.
      ReachedForModal(hwnd);
      break;
    case SDL_WINDOWEVENT_CLOSE: PostMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0); break;
    default: break;
  }
}

void CInputTranslator::Activate(HWND hwnd) {
  m_focusLost = false;
  // Back after the program lost the keyboard with this window active (minimised, another
  // program in front): the window stayed the active one and was told it was not.
  const bool toldInactive = !m_programActive && hwnd == m_toldInactive;
  if (!m_programActive) {
    m_programActive = true;
    m_toldInactive = nullptr;
    TellActivation(true);
  }
  if (m_windows.IsPopup(hwnd) || ReachedForModal(hwnd)) return;
  if (!IsWindowEnabled(hwnd)) return;
  if (GetActiveWindow() != hwnd) {
    SetActiveWindow(hwnd);
    return;
  }
  // It draws itself active again and hands the keys on as it does when it is activated.
  if (toldInactive) {
    SendMessageA(hwnd, WM_NCACTIVATE, TRUE, 0);
    SendMessageA(hwnd, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), 0);
  }
}

// `hwnd` is disabled by a modal window (a dialog, or a box over it): that window comes
// forward, active in the layer and with the display's keyboard.
bool CInputTranslator::ReachedForModal(HWND hwnd) {
  if (!hwnd || IsWindowEnabled(hwnd) || m_windows.IsPopup(hwnd)) return false;
  const HWND modal = platform::ui::ModalWindowBlocking(hwnd);
  if (!modal) return false;
  if (GetActiveWindow() != modal) SetActiveWindow(modal);
  m_windows.BringForward(modal);
  return true;
}

void CInputTranslator::DeactivateIfFocusLeft() {
  if (!m_focusLost) return;
  m_focusLost = false;
  SDL_Window* focus = SDL_GetKeyboardFocus();
  if (focus && m_windows.WindowOfDisplayId(SDL_GetWindowID(focus))) return;  // still one of ours
  m_programActive = false;
  EndMenu();
  const HWND focused = GetFocus();
  for (HWND hwnd = focused; hwnd; hwnd = GetParent(hwnd)) SendMessageA(hwnd, WM_CANCELMODE, 0, 0);
  if (GetCapture()) ReleaseCapture();
  m_moving = nullptr;
  m_buttonsDown = 0;
  SDL_CaptureMouse(SDL_FALSE);
  POINT cursor{};
  GetCursorPos(&cursor);
  const struct {
    int key;
    MouseAction up;
  } buttons[] = {{VK_LBUTTON, MouseAction::kLeftUp}, {VK_RBUTTON, MouseAction::kRightUp}, {VK_MBUTTON, MouseAction::kMiddleUp}};
  for (const auto& button : buttons)
    if (GetAsyncKeyState(button.key) & 0x8000) InjectMouse(button.up, cursor);
  if (Held(VK_LMENU) || Held(VK_RMENU)) platform::ui::ForgetLoneMenuKey();
  for (const Modifier& modifier : kModifiers)
    if (Held(modifier.virtualKey)) InjectKey(modifier.virtualKey, false);
  if (const HWND active = GetActiveWindow()) {
    m_toldInactive = active;
    SendMessageA(active, WM_NCACTIVATE, FALSE, 0);
    SendMessageA(active, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, static_cast<WORD>(IsIconic(active))), 0);
  }
  TellActivation(false);
}

void CInputTranslator::BeginCaptionMove(HWND hwnd, POINT screen) {
  RECT place{};
  // A maximised window fills its screen and stays there, as on the desktop platform.
  if (IsZoomed(hwnd) || !LeftButtonHeld(hwnd)) return;
  if (!m_windows.DisplayIdOf(hwnd) || !GetWindowRect(hwnd, &place)) return;
  // A window manager moves the window where one runs: it may place windows itself and refuse
  // the program's own moves. The window's place then comes from the display as it moves.
  const POINT origin = m_windows.DisplayOrigin();
  if (AskManagerToMove(SDL_GetWindowFromID(m_windows.DisplayIdOf(hwnd)), screen.x + origin.x, screen.y + origin.y))
    return;
  m_moving = hwnd;
  m_grab = POINT{screen.x - place.left, screen.y - place.top};
  SDL_CaptureMouse(SDL_TRUE);
}

}  // namespace platform::presenter
