// The simulated panel's real-time clock: while the simulation communicates it writes the
// PC's local date and time into the panel-internal registers 8013 to 8018 twice a second,
// so that whatever reads them shows the time as a panel would.
#pragma once

#include <atomic>
#include <ctime>
#include <thread>

#include "platform/win/WinTypes.h"

class CHMICommManager;

class CHMICommInsideManager {
 public:
  static constexpr int kFirstRegister = 8013;  // second, minute, hour, day, month, year
  static constexpr DWORD kPeriodMs = 500;
  enum : int { kRequestClock = 1 };

  static CHMICommInsideManager& GetInstance();

  // Writes through `master`, or the process's communication master when none is given.
  explicit CHMICommInsideManager(CHMICommManager* master = nullptr);
  CHMICommInsideManager(const CHMICommInsideManager&) = delete;
  CHMICommInsideManager& operator=(const CHMICommInsideManager&) = delete;
  virtual ~CHMICommInsideManager();

  void SetRunning(bool on);
  // The six registers of the moment; a time that cannot be converted writes 0xFFFF for the
  // second, minute and hour and 0 for the date.
  static void WriteClock(CHMICommManager& master, std::time_t now);
  // Passes of the worker's loop, for those waiting on it.
  unsigned GetPassCount() const { return m_passes.load(); }

 private:
  void ThreadProc();

  CHMICommManager* m_master;
  std::atomic<int> m_stopFlag{0};
  std::atomic<int> m_requests{0};
  std::atomic<unsigned> m_passes{0};
  std::thread m_worker;
};
