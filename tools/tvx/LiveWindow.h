// The --show switch of the rendering subcommands: the window on a real display, answering a
// person's input until it is closed.
#pragma once

#include "platform/ui/WindowTypes.h"

// Starts the display; false, with the reason on stderr, when there is none.
bool OpenLiveDisplay();
// Runs the window's messages (dialog keys included) until it is destroyed or Escape is
// pressed in it, then lets the display go. With `preTranslate`, each message first passes
// the windows' own pre-translation step, as the editor's message loop does.
void RunUntilClosed(HWND window, bool preTranslate = false);
