#include "editor/RecoveryCopies.h"

#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "platform/win/AtomicFile.h"
#include "platform/win/CodePage.h"
#include "platform/win/StateFolders.h"

namespace recovery {

namespace {

constexpr char kFolderName[] = "Recovery";
constexpr char kExtension[] = ".RVLM";
constexpr char kNoteSuffix[] = ".note";
constexpr char kUnsavedStem[] = "Tavolex.AutoSave";

namespace fs = std::filesystem;

fs::path Native(const CString& path) { return fs::path(platform::NativePath(path)); }
CString Ansi(const fs::path& path) { return CString(platform::AnsiPathFromNative(path.string()).c_str()); }

// The file's own name: links and dots resolved as a save follows them, so the file opened under
// any of its names finds what was made under another.
fs::path ResolvedPath(const CString& file) {
  std::error_code error;
  const fs::path absolute = fs::absolute(Native(file), error);
  if (error) return Native(file);
  const fs::path resolved = fs::weakly_canonical(absolute, error);
  return error ? absolute : resolved;
}

// A name cut to at most `room` bytes, never inside a character, so that the names made from it
// stay within the file system's longest name; the whole path's hash still tells them apart.
std::string FitName(std::string name, std::size_t room) {
  if (name.size() <= room) return name;
  std::size_t cut = room;
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
  name.resize(cut);
  return name;
}

// Room for the file's name in a copy's name: the hash (18), the editor's tag (a process number
// of at most 7 digits, "-" and its start in clock ticks, at most 20), the extension and the
// note's suffix.
constexpr std::size_t kLongestCopyStem = NAME_MAX - 18 - 28 - 5 - 5;

// "<name>.<hash of the whole path>.": every copy of one file starts so, whichever editor made it.
std::string CopyPrefixOf(const CString& file) {
  const CString resolved = Ansi(ResolvedPath(file));
  std::uint64_t hash = 14695981039346656037ull;
  for (int i = 0; i < resolved.GetLength(); ++i) {
    hash ^= static_cast<BYTE>(resolved[i]);
    hash *= 1099511628211ull;
  }
  char text[32];
  std::snprintf(text, sizeof text, ".%016llx.", static_cast<unsigned long long>(hash));
  return FitName(ResolvedPath(file).filename().string(), kLongestCopyStem) + text;
}

std::string EditorTag(const tagEditor& editor) {
  return std::to_string(editor.pid) + "-" + std::to_string(editor.started);
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::map<std::string, std::string> ReadFields(const fs::path& path) {
  std::map<std::string, std::string> fields;
  std::istringstream lines(ReadText(path));
  for (std::string line; std::getline(lines, line);) {
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos) fields[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return fields;
}

long long Number(const std::map<std::string, std::string>& fields, const char* name) {
  const auto found = fields.find(name);
  return found == fields.end() ? 0 : std::strtoll(found->second.c_str(), nullptr, 10);
}

unsigned long long Unsigned(const std::map<std::string, std::string>& fields, const char* name) {
  const auto found = fields.find(name);
  return found == fields.end() ? 0 : std::strtoull(found->second.c_str(), nullptr, 10);
}

void PutEditor(std::ostringstream& out, const tagEditor& editor) {
  out << "host=" << editor.host << "\npid=" << editor.pid << "\nstarted=" << editor.started << "\n";
}

tagEditor GetEditor(const std::map<std::string, std::string>& fields) {
  tagEditor editor;
  if (const auto host = fields.find("host"); host != fields.end()) editor.host = host->second;
  editor.pid = static_cast<long>(Number(fields, "pid"));
  editor.started = Unsigned(fields, "started");
  return editor;
}

bool SameEditor(const tagEditor& a, const tagEditor& b) {
  return a.host == b.host && a.pid == b.pid && a.started == b.started;
}

bool WriteWhole(const fs::path& path, const std::string& bytes, unsigned mode) {
  platform::CAtomicFile file(path.string());
  return file.Open(mode) && file.Write(bytes.data(), bytes.size()) && file.Commit(true);
}

// The process's state letter and start time (clock ticks after boot) from /proc; false when it
// is not there.
bool ProcessStatus(long pid, char& state, unsigned long long& started) {
  const std::string stat = ReadText("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return false;
  std::istringstream fields(stat.substr(close + 1));
  std::string field;
  fields >> state;
  // After the state come 18 fields up to the start time (the 22nd of the line).
  for (int i = 0; i < 18 && fields >> field;) ++i;
  fields >> started;
  return static_cast<bool>(fields);
}

tagCopy ReadCopy(const fs::path& copy) {
  tagCopy found;
  found.path = Ansi(copy);
  found.written = StampOf(found.path).seconds;
  std::error_code error;
  const fs::path note = copy.string() + kNoteSuffix;
  if (!fs::exists(note, error)) return found;
  const auto fields = ReadFields(note);
  if (const auto file = fields.find("file"); file != fields.end()) found.file = file->second.c_str();
  found.ownerKnown = fields.count("pid") > 0;
  found.owner = GetEditor(fields);
  found.base.known = Number(fields, "based") != 0;
  found.base.device = Unsigned(fields, "device");
  found.base.inode = Unsigned(fields, "inode");
  found.base.size = Unsigned(fields, "size");
  found.base.seconds = Number(fields, "seconds");
  found.base.nanoseconds = Number(fields, "nanoseconds");
  return found;
}

// A copy of this very editor is one it made for a project it has closed since: as left as one
// of an editor that has ended.
bool Left(const tagCopy& copy) {
  return !copy.ownerKnown || SameEditor(copy.owner, ThisEditor()) || !IsRunning(copy.owner);
}

bool IsCopyName(const std::string& name) {
  return name.size() > sizeof kExtension && name.compare(name.size() - (sizeof kExtension - 1), std::string::npos, kExtension) == 0;
}

void NewestFirst(std::vector<tagCopy>& copies) {
  std::stable_sort(copies.begin(), copies.end(), [](const tagCopy& a, const tagCopy& b) { return a.written > b.written; });
}

fs::path LockPathOf(const CString& file) {
  const fs::path resolved = ResolvedPath(file);
  // ".NAME.lock" for every name the file system takes: a name near the longest is cut for it.
  return resolved.parent_path() / ("." + FitName(resolved.filename().string(), NAME_MAX - 6) + ".lock");
}

std::optional<tagLock> ReadLock(const fs::path& path) {
  std::error_code error;
  if (!fs::exists(path, error)) return std::nullopt;
  const auto fields = ReadFields(path);
  if (!fields.count("pid")) return std::nullopt;
  tagLock lock;
  if (const auto user = fields.find("user"); user != fields.end()) lock.user = user->second;
  lock.editor = GetEditor(fields);
  lock.since = Number(fields, "since");
  return lock;
}

}  // namespace

tagFileStamp StampOf(const CString& path) {
  tagFileStamp stamp;
  struct stat status {};
  if (path.IsEmpty() || ::stat(platform::NativePath(path).c_str(), &status) != 0) return stamp;
  stamp.known = true;
  stamp.device = status.st_dev;
  stamp.inode = status.st_ino;
  stamp.size = static_cast<unsigned long long>(status.st_size);
  stamp.seconds = status.st_mtim.tv_sec;
  stamp.nanoseconds = status.st_mtim.tv_nsec;
  return stamp;
}

tagEditor ThisEditor() {
  static const tagEditor self = [] {
    tagEditor editor;
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    editor.host = host;
    editor.pid = static_cast<long>(::getpid());
    char state = 0;
    ProcessStatus(editor.pid, state, editor.started);
    return editor;
  }();
  return self;
}

bool IsRunning(const tagEditor& editor) {
  if (editor.host != ThisEditor().host) return true;
  if (editor.pid <= 0) return false;
  if (::kill(static_cast<pid_t>(editor.pid), 0) != 0 && errno == ESRCH) return false;
  char state = 0;
  unsigned long long started = 0;
  if (!ProcessStatus(editor.pid, state, started)) return false;
  // A process that has ended but not yet been reaped by its parent runs no more.
  if (state == 'Z' || state == 'X') return false;
  return editor.started == 0 || started == editor.started;
}

CString Folder() { return CString((platform::DataFolder() + kFolderName).c_str()); }

CString CopyPathFor(const CString& file) {
  const std::string stem = file.IsEmpty() ? std::string(kUnsavedStem) + "." : CopyPrefixOf(file);
  return Ansi(Native(Folder()) / (stem + EditorTag(ThisEditor()) + kExtension));
}

bool WriteCopy(const CString& copyPath, const CString& file, const tagFileStamp& base, const std::string& bytes) {
  // The folder is the user's alone, as the copies in it are.
  std::error_code error;
  fs::create_directories(fs::path(platform::DataFolder()), error);
  ::mkdir(Native(Folder()).c_str(), 0700);
  std::ostringstream note;
  PutEditor(note, ThisEditor());
  note << "based=" << (base.known ? 1 : 0) << "\ndevice=" << base.device << "\ninode=" << base.inode
       << "\nsize=" << base.size << "\nseconds=" << base.seconds << "\nnanoseconds=" << base.nanoseconds
       << "\nfile=" << (file.IsEmpty() ? "" : Ansi(ResolvedPath(file)).GetString()) << "\n";
  // The note first: a copy is never there without saying whose it is.
  return WriteWhole(Native(copyPath).string() + kNoteSuffix, note.str(), 0600) &&
         WriteWhole(Native(copyPath), bytes, 0600);
}

void RemoveCopy(const CString& copyPath) {
  std::error_code ignored;
  fs::remove(Native(copyPath), ignored);
  fs::remove(Native(copyPath).string() + kNoteSuffix, ignored);
}

std::vector<tagCopy> LeftCopiesOf(const CString& file) {
  std::vector<tagCopy> copies;
  const std::string prefix = CopyPrefixOf(file);
  const tagFileStamp stamp = StampOf(file);
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(Native(Folder()), error)) {
    const std::string name = entry.path().filename().string();
    if (!IsCopyName(name)) continue;
    tagCopy copy = ReadCopy(entry.path());
    if (name.rfind(prefix, 0) != 0) {
      // A copy of the same file under the name it had before it was moved or renamed: the
      // note's device and inode are this file's, and the old name is gone.
      const bool moved = stamp.known && copy.base.known && copy.base.device == stamp.device &&
                         copy.base.inode == stamp.inode && !copy.file.IsEmpty() &&
                         !fs::exists(Native(copy.file), error);
      if (!moved) continue;
    }
    if (copy.file.IsEmpty()) copy.file = Ansi(ResolvedPath(file));
    if (Left(copy)) copies.push_back(copy);
  }
  NewestFirst(copies);
  return copies;
}

std::vector<tagCopy> LeftCopiesWithoutFile() {
  std::vector<tagCopy> copies;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(Native(Folder()), error)) {
    const std::string name = entry.path().filename().string();
    if (!IsCopyName(name)) continue;
    tagCopy copy = ReadCopy(entry.path());
    const bool unsaved = name.rfind(std::string(kUnsavedStem) + ".", 0) == 0;
    // A copy of a file whose note is lost names no file: its file's open offers it.
    if (!unsaved && copy.file.IsEmpty()) continue;
    if (!copy.file.IsEmpty() && fs::exists(Native(copy.file), error)) continue;
    if (Left(copy)) copies.push_back(copy);
  }
  // The automatic save of an earlier version kept a never-saved project here.
  const fs::path earlier = fs::path(platform::DataFolder()) / (std::string(kUnsavedStem) + kExtension);
  if (fs::is_regular_file(earlier, error)) copies.push_back(ReadCopy(earlier));
  NewestFirst(copies);
  return copies;
}

CString AdoptCopy(const tagCopy& copy, const CString& file) {
  const std::optional<CString> own = TakeCopy(copy, file);
  if (!own) return copy.path;
  OwnTakenCopy(copy, *own, file);
  return *own;
}

std::optional<CString> TakeCopy(const tagCopy& copy, const CString& file) {
  const CString own = CopyPathFor(file);
  if (own == copy.path) return own;
  // The rename is the one step that decides: another editor's rename of the same copy left
  // nothing to rename here.
  if (::rename(Native(copy.path).c_str(), Native(own).c_str()) == 0) return own;
  if (errno == ENOENT) return std::nullopt;
  return copy.path;  // a copy that cannot move is read where it is, as before
}

void GiveBackCopy(const tagCopy& copy, const CString& taken) {
  if (taken == copy.path) return;
  std::error_code error;
  fs::rename(Native(taken), Native(copy.path), error);
}

void OwnTakenCopy(const tagCopy& copy, const CString& own, const CString& file) {
  if (own == copy.path) return;
  std::error_code error;
  fs::remove(Native(copy.path).string() + kNoteSuffix, error);
  std::ostringstream note;
  PutEditor(note, ThisEditor());
  note << "based=" << (copy.base.known ? 1 : 0) << "\ndevice=" << copy.base.device << "\ninode=" << copy.base.inode
       << "\nsize=" << copy.base.size << "\nseconds=" << copy.base.seconds
       << "\nnanoseconds=" << copy.base.nanoseconds
       << "\nfile=" << (file.IsEmpty() ? "" : Ansi(ResolvedPath(file)).GetString()) << "\n";
  WriteWhole(Native(own).string() + kNoteSuffix, note.str(), 0600);
}

std::optional<tagLock> HeldByAnother(const CString& file) {
  const std::optional<tagLock> lock = ReadLock(LockPathOf(file));
  if (!lock || SameEditor(lock->editor, ThisEditor()) || !IsRunning(lock->editor)) return std::nullopt;
  return lock;
}

bool TakeLock(const CString& file) {
  if (HeldByAnother(file)) return false;
  std::ostringstream text;
  const char* user = std::getenv("USER");
  if (!user || !*user) {
    const passwd* entry = ::getpwuid(::getuid());
    user = entry ? entry->pw_name : "";
  }
  text << "user=" << user << "\n";
  PutEditor(text, ThisEditor());
  text << "since=" << static_cast<long long>(std::time(nullptr)) << "\n";
  WriteWhole(LockPathOf(file), text.str(), 0644);
  return true;
}

void ReleaseLock(const CString& file) {
  if (file.IsEmpty()) return;
  const fs::path path = LockPathOf(file);
  const std::optional<tagLock> lock = ReadLock(path);
  if (!lock || !SameEditor(lock->editor, ThisEditor())) return;
  std::error_code ignored;
  fs::remove(path, ignored);
}

void RemoveStaleLocks() {
  std::vector<fs::path> folders;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(Native(Folder()), error)) {
    const std::string name = entry.path().filename().string();
    if (name.size() <= sizeof kNoteSuffix || name.compare(name.size() - (sizeof kNoteSuffix - 1), std::string::npos, kNoteSuffix) != 0)
      continue;
    const auto fields = ReadFields(entry.path());
    const auto file = fields.find("file");
    if (file == fields.end() || file->second.empty()) continue;
    const fs::path folder = Native(CString(file->second.c_str())).parent_path();
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
  }
  const tagEditor self = ThisEditor();
  for (const fs::path& folder : folders) {
    for (const auto& entry : fs::directory_iterator(folder, error)) {
      const std::string name = entry.path().filename().string();
      if (name.size() < 7 || name[0] != '.' || name.compare(name.size() - 5, std::string::npos, ".lock") != 0) continue;
      const std::optional<tagLock> lock = ReadLock(entry.path());
      // Only an editor of this host can be known to be gone.
      if (!lock || lock->editor.host != self.host || SameEditor(lock->editor, self) || IsRunning(lock->editor))
        continue;
      std::error_code ignored;
      fs::remove(entry.path(), ignored);
    }
  }
}

}  // namespace recovery
