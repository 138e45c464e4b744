/*
 * Passes beeps to one process-wide listener, loaded once per beep so that clearing it meanwhile
 * cannot lead to a null call.
 */
#include "platform/ui/Beep.h"

#include <atomic>

namespace {
std::atomic<platform::ui::BeepListener> g_listener{nullptr};
}  // namespace

BOOL MessageBeep(UINT type) {
  if (const platform::ui::BeepListener listener = g_listener.load()) listener(type);
  return TRUE;
}

namespace platform::ui {
BeepListener SetBeepListener(BeepListener listener) { return g_listener.exchange(listener); }
}  // namespace platform::ui
