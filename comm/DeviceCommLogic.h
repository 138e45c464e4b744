// The worker that carries out panel commands (download, PLC BIN download, transfer, repeated
// polling) away from the user interface. A command runs as a table of at most 32 step
// functions that the panel family's subclass fills; this class runs the table, opens and
// closes the transport, and performs one Modbus transaction within its time budget.
#pragma once

#include <atomic>

#include "comm/ModbusRtuCodec.h"
#include "comm/ThreadBase.h"
#include "platform/win/String.h"

class DriveInterface;
class CDeviceCommLogic;
class CSystemCommDevMG;

constexpr UINT UWM_DOWNLOAD_PROGRESS = 0x701;
constexpr UINT UWM_COMM_COMMAND = 0x756;
constexpr UINT UWM_COMM_TRANSFER = 0x757;
constexpr UINT UWM_COMM_CYCLIC = 0x758;
constexpr UINT UWM_COMM_DOWNLOAD = 0x759;
constexpr UINT UWM_COMM_PLCBIN = 0x75A;
constexpr UINT UWM_COMM_REMOTE_DOWNLOAD = 0x75C;

// Result codes of a command, as the windows receive them.
enum CommResult : int {
  kCommOk = 0,
  kCommNoDriver = 6,
  kCommBadCrc = 23,
  kCommRefused = 29,
  kCommNoReply = 30,
  kCommOpenFailed = 110,
  kCommModelMismatch = 483,
  kCommCloseWithoutDriver = 676,
  kCommStopped = 995,
  kCommNothingArrived = 1460,
  kCommFirmwareTooOld = 1638,
};

// A step stores its result code, may name the index of the next step (preset to -1: the
// following entry), and returns false to end the command.
using CommStep = bool (*)(CDeviceCommLogic& logic, int& result, int& next);

class CDeviceCommLogic : public CThreadBase {
 public:
  static constexpr int kMaxSteps = 32;
  static constexpr int kReadChunk = 260;
  static constexpr DWORD kReadTimeoutMs = 300;
  static constexpr DWORD kTcpReadTimeoutMs = 3000;
  static constexpr DWORD kFirstWaitMs = 300;
  static constexpr DWORD kRelayWaitMs = 2000;

  CDeviceCommLogic(DWORD ownerThreadId, CWnd* notifyWindow);
  ~CDeviceCommLogic() override;

  int Process(UINT message, WPARAM wParam, LPARAM lParam, int& report) override;
  virtual BOOL StartCommand(int first, int second);
  virtual BOOL StartTransfer(const BYTE* data, DWORD length);
  virtual BOOL StartDownload(const BYTE* data, DWORD length, int remote);
  virtual BOOL StartPlcBinDownload(const BYTE* data, DWORD length);
  virtual BOOL StartCyclic(const BYTE* data, DWORD length);
  virtual void StopCyclic();
  // Does nothing and ends the command; a panel family may send finishing requests here.
  virtual bool OnStepFailed(int& result, int& next);
  virtual void ClearSteps();
  // 0 without storing once the table is full.
  virtual int AddStep(CommStep step);
  // One request and its reply: 0 when a complete reply with a good CRC came (whether its
  // content was accepted is the request's state), else the failure's code.
  virtual int Transact(tagModbusRequest& request);
  // One block through the cloud relay, answered by "ok".
  virtual int SendKLNetCommand(const BYTE* bytes, int size, BYTE frameSlotSize, BYTE trailerSize);
  virtual void BuildCommandSteps() {}
  virtual void BuildTransferSteps() {}
  virtual void BuildDownloadSteps() {}
  virtual void BuildPlcBinSteps() {}
  virtual void BuildRemoteDownloadSteps() {}
  virtual void BuildCyclicSteps() {}
  virtual void BuildCyclicStopSteps() {}

  static bool OpenStep(CDeviceCommLogic& logic, int& result, int& next);
  static bool CloseStep(CDeviceCommLogic& logic, int& result, int& next);

  // An HID device path or COM port name for a private driver; empty: the channel's driver.
  void SetDeviceName(LPCSTR name);
  // IPv4 address in network byte order, handed to the driver when it opens, for a caller
  // that names the panel itself (a tool's command line). Without it the driver keeps the
  // address the download settings gave it.
  void SetTarget(DWORD address, WORD port);
  // The channel manager the drivers come from; the process's own unless a tool brings one.
  void SetChannelManager(CSystemCommDevMG* manager);
  // Ends a running command between two transactions with result 995; the finishing
  // requests and the close still run. Cleared when the next command starts.
  void RequestStop() { m_stopRequested = true; }
  // A stop or the worker's quit was asked for: loops end between transactions.
  bool IsStopRequested() const { return m_stopRequested.load() || IsStopping(); }

  // The data of the next command, for a caller that runs Process itself.
  void SetCommandData(const BYTE* data, DWORD length) {
    m_data = data;
    m_dataLength = length;
  }
  DriveInterface* GetDriver() const { return m_driver; }
  DWORD GetReadTimeout() const { return m_readTimeout; }
  int GetStepCount() const { return m_stepCount; }

  // The time a transaction grants its reply once written: one and a half characters of a
  // 9600-baud line per byte of request and reply, kept within 200..1000 ms while the reply
  // is short and 300 ms once it is long enough; the cloud relay always gets 2000 ms.
  static DWORD ReplyBudgetMs(int requestLength, int expectedLength, bool enoughHeld, bool relay);

 protected:
  const BYTE* Data() const { return m_data; }
  DWORD DataLength() const { return m_dataLength; }
  int CommandArgument(int index) const { return m_commandArgs[index & 1]; }

 private:
  BOOL StoreAndPost(UINT message, const BYTE* data, DWORD length);
  void RunSteps(int& result);
  void ReleasePrivateDriver();
  // Reads the reply into the request's frame; false when the start never appeared.
  bool CollectReply(tagModbusRequest& request, BYTE station, BYTE function, int& held);

  DriveInterface* m_driver = nullptr;
  // The driver was made for the device name and is released by this object.
  bool m_privateDriver = false;
  int m_commandArgs[2] = {0, 0};
  const BYTE* m_data = nullptr;
  DWORD m_dataLength = 0;
  std::atomic<int> m_stopFlag{0};
  CommStep m_steps[kMaxSteps] = {};
  BYTE m_stepCount = 0;
  CString m_deviceName;
  // Set by SetTarget; otherwise the channel's driver is opened where the settings point it.
  bool m_hasTarget = false;
  DWORD m_ipAddress = 0;
  DWORD m_tcpPort = 502;
  DWORD m_readTimeout = kReadTimeoutMs;
  CSystemCommDevMG* m_channels;
  std::atomic<bool> m_stopRequested{false};
  BYTE m_readBuffer[kReadChunk] = {};
};
