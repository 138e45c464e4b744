// Text crossing between the system (ANSI code page) and the XML tree (UTF-8), for the XML
// document classes only.
#pragma once

#include <string>

#include "platform/win/String.h"
#include "platform/win/WinTypes.h"

namespace platform::xml {

// False when the text is null or does not convert to valid UTF-8.
bool ToUtf8(LPCSTR ansi, std::string& utf8);
// Null reads as empty.
CString ToAnsi(const unsigned char* utf8);
// True for a well-formed XML name (element or attribute), given in UTF-8.
bool IsXmlName(const std::string& utf8);
// Without XML white space (space, tab, CR, LF) at either end.
std::string TrimXmlSpace(const std::string& text);

}  // namespace platform::xml
