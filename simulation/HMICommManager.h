// The simulated panel's Modbus RTU master. It owns the read plan (the register and coil runs
// each screen needs, per station), the simulated data memory and the items of every
// communicating control. Its worker polls the runs of the screen shown now, one request per
// cycle, stores the replies, sends the writes that the screens and the logic queue (each
// stored in the memory first, so the screen shows it at once), reconnects after repeated
// failures and reports the link's state to the simulation window. Panel-internal addresses
// never go on the wire: they live in the same memory.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/WindowTypes.h"
#include "platform/win/WinTypes.h"
#include "simulation/HMICombinScrsNumberGroup.h"
#include "simulation/NumberGroup.h"

class CControlBase;
class CScreenBase;
class CHMIControlsCommMG;
class DriveInterface;
namespace COM_HARDWARE_ATTRIBUTES_EX {
class CHADEXSerialAttri;
}

// To the notify window; wParam one of the kCommStatus… codes.
constexpr UINT UWM_SIM_COMM_STATUS = 0x4500;

class CHMICommManager {
 public:
  enum : int { kConnectSerial = 0, kConnectUsbHid = 1, kConnectKLNet = 2, kConnectModbusTcp = 3 };
  enum : int { kRequestConnect = 1, kRequestDisconnect = 2, kRequestPoll = 4, kRequestWrite = 8 };
  enum : WPARAM {
    kCommStatusConnect = 0x4501,
    kCommStatusDisconnect = 0x4502,
    kCommStatusError = 0x4505,
    kCommStatusGood = 0x4506,
  };
  static constexpr int kBufferSize = 512;
  static constexpr int kWordScratch = 512;
  static constexpr int kDefaultStation = 10;
  static constexpr int kDefaultReadLoops = 128;
  static constexpr int kMinimumReadLoops = 22;
  static constexpr int kMaximumReadAttempts = 50;
  static constexpr int kFailuresBeforeReconnect = 4;
  // How long a reply to a timed-out request on a serial line may still come; no reply is
  // waited for longer anywhere in the system.
  static constexpr ULONGLONG kLateReplyWindowMs = 3000;
  // Over Modbus/TCP each of the read loop's attempts waits this long for the reply.
  static constexpr DWORD kTcpAttemptWaitMs = 10;
  // A write still queued this long after its touch is dropped: it would act too late.
  static constexpr ULONGLONG kWriteLifetimeMs = 1000;
  // The most one request may ask for: no slave answers more.
  static constexpr DWORD kMaxRegistersPerRequest = 125;
  static constexpr DWORD kMaxCoilsPerRequest = 2000;

  struct tagCommWriteNode {
    int kind = 0;  // 0 coils, 1 registers
    int station = 0;
    int first = 0;
    int count = 0;    // 1 for coils; 1 or 2 for registers
    DWORD value = 0;  // registers: the first register the low 16 bits, the second the high
  };

  struct tagScreenNumberGroups {
    const CScreenBase* screen = nullptr;
    int station = 0;
    std::unique_ptr<CNumberGroup> registers;
    std::unique_ptr<CNumberGroup> coils;
    std::unique_ptr<CNumberGroup> localRegisters;
    std::unique_ptr<CNumberGroup> localCoils;
  };

  // The block the next read request asks for; function 0: nothing to read.
  struct tagReadBlock {
    BYTE function = 0;
    BYTE station = 0;
    WORD first = 0;
    WORD count = 0;
  };

  // What the error is about: the connection could not be made, no station of the shown page
  // answers, or some of them (by the station their requests carry, lowest first).
  struct tagLinkState {
    bool noConnection = false;
    bool noStationAnswers = false;
    std::vector<int> silentStations;
  };

  static CHMICommManager& GetInstance();

  // Without a worker the owner drives Poll and ProcessWriteQueue itself.
  explicit CHMICommManager(bool startWorker = true);
  CHMICommManager(const CHMICommManager&) = delete;
  CHMICommManager& operator=(const CHMICommManager&) = delete;
  virtual ~CHMICommManager();

  // The serial settings are needed for every type: the read-loop count comes from their baud
  // rate. The address is in network byte order.
  void Configure(int connectionType, COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri* serial, int station,
                 const DWORD& address, const WORD& port);
  // Closes the link in the next cycle; from now on nothing reconnects and no message is sent.
  // With the worker running, waits (at most kStopWaitMs) until it has closed the link and left
  // the poll, so that the shown screens may be freed after the return; false when it did not
  // answer in time.
  bool Stop();
  static constexpr int kStopWaitMs = 3000;
  void SetNotifyWindow(HWND window) { m_notifyWindow.store(window); }
  // The screen the simulated panel shows now; the poll reads its runs only.
  void SetCurrentScreen(const CScreenBase* screen) { m_currentScreen.store(screen); }
  const CScreenBase* GetCurrentScreen() const { return m_currentScreen.load(); }

  CNumberGroup::tagNumberNode* AddRegisterRead(const CScreenBase* screen, int station, DWORD first, DWORD count);
  CNumberGroup::tagNumberNode* AddCoilRead(const CScreenBase* screen, int station, DWORD first, DWORD count);
  CNumberGroup::tagNumberNode* AddLocalRegisterRead(const CScreenBase* screen, DWORD first, DWORD count);
  CNumberGroup::tagNumberNode* AddLocalCoilRead(const CScreenBase* screen, DWORD first, DWORD count);

  // Records one address of the control in its node (made on first use) and links the node to
  // the control, through which the control reads its live values.
  void AddControlItem(CControlBase* control, int station, int internal, DWORD first, DWORD last,
                      const CNumberGroup::tagNumberNode* run);

  void QueueRegisterWrite(int station, int first, int count, DWORD value);
  void QueueCoilWrite(int station, int first, int count, DWORD value);
  // Panel-internal writes, stored at once. A count above the scratch's 512 words is refused.
  void WriteLocalRegister(int station, int first, int count, DWORD value);
  void WriteLocalCoils(int station, int first, int count, BYTE value);

  // One read request for the next block of the shown screen; see the worker loop.
  void Poll();
  // Sends the front write; true when the queue is empty afterwards.
  bool ProcessWriteQueue();
  tagReadBlock NextReadBlock();

  CHMICombinScrsNumberGroup* GetMemory() { return m_memory.get(); }
  CHMIControlsCommMG* GetControlsCommMG() { return m_controls.get(); }
  const std::vector<std::unique_ptr<tagScreenNumberGroups>>& GetPlan() const { return m_plan; }
  int GetReadLoopCount() const { return m_readLoops.load(); }
  // The stations the shown screen reads that do not answer now (as they go on the wire),
  // lowest first.
  std::vector<int> GetSilentStations();
  tagLinkState GetLinkState();
  // Good replies and echoed writes since construction, whatever the status said.
  int GetGoodExchangeCount() const { return m_goodExchanges.load(); }
  // Failed exchanges (reads and writes) since construction.
  int GetFailedExchangeCount() const { return m_failedExchanges.load(); }
  // Writes lost: never sent, because their time had passed or no connection could be made.
  // And writes sent that no echo confirmed: the PLC may or may not have taken them.
  int GetDroppedWriteCount() const { return m_droppedWrites.load(); }
  int GetFailedWriteCount() const { return m_failedWrites.load(); }
  // The longest one exchange waits for its reply on the configured line: the read loop's
  // attempts, each waiting a few characters' time (serial) or a short moment (TCP).
  DWORD GetReadWindowMs() const { return ReadWindowMs(); }
  bool IsConnected() const { return m_connected.load() != 0; }
  int GetQueuedWriteCount() {
    std::lock_guard<std::mutex> hold(m_queueLock);
    return static_cast<int>(m_writeQueue.size());
  }
  // A copy of the writes waiting to be sent, front first.
  std::vector<tagCommWriteNode> GetQueuedWrites() {
    std::lock_guard<std::mutex> hold(m_queueLock);
    return m_writeQueue;
  }
  // Told of each write as it is queued, on the queuing thread under the queue lock (so it
  // must not queue itself); for a tool that says which writes an action made. Null: none.
  using WriteListener = std::function<void(const tagCommWriteNode&)>;
  void SetWriteListener(WriteListener listener) {
    std::lock_guard<std::mutex> hold(m_queueLock);
    m_writeListener = std::move(listener);
  }
  // Frees the read plan; the memory's runs stay.
  void ClearPlan();

  // Frames as they go on the wire, CRC included; the length, 0 when the node cannot be sent.
  static int BuildReadRequest(const tagReadBlock& block, BYTE station, BYTE* frame);
  static int BuildWriteFrame(const tagCommWriteNode& node, BYTE station, BYTE* frame);
  // Checks a read reply of `received` bytes against the block and unpacks one word per
  // register or coil into `values`; the number unpacked, -1 when the reply is not taken.
  static int UnpackReadReply(const tagReadBlock& block, BYTE requestStation, const BYTE* reply, int received,
                             WORD* values, int capacity);

 private:
  using GroupOfEntry = std::unique_ptr<CNumberGroup> tagScreenNumberGroups::*;
  tagScreenNumberGroups* FindScreenEntry(const CScreenBase* screen, int station);
  // Adds the range to the plan entry's group of that kind; false for an empty range.
  bool AddPlanRange(const CScreenBase* screen, int station, GroupOfEntry group, DWORD first, DWORD count);
  void ThreadProc();
  int Connect();
  void Disconnect();
  void CloseAll();
  void Post(WPARAM code, LPARAM value);
  // Counts a failed exchange with the station. Its fourth failure in a row reports it silent;
  // the fourth failure in a row on the line asks for a reconnection and reports every
  // station that failed since the line last answered. Either way a station counts as silent
  // until it answers again.
  void CountFailure(BYTE station);
  // A good exchange with the station: the counts start again, it no longer counts as silent,
  // and the state of the shown page is reported: the error while another station it reads
  // is silent, so that the others' answers never show a silent one as live.
  void CountGood(BYTE station);
  // When nothing has answered since the failures began and every station of a shown page of
  // several stations has failed at least once, or the line failed four times in a row over several stations:
  // the whole line is down, and every shown station counts as silent at once rather than at
  // its own fourth failure. True when that is newly so.
  bool NoteWholeLineDown(bool lineDown);
  bool ShownPageHasSilentStation();
  // The request stations the shown page reads; under the plan lock.
  std::vector<int> ShownStationsLocked() const;
  BYTE RequestStation(int ownStation) const;
  // After a failed exchange over TCP: when the peer has closed the connection, the error
  // names the connection and a new one is asked for at once.
  void NoteClosedConnection();
  // Purge and write the request, up to three times.
  bool SendRequest();
  bool IsSerialLine() const;
  // A serial line carries no transaction number: a reply that comes after its request timed
  // out looks like the answer to the next request of the same shape to that station. So
  // while such a reply may still come, the station is asked the timed-out block again in
  // place of another block of the same shape: whichever reply comes, its values belong to
  // the addresses they are stored at. Other shapes and other stations are asked as usual;
  // the purge before each request and the checks of every reply keep the rest apart.
  struct tagLateRequest {
    ULONGLONG sentAt = 0;
    BYTE station = 0;
    tagReadBlock block;
  };
  tagReadBlock AvoidLateReplies(const tagReadBlock& block, BYTE station);
  void ForgetPassedLateRequests();
  // Waits until the line is quiet and throws away what came; the station byte of what came
  // first, -1 when nothing came.
  int SettleLine();
  // After a read: remembers a request whose reply may still be on its way.
  void NoteReadExchange(BYTE station, bool sent, bool taken, int expected, ULONGLONG sentAt);
  DWORD FrameGapMs() const;
  // How long one read attempt on a serial line waits for bytes, and the longest reply wait.
  DWORD AttemptWaitMs() const;
  DWORD ReadWindowMs() const;
  // Reads into the reply buffer until `expected` bytes arrived, within `attempts` tries.
  void ReadReply(int expected, int attempts, bool waitForRelay, BYTE function);
  // Drops a write that waited too long; true when the front write was taken away so.
  bool DropLateWrite(const tagCommWriteNode& node, ULONGLONG queuedAt);
  int ReadAttemptsFor(int expected) const;
  bool TakeReadReply(const tagReadBlock& block, BYTE requestStation);
  // True when the echo confirmed the write.
  bool SendWrite(const tagCommWriteNode& node);
  // A write never sent: counted lost and shown as a failure.
  void CountLostWrite(const tagCommWriteNode& node);
  // Picks the next register or coil piece of the entry; false when its kind is exhausted.
  bool NextPiece(const CNumberGroup* group, BYTE function, tagReadBlock& block);

  std::unique_ptr<CHMICombinScrsNumberGroup> m_memory;
  std::vector<std::unique_ptr<tagScreenNumberGroups>> m_plan;
  std::mutex m_planLock;  // the plan is built on the UI thread while the worker may poll

  // Poll cursor.
  const CScreenBase* m_pollScreen = nullptr;
  bool m_pollStarted = false;
  int m_entryIndex = -1;
  int m_stage = 0;
  std::size_t m_runPosition = 0;
  DWORD m_runOffset = 0;  // within the run: long runs go out in pieces

  std::unique_ptr<CHMIControlsCommMG> m_controls;
  std::thread m_worker;
  std::atomic<HWND> m_notifyWindow{nullptr};
  std::atomic<const CScreenBase*> m_currentScreen{nullptr};
  std::atomic<int> m_stopFlag{0};
  std::atomic<int> m_requests{0};
  // Disconnections the worker has carried out, for Stop to wait on.
  std::mutex m_disconnectLock;
  std::condition_variable m_disconnected;
  unsigned m_disconnections = 0;
  std::atomic<int> m_connectionType{kConnectSerial};
  std::atomic<COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri*> m_serial{nullptr};
  std::atomic<int> m_station{kDefaultStation};
  std::atomic<int> m_readLoops{kDefaultReadLoops};
  std::atomic<DWORD> m_address{0x0100007F};  // 127.0.0.1
  std::atomic<WORD> m_port{502};
  DriveInterface* m_current = nullptr;
  std::unique_ptr<DriveInterface> m_hid;
  std::unique_ptr<DriveInterface> m_serialDriver;
  std::unique_ptr<DriveInterface> m_relay;
  std::unique_ptr<DriveInterface> m_tcp;
  std::atomic<int> m_connected{0};
  std::atomic<int> m_closing{0};
  BYTE m_reply[kBufferSize] = {};
  int m_received = 0;
  BYTE m_request[kBufferSize] = {};
  int m_requestLength = 0;
  // Consecutive failed exchanges on the line, and per station on the wire; the stations
  // that failed since the line last answered (worker only).
  int m_lineFailures = 0;
  std::array<int, 256> m_failures{};
  std::array<bool, 256> m_failedSinceGood{};
  bool m_wholeLineDown = false;
  // Stations reported silent that have not answered since; read by other threads to name
  // them. And whether the last connection attempt failed.
  std::array<std::atomic<bool>, 256> m_silent{};
  std::atomic<bool> m_connectionDown{false};
  std::atomic<int> m_goodExchanges{0};
  std::atomic<int> m_failedExchanges{0};
  std::atomic<int> m_droppedWrites{0};
  std::atomic<int> m_failedWrites{0};
  // Serial line: requests whose late reply may still come; and whether stray bytes may lie
  // on the line before the next request.
  std::vector<tagLateRequest> m_lateRequests;
  bool m_lineUnsettled = false;
  tagReadBlock m_block;
  WORD m_registers[kWordScratch] = {};
  WORD m_coils[kWordScratch] = {};
  WORD m_localCoils[kWordScratch] = {};
  WORD m_localRegisters[kWordScratch] = {};
  std::mutex m_localLock;  // the two internal scratch arrays, written by several threads
  std::vector<tagCommWriteNode> m_writeQueue;
  std::vector<ULONGLONG> m_writeQueuedAt;  // beside m_writeQueue, when each was queued
  tagCommWriteNode m_currentWrite;
  WriteListener m_writeListener;  // under m_queueLock
  std::mutex m_queueLock;
};

// The text the simulation shows for a status message (kCommStatusGood or kCommStatusError)
// as the master stands now: "Communication Successful", or the error with what it is about:
// the connection, every station of the shown page, or the stations that do not answer.
// Empty for any other message.
std::string CommStatusText(WPARAM status, CHMICommManager& master);
