// The few places where a presenter that shows the windows on a real display joins the
// window layer. Headless none of them is set and the layer runs on its own.
#pragma once

#include "platform/ui/WindowTypes.h"

namespace platform::ui {

// Called on the pump's thread each time it looks at its message queue and, while it waits
// for a message, at least every kEventPumpInterval milliseconds: the presenter takes the
// display's events there, so every message loop (modal ones too) keeps the display alive.
// Never called again while it runs. A null pump or thread 0 removes it.
using EventPump = void (*)();
constexpr DWORD kEventPumpInterval = 10;
void SetEventPump(DWORD threadId, EventPump pump);
// Runs the pump when the calling thread is the pump's thread (MessageQueue.cpp).
void RunEventPump();
bool HasEventPump();

// A DC was made on a window's picture: the rectangle (window coordinates, frame included)
// may be drawn on from now.
using PictureObserver = void (*)(HWND hwnd, const RECT& windowRect);
void SetPictureObserver(PictureObserver observer);
void NotifyPictureChanging(HWND hwnd, const RECT& windowRect);

// A press on a window's caption (WM_NCLBUTTONDOWN with HTCAPTION) reached DefWindowProc:
// the presenter moves the window with the mouse until the button goes up.
using CaptionDragHandler = void (*)(HWND hwnd, POINT screen);
void SetCaptionDragHandler(CaptionDragHandler handler);
void NotifyCaptionPressed(HWND hwnd, POINT screen);

// The frame a window manager reports it draws round the top-level windows (its left, top,
// right and bottom widths in the rectangle's fields; all 0 without a manager, or with one that
// draws none): a maximised window leaves room for it, so that the manager's frame and the
// window together fill the screen and nothing of the window is pushed off it. Windows
// maximised when it changes are fitted again.
void SetManagerFrameExtents(const RECT& extents);
RECT ManagerFrameExtents();

// The sizes a window manager may give a sizable top-level window with its own border: at
// least what the layer's own sizing drag keeps, at most the screen. False for a window of
// fixed size (no WS_THICKFRAME), which keeps the size the layer gives it.
bool SizingLimits(HWND hwnd, SIZE& smallest, SIZE& largest);

// While a display's text input is on, it types the printable characters (InjectCharacters)
// and TranslateMessage makes only the others: Return, Backspace, Tab, Escape, Ctrl+letters
// and the characters of Alt combinations.
void SetCharactersFromTextInput(bool on);
bool CharactersFromTextInput();

}  // namespace platform::ui
