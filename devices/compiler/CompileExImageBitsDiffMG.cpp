#include "devices/compiler/CompileExImageBitsDiffMG.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "devices/compiler/PixelDifferenceScan.h"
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
  // Frames are stored row by row as drawn: a rotated frame's stored rows are output columns.
  const std::size_t storedRows = rotated ? m_nWidth : m_nHeight;
  m_firstChanged.clear();
  m_lastChanged.clear();
  m_spanBits.clear();
  m_nSpanWords = 0;
  // A changed row's record: its heading, its bits, which can begin up to 31 bits into their
  // first word, and a clear word on either side of them, which the mask reads beside the
  // row's first and last.
  m_nRowBitWords = kSpanHeading + (static_cast<std::size_t>(m_nWidth) + 31) / 32 + 3;
  try {
    m_firstChanged.assign(m_nWidth && m_nHeight ? storedRows : 0, 0);
    m_lastChanged.assign(m_firstChanged.size(), 0);
    if (!rotated) m_spanBits.resize(m_firstChanged.size() * m_nRowBitWords);
  } catch (const std::bad_alloc&) {
    m_firstChanged.clear();  // no work buffer: every frame is ignored
    m_lastChanged.clear();
    m_spanBits.clear();
  }
  m_masks.RemoveAll();
  m_bFailed = 0;
}

UINT CCompileExImageBitsDiffMG::CompareFrame(int index, const WORD* previous, const WORD* current, int count,
                                             int rotated) {
  if (index < 0 || index >= kFrameCount || !previous || !current || m_firstChanged.empty()) return kNoChange;
  const std::size_t storedRows = rotated ? m_nWidth : m_nHeight;
  if (count < 0 || static_cast<std::size_t>(count) != static_cast<std::size_t>(m_nWidth) * m_nHeight ||
      storedRows != m_firstChanged.size())
    return kNoChange;
  if (!FindChangedSpans(previous, current, rotated)) return kNoChange;
  const int w = m_nWidth, h = m_nHeight;
  // The box in output pixels. Upright, stored row r is output row r; rotated, stored row s
  // is output column s, and its pixel p output row h − 1 − p.
  int left = w, top = h, right = -1, bottom = -1;
  for (int s = 0; s < static_cast<int>(storedRows); ++s) {
    const int first = m_firstChanged[static_cast<std::size_t>(s)], last = m_lastChanged[static_cast<std::size_t>(s)];
    if (first > last) continue;
    const int boxLeft = rotated ? s : first, boxRight = rotated ? s : last;
    const int boxTop = rotated ? h - 1 - last : s, boxBottom = rotated ? h - 1 - first : s;
    if (boxLeft < left) left = boxLeft;
    if (boxRight > right) right = boxRight;
    if (boxTop < top) top = boxTop;
    if (boxBottom > bottom) bottom = boxBottom;
  }
  const int boxWidth = right - left + 1, boxHeight = bottom - top + 1;
  UINT length = 0;
  BYTE* mask = BuildMask(previous, current, rotated, left, top, boxWidth, boxHeight, &length);
  if (!mask) m_bFailed = 1;
  const UINT offset = m_masks.AddNode(kMaskNodeType, index, mask, length, 1);
  WriteEntry(index, left, top, boxWidth, boxHeight, offset, length);
  return offset;
}

// Upright, the frame is searched as one stream for its next difference, so rows that changed
// nothing go by at the speed of a plain comparison of memory and cost nothing of their own.
// A changed row's bits are made from its first difference on, and the scanner tells where the
// last set bit is: its span needs no search, and the bits kept are those of the span alone.
// Rotated, a stored row is an output column: the search runs through unchanged rows without
// stopping at their ends, and a changed row is finished from its far end.
bool CCompileExImageBitsDiffMG::FindChangedSpans(const WORD* previous, const WORD* current, int rotated) {
  const std::size_t rows = m_firstChanged.size();
  const std::size_t length = rotated ? m_nHeight : m_nWidth;
  const std::size_t total = rows * length;
  const pixel_difference::Scanner& scan = pixel_difference::FastestScanner();
  std::fill(m_firstChanged.begin(), m_firstChanged.end(), static_cast<int>(length));
  std::fill(m_lastChanged.begin(), m_lastChanged.end(), -1);
  bool changed = false;
  if (!rotated) {
    std::size_t used = 0;
    for (std::size_t at = scan.first(previous, current, 0, total); at < total;) {
      const std::size_t row = at / length, rowEnd = (row + 1) * length, first = at - row * length;
      // After the heading, a clear word, then bit lead + p − first for pixel p from the
      // first change on.
      std::uint32_t* record = m_spanBits.data() + used;
      std::uint32_t* bits = record + kSpanHeading;
      bits[0] = 0;
      std::size_t lead = 0;
      const std::size_t words = scan.markDifferences(previous + at, current + at, rowEnd - at, bits + 1, &lead);
      const std::size_t lastBit = 32 * (words - 1) + 31 - static_cast<std::size_t>(__builtin_clz(bits[words]));
      bits[words + 1] = 0;
      const std::size_t last = first + lastBit - lead;
      m_firstChanged[row] = static_cast<int>(first);
      m_lastChanged[row] = static_cast<int>(last);
      record[0] = static_cast<std::uint32_t>(row);
      record[1] = static_cast<std::uint32_t>(first);
      record[2] = static_cast<std::uint32_t>(last);
      record[3] = static_cast<std::uint32_t>(lead);
      record[4] = static_cast<std::uint32_t>(kSpanHeading + words + 2);
      used += record[4];
      changed = true;
      at = scan.first(previous, current, rowEnd, total);
    }
    m_nSpanWords = used;
    return changed;
  }
  for (std::size_t at = scan.first(previous, current, 0, total); at < total;) {
    const std::size_t row = at / length, rowStart = row * length, rowEnd = rowStart + length;
    m_firstChanged[row] = static_cast<int>(at - rowStart);
    m_lastChanged[row] = static_cast<int>(scan.endOfLast(previous, current, at + 1, rowEnd) - 1 - rowStart);
    changed = true;
    at = scan.first(previous, current, rowEnd, total);
  }
  return changed;
}

BYTE* CCompileExImageBitsDiffMG::BuildMask(const WORD* previous, const WORD* current, int rotated, int left, int top,
                                           int width, int height, UINT* length) const {
  const int rowBytes = (width + 7) / 8;
  *length = static_cast<UINT>(rowBytes) * static_cast<UINT>(height);
  BYTE* mask = new (std::nothrow) BYTE[*length]();
  if (!mask) return nullptr;
  if (!rotated) {
    MaskFromSpans(mask, rowBytes, left, top);
    return mask;
  }
  const int h = m_nHeight;
  for (int r = 0; r < height; ++r) {
    BYTE* row = mask + static_cast<std::size_t>(r) * rowBytes;
    for (int c = 0; c < width; ++c) {
      const std::size_t at = static_cast<std::size_t>(left + c) * h + (h - 1 - (top + r));
      if (previous[at] != current[at]) row[c / 8] |= static_cast<BYTE>(1u << (c % 8));
    }
  }
  return mask;
}

// The changed rows' records are read in the order they were written, one stream however far
// apart the rows lie, so they come from memory at its pace rather than a row at a time. A
// record's bits are clear outside the row's changed span (and in the clear words around it),
// so the bytes that cover the span are each the eight bits from their column on, and the
// others stay clear.
void CCompileExImageBitsDiffMG::MaskFromSpans(BYTE* mask, int rowBytes, int left, int top) const {
  const std::uint32_t* record = m_spanBits.data();
  const std::uint32_t* const end = record + m_nSpanWords;
  for (; record < end; record += record[4]) {
    const int row = static_cast<int>(record[0]), first = static_cast<int>(record[1]);
    const int last = static_cast<int>(record[2]);
    // Pixel p is bit 32 + lead + p − first from the clear word before the row's bits.
    const std::size_t origin = 32 + record[3];
    const std::uint32_t* bits = record + kSpanHeading;
    BYTE* bytes = mask + static_cast<std::size_t>(row - top) * static_cast<std::size_t>(rowBytes);
    // The first byte begins up to seven pixels before the row's first change.
    for (int k = (first - left) / 8; k <= (last - left) / 8; ++k) {
      const std::size_t at = origin + static_cast<std::size_t>(left + 8 * k + 7 - first) - 7;
      const std::uint64_t pair = bits[at / 32] | static_cast<std::uint64_t>(bits[at / 32 + 1]) << 32;
      bytes[k] = static_cast<BYTE>(pair >> (at % 32));
    }
  }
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
