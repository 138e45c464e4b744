// Bytes from a device as the firmware tool's Modbus master collects and checks them. The
// first byte picks the request (0x03 chip information, 0x06, 0x58 or 0x59), the second the
// size of the pieces the link delivers (0: all at once); the rest is what arrives.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "FuzzEntry.h"
#include "ivrana/DriveInterface.h"
#include "ivrana/Modbus.h"
#include "platform/ui/Message.h"
#include "platform/win/Clock.h"
#include "platform/win/Thread.h"

extern const FuzzToken kIapReplyTokens[] = {"\xDB\x03\x16"sv, "\xDB\x58\x00\x00\x00\x00\x08"sv, "\xDB\x59"sv,
                                            "\xDB\x06\x22\xF2"sv, {}};

namespace {

void Fail(const char* what) {
  std::fprintf(stderr, "iap-reply: %s\n", what);
  std::abort();
}

// Hands out the input in pieces; once it is used up, silence lets the manual clock run on.
class CPieceLink : public ivrana::DriveInterface {
 public:
  void Load(const std::uint8_t* data, std::size_t size, std::size_t piece) {
    m_bytes.assign(data, data + size);
    m_piece = piece;
  }
  BOOL Open() override { return TRUE; }
  HANDLE GetHandle() override { return this; }
  void Close() override {}
  int Write(const BYTE*, int length, DWORD) override { return length; }
  int Read(BYTE* buffer, int maximum, DWORD) override {
    std::size_t count = std::min(m_bytes.size(), static_cast<std::size_t>(maximum));
    if (m_piece != 0) count = std::min(count, m_piece);
    if (count == 0) {
      platform::AdvanceManualClock(3000);
      return 0;
    }
    std::memcpy(buffer, m_bytes.data(), count);
    m_bytes.erase(m_bytes.begin(), m_bytes.begin() + static_cast<std::ptrdiff_t>(count));
    return static_cast<int>(count);
  }
  void Purge() override {}
  DWORD LastError() override { return 0; }
  void SetPortNumber(int, DWORD, int, int, int, int) override {}
  BOOL WaitForData(DWORD timeoutMs) override {
    if (!m_bytes.empty()) return TRUE;
    platform::AdvanceManualClock(timeoutMs);
    return FALSE;
  }

 private:
  std::vector<BYTE> m_bytes;
  std::size_t m_piece = 0;
};

struct tagIapBench {
  CPieceLink link;
  ivrana::CModbus* master = nullptr;
  tagIapBench() {
    MSG unused{};
    PeekMessage(&unused, nullptr, 0, 0, PM_NOREMOVE);
    // Lives until the process ends: the worker thread serves every input.
    master = new ivrana::CModbus(GetCurrentThreadId());
    master->SelectTransport(&link, 0);
    master->SetLineParams("COM1 ", 38400, 8, 2, 0);
    master->SetWordMask(0x5AC3, 0x1D27);
    UINT message = 0;
    int result = 0;
    if (!master->Open() || !ivrana::WaitForModbusCompletion(5000, message, result) || !master->IsOpen())
      Fail("the master did not open");
  }
};

}  // namespace

void FuzzIapReply(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return;
  static tagIapBench bench;
  ivrana::CModbus& master = *bench.master;
  const WORD words[4] = {0x1234, 0xFFFF, 0, 0xA55A};
  platform::SetManualClock(0, 0);
  bench.link.Load(data + 2, size - 2, data[1]);
  bool posted = false;
  switch (data[0] % 4) {
    case 0: posted = master.ReadHoldingRegisters(219, 10, 11); break;
    case 1: posted = master.WriteSingleRegister(219, 8946, 0xA501); break;
    case 2: posted = master.IapRead(219, 0x10000, 126); break;
    default: posted = master.IapWrite(219, 0x400, 4, words); break;
  }
  if (!posted) Fail("a request refused");
  MSG done{};
  GetMessage(&done, nullptr, ivrana::UWM_MODBUS_DONE, ivrana::UWM_MODBUS_DONE);
  platform::UseSystemClock();
  const int result = static_cast<int>(done.lParam);
  if (result != 0 && result != 2 && result != 3 && result != 4 && result != 5) Fail("an unknown result");
  if (result == 0 && master.ReplyCount() < master.ExpectedLength()) Fail("a short reply taken");
  if (master.ReplyCount() > ivrana::CModbus::kReplyAreaSize) Fail("more held than the reply area");
  if (!master.IsReady()) Fail("the master stayed busy");
}
