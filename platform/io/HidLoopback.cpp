/*
 * Emulates HID devices in memory. A backend holds panels, and each opened handle shares ownership
 * of its panel and forwards reads and writes to it. Written reports are recorded and passed to an
 * optional responder, while queued input is handed to readers in order of arrival. The panel's
 * mutex guards its queues, responder, removal flag and handle count; m_arrived wakes readers when
 * input or removal comes.
 */
#include "platform/io/HidLoopback.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <utility>

#include "platform/win/LastError.h"

namespace platform::io {

// Holds the panel by shared_ptr, so the panel outlives its backend while a handle is open.
// Construction and destruction keep the open-handle count in step.
class CHidLoopbackHandle : public CHidDevice {
 public:
  explicit CHidLoopbackHandle(std::shared_ptr<CHidLoopbackPanel> panel) : m_panel(std::move(panel)) {
    std::lock_guard lock(m_panel->m_mutex);
    ++m_panel->m_openHandles;
  }
  ~CHidLoopbackHandle() override {
    std::lock_guard lock(m_panel->m_mutex);
    --m_panel->m_openHandles;
  }

  int WriteReport(const BYTE* report, std::size_t length) override { return m_panel->Write(report, length); }
  int ReadReport(BYTE* report, std::size_t size, DWORD timeoutMs) override {
    return m_panel->Read(report, size, timeoutMs);
  }
  WORD VendorId() const override { return m_panel->Info().vendorId; }
  WORD ProductId() const override { return m_panel->Info().productId; }
  std::u16string ProductString() const override { return m_panel->Info().productString; }

 private:
  std::shared_ptr<CHidLoopbackPanel> m_panel;
};

void CHidLoopbackPanel::SetResponder(Responder responder) {
  std::lock_guard lock(m_mutex);
  m_responder = std::move(responder);
}

void CHidLoopbackPanel::QueueInput(Report report) {
  {
    std::lock_guard lock(m_mutex);
    m_input.push_back(std::move(report));
  }
  m_arrived.notify_all();
}

std::vector<CHidLoopbackPanel::Report> CHidLoopbackPanel::TakeWritten() {
  std::lock_guard lock(m_mutex);
  // Hands over the reports written so far and leaves the list empty, so each report is returned
  // once.
  return std::exchange(m_written, {});
}

void CHidLoopbackPanel::Remove() {
  {
    std::lock_guard lock(m_mutex);
    m_removed = true;
  }
  // Blocked readers must wake now; otherwise they would notice the removal only when their
  // time-out ran out.
  m_arrived.notify_all();
}

bool CHidLoopbackPanel::IsRemoved() const {
  std::lock_guard lock(m_mutex);
  return m_removed;
}

int CHidLoopbackPanel::OpenHandles() const {
  std::lock_guard lock(m_mutex);
  return m_openHandles;
}

int CHidLoopbackPanel::Write(const BYTE* report, std::size_t length) {
  Report copy(report, report + length);
  Responder responder;
  {
    std::lock_guard lock(m_mutex);
    if (m_removed) {
      SetLastError(ERROR_DEVICE_NOT_CONNECTED);
      return -1;
    }
    m_written.push_back(copy);
    // A copy, so that SetResponder can replace the member while this call is still running the old
    // one.
    responder = m_responder;
  }
  // The responder runs unlocked: it queues input and may look at the panel.
  if (responder && !responder(*this, copy)) {
    SetLastError(ERROR_GEN_FAILURE);
    return -1;
  }
  return static_cast<int>(length);
}

int CHidLoopbackPanel::Read(BYTE* report, std::size_t size, DWORD timeoutMs) {
  std::unique_lock lock(m_mutex);
  // The predicate is tested before waiting, so input that is already queued returns at once, and
  // spurious wake-ups are ignored.
  m_arrived.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_removed || !m_input.empty(); });
  // Removal wins over pending input: reports still queued can no longer be read.
  if (m_removed) {
    SetLastError(ERROR_DEVICE_NOT_CONNECTED);
    return -1;
  }
  if (m_input.empty()) return 0;
  Report next = std::move(m_input.front());
  m_input.pop_front();
  // A report longer than the buffer is truncated and its rest lost, as it has already left the
  // queue: 65 bytes read into 64 drop the last one.
  const std::size_t count = std::min(size, next.size());
  if (count > 0) std::memcpy(report, next.data(), count);
  return static_cast<int>(count);
}

std::shared_ptr<CHidLoopbackPanel> CHidLoopbackBackend::AddDevice(WORD vendorId, WORD productId,
                                                                  const std::u16string& productString,
                                                                  const std::string& instance) {
  HidDeviceInfo info;
  info.vendorId = vendorId;
  info.productId = productId;
  info.productString = productString;
  info.path = HidDevicePath(vendorId, productId, instance);
  auto panel = std::make_shared<CHidLoopbackPanel>(std::move(info));
  // Taken only after the panel is built, as the lock is needed just for the list.
  std::lock_guard lock(m_mutex);
  m_devices.push_back(panel);
  return panel;
}

std::vector<HidDeviceInfo> CHidLoopbackBackend::Enumerate() {
  std::lock_guard lock(m_mutex);
  std::vector<HidDeviceInfo> devices;
  // IsRemoved takes the panel's mutex while the backend's is held. Code that holds a panel's mutex
  // must therefore not call into the backend, or the two could deadlock.
  for (const auto& panel : m_devices)
    if (!panel->IsRemoved()) devices.push_back(panel->Info());
  return devices;
}

std::unique_ptr<CHidDevice> CHidLoopbackBackend::Open(const std::string& path) {
  std::lock_guard lock(m_mutex);
  // The first present panel with this path wins, so two devices added with equal ids and instance
  // cannot be told apart until the earlier one is removed.
  for (const auto& panel : m_devices)
    if (!panel->IsRemoved() && panel->Info().path == path) return std::make_unique<CHidLoopbackHandle>(panel);
  SetLastError(ERROR_FILE_NOT_FOUND);
  return nullptr;
}

}  // namespace platform::io
