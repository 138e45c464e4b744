#include "devices/DefaultPasswords.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "foundation/common/InitSetting.h"

namespace {

constexpr DWORD kBuiltInPasswords[kDefaultPasswordCount] = {8305, 4719, 9052, 6271, 2947, 1583};
constexpr int kValueSize = 64;

bool ParsePassword(const char* text, DWORD& out) {
  if (text[0] < '0' || text[0] > '9') return false;
  char* end = nullptr;
  errno = 0;
  const unsigned long long value = std::strtoull(text, &end, 10);
  if (errno != 0 || *end != '\0' || value > 0xFFFFFFFFull) return false;
  out = static_cast<DWORD>(value);
  return true;
}

}  // namespace

void ReadDefaultPasswords(DWORD (&passwords)[kDefaultPasswordCount]) {
  const CInitSetting profile(GetApplicationProfilePath());
  for (int level = 0; level < kDefaultPasswordCount; ++level) {
    char key[16];
    char value[kValueSize] = {};
    std::snprintf(key, sizeof key, "PASSWORD_%d", level + 1);
    profile.GetString(kDefaultPasswordSection, key, value, sizeof value, "");
    if (!ParsePassword(value, passwords[level])) passwords[level] = kBuiltInPasswords[level];
  }
}
