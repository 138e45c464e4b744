// Thread locale and the language that resource look-ups use when none is named.
#pragma once

#include "platform/win/WinTypes.h"

// 2052 when the environment's locale (LC_ALL, else LC_MESSAGES, else LANG) is Chinese
// (zh_*), 1033 otherwise; SetThreadLocale changes it for the calling thread.
LCID GetThreadLocale();
BOOL SetThreadLocale(LCID locale);
// The language of plain resource and string look-ups; follows the thread locale until set.
// Returns the language set, or 0 for a language the resources do not have.
LANGID SetThreadUILanguage(LANGID language);
LANGID GetThreadUILanguage();
LANGID GetUserDefaultUILanguage();

namespace platform {
// The language of plain look-ups for new threads too: the UI language is the process's
// choice, made once at start-up.
void SetProcessUILanguage(LANGID language);
}  // namespace platform
