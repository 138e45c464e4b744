// The firmware update through the firmware download tool: the tool is written out into a
// private run folder, started hidden and driven through its dialog's controls from outside,
// as a person would, until its status line says the firmware is written. The work runs on a
// worker of its own; the result goes to an owner window as UWM_FWUPDATE_DONE.
#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include "platform/win/String.h"
#include "platform/win/WinTypes.h"

class CWnd;
class CWaitingDlg;

constexpr UINT UWM_FWUPDATE_QUIT = 0x3400;
constexpr UINT UWM_FWUPDATE_START = 0x3401;
constexpr UINT UWM_FWUPDATE_DONE = 0x3499;
constexpr UINT UWM_WAITING_CLOSE = 0x9D99;
// To the shown box: its status line changed (CAutoUpdateMG::TakeWaitingText has it).
constexpr UINT UWM_WAITING_TEXT = 0x9D9A;

class CAutoUpdateMG {
 public:
  static constexpr UINT kToolResourceId = 280;
  static constexpr const char* kToolFileName = "Tavolex_Frameware.exe";
  static constexpr const char* kToolTitle = "Download software for Zezo ZOV";

  // The process-wide instance, made on first use and destroyed at exit.
  static CAutoUpdateMG& GetInstance();

  CAutoUpdateMG();
  // Stops a running update at its next pass, waits for the worker and ends the tool.
  virtual ~CAutoUpdateMG();
  CAutoUpdateMG(const CAutoUpdateMG&) = delete;
  CAutoUpdateMG& operator=(const CAutoUpdateMG&) = delete;

  void SetOwner(CWnd* owner);
  // Queues an update on the worker with the panel's HID path (null: none).
  void StartUpdate(LPCSTR portText);
  // Runs the waiting box modally with the given parent; returns at once while one is shown.
  void ShowWaitingDlg(CWnd* parent);
  void CloseWaitingDlg();
  // Hands the box a copy of its new status line; the box takes it on its own thread.
  void SetWaitingText(LPCSTR text);
  // The status line last handed to the shown box, "[ text ]"; read by the box.
  static CString TakeWaitingText();
  // Whether a waiting box is shown now.
  static bool IsWaitingDlgShown();

  // What an update ended with: written, failed, or no panel came to the USB port to be
  // updated (the tool was never started).
  static constexpr int kUpdateWritten = 1;
  static constexpr int kUpdateFailed = 0;
  static constexpr int kUpdateNoPanel = -1;
  // The whole update (one of the results above); runs on the worker.
  int RunUpdate();
  bool SelectToolPort(HWND tool, const CString& portText);
  bool ToolListsUsbPort(HWND tool);
  static void ExtractBracketText(CString& text);
  void RelayStatus(CString& text);
  // EnumWindows callback: closes a tool left over from an earlier run and stops the walk.
  static BOOL CloseOldToolWindow(HWND hwnd, LPARAM parameter);

  // The developers' tool runs the update with another program's bytes in place of the
  // tool resource; empty: the resource.
  void SetToolProgram(const CString& path) { m_toolProgram = path; }
  const CString& GetToolPath() const { return m_toolPath; }
  // The folder (ending in '/') the tool is written to and started from, in place of the
  // private run folder.
  void SetToolFolder(const CString& folder);
  // The status texts as the waiting box was handed them, for the developers' tool.
  void SetStatusObserver(void (*observer)(LPCSTR text)) { m_statusObserver = observer; }

 private:
  static unsigned WorkerEntry(void* self);
  void WorkerLoop();
  // Waits for the given time; false when the object is being destroyed meanwhile.
  bool Pause(DWORD milliseconds);
  bool WaitForPanel();
  bool WriteToolFile(bool& wroteIt);
  void CloseOldTools();
  HWND FindToolDialog(DWORD toolThreadId);
  void HideToolDialog(HWND tool);
  void ChooseToolPort(HWND tool);
  void CheckAndNotify(HWND tool, int id, int check);
  int WatchStatus(HWND status, int passes, DWORD period, bool secondPhase, int result);
  void StopTool(HWND tool);
  void RemoveToolFile();
  void EndToolProcess(bool waitForExit);

  HANDLE m_thread = nullptr;
  DWORD m_threadId = 0;
  HANDLE m_exitEvent = nullptr;
  HANDLE m_stopEvent = nullptr;
  std::atomic<CWnd*> m_owner{nullptr};
  CString m_toolPath;
  // The port of the run in progress; the worker's own, set from each start request.
  CString m_portText;
  int m_writingSeen = 0;
  CString m_toolProgram;
  void (*m_statusObserver)(LPCSTR) = nullptr;
  HANDLE m_toolProcess = nullptr;
  HANDLE m_toolThread = nullptr;
  CString m_successBurned;
  CString m_successDownloaded;
  CString m_meterTest;
  CString m_changeMeter;
};
