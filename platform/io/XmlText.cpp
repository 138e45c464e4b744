/*
 * Converts and checks text on its way between the ANSI code page and the UTF-8 tree.
 */
#include "platform/io/XmlText.h"

#include <libxml/tree.h>
#include <libxml/xmlstring.h>

#include "platform/win/CodePage.h"

namespace platform::xml {

bool ToUtf8(LPCSTR ansi, std::string& utf8) {
  if (!ansi) return false;
  utf8 = AnsiToUtf8(ansi);
  return xmlCheckUTF8(reinterpret_cast<const xmlChar*>(utf8.c_str())) != 0;
}

CString ToAnsi(const unsigned char* utf8) {
  if (!utf8) return CString();
  return CString(Utf8ToAnsi(reinterpret_cast<const char*>(utf8)));
}

bool IsXmlName(const std::string& utf8) {
  // xmlValidateName returns 0 for a valid name; the 0 argument disallows blanks around it.
  return !utf8.empty() && xmlValidateName(reinterpret_cast<const xmlChar*>(utf8.c_str()), 0) == 0;
}

std::string TrimXmlSpace(const std::string& text) {
  constexpr const char* kSpace = " \t\r\n";
  const std::size_t first = text.find_first_not_of(kSpace);
  // Blank text ends here, since npos as a start makes substr throw.
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

}  // namespace platform::xml
