// The display's mouse, keyboard, text and window events as the layer's input.
#pragma once

#include "platform/ui/WindowTypes.h"

union SDL_Event;

namespace platform::presenter {

class CPresentedWindows;

class CInputTranslator {
 public:
  explicit CInputTranslator(CPresentedWindows& windows) : m_windows(windows) {}

  void Translate(const SDL_Event& event);
  // A press on the caption: the window follows the mouse until the left button goes up.
  void BeginCaptionMove(HWND hwnd, POINT screen);
  // Whether the display can say where the mouse is on the whole desktop.
  void SetGlobalMouseKnown(bool known) { m_globalMouseKnown = known; }

 private:
  void TranslateMotion(const SDL_Event& event);
  void TranslateButton(const SDL_Event& event, bool down);
  void TranslateWheel(const SDL_Event& event);
  void TranslateKey(const SDL_Event& event, bool down);
  void TranslateText(const char* utf8);
  void TranslateWindowEvent(const SDL_Event& event);
  bool ScreenPoint(unsigned windowId, int x, int y, POINT& screen) const;
  void FollowMove(POINT screen);

  CPresentedWindows& m_windows;
  HWND m_moving = nullptr;
  POINT m_grab{};  // the mouse from the moving window's top left corner
  bool m_globalMouseKnown = false;
  int m_buttonsDown = 0;
};

}  // namespace platform::presenter
