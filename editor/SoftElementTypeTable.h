// The soft element types of the PLC documentation: per type code the element letters, two
// text ids and up to 8 address ranges (a range whose text id is 0 ends the list).
#pragma once

#include "platform/win/WinTypes.h"

#pragma pack(push, 1)
struct tagSoftElementRange {
  WORD lastAddress;
  DWORD textId;
  DWORD value;
};
#pragma pack(pop)
static_assert(sizeof(tagSoftElementRange) == 10, "a range is stored as 10 bytes");

struct tagSoftElementType {
  static constexpr int kMaxRanges = 8;
  DWORD code;
  LPCSTR prefix;
  UINT kindTextId;
  UINT secondTextId;
  tagSoftElementRange ranges[kMaxRanges];
};

class SoftElementTypeTable {
 public:
  static int GetCount();
  // The row at a table position (0..GetCount() - 1), or null.
  static const tagSoftElementType* GetAt(int position);
  // The first row with the code, or null.
  static const tagSoftElementType* Find(int code);
  // The largest last address + 1 over the row's ranges, up to the first range with id 0.
  static int GetAddressCount(const tagSoftElementType& row);
};
