// Reads back the tables a package carries for the panel to run by itself (alarms, data saving,
// recipes) and every extension section chained from the system block, for people checking a
// package. Offsets, lengths and counts come from the bytes and are all bounded; password
// digits are never shown.
#pragma once

#include "platform/win/String.h"
#include "platform/win/WinTypes.h"

// Whether every table and extension section the system block points to lies whole inside the
// package; each one that does not is named in the report.
bool PackageTablesInside(const BYTE* data, UINT size, CString& report);
// Appends the report; returns the number of extension sections read.
int ReadPackageSections(const BYTE* data, UINT size, CString& report);
