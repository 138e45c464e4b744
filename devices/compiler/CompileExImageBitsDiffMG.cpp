#include "devices/compiler/CompileExImageBitsDiffMG.h"

#include <cstring>
#include <new>

#include "foundation/common/ByteWriter.h"

CCompileExImageBitsDiffMG::CCompileExImageBitsDiffMG() = default;
CCompileExImageBitsDiffMG::~CCompileExImageBitsDiffMG() = default;

CCompileExImageBitsDiffMG& CCompileExImageBitsDiffMG::GetInstance() {
  static CCompileExImageBitsDiffMG instance;
  return instance;
}

void CCompileExImageBitsDiffMG::Begin(int width, int height, int rotated) {
  std::memset(m_header, 0, sizeof m_header);
  COMMON_EX::CByteWriter header(m_header, sizeof m_header);
  header.WriteU32(kTag);
  header.WriteU32(sizeof m_header);
  m_nWidth = static_cast<WORD>(rotated ? height : width);
  m_nHeight = static_cast<WORD>(rotated ? width : height);
  m_changed.clear();
  try {
    m_changed.assign(static_cast<std::size_t>(m_nWidth) * m_nHeight, 0);
  } catch (const std::bad_alloc&) {
    m_changed.clear();  // no work buffer: every frame is ignored
  }
  m_masks.RemoveAll();
  m_bFailed = 0;
}

UINT CCompileExImageBitsDiffMG::CompareFrame(int index, const WORD* previous, const WORD* current, int count,
                                             int rotated) {
  if (index < 0 || index >= kFrameCount || !previous || !current || m_changed.empty()) return kNoChange;
  if (count < 0 || static_cast<std::size_t>(count) != m_changed.size()) return kNoChange;
  const int w = m_nWidth, h = m_nHeight;
  int left = w, top = h, right = -1, bottom = -1;
  for (int r = 0; r < h; ++r) {
    BYTE* flags = &m_changed[static_cast<std::size_t>(r) * w];
    const std::size_t rowStart = static_cast<std::size_t>(r) * w;
    // Most of a sweep's rows do not change: an upright row is compared whole first.
    if (!rotated && std::memcmp(previous + rowStart, current + rowStart, w * sizeof(WORD)) == 0) {
      std::memset(flags, 0, static_cast<std::size_t>(w));
      continue;
    }
    if (rotated) {
      for (int c = 0; c < w; ++c) {
        const std::size_t at = static_cast<std::size_t>(c) * h + (h - 1 - r);
        flags[c] = previous[at] != current[at] ? 1 : 0;
      }
    } else {
      for (int c = 0; c < w; ++c) flags[c] = previous[rowStart + c] != current[rowStart + c] ? 1 : 0;
    }
    int first = 0, last = w - 1;
    while (first < w && !flags[first]) ++first;
    if (first == w) continue;
    while (!flags[last]) --last;
    if (first < left) left = first;
    if (last > right) right = last;
    if (r < top) top = r;
    bottom = r;
  }
  if (right < 0) return kNoChange;
  const int boxWidth = right - left + 1, boxHeight = bottom - top + 1;
  UINT length = 0;
  BYTE* mask = BuildMask(left, top, boxWidth, boxHeight, &length);
  if (!mask) m_bFailed = 1;
  const UINT offset = m_masks.AddNode(kMaskNodeType, index, mask, length, 1);
  WriteEntry(index, left, top, boxWidth, boxHeight, offset, length);
  return offset;
}

BYTE* CCompileExImageBitsDiffMG::BuildMask(int left, int top, int width, int height, UINT* length) const {
  const int rowBytes = (width + 7) / 8;
  *length = static_cast<UINT>(rowBytes) * static_cast<UINT>(height);
  BYTE* mask = new (std::nothrow) BYTE[*length]();
  if (!mask) return nullptr;
  for (int r = 0; r < height; ++r) {
    const BYTE* flags = &m_changed[static_cast<std::size_t>(top + r) * m_nWidth + left];
    BYTE* row = mask + static_cast<std::size_t>(r) * rowBytes;
    for (int c = 0; c < width; ++c)
      if (flags[c]) row[c / 8] |= static_cast<BYTE>(1u << (c % 8));
  }
  return mask;
}

void CCompileExImageBitsDiffMG::WriteEntry(int index, int x, int y, int width, int height, UINT offset,
                                           UINT length) {
  COMMON_EX::CByteWriter entry(m_header + 8 + index * kEntrySize, kEntrySize);
  entry.WriteU16(static_cast<WORD>(x));
  entry.WriteU16(static_cast<WORD>(y));
  entry.WriteU16(static_cast<WORD>(width));
  entry.WriteU16(static_cast<WORD>(height));
  entry.WriteU16(static_cast<WORD>((width + 7) / 8));
  entry.WriteU16(0);
  entry.WriteU32(offset);
  entry.WriteU32(length);
}

void CCompileExImageBitsDiffMG::TakeData(BYTE** block, UINT* size) {
  if (!block || !size) return;
  const UINT total = kHeaderSize + m_masks.GetTotalLength();
  COMMON_EX::CByteWriter(m_header + 4, 4).WriteU32(total);
  delete[] *block;
  *block = new (std::nothrow) BYTE[total];
  *size = 0;
  if (*block) {
    std::memcpy(*block, m_header, kHeaderSize);
    const UINT written = m_masks.WriteImage(*block + kHeaderSize, total - kHeaderSize);
    if (!m_bFailed && written == total - kHeaderSize) {
      *size = total;
    } else {
      // A mask was lost on the way: hand out nothing rather than a block that lies.
      delete[] *block;
      *block = nullptr;
    }
  }
  m_masks.RemoveAll();
  m_bFailed = 0;
}
