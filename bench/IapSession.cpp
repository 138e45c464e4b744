// HexToBin: an 880 KB image's Intel HEX text converted, beside memcpy of the same text (the
// anchor); ratio = conversion time / copy time.
// LineUse: a 64 KiB download (written and verified) to the stand-in loader over a pty paced at
// 38400 baud; line_use = bytes both ways × 11 / (elapsed × 38400).
// Write32K: a 32 KB mass-production write (no read-back) to the stand-in loader over a pty
// paced at 38400 baud, with the tool's own waits (the master's 120 ms, the session's 1 s);
// argument 1 has the loader erase before a write at the start of a 2 KiB page and answer after
// 1050 ms, just past the session's second: in 200-byte chunks that is the first chunk of the 32
// KB, which the master awaits for up to 2 s from a loader of version 600. seconds = the write's
// time; gap_bytes = flash bytes that differ from the image after a write reported as done.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ivrana/HexConverter.h"
#include "ivrana/IapSession.h"
#include "ivrana/IapSharedValues.h"
#include "ivrana/Modbus.h"
#include "ivrana/SerialComm.h"
#include "platform/io/SerialPort.h"
#include "platform/ui/Message.h"
#include "platform/win/SystemTime.h"
#include "support/FakeIapLoader.h"

namespace {

constexpr size_t kImageBytes = 880 * 1024;
constexpr DWORD kDownloadBytes = 64 * 1024;
constexpr DWORD kBaud = 38400;
constexpr int kPort = 48;

std::string HexText(size_t length) {
  std::string text;
  char line[64];
  for (size_t at = 0; at < length; at += 16) {
    if (at % 65536 == 0) {
      const unsigned high = static_cast<unsigned>(0x0800 + at / 65536);
      std::snprintf(line, sizeof line, ":02000004%04X%02X\r\n", high,
                    (0x100 - ((2 + 4 + (high >> 8) + (high & 0xFF)) & 0xFF)) & 0xFF);
      text += line;
    }
    unsigned sum = 16 + ((at >> 8) & 0xFF) + (at & 0xFF);
    std::snprintf(line, sizeof line, ":10%04X00", static_cast<unsigned>(at & 0xFFFF));
    text += line;
    for (int i = 0; i < 16; ++i) {
      const unsigned byte = static_cast<unsigned>((at + i) * 31 & 0xFF);
      sum += byte;
      std::snprintf(line, sizeof line, "%02X", byte);
      text += line;
    }
    std::snprintf(line, sizeof line, "%02X\r\n", (0x100 - (sum & 0xFF)) & 0xFF);
    text += line;
  }
  return text + ":00000001FF\r\n";
}

void HexToBin(benchmark::State& state) {
  const std::string text = HexText(kImageBytes);
  std::vector<BYTE> output(text.size());
  std::vector<char> copy(text.size());
  double converting = 0;
  double copying = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    DWORD length = static_cast<DWORD>(text.size());
    const DWORD converted = ivrana::CHexConverter::HexToBin(output.data(), text.data(), length);
    auto middle = std::chrono::steady_clock::now();
    std::memcpy(copy.data(), text.data(), text.size());
    benchmark::ClobberMemory();
    auto end = std::chrono::steady_clock::now();
    converting += std::chrono::duration<double>(middle - start).count();
    copying += std::chrono::duration<double>(end - middle).count();
    if (converted != kImageBytes) state.SkipWithError("the text did not convert");
  }
  state.counters["text_bytes"] = static_cast<double>(text.size());
  state.counters["ratio"] = copying > 0 ? converting / copying : 0;
}
BENCHMARK(HexToBin)->Unit(benchmark::kMillisecond);

// The session's worker runs until it is idle again; its messages come through this thread.
void WaitUntilIdle(ivrana::CIapSession& session) {
  while (!session.IsIdle()) {
    platform::ui::PumpMessages();
    Sleep(1);
  }
}

void LineUse(benchmark::State& state) {
  std::vector<BYTE> image(kDownloadBytes - 16);
  for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<BYTE>(i * 7);
  for (auto _ : state) {
    ivrana_test::FakeChipInfo chip;
    chip.typeWord = 7;
    ivrana_test::FakeIapLoader device(chip);
    if (!device.StartPty()) {
      state.SkipWithError("no pseudo-terminal");
      return;
    }
    device.PaceAt(kBaud);
    platform::io::CSerialPort::SetPathOverride(kPort, device.PortPath());
    ivrana::CSerialComm line;
    std::string closing;
    double elapsed = 0;
    {
      ivrana::CIapSession session(nullptr, nullptr, nullptr, nullptr, nullptr);
      session.SelectTransport(&line, 0);
      session.Master().SetTimeout(1000);
      session.SetReplyWait(5000);
      session.SetStatusListener([&closing](const std::string& text, int) { closing = text; });
      const auto start = std::chrono::steady_clock::now();
      session.DownloadFirmware("COM48 ", image.data(), static_cast<DWORD>(image.size()));
      WaitUntilIdle(session);
      session.DeliverReports();
      elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    if (closing.rfind("IAP firmware burned successfully in ", 0) != 0) state.SkipWithError(closing.c_str());
    state.counters["line_use"] = static_cast<double>(device.BytesOnLine()) * 11 / (elapsed * kBaud);
    state.counters["seconds"] = elapsed;
    device.Stop();
    platform::io::CSerialPort::SetPathOverride(kPort, "");
  }
}
BENCHMARK(LineUse)->Iterations(1)->Unit(benchmark::kSecond);

void Write32K(benchmark::State& state) {
  constexpr DWORD kWriteBytes = 32 * 1024;
  const bool erasing = state.range(0) != 0;
  std::vector<BYTE> image(kWriteBytes - 16);
  for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<BYTE>(i * 7 + 1);
  ivrana::CIapSharedValues::Instance().massProduction = 1;
  for (auto _ : state) {
    ivrana_test::FakeChipInfo chip;
    chip.typeWord = 7;
    if (erasing) chip.version = 600;
    ivrana_test::FakeIapLoader device(chip);
    if (!device.StartPty()) {
      state.SkipWithError("no pseudo-terminal");
      break;
    }
    device.PaceAt(kBaud);
    if (erasing) device.SetEraseDelay(1050);
    platform::io::CSerialPort::SetPathOverride(kPort, device.PortPath());
    ivrana::CSerialComm line;
    std::string closing;
    double elapsed = 0;
    std::vector<BYTE> written;
    {
      ivrana::CIapSession session(nullptr, nullptr, nullptr, nullptr, nullptr);
      session.SelectTransport(&line, 0);
      session.SetStatusListener([&closing](const std::string& text, int) { closing = text; });
      // The identification first, as the dialog's cycle does, so that the write knows the device.
      session.EnterDownloadMode("COM48 ");
      WaitUntilIdle(session);
      const auto start = std::chrono::steady_clock::now();
      session.DownloadFirmware("COM48 ", image.data(), static_cast<DWORD>(image.size()));
      WaitUntilIdle(session);
      session.DeliverReports();
      elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      written.assign(session.Buffer(), session.Buffer() + session.TransferTotal());
    }
    const bool done = closing.rfind("IAP firmware burned successfully in ", 0) == 0;
    double gap = 0;
    for (DWORD i = 0; done && i + 1 < written.size(); i += 2)
      gap += device.FlashWord(i / 2) == static_cast<WORD>(written[i] | (written[i + 1] << 8)) ? 0 : 2;
    state.counters["seconds"] = elapsed;
    state.counters["done"] = done ? 1 : 0;
    state.counters["gap_bytes"] = gap;
    device.Stop();
    platform::io::CSerialPort::SetPathOverride(kPort, "");
  }
  ivrana::CIapSharedValues::Instance().massProduction = 0;
}
BENCHMARK(Write32K)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
