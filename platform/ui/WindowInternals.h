// Functions the window layer's own files share; not for use outside platform/ui.
#pragma once

#include <optional>

#include "platform/ui/WindowTypes.h"

// The desktop platform's extended style of a window that a click never activates; only the
// window layer's own popups (an open drop-down list) use it.
constexpr DWORD WS_EX_NOACTIVATE = 0x08000000;

namespace platform::ui {

class CWindowRecord;

// Calls the window's procedure on the calling thread (0 for a window that no longer exists).
LRESULT CallWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Whether `window` is a child, grandchild … of `ancestor`.
bool IsDescendant(HWND ancestor, HWND window);
// A window of the thread (within `filter` when given) that waits to be painted, or null.
HWND FindWindowToPaint(DWORD threadId, HWND filter);

// The window under a screen point for mouse input, with its WM_NCHITTEST answer.
HWND HitTestScreenPoint(POINT screen, LRESULT& hitCode);

// Keyboard input waits in the queue addressed to this marker and goes to the window that
// has the focus when the thread takes it, as on the desktop platform.
inline HWND KeyboardFocusMarker() { return reinterpret_cast<HWND>(static_cast<std::intptr_t>(-4)); }
// The window keyboard input goes to on the calling thread: the focus, else the active window.
HWND KeyboardFocusOfThread();

// Input state kept by Input.cpp.
void OnInputRetrieved(const MSG& message);
// A mouse message taken from the queue while a window of this thread holds the mouse goes to
// that window, in its client coordinates.
void AddressMouseInputToCapture(MSG& message);
POINT CurrentCursorPosition();
WPARAM CurrentMouseKeyFlags();
// A window is going away: it loses focus, capture, activation and mouse tracking.
void ForgetWindowInInput(HWND hwnd);
// Activation of top-level windows (WM_ACTIVATE) and what hiding a window takes from it.
void ActivateWindow(HWND hwnd);
void OnWindowHidden(HWND hwnd);

// WM_WINDOWPOSCHANGED flags of our own: the client area kept its size / its place.
constexpr UINT SWP_NOCLIENTSIZE = 0x0800;
constexpr UINT SWP_NOCLIENTMOVE = 0x1000;

// DefWindowProc's WM_SETTEXT, WM_GETTEXT and WM_GETTEXTLENGTH.
LRESULT DefaultTextMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Moves a window to the top of its siblings (activation), without messages.
void BringToTop(HWND hwnd);
// The hover time of TrackMouseEvent has passed and WM_MOUSEHOVER went out.
void OnHoverDelivered(HWND hwnd);
// Alt or F10 went down and reached its window's default handling (no accelerator took it).
void MarkLoneMenuKey(UINT key);
// Whether that key is the one marked, with no other key or button after it, as its release
// selects the menu bar; asking forgets it.
bool TakeLoneMenuKey(UINT key);
// The character that a key press types with the keys now held, or 0 (TranslateMessage).
UINT CharacterForKeyMessage(UINT virtualKey);

// Geometry under the table's lock (WindowGeometry.cpp).
POINT ClientOriginOnScreenLocked(const CWindowRecord& window);
RECT WindowRectOnScreenLocked(const CWindowRecord& window);
// Sends WM_NCCALCSIZE and keeps the client rectangle the window's procedure answers.
void CalculateClientRect(HWND hwnd);
// The width of the sizing border of a WS_THICKFRAME window.
int SizingFrameWidth();
// The client rectangle that the default frame of these styles leaves inside `window`.
RECT DefaultClientRect(DWORD style, DWORD exStyle, const RECT& window);

// DefWindowProc's painting: the frame (WM_NCPAINT), the class background (WM_ERASEBKGND)
// and the default colours of controls (WM_CTLCOLOR*) (DefaultPaint.cpp).
// `active` says how the caption shows; without it, as the window's activation is now.
void PaintDefaultFrame(HWND hwnd, std::optional<bool> active = std::nullopt);
LRESULT EraseWithClassBackground(HWND hwnd, HDC dc);
LRESULT DefaultControlColors(HDC dc, UINT message);

}  // namespace platform::ui
