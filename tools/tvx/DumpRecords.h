// The body of each control record in a package dump, decoded by its record kind.
#pragma once

#include "platform/win/String.h"
#include "platform/win/WinTypes.h"

// One record: `available` bytes may be read from `record`. Lines go to `report`, indented
// under the record's slot line.
void DescribeControlRecord(const BYTE* record, UINT available, CString& report);
