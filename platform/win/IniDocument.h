// The text of an INI file as its lines, with the look-ups and edits of the private-profile
// functions.
//
// The rules are the desktop platform's: section and key names compare without regard to
// ASCII case; the first section of a name and the first key of a name win; lines that begin
// with ';' are comments; a key line without '=' is a key without a value; keys before the
// first section belong to none; a value runs to the end of its line, trimmed of blanks and of
// one pair of surrounding quotes. Edits keep every other line as it was, with its own line
// end; new lines take the file's line end (CR LF for a new file).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class CIniDocument {
 public:
  void Parse(std::string_view text);
  std::string Text() const;

  // The value of a key; false when the section or key is missing or the key has no '='.
  bool FindValue(std::string_view section, std::string_view key, std::string& value) const;
  std::vector<std::string> SectionNames() const;
  std::vector<std::string> KeyNames(std::string_view section) const;
  // The key lines of a section as written, trimmed of surrounding blanks.
  std::vector<std::string> SectionLines(std::string_view section) const;

  // Each edit returns true when the text changed.
  bool SetValue(std::string_view section, std::string_view key, std::string_view value);
  bool DeleteKey(std::string_view section, std::string_view key);
  bool DeleteSection(std::string_view section);
  bool ReplaceSection(std::string_view section, const std::vector<std::string>& lines);

 private:
  struct Line {
    std::string text;
    std::string ending;
  };
  // A section's header line and the lines of its body, [bodyBegin, bodyEnd); blank lines at
  // the end of a body separate it from the next section and are left out.
  struct Section {
    std::size_t header;
    std::size_t bodyBegin;
    std::size_t bodyEnd;
  };

  bool FindSection(std::string_view name, Section& section) const;
  std::size_t FindKey(const Section& section, std::string_view key) const;
  void AppendSection(std::string_view name, const std::vector<std::string>& lines);
  void InsertLine(std::size_t index, std::string text);

  std::vector<Line> m_lines;
  std::string m_newLine = "\r\n";
};

}  // namespace platform
