// The editor's application object: exactly one, `theApp`, through which every subsystem
// reaches the process-wide state: the current project, the remembered folders and the
// dialog look. It needs no window; it is not an application of platform/framework and has
// no start-up or commands of its own.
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
