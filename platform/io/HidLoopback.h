// An in-process HID backend: devices that live in this process, for the tests and for tools
// that stand in for a panel. Whatever the host writes reaches the device's responder (which
// may queue input reports in answer); input reports wait in a queue until the host reads
// them. A removed device stays known to its open handles, whose I/O fails from then on.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/io/HidDevice.h"

namespace platform::io {

class CHidLoopbackPanel {
 public:
  using Report = std::vector<BYTE>;
  // Called on the writing thread for every report the host writes; false fails the write.
  using Responder = std::function<bool(CHidLoopbackPanel& panel, const Report& report)>;

  explicit CHidLoopbackPanel(HidDeviceInfo info) : m_info(std::move(info)) {}

  const HidDeviceInfo& Info() const { return m_info; }
  void SetResponder(Responder responder);
  void QueueInput(Report report);
  // The reports written so far, in order; the list is emptied.
  std::vector<Report> TakeWritten();
  void Remove();
  bool IsRemoved() const;
  int OpenHandles() const;

 private:
  friend class CHidLoopbackHandle;
  int Write(const BYTE* report, std::size_t length);
  int Read(BYTE* report, std::size_t size, DWORD timeoutMs);

  const HidDeviceInfo m_info;
  mutable std::mutex m_mutex;
  std::condition_variable m_arrived;
  Responder m_responder;
  std::deque<Report> m_input;
  std::vector<Report> m_written;
  bool m_removed = false;
  int m_openHandles = 0;
};

class CHidLoopbackBackend : public CHidBackend {
 public:
  // A new device at the end of the enumeration; its path has the desktop form.
  std::shared_ptr<CHidLoopbackPanel> AddDevice(WORD vendorId, WORD productId, const std::u16string& productString,
                                               const std::string& instance);

  std::vector<HidDeviceInfo> Enumerate() override;
  std::unique_ptr<CHidDevice> Open(const std::string& path) override;

 private:
  std::mutex m_mutex;
  std::vector<std::shared_ptr<CHidLoopbackPanel>> m_devices;
};

}  // namespace platform::io
