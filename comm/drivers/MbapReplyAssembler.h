// Puts Modbus/TCP replies together from what the socket delivers: a reply may come in
// several segments, several may come in one, and late replies of earlier transactions are
// dropped by their transaction id. Every reply is framed by its own MBAP length, so the
// stream stays in step: a reply whose request was given up is dropped with the rest of it
// that comes later, and can never lend its bytes to the reply of another request.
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

  // What the reply to a request looks like; -1 and 0 where anything goes (functions this
  // side does not know the replies of).
  struct tagExpectation {
    int unit = -1;
    int function = -1;
    std::size_t length = 0;  // the MBAP length field of a normal reply
  };
  // The expectation for a request frame (unit id, function, data; a CRC after it is ignored).
  static tagExpectation ExpectFor(const BYTE* request, int length);

  // A new request went out: whatever of an earlier reply is still in progress is dropped
  // (Abandon), and from now on the reply with this transaction id is looked for.
  void Expect(WORD transactionId, const tagExpectation& expectation);
  void Append(const BYTE* data, std::size_t length);
  // A new connection: nothing of the old stream is owed any more.
  void Clear();
  // The request was given up: the reply in progress is dropped, and so is the rest of it
  // that may still come (as long as its header agreed with the request: a header that lies
  // about its length tells nothing of what follows).
  void Abandon();
  bool IsEmpty() const { return m_received.empty(); }
  // Looks for the expected reply: kReply puts it into `rtu` as an RTU frame (unit id,
  // function, data, CRC) of `length` bytes, at most `size`; kBroken means a header no Modbus
  // frame has, a reply larger than `size`, or one that does not agree with its request in
  // unit, function and length (the bytes are dropped).
  Outcome TakeReply(BYTE* rtu, int size, int& length);

 private:
  // The length field of a sound header at the front, 0 for a header no frame has.
  std::size_t FrameLengthAt(const std::vector<BYTE>& bytes) const;
  bool Agrees(std::size_t frameLength, const tagExpectation& expectation) const;
  bool AgreesWhole(const BYTE* frame, std::size_t frameLength) const;

  std::vector<BYTE> m_received;
  WORD m_transactionId = 0;
  tagExpectation m_expectation;
  // The header of an abandoned reply, still coming; then the bytes of its body still owed.
  std::vector<BYTE> m_abandonedHeader;
  tagExpectation m_abandonedExpectation;
  std::size_t m_owed = 0;
};
