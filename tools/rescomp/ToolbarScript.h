// A toolbar as a person edits it: one statement a line, compiled to the platform's
// RT_TOOLBAR layout. Blank lines and lines starting with '#' are ignored.
//
//   SIZE 16 15        width and height of one button image (the button is 7 pixels larger)
//   BITMAP 5000       the bitmap with the images, side by side in button order
//   BUTTON 57600
//   SEPARATOR
//   BUTTON 57601
//
// SIZE and BITMAP come once each; sizes are 1…256, ids 1…65535; a command appears on one
// button only and the toolbar needs at least one button. The bitmap is the toolbar's own
// name (the toolbar loads the bitmap of its name), which the resource compiler checks.
#pragma once

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/framework/ToolbarResource.h"

class CToolbarScript {
 public:
  // Reads and checks the script; problems are appended to `errors` as "file:line: message".
  bool Load(const std::filesystem::path& path, std::vector<std::string>& errors);
  std::vector<BYTE> Bytes() const { return platform::framework::WriteToolbarResource(m_toolbar); }
  WORD Bitmap() const { return m_bitmap; }

 private:
  bool ParseLine(const std::string& line, std::string& problem);
  bool ParseSize(std::istringstream& fields, std::string& problem);
  bool ParseBitmap(std::istringstream& fields, std::string& problem);
  bool ParseButton(std::istringstream& fields, std::string& problem);

  platform::framework::ToolbarResource m_toolbar;
  WORD m_bitmap = 0;
  bool m_haveSize = false;
  int m_buttons = 0;
  std::vector<std::string> m_buttonWhere;  // per command entry, for duplicate messages
};
