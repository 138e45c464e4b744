/*
 * Implements byte-string helpers of the Windows C runtime on top of the standard library. Case
 * changes and comparisons share MapSingleBytes, which steps through text by the current ANSI code
 * page, and number-to-text conversions end in FormatNumber. Formatted output is first built whole
 * by platform::FormatText and then copied under the length rules of each caller.
 */
#include "platform/win/CRuntime.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/win/CodePage.h"

namespace {

char AsciiUpper(char character) { return character >= 'a' && character <= 'z' ? character - 'a' + 'A' : character; }
char AsciiLower(char character) { return character >= 'A' && character <= 'Z' ? character - 'A' + 'a' : character; }

// Maps the single-byte characters of a zero-terminated text in place, leaving both bytes of
// every double-byte character alone.
template <typename Map>
char* MapSingleBytes(char* text, Map map) {
  if (!text) return nullptr;
  const UINT codePage = GetACP();
  for (char* at = text; *at; ++at) {
    // The test of at[1] comes first so that a lead byte standing last in the text cannot carry the
    // loop past the terminator.
    if (at[1] && IsDBCSLeadByteEx(codePage, static_cast<BYTE>(*at))) {
      ++at;
      continue;
    }
    *at = map(*at);
  }
  return text;
}

// Both texts are taken by value because the folding works in place and must not reach the caller's
// text.
int CompareFolded(std::string left, std::string right) {
  MapSingleBytes(left.data(), AsciiLower);
  MapSingleBytes(right.data(), AsciiLower);
  const int order = left.compare(right);
  // Reduced to -1, 0 or 1, so an ordinary result cannot be mistaken for _NLSCMPERROR.
  return (order > 0) - (order < 0);
}

char* FormatNumber(std::uint64_t magnitude, bool negative, char* buffer, int radix) {
  if (!buffer) return nullptr;
  if (radix < 2 || radix > 36) {
    buffer[0] = '\0';
    errno = EINVAL;
    return buffer;
  }
  // Enough for the longest case, a 64-bit magnitude in radix 2; the sign goes straight to the
  // buffer.
  char digits[64];
  int count = 0;
  // Digits come out lowest first and are copied back in reverse. The test stands at the end so
  // that 0 still gives one digit.
  do {
    digits[count++] = "0123456789abcdefghijklmnopqrstuvwxyz"[magnitude % static_cast<unsigned>(radix)];
    magnitude /= static_cast<unsigned>(radix);
  } while (magnitude != 0);
  char* out = buffer;
  if (negative) *out++ = '-';
  while (count > 0) *out++ = digits[--count];
  *out = '\0';
  return buffer;
}

char* FormatSigned32(std::int32_t value, char* buffer, int radix) {
  const bool negative = radix == 10 && value < 0;
  // Widening before the negation lets -2147483648 become 2147483648 without overflow. In radix 16,
  // -1 passes as 4294967295 and prints as "ffffffff".
  const std::uint64_t magnitude =
      negative ? static_cast<std::uint64_t>(-static_cast<std::int64_t>(value)) : static_cast<std::uint32_t>(value);
  return FormatNumber(magnitude, negative, buffer, radix);
}

}  // namespace

int _stricmp(const char* left, const char* right) {
  if (!left || !right) {
    errno = EINVAL;
    return _NLSCMPERROR;
  }
  return CompareFolded(left, right);
}

int _strnicmp(const char* left, const char* right, std::size_t count) {
  if (!left || !right) {
    errno = EINVAL;
    return _NLSCMPERROR;
  }
  // strnlen stops at `count`, so neither text needs a terminator within its first `count` bytes.
  return CompareFolded(std::string(left, strnlen(left, count)), std::string(right, strnlen(right, count)));
}

char* _strupr(char* text) { return MapSingleBytes(text, AsciiUpper); }

char* _strlwr(char* text) { return MapSingleBytes(text, AsciiLower); }

int _vsnprintf(char* buffer, std::size_t count, const char* format, va_list args) {
  if (!format || (!buffer && count > 0)) {
    errno = EINVAL;
    return -1;
  }
  const std::string text = platform::FormatText(format, args);
  if (!buffer) return static_cast<int>(text.size());  // a size query, as the runtime allows
  std::memcpy(buffer, text.data(), std::min(text.size(), count));
  // With a count of 4, "abc" is terminated and returns 3, "abcd" fills the buffer and returns 4,
  // and "abcde" leaves "abcd" and returns -1.
  if (text.size() < count) buffer[text.size()] = '\0';
  return text.size() <= count ? static_cast<int>(text.size()) : -1;
}

int _snprintf(char* buffer, std::size_t count, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int result = _vsnprintf(buffer, count, format, args);
  va_end(args);
  return result;
}

char* _itoa(int value, char* buffer, int radix) { return FormatSigned32(value, buffer, radix); }

char* _ltoa(LONG value, char* buffer, int radix) { return FormatSigned32(value, buffer, radix); }

char* _ultoa(ULONG value, char* buffer, int radix) { return FormatNumber(value, false, buffer, radix); }

// Text after the number is ignored, and a number out of range is clamped to the 64-bit limits.
LONGLONG _atoi64(const char* text) { return text ? std::strtoll(text, nullptr, 10) : 0; }

errno_t strcpy_s(char* destination, std::size_t size, const char* source) {
  // The count of 1 for a null source makes strncpy_s answer EINVAL; a count of 0 would pass as
  // success.
  return strncpy_s(destination, size, source, source ? std::strlen(source) : 1);
}

errno_t strncpy_s(char* destination, std::size_t size, const char* source, std::size_t count) {
  if (!destination || size == 0) return EINVAL;
  destination[0] = '\0';
  if (!source) return count == 0 ? 0 : EINVAL;
  const bool truncate = count == _TRUNCATE;
  // When truncating, looking at `size` bytes is enough to tell whether the text fits. With size 4,
  // "abc" is copied whole, while "abcd" becomes "abc" with STRUNCATE, or fails with ERANGE if its
  // count is 4.
  const std::size_t length = strnlen(source, truncate ? size : count);
  if (length < size) {
    std::memcpy(destination, source, length);
    destination[length] = '\0';
    return 0;
  }
  if (!truncate) return ERANGE;
  std::memcpy(destination, source, size - 1);
  destination[size - 1] = '\0';
  return STRUNCATE;
}

int sprintf_s(char* destination, std::size_t size, const char* format, ...) {
  if (!destination || size == 0 || !format) {
    errno = EINVAL;
    return -1;
  }
  va_list args;
  va_start(args, format);
  const std::string text = platform::FormatText(format, args);
  va_end(args);
  // Equal lengths fail too, since the terminator needs a byte of its own.
  if (text.size() >= size) {
    destination[0] = '\0';
    errno = ERANGE;
    return -1;
  }
  std::memcpy(destination, text.c_str(), text.size() + 1);
  return static_cast<int>(text.size());
}

namespace platform {

std::string FormatText(const char* format, va_list args) {
  if (!format) return {};
  char small[256];
  // The measuring pass uses up its argument list, so it runs on a copy and leaves `args` for the
  // second pass.
  va_list measure;
  va_copy(measure, args);
  const int length = std::vsnprintf(small, sizeof small, format, measure);
  va_end(measure);
  if (length < 0) return {};
  if (static_cast<std::size_t>(length) < sizeof small) return std::string(small, static_cast<std::size_t>(length));
  std::string text(static_cast<std::size_t>(length), '\0');
  // The size includes the terminator, which lands on the string's own closing zero.
  std::vsnprintf(text.data(), text.size() + 1, format, args);
  return text;
}

}  // namespace platform
