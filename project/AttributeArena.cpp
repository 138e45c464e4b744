/*
 * Gets blocks from the heap, chains them newest first and points the arena's free range at the
 * newest; Release follows the chain to free them all.
 */
#include "project/AttributeArena.h"

#include <cstdlib>
#include <new>

namespace {

constexpr std::size_t kSmallestBlock = 128;

}  // namespace

void CAttributeArena::NewBlock(std::size_t size) {
  // A request for 24 bytes makes a block of 128, leaving 104 for later ones.
  if (size < kSmallestBlock) size = kSmallestBlock;
  auto* block = static_cast<tagBlock*>(std::malloc(kHeaderSize + size));
  if (!block) throw std::bad_alloc();
  block->pNext = m_pBlocks;
#if defined(__SANITIZE_ADDRESS__)
  block->nSize = size;
#endif
  m_pBlocks = block;
  m_pFree = reinterpret_cast<std::byte*>(block) + kHeaderSize;
  m_pEnd = m_pFree + size;
  // Room not handed out yet is as untouchable as room given back.
  MarkDestroyed(m_pFree, size);
}

void CAttributeArena::Release() {
  while (m_pBlocks) {
    // Read before the free, which takes the link with it.
    tagBlock* next = m_pBlocks->pNext;
#if defined(__SANITIZE_ADDRESS__)
    MarkInUse(reinterpret_cast<std::byte*>(m_pBlocks) + kHeaderSize, m_pBlocks->nSize);
#endif
    std::free(m_pBlocks);
    m_pBlocks = next;
  }
  m_pFree = m_pEnd = nullptr;
  m_nUsed = 0;
}
