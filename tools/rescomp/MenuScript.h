// A menu as a person edits it: UTF-8 text, one statement a line, compiled to the platform's
// RT_MENU template. Blank lines and lines starting with '#' are ignored; indentation is free.
//
//   POPUP "File(&F)"
//     ITEM 57600 "New(&N)"
//     ITEM 57601 "Open(&O)\tCtrl+O" GRAYED
//     SEPARATOR
//     POPUP "Recent"
//       ITEM 57616 "Recent File" CHECKED
//     END
//   END
//
// Commands are numbers 1…65535; the flags are GRAYED, DISABLED and CHECKED. Texts are in
// double quotes with the escapes \" \\ \n and \t. A POPUP needs at least one item.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/ui/MenuTemplate.h"

class CMenuScript {
 public:
  // Reads and checks the script; problems are appended to `errors` as "file:line: message".
  bool Load(const std::filesystem::path& path, std::vector<std::string>& errors);
  std::vector<BYTE> Bytes() const { return platform::ui::WriteMenuTemplate(m_items); }

 private:
  bool ParseLine(const std::string& line, std::string& problem);
  std::vector<platform::ui::MenuTemplateItem>& CurrentLevel();

  std::vector<platform::ui::MenuTemplateItem> m_items;
  std::vector<std::size_t> m_open;  // index path of the popups not yet ended
  std::vector<std::string> m_openedAt;
  std::string m_where;
};
