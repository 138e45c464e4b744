// Pieces of the resource scripts' text syntax that every script format shares.
#pragma once

#include <string>

namespace script_text {

std::string Trim(const std::string& text);
// A decimal or 0x… number within the bounds, and nothing else.
bool ParseNumber(const std::string& text, long minimum, long maximum, long& value);
// A quoted text at the start of `text` (escapes \" \\ \n \t), as UTF-16; `rest` is what follows it.
bool ParseQuoted(const std::string& text, std::u16string& value, std::string& rest, std::string& problem);

}  // namespace script_text
