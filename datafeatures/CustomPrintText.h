// The texts the custom print dialogs show for an event and its lines. Those that name PLC
// addresses take the device of the open project and are empty without one.
#pragma once

#include "datafeatures/CustomPrintNode.h"
#include "platform/win/String.h"

class CDeviceBase;

// "-12345.67" for a Float with 5 integer and 2 decimal places; for a String the length is
// the integer places and the decimal places are 0.
CString FormatPrintSampleValue(int dataType, int integerPlaces, int decimalPlaces);
// ">=100": the comparison and the trigger value.
CString FormatPrintCondition(const CCustomPrintNode::tagPrintEvent& event);
// "D100": the trigger's address type name and number.
CString FormatPrintAddress(const CCustomPrintNode::tagPrintEvent& event, const CDeviceBase* device);
// The lines as printed, with sample values and " [LF] " for line feeds; no date and time.
CString FormatPrintPreview(const CCustomPrintNode::tagPrintEvent& event, const CDeviceBase* device);
// "123.45 [D100]": a line variable's sample value and address.
CString FormatPrintVariable(const CCustomPrintNode::tagPrintLine& line, const CDeviceBase* device);
