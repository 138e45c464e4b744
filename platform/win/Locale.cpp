#include "platform/win/Locale.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {

LCID LocaleFromEnvironment() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return std::strncmp(value, "zh", 2) == 0 ? LANG_CHINESE_SIMPLIFIED : LANG_ENGLISH_US;
  }
  return LANG_ENGLISH_US;
}

bool IsKnownLanguage(LCID language) { return language == LANG_ENGLISH_US || language == LANG_CHINESE_SIMPLIFIED; }

std::atomic<LANGID> g_processUILanguage{0};
thread_local LCID t_threadLocale = 0;
thread_local LANGID t_threadUILanguage = 0;

}  // namespace

LCID GetThreadLocale() { return t_threadLocale ? t_threadLocale : LocaleFromEnvironment(); }

BOOL SetThreadLocale(LCID locale) {
  if (!IsKnownLanguage(locale)) return FALSE;
  t_threadLocale = locale;
  return TRUE;
}

LANGID SetThreadUILanguage(LANGID language) {
  if (language == 0) {
    t_threadUILanguage = 0;
    return GetThreadUILanguage();
  }
  if (!IsKnownLanguage(language)) return 0;
  t_threadUILanguage = language;
  return language;
}

LANGID GetThreadUILanguage() {
  if (t_threadUILanguage) return t_threadUILanguage;
  if (const LANGID process = g_processUILanguage.load(std::memory_order_relaxed)) return process;
  return static_cast<LANGID>(GetThreadLocale());
}

LANGID GetUserDefaultUILanguage() { return static_cast<LANGID>(LocaleFromEnvironment()); }

namespace platform {
void SetProcessUILanguage(LANGID language) {
  g_processUILanguage.store(IsKnownLanguage(language) ? language : 0, std::memory_order_relaxed);
}
}  // namespace platform
