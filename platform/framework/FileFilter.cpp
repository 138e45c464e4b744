/*
 * Reads the list of file types a dialog is given, converts the form with bars into that list, and
 * tests a name against one type's patterns.
 */
#include "platform/framework/FileFilter.h"


#include "platform/win/FileFind.h"

namespace platform::framework {

std::vector<FileFilter> ParseFileFilters(LPCSTR list) {
  std::vector<FileFilter> filters;
  if (!list) return filters;
  for (LPCSTR at = list; *at;) {
    FileFilter filter;
    filter.description = at;
    // Steps over the text and its null: after "Text files" that is 11 characters, to the first of
    // the patterns.
    at += filter.description.size() + 1;
    if (!*at) break;
    filter.patterns = at;
    at += filter.patterns.size() + 1;
    filters.push_back(std::move(filter));
  }
  return filters;
}

std::string FilterListFromBars(std::string_view barred) {
  std::string list(barred);
  for (char& c : list)
    if (c == '|') c = '\0';
  // Both terminating nulls, whether or not the text ended in "||".
  list.append(2, '\0');
  return list;
}

bool MatchesFilter(std::string_view patterns, std::string_view name) {
  while (!patterns.empty()) {
    const std::size_t end = patterns.find(';');
    std::string_view pattern = patterns.substr(0, end);
    while (!pattern.empty() && pattern.front() == ' ') pattern.remove_prefix(1);
    while (!pattern.empty() && pattern.back() == ' ') pattern.remove_suffix(1);
    // An empty pattern, as between the semicolons of "*.txt;;*.log", is passed over and matches
    // nothing.
    if (!pattern.empty() && platform::MatchFilePattern(pattern, name)) return true;
    // Without a further ';' this was the last pattern, and end + 1 would no longer be a valid
    // length to remove.
    if (end == std::string_view::npos) break;
    patterns.remove_prefix(end + 1);
  }
  return false;
}

}  // namespace platform::framework
