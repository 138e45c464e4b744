/*
 * Exercises the Win32-style file and file-time calls on a POSIX system, with real files in
 * temporary folders. The file tests open handles through one small helper, and POSIX calls such as
 * chmod, link, utimensat and fork prepare the state or the second process that the Win32 side must
 * then report correctly. A failing call is followed at once by a check of GetLastError, since a
 * later call may replace that value. The time tests need no files: they convert fixed dates to
 * 100-nanosecond ticks and back, and to local time under a chosen TZ.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <string>

#include "TempFolder.h"
#include "platform/win/FileApi.h"
#include "platform/win/LastError.h"

namespace {

// Failure comes back as INVALID_HANDLE_VALUE, not null. A handle that did open belongs to the
// caller, who must close it, because its share mode keeps restricting other opens until then.
HANDLE Open(const std::string& path, DWORD access, DWORD share, DWORD disposition, DWORD flags = FILE_ATTRIBUTE_NORMAL) {
  return CreateFileA(path.c_str(), access, share, nullptr, disposition, flags, nullptr);
}

// The steps build on one another: the path is missing, then holds ten bytes, then is opened with
// its bytes kept, then is emptied. Each handle shares nothing, so it is closed before the path is
// opened again.
TEST(FileApi, DispositionsCreateOpenAndTruncateAsThePlatformDoes) {
  test::TempFolder folder;
  const std::string path = folder / "data.bin";

  HANDLE file = Open(path, GENERIC_READ, 0, OPEN_EXISTING);
  EXPECT_EQ(file, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  // Here the parent folder is missing, not just the file, and that has its own error code.
  EXPECT_EQ(Open(folder / "no/data.bin", GENERIC_READ, 0, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);

  file = Open(path, GENERIC_WRITE, 0, CREATE_NEW);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(file, "0123456789", 10, &written, nullptr));
  EXPECT_EQ(written, 10u);
  CloseHandle(file);

  EXPECT_EQ(Open(path, GENERIC_WRITE, 0, CREATE_NEW), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);

  file = Open(path, GENERIC_READ | GENERIC_WRITE, 0, OPEN_ALWAYS);  // keeps the contents
  // The open succeeded, yet the last error is set: that is how OPEN_ALWAYS and CREATE_ALWAYS tell
  // an existing file from a new one.
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_EQ(GetFileSize(file, nullptr), 10u);
  CloseHandle(file);

  file = Open(path, GENERIC_WRITE, 0, CREATE_ALWAYS);
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_EQ(GetFileSize(file, nullptr), 0u);
  CloseHandle(file);

  EXPECT_EQ(Open(path, GENERIC_READ, 0, TRUNCATE_EXISTING), INVALID_HANDLE_VALUE);  // needs write access
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(FileApi, ReadWriteSeekAndTruncate) {
  test::TempFolder folder;
  HANDLE file = Open(folder / "f", GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD count = 0;
  WriteFile(file, "hello world", 11, &count, nullptr);

  // The file has 11 bytes, so five back from the end is offset 6, where "world" starts.
  EXPECT_EQ(SetFilePointer(file, -5, nullptr, FILE_END), 6u);
  char buffer[16] = {};
  ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &count, nullptr));  // a short read at the end is no error
  EXPECT_EQ(std::string(buffer, count), "world");
  // The position is now at the end. A read there without an OVERLAPPED succeeds with a count of 0.
  ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &count, nullptr));
  EXPECT_EQ(count, 0u);

  // From position 11, going back 20 would give -9, which is refused.
  EXPECT_EQ(SetFilePointer(file, -20, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);

  LARGE_INTEGER distance{};
  distance.QuadPart = 5;
  LARGE_INTEGER position{};
  ASSERT_TRUE(SetFilePointerEx(file, distance, &position, FILE_BEGIN));
  EXPECT_EQ(position.QuadPart, 5);
  // The file is cut at the current position, so the seek to 5 has to come first; "hello" remains.
  ASSERT_TRUE(SetEndOfFile(file));
  LARGE_INTEGER size{};
  ASSERT_TRUE(GetFileSizeEx(file, &size));
  EXPECT_EQ(size.QuadPart, 5);

  // The offset in the OVERLAPPED decides where the read starts: three bytes from offset 1 of
  // "hello" are "ell".
  OVERLAPPED at{};
  at.Offset = 1;
  ASSERT_TRUE(ReadFile(file, buffer, 3, &count, &at));
  EXPECT_EQ(std::string(buffer, count), "ell");
  // Offset 50 lies past the five bytes left. With an OVERLAPPED this is a failure with
  // ERROR_HANDLE_EOF, unlike the plain read at the end above.
  at.Offset = 50;
  EXPECT_FALSE(ReadFile(file, buffer, 3, &count, &at));
  EXPECT_EQ(GetLastError(), ERROR_HANDLE_EOF);
  EXPECT_TRUE(FlushFileBuffers(file));
  CloseHandle(file);

  EXPECT_FALSE(ReadFile(file, buffer, 1, &count, nullptr));  // a closed handle is refused
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(FileApi, AHandleDoesOnlyWhatItWasOpenedFor) {
  test::TempFolder folder;
  test::WriteText(folder / "f", "abc");
  HANDLE reader = Open(folder / "f", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
  DWORD count = 0;
  EXPECT_FALSE(WriteFile(reader, "x", 1, &count, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  CloseHandle(reader);

  HANDLE writer = Open(folder / "f", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
  char byte = 0;
  EXPECT_FALSE(ReadFile(writer, &byte, 1, &count, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  CloseHandle(writer);

  ::chmod((folder / "f").c_str(), 0444);
  // For root the kernel alone would let this open through, so there the expectation holds only if
  // the mode bits are checked as well.
  EXPECT_EQ(Open(folder / "f", GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);  // read-only means read-only
  reader = Open(folder / "f", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  EXPECT_NE(reader, INVALID_HANDLE_VALUE);
  CloseHandle(reader);
}

TEST(FileApi, FoldersOpenOnlyWithBackupSemantics) {
  test::TempFolder folder;
  EXPECT_EQ(Open(folder.Path(), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  HANDLE handle = Open(folder.Path(), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  BY_HANDLE_FILE_INFORMATION information{};
  ASSERT_TRUE(GetFileInformationByHandle(handle, &information));
  EXPECT_TRUE(information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
  CloseHandle(handle);
}

// Two opens are compatible only if each one's access is allowed by the other's share mode. The
// cases below break that rule from either side.
TEST(FileApi, SharingIsHonouredBetweenHandles) {
  test::TempFolder folder;
  const std::string path = folder / "shared";
  test::WriteText(path, "x");

  HANDLE exclusive = Open(path, GENERIC_READ | GENERIC_WRITE, 0, OPEN_EXISTING);
  ASSERT_NE(exclusive, INVALID_HANDLE_VALUE);
  EXPECT_EQ(Open(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  HANDLE attributesOnly = Open(path, 0, FILE_SHARE_READ, OPEN_EXISTING);  // asks for no access: no conflict
  EXPECT_NE(attributesOnly, INVALID_HANDLE_VALUE);
  CloseHandle(attributesOnly);
  CloseHandle(exclusive);

  HANDLE reader = Open(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  HANDLE secondReader = Open(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  EXPECT_NE(secondReader, INVALID_HANDLE_VALUE);
  // The newcomer shares everything, but the two open readers share only reading, so its write
  // access is refused.
  EXPECT_EQ(Open(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);  // the readers deny writing
  // The reverse case: its read access suits the readers, but its share mode of 0 does not allow
  // the reading they already have.
  EXPECT_EQ(Open(path, GENERIC_READ, 0, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);  // an exclusive open while others read
  CloseHandle(secondReader);
  CloseHandle(reader);

  HANDLE again = Open(path, GENERIC_READ, 0, OPEN_EXISTING);  // closing gave the file back
  EXPECT_NE(again, INVALID_HANDLE_VALUE);
  CloseHandle(again);
}

TEST(FileApi, ExclusiveSharingHoldsAcrossProcesses) {
  test::TempFolder folder;
  const std::string path = folder / "shared";
  test::WriteText(path, "x");
  HANDLE exclusive = Open(path, GENERIC_READ, 0, OPEN_EXISTING);
  ASSERT_NE(exclusive, INVALID_HANDLE_VALUE);

  const pid_t child = ::fork();
  // The child reports through its exit status alone, as a failed expectation in it would not reach
  // the parent's results. Leaving by _exit runs no destructors or exit handlers, so the folder
  // stays the parent's.
  if (child == 0) {
    HANDLE other = Open(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
    ::_exit(other == INVALID_HANDLE_VALUE && GetLastError() == ERROR_SHARING_VIOLATION ? 0 : 1);
  }
  // If waitpid failed, -1 would stay here, and that does not count as a normal exit.
  int status = -1;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // Closed only after the child has ended; any earlier and its open could succeed.
  CloseHandle(exclusive);
}

TEST(FileApi, HandleInformationComesFromTheFileSystem) {
  test::TempFolder folder;
  const std::string path = folder / ".hidden";
  test::WriteText(path, "twelve bytes");
  // A second hard link gives a link count of 2 and a name without the leading dot for the same
  // file.
  ASSERT_EQ(::link(path.c_str(), (folder / "second").c_str()), 0);
  ::chmod(path.c_str(), 0444);
  // utimensat takes the access time first, then the write time. The half second on the latter
  // becomes 5000000 ticks.
  const struct timespec times[2] = {{1000000000, 0}, {1600000000, 500000000}};  // 2001, 2020 (UTC)
  ::utimensat(AT_FDCWD, path.c_str(), times, 0);

  HANDLE file = Open(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  BY_HANDLE_FILE_INFORMATION information{};
  ASSERT_TRUE(GetFileInformationByHandle(file, &information));
  CloseHandle(file);

  struct stat status {};
  ::stat(path.c_str(), &status);
  EXPECT_EQ(information.dwFileAttributes, FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
  EXPECT_EQ(information.nFileSizeLow, 12u);
  EXPECT_EQ(information.nFileSizeHigh, 0u);
  EXPECT_EQ(information.nNumberOfLinks, 2u);
  // The two 32-bit halves of the index together make up the inode number.
  EXPECT_EQ((static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow, status.st_ino);
  // 100-nanosecond steps since 1601: 11644473600 seconds lie between 1601 and 1970.
  const std::uint64_t write = (static_cast<std::uint64_t>(information.ftLastWriteTime.dwHighDateTime) << 32) |
                              information.ftLastWriteTime.dwLowDateTime;
  EXPECT_EQ(write, (1600000000ull + 11644473600ull) * 10000000ull + 5000000ull);
  const std::uint64_t access = (static_cast<std::uint64_t>(information.ftLastAccessTime.dwHighDateTime) << 32) |
                               information.ftLastAccessTime.dwLowDateTime;
  EXPECT_EQ(access, (1000000000ull + 11644473600ull) * 10000000ull);

  // Through the other name, volume and index must match, which is how two paths are recognised as
  // one file.
  HANDLE other = Open(folder / "second", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  BY_HANDLE_FILE_INFORMATION second{};
  ASSERT_TRUE(GetFileInformationByHandle(other, &second));
  CloseHandle(other);
  EXPECT_EQ(second.dwVolumeSerialNumber, information.dwVolumeSerialNumber);
  EXPECT_EQ(second.nFileIndexLow, information.nFileIndexLow);
  EXPECT_EQ(second.dwFileAttributes, FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY);  // hidden is the name's
}

TEST(FileTime, SystemTimesConvertBothWays) {
  // In a SYSTEMTIME the weekday, with 0 for Sunday, stands between month and day: {2020, 9, 0, 13,
  // ...} is Sunday 13 September.
  struct Case {
    SYSTEMTIME time;
    std::uint64_t ticks;
  };
  const Case cases[] = {
      {{1601, 1, 1, 1, 0, 0, 0, 0}, 0},                                          // the epoch, a Monday
      {{1970, 1, 4, 1, 0, 0, 0, 0}, 116444736000000000ull},                      // a Thursday
      {{2020, 9, 0, 13, 12, 26, 40, 500}, (1600000000ull + 11644473600ull) * 10000000ull + 5000000ull},
      {{2000, 2, 2, 29, 23, 59, 59, 999}, 125963423999990000ull},                // a leap day
  };
  for (const Case& c : cases) {
    FILETIME fileTime{};
    ASSERT_TRUE(SystemTimeToFileTime(&c.time, &fileTime));
    EXPECT_EQ((static_cast<std::uint64_t>(fileTime.dwHighDateTime) << 32) | fileTime.dwLowDateTime, c.ticks);
    SYSTEMTIME back{};
    ASSERT_TRUE(FileTimeToSystemTime(&fileTime, &back));
    EXPECT_EQ(back.wYear, c.time.wYear);
    EXPECT_EQ(back.wMonth, c.time.wMonth);
    EXPECT_EQ(back.wDay, c.time.wDay);
    // A FILETIME carries no weekday, so this one has to be worked out from the ticks.
    EXPECT_EQ(back.wDayOfWeek, c.time.wDayOfWeek);
    EXPECT_EQ(back.wHour, c.time.wHour);
    EXPECT_EQ(back.wSecond, c.time.wSecond);
    EXPECT_EQ(back.wMilliseconds, c.time.wMilliseconds);
  }
  // 2021 is no leap year, so 29 February is refused, while the same day in 2000 converts above.
  const SYSTEMTIME notADay{2021, 2, 0, 29, 0, 0, 0, 0};
  FILETIME unused{};
  EXPECT_FALSE(SystemTimeToFileTime(&notADay, &unused));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

// The offset of the moment itself, so that a winter time read in summer still shows winter.
void ExpectLocalHours() {
  // Both moments are noon UTC, so the hour shown is 12 plus the offset. The caller must have set
  // the time zone.
  const SYSTEMTIME winter{2021, 1, 5, 15, 12, 0, 0, 0};
  const SYSTEMTIME summer{2021, 7, 4, 15, 12, 0, 0, 0};
  FILETIME utc{}, local{};
  SYSTEMTIME shown{};
  SystemTimeToFileTime(&winter, &utc);
  ASSERT_TRUE(FileTimeToLocalFileTime(&utc, &local));
  FileTimeToSystemTime(&local, &shown);
  EXPECT_EQ(shown.wHour, 13);
  SystemTimeToFileTime(&summer, &utc);
  ASSERT_TRUE(FileTimeToLocalFileTime(&utc, &local));
  FileTimeToSystemTime(&local, &shown);
  EXPECT_EQ(shown.wHour, 14);
}

TEST(FileTime, LocalTimeUsesTheOffsetOfThatMoment) {
  {
    // The inner block ends this object's life before the last tzset, so that call reads TZ as the
    // destructor leaves it.
    test::ScopedEnvironment environment;
    // POSIX counts offsets westward, so CET-1 is one hour ahead of UTC: noon shows as 13 in
    // January. Summer time runs from the last Sunday of March to the last Sunday of October,
    // giving 14 in July.
    environment.Set("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
    ::tzset();
    ExpectLocalHours();
  }
  ::tzset();
}

}  // namespace
