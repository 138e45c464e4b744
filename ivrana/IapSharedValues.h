// The values the IAP session shares with the tool's dialog and transports for the whole
// process: the dialog sets the line rate, the mass-production flag and the stamping selector
// and polls the status code and the device description; the session publishes them. The port
// step's state survives from one operation to the next, so that the meter-change test opens
// straight on from the last closing.
#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include "platform/win/WinTypes.h"

namespace ivrana {

// The session status code of a download whose write gave up (the device is half-written).
constexpr BYTE kStatusDownloadFailed = 7;

class CIapSharedValues {
 public:
  static CIapSharedValues& Instance();

  std::atomic<DWORD> iapBaudRate{38400};
  std::atomic<BYTE> massProduction{0};
  std::atomic<BYTE> statusCode{0};
  std::atomic<BYTE> rebootBaudIndex{0};
  std::atomic<WORD> stampingSelector{0};
  std::atomic<WORD> portStepState{0};
  std::atomic<WORD> portStepCounter{1};

  // The model name of the device identified last; handed over whole, never half-written.
  void SetDescription(const std::string& text);
  std::string Description() const;

 private:
  mutable std::mutex m_descriptionLock;
  std::string m_description;
};

}  // namespace ivrana
