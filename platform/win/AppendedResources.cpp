/*
 * Finds, checks and builds the resource section that sits behind an executable's ELF image.
 * ReadAppendedResources maps the file and hands its bytes to ParseAppendedResources, which starts
 * from the trailer at the very end and works back to the section. Without a trailer in place, the
 * ELF tables show whether the file ends where its image does or was cut short. A valid section is
 * then copied and parsed again, so that the result outlives the mapping. BuildResourceTrailer
 * writes the same layout that the parser reads.
 */
#include "platform/win/AppendedResources.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform {
namespace {

// Compared and written at its full eight bytes, the closing zero included.
constexpr char kTrailerMagic[8] = {'T', 'V', 'X', 'R', 'S', 'E', 'C', '\0'};
constexpr DWORD kTrailerVersion = 1;

// The lowest byte comes first: the bytes 01 02 read as 0x0201, which is 513. The caller makes sure
// that the bytes are there and are at most eight.
std::uint64_t ReadLittleEndian(const std::uint8_t* at, int bytes) {
  std::uint64_t value = 0;
  for (int i = 0; i < bytes; ++i) value |= static_cast<std::uint64_t>(at[i]) << (8 * i);
  return value;
}

void AppendLittleEndian(std::vector<BYTE>& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<BYTE>(value >> (8 * i)));
}

// Owns a descriptor and a read-only mapping of a whole file. Pointers from Data() end with the
// object.
class CFileView {
 public:
  // Also cleans up after an Open that failed half way, as each part is released only if it was
  // obtained.
  ~CFileView() {
    if (m_data) munmap(m_data, m_size);
    if (m_descriptor >= 0) close(m_descriptor);
  }

  bool Open(const std::string& nativePath) {
    m_descriptor = open(nativePath.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_descriptor < 0) return false;
    struct stat status {};
    if (fstat(m_descriptor, &status) != 0) return false;
    if (!S_ISREG(status.st_mode)) {
      // fstat succeeded, so errno has to be set here for the caller to find a reason.
      errno = EISDIR;
      return false;
    }
    m_size = static_cast<std::size_t>(status.st_size);
    // mmap refuses a length of zero. An empty file therefore opens successfully, with Data() null
    // and Size() 0.
    if (m_size == 0) return true;
    void* mapped = mmap(nullptr, m_size, PROT_READ, MAP_PRIVATE, m_descriptor, 0);
    if (mapped == MAP_FAILED) return false;
    m_data = mapped;
    return true;
  }

  const std::uint8_t* Data() const { return static_cast<const std::uint8_t*>(m_data); }
  std::size_t Size() const { return m_size; }

 private:
  int m_descriptor = -1;
  void* m_data = nullptr;
  std::size_t m_size = 0;
};

bool StartsWithElfMagic(const std::uint8_t* data, std::size_t size) {
  return data && size >= 4 && std::memcmp(data, "\x7F" "ELF", 4) == 0;
}

// A trailer magic close to the end but not in its place: the file was cut short inside the
// trailer, or bytes were added behind it. (Eight such bytes by chance at the end of an
// executable are not to be expected.)
bool HasDisplacedTrailer(const std::uint8_t* data, std::size_t size) {
  // Looks at the last 64 bytes at most, or the whole of a smaller file.
  const std::size_t window = std::min(size, 2 * kResourceTrailerSize);
  const std::uint8_t* start = data + size - window;
  // Each start must leave room for the full magic, so with fewer than eight bytes the loop does
  // not run.
  for (std::size_t at = 0; at + sizeof kTrailerMagic <= window; ++at) {
    if (std::memcmp(start + at, kTrailerMagic, sizeof kTrailerMagic) == 0) return true;
  }
  return false;
}

// Where the ELF image itself ends: its header tables, its segments and its sections with
// bytes in the file. 0 when the bytes are no 64-bit little-endian ELF image or its tables
// lie outside them.
std::uint64_t ElfImageEnd(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kHeaderSize = 64;
  if (!StartsWithElfMagic(data, size) || size < kHeaderSize || data[4] != 2 || data[5] != 1) return 0;
  const std::uint64_t programTable = ReadLittleEndian(data + 0x20, 8);
  const std::uint64_t sectionTable = ReadLittleEndian(data + 0x28, 8);
  const std::uint64_t programEntry = ReadLittleEndian(data + 0x36, 2);
  const std::uint64_t programCount = ReadLittleEndian(data + 0x38, 2);
  const std::uint64_t sectionEntry = ReadLittleEndian(data + 0x3A, 2);
  const std::uint64_t sectionCount = ReadLittleEndian(data + 0x3C, 2);
  // Compares against size - at rather than adding, since at + length could wrap around for values
  // read from the file.
  const auto fits = [size](std::uint64_t at, std::uint64_t length) { return at <= size && length <= size - at; };
  // 56 and 64 are the sizes of the 64-bit program and section header entries, so the fixed offsets
  // read below stay inside each entry. An empty table is not checked.
  if ((programCount && (programEntry < 56 || !fits(programTable, programEntry * programCount))) ||
      (sectionCount && (sectionEntry < 64 || !fits(sectionTable, sectionEntry * sectionCount))))
    return 0;
  std::uint64_t end = std::max<std::uint64_t>(kHeaderSize, programTable + programEntry * programCount);
  end = std::max(end, sectionTable + sectionEntry * sectionCount);
  for (std::uint64_t i = 0; i < programCount; ++i) {
    const std::uint8_t* entry = data + programTable + i * programEntry;
    // File offset plus size in the file. The size in memory can be larger and says nothing about
    // where the file ends.
    end = std::max(end, ReadLittleEndian(entry + 8, 8) + ReadLittleEndian(entry + 32, 8));
  }
  constexpr std::uint64_t kNoBits = 8;
  for (std::uint64_t i = 0; i < sectionCount; ++i) {
    const std::uint8_t* entry = data + sectionTable + i * sectionEntry;
    // Such a section, .bss for one, has a size but no bytes in the file; counting it could put the
    // end too far back.
    if (ReadLittleEndian(entry + 4, 4) == kNoBits) continue;
    end = std::max(end, ReadLittleEndian(entry + 24, 8) + ReadLittleEndian(entry + 32, 8));
  }
  return end;
}

AppendedResources Damaged(std::string problem) {
  AppendedResources result;
  result.state = AppendedResources::State::Damaged;
  result.problem = std::move(problem);
  return result;
}

}  // namespace

AppendedResources ParseAppendedResources(const std::uint8_t* data, std::size_t size) {
  if (!data) return {};
  // The clamp keeps the pointer inside the data when the file is shorter than a trailer; the size
  // test below then stops the compare from running.
  const std::uint8_t* trailer = data + size - std::min(size, kResourceTrailerSize);
  if (size < kResourceTrailerSize || std::memcmp(trailer, kTrailerMagic, sizeof kTrailerMagic) != 0) {
    if (HasDisplacedTrailer(data, size)) return Damaged("the trailer is cut short or followed by other bytes");
    // Bytes behind the program without a trailer: a section whose end was cut off.
    const std::uint64_t imageEnd = ElfImageEnd(data, size);
    // An end of 0 means the ELF tables gave no answer, and an end equal to size is a plain
    // executable; both count as having no section.
    if (imageEnd != 0 && imageEnd < size) return Damaged("bytes follow the program without a trailer: the file was cut short");
    return {};
  }

  const auto version = ReadLittleEndian(trailer + 8, 4);
  if (version != kTrailerVersion) return Damaged("trailer version " + std::to_string(version) + " is not known");
  const auto crc = static_cast<DWORD>(ReadLittleEndian(trailer + 12, 4));
  const std::uint64_t offset = ReadLittleEndian(trailer + 16, 8);
  const std::uint64_t sectionSize = ReadLittleEndian(trailer + 24, 8);
  const std::uint64_t room = size - kResourceTrailerSize;
  // The size is tested first so that the subtraction cannot wrap. The section must end exactly
  // where the trailer starts: in a file of 1000 bytes room is 968, and a section of 200 must begin
  // at 768.
  if (sectionSize > room || offset != room - sectionSize) return Damaged("the trailer's section offset or size is wrong");

  const std::uint8_t* section = data + offset;
  // The checksum is tested before the section's contents are parsed.
  if (Crc32(section, sectionSize) != crc) return Damaged("the section's checksum does not match");

  AppendedResources result;
  std::string problem;
  if (!ParseResourceImage(section, sectionSize, result.image, problem)) return Damaged(problem);
  result.state = AppendedResources::State::Valid;
  result.sectionOffset = offset;
  result.sectionSize = sectionSize;
  return result;
}

// The fields add up to kResourceTrailerSize: 8 + 4 + 4 + 8 + 8 = 32. Their order must match the
// offsets read in ParseAppendedResources.
std::vector<BYTE> BuildResourceTrailer(const std::vector<BYTE>& section, std::uint64_t sectionOffset) {
  std::vector<BYTE> trailer(kTrailerMagic, kTrailerMagic + sizeof kTrailerMagic);
  AppendLittleEndian(trailer, kTrailerVersion, 4);
  AppendLittleEndian(trailer, Crc32(section.data(), section.size()), 4);
  AppendLittleEndian(trailer, sectionOffset, 8);
  AppendLittleEndian(trailer, section.size(), 8);
  return trailer;
}

bool ReadAppendedResources(const std::string& nativePath, AppendedResourcesFile& file) {
  // Clears what an earlier read left, so a failed open returns an empty result.
  file = AppendedResourcesFile();
  CFileView view;
  if (!view.Open(nativePath)) return false;
  file.fileSize = view.Size();
  file.isElf = StartsWithElfMagic(view.Data(), view.Size());
  file.section = ParseAppendedResources(view.Data(), view.Size());
  // A missing or damaged section still counts as a successful read; bytes stays empty and the
  // state tells which it was.
  if (file.section.state != AppendedResources::State::Valid) return true;

  // The mapping goes away with `view`; the entries must point into a copy that stays.
  const std::uint8_t* section = view.Data() + file.section.sectionOffset;
  file.bytes.assign(section, section + file.section.sectionSize);
  std::string problem;
  if (!ParseResourceImage(file.bytes.data(), file.bytes.size(), file.section.image, problem)) {
    // Replacing the whole section also drops its image, so no entries are left pointing into the
    // bytes cleared next.
    file.section = Damaged(problem);
    file.bytes.clear();
  }
  return true;
}

}  // namespace platform
