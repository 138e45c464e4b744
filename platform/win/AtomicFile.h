// The one way the programs write a file: the new contents go into a file of their own in the
// target's folder, which takes the target's name only once it is whole and on the disk. Readers
// see the old contents or the new ones, never a mixture, and a write that fails or is killed
// leaves the old file as it was.
//
// The new file is made so that nobody can have put anything in its way: unnamed
// (O_TMPFILE) where the file system allows it, else by an exclusive create under a name
// nobody can predict, which follows no link. Its permissions and owner are set on the open
// file, before any byte. A name it is given for the rename is made by a link that fails on
// anything already there.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace platform {

// The file that `nativePath` leads to, its links followed as the kernel follows them: a
// link's text is read from the folder the link really is in (a ".." in it climbs from there,
// not from the name the link was reached by). A dangling last link names the file to create.
std::string FileBehindLinks(const std::string& nativePath);

// Permission bits for a new file: `requested` less the process's umask.
unsigned NewFileMode(unsigned requested = 0666);

class CAtomicFile {
 public:
  explicit CAtomicFile(std::string nativeTarget);
  ~CAtomicFile();  // the new file goes unless it was committed
  CAtomicFile(const CAtomicFile&) = delete;
  CAtomicFile& operator=(const CAtomicFile&) = delete;

  // Makes the new file in the target's folder with the given permission bits.
  bool Open(unsigned mode);
  // The same for an output that replaces what is there: a file written again keeps its
  // permission bits and its owner (where this process may give it; else its group); a new one
  // gets `newFileMode`. A target that is not a regular file (a pipe, a terminal, a device) is
  // written where it is, as there is nothing to keep and nothing may be renamed over it; a
  // folder is refused.
  bool OpenReplacing(unsigned newFileMode);

  int Descriptor() const { return m_descriptor; }
  // A path that opens the new file once more (for code that can only work on a path).
  std::string ReopenPath() const;
  bool WritesInPlace() const { return m_inPlace; }

  bool Write(const void* bytes, std::size_t size);
  // Flushes the new file and gives it the target's name, made lasting in the folder too;
  // without replaceExisting an existing target is left alone and the commit fails with
  // ERROR_FILE_EXISTS.
  bool Commit(bool replaceExisting);

  // The system's reason for the last failure (errno), 0 when there was none.
  int Error() const { return m_error; }

 private:
  bool OpenInFolder(unsigned mode);
  bool CreateUnnamed();
  bool CreateNamed();
  bool SetRights(unsigned mode, const struct stat* keepOwnerOf);
  bool LinkUnnamedAs(const std::string& name);
  bool Fail();
  void Discard();
  void RemoveStaleTemporaries() const;
  std::string TemporaryName() const;

  std::string m_target;
  std::string m_name;         // the target's last component
  int m_folder = -1;          // the target's folder, opened once: every name is made in it
  int m_descriptor = -1;
  std::string m_temporary;    // the name of a named new file, empty while it has none
  bool m_unnamed = false;
  bool m_inPlace = false;
  int m_error = 0;
};

}  // namespace platform
