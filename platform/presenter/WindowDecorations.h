// The layer draws every window's frame and caption itself: the display's window manager is
// asked for none, in the way a manager that starts after the program reads too.
#pragma once

struct SDL_Window;

namespace platform::presenter {

// Sets the window's Motif decoration hints (no decorations) and its window type (a popup
// menu or a normal window) as properties on the display's window, before it is mapped.
void AskForNoDecorations(SDL_Window* window, bool popup);

}  // namespace platform::presenter
