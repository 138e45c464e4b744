// A string table as a person edits it: UTF-8, one "id<TAB>text" a line, with the escapes
// \n, \t, \r and \\; blank lines and lines starting with '#' are ignored.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/win/WinTypes.h"

class CStringTable {
 public:
  // Reads the table; problems are appended to `errors` as "file:line: message".
  bool Load(const std::filesystem::path& path, std::vector<std::string>& errors);

  const std::map<WORD, std::u16string>& Texts() const { return m_texts; }

  // The desktop platform's block form: for each block (id / 16 + 1) that holds a text, 16
  // entries of a 16-bit count of UTF-16 units followed by the units (count 0 when absent).
  std::map<WORD, std::vector<BYTE>> Blocks() const;

 private:
  void ParseLine(const std::string& line, const std::string& where, std::vector<std::string>& errors);

  std::map<WORD, std::u16string> m_texts;
  std::map<WORD, std::string> m_firstSeen;  // id → "file:line"
};
