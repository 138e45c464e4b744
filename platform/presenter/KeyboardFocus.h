// The display's keyboard focus among the program's windows. A window manager gives the
// keyboard to the window a person clicks and back to a window whose dialog closed; without
// one, the display leaves it where it was put last, and when that window closes it goes
// nowhere: no window of any program hears a key until one takes it. The program then does
// for its own windows what a manager would.
#pragma once

#include <vector>

struct SDL_Window;

namespace platform::presenter {

// Whether a window manager runs on the window's display now (one may start or end at any
// time, so this is asked anew).
bool WindowManagerRuns(SDL_Window* window);
// Whether the display's keyboard is with `window`.
bool HoldsKeyboard(SDL_Window* window);
// Whether the keyboard is with no program's window (nowhere, the desktop's root, or the
// window under the pointer) or with one of `ours`: taking it then takes it from no one.
bool KeyboardFree(SDL_Window* window, const std::vector<SDL_Window*>& ours);
// Whether the display's keyboard is with one of `ours` now, as the display says (SDL learns
// of a focus change only a while later, at a later event).
bool KeyboardWithOneOf(const std::vector<SDL_Window*>& ours);
// Gives `window` the keyboard without a manager; under one, asks the manager to activate it.
void TakeKeyboard(SDL_Window* window);

}  // namespace platform::presenter
