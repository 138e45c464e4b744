// Bytes from a panel as one transaction reads them: the reply search drops noise before the
// station and function, collects pieces up to the expected length and checks the CRC. The
// first byte picks the request (identification, data block or size write), the second the
// size of the pieces the line delivers (0: all at once); the rest is what arrives.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "FuzzEntry.h"
#include "comm/DeviceCommLogic.h"
#include "comm/SystemCommDevMG.h"
#include "comm/drivers/DriveInterface.h"
#include "platform/win/Clock.h"

extern const FuzzToken kTransactReplyTokens[] = {"\xF8\x60\x10"sv, "\xF8\x5F"sv, "\xF8\x61\x22\xBC"sv, "\xF8\xE0"sv,
                                                   "\x11\x11\x11"sv, {}};

namespace {

void Fail(const char* what) {
  std::fprintf(stderr, "transact-reply: %s\n", what);
  std::abort();
}

// Hands out the input in pieces; silence lets the manual clock run on.
class CPieceDriver : public DriveInterface {
 public:
  void Load(const std::uint8_t* data, std::size_t size, std::size_t piece) {
    m_bytes.assign(data, data + size);
    m_piece = piece;
  }
  int Open() override { return 1; }
  void Close() override {}
  int Write(const BYTE*, int length, int) override { return length; }
  int WriteCommand(const BYTE*, int, BYTE, BYTE, int) override { return 0; }
  int WaitForData(DWORD timeoutMs) override {
    if (!m_bytes.empty()) return 1;
    platform::AdvanceManualClock(timeoutMs);
    return 0;
  }
  int Read(BYTE* buffer, int size, int) override {
    std::size_t count = std::min(m_bytes.size(), static_cast<std::size_t>(size));
    if (m_piece != 0) count = std::min(count, m_piece);
    std::memcpy(buffer, m_bytes.data(), count);
    m_bytes.erase(m_bytes.begin(), m_bytes.begin() + static_cast<std::ptrdiff_t>(count));
    return static_cast<int>(count);
  }
  void Purge() override {}
  int GetLastError() override { return 0; }
  int GetType() override { return kDriveSerial; }
  int IsBootMode() override { return 0; }
  void SetAddress(DWORD, WORD) override {}
  void GetAddress(DWORD&, WORD&) override {}

 private:
  std::vector<BYTE> m_bytes;
  std::size_t m_piece = 0;
};

struct tagTransactBench {
  CSystemCommDevMG channels;
  CPieceDriver* driver = nullptr;
  CDeviceCommLogic logic{0, nullptr};
  tagTransactBench() {
    auto owned = std::make_unique<CPieceDriver>();
    driver = owned.get();
    channels.InstallDriver(kDriveSerial, std::move(owned));
    channels.UseType(kDriveSerial);
    logic.SetChannelManager(&channels);
    int result = 0, next = -1;
    CDeviceCommLogic::OpenStep(logic, result, next);
  }
};

}  // namespace

void FuzzTransactReply(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return;
  static tagTransactBench bench;
  tagModbusRequest request{};
  BYTE destination[256] = {};
  BYTE words[240] = {};
  request.station = 248;
  request.readDestination = destination;
  switch (data[0] % 3) {
    case 0:
      request.function = 96;
      request.readAddress = 8900;
      request.readCount = 8;
      break;
    case 1:
      request.function = 95;
      request.writeCount = 120;
      request.readCount = 1;
      request.writeData = words;
      break;
    default:
      request.function = 97;
      request.writeAddress = 8892;
      request.writeData = words;
      break;
  }
  ModbusBuildRequest(request);
  const BYTE expected = request.expectedLength;
  platform::SetManualClock(0, 0);
  bench.driver->Load(data + 2, size - 2, data[1]);
  const int result = bench.logic.Transact(request);
  platform::UseSystemClock();
  if (result != kCommOk && result != kCommBadCrc && result != kCommNoReply && result != kCommNothingArrived)
    Fail("an unknown result");
  if (result == kCommOk && request.receivedLength < expected) Fail("a short reply taken");
  if (result == kCommNothingArrived && size > 2) Fail("arrived bytes not read");
  // The longest budget a serial line grants is 1000 ms; the loop ends one tick past it.
  if (request.elapsed > 1001) Fail("waited past the budget");
  for (BYTE byte : request.frame)
    if (byte != 0) Fail("the frame buffer kept a reply");
}
