// The engine of the firmware tool: every operation that talks to a device's IAP loader
// (identify, download and verify, read out, launch, switch to the HMI program, the
// mass-production meter test) runs here as a step machine on the session's worker thread,
// one step per pass, ten attempts per step. The Modbus master's completions come back to the
// session's message thread, which wakes the waiting worker. The dialog never waits: it starts
// an operation, which the session takes only while idle, and reads the outcome from the status
// line, the bar and the shared values.
//
// The worker never touches a window: it posts copies of its texts, bar positions and dumps to
// the thread that made the session, which shows them when it next takes its messages. So the
// worker cannot be held up by a busy dialog, and shutdown can always wait for it to end
// before the master and the buffer go.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/ui/WindowTypes.h"
#include "platform/win/WinTypes.h"

namespace ivrana {

class CModbus;
class DriveInterface;

constexpr UINT UWM_IAP_QUIT = 0x4901;

constexpr WORD IAP_CMD_IDLE = 0x4903;
constexpr WORD IAP_CMD_LAUNCH = 0x4904;
constexpr WORD IAP_CMD_ENTER_DOWNLOAD = 0x4905;
constexpr WORD IAP_CMD_DOWNLOAD = 0x4906;
constexpr WORD IAP_CMD_READ_OUT = 0x4908;
constexpr WORD IAP_CMD_CLOSE_ERROR = 0x490C;
constexpr WORD IAP_CMD_CLOSE = 0x490E;
constexpr WORD IAP_CMD_END = 0x490F;
constexpr WORD IAP_CMD_METER_TEST = 0x4911;
constexpr WORD IAP_CMD_SWITCH_HMI = 0x4912;

// Progress codes beside the bar positions 0 to 10000.
constexpr int kProgressShowBar = 20000;
constexpr int kProgressHideBar = 20001;

// The baud rates a device's application may run at, tried in this order to reboot it.
constexpr DWORD kRebootBaudTable[8] = {57600, 9600, 115200, 19200, 38400, 4800, 2400, 1200};

class CIapSession {
 public:
  // What the status line shows, as it is shown (on the session's own thread).
  using StatusListener = std::function<void(const std::string& text, int progressCode)>;

  static constexpr WORD kGiveUp = 11;
  static constexpr DWORD kReplyWaitMs = 1000;
  static constexpr DWORD kEndWaitMs = 1000;
  // How long shutdown waits for a thread that has not ended within kEndWaitMs before it says
  // so: past any one pass (a reply wait, the pause after a close). It then waits on.
  static constexpr DWORD kThreadEndLimitMs = 20000;
  static constexpr DWORD kRawFileBase = 4096;

  // Controls of the dialog (any may be null). The calling thread shows what the session reports.
  CIapSession(HWND dialog, HWND progress, HWND status, HWND log, HWND address);
  ~CIapSession();
  CIapSession(const CIapSession&) = delete;
  CIapSession& operator=(const CIapSession&) = delete;

  void StartThreads();
  void Shutdown();
  // The link for the next operation, from any thread: the worker hands it to the master only
  // while the port is closed and the master idle (before it opens the port), never in the
  // middle of a transaction. `SetDevicePath` names the USB panel the same way.
  void SelectTransport(DriveInterface* transport, BYTE usb);
  void SetDevicePath(const char* path);
  void SetLaunchCode(WORD value) { m_launchValue = value; }

  bool LaunchApplication(const char* port);
  bool EnterDownloadMode(const char* port);
  bool SwitchToHmiProgram(const char* port);
  bool StartMeterChangeTest(const char* port);
  bool DownloadFirmware(const char* port, const BYTE* image, DWORD length);
  bool LoadBinaryFile(const char* path, DWORD& length);
  bool LoadFirmwareFile(const char* path, DWORD& length);
  bool StartFileDownload(const char* port, DWORD length, DWORD start);
  bool StartReadOut(const char* port, DWORD length, DWORD start);
  void Abort();

  void ReportStatus(const std::string& text, int progressCode);
  WORD PortStep(bool closeOnly, DWORD baudRate);
  bool PostThreadCommand(UINT message, WPARAM wParam, LPARAM lParam);
  void ShowHexDump(const BYTE* bytes, DWORD count);

  // Shows what the worker has posted so far (the session's thread takes it with its messages
  // anyway; a caller that pumps no messages may call this).
  void DeliverReports();
  void SetStatusListener(StatusListener listener) { m_listener = std::move(listener); }
  // The wait for each reply: 1000 ms unless set (a slow line through a pty may need more).
  void SetReplyWait(DWORD milliseconds) { m_replyWaitMs = milliseconds; }
  CModbus& Master() { return *m_master; }

  WORD CommandWord() const { return m_command.load(); }
  bool IsIdle() const { return m_command.load() == IAP_CMD_IDLE; }
  // The chip information as last read (registers 10 to 20).
  void ChipInfo(WORD chip[11]) const;
  // The buffer as the last operation left it; read it only while the session is idle.
  const BYTE* Buffer() const { return m_buffer.get(); }
  DWORD BufferSize() const { return m_bufferSize; }
  DWORD ImageLength() const { return m_imageLength; }
  // The bytes the last loaded file or image gave, before the buffer's least length and fill.
  DWORD LoadedLength() const { return m_loadedLength; }
  DWORD TransferTotal() const { return m_transferTotal; }
  DWORD BaseAddress() const { return m_baseAddress; }
  // The address of device offset 0 in a HEX file's address space, for the device last
  // identified: a loaded file goes to its base address less this.
  DWORD FlashOrigin() const;
  BYTE BufferState() const { return m_bufferState; }

 private:
  struct Report {
    enum Kind { kStatus, kLog, kAddress } kind;
    std::string text;
    int progressCode;
  };

  static DWORD MessageThreadEntry(LPVOID self);
  static DWORD WorkerEntry(LPVOID self);
  void MessageLoop();
  static void WaitForEnd(HANDLE thread, const char* name);
  void WorkerLoop();
  void RunPass(WORD command);

  // Gives the master the link last selected; on the worker, with the port closed.
  void ApplyLink();
  bool StartOperation(WORD command, const char* port, const char* closingText, const char* startText);
  void KeepPortName(const char* port);
  // Posts a request built by `build` (which says whether it posted one) and waits for that
  // request's completion; true when it completed `message` without failure.
  template <class Build>
  bool RequestAndWait(UINT message, Build build);
  void SetClosingText(const std::string& text);
  std::string ClosingText() const;
  void Arm(WORD nextStep);
  void GiveUp(WORD step, const char* closingText);
  void Succeed(const std::string& closingText);
  int TransferProgress() const;
  void ReportAttempt(const char* text, WORD counter, const char* end = "] times...");
  void Post(Report report);
  void Apply(const Report& report);

  // The buffer for an image or a file of `length` bytes; false when it would not fit 32 bits.
  bool PrepareBuffer(std::uint64_t length, DWORD allocation = 0);
  DWORD ChunkLimit(bool writing) const;
  int ChipType() const;

  void RunClosing();
  void RunLaunchApplication();
  void RunEnterDownloadMode();
  void RunSwitchToHmiProgram();
  void RunSwitching(bool switchToHmi);
  void IdentifiedDevice(bool switchToHmi);
  void RunMeterChangeTest();
  bool OpenAndIdentify();
  bool CheckTransfer(const char* failureText, const char* refusalText);
  // The closing text of a step that gave up: the refusal's when the device refused.
  std::string FailureText(const char* failureText, const char* refusalText) const;
  // False, with the reason shown, when a transfer of `total` bytes from `offset` would pass the
  // device's flash.
  bool FitsFlash(DWORD imageLength, DWORD total, DWORD offset);
  bool EvenOffset(DWORD offset, const char* what);
  void RunDownload();
  void RunReadOut();
  WORD ReadChipInfoStep();
  void StampFirmware();
  struct ChunkTexts {
    const char* start;
    const char* done;
    std::string busy;
  };
  // The next chunk's size at the transfer position, or 0 once the transfer is complete.
  DWORD NextChunk(const ChunkTexts& texts, bool large);
  bool ReadChunk(DWORD chunk);
  // The flash byte at `device`, read from its word.
  bool ReadFlashByte(DWORD device, BYTE& value);
  WORD ChunkDone(DWORD chunk);
  WORD ChunkFailed(const char* retryText);
  WORD WriteBlockStep();
  WORD VerifyBlockStep();
  WORD ReadBlockStep();
  std::string ElapsedText() const;
  void PlaySuccessSound();

  HANDLE m_messageThread = nullptr;
  HANDLE m_workerThread = nullptr;
  DWORD m_messageThreadId = 0;
  DWORD m_workerThreadId = 0;
  HANDLE m_messageEnd = nullptr;
  HANDLE m_workerEnd = nullptr;
  HANDLE m_messageStarted = nullptr;
  HANDLE m_replyEvent = nullptr;
  std::unique_ptr<CModbus> m_master;
  HWND m_status = nullptr;
  HWND m_address = nullptr;
  HWND m_progress = nullptr;
  HWND m_log = nullptr;
  DWORD m_baseAddress = kRawFileBase;
  WORD m_step = 0;
  // The last completion: its reply code (the request's message, or IAP_CMD_CLOSE_ERROR when it
  // failed) in the low word, the request's number in the high word.
  std::atomic<DWORD> m_reply{0};
  // The completion's result code, set before m_reply.
  std::atomic<int> m_replyResult{0};
  // The exception code with which the device refused the last request; 0 when it did not.
  BYTE m_refusal = 0;
  BYTE m_freshStart = 0;
  DWORD m_startTick = 0;
  WORD m_meterMisses = 0;
  WORD m_meterLevel = 0;
  short m_meterDelta = 500;
  std::atomic<WORD> m_launchValue;
  WORD m_version = 0;
  WORD m_board = 0;
  std::atomic<WORD> m_command{IAP_CMD_IDLE};
  BYTE m_bufferState = 0;
  std::unique_ptr<BYTE[]> m_buffer;
  DWORD m_position = 0;
  DWORD m_startOffset = 0;
  DWORD m_imageLength = 0;
  DWORD m_loadedLength = 0;
  // False for a file written at an offset of its own: it goes out as it came, where it was
  // asked to go, without the stamps that a firmware image gets at the flash's start.
  bool m_stampImage = true;
  DWORD m_transferTotal = 0;
  DWORD m_bufferSize = 0;
  DWORD m_allocated = 0;
  mutable std::mutex m_chipLock;
  WORD m_chip[11] = {};
  std::string m_portName;
  mutable std::mutex m_closingLock;
  std::string m_closingText;
  WORD m_counter = 1;
  DWORD m_replyWaitMs = kReplyWaitMs;
  bool m_shutDown = false;
  // The end of the session: a flag of its own, since every pass writes the command word.
  std::atomic<bool> m_ending{false};
  // The link the master has is a USB panel (the panel is the link itself).
  std::atomic<bool> m_usbLink{false};
  // The link selected last, for the master's next open.
  std::mutex m_linkLock;
  DriveInterface* m_linkTransport = nullptr;
  BYTE m_linkUsb = 0;
  std::string m_linkPath;
  bool m_linkPathSet = false;

  // The thread that made the session shows what the worker reports.
  DWORD m_ownerThreadId = 0;
  HWND m_reportWindow = nullptr;
  std::mutex m_reportLock;
  std::deque<Report> m_reports;
  StatusListener m_listener;
};

}  // namespace ivrana
