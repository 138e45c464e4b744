/*
 * Keeps the shared design manager behind a mutex and passes remembered folders to and from the
 * quick-save store. The manager is made on demand, replaced or deleted under that one lock.
 * Callers get a plain pointer that outlives the lock, so it is good only until the next
 * replacement or deletion.
 */
#include "editor/TavolexAppState.h"

#include <filesystem>
#include <system_error>

#include "foundation/common/FileHelpers.h"
#include "foundation/gui/DesignManagement.h"
#include "platform/win/ShellFolder.h"
#include "simulation/QuickSave.h"

CTavolexAppState::CTavolexAppState() = default;

CTavolexAppState::~CTavolexAppState() = default;

CDesignManagement* CTavolexAppState::GetDesignManager() const {
  std::lock_guard<std::mutex> lock(m_designMutex);
  return m_pDesignManager.get();
}

void CTavolexAppState::SetDesignManager(CDesignManagement* manager) {
  std::lock_guard<std::mutex> lock(m_designMutex);
  // Resetting to the pointer already held would free the manager and keep its dangling address.
  if (manager != m_pDesignManager.get()) m_pDesignManager.reset(manager);
}

CDesignManagement* CTavolexAppState::GetOrMakeDesignManager(CDesignManagement* (*make)()) {
  std::lock_guard<std::mutex> lock(m_designMutex);
  // `make` runs under the lock, which is not recursive, so it must not call back into these
  // methods.
  if (!m_pDesignManager) m_pDesignManager.reset(make());
  return m_pDesignManager.get();
}

void CTavolexAppState::DeleteDesignManager() {
  std::unique_ptr<CDesignManagement> manager;
  {
    std::lock_guard<std::mutex> lock(m_designMutex);
    // Moved out here and destroyed after the lock is released, so its destructor does not run
    // under the mutex.
    manager = std::move(m_pDesignManager);
  }
}

void CTavolexAppState::GetQuickSaveFolder(CString& folder, int key) const {
  char documents[MAX_PATH] = {};
  GetSpecialFolder(CSIDL_PERSONAL, documents);
  QuickSaveRead(key, folder, documents);
  // Open and Save remember the file chosen: a file dialog starts in that file's folder.
  std::error_code error;
  const std::filesystem::path stored(folder.GetString());
  // The error code keeps a failed check from throwing; a path that is no regular file is returned
  // as stored.
  if (!folder.IsEmpty() && std::filesystem::is_regular_file(stored, error))
    folder = stored.parent_path().string().c_str();
}

BOOL CTavolexAppState::SetQuickSaveFolder(LPCSTR folder, int key) const { return QuickSaveWriteText(folder, key); }
