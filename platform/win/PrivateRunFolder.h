// A folder only this process uses, removed with everything in it when the object goes.
//
// A child made by fork() without exec inherits the object but never removes the folder: it
// belongs to the process that made it.
#pragma once

#include <string>

namespace platform {

class CPrivateRunFolder {
 public:
  CPrivateRunFolder() = default;
  ~CPrivateRunFolder();
  CPrivateRunFolder(const CPrivateRunFolder&) = delete;
  CPrivateRunFolder& operator=(const CPrivateRunFolder&) = delete;

  // Makes "<parent>/tavolex-run-XXXXXX" with mode 0700.
  bool Create(const std::string& nativeParent);
  const std::string& NativePath() const { return m_path; }

 private:
  std::string m_path;
  int m_owner = 0;
};

}  // namespace platform
