/*
 * Turns command-line text into numbers and lists the bytes in it that are not UTF-8. Both parsers
 * share one check of the first characters, let the C library convert the rest and store a result
 * only when the whole text was used, so a refused text leaves the caller's variable as it was.
 */
#include "tools/tvx/WholeNumber.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// strtol and strtod skip leading spaces, and strtod also takes "inf" and "nan"; wanting a digit,
// or a point and a digit, straight after the sign refuses them.
bool StartsLikeANumber(const char* text) {
  if (!text || !*text) return false;
  const char* digits = (*text == '-' || *text == '+') ? text + 1 : text;
  return std::isdigit(static_cast<unsigned char>(*digits)) || (*digits == '.' && std::isdigit(static_cast<unsigned char>(digits[1])));
}

// The length of the UTF-8 sequence that starts at `text`, 0 when it is none.
int Utf8SequenceLength(const unsigned char* text) {
  const unsigned char lead = text[0];
  int length = 0;
  unsigned lowest = 0;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) length = 2, lowest = 0x80;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3, lowest = 0x800;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4, lowest = 0x10000;
  else return 0;
  // Keeps the lead byte's payload bits: for length 3 the mask is 0x0F, so E2 82 AC gives 0x2,
  // 0x82, then 0x20AC.
  unsigned code = lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    // The closing zero byte fails here too, so a sequence cut short is not read past the text's
    // end.
    if ((text[i] & 0xC0) != 0x80) return 0;
    code = (code << 6) | (text[i] & 0x3F);
  }
  if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

bool ParseWholeNumber(const char* text, long& value) {
  if (!StartsLikeANumber(text)) return false;
  errno = 0;
  char* end = nullptr;
  const long parsed = std::strtol(text, &end, 10);
  if (errno == ERANGE || end == text || *end != '\0') return false;
  value = parsed;
  return true;
}

bool ParseDecimalNumber(const char* text, double& value) {
  if (!StartsLikeANumber(text)) return false;
  errno = 0;
  char* end = nullptr;
  const double parsed = std::strtod(text, &end);
  // strtod would also take hexadecimal digits, which nobody types for a limit.
  if (errno == ERANGE || end == text || *end != '\0' || !std::isfinite(parsed)) return false;
  for (const char* at = text; at != end; ++at)
    if (*at == 'x' || *at == 'X') return false;
  value = parsed;
  return true;
}

std::string BytesNotUtf8(const char* text) {
  std::string bad;
  const auto* at = reinterpret_cast<const unsigned char*>(text ? text : "");
  while (*at) {
    const int length = Utf8SequenceLength(at);
    if (length > 0) {
      at += length;
      continue;
    }
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02X", *at);
    bad += hex;
    ++at;
  }
  return bad;
}
