/*
 * Checks a text type whose copies share one block until one of them is changed. Sharing is read
 * off pointer equality of GetText(), and growth off GetCapacity(), which counts characters without
 * the terminator. The cases go from copying through growth, the empty text and comparison to calls
 * whose arguments point into the text's own block.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "foundation/common/JsonText.h"

TEST(JsonText, CopiesShareOneBlockUntilOneOfThemChanges) {
  JsonText original("abc");
  JsonText copy = original;
  EXPECT_EQ(copy.GetText(), original.GetText());

  copy.Append('d');
  EXPECT_STREQ(original.GetText(), "abc");
  EXPECT_STREQ(copy.GetText(), "abcd");
  EXPECT_NE(copy.GetText(), original.GetText());

  // A shared text with room to spare still gets its own block before it changes.
  JsonText roomy("xy");
  roomy.Reserve(10);
  JsonText sharer = roomy;
  sharer.Append("z", 1);
  EXPECT_STREQ(roomy.GetText(), "xy");
  EXPECT_STREQ(sharer.GetText(), "xyz");
  // The private block takes over the reserved capacity of 10, although only 3 characters are in
  // use.
  EXPECT_EQ(sharer.GetCapacity(), 10);

  JsonText trimmed = JsonText("  padded\t\n");
  JsonText untouched = trimmed;
  trimmed.TrimWhiteSpace();
  EXPECT_STREQ(trimmed.GetText(), "padded");
  EXPECT_STREQ(untouched.GetText(), "  padded\t\n");
}

TEST(JsonText, GrowsByTheStatedSteps) {
  JsonText text("abc");
  EXPECT_EQ(text.GetCapacity(), 3);
  text.Append('d');  // full: length + 16
  EXPECT_EQ(text.GetCapacity(), 4 + 16 - 1);
  while (text.GetLength() < text.GetCapacity()) text.Append('x');
  EXPECT_EQ(text.GetCapacity(), 19);
  text.Append('y');
  // The new length is 20, and 20 + 16 - 1 for the terminator gives the same 35.
  EXPECT_EQ(text.GetCapacity(), 19 + 16);

  JsonText joined("abc");
  joined.Append("defg", 4);  // does not fit: new length + 256
  EXPECT_EQ(joined.GetCapacity(), 7 + 256);
  joined.Append("h", 1);  // fits
  EXPECT_EQ(joined.GetCapacity(), 7 + 256);
  EXPECT_STREQ(joined.GetText(), "abcdefgh");

  JsonText empty;
  empty.Append('a');
  EXPECT_EQ(empty.GetCapacity(), 16);

  JsonText formatted("something much longer than the result");
  formatted.Format("%d-%s", 42, "x");
  EXPECT_STREQ(formatted.GetText(), "42-x");
  // Format sizes the block to the result, so the room of the longer old text is gone.
  EXPECT_EQ(formatted.GetCapacity(), 4);
}

TEST(JsonText, NullHandleIsTheEmptyText) {
  JsonText none;
  EXPECT_STREQ(none.GetText(), "");
  EXPECT_EQ(none.GetCapacity(), 0);
  EXPECT_TRUE(none == JsonText(""));
  EXPECT_TRUE(JsonText(nullptr) == none);
  none.TrimWhiteSpace();
  none.Append(nullptr, 3);
  EXPECT_TRUE(none.IsEmpty());
  JsonText blank("   ");
  blank.TrimWhiteSpace();
  EXPECT_TRUE(blank == none);
}

TEST(JsonText, ComparesByteByByte) {
  EXPECT_TRUE(JsonText("abc") == JsonText("abc"));
  EXPECT_FALSE(JsonText("abc") == JsonText("abd"));
  EXPECT_FALSE(JsonText("ab") == JsonText("abc"));
  // The two texts differ only in their last byte, and both bytes are above 0x7F.
  EXPECT_FALSE(JsonText("\xC3\xA9") == JsonText("\xC3\xA8"));
}

TEST(JsonText, AppendsAndFormatsFromItself) {
  JsonText text("ab");
  text.Append(text);  // grows while reading from its own block
  EXPECT_STREQ(text.GetText(), "abab");
  JsonText shared = text;
  text.Append(shared);
  EXPECT_STREQ(text.GetText(), "abababab");
  // The first argument points into the block being replaced, so the result must be complete before
  // that block is given up.
  text.Format("[%s|%s]", text.GetText(), shared.GetText());
  EXPECT_STREQ(text.GetText(), "[abababab|abab]");
  EXPECT_STREQ(shared.GetText(), "abab");
}
