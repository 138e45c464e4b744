// The manifest of one executable's resources: which string tables and which binary files go
// into its resource image. One entry a line; blank lines and lines starting with '#' are
// ignored; paths are relative to the manifest's folder.
//
//   STRINGTABLE <language> <path>          a string table (see StringTable.h)
//   <type> <name> <language> <path>        a file's bytes as one resource
//   CURSOR <name> <language> <x> <y> <path>  a PNG cursor with its hot spot at (x, y)
//
// <type> is BIN, PNG, XML, GIF, WAVE, DIALOG (a dialog script, DialogScript.h), MENU
// (MenuScript.h), ACCELERATORS (AcceleratorScript.h), TOOLBAR (ToolbarScript.h), ICON (a PNG
// picture, stored as an icon group) or a number (2 = bitmap, 10 = raw data); <name> is a number 1…65535 or a text of letters, digits and
// '_'; <language> is 1033, 2052 or 0. One script file per dialog, menu or table and language.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/win/ResourceName.h"
#include "platform/win/WinTypes.h"

struct ManifestStringTable {
  LANGID language = 0;
  std::filesystem::path path;
  std::string where;  // "manifest:line", for messages
};

struct ManifestResource {
  platform::CResourceName type;
  platform::CResourceName name;
  LANGID language = 0;
  std::filesystem::path path;
  std::string where;
  // A cursor's hot spot, inside its picture (checked when the picture is read).
  WORD hotSpotX = 0;
  WORD hotSpotY = 0;
};

class CManifest {
 public:
  // Reads the manifest; problems are appended to `errors` as "file:line: message".
  bool Load(const std::filesystem::path& path, std::vector<std::string>& errors);

  const std::vector<ManifestStringTable>& StringTables() const { return m_stringTables; }
  const std::vector<ManifestResource>& Resources() const { return m_resources; }

 private:
  void ParseLine(const std::string& line, const std::string& where, std::vector<std::string>& errors);
  void ParseStringTable(const std::vector<std::string>& fields, const std::string& where,
                        std::vector<std::string>& errors);
  void ParseResource(const std::vector<std::string>& fields, const std::string& where,
                     std::vector<std::string>& errors);
  void ParseCursor(const std::vector<std::string>& fields, const std::string& where, std::vector<std::string>& errors);
  bool ParseNameAndLanguage(const std::vector<std::string>& fields, const std::string& where,
                            ManifestResource& resource, std::vector<std::string>& errors);
  bool AddUnlessListed(ManifestResource resource, const std::string& label, const std::string& languageText,
                       const std::string& where, std::vector<std::string>& errors);

  std::filesystem::path m_folder;
  std::vector<ManifestStringTable> m_stringTables;
  std::vector<ManifestResource> m_resources;
};
