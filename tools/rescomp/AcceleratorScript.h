// An accelerator table as a person edits it: one "<keys> <command>" a line, compiled to
// the platform's RT_ACCELERATOR entries. Blank lines and lines starting with '#' are ignored.
//
//   Ctrl+C       57634
//   Shift+Delete 57635
//   Alt+Backspace 57643
//   F6           57680
//   'a'          2000        (a character, not a key)
//
// Keys are the modifiers Ctrl, Shift and Alt joined by '+' to one key: A…Z, 0…9, F1…F24,
// Backspace, Tab, Enter, Escape, Space, PageUp, PageDown, End, Home, Left, Up, Right, Down,
// Insert, Delete. A character in single quotes takes no Ctrl or Shift. The same keys twice
// are refused.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/ui/Accelerator.h"

class CAcceleratorScript {
 public:
  bool Load(const std::filesystem::path& path, std::vector<std::string>& errors);
  std::vector<BYTE> Bytes() const { return platform::ui::WriteAcceleratorResource(m_entries); }

 private:
  bool ParseLine(const std::string& line, std::string& problem);

  std::vector<ACCEL> m_entries;
  std::vector<std::string> m_where;
};
