/*
 * Implements the Win32 file calls on POSIX descriptors. CreateFileA checks its arguments, looks at
 * the path and hands over to the folder or file branch; a successful open wraps the descriptor in
 * a CFileObject behind a handle. The other calls look that object up again, check the access it
 * was opened with where they read, write or flush, and then use the descriptor. Reads and writes
 * share one transfer loop, and both pointer calls share one seek routine. Failures are returned
 * through the last error, often translated from errno, so errno has to be read before another
 * system call can change it.
 */
#include "platform/win/FileApi.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "platform/win/CodePage.h"
#include "platform/win/FileObject.h"
#include "platform/win/FileStatus.h"
#include "platform/win/LastError.h"
#include "platform/win/PathErrors.h"
#include "platform/win/ShareLock.h"

using platform::CFileObject;

namespace {

// The arguments of one CreateFileA call, with the path already converted to its native form.
struct OpenRequest {
  std::string path;
  DWORD access;
  DWORD share;
  DWORD disposition;
  DWORD flags;
};

// The dispositions that may make a missing file; OPEN_EXISTING and TRUNCATE_EXISTING need one that
// is there.
bool MayCreate(DWORD disposition) {
  return disposition == CREATE_NEW || disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS;
}

// Descriptors for writing are opened for reading too where the file allows it, so that they
// can carry the sharing markers; the handle itself still refuses reads it was not opened for.
int OpenWithAccess(const OpenRequest& request, int extraFlags) {
  const int base = O_CLOEXEC | extraFlags;
  // The mode takes effect only when the file is created, and the process umask still applies to
  // it.
  const mode_t mode = (request.flags & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
  if (request.access & GENERIC_WRITE) {
    const int descriptor = ::open(request.path.c_str(), base | O_RDWR, mode);
    // Only a permission error on a request without read access earns the write-only retry. A
    // caller that asked for reading gets the failure, since a write-only descriptor could not
    // serve it.
    if (descriptor >= 0 || errno != EACCES || (request.access & GENERIC_READ)) return descriptor;
    return ::open(request.path.c_str(), base | O_WRONLY, mode);
  }
  const int descriptor = ::open(request.path.c_str(), base | O_RDONLY, mode);
  if (descriptor >= 0 || errno != EACCES || (request.access & GENERIC_READ)) return descriptor;
  // Reached when neither reading nor writing was requested and the file may not be read. An O_PATH
  // descriptor still allows queries such as statx, but no data transfer.
  return ::open(request.path.c_str(), O_CLOEXEC | O_PATH);  // attributes only
}

// Opens an existing file or creates a new one, telling which happened; a file that appears
// or vanishes between the two attempts is retried once.
int OpenOrCreate(const OpenRequest& request, bool& existed) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    // CREATE_NEW skips the plain open, because an existing file must make it fail.
    if (request.disposition != CREATE_NEW) {
      existed = true;
      const int descriptor = OpenWithAccess(request, 0);
      // Goes on to create only when the file is missing and the disposition allows it. For
      // OPEN_ALWAYS on a missing path, this open fails with ENOENT, the create below succeeds, and
      // existed ends as false.
      if (descriptor >= 0 || errno != ENOENT || !MayCreate(request.disposition)) return descriptor;
    }
    existed = false;
    // O_EXCL makes the create fail if the file has appeared since the open above, so existed stays
    // truthful and the loop can try opening it instead.
    const int descriptor = OpenWithAccess(request, O_CREAT | O_EXCL);
    if (descriptor >= 0 || errno != EEXIST || request.disposition == CREATE_NEW) return descriptor;
  }
  // Both rounds lost the race; errno is still EEXIST from the last create, and SetOpenError reads
  // it.
  return -1;
}

// Reads errno from the failed open, so it must run before any other call that could change it.
void SetOpenError(const OpenRequest& request) {
  if (errno == EEXIST && request.disposition == CREATE_NEW) {
    SetLastError(ERROR_FILE_EXISTS);
    return;
  }
  platform::SetLastErrorForPath(request.path);
}

HANDLE Register(int descriptor, const OpenRequest& request, bool isDirectory) {
  // The object records the access the caller requested, not the mode the descriptor got: a
  // write-only request may sit on an O_RDWR descriptor.
  return platform::RegisterHandle(
      std::make_shared<CFileObject>(descriptor, request.access, request.path, isDirectory));
}

HANDLE OpenFolder(const OpenRequest& request) {
  // A folder opens only with FILE_FLAG_BACKUP_SEMANTICS, and the dispositions that would empty it
  // are refused as well.
  if (!(request.flags & FILE_FLAG_BACKUP_SEMANTICS) || request.disposition == CREATE_ALWAYS ||
      request.disposition == TRUNCATE_EXISTING) {
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  if (request.disposition == CREATE_NEW) {
    SetLastError(ERROR_FILE_EXISTS);
    return INVALID_HANDLE_VALUE;
  }
  // Opened read-only whatever access was requested, since POSIX does not open directories for
  // writing. A folder that may not be read falls back to O_PATH.
  int descriptor = ::open(request.path.c_str(), O_CLOEXEC | O_RDONLY | O_DIRECTORY);
  if (descriptor < 0 && errno == EACCES) descriptor = ::open(request.path.c_str(), O_CLOEXEC | O_PATH | O_DIRECTORY);
  if (descriptor < 0) {
    platform::SetLastErrorForPath(request.path);
    return INVALID_HANDLE_VALUE;
  }
  // The folder is known to exist by now, so OPEN_ALWAYS reports that it was already there.
  SetLastError(request.disposition == OPEN_ALWAYS ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return Register(descriptor, request, true);
}

HANDLE OpenFile(const OpenRequest& request) {
  bool existed = false;
  const int descriptor = OpenOrCreate(request, existed);
  if (descriptor < 0) {
    SetOpenError(request);
    return INVALID_HANDLE_VALUE;
  }
  // Sharing is claimed before any truncation, so an open that is refused leaves the file's
  // contents as they were. That is also why the open itself does not pass O_TRUNC.
  if (!platform::ClaimFileSharing(descriptor, request.access, request.share)) {
    ::close(descriptor);
    return INVALID_HANDLE_VALUE;
  }
  const bool truncate =
      request.disposition == TRUNCATE_EXISTING || (request.disposition == CREATE_ALWAYS && existed);
  if (truncate && ::ftruncate(descriptor, 0) != 0) {
    // Translated before close, which may overwrite errno.
    platform::SetLastErrorFromErrno();
    ::close(descriptor);
    return INVALID_HANDLE_VALUE;
  }
  // OPEN_EXISTING and TRUNCATE_EXISTING imply that the file exists, so they report plain success.
  const bool reportsExisting = existed && (request.disposition == CREATE_ALWAYS || request.disposition == OPEN_ALWAYS);
  SetLastError(reportsExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return Register(descriptor, request, false);
}

std::int64_t OverlappedOffset(const OVERLAPPED& overlapped) {
  // The high half is widened before the shift; a 32-bit shift by 32 would be undefined. OffsetHigh
  // 1 with Offset 16 gives 4294967312.
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(overlapped.OffsetHigh) << 32) | overlapped.Offset);
}

// Moves the whole request unless the end of the file comes first. With an offset the
// transfer happens there and the file pointer ends after it, as on the desktop platform.
bool Transfer(int descriptor, char* bytes, DWORD size, const OVERLAPPED* overlapped, bool writing, DWORD& done) {
  // -1 stands for no OVERLAPPED and selects plain read and write at the file pointer.
  const std::int64_t offset = overlapped ? OverlappedOffset(*overlapped) : -1;
  done = 0;
  // One system call may move less than asked, so the loop goes on from done. With 10 bytes wanted
  // and 4 moved, the next round asks for 6 at offset + 4.
  while (done < size) {
    const std::size_t wanted = size - done;
    ssize_t moved;
    if (writing)
      moved = offset >= 0 ? ::pwrite(descriptor, bytes + done, wanted, offset + done) : ::write(descriptor, bytes + done, wanted);
    else
      moved = offset >= 0 ? ::pread(descriptor, bytes + done, wanted, offset + done) : ::read(descriptor, bytes + done, wanted);
    // Interrupted by a signal before anything moved; the same piece is tried again.
    if (moved < 0 && errno == EINTR) continue;
    if (moved < 0) {
      platform::SetLastErrorFromErrno();
      // done keeps the bytes moved before the error, and ReadFile and WriteFile pass that count
      // on.
      return false;
    }
    // For a read this is the end of the file. A write that stops here still returns true, so the
    // caller has to compare done with size.
    if (moved == 0) break;
    done += static_cast<DWORD>(moved);
  }
  // pread and pwrite leave the file pointer alone, so it is moved here explicitly.
  if (offset >= 0) ::lseek(descriptor, offset + done, SEEK_SET);
  return true;
}

bool FileSize(int descriptor, std::int64_t& size) {
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) {
    platform::SetLastErrorFromErrno();
    return false;
  }
  size = status.st_size;
  return true;
}

// Computes the absolute target first and seeks only once it has passed every check, so a refused
// move leaves the pointer where it was. position is meaningful only when the result is true.
bool MoveFilePointer(HANDLE handle, std::int64_t distance, DWORD method, bool limitTo32Bits, std::int64_t& position) {
  std::shared_ptr<CFileObject> file = platform::LookupFile(handle);
  if (!file) return false;
  std::int64_t base = 0;
  if (method == FILE_CURRENT) {
    // If this query fails, base is -1 and the check below turns it into ERROR_INVALID_PARAMETER.
    base = ::lseek(file->Descriptor(), 0, SEEK_CUR);
  } else if (method == FILE_END) {
    if (!FileSize(file->Descriptor(), base)) return false;
  } else if (method != FILE_BEGIN) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  if (base < 0 || __builtin_add_overflow(base, distance, &position)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  // For example, FILE_END with -120 on a 100-byte file gives -20. A target past the end is
  // accepted, and seeking there does not enlarge the file.
  if (position < 0) {
    SetLastError(ERROR_NEGATIVE_SEEK);
    return false;
  }
  // Without a high part the caller can receive only 32 bits, and 0xFFFFFFFF is taken by
  // INVALID_SET_FILE_POINTER, so 0xFFFFFFFE is the highest position allowed.
  if (limitTo32Bits && position > 0xFFFFFFFELL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  if (::lseek(file->Descriptor(), position, SEEK_SET) < 0) {
    platform::SetLastErrorFromErrno();
    return false;
  }
  return true;
}

}  // namespace

HANDLE CreateFileA(LPCSTR fileName, DWORD desiredAccess, DWORD shareMode, LPSECURITY_ATTRIBUTES /*security*/,
                   DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE /*templateFile*/) {
  if (!fileName || !*fileName) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  // The range test relies on the five dispositions having consecutive values. TRUNCATE_EXISTING
  // also needs write access.
  const bool knownDisposition = creationDisposition >= CREATE_NEW && creationDisposition <= TRUNCATE_EXISTING;
  if (!knownDisposition || (creationDisposition == TRUNCATE_EXISTING && !(desiredAccess & GENERIC_WRITE))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  const OpenRequest request{platform::NativePath(fileName), desiredAccess, shareMode, creationDisposition,
                            flagsAndAttributes};
  struct stat status {};
  // Any stat failure goes to OpenFile, which either creates the file or reports the error of its
  // own attempt.
  if (::stat(request.path.c_str(), &status) != 0) return OpenFile(request);
  if (S_ISDIR(status.st_mode)) return OpenFolder(request);
  // A read-only file refuses writing whoever asks, the superuser included, as on the platform.
  const bool changes = (desiredAccess & GENERIC_WRITE) || creationDisposition == CREATE_ALWAYS;
  // A file newly created with FILE_ATTRIBUTE_READONLY gets mode 0444 but does not pass through
  // here, so its creating handle can still write; later opens for writing are refused.
  if (changes && S_ISREG(status.st_mode) && !(status.st_mode & S_IWUSR)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  return OpenFile(request);
}

BOOL ReadFile(HANDLE handle, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead, LPOVERLAPPED overlapped) {
  // Cleared first, so that the early failures below report 0 bytes.
  if (bytesRead) *bytesRead = 0;
  std::shared_ptr<CFileObject> file = platform::LookupFile(handle);
  if (!file) return FALSE;
  if (!file->CanRead()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // A null buffer is accepted for a request of zero bytes.
  if (!buffer && bytesToRead > 0) {
    SetLastError(ERROR_NOACCESS);
    return FALSE;
  }
  DWORD done = 0;
  const bool ok = Transfer(file->Descriptor(), static_cast<char*>(buffer), bytesToRead, overlapped, false, done);
  // Stored before the result is tested, so a caller also learns how much arrived before an error.
  if (bytesRead) *bytesRead = done;
  if (!ok) return FALSE;
  if (overlapped) {
    overlapped->InternalHigh = done;
    // Without an OVERLAPPED, end of file is a success with 0 bytes.
    if (done == 0 && bytesToRead > 0) {  // a read at an offset past the end is an error there
      SetLastError(ERROR_HANDLE_EOF);
      return FALSE;
    }
  }
  return TRUE;
}

BOOL WriteFile(HANDLE handle, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten, LPOVERLAPPED overlapped) {
  if (bytesWritten) *bytesWritten = 0;
  std::shared_ptr<CFileObject> file = platform::LookupFile(handle);
  if (!file) return FALSE;
  if (!file->CanWrite()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (!buffer && bytesToWrite > 0) {
    SetLastError(ERROR_NOACCESS);
    return FALSE;
  }
  DWORD done = 0;
  char* bytes = const_cast<char*>(static_cast<const char*>(buffer));  // only read from when writing
  const bool ok = Transfer(file->Descriptor(), bytes, bytesToWrite, overlapped, true, done);
  if (bytesWritten) *bytesWritten = done;
  if (overlapped) overlapped->InternalHigh = done;
  return ok ? TRUE : FALSE;
}

DWORD SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD moveMethod) {
  std::int64_t move = distance;
  // Without a high part, distance is sign-extended, so -1 moves back one byte. With one, distance
  // is just the unsigned low half: high 0 and low -1 move forward 4294967295 bytes, while high -1
  // and low -10 move back 10.
  if (distanceHigh) {
    const std::uint64_t high = static_cast<std::uint32_t>(*distanceHigh);
    move = static_cast<std::int64_t>((high << 32) | static_cast<std::uint32_t>(distance));
  }
  std::int64_t position = 0;
  if (!MoveFilePointer(file, move, moveMethod, distanceHigh == nullptr, position)) return INVALID_SET_FILE_POINTER;
  // Returns the new position's upper half through the same variable that supplied the distance.
  if (distanceHigh) *distanceHigh = static_cast<LONG>(position >> 32);
  SetLastError(ERROR_SUCCESS);  // a low part of 0xFFFFFFFF is then told apart from a failure
  return static_cast<DWORD>(position & 0xFFFFFFFF);
}

BOOL SetFilePointerEx(HANDLE file, LARGE_INTEGER distance, PLARGE_INTEGER newPosition, DWORD moveMethod) {
  std::int64_t position = 0;
  if (!MoveFilePointer(file, distance.QuadPart, moveMethod, false, position)) return FALSE;
  if (newPosition) newPosition->QuadPart = position;
  return TRUE;
}

BOOL SetEndOfFile(HANDLE handle) {
  std::shared_ptr<CFileObject> file = platform::LookupFile(handle);
  if (!file) return FALSE;
  if (!file->CanWrite()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // The new end is the current file pointer: ftruncate drops what lies beyond it, or extends a
  // shorter file with zeros.
  const off_t position = ::lseek(file->Descriptor(), 0, SEEK_CUR);
  if (position < 0 || ::ftruncate(file->Descriptor(), position) != 0) {
    platform::SetLastErrorFromErrno();
    return FALSE;
  }
  return TRUE;
}

DWORD GetFileSize(HANDLE file, LPDWORD fileSizeHigh) {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file, &size)) return INVALID_FILE_SIZE;
  // A size of 0x100000005 gives high 1 and low 5; with a null pointer the high part is simply
  // lost.
  if (fileSizeHigh) *fileSizeHigh = static_cast<DWORD>(static_cast<std::uint64_t>(size.QuadPart) >> 32);
  // The low half of a real size can equal INVALID_FILE_SIZE, so a cleared last error marks
  // success.
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(size.QuadPart & 0xFFFFFFFF);
}

BOOL GetFileSizeEx(HANDLE handle, PLARGE_INTEGER fileSize) {
  std::shared_ptr<CFileObject> file = platform::LookupFile(handle);
  if (!file) return FALSE;
  std::int64_t size = 0;
  if (!FileSize(file->Descriptor(), size)) return FALSE;
  if (fileSize) fileSize->QuadPart = size;
  return TRUE;
}

BOOL FlushFileBuffers(HANDLE handle) {
  std::shared_ptr<CFileObject> file = platform::LookupFile(handle);
  if (!file) return FALSE;
  // Refused by the access the handle was opened with, even though fsync itself would accept a
  // read-only descriptor.
  if (!file->CanWrite()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (::fsync(file->Descriptor()) != 0) {
    platform::SetLastErrorFromErrno();
    return FALSE;
  }
  return TRUE;
}

namespace {

FILETIME FileTimeFromStatx(const struct statx_timestamp& stamp) {
  return platform::FileTimeFromUnix(stamp.tv_sec, stamp.tv_nsec);
}

DWORD VolumeSerial(const struct statx& status) {
  const std::uint64_t device = makedev(status.stx_dev_major, status.stx_dev_minor);
  // Folds the 64-bit device number into 32 bits so that its upper half still counts. Device 8:1 is
  // 0x801, whose upper half is 0, and stays 2049.
  return static_cast<DWORD>(device ^ (device >> 32));
}

}  // namespace

BOOL GetFileInformationByHandle(HANDLE handle, LPBY_HANDLE_FILE_INFORMATION information) {
  std::shared_ptr<CFileObject> file = platform::LookupFile(handle);
  if (!file) return FALSE;
  if (!information) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  struct statx status {};
  // The empty path with AT_EMPTY_PATH queries the descriptor itself, so the answer holds even if
  // the file was renamed, and O_PATH descriptors work too.
  if (::statx(file->Descriptor(), "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &status) != 0) {
    platform::SetLastErrorFromErrno();
    return FALSE;
  }
  // Filled in locally and copied out at the end, so a failure leaves the caller's structure
  // unchanged.
  BY_HANDLE_FILE_INFORMATION result{};
  result.dwFileAttributes = platform::AttributesFromMode(status.stx_mode, file->NativePath());
  // A creation time is only known where the file system records it; otherwise it stays 0.
  if (status.stx_mask & STATX_BTIME) result.ftCreationTime = FileTimeFromStatx(status.stx_btime);
  result.ftLastAccessTime = FileTimeFromStatx(status.stx_atime);
  result.ftLastWriteTime = FileTimeFromStatx(status.stx_mtime);
  result.dwVolumeSerialNumber = VolumeSerial(status);
  // Split into halves: 5 GiB is 0x140000000, giving high 1 and low 0x40000000.
  result.nFileSizeHigh = static_cast<DWORD>(status.stx_size >> 32);
  result.nFileSizeLow = static_cast<DWORD>(status.stx_size & 0xFFFFFFFF);
  result.nNumberOfLinks = status.stx_nlink;
  // The inode number serves as the file index; together with the volume serial it lets callers
  // tell whether two open handles refer to the same file.
  result.nFileIndexHigh = static_cast<DWORD>(status.stx_ino >> 32);
  result.nFileIndexLow = static_cast<DWORD>(status.stx_ino & 0xFFFFFFFF);
  *information = result;
  return TRUE;
}
