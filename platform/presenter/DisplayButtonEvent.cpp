#include "platform/presenter/DisplayButtonEvent.h"

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_syswm.h>  // last: it brings Xlib's macros

namespace platform::presenter {

void ListenToDisplayEvents() { SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE); }

bool DisplayButtonEventOf(const SDL_Event& event, DisplayButtonEvent& button) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr || event.syswm.msg->subsystem != SDL_SYSWM_X11)
    return false;
  const XEvent& raw = event.syswm.msg->msg.x11.event;
  if (raw.type != ButtonPress && raw.type != ButtonRelease) return false;
  // Buttons 4 to 7 are the wheels.
  if (raw.xbutton.button < Button1 || raw.xbutton.button > Button3) return false;
  button.down = raw.type == ButtonPress;
  button.button = static_cast<int>(raw.xbutton.button);
  button.rootX = raw.xbutton.x_root;
  button.rootY = raw.xbutton.y_root;
  button.held.shift = (raw.xbutton.state & ShiftMask) != 0;
  button.held.control = (raw.xbutton.state & ControlMask) != 0;
  button.held.alt = (raw.xbutton.state & Mod1Mask) != 0;
  return true;
#else
  (void)event;
  (void)button;
  return false;
#endif
}

bool DisplayMotionEventOf(const SDL_Event& event, int& rootX, int& rootY) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr || event.syswm.msg->subsystem != SDL_SYSWM_X11)
    return false;
  const XEvent& raw = event.syswm.msg->msg.x11.event;
  if (raw.type != MotionNotify) return false;
  rootX = raw.xmotion.x_root;
  rootY = raw.xmotion.y_root;
  return true;
#else
  (void)event;
  (void)rootX;
  (void)rootY;
  return false;
#endif
}

}  // namespace platform::presenter
