/*
 * Reads and edits INI files for the private profile calls. Each read parses the file afresh into a
 * CIniDocument and copies a value or a zero-separated list into the caller's buffer. Writes go
 * through EditDocument, which holds one mutex while it loads the document, runs the caller's edit
 * and, if that reports a change, has SaveDocument write the whole text through CAtomicFile.
 * Readers do not take the mutex.
 */
#include "platform/win/Profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/win/AtomicFile.h"
#include "platform/win/CodePage.h"
#include "platform/win/IniDocument.h"
#include "platform/win/LastError.h"
#include "platform/win/PathErrors.h"
#include "platform/win/StateFolders.h"

using platform::CIniDocument;

namespace {

// Larger files are not profiles; reading them whole would only cost memory.
constexpr off_t kLargestProfile = 16 * 1024 * 1024;

std::string NativeProfilePath(LPCSTR fileName) {
  // A bare "app.ini" is placed in ProfileFolder(), joined without adding a slash; any name with a
  // slash, even "./app.ini", is used as given.
  const std::string name = fileName;
  if (name.find('/') == std::string::npos) return platform::NativePath((platform::ProfileFolder() + name).c_str());
  return platform::NativePath(fileName);
}

// Reads the file into the document; a missing file is an empty document. exists and mode
// tell the writer what to keep.
bool LoadDocument(const std::string& path, CIniDocument& document, bool& exists, mode_t& mode) {
  exists = false;
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) {
    if (errno == ENOENT) {
      // The last error is set although the load succeeds: a reader's caller can see that the file
      // was missing, while a writer goes on and creates it.
      SetLastError(ERROR_FILE_NOT_FOUND);
      return true;
    }
    platform::SetLastErrorForPath(path);
    return false;
  }
  struct stat status {};
  std::string text;
  // Checked on the open descriptor, so the type and size belong to the very file that is read
  // below.
  bool ok = ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_size <= kLargestProfile;
  if (ok) {
    text.resize(static_cast<std::size_t>(status.st_size));
    std::size_t done = 0;
    while (ok && done < text.size()) {
      const ssize_t got = ::read(descriptor, text.data() + done, text.size() - done);
      if (got < 0 && errno == EINTR) continue;
      // read may return less than asked, so the loop goes on until the full size is in. A zero
      // before that means that the file shrank meanwhile, and the load fails rather than parse
      // half a profile.
      ok = got > 0;
      if (ok) done += static_cast<std::size_t>(got);
    }
  }
  ::close(descriptor);
  if (!ok) {
    SetLastError(ERROR_INVALID_DATA);
    return false;
  }
  exists = true;
  mode = status.st_mode & 0777;
  document.Parse(text);
  return true;
}

// The callers ignore the result: after a failed load the document is still empty, so lookups end
// in the default or an empty list.
bool ReadDocument(LPCSTR fileName, CIniDocument& document) {
  if (!fileName) return false;
  bool exists = false;
  mode_t mode = 0;
  return LoadDocument(NativeProfilePath(fileName), document, exists, mode);
}

// A symbolic link to the profile stays a link: the file it names is replaced.
std::string ResolvedTarget(const std::string& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (!resolved) return path;
  std::string target = resolved;
  // With a null buffer realpath allocates its result, which the caller must free.
  std::free(resolved);
  return target;
}

bool SaveDocument(const std::string& path, const CIniDocument& document, mode_t mode) {
  platform::CAtomicFile file(ResolvedTarget(path));
  const std::string text = document.Text();
  // The chain stops at the first failure, so Commit is reached only once the whole text has been
  // written.
  return file.Open(mode) && file.Write(text.data(), text.size()) && file.Commit(true);
}

// Writers in this process take turns, so that two edits of one file do not lose each other.
std::mutex& WriterMutex() {
  static std::mutex mutex;
  return mutex;
}

// `edit` returns true when it changed the document; only then is the file written.
BOOL EditDocument(LPCSTR fileName, const std::function<bool(CIniDocument&)>& edit) {
  if (!fileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::string path = NativeProfilePath(fileName);
  // Taken before the load, because an edit based on a text read earlier would undo another
  // writer's change.
  std::lock_guard<std::mutex> lock(WriterMutex());
  CIniDocument document;
  bool exists = false;
  mode_t mode = 0600;
  if (!LoadDocument(path, document, exists, mode)) return FALSE;
  if (!edit(document)) return TRUE;  // nothing changed: the file stays as it is (or absent)
  return SaveDocument(path, document, exists ? mode : 0600) ? TRUE : FALSE;
}

DWORD CopyValue(const std::string& value, LPSTR buffer, DWORD size) {
  // Needs a size of at least 1, which the caller has checked, or size - 1 would wrap around.
  // "hello" into 4 bytes gives "hel" and returns 3.
  const std::size_t length = std::min<std::size_t>(value.size(), size - 1);
  std::memcpy(buffer, value.data(), length);
  buffer[length] = '\0';
  return static_cast<DWORD>(length);
}

DWORD CopyList(const std::vector<std::string>& items, LPSTR buffer, DWORD size) {
  // One byte cannot hold the two closing zeros, and size - 2 below would wrap around.
  if (size == 1) {
    buffer[0] = '\0';
    return 0;
  }
  std::size_t position = 0;
  for (const std::string& item : items) {
    // The 2 is the item's own zero plus the one that ends the list. With "ab" and "cd" in 6 bytes,
    // "ab" takes 3; the second item needs 3 + 2 + 2 = 7, so only "c" is copied, two zeros follow
    // and the result is 4.
    if (position + item.size() + 2 > size) {
      // The position can already be past size - 2: "ab" in 4 bytes leaves it at 3. The test keeps
      // the unsigned subtraction from wrapping around.
      const std::size_t room = size - 2 > position ? size - 2 - position : 0;
      std::memcpy(buffer + position, item.data(), std::min(room, item.size()));
      buffer[size - 2] = '\0';
      buffer[size - 1] = '\0';
      return size - 2;
    }
    std::memcpy(buffer + position, item.c_str(), item.size() + 1);
    position += item.size() + 1;
  }
  buffer[position] = '\0';
  return static_cast<DWORD>(position);
}

std::string DefaultText(LPCSTR defaultText) {
  std::string text = defaultText ? defaultText : "";
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  return text;
}

bool IsDigitOf(char c, unsigned base, unsigned& digit) {
  if (c >= '0' && c <= '9') digit = static_cast<unsigned>(c - '0');
  else if (base == 16 && c >= 'a' && c <= 'f') digit = static_cast<unsigned>(c - 'a' + 10);
  else if (base == 16 && c >= 'A' && c <= 'F') digit = static_cast<unsigned>(c - 'A' + 10);
  else return false;
  return digit < base;
}

// Wraps around on overflow as 32-bit arithmetic does.
UINT ParseProfileInt(const std::string& text) {
  // Reading stops at the first character that is no digit: "12ab" gives 12, "abc" gives 0, and
  // "-0x1F" gives 31 negated, which is 4294967265 as a UINT.
  std::size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) ++i;
  unsigned base = 10;
  if (text.size() > i + 1 && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  std::uint32_t value = 0;
  unsigned digit = 0;
  for (; i < text.size() && IsDigitOf(text[i], base, digit); ++i) value = value * base + digit;
  return negative ? 0u - value : value;
}

std::vector<std::string> LinesOfList(LPCSTR list) {
  std::vector<std::string> lines;
  // Steps over each text and its zero; an empty text ends the list, so no empty line can be passed
  // on.
  for (LPCSTR line = list; *line; line += std::strlen(line) + 1) lines.emplace_back(line);
  return lines;
}

}  // namespace

DWORD GetPrivateProfileStringA(LPCSTR appName, LPCSTR keyName, LPCSTR defaultText, LPSTR returnedString, DWORD size,
                               LPCSTR fileName) {
  if (!returnedString || size == 0) return 0;
  CIniDocument document;
  ReadDocument(fileName, document);
  // The section is tested first: without one the section names are listed, whatever the key is;
  // with a section but no key, its key names are.
  if (!appName) return CopyList(document.SectionNames(), returnedString, size);
  if (!keyName) return CopyList(document.KeyNames(appName), returnedString, size);
  std::string value;
  // The default replaces only a key that is not found; a key found with an empty value returns the
  // empty text.
  if (!document.FindValue(appName, keyName, value)) value = DefaultText(defaultText);
  return CopyValue(value, returnedString, size);
}

UINT GetPrivateProfileIntA(LPCSTR appName, LPCSTR keyName, INT defaultValue, LPCSTR fileName) {
  CIniDocument document;
  ReadDocument(fileName, document);
  std::string value;
  // Here, unlike in the string call, an empty value counts as missing. A value without digits does
  // not: it gives 0, not the default.
  if (!appName || !keyName || !document.FindValue(appName, keyName, value) || value.empty())
    return static_cast<UINT>(defaultValue);
  return ParseProfileInt(value);
}

DWORD GetPrivateProfileSectionA(LPCSTR appName, LPSTR returnedString, DWORD size, LPCSTR fileName) {
  if (!returnedString || size == 0) return 0;
  CIniDocument document;
  ReadDocument(fileName, document);
  if (!appName) return CopyList({}, returnedString, size);
  return CopyList(document.SectionLines(appName), returnedString, size);
}

BOOL WritePrivateProfileStringA(LPCSTR appName, LPCSTR keyName, LPCSTR value, LPCSTR fileName) {
  if (!appName && !keyName && !value) return TRUE;  // a flush: every write is on disk already
  if (!appName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return EditDocument(fileName, [&](CIniDocument& document) {
    // A null key removes the whole section even when a value is given, so this test must come
    // before the one on the value.
    if (!keyName) return document.DeleteSection(appName);
    if (!value) return document.DeleteKey(appName, keyName);
    return document.SetValue(appName, keyName, value);
  });
}

BOOL WritePrivateProfileSectionA(LPCSTR appName, LPCSTR lines, LPCSTR fileName) {
  if (!appName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return EditDocument(fileName, [&](CIniDocument& document) {
    // Null removes the section, whereas a list that is empty from the start goes to ReplaceSection
    // with no lines.
    if (!lines) return document.DeleteSection(appName);
    return document.ReplaceSection(appName, LinesOfList(lines));
  });
}
