#include "ivrana/IapSession.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "ivrana/DeviceModels.h"
#include "ivrana/DownloadRecorder.h"
#include "ivrana/FirmwareStamp.h"
#include "ivrana/HexConverter.h"
#include "ivrana/IapSharedValues.h"
#include "ivrana/LoaderValues.h"
#include "ivrana/Modbus.h"
#include "platform/ui/Message.h"
#include "platform/ui/PlaySound.h"
#include "platform/ui/ProgressControl.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowMessages.h"
#include "platform/win/Event.h"
#include "platform/win/SystemTime.h"
#include "platform/win/Thread.h"
#include "platform/win/Wait.h"

namespace ivrana {

namespace {

constexpr UINT kSessionMessageFirst = 0x4900;
constexpr UINT kSessionMessageLast = 0x5900;
constexpr int kPostAttempts = 2002;
constexpr DWORD kWorkerPassMs = 2;
constexpr DWORD kAfterCloseMs = 300;
constexpr DWORD kRebootPauseMs = 100;
constexpr DWORD kMeterTestBaud = 9600;
constexpr size_t kPortNameBytes = 8;
// The window message that tells the session's thread that reports wait for it.
constexpr UINT kReportsWaiting = WM_APP + 0x49;
constexpr char kReportWindowClass[] = "IvranaIapReports";

LRESULT ReportWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kReportsWaiting) {
    if (auto* session = reinterpret_cast<CIapSession*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA))) session->DeliverReports();
    return 0;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

HWND MakeReportWindow(CIapSession* session) {
  static std::once_flag registered;
  std::call_once(registered, [] {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = ReportWindowProc;
    windowClass.lpszClassName = kReportWindowClass;
    RegisterClassA(&windowClass);
  });
  HWND window = CreateWindowExA(0, kReportWindowClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  if (window != nullptr) SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(session));
  return window;
}

std::string Number(std::uint64_t value) { return std::to_string(value); }

std::string Format(const char* format, int value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

WORD LowFirstWord(const BYTE* at) { return static_cast<WORD>(at[0] | (at[1] << 8)); }

// The words that hold `bytes` bytes: an odd length reads its last byte's whole word.
DWORD WordsOf(DWORD bytes) { return (bytes + 1) / 2; }

// Byte i of data words that hold their bytes low byte first.
BYTE ByteOfWords(const WORD* words, DWORD i) {
  return static_cast<BYTE>(i % 2 == 0 ? words[i / 2] & 0xFF : words[i / 2] >> 8);
}

CIapSharedValues& Shared() { return CIapSharedValues::Instance(); }

DWORD RoundTo256(DWORD size) { return (size + 255) & ~255u; }

// A busy loader may take the same request a moment later; any other refusal stands.
bool FinalRefusal(BYTE code) { return code != 0 && code != 5 && code != 6; }

}  // namespace

CIapSession::CIapSession(HWND /*dialog*/, HWND progress, HWND status, HWND log, HWND address)
    : m_status(status), m_address(address), m_progress(progress), m_log(log), m_launchValue(kLaunchValueSecond) {
  m_ownerThreadId = GetCurrentThreadId();
  m_reportWindow = MakeReportWindow(this);
  if (m_progress != nullptr) SendMessageA(m_progress, PBM_SETRANGE32, 0, 10000);
  m_replyEvent = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  StartThreads();
  m_master = std::make_unique<CModbus>(m_messageThreadId);
}

CIapSession::~CIapSession() {
  Shutdown();
  if (m_replyEvent != nullptr) CloseHandle(m_replyEvent);
}

void CIapSession::StartThreads() {
  // The constructor starts them: a second start would race two workers over one buffer.
  if (m_workerThread != nullptr || m_messageThread != nullptr) return;
  m_messageEnd = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  m_workerEnd = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  m_messageStarted = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  m_messageThread = CreateThread(nullptr, 0, &CIapSession::MessageThreadEntry, this, 0, &m_messageThreadId);
  // Completions may be posted as soon as the master exists: the queue must be there first.
  if (m_messageThread != nullptr) WaitForSingleObject(m_messageStarted, INFINITE);
  m_workerThread = CreateThread(nullptr, 0, &CIapSession::WorkerEntry, this, 0, &m_workerThreadId);
}

DWORD CIapSession::MessageThreadEntry(LPVOID self) {
  static_cast<CIapSession*>(self)->MessageLoop();
  return 0;
}

DWORD CIapSession::WorkerEntry(LPVOID self) {
  static_cast<CIapSession*>(self)->WorkerLoop();
  return 0;
}

void CIapSession::MessageLoop() {
  MSG message{};
  PeekMessage(&message, nullptr, 0, 0, PM_NOREMOVE);
  SetEvent(m_messageStarted);
  for (;;) {
    if (GetMessage(&message, nullptr, kSessionMessageFirst, kSessionMessageLast) <= 0) continue;
    if (message.message == UWM_IAP_QUIT) break;
    const WORD code = message.lParam != 0 ? IAP_CMD_CLOSE_ERROR : static_cast<WORD>(CompletedMessage(message.wParam));
    m_replyResult = static_cast<int>(message.lParam);
    m_reply = MAKELONG(code, CompletedRequest(message.wParam));
    SetEvent(m_replyEvent);
  }
  SetEvent(m_messageEnd);
}

void CIapSession::WorkerLoop() {
  while (!m_ending.load()) {
    const WORD command = m_command.load();
    if (command == IAP_CMD_END) break;
    RunPass(command);
    Sleep(kWorkerPassMs);
  }
  SetEvent(m_workerEnd);
}

void CIapSession::RunPass(WORD command) {
  switch (command) {
    case IAP_CMD_LAUNCH: RunLaunchApplication(); break;
    case IAP_CMD_ENTER_DOWNLOAD: RunEnterDownloadMode(); break;
    case IAP_CMD_DOWNLOAD: RunDownload(); break;
    case IAP_CMD_READ_OUT: RunReadOut(); break;
    case IAP_CMD_CLOSE_ERROR:
    case IAP_CMD_CLOSE: RunClosing(); break;
    case IAP_CMD_METER_TEST: RunMeterChangeTest(); break;
    case IAP_CMD_SWITCH_HMI: RunSwitchToHmiProgram(); break;
    default: break;
  }
}

void CIapSession::Shutdown() {
  if (m_shutDown) return;
  m_shutDown = true;
  m_master->EnableNotify(FALSE);
  m_ending = true;
  m_command = IAP_CMD_END;
  // A reply wait in progress ends now rather than at its time-out.
  SetEvent(m_replyEvent);
  // The worker never waits for this thread, so it ends within its pass: the master and the
  // buffer are freed only after it has.
  if (m_workerThread != nullptr) {
    WaitForSingleObject(m_workerEnd, kEndWaitMs);
    WaitForEnd(m_workerThread, "worker");
    m_workerThread = nullptr;
  }
  if (m_master && m_master->IsOpen()) m_master->Close();
  Sleep(kAfterCloseMs);
  m_master.reset();
  if (m_messageThread != nullptr) {
    PostThreadCommand(UWM_IAP_QUIT, 0, 0);
    WaitForSingleObject(m_messageEnd, kEndWaitMs);
    WaitForEnd(m_messageThread, "message");
    m_messageThread = nullptr;
  }
  if (m_bufferState != 0) {
    m_buffer.reset();
    m_bufferState = 0;
  }
  DeliverReports();
  if (m_reportWindow != nullptr) DestroyWindow(m_reportWindow);
  m_reportWindow = nullptr;
  for (HANDLE* event : {&m_messageEnd, &m_workerEnd, &m_messageStarted}) {
    if (*event != nullptr) CloseHandle(*event);
    *event = nullptr;
  }
}

// A thread of the session reads the session until it returns, so it is waited for however
// long it takes: its passes are bounded (each transfer and each reply wait has a limit), so
// a long wait is said, not cut short.
void CIapSession::WaitForEnd(HANDLE thread, const char* name) {
  if (WaitForSingleObject(thread, kThreadEndLimitMs) != WAIT_OBJECT_0) {
    std::fprintf(stderr, "ivrana: the session's %s thread did not end within %u ms; waiting for it\n", name,
                 static_cast<unsigned>(kThreadEndLimitMs));
    WaitForSingleObject(thread, INFINITE);
  }
  CloseHandle(thread);
}

bool CIapSession::PostThreadCommand(UINT message, WPARAM wParam, LPARAM lParam) {
  for (int attempt = 0; attempt < kPostAttempts; ++attempt)
    if (PostThreadMessage(m_messageThreadId, message, wParam, lParam)) return true;
  return false;
}

void CIapSession::SelectTransport(DriveInterface* transport, BYTE usb) {
  std::lock_guard lock(m_linkLock);
  m_linkTransport = transport;
  m_linkUsb = usb;
}

void CIapSession::SetDevicePath(const char* path) {
  std::lock_guard lock(m_linkLock);
  m_linkPath = path != nullptr ? path : "";
  m_linkPathSet = true;
}

// The master's worker reads its transport during every transaction and the open and close: a
// link changed under it would send half a request one way and the close the other, leaving the
// first port open. So the link changes hands here, on the worker, just before an open.
void CIapSession::ApplyLink() {
  std::lock_guard lock(m_linkLock);
  m_master->SelectTransport(m_linkTransport, m_linkUsb);
  // Without a path of its own the USB transport keeps the one it was given.
  if (m_linkUsb != 0 && m_linkPathSet) m_master->SetDevicePath(m_linkPath.c_str());
  m_usbLink = m_linkUsb != 0 && m_linkTransport != nullptr;
}

void CIapSession::ChipInfo(WORD chip[11]) const {
  std::lock_guard lock(m_chipLock);
  std::copy(std::begin(m_chip), std::end(m_chip), chip);
}

int CIapSession::ChipType() const {
  std::lock_guard lock(m_chipLock);
  return DeviceType(m_chip[kChipTypeWord]);
}

// ---- reports ----

void CIapSession::Post(Report report) {
  if (GetCurrentThreadId() == m_ownerThreadId) {
    // Whatever the worker posted before comes first.
    DeliverReports();
    Apply(report);
    return;
  }
  bool first = false;
  {
    std::lock_guard lock(m_reportLock);
    first = m_reports.empty();
    m_reports.push_back(std::move(report));
  }
  if (first && m_reportWindow != nullptr) PostMessageA(m_reportWindow, kReportsWaiting, 0, 0);
}

void CIapSession::DeliverReports() {
  for (;;) {
    Report report;
    {
      std::lock_guard lock(m_reportLock);
      if (m_reports.empty()) return;
      report = std::move(m_reports.front());
      m_reports.pop_front();
    }
    Apply(report);
  }
}

void CIapSession::Apply(const Report& report) {
  switch (report.kind) {
    case Report::kStatus:
      if (m_progress != nullptr) {
        if (report.progressCode == kProgressShowBar) {
          SendMessageA(m_progress, PBM_SETPOS, 0, 0);
          ShowWindow(m_progress, SW_SHOW);
        } else if (report.progressCode == kProgressHideBar) {
          ShowWindow(m_progress, SW_HIDE);
        } else if (report.progressCode >= 0 && report.progressCode <= 10000) {
          SendMessageA(m_progress, PBM_SETPOS, static_cast<WPARAM>(report.progressCode), 0);
        }
      }
      if (m_status != nullptr) SetWindowTextA(m_status, report.text.c_str());
      if (m_listener) m_listener(report.text, report.progressCode);
      break;
    case Report::kLog:
      if (m_log != nullptr) SetWindowTextA(m_log, report.text.c_str());
      break;
    case Report::kAddress:
      if (m_address != nullptr) SetWindowTextA(m_address, report.text.c_str());
      break;
  }
}

void CIapSession::ReportStatus(const std::string& text, int progressCode) {
  Post(Report{Report::kStatus, text, progressCode});
}

int CIapSession::TransferProgress() const {
  if (m_transferTotal == 0) return 0;
  const float share = static_cast<float>(m_position) * 10000.0f / static_cast<float>(m_transferTotal);
  return static_cast<WORD>(static_cast<int>(share));
}

void CIapSession::ReportAttempt(const char* text, WORD counter, const char* end) {
  ReportStatus(text + Number(counter) + end, TransferProgress());
}

// ---- starts ----

void CIapSession::KeepPortName(const char* port) {
  m_portName.assign(port != nullptr ? port : "");
  if (m_portName.size() > kPortNameBytes) m_portName.resize(kPortNameBytes);
}

bool CIapSession::StartOperation(WORD command, const char* port, const char* closingText, const char* startText) {
  if (m_command.load() != IAP_CMD_IDLE) return false;
  KeepPortName(port);
  m_step = 0;
  if (closingText != nullptr) SetClosingText(closingText);
  ReportStatus(startText, 0);
  // Published last: the worker sees the port name, step and texts set.
  m_command = command;
  return true;
}

bool CIapSession::LaunchApplication(const char* port) {
  return StartOperation(IAP_CMD_LAUNCH, port, "Switch to application completion...", "Launch application switching...");
}

bool CIapSession::EnterDownloadMode(const char* port) {
  return StartOperation(IAP_CMD_ENTER_DOWNLOAD, port, "Switch to download program completion...",
                        "Initiate download program switching...");
}

bool CIapSession::SwitchToHmiProgram(const char* port) {
  return StartOperation(IAP_CMD_SWITCH_HMI, port, "Switch to HMI program completion...",
                        "Initiate HMI program switching...");
}

bool CIapSession::StartMeterChangeTest(const char* port) {
  return StartOperation(IAP_CMD_METER_TEST, port, "Detecting communication validity...",
                        "Initiate communication detection...");
}

void CIapSession::Abort() {
  SetClosingText("The mission was aborted and completed...");
  m_command = IAP_CMD_CLOSE;
}

// ---- the step protocol ----

// The completion awaited is the one of the request just posted, known by its number: a late
// completion of an earlier request (one the session stopped waiting for) is never taken for it.
// The wait lasts at least as long as the master may take, so the session does not give up on a
// request the master still works on and then find the master busy.
template <class Build>
bool CIapSession::RequestAndWait(UINT message, Build build) {
  m_refusal = 0;
  ResetEvent(m_replyEvent);
  // Nothing more goes to the device once the session ends (checked after the reset, so the
  // shutdown's wake-up cannot be lost).
  if (m_ending.load()) return false;
  // A request that was not posted has no completion to wait for.
  if (!build()) return false;
  const WORD number = m_master->LastRequestNumber();
  const ULONGLONG deadline = GetTickCount64() + std::max(m_replyWaitMs, m_master->RequestLimitMs());
  for (;;) {
    const DWORD reply = m_reply.load();
    if (HIWORD(reply) == number) {
      if (m_replyResult.load() == kModbusRefused) m_refusal = m_master->ExceptionCode();
      return LOWORD(reply) == message;
    }
    const ULONGLONG now = GetTickCount64();
    if (m_ending.load() || now >= deadline) return false;
    WaitForSingleObject(m_replyEvent, static_cast<DWORD>(deadline - now));
  }
}

// An abort on the dialog's thread may set the closing text while the worker sets or shows it.
void CIapSession::SetClosingText(const std::string& text) {
  std::lock_guard lock(m_closingLock);
  m_closingText = text;
}

std::string CIapSession::ClosingText() const {
  std::lock_guard lock(m_closingLock);
  return m_closingText;
}

void CIapSession::Arm(WORD nextStep) {
  m_freshStart = 1;
  m_step = nextStep;
}

void CIapSession::GiveUp(WORD step, const char* closingText) {
  m_step = step;
  SetClosingText(closingText);
  m_command = IAP_CMD_CLOSE_ERROR;
}

void CIapSession::Succeed(const std::string& closingText) {
  m_step = 0;
  SetClosingText(closingText);
  m_command = IAP_CMD_CLOSE;
}

WORD CIapSession::PortStep(bool closeOnly, DWORD baudRate) {
  CIapSharedValues& shared = Shared();
  if (m_freshStart != 0) {
    shared.portStepState = 0;
    shared.portStepCounter = 1;
    m_freshStart = 0;
  }
  WORD counter = shared.portStepCounter.load();
  switch (shared.portStepState.load()) {
    case 0:
      if (m_master->IsOpen()) {
        shared.portStepState = 1;
        ReportStatus("Startup port shutdown...", 0);
      } else {
        shared.portStepState = 2;
        ReportStatus("Port shutdown state...", 0);
      }
      return counter;
    case 1:
      RequestAndWait(UWM_MODBUS_CLOSE, [this] { return m_master->Close(); });
      if (m_master->IsOpen()) {
        ReportAttempt("Port closure failed, retrying [", counter);
        shared.portStepCounter = ++counter;
        shared.portStepState = 0;
      } else {
        ReportStatus("Port shutdown complete...", 0);
        shared.portStepState = 2;
        Sleep(kAfterCloseMs);
      }
      return counter;
    default:
      if (closeOnly) return 0;
      ApplyLink();
      m_master->SetLineParams(m_portName.c_str(), baudRate, 8, 2, 0);
      ReportStatus("Startup port open...", 0);
      RequestAndWait(UWM_MODBUS_OPEN, [this] { return m_master->Open(); });
      if (m_master->IsOpen()) {
        ReportStatus("Port opening complete...", 0);
        CDownloadRecorder::Instance().BeginRecord(baudRate, 8, 2, 0);
        shared.portStepState = 0;
        return 0;
      }
      ReportAttempt("Port open failed, retrying [", counter);
      shared.portStepCounter = ++counter;
      return counter;
  }
}

void CIapSession::RunClosing() {
  const WORD result = PortStep(true, Shared().iapBaudRate.load());
  if (result == 0) {
    // Shown before the command word is given back: once the dialog sees the session idle, the
    // closing text is already on its way, and a start that follows cannot overtake it.
    ReportStatus(ClosingText(), kProgressHideBar);
    m_command = IAP_CMD_IDLE;
    return;
  }
  if (result == kGiveUp) {
    m_step = 0;
    m_command = IAP_CMD_CLOSE_ERROR;
  }
}

// ---- launch, switching, meter test ----

void CIapSession::RunLaunchApplication() {
  switch (m_step) {
    case 0:
      m_startTick = GetTickCount();
      Arm(1);
      [[fallthrough]];
    case 1: {
      const WORD result = PortStep(false, Shared().iapBaudRate.load());
      if (result == 0) m_step = 2;
      if (result == kGiveUp) GiveUp(0, "Serial port open error...");
      return;
    }
    case 2:
    case 3: {
      ReportStatus(m_step == 2 ? "Send download program switching command 1..." : "Send download program switching command 2...", 0);
      const WORD value = m_launchValue.load();
      RequestAndWait(UWM_MODBUS_WRITE_REG,
                     [this, value] { return m_master->WriteSingleRegister(kLoaderSlave, kCommandRegister, value); });
      ++m_step;
      return;
    }
    default:
      Succeed("Application switching command sent...");
      Shared().statusCode = 3;
      return;
  }
}

void CIapSession::RunEnterDownloadMode() { RunSwitching(false); }
void CIapSession::RunSwitchToHmiProgram() { RunSwitching(true); }

void CIapSession::RunSwitching(bool switchToHmi) {
  CIapSharedValues& shared = Shared();
  switch (m_step) {
    case 0:
      m_startTick = GetTickCount();
      shared.rebootBaudIndex = 0;
      Arm(2);
      return;
    case 1:
      Arm(2);
      [[fallthrough]];
    case 2: {
      const WORD result = PortStep(false, shared.iapBaudRate.load());
      if (result == kGiveUp) return GiveUp(0, "Serial port open error...");
      if (result != 0) return;
      m_step = 3;
      [[fallthrough]];
    }
    case 3:
      Arm(4);
      [[fallthrough]];
    case 4: {
      const WORD result = ReadChipInfoStep();
      if (result == 0) return IdentifiedDevice(switchToHmi);
      if (result != 3) return;
      ReportStatus("IAP switching operation in non-downloading state...", 0);
      m_step = 5;
      return;
    }
    case 5: {
      Arm(6);
      const DWORD baud = kRebootBaudTable[shared.rebootBaudIndex.load() % 8];
      ReportStatus("Send reboot command at [" + Number(baud) + "] baud rate", 0);
      [[fallthrough]];
    }
    case 6: {
      const WORD result = PortStep(false, kRebootBaudTable[shared.rebootBaudIndex.load() % 8]);
      if (result == 0) m_step = 7;
      if (result == kGiveUp) GiveUp(0, "Serial port open error...");
      return;
    }
    case 7:
    case 8: {
      ReportStatus(m_step == 7 ? "Send download program switching command 1..." : "Send download program switching command 2...", 0);
      RequestAndWait(UWM_MODBUS_WRITE_REG, [this, switchToHmi] {
        if (switchToHmi) return m_master->WriteHmiSwitchRegister(kApplicationSlave, kCommandRegister, kRebootValue);
        return m_master->WriteSingleRegister(kApplicationSlave, kCommandRegister, kRebootValue);
      });
      ++m_step;
      return;
    }
    default: {
      if (!switchToHmi) Sleep(kRebootPauseMs);
      BYTE index = shared.rebootBaudIndex.load();
      if (shared.massProduction.load() != 0) {
        index = index == 0 ? 1 : 0;
      } else if (++index >= 8) {
        shared.rebootBaudIndex = index;
        return GiveUp(0, "No response, please check the connection of the download device...");
      }
      shared.rebootBaudIndex = index;
      m_step = 1;
      return;
    }
  }
}

void CIapSession::IdentifiedDevice(bool switchToHmi) {
  WORD chip[11];
  ChipInfo(chip);
  std::string closing = "Download mode, version: V" + Number(m_version);
  if (!switchToHmi) {
    const std::string model = LoaderModelName(chip);
    Shared().SetDescription(model.substr(1));
    Succeed(closing + " |" + model);
    Shared().statusCode = 1;
    return;
  }
  const std::string panel = HmiModelName(DeviceType(chip[kChipTypeWord]), chip[kChipSubType]);
  if (panel.empty()) {
    SetClosingText(closing);
    ReportStatus("IAP switching operation in non-HMI download state...", 0);
    m_step = 5;
    return;
  }
  Shared().SetDescription(panel[0] == ' ' ? panel.substr(1) : panel);
  Succeed(closing + "|" + panel);
  Shared().statusCode = 1;
}

void CIapSession::RunMeterChangeTest() {
  switch (m_step) {
    case 0: {
      const WORD result = PortStep(false, kMeterTestBaud);
      // A USB panel is its own link: one that can no longer be opened has been unplugged, which
      // is what the test waits for, not a fault of the port.
      if (result == kGiveUp && m_usbLink.load()) {
        m_step = 2;
        return;
      }
      if (result == kGiveUp) return GiveUp(0, "Serial port open error...");
      if (result != 0) return;
      m_step = 1;
      m_meterMisses = 0;
      m_meterLevel = 0;
      m_meterDelta = 500;
      ReportStatus("Program downloaded successfully...", kProgressShowBar);
      return;
    }
    case 1: {
      const bool answered = RequestAndWait(
          UWM_MODBUS_READ_REGS, [this] { return m_master->ReadHoldingRegisters(kApplicationSlave, kChipInfoRegister, 1); });
      if (answered) {
        m_meterMisses = 0;
        m_meterLevel = static_cast<WORD>(m_meterLevel + m_meterDelta);
        if (m_meterLevel >= 10000) m_meterDelta = -500;
        if (m_meterLevel == 0) m_meterDelta = 500;
        ReportStatus("Downloaded successfully, please change to a new meter!", m_meterLevel);
        return;
      }
      if (++m_meterMisses > 10) m_step = 2;
      ReportStatus("In the meter change test..., test [" + Number(m_meterMisses) + "]...", m_meterMisses * 10);
      return;
    }
    default:
      m_command = IAP_CMD_CLOSE;
      Shared().statusCode = 4;
      ReportStatus("Program downloaded successfully...", kProgressHideBar);
      return;
  }
}

// ---- download ----

bool CIapSession::PrepareBuffer(std::uint64_t length, DWORD allocation) {
  const std::uint64_t imageLength = std::max<std::uint64_t>(length, 128);
  const std::uint64_t rounded = std::max<std::uint64_t>((length + 2 + 7) / 8 * 8, 128) + 8;
  if (rounded > 0xFFFFFFFFull) return false;
  const DWORD size = static_cast<DWORD>(rounded);
  // The rounded transfer of the paged devices may pass the buffer's own size: it is covered,
  // and whatever no image, stamp or fill pattern covers is 0.
  const DWORD allocated = std::max(size, allocation);
  m_buffer.reset();
  m_buffer = std::make_unique<BYTE[]>(allocated);
  m_bufferState = 1;
  m_bufferSize = size;
  m_allocated = allocated;
  m_imageLength = static_cast<DWORD>(imageLength);
  m_loadedLength = static_cast<DWORD>(length);
  for (DWORD i = size - 16; i < size; ++i) m_buffer[i] = static_cast<BYTE>(i * 25);
  return true;
}

bool CIapSession::DownloadFirmware(const char* port, const BYTE* image, DWORD length) {
  if (m_command.load() != IAP_CMD_IDLE || length == 0 || image == nullptr) return false;
  WORD chip[11];
  ChipInfo(chip);
  const bool paged = IsPagedServo(DeviceType(chip[kChipTypeWord]), chip[kChipVersion]);
  const std::uint64_t size = std::max<std::uint64_t>((length + 2ull + 7) / 8 * 8, 128) + 8;
  const DWORD allocation = paged ? RoundTo256(static_cast<DWORD>(std::min<std::uint64_t>(size, 0xFFFFFF00ull))) : 0;
  const std::uint64_t total = paged ? (size + 255) / 256 * 256 : size;
  if (!FitsFlash(length, static_cast<DWORD>(std::min<std::uint64_t>(total, 0xFFFFFFFFull)), 0)) return false;
  if (!PrepareBuffer(length, allocation)) return false;
  // Images reach the session as plain bytes: the store they come from unscrambles them.
  std::memcpy(m_buffer.get(), image, length);
  KeepPortName(port);
  m_startOffset = 0;
  m_transferTotal = paged ? RoundTo256(m_bufferSize) : m_bufferSize;
  m_stampImage = true;
  m_step = 0;
  ReportStatus("Initiate data write...", 0);
  m_command = IAP_CMD_DOWNLOAD;
  return true;
}

// Every road to the flash takes the same limit: what would be written past the largest flash
// the tool serves is refused before a byte goes out, as a HEX file spanning more is. An image
// written from offset 0 carries its check bytes and fill after it, and they count.
bool CIapSession::FitsFlash(DWORD imageLength, DWORD total, DWORD offset) {
  const std::uint64_t flash = LargestFlashBytes();
  if (std::uint64_t{offset} + total <= flash) return true;
  std::string text = "Image too large: " + Number(imageLength) + " bytes";
  if (total != imageLength) text += " (" + Number(total) + " with the bytes written after it)";
  ReportStatus(text + " from offset " + Number(offset) + " pass the end of the device's flash (" + Number(flash) +
                   " bytes)...",
               0);
  return false;
}

// The loader addresses flash by words, two bytes each: an odd offset has no word address, and
// the one below it would move the whole image a byte down.
bool CIapSession::EvenOffset(DWORD offset, const char* what) {
  if (offset % 2 == 0) return true;
  ReportStatus("Odd device offset " + Number(offset) + ": the loader " + what + " whole words from even offsets...", 0);
  return false;
}

DWORD CIapSession::ChunkLimit(bool writing) const {
  WORD chip[11];
  ChipInfo(chip);
  const int type = DeviceType(chip[kChipTypeWord]);
  if (IsSmallDevice(type) || (writing && IsPagedServo(type, chip[kChipVersion]))) return 128;
  return 200;
}

std::string CIapSession::ElapsedText() const {
  const DWORD elapsed = GetTickCount() - m_startTick;
  return Number(elapsed / 1000) + "." + Format("%03d", static_cast<int>(elapsed % 1000)) + "seconds!V" +
         Number(m_version);
}

// Steps 0 to 3 of the download and the read-out: the port opened at the loader's rate, then
// the chip information read. True once both are done (the step is then 4).
bool CIapSession::OpenAndIdentify() {
  switch (m_step) {
    case 0:
      m_startTick = GetTickCount();
      Arm(1);
      [[fallthrough]];
    case 1: {
      const WORD result = PortStep(false, Shared().iapBaudRate.load());
      if (result == kGiveUp) GiveUp(0, "Serial port open error...");
      if (result != 0) return false;
      m_step = 2;
      [[fallthrough]];
    }
    case 2:
      Arm(3);
      [[fallthrough]];
    case 3: {
      const WORD result = ReadChipInfoStep();
      if (result == kGiveUp) GiveUp(2, "Message reading timeout, please check the line connection...");
      if (result != 0) return false;
      m_step = 4;
      return true;
    }
    default:
      return true;
  }
}

// Steps 6 and 7: the transfer read back and compared. True once it all matched.
bool CIapSession::CheckTransfer(const char* failureText, const char* refusalText) {
  if (m_step == 6) Arm(7);
  const WORD result = VerifyBlockStep();
  if (result == kGiveUp) GiveUp(0, FailureText(failureText, refusalText).c_str());
  return result == 0;
}

void CIapSession::RunDownload() {
  if (m_step < 4 && !OpenAndIdentify()) return;
  switch (m_step) {
    case 4: {
      if (m_stampImage) StampFirmware();
      WORD chip[11];
      ChipInfo(chip);
      m_master->SetWordMask(chip[kChipTransformXor], chip[kChipTransformAdd]);
      CDownloadRecorder::Instance().SetHeader(chip[kChipTransformXor], chip[kChipTransformAdd], m_version,
                                              static_cast<BYTE>(chip[kChipTypeWord] & 0xFF));
      Arm(5);
      [[fallthrough]];
    }
    case 5: {
      const WORD result = WriteBlockStep();
      if (result == kGiveUp) {
        // A write that gave up left the device half-written: never the code of a finished
        // download, which the mass-production cycle takes as done.
        GiveUp(0, FailureText("Data download timeout...", "Data download refused by the device").c_str());
        Shared().statusCode = kStatusDownloadFailed;
        return;
      }
      if (result != 0) {
        Shared().statusCode = 6;
        return;
      }
      const bool massProduction = Shared().massProduction.load() != 0;
      CDownloadRecorder::Instance().Save();
      if (massProduction) break;
      m_step = 6;
      [[fallthrough]];
    }
    case 6:
    case 7:
      if (!CheckTransfer("Data checking error...", "Data checking refused by the device")) return;
      break;
    default:
      return;
  }
  const std::string text = "IAP firmware burned successfully in " + ElapsedText();
  ReportStatus(text, 0);
  Succeed(text);
  Shared().statusCode = 2;
  PlaySuccessSound();
}

WORD CIapSession::ReadChipInfoStep() {
  if (m_freshStart != 0) {
    m_counter = 1;
    m_freshStart = 0;
    ReportStatus("Read chip information...", 0);
  }
  const bool read = RequestAndWait(UWM_MODBUS_READ_REGS, [this] {
    return m_master->ReadHoldingRegisters(kLoaderSlave, kChipInfoRegister, kChipInfoCount);
  });
  if (read) {
    const WORD* words = m_master->DataWords();
    m_version = words[kChipVersion];
    m_board = words[kChipBoard];
    ReportStatus("Message reading complete...", 0);
    std::lock_guard lock(m_chipLock);
    std::copy(words, words + kChipInfoCount, m_chip);
    return 0;
  }
  ReportAttempt("Failed to read information. Retrying [", m_counter, "] times....");
  return ++m_counter;
}

void CIapSession::StampFirmware() {
  WORD chip[11];
  ChipInfo(chip);
  const WORD tick = static_cast<WORD>(GetTickCount() & 0xFFFF);
  if (!StampFirmwareImage(m_buffer.get(), m_allocated, m_imageLength, chip, Shared().stampingSelector.load(), tick))
    return;
  m_startOffset = 0;
  ReportStatus("Firmware data conversion...", TransferProgress());
}

// The three chunked steps (write, verify, read-out) open each pass the same way: a fresh start
// resets the attempt counter and the position, the end of the transfer hides the bar, and each
// chunk shows how far the transfer is.
DWORD CIapSession::NextChunk(const ChunkTexts& texts, bool large) {
  if (m_freshStart != 0) {
    m_counter = 1;
    m_position = 0;
    m_freshStart = 0;
    ReportStatus(texts.start, kProgressShowBar);
  }
  if (m_position >= m_transferTotal) {
    ReportStatus(texts.done, kProgressHideBar);
    return 0;
  }
  ReportStatus(texts.busy + Format("%6d/", static_cast<int>(m_position)) +
                   Format("%6d", static_cast<int>(m_imageLength)),
               TransferProgress());
  return std::min(m_transferTotal - m_position, ChunkLimit(large));
}

bool CIapSession::ReadChunk(DWORD chunk) {
  const DWORD device = m_startOffset + m_position;
  return RequestAndWait(UWM_MODBUS_IAP_READ, [&] {
    return m_master->IapRead(kLoaderSlave, device / 2, static_cast<int>(WordsOf(chunk)));
  });
}

WORD CIapSession::ChunkDone(DWORD chunk) {
  m_position += chunk;
  m_counter = 1;
  return m_counter;
}

WORD CIapSession::ChunkFailed(const char* retryText) {
  // Asking again for what the loader refused gets the same answer: the step ends here, and
  // its closing text names the refusal.
  if (FinalRefusal(m_refusal)) return m_counter = kGiveUp;
  ReportAttempt(retryText, m_counter);
  return ++m_counter;
}

std::string CIapSession::FailureText(const char* failureText, const char* refusalText) const {
  if (!FinalRefusal(m_refusal)) return failureText;
  return std::string(refusalText) + " (Modbus exception " + Format("%02X", m_refusal) + ": " +
         ModbusExceptionName(m_refusal) + ")...";
}

bool CIapSession::ReadFlashByte(DWORD device, BYTE& value) {
  const bool read = RequestAndWait(UWM_MODBUS_IAP_READ, [&] { return m_master->IapRead(kLoaderSlave, device / 2, 1); });
  if (read) value = ByteOfWords(m_master->DataWords(), device % 2);
  return read;
}

WORD CIapSession::WriteBlockStep() {
  const DWORD chunk = NextChunk({"IAP write startup...", "IAP write complete...", "IAP Writting..."}, true);
  if (chunk == 0) return 0;
  const DWORD device = m_startOffset + m_position;
  m_master->SetLongWait(LoaderErasesBefore(m_version, device) ? 1 : 0);
  WORD words[100];
  const DWORD count = WordsOf(chunk);
  for (DWORD i = 0; i < count; ++i) words[i] = LowFirstWord(m_buffer.get() + m_position + 2 * i);
  // The loader writes whole words: the last word of an odd-length image carries the byte that
  // follows the image in flash as it is, so that nothing past the image changes.
  if (chunk % 2 != 0) {
    BYTE after = 0;
    if (!ReadFlashByte(device + chunk, after)) return ChunkFailed("IAP write failed, retrying [");
    words[count - 1] = static_cast<WORD>((words[count - 1] & 0x00FF) | (after << 8));
  }
  const bool written = RequestAndWait(UWM_MODBUS_IAP_WRITE, [&] {
    return m_master->IapWrite(kLoaderSlave, device / 2, static_cast<int>(count), words);
  });
  return written ? ChunkDone(chunk) : ChunkFailed("IAP write failed, retrying [");
}

WORD CIapSession::VerifyBlockStep() {
  const DWORD chunk =
      NextChunk({"IAP calibration startup...", "IAP calibration is correct...", "IAP calibrating..."}, false);
  if (chunk == 0) return 0;
  // A verify read that got no reply is tried again without a retry line of its own.
  if (!ReadChunk(chunk)) return FinalRefusal(m_refusal) ? (m_counter = kGiveUp) : ++m_counter;
  const WORD* words = m_master->DataWords();
  bool same = true;
  for (DWORD i = 0; i < chunk && same; ++i) same = ByteOfWords(words, i) == m_buffer[m_position + i];
  return same ? ChunkDone(chunk) : ChunkFailed("IAP check error, retrying [");
}

void CIapSession::PlaySuccessSound() {
  constexpr int kSuccessSound = 130;
  PlaySoundA(MAKEINTRESOURCE(kSuccessSound), nullptr, SND_RESOURCE | SND_ASYNC | SND_NODEFAULT);
}

// ---- file mode and read-out ----

namespace {

// The whole file, or false when it cannot be read or would not fit the tool's 32-bit sizes.
bool ReadWholeFile(const char* path, std::vector<BYTE>& bytes) {
  if (path == nullptr) return false;
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  bool read = false;
  if (std::fseek(file, 0, SEEK_END) == 0) {
    const long size = std::ftell(file);
    // A buffer of the file's size plus its fill must still be counted in 32 bits.
    if (size >= 0 && static_cast<std::uint64_t>(size) < 0xFFFFFF00ull && std::fseek(file, 0, SEEK_SET) == 0) {
      bytes.resize(static_cast<size_t>(size));
      read = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
  }
  std::fclose(file);
  return read;
}

constexpr DWORD kSmallDeviceFlashBase = 0x8800;
constexpr DWORD kFlashBase = 0x8001000;

}  // namespace

DWORD CIapSession::FlashOrigin() const { return IsSmallDevice(ChipType()) ? kSmallDeviceFlashBase : kFlashBase; }

bool CIapSession::LoadBinaryFile(const char* path, DWORD& length) {
  if (m_command.load() != IAP_CMD_IDLE) return false;
  std::vector<BYTE> bytes;
  if (!ReadWholeFile(path, bytes) || !PrepareBuffer(bytes.size())) {
    ReportStatus("File not found!", 0);
    return false;
  }
  m_baseAddress = kRawFileBase;
  if (!bytes.empty()) std::memcpy(m_buffer.get(), bytes.data(), bytes.size());
  ShowHexDump(m_buffer.get(), m_imageLength);
  length = m_imageLength;
  ReportStatus("File opened successfully, size: " + Number(m_imageLength) + " bytes", 0);
  return true;
}

bool CIapSession::LoadFirmwareFile(const char* path, DWORD& length) {
  if (m_command.load() != IAP_CMD_IDLE) return false;
  std::vector<BYTE> text;
  HexImage image;
  // Refused by its size before a byte of it is read, as the converter would refuse its text.
  struct stat status {};
  if (path != nullptr && ::stat(path, &status) == 0 && S_ISREG(status.st_mode) &&
      !CHexConverter::TextSizeTaken(static_cast<unsigned long long>(status.st_size), image)) {
    ReportStatus("HEX file too large: " + image.failure, 0);
    return false;
  }
  if (!ReadWholeFile(path, text)) {
    ReportStatus("File not found!", 0);
    return false;
  }
  if (text.empty()) image.failure = "the file is empty";
  // A refused conversion has no image to write: the loaded buffer stays as it was, and no
  // download of zeros can follow.
  if (text.empty() || !CHexConverter::Convert(reinterpret_cast<const char*>(text.data()), text.size(), image)) {
    ReportStatus((image.tooLarge ? "HEX file too large: " : "Not a valid HEX file: ") + image.failure, 0);
    return false;
  }
  const DWORD base = image.base;
  const DWORD converted = static_cast<DWORD>(image.bytes.size());
  const DWORD origin = FlashOrigin();
  Post(Report{Report::kAddress, base > origin ? Number(base - origin) : "0", 0});
  if (!PrepareBuffer(converted)) {
    ReportStatus("File not found!", 0);
    return false;
  }
  m_baseAddress = base;
  std::memcpy(m_buffer.get(), image.bytes.data(), converted);
  ShowHexDump(m_buffer.get(), m_imageLength);
  length = m_imageLength;
  ReportStatus("File opened successfully, size: " + Number(m_imageLength) + " bytes", 0);
  return true;
}

bool CIapSession::StartFileDownload(const char* port, DWORD length, DWORD start) {
  if (m_command.load() != IAP_CMD_IDLE) return false;
  if (m_bufferState != 1) {
    ReportStatus(m_bufferState == 2 ? "Non-open files..." : "Unopened files...", 0);
    return false;
  }
  WORD chip[11];
  ChipInfo(chip);
  const bool paged = IsPagedServo(DeviceType(chip[kChipTypeWord]), chip[kChipVersion]);
  const bool placed = !paged && start > kRawFileBase;
  if (placed && !EvenOffset(start, "writes")) return false;
  // A file written at an offset is the file's own bytes and no more, whatever length was asked
  // for: the least image length and the fill after it would overwrite the flash that follows.
  const DWORD placedLength = std::min(length, m_loadedLength);
  if (placed && placedLength == 0) {
    ReportStatus("No bytes to write: the file is empty...", 0);
    return false;
  }
  if (!FitsFlash(placed ? placedLength : m_imageLength,
                 placed ? placedLength : paged ? RoundTo256(m_bufferSize) : m_bufferSize, placed ? start : 0))
    return false;
  KeepPortName(port);
  if (paged) {
    m_startOffset = 0;
    m_transferTotal = RoundTo256(m_bufferSize);
    if (m_transferTotal > m_allocated) {
      auto grown = std::make_unique<BYTE[]>(m_transferTotal);
      std::memcpy(grown.get(), m_buffer.get(), m_allocated);
      m_buffer = std::move(grown);
      m_allocated = m_transferTotal;
    }
  } else if (placed) {
    m_startOffset = start;
    m_transferTotal = placedLength;
  } else {
    m_startOffset = 0;
    m_transferTotal = m_bufferSize;
  }
  // Stamping moves the image to the flash's start: only an image that goes there is stamped.
  m_stampImage = !placed;
  m_imageLength = placed ? placedLength : length;
  m_step = 0;
  ReportStatus("Initiate data write...", 0);
  m_command = IAP_CMD_DOWNLOAD;
  return true;
}

bool CIapSession::StartReadOut(const char* port, DWORD length, DWORD start) {
  if (m_command.load() != IAP_CMD_IDLE) return false;
  if (!EvenOffset(start, "reads")) return false;
  KeepPortName(port);
  m_startOffset = start;
  m_transferTotal = length;
  m_imageLength = length;
  m_step = 0;
  ReportStatus("Initiate data readout...", 0);
  m_command = IAP_CMD_READ_OUT;
  return true;
}

void CIapSession::RunReadOut() {
  if (m_step < 4 && !OpenAndIdentify()) return;
  switch (m_step) {
    case 4: {
      m_buffer = std::make_unique<BYTE[]>(m_imageLength);
      m_bufferState = 2;
      m_bufferSize = m_imageLength;
      m_allocated = m_imageLength;
      WORD chip[11];
      ChipInfo(chip);
      // The loader sends every word transformed, wherever it lies: the read-out undoes the same
      // pair the write applied, so what was written reads back as it was.
      m_master->SetWordMask(chip[kChipTransformXor], chip[kChipTransformAdd]);
      Arm(5);
      [[fallthrough]];
    }
    case 5: {
      const WORD result = ReadBlockStep();
      if (result == kGiveUp) return GiveUp(0, FailureText("Data read timeout...", "Data read refused by the device").c_str());
      if (result != 0) return;
      m_step = 6;
      [[fallthrough]];
    }
    case 6:
    case 7:
      if (!CheckTransfer("Data validation error...", "Data validation refused by the device")) return;
      break;
    default:
      return;
  }
  const std::string text = "IAP data read successfully in " + ElapsedText();
  ReportStatus(text, 0);
  Succeed(text);
  ShowHexDump(m_buffer.get(), m_imageLength);
  Shared().statusCode = 5;
}

WORD CIapSession::ReadBlockStep() {
  const DWORD chunk = NextChunk({"IAP read startup...", "IAP read complete...", "IAP reading..."}, true);
  if (chunk == 0) return 0;
  if (!ReadChunk(chunk)) return ChunkFailed("IAP read failed, retrying [");
  const WORD* words = m_master->DataWords();
  for (DWORD i = 0; i < chunk; ++i) m_buffer[m_position + i] = ByteOfWords(words, i);
  return ChunkDone(chunk);
}

void CIapSession::ShowHexDump(const BYTE* bytes, DWORD count) {
  if (m_log == nullptr) return;
  std::string text;
  char piece[16];
  for (DWORD i = 0; i < count; ++i) {
    if (i % 16 == 0) {
      if (i > 0) text += " ->[" + Number(i) + "]\r\n";
      std::snprintf(piece, sizeof piece, "%X", static_cast<unsigned>(i + m_baseAddress));
      const std::string address = piece;
      text += std::string("0x00000000").substr(0, address.size() < 10 ? 10 - address.size() : 0) + address + ": ";
    }
    std::snprintf(piece, sizeof piece, "%02X ", bytes[i]);
    text += piece;
  }
  if (count % 16 != 0) text.append(3 * (16 - count % 16), ' ');
  text += " ->[" + Number(count) + "]";
  Post(Report{Report::kLog, std::move(text), 0});
}

}  // namespace ivrana
