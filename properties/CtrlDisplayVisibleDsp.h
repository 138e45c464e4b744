// The property-grid row of a control's "Display Control" condition: the coil whose state
// shows or hides the control. Its summary text is built here; the row window, its dialog
// button and its creator come with the property grid's window classes.
//
// The condition record, 8 bytes: u8 enabled, u8 port (0..2 for COM1..COM3), u8 PLC station,
// u8 coil type index of that port's PLC, u16 coil address (little-endian), 2 unused bytes.
#pragma once

#include "platform/win/String.h"
#include "platform/win/WinTypes.h"

class CDeviceBase;

class CCtrlDisplayVisibleDsp {
 public:
  static constexpr UINT kRecordSize = 8;

  // Callers pass the device of the application's current project.
  // "%s%d" (coil type name, address) or, with the port, "COM%d:%d@%s%d" (port + 1, station,
  // type name, address). The address is written in decimal even for coil types the PLC
  // numbers in octal. Without a device, or without a PLC on the record's port, the text
  // stays as it was.
  static void FormatCoilAddress(CDeviceBase* device, const BYTE* record, CString& text, int withPort);
};
