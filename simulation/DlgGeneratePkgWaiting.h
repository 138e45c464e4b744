// The editor's "PC HMI Running": a small "please wait" window whose worker writes the open
// project, as it is in memory, into a temporary PC runtime copy of the program, starts it,
// waits until it ends and deletes it. "Stop PC HMI" ends the running copy; the window closes
// by itself once the copy has ended.
//
// The copy goes into this process's private run folder, never beside the program: nobody
// else can put a file there that would be started in its place.
//
// The project is saved into bytes on the window's own thread before the worker starts: the
// editor's timers (the backup, the auto-save) keep saving the same project while the window
// runs, and saving shares the string table, so only one thread may ever save.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/ui/Dialog.h"
#include "platform/win/Process.h"
#include "platform/win/String.h"

namespace COM_GUI_EX {
class CGUIEXDC;
class CGUIEXGIF;
class CGUIEXSmoothBtn;
}  // namespace COM_GUI_EX
namespace COM_INTERFACE_EX {
class ISerialize;
}

constexpr UINT UWM_SIM_EXE_ENDED = 0x9401;
constexpr UINT UWM_SIM_EXE_STARTED = 0x9402;

class CDlgGeneratePkgWaiting : public CDialog {
 public:
  static constexpr UINT kTemplateId = 6700;
  static constexpr UINT kStopButtonId = 100;
  static constexpr UINT_PTR kAnimationTimer = 4096;
  static constexpr UINT_PTR kIdleTimer = 4097;
  static constexpr UINT kAnimationId = 281;
  static constexpr UINT kBackdropPicture = 256;
  // The only mode whose worker does anything: write and run the runtime copy.
  static constexpr int kRunMode = 1;
  // How a run ended, carried by UWM_SIM_EXE_ENDED's wParam.
  enum : int { kRunEnded = 0, kNotWritten = 1, kNotStarted = 2 };

  CDlgGeneratePkgWaiting(COM_INTERFACE_EX::ISerialize* project, int mode, CWnd* parent = nullptr);
  ~CDlgGeneratePkgWaiting() override;

  // "FOLDER~HMIR_yymmddHHMMSS_TICKS.exe" in the folder given (ending in '/'): a fresh name for
  // every run, so that two editors never share one.
  static void MakeRuntimePath(const CString& folder, CString& out);
  // Ends the copies that waiting windows run and removes them, as each window's end does: for
  // a program that ends without unwinding its windows (the session's end).
  static void EndRunningCopies();
  // The folder the copies go into; the private run folder unless changed before the run. An
  // empty folder is one that could not be made: the run is refused.
  void SetRuntimeFolder(const CString& folder) {
    m_runtimeFolder = folder;
    m_folderChosen = true;
  }

  bool IsBusy() const { return m_busy.load() != 0; }
  const CString& GetStatusText() const { return m_status; }
  // The copy of the current or last run; empty before the worker made it.
  CString GetRuntimePath() const;
  // Why the last copy could not be started, as a text id; 0 when there is nothing to add.
  UINT NotStartedReason() const;
  void Compose(CDC* target);

  BOOL OnInitDialog() override;
  // Enter, Escape and the close box end the window only when no copy runs: the copy would
  // otherwise outlive the window that owns and deletes it.
  void OnOK() override;
  void OnCancel() override;

 protected:
  // Writes the saved project into the runtime copy at `path` (the worker's thread).
  virtual bool WriteRuntimeCopy(const std::vector<BYTE>& project, LPCSTR path);
  void OnTimer(UINT_PTR id);
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnStop();
  LRESULT OnRuntimeStarted(WPARAM wParam, LPARAM lParam);
  LRESULT OnRuntimeEnded(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  static unsigned ThreadProc(void* self);
  void RunWorker();
  // One run of the copy: written, started, awaited, deleted; how it ended.
  int RunRuntimeOnce();
  // Starts the copy as a program, never through the desktop's opener.
  static bool StartRuntimeCopy(const CString& path, PROCESS_INFORMATION& started);
  void Tell(UINT message, WPARAM wParam);
  void PrepareSurfaces();
  void StopWorker();

  COM_INTERFACE_EX::ISerialize* m_pProject;
  std::vector<BYTE> m_savedProject;  // saved before the worker starts; the worker reads only this
  int m_nMode;
  CString m_status;
  std::atomic<int> m_busy{0};
  CString m_runtimeFolder;
  bool m_folderChosen = false;
  mutable std::mutex m_lock;  // guards the path and the process handle, which both threads use
  CString m_runtimePath;
  UINT m_notStartedReason = 0;
  HANDLE m_process = nullptr;
  std::unique_ptr<COM_GUI_EX::CGUIEXDC> m_background;
  std::unique_ptr<COM_GUI_EX::CGUIEXDC> m_surface;
  std::unique_ptr<COM_GUI_EX::CGUIEXGIF> m_animation;
  CRect m_animationRect;
  CRect m_statusRect;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_stop;
  HANDLE m_thread = nullptr;
  DWORD m_threadId = 0;
  std::atomic<int> m_stopFlag{0};
  HWND m_notifyWindow = nullptr;
};
