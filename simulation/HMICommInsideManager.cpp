/*
 * Keeps a worker thread that writes the PC's local time into six consecutive panel registers, at
 * most once per period. SetRunning just sets or clears a bit the worker reads on its next pass,
 * while the destructor raises the stop flag and joins.
 */
#include "simulation/HMICommInsideManager.h"

#include "platform/win/SystemTime.h"
#include "simulation/HMICommManager.h"

CHMICommInsideManager& CHMICommInsideManager::GetInstance() {
  static CHMICommInsideManager instance;
  return instance;
}

CHMICommInsideManager::CHMICommInsideManager(CHMICommManager* master) : m_master(master) {
  m_worker = std::thread([this] { ThreadProc(); });
}

CHMICommInsideManager::~CHMICommInsideManager() {
  m_stopFlag.store(1);
  if (m_worker.joinable()) m_worker.join();
}

void CHMICommInsideManager::SetRunning(bool on) {
  if (on) {
    m_requests.fetch_or(kRequestClock);
  } else {
    m_requests.fetch_and(~kRequestClock);
  }
}

void CHMICommInsideManager::WriteClock(CHMICommManager& master, std::time_t now) {
  std::tm local{};
  DWORD values[6] = {0xFFFF, 0xFFFF, 0xFFFF, 0, 0, 0};
  if (localtime_r(&now, &local) != nullptr) {
    values[0] = static_cast<DWORD>(local.tm_sec);
    values[1] = static_cast<DWORD>(local.tm_min);
    values[2] = static_cast<DWORD>(local.tm_hour);
    values[3] = static_cast<DWORD>(local.tm_mday);
    // tm_mon counts from 0 and tm_year from 1900: March 2024 arrives as 2 and 124 and is written
    // as 3 and 2024.
    values[4] = static_cast<DWORD>(local.tm_mon + 1);
    values[5] = static_cast<DWORD>(local.tm_year + 1900);
  }
  for (int i = 0; i < 6; ++i) master.WriteLocalRegister(0, kFirstRegister + i, 1, values[i]);
}

void CHMICommInsideManager::ThreadProc() {
  DWORD remembered = GetTickCount();
  while (m_stopFlag.load() == 0) {
    const DWORD now = GetTickCount();
    // Unsigned subtraction survives the tick counter's wrap: from 0xFFFFFFF0 to 0x10 it still
    // gives 32 ms.
    if ((m_requests.load() & kRequestClock) != 0 && now - remembered >= kPeriodMs) {
      remembered = now;
      WriteClock(m_master != nullptr ? *m_master : CHMICommManager::GetInstance(), platform::Time());
    }
    m_passes.fetch_add(1);
    Sleep(1);
  }
}
