// Where the display itself says a mouse button went down or up. SDL hands on a press or a
// release at the last place it saw the mouse move, and the mouse can be elsewhere in the
// window by then without a move being reported: the window grew or moved under a still
// mouse, or a move beyond the window's old edge was dropped while it was being sized. The
// display's own event carries the place on the desktop at the moment of the press.
#pragma once

union SDL_Event;
struct SDL_Window;

namespace platform::presenter {

// The modifier keys the display says were held when one of its own events happened.
struct DisplayModifiers {
  bool shift = false;
  bool control = false;
  bool alt = false;
};

struct DisplayButtonEvent {
  bool down = false;
  int button = 0;  // 1 left, 2 middle, 3 right, as SDL numbers them too
  int rootX = 0;   // on the display's whole desktop
  int rootY = 0;
  DisplayModifiers held;
};

// The display's own events come beside SDL's from now on (only where the display is X).
void ListenToDisplayEvents();
// The button event that one of the display's own events is; false for any other event.
bool DisplayButtonEventOf(const SDL_Event& event, DisplayButtonEvent& button);
// Where the mouse was on the desktop when it moved, if the display's own event is a move.
// Taken as the move comes, not when the program gets round to it: a busy program that reads
// the mouse as it is now would see every queued move of a drag at the drag's end, or beyond.
bool DisplayMotionEventOf(const SDL_Event& event, int& rootX, int& rootY);

// Whether one of the display's own events is a key going down or up, and if so whether that
// key is the layout's AltGr (the third level's shift, or the mode switch of older layouts):
// SDL names it the right Alt on every layout.
bool DisplayKeyEventOf(const SDL_Event& event, bool& altGr);

// Whether one of the display's own events says the mouse came into one of the windows.
bool DisplayEnterEventOf(const SDL_Event& event);
// While a button is held the mouse stays with the window that holds it, wherever it goes.
// SDL lets go of the display's pointer grab whenever the mouse comes into one of its windows,
// even while it holds the mouse for a press: a release beyond the window then goes to the
// desktop and never reaches the program (a corner drag goes on after the button went up, and
// SDL, still counting the button as held, drops the next press). The grab is taken again for
// `window`; a release that slipped past meanwhile is handed to the window as the display
// would have sent it.
void HoldPointerForHeldButtons(SDL_Window* window);
// Whether the display has the left button held now, asked of the display itself (SDL's own
// idea of it may be of before the last press). False where the display cannot say.
bool DisplayLeftButtonHeld(SDL_Window* window, bool& held);
// Where the display has the window now, on its desktop, with every request made of it so far
// carried out. SDL's own idea of the place follows the display's events, which come after the
// requests: while the window is sized quickly (a corner drag) an event of an earlier size
// arrives after a later size was asked for, and a window that followed it would go back to
// that size. False where the display cannot say (then SDL's idea is all there is).
bool DisplayWindowPlace(SDL_Window* window, int& x, int& y, int& width, int& height);

}  // namespace platform::presenter
