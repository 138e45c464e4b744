// Layered windows: a top-level window with WS_EX_LAYERED shows with a constant opacity
// (LWA_ALPHA). The presenter gives the opacity to the window on the display.
#pragma once

#include "platform/ui/WindowTypes.h"

constexpr DWORD LWA_COLORKEY = 0x00000001;
constexpr DWORD LWA_ALPHA = 0x00000002;

// Fails (ERROR_INVALID_PARAMETER) for a window without WS_EX_LAYERED or for other flags.
BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF colorKey, BYTE alpha, DWORD flags);
BOOL GetLayeredWindowAttributes(HWND hwnd, COLORREF* colorKey, BYTE* alpha, DWORD* flags);
