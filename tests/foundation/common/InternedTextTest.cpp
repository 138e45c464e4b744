/*
 * Checks the table that keeps one copy of each text and numbers it. InternTextNumber leads from a
 * text to its number, InternedTextOf from the number to the copy and InternedNumberOf back again,
 * with 0 reserved for the empty text.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "foundation/common/InternedText.h"

using COMMON_EX::InternedNumberOf;
using COMMON_EX::InternedTextOf;
using COMMON_EX::InternText;
using COMMON_EX::InternTextNumber;

// Numbers stand for interned texts: each leads back to the one copy, across the table's
// chunks (a few thousand texts), from two threads interning the same texts at once.
TEST(InternedText, NumbersLeadBackToTheOneCopy) {
  constexpr int kTexts = 3000;
  auto textOf = [](int i) { return "interned-number-" + std::to_string(i); };
  std::vector<std::uint32_t> first(kTexts);
  std::vector<std::uint32_t> second(kTexts);
  std::thread other([&] {
    // Runs backwards so that either thread may be the first to add a text. Each thread fills its
    // own vector, and second is read only after join.
    for (int i = kTexts - 1; i >= 0; --i) second[static_cast<std::size_t>(i)] = InternTextNumber(textOf(i));
  });
  for (int i = 0; i < kTexts; ++i) first[static_cast<std::size_t>(i)] = InternTextNumber(textOf(i));
  other.join();

  std::set<std::uint32_t> distinct;
  for (int i = 0; i < kTexts; ++i) {
    const std::uint32_t number = first[static_cast<std::size_t>(i)];
    EXPECT_EQ(number, second[static_cast<std::size_t>(i)]);
    LPCSTR copy = InternedTextOf(number);
    EXPECT_EQ(copy, InternText(textOf(i)));
    EXPECT_STREQ(copy, textOf(i).c_str());
    EXPECT_EQ(InternedNumberOf(copy), number);
    distinct.insert(number);
  }
  EXPECT_EQ(distinct.size(), static_cast<std::size_t>(kTexts));
  EXPECT_EQ(distinct.count(0), 0u);
}

TEST(InternedText, EmptyAndCutTexts) {
  EXPECT_EQ(InternTextNumber(""), 0u);
  EXPECT_EQ(InternedNumberOf(""), 0u);
  EXPECT_STREQ(InternedTextOf(0), "");
  const std::string withZero("cut\0here", 8);
  // A text ends at its first zero, so the eight bytes count as cut and the two below as empty.
  EXPECT_EQ(InternTextNumber(withZero), InternTextNumber("cut"));
  EXPECT_EQ(InternTextNumber(std::string_view("\0x", 2)), 0u);
}
