// Frame differences: the changed area's box and mask, rotated frames, frames that change
// nothing or do not fit the block, and the finished block of 100 frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "devices/compiler/CompileExImageBitsDiffMG.h"
#include "devices/support/LittleEndian.h"

namespace {

using Frame = std::vector<WORD>;

using device_test::U16At;
using device_test::U32At;

struct Block {
  std::vector<BYTE> bytes;
  const BYTE* Entry(int frame) const { return bytes.data() + 8 + 20 * frame; }
  const BYTE* Masks() const { return bytes.data() + CCompileExImageBitsDiffMG::kHeaderSize; }
};

Block Take(CCompileExImageBitsDiffMG& diff) {
  BYTE* data = new BYTE[4];  // a block from before: TakeData frees it
  UINT size = 0;
  diff.TakeData(&data, &size);
  Block block{std::vector<BYTE>(data, data + size)};
  delete[] data;
  return block;
}

}  // namespace

TEST(CompileExImageBitsDiffMG, AChangedAreaGivesItsBoxAndAMaskWithTheFirstPixelInBitZero) {
  CCompileExImageBitsDiffMG diff;
  diff.Begin(20, 10, 0);
  const Frame previous(200, 0);
  Frame current = previous;
  current[2 * 20 + 4] = 1;   // (4, 2): the area's first pixel
  current[4 * 20 + 13] = 1;  // (13, 4): its last
  EXPECT_EQ(diff.CompareFrame(0, previous.data(), previous.data(), 200, 0), CCompileExImageBitsDiffMG::kNoChange);
  EXPECT_EQ(diff.CompareFrame(1, previous.data(), current.data(), 200, 0), 0u);

  const Block block = Take(diff);
  ASSERT_EQ(block.bytes.size(), 2008u + 6u);
  EXPECT_EQ(U32At(block.bytes.data()), 0x50404446u);
  EXPECT_EQ(U32At(block.bytes.data() + 4), 2014u);
  EXPECT_EQ(std::vector<BYTE>(block.Entry(0), block.Entry(1)), std::vector<BYTE>(20, 0));  // unchanged
  const BYTE* entry = block.Entry(1);
  EXPECT_EQ(U16At(entry), 4u);
  EXPECT_EQ(U16At(entry + 2), 2u);
  EXPECT_EQ(U16At(entry + 4), 10u);
  EXPECT_EQ(U16At(entry + 6), 3u);
  EXPECT_EQ(U16At(entry + 8), 2u);
  EXPECT_EQ(U32At(entry + 12), 0u);
  EXPECT_EQ(U32At(entry + 16), 6u);
  // Row 0: pixel 0 → bit value 1; row 2: pixel 9 → bit 1 of the second byte.
  EXPECT_EQ(std::vector<BYTE>(block.Masks(), block.Masks() + 6), (std::vector<BYTE>{1, 0, 0, 0, 0, 2}));
}

TEST(CompileExImageBitsDiffMG, RotatedFramesAreReadColumnWise) {
  // A 3-wide, 5-high output frame from input pixels stored 5 per column.
  CCompileExImageBitsDiffMG diff;
  diff.Begin(5, 3, 1);  // exchanged: W = 3, H = 5
  EXPECT_EQ(diff.GetFrameWidth(), 3);
  EXPECT_EQ(diff.GetFrameHeight(), 5);
  const Frame previous(15, 0);
  Frame current = previous;
  const int r = 1, c = 2, h = 5;
  current[c * h + (h - 1 - r)] = 7;
  ASSERT_EQ(diff.CompareFrame(0, previous.data(), current.data(), 15, 1), 0u);
  const Block block = Take(diff);
  EXPECT_EQ(U16At(block.Entry(0)), 2u);      // x = column
  EXPECT_EQ(U16At(block.Entry(0) + 2), 1u);  // y = row
  EXPECT_EQ(U16At(block.Entry(0) + 4), 1u);
  EXPECT_EQ(block.Masks()[0], 1);
}

TEST(CompileExImageBitsDiffMG, CallsThatDoNotFitTheBlockChangeNothing) {
  CCompileExImageBitsDiffMG diff;
  const Frame previous(12, 0), current(12, 1);
  EXPECT_EQ(diff.CompareFrame(0, previous.data(), current.data(), 12, 0), CCompileExImageBitsDiffMG::kNoChange);
  diff.Begin(4, 3, 0);
  EXPECT_EQ(diff.CompareFrame(100, previous.data(), current.data(), 12, 0), CCompileExImageBitsDiffMG::kNoChange);
  EXPECT_EQ(diff.CompareFrame(-1, previous.data(), current.data(), 12, 0), CCompileExImageBitsDiffMG::kNoChange);
  EXPECT_EQ(diff.CompareFrame(0, nullptr, current.data(), 12, 0), CCompileExImageBitsDiffMG::kNoChange);
  EXPECT_EQ(diff.CompareFrame(0, previous.data(), current.data(), 11, 0), CCompileExImageBitsDiffMG::kNoChange);
  EXPECT_EQ(Take(diff).bytes.size(), 2008u);
}

TEST(CompileExImageBitsDiffMG, OneHundredChangingFramesHoldTheirMasksInFrameOrder) {
  CCompileExImageBitsDiffMG diff;
  diff.Begin(16, 4, 0);
  Frame previous(64, 0);
  UINT expectedOffset = 0;
  for (int i = 0; i < 100; ++i) {
    Frame current = previous;
    current[static_cast<std::size_t>(i % 64)] ^= 0x1F;  // one pixel: a one-byte mask
    ASSERT_EQ(diff.CompareFrame(i, previous.data(), current.data(), 64, 0), expectedOffset) << i;
    expectedOffset += 1;
    previous = current;
  }
  const Block block = Take(diff);
  ASSERT_EQ(block.bytes.size(), 2008u + 100u);
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(U32At(block.Entry(i) + 12), static_cast<UINT>(i));
    EXPECT_EQ(U32At(block.Entry(i) + 16), 1u);
  }
  // The list was emptied: a new block starts with no masks.
  diff.Begin(16, 4, 0);
  EXPECT_EQ(Take(diff).bytes.size(), 2008u);
}

// Changes in every kind of place a search from both ends of a row can meet (a row's first
// and last pixels, one pixel alone, gaps inside a row, runs across whole blocks of pixels,
// rows that change nothing between rows that do), upright and rotated: the box and every
// mask bit are where the pixels differ, and nowhere else.
TEST(CompileExImageBitsDiffMG, BoxAndMaskHoldExactlyTheChangedPixels) {
  struct Change {
    int x, y;
  };
  struct Case {
    const char* name;
    int w, h;
    std::vector<Change> changes;
  };
  const Case cases[] = {
      {"a row's ends", 37, 5, {{0, 1}, {36, 1}}},
      {"one pixel", 40, 3, {{17, 2}}},
      {"gaps and far rows", 53, 9, {{3, 0}, {5, 0}, {50, 0}, {20, 4}, {21, 4}, {52, 8}}},
      {"a band across blocks", 70, 6, {{15, 2}, {16, 2}, {31, 2}, {32, 2}, {47, 3}, {48, 3}, {15, 5}}},
      {"narrower than a block", 5, 4, {{0, 0}, {4, 3}}},
  };
  for (const Case& c : cases) {
    for (int rotated = 0; rotated <= 1; ++rotated) {
      SCOPED_TRACE(testing::Message() << c.name << (rotated ? ", rotated" : ""));
      // Output pixel (x, y) of a w × h frame: upright at y × w + x; rotated at x × h + (h − 1 − y).
      const int count = c.w * c.h;
      const Frame previous(static_cast<std::size_t>(count), 0x1234);
      Frame current = previous;
      auto at = [&](int x, int y) {
        return static_cast<std::size_t>(rotated ? x * c.h + (c.h - 1 - y) : y * c.w + x);
      };
      int left = c.w, top = c.h, right = -1, bottom = -1;
      for (const Change& change : c.changes) {
        current[at(change.x, change.y)] = 0xF800;
        left = std::min(left, change.x);
        right = std::max(right, change.x);
        top = std::min(top, change.y);
        bottom = std::max(bottom, change.y);
      }
      CCompileExImageBitsDiffMG diff;
      // Begin takes the drawn size, exchanged when rotated.
      diff.Begin(rotated ? c.h : c.w, rotated ? c.w : c.h, rotated);
      ASSERT_EQ(diff.CompareFrame(0, previous.data(), current.data(), count, rotated), 0u);
      const Block block = Take(diff);
      const BYTE* entry = block.Entry(0);
      ASSERT_EQ(U16At(entry), static_cast<unsigned>(left));
      ASSERT_EQ(U16At(entry + 2), static_cast<unsigned>(top));
      const int width = right - left + 1, height = bottom - top + 1, rowBytes = (width + 7) / 8;
      ASSERT_EQ(U16At(entry + 4), static_cast<unsigned>(width));
      ASSERT_EQ(U16At(entry + 6), static_cast<unsigned>(height));
      ASSERT_EQ(U32At(entry + 16), static_cast<UINT>(rowBytes * height));
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
          const bool set = (block.Masks()[y * rowBytes + x / 8] >> (x % 8)) & 1;
          const std::size_t pixel = at(left + x, top + y);
          EXPECT_EQ(set, previous[pixel] != current[pixel]) << "(" << left + x << ", " << top + y << ")";
        }
    }
  }
}

// One frame after another on the same object, the later ones changing fewer pixels of the
// same rows: each mask holds its own frame's changes and none of the frames before it.
TEST(CompileExImageBitsDiffMG, EachFramesMaskHoldsOnlyItsOwnChanges) {
  constexpr int kWidth = 90, kHeight = 3;
  const Frame previous(kWidth * kHeight, 0x1234);
  // Per frame, the changed columns of row 1 (the box is that row alone).
  const std::vector<std::vector<int>> frames = {
      {2, 9, 17, 40, 41, 70, 88}, {9, 40, 70}, {41}, {11, 12, 13, 14, 15, 16, 17, 18, 19, 20}};
  CCompileExImageBitsDiffMG diff;
  diff.Begin(kWidth, kHeight, 0);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    Frame current = previous;
    for (int x : frames[i]) current[static_cast<std::size_t>(kWidth + x)] = 0x0001;
    diff.CompareFrame(static_cast<int>(i), previous.data(), current.data(), kWidth * kHeight, 0);
  }
  const Block block = Take(diff);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE(i);
    const BYTE* entry = block.Entry(static_cast<int>(i));
    const int left = frames[i].front(), width = frames[i].back() - left + 1;
    ASSERT_EQ(U16At(entry), static_cast<unsigned>(left));
    ASSERT_EQ(U16At(entry + 4), static_cast<unsigned>(width));
    const BYTE* mask = block.Masks() + U32At(entry + 12);
    for (int x = 0; x < width; ++x) {
      const bool changed = std::find(frames[i].begin(), frames[i].end(), left + x) != frames[i].end();
      EXPECT_EQ(((mask[x / 8] >> (x % 8)) & 1) != 0, changed) << left + x;
    }
  }
}
