// The file types a file dialog offers: pairs of a description and its patterns, as the
// caller lists them ("Text files\0*.txt;*.log\0All files\0*.*\0\0"). A pattern list matches
// a name when any of its ';'-separated patterns does (case does not matter).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/win/WinTypes.h"

namespace platform::framework {

struct FileFilter {
  std::string description;
  std::string patterns;
};

// Reads pairs up to the empty text that ends the list; a description without patterns ends
// it too. A null list gives no filters.
std::vector<FileFilter> ParseFileFilters(LPCSTR list);
// The framework's form, "Text files|*.txt|All files|*.*||", as the caller's list above.
std::string FilterListFromBars(std::string_view barred);
bool MatchesFilter(std::string_view patterns, std::string_view name);

}  // namespace platform::framework
