#include "platform/presenter/WindowDecorations.h"

#include <SDL2/SDL.h>

#include "platform/presenter/KeyboardFocus.h"
#include <SDL2/SDL_syswm.h>  // last: it brings Xlib's macros

namespace platform::presenter {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// The Motif hints' five fields; only the decorations are set, to none.
struct MotifHints {
  unsigned long flags;
  unsigned long functions;
  unsigned long decorations;
  long inputMode;
  unsigned long status;
};
constexpr unsigned long kMotifHintsDecorations = 1UL << 1;

const char* WindowTypeName(WindowRole role) {
  switch (role) {
    case WindowRole::kDialog: return "_NET_WM_WINDOW_TYPE_DIALOG";
    case WindowRole::kTool: return "_NET_WM_WINDOW_TYPE_UTILITY";
    case WindowRole::kMenu: return "_NET_WM_WINDOW_TYPE_POPUP_MENU";
    case WindowRole::kDropDown: return "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU";
    case WindowRole::kToolTip: return "_NET_WM_WINDOW_TYPE_TOOLTIP";
    case WindowRole::kMain: break;
  }
  return "_NET_WM_WINDOW_TYPE_NORMAL";
}

}  // namespace
#endif

void AskForNoDecorations(SDL_Window* window, WindowRole role, SDL_Window* owner, bool modal) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  const Window xwindow = info.info.x11.window;
  // The atoms are made when missing: on a display without a window manager they may not exist
  // yet, and a hint not set now is not read by a manager that starts later.
  const Atom motif = XInternAtom(display, "_MOTIF_WM_HINTS", False);
  MotifHints hints{kMotifHintsDecorations, 0, 0, 0, 0};
  XChangeProperty(display, xwindow, motif, motif, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&hints), 5);
  const Atom type = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
  Atom kind = XInternAtom(display, WindowTypeName(role), False);
  XChangeProperty(display, xwindow, type, XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&kind), 1);
  SDL_SysWMinfo ownerInfo;
  SDL_VERSION(&ownerInfo.version);
  if (owner && SDL_GetWindowWMInfo(owner, &ownerInfo) && ownerInfo.subsystem == SDL_SYSWM_X11) {
    Window ownerWindow = ownerInfo.info.x11.window;
    XChangeProperty(display, xwindow, XA_WM_TRANSIENT_FOR, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&ownerWindow), 1);
  }
  if (modal) {
    // Before the window is mapped its state is a property the manager reads as it maps it.
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    Atom modalState = XInternAtom(display, "_NET_WM_STATE_MODAL", False);
    XChangeProperty(display, xwindow, state, XA_ATOM, 32, PropModeAppend, reinterpret_cast<unsigned char*>(&modalState),
                    1);
  }
  XFlush(display);
#else
  (void)window;
  (void)role;
  (void)owner;
  (void)modal;
#endif
}

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// Whether the manager named on the root window lists `request` among what it supports.
bool ManagerSupports(Display* display, Window root, Atom request) {
  const Atom supported = XInternAtom(display, "_NET_SUPPORTED", True);
  if (supported == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, root, supported, 0, 4096, False, XA_ATOM, &type, &format, &count, &after, &data) !=
          Success ||
      !data)
    return false;
  bool found = false;
  if (type == XA_ATOM && format == 32) {
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count && !found; ++i) found = atoms[i] == request;
  }
  XFree(data);
  return found;
}

}  // namespace
#endif

bool AskManagerToMove(SDL_Window* window, int rootX, int rootY) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  if (!WindowManagerRuns(window)) return false;
  Display* display = info.info.x11.display;
  const Window xwindow = info.info.x11.window;
  const Window root = DefaultRootWindow(display);
  const Atom moveResize = XInternAtom(display, "_NET_WM_MOVERESIZE", False);
  if (!ManagerSupports(display, root, moveResize)) return false;
  // The manager takes the mouse: the program lets go of it first.
  SDL_CaptureMouse(SDL_FALSE);
  XUngrabPointer(display, CurrentTime);
  constexpr long kMove = 8;
  constexpr long kLeftButton = 1;
  constexpr long kFromAnApplication = 1;
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = xwindow;
  request.xclient.message_type = moveResize;
  request.xclient.format = 32;
  request.xclient.data.l[0] = rootX;
  request.xclient.data.l[1] = rootY;
  request.xclient.data.l[2] = kMove;
  request.xclient.data.l[3] = kLeftButton;
  request.xclient.data.l[4] = kFromAnApplication;
  XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
  // The release goes to the manager now; the window hears it as if it had come, so that
  // nothing here counts the button as held (SDL would drop the next press as a repeat).
  XEvent release{};
  release.xbutton.type = ButtonRelease;
  release.xbutton.display = display;
  release.xbutton.window = xwindow;
  release.xbutton.root = root;
  release.xbutton.time = CurrentTime;
  release.xbutton.x_root = rootX;
  release.xbutton.y_root = rootY;
  int left = 0;
  int top = 0;
  SDL_GetWindowPosition(window, &left, &top);
  release.xbutton.x = rootX - left;
  release.xbutton.y = rootY - top;
  release.xbutton.state = Button1Mask;
  release.xbutton.button = Button1;
  release.xbutton.same_screen = True;
  XSendEvent(display, xwindow, False, ButtonReleaseMask, &release);
  XFlush(display);
  return true;
#else
  (void)window;
  (void)rootX;
  (void)rootY;
  return false;
#endif
}

void TitleWindow(SDL_Window* window, const char* utf8Title) {
  if (!window) return;
  SDL_SetWindowTitle(window, utf8Title);
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  const Window xwindow = info.info.x11.window;
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  const auto* bytes = reinterpret_cast<const unsigned char*>(utf8Title);
  const int length = static_cast<int>(SDL_strlen(utf8Title));
  XChangeProperty(display, xwindow, XA_WM_NAME, utf8, 8, PropModeReplace, bytes, length);
  XChangeProperty(display, xwindow, XA_WM_ICON_NAME, utf8, 8, PropModeReplace, bytes, length);
  XFlush(display);
#endif
}

}  // namespace platform::presenter
