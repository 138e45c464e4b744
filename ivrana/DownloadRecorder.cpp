#include "ivrana/DownloadRecorder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "ivrana/ModbusCrc.h"
#include "platform/win/AtomicFile.h"
#include "platform/win/Rand.h"
#include "platform/win/SystemTime.h"

namespace ivrana {

namespace {

constexpr BYTE kSentMark[2] = {0x69, 0x96};
constexpr BYTE kReceivedMark[2] = {0xAA, 0x55};
constexpr BYTE kEndMark[2] = {0x59, 0xA6};
// End mark, a possible fill byte and the CRC: always kept free, so that every record can be
// saved whole.
constexpr DWORD kTailRoom = 5;
// The frame length is stored in one byte.
constexpr int kLongestFrame = 255;

}  // namespace

CDownloadRecorder& CDownloadRecorder::Instance() {
  static CDownloadRecorder recorder;
  return recorder;
}

CDownloadRecorder::CDownloadRecorder() : m_buffer(std::make_unique<BYTE[]>(kBufferSize)) { Reset(); }

CDownloadRecorder::~CDownloadRecorder() = default;

void CDownloadRecorder::Reset() {
  m_enabled = 0;
  m_length = 0;
  m_header = m_buffer.get();
  m_hasLastRequest = false;
}

void CDownloadRecorder::PutWord(DWORD offset, WORD value) {
  m_header[offset] = static_cast<BYTE>(value & 0xFF);
  m_header[offset + 1] = static_cast<BYTE>(value >> 8);
}

void CDownloadRecorder::PutDword(DWORD offset, DWORD value) {
  PutWord(offset, static_cast<WORD>(value & 0xFFFF));
  PutWord(offset + 2, static_cast<WORD>(value >> 16));
}

void CDownloadRecorder::BeginRecord(DWORD baudRate, int dataBits, int parity, int stopCode) {
  if (!IsEnabled()) return;
  std::memset(m_header, 0, 36);
  PutDword(20, baudRate);
  m_header[16] = 3;
  m_header[17] = static_cast<BYTE>(parity);
  m_header[19] = static_cast<BYTE>(dataBits);
  m_header[18] = stopCode == 0 ? 1 : stopCode == 2 ? 2 : 0;
  m_length = kHeaderSize;
  m_header[12] = 3;
  PutWord(10, 65000);
  platform::SRand(static_cast<unsigned>(platform::Time()));
  PutWord(8, static_cast<WORD>(platform::Rand() & 0xFFFF));
  // A request of the previous record must not be taken for a repeat in this one.
  m_hasLastRequest = false;
}

void CDownloadRecorder::SetHeader(WORD transformFirst, WORD transformSecond, WORD version, BYTE typeByte) {
  PutWord(24, transformFirst);
  PutWord(26, transformSecond);
  PutWord(14, version);
  m_header[13] = typeByte;
}

bool CDownloadRecorder::Append(const BYTE* bytes, DWORD count) {
  std::memcpy(m_buffer.get() + m_length, bytes, count);
  m_length += count;
  return true;
}

void CDownloadRecorder::AppendFrame(int direction, const BYTE* frame, int length) {
  if (!IsEnabled() || m_length < kHeaderSize || frame == nullptr || length < 0 || length > kLongestFrame) return;
  const bool sent = direction != 0;
  if (sent && length >= 6 && m_hasLastRequest && std::memcmp(frame, m_lastRequestPrefix, 6) == 0)
    m_length = m_lastRequestPosition;
  const DWORD size = 3 + static_cast<DWORD>(length);
  if (m_length + size > kBufferSize - kTailRoom) return;
  if (sent) {
    m_lastRequestPosition = m_length;
    std::memset(m_lastRequestPrefix, 0, sizeof m_lastRequestPrefix);
    std::memcpy(m_lastRequestPrefix, frame, static_cast<std::size_t>(length < 6 ? length : 6));
    m_hasLastRequest = true;
  }
  const BYTE head[3] = {sent ? kSentMark[0] : kReceivedMark[0], sent ? kSentMark[1] : kReceivedMark[1],
                        static_cast<BYTE>(length & 0xFF)};
  Append(head, 3);
  Append(frame, static_cast<DWORD>(length));
}

void CDownloadRecorder::Save() {
  if (!IsEnabled() || m_length == 0) return;
  char folder[257] = {};
  if (::getcwd(folder, sizeof folder) == nullptr) return;
  const std::string path = std::string(folder) + "/" + kFileName;
  Append(kEndMark, 2);
  // The fill byte, when the length is odd, is 0 rather than what an earlier record left.
  m_buffer[m_length] = 0;
  m_length = (m_length + 3) & ~1u;
  PutDword(0, kMagic);
  PutDword(4, m_length);
  const WORD crc = ModbusCrc16(m_buffer.get(), static_cast<int>(m_length - 2));
  PutWord(m_length - 2, crc);
  WriteBesideAndRename(path, m_buffer.get(), m_length);
}

// The name is fixed, so anyone who can write the folder can put a link there to a file of
// the user's: the record is written to a fresh file beside it and renamed over the name, which
// replaces a link rather than writing through it.
bool CDownloadRecorder::WriteBesideAndRename(const std::string& path, const BYTE* bytes, DWORD length) {
  platform::CAtomicFile file(path);
  return file.Open(0644) && file.Write(bytes, length) && file.Commit(true);
}

}  // namespace ivrana
