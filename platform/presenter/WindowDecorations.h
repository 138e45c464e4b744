// The layer draws every window's frame and caption itself: the display's window manager is
// asked for none, in the way a manager that starts after the program reads too.
#pragma once

struct SDL_Window;

namespace platform::presenter {

// Sets the window's Motif decoration hints (no decorations) and its window type (a popup
// menu or a normal window) as properties on the display's window, before it is mapped.
void AskForNoDecorations(SDL_Window* window, bool popup);

// Gives the display the window's title (UTF-8). Besides the title a manager reads first, the
// older WM_NAME / WM_ICON_NAME pair is set as UTF-8 text too: left to the library it would
// carry the UTF-8 bytes labelled as Latin-1, which every reader shows garbled.
void TitleWindow(SDL_Window* window, const char* utf8Title);

}  // namespace platform::presenter
