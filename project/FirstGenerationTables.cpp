#include "project/FirstGenerationTables.h"

UINT PadToFourBytes(BYTE* buffer, UINT length) {
  const UINT padding = (4 - length % 4) % 4;
  if (buffer) {
    for (UINT i = 0; i < padding; ++i) buffer[i] = 0;
  }
  return padding;
}

namespace FirstGenerationAddresses {

namespace {
DWORD g_base = 0;
DWORD g_tables[kTableCount] = {};
}  // namespace

void SetBase(DWORD address) { g_base = address; }
DWORD GetBase() { return g_base; }

void Set(int table, DWORD address) {
  if (table >= 0 && table < kTableCount) g_tables[table] = address;
}

DWORD Get(int table) { return table >= 0 && table < kTableCount ? g_tables[table] : 0; }

}  // namespace FirstGenerationAddresses
