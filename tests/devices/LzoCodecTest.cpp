// LZO1X-1 compression of package sections and the bounded read back.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "devices/compiler/LzoCodec.h"

namespace {

using Bytes = std::vector<BYTE>;

Bytes RandomBytes(std::size_t size, unsigned seed) {
  std::mt19937 generator(seed);
  Bytes bytes(size);
  for (BYTE& byte : bytes) byte = static_cast<BYTE>(generator());
  return bytes;
}

// 16-bit pixels of a screen: flat areas with a few runs of noise, as pictures compress.
Bytes ScreenLike(std::size_t size) {
  Bytes bytes(size);
  std::mt19937 generator(7);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = (i / 512) % 5 == 0 ? static_cast<BYTE>(generator()) : static_cast<BYTE>(i / 4096);
  return bytes;
}

}  // namespace

TEST(LzoCodec, RoundTrips) {
  CLzoCodec& codec = CLzoCodec::GetInstance();
  ASSERT_TRUE(codec.IsReady());
  struct Case {
    const char* what;
    Bytes plain;
    bool shrinks;
  };
  const Case cases[] = {
      {"empty", {}, false},
      {"one byte", {0x5A}, false},
      {"flat", Bytes(100000, 0x00), true},
      {"screen-like", ScreenLike(800 * 480 * 2), true},
      {"random", RandomBytes(65536, 1), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const UINT length = static_cast<UINT>(c.plain.size());
    UINT packedLength = 0;
    auto packed = codec.Compress(c.plain.data(), length, packedLength);
    ASSERT_NE(packed, nullptr);
    EXPECT_GT(packedLength, 0u);
    EXPECT_LE(packedLength, CLzoCodec::CompressBound(length));
    if (c.shrinks) {
      EXPECT_LT(packedLength, length / 4);
    }

    Bytes back(c.plain.size() + 16, 0xEE);
    EXPECT_EQ(CLzoCodec::Decompress(packed.get(), packedLength, back.data(), length), static_cast<int>(length));
    EXPECT_EQ(Bytes(back.begin(), back.begin() + length), c.plain);
    EXPECT_EQ(back[length], 0xEE);
  }
}

TEST(LzoCodec, IncompressibleDataStaysWithinTheBound) {
  // Random data grows; the output buffer's documented worst case must still hold it.
  for (UINT length : {1u, 15u, 16u, 4096u, 240000u}) {
    SCOPED_TRACE(length);
    const Bytes plain = RandomBytes(length, length);
    UINT packedLength = 0;
    auto packed = CLzoCodec::GetInstance().Compress(plain.data(), length, packedLength);
    ASSERT_NE(packed, nullptr);
    EXPECT_GT(packedLength, length);
    EXPECT_LE(packedLength, CLzoCodec::CompressBound(length));
    Bytes back(length);
    EXPECT_EQ(CLzoCodec::Decompress(packed.get(), packedLength, back.data(), length), static_cast<int>(length));
    EXPECT_EQ(back, plain);
  }
}

TEST(LzoCodec, DamagedOrOversizedInputIsRefused) {
  const Bytes plain = ScreenLike(20000);
  UINT packedLength = 0;
  auto packed = CLzoCodec::GetInstance().Compress(plain.data(), static_cast<UINT>(plain.size()), packedLength);
  ASSERT_NE(packed, nullptr);
  Bytes back(plain.size() + 16, 0xEE);

  // Output one byte short of the plain size: refused, nothing written past the capacity.
  EXPECT_EQ(CLzoCodec::Decompress(packed.get(), packedLength, back.data(), static_cast<UINT>(plain.size() - 1)), -1);
  EXPECT_EQ(back[plain.size() - 1], 0xEE);
  // Cut short, or with bytes left over.
  EXPECT_EQ(CLzoCodec::Decompress(packed.get(), packedLength - 3, back.data(), static_cast<UINT>(plain.size())), -1);
  Bytes longer(packed.get(), packed.get() + packedLength);
  longer.push_back(0);
  EXPECT_EQ(CLzoCodec::Decompress(longer.data(), static_cast<UINT>(longer.size()), back.data(), static_cast<UINT>(plain.size())), -1);
  // A match reaching back before the start of the output.
  const Bytes behindTheStart = {0x11, 0x00, 0x00, 0x20, 0x05, 0x00, 0x11, 0x00, 0x00};
  EXPECT_EQ(CLzoCodec::Decompress(behindTheStart.data(), static_cast<UINT>(behindTheStart.size()), back.data(), 100), -1);
}
