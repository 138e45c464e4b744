// The PC simulation's host: the one object that runs a packaged project in the simulation
// window and holds the flags the simulation's other objects read. The editor itself never
// runs a simulation in its own process, so there the flags keep their initial values.
#pragma once

#include <atomic>

#include "platform/win/WinTypes.h"

class CHMIExecuteMG {
 public:
  static CHMIExecuteMG& GetInstance();

  CHMIExecuteMG() = default;
  CHMIExecuteMG(const CHMIExecuteMG&) = delete;
  CHMIExecuteMG& operator=(const CHMIExecuteMG&) = delete;
  virtual ~CHMIExecuteMG() = default;

  // True while the simulation window runs; read by controls while they draw, also from the
  // simulation's worker threads.
  bool IsRunning() const { return m_bRunning.load() != 0; }

 private:
  std::atomic<int> m_bRunning{0};
};
