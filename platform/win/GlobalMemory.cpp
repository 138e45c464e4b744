/*
 * Keeps a process-wide table from handle value to block record, with the storage coming from
 * malloc. Calls on an existing block take the table's mutex, look the handle up and only then
 * touch the storage. The mutex guards the records, not the bytes: GlobalLock hands out a bare
 * pointer that outlives it, and for a moveable block the lock count keeps GlobalReAlloc from
 * moving that storage until it is unlocked.
 */
#include "platform/win/GlobalMemory.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "platform/win/LastError.h"

namespace {

struct Block {
  BYTE* data = nullptr;
  SIZE_T size = 0;
  // Bytes actually allocated, at least 1 and never below size.
  SIZE_T capacity = 0;
  UINT lockCount = 0;
  bool moveable = false;
};

// Moveable handles have bit 2 set and the low bits clear otherwise, so they never equal a
// fixed block's address (malloc aligns to 16).
class BlockTable {
 public:
  // Must be held from Find until the last use of the Block pointer, since another thread could
  // otherwise erase the record.
  std::mutex& Mutex() { return m_mutex; }

  Block* Find(HGLOBAL handle) {
    auto found = m_blocks.find(reinterpret_cast<std::uintptr_t>(handle));
    return found == m_blocks.end() ? nullptr : &found->second;
  }

  HGLOBAL Add(const Block& block) {
    // The counter is raised first, so the first moveable handle is (1 << 4) | 4 = 20.
    const std::uintptr_t key = block.moveable ? ((++m_nextMoveable) << 4) | 0x4 : reinterpret_cast<std::uintptr_t>(block.data);
    m_blocks[key] = block;
    return reinterpret_cast<HGLOBAL>(key);
  }

  void Remove(HGLOBAL handle) { m_blocks.erase(reinterpret_cast<std::uintptr_t>(handle)); }

 private:
  std::mutex m_mutex;
  std::uintptr_t m_nextMoveable = 0;
  std::unordered_map<std::uintptr_t, Block> m_blocks;
};

BlockTable& Table() {
  // Never destroyed, so handles still work in destructors that run at process exit.
  static BlockTable* table = new BlockTable;
  return *table;
}

HGLOBAL Refuse(DWORD error) {
  SetLastError(error);
  return nullptr;
}

// Grows the storage to hold `bytes`; a moveable block keeps a reserve so that a stream
// written in small pieces does not copy itself on every write.
bool Reserve(Block& block, SIZE_T bytes) {
  if (bytes <= block.capacity) return true;
  // Doubling applies to small steps only: from 100 bytes, a request for 101 reserves 200, while
  // one for 300 gets exactly 300.
  const SIZE_T capacity = block.moveable && bytes < block.capacity * 2 ? block.capacity * 2 : bytes;
  void* grown = std::realloc(block.data, capacity);
  // realloc leaves the old storage intact when it fails, so the block stays usable.
  if (!grown) return false;
  block.data = static_cast<BYTE*>(grown);
  block.capacity = capacity;
  return true;
}

void Resize(Block& block, SIZE_T bytes, bool zeroFill) {
  // Needs the storage already reserved, and the old size to find where the added bytes begin.
  if (zeroFill && bytes > block.size) std::memset(block.data + block.size, 0, bytes - block.size);
  block.size = bytes;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
  Block block;
  block.moveable = (flags & GMEM_MOVEABLE) != 0;
  block.capacity = bytes ? bytes : 1;  // a zero-sized block still has an address
  block.data = static_cast<BYTE*>(std::malloc(block.capacity));
  if (!block.data) return Refuse(ERROR_NOT_ENOUGH_MEMORY);
  Resize(block, bytes, (flags & GMEM_ZEROINIT) != 0);
  BlockTable& table = Table();
  std::lock_guard<std::mutex> lock(table.Mutex());
  return table.Add(block);
}

HGLOBAL GlobalReAlloc(HGLOBAL handle, SIZE_T bytes, UINT flags) {
  BlockTable& table = Table();
  std::lock_guard<std::mutex> lock(table.Mutex());
  Block* block = table.Find(handle);
  if (!block) return Refuse(ERROR_INVALID_HANDLE);
  const bool mayMove = block->moveable ? block->lockCount == 0 : (flags & GMEM_MOVEABLE) != 0;
  // Growth within the capacity passes even for a locked block, as its address stays the same.
  if (bytes > block->capacity && !mayMove) return Refuse(ERROR_NOT_ENOUGH_MEMORY);
  const BYTE* before = block->data;
  if (!Reserve(*block, bytes)) return Refuse(ERROR_NOT_ENOUGH_MEMORY);
  Resize(*block, bytes, (flags & GMEM_ZEROINIT) != 0);
  if (block->moveable || block->data == before) return handle;
  // Copied out first, because Remove destroys the record that block points to.
  const Block moved = *block;  // a fixed block's handle is its address, so it changes
  table.Remove(handle);
  return table.Add(moved);
}

LPVOID GlobalLock(HGLOBAL handle) {
  BlockTable& table = Table();
  std::lock_guard<std::mutex> lock(table.Mutex());
  Block* block = table.Find(handle);
  if (!block) return Refuse(ERROR_INVALID_HANDLE);
  if (block->moveable) ++block->lockCount;
  return block->data;
}

BOOL GlobalUnlock(HGLOBAL handle) {
  BlockTable& table = Table();
  std::lock_guard<std::mutex> lock(table.Mutex());
  Block* block = table.Find(handle);
  if (!block) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (block->moveable && block->lockCount == 0) {
    SetLastError(ERROR_NOT_LOCKED);
    return FALSE;
  }
  // A fixed block keeps no count and falls through to the same answer as a final unlock.
  if (block->moveable && --block->lockCount > 0) return TRUE;
  SetLastError(ERROR_SUCCESS);
  return FALSE;
}

SIZE_T GlobalSize(HGLOBAL handle) {
  BlockTable& table = Table();
  std::lock_guard<std::mutex> lock(table.Mutex());
  const Block* block = table.Find(handle);
  if (!block) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return block->size;
}

HGLOBAL GlobalFree(HGLOBAL handle) {
  BlockTable& table = Table();
  std::lock_guard<std::mutex> lock(table.Mutex());
  Block* block = table.Find(handle);
  if (!block) {
    SetLastError(ERROR_INVALID_HANDLE);
    return handle;
  }
  std::free(block->data);
  table.Remove(handle);
  return nullptr;
}
