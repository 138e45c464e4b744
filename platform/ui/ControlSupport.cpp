/*
 * Sends control notifications to the parent and copies control text into callers' buffers.
 */
#include "platform/ui/ControlSupport.h"

#include <cstring>
#include <string>

#include "platform/ui/Message.h"
#include "platform/ui/WindowMessages.h"
#include "platform/win/CodePage.h"

namespace platform::ui {

void NotifyParent(HWND control, WORD code) {
  const HWND parent = GetParent(control);
  if (!parent) return;
  SendMessageA(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(control)), code),
               reinterpret_cast<LPARAM>(control));
}

LRESULT CopyText(const std::string& text, WPARAM size, LPARAM buffer) {
  char* out = reinterpret_cast<char*>(buffer);
  if (!out || size == 0) return 0;
  std::size_t count = 0;
  while (count < text.size() && count + 1 < size) {
    const bool lead = IsDBCSLeadByte(static_cast<BYTE>(text[count])) && count + 1 < text.size();
    const std::size_t step = lead ? 2 : 1;
    // Keeps room for the terminator: with size 3, a single-byte character followed by a
    // double-byte one, the second would need 1 + 2 + 1 bytes, so only the first is copied.
    if (count + step + 1 > size) break;
    count += step;
  }
  std::memcpy(out, text.data(), count);
  out[count] = '\0';
  return static_cast<LRESULT>(count);
}

}  // namespace platform::ui
