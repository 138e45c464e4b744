// Texts kept once for the life of the process: the names of attributes. Thousands of
// attributes share a few hundred names, so each holds a pointer to the one copy, and two
// names made the same way compare by that pointer.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/win/WinTypes.h"

namespace COMMON_EX {

// The one terminated copy of `text` (cut at its first zero byte), valid until the process
// ends; "" for an empty text. Safe from any thread.
LPCSTR InternText(std::string_view text);

// Every interned copy has a number, so that an object held by the hundred thousand can keep
// four bytes where a pointer takes eight. 0 is the empty text.
std::uint32_t InternedNumberOf(LPCSTR interned);  // `interned` from InternText (or "")
LPCSTR InternedTextOf(std::uint32_t number);       // "" for 0
inline std::uint32_t InternTextNumber(std::string_view text) { return InternedNumberOf(InternText(text)); }

}  // namespace COMMON_EX
