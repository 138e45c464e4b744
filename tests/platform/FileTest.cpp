/*
 * Takes one CFile on a temporary path through a failed open, exclusive reading and writing, a
 * refused second open and two reopenings. Each step relies on the bytes and the file position the
 * step before left, so the order of the calls matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "TempFolder.h"
#include "platform/win/File.h"
#include "platform/win/LastError.h"

namespace {

TEST(CFile, OpensReadsWritesAndSeeks) {
  test::TempFolder folder;
  const std::string path = folder / "header.bin";
  CFile file;
  EXPECT_FALSE(file.Open(path.c_str(), CFile::modeRead | CFile::typeBinary));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

  ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive));
  EXPECT_TRUE(file.Write("0123456789", 10));
  EXPECT_EQ(file.GetLength(), 10u);
  // Four back from the end of ten bytes is 6, so a read that asks for 8 gets only the 4 bytes
  // left.
  EXPECT_EQ(file.Seek(-4, CFile::end), 6u);
  char buffer[8] = {};
  EXPECT_EQ(file.Read(buffer, 8), 4u);
  EXPECT_EQ(std::string(buffer, 4), "6789");
  // The read left the position at 10; cutting the file to 3 bytes brings it to the new end.
  EXPECT_TRUE(file.SetLength(3));
  EXPECT_EQ(file.GetPosition(), 3u);
  file.SeekToBegin();
  EXPECT_EQ(file.Read(buffer, 8), 3u);

  CFile second;  // exclusive means exclusive
  EXPECT_FALSE(second.Open(path.c_str(), CFile::modeRead | CFile::shareDenyNone));
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  file.Close();
  EXPECT_EQ(file.m_hFile, CFile::hFileNull);

  ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite));
  EXPECT_EQ(file.SeekToEnd(), 3u);  // kept, not truncated
  EXPECT_TRUE(file.Write("!", 1));
  file.Close();
  EXPECT_EQ(test::ReadText(path), "012!");

  ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
  EXPECT_EQ(file.GetLength(), 0u);  // created anew
}

}  // namespace
