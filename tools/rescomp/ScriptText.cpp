/*
 * Reads script files line by line and takes apart the numbers and quoted texts in them.
 * ForEachLine gives each line its place for messages, and the parsers report failure by returning
 * false, ParseQuoted with a `problem` to which the caller adds that place. Nothing is kept between
 * calls.
 */
#include "tools/rescomp/ScriptText.h"

#include <cstdlib>
#include <cstring>
#include <fstream>

#include "platform/win/CodePage.h"

namespace script_text {

bool ForEachLine(const std::filesystem::path& path, const char* what, std::vector<std::string>& errors,
                 const std::function<void(const std::string& line, const std::string& where)>& visit) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    errors.push_back(path.string() + ": cannot read the " + what);
    return false;
  }
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    // Only the first line can carry the mark. Blank lines and '#' lines are passed on as well, so
    // the visitor has to skip them.
    if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    visit(line, path.string() + ":" + std::to_string(number));
  }
  return true;
}

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

bool ParseNumber(const std::string& text, long minimum, long maximum, long& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  // The base is chosen here so that "010" means 10 and not octal 8; "0x1F" gives 31. A bare "0x"
  // is read as decimal, stops at the 'x' and is refused.
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  value = std::strtol(text.c_str(), &end, hex ? 16 : 10);
  return *end == '\0' && value >= minimum && value <= maximum;
}

// A quoted text at the start of `text`; `rest` is what follows it.
bool ParseQuoted(const std::string& text, std::u16string& value, std::string& rest, std::string& problem) {
  const std::string trimmed = Trim(text);
  if (trimmed.empty() || trimmed[0] != '"') {
    problem = "expected a text in double quotes";
    return false;
  }
  std::string utf8;
  std::size_t i = 1;
  // An escaped quote is consumed inside the loop, so only a plain one ends the text. From "A\tB"
  // GRAYED, `rest` gets " GRAYED" with its space.
  for (; i < trimmed.size() && trimmed[i] != '"'; ++i) {
    if (trimmed[i] != '\\') {
      utf8.push_back(trimmed[i]);
      continue;
    }
    if (++i >= trimmed.size()) break;
    const char escaped = trimmed[i];
    const char* known = "\"\\nt";
    if (!std::strchr(known, escaped)) {
      problem = std::string("unknown escape \\") + escaped;
      return false;
    }
    utf8.push_back(escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped);
  }
  if (i >= trimmed.size()) {
    problem = "a text without its closing quote";
    return false;
  }
  value = platform::Utf8ToWide(utf8);
  // Converting back shows whether anything was lost: bytes that are not valid UTF-8 do not return
  // unchanged.
  if (platform::WideToUtf8(value) != utf8) {
    problem = "the text is not valid UTF-8";
    return false;
  }
  rest = trimmed.substr(i + 1);
  return true;
}

}  // namespace script_text
