/*
 * Writes a temporary runtime program from the project, runs it and shows an animated waiting
 * window until it ends. OnInitDialog saves the project on the interface's thread and starts a
 * worker, which writes the copy, starts it, waits for it, deletes it and reports through posted
 * messages. m_lock guards the process handle, the path and the failure reason, which both threads
 * use; the stop flag tells the worker to give up. StopWorker must have finished before the object
 * goes, because the worker uses its members.
 */
#include "simulation/DlgGeneratePkgWaiting.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "foundation/common/DialogText.h"
#include "foundation/gui/DesignManagement.h"
#include "foundation/gui/GUIEXDC.h"
#include "foundation/gui/GUIEXGIF.h"
#include "foundation/gui/GUIEXSmoothBtn.h"
#include "foundation/gui/ReportDialogParts.h"
#include "platform/gdi/DC.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/Message.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PaintDC.h"
#include "platform/win/Event.h"
#include "platform/win/FileOperations.h"
#include "platform/win/KernelObject.h"
#include "platform/win/Process.h"
#include "platform/win/Resources.h"
#include "platform/win/StateFolders.h"
#include "platform/win/SystemTime.h"
#include "platform/win/Thread.h"
#include "platform/win/Wait.h"
#include "simulation/HMIExecuteMG.h"

namespace {

constexpr UINT kPkgCaptionText = 12300;
constexpr UINT kPkgStartingText = 12301;
constexpr UINT kPkgStopText = 12303;
constexpr UINT kPkgExecutingText = 12350;
constexpr UINT kPkgNotWrittenText = 12304;
constexpr UINT kPkgNotStartedText = 12305;
constexpr UINT kPkgFolderRunsNoProgramsText = 12306;
constexpr int kPkgWaitingWidth = 480;
constexpr int kPkgWaitingHeight = 133;
constexpr int kPkgLargeSquare = 128;
constexpr int kPkgSmallSquare = 64;
constexpr int kPkgLargeSquareMargin = 64;
constexpr int kPkgSmallSquareMargin = 32;
constexpr int kPkgStopButtonWidth = 110;
constexpr int kPkgStopButtonHeight = 26;
constexpr int kPkgStopButtonMargin = 8;
constexpr int kPkgWaitingStatusPoints = 12;
// Pause in milliseconds between the end of the copy and the attempt to delete its file.
constexpr DWORD kPkgDeleteSettleMs = 100;
constexpr COLORREF kPkgWaitingWhite = RGB(255, 255, 255);
constexpr COLORREF kPkgWaitingTextColour = RGB(0, 0, 0);

using dialog_text::Scale;
using dialog_text::Text;

bool RuntimeFileExists(const CString& path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

BEGIN_MESSAGE_MAP(CDlgGeneratePkgWaiting, CDialog)
  ON_WM_TIMER()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_BN_CLICKED(CDlgGeneratePkgWaiting::kStopButtonId, OnStop)
  ON_MESSAGE(UWM_SIM_EXE_STARTED, OnRuntimeStarted)
  ON_MESSAGE(UWM_SIM_EXE_ENDED, OnRuntimeEnded)
END_MESSAGE_MAP()

namespace {
// The waiting windows that exist, on the interface's thread.
std::vector<CDlgGeneratePkgWaiting*>& LiveWindows() {
  // The list has no lock, so windows must be created, destroyed and stopped on that one thread.
  static std::vector<CDlgGeneratePkgWaiting*> windows;
  return windows;
}
}  // namespace

CDlgGeneratePkgWaiting::CDlgGeneratePkgWaiting(COM_INTERFACE_EX::ISerialize* project, int mode, CWnd* parent)
    : CDialog(kTemplateId, parent), m_pProject(project), m_nMode(mode) {
  LiveWindows().push_back(this);
}

// The window leaves the list first, then the worker is awaited while the members it uses still
// exist.
CDlgGeneratePkgWaiting::~CDlgGeneratePkgWaiting() {
  std::erase(LiveWindows(), this);
  StopWorker();
}

void CDlgGeneratePkgWaiting::EndRunningCopies() {
  // StopWorker does not add to or remove from the list, so it can be called while walking through
  // it.
  for (CDlgGeneratePkgWaiting* window : LiveWindows()) window->StopWorker();
}

// `folder` must end with a separator, as none is added. The stamp has two digits for each part, so
// 9:05:07 ends it with 090507; the tick count in hex tells apart copies made within the same
// second.
void CDlgGeneratePkgWaiting::MakeRuntimePath(const CString& folder, CString& out) {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%02d%02d%02d%02d%02d%02d", now.wYear % 100, now.wMonth, now.wDay, now.wHour,
                now.wMinute, now.wSecond);
  out.Format("%s~HMIR_%s_%lX.exe", folder.GetString(), stamp, static_cast<unsigned long>(GetTickCount()));
}

UINT CDlgGeneratePkgWaiting::NotStartedReason() const {
  // The worker may be writing the reason, so it is read under the lock.
  std::lock_guard<std::mutex> guard(m_lock);
  return m_notStartedReason;
}

CString CDlgGeneratePkgWaiting::GetRuntimePath() const {
  // Returns a copy made under the lock, so the caller's text does not change when the worker sets
  // a new path.
  std::lock_guard<std::mutex> guard(m_lock);
  return m_runtimePath;
}

BOOL CDlgGeneratePkgWaiting::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(Text(kPkgCaptionText));
  COM_GUI_EX::PlaceCentred(*this, Scale(kPkgWaitingWidth), Scale(kPkgWaitingHeight));
  PrepareSurfaces();
  m_status = m_nMode == kRunMode ? Text(kPkgStartingText) : "";
  CRect client;
  GetClientRect(&client);
  m_stop = std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>();
  const CRect stopPlace(client.right - Scale(kPkgStopButtonMargin + kPkgStopButtonWidth),
                        client.bottom - Scale(kPkgStopButtonMargin + kPkgStopButtonHeight), client.right - Scale(kPkgStopButtonMargin),
                        client.bottom - Scale(kPkgStopButtonMargin));
  m_stop->CreateText(Text(kPkgStopText), &stopPlace, this, kStopButtonId, nullptr, false);
  // A folder chosen beforehand is kept; otherwise the private run folder is used, which may come
  // back empty and is then refused in RunRuntimeOnce.
  if (!m_folderChosen) m_runtimeFolder = platform::PrivateRunFolder().c_str();
  // The project is saved here, before the worker exists, so the worker reads the saved bytes and
  // not the live project. The window handle is stored now for the same reason: Tell needs it from
  // the worker.
  if (m_nMode == kRunMode) CHMIExecuteMG::SaveProject(m_pProject, m_savedProject);
  m_notifyWindow = GetSafeHwnd();
  unsigned threadId = 0;
  m_thread = reinterpret_cast<HANDLE>(
      _beginthreadex(nullptr, 0, &CDlgGeneratePkgWaiting::ThreadProc, this, CREATE_SUSPENDED, &threadId));
  m_threadId = threadId;
  if (m_thread != nullptr) {
    SetThreadPriority(m_thread, THREAD_PRIORITY_NORMAL);
    ResumeThread(m_thread);
  }
  SetTimer(kAnimationTimer, 80);
  SetTimer(kIdleTimer, 120);
  return TRUE;
}

// Needs the final window size, so it runs after the window is placed. The background is drawn once
// and kept; m_surface is composed anew for each paint.
void CDlgGeneratePkgWaiting::PrepareSurfaces() {
  CRect client;
  GetClientRect(&client);
  CClientDC reference(this);
  m_background = std::make_unique<COM_GUI_EX::CGUIEXDC>(&reference, client.Width(), client.Height());
  m_background->Clear(kPkgWaitingWhite);
  m_background->DrawResourceImage(kBackdropPicture, "PNG", nullptr, 0, 0, client.Width(), client.Height() * 3 / 4,
                                  false);
  m_surface = std::make_unique<COM_GUI_EX::CGUIEXDC>(&reference, client.Width(), client.Height());
  m_animation = COM_GUI_EX::CGUIEXGIF::FromResource(kAnimationId);
  // A client area 120 high takes the small square of 64: top is (120 - 64) / 2 = 28, left is
  // min(32, 28) = 28, and the status text starts at 28 + 64 + 28 = 120.
  const bool small = client.Height() < kPkgLargeSquare;
  const int side = small ? kPkgSmallSquare : kPkgLargeSquare;
  const int top = (client.Height() - side) / 2;
  // A low window leaves less room above the square than the margin beside it: the square
  // then keeps the same distance from the left edge as from the top.
  const int left = std::min(small ? kPkgSmallSquareMargin : kPkgLargeSquareMargin, std::max(top, 0));
  m_animationRect = CRect(left, top, left + side, top + side);
  m_statusRect = CRect(m_animationRect.right + left, top, client.right - left, top + side);
}

// A static member, because _beginthreadex takes a plain function; the object comes in as the
// argument.
unsigned CDlgGeneratePkgWaiting::ThreadProc(void* self) {
  static_cast<CDlgGeneratePkgWaiting*>(self)->RunWorker();
  return 0;
}

// In run mode the body runs once and leaves the loop. In other modes the worker has nothing to run
// and sleeps in 1 ms steps until the stop flag is set.
void CDlgGeneratePkgWaiting::RunWorker() {
  while (m_stopFlag.load() == 0) {
    if (m_nMode != kRunMode) {
      Sleep(1);
      continue;
    }
    m_busy = 1;
    const int result = RunRuntimeOnce();
    Tell(UWM_SIM_EXE_ENDED, static_cast<WPARAM>(result));
    m_busy = 0;
    break;
  }
}

// Runs on the worker thread. The result tells whether the copy could not be written, could not be
// started, or ran to its end; OnRuntimeEnded chooses its message from it.
int CDlgGeneratePkgWaiting::RunRuntimeOnce() {
  CString path;
  // Without the private run folder the copy would land in the current folder under a name
  // anyone can foresee and plant: the run is refused, naming where the folder was to be.
  if (m_runtimeFolder.IsEmpty()) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_runtimePath = platform::PrivateRunParent().c_str();
    return kNotWritten;
  }
  MakeRuntimePath(m_runtimeFolder, path);
  {
    std::lock_guard<std::mutex> guard(m_lock);
    // Stored before the copy is written, so a failure message can name the file.
    m_runtimePath = path;
  }
  if (m_stopFlag.load() != 0 || !WriteRuntimeCopy(m_savedProject, path)) {
    // A copy cut short is no program to leave behind.
    if (RuntimeFileExists(path)) DeleteFileA(path);
    return kNotWritten;
  }
  // The copy is started as a program or not at all: handed to the desktop's opener, a copy
  // that cannot run (its folder mounted noexec) would be shown as a file, and the run taken
  // as started.
  PROCESS_INFORMATION started{};
  const bool running = StartRuntimeCopy(path, started);
  if (running) {
    // Nothing uses the copy's main thread, so its handle is closed at once; the process handle
    // stays open for waiting and ending.
    CloseHandle(started.hThread);
    {
      // The window's end sets the stop flag before it looks for a copy to end: a copy started
      // meanwhile is ended here.
      std::lock_guard<std::mutex> guard(m_lock);
      m_process = started.hProcess;
      if (m_stopFlag.load() != 0) TerminateProcess(m_process, 0);
    }
    Tell(UWM_SIM_EXE_STARTED, 0);
    // The lock is not held during this wait; otherwise OnStop could not take it to end the copy,
    // and the wait would last until the copy ended by itself.
    WaitForSingleObject(started.hProcess, INFINITE);
    {
      std::lock_guard<std::mutex> guard(m_lock);
      // Cleared under the lock before the handle is closed, so OnStop cannot terminate through a
      // handle that is no longer valid.
      m_process = nullptr;
    }
    CloseHandle(started.hProcess);
  } else if (!platform::FolderRunsPrograms(m_runtimeFolder.GetString())) {
    // The folder is examined only after a failed start, to add a more exact reason to the message.
    std::lock_guard<std::mutex> guard(m_lock);
    m_notStartedReason = kPkgFolderRunsNoProgramsText;
  }
  if (RuntimeFileExists(path)) {
    // Windows does not delete a program file that is still in use, and it may be held for a moment
    // after the process has ended.
    Sleep(kPkgDeleteSettleMs);
    DeleteFileA(path);
  }
  return running ? kRunEnded : kNotStarted;
}

bool CDlgGeneratePkgWaiting::StartRuntimeCopy(const CString& path, PROCESS_INFORMATION& started) {
  CString commandLine;
  // Quoted because the folder may contain spaces, which would otherwise split the path into
  // several arguments.
  commandLine.Format("\"%s\"", path.GetString());
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  return CreateProcessA(path, commandLine.GetBuffer(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &started) != FALSE;
}

bool CDlgGeneratePkgWaiting::WriteRuntimeCopy(const std::vector<BYTE>& project, LPCSTR path) {
  return CHMIExecuteMG::GetInstance().WriteRuntimeExe(project, path);
}

void CDlgGeneratePkgWaiting::Tell(UINT message, WPARAM wParam) {
  // Posted, not sent: the interface's thread may be waiting for this worker in StopWorker, and a
  // sent message would leave both waiting for each other. Once the stop flag is set nothing is
  // posted, as the window may be going away.
  if (m_notifyWindow != nullptr && m_stopFlag.load() == 0) PostMessageA(m_notifyWindow, message, wParam, 0);
}

// The flag is set before OnStop looks for a process. A copy is then either found there or, if it
// starts later, ended by the worker itself. A second call finds no thread and returns without
// waiting.
void CDlgGeneratePkgWaiting::StopWorker() {
  m_stopFlag = 1;
  OnStop();
  if (m_thread != nullptr) {
    // The worker uses this object until it ends, so it is awaited for good rather than for a
    // few seconds; the copy it waits for was ended above, so the wait is short.
    WaitForSingleObject(m_thread, INFINITE);
    CloseHandle(m_thread);
    m_thread = nullptr;
  }
}

// Ends the copy but does not set the stop flag, so the worker wakes, deletes the file and posts
// the end message that closes the dialog. With no copy running it does nothing.
void CDlgGeneratePkgWaiting::OnStop() {
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_process != nullptr) TerminateProcess(m_process, 0);
}

void CDlgGeneratePkgWaiting::OnOK() {
  // While a run is busy, OK and Cancel are ignored; Stop is the way to end it from the window.
  if (!IsBusy()) CDialog::OnOK();
}

void CDlgGeneratePkgWaiting::OnCancel() {
  if (!IsBusy()) CDialog::OnCancel();
}

LRESULT CDlgGeneratePkgWaiting::OnRuntimeStarted(WPARAM, LPARAM) {
  m_status = Text(kPkgExecutingText);
  Invalidate(FALSE);
  return 0;
}

// Arrives on the interface's thread, so it may show a message box. A run that ended normally
// closes the dialog without one.
LRESULT CDlgGeneratePkgWaiting::OnRuntimeEnded(WPARAM wParam, LPARAM) {
  const int result = static_cast<int>(wParam);
  if (result == kNotWritten || result == kNotStarted) {
    CString message;
    // The loaded text serves as the format and receives the path, so each translation must keep a
    // string placeholder for it.
    message.Format(Text(result == kNotWritten ? kPkgNotWrittenText : kPkgNotStartedText), GetRuntimePath().GetString());
    const UINT reason = NotStartedReason();
    if (result == kNotStarted && reason != 0) {
      message += '\n';
      message += Text(reason);
    }
    AfxMessageBox(message, MB_OK | MB_ICONERROR);
  }
  // EndDialog is called directly, not through OnOK, because the worker posts this message before
  // it clears m_busy and OnOK could still refuse.
  EndDialog(IDOK);
  return 0;
}

void CDlgGeneratePkgWaiting::OnTimer(UINT_PTR id) {
  if (id == kAnimationTimer) {
    // The remainder brings the last frame back to the first: with 8 frames, 7 is followed by 0.
    // The count is tested first, as a remainder by 0 is undefined.
    if (m_animation && m_animation->GetFrameCount() > 0)
      m_animation->SelectFrame((m_animation->GetCurrentFrame() + 1) % m_animation->GetFrameCount());
    // Just the square is repainted, without erasing, so the rest of the window does not flicker at
    // each step.
    InvalidateRect(&m_animationRect, FALSE);
    return;
  }
  if (id == kIdleTimer) return;
  CDialog::OnTimer(id);
}

// Draws background, animation frame and status text in that order off screen, then copies the
// result in one step. Starting from the clean background removes the previous frame and text.
void CDlgGeneratePkgWaiting::Compose(CDC* target) {
  if (!m_surface || !m_surface->GetDC()) return;
  m_surface->CopyFrom(m_background->GetDC());
  if (m_animation)
    m_surface->DrawGIFFrame(m_animation.get(), m_animationRect.left, m_animationRect.top, m_animationRect.Width(),
                            m_animationRect.Height(), false);
  m_surface->SetFont(CDesignManagement::GetInstance()->GetFaceName(), kPkgWaitingStatusPoints);
  m_surface->SetBrushColor(kPkgWaitingTextColour);
  m_surface->DrawText(m_status, &m_statusRect, COM_GUI_EX::GUIEX_ALIGN_LEFT, true);
  m_surface->BltTo(target, 0, 0);
}

void CDlgGeneratePkgWaiting::OnPaint() {
  CPaintDC dc(this);
  Compose(&dc);
}

// Compose covers the client area, so erasing beforehand would just add flicker.
BOOL CDlgGeneratePkgWaiting::OnEraseBkgnd(CDC*) { return TRUE; }
