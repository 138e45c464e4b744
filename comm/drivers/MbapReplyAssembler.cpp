#include "comm/drivers/MbapReplyAssembler.h"

#include <algorithm>
#include <cstring>

#include "comm/ModbusRtuCodec.h"

namespace {

constexpr std::size_t kExceptionLength = 3;  // unit id, function with its high bit, code

}  // namespace

CMbapReplyAssembler::tagExpectation CMbapReplyAssembler::ExpectFor(const BYTE* request, int length) {
  tagExpectation expectation;
  if (length < 2) return expectation;
  const int function = request[1];
  const int count = length >= 6 ? request[4] << 8 | request[5] : 0;
  switch (function) {
    case 1:
    case 2:
      expectation.length = 3 + static_cast<std::size_t>((count + 7) / 8);
      break;
    case 3:
    case 4:
      expectation.length = 3 + 2 * static_cast<std::size_t>(count);
      break;
    case 5:
    case 6:
    case 15:
    case 16:
      expectation.length = 6;
      break;
    default:
      // Other functions (the panel's own among them) answer as they do.
      return expectation;
  }
  expectation.unit = request[0];
  expectation.function = function;
  return expectation;
}

void CMbapReplyAssembler::Expect(WORD transactionId, const tagExpectation& expectation) {
  Abandon();
  m_transactionId = transactionId;
  m_expectation = expectation;
}

void CMbapReplyAssembler::Clear() {
  m_received.clear();
  m_abandonedHeader.clear();
  m_owed = 0;
}

std::size_t CMbapReplyAssembler::FrameLengthAt(const std::vector<BYTE>& bytes) const {
  const std::size_t protocol = (static_cast<std::size_t>(bytes[2]) << 8) | bytes[3];
  const std::size_t frameLength = (static_cast<std::size_t>(bytes[4]) << 8) | bytes[5];
  if (protocol != 0 || frameLength < 2 || frameLength > kMaxFrameLength) return 0;
  return frameLength;
}

bool CMbapReplyAssembler::Agrees(std::size_t frameLength, const tagExpectation& expectation) const {
  return expectation.length == 0 || frameLength == expectation.length || frameLength == kExceptionLength;
}

bool CMbapReplyAssembler::AgreesWhole(const BYTE* frame, std::size_t frameLength) const {
  const tagExpectation& expected = m_expectation;
  if (expected.function < 0) return true;
  if (frame[0] != expected.unit) return false;
  if (frame[1] == (expected.function | 0x80)) return frameLength == kExceptionLength;
  if (frame[1] != expected.function || frameLength != expected.length) return false;
  // A read reply's byte count must be what the length says.
  const bool read = expected.function >= 1 && expected.function <= 4;
  return !read || frame[2] == frameLength - kExceptionLength;
}

void CMbapReplyAssembler::Abandon() {
  // Replies of earlier transactions that came whole are dropped as they would be anyway.
  while (m_received.size() >= kHeaderSize) {
    const std::size_t frameLength = FrameLengthAt(m_received);
    if (frameLength == 0) {
      m_received.clear();
      break;
    }
    const std::size_t whole = kHeaderSize + frameLength;
    if (m_received.size() >= whole) {
      m_received.erase(m_received.begin(), m_received.begin() + static_cast<std::ptrdiff_t>(whole));
      continue;
    }
    // A reply in progress: what of it is still to come is skipped when it comes.
    if (Agrees(frameLength, m_expectation)) m_owed = whole - m_received.size();
    m_received.clear();
  }
  if (!m_received.empty()) {
    // Not even its header is whole: the rest of the header tells how much to skip.
    m_abandonedHeader = m_received;
    m_abandonedExpectation = m_expectation;
    m_received.clear();
  }
}

void CMbapReplyAssembler::Append(const BYTE* data, std::size_t length) {
  std::size_t used = 0;
  while (!m_abandonedHeader.empty() && m_abandonedHeader.size() < kHeaderSize && used < length)
    m_abandonedHeader.push_back(data[used++]);
  if (m_abandonedHeader.size() == kHeaderSize) {
    const std::size_t frameLength = FrameLengthAt(m_abandonedHeader);
    if (frameLength != 0 && Agrees(frameLength, m_abandonedExpectation)) m_owed = frameLength;
    m_abandonedHeader.clear();
  }
  const std::size_t skipped = std::min(m_owed, length - used);
  m_owed -= skipped;
  used += skipped;
  m_received.insert(m_received.end(), data + used, data + length);
}

CMbapReplyAssembler::Outcome CMbapReplyAssembler::TakeReply(BYTE* rtu, int size, int& length) {
  while (m_received.size() >= kHeaderSize) {
    const std::size_t frameLength = FrameLengthAt(m_received);
    if (frameLength == 0) {
      // The stream is out of step: nothing in it can be trusted any more.
      m_received.clear();
      return Outcome::kBroken;
    }
    const WORD id = static_cast<WORD>((m_received[0] << 8) | m_received[1]);
    const bool wanted = id == m_transactionId;
    // The reply's header already tells whether it can answer the request.
    if (wanted && !Agrees(frameLength, m_expectation)) {
      m_received.clear();
      return Outcome::kBroken;
    }
    const std::size_t whole = kHeaderSize + frameLength;
    if (m_received.size() < whole) return Outcome::kIncomplete;
    const int rtuLength = static_cast<int>(frameLength) + 2;
    const bool fits = rtuLength <= size;
    const bool agrees = AgreesWhole(m_received.data() + kHeaderSize, frameLength);
    if (wanted && fits && agrees) {
      std::memcpy(rtu, m_received.data() + kHeaderSize, frameLength);
      ModbusAppendCrc(rtu, rtuLength);
      length = rtuLength;
    }
    m_received.erase(m_received.begin(), m_received.begin() + static_cast<std::ptrdiff_t>(whole));
    if (wanted) return fits && agrees ? Outcome::kReply : Outcome::kBroken;
  }
  return Outcome::kIncomplete;
}
