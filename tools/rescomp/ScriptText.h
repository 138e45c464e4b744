// Pieces of the resource scripts' text syntax that every script format shares.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace script_text {

// Hands each line of a script file to `visit` with its "file:line" place, without a leading
// byte-order mark or a trailing CR. False, with an error naming `what`, when the file cannot be read.
bool ForEachLine(const std::filesystem::path& path, const char* what, std::vector<std::string>& errors,
                 const std::function<void(const std::string& line, const std::string& where)>& visit);
std::string Trim(const std::string& text);
// A decimal or 0x… number within the bounds, and nothing else.
bool ParseNumber(const std::string& text, long minimum, long maximum, long& value);
// A quoted text at the start of `text` (escapes \" \\ \n \t), as UTF-16; `rest` is what follows it.
bool ParseQuoted(const std::string& text, std::u16string& value, std::string& rest, std::string& problem);

}  // namespace script_text
