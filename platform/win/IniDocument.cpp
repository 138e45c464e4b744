#include "platform/win/IniDocument.h"

#include "platform/win/CodePage.h"

namespace platform {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && (IsBlank(text.back()) || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

char FoldAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Steps over double-byte characters whole, so a trail byte that happens to be a letter is
// compared exactly.
bool EqualNames(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (IsDBCSLeadByte(static_cast<BYTE>(a[i])) && i + 1 < a.size()) {
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
      ++i;
    } else if (FoldAscii(a[i]) != FoldAscii(b[i])) {
      return false;
    }
  }
  return true;
}

bool IsHeader(std::string_view line) { return !line.empty() && line.front() == '['; }

std::string_view HeaderName(std::string_view line) {
  line.remove_prefix(1);
  const std::size_t close = line.find(']');
  return Trimmed(close == std::string_view::npos ? line : line.substr(0, close));
}

bool IsKeyLine(std::string_view line) { return !line.empty() && line.front() != ';' && !IsHeader(line); }

std::string_view KeyName(std::string_view line) { return Trimmed(line.substr(0, line.find('='))); }

std::string_view Unquoted(std::string_view value) {
  const bool quoted = value.size() >= 2 && value.front() == value.back() && (value.front() == '"' || value.front() == '\'');
  return quoted ? value.substr(1, value.size() - 2) : value;
}

// Names and values are one line each: anything after a line break would become a line of
// its own.
std::string_view SingleLine(std::string_view text) { return text.substr(0, text.find_first_of("\r\n")); }

std::string Joined(std::string_view first, std::string_view second, std::string_view third) {
  std::string text;
  text.reserve(first.size() + second.size() + third.size());
  text.append(first).append(second).append(third);
  return text;
}

}  // namespace

void CIniDocument::Parse(std::string_view text) {
  m_lines.clear();
  m_newLine = "\r\n";
  bool endingSeen = false;
  while (!text.empty()) {
    const std::size_t newline = text.find('\n');
    Line line;
    if (newline == std::string_view::npos) {
      line.text = text;
      text = {};
    } else {
      const bool crlf = newline > 0 && text[newline - 1] == '\r';
      line.text = text.substr(0, crlf ? newline - 1 : newline);
      line.ending = crlf ? "\r\n" : "\n";
      text.remove_prefix(newline + 1);
      if (!endingSeen) m_newLine = line.ending;
      endingSeen = true;
    }
    m_lines.push_back(std::move(line));
  }
}

std::string CIniDocument::Text() const {
  std::string text;
  for (const Line& line : m_lines) text += line.text + line.ending;
  return text;
}

bool CIniDocument::FindSection(std::string_view name, Section& section) const {
  for (std::size_t i = 0; i < m_lines.size(); ++i) {
    const std::string_view line = Trimmed(m_lines[i].text);
    if (!IsHeader(line) || !EqualNames(HeaderName(line), name)) continue;
    section.header = i;
    section.bodyBegin = i + 1;
    std::size_t end = section.bodyBegin;
    while (end < m_lines.size() && !IsHeader(Trimmed(m_lines[end].text))) ++end;
    while (end > section.bodyBegin && Trimmed(m_lines[end - 1].text).empty()) --end;
    section.bodyEnd = end;
    return true;
  }
  return false;
}

std::size_t CIniDocument::FindKey(const Section& section, std::string_view key) const {
  for (std::size_t i = section.bodyBegin; i < section.bodyEnd; ++i) {
    const std::string_view line = Trimmed(m_lines[i].text);
    if (IsKeyLine(line) && EqualNames(KeyName(line), key)) return i;
  }
  return m_lines.size();
}

bool CIniDocument::FindValue(std::string_view section, std::string_view key, std::string& value) const {
  Section found{};
  if (!FindSection(section, found)) return false;
  const std::size_t index = FindKey(found, key);
  if (index == m_lines.size()) return false;
  const std::string_view line = Trimmed(m_lines[index].text);
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return false;
  value = Unquoted(Trimmed(line.substr(equals + 1)));
  return true;
}

std::vector<std::string> CIniDocument::SectionNames() const {
  std::vector<std::string> names;
  for (const Line& entry : m_lines) {
    const std::string_view line = Trimmed(entry.text);
    if (!IsHeader(line)) continue;
    const std::string_view name = HeaderName(line);
    bool listed = false;
    for (const std::string& known : names) listed = listed || EqualNames(known, name);
    if (!listed) names.emplace_back(name);
  }
  return names;
}

std::vector<std::string> CIniDocument::KeyNames(std::string_view section) const {
  std::vector<std::string> names;
  Section found{};
  if (!FindSection(section, found)) return names;
  for (std::size_t i = found.bodyBegin; i < found.bodyEnd; ++i) {
    const std::string_view line = Trimmed(m_lines[i].text);
    if (IsKeyLine(line) && FindKey(found, KeyName(line)) == i) names.emplace_back(KeyName(line));
  }
  return names;
}

std::vector<std::string> CIniDocument::SectionLines(std::string_view section) const {
  std::vector<std::string> lines;
  Section found{};
  if (!FindSection(section, found)) return lines;
  for (std::size_t i = found.bodyBegin; i < found.bodyEnd; ++i) {
    const std::string_view line = Trimmed(m_lines[i].text);
    if (IsKeyLine(line)) lines.emplace_back(line);
  }
  return lines;
}

void CIniDocument::InsertLine(std::size_t index, std::string text) {
  if (index > 0 && m_lines[index - 1].ending.empty()) m_lines[index - 1].ending = m_newLine;
  m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(index), Line{std::move(text), m_newLine});
}

void CIniDocument::AppendSection(std::string_view name, const std::vector<std::string>& lines) {
  InsertLine(m_lines.size(), Joined("[", SingleLine(name), "]"));
  for (const std::string& line : lines) InsertLine(m_lines.size(), line);
}

bool CIniDocument::SetValue(std::string_view section, std::string_view key, std::string_view value) {
  const std::string wanted = Joined(SingleLine(key), "=", SingleLine(value));
  Section found{};
  if (!FindSection(section, found)) {
    AppendSection(section, {wanted});
    return true;
  }
  const std::size_t index = FindKey(found, key);
  if (index == m_lines.size()) {
    InsertLine(found.bodyEnd, wanted);
    return true;
  }
  // The stored spelling of the key stays.
  const std::string replacement = Joined(KeyName(Trimmed(m_lines[index].text)), "=", SingleLine(value));
  if (m_lines[index].text == replacement) return false;
  m_lines[index].text = replacement;
  return true;
}

bool CIniDocument::DeleteKey(std::string_view section, std::string_view key) {
  Section found{};
  if (!FindSection(section, found)) return false;
  bool changed = false;
  for (std::size_t index = FindKey(found, key); index != m_lines.size(); index = FindKey(found, key)) {
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(index));
    --found.bodyEnd;
    changed = true;
  }
  return changed;
}

bool CIniDocument::DeleteSection(std::string_view section) {
  bool changed = false;
  Section found{};
  while (FindSection(section, found)) {
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(found.header),
                  m_lines.begin() + static_cast<std::ptrdiff_t>(found.bodyEnd));
    changed = true;
  }
  return changed;
}

bool CIniDocument::ReplaceSection(std::string_view section, const std::vector<std::string>& lines) {
  std::vector<std::string> single;
  for (const std::string& line : lines) single.emplace_back(SingleLine(line));
  Section found{};
  if (!FindSection(section, found)) {
    AppendSection(section, single);
    return true;
  }
  m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(found.bodyBegin),
                m_lines.begin() + static_cast<std::ptrdiff_t>(found.bodyEnd));
  for (std::size_t i = 0; i < single.size(); ++i) InsertLine(found.bodyBegin + i, single[i]);
  return true;
}

}  // namespace platform

