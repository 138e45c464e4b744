/*
 * Writes a string as a quoted JSON text, putting a backslash and a letter in place of the
 * characters that EscapeLetter knows.
 */
#include "foundation/common/IJsonValue.h"

namespace {

char EscapeLetter(char character) {
  switch (character) {
    case '"': return '"';
    case '\\': return '\\';
    case '\b': return 'b';
    case '\f': return 'f';
    case '\n': return 'n';
    case '\r': return 'r';
    case '\t': return 't';
    default: return 0;
  }
}

}  // namespace

void IJsonValue::WriteQuoted(JsonText& out, std::string_view text) {
  out.Append('"');
  const char* characters = text.data();
  const std::size_t length = text.size();
  std::size_t runStart = 0;
  for (std::size_t i = 0; i < length; ++i) {
    const char letter = EscapeLetter(characters[i]);
    if (!letter) continue;
    // Unescaped characters go out as one run: for a"b, the run a, then \", and the final run b
    // after the loop.
    out.Append(characters + runStart, i - runStart);
    out.Append('\\');
    out.Append(letter);
    runStart = i + 1;
  }
  out.Append(characters + runStart, length - runStart);
  out.Append('"');
}
