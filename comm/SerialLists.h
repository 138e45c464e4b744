// The choices of a serial line that the settings dialogs offer, filled into their lists.
#pragma once

class CComboBox;

namespace serial_lists {

// "COM1" to "COMn".
void FillPorts(CComboBox& list, int count);
// 110 to 256000 baud.
void FillBaudRates(CComboBox& list);
void FillDataBits(CComboBox& list);
// Parity names in the UI language, by index (0 none, 1 odd, 2 even, 3 mark, 4 space).
void FillParities(CComboBox& list);
// "1", "1.5", "2", by index.
void FillStopBits(CComboBox& list);
// The first item that begins with `value` in decimal becomes the selection (none when no
// item does).
void SelectNumber(CComboBox& list, int value);
// The chosen item read as a decimal number; `fallback` without a selection.
int ChosenNumber(CComboBox& list, int fallback);

}  // namespace serial_lists
