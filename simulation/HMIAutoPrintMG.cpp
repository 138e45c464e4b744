/*
 * Prints alarm tickets on a serial printer from one worker thread, so that neither the window nor
 * the logic worker waits for the port. Other threads leave data in members and then set a bit in
 * m_requests; the worker polls the bits, does the work and posts a message to the notify window.
 * Texts and port settings pass under m_lock, single values as atomics. The driver and the printer
 * object are used by the worker alone and need no lock. Data must be stored before its request bit
 * is set.
 */
#include "simulation/HMIAutoPrintMG.h"

#include <cstring>
#include <ctime>
#include <initializer_list>
#include <string>

#include "comm/drivers/SerialComm.h"
#include "datafeatures/AlarmDataNode.h"
#include "datafeatures/AutoPrintMG.h"
#include "foundation/common/HADEXSerialAttri.h"
#include "platform/ui/Message.h"
#include "platform/win/Event.h"
#include "platform/win/KernelObject.h"
#include "platform/win/SystemTime.h"
#include "platform/win/Thread.h"
#include "platform/win/Wait.h"
#include "project/Project.h"
#include "simulation/HMIExecuteLogicProcess.h"
#include "simulation/PrintersBase.h"

namespace {

constexpr DWORD kPrintWorkerEndWaitMs = 3000;
constexpr ULONGLONG kPrintStopWaitMs = 3000;

// A fixed-size text of a record, which need not end in a terminator.
CString TicketText(const char* text, std::size_t size) { return CString(std::string(text, strnlen(text, size)).c_str()); }

}  // namespace

// Built on first use, which also starts the worker; the destructor at program end waits for that
// thread.
CHMIAutoPrintMG& CHMIAutoPrintMG::GetInstance() {
  static CHMIAutoPrintMG instance;
  return instance;
}

CHMIAutoPrintMG::CHMIAutoPrintMG() {
  m_exitEvent = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  unsigned threadId = 0;
  m_thread = reinterpret_cast<HANDLE>(
      _beginthreadex(nullptr, 0, &CHMIAutoPrintMG::ThreadProc, this, CREATE_SUSPENDED, &threadId));
  m_threadId = threadId;
  if (m_thread == nullptr) return;
  SetThreadPriority(m_thread, THREAD_PRIORITY_NORMAL);
  ResumeThread(m_thread);
}

CHMIAutoPrintMG::~CHMIAutoPrintMG() {
  m_stop = 1;
  if (m_thread != nullptr) {
    // The worker uses this object until it ends; a write under way ends within its time-outs.
    WaitForSingleObject(m_exitEvent, kPrintWorkerEndWaitMs);
    WaitForSingleObject(m_thread, INFINITE);
    CloseHandle(m_thread);
  }
  CloseHandle(m_exitEvent);
}

unsigned CHMIAutoPrintMG::ThreadProc(void* self) {
  static_cast<CHMIAutoPrintMG*>(self)->RunWorker();
  return 0;
}

void CHMIAutoPrintMG::RunWorker() {
  while (m_stop.load() == 0) {
    // The bit is cleared before the work, not after, so a request made while the port is being
    // opened sets it again and gets its own round. The bits are tested in a fixed order: open,
    // close, print.
    if (m_requests.fetch_and(~kRequestOpen) & kRequestOpen) {
      const int error = OpenPort();
      Tell(kOpened, IsConnected() ? 0 : error);
    }
    if (m_requests.fetch_and(~kRequestClose) & kRequestClose) {
      if (m_driver) m_driver->Close();
      m_connected = 0;
      Tell(kClosed, 0);
    }
    if (m_requests.fetch_and(~kRequestPrint) & kRequestPrint) {
      if (m_pending.load() == 1) Print();
      Tell(kPrinted, 0);
    }
    Sleep(1);
  }
  // Driver and printer are released on the thread that used them, and the event comes last, once
  // the worker no longer needs either.
  if (m_driver) m_driver->Close();
  m_driver.reset();
  m_printer.reset();
  SetEvent(m_exitEvent);
}

void CHMIAutoPrintMG::Tell(WPARAM what, LPARAM value) {
  const HWND window = m_notifyWindow.load();
  // Posted rather than sent: the worker goes on without waiting for the window, even when the
  // window's thread is asleep in Stop.
  if (window != nullptr) PostMessageA(window, UWM_SIM_PRINT, what, value);
}

void CHMIAutoPrintMG::Start(COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri& serial, CProject* project) {
  {
    // Name and rate are copied, so the caller's object is not needed after this call. The request
    // follows last, so a worker that sees the bit also finds the settings.
    std::lock_guard<std::mutex> guard(m_lock);
    m_hasSerial = true;
    m_portName = serial.GetPortName();
    m_baudRate = serial.GetBaudRate();
  }
  m_pProject = project;
  Request(kRequestOpen);
}

void CHMIAutoPrintMG::Stop() {
  // The project goes after this: the worker lets go of it and of the port first.
  m_pProject = nullptr;
  Request(kRequestClose);
  const ULONGLONG start = GetTickCount64();
  // Waits in steps of 1 ms for the worker to take the close request, for at most kPrintStopWaitMs,
  // so a worker held up in a write cannot hang the caller. Without a thread nobody would clear the
  // bit, so there is no wait.
  while (m_thread != nullptr && (m_requests.load() & kRequestClose) != 0 && GetTickCount64() - start < kPrintStopWaitMs)
    Sleep(1);
}

int CHMIAutoPrintMG::OpenPort() {
  CString portName;
  int baudRate = 0;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_hasSerial) return 0;
    portName = m_portName;
    baudRate = m_baudRate;
  }
  if (!m_driver) m_driver = std::make_unique<CSerialComm>();
  // Marked as not connected before the old port is closed, so IsConnected is true again only after
  // a successful Open.
  m_connected = 0;
  m_driver->Close();
  m_driver->SetPortName(portName);
  m_driver->SetParams(baudRate, 8, 0, 0, 0);
  if (m_driver->Open() == 0) return m_driver->GetLastError();
  m_connected = 1;
  return 0;
}

// Runs on the caller's thread and only prepares the ticket. Events with state 0 are dropped, as
// are alarms outside the set's range, whose two ends count as inside: for 10 to 20, alarm 20
// prints and 21 does not. If the time cannot be converted, the stamp stays empty and the ticket is
// still made.
void CHMIAutoPrintMG::OnAlarm(const tagAlarmEventRecord* event) {
  CProject* project = m_pProject.load();
  if (project == nullptr || event == nullptr || event->alarm == nullptr || event->state == 0) return;
  CAutoPrintMG* sets = project->GetAutoPrintMG();
  CAutoPrintMG::tagAutoPrintNode set;
  if (sets == nullptr || !sets->GetSet(CAutoPrintMG::kAlarmPrinterKey, &set)) return;
  const tagAlarmInfoNode& info = event->alarm->Info();
  if (info.number < set.firstAlarmType || info.number > set.lastAlarmType) return;
  char stamp[32] = {};
  const time_t seconds = static_cast<time_t>(event->time);
  tm local{};
  if (localtime_r(&seconds, &local) != nullptr) std::strftime(stamp, sizeof stamp, "%Y/%m/%d %H:%M:%S", &local);
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_title = TicketText(set.title, sizeof set.title);
    m_time = stamp;
    m_alarmText = TicketText(info.text, sizeof info.text);
  }
  // Printer type and pending flag are stored before the request, because the worker reads both as
  // soon as it sees the bit.
  m_printerType = static_cast<int>(set.printerType);
  m_pending = 1;
  Request(kRequestPrint);
}

void CHMIAutoPrintMG::AddLine(LPCSTR text, int feeds) {
  m_printer->AddText(text, 0, false, false);
  m_printer->LineFeed(feeds);
}

void CHMIAutoPrintMG::Print() {
  // The type of the first ticket stays for the process.
  if (!m_printer) m_printer = CreatePrinter(m_printerType.load());
  if (!m_printer) return;
  // The texts are copied out and the lock released before any serial output, so a slow printer
  // does not hold up OnAlarm.
  CString title, time, alarm;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    title = m_title;
    time = m_time;
    alarm = "  " + m_alarmText;
  }
  const CString rule(std::string(kTicketRuleLength, '-').c_str());
  m_printer->BeginPrint();
  m_printer->Clear();
  // Each line is sent by itself and the buffer then cleared; otherwise SendBuffer would send the
  // earlier lines again with the next one. The ticket is title, time, a rule of 32 dashes and the
  // indented alarm text, which gets two line feeds.
  for (const CString* line : std::initializer_list<const CString*>{&title, &time, &rule}) {
    AddLine(*line, 1);
    SendBuffer();
    m_printer->Clear();
  }
  AddLine(alarm, 2);
  SendBuffer();
  m_printer->EndPrint();
}

// A write counts only if every byte went out. A short one is repeated from the start of the
// buffer, up to kSendAttempts times, and then the line is given up without an error to the caller.
void CHMIAutoPrintMG::SendBuffer() {
  int length = 0;
  const BYTE* bytes = m_printer->GetBuffer(length);
  if (length <= 0 || !m_driver) return;
  for (int attempt = 0; attempt < kSendAttempts; ++attempt) {
    // Only a retry starts from an empty line: dropping what the port still holds before every
    // line would drop the ticket's earlier lines that have not yet gone out.
    if (attempt > 0) m_driver->Purge();
    if (m_driver->Write(bytes, length, kSendTimeoutMs) == length) return;
    Sleep(1);
  }
}
