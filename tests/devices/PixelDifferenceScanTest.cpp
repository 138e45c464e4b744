// The pixel difference search, each vector width this processor has: every place a
// difference can sit against the steps the search takes (inside a step, on its edges, in the
// tail after the last whole step), from either end and inside a part of the stream.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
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

// Every pattern of a group of eight, in rows one to three words long and cut short at each
// point of the last word, starting at several places in a cache line, so that each width of
// step meets a row it cannot take whole, a tail loaded by pixel or under a mask, and a row
// whose bits begin inside their first word.
TEST(PixelDifferenceScan, RowBitsHoldEachPixelInOrderAndNothingElse) {
  for (const Scanner* scan : Scanners()) {
    SCOPED_TRACE(scan->name);
    for (const std::size_t start : {0, 5, 24}) {
      for (std::size_t count = 1; count <= 96; ++count) {
        // Pixels outside the row differ, so a bit taken from them shows.
        const std::vector<WORD> previous(start + count + 40, 0x1234);
        std::vector<WORD> unchanged(previous.size(), 0x4321);
        std::copy_n(previous.begin() + static_cast<std::ptrdiff_t>(start), count,
                    unchanged.begin() + static_cast<std::ptrdiff_t>(start));
        for (unsigned pattern = 0; pattern < 256; ++pattern) {
          std::vector<WORD> current = unchanged;
          std::vector<std::size_t> changed;
          for (std::size_t p = 0; p < count; ++p) {
            // Each group of eight its own pattern, so a bit put in the wrong group shows.
            const std::size_t group = p / 8;
            if (!((pattern * (group + 1) + group) & 0xFF & (1u << (p % 8)))) continue;
            current[start + p] = p % 2 ? 0x1235 : 0x9234;  // one byte of the pixel or the other
            changed.push_back(p);
          }
          std::vector<std::uint32_t> bits(5, 0xA5A5A5A5);
          std::size_t lead = 99;
          const std::size_t end =
              scan->markDifferences(previous.data() + start, current.data() + start, count, bits.data(), &lead);
          ASSERT_LT(lead, 32u);
          const std::size_t words = (lead + count + 31) / 32;
          std::vector<std::uint32_t> expected(words, 0);
          for (std::size_t p : changed) expected[(lead + p) / 32] |= 1u << ((lead + p) % 32);
          // One past the last changed pixel; 0 when none changed.
          ASSERT_EQ(end, changed.empty() ? 0 : changed.back() + 1)
              << start << " " << count << " " << pattern;
          ASSERT_EQ(std::vector<std::uint32_t>(bits.begin(), bits.begin() + static_cast<std::ptrdiff_t>(words)),
                    expected)
              << start << " " << count << " " << pattern;
          ASSERT_EQ(bits[words], 0xA5A5A5A5u) << "written past the row's words: " << start << " " << count;
        }
      }
    }
  }
}
