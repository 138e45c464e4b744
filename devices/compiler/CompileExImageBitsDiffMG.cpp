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
  m_nStoredRows = m_nWidth && m_nHeight ? (rotated ? m_nWidth : m_nHeight) : 0;
  m_spanBits.clear();
  m_nSpanWords = 0;
  // A changed row's record: its heading, its bits, which can begin up to 31 bits into their
  // first word, and a clear word on either side of them, which the mask reads beside the
  // row's first and last. A square frame can be compared either way up, so the records'
  // room is there whichever way it began.
  m_nRowBitWords = kSpanHeading + (static_cast<std::size_t>(m_nWidth) + 31) / 32 + 3;
  try {
    m_spanBits.resize(m_nStoredRows * m_nRowBitWords);
  } catch (const std::bad_alloc&) {
    m_nStoredRows = 0;  // no work buffer: every frame is ignored
  }
  m_masks.RemoveAll();
  m_bFailed = 0;
}

UINT CCompileExImageBitsDiffMG::CompareFrame(int index, const WORD* previous, const WORD* current, int count,
                                             int rotated) {
  if (index < 0 || index >= kFrameCount || !previous || !current || m_nStoredRows == 0) return kNoChange;
  const std::size_t storedRows = rotated ? m_nWidth : m_nHeight;
  if (count < 0 || static_cast<std::size_t>(count) != static_cast<std::size_t>(m_nWidth) * m_nHeight ||
      storedRows != m_nStoredRows)
    return kNoChange;
  ChangedBox box;
  if (!(rotated ? FindChangedColumns(previous, current, &box) : FindChangedRows(previous, current, &box)))
    return kNoChange;
  const int boxWidth = box.right - box.left + 1, boxHeight = box.bottom - box.top + 1;
  UINT length = 0;
  BYTE* mask = BuildMask(previous, current, rotated, box.left, box.top, boxWidth, boxHeight, &length);
  if (!mask) m_bFailed = 1;
  const UINT offset = m_masks.AddNode(kMaskNodeType, index, mask, length, 1);
  WriteEntry(index, box.left, box.top, boxWidth, boxHeight, offset, length);
  return offset;
}

// The frame is searched as one stream for its next difference, so rows that changed nothing
// go by at the speed of a plain comparison of memory and cost nothing of their own. A changed
// row's bits are made from its first difference on, and the scanner tells its last: the row's
// span needs no search, and the bits kept are those of the span alone.
bool CCompileExImageBitsDiffMG::FindChangedRows(const WORD* previous, const WORD* current, ChangedBox* box) {
  const std::size_t length = m_nWidth, total = m_nStoredRows * length;
  const pixel_difference::Scanner& scan = pixel_difference::FastestScanner();
  std::size_t used = 0, left = length, right = 0, top = 0, bottom = 0, row = 0, rowStart = 0;
  for (std::size_t at = scan.first(previous, current, 0, total); at < total;) {
    // The row after a changed row is the likeliest to hold the next change: it needs no
    // division.
    if (at - rowStart >= length) {
      row = at / length;
      rowStart = row * length;
    }
    const std::size_t rowEnd = rowStart + length, first = at - rowStart;
    // After the heading, a clear word, then bit lead + p − first for pixel p from the first
    // change on.
    std::uint32_t* record = m_spanBits.data() + used;
    std::uint32_t* bits = record + kSpanHeading;
    bits[0] = 0;
    std::size_t lead = 0;
    const std::size_t spanLength = scan.markDifferences(previous + at, current + at, rowEnd - at, bits + 1, &lead);
    const std::size_t words = (lead + spanLength + 31) / 32;
    bits[words + 1] = 0;
    const std::size_t last = first + spanLength - 1;
    record[0] = static_cast<std::uint32_t>(row);
    record[1] = static_cast<std::uint32_t>(first);
    record[2] = static_cast<std::uint32_t>(last);
    record[3] = static_cast<std::uint32_t>(lead);
    record[4] = static_cast<std::uint32_t>(kSpanHeading + words + 2);
    if (used == 0) top = row;
    used += record[4];
    bottom = row;
    left = std::min(left, first);
    right = std::max(right, last);
    at = scan.first(previous, current, rowEnd, total);
    ++row;
    rowStart = rowEnd;
  }
  m_nSpanWords = used;
  *box = {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom)};
  return used != 0;
}

// A rotated frame's stored row is an output column, its pixel p output row h − 1 − p: the
// search runs through unchanged columns without stopping at their ends, and a changed column
// is finished from its far end.
bool CCompileExImageBitsDiffMG::FindChangedColumns(const WORD* previous, const WORD* current, ChangedBox* box) {
  const std::size_t length = m_nHeight, total = m_nStoredRows * length;
  const int h = m_nHeight;
  const pixel_difference::Scanner& scan = pixel_difference::FastestScanner();
  *box = {-1, h, -1, -1};
  for (std::size_t at = scan.first(previous, current, 0, total); at < total;) {
    const std::size_t column = at / length, columnStart = column * length, columnEnd = columnStart + length;
    const int first = static_cast<int>(at - columnStart);
    const int last = static_cast<int>(scan.endOfLast(previous, current, at + 1, columnEnd) - 1 - columnStart);
    if (box->left < 0) box->left = static_cast<int>(column);
    box->right = static_cast<int>(column);
    box->top = std::min(box->top, h - 1 - last);
    box->bottom = std::max(box->bottom, h - 1 - first);
    at = scan.first(previous, current, columnEnd, total);
  }
  return box->left >= 0;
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
// apart the rows lie. A record's bits are clear outside the row's changed span (and in the
// clear words around it), so the mask bytes that cover the span are the record's bytes from
// the span's first column on, all shifted alike; the others stay clear.
void CCompileExImageBitsDiffMG::MaskFromSpans(BYTE* mask, int rowBytes, int left, int top) const {
  const std::uint32_t* record = m_spanBits.data();
  const std::uint32_t* const end = record + m_nSpanWords;
  for (; record < end; record += record[4]) {
    const std::size_t row = record[0], first = record[1], last = record[2], lead = record[3];
    const std::size_t firstByte = (first - static_cast<std::size_t>(left)) / 8;
    const std::size_t byteCount = (last - static_cast<std::size_t>(left)) / 8 - firstByte + 1;
    // Pixel p is bit 32 + lead + p − first from the clear word before the row's bits, and the
    // first byte's column lies up to seven pixels before the first change.
    const std::size_t at = 32 + lead - (first - static_cast<std::size_t>(left) - 8 * firstByte);
    const BYTE* bits = reinterpret_cast<const BYTE*>(record + kSpanHeading) + at / 8;
    const unsigned shift = at % 8;
    BYTE* bytes = mask + (row - static_cast<std::size_t>(top)) * static_cast<std::size_t>(rowBytes) + firstByte;
    // Eight bytes a step while the step's ninth byte is still one of the record's (the clear
    // word after the bits is): the last changed pixel's byte is at most bits[byteCount − 1].
    std::size_t k = 0;
    for (; k + 8 <= byteCount; k += 8) {
      std::uint64_t chunk;
      std::memcpy(&chunk, bits + k, sizeof chunk);
      chunk = (chunk >> shift) | (static_cast<std::uint64_t>(bits[k + 8]) << 1 << (63 - shift));
      std::memcpy(bytes + k, &chunk, sizeof chunk);
    }
    for (; k < byteCount; ++k)
      bytes[k] = static_cast<BYTE>((bits[k] | static_cast<unsigned>(bits[k + 1]) << 8) >> shift);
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
