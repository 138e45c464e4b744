#include "comm/AutoUpdateMG.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "comm/WaitingDlg.h"
#include "comm/drivers/KlHidDrive.h"
#include "foundation/common/Language.h"
#include "foundation/common/ResourceHelpers.h"
#include "platform/ui/ButtonControl.h"
#include "platform/ui/ComboBoxControl.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Message.h"
#include "platform/ui/PeerFrame.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowMessages.h"
#include "platform/ui/Wnd.h"
#include "platform/win/CodePage.h"
#include "platform/win/Event.h"
#include "platform/win/FileOperations.h"
#include "platform/win/KernelObject.h"
#include "platform/win/Process.h"
#include "platform/win/StateFolders.h"
#include "platform/win/SystemTime.h"
#include "platform/win/Thread.h"
#include "platform/win/Wait.h"

namespace {

constexpr int kPostRetries = 1501;
constexpr int kPanelPasses = 200;
constexpr int kPanelSettlePasses = 50;
constexpr DWORD kPanelPassMs = 150;
constexpr int kFindPasses = 50;
constexpr DWORD kFindPassMs = 100;
constexpr int kFirstPhasePasses = 200;
constexpr DWORD kFirstPhaseMs = 500;
constexpr int kSecondPhasePasses = 50;
constexpr DWORD kSecondPhaseMs = 300;
constexpr int kDeletePasses = 20;
constexpr DWORD kDeletePassMs = 500;
// A tool that was asked to close and is still running after this long is ended.
constexpr DWORD kToolExitWaitMs = 5000;
// Status texts of the tool are cut to this many bytes before they are relayed.
constexpr int kStatusBytes = 260;

constexpr int kPortCombo = 1002;
constexpr int kProjectCombo = 1006;
constexpr int kCycleCheck = 1029;
constexpr int kStatusLine = 1015;
constexpr int kManualCheck = 1036;

constexpr UINT kTextBurned = 11600;
constexpr UINT kTextDownloaded = 11601;
constexpr UINT kTextMeterTest = 11604;
constexpr UINT kTextAboutToComplete = 11606;
constexpr UINT kTextChangeMeter = 11607;
constexpr UINT kTextWriting = 11608;
constexpr UINT kTextStartingSoon = 11609;
constexpr UINT kTextInProgress = 11630;

// The box that is shown, and the status line handed to it; the worker only ever touches
// these under the lock and posts to the box's window, never the box object itself.
std::mutex g_waitingMutex;
CWaitingDlg* g_waitingDlg = nullptr;
CString g_waitingText;

BOOL PostWithRetries(DWORD threadId, UINT message, LPARAM lParam = 0) {
  if (PostThreadMessage(threadId, message, 0, lParam)) return TRUE;
  for (int retry = 0; retry < kPostRetries; ++retry) {
    Sleep(1);
    if (PostThreadMessage(threadId, message, 0, lParam)) return TRUE;
  }
  return FALSE;
}

// A start request carries its port text; the worker owns it once the request is posted.
std::unique_ptr<CString> TakePortText(const MSG& message) {
  return std::unique_ptr<CString>(reinterpret_cast<CString*>(message.lParam));
}

bool FileExists(const CString& path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

CString WindowText(HWND hwnd) {
  char buffer[kStatusBytes + 1] = {};
  GetWindowTextA(hwnd, buffer, sizeof buffer);
  return CString(buffer);
}

// The tool rebuilds its lists while we read them, so an item may have grown since its length
// was asked: the buffer holds the longest text a window of another process can hand over.
CString ComboItem(HWND combo, int index) {
  const LRESULT length = SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length < 0 || length > static_cast<LRESULT>(platform::ui::kMaxPeerText)) return CString();
  std::vector<char> buffer(platform::ui::kMaxPeerText + 1, '\0');
  if (SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data())) < 0)
    return CString();
  return CString(buffer.data());
}

bool StartsWith(const CString& text, const CString& prefix) {
  return !prefix.IsEmpty() && text.Left(prefix.GetLength()) == prefix;
}

bool CopyProgram(const CString& from, const CString& to) {
  std::ifstream in(static_cast<LPCSTR>(from), std::ios::binary);
  if (!in) return false;
  std::ofstream out(static_cast<LPCSTR>(to), std::ios::binary | std::ios::trunc);
  out << in.rdbuf();
  return static_cast<bool>(out);
}

}  // namespace

CAutoUpdateMG& CAutoUpdateMG::GetInstance() {
  static CAutoUpdateMG instance;
  return instance;
}

CAutoUpdateMG::CAutoUpdateMG() {
  // The tool goes into a folder of this process only, never beside the executable: a file
  // someone else put there is never what gets started.
  const std::string folder = platform::PrivateRunFolder();
  if (!folder.empty()) m_toolPath = CString(folder.c_str()) + kToolFileName;
  m_exitEvent = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  m_stopEvent = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  unsigned threadId = 0;
  m_thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &CAutoUpdateMG::WorkerEntry, this, CREATE_SUSPENDED,
                                                     &threadId));
  m_threadId = threadId;
  if (!m_thread) return;
  SetThreadPriority(m_thread, THREAD_PRIORITY_NORMAL);
  ResumeThread(m_thread);
  // Once the worker has its queue, a start is never posted into the void.
  WaitForSingleObject(m_exitEvent, INFINITE);
}

CAutoUpdateMG::~CAutoUpdateMG() {
  if (m_thread) {
    // Every pass of a running update looks at the stop event, so the worker ends within one
    // pass; it is awaited for good, as it uses this object until then.
    SetEvent(m_stopEvent);
    PostWithRetries(m_threadId, UWM_FWUPDATE_QUIT);
    WaitForSingleObject(m_thread, INFINITE);
    CloseHandle(m_thread);
  }
  EndToolProcess(false);
  CloseHandle(m_exitEvent);
  CloseHandle(m_stopEvent);
}

void CAutoUpdateMG::SetOwner(CWnd* owner) { m_owner = owner; }

void CAutoUpdateMG::StartUpdate(LPCSTR portText) {
  // The text travels with the request: the worker may be reading the previous one now.
  auto text = std::make_unique<CString>(portText ? portText : "");
  if (PostWithRetries(m_threadId, UWM_FWUPDATE_START, reinterpret_cast<LPARAM>(text.get()))) text.release();
}

void CAutoUpdateMG::ShowWaitingDlg(CWnd* parent) {
  auto box = std::make_unique<CWaitingDlg>(parent);
  {
    std::lock_guard<std::mutex> lock(g_waitingMutex);
    if (g_waitingDlg) return;
    g_waitingDlg = box.get();
    g_waitingText.Empty();
  }
  box->DoModal();
  std::lock_guard<std::mutex> lock(g_waitingMutex);
  g_waitingDlg = nullptr;
}

void CAutoUpdateMG::CloseWaitingDlg() {
  std::lock_guard<std::mutex> lock(g_waitingMutex);
  if (g_waitingDlg && g_waitingDlg->GetSafeHwnd()) PostMessage(g_waitingDlg->GetSafeHwnd(), UWM_WAITING_CLOSE, 0, 0);
}

void CAutoUpdateMG::SetWaitingText(LPCSTR text) {
  if (m_statusObserver) m_statusObserver(text);
  std::lock_guard<std::mutex> lock(g_waitingMutex);
  if (!g_waitingDlg) return;
  g_waitingText.Format("[ %s ]", text ? text : "");
  if (g_waitingDlg->GetSafeHwnd()) PostMessage(g_waitingDlg->GetSafeHwnd(), UWM_WAITING_TEXT, 0, 0);
}

CString CAutoUpdateMG::TakeWaitingText() {
  std::lock_guard<std::mutex> lock(g_waitingMutex);
  return g_waitingText;
}

bool CAutoUpdateMG::IsWaitingDlgShown() {
  std::lock_guard<std::mutex> lock(g_waitingMutex);
  return g_waitingDlg != nullptr;
}

unsigned CAutoUpdateMG::WorkerEntry(void* self) {
  static_cast<CAutoUpdateMG*>(self)->WorkerLoop();
  return 0;
}

void CAutoUpdateMG::WorkerLoop() {
  MSG peek{};
  PeekMessage(&peek, nullptr, 0, 0, PM_NOREMOVE);
  SetEvent(m_exitEvent);  // the queue exists: the constructor may return
  for (;;) {
    MSG message{};
    if (GetMessage(&message, nullptr, 0, 0) <= 0) continue;
    if (message.message == UWM_FWUPDATE_QUIT) {
      // Starts still queued behind the quit never run; their texts are freed here.
      MSG queued{};
      while (PeekMessage(&queued, nullptr, UWM_FWUPDATE_START, UWM_FWUPDATE_START, PM_REMOVE)) TakePortText(queued);
      SetEvent(m_exitEvent);
      return;
    }
    if (message.message != UWM_FWUPDATE_START) continue;
    if (const std::unique_ptr<CString> portText = TakePortText(message)) m_portText = *portText;
    const int result = RunUpdate();
    CWnd* owner = m_owner.load();
    if (owner && owner->GetSafeHwnd())
      PostMessage(owner->GetSafeHwnd(), UWM_FWUPDATE_DONE, UWM_FWUPDATE_START, static_cast<LPARAM>(result));
  }
}

void CAutoUpdateMG::SetToolFolder(const CString& folder) { m_toolPath = folder + kToolFileName; }

bool CAutoUpdateMG::Pause(DWORD milliseconds) { return WaitForSingleObject(m_stopEvent, milliseconds) != WAIT_OBJECT_0; }

int CAutoUpdateMG::RunUpdate() {
  if (!WaitForPanel()) return WaitForSingleObject(m_stopEvent, 0) == WAIT_OBJECT_0 ? kUpdateFailed : kUpdateNoPanel;
  bool wroteIt = false;
  if (!WriteToolFile(wroteIt)) return 0;
  CloseOldTools();
  CLanguage& language = CLanguage::GetInstance();
  language.LoadEnglishText(m_successBurned, kTextBurned);
  language.LoadEnglishText(m_successDownloaded, kTextDownloaded);
  language.LoadEnglishText(m_meterTest, kTextMeterTest);
  language.LoadEnglishText(m_changeMeter, kTextChangeMeter);

  int result = 0;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW | STARTF_USESTDHANDLES;
  startup.wShowWindow = SW_HIDE;
  PROCESS_INFORMATION process{};
  // The program is named on its own and quoted on the command line: split at a blank in the
  // folder's name, the line alone would start whatever lies at the part before it.
  CString commandLine = "\"" + m_toolPath + "\"";
  // Nothing of this process but its standard descriptors goes to the tool.
  if (CreateProcessA(m_toolPath, commandLine.GetBuffer(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                     &process)) {
    m_toolProcess = process.hProcess;
    m_toolThread = process.hThread;
    const HWND tool = FindToolDialog(process.dwThreadId);
    if (tool) {
      HideToolDialog(tool);
      const HWND status = GetDlgItem(tool, kStatusLine);
      ChooseToolPort(tool);
      CheckAndNotify(tool, kManualCheck, BST_CHECKED);
      Pause(500);
      m_writingSeen = 0;
      CheckAndNotify(tool, kCycleCheck, BST_CHECKED);
      result = WatchStatus(status, kFirstPhasePasses, kFirstPhaseMs, false, 0);
      result = WatchStatus(status, kSecondPhasePasses, kSecondPhaseMs, true, result);
      StopTool(tool);
    }
    // A tool that never showed its dialog, or that does not go when asked, would hold the
    // panel: the tool this run started does not outlive it.
    EndToolProcess(tool != nullptr && WaitForSingleObject(m_stopEvent, 0) != WAIT_OBJECT_0);
  }
  if (wroteIt) RemoveToolFile();
  return result;
}

bool CAutoUpdateMG::WaitForPanel() {
  for (int pass = 1; pass <= kPanelPasses; ++pass) {
    if (!Pause(kPanelPassMs)) return false;
    if (pass > kPanelSettlePasses && g_noPanelAttached == 0) return true;
  }
  return false;
}

bool CAutoUpdateMG::WriteToolFile(bool& wroteIt) {
  wroteIt = false;
  if (m_toolPath.IsEmpty()) return false;
  // The tool is always this run's own copy: a file already at the path is replaced, and a
  // path that could not be written fresh is never started.
  if (FileExists(m_toolPath) && !DeleteFileA(m_toolPath)) return false;
  if (!Pause(1000)) return false;
  const bool written = m_toolProgram.IsEmpty()
                           ? SaveResourceToFile(nullptr, kToolResourceId, "BIN", m_toolPath) != FALSE
                           : CopyProgram(m_toolProgram, m_toolPath);
  if (!written || !FileExists(m_toolPath)) {
    DeleteFileA(m_toolPath);
    return false;
  }
  if (chmod(m_toolPath, 0700) != 0) {
    DeleteFileA(m_toolPath);
    return false;
  }
  wroteIt = true;
  return true;
}

void CAutoUpdateMG::CloseOldTools() {
  for (int pass = 0; pass < 8; ++pass) {
    EnumWindows(&CAutoUpdateMG::CloseOldToolWindow, 0);
    if (!Pause(20)) return;
  }
}

BOOL CAutoUpdateMG::CloseOldToolWindow(HWND hwnd, LPARAM) {
  if (WindowText(hwnd).Find(kToolTitle) < 0) return TRUE;
  const HWND projects = GetDlgItem(hwnd, kProjectCombo);
  if (!projects || SendMessageA(projects, CB_GETCOUNT, 0, 0) < 1) return TRUE;
  CString first = ComboItem(projects, 0);
  first.Trim();
  static const std::string marker = platform::Utf8ToAnsi("Tavolex2020人机界面");
  if (first.Find(marker.c_str()) < 0) return TRUE;
  SendMessageA(hwnd, WM_CLOSE, 0, 0);
  return FALSE;
}

HWND CAutoUpdateMG::FindToolDialog(DWORD toolThreadId) {
  HWND last = nullptr;
  for (int pass = 0; pass < kFindPasses; ++pass) {
    HWND found = pass == 0 ? FindWindowA(nullptr, kToolTitle) : FindWindowExA(nullptr, last, nullptr, kToolTitle);
    if (!found && pass > 0) found = FindWindowA(nullptr, kToolTitle);
    if (found) {
      last = found;
      if (GetWindowThreadProcessId(found, nullptr) == toolThreadId) return found;
    }
    if (!Pause(kFindPassMs)) return nullptr;
  }
  return nullptr;
}

void CAutoUpdateMG::HideToolDialog(HWND tool) {
  ShowWindow(tool, SW_HIDE);
  const LONG style = GetWindowLongA(tool, GWL_STYLE);
  SetWindowLongA(tool, GWL_STYLE,
                 style & ~static_cast<LONG>(WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK));
  const LONG exStyle = GetWindowLongA(tool, GWL_EXSTYLE);
  SetWindowLongA(tool, GWL_EXSTYLE, (exStyle & ~static_cast<LONG>(WS_EX_APPWINDOW)) | WS_EX_TOOLWINDOW);
  SetWindowPos(tool, nullptr, -2, -2, 1, 1, SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
}

void CAutoUpdateMG::ChooseToolPort(HWND tool) {
  if (!m_portText.IsEmpty()) {
    // The tool rebuilds its list on each selection change: the second success counts.
    int successes = 0;
    for (int pass = 0; pass < 10 && successes < 2; ++pass) {
      if (SelectToolPort(tool, m_portText)) ++successes;
      if (successes < 2 && !Pause(100)) return;
    }
    return;
  }
  for (int pass = 0; pass < 10; ++pass) {
    if (ToolListsUsbPort(tool) || !Pause(200)) return;
  }
}

bool CAutoUpdateMG::SelectToolPort(HWND tool, const CString& portText) {
  const HWND ports = GetDlgItem(tool, kPortCombo);
  if (!ports) return false;
  for (int index = 0; index < static_cast<int>(SendMessageA(ports, CB_GETCOUNT, 0, 0)); ++index) {
    CString item = ComboItem(ports, index);
    ExtractBracketText(item);
    if (item.IsEmpty() || portText.Find(item) < 1) continue;
    SendMessageA(ports, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    PostMessageA(tool, WM_COMMAND, MAKEWPARAM(kPortCombo, CBN_SELCHANGE), reinterpret_cast<LPARAM>(ports));
    return true;
  }
  return false;
}

bool CAutoUpdateMG::ToolListsUsbPort(HWND tool) {
  const HWND ports = GetDlgItem(tool, kPortCombo);
  if (!ports || SendMessageA(ports, CB_GETCOUNT, 0, 0) < 1) return false;
  return ComboItem(ports, 0).Find("USB") >= 0;
}

void CAutoUpdateMG::ExtractBracketText(CString& text) {
  const int open = text.ReverseFind('[');
  const int close = text.ReverseFind(']');
  if (open >= 1 && open < close) text = text.Mid(open + 1, close - open - 1);
}

void CAutoUpdateMG::RelayStatus(CString& text) {
  CString writing;
  CLanguage& language = CLanguage::GetInstance();
  language.LoadEnglishText(writing, kTextWriting);
  if (!writing.IsEmpty() && text.Find(writing) >= 0) {
    text.Replace(writing, language.LoadText(kTextInProgress));
    m_writingSeen = 1;
    return;
  }
  text = language.LoadText(m_writingSeen ? kTextAboutToComplete : kTextStartingSoon);
}

void CAutoUpdateMG::CheckAndNotify(HWND tool, int id, int check) {
  const HWND control = GetDlgItem(tool, id);
  SendMessageA(control, BM_SETCHECK, static_cast<WPARAM>(check), 0);
  PostMessageA(tool, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

int CAutoUpdateMG::WatchStatus(HWND status, int passes, DWORD period, bool secondPhase, int result) {
  for (int pass = 0; pass < passes; ++pass) {
    if (!Pause(period)) return result;
    const CString read = WindowText(status);
    CString shown = read;
    RelayStatus(shown);
    SetWaitingText(shown);
    if (!secondPhase && (StartsWith(read, m_successBurned) || StartsWith(read, m_successDownloaded))) return 1;
    if (secondPhase && m_writingSeen &&
        (StartsWith(read, m_successDownloaded) || StartsWith(read, m_meterTest) || StartsWith(read, m_changeMeter)))
      return 1;
  }
  return result;
}

void CAutoUpdateMG::StopTool(HWND tool) {
  CheckAndNotify(tool, kCycleCheck, BST_UNCHECKED);
  SetWaitingText(CLanguage::GetInstance().LoadText(kTextAboutToComplete));
  PostMessageA(tool, WM_CLOSE, 0, 0);
}

void CAutoUpdateMG::EndToolProcess(bool waitForExit) {
  if (!m_toolProcess) return;
  if (!waitForExit || WaitForSingleObject(m_toolProcess, kToolExitWaitMs) != WAIT_OBJECT_0)
    TerminateProcess(m_toolProcess, 1);
  WaitForSingleObject(m_toolProcess, INFINITE);
  CloseHandle(m_toolProcess);
  CloseHandle(m_toolThread);
  m_toolProcess = nullptr;
  m_toolThread = nullptr;
}

void CAutoUpdateMG::RemoveToolFile() {
  for (int pass = 1; pass <= kDeletePasses; ++pass) {
    if (!Pause(kDeletePassMs)) {
      DeleteFileA(m_toolPath);
      return;
    }
    const bool deleted = DeleteFileA(m_toolPath) != FALSE;
    if (pass >= 3 && (deleted || !FileExists(m_toolPath))) return;
  }
}
