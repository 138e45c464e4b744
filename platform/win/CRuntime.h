// Text helpers of the desktop platform's C runtime that glibc does not have.
//
// Case-insensitive comparison and case changes map ASCII letters only, and step over both
// bytes of a double-byte character of the ANSI code page, so a GBK trail byte that happens to
// be a letter is never changed or folded.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

#include "platform/win/WinTypes.h"

using errno_t = int;
constexpr std::size_t _TRUNCATE = static_cast<std::size_t>(-1);
constexpr errno_t STRUNCATE = 80;
// What _stricmp returns (with errno EINVAL) when given a null pointer.
constexpr int _NLSCMPERROR = 0x7FFFFFFF;

int _stricmp(const char* left, const char* right);
int _strnicmp(const char* left, const char* right, std::size_t count);
char* _strupr(char* text);
char* _strlwr(char* text);

// As the desktop runtime does, and unlike snprintf: when the output is exactly `count` bytes
// long it is written without a terminating zero and its length is returned; when it is longer,
// the first `count` bytes are written, again without a terminating zero, and the result is -1.
// Callers that need a terminated string must terminate it themselves.
int _snprintf(char* buffer, std::size_t count, const char* format, ...) __attribute__((format(printf, 3, 4)));
int _vsnprintf(char* buffer, std::size_t count, const char* format, va_list args);

// Radix 2 to 36, lower-case digits. Only radix 10 writes a minus sign; other radixes show the
// value's 32-bit pattern, as on the desktop platform where long is 32 bits wide. An invalid
// radix leaves an empty text.
char* _itoa(int value, char* buffer, int radix);
char* _ltoa(LONG value, char* buffer, int radix);
char* _ultoa(ULONG value, char* buffer, int radix);
LONGLONG _atoi64(const char* text);

// The bounds-checked copies: 0 on success; EINVAL for a null or empty destination or a null
// source, ERANGE when the text does not fit (the destination is then emptied); strncpy_s with
// _TRUNCATE copies what fits and returns STRUNCATE.
errno_t strcpy_s(char* destination, std::size_t size, const char* source);
errno_t strncpy_s(char* destination, std::size_t size, const char* source, std::size_t count);
// The length written, or -1 (destination emptied) when it does not fit or an argument is null.
int sprintf_s(char* destination, std::size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));

template <std::size_t Size>
errno_t strcpy_s(char (&destination)[Size], const char* source) {
  return strcpy_s(destination, Size, source);
}

template <std::size_t Size>
errno_t strncpy_s(char (&destination)[Size], const char* source, std::size_t count) {
  return strncpy_s(destination, Size, source, count);
}

namespace platform {

// printf formatting into a string of whatever length it needs; a null format gives "".
std::string FormatText(const char* format, va_list args);

}  // namespace platform
