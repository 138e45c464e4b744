// The input method context of a window: whether text input goes through the input method
// (composition of Chinese characters) or straight to the window. Number fields switch it off
// while they have focus. The presenter reads the state when it routes keyboard input.
#pragma once

#include "platform/win/WinTypes.h"

TAVOLEX_DECLARE_HANDLE(HIMC);

// A context for a window (null for a null window); released with ImmReleaseContext.
HIMC ImmGetContext(HWND window);
BOOL ImmReleaseContext(HWND window, HIMC context);
BOOL ImmGetOpenStatus(HIMC context);
BOOL ImmSetOpenStatus(HIMC context, BOOL open);
// Gives the window another context (null: none, so no input method composes into it) and
// returns the one it had.
HIMC ImmAssociateContext(HWND window, HIMC context);

namespace platform {
// Whether the window's input method is open; closed until opened.
bool IsImeOpen(HWND window);
}  // namespace platform
