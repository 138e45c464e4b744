/*
 * Plays a device that is either in its boot loader or in its application, and answers Modbus-style
 * requests over a pseudo-terminal or through HID reports. On the serial side a thread runs Serve,
 * which collects bytes; ServeFrames cuts them into requests and drops those sent with the wrong
 * line settings. The HID side joins reports into a frame instead and has no line to check. Both
 * end in Respond, which picks the loader's or the application's answer and then applies the faults
 * a test has ordered. m_mutex guards the flash, the ordered faults and the list of heard requests,
 * which test and thread share.
 */
#include "FakeIapLoader.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <utility>

#include "ivrana/LoaderValues.h"
#include "ivrana/ModbusCrc.h"
#include "platform/io/HidLoopback.h"

namespace ivrana_test {

namespace {

// On a quiet line Serve sees a stop request after at most about this long.
constexpr int kPollMs = 20;
// A request that stops half-way is forgotten after this much silence.
constexpr auto kForgetPartial = std::chrono::milliseconds(100);
// A report is 65 bytes, of which the first 3 are header.
constexpr int kHidPayload = 62;

// High byte first: 0x12, 0x34 gives 0x1234. The caller makes sure that both bytes exist.
WORD WordAt(const std::vector<BYTE>& bytes, std::size_t at) {
  return static_cast<WORD>((bytes[at] << 8) | bytes[at + 1]);
}

// The frame grows first because ModbusAppendCrc is given the length with the two CRC bytes
// included.
void PutCrc(std::vector<BYTE>& frame) {
  frame.resize(frame.size() + 2);
  ivrana::ModbusAppendCrc(frame.data(), static_cast<int>(frame.size()));
}

// The loader's answer to a request it will not carry out.
std::vector<BYTE> Refusal(const std::vector<BYTE>& request, BYTE code) {
  // The high bit marks the function as refused: 0x58 comes back as 0xD8.
  std::vector<BYTE> reply = {request[0], static_cast<BYTE>(request[1] | 0x80), code};
  PutCrc(reply);
  return reply;
}

constexpr BYTE kIllegalDataAddress = 2;

// The requests echoed are 8 bytes long, so the copy already ends in a valid CRC.
std::vector<BYTE> Echo(const std::vector<BYTE>& request) {
  return std::vector<BYTE>(request.begin(), request.begin() + 8);
}

DWORD BaudOfSpeed(speed_t speed) {
  static const struct {
    speed_t speed;
    DWORD baud;
  } kSpeeds[] = {{B1200, 1200},   {B2400, 2400},   {B4800, 4800},     {B9600, 9600},
                 {B19200, 19200}, {B38400, 38400}, {B57600, 57600},   {B115200, 115200}};
  for (const auto& entry : kSpeeds)
    if (entry.speed == speed) return entry.baud;
  return 0;
}

}  // namespace

// Gives the full length with CRC, 0 while too few bytes have come to tell, and -1 for an unknown
// function. Function 0x59 carries its byte count in byte 8: with 4 data bytes the request is 11 +
// 4 = 15 long.
int RequestLength(const std::vector<BYTE>& bytes) {
  if (bytes.size() < 2) return 0;
  switch (bytes[1]) {
    case 0x03:
    case 0x04:
    case 0x06:
    case 0x61:
      return 8;
    case 0x58:
      return 10;
    case 0x59:
      return bytes.size() < 9 ? 0 : 11 + bytes[8];
    case 0x10:
      return bytes.size() < 7 ? 0 : 9 + bytes[6];
    default:
      return -1;
  }
}

// Flash is kept as 16-bit words, so half as many as bytes, and starts out erased.
FakeIapLoader::FakeIapLoader(FakeChipInfo chip, DWORD applicationBaud)
    : m_chip(chip), m_applicationBaud(applicationBaud), m_flash(chip.flashBytes / 2, 0xFFFF) {}

FakeIapLoader::~FakeIapLoader() {
  // The thread uses both descriptors, so it must be joined before they are closed.
  Stop();
  if (m_peer >= 0) ::close(m_peer);
  if (m_port >= 0) ::close(m_port);
}

// m_peer is the device's end and m_port the tool's. m_port stays open here too, so that the line
// settings can be read and the device's end sees no hangup when the tool closes its own.
bool FakeIapLoader::StartPty() {
  char name[256] = {};
  if (::openpty(&m_peer, &m_port, name, nullptr, nullptr) != 0) return false;
  m_portPath = name;
  // No echo and no line editing until the tool sets the line itself.
  termios lines{};
  ::tcgetattr(m_port, &lines);
  ::cfmakeraw(&lines);
  ::tcsetattr(m_port, TCSANOW, &lines);
  m_stop = false;
  m_thread = std::thread([this] { Serve(); });
  return true;
}

void FakeIapLoader::Stop() {
  {
    // Setting the flag under the mutex keeps PauseFor from missing the wake-up between its test of
    // the flag and its sleep.
    std::lock_guard lock(m_stopMutex);
    m_stop = true;
  }
  m_stopped.notify_all();
  if (m_thread.joinable()) m_thread.join();
}

// True when the whole time has passed, false when Stop cut it short.
bool FakeIapLoader::PauseFor(DWORD milliseconds) {
  std::unique_lock lock(m_stopMutex);
  return !m_stopped.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return m_stop.load(); });
}

void FakeIapLoader::PaceBytes(std::size_t count) const {
  const DWORD baud = m_paceBaud.load();
  if (baud == 0) return;
  // Eleven bits a byte: start, eight data, parity and stop. Eight bytes at 9600 baud take 88000000
  // / 9600 = 9166 microseconds.
  std::this_thread::sleep_for(std::chrono::microseconds(count * 11 * 1000000 / baud));
}

void FakeIapLoader::DelayNextReply(DWORD milliseconds) {
  std::lock_guard lock(m_mutex);
  m_nextDelayMs = milliseconds;
}

void FakeIapLoader::SetEraseDelay(DWORD milliseconds) {
  std::lock_guard lock(m_mutex);
  m_eraseDelayMs = milliseconds;
}

void FakeIapLoader::DropReplies(int count) {
  std::lock_guard lock(m_mutex);
  m_dropReplies = count;
}

void FakeIapLoader::CorruptNextCrc() {
  std::lock_guard lock(m_mutex);
  m_corruptCrc = true;
}

void FakeIapLoader::CorruptNextPlainCrc() {
  std::lock_guard lock(m_mutex);
  m_corruptPlainCrc = true;
}

void FakeIapLoader::StrayBeforeNextReply(std::vector<BYTE> bytes) {
  std::lock_guard lock(m_mutex);
  m_stray = std::move(bytes);
}

void FakeIapLoader::IgnoreWrites(bool ignore) {
  std::lock_guard lock(m_mutex);
  m_ignoreWrites = ignore;
}

void FakeIapLoader::CorruptNextReadByte() {
  std::lock_guard lock(m_mutex);
  m_corruptReadByte = true;
}

std::vector<HeardRequest> FakeIapLoader::Heard() const {
  std::lock_guard lock(m_mutex);
  return m_heard;
}

void FakeIapLoader::ForgetHeard() {
  std::lock_guard lock(m_mutex);
  m_heard.clear();
}

void FakeIapLoader::Hear(const std::vector<BYTE>& request, DWORD baud) {
  if (request.size() < 8) return;
  HeardRequest heard;
  heard.slave = request[0];
  heard.function = request[1];
  heard.baud = baud;
  // These two functions send a 32-bit word address with its low word first: 0x0010 then 0x0001 is
  // 0x00010010. The others have a 16-bit address.
  if (request[1] == 0x58 || request[1] == 0x59) {
    heard.address = static_cast<DWORD>(WordAt(request, 2)) | (static_cast<DWORD>(WordAt(request, 4)) << 16);
    heard.count = request[7];
  } else {
    heard.address = WordAt(request, 2);
    heard.count = WordAt(request, 4);
  }
  std::lock_guard lock(m_mutex);
  m_heard.push_back(heard);
}

WORD FakeIapLoader::FlashWord(DWORD wordAddress) const {
  std::lock_guard lock(m_mutex);
  return wordAddress < m_flash.size() ? m_flash[wordAddress] : 0;
}

// The even offset is the low half: for the word 0xABCD, offset 0 gives 0xCD and offset 1 gives
// 0xAB.
BYTE FakeIapLoader::FlashByte(DWORD offset) const {
  const WORD word = FlashWord(offset / 2);
  return static_cast<BYTE>(offset % 2 == 0 ? word & 0xFF : word >> 8);
}

void FakeIapLoader::FillFlash(DWORD offset, const std::vector<BYTE>& bytes) {
  std::lock_guard lock(m_mutex);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const std::size_t at = offset + i;
    // Bytes past the end of flash are left out silently.
    if (at / 2 >= m_flash.size()) return;
    WORD& word = m_flash[at / 2];
    word = at % 2 == 0 ? static_cast<WORD>((word & 0xFF00) | bytes[i]) : static_cast<WORD>((word & 0x00FF) | (bytes[i] << 8));
  }
}

std::vector<BYTE> FakeIapLoader::Answer(const std::vector<BYTE>& request) { return Respond(request).bytes; }

FakeIapLoader::Reply FakeIapLoader::Respond(const std::vector<BYTE>& request) {
  Reply reply;
  // A request of the wrong length or with a bad CRC gets silence and is not counted.
  if (RequestLength(request) != static_cast<int>(request.size()) ||
      !ivrana::ModbusCheckCrc(request.data(), static_cast<int>(request.size())))
    return reply;
  ++m_requestsHeard;
  // Held through the answer, since AnswerLoader and AnswerApplication use the flash and the fault
  // flags without locking.
  std::lock_guard lock(m_mutex);
  DWORD eraseDelay = 0;
  reply.bytes = m_inApplication ? AnswerApplication(request) : AnswerLoader(request, eraseDelay);
  if (reply.bytes.empty()) return reply;
  // The longer delay counts, not the sum: 300 ms of erasing and an ordered 500 ms give 500. A
  // request without an answer leaves the ordered delay for the next.
  reply.delayMs = std::max(eraseDelay, std::exchange(m_nextDelayMs, 0));
  // The request has been carried out by now, so a write whose reply is dropped has still changed
  // the flash. Ordered stray bytes and CRC damage wait for a reply that is sent.
  if (m_dropReplies > 0) {
    --m_dropReplies;
    reply.bytes.clear();
    return reply;
  }
  if (std::exchange(m_corruptCrc, false)) reply.bytes.back() ^= 0xFF;
  if (!m_stray.empty()) reply.bytes.insert(reply.bytes.begin(), m_stray.begin(), m_stray.end());
  m_stray.clear();
  return reply;
}

std::vector<BYTE> FakeIapLoader::AnswerLoader(const std::vector<BYTE>& request, DWORD& delayMs) {
  if (request[0] != ivrana::kLoaderSlave) return {};
  const DWORD address = static_cast<DWORD>(WordAt(request, 2)) | (static_cast<DWORD>(WordAt(request, 4)) << 16);
  switch (request[1]) {
    case 0x03:
    case 0x04: {  // its input registers are the same chip information
      const WORD first = WordAt(request, 2);
      const WORD count = WordAt(request, 4);
      const WORD registers[11] = {m_chip.version,      0, 0, 0, m_chip.transformXor, m_chip.transformAdd, m_chip.stamp,
                                  0,                   m_chip.typeWord, m_chip.subType, m_chip.board};
      // The window is 11 registers wide, and a read must lie wholly inside it. Starting 4 past its
      // base with a count of 2 gives transformXor and transformAdd.
      if (count == 0 || first < ivrana::kChipInfoRegister || first + count > ivrana::kChipInfoRegister + 11) return {};
      std::vector<BYTE> reply = {request[0], request[1], static_cast<BYTE>(2 * count)};
      for (WORD i = 0; i < count; ++i) {
        const WORD value = registers[first - ivrana::kChipInfoRegister + i];
        reply.push_back(static_cast<BYTE>(value >> 8));
        reply.push_back(static_cast<BYTE>(value & 0xFF));
      }
      PutCrc(reply);
      return reply;
    }
    case 0x06: {
      const WORD value = WordAt(request, 4);
      // Either launch value is enough. From then on LineMatches expects the application's baud
      // rate.
      if (WordAt(request, 2) == ivrana::kCommandRegister &&
          (value == ivrana::kLaunchValueFirst || value == ivrana::kLaunchValueSecond))
        m_inApplication = true;
      return Echo(request);
    }
    case 0x58: {
      const int count = request[7];
      if (count >= 127) return {};
      // Added in 64 bits, so that an address near the top of the 32-bit range cannot wrap round
      // and pass.
      if (std::uint64_t{address} + static_cast<DWORD>(count) > m_flash.size()) return Refusal(request, kIllegalDataAddress);
      std::vector<BYTE> reply(request.begin(), request.begin() + 6);
      reply.push_back(static_cast<BYTE>(2 * count));
      for (int i = 0; i < count; ++i) {
        // Add, then XOR; a write undoes this in reverse. With add 0x0001 and XOR 0x00FF, 0x1234 is
        // sent as 0x12CA, and 0x12CA turns back into 0x1234. Flash data goes low byte first,
        // unlike register values.
        const WORD sent = static_cast<WORD>(static_cast<WORD>(m_flash[address + i] + m_chip.transformAdd) ^ m_chip.transformXor);
        reply.push_back(static_cast<BYTE>(sent & 0xFF));
        reply.push_back(static_cast<BYTE>(sent >> 8));
      }
      // Damages the first data byte before the CRC is made, so the frame checks out and only a
      // comparison of the data shows the error.
      if (std::exchange(m_corruptReadByte, false) && count > 0) reply[7] ^= 0x5A;
      PutCrc(reply);
      return reply;
    }
    case 0x59: {
      const int count = request[7];
      if (m_ignoreWrites) return {};
      // The request's length came from byte 8 and the loop below runs by byte 7; they must agree,
      // or the loop would read past the data.
      if (request[8] != 2 * count) return {};
      if (std::uint64_t{address} + static_cast<DWORD>(count) > m_flash.size()) return Refusal(request, kIllegalDataAddress);
      std::vector<BYTE> plain;
      for (int i = 0; i < count; ++i) {
        const WORD sent = static_cast<WORD>(request[9 + 2 * i] | (request[10 + 2 * i] << 8));
        const WORD word = static_cast<WORD>((sent ^ m_chip.transformXor) - m_chip.transformAdd);
        m_flash[address + i] = word;
        m_programmed = true;
        plain.push_back(static_cast<BYTE>(word & 0xFF));
        plain.push_back(static_cast<BYTE>(word >> 8));
      }
      // Taken over the decoded words, so the tool can tell whether they were understood. When it
      // is damaged on order, the frame's own CRC still fits.
      WORD crc = ivrana::ModbusCrc16(plain.data(), static_cast<int>(plain.size()));
      if (std::exchange(m_corruptPlainCrc, false)) crc ^= 0x0101;
      // Only a write that starts on a page boundary takes the erase time. The page's other words
      // keep their contents.
      if (address % kPageWords == 0) delayMs = m_eraseDelayMs;
      std::vector<BYTE> reply(request.begin(), request.begin() + 6);
      reply.push_back(static_cast<BYTE>(crc >> 8));
      reply.push_back(static_cast<BYTE>(crc & 0xFF));
      PutCrc(reply);
      return reply;
    }
    default:
      return {};
  }
}

// Knows two requests: reading the version, as exactly one register, and the reboot, which returns
// to the loader. Others get silence.
std::vector<BYTE> FakeIapLoader::AnswerApplication(const std::vector<BYTE>& request) {
  if (request[0] != ivrana::kApplicationSlave) return {};
  if (request[1] == 0x03 && WordAt(request, 2) == ivrana::kChipInfoRegister && WordAt(request, 4) == 1) {
    std::vector<BYTE> reply = {request[0], 0x03, 2, static_cast<BYTE>(kApplicationVersion >> 8),
                               static_cast<BYTE>(kApplicationVersion & 0xFF)};
    PutCrc(reply);
    return reply;
  }
  if ((request[1] == 0x06 || request[1] == 0x61) && WordAt(request, 2) == ivrana::kCommandRegister &&
      WordAt(request, 4) == ivrana::kRebootValue) {
    m_inApplication = false;
    return Echo(request);
  }
  return {};
}

bool FakeIapLoader::LineMatches() const {
  termios lines{};
  if (::tcgetattr(m_port, &lines) != 0) return false;
  const DWORD expected = m_inApplication ? m_applicationBaud : ivrana::kLoaderBaudRate;
  // A pseudo-terminal keeps neither the parity enable nor the byte size of its control flags;
  // the parity check flag tells whether the tool asked for parity.
  const bool even = (lines.c_iflag & INPCK) != 0 && (lines.c_cflag & PARODD) == 0;
  return BaudOfSpeed(::cfgetospeed(&lines)) == expected && even;
}

void FakeIapLoader::ServeFrames(std::vector<BYTE>& pending) {
  for (;;) {
    const int length = RequestLength(pending);
    // Without a known length there is no telling where the next request starts, so all that has
    // come is dropped.
    if (length < 0) {
      pending.clear();
      return;
    }
    if (length == 0 || pending.size() < static_cast<std::size_t>(length)) return;
    const std::vector<BYTE> request(pending.begin(), pending.begin() + length);
    pending.erase(pending.begin(), pending.begin() + length);
    termios lines{};
    // Noted before the line check, so that a test also sees requests sent at a wrong rate.
    Hear(request, ::tcgetattr(m_port, &lines) == 0 ? BaudOfSpeed(::cfgetospeed(&lines)) : 0);
    // A line set to another rate or parity would deliver garbage: the device hears nothing.
    if (!LineMatches()) continue;
    PaceBytes(request.size());
    m_lineBytes += request.size();
    const Reply reply = Respond(request);
    if (reply.bytes.empty()) continue;
    // Respond has released m_mutex, so a test can use the fake during the wait. A stop abandons
    // the reply.
    if (reply.delayMs > 0 && !PauseFor(reply.delayMs)) return;
    PaceBytes(reply.bytes.size());
    m_lineBytes += reply.bytes.size();
    const ssize_t written = ::write(m_peer, reply.bytes.data(), reply.bytes.size());
    (void)written;
  }
}

void FakeIapLoader::Serve() {
  std::vector<BYTE> pending;
  auto lastByte = std::chrono::steady_clock::now();
  while (!m_stop.load()) {
    const bool noisy = m_noise.load();
    pollfd room{m_peer, POLLOUT, 0};
    if (noisy && ::poll(&room, 1, 0) > 0) {
      // Bytes that never open a reply, a few every couple of milliseconds: the line is never
      // quiet long enough for any silence limit. Only as much as the line takes: the thread
      // never blocks on a port nobody reads.
      static const BYTE kNoise[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
      const ssize_t written = ::write(m_peer, kNoise, sizeof kNoise);
      (void)written;
    }
    pollfd entry{m_peer, POLLIN, 0};
    if (::poll(&entry, 1, noisy ? 2 : kPollMs) <= 0) {
      // Only a poll that finds nothing can drop a partial request, so one whose bytes keep
      // arriving is kept.
      if (!pending.empty() && std::chrono::steady_clock::now() - lastByte > kForgetPartial) pending.clear();
      continue;
    }
    BYTE chunk[512];
    const ssize_t got = ::read(m_peer, chunk, sizeof chunk);
    if (got <= 0) continue;
    pending.insert(pending.end(), chunk, chunk + got);
    lastByte = std::chrono::steady_clock::now();
    ServeFrames(pending);
  }
}

void FakeIapLoader::SetApplicationPeer(ApplicationPeer peer) {
  std::lock_guard lock(m_mutex);
  m_applicationPeer = std::move(peer);
}

// A zero in byte 2 starts a new frame and the high bit of byte 1 ends it; until then there is no
// answer. Whole payloads are joined, so a 150-byte request arrives as 186 bytes and is cut back by
// RequestLength.
std::vector<std::vector<BYTE>> FakeIapLoader::AnswerHidReport(std::vector<BYTE>& frame, const std::vector<BYTE>& report) {
  if (report.size() < 3 + kHidPayload) return {};
  if (report[2] == 0) frame.clear();
  frame.insert(frame.end(), report.begin() + 3, report.begin() + 3 + kHidPayload);
  if ((report[1] & 0x80) == 0) return {};
  ApplicationPeer peer;
  {
    std::lock_guard lock(m_mutex);
    // Copied so that the peer is called without the lock and may itself use methods that take it.
    peer = m_applicationPeer;
  }
  Reply reply;
  if (m_inApplication && peer && !frame.empty() && frame[0] != ivrana::kApplicationSlave) {
    reply.bytes = peer(frame);
  } else {
    const int length = RequestLength(frame);
    if (length <= 0 || static_cast<std::size_t>(length) > frame.size()) return {};
    frame.resize(static_cast<std::size_t>(length));
    Hear(frame, 0);
    reply = Respond(frame);
  }
  if (reply.delayMs > 0) PauseFor(reply.delayMs);
  std::vector<std::vector<BYTE>> inputs;
  // A reply of 130 bytes leaves as three reports with 62, 62 and 6 bytes, the rest of the last one
  // zero.
  for (std::size_t at = 0; at < reply.bytes.size(); at += kHidPayload) {
    std::vector<BYTE> input(65, 0);
    const std::size_t count = std::min<std::size_t>(kHidPayload, reply.bytes.size() - at);
    input[1] = static_cast<BYTE>(report[1] & 0x7F);
    input[2] = static_cast<BYTE>(count);
    std::memcpy(input.data() + 3, reply.bytes.data() + at, count);
    inputs.push_back(std::move(input));
  }
  return inputs;
}

// The responder keeps this object's address, so the object must live as long as the panel may call
// it. m_hidFrame carries a partial frame from one report to the next.
void FakeIapLoader::AttachTo(platform::io::CHidLoopbackPanel& panel) {
  panel.SetResponder([this](platform::io::CHidLoopbackPanel& target, const platform::io::CHidLoopbackPanel::Report& report) {
    for (auto& input : AnswerHidReport(m_hidFrame, report)) target.QueueInput(std::move(input));
    return true;
  });
}

}  // namespace ivrana_test
