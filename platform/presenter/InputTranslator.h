// The display's mouse, keyboard, text and window events as the layer's input.
#pragma once

#include <string>
#include <vector>

#include "platform/presenter/DisplayButtonEvent.h"
#include "platform/ui/WindowTypes.h"

union SDL_Event;

namespace platform::presenter {

class CPresentedWindows;

class CInputTranslator {
 public:
  explicit CInputTranslator(CPresentedWindows& windows) : m_windows(windows) {}

  void Translate(const SDL_Event& event);
  // A press on the caption: the window follows the mouse until the left button goes up (or
  // is found up). A maximised window does not move.
  void BeginCaptionMove(HWND hwnd, POINT screen);
  // Whether the display can say where the mouse is on the whole desktop.
  void SetGlobalMouseKnown(bool known) { m_globalMouseKnown = known; }
  // Whether the display's own events come beside SDL's (on X).
  void SetDisplayEventsKnown(bool known) { m_displayEventsKnown = known; }
  // Focus went from our windows to another program: what a person held or had open here
  // lets go (menus, drop-down lists, capture, buttons, modifier keys) and the windows hear
  // that the program is no longer active. Called once the pump has taken every event, so
  // that focus moving between two of our own windows is no deactivation.
  void DeactivateIfFocusLeft();

 private:
  void TranslateMotion(const SDL_Event& event);
  void TranslateButton(const SDL_Event& event, bool down);
  void TranslateWheel(const SDL_Event& event);
  void TranslateKey(const SDL_Event& event, bool down);
  void TranslateText(const char* utf8);
  void TranslateWindowEvent(const SDL_Event& event);
  void TranslateDrop(const SDL_Event& event);
  void Activate(HWND hwnd);
  bool ReachedForModal(HWND hwnd);
  POINT MouseOnScreen() const;
  // Where the move being translated happened: the display's own event of it, else now.
  POINT MotionOnScreen();
  bool ScreenPoint(unsigned windowId, int x, int y, POINT& screen) const;
  // Where the display's own event of this press or release put it, once.
  bool TakeDisplayButtonPlace(int button, bool down, POINT& screen);
  void FollowMove(POINT screen);
  void EndCaptionMove();
  bool LeftButtonHeld(HWND hwnd) const;

  CPresentedWindows& m_windows;
  HWND m_moving = nullptr;
  POINT m_grab{};  // the mouse from the moving window's top left corner
  bool m_globalMouseKnown = false;
  bool m_displayEventsKnown = false;
  bool m_keyboardReread = false;
  bool m_displayKeyPending = false;  // the display's own event of the next key came
  bool m_displayKeyIsAltGr = false;
  bool m_rightAltIsAltGr = false;  // the layout's AltGr sits where SDL sees the right Alt  // SDL has just read the keyboard anew (a window took the focus)
  int m_buttonsDown = 0;
  DisplayButtonEvent m_displayButton;  // the display's own event of the next button event
  bool m_displayButtonPending = false;
  POINT m_displayMotion{};  // the display's own event of the next move, on its desktop
  bool m_displayMotionPending = false;
  std::vector<std::string> m_dropped;  // ANSI paths of the drop under way
  bool m_focusLost = false;
  bool m_programActive = false;
  HWND m_toldInactive = nullptr;  // the active window, told it was not as the program lost the keyboard
  unsigned m_swallowedReleases = 0;  // buttons whose press went to a window a modal window disables
};

}  // namespace platform::presenter
