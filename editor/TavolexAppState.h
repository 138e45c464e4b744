// The editor's process-wide state that every subsystem reaches through `theApp`: the current
// project and screen, the remembered folders and the dialog look. The project model, the
// controls, the devices and the download channel include this header only, so they never
// depend on the application framework the editor's application object derives from.
#pragma once

#include <memory>
#include <mutex>

#include "platform/win/String.h"
#include "platform/win/WinTypes.h"

class CDesignManagement;
class CProject;
class CScreenBase;

class CTavolexAppState {
 public:
  CTavolexAppState();
  virtual ~CTavolexAppState();
  CTavolexAppState(const CTavolexAppState&) = delete;
  CTavolexAppState& operator=(const CTavolexAppState&) = delete;

  // The project of the open document, not owned; null when none is open (always in an
  // exported program), and every caller has its fallback for that.
  CProject* GetCurrentProject() const { return m_pCurrentProject; }
  void SetCurrentProject(CProject* project) { m_pCurrentProject = project; }
  // The screen of the active screen window, not owned; null without one.
  CScreenBase* GetCurrentScreen() const { return m_pCurrentScreen; }
  void SetActiveScreen(CScreenBase* screen) { m_pCurrentScreen = screen; }

  // A folder remembered under a "QUICK_SAVE" key (50 project files, 60 exported styles);
  // the user's documents folder when nothing is stored.
  void GetQuickSaveFolder(CString& folder, int key) const;
  BOOL SetQuickSaveFolder(LPCSTR folder, int key) const;

  // The dialog look, made on first use (CDesignManagement::GetInstance); owned from then on:
  // a replaced manager is freed, and the last one goes with the application.
  CDesignManagement* GetDesignManager() const;
  void SetDesignManager(CDesignManagement* manager);
  // The manager, made by `make` when there is none yet; two threads asking first get the
  // same one.
  CDesignManagement* GetOrMakeDesignManager(CDesignManagement* (*make)());
  // Part of the application's exit handling: the fonts, brush and pen go before the
  // drawing layer does.
  void DeleteDesignManager();

 private:
  CProject* m_pCurrentProject = nullptr;
  CScreenBase* m_pCurrentScreen = nullptr;
  mutable std::mutex m_designMutex;
  std::unique_ptr<CDesignManagement> m_pDesignManager;
};

// The state of the editor's one application object (editor/TavolexApp.h).
extern CTavolexAppState& theApp;
