// The layer draws every window's frame and caption itself: the display's window manager is
// asked for none, in the way a manager that starts after the program reads too.
#pragma once

struct SDL_Window;

namespace platform::presenter {

// What a window is to the desktop, as a window manager reads it: a program's own window, a
// dialog or message box, a tool window (a floating bar), or one of the popups that show above
// everything without a frame (a menu, a drop-down list, a tool tip).
enum class WindowRole { kMain, kDialog, kTool, kMenu, kDropDown, kToolTip };

// Sets the window's Motif decoration hints (no decorations), its window type, the window that
// owns it (WM_TRANSIENT_FOR: a manager keeps it above that one and brings it forward with it)
// and, for a window that disables its owner until it is answered, the modal state: properties
// on the display's window, set before it is mapped.
void AskForNoDecorations(SDL_Window* window, WindowRole role, SDL_Window* owner, bool modal);

// Gives the display the window's title (UTF-8). Besides the title a manager reads first, the
// older WM_NAME / WM_ICON_NAME pair is set as UTF-8 text too: left to the library it would
// carry the UTF-8 bytes labelled as Latin-1, which every reader shows garbled.
void TitleWindow(SDL_Window* window, const char* utf8Title);

// A window manager that moves windows itself is asked to move `window` with the mouse from
// the press of the left button at (rootX, rootY) on the desktop: the manager takes the mouse
// until the button goes up, and tells the window's new place as it moves it. False where no
// manager runs that takes such a request (the program then moves its window itself).
bool AskManagerToMove(SDL_Window* window, int rootX, int rootY);

}  // namespace platform::presenter
