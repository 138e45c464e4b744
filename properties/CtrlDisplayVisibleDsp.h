// The property-grid row of a control's "Display Control" condition: the coil whose state
// shows or hides the control, edited in the display condition dialog. Its summary is
// "None" or the coil's address.
//
// The condition record, 8 bytes: u8 enabled, u8 port (0..2 for COM1..COM3), u8 PLC station,
// u8 coil type index of that port's PLC, u16 coil address (little-endian), 2 unused bytes.
#pragma once

#include "properties/CustomDlgDsp.h"

class CDeviceBase;

class CCtrlDisplayVisibleDsp : public CCustomDlgDsp {
 public:
  static constexpr UINT kRecordSize = 8;
  static constexpr UINT kNoneText = 7017;

  CCtrlDisplayVisibleDsp(CAttributeBase* attribute, const CRect& rect, UINT id, CWnd* parent);

  void CreateEditor(int firstTime) override;

  // "%s%d" (coil type name, address) or, with the port, "COM%d:%d@%s%d" (port + 1, station,
  // type name, address). The address is written in decimal even for coil types the PLC
  // numbers in octal. Without a device, or without a PLC on the record's port, the text
  // stays as it was.
  static void FormatCoilAddress(CDeviceBase* device, const BYTE* record, CString& text, int withPort);
  // The same through the device of the application's current project.
  static void FormatCoilAddress(const BYTE* record, CString& text, int withPort);
  // The record of an attribute; a value of any other length counts as 8 zero bytes.
  static void ReadRecord(const CAttributeBase& attribute, BYTE record[kRecordSize]);
  // The summary of a bound attribute: empty when the controls it stands for differ.
  static CString Summary(CAttributeBase& attribute);

};
