#include "comm/drivers/NetTCPDrive.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/io/Socket.h"
#include "platform/win/SystemTime.h"

namespace {

constexpr DWORD kConnectTimeoutMs = 1000;
constexpr DWORD kSendTimeoutMs = 1000;
constexpr int kMinimumReadWaitMs = 3000;
// Once the first bytes of a reply are there, the rest of it (at most 260 bytes) follows at
// once; a frame still short after this long has a length field that lies.
constexpr int kRestOfReplyMs = 500;
// After a stream that fell out of step, what the peer still sends for the requests so far
// comes within this quiet; the longest that is waited for it.
constexpr DWORD kQuietAfterBrokenMs = 100;
constexpr int kLongestDropMs = 1000;
constexpr std::size_t kHeaderSize = CMbapReplyAssembler::kHeaderSize;
constexpr std::size_t kMaxFrameLength = CMbapReplyAssembler::kMaxFrameLength;

}  // namespace

NetTCPDrive::NetTCPDrive() : m_socket(std::make_unique<platform::io::CTcpSocket>()) {}

NetTCPDrive::~NetTCPDrive() = default;

int NetTCPDrive::Fail(int error) {
  m_lastError = error;
  return 0;
}

void NetTCPDrive::SetAddress(DWORD address, WORD port) {
  m_address = address;
  m_port = port;
}

void NetTCPDrive::GetAddress(DWORD& address, WORD& port) {
  address = m_address;
  port = m_port;
}

int NetTCPDrive::GetSocket() { return m_socket->Descriptor(); }

int NetTCPDrive::Open() {
  m_replies.Clear();
  // An address never set (0.0.0.0) would reach this machine; it names no peer.
  if (m_address == 0) return Fail(WSAEADDRNOTAVAIL);
  const int error = m_socket->Connect(m_address, m_port, kConnectTimeoutMs);
  if (error != 0) return Fail(error);
  return 1;
}

void NetTCPDrive::Close() {
  m_socket->Close();
  m_replies.Clear();
}

int NetTCPDrive::Write(const BYTE* data, int length, int) {
  // Station and function at least, then the CRC; the length field is one byte.
  if (length < 4 || length - 2 > static_cast<int>(kMaxFrameLength)) return Fail(WSAEMSGSIZE);
  const int payload = length - 2;
  BYTE frame[kHeaderSize + kMaxFrameLength];
  frame[0] = static_cast<BYTE>(m_transactionId >> 8);
  frame[1] = static_cast<BYTE>(m_transactionId & 0xFF);
  frame[2] = 0;
  frame[3] = 0;
  frame[4] = 0;
  frame[5] = static_cast<BYTE>(payload);
  std::memcpy(frame + kHeaderSize, data, static_cast<std::size_t>(payload));
  m_lastSentId = m_transactionId;
  ++m_transactionId;
  // Whatever came before this request answers an earlier one, or is the rest of one: it is
  // dropped by its own length, never joined to the reply to this request.
  m_replies.Expect(m_lastSentId, CMbapReplyAssembler::ExpectFor(data, length));
  int error = 0;
  const int total = static_cast<int>(kHeaderSize) + payload;
  const int sent = m_socket->Send(frame, static_cast<std::size_t>(total), kSendTimeoutMs, error);
  if (sent < total) return Fail(error != 0 ? error : WSAEWOULDBLOCK);
  return sent - 4;
}

void NetTCPDrive::DropWhatIsComing() {
  using Clock = std::chrono::steady_clock;
  const auto until = Clock::now() + std::chrono::milliseconds(kLongestDropMs);
  while (Clock::now() < until) {
    BYTE chunk[512];
    int error = 0;
    if (m_socket->Receive(chunk, sizeof chunk, kQuietAfterBrokenMs, error) <= 0) break;
  }
  // The next request starts on a stream in step again.
  m_replies.Clear();
}

int NetTCPDrive::Read(BYTE* buffer, int size, int timeoutMs) {
  if (!m_socket->IsOpen()) return Fail(WSAENOTSOCK);
  using Clock = std::chrono::steady_clock;
  const int shortest = m_shortestReadWaitMs > 0 ? m_shortestReadWaitMs : kMinimumReadWaitMs;
  const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, shortest));
  auto restDeadline = Clock::time_point::max();
  // A reply may come in several segments: collect until one whole frame that answers the
  // last request is there; frames of other transactions (late replies) are dropped, and so
  // is a frame that does not agree with the request.
  for (;;) {
    int length = 0;
    const CMbapReplyAssembler::Outcome outcome = m_replies.TakeReply(buffer, size, length);
    if (outcome == CMbapReplyAssembler::Outcome::kReply) {
      m_lastError = 0;
      return length;
    }
    if (outcome == CMbapReplyAssembler::Outcome::kBroken) {
      DropWhatIsComing();
      return Fail(WSAEMSGSIZE);
    }
    if (m_replies.IsEmpty()) restDeadline = Clock::time_point::max();
    const auto until = std::min(deadline, restDeadline);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    if (left <= 0) {
      // The request is given up: nothing of what came for it, or comes later, may be taken
      // for the next one.
      m_replies.Abandon();
      Sleep(5);
      return Fail(until == restDeadline ? WSAEMSGSIZE : WSAEWOULDBLOCK);
    }
    BYTE chunk[512];
    int error = 0;
    const int got = m_socket->Receive(chunk, sizeof chunk, static_cast<DWORD>(left), error);
    if (got == 0) return Fail(WSAECONNRESET);  // the peer has closed: no reply will come
    if (got < 0) {
      if (error == WSAEWOULDBLOCK) continue;
      return Fail(error);
    }
    m_replies.Append(chunk, static_cast<std::size_t>(got));
    if (restDeadline == Clock::time_point::max()) restDeadline = Clock::now() + std::chrono::milliseconds(kRestOfReplyMs);
  }
}
