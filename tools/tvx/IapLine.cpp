/*
 * Parses the options that choose USB or a serial line and turns the choice into port text. The
 * option parser takes one option per call and moves the caller's index onto a value it used; the
 * port text is made afterwards from the filled line.
 */
#include "tools/tvx/IapLine.h"

#include <cstdlib>

#include "platform/io/SerialPort.h"

namespace {

// The COM number a device path given on the command line is reached through; the master
// takes one or two digits.
constexpr int kCommandLinePort = 99;
constexpr unsigned long kHighestBaud = 4000000;

}  // namespace

// Base 0 accepts prefixes: 0x10 is 16 and 010 is 8. The minus test is needed because strtoul would
// wrap a negative number.
bool ParseIapNumber(const std::string& text, unsigned long limit, unsigned long& value) {
  if (text.empty() || text[0] == '-') return false;
  char* end = nullptr;
  value = std::strtoul(text.c_str(), &end, 0);
  return end != nullptr && *end == 0 && value <= limit;
}

bool TakeIapLineOption(int argc, char** argv, int& i, IapLine& line) {
  const std::string argument = argv[i];
  if (argument == "--usb") {
    line.usb = true;
    return true;
  }
  if (i + 1 >= argc) return false;
  if (argument == "--serial" && line.serial.empty()) {
    line.serial = argv[++i];
    return !line.serial.empty();
  }
  unsigned long value = 0;
  if (argument == "--baud" && ParseIapNumber(argv[i + 1], kHighestBaud, value) && value > 0) {
    line.baud = static_cast<DWORD>(value);
    ++i;
    return true;
  }
  return false;
}

std::string IapPortText(const IapLine& line) {
  if (line.usb) return "USB";
  // COM5 becomes "COM5 "; another path is registered first and then named "COM99 ".
  if (line.serial.rfind("COM", 0) == 0) return line.serial + " ";
  platform::io::CSerialPort::SetPathOverride(kCommandLinePort, line.serial);
  return "COM" + std::to_string(kCommandLinePort) + " ";
}
