/*
 * Exercises global memory blocks and the COM streams laid over them. Blocks are allocated, locked,
 * resized and freed directly, then read and written through IStream, with the size of the block
 * checked after the stream has changed it. Ownership runs through the stream tests: the flag given
 * to CreateStreamOnHGlobal decides whether the last Release frees the block or leaves it to the
 * caller.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/win/GlobalMemory.h"
#include "platform/win/HGlobalStream.h"
#include "platform/win/LastError.h"

namespace {

LARGE_INTEGER Offset(LONGLONG value) {
  LARGE_INTEGER offset{};
  offset.QuadPart = value;
  return offset;
}

// Copies the bytes out while the block is locked, so the result stays valid after the unlock and
// even after the block is freed.
std::vector<BYTE> Contents(HGLOBAL block) {
  const SIZE_T size = GlobalSize(block);
  const BYTE* data = static_cast<const BYTE*>(GlobalLock(block));
  std::vector<BYTE> bytes(data, data + size);
  GlobalUnlock(block);
  return bytes;
}

}  // namespace

TEST(GlobalMemory, StreamWritesPastTheEndGrowTheBlockToTheExactSize) {
  HGLOBAL block = GlobalAlloc(GHND, 4);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(Contents(block), std::vector<BYTE>(4, 0));

  IStream* stream = nullptr;
  ASSERT_EQ(CreateStreamOnHGlobal(block, FALSE, &stream), S_OK);
  const char text[] = "0123456789";
  ULONG written = 0;
  ASSERT_EQ(stream->Write(text, 10, &written), S_OK);
  EXPECT_EQ(written, 10u);
  EXPECT_EQ(GlobalSize(block), 10u);

  ULARGE_INTEGER position{};
  ASSERT_EQ(stream->Seek(Offset(3), STREAM_SEEK_END, &position), S_OK);  // past the end: allowed
  EXPECT_EQ(position.QuadPart, 13u);
  ASSERT_EQ(stream->Write("X", 1, nullptr), S_OK);
  EXPECT_EQ(GlobalSize(block), 14u);
  STATSTG stat{};
  ASSERT_EQ(stream->Stat(&stat, STATFLAG_NONAME), S_OK);
  EXPECT_EQ(stat.cbSize.QuadPart, 14u);

  // A refused seek must leave the position at 14, because the relative seek below counts from
  // there: 14 - 6 = 8, the offset of '8'.
  EXPECT_EQ(stream->Seek(Offset(-1), STREAM_SEEK_SET, nullptr), STG_E_INVALIDFUNCTION);
  ASSERT_EQ(stream->Seek(Offset(-6), STREAM_SEEK_CUR, &position), S_OK);
  char read[32] = {};
  ULONG got = 0;
  ASSERT_EQ(stream->Read(read, sizeof read, &got), S_OK);
  EXPECT_EQ(got, 6u);
  EXPECT_EQ(std::memcmp(read, "89\0\0\0X", 6), 0);  // the gap reads as zeros
  ASSERT_EQ(stream->Read(read, sizeof read, &got), S_OK);
  EXPECT_EQ(got, 0u);

  HGLOBAL behind = nullptr;
  ASSERT_EQ(GetHGlobalFromStream(stream, &behind), S_OK);
  EXPECT_EQ(behind, block);
  stream->Release();
  EXPECT_EQ(GlobalSize(block), 14u);  // the block stays the caller's
  EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST(GlobalMemory, FreedAndForgedHandlesAreRefused) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 16);
  ASSERT_EQ(GlobalFree(block), nullptr);
  for (HGLOBAL handle : {block, reinterpret_cast<HGLOBAL>(0x1234), static_cast<HGLOBAL>(nullptr)}) {
    // Cleared on each pass, so that an error left by the previous handle cannot satisfy the check
    // after GlobalSize.
    SetLastError(0);
    EXPECT_EQ(GlobalSize(handle), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(GlobalLock(handle), nullptr);
    EXPECT_EQ(GlobalReAlloc(handle, 32, 0), nullptr);
    EXPECT_EQ(GlobalFree(handle), handle);
  }
  IStream* stream = nullptr;
  EXPECT_EQ(CreateStreamOnHGlobal(block, FALSE, &stream), E_INVALIDARG);
  EXPECT_EQ(stream, nullptr);
}

TEST(GlobalMemory, LockCountAndReallocationRules) {
  HGLOBAL moveable = GlobalAlloc(GMEM_MOVEABLE, 8);
  void* first = GlobalLock(moveable);
  EXPECT_EQ(GlobalLock(moveable), first);
  EXPECT_EQ(GlobalReAlloc(moveable, 4096, 0), nullptr);  // locked: may not move
  EXPECT_TRUE(GlobalUnlock(moveable));
  // Dropping the last lock returns FALSE just as a surplus unlock does; only the last error tells
  // the two apart.
  EXPECT_FALSE(GlobalUnlock(moveable));
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  EXPECT_FALSE(GlobalUnlock(moveable));
  EXPECT_EQ(GetLastError(), ERROR_NOT_LOCKED);
  EXPECT_EQ(GlobalReAlloc(moveable, 4096, GMEM_ZEROINIT), moveable);
  EXPECT_EQ(GlobalSize(moveable), 4096u);
  GlobalFree(moveable);

  HGLOBAL fixed = GlobalAlloc(GPTR, 4);
  EXPECT_EQ(GlobalLock(fixed), fixed);  // a fixed block's handle is its address
  // Without GMEM_MOVEABLE a fixed block may not change address, so this growth is refused and the
  // old block stays valid for the next call.
  EXPECT_EQ(GlobalReAlloc(fixed, 64, 0), nullptr);
  HGLOBAL moved = GlobalReAlloc(fixed, 64, GMEM_MOVEABLE | GMEM_ZEROINIT);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(GlobalSize(moved), 64u);
  EXPECT_EQ(Contents(moved), std::vector<BYTE>(64, 0));
  GlobalFree(moved);
}

TEST(GlobalMemory, FixedBlockStreamIsOverwrittenButNotGrown) {
  HGLOBAL fixed = GlobalAlloc(GPTR, 4);
  IStream* stream = nullptr;
  ASSERT_EQ(CreateStreamOnHGlobal(fixed, TRUE, &stream), S_OK);
  EXPECT_EQ(stream->Write("abcd", 4, nullptr), S_OK);
  // The four bytes are full and a fifth would need a larger block, which a fixed one cannot become
  // in place.
  EXPECT_EQ(stream->Write("e", 1, nullptr), STG_E_MEDIUMFULL);
  EXPECT_EQ(Contents(fixed), (std::vector<BYTE>{'a', 'b', 'c', 'd'}));
  stream->Release();  // deletes the block on release
  EXPECT_EQ(GlobalSize(fixed), 0u);
}

TEST(GlobalMemory, StreamOwnsItsBlockAndCopiesToAnother) {
  IStream* source = nullptr;
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &source), S_OK);
  std::vector<BYTE> bytes(10000);
  // Values wrap at 256, so byte 37 holds 259 - 256 = 3. The pattern repeats only every 256 bytes,
  // which makes a 100-byte piece written at the wrong place show up.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<BYTE>(i * 7);
  for (std::size_t at = 0; at < bytes.size(); at += 100) ASSERT_EQ(source->Write(&bytes[at], 100, nullptr), S_OK);
  HGLOBAL sourceBlock = nullptr;
  GetHGlobalFromStream(source, &sourceBlock);
  EXPECT_EQ(Contents(sourceBlock), bytes);

  IStream* target = nullptr;
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &target), S_OK);
  source->Seek(Offset(1000), STREAM_SEEK_SET, nullptr);
  ULARGE_INTEGER want{}, read{}, written{};
  // The request reaches far beyond the source: reading from 1000 leaves 10000 - 1000 = 9000 bytes,
  // and both counters must report that number instead of the one asked for.
  want.QuadPart = 1ULL << 40;  // more than there is
  ASSERT_EQ(source->CopyTo(target, want, &read, &written), S_OK);
  EXPECT_EQ(read.QuadPart, 9000u);
  EXPECT_EQ(written.QuadPart, 9000u);
  HGLOBAL targetBlock = nullptr;
  GetHGlobalFromStream(target, &targetBlock);
  EXPECT_EQ(Contents(targetBlock), std::vector<BYTE>(bytes.begin() + 1000, bytes.end()));

  ULARGE_INTEGER size{};
  size.QuadPart = 3;
  ASSERT_EQ(target->SetSize(size), S_OK);
  // Shrinking keeps the same handle, so the one fetched before SetSize can still be asked.
  EXPECT_EQ(GlobalSize(targetBlock), 3u);

  EXPECT_EQ(source->AddRef(), 2u);
  EXPECT_EQ(source->Release(), 1u);
  source->Release();
  target->Release();
  EXPECT_EQ(GlobalSize(sourceBlock), 0u);  // freed with its stream
}
