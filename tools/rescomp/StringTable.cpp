/*
 * Reads lines of an id, a tab and a text, and packs the texts into the 16-string blocks of Windows
 * string tables. ParseLine takes each line through Unescape and DecodeUtf8 and stores it in
 * m_texts only if every check passes; m_firstSeen remembers its place for messages about
 * duplicates. Blocks then builds the bytes from m_texts, relying on the limits ParseLine has
 * enforced.
 */
#include "tools/rescomp/StringTable.h"

#include "tools/rescomp/ScriptText.h"

namespace {

// Strict UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF) to UTF-16.
bool DecodeUtf8(const std::string& text, std::u16string& out) {
  out.clear();
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // `extra` is the number of bytes that follow the lead byte, or -1 for a byte that cannot start
    // a character.
    const int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || text.size() - i <= static_cast<std::size_t>(extra)) return false;
    // The mask keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 further bytes. C3 A9
    // gives 3, then (3 << 6) | 0x29 = 0xE9.
    char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    // The smallest code that needs each length; C0 80 decodes to 0, below 0x80, and is refused as
    // overlong.
    static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    if (code >= 0x10000) {
      // U+1F600 less 0x10000 is 0xF600, which splits into D83D and DE00.
      out.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(code));
    }
    i += 1 + extra;
  }
  return true;
}

bool Unescape(const std::string& text, std::string& out, std::string& problem) {
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A quote is an ordinary character here and needs no escape.
    if (text[i] != '\\') {
      out.push_back(text[i]);
      continue;
    }
    if (++i == text.size()) {
      problem = "a lone backslash ends the text (write \\\\)";
      return false;
    }
    switch (text[i]) {
      case 'n': out.push_back('\n'); break;
      case 't': out.push_back('\t'); break;
      case 'r': out.push_back('\r'); break;
      case '\\': out.push_back('\\'); break;
      default: problem = std::string("unknown escape \\") + text[i]; return false;
    }
  }
  return true;
}

bool ParseId(const std::string& text, unsigned long& id) {
  if (text.empty() || text.size() > 10) return false;
  // stoul would also take signs and leading spaces, so only digits may reach it. Ids above 65535
  // are left to the caller, which has its own message for them.
  for (char c : text)
    if (c < '0' || c > '9') return false;
  id = std::stoul(text);
  return true;
}

void AppendU16(std::vector<BYTE>& out, std::size_t value) {
  // Low byte first; anything above 16 bits would be cut off, so callers keep to 65535.
  out.push_back(static_cast<BYTE>(value & 0xFF));
  out.push_back(static_cast<BYTE>((value >> 8) & 0xFF));
}

}  // namespace

bool CStringTable::Load(const std::filesystem::path& path, std::vector<std::string>& errors) {
  const std::size_t errorsBefore = errors.size();
  const bool read = script_text::ForEachLine(path, "string table", errors,
                                             [&](const std::string& line, const std::string& where) {
                                               ParseLine(line, where, errors);
                                             });
  if (!read) return false;
  return errors.size() == errorsBefore;
}

void CStringTable::ParseLine(const std::string& line, const std::string& where, std::vector<std::string>& errors) {
  if (line.find_first_not_of(" \t") == std::string::npos || line.front() == '#') return;
  // The first tab ends the id; later tabs and any spaces belong to the text.
  const auto tab = line.find('\t');
  unsigned long id = 0;
  if (tab == std::string::npos || !ParseId(line.substr(0, tab), id)) {
    errors.push_back(where + ": expected <id><TAB><text>");
    return;
  }
  if (id > 0xFFFF) {
    errors.push_back(where + ": id " + std::to_string(id) + " is above 65535");
    return;
  }
  std::string text;
  std::string problem;
  // Unescaping before decoding is sound because a backslash byte never occurs inside a longer
  // UTF-8 character.
  if (!Unescape(line.substr(tab + 1), text, problem)) {
    errors.push_back(where + ": " + problem);
    return;
  }
  std::u16string units;
  if (!DecodeUtf8(text, units)) {
    errors.push_back(where + ": the text is not valid UTF-8");
    return;
  }
  // In a block a length of 0 means that there is no string, and the length has only 16 bits.
  if (units.empty() || units.size() > 0xFFFF) {
    errors.push_back(where + (units.empty() ? ": empty text" : ": the text is longer than 65535 UTF-16 units"));
    return;
  }
  const auto key = static_cast<WORD>(id);
  if (const auto first = m_firstSeen.find(key); first != m_firstSeen.end()) {
    errors.push_back(where + ": duplicate id " + std::to_string(id) + " (first at " + first->second + ")");
    return;
  }
  m_firstSeen.emplace(key, where);
  m_texts.emplace(key, std::move(units));
}

std::map<WORD, std::vector<BYTE>> CStringTable::Blocks() const {
  std::map<WORD, std::vector<BYTE>> blocks;
  for (auto it = m_texts.begin(); it != m_texts.end();) {
    // Id 57600 goes to block 3601 at index 0, and 65535 to block 4096 at index 15.
    const WORD block = static_cast<WORD>((it->first >> 4) + 1);
    std::vector<BYTE>& bytes = blocks[block];
    // A block always has 16 entries. With only ids 17 and 19, block 2 holds a zero length for 16,
    // the text of 17, a zero for 18, the text of 19 and twelve more zeros. `it` starts on an id of
    // this block, so each round moves it on and the outer loop ends.
    for (unsigned index = 0; index < 16; ++index) {
      const auto id = static_cast<WORD>(((block - 1) << 4) | index);
      if (it == m_texts.end() || it->first != id) {
        AppendU16(bytes, 0);
        continue;
      }
      // The length counts UTF-16 units, and no terminating zero follows the text.
      AppendU16(bytes, it->second.size());
      for (char16_t unit : it->second) AppendU16(bytes, unit);
      ++it;
    }
  }
  return blocks;
}
