// Keyboard focus, mouse capture, activation of top-level windows, the key and button
// state, and the injection of mouse and keyboard input.
//
// Input enters through platform::ui::InjectMouse / InjectKey / InjectCharacters: tests use
// them, and so will the presenter that shows windows on a real display. Mouse input goes to
// the window that has the capture, else to the window under the point; keys go to the focus
// window. Both arrive as input messages in the queue of the window's thread.
#pragma once

#include "platform/ui/WindowTypes.h"

constexpr UINT VK_LBUTTON = 0x01;
constexpr UINT VK_RBUTTON = 0x02;
constexpr UINT VK_MBUTTON = 0x04;
constexpr UINT VK_BACK = 0x08;
constexpr UINT VK_TAB = 0x09;
constexpr UINT VK_RETURN = 0x0D;
constexpr UINT VK_SHIFT = 0x10;
constexpr UINT VK_CONTROL = 0x11;
constexpr UINT VK_MENU = 0x12;
constexpr UINT VK_PAUSE = 0x13;
constexpr UINT VK_CAPITAL = 0x14;
constexpr UINT VK_ESCAPE = 0x1B;
constexpr UINT VK_SPACE = 0x20;
constexpr UINT VK_PRIOR = 0x21;
constexpr UINT VK_NEXT = 0x22;
constexpr UINT VK_END = 0x23;
constexpr UINT VK_HOME = 0x24;
constexpr UINT VK_LEFT = 0x25;
constexpr UINT VK_UP = 0x26;
constexpr UINT VK_RIGHT = 0x27;
constexpr UINT VK_DOWN = 0x28;
constexpr UINT VK_INSERT = 0x2D;
constexpr UINT VK_DELETE = 0x2E;
constexpr UINT VK_NUMPAD0 = 0x60;
constexpr UINT VK_NUMPAD9 = 0x69;
constexpr UINT VK_MULTIPLY = 0x6A;
constexpr UINT VK_ADD = 0x6B;
constexpr UINT VK_SUBTRACT = 0x6D;
constexpr UINT VK_DECIMAL = 0x6E;
constexpr UINT VK_DIVIDE = 0x6F;
constexpr UINT VK_F1 = 0x70;
constexpr UINT VK_F4 = 0x73;
constexpr UINT VK_F10 = 0x79;
constexpr UINT VK_F12 = 0x7B;
constexpr UINT VK_NUMLOCK = 0x90;
constexpr UINT VK_SCROLL = 0x91;
constexpr UINT VK_LSHIFT = 0xA0;
constexpr UINT VK_RSHIFT = 0xA1;
constexpr UINT VK_LCONTROL = 0xA2;
constexpr UINT VK_RCONTROL = 0xA3;
constexpr UINT VK_LMENU = 0xA4;
constexpr UINT VK_RMENU = 0xA5;
constexpr UINT VK_OEM_1 = 0xBA;
constexpr UINT VK_OEM_PLUS = 0xBB;
constexpr UINT VK_OEM_COMMA = 0xBC;
constexpr UINT VK_OEM_MINUS = 0xBD;
constexpr UINT VK_OEM_PERIOD = 0xBE;
constexpr UINT VK_OEM_2 = 0xBF;
constexpr UINT VK_OEM_3 = 0xC0;
constexpr UINT VK_OEM_4 = 0xDB;
constexpr UINT VK_OEM_5 = 0xDC;
constexpr UINT VK_OEM_6 = 0xDD;
constexpr UINT VK_OEM_7 = 0xDE;

// Focus and activation belong to the calling thread, as on the desktop platform.
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND hwnd);
HWND GetForegroundWindow();
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();

// High bit: the key is down; low bit: toggled (Caps Lock on). VK_CONTROL, VK_SHIFT and
// VK_MENU follow either of their left and right keys. GetKeyState gives the keys as the
// calling thread's retrieved key messages left them (a handler sees the modifiers of its
// own key press); GetAsyncKeyState gives them as they are now.
SHORT GetKeyState(int virtualKey);
SHORT GetAsyncKeyState(int virtualKey);
BOOL GetCursorPos(LPPOINT point);
BOOL SetCursorPos(int x, int y);
// 500 ms; two clicks count as a double click within it and within 4×4 pixels.
UINT GetDoubleClickTime();

constexpr DWORD TME_HOVER = 0x00000001;
constexpr DWORD TME_LEAVE = 0x00000002;
constexpr DWORD TME_QUERY = 0x40000000;
constexpr DWORD TME_CANCEL = 0x80000000;
constexpr DWORD HOVER_DEFAULT = 0xFFFFFFFF;

struct TRACKMOUSEEVENT {
  DWORD cbSize;
  DWORD dwFlags;
  HWND hwndTrack;
  DWORD dwHoverTime;
};
using LPTRACKMOUSEEVENT = TRACKMOUSEEVENT*;

// WM_MOUSELEAVE once the mouse leaves the window; WM_MOUSEHOVER once it rests within the
// window for the hover time (400 ms by default). Each request is answered once.
BOOL TrackMouseEvent(LPTRACKMOUSEEVENT track);

namespace platform::ui {

enum class MouseAction { kMove, kLeftDown, kLeftUp, kRightDown, kRightUp, kMiddleDown, kMiddleUp, kWheel, kHorizontalWheel };

// Mouse input at a point on the screen; the wheel turns by `wheelDelta` (±120 a notch; the
// horizontal wheel positive to the right).
void InjectMouse(MouseAction action, POINT screen, int wheelDelta = 0);
// A move to the point, then the left button down and up there.
void InjectClick(POINT screen);
// A key goes down or up (TranslateMessage makes the characters of key presses).
void InjectKey(UINT virtualKey, bool down);
// A press and release of the key.
void InjectKeyPress(UINT virtualKey);
// Text typed through an input method: WM_CHAR for each byte in the ANSI code page.
void InjectCharacters(LPCSTR text);
// Text typed into a wide window: WM_CHAR for each UTF-16 unit (a surrogate pair as two).
void InjectWideCharacters(LPCWSTR text);
// The program loses the keyboard with Alt held (Alt+Tab): the release of Alt that the caller
// makes up next selects no menu bar.
void ForgetLoneMenuKey();
// A character given as its code point (WM_UNICHAR), for an ANSI window whose code page
// cannot hold it.
void InjectUnicodeCharacter(UINT codePoint);
// Releases every key and button and forgets the double-click history (between tests).
void ResetInputState();

}  // namespace platform::ui
