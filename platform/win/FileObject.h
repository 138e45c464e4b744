// The kernel object behind a file handle: an open descriptor, the access it was opened
// with and the name it was opened by (the hidden attribute comes from the name).
#pragma once

#include <string>

#include "platform/win/KernelObject.h"

namespace platform {

class CFileObject : public CKernelObject {
 public:
  CFileObject(int descriptor, DWORD desiredAccess, std::string nativePath, bool isDirectory);
  ~CFileObject() override;
  CFileObject(const CFileObject&) = delete;
  CFileObject& operator=(const CFileObject&) = delete;

  int Descriptor() const { return m_descriptor; }
  bool CanRead() const;
  bool CanWrite() const;
  bool IsDirectory() const { return m_isDirectory; }
  const std::string& NativePath() const { return m_nativePath; }

 private:
  int m_descriptor;
  DWORD m_desiredAccess;
  std::string m_nativePath;
  bool m_isDirectory;
};

// The file object behind a handle, or null with ERROR_INVALID_HANDLE.
std::shared_ptr<CFileObject> LookupFile(HANDLE handle);

}  // namespace platform
