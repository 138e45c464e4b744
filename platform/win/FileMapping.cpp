/*
 * Builds file mappings and views on mmap. CreateFileMappingA checks the file's access, settles a
 * size and registers an object with its own descriptor; MapViewOfFile checks the requested window
 * against that size, maps it and records base and length in a process-wide table. UnmapViewOfFile
 * and FlushViewOfFile work from that table alone, since their callers give an address but munmap
 * and msync need a length. A view therefore needs neither handle once it exists.
 */
#include "platform/win/FileMapping.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <iterator>
#include <map>
#include <mutex>

#include "platform/win/FileObject.h"
#include "platform/win/LastError.h"

namespace {

class CFileMappingObject : public platform::CKernelObject {
 public:
  CFileMappingObject(int descriptor, std::uint64_t size, bool writable)
      : m_descriptor(descriptor), m_size(size), m_writable(writable) {}
  ~CFileMappingObject() override { ::close(m_descriptor); }
  CFileMappingObject(const CFileMappingObject&) = delete;
  CFileMappingObject& operator=(const CFileMappingObject&) = delete;

  int Descriptor() const { return m_descriptor; }
  std::uint64_t Size() const { return m_size; }
  bool Writable() const { return m_writable; }

 private:
  int m_descriptor;  // a duplicate, so the file stays open (and its sharing held) for the mapping
  std::uint64_t m_size;
  bool m_writable;
};

// Views by base address, so that unmapping and flushing know their lengths.
class ViewTable {
 public:
  void Add(std::uintptr_t base, std::size_t length) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_views[base] = length;
  }

  // Needs the exact base, unlike Find. Lookup and erasure share one lock, so of two threads
  // unmapping the same view only one gets its length.
  bool Remove(std::uintptr_t base, std::size_t& length) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_views.find(base);
    if (found == m_views.end()) return false;
    length = found->second;
    m_views.erase(found);
    return true;
  }

  // The view that holds an address: its base and length.
  bool Find(std::uintptr_t address, std::uintptr_t& base, std::size_t& length) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // This finds the first view above the address, so the one before it is the only candidate. For
    // a view at 0x10000 of length 0x2000, address 0x11FFF is inside and 0x12000 is already past
    // the end.
    auto after = m_views.upper_bound(address);
    if (after == m_views.begin()) return false;
    auto view = std::prev(after);
    if (address >= view->first + view->second) return false;
    base = view->first;
    length = view->second;
    return true;
  }

 private:
  std::mutex m_mutex;
  std::map<std::uintptr_t, std::size_t> m_views;
};

ViewTable& Views() {
  static ViewTable* table = new ViewTable;  // views may outlive every static destructor
  return *table;
}

template <typename T>
T Fail(DWORD error, T result) {
  SetLastError(error);
  return result;
}

bool FileMayBeMapped(const platform::CFileObject& file, bool writable) {
  return file.CanRead() && (!writable || file.CanWrite());
}

// The mapping's size: the file's when none is asked; a larger read-write one grows the file.
bool SettleSize(int descriptor, std::uint64_t requested, bool writable, std::uint64_t& size) {
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) return Fail(platform::Win32ErrorFromErrno(errno), false);
  const auto fileSize = static_cast<std::uint64_t>(status.st_size);
  size = requested == 0 ? fileSize : requested;
  if (size == 0) return Fail(ERROR_FILE_INVALID, false);
  if (size <= fileSize) return true;
  // Only a read-write mapping may outgrow its file: asking 8192 bytes of a 4096-byte file fails
  // here when read-only and extends the file to 8192 otherwise.
  if (!writable) return Fail(ERROR_NOT_ENOUGH_MEMORY, false);
  if (size > static_cast<std::uint64_t>(INT64_MAX) || ::ftruncate(descriptor, static_cast<off_t>(size)) != 0)
    return Fail(ERROR_DISK_FULL, false);
  return true;
}

}  // namespace

HANDLE CreateFileMappingA(HANDLE fileHandle, LPSECURITY_ATTRIBUTES /*security*/, DWORD protect,
                          DWORD maximumSizeHigh, DWORD maximumSizeLow, LPCSTR /*name*/) {
  std::shared_ptr<platform::CFileObject> file = platform::LookupFile(fileHandle);
  if (!file) return nullptr;
  const DWORD protection = protect & 0xFF;
  if (protection != PAGE_READONLY && protection != PAGE_READWRITE) return Fail<HANDLE>(ERROR_INVALID_PARAMETER, nullptr);
  const bool writable = protection == PAGE_READWRITE;
  if (!FileMayBeMapped(*file, writable)) return Fail<HANDLE>(ERROR_ACCESS_DENIED, nullptr);

  const std::uint64_t requested = (static_cast<std::uint64_t>(maximumSizeHigh) << 32) | maximumSizeLow;
  std::uint64_t size = 0;
  if (!SettleSize(file->Descriptor(), requested, writable, size)) return nullptr;
  const int descriptor = ::fcntl(file->Descriptor(), F_DUPFD_CLOEXEC, 0);
  if (descriptor < 0) return Fail<HANDLE>(platform::Win32ErrorFromErrno(errno), nullptr);
  // Callers of this API read the last error even on success, to spot a mapping that already
  // existed, so an old value must not linger.
  SetLastError(ERROR_SUCCESS);
  return platform::RegisterHandle(std::make_shared<CFileMappingObject>(descriptor, size, writable));
}

LPVOID MapViewOfFile(HANDLE mappingHandle, DWORD desiredAccess, DWORD fileOffsetHigh, DWORD fileOffsetLow,
                     SIZE_T bytesToMap) {
  std::shared_ptr<CFileMappingObject> mapping = platform::LookupHandleAs<CFileMappingObject>(mappingHandle);
  if (!mapping) return Fail<LPVOID>(ERROR_INVALID_HANDLE, nullptr);
  // Tested by equality because FILE_MAP_ALL_ACCESS contains the copy bit as well; a bit test would
  // turn such views private.
  const bool copyOnWrite = desiredAccess == FILE_MAP_COPY;
  const bool writes = (desiredAccess & FILE_MAP_WRITE) != 0;
  if (writes && !mapping->Writable()) return Fail<LPVOID>(ERROR_ACCESS_DENIED, nullptr);

  const std::uint64_t offset = (static_cast<std::uint64_t>(fileOffsetHigh) << 32) | fileOffsetLow;
  if (offset % kAllocationGranularity != 0) return Fail<LPVOID>(ERROR_MAPPED_ALIGNMENT, nullptr);
  // This must come before the subtraction, which is unsigned and would wrap for an offset past the
  // end.
  if (offset >= mapping->Size()) return Fail<LPVOID>(ERROR_ACCESS_DENIED, nullptr);
  const std::uint64_t available = mapping->Size() - offset;
  const std::uint64_t length = bytesToMap == 0 ? available : bytesToMap;
  if (length > available) return Fail<LPVOID>(ERROR_ACCESS_DENIED, nullptr);

  // Copy-on-write pages are writable even when the mapping is read-only, because MAP_PRIVATE keeps
  // the changes out of the file.
  const int protection = (writes || copyOnWrite) ? PROT_READ | PROT_WRITE : PROT_READ;
  void* base = ::mmap(nullptr, length, protection, copyOnWrite ? MAP_PRIVATE : MAP_SHARED, mapping->Descriptor(),
                      static_cast<off_t>(offset));
  if (base == MAP_FAILED) return Fail<LPVOID>(platform::Win32ErrorFromErrno(errno), nullptr);
  Views().Add(reinterpret_cast<std::uintptr_t>(base), length);
  return base;
}

BOOL UnmapViewOfFile(LPCVOID baseAddress) {
  std::size_t length = 0;
  // The entry goes before the memory does. After munmap another thread could map a new view at the
  // same address, and a late removal would take that view's entry.
  if (!Views().Remove(reinterpret_cast<std::uintptr_t>(baseAddress), length))
    return Fail<BOOL>(ERROR_INVALID_ADDRESS, FALSE);
  ::munmap(const_cast<void*>(baseAddress), length);
  return TRUE;
}

BOOL FlushViewOfFile(LPCVOID baseAddress, SIZE_T bytesToFlush) {
  const auto address = reinterpret_cast<std::uintptr_t>(baseAddress);
  std::uintptr_t viewBase = 0;
  std::size_t viewLength = 0;
  if (!Views().Find(address, viewBase, viewLength)) return Fail<BOOL>(ERROR_INVALID_ADDRESS, FALSE);
  const std::uintptr_t viewEnd = viewBase + viewLength;
  // The count is compared with what remains of the view before it is added, so a huge one cannot
  // overflow the address.
  const std::uintptr_t end = (bytesToFlush == 0 || bytesToFlush > viewEnd - address) ? viewEnd : address + bytesToFlush;
  const auto pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  // msync wants a page-aligned start: with 4096-byte pages, 0x1234 bytes into a view becomes
  // 0x1000. The base is aligned too, so the start never falls before the view.
  const std::uintptr_t start = address - address % pageSize;
  if (::msync(reinterpret_cast<void*>(start), end - start, MS_SYNC) != 0)
    return Fail<BOOL>(platform::Win32ErrorFromErrno(errno), FALSE);
  return TRUE;
}
