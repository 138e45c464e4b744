/*
 * Turns register, flash-loader, poll and raw calls into transactions run one by one on a worker
 * thread, and reports how each ended through a posted message. The calling side claims the master,
 * fills the shared request buffer and posts a number; the worker exchanges bytes with the chosen
 * transport, checks the reply and stores the decoded words. The buffers have no lock: what keeps
 * the two threads apart is the ready flag, cleared before a frame is built and set again before
 * the completion goes out. Select a transport first, then set the line, then open, and read
 * results after the completion.
 */
#include "ivrana/Modbus.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "ivrana/DownloadRecorder.h"
#include "ivrana/DriveInterface.h"
#include "ivrana/KlHidDrive.h"
#include "ivrana/ModbusCrc.h"
#include "ivrana/SerialComm.h"
#include "platform/ui/Message.h"
#include "platform/ui/Window.h"
#include "platform/win/Clock.h"
#include "platform/win/Event.h"
#include "platform/win/FileApi.h"
#include "platform/win/LastError.h"
#include "platform/win/SystemTime.h"
#include "platform/win/Thread.h"
#include "platform/win/Wait.h"

namespace ivrana {

namespace {

// The attempts follow one another without a pause, so this bounds a failing post by count, not by
// time.
constexpr int kModbusPostAttempts = 2002;
constexpr int kSendAttempts = 3;
// Exclusive: 126 words is the longest IAP read, with a reply of 2 × 126 + 9 = 261 bytes.
constexpr int kIapReadCountLimit = 127;
// The largest count whose frame fits the request area: 2 × 195 + 11 = 401 of 402 bytes, where 196
// words would need 403.
constexpr int kIapWriteMaxWords = 195;
// The head is two bytes shorter than that of an IAP write, so one more word fits: 2 × 196 + 9 =
// 401 bytes.
constexpr int kWriteRegsMaxWords = 196;
// Covers the longest IAP reply (261 bytes) and stays inside the 400-byte reply area.
constexpr int kIapReadClearBytes = 320;
// Silence limits of a serial reply, in units of 10 µs.
constexpr ULONGLONG kLongWaitUnits = 200000;
constexpr ULONGLONG kShortestEndUnits = 300;
// Silence limit of a USB reply, in units of 100 µs.
constexpr ULONGLONG kUsbSilenceUnits = 20000;

// An exception reply: the station, the function with its high bit set, the code, the CRC.
constexpr int kExceptionReplyLength = 5;
constexpr BYTE kExceptionBit = 0x80;

// Takes bits 8 to 15 only, so the upper half of a DWORD must be shifted down first: for 0x12345678
// High gives 0x56, and High(value >> 16) gives 0x12.
BYTE High(DWORD value) { return static_cast<BYTE>((value >> 8) & 0xFF); }
BYTE Low(DWORD value) { return static_cast<BYTE>(value & 0xFF); }

}  // namespace

// Returns string literals, so the caller frees nothing and may keep the pointer. Codes without a
// case, such as 7 and 9, get the default text.
const char* ModbusExceptionName(BYTE code) {
  switch (code) {
    case 1: return "illegal function";
    case 2: return "illegal data address";
    case 3: return "illegal data value";
    case 4: return "device failure";
    case 5: return "acknowledge";
    case 6: return "device busy";
    case 8: return "memory parity error";
    case 10: return "gateway path unavailable";
    case 11: return "gateway target failed to respond";
    default: return "unknown exception";
  }
}

CModbus::CModbus(DWORD ownerThreadId) : m_ownerThreadId(ownerThreadId) { StartWorker(); }

CModbus::CModbus(HWND ownerWindow) : m_ownerWindow(ownerWindow), m_notifyMode(1) { StartWorker(); }

// The buffers and both events must exist before the thread starts, because the worker signals
// m_workerStarted at once and uses the buffers from its first request on. If the thread cannot be
// created m_worker stays null, and the destructor then skips the quit and the waits.
void CModbus::StartWorker() {
  m_reply = std::make_unique<BYTE[]>(kReplyAreaSize);
  m_request = std::make_unique<BYTE[]>(kRequestAreaSize);
  m_rawSend = std::make_unique<BYTE[]>(kRawAreaSize);
  m_rawReceive = std::make_unique<BYTE[]>(kRawAreaSize);
  SetDefaults();
  m_workerEnd = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  m_workerStarted = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  unsigned threadId = 0;
  m_worker = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &CModbus::WorkerEntry, this, 0, &threadId));
  m_workerThreadId = threadId;
  // Requests may be posted as soon as the constructor returns: the worker's queue must exist.
  if (m_worker != nullptr) WaitForSingleObject(m_workerStarted, kWorkerEndWaitMs);
}

CModbus::~CModbus() {
  if (m_worker != nullptr) {
    // A transaction under way ends at its next byte or silence check, so the worker reaches
    // the quit within one transport call instead of running out its own bound.
    m_ending = true;
    // Posted without a claim, so it works with the port closed or a request in flight; it queues
    // behind whatever was posted earlier.
    PostRequest(UWM_MODBUS_QUIT, 0, 0);
    if (WaitForSingleObject(m_workerEnd, kWorkerEndWaitMs) != WAIT_OBJECT_0)
      std::fprintf(stderr, "ivrana: the Modbus worker did not end within %lu ms; waiting for it\n",
                   static_cast<unsigned long>(kWorkerEndWaitMs));
    // Until it has returned the worker reads this object's buffers, so it is never left
    // behind: each of its transport calls is bounded, so it does end.
    WaitForSingleObject(m_worker, INFINITE);
    CloseHandle(m_worker);
  }
  if (m_workerEnd != nullptr) CloseHandle(m_workerEnd);
  if (m_workerStarted != nullptr) CloseHandle(m_workerStarted);
}

// Also drops the transports, so one has to be selected again before the next open. The word masks
// and the time-out keep their values.
void CModbus::SetDefaults() {
  m_portName = "COM1";
  m_baudRate = 9600;
  m_dataBits = 8;
  m_parity = 0;
  m_stopBits = 0;
  m_serial = nullptr;
  m_usb = nullptr;
  m_current = nullptr;
  RecomputeCharacterTime();
}

// The transport is borrowed: nothing here deletes it, so it must outlive its use by the worker.
// Clearing the other pointer means a later close reaches only the transport selected last; close
// the port before switching.
void CModbus::SelectTransport(DriveInterface* transport, BYTE usb) {
  if (usb != 0) {
    m_usb = transport;
    m_serial = nullptr;
  } else {
    m_serial = transport;
    m_usb = nullptr;
  }
  m_current = transport;
}

// Result in units of 10 µs, rounded down: start bit, data bits, optional parity bit, and one stop
// bit for setting 0 or two for any other. 8 data bits without parity at 9600 baud give 10 × 100000
// / 9600 = 104, about 1.04 ms. A zero baud rate gives 0 instead of a division by zero.
void CModbus::RecomputeCharacterTime() {
  const DWORD bits = static_cast<DWORD>(m_dataBits + 1 + (m_parity != 0 ? 1 : 0) + (m_stopBits == 0 ? 1 : 2));
  m_characterTime = m_baudRate == 0 ? 0 : bits * 100000 / m_baudRate;
}

void CModbus::SetLineParams(const char* portName, DWORD baudRate, int dataBits, int parity, int stopBits) {
  m_portName.assign(portName != nullptr ? portName : "");
  // Eight characters at most, so that the nine-byte copy below keeps its terminating zero.
  if (m_portName.size() > 8) m_portName.resize(8);
  m_baudRate = baudRate;
  m_dataBits = dataBits;
  m_parity = parity;
  m_stopBits = stopBits;
  RecomputeCharacterTime();
  // The settings are already stored at this point, but without a selected transport the port
  // number is passed to nobody; select the transport first.
  if (m_portName.rfind("COM", 0) != 0 || m_current == nullptr) return;
  char name[9] = {};
  std::memcpy(name, m_portName.data(), m_portName.size());
  const auto digit = [](char c) { return c >= '0' && c <= '9' ? c - '0' : 0; };
  int number = digit(name[3]);
  // A second digit counts only when a blank follows it: "COM12 " gives 12 and "COM7 " gives 7.
  if (name[4] != ' ' && name[5] == ' ') number = number * 10 + digit(name[4]);
  m_current->SetPortNumber(number, baudRate, dataBits, parity, stopBits, 0);
}

// The pair is read by IapWrite on the calling thread and by CheckIapRead on the worker, without a
// lock, so change it only while no request is in flight.
void CModbus::SetWordMask(WORD exclusiveOr, WORD addend) {
  m_maskXor = exclusiveOr;
  m_maskAdd = addend;
}

// Does nothing unless USB is selected and the transport really is a CKl_Hid_Drive.
void CModbus::SetDevicePath(const char* path) {
  if (!IsUsbSelected()) return;
  if (auto* hid = dynamic_cast<CKl_Hid_Drive*>(m_usb)) hid->SetDevicePath(path);
}

BOOL CModbus::PostRequest(UINT message, WPARAM wParam, LPARAM lParam) {
  BOOL posted = FALSE;
  for (int attempt = 0; attempt < kModbusPostAttempts && !posted; ++attempt)
    posted = PostThreadMessage(m_workerThreadId, message, wParam, lParam);
  return posted;
}

// Numbers run from 1 to 65535 and skip 0 on wrapping, which leaves 0 free to mean that nothing was
// posted. A failed post uses up a number but leaves m_lastPosted alone.
BOOL CModbus::PostNumbered(UINT message, WORD low, LPARAM lParam) {
  WORD number = ++m_requestCounter;
  if (number == 0) number = ++m_requestCounter;
  if (!PostRequest(message, MAKEWPARAM(low, number), lParam)) return FALSE;
  m_lastPosted = number;
  return TRUE;
}

// Needs no claim, since a claim demands an open port. True means that the request was queued;
// whether the port opened comes with the completion.
bool CModbus::Open() { return PostNumbered(UWM_MODBUS_OPEN, 0, 0) != FALSE; }

// Does not wait for the ready flag: a close posted during a transaction is handled after it.
bool CModbus::Close() {
  if (!m_open.load()) return false;
  return PostNumbered(UWM_MODBUS_CLOSE, 0, 0) != FALSE;
}

// Must succeed before a builder touches the request buffer, which the worker reads while a request
// is in flight. The test and the clearing are separate steps, so the builders belong on one
// thread.
bool CModbus::Claim() {
  if (!m_open.load() || m_ready.load() == 0) return false;
  m_ready = 0;
  return true;
}

// The request length already counts the two CRC bytes at the end of the frame. The expected length
// is stored before posting because the worker may start on the message immediately.
bool CModbus::PostBuilt(UINT message, int expected) {
  ModbusAppendCrc(m_request.get(), m_requestLength);
  m_expected = expected;
  if (PostNumbered(message, 0, 0)) return true;
  // Not posted: nothing is in flight, so the master stays ready.
  m_ready = 1;
  return false;
}

bool CModbus::ReadHoldingRegisters(BYTE slave, WORD reg, int count) {
  if (!Claim()) return false;
  const int n = count & 0xFF;
  BYTE* frame = m_request.get();
  frame[0] = slave;
  frame[1] = 0x03;
  frame[2] = High(reg);
  frame[3] = Low(reg);
  frame[4] = 0;
  frame[5] = static_cast<BYTE>(n);
  m_requestLength = 8;
  // Set before the post, as the worker uses it to check and decode the reply.
  m_expectedWords = n;
  // The reply is station, function, byte count, 2n data bytes and a two-byte CRC: 25 bytes for 10
  // registers.
  return PostBuilt(UWM_MODBUS_READ_REGS, 2 * n + 5);
}

// Functions 0x06 and 0x61 share this eight-byte frame, and the device is expected to echo it,
// hence the same length for the reply.
bool CModbus::BuildRegisterWrite(BYTE slave, BYTE function, WORD reg, WORD value) {
  if (!Claim()) return false;
  BYTE* frame = m_request.get();
  frame[0] = slave;
  frame[1] = function;
  frame[2] = High(reg);
  frame[3] = Low(reg);
  frame[4] = High(value);
  frame[5] = Low(value);
  m_requestLength = 8;
  return PostBuilt(UWM_MODBUS_WRITE_REG, 8);
}

bool CModbus::WriteSingleRegister(BYTE slave, WORD reg, WORD value) { return BuildRegisterWrite(slave, 0x06, reg, value); }

bool CModbus::WriteHmiSwitchRegister(BYTE slave, WORD reg, WORD value) {
  return BuildRegisterWrite(slave, 0x61, reg, value);
}

bool CModbus::WriteMultipleRegisters(BYTE slave, WORD reg, int count, const WORD* words) {
  const int n = count & 0xFF;
  // Arguments are checked before the claim; a refusal after it would leave the master busy with no
  // completion to free it.
  if (n > kWriteRegsMaxWords || (n > 0 && words == nullptr)) return false;
  if (!Claim()) return false;
  BYTE* frame = m_request.get();
  frame[0] = slave;
  frame[1] = 0x10;
  frame[2] = High(reg);
  frame[3] = Low(reg);
  frame[4] = 0;
  frame[5] = static_cast<BYTE>(n);
  frame[6] = static_cast<BYTE>(2 * n);
  BYTE plain[2 * kWriteRegsMaxWords];
  for (int i = 0; i < n; ++i) {
    frame[7 + 2 * i] = High(words[i]);
    frame[8 + 2 * i] = Low(words[i]);
    plain[2 * i] = Low(words[i]);
    plain[2 * i + 1] = High(words[i]);
  }
  // Taken over the words low byte first, while the frame carries them high byte first: 0x1234 goes
  // out as 12 34 but enters this CRC as 34 12. It is not sent, merely kept for PlainDataCrc.
  m_plainCrc = ModbusCrc16(plain, 2 * n);
  m_requestLength = 2 * n + 9;
  return PostBuilt(UWM_MODBUS_WRITE_REGS, 8);
}

// The head of an IAP request: the word address's low half first, then its high half, each
// high byte first; then the count.
static void PutIapHead(BYTE* frame, BYTE slave, BYTE function, DWORD wordAddress, int count) {
  // Word address 0x00012345 goes out as 23 45 00 01.
  frame[0] = slave;
  frame[1] = function;
  frame[2] = High(wordAddress);
  frame[3] = Low(wordAddress);
  frame[4] = High(wordAddress >> 16);
  frame[5] = Low(wordAddress >> 16);
  frame[6] = 0;
  frame[7] = static_cast<BYTE>(count);
}

bool CModbus::IapRead(BYTE slave, DWORD wordAddress, int count) {
  const int n = count & 0xFF;
  if (n >= kIapReadCountLimit) return false;
  if (!Claim()) return false;
  PutIapHead(m_request.get(), slave, 0x58, wordAddress, n);
  m_requestLength = 10;
  m_expectedWords = n;
  // Nine bytes surround the data: station, function, four address bytes, the byte count and the
  // CRC.
  return PostBuilt(UWM_MODBUS_IAP_READ, 2 * n + 9);
}

bool CModbus::IapWrite(BYTE slave, DWORD wordAddress, int count, const WORD* words) {
  const int n = count & 0xFF;
  if (n > kIapWriteMaxWords || (n > 0 && words == nullptr)) return false;
  if (!Claim()) return false;
  BYTE* frame = m_request.get();
  PutIapHead(frame, slave, 0x59, wordAddress, n);
  frame[8] = static_cast<BYTE>(2 * n);
  BYTE plain[2 * kIapWriteMaxWords];
  for (int i = 0; i < n; ++i) {
    // Add first, then exclusive-or, with the sum wrapping at 16 bits; CheckIapRead undoes this in
    // reverse order. With addend 0x0001 and mask 0x00FF, 0x1234 becomes 0x1235 and then 0x12CA,
    // sent low byte first as CA 12.
    const WORD sent = static_cast<WORD>(static_cast<WORD>(words[i] + m_maskAdd) ^ m_maskXor);
    frame[9 + 2 * i] = Low(sent);
    frame[10 + 2 * i] = High(sent);
    plain[2 * i] = Low(words[i]);
    plain[2 * i + 1] = High(words[i]);
  }
  // CRC of the words before masking. The device returns its own in the reply and CheckIapWrite
  // compares the two, which shows that it unmasked the data correctly.
  m_plainCrc = ModbusCrc16(plain, 2 * n);
  m_requestLength = 2 * n + 11;
  // Needed before PostBuilt does the same, so that the recorder receives the frame complete with
  // its CRC.
  ModbusAppendCrc(frame, m_requestLength);
  CDownloadRecorder::Instance().AppendFrame(1, frame, m_requestLength);
  return PostBuilt(UWM_MODBUS_IAP_WRITE, 10);
}

// Unlike the other register requests the frame is not built here: the parameters travel in the
// message and HandlePoll builds it on the worker. Register 0x0010 of slave 1 is packed as
// 0x00100001. The limit is (400 - 5) / 2 = 197 registers, a reply of 399 bytes.
bool CModbus::PostPoll(UINT message, BYTE slave, WORD reg, int count) {
  if (count < 1 || count > kPollMaxRegisters) return false;
  const int n = count;
  if (!Claim()) return false;
  const LPARAM where = static_cast<LPARAM>((static_cast<DWORD>(reg) << 16) | slave);
  if (PostNumbered(message, static_cast<WORD>(n), where)) return true;
  m_ready = 1;
  return false;
}

bool CModbus::PollInputRegisters(BYTE slave, WORD reg, int count) {
  return PostPoll(UWM_MODBUS_POLL_INPUTS, slave, reg, count);
}

bool CModbus::PollHoldingRegisters(BYTE slave, WORD reg, int count) {
  return PostPoll(UWM_MODBUS_POLL_HOLDING, slave, reg, count);
}

bool CModbus::RawWrite(const BYTE* bytes, int length) {
  if (bytes == nullptr || length <= 0 || length > kRawAreaSize) return false;
  if (!Claim()) return false;
  // Copied, so the caller may reuse its bytes as soon as this returns.
  std::memcpy(m_rawSend.get(), bytes, static_cast<std::size_t>(length));
  m_rawSendLength = length;
  if (PostNumbered(UWM_MODBUS_RAW_WRITE, 0, 0)) return true;
  m_ready = 1;
  return false;
}

bool CModbus::RawRead(int count) {
  if (count <= 0 || count > kRawAreaSize) return false;
  if (!Claim()) return false;
  if (PostNumbered(UWM_MODBUS_RAW_READ, 0, static_cast<LPARAM>(count))) return true;
  m_ready = 1;
  return false;
}

// Call it after the poll's completion, since the worker fills the array without a lock. A failed
// poll leaves the registers and the count of the last good one in place.
int CModbus::GetPolledRegisters(WORD* registers, int maximum) const {
  if (registers == nullptr) return 0;
  const int count = std::min({maximum, m_polledCount.load(), kPolledRegisterCount});
  if (count <= 0) return 0;
  std::memcpy(registers, m_polled, static_cast<std::size_t>(count) * sizeof(WORD));
  return count;
}

unsigned CModbus::WorkerEntry(void* self) {
  static_cast<CModbus*>(self)->WorkerLoop();
  return 0;
}

void CModbus::WorkerLoop() {
  MSG message{};
  // The first message call creates the thread's queue. Posts made before that would fail, so the
  // started event is set only afterwards.
  PeekMessage(&message, nullptr, 0, 0, PM_NOREMOVE);
  SetEvent(m_workerStarted);
  for (;;) {
    // WM_QUIT passes any range filter and makes GetMessage return 0; it is skipped like an error,
    // so the loop ends only when Handle returns false.
    if (GetMessage(&message, nullptr, UWM_MODBUS_FIRST, UWM_MODBUS_LAST) <= 0) continue;
    if (!Handle(message.message, message.wParam, message.lParam)) return;
  }
}

void CModbus::Complete(UINT message, WORD number, LPARAM result) {
  // With notification off a request still runs and the ready flag still returns, but the owner has
  // to watch IsReady instead of its queue.
  if (m_notifyOff.load() != 0) return;
  const WPARAM done = MAKEWPARAM(static_cast<WORD>(message), number);
  if (m_notifyMode == 1) {
    if (m_ownerWindow != nullptr && IsWindow(m_ownerWindow)) PostMessage(m_ownerWindow, UWM_MODBUS_DONE, done, result);
    return;
  }
  if (m_ownerThreadId != 0) PostThreadMessage(m_ownerThreadId, UWM_MODBUS_DONE, done, result);
}

// Runs on the worker and blocks it until the transaction ends, which is what keeps requests in
// posting order.
bool CModbus::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  int result = 0;
  switch (message) {
    case UWM_MODBUS_OPEN:
      result = HandleOpen();
      break;
    case UWM_MODBUS_CLOSE:
      HandleClose();
      result = static_cast<int>(lParam);
      break;
    case UWM_MODBUS_READ_REGS:
      result = CheckReadRegisters();
      break;
    case UWM_MODBUS_WRITE_REG:
    case UWM_MODBUS_WRITE_REGS:
      result = CheckWriteEcho(Transact(m_request.get(), m_requestLength, m_reply.get(), m_expected));
      break;
    case UWM_MODBUS_IAP_READ:
      // Wipes the previous reply, so that its bytes cannot be taken for flash contents.
      std::memset(m_reply.get(), 0, kIapReadClearBytes);
      result = CheckIapRead(Transact(m_request.get(), m_requestLength, m_reply.get(), m_expected));
      break;
    case UWM_MODBUS_IAP_WRITE:
      result = CheckIapWrite(Transact(m_request.get(), m_requestLength, m_reply.get(), m_expected));
      break;
    case UWM_MODBUS_POLL_INPUTS:
      result = HandlePoll(0x04, wParam, lParam);
      break;
    case UWM_MODBUS_POLL_HOLDING:
      result = HandlePoll(0x03, wParam, lParam);
      break;
    case UWM_MODBUS_RAW_WRITE:
      result = HandleRawWrite();
      break;
    case UWM_MODBUS_RAW_READ:
      result = HandleRawRead(lParam);
      break;
    default:
      // The quit message, and any other of the range, ends the worker.
      HandleClose();
      m_ready = 1;
      Complete(message, HIWORD(wParam), lParam);
      SetEvent(m_workerEnd);
      return false;
  }
  // Before the completion, so that an owner reacting to the message can build its next request at
  // once.
  m_ready = 1;
  Complete(message, HIWORD(wParam), result);
  return true;
}

int CModbus::HandleOpen() {
  if (m_current == nullptr) return 0;
  // Handing over the line settings here is why a change made by SetLineParams waits for the next
  // open.
  if (auto* serial = dynamic_cast<CSerialComm*>(m_serial)) serial->Configure(m_baudRate, m_dataBits, m_parity, m_stopBits, 0);
  if (!m_current->Open()) {
    const DWORD error = m_current->LastError();
    // A failed open is never reported as success, whatever the transport kept.
    return error != 0 ? static_cast<int>(error) : static_cast<int>(ERROR_GEN_FAILURE);
  }
  m_open = TRUE;
  m_ready = 1;
  return 0;
}

void CModbus::HandleClose() {
  if (m_serial != nullptr && m_serial->GetHandle() != nullptr) m_serial->Close();
  if (m_usb != nullptr) m_usb->Close();
  m_open = FALSE;
  m_ready = 0;
}

// Reverses the packing of PostPoll; the high word of wParam holds the request number and is masked
// away. The polled registers are replaced only after the reply has passed its checks.
int CModbus::HandlePoll(BYTE function, WPARAM wParam, LPARAM lParam) {
  const int n = static_cast<int>(wParam & 0xFF);
  const auto where = static_cast<DWORD>(lParam);
  BYTE* frame = m_request.get();
  frame[0] = Low(where);
  frame[1] = function;
  frame[2] = High(where >> 16);
  frame[3] = Low(where >> 16);
  frame[4] = 0;
  frame[5] = static_cast<BYTE>(n);
  m_requestLength = 8;
  m_expected = 2 * n + 5;
  ModbusAppendCrc(frame, m_requestLength);
  const int transaction = Transact(frame, m_requestLength, m_reply.get(), m_expected);
  if (transaction != kModbusOk) return transaction;
  if (!AnswersRead(n)) return kModbusShortReply;
  const BYTE* reply = m_reply.get();
  for (int i = 0; i < n; ++i) m_polled[i] = static_cast<WORD>((reply[3 + 2 * i] << 8) | reply[4 + 2 * i]);
  m_polledCount = n;
  return kModbusOk;
}

int CModbus::HandleRawWrite() {
  if (m_current == nullptr) return kModbusNotSent;
  // Unlike a request, the line is not purged first: a raw exchange may be reading what came.
  for (int attempt = 0; attempt < kSendAttempts; ++attempt)
    if (m_current->Write(m_rawSend.get(), m_rawSendLength, m_timeoutMs.load()) == m_rawSendLength) return kModbusOk;
  return kModbusNotSent;
}

int CModbus::HandleRawRead(LPARAM lParam) {
  m_rawCount = 0;
  const int wanted = static_cast<int>(std::clamp<LPARAM>(lParam, 0, kRawAreaSize));
  if (m_current == nullptr) return kModbusShortReply;
  const DWORD timeoutMs = m_timeoutMs.load();
  const ULONGLONG start = platform::MonotonicNanoseconds();
  const DWORD limitMs = TransactionLimitMs();
  ULONGLONG lastByte = start;
  int held = 0;
  BYTE chunk[kReceiveChunk];
  while (held < wanted && !TransactionOver(start, limitMs)) {
    const int got = m_current->Read(chunk, std::min(kReceiveChunk, wanted - held), timeoutMs);
    if (got > 0) {
      const int taken = std::min(got, wanted - held);
      std::memcpy(m_rawReceive.get() + held, chunk, static_cast<std::size_t>(taken));
      held += taken;
      // Updated with each chunk, so that after a short read GetRawCount tells how much of the raw
      // data is valid.
      m_rawCount = held;
      lastByte = platform::MonotonicNanoseconds();
      continue;
    }
    // Raw bytes have no frame to say when they end: T of silence does.
    if ((platform::MonotonicNanoseconds() - lastByte) / 1000000 > timeoutMs) break;
    m_current->WaitForData(1);
  }
  return held >= wanted ? kModbusOk : kModbusShortReply;
}

// Ten times T is the ceiling that Transact puts on a serial silence. With T = 120 ms the bound is
// 2 × 1200 + 120 = 2520 ms; on USB or with the long wait set, the 2000 ms silence gives 4120 ms.
DWORD CModbus::TransactionLimitMs() const {
  const DWORD timeoutMs = m_timeoutMs.load();
  DWORD longestSilenceMs = 10 * timeoutMs;
  if (IsUsbSelected())
    longestSilenceMs = kLongWaitMs;
  else if (m_longWait.load() != 0)
    longestSilenceMs = std::max(longestSilenceMs, kLongWaitMs);
  return 2 * longestSilenceMs + timeoutMs;
}

// With T = 120 ms on an ordinary serial line: 4 × 120 + 2520 + 1000 = 4000 ms.
DWORD CModbus::RequestLimitMs() const {
  constexpr DWORD kSpareMs = 1000;
  return (kSendAttempts + 1) * m_timeoutMs.load() + TransactionLimitMs() + kSpareMs;
}

// The ending flag is tested first, so destruction cuts a transaction short whatever time it has
// left.
bool CModbus::TransactionOver(ULONGLONG startNs, DWORD limitMs) const {
  if (m_ending.load()) return true;
  return (platform::MonotonicNanoseconds() - startNs) / 1000000 > limitMs;
}

int CModbus::CheckReadRegisters() {
  const int transaction = Transact(m_request.get(), m_requestLength, m_reply.get(), m_expected);
  if (transaction == kModbusRefused) return transaction;
  // Failures other than a refusal, such as a bad CRC or no data, are all reported as a short
  // reply.
  if (transaction != 0 || !AnswersRead(m_expectedWords)) return kModbusShortReply;
  const BYTE* reply = m_reply.get();
  for (int i = 0; i < m_expectedWords; ++i)
    m_dataWords[i] = static_cast<WORD>((reply[3 + 2 * i] << 8) | reply[4 + 2 * i]);
  return kModbusOk;
}

// A whole frame with a good check sum can still be another's: the reply to a read of `words`
// registers comes from the station asked, for the function asked, with their byte count.
bool CModbus::AnswersRead(int words) const {
  const BYTE* reply = m_reply.get();
  const BYTE* request = m_request.get();
  // The count is compared in its low eight bits: for 197 registers, 394 is matched as 138.
  return reply[0] == request[0] && reply[1] == request[1] && reply[2] == static_cast<BYTE>(2 * words);
}

// The first six bytes are station, function, register, and then the value or the register count,
// which a device repeats in its answer. On a mismatch kModbusNotSent replaces the transaction's
// own code.
int CModbus::CheckWriteEcho(int transaction) {
  if (transaction == kModbusRefused) return transaction;
  // The reply area is not cleared first: an identical earlier reply still there passes this
  // check and the transaction's own code is reported.
  if (std::memcmp(m_reply.get(), m_request.get(), 6) != 0) return kModbusNotSent;
  return transaction;
}

int CModbus::CheckIapRead(int transaction) {
  if (transaction == kModbusRefused) return transaction;
  const BYTE* reply = m_reply.get();
  // The answer must repeat station, function and all four address bytes, so data read from another
  // address is not accepted.
  if (transaction != 0 || std::memcmp(reply, m_request.get(), 6) != 0 ||
      reply[6] != static_cast<BYTE>(2 * m_expectedWords))
    return kModbusShortReply;
  for (int i = 0; i < m_expectedWords; ++i) {
    const WORD received = static_cast<WORD>(reply[7 + 2 * i] | (reply[8 + 2 * i] << 8));
    // Inverse of IapWrite: 0x12CA with mask 0x00FF and addend 0x0001 gives 0x1235 and then 0x1234.
    // The cast wraps a difference below zero back into 16 bits.
    m_dataWords[i] = static_cast<WORD>((received ^ m_maskXor) - m_maskAdd);
  }
  return kModbusOk;
}

int CModbus::CheckIapWrite(int transaction) {
  if (transaction == kModbusRefused) return transaction;
  const BYTE* reply = m_reply.get();
  if (transaction != 0 || std::memcmp(reply, m_request.get(), 6) != 0 ||
      static_cast<WORD>((reply[6] << 8) | reply[7]) != m_plainCrc)
    return kModbusShortReply;
  // Only a confirmed write gets its reply recorded; the request was recorded when it was built.
  CDownloadRecorder::Instance().AppendFrame(0, reply, 10);
  return kModbusOk;
}

// Sends, finds the start of the reply, then collects until the expected length, a silence limit or
// the overall bound. Call it on the worker, which owns the transport during a request. The reply
// buffer must hold kReplyAreaSize bytes, because reading is limited by that and not by the
// expected length.
int CModbus::Transact(const BYTE* request, int requestLength, BYTE* reply, int expected) {
  m_replyCount = 0;
  if (m_current == nullptr) return kModbusNotSent;
  const BYTE slave = request[0];
  const BYTE function = request[1];
  const DWORD timeoutMs = m_timeoutMs.load();
  bool sent = false;
  for (int attempt = 0; attempt < kSendAttempts && !sent; ++attempt) {
    // Discards late bytes of an earlier exchange, which could otherwise be read as the start of
    // this reply.
    m_current->Purge();
    sent = m_current->Write(request, requestLength, timeoutMs) == requestLength;
  }
  if (!sent) return kModbusNotSent;
  // The clock starts after the sends; RequestLimitMs allows for those separately.
  const ULONGLONG start = platform::MonotonicNanoseconds();
  const DWORD limitMs = TransactionLimitMs();
  const bool usb = IsUsbSelected();
  const bool longWait = m_longWait.load() != 0;
  // A device that erases flash first stays silent for up to 2 s before its reply begins.
  if (!m_current->WaitForData(longWait && !usb ? kLongWaitMs : timeoutMs)) {
    m_current->Purge();
    return kModbusNoData;
  }
  bool searching = true;
  bool refused = false;
  ULONGLONG lastByte = platform::MonotonicNanoseconds();
  int held = 0;
  BYTE chunk[kReceiveChunk];
  while (!TransactionOver(start, limitMs)) {
    const int got = m_current->Read(chunk, kReceiveChunk, timeoutMs);
    if (got > 0) {
      // Bytes beyond the reply area are dropped; such a reply then fails its checks.
      const int taken = std::min(got, kReplyAreaSize - held);
      std::memcpy(reply + held, chunk, static_cast<std::size_t>(taken));
      held += taken;
      lastByte = platform::MonotonicNanoseconds();
      // Slides over noise one byte at a time until station and function match. For slave 1,
      // function 3, the bytes 00 01 03 02 12 34 and a CRC lose the leading 00. Five bytes are
      // required because that is a whole exception reply; with fewer the search waits for more.
      while (searching && held > 4) {
        if (reply[0] == slave && reply[1] == function) {
          searching = false;
        } else if (reply[0] == slave && reply[1] == (function | kExceptionBit)) {
          // A refusal is a whole answer of its own length: it is not waited out as a short reply.
          searching = false;
          expected = kExceptionReplyLength;
          refused = true;
        } else {
          std::memmove(reply, reply + 1, static_cast<std::size_t>(held - 1));
          --held;
        }
      }
    } else {
      const ULONGLONG silence = platform::MonotonicNanoseconds() - lastByte;
      if (usb) {
        if (silence / 100000 > kUsbSilenceUnits) break;
      } else {
        ULONGLONG limit;
        if (longWait) {
          limit = kLongWaitUnits;
        } else {
          // Silence allowed in units of 10 µs, growing with the reply length. With T = 120 and 25
          // bytes expected, a reply that has begun may pause for 10 × 120 × 25 = 30000 units, or
          // 300 ms, and one with nothing held yet for twice that.
          if (held >= expected)
            limit = std::max<ULONGLONG>(10ull * m_characterTime, kShortestEndUnits);
          else if (held > 0)
            limit = 10ull * timeoutMs * static_cast<ULONGLONG>(expected);
          else
            limit = 20ull * timeoutMs * static_cast<ULONGLONG>(expected);
          // Caps the silence at 10 × T milliseconds, reached above 100 expected bytes once some
          // are held and above 50 while none are. TransactionLimitMs relies on this ceiling.
          limit = std::min<ULONGLONG>(limit, 1000ull * timeoutMs);
        }
        if (silence / 10000 > limit) break;
        // Idle for a moment while the line is quiet rather than spin on the port.
        m_current->WaitForData(1);
      }
    }
    // Length alone is not enough: until station and function have matched, the bytes held may be
    // noise.
    if (!searching && held >= expected) break;
  }
  m_replyCount = held;
  m_current->Purge();
  if (held < expected) return kModbusShortReply;
  // Checked over the expected length rather than the bytes held, so extra bytes after the frame do
  // no harm.
  if (!ModbusCheckCrc(reply, expected)) return kModbusBadCrc;
  if (refused) {
    // Stored after the CRC check, so a damaged reply never changes the exception code.
    m_exceptionCode = reply[2];
    return kModbusRefused;
  }
  return kModbusOk;
}

// Looks at the queue before the clock, so a zero time-out still picks up a completion already
// waiting. Other messages stay in the queue, and on false both outputs are left untouched.
bool WaitForModbusCompletion(DWORD timeoutMs, UINT& message, int& result) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  for (;;) {
    MSG done{};
    if (PeekMessage(&done, nullptr, UWM_MODBUS_DONE, UWM_MODBUS_DONE, PM_REMOVE)) {
      message = CompletedMessage(done.wParam);
      result = static_cast<int>(done.lParam);
      return true;
    }
    if (GetTickCount64() >= deadline) return false;
    Sleep(1);
  }
}

}  // namespace ivrana
