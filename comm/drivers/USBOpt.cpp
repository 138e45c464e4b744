/*
 * Exchanges messages with a panel in fragments over USB. Transfer sends on the caller's thread,
 * while ReaderLoop on its own thread feeds what it reads to a CUsbReplyCollector and passes
 * finished replies on through m_reply. m_mutex guards the port pointer, the flags and the reply,
 * and m_changed wakes the waiters on both sides. Each side copies the shared port pointer under
 * the lock, so the port outlives its use outside the lock. Connect has to succeed before Transfer
 * can send.
 */
#include "comm/drivers/USBOpt.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>

#include "platform/io/UsbDriverPort.h"
#include "platform/ui/DeviceNotification.h"

CUSBOpt& CUSBOpt::GetInstance() {
  static CUSBOpt instance;
  return instance;
}

// The thread starts while the object is still being built, so m_reader must stay the last member:
// the mutex, the condition and the flags have to exist before ReaderLoop uses them.
CUSBOpt::CUSBOpt() : m_reader([this] { ReaderLoop(); }) {}

CUSBOpt::~CUSBOpt() {
  std::shared_ptr<platform::io::CUsbDriverPort> port;
  {
    std::lock_guard lock(m_mutex);
    m_stopping = true;
    m_connected = false;
    port = std::move(m_port);
  }
  // The reader ends by its flag and a wake-up, never by force.
  if (port) port->Wake();
  m_changed.notify_all();
  // The reader uses the members until it returns, so it must have ended before they are destroyed.
  m_reader.join();
  if (m_notification != nullptr) UnregisterDeviceNotification(m_notification);
}

int CUSBOpt::FindDevice() {
  std::string path;
  if (!platform::io::UsbDriverBackend().FindDevicePath(path)) return 0;
  std::transform(path.begin(), path.end(), path.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  m_devicePath = path;
  return 1;
}

int CUSBOpt::Connect() {
  {
    std::lock_guard lock(m_mutex);
    // A port that is already open is kept; only after Disconnect has taken it away does Connect
    // look for the device again.
    if (m_port) {
      m_connected = true;
      return 1;
    }
    m_connected = false;
  }
  if (!FindDevice()) return 0;
  std::shared_ptr<platform::io::CUsbDriverPort> port = platform::io::UsbDriverBackend().Open(m_devicePath);
  if (!port) return 0;
  {
    std::lock_guard lock(m_mutex);
    m_port = std::move(port);
    m_connected = true;
  }
  m_changed.notify_all();
  return 1;
}

void CUSBOpt::Disconnect() {
  std::shared_ptr<platform::io::CUsbDriverPort> port;
  {
    std::lock_guard lock(m_mutex);
    m_connected = false;
    port = std::move(m_port);
  }
  if (port) port->Wake();
  m_changed.notify_all();
  // The port may go away once the reader has let go of it.
  std::unique_lock lock(m_mutex);
  // Without this wait the caller could go on while the reader is still inside a read on the old
  // port.
  m_changed.wait(lock, [this] { return !m_readerHoldsPort; });
}

int CUSBOpt::RegisterNotification(HWND window) {
  DEV_BROADCAST_DEVICEINTERFACE filter{};
  filter.dbcc_size = 32;
  filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
  filter.dbcc_classguid = kUsbDriverInterfaceClass;
  if (m_notification != nullptr) UnregisterDeviceNotification(m_notification);
  m_notification = RegisterDeviceNotification(reinterpret_cast<HANDLE>(window), &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
  return m_notification != nullptr ? 1 : 0;
}

int CUSBOpt::Transfer(const BYTE* data, int length, DWORD replyTimeoutMs, BYTE* reply, int replySize) {
  std::shared_ptr<platform::io::CUsbDriverPort> port;
  {
    std::lock_guard lock(m_mutex);
    if (!m_connected || !m_port) return kNotConnected;
    port = m_port;
    if (length <= 0 || length > kMaxMessage) return kBadLength;
    // A reply left from an earlier exchange is forgotten before the first fragment goes out;
    // clearing it after sending could lose a quick reply to this message.
    m_replySignalled = false;
  }
  constexpr int kPayload = CUsbReplyCollector::kFragmentPayload;
  BYTE fragment[kPayload + 1];
  for (int index = 0, offset = 0; offset < length; ++index, offset += kPayload) {
    const int remaining = length - offset;
    const int count = std::min(kPayload, remaining);
    // Bit 7 marks the last fragment. 100 bytes go out as header 0x00 with 63 bytes and 0x81 with
    // 37; the longest message, 2079 bytes, fills 33 fragments, indexes 0 to 32.
    fragment[0] = static_cast<BYTE>(index | (remaining <= kPayload ? 0x80 : 0));
    std::memcpy(fragment + 1, data + offset, static_cast<std::size_t>(count));
    if (!port->WriteFragment(fragment, static_cast<std::size_t>(count) + 1, kFragmentWriteTimeoutMs))
      return kWriteTimedOut;
  }
  if (replyTimeoutMs == 0) return 0;
  std::unique_lock lock(m_mutex);
  // Connection changes notify the same condition, so the predicate lets only a reply end the wait
  // early.
  if (!m_changed.wait_for(lock, std::chrono::milliseconds(replyTimeoutMs), [this] { return m_replySignalled; }))
    return kNoReply;
  m_replySignalled = false;
  // A broken reply has length -1 and copies nothing. A longer reply than replySize is cut, but its
  // full length is returned, so the caller must compare the two.
  if (reply != nullptr && replySize > 0)
    std::memcpy(reply, m_reply, static_cast<std::size_t>(std::clamp(m_replyLength, 0, replySize)));
  return m_replyLength;
}

void CUSBOpt::OnReply(const BYTE* data, int length) {
  {
    std::lock_guard lock(m_mutex);
    if (length > 0) std::memcpy(m_reply, data, static_cast<std::size_t>(length));
    // A broken reply is signalled as well, with -1, so that Transfer returns kBadLength at once
    // instead of waiting for its time-out.
    m_replyLength = length;
    m_replySignalled = true;
  }
  m_changed.notify_all();
}

void CUSBOpt::ReaderLoop() {
  CUsbReplyCollector collector;
  BYTE fragment[64];
  for (;;) {
    std::shared_ptr<platform::io::CUsbDriverPort> port;
    {
      std::unique_lock lock(m_mutex);
      m_changed.wait(lock, [this] { return m_stopping || (m_connected && m_port); });
      if (m_stopping) return;
      port = m_port;
      // Set under the same lock that takes the port, so Disconnect cannot miss a reader about to
      // start reading.
      m_readerHoldsPort = true;
    }
    // Read without the lock, so that Transfer can send and Disconnect can run while this blocks.
    const int count = port->ReadFragment(fragment, sizeof fragment);
    int length = 0;
    const bool ended = count > 0 && collector.Add(fragment, count, length);
    {
      std::unique_lock lock(m_mutex);
      m_readerHoldsPort = false;
      // The reference is dropped before the notification, so when Disconnect wakes the reader no
      // longer keeps the port alive.
      port.reset();
      m_changed.notify_all();
      // A device that is gone is read again only after the connection changes.
      if (count < 0) m_changed.wait(lock, [this] { return m_stopping || !m_connected; });
    }
    // Called after the lock is released, because OnReply locks the same mutex.
    if (ended) OnReply(collector.Data(), length);
  }
}
