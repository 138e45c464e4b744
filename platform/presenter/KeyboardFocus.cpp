#include "platform/presenter/KeyboardFocus.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>  // last: it brings Xlib's macros

#include <algorithm>

namespace platform::presenter {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

struct XWindowOf {
  Display* display = nullptr;
  Window window = 0;
};

bool XWindowFor(SDL_Window* window, XWindowOf& found) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  found = XWindowOf{info.info.x11.display, info.info.x11.window};
  return true;
}

// The window a manager names on the root as its own. A manager that ended leaves the name
// behind: the window must still be one of the root's children (asking the window itself
// would be an error that ends the program when it is gone).
Window SupportingWindow(Display* display, Window root) {
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return 0;
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, root, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) !=
      Success)
    return 0;
  Window named = 0;
  if (data && type == XA_WINDOW && format == 32 && count == 1) named = *reinterpret_cast<Window*>(data);
  if (data) XFree(data);
  return named;
}

bool IsChildOf(Display* display, Window root, Window window) {
  Window rootReturn = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, root, &rootReturn, &parent, &children, &count)) return false;
  const bool found = std::find(children, children + count, window) != children + count;
  if (children) XFree(children);
  return found;
}

Window FocusOf(Display* display) {
  Window focus = None;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  return focus;
}

}  // namespace

bool WindowManagerRuns(SDL_Window* window) {
  XWindowOf x;
  if (!XWindowFor(window, x)) return false;
  const Window root = DefaultRootWindow(x.display);
  const Window named = SupportingWindow(x.display, root);
  return named != 0 && IsChildOf(x.display, root, named);
}

bool HoldsKeyboard(SDL_Window* window) {
  XWindowOf x;
  return XWindowFor(window, x) && FocusOf(x.display) == x.window;
}

bool KeyboardFree(SDL_Window* window, const std::vector<SDL_Window*>& ours) {
  XWindowOf x;
  if (!XWindowFor(window, x)) return false;
  const Window focus = FocusOf(x.display);
  if (focus == None || focus == PointerRoot || focus == DefaultRootWindow(x.display)) return true;
  return std::any_of(ours.begin(), ours.end(), [&](SDL_Window* own) {
    XWindowOf other;
    return XWindowFor(own, other) && other.window == focus;
  });
}

bool KeyboardWithOneOf(const std::vector<SDL_Window*>& ours) {
  XWindowOf x;
  if (ours.empty() || !XWindowFor(ours.front(), x)) return false;
  const Window focus = FocusOf(x.display);
  return std::any_of(ours.begin(), ours.end(), [&](SDL_Window* own) {
    XWindowOf other;
    return XWindowFor(own, other) && other.window == focus;
  });
}

void TakeKeyboard(SDL_Window* window) {
  XWindowOf x;
  if (!XWindowFor(window, x)) return;
  if (!WindowManagerRuns(window)) {
    // Should this window close in its turn, the keyboard goes back to the desktop, whose
    // window under the pointer then has it, and not nowhere.
    XSetInputFocus(x.display, x.window, RevertToPointerRoot, CurrentTime);
    XFlush(x.display);
    return;
  }
  // A manager decides which window is active: it is asked, as a program asks for its own
  // window to come forward.
  XEvent ask{};
  ask.xclient.type = ClientMessage;
  ask.xclient.window = x.window;
  ask.xclient.message_type = XInternAtom(x.display, "_NET_ACTIVE_WINDOW", False);
  ask.xclient.format = 32;
  ask.xclient.data.l[0] = 1;  // a program's own request
  ask.xclient.data.l[1] = CurrentTime;
  XSendEvent(x.display, DefaultRootWindow(x.display), False, SubstructureRedirectMask | SubstructureNotifyMask, &ask);
  XFlush(x.display);
}

#else

bool WindowManagerRuns(SDL_Window*) { return true; }
bool HoldsKeyboard(SDL_Window*) { return true; }
bool KeyboardFree(SDL_Window*, const std::vector<SDL_Window*>&) { return false; }
bool KeyboardWithOneOf(const std::vector<SDL_Window*>&) { return true; }
void TakeKeyboard(SDL_Window*) {}

#endif

}  // namespace platform::presenter
