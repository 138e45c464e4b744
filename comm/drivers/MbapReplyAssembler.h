// Puts Modbus/TCP replies together from what the socket delivers: a reply may come in
// several segments, several may come in one, and late replies of earlier transactions are
// dropped by their transaction id.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/win/WinTypes.h"

class CMbapReplyAssembler {
 public:
  static constexpr std::size_t kHeaderSize = 6;
  // Unit id, function and at most 252 data bytes: the longest frame Modbus/TCP allows.
  static constexpr std::size_t kMaxFrameLength = 254;

  enum class Outcome { kIncomplete, kReply, kBroken };

  void Append(const BYTE* data, std::size_t length);
  void Clear() { m_received.clear(); }
  bool IsEmpty() const { return m_received.empty(); }
  // Looks for the reply with the transaction id: kReply puts it into `rtu` as an RTU frame
  // (unit id, function, data, CRC) of `length` bytes, at most `size`; kBroken means a
  // header no Modbus frame has, or a reply larger than `size` (the bytes are dropped).
  Outcome TakeReply(WORD transactionId, BYTE* rtu, int size, int& length);

 private:
  std::vector<BYTE> m_received;
};
