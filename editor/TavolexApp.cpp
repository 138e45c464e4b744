#include "editor/TavolexApp.h"

#include "foundation/common/FileHelpers.h"
#include "foundation/gui/DesignManagement.h"
#include "platform/win/ShellFolder.h"
#include "simulation/QuickSave.h"

CTavolexApp theApp;

void CTavolexApp::GetQuickSaveFolder(CString& folder, int key) const {
  char documents[MAX_PATH] = {};
  GetSpecialFolder(CSIDL_PERSONAL, documents);
  QuickSaveRead(key, folder, documents);
}

BOOL CTavolexApp::SetQuickSaveFolder(LPCSTR folder, int key) const { return QuickSaveWriteText(folder, key); }

void CTavolexApp::DeleteDesignManager() {
  delete m_pDesignManager;
  m_pDesignManager = nullptr;
}
