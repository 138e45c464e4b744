// A device of the first-generation USB driver inside the process, installed as the
// driver's backend by the tests.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/io/UsbDriverPort.h"

namespace comm_test {

// A device of the first-generation driver inside the process: it keeps the fragments written
// to it and answers with the fragments its responder gives.
class CUsbDriverDouble : public platform::io::CUsbDriverBackend, public platform::io::CUsbDriverPort {
 public:
  using Bytes = std::vector<BYTE>;
  using Responder = std::function<std::vector<Bytes>(const Bytes& fragment)>;

  bool FindDevicePath(std::string& path) override {
    path = "\\\\?\\usb#vid_0483&pid_5720#6&1a2b#{1cd961b7-470e-4586-954d-e6b8411b55c7}";
    return true;
  }
  // Each call gives a new handle that forwards to this one object, so the caller may own and
  // destroy the handle while the written fragments and queued answers stay here for the test.
  std::unique_ptr<platform::io::CUsbDriverPort> Open(const std::string&) override {
    return std::make_unique<CPortHandle>(*this);
  }

  bool WriteFragment(const BYTE* data, std::size_t length, DWORD) override {
    std::lock_guard lock(m_mutex);
    if (m_failWrites) return false;
    m_written.emplace_back(data, data + length);
    // The responder runs with m_mutex held, so it must not call back into this object: the mutex
    // is not recursive.
    if (m_responder)
      for (Bytes& answer : m_responder(m_written.back())) m_pending.push_back(std::move(answer));
    m_changed.notify_all();
    return true;
  }
  int ReadFragment(BYTE* buffer, std::size_t size) override {
    std::unique_lock lock(m_mutex);
    // Waits without a time-out. The mutex is released meanwhile, so another thread can queue
    // answers or call Wake.
    m_changed.wait(lock, [this] { return m_woken || !m_pending.empty(); });
    // Queued answers go before a wake: with two fragments pending, a wake lets two reads return
    // data and the third return 0. The flag is cleared only here, so one Wake ends one wait.
    if (m_pending.empty()) {
      m_woken = false;
      return 0;
    }
    Bytes next = std::move(m_pending.front());
    m_pending.pop_front();
    // A read takes one whole fragment off the queue. Of 64 bytes read into a buffer of 10, 10 are
    // returned and the other 54 are dropped.
    const std::size_t count = std::min(size, next.size());
    std::copy(next.begin(), next.begin() + static_cast<std::ptrdiff_t>(count), buffer);
    return static_cast<int>(count);
  }
  void Wake() override {
    std::lock_guard lock(m_mutex);
    // The flag outlasts the notification, so a wake that comes before the read starts is not lost.
    m_woken = true;
    m_changed.notify_all();
  }

  void SetResponder(Responder responder) {
    std::lock_guard lock(m_mutex);
    m_responder = std::move(responder);
  }
  void FailWrites() {
    std::lock_guard lock(m_mutex);
    m_failWrites = true;
  }
  std::vector<Bytes> TakeWritten() {
    std::lock_guard lock(m_mutex);
    // Leaves the log empty, so the next call returns only what was written since.
    return std::exchange(m_written, {});
  }

 private:
  // The handle the driver holds; the device outlives it.
  class CPortHandle : public platform::io::CUsbDriverPort {
   public:
    explicit CPortHandle(CUsbDriverDouble& device) : m_device(device) {}
    bool WriteFragment(const BYTE* data, std::size_t length, DWORD timeoutMs) override {
      return m_device.WriteFragment(data, length, timeoutMs);
    }
    int ReadFragment(BYTE* buffer, std::size_t size) override { return m_device.ReadFragment(buffer, size); }
    void Wake() override { m_device.Wake(); }

   private:
    CUsbDriverDouble& m_device;
  };

  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<Bytes> m_written;
  std::deque<Bytes> m_pending;
  Responder m_responder;
  bool m_woken = false;
  bool m_failWrites = false;
};

}  // namespace comm_test
