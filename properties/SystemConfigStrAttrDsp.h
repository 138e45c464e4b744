// The property-grid row of the project-wide text settings (device, PLC, serial lines and the
// system control registers). The address text of a control register is built here; the row
// window comes with the property grid's window classes.
#pragma once

#include "platform/win/String.h"
#include "platform/win/WinTypes.h"

struct tagCommAddressRecord;
class CPLCBase;

// "COM%d,%d,%s%d" (the port text of the UI language filled with port + 1, station, the
// register or coil type name of `plc`, address); empty when the record's kind or port is
// unset. A missing record or PLC leaves the text as it was.
void FormatCommAddress(const tagCommAddressRecord* record, CPLCBase* plc, CString& text, int isRegister);
