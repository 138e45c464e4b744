// Small helpers the layer's controls share (the common dialogs' own controls in
// platform/framework too); not for use above platform/.
#pragma once

#include <string>

#include "platform/ui/Window.h"

namespace platform::ui {

// WM_COMMAND with the control's id and a notification code, to its parent.
void NotifyParent(HWND control, WORD code);
// The control's state, made on first use.
template <class State>
State& StateOf(HWND hwnd) {
  auto* state = static_cast<State*>(GetControlState(hwnd));
  if (!state) {
    state = new State;
    SetControlState(hwnd, state);
  }
  return *state;
}
// Copies text into a caller's buffer of `size` bytes (WM_GETTEXT rules); returns the bytes
// copied, never cutting a double-byte character in two.
LRESULT CopyText(const std::string& text, WPARAM size, LPARAM buffer);

}  // namespace platform::ui
