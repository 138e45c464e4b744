// A temporary folder for one test, removed with its contents afterwards, and a scoped
// change of environment variables.
#pragma once

#include <ftw.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

namespace test {

class TempFolder {
 public:
  TempFolder() {
    // mkdtemp replaces the X's in this buffer, so afterwards the pattern is the real path. If it
    // fails, m_path stays empty, the destructor removes nothing and operator/ yields "/name".
    std::string pattern = "/tmp/tavolex-test-XXXXXX";
    if (::mkdtemp(pattern.data())) m_path = pattern;
  }
  ~TempFolder() {
    // FTW_DEPTH visits the contents before the folder itself, which remove() can delete only once
    // it is empty. FTW_PHYS keeps the walk from going through symbolic links.
    if (!m_path.empty()) ::nftw(m_path.c_str(), Remove, 16, FTW_DEPTH | FTW_PHYS);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return m_path; }
  std::string operator/(const std::string& name) const { return m_path + "/" + name; }

 private:
  static int Remove(const char* path, const struct stat*, int, struct FTW*) {
    ::chmod(path, 0700);  // a folder made read-only by a test must still give up its entries
    ::remove(path);
    // A non-zero result would end the walk, so one stubborn entry does not keep the others.
    return 0;
  }
  std::string m_path;
};

class ScopedEnvironment {
 public:
  ScopedEnvironment() = default;
  ~ScopedEnvironment() {
    for (const auto& [name, value] : m_saved) {
      if (value) ::setenv(name.c_str(), value->c_str(), 1);
      else ::unsetenv(name.c_str());
    }
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  void Set(const std::string& name, const std::string& value) {
    Save(name);
    ::setenv(name.c_str(), value.c_str(), 1);
  }
  void Unset(const std::string& name) {
    Save(name);
    ::unsetenv(name.c_str());
  }

 private:
  void Save(const std::string& name) {
    // The first value seen is the one to restore: with X=a, Set(X, b) and then Set(X, c) still end
    // at a. An unset name is kept as nullopt, distinct from an empty value.
    if (m_saved.count(name)) return;
    const char* value = ::getenv(name.c_str());
    m_saved[name] = value ? std::optional<std::string>(value) : std::nullopt;
  }
  std::map<std::string, std::optional<std::string>> m_saved;
};

inline void WriteText(const std::string& path, const std::string& text) {
  // The temporary stream is closed at the end of the statement, so the text can be read back at
  // once.
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

inline bool Exists(const std::string& path) {
  struct stat status {};
  // lstat looks at the link itself, so a dangling symbolic link counts as existing.
  return ::lstat(path.c_str(), &status) == 0;
}

inline unsigned ModeOf(const std::string& path) {
  struct stat status {};
  ::stat(path.c_str(), &status);
  // Drops the file type bits, so 0100644 becomes 0644; a path that cannot be read gives 0.
  return status.st_mode & 07777;
}

}  // namespace test
