#include "platform/presenter/InputTranslator.h"

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_mouse.h>

#include "platform/presenter/KeyMapping.h"
#include "platform/presenter/PresentedWindows.h"
#include "platform/ui/Input.h"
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
// state follows what the display says is held with this key.
void MatchModifiers(Uint16 held) {
  for (const Modifier& modifier : kModifiers) {
    const bool down = (held & modifier.mask) != 0;
    if (down != Held(modifier.virtualKey)) InjectKey(modifier.virtualKey, down);
  }
}

}  // namespace

void CInputTranslator::Translate(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEMOTION: TranslateMotion(event); break;
    case SDL_MOUSEBUTTONDOWN: TranslateButton(event, true); break;
    case SDL_MOUSEBUTTONUP: TranslateButton(event, false); break;
    case SDL_MOUSEWHEEL: TranslateWheel(event); break;
    case SDL_KEYDOWN: TranslateKey(event, true); break;
    case SDL_KEYUP: TranslateKey(event, false); break;
    case SDL_TEXTINPUT: TranslateText(event.text.text); break;
    case SDL_WINDOWEVENT: TranslateWindowEvent(event); break;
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

void CInputTranslator::TranslateMotion(const SDL_Event& event) {
  POINT screen{};
  if (m_moving && m_globalMouseKnown) {
    // The window moves under the mouse: its own coordinates lag behind the display's.
    int x = 0;
    int y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    const POINT origin = m_windows.DisplayOrigin();
    FollowMove(POINT{x - origin.x, y - origin.y});
    return;
  }
  if (!ScreenPoint(event.motion.windowID, event.motion.x, event.motion.y, screen)) return;
  if (m_moving) {
    FollowMove(screen);
    return;
  }
  InjectMouse(MouseAction::kMove, screen);
}

void CInputTranslator::FollowMove(POINT screen) {
  if (!IsWindow(m_moving)) {
    m_moving = nullptr;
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
  else
    return;
  POINT screen{};
  if (!ScreenPoint(event.button.windowID, event.button.x, event.button.y, screen)) return;
  // Presses and releases follow the mouse beyond the window while a button is held (drags,
  // captured controls), as on the desktop platform.
  m_buttonsDown = down ? m_buttonsDown + 1 : (m_buttonsDown > 0 ? m_buttonsDown - 1 : 0);
  SDL_CaptureMouse(m_buttonsDown > 0 ? SDL_TRUE : SDL_FALSE);
  if (action == MouseAction::kLeftUp) m_moving = nullptr;
  InjectMouse(action, screen);
}

void CInputTranslator::TranslateWheel(const SDL_Event& event) {
  int notches = event.wheel.y;
  if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
  if (notches == 0) return;
  POINT screen{};
  GetCursorPos(&screen);
  InjectMouse(MouseAction::kWheel, screen, notches * 120);
}

void CInputTranslator::TranslateKey(const SDL_Event& event, bool down) {
  const UINT virtualKey = VirtualKeyOf(event.key.keysym);
  if (!virtualKey) return;
  if (!IsModifier(virtualKey)) MatchModifiers(event.key.keysym.mod);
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
  platform::ui::InjectCharacters(platform::Utf8ToAnsi(utf8).c_str());
}

void CInputTranslator::TranslateWindowEvent(const SDL_Event& event) {
  const HWND hwnd = m_windows.WindowOfDisplayId(event.window.windowID);
  if (!hwnd) return;
  switch (event.window.event) {
    case SDL_WINDOWEVENT_MOVED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      if (hwnd != m_moving) m_windows.FollowDisplayPlace(hwnd);
      break;
    case SDL_WINDOWEVENT_EXPOSED: m_windows.MarkAllChanged(hwnd); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      if (!m_windows.IsPopup(hwnd) && IsWindowEnabled(hwnd) && GetActiveWindow() != hwnd) SetActiveWindow(hwnd);
      break;
    case SDL_WINDOWEVENT_CLOSE: PostMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0); break;
    default: break;
  }
}

void CInputTranslator::BeginCaptionMove(HWND hwnd, POINT screen) {
  RECT place{};
  if (!m_windows.DisplayIdOf(hwnd) || !GetWindowRect(hwnd, &place)) return;
  m_moving = hwnd;
  m_grab = POINT{screen.x - place.left, screen.y - place.top};
  SDL_CaptureMouse(SDL_TRUE);
}

}  // namespace platform::presenter
