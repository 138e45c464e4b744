/*
 * Reads X11 input straight from the display, past SDL's own bookkeeping. One group of functions
 * unpacks the raw XEvent that SDL wraps in an SDL_SYSWMEVENT; these report nothing unless
 * ListenToDisplayEvents has run first. The other group takes an SDL window, gets its X handle from
 * SDL_GetWindowWMInfo and asks the X server about the pointer or the geometry. In a build without
 * SDL's X11 driver the functions that return bool answer false, so callers need another source.
 */
#include "platform/presenter/DisplayButtonEvent.h"

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_mouse.h>
#include <SDL2/SDL_video.h>
#include <SDL2/SDL_syswm.h>  // last: it brings Xlib's macros

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/keysym.h>
#endif

namespace platform::presenter {

// SDL leaves this event type off by default.
void ListenToDisplayEvents() { SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE); }

bool DisplayButtonEventOf(const SDL_Event& event, DisplayButtonEvent& button) {
#if defined(SDL_VIDEO_DRIVER_X11)
  // The order of the tests matters: syswm is the valid union member only for this type, and msg
  // must be non-null before its subsystem is read.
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
  // The state is a bit mask: 0x5 is ShiftMask (1) plus ControlMask (4), which gives shift and
  // control but no alt. Button bits in it are ignored here.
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
  // On false rootX and rootY stay as the caller left them.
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

bool DisplayKeyEventOf(const SDL_Event& event, bool& altGr) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr || event.syswm.msg->subsystem != SDL_SYSWM_X11)
    return false;
  // A copy, because XLookupKeysym takes a non-const key event and the SDL event is const.
  XEvent raw = event.syswm.msg->msg.x11.event;
  if (raw.type != KeyPress && raw.type != KeyRelease) return false;
  // Index 0 is the key's unshifted symbol, so modifiers held with it do not change the answer.
  const KeySym symbol = XLookupKeysym(&raw.xkey, 0);
  altGr = symbol == XK_ISO_Level3_Shift || symbol == XK_Mode_switch;
  return true;
#else
  (void)event;
  (void)altGr;
  return false;
#endif
}

bool DisplayEnterEventOf(const SDL_Event& event) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr || event.syswm.msg->subsystem != SDL_SYSWM_X11)
    return false;
  return event.syswm.msg->msg.x11.event.type == EnterNotify;
#else
  (void)event;
  return false;
#endif
}

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

struct HeldButton {
  Uint32 sdlMask;
  unsigned int button;
  unsigned int displayMask;
};

// Array order is also the order in which HoldPointerForHeldButtons sends missed releases.
constexpr HeldButton kHeldButtons[] = {
    {SDL_BUTTON_LMASK, Button1, Button1Mask},
    {SDL_BUTTON_MMASK, Button2, Button2Mask},
    {SDL_BUTTON_RMASK, Button3, Button3Mask},
};

// The release the display would have sent the window, had it still held the mouse.
void SendRelease(Display* display, Window window, Window root, unsigned int button, unsigned int state, int x, int y,
                 int rootX, int rootY) {
  XEvent release{};
  release.xbutton.type = ButtonRelease;
  release.xbutton.display = display;
  release.xbutton.window = window;
  release.xbutton.root = root;
  release.xbutton.subwindow = None;
  release.xbutton.time = CurrentTime;
  release.xbutton.x = x;
  release.xbutton.y = y;
  release.xbutton.x_root = rootX;
  release.xbutton.y_root = rootY;
  // X reports the state from just before the event, so the button being released must still be set
  // in it.
  release.xbutton.state = state;
  release.xbutton.button = button;
  release.xbutton.same_screen = True;
  XSendEvent(display, window, False, ButtonReleaseMask, &release);
}

}  // namespace
#endif

void HoldPointerForHeldButtons(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  // SDL_GetWindowWMInfo fails unless the version is filled in beforehand.
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  // SDL lets go of the grab when it takes the last release, so a grab is taken only while it
  // counts a button as held: one taken after it let go would hold the mouse from every other
  // program until the next click here.
  const Uint32 held = SDL_GetMouseState(nullptr, nullptr);
  if ((held & (SDL_BUTTON_LMASK | SDL_BUTTON_MMASK | SDL_BUTTON_RMASK)) == 0) return;
  Display* display = info.info.x11.display;
  const Window xwindow = info.info.x11.window;
  // The events SDL asks for when it holds the mouse itself.
  const unsigned int events = ButtonPressMask | ButtonReleaseMask | PointerMotionMask | FocusChangeMask;
  // The grab comes before the query: a release after it arrives through the grab, and one before
  // it shows in the queried state. The other way round, a release between the two calls could be
  // lost.
  XGrabPointer(display, xwindow, False, events, GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
  Window root = None;
  Window child = None;
  int rootX = 0, rootY = 0, x = 0, y = 0;
  unsigned int state = 0;
  if (!XQueryPointer(display, xwindow, &root, &child, &rootX, &rootY, &x, &y, &state)) return;  // the release comes through the grab
  // Starts from the buttons X holds and adds those only SDL holds. With left and right missed and
  // state 0 it is 0x500: the left release carries 0x500, the right one 0x400.
  unsigned int stillHeld = state;
  for (const HeldButton& button : kHeldButtons)
    if ((held & button.sdlMask) && !(state & button.displayMask)) stillHeld |= button.displayMask;
  for (const HeldButton& button : kHeldButtons) {
    if (!(held & button.sdlMask) || (state & button.displayMask)) continue;
    SendRelease(display, xwindow, root, button.button, stillHeld, x, y, rootX, rootY);
    stillHeld &= ~button.displayMask;
  }
  // XSendEvent only queues its request in Xlib's buffer; this pushes the releases out now.
  XFlush(display);
#else
  (void)window;
#endif
}

bool DisplayWindowPlace(SDL_Window* window, int& x, int& y, int& width, int& height) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  Display* display = info.info.x11.display;
  const Window xwindow = info.info.x11.window;
  Window root = None;
  int left = 0, top = 0;
  unsigned int w = 0, h = 0, border = 0, depth = 0;
  // X gives left and top relative to the parent, which may be a window manager's frame, so only
  // the root and the size are used.
  if (!XGetGeometry(display, xwindow, &root, &left, &top, &w, &h, &border, &depth)) return false;
  Window child = None;
  // Translating the window's own (0, 0) to the root gives its desktop position whatever its parent
  // is.
  if (!XTranslateCoordinates(display, xwindow, root, 0, 0, &x, &y, &child)) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
#else
  (void)window;
  (void)x;
  (void)y;
  (void)width;
  (void)height;
  return false;
#endif
}

}  // namespace platform::presenter

namespace platform::presenter {

bool DisplayLeftButtonHeld(SDL_Window* window, bool& held) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  Window root = 0;
  Window child = 0;
  int rootX = 0, rootY = 0, x = 0, y = 0;
  unsigned int state = 0;
  // XQueryPointer returns False when the pointer is on another X screen; held is then left alone
  // and CInputTranslator::LeftButtonHeld falls back on its own button count.
  if (!XQueryPointer(info.info.x11.display, info.info.x11.window, &root, &child, &rootX, &rootY, &x, &y, &state))
    return false;
  held = (state & Button1Mask) != 0;
  return true;
#else
  (void)window;
  (void)held;
  return false;
#endif
}

}  // namespace platform::presenter
