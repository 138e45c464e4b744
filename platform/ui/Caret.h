// The caret: one per thread, owned by one window, as the desktop platform keeps it. The
// controls draw their own caret; the layer keeps where it stands, so that the display's input
// method opens its composition and candidates there.
#pragma once

#include "platform/ui/WindowTypes.h"

// Makes `hwnd` the owner of the thread's caret (width × height pixels, the bitmap ignored),
// hidden until ShowCaret; a caret the thread had goes.
BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height);
BOOL DestroyCaret();
// In the owner's client coordinates.
BOOL SetCaretPos(int x, int y);
BOOL GetCaretPos(LPPOINT point);
// Hiding counts; the caret shows while the count is 0. Null means the thread's caret.
BOOL HideCaret(HWND hwnd);
BOOL ShowCaret(HWND hwnd);

namespace platform::ui {
// Where the thread's caret stands when `hwnd` owns it (client coordinates) and how tall it is.
bool CaretOfWindow(HWND hwnd, POINT& place, int& height);
}  // namespace platform::ui
