// The frame differences of a picture panel: up to 100 frames of 5-6-5 pixels, each reduced to
// the bounding box of what changed since the frame before and a mask of the changed pixels.
//
// Block, little-endian: u32 tag "FD@P", u32 total size, 100 entries of 20 bytes (x, y, width,
// height, bytes per mask row, 0 as u16; mask offset from byte 2008 and mask length as u32;
// all zero for a frame that changed nothing), then the masks in the order they were made.
// Mask rows are (width + 7) / 8 bytes, the row's first pixel in bit 0.
#pragma once

#include <cstdint>
#include <vector>

#include "devices/compiler/CompileExDataMG.h"
#include "platform/win/WinTypes.h"

class CCompileExImageBitsDiffMG {
 public:
  static constexpr DWORD kTag = 0x50404446;
  static constexpr int kFrameCount = 100;
  static constexpr int kEntrySize = 20;
  static constexpr int kHeaderSize = 8 + kFrameCount * kEntrySize;  // 2008
  static constexpr int kMaskNodeType = 200;
  static constexpr UINT kNoChange = 0xFFFF;

  CCompileExImageBitsDiffMG();
  CCompileExImageBitsDiffMG(const CCompileExImageBitsDiffMG&) = delete;
  CCompileExImageBitsDiffMG& operator=(const CCompileExImageBitsDiffMG&) = delete;
  virtual ~CCompileExImageBitsDiffMG();

  static CCompileExImageBitsDiffMG& GetInstance();

  // Starts a block for frames of width × height output pixels (exchanged when rotated).
  void Begin(int width, int height, int rotated);
  // Records where frame `index` differs from the previous one and returns its mask's offset,
  // or kNoChange when nothing changed or the call does not fit the block (an index past 99,
  // a missing frame, a pixel count other than the frame's). When rotated, output pixel (r, c)
  // is input pixel c × H + (H − 1 − r).
  UINT CompareFrame(int index, const WORD* previous, const WORD* current, int count, int rotated);
  // Hands out the finished block as a new[] block (a block passed in is freed first) and
  // empties the mask list.
  void TakeData(BYTE** block, UINT* size);

  int GetFrameWidth() const { return m_nWidth; }
  int GetFrameHeight() const { return m_nHeight; }

 private:
  // The box of the changed output pixels, inclusive; false when nothing changed.
  struct ChangedBox {
    int left, top, right, bottom;
  };
  // Upright: also the changed rows' records, which the mask is made from.
  bool FindChangedRows(const WORD* previous, const WORD* current, ChangedBox* box);
  bool FindChangedColumns(const WORD* previous, const WORD* current, ChangedBox* box);
  void WriteEntry(int index, int x, int y, int width, int height, UINT offset, UINT length);
  BYTE* BuildMask(const WORD* previous, const WORD* current, int rotated, int left, int top, int width, int height,
                  UINT* length) const;
  // An upright frame's mask rows from the changed rows' records.
  void MaskFromSpans(BYTE* mask, int rowBytes, int left, int top) const;

  BYTE m_header[kHeaderSize + 4] = {};
  WORD m_nWidth = 0;
  WORD m_nHeight = 0;
  // Rows as stored (output columns when rotated); 0 when frames are ignored.
  std::size_t m_nStoredRows = 0;
  // Upright frames: a record for each changed row, one after the other in row order (rows that
  // changed nothing leave none): a heading of kSpanHeading words (the row, its first and last
  // changed pixel, the lead of its bits, the record's length in words), a clear word, the bits
  // from the row's first change to the word of its last (pixel p in bit lead + p − first), and
  // a clear word. m_nRowBitWords bounds one record; m_nSpanWords is the length of them all.
  static constexpr std::size_t kSpanHeading = 5;
  std::vector<std::uint32_t> m_spanBits;
  std::size_t m_nSpanWords = 0;
  std::size_t m_nRowBitWords = 0;
  CCompileExDataMG m_masks;
  int m_bFailed = 0;  // a mask could not be made: the block is not handed out
};
