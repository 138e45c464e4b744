/*
 * Keeps a file's descriptor open for as long as the object is shared and closes it with the last
 * reference. LookupFile hands out such a reference, so a caller's descriptor stays valid even if
 * the handle is closed meanwhile.
 */
#include "platform/win/FileObject.h"

#include <unistd.h>

#include "platform/win/FileApi.h"
#include "platform/win/LastError.h"

namespace platform {

CFileObject::CFileObject(int descriptor, DWORD desiredAccess, std::string nativePath, bool isDirectory)
    : m_descriptor(descriptor),
      m_desiredAccess(desiredAccess),
      m_nativePath(std::move(nativePath)),
      m_isDirectory(isDirectory) {}

CFileObject::~CFileObject() { ::close(m_descriptor); }

// Judged by the access asked for at opening; a folder grants neither reading nor writing.
bool CFileObject::CanRead() const { return (m_desiredAccess & GENERIC_READ) != 0 && !m_isDirectory; }

bool CFileObject::CanWrite() const { return (m_desiredAccess & GENERIC_WRITE) != 0 && !m_isDirectory; }

std::shared_ptr<CFileObject> LookupFile(HANDLE handle) {
  std::shared_ptr<CFileObject> file = LookupHandleAs<CFileObject>(handle);
  if (!file) SetLastError(ERROR_INVALID_HANDLE);
  return file;
}

}  // namespace platform
