#include "platform/presenter/Presenter.h"

#include <SDL2/SDL.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include "platform/presenter/DisplayButtonEvent.h"
#include "platform/presenter/DisplayLayout.h"
#include "platform/presenter/InputTranslator.h"
#include "platform/presenter/PresentedWindows.h"
#include "platform/presenter/SystemClipboard.h"
#include "platform/presenter/SystemCursors.h"
#include "platform/presenter/X11Clipboard.h"
#include "platform/presenter/X11Desktop.h"
#include "platform/presenter/X11DisplayLoss.h"
#include "platform/ui/Caret.h"
#include "platform/ui/Input.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/PresenterHooks.h"
#include "platform/ui/ScreenCapture.h"
#include "platform/ui/Window.h"
#include "platform/win/Ime.h"
#include "platform/win/Thread.h"

namespace platform::presenter {

namespace {

struct PresenterState {
  DWORD thread = 0;
  CPresentedWindows windows;
  CInputTranslator input{windows};
  CSystemCursors cursors;
  CSystemClipboard clipboard;
  bool textInput = false;
  bool quitAsked = false;
  bool quitPending = false;  // asked, but no window could be closed yet
  RECT caretRect{};  // the text input rectangle given to the display, in its window
};

std::atomic<PresenterState*> g_presenter{nullptr};

bool EnvironmentSet(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

PresenterState* OnPresenterThread() {
  PresenterState* state = g_presenter.load();
  return state && state->thread == GetCurrentThreadId() ? state : nullptr;
}

void OnPictureChanging(HWND hwnd, const RECT& windowRect) {
  if (PresenterState* state = g_presenter.load()) state->windows.MarkChanging(hwnd, windowRect);
}

// The desktop's pixels under a rectangle of the layer's screen, on the presenter's thread.
std::shared_ptr<CSurface> ReadDesktopUnderLayer(const RECT& area) {
  PresenterState* state = OnPresenterThread();
  if (!state) return nullptr;
  const POINT origin = state->windows.DisplayOrigin();
  return ReadX11Desktop(RECT{area.left + origin.x, area.top + origin.y, area.right + origin.x, area.bottom + origin.y});
}

void OnCaptionPressed(HWND hwnd, POINT screen) {
  if (PresenterState* state = OnPresenterThread()) state->input.BeginCaptionMove(GetAncestor(hwnd, GA_ROOT), screen);
}

void PumpHook() { PumpPresenter(); }

void TakeDisplayLayout(PresenterState& state) {
  const DisplayLayout layout = ReadDisplayLayout();
  if (layout.monitors.empty() || !platform::SetDisplay(layout.monitors)) return;
  state.windows.SetDisplayOrigin(layout.origin);
}

// Text input (and with it the input method) is on while the focus window wants it; number
// fields take their input method away (ImmAssociateContext with none) and type by keys.
void FollowTextInput(PresenterState& state) {
  const HWND focus = GetFocus();
  const HIMC context = focus ? ImmGetContext(focus) : nullptr;
  if (context) ImmReleaseContext(focus, context);
  const bool wanted = context != nullptr;
  if (wanted == state.textInput) return;
  state.textInput = wanted;
  if (wanted)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
  platform::ui::SetCharactersFromTextInput(wanted);
}

// The display turns SIGINT and SIGTERM into a quit event: the session asks the program to
// end. A program that answers the session itself keeps its work and ends, from inside any
// modal loop, since this pump runs in every one. Otherwise the first closes the program as a
// person's close would, so that it saves what it must and ends within moments; the signals
// then act as they do without the display, so a second one ends the program at once. While
// the program starts (a splash over a main window not yet shown) there is nothing to close:
// the request holds until there is.
void AnswerQuit(PresenterState& state) {
  if (state.quitAsked) return;
  state.quitAsked = true;
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  if (platform::ui::AnswerSessionEnd()) return;
  state.quitPending = !platform::ui::CloseProgramAsAPerson();
}

void FollowPendingQuit(PresenterState& state) {
  if (state.quitPending) state.quitPending = !platform::ui::CloseProgramAsAPerson();
}

// The caret of the focus window is where the input method opens its candidates.
void FollowCaret(PresenterState& state) {
  if (!state.textInput) return;
  const HWND focus = GetFocus();
  POINT caret{};
  int height = 0;
  if (!focus || !platform::ui::CaretOfWindow(focus, caret, height)) return;
  RECT place{};
  if (!GetWindowRect(GetAncestor(focus, GA_ROOT), &place)) return;
  ClientToScreen(focus, &caret);
  const RECT rect{caret.x - place.left, caret.y - place.top, caret.x - place.left + 1, caret.y - place.top + height};
  if (rect.left == state.caretRect.left && rect.top == state.caretRect.top && rect.bottom == state.caretRect.bottom)
    return;
  state.caretRect = rect;
  SDL_Rect shown{rect.left, rect.top, 1, height};
  SDL_SetTextInputRect(&shown);
}

bool IsHeadlessDriver(const char* driver) {
  return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

bool IsX11Driver(const char* driver) { return driver && std::strcmp(driver, "x11") == 0; }

// X gives every window a picture of its own that the program writes into (shared memory),
// the quickest way there. Other drivers (Wayland) have none: their windows' pictures go
// through a texture the display's renderer draws, which SDL makes when it is not forbidden.
// The hint is read at the first window's picture, so it is set before any window shows.
void UsePicturePath(const char* driver) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, IsX11Driver(driver) || IsHeadlessDriver(driver) ? "0" : nullptr);
}

}  // namespace

bool DisplayWanted() {
  return (EnvironmentSet("DISPLAY") || EnvironmentSet("WAYLAND_DISPLAY")) && !std::getenv("TAVOLEX_NO_WINDOWS");
}

bool StartPresenter() { return DisplayWanted() && StartPresenterOnDriver(nullptr); }

bool StartPresenterOnDriver(const char* videoDriver) {
  if (g_presenter.load()) return true;
  // Without a driver named here, an earlier start's choice does not carry over: the
  // environment's (SDL_VIDEODRIVER) or SDL's own applies.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, videoDriver);
  // The input method draws its own composition window; the committed text comes as text.
  SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
  // A click into an inactive window activates it and clicks, as on the desktop platform.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // The layer draws every frame itself: on Wayland no decoration library is wanted (without
  // its plug-ins it fails inside SDL's event handling).
  SDL_SetHint(SDL_HINT_VIDEO_WAYLAND_ALLOW_LIBDECOR, "0");
  // Which path the pictures take is chosen once the driver is known (UsePicturePath).
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, nullptr);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "tavolex: no display (%s); running without windows\n", SDL_GetError());
    SDL_Quit();  // what the attempt started (the session bus) goes again
    return false;
  }
  // When the display does not open, SDL falls back on a driver that draws into memory: no
  // person sees those windows, and nothing of the clipboard leaves the process. Unless that
  // was asked for, it is no display.
  if (!SDL_GetHint(SDL_HINT_VIDEODRIVER) && IsHeadlessDriver(SDL_GetCurrentVideoDriver())) {
    std::fprintf(stderr, "tavolex: no display (%s would not open); running without windows\n",
                 EnvironmentSet("DISPLAY") ? std::getenv("DISPLAY") : "the display");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
    return false;
  }
  UsePicturePath(SDL_GetCurrentVideoDriver());
  auto state = std::make_unique<PresenterState>();
  state->thread = GetCurrentThreadId();
  TakeDisplayLayout(*state);
  // Only X says where the mouse is on the whole desktop; elsewhere a window knows the mouse
  // within itself alone.
  state->input.SetGlobalMouseKnown(IsX11Driver(SDL_GetCurrentVideoDriver()));
  SDL_StopTextInput();
  // On X the selection has a connection of its own; Wayland keeps SDL's text clipboard.
  if (const char* driver = SDL_GetCurrentVideoDriver(); driver && std::strcmp(driver, "x11") == 0) {
    WatchDisplayLoss();
    state->clipboard.UseDisplaySelection(CX11Clipboard::Open());
    ListenToDisplayEvents();
    state->input.SetDisplayEventsKnown(true);
    platform::ui::SetDesktopReader(&ReadDesktopUnderLayer);
  }
  state->clipboard.Refresh();
  g_presenter.store(state.release());
  platform::ui::SetPictureObserver(&OnPictureChanging);
  platform::ui::SetCaptionDragHandler(&OnCaptionPressed);
  platform::ui::SetClipboardSeam(&g_presenter.load()->clipboard);
  platform::ui::SetPresenterAttached(true);
  platform::ui::SetEventPump(GetCurrentThreadId(), &PumpHook);
  return true;
}

void StopPresenter() {
  PresenterState* state = OnPresenterThread();
  if (!state) return;
  platform::ui::SetEventPump(0, nullptr);
  platform::ui::SetDesktopReader(nullptr);
  platform::ui::SetPresenterAttached(false);
  platform::ui::SetClipboardSeam(nullptr);
  platform::ui::SetCaptionDragHandler(nullptr);
  platform::ui::SetPictureObserver(nullptr);
  platform::ui::SetCharactersFromTextInput(false);
  g_presenter.store(nullptr);
  delete state;
  platform::ResetDisplay();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_Quit();
}

bool PresenterRunning() { return g_presenter.load() != nullptr; }

void PumpPresenter() {
  PresenterState* state = OnPresenterThread();
  if (!state) return;
  state->clipboard.Publish();
  bool displaysChanged = false;
  bool clipboardChanged = false;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_DISPLAYEVENT) displaysChanged = true;
    if (event.type == SDL_CLIPBOARDUPDATE) clipboardChanged = true;
    // Text copied in another program is taken when one of our windows comes forward.
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) clipboardChanged = true;
    if (event.type == SDL_QUIT) AnswerQuit(*state);
    state->input.Translate(event);
  }
  FollowPendingQuit(*state);
  state->input.DeactivateIfFocusLeft();
  if (displaysChanged) TakeDisplayLayout(*state);
  if (clipboardChanged) state->clipboard.Refresh();
  state->windows.Synchronise();
  // A manager started after the windows showed says how wide its frame round them is once it
  // has taken them over; a maximised window then leaves it room on the screen.
  if (const std::optional<RECT> frame = state->windows.ManagerFrame()) platform::ui::SetManagerFrameExtents(*frame);
  FollowTextInput(*state);
  FollowCaret(*state);
  state->cursors.Follow();
}

RECT PresentedTextInputRect() {
  PresenterState* state = OnPresenterThread();
  return state ? state->caretRect : RECT{};
}

bool PresenterHasKeyboard() {
  PresenterState* state = OnPresenterThread();
  if (!state) return true;
  // Only X is asked; under the offscreen driver of the tests nothing but the program types.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) return true;
  return state->windows.HaveKeyboard();
}

std::uint32_t PresentedWindowId(HWND hwnd) {
  PresenterState* state = OnPresenterThread();
  return state ? state->windows.DisplayIdOf(hwnd) : 0;
}

}  // namespace platform::presenter
