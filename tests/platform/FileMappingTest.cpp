/*
 * Checks mapping files into memory through the Windows-style calls: a file handle gives a mapping,
 * and a mapping gives views. The tests cover read-only and writable mappings, sizes below and
 * above the file's, and the errors for requests the handle or mapping does not allow. Written
 * bytes are checked by reading the file again after the view is unmapped and both handles are
 * closed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "TempFolder.h"
#include "platform/win/FileApi.h"
#include "platform/win/FileMapping.h"
#include "platform/win/LastError.h"

namespace {

// A share mode of 0 asks that nobody else open the file while the handle lives, so the tests close
// it before opening the file again.
HANDLE OpenExclusive(const std::string& path, DWORD access, DWORD disposition) {
  return CreateFileA(path.c_str(), access, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

TEST(FileMapping, AnEmptyFileCannotBeMapped) {
  test::TempFolder folder;
  test::WriteText(folder / "empty", "");
  HANDLE file = OpenExclusive(folder / "empty", GENERIC_READ, OPEN_EXISTING);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  // Size 0 means the file's own size, and an empty file leaves nothing to map.
  EXPECT_EQ(CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_FILE_INVALID);
  CloseHandle(file);
}

TEST(FileMapping, AWholeFileReadsThroughAView) {
  test::TempFolder folder;
  test::WriteText(folder / "text", "mapped bytes");
  HANDLE file = OpenExclusive(folder / "text", GENERIC_READ, OPEN_EXISTING);
  HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
  ASSERT_NE(mapping, nullptr);
  EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0), nullptr);  // a read-only mapping
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  // Offset 1 is not a multiple of the allocation granularity, so no view can start there.
  EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_READ, 0, 1, 0), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_MAPPED_ALIGNMENT);
  const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
  ASSERT_NE(view, nullptr);
  CloseHandle(mapping);
  CloseHandle(file);
  EXPECT_EQ(std::string(static_cast<const char*>(view), 12), "mapped bytes");  // views outlive the handles
  EXPECT_TRUE(UnmapViewOfFile(view));
  EXPECT_FALSE(UnmapViewOfFile(view));
}

TEST(FileMapping, AShorterReadWriteMappingLeavesTheRestOfTheFile) {
  test::TempFolder folder;
  test::WriteText(folder / "data", "abcdefghijKLMNOPQRST");
  HANDLE file = OpenExclusive(folder / "data", GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS);
  HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READWRITE, 0, 10, nullptr);
  ASSERT_NE(mapping, nullptr);
  void* view = MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 10);
  ASSERT_NE(view, nullptr);
  std::memcpy(view, "0123456789", 10);
  EXPECT_TRUE(FlushViewOfFile(static_cast<char*>(view) + 3, 2));
  EXPECT_TRUE(UnmapViewOfFile(view));
  CloseHandle(mapping);
  CloseHandle(file);
  // Only the first 10 of the 20 bytes were mapped, so K to T must come through unchanged and the
  // file must keep its length.
  EXPECT_EQ(test::ReadText(folder / "data"), "0123456789KLMNOPQRST");
}

TEST(FileMapping, ALargerReadWriteMappingGrowsTheFile) {
  test::TempFolder folder;
  HANDLE file = OpenExclusive(folder / "new", GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS);
  // The new file is empty, so asking for 6 bytes has to lengthen it before a view can be used.
  HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READWRITE, 0, 6, nullptr);
  ASSERT_NE(mapping, nullptr);
  void* view = MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0);
  ASSERT_NE(view, nullptr);
  std::memcpy(view, "grown!", 6);
  EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 7), nullptr);  // past the mapping's end
  UnmapViewOfFile(view);
  CloseHandle(mapping);
  CloseHandle(file);
  EXPECT_EQ(test::ReadText(folder / "new"), "grown!");

  HANDLE reader = OpenExclusive(folder / "new", GENERIC_READ, OPEN_EXISTING);
  EXPECT_EQ(CreateFileMappingA(reader, nullptr, PAGE_READWRITE, 0, 0, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);  // the handle cannot write
  EXPECT_EQ(CreateFileMappingA(reader, nullptr, PAGE_READONLY, 0, 100, nullptr), nullptr);  // nor grow the file
  CloseHandle(reader);
}

}  // namespace
