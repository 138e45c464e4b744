/*
 * Reads a resource manifest into two lists, string tables and all other resources, without opening
 * the files it names. Load passes each line to ParseLine, which chooses a parser by the first
 * word; that parser checks its fields, joins the path to m_folder and stores the entry unless an
 * equal one is listed. Each entry keeps its place in the manifest, so that a later duplicate can
 * point back to it. Errors are collected and reading goes on; Load succeeds when it added none.
 */
#include "tools/rescomp/Manifest.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

// Types kept under their text name; the constants below are for types stored by number.
constexpr const char* kTextTypes[] = {"BIN", "PNG", "XML", "GIF", "WAVE"};
constexpr WORD kStringTableType = 6;
constexpr WORD kDialogType = 5;
constexpr WORD kMenuType = 4;
constexpr WORD kAcceleratorType = 9;
constexpr WORD kToolbarType = 241;
constexpr WORD kGroupCursorType = 12;
constexpr WORD kGroupIconType = 14;

// Plain ranges do not depend on the locale and are well defined for bytes above 0x7F, which may be
// negative as char.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsIdentifierCharacter(char c) {
  return IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool ParseNumber(const std::string& text, unsigned long limit, unsigned long& value) {
  // Digits only: a sign, a blank or a 0x prefix is refused before std::stoul could accept it.
  // Leading zeros are allowed, so 007 is 7.
  if (text.empty() || text.size() > 10 || !std::all_of(text.begin(), text.end(), IsDigit)) return false;
  value = std::stoul(text);
  return value <= limit;
}

// Accepts 0 and the two languages the messages name, 1033 and 2052. The output is written only on
// success.
bool ParseLanguage(const std::string& text, LANGID& language) {
  unsigned long value = 0;
  if (!ParseNumber(text, 0xFFFF, value)) return false;
  if (value != 0 && value != LANG_ENGLISH_US && value != LANG_CHINESE_SIMPLIFIED) return false;
  language = static_cast<LANGID>(value);
  return true;
}

bool IsIdentifier(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), IsIdentifierCharacter);
}

// A keyword and its number give the same type: "DIALOG 100" and "5 100" in one language are
// duplicates of each other. Keywords are case-sensitive, and CURSOR is not among them because
// ParseLine sends it to ParseCursor.
bool ParseType(const std::string& text, platform::CResourceName& type) {
  unsigned long number = 0;
  if (ParseNumber(text, 0xFFFF, number)) {
    if (number == 0 || number == kStringTableType) return false;  // string tables come from STRINGTABLE lines
    type = platform::CResourceName(static_cast<WORD>(number));
    return true;
  }
  if (text == "DIALOG") {  // a dialog script, compiled to a template
    type = platform::CResourceName(kDialogType);
    return true;
  }
  if (text == "MENU" || text == "ACCELERATORS") {  // scripts of their own (MenuScript.h, AcceleratorScript.h)
    type = platform::CResourceName(text == "MENU" ? kMenuType : kAcceleratorType);
    return true;
  }
  if (text == "TOOLBAR") {  // a toolbar script (ToolbarScript.h)
    type = platform::CResourceName(kToolbarType);
    return true;
  }
  if (text == "ICON") {  // a PNG picture, looked up as an icon group as LoadIcon does
    type = platform::CResourceName(kGroupIconType);
    return true;
  }
  if (std::find(std::begin(kTextTypes), std::end(kTextTypes), text) == std::end(kTextTypes)) return false;
  type = platform::CResourceName(text);
  return true;
}

bool ParseName(const std::string& text, platform::CResourceName& name) {
  unsigned long number = 0;
  if (ParseNumber(text, 0xFFFF, number)) {
    if (number == 0) return false;
    name = platform::CResourceName(static_cast<WORD>(number));
    return true;
  }
  // The check of the first character also stops numbers out of range: 70000 fails ParseNumber,
  // consists of identifier characters, and would otherwise become a text name.
  if (!IsIdentifier(text) || IsDigit(text.front())) return false;
  name = platform::CResourceName(text);
  return true;
}

// The first `count` whitespace-separated fields, and the rest of the line (a path) as the last.
std::vector<std::string> SplitFields(const std::string& line, std::size_t count) {
  std::vector<std::string> fields;
  std::istringstream stream(line);
  std::string field;
  while (fields.size() < count && stream >> field) fields.push_back(field);
  std::string rest;
  std::getline(stream >> std::ws, rest);
  while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.pop_back();
  // With count 3, "PNG 101 0 my picture.png" gives four fields, the last with its blank kept. A
  // line without a path gives at most count fields, so the callers test for exactly count + 1.
  if (!rest.empty()) fields.push_back(rest);
  return fields;
}

}  // namespace

bool CManifest::Load(const std::filesystem::path& path, std::vector<std::string>& errors) {
  const std::size_t errorsBefore = errors.size();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    errors.push_back(path.string() + ": cannot read the manifest");
    return false;
  }
  // Must be set before the first ParseLine, since paths in the manifest are relative to its folder
  // and not to the working directory. An absolute path replaces the folder when joined.
  m_folder = path.parent_path();
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    ParseLine(line, path.string() + ":" + std::to_string(number), errors);
  }
  return errors.size() == errorsBefore;
}

void CManifest::ParseLine(const std::string& line, const std::string& where, std::vector<std::string>& errors) {
  const auto first = line.find_first_not_of(" \t");
  if (first == std::string::npos || line[first] == '#') return;
  // When the keyword ends the line, find_first_of returns npos; the length is then still larger
  // than the line, and substr stops at its end.
  const std::string keyword = line.substr(first, line.find_first_of(" \t", first) - first);
  if (keyword == "STRINGTABLE")
    ParseStringTable(SplitFields(line, 2), where, errors);
  else if (keyword == "CURSOR")
    ParseCursor(SplitFields(line, 5), where, errors);
  else
    ParseResource(SplitFields(line, 3), where, errors);
}

void CManifest::ParseStringTable(const std::vector<std::string>& fields, const std::string& where,
                                 std::vector<std::string>& errors) {
  ManifestStringTable table;
  // ParseLanguage lets 0 through for other resources, but a string table has to name one of the
  // two languages.
  if (fields.size() != 3 || !ParseLanguage(fields[1], table.language) || table.language == 0) {
    errors.push_back(where + ": expected STRINGTABLE <1033|2052> <path>");
    return;
  }
  for (const ManifestStringTable& other : m_stringTables) {
    // One table per language, whatever the path, so the strings of a language cannot be split over
    // two lines.
    if (other.language == table.language) {
      errors.push_back(where + ": a second string table for language " + fields[1] + " (first at " +
                       other.where + ")");
      return;
    }
  }
  table.path = m_folder / fields[2];
  table.where = where;
  m_stringTables.push_back(table);
}

// Fields 1 and 2 of every resource line: its name and its language.
bool CManifest::ParseNameAndLanguage(const std::vector<std::string>& fields, const std::string& where,
                                     ManifestResource& resource, std::vector<std::string>& errors) {
  // Uses fields 1 and 2 unchecked, so the caller must have tested the field count first.
  if (!ParseName(fields[1], resource.name)) {
    errors.push_back(where + ": bad resource name '" + fields[1] + "' (a number 1..65535 or an identifier)");
    return false;
  }
  if (!ParseLanguage(fields[2], resource.language)) {
    errors.push_back(where + ": bad language '" + fields[2] + "' (1033, 2052 or 0)");
    return false;
  }
  return true;
}

void CManifest::ParseResource(const std::vector<std::string>& fields, const std::string& where,
                              std::vector<std::string>& errors) {
  ManifestResource resource;
  if (fields.size() != 4) {
    errors.push_back(where + ": expected <type> <name> <language> <path>");
    return;
  }
  if (!ParseType(fields[0], resource.type)) {
    errors.push_back(where + ": unknown resource type '" + fields[0] + "'");
    return;
  }
  if (!ParseNameAndLanguage(fields, where, resource, errors)) return;
  resource.path = m_folder / fields[3];
  // The label repeats the type and name as written in the manifest, so the message matches the
  // line even where a keyword was turned into a number.
  AddUnlessListed(std::move(resource), fields[0] + " " + fields[1], fields[2], where, errors);
}

void CManifest::ParseCursor(const std::vector<std::string>& fields, const std::string& where,
                            std::vector<std::string>& errors) {
  ManifestResource resource;
  unsigned long x = 0, y = 0;
  // The hot spot is only held to the range of a WORD here; it is not compared with the size of the
  // picture.
  if (fields.size() != 6 || !ParseNumber(fields[3], 0xFFFF, x) || !ParseNumber(fields[4], 0xFFFF, y)) {
    errors.push_back(where + ": expected CURSOR <name> <language> <hot spot x> <hot spot y> <path>");
    return;
  }
  if (!ParseNameAndLanguage(fields, where, resource, errors)) return;
  // Filed as a cursor group, the type under which LoadCursor looks a cursor up.
  resource.type = platform::CResourceName(kGroupCursorType);
  resource.hotSpotX = static_cast<WORD>(x);
  resource.hotSpotY = static_cast<WORD>(y);
  resource.path = m_folder / fields[5];
  AddUnlessListed(std::move(resource), fields[0] + " " + fields[1], fields[2], where, errors);
}

// Type, name and language together form the key, so one name may appear once for each language and
// again under another type. On a duplicate the first entry stays and the new one is dropped with
// an error. The place is filled in here, so callers need not set it.
bool CManifest::AddUnlessListed(ManifestResource resource, const std::string& label,
                                const std::string& languageText, const std::string& where,
                                std::vector<std::string>& errors) {
  for (const ManifestResource& other : m_resources) {
    if (other.type == resource.type && other.name == resource.name && other.language == resource.language) {
      errors.push_back(where + ": " + label + " in language " + languageText +
                       " is already listed at " + other.where);
      return false;
    }
  }
  resource.where = where;
  m_resources.push_back(std::move(resource));
  return true;
}
