/*
 * Makes a uniquely named folder with mkdtemp and deletes its whole tree on destruction, but only
 * in the process that created it.
 */
#include "platform/win/PrivateRunFolder.h"

#include <ftw.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

namespace platform {
namespace {

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) {
  ::remove(path);
  // A nonzero result would end the nftw walk at the first entry that cannot be removed.
  return 0;
}

}  // namespace

CPrivateRunFolder::~CPrivateRunFolder() {
  if (m_path.empty() || m_owner != ::getpid()) return;
  ::nftw(m_path.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

bool CPrivateRunFolder::Create(const std::string& nativeParent) {
  std::string pattern = nativeParent + "/tavolex-run-XXXXXX";
  if (!::mkdtemp(pattern.data())) return false;
  m_path = pattern;
  m_owner = ::getpid();
  return true;
}

}  // namespace platform
