/*
 * Turns the text of an accelerator table into ACCEL entries, one line at a time. Load numbers the
 * lines, ParseLine splits each into keys and command and refuses keys already bound, and ParseKeys
 * works out the flags and the key code. A bad line is reported and reading goes on, so one run
 * covers the whole script. m_entries and m_where run in parallel: Load adds the place right after
 * ParseLine has added an entry.
 */
#include "tools/rescomp/AcceleratorScript.h"

#include <fstream>
#include <map>
#include <sstream>

#include "platform/ui/Input.h"
#include "tools/rescomp/ScriptText.h"

namespace {

const std::map<std::string, WORD>& NamedKeys() {
  static const std::map<std::string, WORD> keys = {
      {"Backspace", VK_BACK}, {"Tab", VK_TAB},        {"Enter", VK_RETURN},  {"Escape", VK_ESCAPE},
      {"Space", VK_SPACE},    {"PageUp", VK_PRIOR},   {"PageDown", VK_NEXT}, {"End", VK_END},
      {"Home", VK_HOME},      {"Left", VK_LEFT},      {"Up", VK_UP},         {"Right", VK_RIGHT},
      {"Down", VK_DOWN},      {"Insert", VK_INSERT},  {"Delete", VK_DELETE},
  };
  return keys;
}

bool ParseVirtualKey(const std::string& name, WORD& key) {
  // The virtual-key codes of A to Z and 0 to 9 equal their ASCII codes, so the character is the
  // key. A lowercase letter is refused.
  if (name.size() == 1 && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9'))) {
    key = static_cast<WORD>(name[0]);
    return true;
  }
  if (const auto it = NamedKeys().find(name); it != NamedKeys().end()) {
    key = it->second;
    return true;
  }
  long number = 0;
  // F6 gives number 6 and so VK_F1 + 5; F06 is refused for its leading zero. A lone F was already
  // taken as a letter above.
  if (name.size() >= 2 && name[0] == 'F' && script_text::ParseNumber(name.substr(1), 1, 24, number) &&
      name[1] != '0') {
    key = static_cast<WORD>(VK_F1 + number - 1);
    return true;
  }
  return false;
}

// "Ctrl+Shift+F6" or "'a'" → the entry's flags and key.
bool ParseKeys(const std::string& text, ACCEL& entry, std::string& problem) {
  if (text.size() == 3 && text.front() == '\'' && text.back() == '\'' && text[1] > ' ' &&
      static_cast<unsigned char>(text[1]) < 0x7F) {
    // Without FVIRTKEY the key is a character code, so 'a' and 'A' are two different entries.
    entry.fVirt = 0;
    entry.key = static_cast<WORD>(text[1]);
    return true;
  }
  entry.fVirt = FVIRTKEY;
  std::istringstream parts(text);
  std::string part;
  std::vector<std::string> names;
  while (std::getline(parts, part, '+')) names.push_back(part);
  // The last part is the key and those before it are modifiers; their order does not matter, as
  // they only set bits.
  for (std::size_t i = 0; i + 1 < names.size(); ++i) {
    const std::string& modifier = names[i];
    const BYTE flag = modifier == "Ctrl" ? FCONTROL : modifier == "Shift" ? FSHIFT : modifier == "Alt" ? FALT : 0;
    if (!flag || (entry.fVirt & flag)) {
      problem = "unknown or repeated modifier '" + modifier + "' (Ctrl, Shift, Alt)";
      return false;
    }
    entry.fVirt |= flag;
  }
  if (names.empty() || !ParseVirtualKey(names.back(), entry.key)) {
    problem = "unknown key '" + (names.empty() ? text : names.back()) + "'";
    return false;
  }
  return true;
}

}  // namespace

bool CAcceleratorScript::Load(const std::filesystem::path& path, std::vector<std::string>& errors) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    errors.push_back(path.string() + ": cannot read the accelerators");
    return false;
  }
  const std::size_t before = errors.size();
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string where = path.string() + ":" + std::to_string(number);
    std::string problem;
    const std::size_t count = m_entries.size();
    if (!ParseLine(line, problem)) errors.push_back(where + ": " + problem);
    // Blank, comment and refused lines add no entry and so no place either; otherwise the
    // duplicate message would cite the wrong line.
    if (m_entries.size() > count) m_where.push_back(where);
  }
  if (m_entries.empty()) errors.push_back(path.string() + ": the table has no entries");
  return errors.size() == before;
}

bool CAcceleratorScript::ParseLine(const std::string& line, std::string& problem) {
  const std::string trimmed = script_text::Trim(line);
  if (trimmed.empty() || trimmed[0] == '#') return true;
  std::istringstream fields(trimmed);
  std::string keys;
  std::string command;
  std::string extra;
  long value = 0;
  // Reading a third field has to fail, so "Ctrl + C 57634" with its inner blanks is refused.
  if (!(fields >> keys >> command) || (fields >> extra) || !script_text::ParseNumber(command, 1, 65535, value)) {
    problem = "expected <keys> <command 1..65535>";
    return false;
  }
  ACCEL entry{};
  if (!ParseKeys(keys, entry, problem)) return false;
  entry.cmd = static_cast<WORD>(value);
  for (std::size_t i = 0; i < m_entries.size(); ++i) {
    if (m_entries[i].fVirt == entry.fVirt && m_entries[i].key == entry.key) {
      problem = "the keys " + keys + " are already bound at " + m_where[i];
      return false;
    }
  }
  m_entries.push_back(entry);
  return true;
}
