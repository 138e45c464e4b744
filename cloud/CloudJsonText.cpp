/*
 * Builds JSON text in two stages: AnsiJson and WideJson convert to UTF-8, then share JsonEscaped,
 * which leaves every byte from 0x20 up unchanged apart from the quotation mark and backslash.
 */
#include "cloud/CloudJsonText.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "cloud/CloudAccessManage.h"

CString FormatText(const char* format, ...) {
  va_list args;
  va_start(args, format);
  // Measuring consumes an argument list, so the first pass gets a copy and args stays unread for
  // the writing pass.
  va_list copy;
  va_copy(copy, args);
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
  if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, args);
  va_end(args);
  return text.c_str();
}

CString JsonEscaped(const CString& text) {
  std::string out;
  for (int i = 0; i < text.GetLength(); ++i) {
    // Unsigned, so that UTF-8 bytes from 0x80 up don't compare as below 0x20.
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      out += escape;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out.c_str();
}

CString AnsiJson(LPCSTR text) {
  CString utf8 = text != nullptr ? text : "";
  AnsiToUtf8(utf8);
  return JsonEscaped(utf8);
}

CString WideJson(LPCWSTR text) {
  CString utf8;
  WideToUtf8(text, utf8);
  return JsonEscaped(utf8);
}
