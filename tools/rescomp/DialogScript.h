// A dialog template as a person edits it: UTF-8 text, one statement a line, compiled to
// the platform's DLGTEMPLATE layout. Blank lines and lines starting with '#' are ignored.
//
//   CAPTION "Speed"
//   FONT 9 "SimSun"
//   STYLE WS_POPUP | WS_CAPTION | DS_MODALFRAME
//   EXSTYLE WS_EX_TOOLWINDOW                      (optional)
//   RECT 0 0 203 50                               x y width height, in dialog units
//   CONTROL Static 5601 "" 7 7 100 12 SS_LEFT
//   CONTROL Button 1 "OK" 146 29 50 14 BS_DEFPUSHBUTTON | WS_TABSTOP
//
// Controls are children and visible unless a style says NOT WS_VISIBLE. The classes
// Button, Edit, Static, ListBox, ScrollBar and ComboBox are stored by number; any other
// class by name. Styles are names or numbers (decimal or 0x…) joined by '|'. Texts are in
// double quotes with the escapes \" \\ \n and \t.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/win/WinTypes.h"

class CDialogScript {
 public:
  // Reads and checks the script; problems are appended to `errors` as "file:line: message".
  bool Load(const std::filesystem::path& path, std::vector<std::string>& errors);
  // The compiled template (after a successful Load).
  std::vector<BYTE> Bytes() const;

 private:
  struct Control {
    std::u16string className;
    WORD classNumber = 0;
    WORD id = 0;
    std::u16string text;
    RECT rect{};
    DWORD style = 0;
    std::string where;
  };

  bool ParseLine(const std::string& line, std::string& problem);
  bool ParseControl(const std::string& rest, std::string& problem);

  std::u16string m_caption;
  WORD m_pointSize = 0;
  std::u16string m_faceName;
  DWORD m_style = 0;
  DWORD m_exStyle = 0;
  RECT m_rect{};
  bool m_hasRect = false;
  bool m_hasStyle = false;
  std::vector<Control> m_controls;
  std::string m_where;
};
