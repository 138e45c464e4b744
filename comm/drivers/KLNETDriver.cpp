/*
 * Sends Modbus frames through the MQTT link and matches the replies to them by number. Write and
 * WriteCommand fill m_frame with a 6-byte header and the data, and PublishFrame numbers and sends
 * it. The link's callback passes a reply to the open driver, where OnReceive stores it and wakes
 * WaitForData; Read then collects it. One reply is held at a time, so each exchange has to finish
 * before the next frame is sent.
 */
#include "comm/drivers/KLNETDriver.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>

#include "cloud/MQTTDataTransMG.h"
#include "comm/ModbusRtuCodec.h"
#include "platform/win/Rand.h"
#include "platform/win/SystemTime.h"

namespace {

constexpr DWORD kMinimumWaitMs = 1000;
constexpr int kReplyHeader = 6;
// The reply buffer keeps the CRC after the frame.
constexpr int kMaxReplyFrame = KLNETDriver::kReplyBufferSize - 2;

// One lock for the driver that is open and for its reply state: the link's worker delivers
// while the caller's thread writes, reads and closes.
std::mutex g_replyMutex;
KLNETDriver* g_openDriver = nullptr;

}  // namespace

KLNETDriver::KLNETDriver() : m_frame(static_cast<std::size_t>(kMaxCommandBlock) + 6) {}

KLNETDriver::~KLNETDriver() { Close(); }

int KLNETDriver::Open() {
  CMQTTDataTransMG* link = CMQTTDataTransMG::GetInstance();
  if (link == nullptr) return 0;
  platform::SRand(GetTickCount());
  {
    std::lock_guard lock(g_replyMutex);
    m_sequence = static_cast<WORD>(platform::Rand());
    m_replyLength = 0;
    m_replySignalled = false;
    m_open = true;
    g_openDriver = this;
  }
  link->SetReceiveCallback(&KLNETDriver::ReceiveCallback);
  return 1;
}

void KLNETDriver::Close() {
  // The lock lets a delivery in progress finish first; later ones find no open driver. This
  // matters for the destructor, which relies on Close to keep the callback off a freed object. If
  // another driver has opened since, it stays the receiver.
  std::lock_guard lock(g_replyMutex);
  if (g_openDriver == this) g_openDriver = nullptr;
  m_open = false;
}

WORD KLNETDriver::GetSequence() const {
  std::lock_guard lock(g_replyMutex);
  return m_sequence;
}

int KLNETDriver::PublishFrame(int frameLength, int result) {
  CMQTTDataTransMG* link = CMQTTDataTransMG::GetInstance();
  if (link == nullptr) return 0;
  {
    // The new number and the empty reply are in place before the frame can be answered.
    std::lock_guard lock(g_replyMutex);
    ++m_sequence;
    m_frame[0] = static_cast<BYTE>(m_sequence >> 8);
    m_frame[1] = static_cast<BYTE>(m_sequence & 0xFF);
    std::memset(m_reply, 0, sizeof m_reply);
    m_replyLength = 0;
    m_replySignalled = false;
  }
  // Published outside the lock, so that the callback can take it even when the answer arrives
  // before Publish returns.
  link->Publish(m_frame.data(), frameLength);
  return result;
}

int KLNETDriver::Write(const BYTE* data, int length, int) {
  if (length < 2 || length > kMaxRtuFrame) return 0;
  std::fill(m_frame.begin(), m_frame.begin() + length + 4, BYTE{0});
  // The CRC is left out. An 8-byte read request gives a length byte of 6 and a published frame of
  // 6 + 6 = 12 bytes, while the caller still gets 8 back. At most 254 bytes remain, so the high
  // length byte stays 0.
  m_frame[5] = static_cast<BYTE>(length - 2);
  std::memcpy(m_frame.data() + kReplyHeader, data, static_cast<std::size_t>(length - 2));
  return PublishFrame(length + 4, length);
}

int KLNETDriver::WriteCommand(const BYTE* data, int length, BYTE header1, BYTE header2, int) {
  if (length < 0 || length > kMaxCommandBlock) return 0;
  std::fill(m_frame.begin(), m_frame.begin() + length + 6, BYTE{0});
  m_frame[2] = header1;
  m_frame[3] = header2;
  m_frame[4] = static_cast<BYTE>(length >> 8);
  m_frame[5] = static_cast<BYTE>(length & 0xFF);
  if (length > 0) std::memcpy(m_frame.data() + kReplyHeader, data, static_cast<std::size_t>(length));
  return PublishFrame(length + 6, length);
}

int KLNETDriver::WaitForData(DWORD timeoutMs) {
  std::unique_lock lock(g_replyMutex);
  const auto wait = std::chrono::milliseconds(std::max(timeoutMs, kMinimumWaitMs));
  // The flag covers a reply that came before the wait began and also spurious wake-ups. Only the
  // signal is used up here; the bytes stay for Read.
  if (!m_replyArrived.wait_for(lock, wait, [this] { return m_replySignalled; })) return 0;
  m_replySignalled = false;
  return 1;
}

int KLNETDriver::Read(BYTE* buffer, int size, int) {
  std::lock_guard lock(g_replyMutex);
  if (m_replyLength == 0 || size <= 0) return 0;
  // A reply is delivered once: if 20 bytes are held and the buffer takes 8, the other 12 are
  // dropped.
  const int count = std::min(m_replyLength, size);
  std::memcpy(buffer, m_reply, static_cast<std::size_t>(count));
  m_replyLength = 0;
  return count;
}

void KLNETDriver::ReceiveCallback(const char*, const BYTE* payload, int length) {
  // A payload shorter than its header, or longer than the reply buffer holds, is no reply.
  if (payload == nullptr || length < kReplyHeader || length - kReplyHeader > kMaxReplyFrame) return;
  std::lock_guard lock(g_replyMutex);
  if (g_openDriver == nullptr) return;
  const WORD sequence = static_cast<WORD>((payload[0] << 8) | payload[1]);
  g_openDriver->OnReceive(sequence, payload + kReplyHeader, length - kReplyHeader);
}

void KLNETDriver::OnReceive(WORD sequence, const BYTE* data, int length) {
  if (sequence != m_sequence) return;
  std::memset(m_reply, 0, sizeof m_reply);
  std::memcpy(m_reply, data, static_cast<std::size_t>(length));
  // The two extra bytes hold the CRC that the relay leaves out: a 7-byte frame is read as 9 bytes.
  // The callback's limit of 318 keeps the sum within the 320-byte buffer.
  m_replyLength = length + 2;
  ModbusAppendCrc(m_reply, m_replyLength);
  m_replySignalled = true;
  m_replyArrived.notify_all();
}
