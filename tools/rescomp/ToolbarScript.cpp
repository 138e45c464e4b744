/*
 * Turns the lines of a toolbar script into the commands, image size and bitmap id of one toolbar.
 * Load hands each line to ParseLine, which picks a handler by keyword; a handler either stores its
 * value or sets a problem text, which Load prefixes with the line's place. What must be present at
 * all is checked only after the last line. Nothing is reset on entry, so an object takes one
 * script.
 */
#include "tools/rescomp/ToolbarScript.h"

#include <sstream>

#include "tools/rescomp/ScriptText.h"

namespace {

constexpr long kMostImageSize = 256;

// Exactly `count` numbers within the bounds and nothing after them.
bool ReadNumbers(std::istringstream& fields, std::size_t count, long minimum, long maximum, std::vector<long>& values) {
  // `values` must arrive empty, since its size is the count of fields read. For SIZE, "16" leaves
  // one value and "16 15 3" leaves an extra field, so both fail.
  std::string field;
  while (values.size() < count && fields >> field) {
    long value = 0;
    if (!script_text::ParseNumber(field, minimum, maximum, value)) return false;
    values.push_back(value);
  }
  std::string extra;
  return values.size() == count && !(fields >> extra);
}

}  // namespace

bool CToolbarScript::Load(const std::filesystem::path& path, std::vector<std::string>& errors) {
  const std::size_t before = errors.size();
  const bool read =
      script_text::ForEachLine(path, "toolbar", errors, [&](const std::string& line, const std::string& where) {
        std::string problem;
        const std::size_t commands = m_toolbar.commands.size();
        if (!ParseLine(line, problem)) errors.push_back(where + ": " + problem);
        // Separators get an entry too, which keeps m_buttonWhere index for index with
        // m_toolbar.commands; ParseButton relies on that.
        if (m_toolbar.commands.size() > commands) m_buttonWhere.push_back(where);
      });
  if (!read) return false;
  if (!m_haveSize) errors.push_back(path.string() + ": the toolbar has no SIZE");
  if (m_bitmap == 0) errors.push_back(path.string() + ": the toolbar has no BITMAP");
  // Counted apart from the commands, which would also be non-empty with separators alone.
  if (m_buttons == 0) errors.push_back(path.string() + ": the toolbar has no BUTTON");
  return errors.size() == before;
}

bool CToolbarScript::ParseLine(const std::string& line, std::string& problem) {
  const std::string trimmed = script_text::Trim(line);
  if (trimmed.empty() || trimmed[0] == '#') return true;
  std::istringstream fields(trimmed);
  std::string keyword;
  fields >> keyword;
  if (keyword == "SIZE") return ParseSize(fields, problem);
  if (keyword == "BITMAP") return ParseBitmap(fields, problem);
  if (keyword == "BUTTON") return ParseButton(fields, problem);
  if (keyword == "SEPARATOR") {
    std::string extra;
    if (fields >> extra) {
      problem = "SEPARATOR takes nothing after it";
      return false;
    }
    // A separator is stored as command 0, which no button can have because ids start at 1.
    m_toolbar.commands.push_back(0);
    return true;
  }
  problem = "unknown statement '" + keyword + "' (SIZE, BITMAP, BUTTON or SEPARATOR)";
  return false;
}

bool CToolbarScript::ParseSize(std::istringstream& fields, std::string& problem) {
  std::vector<long> values;
  if (m_haveSize) {
    problem = "a second SIZE";
    return false;
  }
  if (!ReadNumbers(fields, 2, 1, kMostImageSize, values)) {
    problem = "expected SIZE <width 1..256> <height 1..256>";
    return false;
  }
  m_toolbar.imageWidth = static_cast<WORD>(values[0]);
  m_toolbar.imageHeight = static_cast<WORD>(values[1]);
  m_haveSize = true;
  return true;
}

bool CToolbarScript::ParseBitmap(std::istringstream& fields, std::string& problem) {
  std::vector<long> values;
  // 0 means "none yet", which works because a parsed id is at least 1.
  if (m_bitmap != 0) {
    problem = "a second BITMAP";
    return false;
  }
  if (!ReadNumbers(fields, 1, 1, 65535, values)) {
    problem = "expected BITMAP <id 1..65535>";
    return false;
  }
  m_bitmap = static_cast<WORD>(values[0]);
  return true;
}

bool CToolbarScript::ParseButton(std::istringstream& fields, std::string& problem) {
  std::vector<long> values;
  if (!ReadNumbers(fields, 1, 1, 65535, values)) {
    problem = "expected BUTTON <command 1..65535>";
    return false;
  }
  const auto command = static_cast<WORD>(values[0]);
  for (std::size_t i = 0; i < m_toolbar.commands.size(); ++i) {
    if (m_toolbar.commands[i] != command) continue;
    problem = "command " + std::to_string(command) + " is already on a button at " + m_buttonWhere[i];
    return false;
  }
  m_toolbar.commands.push_back(command);
  ++m_buttons;
  return true;
}
