/*
 * Checks that a binary resource can be copied into a heap block or a file, with or without an
 * exact language. On success the caller owns the block and frees it with delete[].
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/common/ResourceHelpers.h"
#include "platform/ResourceTestSupport.h"

// The editor's own language marker: 16 zero bytes, stored in Chinese only.
TEST(ResourceHelpers, CopiesResourcesIntoMemoryAndFiles) {
  BYTE* block = nullptr;
  DWORD size = 0;
  ASSERT_TRUE(LoadResourceData(nullptr, 277, "BIN", block, size));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(block), size), std::string(16, '\0'));
  delete[] block;

  block = nullptr;
  EXPECT_TRUE(LoadResourceDataLang(nullptr, 277, "BIN", block, size, TRUE));
  delete[] block;
  block = nullptr;
  // A value no load would give, which shows that a failed call leaves both outputs as they were.
  size = 99;
  EXPECT_FALSE(LoadResourceDataLang(nullptr, 277, "BIN", block, size, FALSE));  // exactly English: none
  EXPECT_EQ(block, nullptr);
  EXPECT_EQ(size, 99u);
  EXPECT_FALSE(LoadResourceData(nullptr, 9999, "BIN", block, size));

  resource_test::CTemporaryFolder folder;
  const std::string path = (folder / "marker.bin").string();
  // The old file is longer than the resource, so 24 stale bytes would remain if it were not cut.
  resource_test::WriteFile(path, std::string(40, 'x'));
  EXPECT_TRUE(SaveResourceToFile(nullptr, 277, "BIN", path.c_str()));
  EXPECT_EQ(resource_test::ReadFile(path), std::string(16, '\0'));
  EXPECT_FALSE(SaveResourceToFile(nullptr, 9999, "BIN", path.c_str()));
}
