// The warning sound: rung by the presenter's bell, silent without one.
#pragma once

#include "platform/ui/WindowTypes.h"

BOOL MessageBeep(UINT type);

namespace platform::ui {
// Who hears the beeps (the presenter, or a test); returns the previous listener.
using BeepListener = void (*)(UINT type);
BeepListener SetBeepListener(BeepListener listener);
}  // namespace platform::ui
