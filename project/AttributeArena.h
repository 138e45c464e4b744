// Memory for the attributes of one list and for the list's links to them, taken from the heap
// in a few blocks per list rather than one allocation per attribute and per link. A loaded
// project holds hundreds of thousands of attributes: side by side in their list's blocks they
// cost their own size, not the heap's bookkeeping, and a save walks them in memory order.
//
// Nothing is given back one at a time: Release frees every block at once, when its list is
// emptied or dies, and no object made in the blocks may be used after that. An attribute made
// here and deleted before then is destroyed at once; its room waits for the Release.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

class CAttributeArena {
 public:
  CAttributeArena() = default;
  CAttributeArena(const CAttributeArena&) = delete;
  CAttributeArena& operator=(const CAttributeArena&) = delete;
  ~CAttributeArena() { Release(); }

  // What the owner still expects to ask for, in bytes: a block made from now on has room for
  // it, so that a list loaded or made whole takes one block.
  void Expect(std::size_t bytes) { m_nExpected = bytes < UINT32_MAX ? static_cast<std::uint32_t>(bytes) : UINT32_MAX; }

  // Room for `size` bytes, aligned for any attribute.
  void* Allocate(std::size_t size) {
    size = RoundUp(size);
    if (size > static_cast<std::size_t>(m_pEnd - m_pFree)) NewBlock(size > m_nExpected ? size : m_nExpected);
    std::byte* room = m_pFree;
    m_pFree += size;
    m_nUsed = size < UINT32_MAX - m_nUsed ? static_cast<std::uint32_t>(m_nUsed + size) : UINT32_MAX;
    MarkInUse(room, size);
    return room;
  }

  void Release();

  // Bytes handed out since the last Release (at most UINT32_MAX: a sizing hint).
  std::size_t Used() const { return m_nUsed; }

  // An object made here and destroyed: its room is not to be touched again (checked by the
  // address sanitizer where it runs).
  static void MarkDestroyed(void* room, std::size_t size) {
#if defined(__SANITIZE_ADDRESS__)
    ASAN_POISON_MEMORY_REGION(room, size);
#else
    (void)room;
    (void)size;
#endif
  }

 private:
  static constexpr std::size_t kAlignment = 8;
  static constexpr std::size_t RoundUp(std::size_t size) { return (size + kAlignment - 1) & ~(kAlignment - 1); }
  static void MarkInUse(void* room, std::size_t size) {
#if defined(__SANITIZE_ADDRESS__)
    ASAN_UNPOISON_MEMORY_REGION(room, size);
#else
    (void)room;
    (void)size;
#endif
  }
  void NewBlock(std::size_t size);

  // Tens of thousands of blocks: the header is the link alone, and the size where the address
  // sanitizer needs it to give the room back.
  struct tagBlock {
    tagBlock* pNext;
#if defined(__SANITIZE_ADDRESS__)
    std::size_t nSize;
#endif
  };
  static constexpr std::size_t kHeaderSize = (sizeof(tagBlock) + kAlignment - 1) & ~(kAlignment - 1);

  tagBlock* m_pBlocks = nullptr;
  std::byte* m_pFree = nullptr;
  std::byte* m_pEnd = nullptr;
  // Four bytes each: a project holds tens of thousands of arenas, and these only size blocks.
  std::uint32_t m_nExpected = 0;
  std::uint32_t m_nUsed = 0;
};
