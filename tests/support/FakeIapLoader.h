// A device with an IAP loader, for the firmware tool's tests: the loader (slave 219 at 38400
// baud) with its chip information in registers 10 to 20, a flash array written by 0x59 and
// read by 0x58 through the line's transform pair, and the launch into the application (slave
// 255 at its own baud rate), whose reboot value brings the loader back. One device serves
// either the far end of a pseudo-terminal pair (a thread of its own) or a HID loopback panel.
//
// Over the pty it answers only when the port side's baud rate and parity are the ones the
// device listens with (8 data bits, even parity). Faults for the tests: a delay before a
// reply (after an erase: a write to the start of a flash page), dropped replies, a broken
// frame CRC or plain-data CRC, stray bytes before a reply, a line that never falls silent.
// A read or write that reaches past its flash is refused with Modbus exception 02.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/win/WinTypes.h"

namespace platform::io {
class CHidLoopbackPanel;
}

namespace ivrana_test {

// One request as it reached the device: its slave, function, register or word address, count
// (or written value) and the line's baud rate then (0 on the HID link).
struct HeardRequest {
  BYTE slave = 0;
  BYTE function = 0;
  DWORD address = 0;
  DWORD count = 0;
  DWORD baud = 0;
};

struct FakeChipInfo {
  WORD version = 0x0312;
  WORD typeWord = 0x0248;  // device type 72 (a panel), output kind 2
  WORD subType = 3;
  WORD board = 0x0101;
  WORD transformXor = 0x5AC3;
  WORD transformAdd = 0x1D27;
  WORD stamp = 0x7E11;
  // The size of the device's flash, in bytes (even).
  DWORD flashBytes = 512u * 1024;
};

class FakeIapLoader {
 public:
  static constexpr DWORD kPageWords = 1024;
  static constexpr WORD kApplicationVersion = 0x0107;

  explicit FakeIapLoader(FakeChipInfo chip = {}, DWORD applicationBaud = 57600);
  ~FakeIapLoader();
  FakeIapLoader(const FakeIapLoader&) = delete;
  FakeIapLoader& operator=(const FakeIapLoader&) = delete;

  // Opens a pty pair and serves its far end on a thread until Stop; false when no pty.
  bool StartPty();
  void Stop();
  const std::string& PortPath() const { return m_portPath; }
  // Serves a HID loopback panel's reports from now on.
  void AttachTo(platform::io::CHidLoopbackPanel& panel);
  // One output report of a HID link whose request so far is `frame` (the link's own): the
  // input reports that answer it, once the report ends a request.
  std::vector<std::vector<BYTE>> AnswerHidReport(std::vector<BYTE>& frame, const std::vector<BYTE>& report);

  // While the application runs, requests to any station but its own go to this peer (the
  // panel's download protocol); it takes the request as it arrived, padded to whole reports,
  // and gives the whole reply or nothing.
  using ApplicationPeer = std::function<std::vector<BYTE>(const std::vector<BYTE>& request)>;
  void SetApplicationPeer(ApplicationPeer peer);
  // A device whose application runs when it is switched on (a panel in use), not its loader.
  void StartInApplication() { m_inApplication = true; }
  // Whether flash was written since the start: the application then runs what was written.
  bool Programmed() const { return m_programmed.load(); }
  WORD Version() const { return m_chip.version; }

  // The device's answer to one whole request (empty when it stays silent); the mode changes
  // it asks for take place.
  std::vector<BYTE> Answer(const std::vector<BYTE>& request);

  void DelayNextReply(DWORD milliseconds);
  void SetEraseDelay(DWORD milliseconds);
  void DropReplies(int count);
  void CorruptNextCrc();
  void CorruptNextPlainCrc();
  void StrayBeforeNextReply(std::vector<BYTE> bytes);
  // Flash writes (0x59) go unanswered while set.
  void IgnoreWrites(bool ignore);
  // The next flash read (0x58) answers with its first data byte changed.
  void CorruptNextReadByte();
  // Over the pty: while set, the device sends noise without pause (and still answers).
  void SendNoise(bool noise) { m_noise = noise; }

  // Over the pty: each request is taken and each reply given as a line of this rate would carry
  // them (11 bits a byte); 0 (the default) answers at once.
  void PaceAt(DWORD baud) { m_paceBaud = baud; }
  // The bytes of every request heard and every reply given over the pty.
  std::uint64_t BytesOnLine() const { return m_lineBytes.load(); }

  // Every whole request heard, answered or not, in order.
  std::vector<HeardRequest> Heard() const;
  void ForgetHeard();

  bool InApplication() const { return m_inApplication.load(); }
  WORD FlashWord(DWORD wordAddress) const;
  // The flash byte at a byte offset.
  BYTE FlashByte(DWORD offset) const;
  // Writes flash directly, as an earlier program left it.
  void FillFlash(DWORD offset, const std::vector<BYTE>& bytes);
  int RequestsHeard() const { return m_requestsHeard.load(); }

 private:
  struct Reply {
    std::vector<BYTE> bytes;
    DWORD delayMs = 0;
  };
  Reply Respond(const std::vector<BYTE>& request);
  std::vector<BYTE> AnswerLoader(const std::vector<BYTE>& request, DWORD& delayMs);
  std::vector<BYTE> AnswerApplication(const std::vector<BYTE>& request);
  bool LineMatches() const;
  void Serve();
  void ServeFrames(std::vector<BYTE>& pending);
  void Hear(const std::vector<BYTE>& request, DWORD baud);
  bool PauseFor(DWORD milliseconds);
  void PaceBytes(std::size_t count) const;

  const FakeChipInfo m_chip;
  const DWORD m_applicationBaud;
  mutable std::mutex m_mutex;
  std::vector<WORD> m_flash;
  std::atomic<bool> m_inApplication{false};
  std::atomic<bool> m_programmed{false};
  ApplicationPeer m_applicationPeer;
  std::atomic<int> m_requestsHeard{0};
  DWORD m_nextDelayMs = 0;
  DWORD m_eraseDelayMs = 0;
  int m_dropReplies = 0;
  bool m_corruptCrc = false;
  bool m_corruptPlainCrc = false;
  std::vector<BYTE> m_stray;
  bool m_ignoreWrites = false;
  bool m_corruptReadByte = false;
  std::vector<HeardRequest> m_heard;
  std::atomic<DWORD> m_paceBaud{0};
  std::atomic<bool> m_noise{false};
  std::atomic<std::uint64_t> m_lineBytes{0};
  std::vector<BYTE> m_hidFrame;

  int m_peer = -1;
  int m_port = -1;
  std::string m_portPath;
  std::thread m_thread;
  std::atomic<bool> m_stop{false};
  std::mutex m_stopMutex;
  std::condition_variable m_stopped;
};

// Bytes of the request that begins the buffer, from its function code; 0 while more bytes
// are needed to tell, -1 for a function the device does not know.
int RequestLength(const std::vector<BYTE>& bytes);

}  // namespace ivrana_test
