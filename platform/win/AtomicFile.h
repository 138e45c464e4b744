// A file written beside its target under a temporary name and renamed over it once complete,
// so that a crash or a full disk never leaves a half-written file behind: readers see the old
// contents or the new ones, never a mixture.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

class CAtomicFile {
 public:
  explicit CAtomicFile(std::string nativeTarget);
  ~CAtomicFile();  // removes the temporary unless it was committed
  CAtomicFile(const CAtomicFile&) = delete;
  CAtomicFile& operator=(const CAtomicFile&) = delete;

  // Creates the temporary in the target's folder with the given permission bits.
  bool Open(unsigned mode);
  int Descriptor() const { return m_descriptor; }
  bool Write(const void* bytes, std::size_t size);
  // Flushes the temporary and renames it over the target; without replaceExisting an
  // existing target is left alone and the commit fails with ERROR_FILE_EXISTS.
  bool Commit(bool replaceExisting);

 private:
  void Discard();

  std::string m_target;
  std::string m_temporary;
  int m_descriptor = -1;
};

}  // namespace platform
