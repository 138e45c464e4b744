/*
 * Fills the combo boxes of a serial line from fixed tables and converts between a chosen item and
 * its number. Each item is only text: SelectNumber finds a number by its decimal prefix and
 * ChosenNumber parses it back.
 */
#include "comm/SerialLists.h"

#include <cstdio>
#include <cstdlib>

#include "foundation/common/HADEXSerialAttri.h"
#include "platform/ui/ComboBox.h"

namespace serial_lists {

namespace {

constexpr int kBaudRates[] = {110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000, 57600, 115200, 128000,
                              256000};
constexpr int kDataBits[] = {5, 6, 7, 8};
constexpr double kStopBits[] = {1.0, 1.5, 2.0};
constexpr int kParityCount = 5;

void AddNumber(CComboBox& list, int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  list.AddString(text);
}

}  // namespace

void FillPorts(CComboBox& list, int count) {
  for (int port = 1; port <= count; ++port) {
    char text[16];
    std::snprintf(text, sizeof text, "COM%d", port);
    list.AddString(text);
  }
}

void FillBaudRates(CComboBox& list) {
  for (int rate : kBaudRates) AddNumber(list, rate);
}

void FillDataBits(CComboBox& list) {
  for (int bits : kDataBits) AddNumber(list, bits);
}

void FillParities(CComboBox& list) {
  for (int parity = 0; parity < kParityCount; ++parity)
    list.AddString(COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri::ParityText(parity));
}

void FillStopBits(CComboBox& list) {
  // %g drops trailing zeros, so 1.0 is shown as "1" while 1.5 stays "1.5".
  for (double bits : kStopBits) {
    char text[16];
    std::snprintf(text, sizeof text, "%g", bits);
    list.AddString(text);
  }
}

// The search starts before the first item and matches prefixes, so 1152 picks "115200". Without a
// match FindString gives -1, which SetCurSel takes as clearing the selection.
void SelectNumber(CComboBox& list, int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  list.SetCurSel(list.FindString(-1, text));
}

int ChosenNumber(CComboBox& list, int fallback) {
  const int chosen = list.GetCurSel();
  if (chosen < 0) return fallback;
  CString text;
  list.GetLBText(chosen, text);
  // atoi stops at the first character that is no digit: "1.5" reads as 1 and "COM3" as 0.
  return std::atoi(text);
}

}  // namespace serial_lists
