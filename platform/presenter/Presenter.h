// The presenter: the layer's top-level windows, popups, drop-down lists and modal dialogs
// shown as windows on a real display, and the person's mouse, keyboard and text input fed
// back as the layer's input.
//
// It runs on the thread that runs the windows' message loop: that thread's message
// retrieval pumps the display's events (PresenterHooks.h), so every loop, modal ones too,
// keeps the display alive. Without a display everything runs headless, as before.
#pragma once

#include <cstdint>

#include "platform/ui/WindowTypes.h"

namespace platform::presenter {

// A display is there (DISPLAY or WAYLAND_DISPLAY) and TAVOLEX_NO_WINDOWS is not set.
bool DisplayWanted();
// Starts the presenter on the calling thread when a display is wanted and opens; false
// (with a line on stderr when the display would not open) leaves the layer headless.
bool StartPresenter();
// Starts it on a named video driver whatever the environment says ("offscreen" for tests).
bool StartPresenterOnDriver(const char* videoDriver);
void StopPresenter();
bool PresenterRunning();
// Takes the display's events and shows what changed; the message loops call it themselves.
void PumpPresenter();
// The display's id of the window showing a top-level window, 0 while it does not show.
std::uint32_t PresentedWindowId(HWND hwnd);
// Whether keys typed on the display now reach the program: the X server's keyboard is with
// one of its windows. True without a presenter and on other drivers, which are not asked.
bool PresenterHasKeyboard();
// Where the display's input method was last told the caret is: the focus window's caret in
// the coordinates of its top-level window's display window (empty before any caret).
RECT PresentedTextInputRect();

}  // namespace platform::presenter
