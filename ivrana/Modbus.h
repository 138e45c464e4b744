// The firmware tool's Modbus RTU master. A request builder formats one complete frame and
// posts it to the master's worker thread; the worker sends it through the selected transport,
// collects and checks the reply and posts UWM_MODBUS_DONE (wParam the request's message in its
// low word and the request's number in its high word, lParam the result code) to the owner
// thread (or the owner window). One request is in flight at a time: a builder refuses while
// the port is closed or the previous request has not completed. Every transaction ends within
// a bound of its own, however the line behaves.
//
// Besides the standard functions 0x03, 0x06 and 0x10 it speaks the IAP loader's 0x58 (read
// flash words), 0x59 (write flash words) and 0x61 (switch to the download program).
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "platform/win/WinTypes.h"

namespace ivrana {

class DriveInterface;

constexpr UINT UWM_MODBUS_FIRST = 0x5400;
constexpr UINT UWM_MODBUS_QUIT = 0x5401;
constexpr UINT UWM_MODBUS_OPEN = 0x5402;
constexpr UINT UWM_MODBUS_CLOSE = 0x5403;
constexpr UINT UWM_MODBUS_DONE = 0x5404;
constexpr UINT UWM_MODBUS_POLL_INPUTS = 0x5405;
constexpr UINT UWM_MODBUS_POLL_HOLDING = 0x5406;
constexpr UINT UWM_MODBUS_RAW_WRITE = 0x5410;
constexpr UINT UWM_MODBUS_RAW_READ = 0x5411;
constexpr UINT UWM_MODBUS_READ_REGS = 0x5451;
constexpr UINT UWM_MODBUS_WRITE_REG = 0x5453;
constexpr UINT UWM_MODBUS_WRITE_REGS = 0x5455;
constexpr UINT UWM_MODBUS_IAP_READ = 0x5457;
constexpr UINT UWM_MODBUS_IAP_WRITE = 0x5458;
constexpr UINT UWM_MODBUS_LAST = 0x5900;

// Completion codes; any other non-zero code is the operating-system error of a failed open.
constexpr int kModbusOk = 0;
constexpr int kModbusNotSent = 2;
constexpr int kModbusShortReply = 3;
constexpr int kModbusBadCrc = 4;
constexpr int kModbusNoData = 5;
// The device answered with a Modbus exception: it refused the request (CModbus::ExceptionCode).
constexpr int kModbusRefused = 6;

// The standard name of a Modbus exception code ("illegal data address" for 2).
const char* ModbusExceptionName(BYTE code);

// The parts of a completion's wParam: the message of the request it completes, and the number
// that request was posted with (CModbus::LastRequestNumber), so that a late completion is never
// taken for a later request's.
inline UINT CompletedMessage(WPARAM wParam) { return LOWORD(wParam); }
inline WORD CompletedRequest(WPARAM wParam) { return HIWORD(wParam); }

class CModbus {
 public:
  static constexpr int kReplyAreaSize = 400;
  static constexpr int kRequestAreaSize = 402;
  static constexpr int kDataWordCount = 1024;
  static constexpr int kReceiveChunk = 260;
  static constexpr DWORD kWorkerEndWaitMs = 5000;
  static constexpr DWORD kLongWaitMs = 2000;
  static constexpr int kPolledRegisterCount = 256;
  static constexpr int kRawAreaSize = 2000;
  // The most registers one poll may ask for: their reply must fit the reply area.
  static constexpr int kPollMaxRegisters = (kReplyAreaSize - 5) / 2;

  // Completions go to the owner thread. The worker runs (with its message queue) when the
  // constructor returns.
  explicit CModbus(DWORD ownerThreadId);
  // Completions go to the owner window, as long as it is a window.
  explicit CModbus(HWND ownerWindow);
  virtual ~CModbus();
  CModbus(const CModbus&) = delete;
  CModbus& operator=(const CModbus&) = delete;

  void SetDefaults();
  // `usb` set: the transport is the USB transport; otherwise the serial one.
  void SelectTransport(DriveInterface* transport, BYTE usb);
  // Takes effect at the next open. A port name "COMn " passes n and the line settings to the
  // transport; other names (the USB port texts) leave it alone.
  void SetLineParams(const char* portName, DWORD baudRate, int dataBits, int parity, int stopBits);
  // The transform pair of the IAP data words: X (exclusive-or) first, A (addend) second.
  void SetWordMask(WORD exclusiveOr, WORD addend);
  void EnableNotify(BOOL enable) { m_notifyOff = enable ? 0 : 1; }
  BOOL IsOpen() const { return m_open.load(); }
  // T, the time-out of every transport call, which also scales the reply waits: 120 ms unless
  // set (the developers' tool and the tests give a slow or loaded line more).
  void SetTimeout(DWORD milliseconds) { m_timeoutMs = milliseconds; }
  DWORD GetTimeout() const { return m_timeoutMs; }
  void SetDevicePath(const char* path);
  BOOL PostRequest(UINT message, WPARAM wParam, LPARAM lParam);
  // The number of the request the calling thread posted last (never 0); its completion carries
  // it. Read it right after a builder returned true.
  WORD LastRequestNumber() const { return m_lastPosted.load(); }

  bool Open();
  bool Close();
  bool ReadHoldingRegisters(BYTE slave, WORD reg, int count);
  bool WriteSingleRegister(BYTE slave, WORD reg, WORD value);
  bool WriteHmiSwitchRegister(BYTE slave, WORD reg, WORD value);
  bool WriteMultipleRegisters(BYTE slave, WORD reg, int count, const WORD* words);
  bool IapRead(BYTE slave, DWORD wordAddress, int count);
  bool IapWrite(BYTE slave, DWORD wordAddress, int count, const WORD* words);

  // Polls n input (0x04) or holding (0x03) registers into the polled registers; posted as the
  // worker message with wParam n and lParam register × 65536 + slave. Counts whose reply the
  // reply area cannot carry are refused.
  bool PollInputRegisters(BYTE slave, WORD reg, int count);
  bool PollHoldingRegisters(BYTE slave, WORD reg, int count);
  // Sends the bytes unchanged (at most the raw area's size): completes with 0 when all were
  // written, 2 when not.
  bool RawWrite(const BYTE* bytes, int length);
  // Collects `count` bytes (at most the raw area's size) as they come: completes with 0 when
  // that many came, 3 when the line fell silent or the transaction's bound passed first.
  bool RawRead(int count);
  // Copies at most `maximum` (and at most 256) of the last poll's registers; returns how many.
  int GetPolledRegisters(WORD* registers, int maximum) const;
  const BYTE* GetRawData() const { return m_rawReceive.get(); }
  int GetRawCount() const { return m_rawCount; }

  // While set, a serial reply may be awaited for 2 s of silence (the device may be erasing).
  void SetLongWait(WORD flag) { m_longWait = flag; }
  BYTE IsReady() const { return m_ready.load(); }
  // Filled by the replies to 0x03 and 0x58.
  const WORD* DataWords() const { return m_dataWords; }
  DWORD CharacterTime() const { return m_characterTime; }
  // The last request and reply as they went over the line (read after the completion).
  const BYTE* RequestFrame() const { return m_request.get(); }
  int RequestLength() const { return m_requestLength; }
  const BYTE* ReplyFrame() const { return m_reply.get(); }
  int ReplyCount() const { return m_replyCount; }
  int ExpectedLength() const { return m_expected; }
  WORD PlainDataCrc() const { return m_plainCrc; }
  // The exception code of the last request that completed with kModbusRefused.
  BYTE ExceptionCode() const { return m_exceptionCode; }

  // The transaction of the worker: sends the request, collects E reply bytes; 0, 2, 3, 4 or 5,
  // or 6 when the device answered with an exception reply instead.
  int Transact(const BYTE* request, int requestLength, BYTE* reply, int expected);
  // The longest one transaction may run once its request is sent, in milliseconds: twice the
  // longest silence it may wait, plus T. Bytes that keep coming (noise, a wrong baud rate,
  // another talker) restart the silence but not this.
  DWORD TransactionLimitMs() const;
  // The longest a request may take from its posting to its completion: its sends, the
  // transaction's bound and its last read, with a second to spare for the queue and an open.
  DWORD RequestLimitMs() const;

 private:
  static unsigned WorkerEntry(void* self);
  void WorkerLoop();
  // The worker's handling of one message; false when the worker ends.
  bool Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void StartWorker();
  void Complete(UINT message, WORD number, LPARAM result);
  // Posts a request numbered in the high word of its wParam, `low` in the low word.
  BOOL PostNumbered(UINT message, WORD low, LPARAM lParam);
  int HandleOpen();
  int HandlePoll(BYTE function, WPARAM wParam, LPARAM lParam);
  int HandleRawWrite();
  int HandleRawRead(LPARAM lParam);
  bool PostPoll(UINT message, BYTE slave, WORD reg, int count);
  bool TransactionOver(ULONGLONG startNs, DWORD limitMs) const;
  void HandleClose();
  int CheckReadRegisters();
  bool AnswersRead(int words) const;
  int CheckWriteEcho(int transaction);
  int CheckIapRead(int transaction);
  int CheckIapWrite(int transaction);
  bool Claim();
  bool PostBuilt(UINT message, int expected);
  bool BuildRegisterWrite(BYTE slave, BYTE function, WORD reg, WORD value);
  void RecomputeCharacterTime();
  bool IsUsbSelected() const { return m_usb != nullptr && m_current == m_usb; }

  std::string m_portName = "COM1";
  DWORD m_baudRate = 9600;
  int m_dataBits = 8;
  int m_parity = 0;
  int m_stopBits = 0;
  DWORD m_characterTime = 0;
  DriveInterface* m_serial = nullptr;
  DriveInterface* m_usb = nullptr;
  DriveInterface* m_current = nullptr;
  DWORD m_ownerThreadId = 0;
  HWND m_ownerWindow = nullptr;
  // 0: completions to the owner thread; 1: to the owner window.
  int m_notifyMode = 0;
  std::atomic<BOOL> m_open{FALSE};
  std::atomic<BYTE> m_notifyOff{0};
  HANDLE m_worker = nullptr;
  DWORD m_workerThreadId = 0;
  HANDLE m_workerEnd = nullptr;
  HANDLE m_workerStarted = nullptr;
  std::atomic<DWORD> m_timeoutMs{120};
  // Separate allocations of their exact sizes: a write past one is caught by the sanitizer
  // instead of landing in the next.
  std::unique_ptr<BYTE[]> m_reply;
  std::unique_ptr<BYTE[]> m_request;
  int m_replyCount = 0;
  int m_expected = 0;
  int m_requestLength = 0;
  WORD m_dataWords[kDataWordCount] = {};
  int m_expectedWords = 0;
  WORD m_plainCrc = 0;
  BYTE m_exceptionCode = 0;
  std::atomic<WORD> m_longWait{0};
  WORD m_maskXor = 0;
  WORD m_maskAdd = 0;
  std::atomic<BYTE> m_ready{0};
  WORD m_polled[kPolledRegisterCount] = {};
  std::atomic<int> m_polledCount{0};
  std::unique_ptr<BYTE[]> m_rawSend;
  int m_rawSendLength = 0;
  std::unique_ptr<BYTE[]> m_rawReceive;
  std::atomic<int> m_rawCount{0};
  // Set by the destructor: the transaction under way ends at once, so the quit is reached.
  std::atomic<bool> m_ending{false};
  std::atomic<WORD> m_requestCounter{0};
  std::atomic<WORD> m_lastPosted{0};
};

// Takes the next completion of a Modbus master from the calling thread's queue, waiting at
// most the time-out; false when none came. The calling thread is the master's owner.
bool WaitForModbusCompletion(DWORD timeoutMs, UINT& message, int& result);

}  // namespace ivrana
