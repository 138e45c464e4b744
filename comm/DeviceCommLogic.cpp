/*
 * Turns a posted command into a table of steps, runs the table on the worker and carries out the
 * exchanges the steps ask for. Process clears the table, lets the subclass fill it through AddStep
 * and hands it to RunSteps, where each step may jump, fail or end the run. OpenStep obtains and
 * opens the driver, Transact and SendKLNetCommand talk through it, and CloseStep gives it back, so
 * an exchange needs an earlier open. The two stop flags are atomic; the data pointer and the two
 * arguments are single slots that a later start overwrites.
 */
#include "comm/DeviceCommLogic.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstring>

#include "comm/SystemCommDevMG.h"
#include "comm/drivers/DriveInterface.h"
#include "platform/win/Clock.h"
#include "platform/win/SystemTime.h"

namespace {

constexpr DWORD kMinBudgetMs = 200;
constexpr DWORD kMaxBudgetMs = 1000;
constexpr DWORD kCompleteBudgetMs = 300;
// Bytes that may precede a reply's station and function and still be looked through.
constexpr int kHeldBeforeSearch = 3;
constexpr int kRelayTries = 3;

// Monotonic time keeps a change of the system clock from stretching or cutting a reply's budget.
ULONGLONG NowMs() { return platform::MonotonicNanoseconds() / 1000000ULL; }

// The request's arrays must come from new[] and its counter from plain new when ownsBuffers is
// set. Clearing the pointers and the flag makes a second call do nothing.
void ReleaseOwnedBuffers(tagModbusRequest& request) {
  if (request.ownsBuffers == 0) return;
  delete[] request.writeData;
  delete[] request.readDestination;
  delete request.successCounter;
  request.writeData = nullptr;
  request.readDestination = nullptr;
  request.successCounter = nullptr;
  request.ownsBuffers = 0;
}

// Only the first two bytes count, in either case, so "OK" with anything behind it passes. A length
// below 2, including a negative read result, fails before the buffer is looked at.
bool IsOk(const BYTE* answer, int length) {
  return length >= 2 && (answer[0] == 'o' || answer[0] == 'O') && (answer[1] == 'k' || answer[1] == 'K');
}

}  // namespace

CDeviceCommLogic::CDeviceCommLogic(DWORD ownerThreadId, CWnd* notifyWindow)
    : CThreadBase(ownerThreadId, notifyWindow),
      m_channels(&CSystemCommDevMG::GetInstance()) {}

CDeviceCommLogic::~CDeviceCommLogic() {
  // No command may run while the driver goes away.
  StopWorker();
  ReleasePrivateDriver();
}

void CDeviceCommLogic::ReleasePrivateDriver() {
  // A borrowed driver belongs to the channel manager and is never given back as one's own.
  if (!m_privateDriver || m_driver == nullptr) return;
  m_driver->Close();
  m_channels->ReleaseDriver(m_driver);
  m_driver = nullptr;
  m_privateDriver = false;
}

void CDeviceCommLogic::SetDeviceName(LPCSTR name) { m_deviceName = name != nullptr ? name : ""; }

void CDeviceCommLogic::SetTarget(DWORD address, WORD port) {
  m_hasTarget = true;
  m_ipAddress = address;
  m_tcpPort = port;
}

void CDeviceCommLogic::SetChannelManager(CSystemCommDevMG* manager) {
  m_channels = manager != nullptr ? manager : &CSystemCommDevMG::GetInstance();
}

// Only the pointer is kept, not the bytes, so the caller's buffer must stay alive and unchanged
// until the command has finished with it.
BOOL CDeviceCommLogic::StoreAndPost(UINT message, const BYTE* data, DWORD length) {
  SetCommandData(data, length);
  return PostCommand(message, 0, 0);
}

BOOL CDeviceCommLogic::StartCommand(int first, int second) {
  m_commandArgs[0] = first;
  m_commandArgs[1] = second;
  return PostCommand(UWM_COMM_COMMAND, 0, 0);
}

BOOL CDeviceCommLogic::StartTransfer(const BYTE* data, DWORD length) {
  return StoreAndPost(UWM_COMM_TRANSFER, data, length);
}

BOOL CDeviceCommLogic::StartDownload(const BYTE* data, DWORD length, int remote) {
  return StoreAndPost(remote != 0 ? UWM_COMM_REMOTE_DOWNLOAD : UWM_COMM_DOWNLOAD, data, length);
}

BOOL CDeviceCommLogic::StartPlcBinDownload(const BYTE* data, DWORD length) {
  return StoreAndPost(UWM_COMM_PLCBIN, data, length);
}

BOOL CDeviceCommLogic::StartCyclic(const BYTE* data, DWORD length) {
  // Clears an earlier StopCyclic before posting; otherwise the first cycle would see the old stop
  // and build the stop steps.
  m_stopFlag = 0;
  return StoreAndPost(UWM_COMM_CYCLIC, data, length);
}

void CDeviceCommLogic::StopCyclic() { m_stopFlag = 1; }

bool CDeviceCommLogic::OnStepFailed(int&, int&) { return false; }

void CDeviceCommLogic::ClearSteps() {
  std::fill(std::begin(m_steps), std::end(m_steps), nullptr);
  m_stepCount = 0;
}

int CDeviceCommLogic::AddStep(CommStep step) {
  if (m_stepCount >= kMaxSteps) return 0;
  m_steps[m_stepCount++] = step;
  return 1;
}

int CDeviceCommLogic::Process(UINT message, WPARAM, LPARAM, int& report) {
  ClearSteps();
  // A stop request counts only for the command it interrupts; one made before this point is
  // dropped.
  m_stopRequested = false;
  const bool cyclic = message == UWM_COMM_CYCLIC;
  // The cycle that sees the stop flag ends the repetition silently.
  const bool cycleStopped = cyclic && m_stopFlag != 0;
  switch (message) {
    case UWM_COMM_COMMAND: BuildCommandSteps(); break;
    case UWM_COMM_TRANSFER: BuildTransferSteps(); break;
    case UWM_COMM_DOWNLOAD: BuildDownloadSteps(); break;
    case UWM_COMM_PLCBIN: BuildPlcBinSteps(); break;
    case UWM_COMM_REMOTE_DOWNLOAD: BuildRemoteDownloadSteps(); break;
    case UWM_COMM_CYCLIC:
      if (cycleStopped) {
        BuildCyclicStopSteps();
      } else {
        BuildCyclicSteps();
      }
      break;
    default: return 0;
  }
  report = cycleStopped ? 0 : 1;
  int result = kCommOk;
  // Result starts at 0 and is passed by reference, so a run that ends early without a code still
  // reports success.
  RunSteps(result);
  if (result != kCommOk) {
    // The command keeps the code of the step that failed.
    int scratch = kCommOk;
    int next = -1;
    OnStepFailed(scratch, next);
    CloseStep(*this, scratch, next);
  }
  // Polling repeats by posting itself again after each cycle, which lets other queued messages run
  // in between. A failed cycle is repeated too; a stop flag set during the cycle or the worker's
  // quit prevents the next post.
  if (cyclic && !cycleStopped && !IsStopping() && m_stopFlag == 0) PostCommand(UWM_COMM_CYCLIC, 0, 0);
  return result;
}

// Steps run by index, so one can go back to an earlier entry to form a loop. An empty entry is
// passed over, and an index at or past the count ends the run. The worker's quit leaves the result
// as it is, while a stop request sets 995 only if no step has stored a code yet.
void CDeviceCommLogic::RunSteps(int& result) {
  int index = 0;
  while (index >= 0 && index < m_stepCount) {
    if (IsStopping()) return;
    if (m_stopRequested) {
      if (result == kCommOk) result = kCommStopped;
      return;
    }
    CommStep step = m_steps[index];
    int next = -1;
    if (step != nullptr && !step(*this, result, next)) return;
    index = next >= 0 ? next : index + 1;
  }
}

bool CDeviceCommLogic::OpenStep(CDeviceCommLogic& logic, int& result, int&) {
  // A command that ended without its close step can leave a private driver behind; it is released
  // before m_driver is overwritten.
  logic.ReleasePrivateDriver();
  if (!logic.m_deviceName.IsEmpty()) {
    logic.m_driver = logic.m_channels->CreateDriver(logic.m_deviceName);
    logic.m_privateDriver = logic.m_driver != nullptr;
  } else {
    logic.m_driver = logic.m_channels->AcquireDriver();
  }
  DriveInterface* driver = logic.m_driver;
  if (driver == nullptr) {
    result = kCommOpenFailed;
    return false;
  }
  // The panel's address is the download settings' (the driver holds it) unless the caller
  // named one: a default of its own here would send every project to this machine.
  if (logic.m_hasTarget) driver->SetAddress(logic.m_ipAddress, static_cast<WORD>(logic.m_tcpPort));
  logic.m_readTimeout = driver->GetType() == kDriveModbusTcp ? kTcpReadTimeoutMs : kReadTimeoutMs;
  // On failure the driver stays in m_driver, and the CloseStep that Process runs after an error
  // gives it back.
  if (driver->Open() != 1) {
    result = kCommOpenFailed;
    return false;
  }
  return true;
}

bool CDeviceCommLogic::CloseStep(CDeviceCommLogic& logic, int& result, int&) {
  if (logic.m_driver == nullptr) {
    result = kCommCloseWithoutDriver;
    return false;
  }
  if (logic.m_privateDriver) {
    logic.ReleasePrivateDriver();
    return true;
  }
  logic.m_channels->ReleaseCurrent();
  logic.m_driver->Close();
  return true;
}

DWORD CDeviceCommLogic::ReplyBudgetMs(int requestLength, int expectedLength, bool enoughHeld, bool relay) {
  if (relay) return kRelayWaitMs;
  if (enoughHeld) return kCompleteBudgetMs;
  // For example, 8 bytes out and 205 expected give 213 * 15000 / 9600 = 332 ms, used as it is; 8
  // and 7 give 23 ms, raised to 200.
  const DWORD budget = static_cast<DWORD>(requestLength + expectedLength) * 15000u / 9600u;
  return std::clamp(budget, kMinBudgetMs, kMaxBudgetMs);
}

bool CDeviceCommLogic::CollectReply(tagModbusRequest& request, BYTE station, BYTE function, int& held) {
  const bool relay = m_driver->GetType() == kDriveKLNet;
  const int expected = request.expectedLength;
  const ULONGLONG start = NowMs();
  bool found = false;
  for (;;) {
    const int got = m_driver->Read(m_readBuffer, kReadChunk, static_cast<int>(m_readTimeout));
    // Bytes past the frame buffer are dropped.
    const int kept = std::clamp(got, 0, kModbusFrameSize - held);
    std::memcpy(request.frame + held, m_readBuffer, static_cast<std::size_t>(kept));
    held += kept;
    // Drops leading bytes one at a time until station and function stand at the front. With
    // station 1 and function 3, the bytes 00 01 03 02 lose the 00; three remain, so the match
    // waits for the next read.
    while (!found && held > kHeldBeforeSearch) {
      if (request.frame[0] == station && request.frame[1] == function) {
        found = true;
        break;
      }
      std::memmove(request.frame, request.frame + 1, static_cast<std::size_t>(held - 1));
      --held;
    }
    const bool complete = found && held >= expected;
    const ULONGLONG elapsed = NowMs() - start;
    request.elapsed = static_cast<DWORD>(elapsed);
    // Running out of time with the start found but the reply short also returns true, so the
    // caller has to compare the held count itself.
    if (complete || elapsed > ReplyBudgetMs(request.requestLength, expected, held >= expected, relay)) return found;
    // The pause waits for the next bytes rather than sleeping blindly; the budget stays.
    if (got <= 0) m_driver->WaitForData(1);
  }
}

int CDeviceCommLogic::Transact(tagModbusRequest& request) {
  int result = kCommOk;
  if (m_driver == nullptr) {
    result = kCommNoDriver;
  } else if (request.requestLength == 0) {
    result = kCommRefused;
  } else {
    // Taken before the exchange because the reply is collected into the same frame and overwrites
    // the request.
    const BYTE station = request.frame[0];
    const BYTE function = request.frame[1];
    const DWORD firstWait = m_driver->GetType() == kDriveKLNet ? kRelayWaitMs : kFirstWaitMs;
    const int expected = request.expectedLength;
    // Bytes left from an earlier exchange would otherwise be taken for this reply.
    m_driver->Purge();
    if (m_driver->Write(request.frame, request.requestLength, static_cast<int>(m_readTimeout)) != request.requestLength) {
      result = kCommRefused;
    } else if (m_driver->WaitForData(firstWait) != 1) {
      m_driver->Purge();
      result = kCommNothingArrived;
    } else {
      int held = 0;
      const bool found = CollectReply(request, station, function, held);
      m_driver->Purge();
      // The field is one byte wide, so larger counts are stored as 255.
      request.receivedLength = static_cast<BYTE>(std::min(held, 255));
      if (held == 0 || !found || held < expected) {
        result = kCommNoReply;
      } else if (!ModbusCheckCrc(request.frame, expected)) {
        result = kCommBadCrc;
      } else {
        ModbusParseReply(request);
      }
    }
  }
  // Runs on success and on every failure, so a retry must build the frame again, and buffers the
  // request owned are gone when this returns.
  std::memset(request.frame, 0, sizeof request.frame);
  ReleaseOwnedBuffers(request);
  return result;
}

int CDeviceCommLogic::SendKLNetCommand(const BYTE* bytes, int size, BYTE frameSlotSize, BYTE trailerSize) {
  if (m_driver == nullptr || m_driver->GetType() != kDriveKLNet) return kCommNoDriver;
  int result = kCommNoReply;
  // Each failure sends the whole block again, up to three times, and the code of the last try is
  // what the caller gets.
  for (int attempt = 0; attempt < kRelayTries; ++attempt) {
    m_driver->Purge();
    if (m_driver->WriteCommand(bytes, size, frameSlotSize, trailerSize, static_cast<int>(m_readTimeout)) != size) {
      result = kCommRefused;
      continue;
    }
    if (m_driver->WaitForData(kRelayWaitMs) != 1) {
      result = kCommNothingArrived;
      continue;
    }
    const int got = m_driver->Read(m_readBuffer, kReadChunk, static_cast<int>(m_readTimeout));
    if (IsOk(m_readBuffer, got)) {
      result = kCommOk;
      break;
    }
    result = kCommNoReply;
  }
  m_driver->Purge();
  return result;
}
