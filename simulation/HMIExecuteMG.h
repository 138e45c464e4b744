// The PC simulation's host: the one object that writes PC runtime executables, recognises
// and loads the project packaged into one, and holds the flags the simulation's other objects
// read. The editor itself never runs a simulation in its own process, so there the flags keep
// their initial values.
//
// A runtime executable is a copy of the running program with three "BIN" resources
// (language 2052) replaced: 255 the project's bytes as it saves itself, 360 the 52-byte kind
// marker, 277 the language marker.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/win/WinTypes.h"

class CDlgHMIExecute;
class CHMIControlsDataMG;
class CProject;
namespace COM_INTERFACE_EX {
class ISerialize;
}

class CHMIExecuteMG {
 public:
  static constexpr UINT kProjectResource = 255;
  static constexpr UINT kMarkerResource = 360;
  static constexpr std::size_t kMarkerSize = 52;
  // Only these first 16 bytes of resource 360 say what the program is.
  static constexpr DWORD kMarkerWords[4] = {0x4a599c06, 0x44a0f42e, 0x965b8688, 0x815159b5};

  static CHMIExecuteMG& GetInstance();

  CHMIExecuteMG();
  CHMIExecuteMG(const CHMIExecuteMG&) = delete;
  CHMIExecuteMG& operator=(const CHMIExecuteMG&) = delete;
  virtual ~CHMIExecuteMG();

  // Copies the running program to `path` and writes the project into it; whether the copy
  // now carries the project (false without a project, or when no update took).
  bool WriteRuntimeExe(COM_INTERFACE_EX::ISerialize* project, LPCSTR path);
  // The same with the project already saved into bytes, for a thread other than the one that
  // edits and saves the project.
  bool WriteRuntimeExe(const std::vector<BYTE>& project, LPCSTR path);
  // The project as its file holds it; false (and no bytes) without a project or when the
  // save fails.
  static bool SaveProject(COM_INTERFACE_EX::ISerialize* project, std::vector<BYTE>& bytes);
  // True when this program is a runtime executable whose project loaded; false with
  // `failed` set to 1 when it is one whose project cannot be loaded; false and `failed`
  // untouched for any other program.
  bool LoadPackagedProject(int* failed);
  // Whether this program carries the runtime marker, whatever its project.
  static bool IsRuntimeProgram();
  // Builds the host's project from the bytes. A load that stopped early is still accepted
  // when it used more than three quarters of them. The loaded project goes on the full-screen
  // display when the run settings ask for it, and to the screen manager.
  bool LoadProject(const BYTE* data, DWORD length);
  // The project as a runtime executable takes it: loaded as above, with the several-stations
  // flag the master's requests follow. Every way of running a simulation loads through here.
  bool LoadRuntimeProject(const BYTE* data, DWORD length);
  // With the full-screen option on, the project's device becomes the full-screen PC display
  // (the project settings confirmed without being shown); the option (0/1).
  int SelectDevice();
  // Runs the simulation window modally; returns when it has closed.
  void RunSimulation();
  // Runs the given simulation window as RunSimulation runs its own (the application's main
  // window, the current project, the controls drawing live values meanwhile); its result.
  INT_PTR RunWindow(CDlgHMIExecute& window);
  // The window's first timer: the read plan is built (by the collector given, else the
  // process's own) and the host counts as started.
  void OnStartTimer(CHMIControlsDataMG* collector = nullptr);
  static bool IsRuntimeMarker(const BYTE* data, std::size_t size);
  static void BuildMarkerBlock(BYTE* out52);

  // Deletes the project and clears the pointer.
  void FreeProject();

  CProject* GetProject() const { return m_pProject.get(); }
  int GetDeviceType() const { return m_nDeviceType.load(); }
  int UsesSeveralStations() const { return m_nSeveralStations.load(); }
  // Set by the project's load; a tool or test that builds its read plan by hand sets it.
  void SetSeveralStations(int flag) { m_nSeveralStations.store(flag); }
  int IsStarted() const { return m_nStarted.load(); }
  // True while the simulation window runs; read by controls while they draw, also from the
  // simulation's worker threads.
  bool IsRunning() const { return m_bRunning.load() != 0; }

 private:
  std::atomic<int> m_nDeviceType{2020};
  std::unique_ptr<CProject> m_pProject;
  std::atomic<int> m_nSeveralStations{0};
  std::atomic<int> m_nStarted{0};
  std::atomic<int> m_bRunning{0};
  BYTE m_markerBlock[kMarkerSize] = {};
};
