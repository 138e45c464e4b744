// Texts kept once for the life of the process: the names of attributes. Thousands of
// attributes share a few hundred names, so each holds a pointer to the one copy, and two
// names made the same way compare by that pointer.
#pragma once

#include <string_view>

#include "platform/win/WinTypes.h"

namespace COMMON_EX {

// The one terminated copy of `text` (cut at its first zero byte), valid until the process
// ends; "" for an empty text. Safe from any thread.
LPCSTR InternText(std::string_view text);

}  // namespace COMMON_EX
