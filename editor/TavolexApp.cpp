#include "editor/TavolexApp.h"

#include "foundation/common/FileHelpers.h"
#include "foundation/gui/DesignManagement.h"
#include "platform/win/HeapPolicy.h"
#include "platform/win/ShellFolder.h"
#include "simulation/QuickSave.h"

CTavolexApp theApp;

CTavolexApp::CTavolexApp() { platform::KeepFreedMemory(); }

CTavolexApp::~CTavolexApp() = default;

void CTavolexApp::SetDesignManager(CDesignManagement* manager) {
  if (manager != m_pDesignManager.get()) m_pDesignManager.reset(manager);
}

void CTavolexApp::GetQuickSaveFolder(CString& folder, int key) const {
  char documents[MAX_PATH] = {};
  GetSpecialFolder(CSIDL_PERSONAL, documents);
  QuickSaveRead(key, folder, documents);
}

BOOL CTavolexApp::SetQuickSaveFolder(LPCSTR folder, int key) const { return QuickSaveWriteText(folder, key); }

void CTavolexApp::DeleteDesignManager() { m_pDesignManager.reset(); }
