// Numbers typed on a command line are taken whole or not at all: "1abc", "zz", "1,5" or an
// empty text is a typo to refuse, never a 1 or a 0 to act on.
#pragma once

#include <string>

// A whole decimal number (an optional sign, then digits only) that fits a long.
bool ParseWholeNumber(const char* text, long& value);
// A decimal number as a person types one ("12", "-3.5", "1e3"), nothing after it.
bool ParseDecimalNumber(const char* text, double& value);
// The bytes of an argument that are not UTF-8, as "\xC4\xE3" for a message; empty when the
// whole argument is UTF-8.
std::string BytesNotUtf8(const char* text);
