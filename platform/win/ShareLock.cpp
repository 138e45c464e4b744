#include "platform/win/ShareLock.h"

#include <fcntl.h>
#include <cerrno>
#include <sys/file.h>

#include "platform/win/FileApi.h"
#include "platform/win/LastError.h"

namespace platform {
namespace {

enum Marker { kReading, kWriting, kDenyingRead, kDenyingWrite };

constexpr off_t kMarkerBase = static_cast<off_t>(1) << 62;

struct flock MarkerRange(Marker marker, short type) {
  struct flock range {};
  range.l_type = type;
  range.l_whence = SEEK_SET;
  range.l_start = kMarkerBase + marker;
  range.l_len = 1;
  return range;
}

bool HeldByAnother(int descriptor, Marker marker) {
  struct flock probe = MarkerRange(marker, F_WRLCK);
  if (::fcntl(descriptor, F_OFD_GETLK, &probe) != 0) return false;  // no lock support: nothing to honour
  return probe.l_type != F_UNLCK;
}

void Hold(int descriptor, Marker marker) {
  struct flock range = MarkerRange(marker, F_RDLCK);
  ::fcntl(descriptor, F_OFD_SETLK, &range);  // a write-only descriptor cannot announce itself
}

bool Conflicts(int descriptor, bool reads, bool writes, DWORD shareMode) {
  if (reads && HeldByAnother(descriptor, kDenyingRead)) return true;
  if (writes && HeldByAnother(descriptor, kDenyingWrite)) return true;
  if (!(shareMode & FILE_SHARE_READ) && HeldByAnother(descriptor, kReading)) return true;
  return !(shareMode & FILE_SHARE_WRITE) && HeldByAnother(descriptor, kWriting);
}

// Checking and claiming happen under an exclusive flock (which does not interact with the
// marker locks), so two opens racing each other cannot both pass the check.
class GateLock {
 public:
  explicit GateLock(int descriptor) : m_descriptor(descriptor) {
    while (::flock(m_descriptor, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  ~GateLock() { ::flock(m_descriptor, LOCK_UN); }
  GateLock(const GateLock&) = delete;
  GateLock& operator=(const GateLock&) = delete;

 private:
  int m_descriptor;
};

}  // namespace

bool ClaimFileSharing(int descriptor, DWORD desiredAccess, DWORD shareMode) {
  const bool reads = (desiredAccess & GENERIC_READ) != 0;
  const bool writes = (desiredAccess & GENERIC_WRITE) != 0;
  if (!reads && !writes) return true;  // an open for attributes only never conflicts

  GateLock gate(descriptor);
  if (Conflicts(descriptor, reads, writes, shareMode)) {
    SetLastError(ERROR_SHARING_VIOLATION);
    return false;
  }
  if (reads) Hold(descriptor, kReading);
  if (writes) Hold(descriptor, kWriting);
  if (!(shareMode & FILE_SHARE_READ)) Hold(descriptor, kDenyingRead);
  if (!(shareMode & FILE_SHARE_WRITE)) Hold(descriptor, kDenyingWrite);
  return true;
}

}  // namespace platform
