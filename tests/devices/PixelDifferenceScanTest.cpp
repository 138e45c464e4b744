// The pixel difference search, each vector width this processor has: every place a
// difference can sit against the steps the search takes (inside a step, on its edges, in the
// tail after the last whole step), from either end and inside a part of the stream.
#include <gtest/gtest.h>

#include <vector>

#include "devices/compiler/PixelDifferenceScan.h"

namespace {

using pixel_difference::Scanner;

std::vector<const Scanner*> Scanners() {
  const Scanner* found[4] = {};
  const std::size_t count = pixel_difference::AvailableScanners(found, 4);
  return std::vector<const Scanner*>(found, found + count);
}

}  // namespace

TEST(PixelDifferenceScan, FindsTheFirstAndLastDifferenceWhereverTheyAre) {
  const std::size_t lengths[] = {0, 1, 7, 8, 9, 16, 17, 31, 32, 33, 63, 64, 65, 127, 128, 129, 200};
  const std::vector<const Scanner*> scanners = Scanners();
  ASSERT_FALSE(scanners.empty());
  for (const Scanner* scan : scanners) {
    SCOPED_TRACE(scan->name);
    for (const std::size_t n : lengths) {
      const std::vector<WORD> previous(n, 0x5A5A);
      EXPECT_EQ(scan->first(previous.data(), previous.data(), 0, n), n);
      EXPECT_EQ(scan->endOfLast(previous.data(), previous.data(), 0, n), 0u);
      for (std::size_t p = 0; p < n; ++p) {
        for (std::size_t q = p; q < n; ++q) {
          std::vector<WORD> current = previous;
          current[p] ^= 0x0100;  // a difference in one byte of the pixel only
          current[q] ^= 0x0001;
          ASSERT_EQ(scan->first(previous.data(), current.data(), 0, n), p) << n << " " << p << " " << q;
          ASSERT_EQ(scan->endOfLast(previous.data(), current.data(), 0, n), q + 1) << n << " " << p << " " << q;
          // A part of the stream that starts past the first or ends before the last.
          ASSERT_EQ(scan->first(previous.data(), current.data(), p + 1, n), q > p ? q : n) << n << " " << p << " " << q;
          ASSERT_EQ(scan->endOfLast(previous.data(), current.data(), 0, q), q > p ? p + 1 : 0u)
              << n << " " << p << " " << q;
        }
      }
    }
  }
}

// Groups of eight in every pattern, in runs of one to five groups so that each width of
// step meets a run it cannot take whole.
TEST(PixelDifferenceScan, MaskBytesPutTheFirstPixelInBitZero) {
  for (const Scanner* scan : Scanners()) {
    SCOPED_TRACE(scan->name);
    for (std::size_t groups = 1; groups <= 5; ++groups) {
      const std::vector<WORD> previous(8 * groups, 0x1234);
      for (unsigned pattern = 0; pattern < 256; ++pattern) {
        std::vector<WORD> current = previous;
        std::vector<BYTE> expected(groups);
        for (std::size_t g = 0; g < groups; ++g) {
          // Each group its own pattern, so a byte written to the wrong group shows.
          expected[g] = static_cast<BYTE>(pattern * (g + 1) + g);
          for (std::size_t k = 0; k < 8; ++k)
            if (expected[g] & (1u << k)) current[8 * g + k] = k % 2 ? 0x1235 : 0x9234;
        }
        std::vector<BYTE> bits(groups, 0xA5);
        scan->markDifferences(previous.data(), current.data(), groups, bits.data());
        ASSERT_EQ(bits, expected) << groups << " " << pattern;
      }
    }
  }
}
