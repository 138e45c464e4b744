// The line options that the firmware tool's commands share: --serial DEV | --usb [--baud B].
#pragma once

#include <string>

#include "platform/win/WinTypes.h"

struct IapLine {
  std::string serial;
  bool usb = false;
  DWORD baud = 0;  // 0: the loader's rate
};

// A number in C notation (decimal, 0x hexadecimal) of at most `limit`; no sign.
bool ParseIapNumber(const std::string& text, unsigned long limit, unsigned long& value);
// Takes the line option at argv[i], and its value (i then points at the value); false when
// argv[i] is none of them or its value is missing or wrong.
bool TakeIapLineOption(int argc, char** argv, int& i, IapLine& line);
// Exactly one of --serial and --usb.
inline bool IapLineChosen(const IapLine& line) { return line.usb != !line.serial.empty(); }
// The master's port text: "USB", a COM name as given, or a device path reached through a COM
// number of the tool's own; each serial one followed by a blank, as the master reads it.
std::string IapPortText(const IapLine& line);
