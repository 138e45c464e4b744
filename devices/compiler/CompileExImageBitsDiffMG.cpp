#include "devices/compiler/CompileExImageBitsDiffMG.h"

#include <cstring>
#include <new>

namespace {

void PutU16(BYTE* at, unsigned value) {
  at[0] = static_cast<BYTE>(value);
  at[1] = static_cast<BYTE>(value >> 8);
}

void PutU32(BYTE* at, UINT value) {
  PutU16(at, value & 0xFFFF);
  PutU16(at + 2, value >> 16);
}

}  // namespace

CCompileExImageBitsDiffMG::CCompileExImageBitsDiffMG() = default;
CCompileExImageBitsDiffMG::~CCompileExImageBitsDiffMG() = default;

CCompileExImageBitsDiffMG& CCompileExImageBitsDiffMG::GetInstance() {
  static CCompileExImageBitsDiffMG instance;
  return instance;
}

void CCompileExImageBitsDiffMG::Begin(int width, int height, int rotated) {
  std::memset(m_header, 0, sizeof m_header);
  PutU32(m_header, kTag);
  PutU32(m_header + 4, sizeof m_header);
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
    for (int c = 0; c < w; ++c) {
      const std::size_t at = rotated ? static_cast<std::size_t>(c) * h + (h - 1 - r) : static_cast<std::size_t>(r) * w + c;
      const BYTE differs = previous[at] != current[at] ? 1 : 0;
      m_changed[static_cast<std::size_t>(r) * w + c] = differs;
      if (!differs) continue;
      if (c < left) left = c;
      if (c > right) right = c;
      if (r < top) top = r;
      if (r > bottom) bottom = r;
    }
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
  BYTE* entry = m_header + 8 + index * kEntrySize;
  PutU16(entry, static_cast<unsigned>(x));
  PutU16(entry + 2, static_cast<unsigned>(y));
  PutU16(entry + 4, static_cast<unsigned>(width));
  PutU16(entry + 6, static_cast<unsigned>(height));
  PutU16(entry + 8, static_cast<unsigned>((width + 7) / 8));
  PutU16(entry + 10, 0);
  PutU32(entry + 12, offset);
  PutU32(entry + 16, length);
}

void CCompileExImageBitsDiffMG::TakeData(BYTE** block, UINT* size) {
  if (!block || !size) return;
  const UINT total = kHeaderSize + m_masks.GetTotalLength();
  PutU32(m_header + 4, total);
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
