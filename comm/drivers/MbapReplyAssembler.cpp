#include "comm/drivers/MbapReplyAssembler.h"

#include <cstring>

#include "comm/ModbusRtuCodec.h"

void CMbapReplyAssembler::Append(const BYTE* data, std::size_t length) {
  m_received.insert(m_received.end(), data, data + length);
}

CMbapReplyAssembler::Outcome CMbapReplyAssembler::TakeReply(WORD transactionId, BYTE* rtu, int size, int& length) {
  while (m_received.size() >= kHeaderSize) {
    const std::size_t frameLength = (static_cast<std::size_t>(m_received[4]) << 8) | m_received[5];
    if (frameLength < 2 || frameLength > kMaxFrameLength) {
      // The stream is out of step: nothing in it can be trusted any more.
      m_received.clear();
      return Outcome::kBroken;
    }
    const std::size_t whole = kHeaderSize + frameLength;
    if (m_received.size() < whole) return Outcome::kIncomplete;
    const WORD id = static_cast<WORD>((m_received[0] << 8) | m_received[1]);
    const int rtuLength = static_cast<int>(frameLength) + 2;
    const bool wanted = id == transactionId;
    const bool fits = rtuLength <= size;
    if (wanted && fits) {
      std::memcpy(rtu, m_received.data() + kHeaderSize, frameLength);
      ModbusAppendCrc(rtu, rtuLength);
      length = rtuLength;
    }
    m_received.erase(m_received.begin(), m_received.begin() + static_cast<std::ptrdiff_t>(whole));
    if (wanted) return fits ? Outcome::kReply : Outcome::kBroken;
  }
  return Outcome::kIncomplete;
}
