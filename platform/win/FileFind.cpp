/*
 * Answers FindFirstFile-style searches with POSIX directory calls. FindFirstFileA splits the path
 * into a folder and a pattern, gathers the matching names once and keeps them in a search object
 * behind a handle; FindNextFileA steps through that object and FindClose lets it go. The list of
 * names is a snapshot, but attributes, times and size are read only when an entry is handed out,
 * so entries deleted in between drop out quietly.
 */
#include "platform/win/FileFind.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/win/CodePage.h"
#include "platform/win/FileStatus.h"
#include "platform/win/KernelObject.h"
#include "platform/win/LastError.h"
#include "platform/win/PathErrors.h"

namespace {

// Names and patterns compare as characters, not bytes, so '?' takes a whole double-byte
// character and a trail byte is never folded as if it were a letter.
char16_t FoldAscii(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c; }

// Matches greedily and backs up to the latest '*' on a mismatch, letting that star take one more
// character. With "a*bc" and "abbc" the star first takes nothing, 'c' fails against the second
// 'b', and the retry with the star taking one 'b' succeeds.
bool MatchWide(std::u16string_view pattern, std::u16string_view name) {
  std::size_t p = 0;
  std::size_t n = 0;
  std::size_t starPattern = std::u16string_view::npos;
  std::size_t starName = 0;
  while (n < name.size()) {
    // The star is tested before the literal comparison because a name may itself hold '*', which
    // would otherwise use up the wildcard as a plain character.
    if (p < pattern.size() && pattern[p] == u'*') {
      starPattern = p++;
      starName = n;
    } else if (p < pattern.size() && (pattern[p] == u'?' || FoldAscii(pattern[p]) == FoldAscii(name[n]))) {
      ++p;
      ++n;
    } else if (starPattern != std::u16string_view::npos) {
      p = starPattern + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  return p == pattern.size();
}

bool MatchesNativeName(std::u16string_view pattern, std::string_view nativeName) {
  const std::u16string name = platform::Utf8ToWide(nativeName);
  if (MatchWide(pattern, name)) return true;
  // "*.*" and "name.*" also take names that have no extension at all.
  const bool endsInAnyExtension = pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == u".*";
  // The test for a dot keeps "a.b.*" from taking "a.b", whose text equals the pattern without its
  // last two characters.
  return endsInAnyExtension && name.find(u'.') == std::u16string::npos &&
         MatchWide(pattern.substr(0, pattern.size() - 2), name);
}

bool HasWildcards(std::string_view pattern) { return pattern.find_first_of("*?") != std::string_view::npos; }

FILETIME FileTime(const struct statx_timestamp& stamp) {
  return platform::FileTimeFromUnix(stamp.tv_sec, stamp.tv_nsec);
}

class CFindObject : public platform::CKernelObject {
 public:
  CFindObject(std::string nativeFolder, std::vector<std::string> nativeNames)
      : m_folder(std::move(nativeFolder)), m_names(std::move(nativeNames)) {}

  // Fills the next entry that still exists; false when none is left.
  bool Next(WIN32_FIND_DATAA& data) {
    while (m_next < m_names.size()) {
      const std::string& name = m_names[m_next++];
      if (Describe(name, data)) return true;
    }
    return false;
  }

 private:
  bool Describe(const std::string& nativeName, WIN32_FIND_DATAA& data) const {
    struct statx status {};
    const std::string path = m_folder + "/" + nativeName;
    // Links are followed, so a dangling one fails here and is left out of the results.
    if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &status) != 0) return false;
    const std::string name = platform::AnsiPathFromNative(nativeName);
    // cFileName must also hold the terminating zero that memcpy copies below.
    if (name.size() >= MAX_PATH) return false;
    data = WIN32_FIND_DATAA{};
    data.dwFileAttributes = platform::AttributesFromMode(status.stx_mode, nativeName);
    // Not every file system records a birth time; without one the creation time stays zero.
    if (status.stx_mask & STATX_BTIME) data.ftCreationTime = FileTime(status.stx_btime);
    data.ftLastAccessTime = FileTime(status.stx_atime);
    data.ftLastWriteTime = FileTime(status.stx_mtime);
    const std::uint64_t size = S_ISDIR(status.stx_mode) ? 0 : status.stx_size;
    data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data.nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFF);
    std::memcpy(data.cFileName, name.c_str(), name.size() + 1);
    return true;
  }

  std::string m_folder;
  std::vector<std::string> m_names;
  std::size_t m_next = 0;
};

// The folder's entries that match, in the order the file system lists them; false when the
// folder cannot be read.
bool ListMatches(const std::string& nativeFolder, std::string_view pattern, std::vector<std::string>& names) {
  DIR* folder = ::opendir(nativeFolder.c_str());
  if (!folder) return false;
  const std::u16string widePattern = platform::AnsiToWide(pattern);
  while (const dirent* entry = ::readdir(folder)) {
    if (MatchesNativeName(widePattern, entry->d_name)) names.emplace_back(entry->d_name);
  }
  ::closedir(folder);
  return true;
}

}  // namespace

namespace platform {

bool MatchFilePattern(std::string_view pattern, std::string_view name) {
  return MatchesNativeName(AnsiToWide(pattern), AnsiToUtf8(name));
}

}  // namespace platform

HANDLE FindFirstFileA(LPCSTR fileName, LPWIN32_FIND_DATAA findData) {
  if (!fileName || !*fileName || !findData) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  const std::string path = fileName;
  const std::size_t slash = path.rfind('/');
  const std::string pattern = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  if (pattern.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  const std::string nativeFolder = platform::NativePath(folder.c_str());
  std::vector<std::string> names;
  struct stat status {};
  const std::string exact = platform::NativePath(pattern.c_str());
  // When the exact spelling is missing, the listing still runs: it ignores ASCII case, so
  // "readme.txt" can find "README.TXT", and it tells an unreadable folder from a missing file.
  if (!HasWildcards(pattern) && ::stat((nativeFolder + "/" + exact).c_str(), &status) == 0) {
    names.push_back(exact);  // the usual existence test needs no listing
  } else if (!ListMatches(nativeFolder, pattern, names)) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  auto search = std::make_shared<CFindObject>(nativeFolder, std::move(names));
  // Fetching the first entry here leaves the index at the second, where FindNextFileA goes on.
  // Without a match no handle is registered.
  if (!search->Next(*findData)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  return platform::RegisterHandle(std::move(search));
}

BOOL FindNextFileA(HANDLE findFile, LPWIN32_FIND_DATAA findData) {
  std::shared_ptr<CFindObject> search = platform::LookupHandleAs<CFindObject>(findFile);
  if (!search || !findData) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (search->Next(*findData)) return TRUE;
  SetLastError(ERROR_NO_MORE_FILES);
  return FALSE;
}

BOOL FindClose(HANDLE findFile) {
  // Checking the type first stops a handle of another kind from being closed through this call.
  if (!platform::LookupHandleAs<CFindObject>(findFile)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return CloseHandle(findFile);
}
