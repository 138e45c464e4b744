// Modbus/TCP replies as the socket delivers them. The first byte picks how the rest is cut
// into segments, which transaction id is awaited and whether requests are given up between
// segments.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "FuzzEntry.h"
#include "comm/ModbusRtuCodec.h"
#include "comm/drivers/MbapReplyAssembler.h"

extern const FuzzToken kMbapReplyTokens[] = {"\x00\x00\x00\x00\x00\x06"sv, "\x00\x05"sv, "\x00\xFE"sv, "\x00\xFF"sv,
                                               "\x01\x03\x02"sv, "\x00\x01"sv, {}};

void FuzzAssembleMbapReply(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return;
  const std::size_t segment = 1 + (data[0] & 0x0F);
  const WORD awaited = static_cast<WORD>(data[0] >> 6);
  const int room = (data[0] & 0x20) ? 64 : 260;
  const bool givingUp = (data[0] & 0x10) != 0;
  CMbapReplyAssembler assembler;
  const BYTE request[] = {1, 3, 0, 0, 0, 1};
  assembler.Expect(awaited, CMbapReplyAssembler::ExpectFor(request, givingUp ? 6 : 0));
  BYTE rtu[260];
  for (std::size_t at = 1; at < size; at += segment) {
    assembler.Append(data + at, std::min(segment, size - at));
    int length = -1;
    const CMbapReplyAssembler::Outcome outcome = assembler.TakeReply(rtu, room, length);
    if (givingUp && outcome == CMbapReplyAssembler::Outcome::kIncomplete) assembler.Abandon();
    if (outcome != CMbapReplyAssembler::Outcome::kReply) continue;
    if (length < 4 || length > room || !ModbusCheckCrc(rtu, length)) {
      std::fprintf(stderr, "mbap: a reply of %d bytes for a buffer of %d, or without its CRC\n", length, room);
      std::abort();
    }
  }
}
