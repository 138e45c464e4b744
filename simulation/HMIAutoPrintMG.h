// The simulated panel's automatic alarm printing: a worker that opens the alarm printer's
// serial port and prints one short ticket for every raised alarm that the project's alarm
// printer set (set 1) covers. The simulation window starts it with the printer's port; the
// logic worker hands it the alarms as they are raised.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include "platform/win/String.h"
#include "platform/win/WinTypes.h"

class CPrintersBase;
class CProject;
class CSerialComm;
struct tagAlarmEventRecord;
namespace COM_HARDWARE_ATTRIBUTES_EX {
class CHADEXSerialAttri;
}

// To the notify window; wParam says which request was served.
constexpr UINT UWM_SIM_PRINT = 0xA500;

class CHMIAutoPrintMG {
 public:
  enum : int { kRequestOpen = 1, kRequestClose = 2, kRequestPrint = 4 };
  enum : WPARAM { kOpened = 0xA501, kClosed = 0xA502, kPrinted = 0xA503 };
  static constexpr int kTicketRuleLength = 32;
  static constexpr int kSendAttempts = 3;
  static constexpr int kSendTimeoutMs = 32;

  static CHMIAutoPrintMG& GetInstance();

  // The worker starts at once and stays idle until `Start`.
  CHMIAutoPrintMG();
  CHMIAutoPrintMG(const CHMIAutoPrintMG&) = delete;
  CHMIAutoPrintMG& operator=(const CHMIAutoPrintMG&) = delete;
  virtual ~CHMIAutoPrintMG();

  // Takes the printer's port and baud rate and the project, and asks for the port to open.
  void Start(COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri& serial, CProject* project);
  // An alarm changed state (on the logic worker's thread): a raised alarm inside set 1's range
  // becomes the ticket to print.
  void OnAlarm(const tagAlarmEventRecord* event);
  void Stop();
  void SetNotifyWindow(HWND window) { m_notifyWindow.store(window); }
  void Request(int bits) { m_requests.fetch_or(bits); }

  bool IsConnected() const { return m_connected.load() != 0; }
  bool IsPending() const { return m_pending.load() != 0; }

 private:
  static unsigned ThreadProc(void* self);
  void RunWorker();
  // 0 when the port is open or there is no port to open; else the driver's error.
  int OpenPort();
  void Print();
  void SendBuffer();
  void Tell(WPARAM what, LPARAM value);
  // One line of the ticket into the printer's buffer.
  void AddLine(LPCSTR text, int feeds);

  HANDLE m_thread = nullptr;
  DWORD m_threadId = 0;
  HANDLE m_exitEvent = nullptr;
  std::atomic<HWND> m_notifyWindow{nullptr};
  std::atomic<int> m_stop{0};
  std::atomic<int> m_requests{0};
  std::unique_ptr<CSerialComm> m_driver;
  std::atomic<int> m_connected{0};
  std::atomic<CProject*> m_pProject{nullptr};
  std::unique_ptr<CPrintersBase> m_printer;
  std::atomic<int> m_printerType{0};
  std::atomic<int> m_pending{0};
  // The port settings and the ticket's texts are written by the window's and the logic
  // worker's threads while the print worker reads them: each side copies them under the lock.
  std::mutex m_lock;
  bool m_hasSerial = false;
  CString m_portName;
  int m_baudRate = 0;
  CString m_title;
  CString m_time;
  CString m_alarmText;
};
