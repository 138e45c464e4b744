// A folder that cannot be written, whoever the test runs as. Root writes through any
// permission, so for root a child process bind-mounts the folder read-only onto itself in a
// mount namespace of its own and holds it until the object goes; the test reaches that
// read-only view through the child's root (Path()). For anyone else the folder's write
// permission is taken away instead. Files put in the folder before are still there to read.
#pragma once

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace test {

class CReadOnlyFolder {
 public:
  explicit CReadOnlyFolder(const std::filesystem::path& folder) : m_folder(folder) {
    if (::geteuid() != 0) {
      ::chmod(folder.c_str(), 0555);
      return;
    }
    int ready[2], hold[2];
    if (::pipe(ready) != 0 || ::pipe(hold) != 0) {
      m_failure = "no pipe";
      return;
    }
    m_child = ::fork();
    if (m_child == 0) {
      ::close(ready[0]);
      ::close(hold[1]);
      int error = 0;
      if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
          ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
          ::mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
        error = errno;
      [[maybe_unused]] const ssize_t told = ::write(ready[1], &error, sizeof error);
      char end = 0;
      [[maybe_unused]] const ssize_t held = ::read(hold[0], &end, 1);
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(hold[0]);
    m_hold = hold[1];
    int error = -1;
    const bool told = m_child > 0 && ::read(ready[0], &error, sizeof error) == static_cast<ssize_t>(sizeof error);
    ::close(ready[0]);
    if (!told) m_failure = "the mounting child did not answer";
    else if (error != 0) m_failure = std::string("mounting read-only: ") + std::strerror(error);
  }
  ~CReadOnlyFolder() {
    if (m_hold >= 0) ::close(m_hold);
    if (m_child > 0) ::waitpid(m_child, nullptr, 0);
    if (::geteuid() != 0) ::chmod(m_folder.c_str(), 0755);
  }
  CReadOnlyFolder(const CReadOnlyFolder&) = delete;
  CReadOnlyFolder& operator=(const CReadOnlyFolder&) = delete;

  // Empty when the folder is read-only.
  const std::string& Failure() const { return m_failure; }
  // The folder as the test sees it read-only.
  std::filesystem::path Path() const {
    if (m_child <= 0) return m_folder;
    return std::filesystem::path("/proc/" + std::to_string(m_child) + "/root") / m_folder.relative_path();
  }

 private:
  std::filesystem::path m_folder;
  std::string m_failure;
  pid_t m_child = -1;
  int m_hold = -1;
};

}  // namespace test
