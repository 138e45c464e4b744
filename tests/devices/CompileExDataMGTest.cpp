// The package image: offsets handed out as pieces are added, alignment padding, writing the
// image out (whole and cut short), and who frees a piece's bytes.
#include <gtest/gtest.h>

#include <vector>

#include "devices/compiler/CompileExDataMG.h"
#include "devices/compiler/CompileExNode.h"

namespace {

BYTE* Filled(UINT length, BYTE value) {
  BYTE* data = new BYTE[length];
  for (UINT i = 0; i < length; ++i) data[i] = static_cast<BYTE>(value + i);
  return data;
}


}  // namespace

TEST(CompileExDataMG, OffsetsAreTheRunningSumsAndTheImageIsThePiecesInOrder) {
  CCompileExDataMG list;
  std::vector<BYTE> empty(4, 0xEE);
  EXPECT_EQ(list.WriteImage(empty.data(), 4), 0u);  // nothing yet
  EXPECT_EQ(list.GetTotalLength(), 0u);

  EXPECT_EQ(list.AddNode(1, 0, Filled(272, 0), 272, 1), 0u);
  EXPECT_EQ(list.AddNode(2, 7, Filled(12, 100), 12, 1), 272u);
  EXPECT_EQ(list.AddNode(3, 0, nullptr, 0, 0), 284u);  // an empty piece takes no room
  EXPECT_EQ(list.AddNode(4, 0, Filled(100, 50), 100, 1), 284u);
  EXPECT_EQ(list.GetTotalLength(), 384u);

  std::vector<BYTE> image(list.GetTotalLength());
  ASSERT_EQ(list.WriteImage(image.data(), static_cast<UINT>(image.size())), 384u);
  EXPECT_EQ(image[0], 0);
  EXPECT_EQ(image[271], static_cast<BYTE>(271));
  EXPECT_EQ(image[272], 100);
  EXPECT_EQ(image[283], 111);
  EXPECT_EQ(image[284], 50);
  EXPECT_EQ(image[383], 149);
}

TEST(CompileExDataMG, PaddingAlignsTheNextPieceWithZeroBytes) {
  struct Case {
    UINT before;
    WORD alignment;
    UINT pad;
  };
  const Case cases[] = {{2048, 1024, 0}, {2049, 1024, 1023}, {0, 32, 0}, {33, 32, 31}, {5, 0, 0}};
  for (const Case& c : cases) {
    CCompileExDataMG list;
    list.AddNode(1, 0, Filled(c.before, 1), c.before, 1);
    EXPECT_EQ(list.PadTo(c.alignment), c.pad) << c.before << " to " << c.alignment;
    EXPECT_EQ(list.GetNodeCount(), c.pad ? 2 : 1);
    EXPECT_EQ(list.AddNode(2, 0, Filled(1, 9), 1, 1), c.before + c.pad);
  }

  CCompileExDataMG list;
  list.AddNode(1, 0, Filled(2049, 1), 2049, 1);
  list.PadTo(1024);
  EXPECT_EQ(list.AddNode(2, 0, Filled(4, 0xA0), 4, 1), 3072u);
  std::vector<BYTE> image(list.GetTotalLength(), 0xEE);
  ASSERT_EQ(list.WriteImage(image.data(), static_cast<UINT>(image.size())), 3076u);
  for (UINT i = 2049; i < 3072; ++i) ASSERT_EQ(image[i], 0) << i;
  EXPECT_EQ(image[3072], 0xA0);
}

TEST(CompileExDataMG, AShortBufferIsFilledExactlyAndNoFurther) {
  CCompileExDataMG list;
  list.AddNode(1, 0, Filled(10, 0), 10, 1);
  list.AddNode(2, 0, Filled(10, 10), 10, 1);
  std::vector<BYTE> image(16, 0xEE);
  EXPECT_EQ(list.WriteImage(image.data(), 15), 15u);  // the second piece is cut
  EXPECT_EQ(image[14], 14);
  EXPECT_EQ(image[15], 0xEE);
  EXPECT_EQ(list.WriteImage(image.data(), 10), 10u);  // cut exactly at a piece's end
  EXPECT_EQ(list.WriteImage(nullptr, 20), 0u);
}

TEST(CompileExDataMG, OnlyOwnedBytesAreFreedAndTheListStartsOverAfterRemoveAll) {
  std::vector<BYTE> kept(8, 0x5A);  // the caller's: the list must leave it alone
  CCompileExDataMG list;
  list.AddNode(1, 0, kept.data(), 8, 0);
  list.AddNode(2, 0, Filled(8, 0), 8, 1);  // freed by the list (LeakSanitizer checks)
  list.RemoveAll();
  EXPECT_EQ(list.GetTotalLength(), 0u);
  EXPECT_EQ(list.GetNodeCount(), 0);
  EXPECT_EQ(kept[7], 0x5A);
  EXPECT_EQ(list.AddNode(3, 0, kept.data(), 8, 0), 0u);
  EXPECT_FALSE(list.HasFailed());
}
