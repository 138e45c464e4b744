// A command line split into its arguments by the desktop platform's rules, so that a line
// built for it ("C:\tool.exe" "a b" c\"d) reaches the program as the same argument vector.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The first argument (the program) ends at the next blank or closing quote, with no escapes.
// The others: blanks separate arguments outside quotes; 2n backslashes before a quote give n
// backslashes and the quote opens or closes a quoted part; 2n+1 give n and a literal quote;
// "" inside a quoted part is a literal quote; other backslashes are plain characters.
std::vector<std::string> SplitCommandLine(std::string_view line);

}  // namespace platform
