// The editor's application object: exactly one, `theApp`, which every subsystem reaches for
// the process-wide state it owns. For now it holds the state that needs no window: the
// current project and the remembered folders; the application framework's base class, the
// start-up and the commands come with the editor shell.
#pragma once

#include <memory>

#include "platform/win/String.h"
#include "platform/win/WinTypes.h"

class CDesignManagement;
class CProject;

class CTavolexApp {
 public:
  CTavolexApp();
  ~CTavolexApp();
  CTavolexApp(const CTavolexApp&) = delete;
  CTavolexApp& operator=(const CTavolexApp&) = delete;

  // The project of the open document, not owned; null when none is open (always in an
  // exported program), and every caller has its fallback for that.
  CProject* GetCurrentProject() const { return m_pCurrentProject; }
  void SetCurrentProject(CProject* project) { m_pCurrentProject = project; }

  // A folder remembered under a "QUICK_SAVE" key (50 project files, 60 exported styles);
  // the user's documents folder when nothing is stored.
  void GetQuickSaveFolder(CString& folder, int key) const;
  BOOL SetQuickSaveFolder(LPCSTR folder, int key) const;

  // The dialog look, made on first use (CDesignManagement::GetInstance); owned from then on:
  // a replaced manager is freed, and the last one goes with the application.
  CDesignManagement* GetDesignManager() const { return m_pDesignManager.get(); }
  void SetDesignManager(CDesignManagement* manager);
  // Part of the application's exit handling: the fonts, brush and pen go before the
  // drawing layer does.
  void DeleteDesignManager();

 private:
  CProject* m_pCurrentProject = nullptr;
  std::unique_ptr<CDesignManagement> m_pDesignManager;
};

extern CTavolexApp theApp;
