// The conversions by which the clipboard offers a format in its sibling format. Each takes
// the bytes of a block (never trusted: cut at the first terminator, bounded by the size)
// and returns the bytes of the new block, empty when the input cannot be converted.
#pragma once

#include <vector>

#include "platform/win/WinTypes.h"

namespace platform::ui {

std::vector<BYTE> AnsiTextToUnicodeText(const std::vector<BYTE>& ansi);
std::vector<BYTE> UnicodeTextToAnsiText(const std::vector<BYTE>& unicode);
// A bitmap with a 40-byte header and a 124-byte header (colour masks inside the header).
std::vector<BYTE> DibToDibV5(const std::vector<BYTE>& dib);
std::vector<BYTE> DibV5ToDib(const std::vector<BYTE>& dibV5);

}  // namespace platform::ui
