/*
 * Copies a bitmap's raw bits into a heap block and back. Both directions take the bitmap's
 * measures from BitmapInfoOf and turn them into bytes with WriteDescriptor: GetBits stores those
 * bytes ahead of the bits, SetBits builds them afresh and compares. The caller keeps block and
 * size together between the calls.
 */
#include "foundation/gui/SurfaceBits.h"

#include <climits>
#include <cstdint>
#include <cstring>

#include "foundation/common/ByteWriter.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/win/LastError.h"

namespace COM_GUI_EX {

namespace {

bool BitmapInfoOf(HBITMAP bitmap, BITMAP* info) {
  if (!bitmap || GetObject(bitmap, sizeof(BITMAP), info) != sizeof(BITMAP)) return false;
  // Multiplied in 64 bits, with room left for the descriptor, so the int arithmetic in GetBits and
  // SetBits cannot overflow.
  return info->bmWidthBytes > 0 && info->bmHeight > 0 &&
         static_cast<long long>(info->bmWidthBytes) * info->bmHeight <= INT_MAX - kSurfaceBitsDescriptorBytes;
}

void WriteDescriptor(const BITMAP& info, BYTE* out) {
  COMMON_EX::CByteWriter writer(out, kSurfaceBitsDescriptorBytes);
  writer.WriteI32(info.bmType);
  writer.WriteI32(info.bmWidth);
  writer.WriteI32(info.bmHeight);
  writer.WriteI32(info.bmWidthBytes);
  writer.WriteU16(info.bmPlanes);
  writer.WriteU16(info.bmBitsPixel);
  // For a DIB section this is its pixel address, so a block normally matches only the section it
  // came from.
  writer.WriteU32(static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(info.bmBits)));
}

}  // namespace

void GetBits(HBITMAP bitmap, BYTE** block, int* size) {
  if (!block || !size) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return;
  }
  // On entry *block must be null or a new[] block; an uninitialised pointer would be deleted here.
  delete[] *block;
  *block = nullptr;
  *size = 0;
  BITMAP info{};
  if (!BitmapInfoOf(bitmap, &info)) return;
  const int bits = info.bmWidthBytes * info.bmHeight;
  BYTE* out = new BYTE[static_cast<std::size_t>(kSurfaceBitsDescriptorBytes + bits)];
  WriteDescriptor(info, out);
  if (GetBitmapBits(bitmap, bits, out + kSurfaceBitsDescriptorBytes) != bits) {
    delete[] out;
    return;
  }
  *block = out;
  *size = bits;
}

int SetBits(HBITMAP bitmap, const BYTE* block, int size) {
  if (!block || size <= 0) return 0;
  BITMAP info{};
  if (!BitmapInfoOf(bitmap, &info)) return 0;
  BYTE descriptor[kSurfaceBitsDescriptorBytes];
  WriteDescriptor(info, descriptor);
  if (std::memcmp(descriptor, block, sizeof(descriptor)) != 0) return 0;
  const int bits = info.bmWidthBytes * info.bmHeight;
  // A 10 x 10 bitmap at 32 bits needs 40 * 10 = 400 here, although its block is 424 bytes long.
  if (size < bits) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  return SetBitmapBits(bitmap, static_cast<DWORD>(bits), block + kSurfaceBitsDescriptorBytes) == bits ? 1 : 0;
}

}  // namespace COM_GUI_EX
