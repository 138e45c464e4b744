/*
 * Changes the resources appended to an executable in three steps tied together by a handle.
 * Beginning reads the section already there and notes where the ELF image ends; updates then
 * collect in memory under type, name and language; ending builds one new section and writes it
 * with its trailer at that point. The file's contents stay untouched until the end call, so
 * discarding only drops what was collected.
 */
#include "platform/win/ResourceUpdate.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/win/AppendedResources.h"
#include "platform/win/CodePage.h"
#include "platform/win/KernelObject.h"
#include "platform/win/LastError.h"

namespace {

using platform::CResourceName;

// The collected state of one update. A later change to the same type, name and language replaces
// the earlier one.
class CResourceUpdate : public platform::CKernelObject {
 public:
  CResourceUpdate(std::string nativePath, std::uint64_t elfEnd, bool replacesBuiltIn)
      : m_nativePath(std::move(nativePath)), m_elfEnd(elfEnd), m_replacesBuiltIn(replacesBuiltIn) {}

  // Takes over an entry of the existing section. The bytes are copied because the buffer they lie
  // in goes away when the begin call returns, and removal markers are kept so that an earlier
  // deletion survives this update.
  void Keep(const platform::ResourceImageEntry& entry) {
    Pending& pending = m_pending[Key(entry.type, entry.name, entry.language)];
    pending.bytes.assign(entry.data, entry.data + entry.size);
    pending.removed = (entry.flags & platform::kResourceEntryRemoved) != 0;
  }

  // Copies the bytes, so the caller may free them at once, and cancels an earlier removal of the
  // same resource.
  void Put(const CResourceName& type, const CResourceName& name, LANGID language, const BYTE* data, DWORD size) {
    Pending& pending = m_pending[Key(type, name, language)];
    pending.bytes.assign(data, data + size);
    pending.removed = false;
  }

  // Without the built-in resources there is nothing left to hide; otherwise the removal is
  // recorded so that the copy no longer sees its built-in entry either.
  void Remove(const CResourceName& type, const CResourceName& name, LANGID language) {
    const Key key(type, name, language);
    if (m_replacesBuiltIn) {
      m_pending.erase(key);
      return;
    }
    m_pending[key] = Pending{{}, true};
  }

  // The entries only borrow the pending bytes; BuildResourceImage copies them into the result.
  // With nothing pending the result is still a 16-byte header, so an empty vector can only mean
  // failure.
  std::vector<BYTE> BuildSection() const {
    platform::ResourceImage image;
    image.flags = m_replacesBuiltIn ? platform::kResourceImageReplacesBuiltIn : 0;
    for (const auto& [key, pending] : m_pending) {
      const auto& [type, name, language] = key;
      image.entries.push_back({type, name, language,
                               static_cast<WORD>(pending.removed ? platform::kResourceEntryRemoved : 0),
                               pending.bytes.data(), pending.bytes.size()});
    }
    return platform::BuildResourceImage(image);
  }

  const std::string& NativePath() const { return m_nativePath; }
  std::uint64_t ElfEnd() const { return m_elfEnd; }

 private:
  using Key = std::tuple<CResourceName, CResourceName, LANGID>;
  // A resource may be present with no bytes at all, so a removal needs its own flag.
  struct Pending {
    std::vector<BYTE> bytes;
    bool removed = false;
  };

  std::string m_nativePath;
  std::uint64_t m_elfEnd;
  bool m_replacesBuiltIn;
  std::map<Key, Pending> m_pending;
};

// Opens without O_TRUNC, so the test leaves the contents alone. On failure errno still tells the
// caller why.
bool IsWritable(const std::string& nativePath) {
  const int descriptor = open(nativePath.c_str(), O_WRONLY | O_CLOEXEC);
  if (descriptor < 0) return false;
  close(descriptor);
  return true;
}

// pwrite may take only part of the bytes. If 4096 of 10000 are written at offset 50000, the next
// call continues at 54096. A result of 0 counts as failure, so the loop cannot spin.
bool WriteAll(int descriptor, const std::vector<BYTE>& bytes, std::uint64_t offset) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t result =
        pwrite(descriptor, bytes.data() + written, bytes.size() - written, static_cast<off_t>(offset + written));
    if (result < 0 && errno == EINTR) continue;
    if (result <= 0) return false;
    written += static_cast<std::size_t>(result);
  }
  return true;
}

// Writes the new section where the ELF image ends, the trailer behind it, and cuts off
// whatever an earlier, longer section left.
bool WriteSection(const CResourceUpdate& update, const std::vector<BYTE>& section) {
  const int descriptor = open(update.NativePath().c_str(), O_WRONLY | O_CLOEXEC);
  if (descriptor < 0) return false;
  struct stat status {};
  bool ok = fstat(descriptor, &status) == 0;
  // Writing beyond the present end would fill the gap with zeros and leave a broken ELF image in
  // front of the section.
  if (ok && static_cast<std::uint64_t>(status.st_size) < update.ElfEnd()) {
    errno = EINVAL;  // the file was cut short since the update began
    ok = false;
  }
  const std::vector<BYTE> trailer = platform::BuildResourceTrailer(section, update.ElfEnd());
  // Each step runs only if the one before it succeeded, and the cut comes last. With the ELF end
  // at 50000 and a section of 1200 bytes, the trailer goes to 51200 and the file ends right behind
  // it.
  ok = ok && WriteAll(descriptor, section, update.ElfEnd()) &&
       WriteAll(descriptor, trailer, update.ElfEnd() + section.size()) &&
       ftruncate(descriptor, static_cast<off_t>(update.ElfEnd() + section.size() + trailer.size())) == 0;
  // close may change errno, and the caller turns errno into the last error. The first failure is
  // therefore the one reported; an error from close counts only when all else went well.
  const int savedErrno = errno;
  if (close(descriptor) != 0 && ok) return false;
  errno = savedErrno;
  return ok;
}

}  // namespace

HANDLE BeginUpdateResourceA(LPCSTR fileName, BOOL deleteExistingResources) {
  if (!fileName || !*fileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const std::string nativePath = platform::NativePath(fileName);
  platform::AppendedResourcesFile file;
  if (!platform::ReadAppendedResources(nativePath, file) || !IsWritable(nativePath)) {
    platform::SetLastErrorFromErrno();
    return nullptr;
  }
  // A damaged section would otherwise pass for no section, and the new one would be written behind
  // it at the end of the file.
  if (!file.isElf || file.section.state == platform::AppendedResources::State::Damaged) {
    SetLastError(ERROR_BAD_EXE_FORMAT);
    return nullptr;
  }
  const bool hasSection = file.section.state == platform::AppendedResources::State::Valid;
  // An existing section is overwritten from its start; without one, the whole file is the ELF
  // image and the new section goes behind it.
  const std::uint64_t elfEnd = hasSection ? file.section.sectionOffset : file.fileSize;
  // The flag carries over from the existing section, or built-in resources deleted by an earlier
  // update would show up again.
  const bool replacesBuiltIn =
      deleteExistingResources ||
      (hasSection && (file.section.image.flags & platform::kResourceImageReplacesBuiltIn) != 0);
  auto update = std::make_shared<CResourceUpdate>(nativePath, elfEnd, replacesBuiltIn);
  if (hasSection && !deleteExistingResources) {
    for (const platform::ResourceImageEntry& entry : file.section.image.entries) update->Keep(entry);
  }
  return platform::RegisterHandle(std::move(update));
}

// Null data with size 0 asks for a removal, and null data with any other size is an error. A valid
// pointer with size 0 stores an empty resource.
BOOL UpdateResourceA(HANDLE handle, LPCSTR type, LPCSTR name, WORD language, LPVOID data, DWORD size) {
  const auto update = platform::LookupHandleAs<CResourceUpdate>(handle);
  if (!update) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  const auto typeName = CResourceName::FromPointer(type);
  const auto resourceName = CResourceName::FromPointer(name);
  if (!typeName.IsValid() || !resourceName.IsValid() || (!data && size != 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!data)
    update->Remove(typeName, resourceName, language);
  else
    update->Put(typeName, resourceName, language, static_cast<const BYTE*>(data), size);
  return TRUE;
}

// The handle is closed whatever the outcome, so a failed end cannot be repeated with it. The
// shared pointer taken here keeps the collected changes alive past CloseHandle.
BOOL EndUpdateResourceA(HANDLE handle, BOOL discard) {
  const auto update = platform::LookupHandleAs<CResourceUpdate>(handle);
  if (!update) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  CloseHandle(handle);
  if (discard) return TRUE;
  const std::vector<BYTE> section = update->BuildSection();
  if (section.empty()) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  if (!WriteSection(*update, section)) {
    platform::SetLastErrorFromErrno();
    return FALSE;
  }
  return TRUE;
}
