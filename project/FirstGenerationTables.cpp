/*
 * Computes four-byte padding, keeps the table addresses and appends data blocks whose offsets
 * count that padding.
 */
#include "project/FirstGenerationTables.h"

#include <utility>

UINT PadToFourBytes(BYTE* buffer, UINT length) {
  // The outer remainder turns 4 into 0: length 5 needs 3 bytes, length 8 none.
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

UINT tagFirstGenerationData::NextBlockOffset() const {
  UINT offset = 0;
  for (const tagBlock& block : blocks) {
    // A block without data takes no space, whatever its length says.
    const UINT length = block.data ? block.length : 0;
    offset += length + PadToFourBytes(nullptr, length);
  }
  return offset;
}

UINT tagFirstGenerationData::AdoptBlock(std::unique_ptr<BYTE[]> block, UINT length) {
  // The raw pointer is taken before the move empties `block`; the array itself stays in place.
  blocks.push_back(tagBlock{block.get(), length});
  owned.push_back(std::move(block));
  return length + PadToFourBytes(nullptr, length);
}
