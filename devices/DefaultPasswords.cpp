/*
 * Fills the password array level by level from the profile, with the built-in number wherever the
 * text does not parse.
 */
#include "devices/DefaultPasswords.h"

#include <cerrno>
#include <cstdlib>
#include <string>

#include "foundation/common/InitSetting.h"

namespace {

constexpr DWORD kBuiltInPasswords[kDefaultPasswordCount] = {8305, 4719, 9052, 6271, 2947, 1583};
constexpr int kValueSize = 64;

bool ParsePassword(const char* text, DWORD& out) {
  // strtoull would accept leading blanks and a sign, and turn "-1" into a huge number.
  if (text[0] < '0' || text[0] > '9') return false;
  char* end = nullptr;
  errno = 0;
  const unsigned long long value = std::strtoull(text, &end, 10);
  // "4294967295" passes; "4294967296" and "12x" are refused, leaving `out` unchanged.
  if (errno != 0 || *end != '\0' || value > 0xFFFFFFFFull) return false;
  out = static_cast<DWORD>(value);
  return true;
}

}  // namespace

void ReadDefaultPasswords(DWORD (&passwords)[kDefaultPasswordCount]) {
  const CInitSetting profile(GetApplicationProfilePath());
  for (int level = 0; level < kDefaultPasswordCount; ++level) {
    const std::string key = "PASSWORD_" + std::to_string(level + 1);
    char value[kValueSize] = {};
    profile.GetString(kDefaultPasswordSection, key.c_str(), value, sizeof value, "");
    if (!ParsePassword(value, passwords[level])) passwords[level] = kBuiltInPasswords[level];
  }
}
