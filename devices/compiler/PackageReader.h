// Reads a 2020-generation download package back for people checking it: the system block,
// the screen table with each block's checksum checked, every screen block unpacked (header,
// read blocks, record heads, groups, pictures) and the font table. Every offset and count is
// checked against the bytes there are; the passwords are never shown.
#pragma once

#include "platform/win/String.h"
#include "platform/win/WinTypes.h"

struct tagPackageSummary {
  int screens = 0;
  int screensRead = 0;   // blocks that unpacked and whose checksum matched
  int badChecksums = 0;  // system block or screen blocks
  int fonts = 0;
};

// Describes one control record's body after its slot line; `available` bytes may be read
// (up to the next record or the block's end).
using RecordDescriber = void (*)(const BYTE* record, UINT available, CString& report);

// The report goes to `report` line by line. 1 when the package is whole: a sound system
// block, every screen block read with a matching checksum, and the font section (when there
// is one) unpacked.
int ReadPackage(const BYTE* data, UINT size, CString& report, tagPackageSummary* summary = nullptr,
                RecordDescriber describe = nullptr);

// Whether the bytes are a whole 2020-generation package (as ReadPackage finds it), and then
// the panel model its system block was compiled for.
bool CheckPackage(const BYTE* data, UINT size, int& model);
// Whether the bytes are a whole first-generation image: its length, screen table and CRC.
bool CheckFirstGenerationImage(const BYTE* data, UINT size);
