// A reply from a Modbus peer checked against a request. The first five bytes describe the
// request (function, read count high and low, write count high and low); the rest is the
// reply as it stands in the frame buffer.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "FuzzEntry.h"
#include "comm/ModbusRtuCodec.h"

extern const FuzzToken kModbusReplyTokens[] = {"\x01\x03"sv, "\x01\x01"sv, "\x01\x5F"sv, "\x01\x5E"sv, "\x01\x60"sv,
                                                 "\x01\x83"sv, "\xFF\x00"sv, "\x02"sv, "\x04"sv, "\xF8"sv, {}};

namespace {

void Fail(const char* what) {
  std::fprintf(stderr, "modbus-reply: %s\n", what);
  std::abort();
}

}  // namespace

void FuzzParseModbusReply(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kHead = 5;
  if (size < kHead) return;
  tagModbusRequest request{};
  request.station = 1;
  request.function = data[0];
  request.readCount = static_cast<WORD>(data[1] << 8 | data[2]);
  request.writeCount = static_cast<WORD>(data[3] << 8 | data[4]);
  request.writeAddress = 0x10;
  BYTE writeData[kModbusFrameSize] = {0x12, 0x34};
  request.writeData = writeData;
  // Room for the largest reply body a one-byte count can announce, and a guard behind it.
  BYTE destination[256 + 16];
  std::memset(destination, 0xEE, sizeof destination);
  request.readDestination = destination;
  BYTE successes = 0;
  request.successCounter = &successes;
  ModbusBuildRequest(request);

  std::memset(request.frame, 0, sizeof request.frame);
  const std::size_t replyLength = size - kHead < sizeof request.frame ? size - kHead : sizeof request.frame;
  std::memcpy(request.frame, data + kHead, replyLength);
  ModbusParseReply(request);

  if (request.state != kModbusStateExamined && request.state != kModbusStateAccepted) Fail("an unknown state");
  if (request.requestLength != 0 || request.expectedLength != 0) Fail("lengths kept after a reply");
  if (successes != (request.state == kModbusStateAccepted ? 1 : 0)) Fail("the success counter disagrees");
  if (request.state == kModbusStateAccepted &&
      (request.frame[0] != request.station || request.frame[1] != request.function))
    Fail("a reply of another station or function accepted");
  for (std::size_t i = 256; i < sizeof destination; ++i)
    if (destination[i] != 0xEE) Fail("unpacked past the largest reply body");
}
